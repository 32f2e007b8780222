#pragma once
// Six test strategies shaped like the turning ones: each top-level group
// holds a geometry group with the members its family's rules read, a strategy
// group with the turning strategy base, the turning machining fits (rough:
// plus a transfer feed) and the turning auxiliary transformations; each has
// its TurningStrategyTraits. The own getters of cut-off, face, groove and
// threading answer their geometry values from what is stored.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/CompoundModelRefParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "engine/strategies/turning/TurningStrategyTraits.h"

namespace Kavri::Cam::MW::Testing {

using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;
template <class Sub>
using Nested = AggregateParameterAccessorT<Sub>;

#define KAVRI_TURNING_TEST_GROUP(Class) \
    explicit Class(Parameters* p) : Class(DescriptorBinder(p, Holder())) {} \
    KAVRI_PARAMETER_GROUP_STATICS \
private: \
    explicit Class(DescriptorBinder&& b)

struct TestCutOffGeometryParametersAccessor {
    IntParameterAccessor SourceGeometry;
    ModelRefParameterAccessor Element;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor LimitsOffset;
    Compound OuterDiameter;
    Compound Axis;
    Parameters* m_parameters;
    KAVRI_TURNING_TEST_GROUP(TestCutOffGeometryParametersAccessor)
        : SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          LimitsOffset(b.Next<DoubleParameterAccessor>(L"LimitsOffset")),
          OuterDiameter(b.Next<Compound>(L"OuterDiameter")),
          Axis(b.Next<Compound>(L"Axis")),
          m_parameters(b.Finish()) {}
};

struct TestFaceGeometryParametersAccessor {
    IntParameterAccessor SourceGeometry;
    ModelRefParameterAccessor Element;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor LimitsOffset;
    Compound OuterDiameter;
    Compound Axis;
    IntParameterAccessor MaterialSide;  // 0 Auto, 1 Right, 2 Left
    Parameters* m_parameters;
    KAVRI_TURNING_TEST_GROUP(TestFaceGeometryParametersAccessor)
        : SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          LimitsOffset(b.Next<DoubleParameterAccessor>(L"LimitsOffset")),
          OuterDiameter(b.Next<Compound>(L"OuterDiameter")),
          Axis(b.Next<Compound>(L"Axis")),
          MaterialSide(b.Next<IntParameterAccessor>(L"MaterialSide")),
          m_parameters(b.Finish()) {}
};

// The members the groove, profile and rough rules read.
struct TestContourGeometryParametersAccessor {
    IntParameterAccessor SourceGeometry;  // 0 Part, 2 UserDefined
    CollectionParameterAccessorT<ModelRefValue> Elements;
    IntParameterAccessor PartAllowance;
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor RadialOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor SafeGap;
    Compound FirstAxialLimitation;
    Compound SecondAxialLimitation;
    Compound FirstRadialLimitation;
    Compound SecondRadialLimitation;
    IntParameterAccessor CuttingSide;  // 0 Auto, 1 Outside, 2 Inside, 3 Face
    DoubleParameterAccessor LimitsOffset;
    StringParameterAccessor ExcludedGeometries;
    BoolParameterAccessor UseFixture;
    BoolParameterAccessor UseStock;
    Parameters* m_parameters;
    KAVRI_TURNING_TEST_GROUP(TestContourGeometryParametersAccessor)
        : SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<CollectionParameterAccessorT<ModelRefValue>>(L"Elements")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          FirstAxialLimitation(b.Next<Compound>(L"FirstAxialLimitation")),
          SecondAxialLimitation(b.Next<Compound>(L"SecondAxialLimitation")),
          FirstRadialLimitation(b.Next<Compound>(L"FirstRadialLimitation")),
          SecondRadialLimitation(b.Next<Compound>(L"SecondRadialLimitation")),
          CuttingSide(b.Next<IntParameterAccessor>(L"CuttingSide")),
          LimitsOffset(b.Next<DoubleParameterAccessor>(L"LimitsOffset")),
          ExcludedGeometries(b.Next<StringParameterAccessor>(L"ExcludedGeometries")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          m_parameters(b.Finish()) {}
};

struct TestThreadingGeometryParametersAccessor {
    ModelRefParameterAccessor Element;
    DoubleParameterAccessor Diameter;
    DoubleParameterAccessor Axis;
    Parameters* m_parameters;
    KAVRI_TURNING_TEST_GROUP(TestThreadingGeometryParametersAccessor)
        : Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          Diameter(b.Next<DoubleParameterAccessor>(L"Diameter")),
          Axis(b.Next<DoubleParameterAccessor>(L"Axis")),
          m_parameters(b.Finish()) {}
};

struct TestTurningStrategyParametersAccessor {
    IntParameterAccessor PassForm;  // 0 ParallelPasses, 1 Equidistant, 4 Adaptive
    IntParameterAccessor Pattern;   // 0 Axial, 1 Radial
    DoubleParameterAccessor TotalDepth;
    Nested<Turning::TurningStrategyBaseParametersAccessor> TurningParams;
    Parameters* m_parameters;
    KAVRI_TURNING_TEST_GROUP(TestTurningStrategyParametersAccessor)
        : PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          Pattern(b.Next<IntParameterAccessor>(L"Pattern")),
          TotalDepth(b.Next<DoubleParameterAccessor>(L"TotalDepth")),
          TurningParams(b.Next<Nested<Turning::TurningStrategyBaseParametersAccessor>>(L"TurningParams")),
          m_parameters(b.Finish()) {}
};

// The turning machining fits and the rough strategy's transfer feed.
struct TestRoughFitsParametersAccessor : Turning::TurningMachiningFitsParametersAccessor {
    DoubleParameterAccessor TransferFeedRate;
    explicit TestRoughFitsParametersAccessor(Parameters* p)
        : TestRoughFitsParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestRoughFitsParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : TurningMachiningFitsParametersAccessor(p), TransferFeedRate(b.Next<DoubleParameterAccessor>(L"TransferFeedRate")) {
        b.Finish();
    }
};

template <class GeometryGroup, class Fits = Turning::TurningMachiningFitsParametersAccessor>
struct TestTurningRootParametersAccessor {
    Nested<GeometryGroup> Geometry;
    Nested<TestTurningStrategyParametersAccessor> Strategy;
    Nested<Fits> MachiningRegimes;
    Nested<Turning::AuxiliaryTransformationsParametersAccessor> AuxiliaryTransformations;
    Parameters* m_parameters;
    explicit TestTurningRootParametersAccessor(Parameters* p)
        : TestTurningRootParametersAccessor(DescriptorBinder(p, Holder())) {}
    static std::shared_ptr<const ParametersType> GetType() { return Holder().type; }
private:
    static const ParametersTypeHolder& Holder();
    explicit TestTurningRootParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<Nested<GeometryGroup>>(L"Geometry")),
          Strategy(b.Next<Nested<TestTurningStrategyParametersAccessor>>(L"Strategy")),
          MachiningRegimes(b.Next<Nested<Fits>>(L"MachiningRegimes")),
          AuxiliaryTransformations(b.Next<Nested<Turning::AuxiliaryTransformationsParametersAccessor>>(L"AuxiliaryTransformations")),
          m_parameters(b.Finish()) {}
};

// The test strategies. Each binds its root group over a machining whose
// parameter set it types on first use.
template <class RootAccessor, int Command>
struct TestTurningStrategy {
    using Root = RootAccessor;
    static Root GetParameters(Machining& machining) {
        if (machining.GetParameters().GetType() != Root::GetType()) machining.GetParameters().SetType(Root::GetType());
        return Root(&machining.GetParameters());
    }
};

using CutOffRoot = TestTurningRootParametersAccessor<TestCutOffGeometryParametersAccessor>;
using FaceRoot = TestTurningRootParametersAccessor<TestFaceGeometryParametersAccessor>;
using ContourRoot = TestTurningRootParametersAccessor<TestContourGeometryParametersAccessor>;
using RoughRoot = TestTurningRootParametersAccessor<TestContourGeometryParametersAccessor, TestRoughFitsParametersAccessor>;
using ThreadingRoot = TestTurningRootParametersAccessor<TestThreadingGeometryParametersAccessor>;

struct TestCutOffStrategy : TestTurningStrategy<CutOffRoot, 36> {};
struct TestFaceStrategy : TestTurningStrategy<FaceRoot, 33> {};
struct TestGrooveStrategy : TestTurningStrategy<ContourRoot, 37> {};
struct TestProfileStrategy : TestTurningStrategy<ContourRoot, 32> {};
struct TestRoughStrategy : TestTurningStrategy<RoughRoot, 25> {};
struct TestThreadingStrategy : TestTurningStrategy<ThreadingRoot, 48> {};

// Own getters that answer the geometry values their families' rules ask for
// as stored (a compound reference its value); everything else goes on to the
// auxiliary getter. `answerInteger` makes them answer an integer instead.
template <class S>
class TestOwnGetter : public DefaultValueGetter {
public:
    explicit TestOwnGetter(Machining& machining) : DefaultValueGetter(machining) {}
    VariantValue GetDefaultValue(BaseParameterAccessor parameter) override;
    static inline bool answerInteger = false;
};

}  // namespace Kavri::Cam::MW::Testing

namespace Kavri::Cam::MW::Turning {

template <class S, TurningFamily F, class Own>
using TestTraits = TurningTraitsOf<typename S::Root, Own, F>;

template <>
struct TurningStrategyTraits<Testing::TestCutOffStrategy>
    : TestTraits<Testing::TestCutOffStrategy, TurningFamily::CutOff, Testing::TestOwnGetter<Testing::TestCutOffStrategy>> {};
template <>
struct TurningStrategyTraits<Testing::TestFaceStrategy>
    : TestTraits<Testing::TestFaceStrategy, TurningFamily::Face, Testing::TestOwnGetter<Testing::TestFaceStrategy>> {};
template <>
struct TurningStrategyTraits<Testing::TestGrooveStrategy>
    : TestTraits<Testing::TestGrooveStrategy, TurningFamily::Groove, Testing::TestOwnGetter<Testing::TestGrooveStrategy>> {};
template <>
struct TurningStrategyTraits<Testing::TestProfileStrategy>
    : TestTraits<Testing::TestProfileStrategy, TurningFamily::Profile, TurningDefaultGetter<Testing::TestProfileStrategy>> {};
template <>
struct TurningStrategyTraits<Testing::TestRoughStrategy>
    : TestTraits<Testing::TestRoughStrategy, TurningFamily::Rough, TurningDefaultGetter<Testing::TestRoughStrategy>> {};
template <>
struct TurningStrategyTraits<Testing::TestThreadingStrategy>
    : TestTraits<Testing::TestThreadingStrategy, TurningFamily::Threading,
                 Testing::TestOwnGetter<Testing::TestThreadingStrategy>> {};

}  // namespace Kavri::Cam::MW::Turning

namespace Kavri::Cam::MW::Testing {

template <class S>
VariantValue TestOwnGetter<S>::GetDefaultValue(BaseParameterAccessor parameter) {
    using Turning::TurningFamily;
    constexpr TurningFamily family = Turning::TurningStrategyTraits<S>::kFamily;
    auto root = S::GetParameters(GetMachining());
    auto& geometry = *root.Geometry.Get();
    const auto answer = [](const DoubleValue& value) -> VariantValue {
        if (answerInteger) return IntValue(0);
        return value;
    };
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    if constexpr (family == TurningFamily::CutOff || family == TurningFamily::Face) {
        if (is(geometry.OuterDiameter)) return answer(GetCompoundModelRefValue(geometry.OuterDiameter));
        if (is(geometry.Axis)) return answer(GetCompoundModelRefValue(geometry.Axis));
    } else if constexpr (family == TurningFamily::Groove) {
        for (Compound* limitation : {&geometry.FirstAxialLimitation, &geometry.SecondAxialLimitation,
                                     &geometry.FirstRadialLimitation, &geometry.SecondRadialLimitation})
            if (is(*limitation)) return answer(GetCompoundModelRefValue(*limitation));
    } else if constexpr (family == TurningFamily::Threading) {
        if (is(geometry.Axis)) return answer(geometry.Axis.GetValue());
    }
    return Turning::TurningAuxDefaultGetter<S>(GetMachining())(parameter);
}

}  // namespace Kavri::Cam::MW::Testing

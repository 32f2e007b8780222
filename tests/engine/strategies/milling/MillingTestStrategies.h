#pragma once
// Six test strategies shaped like the milling strategies: each top-level
// group holds a geometry group, a strategy group, the milling cutting regime
// and an auxiliary-transformation group, with exactly the members the
// milling templates read, and each has its MillingStrategyTraits.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/milling/EntryExitParametersAccessors.h"
#include "engine/parameters/milling/LeadInOutParametersAccessors.h"
#include "engine/parameters/milling/MillingMachiningFitsParametersAccessor.h"
#include "engine/parameters/milling/MillingStrategyTraits.h"
#include "engine/parameters/shared/BoundingElementParametersAccessor.h"
#include "engine/parameters/shared/GeometryBaseParametersAccessor.h"
#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"
#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW::Testing {

using TargetElements = AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>;
using ModelRefs = CollectionParameterAccessorT<ModelRefValue>;
template <class Sub>
using Nested = AggregateParameterAccessorT<Sub>;

// The auxiliary groups every test strategy holds.
struct TestAuxiliaryParametersAccessor {
    Nested<Milling::EntryAndExitBaseParametersAccessor> EntryAndExit;
    Nested<Milling::LeadInOutParametersAccessor> LeadInOut;
    Nested<Milling::AuxiliaryLeadInOutParametersAccessor> ExtLeadInOut;
    Nested<Milling::AuxiliaryMovementLevelParametersAccessor> MovementLevel;
    Nested<Milling::AuxiliaryTransitionParametersAccessor> Transition;
    Parameters* m_parameters;
    explicit TestAuxiliaryParametersAccessor(Parameters* p) : TestAuxiliaryParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TestAuxiliaryParametersAccessor(DescriptorBinder&& b)
        : EntryAndExit(b.Next<Nested<Milling::EntryAndExitBaseParametersAccessor>>(L"EntryAndExit")),
          LeadInOut(b.Next<Nested<Milling::LeadInOutParametersAccessor>>(L"LeadInOut")),
          ExtLeadInOut(b.Next<Nested<Milling::AuxiliaryLeadInOutParametersAccessor>>(L"ExtLeadInOut")),
          MovementLevel(b.Next<Nested<Milling::AuxiliaryMovementLevelParametersAccessor>>(L"MovementLevel")),
          Transition(b.Next<Nested<Milling::AuxiliaryTransitionParametersAccessor>>(L"Transition")),
          m_parameters(b.Finish()) {}
};

// ---- Geometry groups ----------------------------------------------------

struct TestConstantCuspGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor MachiningGeometry;  // Mesh 0, UVCurves 1, Angles 2
    IntParameterAccessor SourceGeometry;     // Part 0, UserDefined 2
    TargetElements Elements;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor StockAllowedExpansion;
    IntParameterAccessor PartAllowance;  // Global 0, RadialAxial 1
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;
    explicit TestConstantCuspGeometryParametersAccessor(Parameters* p)
        : TestConstantCuspGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestConstantCuspGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          MachiningGeometry(b.Next<IntParameterAccessor>(L"MachiningGeometry")),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<TargetElements>(L"Elements")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          StockAllowedExpansion(b.Next<DoubleParameterAccessor>(L"StockAllowedExpansion")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

// Has a stock switch, an expansion and a global offset that the face
// strategy does not consult.
struct TestFaceGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor SourceGeometry;  // Part 0, Stock 1, UserDefined 2
    ModelRefs Elements;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;
    DoubleParameterAccessor GlobalOffset;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor StockAllowedExpansion;
    explicit TestFaceGeometryParametersAccessor(Parameters* p)
        : TestFaceGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestFaceGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<ModelRefs>(L"Elements")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          StockAllowedExpansion(b.Next<DoubleParameterAccessor>(L"StockAllowedExpansion")) {
        b.Finish();
    }
};

struct TestPlungeGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor SourceGeometry;
    ModelRefs Elements;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor StockAllowedExpansion;
    IntParameterAccessor PartAllowance;
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;
    explicit TestPlungeGeometryParametersAccessor(Parameters* p)
        : TestPlungeGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
protected:
    TestPlungeGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<ModelRefs>(L"Elements")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          StockAllowedExpansion(b.Next<DoubleParameterAccessor>(L"StockAllowedExpansion")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

// The plunge geometry's members and the bounding elements.
struct TestRoughGeometryParametersAccessor : TestPlungeGeometryParametersAccessor {
    AggregateCollectionParameterAccessorT<BoundingElementParametersAccessor> BoundingElements;
    explicit TestRoughGeometryParametersAccessor(Parameters* p)
        : TestRoughGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestRoughGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : TestPlungeGeometryParametersAccessor(p),
          BoundingElements(b.Next<AggregateCollectionParameterAccessorT<BoundingElementParametersAccessor>>(L"BoundingElements")) {
        b.Finish();
    }
};

// No height limits: only the gouge and collision switches are taken over.
struct TestThreeAxisProfileGeometryParametersAccessor : GougeCollisionControlParametersAccessor {
    IntParameterAccessor SourceGeometry;
    TargetElements Elements;
    StringParameterAccessor ExcludedGeometries;
    IntParameterAccessor PartAllowance;
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;
    explicit TestThreeAxisProfileGeometryParametersAccessor(Parameters* p)
        : TestThreeAxisProfileGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestThreeAxisProfileGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GougeCollisionControlParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<TargetElements>(L"Elements")),
          ExcludedGeometries(b.Next<StringParameterAccessor>(L"ExcludedGeometries")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

struct TestTwoAxisProfileGeometryParametersAccessor : GeometryBaseParametersAccessor {
    IntParameterAccessor SourceGeometry;
    ModelRefs Elements;
    IntParameterAccessor PartAllowance;
    DoubleParameterAccessor GlobalOffset;
    DoubleParameterAccessor AxialOffset;
    DoubleParameterAccessor RadialOffset;
    BoolParameterAccessor UseStock;
    DoubleParameterAccessor GoingBeyondStock;
    DoubleParameterAccessor SafeGap;
    BoolParameterAccessor UseFixture;
    explicit TestTwoAxisProfileGeometryParametersAccessor(Parameters* p)
        : TestTwoAxisProfileGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestTwoAxisProfileGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GeometryBaseParametersAccessor(p),
          SourceGeometry(b.Next<IntParameterAccessor>(L"SourceGeometry")),
          Elements(b.Next<ModelRefs>(L"Elements")),
          PartAllowance(b.Next<IntParameterAccessor>(L"PartAllowance")),
          GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          GoingBeyondStock(b.Next<DoubleParameterAccessor>(L"GoingBeyondStock")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")) {
        b.Finish();
    }
};

// ---- Strategy groups ----------------------------------------------------

struct TestConstantCuspStrategyParametersAccessor {
    Nested<LayersStrategyParametersAccessor> Layers;
    IntParameterAccessor PassForm;  // ParallelPasses 0, Equidistant 1, Spiral 2
    Parameters* m_parameters;
    explicit TestConstantCuspStrategyParametersAccessor(Parameters* p)
        : TestConstantCuspStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TestConstantCuspStrategyParametersAccessor(DescriptorBinder&& b)
        : Layers(b.Next<Nested<LayersStrategyParametersAccessor>>(L"Layers")),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          m_parameters(b.Finish()) {}
};

struct TestPlungeStrategyParametersAccessor : LayersStrategyParametersAccessor {
    IntParameterAccessor Strategy;  // Rough 0, Profile 1
    IntParameterAccessor PassForm;  // Equidistant 1, Spiral 2, Adaptive 4
    explicit TestPlungeStrategyParametersAccessor(Parameters* p)
        : TestPlungeStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestPlungeStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : LayersStrategyParametersAccessor(p),
          Strategy(b.Next<IntParameterAccessor>(L"Strategy")),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")) {
        b.Finish();
    }
};

struct TestRoughStrategyParametersAccessor : LayersStrategyParametersAccessor {
    IntParameterAccessor Strategies;  // Rough 0, ConstantZ 1, Flatlands 2, Complex 3
    IntParameterAccessor PassForm;    // ParallelPasses 0, Equidistant 1, Spiral 2, Adaptive 4, Cycloid 5
    BoolParameterAccessor ZigZag;
    explicit TestRoughStrategyParametersAccessor(Parameters* p)
        : TestRoughStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestRoughStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : LayersStrategyParametersAccessor(p),
          Strategies(b.Next<IntParameterAccessor>(L"Strategies")),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          ZigZag(b.Next<BoolParameterAccessor>(L"ZigZag")) {
        b.Finish();
    }
};

struct TestThreeAxisProfileStrategyParametersAccessor {
    IntParameterAccessor LayersNumber;
    DoubleParameterAccessor DepthStep;
    Parameters* m_parameters;
    explicit TestThreeAxisProfileStrategyParametersAccessor(Parameters* p)
        : TestThreeAxisProfileStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TestThreeAxisProfileStrategyParametersAccessor(DescriptorBinder&& b)
        : LayersNumber(b.Next<IntParameterAccessor>(L"LayersNumber")),
          DepthStep(b.Next<DoubleParameterAccessor>(L"DepthStep")),
          m_parameters(b.Finish()) {}
};

struct TestTwoAxisProfileStrategyParametersAccessor : LayersStrategyParametersAccessor {
    IntParameterAccessor StrategyType;  // Rough 0, Profile 1
    IntParameterAccessor PassForm;      // as the rough strategy's
    BoolParameterAccessor Zigzag;
    explicit TestTwoAxisProfileStrategyParametersAccessor(Parameters* p)
        : TestTwoAxisProfileStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestTwoAxisProfileStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : LayersStrategyParametersAccessor(p),
          StrategyType(b.Next<IntParameterAccessor>(L"StrategyType")),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          Zigzag(b.Next<BoolParameterAccessor>(L"Zigzag")) {
        b.Finish();
    }
};

// ---- Top-level groups and strategies --------------------------------------

#define KAVRI_TEST_MILLING_ROOT(Name, GeometryGroup, StrategyGroup, AuxiliaryMember)                      \
    struct Name##ParametersAccessor {                                                                      \
        Nested<GeometryGroup> Geometry;                                                                    \
        Nested<StrategyGroup> Strategy;                                                                    \
        Nested<Milling::MillingMachiningFitsParametersAccessor> MachiningRegimes;                          \
        Nested<TestAuxiliaryParametersAccessor> AuxiliaryMember;                                           \
        Parameters* m_parameters;                                                                          \
        explicit Name##ParametersAccessor(Parameters* p) : Name##ParametersAccessor(DescriptorBinder(p, Holder())) {} \
        KAVRI_PARAMETER_GROUP_STATICS                                                                      \
    private:                                                                                               \
        explicit Name##ParametersAccessor(DescriptorBinder&& b)                                            \
            : Geometry(b.Next<Nested<GeometryGroup>>(L"Geometry")),                                        \
              Strategy(b.Next<Nested<StrategyGroup>>(L"Strategy")),                                        \
              MachiningRegimes(b.Next<Nested<Milling::MillingMachiningFitsParametersAccessor>>(L"MachiningRegimes")), \
              AuxiliaryMember(b.Next<Nested<TestAuxiliaryParametersAccessor>>(L## #AuxiliaryMember)),     \
              m_parameters(b.Finish()) {}                                                                  \
    };                                                                                                     \
    struct Name##Strategy {                                                                                \
        static Name##ParametersAccessor GetParameters(Machining& machining) {                              \
            return Name##ParametersAccessor(&machining.GetParameters());                                   \
        }                                                                                                  \
    };

KAVRI_TEST_MILLING_ROOT(TestConstantCusp, TestConstantCuspGeometryParametersAccessor,
                        TestConstantCuspStrategyParametersAccessor, AuxiliaryTransformation)
KAVRI_TEST_MILLING_ROOT(TestFace, TestFaceGeometryParametersAccessor, LayersStrategyParametersAccessor,
                        AuxiliaryTransformation)
KAVRI_TEST_MILLING_ROOT(TestPlunge, TestPlungeGeometryParametersAccessor, TestPlungeStrategyParametersAccessor,
                        AuxiliaryTransformation)
KAVRI_TEST_MILLING_ROOT(TestRough, TestRoughGeometryParametersAccessor, TestRoughStrategyParametersAccessor,
                        AuxiliaryTransformation)
KAVRI_TEST_MILLING_ROOT(TestThreeAxisProfile, TestThreeAxisProfileGeometryParametersAccessor,
                        TestThreeAxisProfileStrategyParametersAccessor, ProfileAuxiliaryTransformation)
KAVRI_TEST_MILLING_ROOT(TestTwoAxisProfile, TestTwoAxisProfileGeometryParametersAccessor,
                        TestTwoAxisProfileStrategyParametersAccessor, AuxiliaryTransformations)
#undef KAVRI_TEST_MILLING_ROOT

// Types a machining's parameter set for the strategy (its values reset).
template <class S>
void TypeFor(Machining& machining) {
    machining.GetParameters().SetType(decltype(S::GetParameters(machining))::GetType(), true);
}

}  // namespace Kavri::Cam::MW::Testing

namespace Kavri::Cam::MW::Milling {

template <>
struct MillingStrategyTraits<Testing::TestConstantCuspStrategy> {
    using Root = Testing::TestConstantCuspParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::ConstantCusp;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::None;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::StockAllowedExpansion;
    static constexpr bool kHasStockSwitch = true;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::ConstantCusp;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformation; }
    static int PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static int SourceGeometry(Root& r) { return r.Geometry->SourceGeometry.GetValue(); }
    static int MachiningGeometry(Root& r) { return r.Geometry->MachiningGeometry.GetValue(); }
    static int LayersNumber(Root& r) { return r.Strategy->Layers->LayersNumber.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->Layers->DepthStep.GetValue(); }
};

template <>
struct MillingStrategyTraits<Testing::TestFaceStrategy> {
    using Root = Testing::TestFaceParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::FaceOrThreeAxisProfile;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::None;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::None;
    static constexpr bool kHasStockSwitch = false;
    static constexpr bool kHasPartAllowance = false;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::Face;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformation; }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
    static DoubleValue TotalDepth(Root& r) { return r.Strategy->TotalDepth.GetValue(); }
};

template <>
struct MillingStrategyTraits<Testing::TestPlungeStrategy> {
    using Root = Testing::TestPlungeParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::Plunge;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::RoughOrProfile;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::StockAllowedExpansion;
    static constexpr bool kHasStockSwitch = true;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::PartTopOrLevel;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformation; }
    static int PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static int SubStrategy(Root& r) { return r.Strategy->Strategy.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
};

template <>
struct MillingStrategyTraits<Testing::TestRoughStrategy> {
    using Root = Testing::TestRoughParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::Rough;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::RoughStrategies;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::StockAllowedExpansion;
    static constexpr bool kHasStockSwitch = true;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = true;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::Rough;
    static constexpr bool kAutoEntryExit = true;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformation; }
    static int PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static bool Zigzag(Root& r) { return r.Strategy->ZigZag.GetValue(); }
    static int SubStrategy(Root& r) { return r.Strategy->Strategies.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
};

template <>
struct MillingStrategyTraits<Testing::TestThreeAxisProfileStrategy> {
    using Root = Testing::TestThreeAxisProfileParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::FaceOrThreeAxisProfile;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::None;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::None;
    static constexpr bool kHasStockSwitch = false;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = false;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::ThreeAxisProfile;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.ProfileAuxiliaryTransformation; }
    static int LayersNumber(Root& r) { return r.Strategy->LayersNumber.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
};

template <>
struct MillingStrategyTraits<Testing::TestTwoAxisProfileStrategy> {
    using Root = Testing::TestTwoAxisProfileParametersAccessor;
    static constexpr RegimeColumn kRegimeColumn = RegimeColumn::TwoAxisProfile;
    static constexpr SubStrategyKind kSubStrategy = SubStrategyKind::RoughOrProfile;
    static constexpr StockExpansionKind kStockExpansion = StockExpansionKind::GoingBeyondStock;
    static constexpr bool kHasStockSwitch = true;
    static constexpr bool kHasPartAllowance = true;
    static constexpr bool kHasMaxLevel = true;
    static constexpr bool kHasBoundingElements = false;
    static constexpr InheritedZRule kInheritedZ = InheritedZRule::PartTopOrLevel;
    static constexpr bool kAutoEntryExit = false;
    static auto& AuxiliaryTransformation(Root& r) { return r.AuxiliaryTransformations; }
    static int PassForm(Root& r) { return r.Strategy->PassForm.GetValue(); }
    static bool Zigzag(Root& r) { return r.Strategy->Zigzag.GetValue(); }
    static int SubStrategy(Root& r) { return r.Strategy->StrategyType.GetValue(); }
    static DoubleValue DepthStep(Root& r) { return r.Strategy->DepthStep.GetValue(); }
};

}  // namespace Kavri::Cam::MW::Milling

#pragma once
// The parameter models of centering, counterbore and countersink: each top
// group nests a geometry, a strategy, the shared cutting regime and the
// drilling auxiliary group. Centering and countersink pick drilling points;
// counterbore picks counterbore points, which pair the hole with the face
// whose diameter the tool has to clear.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/holemaking/HoleDrillingParametersAccessors.h"
#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::HoleMaking {

// Centering's strategy page: the drilling head, a common depth and the exit
// beyond the hole's end (taken from a centring tool's working length).
struct HoleCenteringStrategyParametersAccessor : BaseHoleDrillingStrategyParametersAccessor {
    DoubleParameterAccessor TotalHoleDepth;
    DoubleParameterAccessor ExitValue;

    explicit HoleCenteringStrategyParametersAccessor(Parameters* p)
        : HoleCenteringStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleCenteringStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : BaseHoleDrillingStrategyParametersAccessor(p),
          TotalHoleDepth(b.Next<DoubleParameterAccessor>(L"TotalHoleDepth")),
          ExitValue(b.Next<DoubleParameterAccessor>(L"ExitValue")) {
        b.Finish();
    }
};

struct HoleCenteringParametersAccessor
    : HoleMakingParametersAccessorT<HoleDrillingGeometryParametersAccessor,
                                    HoleCenteringStrategyParametersAccessor,
                                    HoleDrillingAuxiliaryTransformationParametersAccessor> {
    explicit HoleCenteringParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// A counterbore hole: the drilling point, then the picked object whose
// diameter is the counterbore's.
struct CounterborePointParametersAccessor : DrillingPointParametersAccessor {
    ModelRefParameterAccessor PairObject;

    explicit CounterborePointParametersAccessor(Parameters* p)
        : CounterborePointParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    CounterborePointParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : DrillingPointParametersAccessor(p), PairObject(b.Next<ModelRefParameterAccessor>(L"PairObject")) {
        b.Finish();
    }
};

// The drilling geometry's members over counterbore points.
struct HoleCounterboreGeometryParametersAccessor : GougeCollisionControlParametersAccessor {
    AggregateCollectionParameterAccessorT<CounterborePointParametersAccessor> Holes;
    BoolParameterAccessor UseFixture;
    DoubleParameterAccessor SafeGap;

    explicit HoleCounterboreGeometryParametersAccessor(Parameters* p)
        : HoleCounterboreGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleCounterboreGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : GougeCollisionControlParametersAccessor(p),
          Holes(b.Next<AggregateCollectionParameterAccessorT<CounterborePointParametersAccessor>>(L"Holes")),
          UseFixture(b.Next<BoolParameterAccessor>(L"UseFixture")),
          SafeGap(b.Next<DoubleParameterAccessor>(L"SafeGap")) {
        b.Finish();
    }
};

struct HoleCounterboreStrategyParametersAccessor {
    IntParameterAccessor HoleDepth;   // HoleDepthType
    DoubleParameterAccessor TotalHoleDepth;
    IntParameterAccessor HoleBottom;  // HoleBottom
    DoubleParameterAccessor ExitValue;
    DoubleParameterAccessor PauseTime;
    DoubleParameterAccessor CutTolerance;
    IntParameterAccessor ToolPointContact;
    Parameters* m_parameters;

    explicit HoleCounterboreStrategyParametersAccessor(Parameters* p)
        : HoleCounterboreStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleCounterboreStrategyParametersAccessor(DescriptorBinder&& b)
        : HoleDepth(b.Next<IntParameterAccessor>(L"HoleDepth")),
          TotalHoleDepth(b.Next<DoubleParameterAccessor>(L"TotalHoleDepth")),
          HoleBottom(b.Next<IntParameterAccessor>(L"HoleBottom")),
          ExitValue(b.Next<DoubleParameterAccessor>(L"ExitValue")),
          PauseTime(b.Next<DoubleParameterAccessor>(L"PauseTime")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")),
          m_parameters(b.Finish()) {}
};

struct HoleCounterboreParametersAccessor
    : HoleMakingParametersAccessorT<HoleCounterboreGeometryParametersAccessor,
                                    HoleCounterboreStrategyParametersAccessor,
                                    HoleDrillingAuxiliaryTransformationParametersAccessor> {
    explicit HoleCounterboreParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// Countersink's strategy page: no bottom or exit; the common depth follows
// the tool (the smaller of 1 mm and its working length) until typed.
struct HoleCountersinkStrategyParametersAccessor {
    IntParameterAccessor HoleDepth;  // HoleDepthType
    DoubleParameterAccessor TotalHoleDepth;
    DoubleParameterAccessor PauseTime;
    DoubleParameterAccessor CutTolerance;
    IntParameterAccessor ToolPointContact;
    Parameters* m_parameters;

    explicit HoleCountersinkStrategyParametersAccessor(Parameters* p)
        : HoleCountersinkStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleCountersinkStrategyParametersAccessor(DescriptorBinder&& b)
        : HoleDepth(b.Next<IntParameterAccessor>(L"HoleDepth")),
          TotalHoleDepth(b.Next<DoubleParameterAccessor>(L"TotalHoleDepth")),
          PauseTime(b.Next<DoubleParameterAccessor>(L"PauseTime")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          ToolPointContact(b.Next<IntParameterAccessor>(L"ToolPointContact")),
          m_parameters(b.Finish()) {}
};

struct HoleCountersinkParametersAccessor
    : HoleMakingParametersAccessorT<HoleDrillingGeometryParametersAccessor,
                                    HoleCountersinkStrategyParametersAccessor,
                                    HoleDrillingAuxiliaryTransformationParametersAccessor> {
    explicit HoleCountersinkParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::HoleMaking

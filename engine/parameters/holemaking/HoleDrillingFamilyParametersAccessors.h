#pragma once
// The parameter models of drilling, reaming and thread tapping: each top
// group nests a geometry, a strategy page, the shared cutting regime and an
// auxiliary group. Reaming shares the drilling geometry and the tapping
// auxiliary group; tapping's geometry adds the thread to the drilling one.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/holemaking/HoleDrillingParametersAccessors.h"
#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::HoleMaking {

// Drilling's strategy page: the drilling head, the cycle, a common depth, the
// exit beyond the hole (a drill's point height unless typed), the peck depth
// and the back-off between pecks.
struct HoleDrillingStrategyParametersAccessor : BaseHoleDrillingStrategyParametersAccessor {
    IntParameterAccessor Type;  // HoleDrillingStrategyType
    DoubleParameterAccessor TotalHoleDepth;
    DoubleParameterAccessor ExitValue;
    DoubleParameterAccessor DiveStep;
    DoubleParameterAccessor MinimumDistance;

    explicit HoleDrillingStrategyParametersAccessor(Parameters* p)
        : HoleDrillingStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleDrillingStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : BaseHoleDrillingStrategyParametersAccessor(p),
          Type(b.Next<IntParameterAccessor>(L"Type")),
          TotalHoleDepth(b.Next<DoubleParameterAccessor>(L"TotalHoleDepth")),
          ExitValue(b.Next<DoubleParameterAccessor>(L"ExitValue")),
          DiveStep(b.Next<DoubleParameterAccessor>(L"DiveStep")),
          MinimumDistance(b.Next<DoubleParameterAccessor>(L"MinimumDistance")) {
        b.Finish();
    }
};

struct HoleDrillingParametersAccessor
    : HoleMakingParametersAccessorT<HoleDrillingGeometryParametersAccessor,
                                    HoleDrillingStrategyParametersAccessor,
                                    HoleDrillingAuxiliaryTransformationParametersAccessor> {
    explicit HoleDrillingParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The auxiliary page of tapping and reaming: the drilling page's groups under
// identifiers of their own.
struct HoleThreadTappingAuxiliaryTransformationParametersAccessor : HoleMakingAuxiliaryTransformationParameters {
    explicit HoleThreadTappingAuxiliaryTransformationParametersAccessor(Parameters* p)
        : HoleMakingAuxiliaryTransformationParameters(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// Reaming's strategy page: the drilling head, a common depth, the exit beyond
// the hole (a reamer's entry part unless typed) and how often to ream.
struct HoleReamingStrategyParametersAccessor : BaseHoleDrillingStrategyParametersAccessor {
    DoubleParameterAccessor TotalHoleDepth;
    DoubleParameterAccessor ExitValue;
    IntParameterAccessor Repeats;

    explicit HoleReamingStrategyParametersAccessor(Parameters* p)
        : HoleReamingStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleReamingStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : BaseHoleDrillingStrategyParametersAccessor(p),
          TotalHoleDepth(b.Next<DoubleParameterAccessor>(L"TotalHoleDepth")),
          ExitValue(b.Next<DoubleParameterAccessor>(L"ExitValue")),
          Repeats(b.Next<IntParameterAccessor>(L"Repeats")) {
        b.Finish();
    }
};

struct HoleReamingParametersAccessor
    : HoleMakingParametersAccessorT<HoleDrillingGeometryParametersAccessor,
                                    HoleReamingStrategyParametersAccessor,
                                    HoleThreadTappingAuxiliaryTransformationParametersAccessor> {
    explicit HoleReamingParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// Tapping's geometry: the drilling geometry plus the thread (standard, pitch
// and hand, the last two taken from the tap unless typed).
struct HoleThreadTappingGeometryParametersAccessor : HoleDrillingGeometryParametersAccessor {
    IntParameterAccessor ThreadStandard;
    DoubleParameterAccessor ThreadPitch;
    IntParameterAccessor ThreadDirection;

    explicit HoleThreadTappingGeometryParametersAccessor(Parameters* p)
        : HoleThreadTappingGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleThreadTappingGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : HoleDrillingGeometryParametersAccessor(p),
          ThreadStandard(b.Next<IntParameterAccessor>(L"ThreadStandard")),
          ThreadPitch(b.Next<DoubleParameterAccessor>(L"ThreadPitch")),
          ThreadDirection(b.Next<IntParameterAccessor>(L"ThreadDirection")) {
        b.Finish();
    }
};

struct HoleThreadTappingStrategyParametersAccessor : BaseHoleDrillingStrategyParametersAccessor {
    DoubleParameterAccessor TotalHoleDepth;
    DoubleParameterAccessor ExitValue;

    explicit HoleThreadTappingStrategyParametersAccessor(Parameters* p)
        : HoleThreadTappingStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleThreadTappingStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : BaseHoleDrillingStrategyParametersAccessor(p),
          TotalHoleDepth(b.Next<DoubleParameterAccessor>(L"TotalHoleDepth")),
          ExitValue(b.Next<DoubleParameterAccessor>(L"ExitValue")) {
        b.Finish();
    }
};

struct HoleThreadTappingParametersAccessor
    : HoleMakingParametersAccessorT<HoleThreadTappingGeometryParametersAccessor,
                                    HoleThreadTappingStrategyParametersAccessor,
                                    HoleThreadTappingAuxiliaryTransformationParametersAccessor> {
    explicit HoleThreadTappingParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::HoleMaking

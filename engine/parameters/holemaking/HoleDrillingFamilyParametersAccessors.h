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

struct HoleDrillingParametersAccessor {
    AggregateParameterAccessorT<HoleDrillingGeometryParametersAccessor> Geometry;
    AggregateParameterAccessorT<HoleDrillingStrategyParametersAccessor> Strategy;
    AggregateParameterAccessorT<HoleMakingMachiningFitsParametersAccessor> MachiningRegimes;
    AggregateParameterAccessorT<HoleDrillingAuxiliaryTransformationParametersAccessor> AuxiliaryTransformation;
    Parameters* m_parameters;

    explicit HoleDrillingParametersAccessor(Parameters* p) : HoleDrillingParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleDrillingParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<AggregateParameterAccessorT<HoleDrillingGeometryParametersAccessor>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<HoleDrillingStrategyParametersAccessor>>(L"Strategy")),
          MachiningRegimes(
              b.Next<AggregateParameterAccessorT<HoleMakingMachiningFitsParametersAccessor>>(L"MachiningRegimes")),
          AuxiliaryTransformation(b.Next<AggregateParameterAccessorT<HoleDrillingAuxiliaryTransformationParametersAccessor>>(
              L"AuxiliaryTransformation")),
          m_parameters(b.Finish()) {}
};

// The auxiliary page of tapping and reaming: the drilling page's groups under
// identifiers of their own.
struct HoleThreadTappingAuxiliaryTransformationParametersAccessor {
    AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor> EntryAndExit;
    AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor> Transition;
    AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor> LeadInOut;
    AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor> MovementLevel;
    Parameters* m_parameters;

    explicit HoleThreadTappingAuxiliaryTransformationParametersAccessor(Parameters* p)
        : HoleThreadTappingAuxiliaryTransformationParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleThreadTappingAuxiliaryTransformationParametersAccessor(DescriptorBinder&& b)
        : EntryAndExit(b.Next<AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor>>(L"EntryAndExit")),
          Transition(b.Next<AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor>>(L"Transition")),
          LeadInOut(b.Next<AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor>>(L"LeadInOut")),
          MovementLevel(b.Next<AggregateParameterAccessorT<AuxiliaryMovementLevelParametersAccessor>>(L"MovementLevel")),
          m_parameters(b.Finish()) {}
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

struct HoleReamingParametersAccessor {
    AggregateParameterAccessorT<HoleDrillingGeometryParametersAccessor> Geometry;
    AggregateParameterAccessorT<HoleReamingStrategyParametersAccessor> Strategy;
    AggregateParameterAccessorT<HoleMakingMachiningFitsParametersAccessor> MachiningRegimes;
    AggregateParameterAccessorT<HoleThreadTappingAuxiliaryTransformationParametersAccessor> AuxiliaryTransformation;
    Parameters* m_parameters;

    explicit HoleReamingParametersAccessor(Parameters* p) : HoleReamingParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleReamingParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<AggregateParameterAccessorT<HoleDrillingGeometryParametersAccessor>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<HoleReamingStrategyParametersAccessor>>(L"Strategy")),
          MachiningRegimes(
              b.Next<AggregateParameterAccessorT<HoleMakingMachiningFitsParametersAccessor>>(L"MachiningRegimes")),
          AuxiliaryTransformation(
              b.Next<AggregateParameterAccessorT<HoleThreadTappingAuxiliaryTransformationParametersAccessor>>(
                  L"AuxiliaryTransformation")),
          m_parameters(b.Finish()) {}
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

struct HoleThreadTappingParametersAccessor {
    AggregateParameterAccessorT<HoleThreadTappingGeometryParametersAccessor> Geometry;
    AggregateParameterAccessorT<HoleThreadTappingStrategyParametersAccessor> Strategy;
    AggregateParameterAccessorT<HoleMakingMachiningFitsParametersAccessor> MachiningRegimes;
    AggregateParameterAccessorT<HoleThreadTappingAuxiliaryTransformationParametersAccessor> AuxiliaryTransformation;
    Parameters* m_parameters;

    explicit HoleThreadTappingParametersAccessor(Parameters* p)
        : HoleThreadTappingParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleThreadTappingParametersAccessor(DescriptorBinder&& b)
        : Geometry(b.Next<AggregateParameterAccessorT<HoleThreadTappingGeometryParametersAccessor>>(L"Geometry")),
          Strategy(b.Next<AggregateParameterAccessorT<HoleThreadTappingStrategyParametersAccessor>>(L"Strategy")),
          MachiningRegimes(
              b.Next<AggregateParameterAccessorT<HoleMakingMachiningFitsParametersAccessor>>(L"MachiningRegimes")),
          AuxiliaryTransformation(
              b.Next<AggregateParameterAccessorT<HoleThreadTappingAuxiliaryTransformationParametersAccessor>>(
                  L"AuxiliaryTransformation")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::HoleMaking

#pragma once
// The parameter model of thread milling: the top group with its geometry
// (thread kind, pitch or threads per inch, hand, holes and radial offset),
// strategy (depth, axial passes, radial steps, finishing passes), cutting
// regime and auxiliary groups, and one thread-milling hole.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/holemaking/HoleDrillingParametersAccessors.h"
#include "engine/parameters/holemaking/HoleMakingEnums.h"
#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"

namespace Kavri::Cam::MW::HoleMaking {

// One hole: the drilling point's members, then the thread's pitch, threads
// per inch and height, each taken from the tool unless typed.
struct ThreadMillingPointParametersAccessor : DrillingPointParametersAccessor {
    DoubleParameterAccessor Pitch;
    DoubleParameterAccessor TPI;
    DoubleParameterAccessor ThreadHeight;

    explicit ThreadMillingPointParametersAccessor(Parameters* p)
        : ThreadMillingPointParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    ThreadMillingPointParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : DrillingPointParametersAccessor(p),
          Pitch(b.Next<DoubleParameterAccessor>(L"Pitch")),
          TPI(b.Next<DoubleParameterAccessor>(L"TPI")),
          ThreadHeight(b.Next<DoubleParameterAccessor>(L"ThreadHeight")) {
        b.Finish();
    }
};

struct HoleThreadMillingGeometryParametersAccessor {
    IntParameterAccessor ThreadMillingStrategy;  // ThreadMillingStrategy: Internal 0, External 1
    DoubleParameterAccessor ThreadPitch;
    DoubleParameterAccessor TPI;
    IntParameterAccessor ThreadDirection;        // the tools' thread direction: Right 0, Left 1
    AggregateCollectionParameterAccessorT<ThreadMillingPointParametersAccessor> ThreadMillingHoles;
    DoubleParameterAccessor Offset;              // radial allowance
    Parameters* m_parameters;

    explicit HoleThreadMillingGeometryParametersAccessor(Parameters* p)
        : HoleThreadMillingGeometryParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit HoleThreadMillingGeometryParametersAccessor(DescriptorBinder&& b)
        : ThreadMillingStrategy(b.Next<IntParameterAccessor>(L"ThreadMillingStrategy")),
          ThreadPitch(b.Next<DoubleParameterAccessor>(L"ThreadPitch")),
          TPI(b.Next<DoubleParameterAccessor>(L"TPI")),
          ThreadDirection(b.Next<IntParameterAccessor>(L"ThreadDirection")),
          ThreadMillingHoles(
              b.Next<AggregateCollectionParameterAccessorT<ThreadMillingPointParametersAccessor>>(L"ThreadMillingHoles")),
          Offset(b.Next<DoubleParameterAccessor>(L"Offset")),
          m_parameters(b.Finish()) {}
};

struct HoleThreadMillingStrategyParametersAccessor : BaseHoleDrillingStrategyParametersAccessor {
    DoubleParameterAccessor HoleDepthFromToolLength;
    DoubleParameterAccessor CommonHoleDepth;
    DoubleParameterAccessor ExitValue;
    IntParameterAccessor CuttingDirection;     // OneWayMachiningDirection: Climb 0, Conventional 1
    BoolParameterAccessor SetAxialPasses;
    IntParameterAccessor AxialPassesMethod;    // AxialPassesMethods
    IntParameterAccessor AxialPasses;
    IntParameterAccessor StepSelectionMethod;  // StepSelectionMethod
    DoubleParameterAccessor LeftoverPartStep;  // percent
    DoubleParameterAccessor MaxDistance;
    DoubleParameterAccessor MinDistance;
    DoubleParameterAccessor DistanceStep;
    IntParameterAccessor CutsStep;
    BoolParameterAccessor MultiPasses;
    IntParameterAccessor MultiPassesNumber;
    DoubleParameterAccessor MultiPassesSpacing;

    explicit HoleThreadMillingStrategyParametersAccessor(Parameters* p)
        : HoleThreadMillingStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleThreadMillingStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : BaseHoleDrillingStrategyParametersAccessor(p),
          HoleDepthFromToolLength(b.Next<DoubleParameterAccessor>(L"HoleDepthFromToolLength")),
          CommonHoleDepth(b.Next<DoubleParameterAccessor>(L"CommonHoleDepth")),
          ExitValue(b.Next<DoubleParameterAccessor>(L"ExitValue")),
          CuttingDirection(b.Next<IntParameterAccessor>(L"CuttingDirection")),
          SetAxialPasses(b.Next<BoolParameterAccessor>(L"SetAxialPasses")),
          AxialPassesMethod(b.Next<IntParameterAccessor>(L"AxialPassesMethod")),
          AxialPasses(b.Next<IntParameterAccessor>(L"AxialPasses")),
          StepSelectionMethod(b.Next<IntParameterAccessor>(L"StepSelectionMethod")),
          LeftoverPartStep(b.Next<DoubleParameterAccessor>(L"LeftoverPartStep")),
          MaxDistance(b.Next<DoubleParameterAccessor>(L"MaxDistance")),
          MinDistance(b.Next<DoubleParameterAccessor>(L"MinDistance")),
          DistanceStep(b.Next<DoubleParameterAccessor>(L"DistanceStep")),
          CutsStep(b.Next<IntParameterAccessor>(L"CutsStep")),
          MultiPasses(b.Next<BoolParameterAccessor>(L"MultiPasses")),
          MultiPassesNumber(b.Next<IntParameterAccessor>(L"MultiPassesNumber")),
          MultiPassesSpacing(b.Next<DoubleParameterAccessor>(L"MultiPassesSpacing")) {
        b.Finish();
    }
};

struct HoleThreadMillingAuxiliaryTransformationParametersAccessor : HoleMakingAuxiliaryTransformationParameters {
    explicit HoleThreadMillingAuxiliaryTransformationParametersAccessor(Parameters* p)
        : HoleMakingAuxiliaryTransformationParameters(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The thread-milling strategy's parameter type. Its regime defaults differ
// from the shared group's: 100 m/min, 500 mm/min, approach and retract fed.
struct HoleThreadMillingParametersAccessor
    : HoleMakingParametersAccessorT<HoleThreadMillingGeometryParametersAccessor,
                                    HoleThreadMillingStrategyParametersAccessor,
                                    HoleThreadMillingAuxiliaryTransformationParametersAccessor> {
    explicit HoleThreadMillingParametersAccessor(Parameters* p)
        : MachiningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::HoleMaking

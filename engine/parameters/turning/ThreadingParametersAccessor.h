#pragma once
// The parameter groups of a threading machining: the thread (direction,
// profile angle, pitch, the element that carries it, diameter, axial start,
// length, depth and the conical variant); how it is cut (inside or outside,
// the infeed method, the cut depths, finishing cuts, passes, clearances and
// chamfer); the turning regime; and the auxiliary movements, whose movement
// level keeps a smaller safety gap than the other turning machinings'.

#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "engine/parameters/turning/TurningParametersAccessorT.h"

namespace Kavri::Cam::MW::Turning {

struct ThreadingGeometryParametersAccessor {
    IntParameterAccessor ThreadDirection;
    IntParameterAccessor ThreadProfileAngle;  // whole degrees
    DoubleParameterAccessor Pitch;
    ModelRefParameterAccessor Element;
    IntParameterAccessor CuttingDirection;  // MachiningSide: 0 Left, 1 Right
    DoubleParameterAccessor Diameter;
    DoubleParameterAccessor Axis;
    DoubleParameterAccessor ThreadLength;
    DoubleParameterAccessor ThreadDepth;
    BoolParameterAccessor UseConicalThread;
    IntParameterAccessor ConicalThread;  // ConicalThreadType
    Parameters* m_parameters;

    explicit ThreadingGeometryParametersAccessor(Parameters* p)
        : ThreadingGeometryParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit ThreadingGeometryParametersAccessor(DescriptorBinder&& b)
        : ThreadDirection(b.Next<IntParameterAccessor>(L"ThreadDirection")),
          ThreadProfileAngle(b.Next<IntParameterAccessor>(L"ThreadProfileAngle")),
          Pitch(b.Next<DoubleParameterAccessor>(L"Pitch")),
          Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          CuttingDirection(b.Next<IntParameterAccessor>(L"CuttingDirection")),
          Diameter(b.Next<DoubleParameterAccessor>(L"Diameter")),
          Axis(b.Next<DoubleParameterAccessor>(L"Axis")),
          ThreadLength(b.Next<DoubleParameterAccessor>(L"ThreadLength")),
          ThreadDepth(b.Next<DoubleParameterAccessor>(L"ThreadDepth")),
          UseConicalThread(b.Next<BoolParameterAccessor>(L"UseConicalThread")),
          ConicalThread(b.Next<IntParameterAccessor>(L"ConicalThread")),
          m_parameters(b.Finish()) {}
};

struct ThreadingStrategyParametersAccessor {
    IntParameterAccessor StrategyType;      // ThreadingStrategyType
    IntParameterAccessor ProcessingMethod;  // ProcessingMethodType
    DoubleParameterAccessor DepthOfFirstCut;
    DoubleParameterAccessor MinCuttingDepth;
    IntParameterAccessor NumberOfFinishingCuts;
    DoubleParameterAccessor FinishingCutAllowance;
    BoolParameterAccessor UseMultiPassesNumber;
    IntParameterAccessor MultiPassesNumber;
    BoolParameterAccessor UseMaxStepover;
    DoubleParameterAccessor MaxStepover;
    DoubleParameterAccessor AxialClearance;
    DoubleParameterAccessor Overcut;
    DoubleParameterAccessor ChamferingAmount;
    AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor> TurningParams;
    Parameters* m_parameters;

    explicit ThreadingStrategyParametersAccessor(Parameters* p)
        : ThreadingStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit ThreadingStrategyParametersAccessor(DescriptorBinder&& b)
        : StrategyType(b.Next<IntParameterAccessor>(L"StrategyType")),
          ProcessingMethod(b.Next<IntParameterAccessor>(L"ProcessingMethod")),
          DepthOfFirstCut(b.Next<DoubleParameterAccessor>(L"DepthOfFirstCut")),
          MinCuttingDepth(b.Next<DoubleParameterAccessor>(L"MinCuttingDepth")),
          NumberOfFinishingCuts(b.Next<IntParameterAccessor>(L"NumberOfFinishingCuts")),
          FinishingCutAllowance(b.Next<DoubleParameterAccessor>(L"FinishingCutAllowance")),
          UseMultiPassesNumber(b.Next<BoolParameterAccessor>(L"UseMultiPassesNumber")),
          MultiPassesNumber(b.Next<IntParameterAccessor>(L"MultiPassesNumber")),
          UseMaxStepover(b.Next<BoolParameterAccessor>(L"UseMaxStepover")),
          MaxStepover(b.Next<DoubleParameterAccessor>(L"MaxStepover")),
          AxialClearance(b.Next<DoubleParameterAccessor>(L"AxialClearance")),
          Overcut(b.Next<DoubleParameterAccessor>(L"Overcut")),
          ChamferingAmount(b.Next<DoubleParameterAccessor>(L"ChamferingAmount")),
          TurningParams(b.Next<AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>>(L"TurningParams")),
          m_parameters(b.Finish()) {}
};

// The turning movement level under a type of its own: copies of the turning
// descriptors, the safety gap 20 mm by default.
struct ThreadingAuxiliaryMovementLevelParametersAccessor : AuxiliaryMovementLevelParametersAccessor {
    explicit ThreadingAuxiliaryMovementLevelParametersAccessor(Parameters* p)
        : AuxiliaryMovementLevelParametersAccessor(p) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

struct ThreadingAuxiliaryTransformationParametersAccessor {
    AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor> EntryAndExit;
    AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor> Transition;
    AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor> LeadInOut;
    AggregateParameterAccessorT<ThreadingAuxiliaryMovementLevelParametersAccessor> MovementLevel;
    Parameters* m_parameters;

    explicit ThreadingAuxiliaryTransformationParametersAccessor(Parameters* p)
        : ThreadingAuxiliaryTransformationParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit ThreadingAuxiliaryTransformationParametersAccessor(DescriptorBinder&& b)
        : EntryAndExit(b.Next<AggregateParameterAccessorT<EntryAndExitBaseParametersAccessor>>(L"EntryAndExit")),
          Transition(b.Next<AggregateParameterAccessorT<AuxiliaryTransitionParametersAccessor>>(L"Transition")),
          LeadInOut(b.Next<AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor>>(L"LeadInOut")),
          MovementLevel(
              b.Next<AggregateParameterAccessorT<ThreadingAuxiliaryMovementLevelParametersAccessor>>(L"MovementLevel")),
          m_parameters(b.Finish()) {}
};

struct ThreadingParametersAccessor
    : TurningParametersAccessorT<ThreadingGeometryParametersAccessor,
                                 ThreadingStrategyParametersAccessor,
                                 TurningMachiningFitsParametersAccessor,
                                 ThreadingAuxiliaryTransformationParametersAccessor> {
    explicit ThreadingParametersAccessor(Parameters* p) : TurningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::Turning

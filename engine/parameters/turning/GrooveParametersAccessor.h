#pragma once
// The parameter groups of a groove machining: the rough geometry plus whether
// the stock bounds the groove and whether it is cut into a diameter or a
// face; the strategy (plunging the groove out or finishing its walls, the
// machining side, depth and layers, the step between plunges, chip breaking
// and the local exit off the wall); the turning regime and the turning
// auxiliary movements.

#include "engine/parameters/shared/ToleranceParamsParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"
#include "engine/parameters/turning/TurningParametersAccessorT.h"

namespace Kavri::Cam::MW::Turning {

struct GrooveGeometryParametersAccessor : RoughGeometryParametersAccessor {
    BoolParameterAccessor UseStock;
    IntParameterAccessor GrooveCuttingSide;  // GrooveCuttingSide

    explicit GrooveGeometryParametersAccessor(Parameters* p)
        : GrooveGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    GrooveGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : RoughGeometryParametersAccessor(p),
          UseStock(b.Next<BoolParameterAccessor>(L"UseStock")),
          GrooveCuttingSide(b.Next<IntParameterAccessor>(L"GrooveCuttingSide")) {
        b.Finish();
    }
};

struct GrooveStrategyParametersAccessor : ToleranceParamsParametersAccessor {
    IntParameterAccessor StrategyType;  // GrooveStrategyType
    IntParameterAccessor Reverse;       // MachiningSide: 0 Left, 1 Right
    DoubleParameterAccessor TotalDepth;
    IntParameterAccessor LayersNumber;
    DoubleParameterAccessor StepBetweenGrooves;
    BoolParameterAccessor ChipBreaking;
    DoubleParameterAccessor DiveStep;
    DoubleParameterAccessor ReboundValue;
    BoolParameterAccessor LoclalExit;
    DoubleParameterAccessor OffsetFromWall;
    DoubleParameterAccessor ExitAngle;
    AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor> TurningParams;

    explicit GrooveStrategyParametersAccessor(Parameters* p)
        : GrooveStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    GrooveStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : ToleranceParamsParametersAccessor(p),
          StrategyType(b.Next<IntParameterAccessor>(L"StrategyType")),
          Reverse(b.Next<IntParameterAccessor>(L"Reverse")),
          TotalDepth(b.Next<DoubleParameterAccessor>(L"TotalDepth")),
          LayersNumber(b.Next<IntParameterAccessor>(L"LayersNumber")),
          StepBetweenGrooves(b.Next<DoubleParameterAccessor>(L"StepBetweenGrooves")),
          ChipBreaking(b.Next<BoolParameterAccessor>(L"ChipBreaking")),
          DiveStep(b.Next<DoubleParameterAccessor>(L"DiveStep")),
          ReboundValue(b.Next<DoubleParameterAccessor>(L"ReboundValue")),
          LoclalExit(b.Next<BoolParameterAccessor>(L"LoclalExit")),
          OffsetFromWall(b.Next<DoubleParameterAccessor>(L"OffsetFromWall")),
          ExitAngle(b.Next<DoubleParameterAccessor>(L"ExitAngle")),
          TurningParams(b.Next<AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>>(L"TurningParams")) {
        b.Finish();
    }
};

struct GrooveParametersAccessor
    : TurningParametersAccessorT<GrooveGeometryParametersAccessor,
                                 GrooveStrategyParametersAccessor> {
    explicit GrooveParametersAccessor(Parameters* p) : TurningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

// The tilt of a contour strategy's turning group: a plain 0 degrees, not
// taken from the model, until the user sets it.
std::unique_ptr<BaseValue> ContourTiltDefault();

}  // namespace Kavri::Cam::MW::Turning

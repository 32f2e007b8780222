#pragma once
// The parameter groups of a rough machining: the rough geometry; the strategy
// (the shape of the passes, what equidistant passes follow, their direction,
// order and side, zigzag, the depth and number of layers, the cusps, and the
// turning strategy base); the rough regime with its transfer feed; and the
// turning auxiliary movements.

#include "engine/parameters/shared/ToleranceParamsParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"
#include "engine/parameters/turning/TurningParametersAccessorT.h"

namespace Kavri::Cam::MW::Turning {

// The shape of the rough passes.
enum class PassForm : int32_t { ParallelPasses = 0, Equidistant = 1, Adaptive = 4 };

struct RoughStrategyParametersAccessor : ToleranceParamsParametersAccessor {
    IntParameterAccessor PassForm;           // PassForm
    IntParameterAccessor OffsetForm;         // OffsetFormType
    IntParameterAccessor Pattern;            // RoughPathsType
    IntParameterAccessor MachiningPriority;  // 0 Levels, 1 Regions
    IntParameterAccessor Reverse;            // MachiningSide: 0 Left, 1 Right
    BoolParameterAccessor Zigzag;
    DoubleParameterAccessor TotalDepth;
    IntParameterAccessor LayersNumber;
    DoubleParameterAccessor StepBetweenLayers;
    BoolParameterAccessor RemoveCusps;
    IntParameterAccessor RemoveCuspsType;  // RemoveCuspsType
    AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor> TurningParams;

    explicit RoughStrategyParametersAccessor(Parameters* p)
        : RoughStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    RoughStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : ToleranceParamsParametersAccessor(p),
          PassForm(b.Next<IntParameterAccessor>(L"PassForm")),
          OffsetForm(b.Next<IntParameterAccessor>(L"OffsetForm")),
          Pattern(b.Next<IntParameterAccessor>(L"Pattern")),
          MachiningPriority(b.Next<IntParameterAccessor>(L"MachiningPriority")),
          Reverse(b.Next<IntParameterAccessor>(L"Reverse")),
          Zigzag(b.Next<BoolParameterAccessor>(L"Zigzag")),
          TotalDepth(b.Next<DoubleParameterAccessor>(L"TotalDepth")),
          LayersNumber(b.Next<IntParameterAccessor>(L"LayersNumber")),
          StepBetweenLayers(b.Next<DoubleParameterAccessor>(L"StepBetweenLayers")),
          RemoveCusps(b.Next<BoolParameterAccessor>(L"RemoveCusps")),
          RemoveCuspsType(b.Next<IntParameterAccessor>(L"RemoveCuspsType")),
          TurningParams(b.Next<AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>>(L"TurningParams")) {
        b.Finish();
    }
};

struct RoughParametersAccessor
    : TurningParametersAccessorT<RoughGeometryParametersAccessor,
                                 RoughStrategyParametersAccessor,
                                 RoughMachiningFitsParametersAccessor> {
    explicit RoughParametersAccessor(Parameters* p) : TurningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::Turning

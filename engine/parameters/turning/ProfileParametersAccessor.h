#pragma once
// The parameter groups of a profile machining: the rough geometry plus
// whether the stock bounds the machined area; the strategy (the machining
// side and several finishing passes a step apart); the turning regime and the
// turning auxiliary movements.

#include "engine/parameters/shared/ToleranceParamsParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"
#include "engine/parameters/turning/RoughGeometryParametersAccessor.h"
#include "engine/parameters/turning/TurningParametersAccessorT.h"

namespace Kavri::Cam::MW::Turning {

struct ProfileGeometryParametersAccessor : RoughGeometryParametersAccessor {
    BoolParameterAccessor UseStock;

    explicit ProfileGeometryParametersAccessor(Parameters* p)
        : ProfileGeometryParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    ProfileGeometryParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : RoughGeometryParametersAccessor(p), UseStock(b.Next<BoolParameterAccessor>(L"UseStock")) {
        b.Finish();
    }
};

struct ProfileStrategyParametersAccessor : ToleranceParamsParametersAccessor {
    IntParameterAccessor Reverse;  // MachiningSide: 0 Left, 1 Right
    BoolParameterAccessor MultiPasses;
    DoubleParameterAccessor StepBetweenPasses;
    IntParameterAccessor MultiPassesNumber;
    AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor> TurningParams;

    explicit ProfileStrategyParametersAccessor(Parameters* p)
        : ProfileStrategyParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    ProfileStrategyParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : ToleranceParamsParametersAccessor(p),
          Reverse(b.Next<IntParameterAccessor>(L"Reverse")),
          MultiPasses(b.Next<BoolParameterAccessor>(L"MultiPasses")),
          StepBetweenPasses(b.Next<DoubleParameterAccessor>(L"StepBetweenPasses")),
          MultiPassesNumber(b.Next<IntParameterAccessor>(L"MultiPassesNumber")),
          TurningParams(b.Next<AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>>(L"TurningParams")) {
        b.Finish();
    }
};

struct ProfileParametersAccessor
    : TurningParametersAccessorT<ProfileGeometryParametersAccessor,
                                 ProfileStrategyParametersAccessor> {
    explicit ProfileParametersAccessor(Parameters* p) : TurningParametersAccessorT(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
};

}  // namespace Kavri::Cam::MW::Turning

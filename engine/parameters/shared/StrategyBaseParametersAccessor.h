#pragma once
// The common part of the milling strategy groups: the layer parameters (taken
// over), the cutter compensation and the path tolerances.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/CutterRadiusCompensationParametersAccessor.h"
#include "engine/parameters/shared/LayersStrategyParametersAccessor.h"
#include "engine/parameters/shared/ToleranceParamsParametersAccessor.h"

namespace Kavri::Cam::MW {

struct StrategyBaseParametersAccessor : LayersStrategyParametersAccessor {
    AggregateParameterAccessorT<CutterRadiusCompensationParametersAccessor> CutterRadiusCompensation;
    AggregateParameterAccessorT<ToleranceParamsParametersAccessor> ToleranceParams;

    explicit StrategyBaseParametersAccessor(Parameters* p) : StrategyBaseParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    StrategyBaseParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : LayersStrategyParametersAccessor(p),
          CutterRadiusCompensation(
              b.Next<AggregateParameterAccessorT<CutterRadiusCompensationParametersAccessor>>(L"CutterRadiusCompensation")),
          ToleranceParams(b.Next<AggregateParameterAccessorT<ToleranceParamsParametersAccessor>>(L"ToleranceParams")) {
        b.Finish();
    }
};

}  // namespace Kavri::Cam::MW

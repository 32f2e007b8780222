#pragma once
// Depth layering of a strategy: the total depth cut in a number of layers or
// in steps of a given depth.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct LayersStrategyParametersAccessor {
    DoubleParameterAccessor TotalDepth;
    IntParameterAccessor LayersNumber;
    DoubleParameterAccessor DepthStep;
    BoolParameterAccessor CalculateByDepth;  // true: DepthStep decides, false: LayersNumber
    Parameters* m_parameters;

    explicit LayersStrategyParametersAccessor(Parameters* p)
        : LayersStrategyParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit LayersStrategyParametersAccessor(DescriptorBinder&& b)
        : TotalDepth(b.Next<DoubleParameterAccessor>(L"TotalDepth")),
          LayersNumber(b.Next<IntParameterAccessor>(L"LayersNumber")),
          DepthStep(b.Next<DoubleParameterAccessor>(L"DepthStep")),
          CalculateByDepth(b.Next<BoolParameterAccessor>(L"CalculateByDepth")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

#pragma once
// A feed rate given either as an absolute value (Total) or as a percentage.
// The machining-fits groups nest it for their particular feeds and speeds.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct SpeedOrPercentageParametersAccessor {
    DoubleParameterAccessor Total;  // mm/min, taken from source until set
    DoubleParameterAccessor Percentage;
    BoolParameterAccessor IsTotal;  // true selects Total
    Parameters* m_parameters;

    explicit SpeedOrPercentageParametersAccessor(Parameters* p)
        : SpeedOrPercentageParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit SpeedOrPercentageParametersAccessor(DescriptorBinder&& b)
        : Total(b.Next<DoubleParameterAccessor>(L"Total")),
          Percentage(b.Next<DoubleParameterAccessor>(L"Percentage")),
          IsTotal(b.Next<BoolParameterAccessor>(L"IsTotal")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

#pragma once
// One start point of a target element, given by a single length. Item type of
// TargetElement's StartPoints list.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct StartPointParametersAccessor {
    DoubleParameterAccessor Value;
    Parameters* m_parameters;

    explicit StartPointParametersAccessor(Parameters* p) : StartPointParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit StartPointParametersAccessor(DescriptorBinder&& b)
        : Value(b.Next<DoubleParameterAccessor>(L"Value")), m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

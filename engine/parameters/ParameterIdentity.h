#pragma once
// Whether two accessors denote the same parameter of the same parameter set:
// the same parameter copied into another nested group is another parameter.

#include "kavri/host/ParameterAccessors.h"

namespace Kavri::Cam::MW {

inline bool IsSameParameter(const BaseParameterAccessor& a, const BaseParameterAccessor& b) {
    return a.GetParameterUID() == b.GetParameterUID() && a.GetParameters() == b.GetParameters();
}

// Compares `parameter` with each candidate, left to right, up to the first match.
template <class... Candidates>
bool IsAnyOfParameters(const BaseParameterAccessor& parameter, const Candidates&... candidates) {
    return (IsSameParameter(parameter, candidates) || ...);
}

}  // namespace Kavri::Cam::MW

#pragma once
// Which parameters of a triangle-mesh constant-cusp machining take part in
// the calculation under its current values; every parameter that no rule
// names is in use.

#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspChecker : public ParameterUsageChecker {
public:
    explicit ConstantCuspChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    ConstantCuspChecker(const ConstantCuspChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::TriangleBased

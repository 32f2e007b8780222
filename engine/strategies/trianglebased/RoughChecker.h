#pragma once
// Which parameters of a triangle-mesh rough machining take part in the
// calculation under its current values; every parameter that no rule names
// is in use.

#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::TriangleBased {

class RoughChecker : public ParameterUsageChecker {
public:
    explicit RoughChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    RoughChecker(const RoughChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::TriangleBased

#pragma once
// Which parameters of a three-axis profile machining take part in the
// calculation under its current values; every parameter that no rule names
// is in use.

#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileChecker : public ParameterUsageChecker {
public:
    explicit ThreeAxisProfileChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    ThreeAxisProfileChecker(const ThreeAxisProfileChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::Wireframe

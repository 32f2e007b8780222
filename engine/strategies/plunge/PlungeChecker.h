#pragma once
// Which parameters of a plunge machining take part in the calculation under
// its current values; every parameter that no rule names is in use.

#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Plunge {

class PlungeChecker : public ParameterUsageChecker {
public:
    explicit PlungeChecker(Machining& machining) : ParameterUsageChecker(machining) {}
    PlungeChecker(const PlungeChecker&) = default;

    bool Check(BaseParameterAccessor parameter) override;
};

}  // namespace Kavri::Cam::MW::Plunge

#pragma once
// Which parameters of a plunge machining take part in the calculation under
// its current values; every parameter that no rule names is in use.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Plunge {

class PlungeChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(PlungeChecker)
};

}  // namespace Kavri::Cam::MW::Plunge

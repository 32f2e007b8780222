#pragma once
// Which parameters of a three-axis profile machining take part in the
// calculation under its current values; every parameter that no rule names
// is in use.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(ThreeAxisProfileChecker)
};

}  // namespace Kavri::Cam::MW::Wireframe

#pragma once
// Which profile parameters are in use, and the checks of a profile
// machining's values before a calculation.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class ProfileChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(ProfileChecker)
};

class ProfileValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
    void warnOfStockLeft(Auxiliary::BaseValidityChecker& checker) const;
    void refuseBoreItCannotWorkIn(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning

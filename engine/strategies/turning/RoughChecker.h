#pragma once
// Which rough parameters are in use, and the checks of a rough machining's
// values before a calculation.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"
#include "kavri/kernel/mwTurningBore.h"

namespace Kavri::Cam::MW::Turning {

class RoughChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(RoughChecker)
};

class RoughValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
    void validateToolInBore(Auxiliary::BaseValidityChecker& checker) const;
    void warnOfStockLeft(Auxiliary::BaseValidityChecker& checker) const;
    void warnOfStockBeyondLimits(Auxiliary::BaseValidityChecker& checker,
                                 const cadcam::mwTurningBeyondLimits& beyond) const;
};

}  // namespace Kavri::Cam::MW::Turning

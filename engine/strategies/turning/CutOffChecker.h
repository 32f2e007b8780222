#pragma once
// Which cut-off parameters are in use, and the checks of a cut-off
// machining's values before a calculation.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class CutOffChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(CutOffChecker)
};

class CutOffValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    void validateDiameter(Auxiliary::BaseValidityChecker& checker) const;
    void validateBladeReach(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning

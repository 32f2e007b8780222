#pragma once
// Which face parameters are in use, and the checks of a face
// machining's values before a calculation.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class FaceChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(FaceChecker)
};

class FaceValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    void validateDiameters(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning

#pragma once
// Which threading parameters are in use, and the checks of a threading
// machining's values before a calculation.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Turning {

class ThreadingChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(ThreadingChecker)
};

class ThreadingValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    void validateInsertCutsThread(Auxiliary::BaseValidityChecker& checker) const;
    void validateInsertClearOfPart(Auxiliary::BaseValidityChecker& checker) const;
    void warnOfConicalFace(Auxiliary::BaseValidityChecker& checker) const;
    void warnOfStockBefore(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Turning

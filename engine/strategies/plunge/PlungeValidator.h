#pragma once
// The checks of a plunge machining's parameters before a calculation: every
// requirement is tested and each failure recorded.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::Plunge {

class PlungeValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Plunge

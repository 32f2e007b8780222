#pragma once
// The checks of a triangle-mesh constant-cusp machining's parameters before
// a calculation: every requirement is tested and each failure recorded.
// Almost every parameter is checked only while it is in use.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    // The height limits against each other and against the machined geometry.
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
    // A stepover that makes at most kMostCuspPasses passes over the part's size.
    void validatePassesOverThePart(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::TriangleBased

#pragma once
// The checks of a two-axis profile machining's parameters before a
// calculation: every requirement is tested and each failure recorded.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"
#include "engine/strategies/wireframe/TwoAxisProfileParametersAccessor.h"

namespace Kavri::Cam::MW::Wireframe {

// What the width and the radius of a cycloid's loops are told while the
// width is below twice the radius, each led by the catalogue's prefix of
// generated messages: the validator and the strategy page say the same.
struct CycloidSizeMessages {
    CString width;
    CString radius;
};
CycloidSizeMessages GetCycloidSizeMessages(const TwoAxisProfileStrategyParametersAccessor& strategy);

class TwoAxisProfileValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS

private:
    // MaxZ and MinZ against each other and against the machined geometry.
    void validateAxialLimitations(Auxiliary::BaseValidityChecker& checker) const;
};

}  // namespace Kavri::Cam::MW::Wireframe

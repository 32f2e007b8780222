#pragma once
// The checks of a three-axis profile machining's parameters before a
// calculation: every requirement is tested and each failure recorded.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::Wireframe {

class ThreeAxisProfileValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS
};

}  // namespace Kavri::Cam::MW::Wireframe

#pragma once
// The checks of a triangle-mesh rough machining's parameters before a
// calculation: every requirement is tested and each failure recorded.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/IValidator.h"

namespace Kavri::Cam::MW::TriangleBased {

class RoughValidator : public IValidator {
    KAVRI_MW_VALIDATOR_MEMBERS
};

}  // namespace Kavri::Cam::MW::TriangleBased

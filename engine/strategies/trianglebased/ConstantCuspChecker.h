#pragma once
// Which parameters of a triangle-mesh constant-cusp machining take part in
// the calculation under its current values; every parameter that no rule
// names is in use.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(ConstantCuspChecker)
    bool TakesCuspLeadShapes() const override { return true; }
};

}  // namespace Kavri::Cam::MW::TriangleBased

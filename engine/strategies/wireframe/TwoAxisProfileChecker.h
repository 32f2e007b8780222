#pragma once
// Which parameters of a two-axis profile machining take part in the
// calculation under its current values and geometry; every parameter that
// no rule names is in use.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(TwoAxisProfileChecker)

private:
    // Whether the machined geometry holds bodies, faces or edges (of which a
    // faceted approximation is made), as opposed to wires and points only.
    bool HasFacetedGeometry();
};

}  // namespace Kavri::Cam::MW::Wireframe

#pragma once
// Which parameters of a face milling machining take part in the calculation
// under its current values and geometry; every parameter that no rule names
// is in use.

#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/ParameterUsageChecker.h"

namespace Kavri::Cam::MW::Wireframe {

class FaceChecker : public ParameterUsageChecker {
    KAVRI_MW_USAGE_CHECKER_MEMBERS(FaceChecker)

private:
    // Whether the part's usable elements and the picked ones hold bodies,
    // faces or edges (faceted for the calculation), not only wires and points.
    bool HasFacetedGeometry();
    // Whether there is material above the driving plane to cut in layers.
    bool HasMaterialAbovePlane();
};

}  // namespace Kavri::Cam::MW::Wireframe

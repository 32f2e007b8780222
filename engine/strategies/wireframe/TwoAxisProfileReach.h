#pragma once
// How far the part reaches out beyond its own outline at the section level
// lower down: passes that follow that outline at every depth would cut there.

#include "kavri/host/Values.h"

#include <optional>
#include <vector>

namespace Kavri::Cam {
class Machining;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Wireframe {

struct PartReach {
    double millimetres = 0;  // the farthest the part's material stands off the outline
    double level = 0;        // at this height of the MCS, millimetres
};

// The farthest reach of the part at the levels (heights along the MCS's Z
// axis, top down) beyond its outline just below the section level; none
// when it reaches nowhere by more than the tolerance (millimetres), or
// without a part.
std::optional<PartReach> PartReachBelowSection(Machining& machining, const DoubleValue& section,
                                               const std::vector<double>& levelsMm, double toleranceMm);

}  // namespace Kavri::Cam::MW::Wireframe

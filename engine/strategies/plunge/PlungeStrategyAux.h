#pragma once
// Geometry queries of plunge milling that the wireframe strategies share:
// which elements of a part a machining that works along the Z axis of its
// machine coordinate system can take.

#include "engine/convert/CamGeometryWrap.h"

#include <vector>

namespace Kavri::Cam {
class Part;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Plunge {

class PlungeStrategyAux {
public:
    // The part's elements (CamGeometryWrap::Create) in their order, less the
    // planar elements that do not face along the Z axis of the MCS (global Z
    // without one): an element of a kind other than a body (0 to 3) whose
    // normal is zero or neither parallel nor antiparallel to the axis is left
    // out. Bodies and elements without a normal always stay. Empty for a null
    // part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);
};

}  // namespace Kavri::Cam::MW::Plunge

#pragma once
// Geometry queries of a face milling machining.

#include "engine/framework/CamGeometryWrap.h"

#include <vector>

namespace Kavri::Cam {
class Part;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Wireframe {

class FaceStrategyAux {
public:
    // The part's bodies, its elements without a normal and its faces whose
    // normal runs along the Z axis of the MCS (either way); inclined faces
    // cannot be faced along that axis. Empty for no part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);
};

}  // namespace Kavri::Cam::MW::Wireframe

#include "engine/strategies/wireframe/FaceStrategyAux.h"

#include "engine/strategies/plunge/PlungeStrategyAux.h"

namespace Kavri::Cam::MW::Wireframe {

// The plunge strategy keeps the same elements of a part: one rule for both.
std::vector<CamGeometryWrap> FaceStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    return Plunge::PlungeStrategyAux::GetGeometriesFromPart(part, mcs);
}

}  // namespace Kavri::Cam::MW::Wireframe

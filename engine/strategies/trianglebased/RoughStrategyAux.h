#pragma once
// Geometry queries of a triangle-mesh rough machining: the part's elements it
// can machine, the elements it machines, and the range of heights of the
// material to machine; and the filter that drops a tool logic from a list.

#include "engine/framework/CamGeometryWrap.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/Values.h"

#include <utility>
#include <vector>

namespace Kavri::Cam {
class Machining;
class Part;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::TriangleBased {

class RoughStrategyAux {
public:
    // Bodies, faces and closed wires of the part; none without a part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part);
    // The part's elements less ExcludedGeometries, or the picked Elements.
    static std::vector<CamGeometryWrap> GetTargetElements(Machining& machining);
    // (bottom, top) in metres in the MCS: the used stock widened by its
    // allowed expansion, else the targets' range refined by their kinds;
    // (0 m, 0 m) with neither.
    static std::pair<DoubleValue, DoubleValue> GetMinMaxZ(Machining& machining);
};

// Keeps the geometries of the given kinds, and wires (kinds 4, 5) whose wires
// are all closed, in their order; answers the new end.
std::vector<CamGeometryWrap>::iterator RemoveGeometriesByKind(std::vector<CamGeometryWrap>& geometries,
                                                              std::initializer_list<int> kinds);

// Moves the entries whose identifier differs from `id` to the front, in
// order; answers the new end (the caller erases the rest).
std::vector<PreferredToolInfo>::iterator RemoveToolLogic(std::vector<PreferredToolInfo>::iterator first,
                                                         std::vector<PreferredToolInfo>::iterator last,
                                                         const UniqueIdentifier& id);

}  // namespace Kavri::Cam::MW::TriangleBased

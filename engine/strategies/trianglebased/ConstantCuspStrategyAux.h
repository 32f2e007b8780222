#pragma once
// Geometry queries of a triangle-mesh constant-cusp machining: the part's
// elements it can machine, the elements it machines, the range of heights
// to machine, and the normal of a picked body.

#include "engine/framework/CamGeometryWrap.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/Values.h"
#include "kavri/math/Vector.h"

#include <utility>
#include <vector>

namespace Kavri::Cam {
class Machining;
class Part;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::TriangleBased {

class ConstantCuspStrategyAux {
public:
    // The picked Elements, or the part's usable elements less ExcludedGeometries.
    static std::vector<CamGeometryWrap> GetTargetElements(Machining& machining);
    // Bodies, faces and closed wires of the part; only sheets and closed wires
    // for UV curves. None without a part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(bool uvCurvesOnly, Part* part);
    // (bottom, top) in metres in the MCS: the used stock widened by its
    // allowed expansion, else the targets' box; (0 m, 0 m) with neither.
    static std::pair<DoubleValue, DoubleValue> GetMinMaxZ(Machining& machining);
    // The normal in the middle of the first face's parameter box, placed; the
    // zero axis for a body without faces. The body is not changed.
    static KV3D::Axis GetNormal(PKBodyInfo& body);
};

}  // namespace Kavri::Cam::MW::TriangleBased

#pragma once
// Geometry queries of plunge milling, shared with the wireframe strategies:
// which elements of a part a machining that works along the Z axis of its
// machine coordinate system can take, which elements it machines, and
// between which heights it works.

#include "engine/framework/CamGeometryWrap.h"
#include "kavri/host/Values.h"

#include <memory>
#include <utility>
#include <vector>

namespace Kavri::Cam {
class Machining;
class Tool;
class Part;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Plunge {

class PlungeStrategyAux {
public:
    // A new cylinder mill of the drill's sizes, neck, coolant and teeth, owned
    // by the caller, when the tool is an axial drill: plunging with a drill
    // is plunging with a flat mill of its diameter. Null for any other tool
    // (or none), so that the caller keeps the machining's own tool.
    static std::unique_ptr<Tool> ConvertDrillToMillingTool(Tool* tool);
    // The part's elements (CamGeometryWrap::Create) in their order, less the
    // planar elements that do not face along the Z axis of the MCS (global Z
    // without one): an element of a kind other than a body (0 to 3) whose
    // normal is zero or neither parallel nor antiparallel to the axis is left
    // out. Bodies and elements without a normal always stay. Empty for a null
    // part.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);
    // The picked Elements as they are (user-defined source), or the part's
    // elements less ExcludedGeometries.
    static std::vector<CamGeometryWrap> GetTargetElements(Machining& machining);
    // (lowest, highest) in metres in the MCS: the used stock widened by its
    // allowed expansion; else the targets' range, for flat user-defined
    // contours from the section level up to the part's top; (0 m, 0 m) with
    // neither stock nor targets.
    static std::pair<DoubleValue, DoubleValue> GetMinMaxZ(Machining& machining);
    // (lowest, highest) from the MinZ and MaxZ references (their model
    // values where they are taken from source); the section level twice when
    // neither is in use.
    static std::pair<DoubleValue, DoubleValue> GetMinMaxZFromParameters(Machining& machining);
};

}  // namespace Kavri::Cam::MW::Plunge

#pragma once
// Geometry queries of a two-axis profile machining: the elements it machines
// and the range of heights it works in.

#include "engine/framework/CamGeometryWrap.h"
#include "kavri/host/Values.h"

#include <utility>
#include <vector>

namespace Kavri::Cam {
class Machining;
class Part;
class MCS;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Wireframe {

class TwoAxisProfileStrategyAux {
public:
    // The picked elements (any source but the part), or the part's elements
    // less those listed in ExcludedGeometries.
    static std::vector<CamGeometryWrap> GetTargetElements(Machining& machining);
    // (bottom, top) as MinZ and MaxZ give them; the section level twice when
    // neither is in use; values taken from the model where they are marked so.
    static std::pair<DoubleValue, DoubleValue> GetMinMaxZFromParameters(Machining& machining);
    // The height the MaxZ (top) or MinZ group gives: the model's value where
    // its offset is marked so, else its total offset.
    static DoubleValue GetLimitUsed(Machining& machining, bool top);
    // The section level the passes are cut from, in the MCS: the model's
    // value where its offset is marked so, else the picked object's level
    // plus the offset (or the total the user set).
    static DoubleValue GetSectionLevelUsed(Machining& machining);
    // Whether the machined material is the stock: a rough clears the stock
    // whenever there is one, whatever UseStock holds.
    static bool UsesStock(Machining& machining);
    // Whether UseStock is the user's to choose: a profile (a cycloid's too)
    // with a stock; elsewhere the strategy decides (UsesStock).
    static bool StockSwitchIsTheUsers(Machining& machining);
    // (bottom, top) of the machined material: the stock (widened by
    // GoingBeyondStock) when it is used, else the section level and the top of
    // the machined elements; (0 m, 0 m) with neither.
    static std::pair<DoubleValue, DoubleValue> GetMinMaxZ(Machining& machining);
    // The part's elements a machining along the Z axis of the MCS can take.
    static std::vector<CamGeometryWrap> GetGeometriesFromPart(Part* part, MCS* mcs);

    // The part's elements for the machining's MCS, less the excluded ones.
    static std::vector<CamGeometryWrap> GetPartElements(Machining& machining);
};

}  // namespace Kavri::Cam::MW::Wireframe

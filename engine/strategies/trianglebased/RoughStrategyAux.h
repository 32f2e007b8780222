#pragma once
// Geometry queries of a triangle-mesh rough machining: the part's elements it
// can machine, the elements it machines, and the range of heights of the
// material to machine; and the filter that drops a tool logic from a list.

#include "engine/framework/CamGeometryWrap.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/Values.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Kavri::Cam {
class Machining;
class Part;
class Stock;
class MCS;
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
    // (bottom, top) the layers are cut between, before the part's allowance:
    // each limit's total, or its value from the source while it takes that.
    static std::pair<DoubleValue, DoubleValue> GetLimitsUsed(Machining& machining);
};

// Keeps the geometries of the given kinds, and wires (kinds 4, 5) whose wires
// are all closed, in their order; answers the new end.
std::vector<CamGeometryWrap>::iterator RemoveGeometriesByKind(std::vector<CamGeometryWrap>& geometries,
                                                              std::initializer_list<int> kinds);

// The picked geometries' height range and the stock's, shared by the mesh
// and profile strategies' GetMinMaxZ.
// (bottom, top) of the stock in metres in the MCS, widened by `expansion`.
std::pair<DoubleValue, DoubleValue> StockZRange(Stock& stock, MCS* mcs, const std::optional<DoubleValue>& expansion);
// The machining's stock range as above when `used`; none without a stock.
std::optional<std::pair<DoubleValue, DoubleValue>> UsedStockZRange(Machining& machining, bool used,
                                                                   const std::optional<DoubleValue>& expansion);
// Whether the elements give their own top: bodies and sheets (kinds 0, 2,
// 3) or a curve that rises in Z.
bool ElementsGiveTheirTop(std::map<ElemTypes, std::vector<CamGeometryWrap>>& kinds, MCS* mcs);
// The elements less those whose identifier the ';'-separated `excluded` names.
std::vector<CamGeometryWrap> LessExcluded(std::vector<CamGeometryWrap> elements, const CString& excluded);

// Moves the entries whose identifier differs from `id` to the front, in
// order; answers the new end (the caller erases the rest).
std::vector<PreferredToolInfo>::iterator RemoveToolLogic(std::vector<PreferredToolInfo>::iterator first,
                                                         std::vector<PreferredToolInfo>::iterator last,
                                                         const UniqueIdentifier& id);

}  // namespace Kavri::Cam::MW::TriangleBased

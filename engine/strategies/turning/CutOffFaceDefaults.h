#pragma once
// The rules the cut-off and face default getters share: the axial
// allowance, and the outer and inside diameters from the stock or from the
// machined elements. Lengths are returned in the unit given.

#include "engine/framework/CamGeometryWrap.h"
#include "engine/framework/ElemTypes.h"
#include "engine/framework/VariantValue.h"
#include "kavri/host/CamObjects.h"
#include "kavri/math/LCSystem.h"

#include <map>
#include <optional>
#include <vector>

namespace Kavri::Cam {
class Machining;
}

namespace Kavri::Cam::MW::Turning {

// The machined elements of one query: grouped by kind and boxed in the MCS.
struct TurningTargets {
    std::vector<CamGeometryWrap> elements;
    std::map<ElemTypes, std::vector<CamGeometryWrap>> kinds;
    PK_BOX_s box{};  // metres: xmin, ymin, zmin, xmax, ymax, zmax

    TurningTargets(std::vector<CamGeometryWrap> targets, const MCS* mcs);
    bool Has(int kind) const { return kinds.count(static_cast<ElemTypes>(kind)) != 0; }
    bool Empty() const { return kinds.empty(); }
};

// The part's axial allowance (the common one for a global allowance) in
// `unit`; the descriptor's default without a part.
DoubleValue AxialAllowanceDefault(const Part* part, const DoubleValue& descriptorDefault, const kvtypes::Unit* unit);

// The outer diameter: twice the stock's radius plus twice the limits offset
// with the stock in use (none without stock), else from the elements
// (100 mm without any).
std::optional<DoubleValue> OuterDiameterDefault(bool useStock, const Stock* stock, const MCS* mcs,
                                                const DoubleValue& limitsOffset, const TurningTargets& targets,
                                                const kvtypes::Unit* unit);
// The inside diameter: the bore of the stock less twice the limits offset,
// never below 0, with the stock in use (none without stock), else from the
// elements. `partSource` tells the part's elements are machined; their bore
// comes from the outline they leave in the turning plane, planar contours
// placed on the side the machining's tool and `spindleDirection` give.
std::optional<DoubleValue> InsideDiameterDefault(Machining& machining, int spindleDirection, bool useStock,
                                                 const Stock* stock, const MCS* mcs, const DoubleValue& limitsOffset,
                                                 const TurningTargets& targets, bool partSource,
                                                 const kvtypes::Unit* unit);

// The outer diameter (`outer`) or the inside diameter of a cut-off or face
// geometry, with its stock use, limits offset and source, in the unit each
// stores now.
template <class Geometry>
std::optional<DoubleValue> LimitDiameterDefault(Machining& machining, Geometry& geometry, bool outer,
                                                int spindleDirection, const Stock* stock, const MCS* mcs,
                                                const TurningTargets& targets) {
    const bool useStock = geometry.UseStock.GetValue();
    const DoubleValue offset = geometry.LimitsOffset.GetValue();
    if (outer)
        return OuterDiameterDefault(useStock, stock, mcs, offset, targets,
                                    geometry.OuterDiameter->Numeric.GetValue().GetUnit());
    return InsideDiameterDefault(machining, spindleDirection, useStock, stock, mcs, offset, targets,
                                 geometry.SourceGeometry.GetValue() == 0,
                                 geometry.InsideDiameter->Numeric.GetValue().GetUnit());
}

// The value converted to `unit`, a magnitude below 1e-8 there made exactly 0.
DoubleValue SnapToZero(DoubleValue value, const kvtypes::Unit* unit);

}  // namespace Kavri::Cam::MW::Turning

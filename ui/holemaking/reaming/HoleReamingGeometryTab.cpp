#include "ui/holemaking/reaming/HoleReamingGeometryTab.h"

#include "engine/strategies/holemaking/HoleCutterCheckers.h"

namespace Kavri::Cam::MW::HoleMaking {

// The reaming getter's answer (the auxiliary getters' fixture gap), in `unit`;
// 0 when it gives no length.
DoubleValue HoleReamingGeometryTab::SafeGapDefault(const kvtypes::Unit* unit) const {
    HoleReamingDefaultGetter getter(*GetContext()->GetMachining());
    auto p = GetParametersAccessor();
    const VariantValue value = getter(p.Geometry->SafeGap);
    DoubleValue gap = value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : DoubleValue(0.0, KVUnits::Millimeter);
    if (unit && gap.HasUnit()) gap.ConvertToUnit(unit);
    return gap;
}

}  // namespace Kavri::Cam::MW::HoleMaking

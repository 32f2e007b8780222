#include "engine/strategies/trianglebased/MeshDefaultValues.h"

namespace Kavri::Cam::MW::TriangleBased {

std::optional<DoubleValue> CoarserToleranceLimit(const DoubleValue& tolerance, double limitMm) {
    const kvtypes::Unit* mm = KVUnits::Millimeter.GetUnit();
    if (limitMm > 1e-8 && tolerance.GetValueAs(mm) - limitMm > 1e-8) return DoubleValue(limitMm, mm);
    return std::nullopt;
}

VariantValue LinkHeightDefault(const BaseParameterAccessor& parameter,
                               Milling::LinksParametersBaseParametersAccessor& links,
                               const DirectGeometryAccessor& geometries, const Part* part) {
    if (IsSameParameter(parameter, links.GapSize)) return LinkGapDefault(links, geometries, part);
    if (IsSameParameter(parameter, links.ClearancePlaneHeight)) return ClearancePlaneDefault(links, geometries, part);
    return VariantValue();
}

}  // namespace Kavri::Cam::MW::TriangleBased

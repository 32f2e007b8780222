#include "engine/strategies/turning/CutOffDefaultGetter.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/CutOffFaceDefaults.h"
#include "engine/strategies/turning/CutOffStrategy.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/CutOffStrategyTraits.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningRegimeDefaults.h"

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<CutOffStrategy>;

VariantValue CutOffDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = GetCutOffParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& fits = *root.MachiningRegimes.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;
    const auto isGroup = [&parameter](Compound& c) { return CompareAny(parameter, c, c->Numeric, c->TotalOffset); };
    const auto unitOf = [](const DoubleParameterAccessor& p) { return p.GetValue().GetUnit(); };

    if (is(geometry.AxialOffset))
        return AxialAllowanceDefault(part, *geometry.AxialOffset.GetParameterDescriptor()->GetDefaultValue()->AsDouble(),
                                     unitOf(geometry.AxialOffset));
    if (is(geometry.LimitsOffset)) return geometry.LimitsOffset.GetValue();
    if (is(fits.ProcessingDiameter)) return geometry.OuterDiameter->Numeric.GetValue();
    if (is(fits.RapidFeed)) return RapidFeedDefault(fits);

    const bool axis = isGroup(geometry.Axis), outer = isGroup(geometry.OuterDiameter),
               inside = isGroup(geometry.InsideDiameter);
    if (axis || outer || inside) {
        const TurningTargets targets(CutOffStrategyAux::GetTargetElements(machining), mcs);
        if (axis) {
            const double z = targets.Empty() ? 0.0 : targets.box.coord[2];
            return SnapToZero(DoubleValue(z, KVUnits::Meter), unitOf(geometry.Axis->Numeric));
        }
        if (auto value =
                LimitDiameterDefault(machining, geometry, outer, fits.SpindleDirection.GetValue(), stock, mcs, targets))
            return *value;
    }

    const VariantValue auxiliary = TurningAuxDefaultGetter<CutOffStrategy>(machining)(parameter);
    if (auxiliary.IsValid()) return auxiliary;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::Turning

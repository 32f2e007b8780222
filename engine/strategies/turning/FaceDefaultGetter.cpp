#include "engine/strategies/turning/FaceDefaultGetter.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/turning/CutOffFaceDefaults.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/FaceStrategyAux.h"
#include "engine/strategies/turning/FaceStrategyTraits.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningRegimeDefaults.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<FaceStrategy>;

VariantValue FaceDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = GetFaceParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;
    const auto isGroup = [&parameter](Compound& c) { return CompareAny(parameter, c, c->Numeric, c->TotalOffset); };
    const auto unitOf = [](const DoubleParameterAccessor& p) { return p.GetValue().GetUnit(); };
    const auto descriptorDefault = [](const DoubleParameterAccessor& p) {
        return *p.GetParameterDescriptor()->GetDefaultValue()->AsDouble();
    };
    const int side = geometry.MaterialSide.GetValue();
    constexpr int kLeft = static_cast<int>(MaterialSideType::Left);

    if (is(geometry.AxialOffset))
        return AxialAllowanceDefault(part, descriptorDefault(geometry.AxialOffset), unitOf(geometry.AxialOffset));
    // The depth from the stock's end (plus the limits offset) to the face.
    if (is(strategy.TotalDepth) && (!part && !stock)) return DoubleValue(0.0);
    if (is(strategy.TotalDepth) && geometry.UseStock.GetValue() && stock) {
        const kvtypes::Unit* unit = unitOf(strategy.TotalDepth);
        const DoubleValue offset = geometry.LimitsOffset.GetValue();
        DoubleValue z = side == kLeft ? ConverterFunctions::GetMinZ(*stock, mcs) - offset
                                      : ConverterFunctions::GetMaxZ(*stock, mcs) + offset;
        if (unit) z.ConvertToUnit(unit);
        const DoubleValue face = geometry.Axis->Numeric.GetValue();
        const double depth = std::abs((unit ? face.GetValueAs(unit) : face.GetValue()) - (unit ? z.GetValueAs(unit) : z.GetValue()));
        return DoubleValue(depth, unit);
    }
    if (is(strategy.TurningParams->TiltAngle)) {
        if (side == kLeft) return DoubleValue(180.0, KVUnits::Degree);
        return descriptorDefault(strategy.TurningParams->TiltAngle);
    }
    if (is(geometry.LimitsOffset)) return geometry.LimitsOffset.GetValue();
    if (is(fits.ProcessingDiameter)) return geometry.OuterDiameter->Numeric.GetValue();
    if (is(fits.SpindleDirection)) {
        Tool* tool = machining.GetTool().GetReferencedTool();
        const bool flat = std::abs(strategy.TurningParams->TiltAngle.GetValue().GetValueAs(KVUnits::Degree)) < 1e-8;
        if (tool && flat && static_cast<int>(ConverterFunctions::GetGeometryParamTool(tool).first) == 2)
            return IntValue(0);
        return IntValue(1);
    }
    if (is(fits.RapidFeed)) return RapidFeedDefault(fits);

    const bool axis = isGroup(geometry.Axis), outer = isGroup(geometry.OuterDiameter),
               inside = isGroup(geometry.InsideDiameter);
    if (axis || outer || inside) {
        const TurningTargets targets(FaceStrategyAux::GetTargetElements(machining), mcs);
        if (axis) {
            double z = 0.0;
            if (targets.Has(6) || targets.Has(8)) z = targets.box.coord[2];
            else if (side == kLeft) z = targets.box.coord[2];
            else if (side == 0 || side == 1) z = targets.box.coord[5];
            return SnapToZero(DoubleValue(z, KVUnits::Meter), unitOf(geometry.Axis->Numeric));
        }
        if (auto value =
                LimitDiameterDefault(machining, geometry, outer, fits.SpindleDirection.GetValue(), stock, mcs, targets))
            return *value;
    }

    const VariantValue auxiliary = TurningAuxDefaultGetter<FaceStrategy>(machining)(parameter);
    if (auxiliary.IsValid()) return auxiliary;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::Turning

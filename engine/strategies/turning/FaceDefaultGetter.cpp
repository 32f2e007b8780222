#include "engine/strategies/turning/FaceDefaultGetter.h"

#include "engine/strategies/turning/CutOffFaceValidation.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/turning/CutOffFaceDefaultQuery.h"
#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/strategies/turning/FaceStrategyAux.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningRegimeDefaults.h"
#include "kavri/host/UsedValue.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<FaceStrategy>;

VariantValue FaceDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    CutOffFaceDefaultQuery query(machining, parameter, GetFaceParameters(machining));
    auto& geometry = query.geometry;
    auto& strategy = *query.root.Strategy.Get();
    auto& fits = query.fits;
    MCS* mcs = query.mcs;
    Stock* stock = query.stock;
    const auto is = [&query](const BaseParameterAccessor& candidate) { return query.Is(candidate); };
    const auto unitOf = query.UnitOf;
    const int side = geometry.MaterialSide.GetValue();
    constexpr int kLeft = static_cast<int>(MaterialSideType::Left);

    if (is(geometry.AxialOffset)) return query.AxialAllowance();
    // The depth from the stock's end (plus the limits offset) to the face.
    if (is(strategy.TotalDepth) && (!query.part && !stock)) return DoubleValue(0.0);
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
        return query.DescriptorDefault(strategy.TurningParams->TiltAngle);
    }
    if (is(geometry.LimitsOffset)) return geometry.LimitsOffset.GetValue();
    // The outer diameter as the machining uses it: the model's while taken
    // from it, the stock's while the stock gives it.
    if (is(fits.ProcessingDiameter)) {
        if (OuterDiameterFromStock(machining, geometry.UseStock.GetValue())) return GetDefaultValue(geometry.OuterDiameter);
        return UsedDoubleValue(&machining, geometry.OuterDiameter->Numeric);
    }
    if (is(fits.SpindleDirection)) {
        Tool* tool = machining.GetTool().GetReferencedTool();
        const bool flat = std::abs(strategy.TurningParams->TiltAngle.GetValue().GetValueAs(KVUnits::Degree)) < 1e-8;
        if (tool && flat && static_cast<int>(ConverterFunctions::GetGeometryParamTool(tool).first) == 2)
            return IntValue(0);
        return IntValue(1);
    }
    if (is(fits.RapidFeed)) return RapidFeedDefault(fits);

    return query.LimitsOrAuxiliary<FaceStrategy>(&FaceStrategyAux::GetTargetElements, [side](const TurningTargets& t) {
        if (t.Has(6) || t.Has(8)) return t.box.coord[2];
        if (side == kLeft) return t.box.coord[2];
        if (side == 0 || side == 1) return t.box.coord[5];
        return 0.0;
    });
}

}  // namespace Kavri::Cam::MW::Turning

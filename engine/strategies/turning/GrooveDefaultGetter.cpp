#include "engine/strategies/turning/GrooveDefaultGetter.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveStrategy.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/RoughGeometryLimits.h"
#include "engine/strategies/turning/TurningAuxDefaultGetter.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"

#include "kavri/host/TurningTools.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {

template class TurningAuxDefaultGetter<GrooveStrategy>;
template class TurningDefaultGetter<GrooveStrategy>;

namespace {

// A groove blade's setting angle (degrees); other tools have none.
double GrooveAngle(Tool& tool) {
    if (!dynamic_cast<const ToolLogics::GrooveTurningCutter*>(tool.GetLogic())) return 0.0;
    return ToolLogics::GrooveTurningCutter::GetParameters(tool).PlaneAngle.GetValue().GetValueAs(KVUnits::Degree);
}
}  // namespace

int GrooveCuttingKind(Tool& tool, int cuttingSide, double tilt) {
    switch (static_cast<CuttingSideType>(cuttingSide)) {
    case CuttingSideType::Outside: return 0;
    case CuttingSideType::Inside: return 1;
    case CuttingSideType::Face: return 2;
    default: break;
    }
    const auto [side, direction] = ConverterFunctions::GetGeometryParamTool(&tool);
    const double o1 = side == 2 ? -1.0 : 1.0, o2 = direction == 2 ? -1.0 : 1.0;
    const double sign = TurningConverter::IsDirectionRelevant(tool, RotationDirection::CounterClockwise) ? 1.0 : -1.0;
    const double a = (GrooveAngle(tool) * o1 * o2 + tilt) * sign;
    if (std::abs(a) < kTol) return 2;
    return a < -kTol ? 1 : 0;
}

int GrooveSpindleDirection(int side, int direction, int kind, double tilt) {
    const int a = kind == 1 ? 1 : 0;  // clockwise for outside and face cuts
    const int b = 1 - a;
    if (Near(tilt, 0.0)) {
        if (direction == 2) return a;
        if (direction == 3) return b;
    } else if (Near(tilt, 90.0)) {
        if (side == 2) return a;
        if (side == 1) return b;
    } else if (Near(tilt, -90.0)) {
        if (side == 1) return a;
        if (side == 2) return b;
    }
    return 1;
}

kvaux::RangeWithUnit GrooveDefaultGetter::GetAxialRange() const {
    return TurningDefaultGetter<GrooveStrategy>(GetMachining()).GetAxialRange();
}

kvaux::RangeWithUnit GrooveDefaultGetter::GetRadialRange() const {
    return TurningDefaultGetter<GrooveStrategy>(GetMachining()).GetRadialRange();
}

VariantValue GrooveDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = GetGrooveParameters(machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& fits = *root.MachiningRegimes.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    MCS* mcs = geometries.GetMCS(true);
    Part* part = geometries.GetPart(true);
    Stock* stock = geometries.GetStock(true);
    Tool* tool = machining.GetTool().GetReferencedTool();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    using Compound = AggregateParameterAccessorT<CompoundModelRefParametersAccessor>;
    const auto isLimitation = [&](Compound& l) { return CompareAny(parameter, l, l->Numeric, l->TotalOffset); };
    const double tilt = strategy.TurningParams->TiltAngle.GetValue().GetValueAs(KVUnits::Degree);
    const auto kind = [&] { return GrooveCuttingKind(*tool, geometry.CuttingSide.GetValue(), tilt); };

    if (is(strategy.TotalDepth)) {
        if (!part && !stock) return DoubleValue(0.0);
        // The frame the tool cuts in: turned half a turn about Z where the
        // tool is mirrored for the spindle.
        LCSystem lcs = ConverterFunctions::GetLcs(mcs);
        const int side = tool ? static_cast<int>(ConverterFunctions::GetGeometryParamTool(tool).first) : 0;
        if ((fits.SpindleDirection.GetValue() == 0) == (side == 1)) {
            LCSystem turned = lcs;
            turned.xAxis = -lcs.xAxis;
            turned.yAxis = -lcs.yAxis;
            lcs *= lcs.GetMovementTo(turned);
        }
        TurningDefaultGetter<GrooveStrategy> area(machining);
        return tool && kind() == 2 ? area.getAxialAreaProcessing(lcs) : area.getRadialAreaProcessing(lcs);
    }
    if (is(strategy.StepBetweenGrooves)) {
        DoubleValue step = 0.5 * Tools::GetInsertWidth(&machining);
        const DoubleValue stored = strategy.StepBetweenGrooves.GetValue();
        if (stored.HasUnit()) step.ConvertToUnit(stored.GetUnit());
        return step;
    }
    if (is(strategy.OffsetFromWall)) {
        DoubleValue offset = 0.5 * GetValue(strategy.StepBetweenGrooves);
        offset.SetFromSource(false);
        return offset;
    }
    if (is(fits.SpindleDirection)) {
        if (!tool) return IntValue(1);
        const auto [side, direction] = ConverterFunctions::GetGeometryParamTool(tool);
        return IntValue(GrooveSpindleDirection(static_cast<int>(side), static_cast<int>(direction), kind(), tilt));
    }
    if (is(geometry.LimitsOffset)) return geometry.LimitsOffset.GetValue();

    Compound* limitations[] = {&geometry.FirstAxialLimitation, &geometry.SecondAxialLimitation,
                               &geometry.FirstRadialLimitation, &geometry.SecondRadialLimitation};
    for (int k = 0; k < 4; ++k) {
        if (!isLimitation(*limitations[k])) continue;
        const int type = strategy.StrategyType.GetValue();
        const bool fromStock = stock && (type == static_cast<int>(GrooveStrategyType::Groove) ||
                                         (type == static_cast<int>(GrooveStrategyType::Profile) &&
                                          geometry.UseStock.GetValue()));
        const LimitationPositions measured =
            fromStock ? StockLimitationPositions(*stock, mcs)
                      : RoughGeometryBodies(machining, geometry, GrooveStrategyAux::GetGeometriesFromPart(part, mcs))
                            .Positions(mcs);
        const DoubleValue offset = geometry.LimitsOffset.GetValue();
        const DoubleValue numeric = (*limitations[k])->Numeric.GetValue();
        DoubleValue value;
        switch (k) {
        case 0: value = measured.firstAxial + offset; break;
        case 1: value = measured.secondAxial + offset; break;
        case 2: value = measured.firstRadial + 2.0 * offset; break;
        default: {
            value = measured.secondRadial;
            const kvtypes::Unit* u = numeric.GetUnit();
            // No offset is taken off a limit that lies below half of it.
            if (!(numeric.GetValueAs(u) - 0.5 * offset.GetValueAs(u) <= -kTol)) value = value - 2.0 * offset;
        }
        }
        if (numeric.HasUnit() && value.HasUnit()) value.ConvertToUnit(numeric.GetUnit());
        value.SetFromSource(false);
        return value;
    }

    const VariantValue turning = TurningDefaultGetter<GrooveStrategy>(machining)(parameter);
    if (turning.IsValid()) return turning;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::Turning

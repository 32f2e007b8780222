#include "engine/strategies/trianglebased/RoughDefaultGetter.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"
#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"

#include <cmath>

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;

namespace {
const kvtypes::Unit* Mm() { return KVUnits::Millimeter.GetUnit(); }
}  // namespace

VariantValue RoughDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = RoughStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    const auto isCompound = [&parameter](AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& group) {
        return CompareAny(parameter, group, group.Get()->Numeric, group.Get()->TotalOffset);
    };
    const auto diameter = [&machining] { return CF::GetMillingToolDiameter(&machining); };

    if (isCompound(g.MaxZ)) return InUnitOf(RoughStrategyAux::GetMinMaxZ(machining).second, g.MaxZ->Numeric);
    if (isCompound(g.MinZ)) return InUnitOf(RoughStrategyAux::GetMinMaxZ(machining).first, g.MinZ->Numeric);

    Part* part = geometries.GetPart(true);
    if (is(g.PartAllowance)) {
        if (!part) return IntValue(*g.PartAllowance.GetParameterDescriptor()->GetDefaultValue()->AsInt());
        return IntValue(part->GetAllowanceProp().GetGlobalAllowanceData().GetType(), true);
    }
    const std::pair<DoubleParameterAccessor*, const DoubleValue& (PartAllowanceData::*)() const> allowances[] = {
        {&g.GlobalOffset, &PartAllowanceData::GetCommonAllowance},
        {&g.RadialOffset, &PartAllowanceData::GetRadialAllowance},
        {&g.AxialOffset, &PartAllowanceData::GetAxialAllowance}};
    for (const auto& [offset, allowance] : allowances) {
        if (!is(*offset)) continue;
        if (!part) return DeclaredDefault(*offset);
        return InUnitOf((part->GetAllowanceProp().GetGlobalAllowanceData().*allowance)(), *offset);
    }
    if (is(g.SafeGap)) return InUnitOf(CF::GetFixtureSafeGap(geometries.GetFixture(true)), g.SafeGap);

    if (is(s.RadiusCycloid)) return InUnitOf(diameter() / 2.0, s.RadiusCycloid);
    if (is(s.WidthCycloid)) return InUnitOf(diameter(), s.WidthCycloid);
    if (is(s.MaxStepoverCycloid)) return InUnitOf(diameter() / 10.0, s.MaxStepoverCycloid);
    if (is(s.MaxStepover)) return InUnitOf(CF::GetMaxStepover(&machining), s.MaxStepover);

    auto& tolerance = s.ToleranceParams.Get()->CutTolerance;
    if (is(tolerance)) {
        // A tenth of the distance from the tool's axis to the finished
        // surface: a coarser tolerance is brought down to it, a finer one stays.
        RoughChecker checker(machining);
        double offset = 0.0;
        if (checker(g.GlobalOffset))
            offset = g.GlobalOffset.GetValueAs(KVUnits::Millimeter);
        else if (checker(g.RadialOffset))
            offset = g.RadialOffset.GetValueAs(KVUnits::Millimeter);
        if (s.Strategies.GetValue() == static_cast<int>(RoughStrategies::Rough))
            offset = checker(g.StockAllowedExpansion) ? g.StockAllowedExpansion.GetValueAs(KVUnits::Millimeter) : 0.0;
        const double limit = 0.1 * (std::fabs(offset) + 0.5 * diameter().GetValueAs(Mm()));
        const DoubleValue current = tolerance.GetValue();
        if (limit > 1e-8 && current.GetValueAs(Mm()) - limit > 1e-8) return DoubleValue(limit, Mm());
        return current;
    }

    auto& links = *aux.Links->LinksParameters.Get();
    if (is(links.GapSize)) return LinkGapDefault(links, geometries, part);
    if (is(links.ClearancePlaneHeight)) return ClearancePlaneDefault(links, geometries, part);
    auto& minCuttingWidth = aux.LeadInOut.Get()->AxialLeadIn.Get()->MinCuttingWidth;
    if (is(minCuttingWidth)) return InUnitOf(DeclaredDefault(minCuttingWidth), minCuttingWidth);

    VariantValue auxiliary = Milling::MillingAuxDefaultGetter<RoughStrategy>(machining).GetDefaultValue(parameter);
    if (auxiliary.IsValid()) return auxiliary;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::TriangleBased

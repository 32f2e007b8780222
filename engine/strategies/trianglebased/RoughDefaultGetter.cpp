#include "engine/strategies/trianglebased/RoughDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/MeshDefaultValues.h"
#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"

#include <cmath>

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;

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
    const VariantValue allowance = PartAllowanceDefault(parameter, g, part, AllowanceWithoutPart::Declared);
    if (allowance.IsValid()) return allowance;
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
        double offset = WideningAllowanceMm(checker, g);
        if (s.Strategies.GetValue() == static_cast<int>(RoughStrategies::Rough))
            offset = checker(g.StockAllowedExpansion) ? g.StockAllowedExpansion.GetValueAs(KVUnits::Millimeter) : 0.0;
        const double limit = 0.1 * (std::fabs(offset) + 0.5 * diameter().GetValueAs(Mm()));
        return CoarserToleranceLimit(tolerance.GetValue(), limit).value_or(tolerance.GetValue());
    }

    const VariantValue link = LinkHeightDefault(parameter, *aux.Links->LinksParameters.Get(), geometries, part);
    if (link.IsValid()) return link;
    auto& minCuttingWidth = aux.LeadInOut.Get()->AxialLeadIn.Get()->MinCuttingWidth;
    if (is(minCuttingWidth)) return InUnitOf(DeclaredDefault(minCuttingWidth), minCuttingWidth);
    return AuxiliaryDefaultOrZero<RoughStrategy>(parameter, machining);
}

}  // namespace Kavri::Cam::MW::TriangleBased

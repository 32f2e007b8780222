#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"
#include "engine/strategies/trianglebased/MeshDefaultValues.h"

#include <cmath>

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;

VariantValue ConstantCuspDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = ConstantCuspStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    const auto isCompound = [&parameter](AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& group) {
        return CompareAny(parameter, group, group.Get()->Numeric, group.Get()->TotalOffset);
    };

    if (isCompound(g.MaxZ)) return InUnitOf(ConstantCuspStrategyAux::GetMinMaxZ(machining).second, g.MaxZ->Numeric);
    if (isCompound(g.MinZ)) return InUnitOf(ConstantCuspStrategyAux::GetMinMaxZ(machining).first, g.MinZ->Numeric);

    Part* part = geometries.GetPart(true);
    if (is(g.GlobalOffset)) {
        if (!part) return DeclaredDefault(g.GlobalOffset);
        // Separate allowances leave the larger one as the global offset.
        const PartAllowanceData& data = part->GetAllowanceProp().GetGlobalAllowanceData();
        constexpr int kGlobal = 0;
        if (data.GetType() != kGlobal && ConstantCuspChecker(machining)(g.PartAllowance)) {
            const DoubleValue axial = InUnitOf(data.GetAxialAllowance(), g.GlobalOffset);
            const DoubleValue radial = InUnitOf(data.GetRadialAllowance(), g.GlobalOffset);
            return radial.IsValueLess(axial) ? axial : radial;
        }
        return InUnitOf(data.GetCommonAllowance(), g.GlobalOffset);
    }
    const VariantValue allowance = PartAllowanceDefault(parameter, g, part, AllowanceWithoutPart::Declared);
    if (allowance.IsValid()) return allowance;
    if (is(g.SafeGap)) return InUnitOf(CF::GetFixtureSafeGap(geometries.GetFixture(true)), g.SafeGap);

    if (is(s.CutTolerance)) {
        // A tenth of the distance from the tool's axis to the finished
        // surface: a coarser tolerance is brought down to it, a finer one stays.
        ConstantCuspChecker checker(machining);
        const double offset = WideningAllowanceMm(checker, g);
        const double d = CF::GetMillingToolDiameter(&machining).GetValueAs(Mm());
        const double limit = 0.1 * (std::fabs(offset) + 0.5 * d);
        return CoarserToleranceLimit(s.CutTolerance.GetValue(), limit).value_or(s.CutTolerance.GetValue());
    }

    const VariantValue link = LinkHeightDefault(parameter, *aux.Links->LinksParameters.Get(), geometries, part);
    if (link.IsValid()) return link;
    return AuxiliaryDefaultOrZero<ConstantCuspStrategy>(parameter, machining);
}

}  // namespace Kavri::Cam::MW::TriangleBased

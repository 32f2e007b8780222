#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"

#include <cmath>

namespace Kavri::Cam::MW::TriangleBased {
namespace CF = ConverterFunctions;

namespace {
const kvtypes::Unit* Mm() { return KVUnits::Millimeter.GetUnit(); }
}  // namespace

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
    if (is(g.PartAllowance)) {
        if (!part) return IntValue(*g.PartAllowance.GetParameterDescriptor()->GetDefaultValue()->AsInt());
        return IntValue(part->GetAllowanceProp().GetGlobalAllowanceData().GetType(), true);
    }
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
    if (is(g.RadialOffset)) {
        if (!part) return DeclaredDefault(g.RadialOffset);
        return InUnitOf(part->GetAllowanceProp().GetGlobalAllowanceData().GetRadialAllowance(), g.RadialOffset);
    }
    if (is(g.AxialOffset)) {
        if (!part) return DeclaredDefault(g.AxialOffset);
        return InUnitOf(part->GetAllowanceProp().GetGlobalAllowanceData().GetAxialAllowance(), g.AxialOffset);
    }
    if (is(g.SafeGap)) return InUnitOf(CF::GetFixtureSafeGap(geometries.GetFixture(true)), g.SafeGap);

    if (is(s.CutTolerance)) {
        // A tenth of the distance from the tool's axis to the finished
        // surface: a coarser tolerance is brought down to it, a finer one stays.
        ConstantCuspChecker checker(machining);
        double offset = 0.0;
        if (checker(g.GlobalOffset))
            offset = g.GlobalOffset.GetValueAs(KVUnits::Millimeter);
        else if (checker(g.RadialOffset))
            offset = g.RadialOffset.GetValueAs(KVUnits::Millimeter);
        const double d = CF::GetMillingToolDiameter(&machining).GetValueAs(Mm());
        const double limit = 0.1 * (std::fabs(offset) + 0.5 * d);
        const DoubleValue current = s.CutTolerance.GetValue();
        if (limit > 1e-8 && current.GetValueAs(Mm()) - limit > 1e-8) return DoubleValue(limit, Mm());
        return current;
    }

    auto& links = *aux.Links->LinksParameters.Get();
    if (is(links.GapSize)) return LinkGapDefault(links, geometries, part);
    if (is(links.ClearancePlaneHeight)) return ClearancePlaneDefault(links, geometries, part);

    VariantValue auxiliary = Milling::MillingAuxDefaultGetter<ConstantCuspStrategy>(machining).GetDefaultValue(parameter);
    if (auxiliary.IsValid()) return auxiliary;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::TriangleBased

#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/MeshDefaultValues.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"

#include <cmath>

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
using TriangleBased::AllowanceWithoutPart;
using TriangleBased::AuxiliaryDefaultOrZero;
using TriangleBased::CoarserToleranceLimit;
using TriangleBased::DeclaredDefault;
using TriangleBased::LinkHeightDefault;
using TriangleBased::PartAllowanceDefault;

VariantValue TwoAxisProfileDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = TwoAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformations.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    const auto isCompound = [&parameter](AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& group) {
        return CompareAny(parameter, group, group.Get()->Numeric, group.Get()->TotalOffset);
    };
    const auto diameter = [&machining] { return CF::GetMillingToolDiameter(&machining); };

    if (isCompound(g.MaxZ)) return InUnitOf(TwoAxisProfileStrategyAux::GetMinMaxZ(machining).second, g.MaxZ->Numeric);
    if (isCompound(g.MinZ)) return InUnitOf(TwoAxisProfileStrategyAux::GetMinMaxZ(machining).first, g.MinZ->Numeric);
    if (isCompound(g.SectionLevel)) {
        std::vector<CamGeometryWrap> targets = TwoAxisProfileStrategyAux::GetTargetElements(machining);
        const PK_BOX_s box = CF::GetBoundBox(targets, geometries.GetMCS(true));
        return DoubleValue(box.coord[2] * 1000.0, Mm());
    }

    Part* part = geometries.GetPart(true);
    const VariantValue allowance = PartAllowanceDefault(parameter, g, part, AllowanceWithoutPart::Stored);
    if (allowance.IsValid()) return allowance;

    if (is(s.CycloidRadius)) return InUnitOf(diameter() / 2.0, s.CycloidRadius);
    if (is(s.CycloidWidth)) return InUnitOf(diameter(), s.CycloidWidth);
    if (is(s.CycloidStep)) return InUnitOf(diameter() / 10.0, s.CycloidStep);
    if (is(s.MaxStepoverDistance)) return InUnitOf(CF::GetMaxStepover(&machining), s.MaxStepoverDistance);

    auto& tolerance = s.ToleranceParams.Get()->CutTolerance;
    if (is(tolerance)) {
        // A tenth of the distance from the tool's axis to the finished wall:
        // a coarser tolerance is brought down to it, a finer one stays.
        const double t = (g.GlobalOffset.GetAbsValue().GetValueAs(Mm()) + diameter().GetValueAs(Mm()) * 0.5) * 0.1;
        const DoubleValue current = tolerance.GetValue();
        if (const auto limit = CoarserToleranceLimit(current, t)) return InUnitOf(*limit, tolerance);
        return current;
    }

    const VariantValue link = LinkHeightDefault(parameter, *aux.LinksParameters.Get(), geometries, part);
    if (link.IsValid()) return link;
    auto& minCuttingWidth = aux.LeadInOut.Get()->AxialLeadIn.Get()->MinCuttingWidth;
    if (is(minCuttingWidth)) return InUnitOf(DeclaredDefault(minCuttingWidth), minCuttingWidth);
    return AuxiliaryDefaultOrZero<TwoAxisProfileStrategy>(parameter, machining);
}

}  // namespace Kavri::Cam::MW::Wireframe

#pragma once
// Values the mesh, plunge and wireframe default getters take alike: the
// allowances from the part, the cut tolerance bounded by the tool, the link
// heights, and the milling auxiliary getter behind their own values.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/framework/VariantValue.h"
#include "engine/strategies/milling/MillingAuxDefaultGetter.h"
#include "engine/strategies/trianglebased/MeshStrategyHelpers.h"

#include <optional>

namespace Kavri::Cam::MW::TriangleBased {

// What the allowances are without a part: the declared defaults, or the
// values stored now.
enum class AllowanceWithoutPart { Declared, Stored };

// The allowance kind (`PartAllowance`) and the common, radial and axial
// offsets (`GlobalOffset`, `RadialOffset`, `AxialOffset`) as the part's global
// allowance gives them, each offset in its own unit; an invalid value for any
// other parameter.
template <class Geometry>
VariantValue PartAllowanceDefault(const BaseParameterAccessor& parameter, Geometry& g, Part* part,
                                  AllowanceWithoutPart withoutPart) {
    const bool declared = withoutPart == AllowanceWithoutPart::Declared;
    if (IsSameParameter(parameter, g.PartAllowance)) {
        if (!part)
            return declared ? IntValue(*g.PartAllowance.GetParameterDescriptor()->GetDefaultValue()->AsInt())
                            : g.PartAllowance.GetIntValue();
        return IntValue(part->GetAllowanceProp().GetGlobalAllowanceData().GetType(), true);
    }
    const std::pair<DoubleParameterAccessor*, const DoubleValue& (PartAllowanceData::*)() const> allowances[] = {
        {&g.GlobalOffset, &PartAllowanceData::GetCommonAllowance},
        {&g.RadialOffset, &PartAllowanceData::GetRadialAllowance},
        {&g.AxialOffset, &PartAllowanceData::GetAxialAllowance}};
    for (const auto& [offset, allowance] : allowances) {
        if (!IsSameParameter(parameter, *offset)) continue;
        if (!part) return declared ? DeclaredDefault(*offset) : offset->GetValue();
        return InUnitOf((part->GetAllowanceProp().GetGlobalAllowanceData().*allowance)(), *offset);
    }
    return VariantValue();
}

// The allowance that widens the tool for the cut tolerance, in millimetres:
// the global offset where the checker uses it, else the radial offset where
// it uses that, else none.
template <class Checker, class Geometry>
double WideningAllowanceMm(Checker& checker, Geometry& g) {
    if (checker(g.GlobalOffset)) return g.GlobalOffset.GetValueAs(KVUnits::Millimeter);
    if (checker(g.RadialOffset)) return g.RadialOffset.GetValueAs(KVUnits::Millimeter);
    return 0.0;
}

// The limit, in millimetres, where the cut tolerance is coarser than
// `limitMm`; nothing where it is finer or the limit is none (1e-8 mm or less,
// as without a tool).
std::optional<DoubleValue> CoarserToleranceLimit(const DoubleValue& tolerance, double limitMm);

// The links' gap and clearance plane from the model; an invalid value for
// any other parameter.
VariantValue LinkHeightDefault(const BaseParameterAccessor& parameter,
                               Milling::LinksParametersBaseParametersAccessor& links,
                               const DirectGeometryAccessor& geometries, const Part* part);

// What the milling auxiliary getter gives the strategy's parameter, else 0.
template <class Strategy>
VariantValue AuxiliaryDefaultOrZero(const BaseParameterAccessor& parameter, Machining& machining) {
    VariantValue auxiliary = Milling::MillingAuxDefaultGetter<Strategy>(machining).GetDefaultValue(parameter);
    if (auxiliary.IsValid()) return auxiliary;
    return DoubleValue(0.0);
}

}  // namespace Kavri::Cam::MW::TriangleBased

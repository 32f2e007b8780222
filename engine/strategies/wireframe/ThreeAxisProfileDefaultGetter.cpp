#include "engine/strategies/wireframe/ThreeAxisProfileDefaultGetter.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/MeshDefaultValues.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
using TriangleBased::AllowanceWithoutPart;
using TriangleBased::AuxiliaryDefaultOrZero;
using TriangleBased::ClearancePlaneDefault;
using TriangleBased::CoarserToleranceLimit;
using TriangleBased::DeclaredDefault;
using TriangleBased::PartAllowanceDefault;

namespace {
constexpr int kGlobal = 0;
}  // namespace

VariantValue ThreeAxisProfileDefaultGetter::GetDefaultValue(BaseParameterAccessor parameter) {
    Machining& machining = GetMachining();
    auto root = ThreeAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& links = *root.ProfileAuxiliaryTransformation->LinksParameters.Get();
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    Part* part = geometries.GetPart(true);

    // Without a part the allowances are the declared ones, whatever is stored.
    if (is(g.AxialOffset)) {
        if (!part) return DeclaredDefault(g.AxialOffset);
        // A tool on the curve itself keeps only a height: a global allowance gives it.
        const PartAllowanceData& data = part->GetAllowanceProp().GetGlobalAllowanceData();
        const bool centredGlobal =
            g.MachiningSide.GetValue() == static_cast<int>(ThreeAxisMachiningSide::Center) && data.GetType() == kGlobal;
        return InUnitOf(centredGlobal ? data.GetCommonAllowance() : data.GetAxialAllowance(), g.AxialOffset);
    }
    const VariantValue allowance = PartAllowanceDefault(parameter, g, part, AllowanceWithoutPart::Declared);
    if (allowance.IsValid()) return allowance;
    if (is(g.SafeGap)) return InUnitOf(CF::GetFixtureSafeGap(geometries.GetFixture(true)), g.SafeGap);

    auto& tolerance = s.CutTolerance;
    if (is(tolerance)) {
        // A tenth of the distance from the tool's axis to the finished wall:
        // a coarser tolerance is brought down to it, a finer one stays.
        const double diameter = CF::GetMillingToolDiameter(&machining).GetValueAs(Mm());
        const double t = (g.RadialOffset.GetAbsValue().GetValueAs(Mm()) + diameter * 0.5) * 0.1;
        const DoubleValue current = tolerance.GetValue();
        if (const auto limit = CoarserToleranceLimit(current, t)) return InUnitOf(*limit, tolerance);
        return current;
    }

    if (is(links.GapSize)) {
        DoubleValue gap = DeclaredDefault(links.GapSize);
        constexpr int kAutomaticPlane = 0, kUserDefinedPlane = 1, kFromSafeZone = 2;
        const int definition = links.SafeTransitionDefinition.GetValue();
        SafetyZone* zone = geometries.GetSafetyZone(true);
        if (definition == kAutomaticPlane || definition == kUserDefinedPlane)
            gap = CF::GetMaxZFromGeometry(part, geometries.GetStock(true), geometries.GetFixture(true), nullptr, nullptr);
        else if (definition == kFromSafeZone && zone)
            gap = CF::GetGapSizeSafetyZone(part, geometries.GetStock(true), zone, geometries.GetMCS(true));
        return InUnitOf(gap, links.GapSize);
    }
    if (is(links.ClearancePlaneHeight)) return ClearancePlaneDefault(links, geometries, part);

    return AuxiliaryDefaultOrZero<ThreeAxisProfileStrategy>(parameter, machining);
}

}  // namespace Kavri::Cam::MW::Wireframe

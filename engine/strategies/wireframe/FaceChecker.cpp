#include "engine/strategies/wireframe/FaceChecker.h"

#include "engine/strategies/milling/MillingLinksUse.h"
#include "engine/strategies/milling/MillingMovementLevelUse.h"
#include "engine/strategies/milling/MillingLeadSituations.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/wireframe/FaceDefaultGetter.h"
#include "engine/strategies/wireframe/FaceEnums.h"
#include "engine/strategies/wireframe/FaceStrategyAux.h"
#include "engine/strategies/wireframe/FaceStrategyTraits.h"

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
bool FaceChecker::HasFacetedGeometry() {
    Machining& machining = GetMachining();
    auto root = FaceStrategy::GetParameters(machining);
    const DirectGeometryAccessor geometries(&machining.GetGeometrySet());
    std::vector<GenericObjectInfo> records;
    if (Part* part = geometries.GetPart(true)) {
        std::vector<CamGeometryWrap> elements = FaceStrategyAux::GetGeometriesFromPart(part, geometries.GetMCS(true));
        records = CamGeometryWrap::ToObjectInfo(elements);
    }
    for (GenericObjectInfo& record : CF::ConvertModelRefValues(root.Geometry->Elements, GetDocument()))
        records.push_back(std::move(record));
    const auto kinds = CF::GetCountTypes(records);
    for (int kind : {0, 1, 3, 6, 7, 2})
        if (kinds.count(static_cast<ElemTypes>(kind))) return true;
    return false;
}

bool FaceChecker::HasMaterialAbovePlane() {
    return WireframeFaceDefaultGetter(GetMachining()).MaterialAbovePlane().has_value();
}

bool FaceChecker::Check(BaseParameterAccessor parameter) {
    // A regime member counts as the regime's conversion counts it.
    if (!Milling::MillingMachiningRegimesChecker<FaceStrategy>(GetMachining()).Check(parameter)) return false;
    auto root = FaceStrategy::GetParameters(GetMachining());
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    const auto is = [&parameter](const BaseParameterAccessor& candidate) { return Compare(parameter, candidate); };
    // The conversion reads neither the transition types nor the links group:
    // the links come from the transition group.
    auto& aux = *root.AuxiliaryTransformation.Get();
    if (Milling::HoldsMember(*aux.TransitionTypes.Get(), parameter)) return false;
    if (const auto used = Milling::LinksMemberUsed(*aux.LinksParameters.Get(), parameter, false)) return *used;
    // Of the transition group, the face's links take the transition type (a
    // link along the cut, whatever its movement) and the area's pair (a link
    // to the next layer), its movement only on the work plane.
    if (auto& t = *aux.Transition.Get(); t.m_parameters && parameter.GetParameters() == t.m_parameters) {
        constexpr int kWorkPlane = 2;
        if (is(t.TransitionType) || is(t.AreaTransitionType)) return true;
        if (is(t.AreaMovementType)) return t.AreaTransitionType.GetValue() == kWorkPlane;
        return false;
    }
    // No milling conversion sends these members of the entry and exit.
    if (Milling::IsUnsentEntryExitMember(*root.AuxiliaryTransformation->EntryAndExit.Get(), parameter)) return false;
    // Nothing reads the lead pair: the passes enter and leave by the lead group's leads.
    if (const auto used = Milling::LeadInOutMemberUsed(*aux.LeadInOut.Get(), parameter, false)) return *used;
    // The movement level as the clearance conversion reads it; the working gap
    // only where the passes take the feed distance mode.
    if (const auto used = Milling::MovementLevelMemberUsed(*root.AuxiliaryTransformation->MovementLevel.Get(), parameter,
                                                           GetMachining(), false))
        return *used;
    // The face passes' lead slots: the first and last, within a group and small areas.
    if (const auto used = Milling::LeadSituationUsed(*root.AuxiliaryTransformation->ExtLeadInOut.Get(), parameter,
                                                     {.common = true, .first = true, .last = true, .withinGroup = true,
                                                      .smallArea = true}))
        return *used;
    // Its leads take no ramp, and rise from the feed heights.
    if (const auto used = Milling::RampMemberUsed(*root.AuxiliaryTransformation->ExtLeadInOut.Get(), parameter,
                                                  {.leads = true, .feedPlanes = true}))
        return *used;

    // The faced material's top and the driving plane bound the face passes:
    // nothing reads a lower limit, and the form does not show one.
    if (is(g.MinZ)) return false;
    // The upper limit is read as its mode picks it, the total or the number
    // (the approach and lead heights' level top): never both.
    if (is(g.MaxZ->TotalOffset)) return g.MaxZ->TotalOffsetMode.GetValue();
    if (is(g.MaxZ->Numeric)) return !g.MaxZ->TotalOffsetMode.GetValue();
    if (is(g.GeometryQuality))
        return g.SourceGeometry.GetValue() != static_cast<int>(FaceSourceGeometry::UserDefined) ||
               g.UseFixture.GetValue() || HasFacetedGeometry();
    if (is(g.StockAllowedExpansion)) return g.UseStock.GetValue();
    if (is(g.SafeGap)) return g.UseFixture.GetValue();
    if (is(s.CalculateByDepth)) return HasMaterialAbovePlane();
    if (is(s.MachiningAngleInYX)) return !s.AutomaticOrientation.GetValue();
    return true;
}

}  // namespace Kavri::Cam::MW::Wireframe

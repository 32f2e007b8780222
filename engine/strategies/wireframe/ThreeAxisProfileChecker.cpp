#include "engine/strategies/wireframe/ThreeAxisProfileChecker.h"

#include "engine/strategies/milling/MillingLinksUse.h"
#include "engine/strategies/milling/MillingMovementLevelUse.h"
#include "engine/strategies/milling/MillingLeadSituations.h"
#include "engine/strategies/milling/MillingTransitionUse.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"
#include "engine/framework/OneOf.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"

#include <initializer_list>

namespace Kavri::Cam::MW::Wireframe {
namespace {
constexpr int kCenter = static_cast<int>(ThreeAxisMachiningSide::Center);
constexpr int kUserDefined = static_cast<int>(ThreeAxisSourceGeometry::UserDefined);
constexpr int kGlobal = 0, kRadialAxial = 1;
}  // namespace

bool ThreeAxisProfileChecker::Check(BaseParameterAccessor parameter) {
    // A regime member counts as the regime's conversion counts it.
    if (!Milling::MillingMachiningRegimesChecker<ThreeAxisProfileStrategy>(GetMachining()).Check(parameter)) return false;
    auto root = ThreeAxisProfileStrategy::GetParameters(GetMachining());
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.ProfileAuxiliaryTransformation.Get();
    const auto is = [&parameter](const auto&... candidates) { return CompareAny(parameter, candidates...); };
    const int side = g.MachiningSide.GetValue();
    const int allowance = g.PartAllowance.GetValue();

    // No milling conversion sends these members of the entry and exit.
    if (Milling::IsUnsentEntryExitMember(*aux.EntryAndExit.Get(), parameter)) return false;
    // Nothing reads the lead pair: the passes enter and leave by the lead group's leads.
    if (const auto used = Milling::LeadInOutMemberUsed(*aux.LeadInOut.Get(), parameter, false)) return *used;
    // The movement level as the clearance conversion reads it; the working gap
    // only where the passes take the feed distance mode.
    if (const auto used = Milling::MovementLevelMemberUsed(*aux.MovementLevel.Get(), parameter, GetMachining(), false)) return *used;
    // The conversion reads no transition type: the links come from the transition group.
    if (Milling::HoldsMember(*aux.TransitionTypes.Get(), parameter)) return false;
    // Nor the links group.
    if (const auto used = Milling::LinksMemberUsed(*aux.LinksParameters.Get(), parameter, false)) return *used;
    // The curve passes' links: between layers (within and out of a group, by
    // the gap) and between passes on a layer (small and large areas).
    if (const auto used = Milling::TransitionMemberUsed(*aux.Transition.Get(), parameter,
                                                        {.layerInGroup = true, .layerOutGroup = true, .areaSmall = true,
                                                         .areaLarge = true, .layerOutGroupGap = true, .areaLargeGap = true}))
        return *used;
    // The curve passes' lead slots: all but those within a group and between groups.
    if (const auto used = Milling::LeadSituationUsed(*aux.ExtLeadInOut.Get(), parameter,
                                                     {.common = true, .first = true, .last = true, .betweenLayers = true,
                                                      .betweenLayersGroup = true, .smallArea = true, .largeArea = true}))
        return *used;
    // Its leads take no ramp, and rise from the feed heights.
    if (const auto used = Milling::RampMemberUsed(*aux.ExtLeadInOut.Get(), parameter, {.leads = true, .feedPlanes = true}))
        return *used;
    if (is(g.PartAllowance)) return side != kCenter;
    if (is(g.RadialOffset)) return Check(g.PartAllowance) && allowance == kRadialAxial;
    if (is(g.AxialOffset)) return (Check(g.PartAllowance) && allowance == kRadialAxial) || side == kCenter;
    if (is(g.GlobalOffset)) return Check(g.PartAllowance) && allowance == kGlobal;
    if (is(g.ProcessingDirection)) return g.SourceGeometry.GetValue() != kUserDefined;
    if (is(g.SafeGap)) return g.UseFixture.GetValue();
    if (is(s.OrderSlices, s.OrderPasses)) return s.LayersNumber.GetValue() > 1 || s.MultiPassesNumber.GetValue() > 1;
    if (is(s.ArcFitTolerance)) return s.ArcInterpolation.GetValue();
    return true;
}

}  // namespace Kavri::Cam::MW::Wireframe

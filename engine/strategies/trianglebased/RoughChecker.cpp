#include "engine/strategies/trianglebased/RoughChecker.h"

#include "engine/strategies/milling/MillingLinksUse.h"
#include "engine/strategies/milling/MillingMovementLevelUse.h"
#include "engine/strategies/milling/MillingTransitionUse.h"
#include "engine/strategies/milling/MillingLeadSituations.h"
#include "engine/strategies/trianglebased/RoughStrategyTraits.h"
#include "engine/framework/OneOf.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {
constexpr int kRough = 0, kConstantZ = 1, kFlatlands = 2, kComplex = 3;
constexpr int kParallelPasses = 0, kEquidistant = 1, kSpiral = 2, kAdaptive = 4, kCycloid = 5;
constexpr int kGlobal = 0, kRadialAxial = 1, kUponLWA = 1, kCenter = 0;
}  // namespace

namespace {

// The transition members the link handling sends, by the pattern the
// sub-strategy and pass form give: a rough or flat lands cleared adaptively
// its adaptive links and their plain pair, else the links within and between
// groups (the gap between them for offsets of the rough); the rough's layers
// and areas, the flat lands' areas; constant Z within and between groups and
// the gap, and, as the complex passes, between layers and areas with their
// gaps; a trochoidal constant Z the links between layers its task takes.
std::optional<bool> TransitionMemberUsed(Milling::AuxiliaryTransitionParametersAccessor& t,
                                         const BaseParameterAccessor& parameter, int strategies, int form) {
    using Pair = Milling::SentTransitionPair;
    using Gap = Milling::SentTransitionGap;
    const Pair plain{&t.TransitionType, &t.MovementType, false}, inGroup{&t.InGroupTransitionType, &t.InGroupMovementType},
        outGroup{&t.OutGroupTransitionType, &t.OutGroupMovementType}, layer{&t.LayerTransitionType, &t.LayerMovementType},
        area{&t.AreaTransitionType, &t.AreaMovementType},
        layerIn{&t.LayerInGroupTransitionType, &t.LayerInGroupMovementType},
        layerOut{&t.LayerOutGroupTransitionType, &t.LayerOutGroupMovementType},
        areaSmall{&t.AreaSmallTransitionType, &t.AreaSmallMovementType},
        areaLarge{&t.AreaLargeTransitionType, &t.AreaLargeMovementType};
    const Gap outGroupGap{&t.OutGroupMinDistanceParams, &t.OutGroupMinDistancePercent, &t.OutGroupMinDistanceValue},
        layerOutGap{&t.LayerOutGroupMinDistanceParams, &t.LayerOutGroupMinDistancePercent,
                    &t.LayerOutGroupMinDistanceValue};
    const auto sent = [&](std::initializer_list<Pair> pairs, std::initializer_list<Gap> gaps,
                          std::initializer_list<const BaseParameterAccessor*> values) {
        return Milling::TransitionMemberSent(t, parameter, pairs, gaps, values);
    };
    const bool adaptive = form == kAdaptive, cycloid = form == kCycloid;
    if (strategies == kRough || strategies == kFlatlands) {
        const bool rough = strategies == kRough;
        if (adaptive)
            return rough ? sent({plain, layer, area}, {}, {&t.AdaptiveGap, &t.AdaptiveLength, &t.AdaptiveRadius,
                                                           &t.AdaptiveMinDistancePercent})
                         : sent({plain, area}, {}, {&t.AdaptiveGap, &t.AdaptiveLength, &t.AdaptiveRadius,
                                                    &t.AdaptiveMinDistancePercent});
        const bool offsets = OneOf(form, {kEquidistant, kSpiral});
        if (cycloid) return sent({inGroup, outGroup}, {}, {});
        if (rough && offsets) return sent({inGroup, outGroup, layer, area}, {outGroupGap}, {});
        return rough ? sent({inGroup, outGroup, layer, area}, {}, {}) : sent({inGroup, outGroup, area}, {}, {});
    }
    if (strategies == kConstantZ && cycloid) return sent({{&t.LayerTransitionType, &t.LayerMovementType, false}}, {}, {});
    const bool block = !adaptive && !cycloid;
    if (strategies == kConstantZ && block)
        return sent({inGroup, outGroup, layerIn, layerOut, areaSmall, areaLarge}, {outGroupGap, layerOutGap},
                    {&t.AreaLargeMinDistanceValue});
    if (strategies == kConstantZ) return sent({inGroup, outGroup}, {outGroupGap}, {});
    if (block) return sent({layerIn, layerOut, areaSmall, areaLarge}, {layerOutGap}, {&t.AreaLargeMinDistanceValue});
    return sent({}, {}, {});
}

}  // namespace

// The rules in the order they are tried; the first that names the parameter decides.
bool RoughChecker::Check(BaseParameterAccessor parameter) {
    // A regime member counts as the regime's conversion counts it.
    if (!Milling::MillingMachiningRegimesChecker<RoughStrategy>(GetMachining()).Check(parameter)) return false;
    auto root = RoughStrategy::GetParameters(GetMachining());
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& regimes = *root.MachiningRegimes.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    auto& leads = *aux.LeadInOut.Get();

    const auto is = [&parameter](const auto&... candidates) { return CompareAny(parameter, candidates...); };
    // No milling conversion sends these members of the entry and exit.
    if (Milling::IsUnsentEntryExitMember(*aux.EntryAndExit.Get(), parameter)) return false;
    // Nothing reads the lead pair nor the axial and peripheral lead-ins: the
    // passes enter by the lead group's ramp and leads.
    if (const auto used = Milling::LeadInOutMemberUsed(leads, parameter, false)) return *used;
    // Nor the links group and its transition types: the links come from the transition group.
    if (const auto used = Milling::LinksGroupMemberUsed(*aux.Links.Get(), parameter)) return *used;
    // The movement level as the clearance conversion reads it; the working gap
    // only where the passes take the feed distance mode.
    if (const auto used = Milling::MovementLevelMemberUsed(*aux.MovementLevel.Get(), parameter, GetMachining(),
                                                           s.Strategies.GetValue() == kRough))
        return *used;
    const int strategies = s.Strategies.GetValue();
    const int form = s.PassForm.GetValue();
    const bool cycloid = form == kCycloid;
    {
        // The lead slots the layered passes write, by the pattern the
        // sub-strategy and pass form give: a rough and a cycloid enter by the
        // ramp (an adaptive rough by the first lead-in and the common leads
        // besides); flat lands link within and between groups and small
        // areas; constant Z and the complex passes between layers and areas,
        // constant Z within and between groups too.
        Milling::LeadSituationsWritten slots;
        if (strategies == kRough || cycloid) {
            if (strategies == kRough && form == kAdaptive) slots = {.common = true, .first = true};
        } else {
            slots = {.common = true, .first = true, .last = true, .smallArea = true};
            const bool layers = strategies != kFlatlands;
            slots.withinGroup = slots.betweenGroups = strategies != kComplex;
            slots.betweenLayers = slots.betweenLayersGroup = slots.largeArea = layers;
        }
        if (const auto used = Milling::LeadSituationUsed(*aux.ExtLeadInOut.Get(), parameter, slots)) return *used;
        // The rough and the trochoidal constant Z take the ramp and its heights;
        // the other passes the leads and their feed heights.
        const bool trochoidal = strategies == kConstantZ && cycloid;
        const bool ramp = strategies == kRough || trochoidal;
        const bool leads = strategies != kRough && !cycloid;
        const Milling::LeadGroupTaken taken{.ramp = ramp, .cycloid = cycloid, .adaptive = form == kAdaptive,
                                            .trochoidal = trochoidal, .leads = leads, .feedPlanes = leads,
                                            .rampHeights = ramp, .firstLeadIn = strategies == kRough && form == kAdaptive};
        if (const auto used = Milling::RampMemberUsed(*aux.ExtLeadInOut.Get(), parameter, taken)) return *used;
    }

    if (const auto used = TransitionMemberUsed(*aux.Transition.Get(), parameter, strategies, form)) return *used;

    if (is(g.SafeGap)) return g.UseFixture.GetValue() && !cycloid;
    if (is(g.UseStock)) return strategies != kFlatlands;
    if (is(g.FilterWalls)) return strategies == kConstantZ && OneOf(form, {kEquidistant, kSpiral});
    if (is(g.StockAllowedExpansion)) return Check(g.UseStock) && g.UseStock.GetValue();
    if (is(g.PartAllowance)) return !cycloid;
    if (is(g.RadialOffset)) return !Check(g.PartAllowance) || g.PartAllowance.GetValue() == kRadialAxial;
    if (is(g.AxialOffset)) return Check(g.PartAllowance) && g.PartAllowance.GetValue() == kRadialAxial;
    if (is(g.GlobalOffset)) return Check(g.PartAllowance) && g.PartAllowance.GetValue() == kGlobal;
    if (is(g.DirectionArea)) return false;
    if (is(g.CommonBorder)) return g.PointContact.GetValue() == kCenter;
    if (is(g.CommonBorderOffset)) return Check(g.CommonBorder) && g.CommonBorder.GetValue() != kUponLWA;
    if (is(s.RadiusCycloid, s.WidthCycloid, s.MaxStepoverCycloid)) return cycloid;
    if (is(s.MaxStepover)) return strategies != kConstantZ && !cycloid;
    if (is(s.ZigZag))
        return (strategies != kConstantZ && form != kSpiral) || (strategies == kConstantZ && form == kEquidistant);
    if (is(s.MachiningAngleInYX)) return form == kParallelPasses && strategies != kConstantZ;
    if (is(s.TotalDepth)) return strategies != kFlatlands;
    if (is(s.MachiningPriority))
        return strategies != kFlatlands && !cycloid && !(strategies == kConstantZ && form == kSpiral);
    {
        auto& tolerances = *s.ToleranceParams.Get();
        if (is(tolerances.ArcFitTolerance)) return tolerances.ArcInterpolation.GetValue();
    }
    if (is(s.FinalContourPass)) return strategies == kRough;
    if (is(s.Spacing, s.ProfilePassOverlapLength, s.MachiningPassMachiningOrder, s.CutterRadiusCompensation))
        return Check(s.FinalContourPass) && s.FinalContourPass.GetValue();
    if (is(s.ReverseCuttingOrder)) return !OneOf(strategies, {kConstantZ, kComplex}) && OneOf(form, {kEquidistant, kSpiral});
    if (is(s.InitialMachiningPositionZ)) return OneOf(strategies, {kConstantZ, kComplex}) && !cycloid;
    if (is(s.ClosedOffset)) return strategies == kRough && OneOf(form, {kEquidistant, kSpiral});
    if (is(s.ClimbStepoverPercentage, s.ConventionalStepoverPercentage, regimes.ClimbFeedRate, regimes.ConventionalFeedRate))
        return Check(s.ZigZag) && s.ZigZag.GetValue() && form == kAdaptive;
    // The links of an adaptive rough or flat lands run at their own feed
    // whichever way round its passes go.
    if (is(regimes.AdaptiveLinkFeedRate)) return form == kAdaptive && (strategies == kRough || strategies == kFlatlands);
    if (is(regimes.FeedRate)) return !Check(regimes.ConventionalFeedRate);
    return true;
}

}  // namespace Kavri::Cam::MW::TriangleBased

#include "engine/strategies/trianglebased/ConstantCuspChecker.h"

#include "engine/strategies/milling/MillingLinksUse.h"
#include "engine/strategies/milling/MillingMovementLevelUse.h"
#include "engine/strategies/milling/MillingTransitionUse.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"
#include "engine/framework/OneOf.h"
#include "engine/strategies/milling/MillingLeadSituations.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"

namespace Kavri::Cam::MW::TriangleBased {
namespace {
constexpr int kMesh = 0, kUVCurves = 1, kAngles = 2;
constexpr int kParallelPasses = 0, kSpiral = 2;
// The regime rows compare with a pass form this strategy does not offer.
constexpr int kAdaptivePassForm = 4;
constexpr int kPerpendicular = 1, kAdaptive = 2, kAdaptiveCut = 3;
constexpr int kInside = 0, kOutside = 1, kUserPasses = 1;
constexpr int kGlobal = 0, kRadialAxial = 1, kUponLWA = 1, kCenter = 0, kUnused = 0;
}  // namespace

// The rules in the order they are tried; the first that names the parameter decides.
bool ConstantCuspChecker::Check(BaseParameterAccessor parameter) {
    // A regime member counts as the regime's conversion counts it.
    if (!Milling::MillingMachiningRegimesChecker<ConstantCuspStrategy>(GetMachining()).Check(parameter)) return false;
    auto root = ConstantCuspStrategy::GetParameters(GetMachining());
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& regimes = *root.MachiningRegimes.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();

    const auto is = [&parameter](const auto&... candidates) { return CompareAny(parameter, candidates...); };
    // No milling conversion sends these members of the entry and exit.
    if (Milling::IsUnsentEntryExitMember(*aux.EntryAndExit.Get(), parameter)) return false;
    // Nothing reads the lead pair: the passes enter and leave by the lead group's leads.
    if (const auto used = Milling::LeadInOutMemberUsed(*aux.LeadInOut.Get(), parameter, false)) return *used;
    // Nor the links group and its transition types: the links come from the transition group.
    if (const auto used = Milling::LinksGroupMemberUsed(*aux.Links.Get(), parameter)) return *used;
    // The movement level as the clearance conversion reads it; the working gap
    // only where the passes take the feed distance mode.
    if (const auto used = Milling::MovementLevelMemberUsed(*aux.MovementLevel.Get(), parameter, GetMachining(), false)) return *used;
    const int geometry = g.MachiningGeometry.GetValue();
    const int form = s.PassForm.GetValue();
    const bool meshParallel = geometry == kMesh && form == kParallelPasses;
    // The lead slots the passes write: every one but those between layers,
    // which only the layered passes (parallel passes on the mesh, the UV
    // curves) have.
    {
        const Milling::LeadSituationsWritten slots{.common = true, .first = true, .last = true, .withinGroup = true,
                                                   .betweenGroups = true, .betweenLayers = meshParallel || geometry == kUVCurves,
                                                   .betweenLayersGroup = meshParallel || geometry == kUVCurves,
                                                   .smallArea = true, .largeArea = true};
        if (const auto used = Milling::LeadSituationUsed(*aux.ExtLeadInOut.Get(), parameter, slots)) return *used;
    }
    // No ramp and no feed heights: the passes come down from the lead-in
    // height, and the leads' heights are their own (the page shows no feed heights).
    if (const auto used = Milling::RampMemberUsed(*aux.ExtLeadInOut.Get(), parameter, {.rampHeights = true}))
        return *used;

    // The transition members the link handling sends: the links to the next
    // raster line or offset level (within and between groups) and to another
    // area everywhere; those between layers on the raster and the UV curves.
    {
        auto& t = *aux.Transition.Get();
        const bool layers = meshParallel || geometry == kUVCurves;
        using Pair = Milling::SentTransitionPair;
        std::optional<bool> used =
            Milling::TransitionMemberSent(t, parameter,
                                          {Pair{&t.InGroupTransitionType, &t.InGroupMovementType},
                                           Pair{&t.OutGroupTransitionType, &t.OutGroupMovementType},
                                           Pair{&t.AreaSmallTransitionType, &t.AreaSmallMovementType},
                                           Pair{&t.AreaLargeTransitionType, &t.AreaLargeMovementType}},
                                          {{&t.OutGroupMinDistanceParams, &t.OutGroupMinDistancePercent,
                                            &t.OutGroupMinDistanceValue}},
                                          {&t.AreaLargeMinDistanceValue});
        if (used && !*used && layers)
            used = Milling::TransitionMemberSent(t, parameter,
                                                 {Pair{&t.LayerInGroupTransitionType, &t.LayerInGroupMovementType},
                                                  Pair{&t.LayerOutGroupTransitionType, &t.LayerOutGroupMovementType}},
                                                 {}, {&t.LayerOutGroupExtMinDistanceValue});
        if (used) return *used;
    }

    if (is(s.PassForm)) return geometry == kMesh;
    // Only the UV curves' passes take the tool's contact point; the form
    // keeps it automatic for the other geometries.
    if (is(s.ToolPointContact)) return geometry == kUVCurves;
    if (is(s.MultiPassesNumber)) return geometry == kAngles;
    if (is(s.MaxStepover)) return !Check(s.MultiPassesNumber) || s.MultiPassesNumber.GetValue() != 1;
    if (is(g.SafeGap)) return g.UseFixture.GetValue();
    if (is(g.MaxZ, g.MinZ, g.MachiningBoundary, g.PartAllowance, g.PointContact)) return geometry != kUVCurves;
    if (is(g.DirectionArea)) return false;
    if (is(g.CommonBorder)) return geometry != kUVCurves && g.PointContact.GetValue() == kCenter;
    if (is(g.CommonBorderOffset)) return Check(g.CommonBorder) && g.CommonBorder.GetValue() != kUponLWA;
    if (is(g.FirstLimitAngle, g.SecondLimitAngle)) return g.UseLimitAngle.GetValue();
    if (is(g.GeometryQuality))
        return geometry != kUVCurves || g.UseStock.GetValue() || g.GougeCheck.GetValue() ||
               g.CollisionControl.GetValue() || g.UseFixture.GetValue();
    if (is(g.StockAllowedExpansion)) return g.UseStock.GetValue();
    // The control geometry and its mode shape the UV curves' passes alone.
    if (is(g.AxisProjection, g.ControlGeometry, g.ControlGeometryMode)) return geometry == kUVCurves;
    if (is(g.AxialOffset, g.RadialOffset)) return geometry != kUVCurves && g.PartAllowance.GetValue() == kRadialAxial;
    if (is(g.GlobalOffset)) return geometry == kUVCurves || g.PartAllowance.GetValue() == kGlobal;
    if (is(s.InitialMachiningPosition)) return form != kParallelPasses || geometry != kMesh;
    if (is(s.Reverse)) return geometry != kAngles && (form != kParallelPasses || geometry != kMesh);
    if (is(s.ZigZag))
        return !(Check(s.PassForm) && OneOf(form, {kSpiral, kParallelPasses})) &&
               !(Check(s.MultiPassesNumber) && s.MultiPassesNumber.GetValue() == 1);
    if (is(s.MachiningAngleInYX)) {
        if (meshParallel) return true;
        if (geometry != kUVCurves) return false;
        auto items = g.ControlGeometry.GetCollection();
        return !items || begin(items) == end(items);
    }
    if (is(s.OrderPasses, s.Layers)) return geometry == kUVCurves || meshParallel;
    if (is(s.CutSide, s.PassesNumberMode, s.GroupingSurfaces)) return geometry == kMesh && form != kParallelPasses;
    if (is(s.PassesNumberOutside))
        return Check(s.PassesNumberMode) && Check(s.CutSide) && s.PassesNumberMode.GetValue() == kUserPasses &&
               s.CutSide.GetValue() != kInside;
    if (is(s.PassesNumberInside))
        return Check(s.PassesNumberMode) && Check(s.CutSide) && s.PassesNumberMode.GetValue() == kUserPasses &&
               s.CutSide.GetValue() != kOutside;
    if (is(s.OrderSlices)) return Check(s.Layers) && s.Layers->LayersNumber.GetValue() > 1;
    if (is(s.DepthStep)) return Check(s.MultiPassesOnFullWidthCut) && s.MultiPassesOnFullWidthCut.GetValue();
    if (is(s.ArcFitTolerance)) return s.ArcInterpolation.GetValue();
    if (is(g.BoundaryOffset)) return geometry != kUVCurves && g.MachiningBoundary.GetValue() != kUnused;
    if (is(s.ProcessSteepRegion, s.MultiPassesOnFullWidthCut, s.DirectionPasses)) return meshParallel;
    // The steep regions' strategy is sent only while they are processed.
    if (is(s.StrategyImprove)) return Check(s.ProcessSteepRegion) && s.ProcessSteepRegion.GetValue();
    if (is(s.MinStep)) return Check(s.ProcessSteepRegion) && OneOf(s.StrategyImprove.GetValue(), {kAdaptive, kAdaptiveCut});
    if (is(s.PassExtension, s.DetectionThresholdDistance))
        return Check(s.ProcessSteepRegion) && s.StrategyImprove.GetValue() == kPerpendicular;
    if (is(regimes.ConventionalFeedRate, regimes.AdaptiveLinkFeedRate))
        return Check(s.ZigZag) && s.ZigZag.GetValue() && form == kAdaptivePassForm;
    return true;
}

}  // namespace Kavri::Cam::MW::TriangleBased

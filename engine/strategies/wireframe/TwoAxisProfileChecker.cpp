#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"

#include "engine/strategies/milling/MillingLinksUse.h"
#include "engine/strategies/milling/MillingMovementLevelUse.h"
#include "engine/strategies/milling/MillingLeadSituations.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"
#include "engine/framework/CompoundModelRefModel.h"
#include "engine/framework/OneOf.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "engine/strategies/milling/MillingTransitionUse.h"

namespace Kavri::Cam::MW::Wireframe {
namespace {
constexpr int kRough = 0, kProfile = 1;
constexpr int kParallelPasses = 0, kEquidistant = 1, kSpiral = 2, kAdaptive = 4, kCycloid = 5;
constexpr int kPart = 0, kUserDefined = 2;
constexpr int kUponLWA = 1, kUserDefinedStartPoint = 3, kRadialAxial = 1, kGlobal = 0;

// The transition group as a rough's links take it: the layer and area
// pairs, each movement type only under its work plane, and the plain type
// with the adaptive links only while the passes are adaptive (whose map
// reads no movement type). No other member reaches a rough's path. Nothing
// for a parameter of another group.
std::optional<bool> RoughTransitionMemberUsed(Milling::AuxiliaryTransitionParametersAccessor& t,
                                              const BaseParameterAccessor& parameter, bool adaptive) {
    const Milling::SentTransitionPair layer{&t.LayerTransitionType, &t.LayerMovementType},
        area{&t.AreaTransitionType, &t.AreaMovementType}, plain{&t.TransitionType, &t.MovementType, false};
    if (adaptive)
        return Milling::TransitionMemberSent(t, parameter, {layer, area, plain}, {},
                                             {&t.AdaptiveGap, &t.AdaptiveLength, &t.AdaptiveRadius,
                                              &t.AdaptiveMinDistancePercent});
    return Milling::TransitionMemberSent(t, parameter, {layer, area}, {}, {});
}
}  // namespace

bool TwoAxisProfileChecker::HasFacetedGeometry() {
    Machining& machining = GetMachining();
    auto parameters = TwoAxisProfileStrategy::GetParameters(machining);
    std::vector<CamGeometryWrap> elements = TwoAxisProfileStrategyAux::GetPartElements(machining);
    if (parameters.Geometry->SourceGeometry.GetValue() == kUserDefined)
        for (CamGeometryWrap& element :
             CamGeometryWrap::Create(ConverterFunctions::ConvertModelRefValues(parameters.Geometry->Elements, GetDocument())))
            elements.push_back(std::move(element));
    const auto kinds = ConverterFunctions::GetCountTypes(elements);
    for (int kind : {0, 1, 3, 6, 7, 2})
        if (kinds.count(static_cast<ElemTypes>(kind))) return true;
    return false;
}

bool TwoAxisProfileChecker::Check(BaseParameterAccessor parameter) {
    // A regime member counts as the regime's conversion counts it.
    if (!Milling::MillingMachiningRegimesChecker<TwoAxisProfileStrategy>(GetMachining()).Check(parameter)) return false;
    auto root = TwoAxisProfileStrategy::GetParameters(GetMachining());
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& regimes = *root.MachiningRegimes.Get();
    auto& aux = *root.AuxiliaryTransformations.Get();
    auto& leads = *aux.LeadInOut.Get();
    auto& links = *aux.LinksParameters.Get();

    const auto is = [&parameter](const auto&... candidates) { return CompareAny(parameter, candidates...); };
    const int type = s.StrategyType.GetValue();
    const int form = s.PassForm.GetValue();
    const bool rough = type == kRough, profile = type == kProfile, cycloid = form == kCycloid;

    // No milling conversion sends these members of the entry and exit.
    if (Milling::IsUnsentEntryExitMember(*aux.EntryAndExit.Get(), parameter)) return false;
    // Only a cycloid's completion reads the lead pair, its lengths.
    if (const auto used = Milling::LeadInOutMemberUsed(leads, parameter, cycloid)) return *used;
    // The movement level as the clearance conversion reads it; the working gap
    // only where the passes take the feed distance mode.
    if (is(aux.MovementLevel->SafetyMovementGap))
        return Milling::SafetyGapUsed(*aux.MovementLevel.Get(), *aux.EntryAndExit->ApproachRetract.Get(), GetMachining());
    if (const auto used = Milling::MovementLevelMemberUsed(*aux.MovementLevel.Get(), parameter, GetMachining(), rough)) return *used;
    // The conversion reads no transition type: the links come from the transition group.
    if (Milling::HoldsMember(*aux.TransitionTypes.Get(), parameter)) return false;
    if (rough)
        if (const auto used = RoughTransitionMemberUsed(*aux.Transition.Get(), parameter, form == kAdaptive)) return *used;
    // The links group only for the height of a cycloid's layer links.
    if (const auto used = Milling::LinksMemberUsed(links, parameter, cycloid)) return *used;
    // A profile writes the lead slots but between groups and large areas; a
    // rough and a cycloid enter by the ramp, an adaptive rough by the first
    // lead-in and the common leads besides.
    {
        Milling::LeadSituationsWritten slots;
        if (profile && !cycloid)
            slots = {.common = true, .first = true, .last = true, .withinGroup = true, .betweenLayers = true,
                     .betweenLayersGroup = true, .smallArea = true};
        else if (rough && form == kAdaptive)
            slots = {.common = true, .first = true};
        if (const auto used = Milling::LeadSituationUsed(*aux.ExtLeadInOut.Get(), parameter, slots)) return *used;
        // A rough and a cycloid take the ramp and its heights, a profile the feed heights of its leads.
        const bool ramp = rough || cycloid;
        const Milling::LeadGroupTaken taken{.ramp = ramp, .cycloid = cycloid, .adaptive = form == kAdaptive,
                                            .leads = !ramp, .feedPlanes = !ramp, .rampHeights = ramp,
                                            .firstLeadIn = rough && form == kAdaptive};
        if (const auto used = Milling::RampMemberUsed(*aux.ExtLeadInOut.Get(), parameter, taken)) return *used;
    }
    for (auto* limit : {&g.MaxZ, &g.MinZ, &g.SectionLevel})
        if (const auto used = CompoundOffsetUsed(*limit, parameter)) return *used;
    if (is(g.Elements)) return g.SourceGeometry.GetValue() != kPart;
    // Passes cut from the part's own section are always kept off the part
    // (TwoAxisProfileConversion.cpp): the switch is left nothing to do there.
    if (is(g.GougeCheck)) return g.SourceGeometry.GetValue() != kPart;
    if (is(g.PathsConnection)) return profile && !cycloid;
    if (is(g.CommonBorder, g.CommonBorderOffset)) {
        // The borders are the area elements' outlines, which the cycloid
        // loops do not keep to: without them the tool stays at no border.
        const auto areas = g.AreaElements.GetCollection();
        const bool borders = !cycloid && areas && begin(areas) != end(areas);
        return borders && (is(g.CommonBorder) || g.CommonBorder.GetValue() != kUponLWA);
    }
    if (is(g.StartPoints)) return Check(g.PathsConnection) && g.PathsConnection.GetValue() == kUserDefinedStartPoint;
    if (is(g.GeometryQuality))
        return g.UseStock.GetValue() || g.UseFixture.GetValue() || HasFacetedGeometry();
    // The switch is the user's on a profile with a stock (a cycloid's start
    // height follows it too); without one there is nothing to cut, and a
    // rough always cuts the stock.
    if (is(g.UseStock)) return TwoAxisProfileStrategyAux::StockSwitchIsTheUsers(GetMachining());
    // The expansion follows the stock switch the conversion cuts with: a
    // rough's is always on, whatever the document holds.
    if (is(g.GoingBeyondStock)) return TwoAxisProfileStrategyAux::UsesStock(GetMachining());
    if (is(s.MachiningOrder)) return rough && OneOf(form, {kSpiral, kEquidistant});
    if (is(g.AxialOffset, g.RadialOffset)) return g.PartAllowance.GetValue() == kRadialAxial;
    if (is(g.GlobalOffset)) return g.PartAllowance.GetValue() == kGlobal;
    if (is(g.SafeGap)) return g.UseFixture.GetValue() && !cycloid;
    if (is(s.CycloidRadius, s.CycloidWidth, s.CycloidStep)) return cycloid;
    if (is(s.MaxStepoverDistance)) return rough || (profile && OneOf(form, {kEquidistant, kSpiral}));
    if (is(g.CutSide)) return profile;
    if (is(s.ProfileInitialMachiningPosition)) return profile && g.SourceGeometry.GetValue() != kPart && !cycloid;
    if (is(s.MachiningPriority)) return !cycloid && !(profile && form == kSpiral);
    {
        auto& tolerances = *s.ToleranceParams.Get();
        if (is(tolerances.ArcFitTolerance)) return tolerances.ArcInterpolation.GetValue();
    }
    if (is(s.UseAdditionalProfilePass)) return rough && !OneOf(form, {kParallelPasses, kAdaptive});
    // The extra pass's spacing, overlap and order are converted only while the pass is on.
    if (is(s.ClosedPassesOverlapLength, s.AdditionalProfilePassStepOver, s.MachiningPassMachiningOrder))
        return Check(s.UseAdditionalProfilePass) && s.UseAdditionalProfilePass.GetValue();
    if (is(s.Zigzag)) return (rough && form != kSpiral) || (profile && form == kEquidistant);
    if (is(s.ClosedPassages)) return rough && OneOf(form, {kSpiral, kEquidistant});
    // Only a profile's passes take the cutter compensation, as the form shows it.
    if (is(s.CutterRadiusCompensation)) return profile && !cycloid;
    if (is(s.MachiningAngle)) return rough && form == kParallelPasses;
    if (is(s.ClimbStepover, s.ConventionalStepover, regimes.ClimbFeedRate, regimes.ConventionalFeedRate))
        return rough && form == kAdaptive && Check(s.Zigzag) && s.Zigzag.GetValue();
    if (is(regimes.FeedRate)) return !Check(regimes.ConventionalFeedRate);
    if (is(s.NumOfPasses)) return profile && OneOf(form, {kEquidistant, kSpiral});
    return true;
}

}  // namespace Kavri::Cam::MW::Wireframe

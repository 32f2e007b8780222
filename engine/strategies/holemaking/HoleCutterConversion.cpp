#include "engine/strategies/holemaking/HoleCutterConversion.h"

#include "engine/convert/BasicMwConverter.h"
#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HoleMakingConverter.h"
#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTolerances.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleLinkObstacles.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleMakingPoints.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "kavri/host/UsedValue.h"
#include "kavri/host/Identification.h"
#include "kavri/scene/PickFilters.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::HoleMaking {
namespace {
constexpr int kFaceElement = 3;
constexpr int kSpecifiedDepth = 0;
constexpr double kDiameterSlack = 0.0001;  // mm


// The getter and checker of each strategy.
template <class Strategy> struct Services;
template <> struct Services<HoleCenteringStrategy> {
    using Checker = HoleCenteringChecker;
    using Getter = HoleCenteringDefaultGetter;
};
template <> struct Services<HoleCountersinkStrategy> {
    using Checker = HoleCountersinkChecker;
    using Getter = HoleCountersinkDefaultGetter;
};
template <> struct Services<HoleCounterboreStrategy> {
    using Checker = HoleCounterboreChecker;
    using Getter = HoleCounterboreDefaultGetter;
};
template <> struct Services<HoleDrillingStrategy> {
    using Checker = HoleDrillingChecker;
    using Getter = HoleDrillingDefaultGetter;
};
template <> struct Services<HoleReamingStrategy> {
    using Checker = HoleReamingChecker;
    using Getter = HoleReamingDefaultGetter;
};
template <> struct Services<HoleThreadTappingStrategy> {
    using Checker = HoleThreadTappingChecker;
    using Getter = HoleThreadTappingDefaultGetter;
};

// The kernel's main strategy of each hole strategy: drilling 0 (centering,
// countersink and counterbore drill too), thread tapping 1, reaming 2.
template <class Strategy>
constexpr int MainStrategyOf() {
    if constexpr (std::is_same_v<Strategy, HoleThreadTappingStrategy>) return 1;
    else if constexpr (std::is_same_v<Strategy, HoleReamingStrategy>) return 2;
    else return 0;
}

class Converter : public BasicMwConverter {
public:
    Converter(ToolPathTaskContext& context, mwGeoLib& geo, MwHoleMakingStrategyType kind)
        : BasicMwConverter(context, geo),
          general(context, geo),
          holes(context, geo, kind),
          regimes(context, geo),
          links(context, geo) {}
    ~Converter() override = default;

    GeneralParametersConverter general;
    HoleMakingConverter holes;
    MachiningRegimesConverter regimes;
    LinkParametersConverter links;
};

// The largest diameter of the counterbores' paired faces; none when no face
// has one.
std::optional<DoubleValue> LargestCounterboreFace(HoleCounterboreGeometryParametersAccessor& geometry,
                                                  CKvw32Doc* document, const LCSystem& lcs) {
    std::optional<DoubleValue> largest;
    if (!document) return largest;
    const DoubleValue zero(0.0, KVUnits::Meter.GetUnit());
    for (int i = 0; i < geometry.Holes.GetCount(); ++i) {
        const auto hole = geometry.Holes.GetAt(i);
        if (!hole) continue;
        SelectableObject* pair = hole->PairObject.GetObjectInfo(*document).object;
        const DoubleValue d = ConverterFunctions::GetFaceDiameter(pair, lcs.GetZAxis(), false);
        if (d.IsValueEqual(zero)) continue;
        if (!largest || largest->IsValueLess(d)) largest = d;
    }
    return largest;
}

// The holes the countersinking tool can machine: none narrower than its tip,
// a picked face only when it is a cone along Z, none deeper than its working
// length when every hole has its own depth.
std::vector<std::shared_ptr<DrillingPointParametersAccessor>> CountersinkHoles(
    ToolPathTaskContext& context, HoleCountersinkParametersAccessor& root, const LCSystem& lcs) {
    std::vector<std::shared_ptr<DrillingPointParametersAccessor>> taken;
    Tool* tool = context.GetTool();
    CKvw32Doc* document = context.GetDocument();
    const double tip = CountersinkToolDiameters(tool).second;
    const std::optional<DoubleValue> workingLength =
        tool ? ConverterFunctions::GetToolWorkingLength(tool) : std::nullopt;
    const int depthMode = root.Strategy->HoleDepth.GetValue();
    const Pemlo::ConeFaceFilterWithAxisCheck cones(false, lcs, tool, 8);
    auto& holes = root.Geometry->Holes;
    for (int i = 0; i < holes.GetCount(); ++i) {
        const auto hole = holes.GetAt(i);
        if (!hole) continue;
        if (!tool) {
            taken.push_back(hole);
            continue;
        }
        if (std::abs(tip) >= kDiameterSlack && hole->Diameter.GetValueAs(Mm()) - tip < -kDiameterSlack) continue;
        SelectableObject* object = document ? hole->Point.GetObjectInfo(*document).object : nullptr;
        if (!object) continue;
        const IdentifyElem* element = object->AsIdentify();
        if (element && element->GetType() == kFaceElement && !cones.CanSelect(*object)) continue;
        if (workingLength && depthMode == kSpecifiedDepth &&
            hole->Depth.GetValueAs(Mm()) - workingLength->GetValueAs(Mm()) > kDiameterSlack)
            continue;
        taken.push_back(hole);
    }
    return taken;
}
}  // namespace

std::pair<double, double> CountersinkToolDiameters(Tool* tool) {
    if (auto a = ToolAccessorOf<Tools2::CountersinkAxialToolParametersAccessor>(tool))
        return {a->Diameter.GetValueAs(Mm()), a->TipDiameter.GetValueAs(Mm())};
    if (auto a = ToolAccessorOf<Tools2::DrillAxialToolParametersAccessor>(tool)) return {a->Diameter.GetValueAs(Mm()), 0.0};
    if (auto a = ToolAccessorOf<Tools2::ChamferMillParametersAccessor>(tool)) {
        const double angle = a->ChamferAngle.GetValueAs(KVUnits::Radian.GetUnit());
        const double r = a->CornerRadius.GetValueAs(Mm());
        const double half = (std::numbers::pi / 2.0 - angle) / 2.0;
        return {a->Diameter.GetValueAs(Mm()), a->TipDiameter.GetValueAs(Mm()) + std::tan(half) * std::sin(angle) * (r + r)};
    }
    return {0.0, 0.0};
}

void SetHoleMoveHandling(mwMoveHandling& handling, int transition, int movement, int lineAction) {
    switch (transition) {
        case 2: handling.SetAction(movement == 0 ? lineAction : 12); break;  // Movement: line or spline
        case 3: handling.SetAction(5); break;                                // RapidMovement
        case 4: handling.SetAction(11); break;                               // SafeMovement
        case 5: handling.SetAction(2); break;                                // SafeZone
        default: break;
    }
}

template <class Strategy>
bool ConvertHoleCutterOptions(ToolPathTaskContext& context, mwGeoLib& geoLib) {
    using Traits = HoleStrategyTraits<Strategy>;
    Machining* machining = context.GetMachining();
    if (!machining) return false;
    DirectGeometryAccessor geometries(&machining->GetGeometrySet());
    auto root = Strategy::GetParameters(*machining);
    auto& geometry = *root.Geometry.Get();
    auto& strategy = *root.Strategy.Get();
    auto& auxiliary = *root.AuxiliaryTransformation.Get();
    Fixture* fixture = geometry.UseFixture.GetValue() ? geometries.GetFixture(true) : nullptr;
    const MCS* mcs = geometries.GetMCS(true);
    Tool* tool = ToolOf(*machining);
    if (!tool) return false;

    constexpr bool kDrilling = std::is_same_v<Strategy, HoleDrillingStrategy>;
    constexpr bool kReaming = std::is_same_v<Strategy, HoleReamingStrategy>;
    constexpr bool kTapping = std::is_same_v<Strategy, HoleThreadTappingStrategy>;
    Converter c(context, geoLib, KernelHoleTypeOf(Traits::kRegimeColumn));
    mwTpCalcMethodsParams& methods = geoLib.GetMachParam().GetTpCalcMethodsParams();
    methods.SetMethod(mwTpCalcMethodsParams::HOLE_MAKING);
    auto& holeMaking = methods.GetHoleMakingBasedTpCalcParams();
    holeMaking.SetMainStrategy(MainStrategyOf<Strategy>());
    if constexpr (kReaming) holeMaking.GetReamingParams().SetPattern(2);
    else if constexpr (kTapping) holeMaking.GetThreadTappingParams().SetPattern(2);
    else holeMaking.GetDrillingParams().SetPattern(2);
    c.links.SetAirMoveSafetyDistance(DoubleValue(0.0, KVUnits::Meter));

    typename Services<Strategy>::Checker checker(*machining);
    typename Services<Strategy>::Getter getter(*machining);
    // Holes placed in a frame that cannot be inverted would be made up.
    const LCSystem& lcs = ConverterFunctions::GetLcs(mcs);
    const std::optional<KVM::SSE::Matrix4d> toMcs = MapFromGlobal(lcs);
    if (!toMcs) throw SingularSystemError();

    std::optional<DoubleValue> counterboreDiameter;
    if constexpr (std::is_same_v<Strategy, HoleCounterboreStrategy>) {
        if (geometry.GougeCheck.GetValue())
            counterboreDiameter = LargestCounterboreFace(geometry, context.GetDocument(), lcs);
    }
    // Reamers and taps take the second shape route whatever the gouge check says.
    c.general.SetTool(tool, false, !(kReaming || kTapping) && geometry.GougeCheck.GetValue(), counterboreDiameter);

    auto& holes = Traits::Holes(geometry);
    if constexpr (std::is_same_v<Strategy, HoleCountersinkStrategy>) {
        c.holes.SetHoleMakingLines(mcs, CountersinkHoles(context, root, lcs), false);
    } else {
        std::vector<std::shared_ptr<DrillingPointParametersAccessor>> points;
        for (int i = 0; i < holes.GetCount(); ++i) points.push_back(holes.GetAt(i));
        // A counterbore tool's pilot runs ahead of its cutting face.
        HoleMakingLinesSettings settings;
        if constexpr (std::is_same_v<Strategy, HoleCounterboreStrategy>)
            settings.extraDepth = HoleMakingConverter::CounterboreExtraDepth(*machining);
        // A drill or reamer wider than a hole leaves it out; a tap goes into
        // the narrower drilled hole it threads.
        c.holes.SetHoleMakingLines(mcs, points, kDrilling || kReaming, settings);
    }

    // The links between holes rise over the part whatever the checks say.
    SetPartAsLinkObstacle(context, geoLib);
    const bool gouge = geometry.GougeCheck.GetValue();
    const bool collision = geometry.CollisionControl.GetValue();
    if (Part* part = geometries.GetPart(true); part && (gouge || collision)) {
        c.general.SetCollisionToolParts(0, gouge, collision, false, tool)
            .SetCollisionCheckFlags(0, false, false, true)
            .SetCollisionAvoidanceMode(0, 0)
            .SetCheckSurface(0, ConverterFunctions::TransformPKBodyInfos(part->GetPKBodyInfos(), *toMcs),
                             FacetParams(0.005, 8, 0.005, 8, static_cast<FacetParamType>(16)));
    }
    if (fixture && geometry.UseFixture.GetValue()) {
        c.general.SetCollisionToolParts(1, false, false, true, tool)
            .SetCollisionCheckFlags(1, false, false, true)
            .SetCollisionAvoidanceMode(1, 0)
            .SetCheckSurface(1, ConverterFunctions::TransformPKBodyInfos(fixture->GetPKBodyInfos(), *toMcs),
                             ConverterFunctions::GetFacetParams(), getter.GetValue(geometry.SafeGap));
    }

    c.general.SetCutTolerance(getter.GetDefaultValue(strategy.CutTolerance).AsDoubleValue());
    if constexpr (requires { strategy.HoleBottom; }) {
        if (checker.Check(strategy.HoleBottom)) c.holes.SetHoleBottom(strategy.HoleBottom.GetValue());
    }
    if constexpr (kDrilling) {
        // Both pecking cycles peck; the full output also leaves the hole between pecks.
        const int type = strategy.Type.GetValue();
        mwHoleMakingDrillingParams& drilling = holeMaking.GetDrillingParams();
        drilling.SetPeckDrillFlg(type == 1 || type == 2);
        drilling.SetFullRetractFlg(type == 2);
    }
    if (checker.Check(strategy.PauseTime)) c.holes.SetPauseTime(strategy.PauseTime.GetValue());
    if (checker.Check(strategy.TotalHoleDepth)) {
        if constexpr (std::is_same_v<Strategy, HoleCountersinkStrategy>)
            c.holes.SetHoleDepth(getter.GetValue(strategy.TotalHoleDepth));
        else
            c.holes.SetHoleDepth(strategy.TotalHoleDepth.GetValue());
    }
    if constexpr (requires { strategy.ExitValue; }) {
        if (checker.Check(strategy.ExitValue)) {
            // Counterbore's exit is its own number; centering's may follow the tool.
            if constexpr (std::is_same_v<Strategy, HoleCounterboreStrategy>)
                c.holes.SetExitValue(strategy.ExitValue.GetValue());
            else
                c.holes.SetExitValue(getter.GetValue(strategy.ExitValue));
        }
    }

    if constexpr (kDrilling) {
        mwHoleMakingDrillingParams& drilling = holeMaking.GetDrillingParams();
        if (checker.Check(strategy.DiveStep)) drilling.SetPeckDepth(strategy.DiveStep.GetValueAs(Mm()));
        if (checker.Check(strategy.MinimumDistance))
            drilling.SetMinRetractDistance(strategy.MinimumDistance.GetValueAs(Mm()));
    }
    if constexpr (kReaming) {
        if (checker.Check(strategy.Repeats)) {
            const int repeats = strategy.Repeats.GetValue();
            if (repeats > 1) {
                holeMaking.GetReamingParams().SetRepeatFlg(true);
                holeMaking.GetReamingParams().SetRepeatNumber(repeats);
            }
        }
    }

    HoleMachiningRegimesChecker<Strategy>::ConvertMachiningRegimes(context, geoLib);

    auto& level = *auxiliary.MovementLevel.Get();
    auto& leads = *auxiliary.LeadInOut.Get();
    auto& transition = *auxiliary.Transition.Get();
    c.links.SetHoleMakingClearance(&level);
    const DoubleValue none(0.0, KVUnits::Meter);
    const DoubleValue leadIn = leads.LeadInUse.GetValue() ? leads.LeadInHeight.GetValue() : none;
    const DoubleValue leadOut = leads.LeadOutUse.GetValue() ? leads.LeadOutHeight.GetValue() : none;
    c.holes.SetPlaneIncremental(level.RapidMovementGap.GetValue());

    mwInterlinkHandeler& gaps = geoLib.GetMachParam().GetLinkParams().GetGapsAlongCut();
    if (transition.AreaMinDistanceParams.GetValue() == 1)
        gaps.GetGapSize().SetValue(transition.AreaMinDistanceValue.GetValueAs(Mm()));
    else
        gaps.GetGapSize().SetPercent(transition.AreaMinDistancePercent.GetAbsValue().GetValue());
    SetHoleMoveHandling(gaps.GetSmallMoveHandling(), transition.HoleTransitionType.GetValue(),
                        transition.HoleMovementType.GetValue(), 0);
    SetHoleMoveHandling(gaps.GetLargeMoveHandling(), transition.AreaTransitionType.GetValue(),
                        transition.AreaMovementType.GetValue(), 0);

    c.holes.SetSafePoint(leadIn.IsValueGreater(leadOut) ? leadIn : leadOut);
    std::optional<DoubleValue> start;
    if (CKvw32Doc* document = context.GetDocument()) start = GetHoleStartHeight(holes, 0, *document, lcs);
    c.holes.SetIncrementalHeight(level.SafetyMovementGap.GetValue(), level.RapidMovementGap.GetValue(),
                                 UsedDoubleValue(context.GetMachining(), level.Z), start);
    c.links.SetHoleMakingEntryExit(auxiliary.EntryAndExit->ApproachRetract.Get());
    return true;
}

template bool ConvertHoleCutterOptions<HoleCenteringStrategy>(ToolPathTaskContext&, mwGeoLib&);
template bool ConvertHoleCutterOptions<HoleCountersinkStrategy>(ToolPathTaskContext&, mwGeoLib&);
template bool ConvertHoleCutterOptions<HoleCounterboreStrategy>(ToolPathTaskContext&, mwGeoLib&);
template bool ConvertHoleCutterOptions<HoleDrillingStrategy>(ToolPathTaskContext&, mwGeoLib&);
template bool ConvertHoleCutterOptions<HoleReamingStrategy>(ToolPathTaskContext&, mwGeoLib&);
template bool ConvertHoleCutterOptions<HoleThreadTappingStrategy>(ToolPathTaskContext&, mwGeoLib&);

}  // namespace Kavri::Cam::MW::HoleMaking

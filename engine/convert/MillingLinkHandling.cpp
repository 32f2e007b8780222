// The milling clearance plane of the movement level and the handling of the
// links between cuts: which action each move handling of the gaps along the
// cut (G), the link between slices (S) and the link between passes (P) takes,
// and their gap sizes. The three strategy families reach different links
// under different patterns.

#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MillingLinkSettings.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "kavri/host/UsedValue.h"

#include <array>

namespace Kavri::Cam::MW {
namespace {

using namespace MillingLinks;
using Enums::EntryExitType;
using Group = Milling::AuxiliaryTransitionParametersAccessor;

constexpr int kNone = -1;

// A map from (transition type, movement type) to a kernel action: for a work
// plane the action follows the movement type (Horizontal, Direct, Arc,
// Surface, Spline, Step), the other transition types have one action each;
// kNone makes no call.
struct ActionMap {
    std::array<int, 6> workPlane;
    int startEndPoint, clearancePlane, clearanceArea, nextLayer;
    bool anyMovement = false;  // a work plane gives workPlane[0] whatever the movement type

    int Action(int transition, int movement) const {
        switch (static_cast<EntryExitType>(transition)) {
            case EntryExitType::WorkPlane:
                if (anyMovement) return workPlane[0];
                return movement >= 0 && movement < 6 ? workPlane[static_cast<size_t>(movement)] : kNone;
            case EntryExitType::StartEndPoint: return startEndPoint;
            case EntryExitType::ClearancePlane: return clearancePlane;
            case EntryExitType::ClearanceArea: return clearanceArea;
            case EntryExitType::NextLayer: return nextLayer;
            default: return kNone;
        }
    }
};

//                          Horizontal Direct Arc    Surface Spline Step   SEP  CP     CA  NL
constexpr ActionMap W{{1, 0, kNone, 3, 4, kNone}, 5, 11, 2, 7};
constexpr ActionMap WL{{1, 0, kNone, kNone, 4, kNone}, 5, kNone, 2, 7};
constexpr ActionMap WA{{1, 0, kNone, 3, 4, kNone}, 5, kNone, 2, kNone};
constexpr ActionMap AD{{1, 1, 1, 1, 1, 1}, 5, kNone, 2, kNone, true};
constexpr ActionMap R{{1, 0, kNone, 3, 4, kNone}, 5, 9, 2, 7};
constexpr ActionMap RArc{{1, 0, 10, 3, 4, kNone}, 5, 9, 2, 7};  // R where Arc also counts
constexpr ActionMap RI{{1, 0, 10, kNone, 4, kNone}, 5, kNone, 2, kNone};
constexpr ActionMap RS{{1, 0, kNone, kNone, 4, kNone}, 5, kNone, 2, kNone};
constexpr ActionMap RSNext{{1, 0, kNone, kNone, 4, kNone}, 5, kNone, 2, 7};  // RS where NextLayer also counts
// The constant cusp's clearance plane depends on the method.
constexpr ActionMap C(int method) {
    return {{1, 0, kNone, 3, 4, 7}, 5, method == 1 ? 9 : (method == 0 ? 11 : kNone), 2, kNone};
}

// A transition and movement type pair of the transition group.
struct Pair {
    IntParameterAccessor Group::*transition;
    IntParameterAccessor Group::*movement;
};
constexpr Pair kPlain{&Group::TransitionType, &Group::MovementType};
constexpr Pair kInGroup{&Group::InGroupTransitionType, &Group::InGroupMovementType};
constexpr Pair kOutGroup{&Group::OutGroupTransitionType, &Group::OutGroupMovementType};
constexpr Pair kLayer{&Group::LayerTransitionType, &Group::LayerMovementType};
constexpr Pair kLayerInGroup{&Group::LayerInGroupTransitionType, &Group::LayerInGroupMovementType};
constexpr Pair kLayerOutGroup{&Group::LayerOutGroupTransitionType, &Group::LayerOutGroupMovementType};
constexpr Pair kArea{&Group::AreaTransitionType, &Group::AreaMovementType};
constexpr Pair kAreaSmall{&Group::AreaSmallTransitionType, &Group::AreaSmallMovementType};
constexpr Pair kAreaLarge{&Group::AreaLargeTransitionType, &Group::AreaLargeMovementType};

// A gap given by a mode (tool-diameter percent 0, value 1), a percent and a value.
struct Triple {
    IntParameterAccessor Group::*mode;
    DoubleParameterAccessor Group::*percent;
    DoubleParameterAccessor Group::*value;
};
constexpr Triple kOutGroupGap{&Group::OutGroupMinDistanceParams, &Group::OutGroupMinDistancePercent,
                              &Group::OutGroupMinDistanceValue};
constexpr Triple kLayerOutGroupGap{&Group::LayerOutGroupMinDistanceParams, &Group::LayerOutGroupMinDistancePercent,
                                   &Group::LayerOutGroupMinDistanceValue};
constexpr Triple kAreaLargeExtGap{&Group::AreaLargeExtMinDistanceParams, &Group::AreaLargeExtMinDistancePercent,
                                  &Group::AreaLargeExtMinDistanceValue};


// Writes into the links of one conversion.
class LinkWriter {
public:
    LinkWriter(Group& group, mwLinkParams& links, int units) : g_(group), links_(links), units_(units) {}

    mwInterlinkHandeler& G() { return links_.GetGapsAlongCut(); }
    mwInterlinkHandeler& S() { return links_.GetLinkBetweenSlices(); }
    mwInterlinkHandeler& P() { return links_.GetLinkBetweenPasses(); }

    void Small(mwInterlinkHandeler& link, const ActionMap& map, Pair pair) { Set(link.GetSmallMoveHandling(), map, pair); }
    void Large(mwInterlinkHandeler& link, const ActionMap& map, Pair pair) { Set(link.GetLargeMoveHandling(), map, pair); }

    void Gap(mwInterlinkHandeler& link, Triple triple) {
        if ((g_.*triple.mode).GetValue() == 0) {
            mwPercentOrValueParameter gap(units_, true);
            gap.SetPercent((g_.*triple.percent).GetValue().GetValue());
            link.SetGapSize(gap);
        } else {
            Gap(link, (g_.*triple.value).GetValue());
        }
    }
    void Gap(mwInterlinkHandeler& link, const DoubleValue& value) {
        mwPercentOrValueParameter gap(units_, false);
        gap.SetValue(InMillimetres(value));
        link.SetGapSize(gap);
    }

private:
    void Set(mwMoveHandling& handling, const ActionMap& map, Pair pair) {
        const int action = map.Action((g_.*pair.transition).GetValue(), (g_.*pair.movement).GetValue());
        if (action != kNone) handling.SetAction(action);
    }

    Group& g_;
    mwLinkParams& links_;
    int units_;
};

void AdaptiveLinkSettings(const Group& g, mwTriangleMeshBasedTpCalcParams& tm) {
    tm.SetAdaptiveRoughingLinkClearanceHeight(InMillimetres(g.AdaptiveGap.GetValue()));
    // The percentage whatever the gap mode says.
    tm.SetAdaptiveRoughingLinkLengthThresholdFactor(g.AdaptiveMinDistancePercent.GetValue().GetValue() / 100.0);
    tm.SetAdaptiveRoughingLinksSafeDistanceFlg(g.AdaptiveLength.GetValue().GetValueAs(KVUnits::Meter) > 0.0);
    if (tm.GetAdaptiveRoughingLinksSafeDistanceFlg())
        tm.SetAdaptiveRoughingLinksSafeDistance(InMillimetres(g.AdaptiveLength.GetValue()));
    tm.SetAdaptiveRoughingMaximalLinkRadiusFlg(g.AdaptiveRadius.GetValue().GetValueAs(KVUnits::Meter) > 0.0);
    if (tm.GetAdaptiveRoughingMaximalLinkRadiusFlg())
        tm.SetAdaptiveRoughingMaximalLinkRadius(InMillimetres(g.AdaptiveRadius.GetValue()));
}

// The clearance plane's custom direction (a normal and a point of the plane,
// metres), when the movement level gives one.
std::optional<std::pair<KVM::SSE::Vector3d, KVM::SSE::Vector3d>> CustomDirection(
    Milling::AuxiliaryMovementLevelParametersAccessor& g, const ToolPathTaskContext& context) {
    constexpr int kPlane = 0;
    if (g.SafetyZoneMode.GetValue() != kPlane) return std::nullopt;

    SelectableObject* reference = nullptr;
    if (g.InheritedZ.GetValue()) {
        reference = context.GetSafetyZone();
    } else if (CKvw32Doc* document = context.GetDocument()) {
        reference = g.Element.GetObjectInfo(*document).object;
    }
    if (reference) return ConverterFunctions::GetNotZNormal(reference, context.GetMCS());

    auto& orientation = *g.Orientation.Get();
    KVM::SSE::Vector3d n(orientation.Rzx.GetValue().GetValue(), orientation.Rzy.GetValue().GetValue(),
                         orientation.Rzz.GetValue().GetValue());
    n.Normalize();  // only when longer than the float epsilon
    if (n.Length() < KVM::SSE::kFloatEpsilon || KVM::SSE::AreParallel(n, KVM::SSE::Vector3d::VZ)) return std::nullopt;
    if (KVM::SSE::Vector3d::VZ.Dot(n) < -1e-8) n = -n;
    const KVM::SSE::Vector3d q(g.X.GetValueAs(KVUnits::Meter), g.Y.GetValueAs(KVUnits::Meter),
                               g.Z.GetValueAs(KVUnits::Meter));
    return std::make_pair(n, q);
}

}  // namespace

LinkParametersConverter& LinkParametersConverter::SetWorkingMovementGap(
    Milling::AuxiliaryMovementLevelParametersAccessor* group) {
    // The numbers pass straight through here (SetFeedDistanceMode swaps them).
    const int gap = group->WorkingMovementGap.GetValue();
    if (gap == 0 || gap == 1) Links().SetFeedDistanceMode(gap);
    return *this;
}

template <MillingLinkFamily F>
LinkParametersConverter& LinkParametersConverter::SetMillingClearance(
    Milling::AuxiliaryMovementLevelParametersAccessor* group) {
    auto& g = *group;
    mw5axParams& params = GetMachParam();
    mwLinkParams& links = Links();
    const double rapid = Length(g.RapidMovementGap.GetValue());
    const double safety = Length(g.SafetyMovementGap.GetValue());

    auto feedDistanceMode = [&] { SetWorkingMovementGap(group); };
    auto commonPair = [&] {
        links.SetRetractPlaneIncremental(rapid);
        links.SetAirMoveSafetyDistance(safety);
    };
    auto incrementalHeight = [&] {
        links.SetClearancePlaneIncrementalHeightFlg(true);
        links.SetClearancePlaneIncrementalHeight(safety);
    };

    if constexpr (F == MillingLinkFamily::WireframeAndPlunge) {
        const int p = WireframePattern(params);
        if (p == 1) {
            feedDistanceMode();
            commonPair();
        } else if (p == 0 || p == 2 || p == 4 || p == 5 || p == 8) {
            commonPair();
            if (p == 0 || p == 8) incrementalHeight();
        }
    } else if constexpr (F == MillingLinkFamily::TriangleMeshRough) {
        const int p = TriangleMeshPattern(params);
        if (p == 0) {
            feedDistanceMode();
            commonPair();
        } else if (p == 3 || p == 5 || p == 13 || p == 14) {
            commonPair();
        }
    } else {
        const int m = Method(params);
        links.SetRetractPlaneIncremental(rapid);
        if (m == 1) links.SetAirMoveSafetyDistance(safety);
        if (m == 0) incrementalHeight();
    }

    const auto direction = CustomDirection(g, GetContext());
    links.SetClearanceType(0);
    if (direction) {
        links.SetClearanceAxis(2);
        links.SetConnectToClearanceAlongToolAxisFlag(true);
        SetPlaneCustomDirection(direction->second, direction->first);
    } else {
        links.SetClearanceAxis(3);
    }
    links.SetClearancePlaneHeightDefinition(1);
    // The level used: worked out from the model while it is inherited.
    links.SetClearancePlaneHeight(Length(UsedDoubleValue(GetContext().GetMachining(), g.Z)));
    return *this;
}

template <MillingLinkFamily F>
LinkParametersConverter& LinkParametersConverter::SetLinkHandling(Milling::AuxiliaryTransitionParametersAccessor* group,
                                                                  std::optional<int> passForm,
                                                                  const std::optional<DoubleValue>& gap) {
    Group& g = *group;
    mw5axParams& params = GetMachParam();
    LinkWriter w(g, Links(), static_cast<int>(GetGeoLib().GetUnits()));
    auto adaptiveSettings = [&] { AdaptiveLinkSettings(g, TriangleMesh(params)); };
    // A gap taken from source is the one worked out for it, not the number last stored.
    auto used = [this](const DoubleParameterAccessor& gap) { return UsedDoubleValue(GetContext().GetMachining(), gap); };

    if constexpr (F == MillingLinkFamily::WireframeAndPlunge) {
        const bool adaptive = passForm == Adaptive;
        switch (WireframePattern(params)) {
            case 0:
                w.Small(w.G(), W, kInGroup);
                w.Large(w.G(), W, kOutGroup);
                w.Gap(w.G(), kOutGroupGap);
                w.Small(w.S(), W, kAreaSmall);
                w.Large(w.S(), W, kAreaLarge);
                w.Gap(w.S(), kAreaLargeExtGap);
                break;
            case 1:
                if (adaptive) {
                    adaptiveSettings();
                    w.Large(w.G(), AD, kPlain);
                }
                w.Small(w.S(), WL, kLayer);
                w.Small(w.P(), WA, kArea);
                break;
            case 2:
                w.Small(w.P(), W, kPlain);
                if (MultiCut(params)) {
                    w.Small(w.S(), W, kLayerInGroup);
                    w.Large(w.S(), W, kLayerOutGroup);
                    w.Gap(w.S(), kLayerOutGroupGap);
                    w.Large(w.P(), W, kArea);
                    if (gap) w.Gap(w.P(), *gap);
                } else {
                    w.Small(w.S(), WL, kLayer);
                    w.Large(w.S(), W, kArea);
                    if (gap) w.Gap(w.S(), *gap);
                }
                break;
            case 4:
                if (adaptive) adaptiveSettings();
                w.Small(w.G(), AD, kPlain);
                w.Small(w.P(), WA, kArea);
                break;
            case 5:
                w.Small(w.S(), WL, kLayer);
                w.P().GetSmallMoveHandling().SetAction(5);
                w.Small(w.G(), WA, kArea);
                break;
            case 8:
                w.Small(w.S(), W, kLayerInGroup);
                w.Large(w.S(), W, kLayerOutGroup);
                w.Gap(w.S(), kLayerOutGroupGap);
                w.Small(w.P(), W, kAreaSmall);
                w.Large(w.P(), W, kAreaLarge);
                w.Gap(w.P(), used(g.AreaLargeMinDistanceValue));
                break;
            default:
                break;
        }
    } else if constexpr (F == MillingLinkFamily::TriangleMeshRough) {
        const int p = TriangleMeshPattern(params);
        const int form = passForm.value_or(kNone);
        auto slicesAndPasses = [&] {
            w.Small(w.S(), R, kLayerInGroup);
            w.Large(w.S(), R, kLayerOutGroup);
            w.Gap(w.S(), kLayerOutGroupGap);
            w.Small(w.P(), R, kAreaSmall);
            w.Large(w.P(), R, kAreaLarge);
            w.Gap(w.P(), used(g.AreaLargeMinDistanceValue));
        };
        if ((p == 0 || p == 5) && form == Adaptive) {
            adaptiveSettings();
            w.G().GetSmallMoveHandling().SetAction(0);
            w.Large(w.G(), AD, kPlain);
            if (p == 0) w.Small(w.S(), RS, kLayer);
            w.Small(w.P(), RS, kArea);
        } else if (p == 0 || p == 5) {
            w.Small(w.G(), RI, kInGroup);
            w.Large(w.G(), p == 5 ? RSNext : RS, kOutGroup);
            // The gaps' size only when the rough type set before is 0.
            if (p == 0 && TriangleMesh(params).GetRoughType() == 0) w.Gap(w.G(), kOutGroupGap);
            if (form != Cycloid) {
                if (p == 0) {
                    w.Small(w.S(), RS, kLayer);
                    w.Small(w.P(), RS, kArea);
                } else if (form == Equidistant) {
                    w.Small(w.S(), RS, kArea);
                } else {
                    w.Small(w.P(), RS, kArea);
                }
            }
        } else if (p == 3) {
            w.Small(w.G(), RArc, kInGroup);
            w.Large(w.G(), R, kOutGroup);
            w.Gap(w.G(), kOutGroupGap);
            if (form != Adaptive && form != Cycloid) slicesAndPasses();
        } else if (p == 13 || p == 14) {
            if (form != Adaptive && form != Cycloid) slicesAndPasses();
        }
    } else {
        const int m = Method(params);
        const int p = TriangleMeshPattern(params);
        const bool x = m == 1 && p == 1;
        const bool y = m == 1 && p == 4;
        if (p == 6 || x || y || m == 0) {
            const ActionMap map = C(m);
            w.Small(w.S(), map, kInGroup);
            w.Large(w.S(), map, kOutGroup);
            w.Gap(w.S(), kOutGroupGap);
            auto layers = [&](mwInterlinkHandeler& link) {
                w.Small(link, map, kLayerInGroup);
                w.Large(link, map, kLayerOutGroup);
                w.Gap(link, used(g.LayerOutGroupExtMinDistanceValue));
            };
            if (x) layers(w.G());
            if (m == 0) layers(w.P());
            mwInterlinkHandeler& area = (p == 6 && !MultiPencil(params)) || m == 0 ? w.G() : w.P();
            w.Small(area, map, kAreaSmall);
            w.Large(area, map, kAreaLarge);
            w.Gap(area, used(g.AreaLargeMinDistanceValue));
        }
    }
    return *this;
}

#define KAVRI_MILLING_LINK_FAMILY(F)                                                                                  \
    template LinkParametersConverter& LinkParametersConverter::SetMillingClearance<F>(                                \
        Milling::AuxiliaryMovementLevelParametersAccessor*);                                                          \
    template LinkParametersConverter& LinkParametersConverter::SetLinkHandling<F>(                                    \
        Milling::AuxiliaryTransitionParametersAccessor*, std::optional<int>, const std::optional<DoubleValue>&);
KAVRI_MILLING_LINK_FAMILY(MillingLinkFamily::WireframeAndPlunge)
KAVRI_MILLING_LINK_FAMILY(MillingLinkFamily::TriangleMeshRough)
KAVRI_MILLING_LINK_FAMILY(MillingLinkFamily::ConstantCusp)
#undef KAVRI_MILLING_LINK_FAMILY

}  // namespace Kavri::Cam::MW

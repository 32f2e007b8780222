// The milling leads and ramps: the default lead-in and lead-out, the leads
// of the first entry, the last exit and each kind of link, the ramp into the
// material, the trochoidal entry and exit and the incremental feed planes.
// The three strategy families share the conversion of one lead and differ in
// when each lead slot applies; a slot reads back the action that
// SetLinkHandling gave its move handling.

#include "engine/convert/LinkParametersConverter.h"
#include "engine/convert/MillingLinkSettings.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"

#include "kavri/host/UsedValue.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

#include <cmath>
#include <vector>

namespace Kavri::Cam::MW {
namespace {

using namespace MillingLinks;
using Milling::ExtensionTypes;
using Milling::LeadInActivationTypes;
using Milling::LeadInPriorityTypes;
using Milling::LeadInTypes;
using Milling::LineShapes;
using Group = Milling::AuxiliaryLeadInOutParametersAccessor;
using Lead = Milling::LeadCommonParameters;
using Family = MillingLinkFamily;

double Raw(const DoubleParameterAccessor& member) { return member.GetValue().GetValue(); }
bool Is(const IntParameterAccessor& member, auto value) { return member.GetValue() == static_cast<int>(value); }

// A quotient the kernel cannot take (a zero divisor gives inf or NaN) is
// refused before it reaches the kernel, naming the parameter it was made of.
double Finite(double value, const DoubleParameterAccessor& member, const wchar_t* what) {
    if (std::isfinite(value)) return value;
    throw misc::mwException(misc::mwErrorCodes::InvalidInput, L"{0}: {1}",
                            {member.GetParameterDescriptor()->GetSystemName().str(), what});
}

constexpr const wchar_t* kNoToolDiameter =
    L"a length that is to be taken as a share of the tool diameter, but the machining's tool has no diameter; "
    L"assign a tool to the machining or give the value as a percentage";

// A length as a fraction of the tool diameter, or a percentage as a fraction.
double ToolFraction(const BoolParameterAccessor& isPercent, const DoubleParameterAccessor& percent,
                    const DoubleParameterAccessor& value, const DoubleValue& toolDiameter) {
    if (isPercent.GetValue()) return Raw(percent) / 100.0;
    return Finite(value.GetValueAs(toolDiameter.GetUnit()) / toolDiameter.GetValue(), value, kNoToolDiameter);
}

// The same as a percentage; a percentage given as one is passed as stored.
double ToolShare(const BoolParameterAccessor& isPercent, const DoubleParameterAccessor& percent,
                 const DoubleParameterAccessor& value, const DoubleValue& toolDiameter) {
    if (isPercent.GetValue()) return Raw(percent);
    return Finite(value.GetValueAs(toolDiameter.GetUnit()) / toolDiameter.GetValue() * 100.0, value, kNoToolDiameter);
}

int RampType(int leadInType) {
    switch (static_cast<LeadInTypes>(leadInType)) {
        case LeadInTypes::Auto: return 0;
        case LeadInTypes::Line: return 3;
        case LeadInTypes::Helical: return 1;
        case LeadInTypes::Zigzag: return 2;
        case LeadInTypes::Profile: return 4;
        default: return -1;
    }
}

int FallBackRampType(int priority) {
    switch (static_cast<LeadInPriorityTypes>(priority)) {
        case LeadInPriorityTypes::Line: return 3;
        case LeadInPriorityTypes::Helical: return 1;
        case LeadInPriorityTypes::Zigzag: return 2;
        case LeadInPriorityTypes::Profile: return 4;
        default: return -1;
    }
}

// One lead into kernel lead parameters. The constant-cusp family writes
// fewer fields for lines and profiles and the fillet for arcs.
void ConvertLead(int type, Lead& l, mwLeadParams& p, bool constantCusp, const DoubleValue& toolDiameter,
                 Machining* machining) {
    const auto shape = static_cast<LineShapes>(l.Shape.GetValue());
    const bool reverse = l.Reverse.GetValue();
    switch (static_cast<LeadInTypes>(type)) {
        case LeadInTypes::Line:
            if (shape == LineShapes::Tangential) {
                p.SetType(reverse ? 8 : 6);
            } else if (shape == LineShapes::Slant) {
                p.SetType(20);
                p.SetAngle(InDegrees(l.Angle.GetValue()));
            } else if (shape == LineShapes::Orthogonal) {
                p.SetType(reverse ? 15 : 7);
                p.SetFilletRadius(InMillimetres(l.Fillet.GetValue()));
            }
            if (!constantCusp) {
                p.SetUseWidthLength(true);
                p.SetLength(InMillimetres(l.ArcLength.GetValue()));
            }
            p.SetHeight(InMillimetres(l.Height.GetValue()));
            break;
        case LeadInTypes::Arc:
            if (constantCusp) p.SetFilletRadius(InMillimetres(l.Fillet.GetValue()));
            switch (shape) {
                case LineShapes::Vertical: p.SetType(reverse ? 9 : 3); break;
                case LineShapes::Horizontal: p.SetType(4); break;
                case LineShapes::Tangential: p.SetType(reverse ? 2 : 1); break;
                case LineShapes::Orthogonal: p.SetType(5); break;
                default: break;
            }
            if (!constantCusp) p.SetHeight(InMillimetres(l.Height.GetValue()));
            if (!l.IsArcWidth.GetValue()) {
                p.SetUseWidthLength(false);
                p.SetArcSweep(InDegrees(l.ArcSweep.GetValue()));
                p.SetArcDiaOverToolDia(Raw(l.ArcDiameter));
            } else {
                p.SetUseWidthLength(true);
                p.SetLength(InMillimetres(l.ArcLength.GetValue()));
                p.SetWidth(InMillimetres(l.ArcWidth.GetValue()));
            }
            if (constantCusp) p.SetHeight(InMillimetres(l.Height.GetValue()));
            break;
        case LeadInTypes::Helical: {
            p.SetType(4);
            p.SetUseWidthLength(false);
            const DoubleValue height = l.HelixHeight.GetValue();
            const double pitch = l.HelixPitch.GetValueAs(height.GetUnit());
            p.SetArcSweep(Finite(height.GetValue() * 360.0 / pitch, l.HelixPitch,
                                 L"the helical lead has no pitch, so its sweep cannot be computed; give the helix a "
                                 L"pitch greater than 0"));
            // The helix's diameter as a share of the tool's, whether given as a length or a share.
            p.SetArcDiaOverToolDia(ToolShare(l.IsHelixDiameterPercent, l.HelixDiameterPercent, l.HelixDiameterValue, toolDiameter));
            p.SetHeight(InMillimetres(height));
            break;
        }
        case LeadInTypes::Profile:
            if (shape == LineShapes::Tangential) {
                p.SetType(reverse ? 10 : 12);
                if (!constantCusp) p.SetUseWidthLength(true);
                p.SetLength(InMillimetres(l.ArcLength.GetValue()));
                if (!reverse) p.SetAngle(InDegrees(l.Angle.GetValue()));
                p.SetHeight(InMillimetres(l.Height.GetValue()));
            } else if (shape == LineShapes::Smooth) {
                p.SetType(25);
                mwFadeParams& fade = p.GetFadeParams();
                if (l.IsLengthPercent.GetValue()) {
                    fade.SetLengthDefinition(1);
                    fade.SetLength(Raw(l.LengthPercent));
                } else {
                    fade.SetLengthDefinition(0);
                    fade.SetLength(InMillimetres(l.LengthValue.GetValue()));
                }
                fade.SetContourTrimLengthDefinition(0);
                fade.SetContourTrimLength(InMillimetres(l.Trim.GetValue()));
                fade.SetHeightDefinition(0);
                fade.SetHeight(InMillimetres(l.Height.GetValue()));
                if (constantCusp) p.SetHeight(InMillimetres(l.Height.GetValue()));
            } else if (constantCusp) {
                p.SetHeight(InMillimetres(l.Height.GetValue()));
            }
            break;
        case LeadInTypes::User: {
            p.SetType(11);
            p.SetAutomaticStartHeightFlg(l.IsAutoHeight.GetValue());
            mwAxisDefinition axis(1);
            // The point as the machining uses it: a coordinate taken from its
            // source (the picked point's, an inherited height) is worked out.
            const auto metres = [machining](const DoubleParameterAccessor& c) {
                return UsedDoubleValue(machining, c).GetValueAs(KVUnits::Meter);
            };
            axis.SetBasePointAndDirection(ToMwPoint({metres(l.X), metres(l.Y), metres(l.Z)}), {0, 0, 1});
            p.SetStartAxis(axis);
            break;
        }
        default:  // Auto, Zigzag and Common convert nothing
            break;
    }

    if (!l.IsExtension.GetValue()) return;
    mwLeadExtensionParams& e = p.GetExtension();
    const auto extension = static_cast<ExtensionTypes>(l.ExtensionType.GetValue());
    if (extension == ExtensionTypes::VerticalArc || extension == ExtensionTypes::HorizontalArc) {
        e.SetType(extension == ExtensionTypes::VerticalArc ? 3 : 2);
        if (!l.IsExtensionWidth.GetValue()) {
            e.SetUseWidthLength(false);
            e.SetArcSweep(InDegrees(l.ExtensionArcSweep.GetValue()));
            e.SetArcDiaOverToolDia(Raw(l.ExtensionArcDiameter));
        } else {
            e.SetUseWidthLength(true);
            e.SetLength(InMillimetres(l.ExtensionLength.GetValue()));
            e.SetWidth(InMillimetres(l.ExtensionWidth.GetValue()));
        }
        e.SetFlipArcFlg(l.ExtensionFlip.GetValue());
    } else if (extension == ExtensionTypes::TangentialLine || extension == ExtensionTypes::OrthogonalLine) {
        e.SetType(extension == ExtensionTypes::TangentialLine ? 1 : 4);
        e.SetLength(InMillimetres(l.ExtensionLength.GetValue()));
    }
}

// The members of one lead slot row: enable, type and lead description, for
// the lead-in and the mirrored lead-out.
struct SlotMembers {
    BoolParameterAccessor Group::*isIn;
    IntParameterAccessor Group::*typeIn;
    AggregateParameterAccessorT<Milling::LeadInCommonParametersParametersAccessor> Group::*leadIn;
    BoolParameterAccessor Group::*isOut;
    IntParameterAccessor Group::*typeOut;
    AggregateParameterAccessorT<Milling::LeadOutCommonParametersParametersAccessor> Group::*leadOut;
};
#define KAVRI_SLOT(In, Out) \
    SlotMembers { &Group::Is##In, &Group::In##Type, &Group::In, &Group::Is##Out, &Group::Out##Type, &Group::Out }
const SlotMembers kFirst = KAVRI_SLOT(FirstLeadIn, LastLeadOut);
const SlotMembers kWithinGroup = KAVRI_SLOT(WithinGroupLeadIn, WithinGroupLeadOut);
const SlotMembers kBetweenGroups = KAVRI_SLOT(BetweenGroupsLeadIn, BetweenGroupsLeadOut);
const SlotMembers kBetweenLayers = KAVRI_SLOT(BetweenLayersLeadIn, BetweenLayersLeadOut);
const SlotMembers kBetweenLayersGroup = KAVRI_SLOT(BetweenLayersGroupLeadIn, BetweenLayersGroupLeadOut);
const SlotMembers kSmallArea = KAVRI_SLOT(SmallAreaLeadIn, SmallAreaLeadOut);
const SlotMembers kLargeArea = KAVRI_SLOT(LargeAreaLeadIn, LargeAreaLeadOut);
#undef KAVRI_SLOT

// Which controller a slot writes: the first entry (or last exit for the
// lead-out) or one move handling of a link.
enum class Target { FirstOrLast, Gs, Gl, Ss, Sl, Ps, Pl };

struct SlotRow {
    SlotMembers members;
    Target target;
    bool appliesIn;
    bool appliesOut;
};

// The slots and the leads they hand on for conversion, for one call.
class LeadSlots {
public:
    LeadSlots(Group& g, mwLinkParams& links, bool constantCusp, const DoubleValue& toolDiameter, Machining* machining)
        : g_(g), links_(links), constantCusp_(constantCusp), toolDiameter_(toolDiameter), machining_(machining) {}

    mwMoveHandling& Handling(Target t) {
        switch (t) {
            case Target::Gs: return links_.GetGapsAlongCut().GetSmallMoveHandling();
            case Target::Gl: return links_.GetGapsAlongCut().GetLargeMoveHandling();
            case Target::Ss: return links_.GetLinkBetweenSlices().GetSmallMoveHandling();
            case Target::Sl: return links_.GetLinkBetweenSlices().GetLargeMoveHandling();
            case Target::Ps: return links_.GetLinkBetweenPasses().GetSmallMoveHandling();
            case Target::Pl: default: return links_.GetLinkBetweenPasses().GetLargeMoveHandling();
        }
    }
    // The move handling's action is neither 9 nor 3.
    bool Free(Target t) {
        const int action = Handling(t).GetAction();
        return action != 9 && action != 3;
    }
    bool Not3(Target t) { return Handling(t).GetAction() != 3; }

    void AddDefaults() {
        ins_.push_back({g_.LeadInCommonType.GetValue(), g_.LeadInCommon.Get(), &links_.GetLeadInDefaultParams()});
        outs_.push_back({g_.LeadOutCommonType.GetValue(), g_.LeadOutCommon.Get(), &links_.GetLeadOutDefaultParams()});
    }

    // Lead-ins of every row first, then the lead-outs.
    void Apply(const std::vector<SlotRow>& rows) {
        for (const SlotRow& row : rows)
            if (row.appliesIn)
                Slot(g_.*row.members.isIn, g_.*row.members.typeIn, *(g_.*row.members.leadIn).Get(),
                     row.target == Target::FirstOrLast ? links_.GetFirstEntry().GetLeadInController()
                                                       : Handling(row.target).GetLeadInController(),
                     ins_);
        for (const SlotRow& row : rows)
            if (row.appliesOut)
                Slot(g_.*row.members.isOut, g_.*row.members.typeOut, *(g_.*row.members.leadOut).Get(),
                     row.target == Target::FirstOrLast ? links_.GetLastExit().GetLeadOutController()
                                                       : Handling(row.target).GetLeadOutController(),
                     outs_);
    }

    void Convert() {
        for (const std::vector<ToConvert>* list : {&ins_, &outs_})
            for (const ToConvert& lead : *list)
                ConvertLead(lead.type, *lead.lead, *lead.target, constantCusp_, toolDiameter_, machining_);
    }

private:
    struct ToConvert {
        int type;
        Lead* lead;
        mwLeadParams* target;
    };

    void Slot(const BoolParameterAccessor& enable, const IntParameterAccessor& typeMember, Lead& lead,
              mwLeadController& controller, std::vector<ToConvert>& list) {
        const bool enabled = enable.GetValue();
        controller.SetUseFlg(enabled);
        if (!enabled) return;
        const int type = typeMember.GetValue();
        const bool common = type == static_cast<int>(LeadInTypes::Common);
        controller.SetUseDefaultFlg(common);
        if (!common) list.push_back({type, &lead, &controller.GetLeadParams()});
    }

    Group& g_;
    mwLinkParams& links_;
    bool constantCusp_;
    DoubleValue toolDiameter_;
    Machining* machining_;
    std::vector<ToConvert> ins_;
    std::vector<ToConvert> outs_;
};

std::vector<SlotRow> WireframeRows(LeadSlots& s, int p, bool multiCut) {
    using T = Target;
    const bool notZeroOrFour = p != 0 && p != 4;
    return {
        {kFirst, T::FirstOrLast, p != 0, p != 0},
        {kWithinGroup, T::Gs, p == 4 && s.Free(T::Gs), p == 4 && s.Free(T::Gs)},
        {kWithinGroup, T::Ps, p == 2 && s.Free(T::Ps), p == 2 && s.Free(T::Ps)},
        {kBetweenLayers, T::Ss, notZeroOrFour && s.Free(T::Ss), notZeroOrFour && s.Free(T::Ss)},
        {kBetweenLayersGroup, T::Sl, notZeroOrFour && !(p == 2 && !multiCut) && s.Free(T::Sl),
         notZeroOrFour && !(p == 2 && !multiCut) && s.Free(T::Sl)},
        {kSmallArea, T::Ps, (p == 4 || p == 8) && s.Free(T::Ps), (p == 4 || p == 8) && s.Free(T::Ps)},
        {kSmallArea, T::Pl, p == 2 && multiCut && s.Free(T::Pl), p == 2 && multiCut && s.Free(T::Pl)},
        {kSmallArea, T::Sl, p == 2 && !multiCut && s.Free(T::Sl), p == 2 && !multiCut && s.Free(T::Sl)},
        {kLargeArea, T::Pl, p == 8 && s.Free(T::Pl), p == 8 && s.Free(T::Pl)},
    };
}

std::vector<SlotRow> RoughRows(LeadSlots& s, int p, std::optional<int> passForm) {
    using T = Target;
    const bool a = p == 3, b = p == 5, c = p == 13 || p == 14;
    const bool ac = a || c;
    const bool equidistant = passForm == Equidistant;
    // Rows 6 to 11 test the slices' large move handling whichever controller they write.
    const bool slFree = s.Free(T::Sl), slNot3 = s.Not3(T::Sl);
    return {
        {kFirst, T::FirstOrLast, true, true},
        {kWithinGroup, T::Gs, b, b},
        {kBetweenGroups, T::Gl, b, b},
        {kWithinGroup, T::Gs, a, a},
        {kBetweenGroups, T::Gl, a, a},
        {kBetweenLayers, T::Ss, ac && slFree, ac && slNot3},
        {kBetweenLayersGroup, T::Sl, ac && slNot3, ac && slFree},
        {kSmallArea, T::Ss, b && equidistant, b && equidistant},
        {kSmallArea, T::Ps, b && !equidistant, b && !equidistant},
        {kSmallArea, T::Ps, ac && slFree, ac && slFree},
        {kLargeArea, T::Pl, ac && slFree, ac && slFree},
    };
}

std::vector<SlotRow> ConstantCuspRows(LeadSlots& s, int m, int p, bool multiPencil) {
    using T = Target;
    const bool x = m == 1 && p == 1, y = m == 1 && p == 4;
    const bool any = x || y || p == 6 || m == 0;
    const bool areaInG = (p == 6 && !multiPencil) || m == 0;
    const bool areaInP = (p == 6 && multiPencil) || x || y;
    auto row = [&s](const SlotMembers& members, T target, bool condition) {
        const bool applies = condition && s.Free(target);
        return SlotRow{members, target, applies, applies};
    };
    return {
        {kFirst, T::FirstOrLast, true, true},
        row(kWithinGroup, T::Ss, any),
        row(kBetweenGroups, T::Sl, any),
        row(kBetweenLayers, T::Gs, x),
        row(kBetweenLayers, T::Ps, m == 0),
        row(kBetweenLayersGroup, T::Gl, x),
        row(kBetweenLayersGroup, T::Pl, m == 0),
        row(kSmallArea, T::Gs, areaInG),
        row(kSmallArea, T::Ps, areaInP),
        row(kLargeArea, T::Gl, areaInG),
        row(kLargeArea, T::Pl, areaInP),
    };
}

}  // namespace

template <MillingLinkFamily F>
LinkParametersConverter& LinkParametersConverter::SetMillingLinks(Milling::AuxiliaryLeadInOutParametersAccessor* group,
                                                                  const DoubleValue& toolDiameter,
                                                                  std::optional<int> passForm) {
    Group& g = *group;
    mw5axParams& params = GetMachParam();
    mwLinkParams& links = Links();
    mwTriangleMeshBasedTpCalcParams& tm = TriangleMesh(params);
    const bool cycloid = passForm == Cycloid;
    const bool adaptive = passForm == Adaptive;
    const int p = F == Family::WireframeAndPlunge ? WireframePattern(params) : TriangleMeshPattern(params);

    auto exitFeedPlane = [&](const DoubleParameterAccessor& member) {
        const DoubleValue value = member.GetValue();
        links.SetRetractFeedPlaneIncremental(Length(value));
        links.SetUserDefinedExitFeedDistanceFlg(!value.IsFromSource());
    };

    auto rampBranch = [&] {
        const int t = g.LeadInType.GetValue();
        const auto type = static_cast<LeadInTypes>(t);
        links.SetApproachFeedPlaneIncremental(Length(g.LeadInHeight.GetValue()));
        if (!cycloid && RampType(t) >= 0) tm.SetRampType(RampType(t));
        if (type == LeadInTypes::Auto && !cycloid) {
            std::vector<mwTriangleMeshBasedTpCalcParams::RampParams> sequence;
            for (int i = 0; i < g.LeadInTypePriorities.GetCount(); ++i) {
                auto& entry = sequence.emplace_back();
                if (const auto item = g.LeadInTypePriorities.GetAt(i))
                    if (const int rampType = FallBackRampType(item->Type.GetValue()); rampType >= 0)
                        entry.SetType(rampType);
            }
            tm.SetRampFallBackSequence(sequence);
        }
        const bool byAngle = !((type == LeadInTypes::Line && adaptive) ||
                               (g.LeadInIsPitch.GetValue() && type == LeadInTypes::Helical));
        if (!cycloid) {
            if (byAngle) {
                tm.SetRampMode(0);
                tm.SetRampAngle(Angle(g.LeadInAngle.GetValue()));
            } else {
                tm.SetRampMode(1);
                tm.SetRampPitch(Length(g.LeadInPitch.GetValue()));
            }
        }
        if (type == LeadInTypes::Helical && !cycloid) {
            if (!adaptive) tm.SetConeAngle(Angle(g.LeadInConeAngle.GetValue()));
            tm.SetRampLengthPercent(
                ToolShare(g.IsLeadInMaxDiameterPercent, g.LeadInMaxDiameterPercent, g.LeadInMaxDiameterValue, toolDiameter));
            tm.SetUseMinRampDiameterFlg(true);
            tm.SetMinRampDiameterPercent(
                ToolShare(g.IsLeadInMinDiameterPercent, g.LeadInMinDiameterPercent, g.LeadInMinDiameterValue, toolDiameter));
        }
        if (type == LeadInTypes::Zigzag && !cycloid) {
            tm.SetRampLengthPercent(
                ToolShare(g.IsLeadInMaxLengthPercent, g.LeadInMaxLengthPercent, g.LeadInMaxLengthValue, toolDiameter));
            tm.SetUseMinRampDiameterFlg(true);
            tm.SetMinRampDiameterPercent(
                ToolShare(g.IsLeadInMinLengthPercent, g.LeadInMinLengthPercent, g.LeadInMinLengthValue, toolDiameter));
        }
        if (type == LeadInTypes::Profile && !cycloid)
            tm.SetRampLengthPercent(ToolShare(g.IsLeadInWidthPercent, g.LeadInWidthPercent, g.LeadInWidthValue, toolDiameter));

        const bool trochoidal = F == Family::TriangleMeshRough && p == 12;
        if (trochoidal) {
            mwTrochoidalEntryExitParams& entry = tm.GetTrochoidalPatternParams().GetEntry();
            entry.SetExtensionFactor(
                ToolFraction(g.IsLeadInLengthPercent, g.LeadInLengthPercent, g.LeadInLengthValue, toolDiameter));
            entry.SetArcRadiusFactor(
                ToolFraction(g.IsLeadInArcRadiusPercent, g.LeadInArcRadiusPercent, g.LeadInArcRadiusValue, toolDiameter));
            entry.SetArcSweepAngle(Angle(g.LeadInArcSweep.GetValue()));
        }

        const bool wireframe = F == Family::WireframeAndPlunge;
        for (int i = 0; i < g.LeadInActivations.GetCount(); ++i) {
            const auto item = g.LeadInActivations.GetAt(i);
            if (!item) continue;
            const bool status = item->Status.GetValue();
            switch (static_cast<LeadInActivationTypes>(item->Type.GetValue())) {
                case LeadInActivationTypes::FirstEntry:
                    links.GetFirstEntry().GetLeadInController().SetUseFlg(status);
                    break;
                case LeadInActivationTypes::WithinGroup:
                    if (!(wireframe && cycloid))
                        links.GetGapsAlongCut().GetSmallMoveHandling().GetLeadInController().SetUseFlg(status && !adaptive);
                    break;
                case LeadInActivationTypes::BetweenGroups:
                    if (!(wireframe && cycloid))
                        links.GetGapsAlongCut().GetLargeMoveHandling().GetLeadInController().SetUseFlg(status);
                    break;
                case LeadInActivationTypes::BetweenLayers:
                    links.GetLinkBetweenSlices().GetSmallMoveHandling().GetLeadInController().SetUseFlg(status);
                    break;
                case LeadInActivationTypes::BetweenAreas:
                    (wireframe && cycloid ? links.GetGapsAlongCut() : links.GetLinkBetweenPasses())
                        .GetSmallMoveHandling()
                        .GetLeadInController()
                        .SetUseFlg(status);
                    break;
                default:
                    break;
            }
        }

        exitFeedPlane(g.LeadOutHeight);
        if (trochoidal) {
            mwTrochoidalEntryExitParams& exit = tm.GetTrochoidalPatternParams().GetExit();
            exit.SetExtensionFactor(
                ToolFraction(g.IsLeadOutLengthPercent, g.LeadOutLengthPercent, g.LeadOutLengthValue, toolDiameter));
            exit.SetArcRadiusFactor(ToolFraction(g.IsLeadOutArcRadiusPercent, g.LeadOutArcRadiusPercent,
                                                 g.LeadOutArcRadiusValue, toolDiameter));
            exit.SetArcSweepAngle(Angle(g.LeadOutArcSweep.GetValue()));
        }
    };

    auto leadsBranch = [&](bool feedPlanes) {
        if (feedPlanes) {
            links.SetApproachFeedPlaneIncremental(Length(g.LeadInFeed.GetValue()));
            exitFeedPlane(g.LeadOutFeed);
            links.GetFirstEntry().GetLeadInController().SetUseFlg(true);
        }
        LeadSlots slots(g, links, F == Family::ConstantCusp, toolDiameter, GetContext().GetMachining());
        if (F != Family::WireframeAndPlunge || p != 0) slots.AddDefaults();
        if constexpr (F == Family::WireframeAndPlunge)
            slots.Apply(WireframeRows(slots, p, MultiCut(params)));
        else if constexpr (F == Family::TriangleMeshRough)
            slots.Apply(RoughRows(slots, p, passForm));
        else
            slots.Apply(ConstantCuspRows(slots, Method(params), p, MultiPencil(params)));
        slots.Convert();
    };

    // Adaptive clearing enters by the ramp's helix, or else by the first
    // entry's lead-in when that is a helix: the first lead-in goes along.
    auto firstLeadIn = [&] {
        LeadSlots slots(g, links, false, toolDiameter, GetContext().GetMachining());
        slots.AddDefaults();
        slots.Apply({{kFirst, Target::FirstOrLast, true, false}});
        slots.Convert();
    };
    if constexpr (F == Family::WireframeAndPlunge) {
        if (p == 1 || p == 5)
            rampBranch();
        else
            leadsBranch(true);
        if (p == 1 && adaptive) firstLeadIn();
    } else if constexpr (F == Family::TriangleMeshRough) {
        if (p == 0 || p == 12) rampBranch();
        if (p != 0 && !cycloid) leadsBranch(true);
        if (p == 0 && adaptive) firstLeadIn();
    } else {
        links.SetApproachFeedPlaneIncremental(Length(g.LeadInHeight.GetValue()));
        exitFeedPlane(g.LeadOutHeight);
        leadsBranch(false);
    }
    return *this;
}

template LinkParametersConverter& LinkParametersConverter::SetMillingLinks<MillingLinkFamily::WireframeAndPlunge>(
    Milling::AuxiliaryLeadInOutParametersAccessor*, const DoubleValue&, std::optional<int>);
template LinkParametersConverter& LinkParametersConverter::SetMillingLinks<MillingLinkFamily::TriangleMeshRough>(
    Milling::AuxiliaryLeadInOutParametersAccessor*, const DoubleValue&, std::optional<int>);
template LinkParametersConverter& LinkParametersConverter::SetMillingLinks<MillingLinkFamily::ConstantCusp>(
    Milling::AuxiliaryLeadInOutParametersAccessor*, const DoubleValue&, std::optional<int>);

}  // namespace Kavri::Cam::MW

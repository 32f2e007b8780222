#pragma once
// Which lead situations of the milling lead group a strategy's conversion
// writes for the kernel under the machining's current values: a situation it
// does not write (its switch, type and shape) is out of use, whatever it holds.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"

#include <optional>

namespace Kavri::Cam::MW::Milling {

struct LeadSituationsWritten {
    bool common = false;  // the common lead-in and lead-out
    bool first = false, last = false;
    bool withinGroup = false, betweenGroups = false;
    bool betweenLayers = false, betweenLayersGroup = false;
    bool smallArea = false, largeArea = false;
};

// False for a member of a situation the conversion does not write; nothing
// for a written one and for any other parameter.
inline std::optional<bool> LeadSituationUsed(AuxiliaryLeadInOutParametersAccessor& g, const BaseParameterAccessor& parameter,
                                             const LeadSituationsWritten& w) {
    struct Row {
        bool written;
        const BoolParameterAccessor* is;
        const IntParameterAccessor* type;
        const LeadCommonParameters* lead;
        const BoolParameterAccessor* inheritedZ = nullptr;
    };
    const Row rows[] = {
        {w.common, nullptr, &g.LeadInCommonType, g.LeadInCommon.Get()},
        {w.common, nullptr, &g.LeadOutCommonType, g.LeadOutCommon.Get()},
        {w.first, &g.IsFirstLeadIn, &g.FirstLeadInType, g.FirstLeadIn.Get(), &g.FirstLeadInInheritedZ},
        {w.last, &g.IsLastLeadOut, &g.LastLeadOutType, g.LastLeadOut.Get(), &g.LastLeadOutInheritedZ},
        {w.withinGroup, &g.IsWithinGroupLeadIn, &g.WithinGroupLeadInType, g.WithinGroupLeadIn.Get()},
        {w.withinGroup, &g.IsWithinGroupLeadOut, &g.WithinGroupLeadOutType, g.WithinGroupLeadOut.Get()},
        {w.betweenGroups, &g.IsBetweenGroupsLeadIn, &g.BetweenGroupsLeadInType, g.BetweenGroupsLeadIn.Get()},
        {w.betweenGroups, &g.IsBetweenGroupsLeadOut, &g.BetweenGroupsLeadOutType, g.BetweenGroupsLeadOut.Get()},
        {w.betweenLayers, &g.IsBetweenLayersLeadIn, &g.BetweenLayersLeadInType, g.BetweenLayersLeadIn.Get()},
        {w.betweenLayers, &g.IsBetweenLayersLeadOut, &g.BetweenLayersLeadOutType, g.BetweenLayersLeadOut.Get()},
        {w.betweenLayersGroup, &g.IsBetweenLayersGroupLeadIn, &g.BetweenLayersGroupLeadInType,
         g.BetweenLayersGroupLeadIn.Get()},
        {w.betweenLayersGroup, &g.IsBetweenLayersGroupLeadOut, &g.BetweenLayersGroupLeadOutType,
         g.BetweenLayersGroupLeadOut.Get()},
        {w.smallArea, &g.IsSmallAreaLeadIn, &g.SmallAreaLeadInType, g.SmallAreaLeadIn.Get()},
        {w.smallArea, &g.IsSmallAreaLeadOut, &g.SmallAreaLeadOutType, g.SmallAreaLeadOut.Get()},
        {w.largeArea, &g.IsLargeAreaLeadIn, &g.LargeAreaLeadInType, g.LargeAreaLeadIn.Get()},
        {w.largeArea, &g.IsLargeAreaLeadOut, &g.LargeAreaLeadOutType, g.LargeAreaLeadOut.Get()},
    };
    for (const Row& row : rows) {
        // The inherited height places a lead of the user's point alone.
        if (row.inheritedZ && IsSameParameter(parameter, *row.inheritedZ)) {
            const bool used = row.written && row.is->GetValue() && row.type->GetValue() == static_cast<int>(LeadInTypes::User);
            return used ? std::nullopt : std::optional<bool>(false);
        }
        const bool member = (row.is && IsSameParameter(parameter, *row.is)) || IsSameParameter(parameter, *row.type) ||
                            (row.inheritedZ && IsSameParameter(parameter, *row.inheritedZ)) ||
                            (row.lead && parameter.GetParameters() == row.lead->m_parameters);
        if (member) return row.written ? std::nullopt : std::optional<bool>(false);
    }
    return std::nullopt;
}

// What a strategy's conversion takes of the lead group under the machining's
// current values: the ramp into the material (with the pass form it reads,
// and the rough's trochoidal entry and exit), the lead slots, the feed
// heights of the leads, and the ramp's heights.
struct LeadGroupTaken {
    bool ramp = false;
    bool cycloid = false, adaptive = false;
    bool trochoidal = false;
    bool leads = false;        // the lead slots, whose heights default to the feed heights
    bool feedPlanes = false;   // LeadInFeed and LeadOutFeed as the approach and retract feed heights
    bool rampHeights = false;  // LeadInHeight and LeadOutHeight as those heights
    bool firstLeadIn = false;  // the first entry's lead-in alone (adaptive passes)
};

// False for a member of the lead group's ramp and heights that the
// conversion does not take: the ramp's members where no ramp is taken, and of
// a ramp only those its type reads (an angle or a pitch, the helix's cone and
// diameters, the zig-zag's lengths, the profile's width, the trochoidal entry
// and exit), each bound given as a length or a share by its switch; the
// heights the branch taken does not send. Nothing otherwise.
inline std::optional<bool> RampMemberUsed(AuxiliaryLeadInOutParametersAccessor& g, const BaseParameterAccessor& parameter,
                                          const LeadGroupTaken& taken) {
    const auto is = [&parameter](const auto&... candidates) { return IsAnyOfParameters(parameter, candidates...); };
    const auto answer = [](bool used) { return used ? std::nullopt : std::optional<bool>(false); };
    if (is(g.LeadInHeight, g.LeadOutHeight)) return answer(taken.rampHeights);
    if (is(g.LeadInFeed)) return answer(taken.feedPlanes || taken.leads || taken.firstLeadIn);
    if (is(g.LeadOutFeed)) return answer(taken.feedPlanes || taken.leads);

    const int type = g.LeadInType.GetValue();
    const auto typed = [&](LeadInTypes t) { return taken.ramp && !taken.cycloid && type == static_cast<int>(t); };
    const bool helical = typed(LeadInTypes::Helical);
    const bool byAngle = !((type == static_cast<int>(LeadInTypes::Line) && taken.adaptive) ||
                           (g.LeadInIsPitch.GetValue() && type == static_cast<int>(LeadInTypes::Helical)));
    // A bound given as a share or as a length: the switch, and the one of the two it picks.
    const auto bound = [&](bool used, const BoolParameterAccessor& isPercent, const DoubleParameterAccessor& percent,
                           const DoubleParameterAccessor& value) -> std::optional<std::optional<bool>> {
        if (is(isPercent)) return answer(used);
        if (is(percent)) return answer(used && isPercent.GetValue());
        if (is(value)) return answer(used && !isPercent.GetValue());
        return std::nullopt;
    };
    const bool zigzag = typed(LeadInTypes::Zigzag), profile = typed(LeadInTypes::Profile);
    for (const auto& member :
         {bound(helical, g.IsLeadInMaxDiameterPercent, g.LeadInMaxDiameterPercent, g.LeadInMaxDiameterValue),
          bound(helical, g.IsLeadInMinDiameterPercent, g.LeadInMinDiameterPercent, g.LeadInMinDiameterValue),
          bound(zigzag, g.IsLeadInMaxLengthPercent, g.LeadInMaxLengthPercent, g.LeadInMaxLengthValue),
          bound(zigzag, g.IsLeadInMinLengthPercent, g.LeadInMinLengthPercent, g.LeadInMinLengthValue),
          bound(profile, g.IsLeadInWidthPercent, g.LeadInWidthPercent, g.LeadInWidthValue),
          bound(taken.ramp && taken.trochoidal, g.IsLeadInLengthPercent, g.LeadInLengthPercent, g.LeadInLengthValue),
          bound(taken.ramp && taken.trochoidal, g.IsLeadInArcRadiusPercent, g.LeadInArcRadiusPercent,
                g.LeadInArcRadiusValue),
          bound(taken.ramp && taken.trochoidal, g.IsLeadOutLengthPercent, g.LeadOutLengthPercent, g.LeadOutLengthValue),
          bound(taken.ramp && taken.trochoidal, g.IsLeadOutArcRadiusPercent, g.LeadOutArcRadiusPercent,
                g.LeadOutArcRadiusValue)})
        if (member) return *member;
    if (is(g.LeadInArcSweep, g.LeadOutArcSweep)) return answer(taken.ramp && taken.trochoidal);
    if (is(g.LeadInType)) return answer(taken.ramp && !taken.cycloid);
    if (is(g.LeadInTypePriorities)) return answer(typed(LeadInTypes::Auto));
    if (is(g.LeadInIsPitch)) return answer(helical);
    if (is(g.LeadInAngle)) return answer(taken.ramp && !taken.cycloid && byAngle);
    if (is(g.LeadInPitch)) return answer(taken.ramp && !taken.cycloid && !byAngle);
    if (is(g.LeadInConeAngle)) return answer(helical && !taken.adaptive);
    if (is(g.LeadInActivations)) return answer(taken.ramp);
    return std::nullopt;
}

}  // namespace Kavri::Cam::MW::Milling

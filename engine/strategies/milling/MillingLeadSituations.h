#pragma once
// Which lead situations of the milling lead group a strategy's conversion
// writes for the kernel under the machining's current values: a situation it
// does not write (its switch, type and shape) is out of use, whatever it holds.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"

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

// False for a member of the ramp (the lead-in's type, bounds, priorities and
// activations, the trochoidal lead-out) where the conversion takes no ramp;
// nothing otherwise.
inline std::optional<bool> RampMemberUsed(AuxiliaryLeadInOutParametersAccessor& g, const BaseParameterAccessor& parameter,
                                          bool rampWritten) {
    if (rampWritten) return std::nullopt;
    const bool ramp = IsAnyOfParameters(
        parameter, g.LeadInType, g.LeadInTypePriorities, g.LeadInIsPitch, g.LeadInAngle, g.LeadInPitch, g.LeadInConeAngle,
        g.LeadInMaxDiameterValue, g.LeadInMaxDiameterPercent, g.IsLeadInMaxDiameterPercent, g.LeadInMinDiameterValue,
        g.LeadInMinDiameterPercent, g.IsLeadInMinDiameterPercent, g.LeadInMaxLengthValue, g.LeadInMaxLengthPercent,
        g.IsLeadInMaxLengthPercent, g.LeadInMinLengthValue, g.LeadInMinLengthPercent, g.IsLeadInMinLengthPercent,
        g.LeadInWidthValue, g.LeadInWidthPercent, g.IsLeadInWidthPercent, g.LeadInLengthValue, g.LeadInLengthPercent,
        g.IsLeadInLengthPercent, g.LeadInArcRadiusValue, g.LeadInArcRadiusPercent, g.IsLeadInArcRadiusPercent,
        g.LeadInArcSweep, g.LeadInActivations, g.LeadOutLengthValue, g.LeadOutLengthPercent, g.IsLeadOutLengthPercent,
        g.LeadOutArcRadiusValue, g.LeadOutArcRadiusPercent, g.IsLeadOutArcRadiusPercent, g.LeadOutArcSweep);
    return ramp ? std::optional<bool>(false) : std::nullopt;
}

}  // namespace Kavri::Cam::MW::Milling

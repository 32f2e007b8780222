#pragma once
// Which members of the milling transition group a conversion sends to the
// kernel's links at its pattern: the transition and movement pairs, the gap
// triples and the single gaps of the links it writes. The others reach no path.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"

#include <optional>

namespace Kavri::Cam::MW::Milling {

struct TransitionMembersSent {
    // Transition and movement pairs.
    bool plain = false, inGroup = false, outGroup = false, layer = false, layerInGroup = false,
         layerOutGroup = false, area = false, areaSmall = false, areaLarge = false;
    // Gap triples (mode, percent, value) and single gaps.
    bool outGroupGap = false, layerOutGroupGap = false, areaLargeExtGap = false;
    bool areaLargeGap = false;  // AreaLargeMinDistanceValue
};

// Of a sent pair, the movement type counts on the work plane alone (the other
// transition types take one action each); of a sent triple, the mode and the
// member it picks. False for a member not sent; nothing for a sent one and for
// a parameter of another group.
inline std::optional<bool> TransitionMemberUsed(AuxiliaryTransitionParametersAccessor& t,
                                                const BaseParameterAccessor& parameter,
                                                const TransitionMembersSent& sent) {
    if (!t.m_parameters || parameter.GetParameters() != t.m_parameters) return std::nullopt;
    const auto answer = [](bool used) { return used ? std::nullopt : std::optional<bool>(false); };
    constexpr int kWorkPlane = 2, kToolDiameterPercent = 0;
    struct Pair {
        bool sent;
        const IntParameterAccessor& transition;
        const IntParameterAccessor& movement;
    };
    const Pair pairs[] = {
        {sent.plain, t.TransitionType, t.MovementType},
        {sent.inGroup, t.InGroupTransitionType, t.InGroupMovementType},
        {sent.outGroup, t.OutGroupTransitionType, t.OutGroupMovementType},
        {sent.layer, t.LayerTransitionType, t.LayerMovementType},
        {sent.layerInGroup, t.LayerInGroupTransitionType, t.LayerInGroupMovementType},
        {sent.layerOutGroup, t.LayerOutGroupTransitionType, t.LayerOutGroupMovementType},
        {sent.area, t.AreaTransitionType, t.AreaMovementType},
        {sent.areaSmall, t.AreaSmallTransitionType, t.AreaSmallMovementType},
        {sent.areaLarge, t.AreaLargeTransitionType, t.AreaLargeMovementType},
    };
    for (const Pair& pair : pairs) {
        if (IsSameParameter(parameter, pair.transition)) return answer(pair.sent);
        if (IsSameParameter(parameter, pair.movement)) return answer(pair.sent && pair.transition.GetValue() == kWorkPlane);
    }
    struct Triple {
        bool sent;
        const IntParameterAccessor& mode;
        const DoubleParameterAccessor& percent;
        const DoubleParameterAccessor& value;
    };
    const Triple triples[] = {
        {sent.outGroupGap, t.OutGroupMinDistanceParams, t.OutGroupMinDistancePercent, t.OutGroupMinDistanceValue},
        {sent.layerOutGroupGap, t.LayerOutGroupMinDistanceParams, t.LayerOutGroupMinDistancePercent,
         t.LayerOutGroupMinDistanceValue},
        {sent.areaLargeExtGap, t.AreaLargeExtMinDistanceParams, t.AreaLargeExtMinDistancePercent,
         t.AreaLargeExtMinDistanceValue},
    };
    for (const Triple& triple : triples) {
        const bool byPercent = triple.mode.GetValue() == kToolDiameterPercent;
        if (IsSameParameter(parameter, triple.mode)) return answer(triple.sent);
        if (IsSameParameter(parameter, triple.percent)) return answer(triple.sent && byPercent);
        if (IsSameParameter(parameter, triple.value)) return answer(triple.sent && !byPercent);
    }
    if (IsSameParameter(parameter, t.AreaLargeMinDistanceValue)) return answer(sent.areaLargeGap);
    // The adaptive links and the other single gaps: no such link is written here.
    return false;
}

}  // namespace Kavri::Cam::MW::Milling

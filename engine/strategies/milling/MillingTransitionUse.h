#pragma once
// Which members of a milling machining's transition group its link handling
// sends in the machining's state. A transition type is sent with the pair it
// heads; its movement type only while the transition type is the work plane,
// the one kind whose action follows the movement. A gap given by mode,
// percent and value sends the mode and the one of the other two the mode
// picks.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace Kavri::Cam::MW::Milling {

struct SentTransitionPair {
    const IntParameterAccessor* transition;
    const IntParameterAccessor* movement;
    bool movementRead = true;  // false where the action map takes the work plane whatever the movement
};

struct SentTransitionGap {
    const IntParameterAccessor* mode;
    const DoubleParameterAccessor* percent;
    const DoubleParameterAccessor* value;
};

namespace Detail {
template <class Pairs, class Gaps, class Values>
std::optional<bool> TransitionMemberSentIn(AuxiliaryTransitionParametersAccessor& t, const BaseParameterAccessor& parameter,
                                           const Pairs& pairs, const Gaps& gaps, const Values& values) {
    if (!t.m_parameters || parameter.GetParameters() != t.m_parameters) return std::nullopt;
    constexpr int kWorkPlane = static_cast<int>(Enums::EntryExitType::WorkPlane);
    for (const SentTransitionPair& pair : pairs) {
        if (IsSameParameter(parameter, *pair.transition)) return true;
        if (IsSameParameter(parameter, *pair.movement))
            return pair.movementRead && pair.transition->GetValue() == kWorkPlane;
    }
    for (const SentTransitionGap& gap : gaps) {
        const bool byPercent = gap.mode->GetValue() == 0;
        if (IsSameParameter(parameter, *gap.mode)) return true;
        if (IsSameParameter(parameter, *gap.percent)) return byPercent;
        if (IsSameParameter(parameter, *gap.value)) return !byPercent;
    }
    for (const BaseParameterAccessor* value : values)
        if (IsSameParameter(parameter, *value)) return true;
    return false;
}
}  // namespace Detail

// Nothing for a parameter of another group; else whether one of the pairs,
// gaps or single values sent names it.
inline std::optional<bool> TransitionMemberSent(AuxiliaryTransitionParametersAccessor& t,
                                                const BaseParameterAccessor& parameter,
                                                std::initializer_list<SentTransitionPair> pairs,
                                                std::initializer_list<SentTransitionGap> gaps,
                                                std::initializer_list<const BaseParameterAccessor*> values) {
    return Detail::TransitionMemberSentIn(t, parameter, pairs, gaps, values);
}

// The links a conversion writes at its pattern, by kind: the transition and
// movement pairs, the gap triples and the single gaps.
struct TransitionMembersSent {
    bool plain = false, inGroup = false, outGroup = false, layer = false, layerInGroup = false,
         layerOutGroup = false, area = false, areaSmall = false, areaLarge = false;
    bool outGroupGap = false, layerOutGroupGap = false, areaLargeExtGap = false;
    bool areaLargeGap = false;  // AreaLargeMinDistanceValue
};

// As TransitionMemberSent, by kind of link; a member sent gives nothing, for
// the rules after it to decide.
inline std::optional<bool> TransitionMemberUsed(AuxiliaryTransitionParametersAccessor& t,
                                                const BaseParameterAccessor& parameter,
                                                const TransitionMembersSent& sent) {
    std::vector<SentTransitionPair> pairs;
    const auto pair = [&pairs](bool on, const IntParameterAccessor& transition, const IntParameterAccessor& movement) {
        if (on) pairs.push_back({&transition, &movement});
    };
    pair(sent.plain, t.TransitionType, t.MovementType);
    pair(sent.inGroup, t.InGroupTransitionType, t.InGroupMovementType);
    pair(sent.outGroup, t.OutGroupTransitionType, t.OutGroupMovementType);
    pair(sent.layer, t.LayerTransitionType, t.LayerMovementType);
    pair(sent.layerInGroup, t.LayerInGroupTransitionType, t.LayerInGroupMovementType);
    pair(sent.layerOutGroup, t.LayerOutGroupTransitionType, t.LayerOutGroupMovementType);
    pair(sent.area, t.AreaTransitionType, t.AreaMovementType);
    pair(sent.areaSmall, t.AreaSmallTransitionType, t.AreaSmallMovementType);
    pair(sent.areaLarge, t.AreaLargeTransitionType, t.AreaLargeMovementType);
    std::vector<SentTransitionGap> gaps;
    if (sent.outGroupGap)
        gaps.push_back({&t.OutGroupMinDistanceParams, &t.OutGroupMinDistancePercent, &t.OutGroupMinDistanceValue});
    if (sent.layerOutGroupGap)
        gaps.push_back({&t.LayerOutGroupMinDistanceParams, &t.LayerOutGroupMinDistancePercent,
                        &t.LayerOutGroupMinDistanceValue});
    if (sent.areaLargeExtGap)
        gaps.push_back({&t.AreaLargeExtMinDistanceParams, &t.AreaLargeExtMinDistancePercent,
                        &t.AreaLargeExtMinDistanceValue});
    std::vector<const BaseParameterAccessor*> values;
    if (sent.areaLargeGap) values.push_back(&t.AreaLargeMinDistanceValue);
    const auto used = Detail::TransitionMemberSentIn(t, parameter, pairs, gaps, values);
    return used && *used ? std::nullopt : used;
}

}  // namespace Kavri::Cam::MW::Milling

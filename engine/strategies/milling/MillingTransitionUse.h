#pragma once
// Which members of a milling machining's transition group its link handling
// sends in the machining's state. A transition type is sent with the pair it
// heads; its movement type only while the transition type is the work plane,
// the one kind whose action follows the movement. A gap given by mode,
// percent and value sends the mode and the one of the other two the mode
// picks.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/AuxiliaryTransitionParametersAccessor.h"

#include <initializer_list>
#include <optional>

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

// Nothing for a parameter of another group; else whether one of the pairs,
// gaps or single values sent names it.
inline std::optional<bool> TransitionMemberSent(AuxiliaryTransitionParametersAccessor& t,
                                                const BaseParameterAccessor& parameter,
                                                std::initializer_list<SentTransitionPair> pairs,
                                                std::initializer_list<SentTransitionGap> gaps,
                                                std::initializer_list<const BaseParameterAccessor*> values) {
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

}  // namespace Kavri::Cam::MW::Milling

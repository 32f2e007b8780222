#pragma once
// Which members of a hole machining's transition group the path reads.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/shared/AuxiliaryTransitionParametersAccessor.h"

#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

// A movement's shape (line or spline) is sent only with a plain movement
// between the holes: every other transition moves one way. Nothing for any
// other parameter.
inline std::optional<bool> TransitionMemberUse(const BaseParameterAccessor& parameter,
                                               AuxiliaryTransitionParametersAccessor& transition) {
    constexpr int kMovement = 2;
    if (IsSameParameter(parameter, transition.HoleMovementType))
        return transition.HoleTransitionType.GetValue() == kMovement;
    if (IsSameParameter(parameter, transition.AreaMovementType))
        return transition.AreaTransitionType.GetValue() == kMovement;
    return std::nullopt;
}

}  // namespace Kavri::Cam::MW::HoleMaking

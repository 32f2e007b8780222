#pragma once
// Which members of a hole machining's movement level the path reads under
// the level's own switches.

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryTransitionParametersAccessor.h"

#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

// The level's height comes from the safety zone (while "SafetyZoneUse") only
// while it is inherited; its plane is tilted by the orientation through (X,
// Y, Z) only while it is neither inherited nor an element's. Nothing for any
// other parameter. The safety gap sets the height over the hole of an entry
// or exit at the clearance plane and of a safe movement between holes or
// areas (the incremental level); the other kinds reach the start point's or
// the movement level's height. The safety movement's type shapes the safe
// movements between holes or areas only.
inline std::optional<bool> MovementLevelMemberUse(const BaseParameterAccessor& parameter,
                                                  AuxiliaryMovementLevelParametersAccessor& level,
                                                  const AuxiliaryApproachRetractParametersAccessor& approach,
                                                  const AuxiliaryTransitionParametersAccessor& transition) {
    constexpr int kClearancePlane = 4, kSafeMovement = 4;
    const bool safeMovement = transition.HoleTransitionType.GetValue() == kSafeMovement ||
                              transition.AreaTransitionType.GetValue() == kSafeMovement;
    if (IsSameParameter(parameter, level.SafetyMovementGap))
        return approach.FirstEntry.GetValue() == kClearancePlane || approach.LastExit.GetValue() == kClearancePlane ||
               safeMovement;
    // Direct or horizontal is the way of a safe movement between holes or areas alone.
    if (IsSameParameter(parameter, level.SafetyMovementType)) return safeMovement;
    const bool inherited = level.InheritedZ.GetValue();
    if (IsSameParameter(parameter, level.SafetyZoneUse)) return inherited;
    const bool ownPlane = !inherited && level.Element.GetValue().IsEmpty();
    if (IsAnyOfParameters(parameter, level.X, level.Y)) return ownPlane;
    if (parameter.GetParameters() && parameter.GetParameters() == level.Orientation.Get()->m_parameters) return ownPlane;
    return std::nullopt;
}

}  // namespace Kavri::Cam::MW::HoleMaking

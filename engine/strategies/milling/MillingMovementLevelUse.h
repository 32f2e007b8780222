#pragma once
// Which members of a milling machining's movement level its conversion sends.

#include "engine/framework/ToolPathTaskContext.h"
#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"
#include "kavri/host/UsedValue.h"

#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::Milling {

// The clearance plane takes the level's own orientation only while the level
// is a plane with no model object to follow (the machining's safety zone
// while it is inherited, else its element), and passes through (X, Y) only
// where that orientation tilts it off the tool axis. The working gap
// (previous or current layer) is sent only by the passes that take it
// (`workingGapSent`). Nothing for any other parameter.
inline std::optional<bool> MovementLevelMemberUsed(AuxiliaryMovementLevelParametersAccessor& level,
                                                   const BaseParameterAccessor& parameter, Machining& machining,
                                                   bool workingGapSent) {
    if (IsSameParameter(parameter, level.WorkingMovementGap)) return workingGapSent;
    auto& orientation = *level.Orientation.Get();
    const bool isOrientation = parameter.GetParameters() && parameter.GetParameters() == orientation.m_parameters;
    if (!isOrientation && !IsAnyOfParameters(parameter, level.X, level.Y)) return std::nullopt;
    constexpr int kPlane = 0;
    const bool followsObject = level.InheritedZ.GetValue() ? MachiningGetterWrap(&machining).GetSafetyZone() != nullptr
                                                           : !level.Element.GetValue().IsEmpty();
    const bool own = level.SafetyZoneMode.GetValue() == kPlane && !followsObject;
    if (isOrientation) return own;
    // Off the tool axis as the conversion judges it, in single precision.
    constexpr double kEpsilon = 1.1920928955078125e-07;
    const double x = orientation.Rzx.GetValue().GetValue(), y = orientation.Rzy.GetValue().GetValue(),
                 z = orientation.Rzz.GetValue().GetValue();
    const double length = std::sqrt(x * x + y * y + z * z);
    return own && length > kEpsilon && (std::abs(x) >= kEpsilon * length || std::abs(y) >= kEpsilon * length);
}

// Whether the safety gap reaches the two-dimensional milling path: it raises
// the movement level over the work while the level is inherited (not the
// safety zone's floor, followed while "SafetyZoneUse" and the machining has
// a zone, nor an element's height), and the automatic gap an automatic entry
// or exit, or a clearance-plane exit that repeats the entry, rises by over
// the work; a start or end position of the user's may take it as its height.
inline bool SafetyGapUsed(AuxiliaryMovementLevelParametersAccessor& level, AuxiliaryApproachRetractParametersAccessor& approach,
                          Machining& machining) {
    const bool followsZone = level.SafetyZoneUse.GetValue() && MachiningGetterWrap(&machining).GetSafetyZone() != nullptr;
    if (!followsZone && level.Element.GetValue().IsEmpty() && level.InheritedZ.GetValue()) return true;
    if (approach.StartPosUse.GetValue() || approach.EndPosUse.GetValue()) return true;
    using enum Enums::EntryExitType;
    const int entry = ResolvedIntValue(machining, approach.FirstEntry);
    const int exit = ResolvedIntValue(machining, approach.LastExit);
    const auto rises = [](int kind) { return kind == static_cast<int>(Auto) || kind == static_cast<int>(ClearancePlane); };
    return rises(entry) || rises(exit == static_cast<int>(AsEntry) ? entry : exit);
}

}  // namespace Kavri::Cam::MW::Milling

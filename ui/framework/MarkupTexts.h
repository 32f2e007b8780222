#pragma once
// The texts of the approach/retract and movement level markups: every family
// shows the hole-making ones, turning a few of its own beside them.

#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::UI {

inline constexpr const wchar_t* kApproachRetractKeys =
    L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.ApproachRetractMarkup.";
inline constexpr const wchar_t* kMovementLevelKeys =
    L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.MovementLevelMarkup.";
inline constexpr const wchar_t* kTurningApproachRetractKeys =
    L"KavriCAM:TurningAuxiliaryTransformationMarkups.ApproachRetractMarkup.";
inline constexpr const wchar_t* kTurningMovementLevelKeys =
    L"KavriCAM:TurningAuxiliaryTransformationMarkups.MovementLevelMarkup.";

inline CString ApproachRetractText(const CString& name) { return TranslateKey(kApproachRetractKeys, name); }
inline CString MovementLevelText(const CString& name) { return TranslateKey(kMovementLevelKeys, name); }
inline CString TurningApproachRetractText(const CString& name) { return TranslateKey(kTurningApproachRetractKeys, name); }
inline CString TurningMovementLevelText(const CString& name) { return TranslateKey(kTurningMovementLevelKeys, name); }

}  // namespace Kavri::Cam::MW::UI

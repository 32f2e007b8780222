#pragma once
// A static text in a grid cell that the user locks to choose what it stands
// for (a value or a percentage, one of two ways to give a length), with its
// hint.

#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW::UI {

inline kvpf::StaticTextControl* AddLockToggle(kvpf::GridCell& cell, const CString& name, const CString& hint) {
    kvpf::StaticTextControl* toggle = AddStaticText(cell, name);
    toggle->SetLockable(true);
    toggle->SetLockAppearance(kLockAppearance);
    toggle->SetHintText(hint);
    return toggle;
}

}  // namespace Kavri::Cam::MW::UI

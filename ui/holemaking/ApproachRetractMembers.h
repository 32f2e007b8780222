#pragma once
// Which members of the approach-and-retract group each position of the
// entry-and-exit page edits; shared by the page's source files.

#include "ui/holemaking/ApproachRetractMarkup.h"

namespace Kavri::Cam::MW::UI::HoleMaking {

inline const ApproachRetractMarkup::Members& ApproachRetractMarkup::MembersOf(Side side) {
    using Group = Members::Group;
    static const Members start = StartPositionMembers<Group, 3>(
        {&Group::StartPosX, &Group::StartPosY, &Group::StartPosZ},
        {&Group::InheritedStartPosX, &Group::InheritedStartPosY, &Group::InheritedStartPosZ});
    static const Members end = EndPositionMembers<Group, 3>(
        {&Group::EndPosX, &Group::EndPosY, &Group::EndPosZ},
        {&Group::InheritedEndPosX, &Group::InheritedEndPosY, &Group::InheritedEndPosZ});
    return side == Side::Start ? start : end;
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking

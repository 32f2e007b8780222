#pragma once
// Which members of the turning approach-and-retract group each position of
// the entry-and-exit page edits; shared by the page's source files.

#include "ui/turning/markups/ApproachRetractMarkup.h"

namespace Kavri::Cam::MW::UI::Turning {

inline const ApproachRetractMarkup::Members& ApproachRetractMarkup::MembersOf(Side side) {
    using Group = Members::Group;
    static const Members start = StartPositionMembers<Group, 2>({&Group::StartPosX, &Group::StartPosZ},
                                                                {&Group::InheritedStartPosX, &Group::InheritedStartPosZ});
    static const Members end = EndPositionMembers<Group, 2>({&Group::EndPosX, &Group::EndPosZ},
                                                            {&Group::InheritedEndPosX, &Group::InheritedEndPosZ});
    return side == Side::Start ? start : end;
}

}  // namespace Kavri::Cam::MW::UI::Turning

#pragma once
// Which members of the approach-and-retract group each position of the
// entry-and-exit page edits; shared by the page's source files.

#include "ui/holemaking/ApproachRetractMarkup.h"

namespace Kavri::Cam::MW::UI::HoleMaking {

inline const ApproachRetractMarkup::Members& ApproachRetractMarkup::MembersOf(Side side) {
    using Group = Members::Group;
    static const Members start{L"StartPos",
                               &Group::FirstEntry,
                               &Group::StartPosUse,
                               &Group::StartPosElement,
                               {&Group::StartPosX, &Group::StartPosY, &Group::StartPosZ},
                               {&Group::InheritedStartPosX, &Group::InheritedStartPosY, &Group::InheritedStartPosZ},
                               &Group::StartMovementSequence,
                               &Group::StartPosSize,
                               &Group::StartPosColor,
                               &Group::StartPosSymbol};
    static const Members end{L"EndPos",
                             &Group::LastExit,
                             &Group::EndPosUse,
                             &Group::EndPosElement,
                             {&Group::EndPosX, &Group::EndPosY, &Group::EndPosZ},
                             {&Group::InheritedEndPosX, &Group::InheritedEndPosY, &Group::InheritedEndPosZ},
                             &Group::EndMovementSequence,
                             &Group::EndPosSize,
                             &Group::EndPosColor,
                             &Group::EndPosSymbol};
    return side == Side::Start ? start : end;
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking

#pragma once
// Which members of the turning approach-and-retract group each position of
// the entry-and-exit page edits; shared by the page's source files.

#include "ui/turning/markups/ApproachRetractMarkup.h"

namespace Kavri::Cam::MW::UI::Turning {

struct ApproachRetractMarkup::Members {
    using Group = MW::Turning::AuxiliaryApproachRetractParametersAccessor;
    const wchar_t* prefix;  // names of the position's own controls and keys
    IntParameterAccessor Group::*kind;
    BoolParameterAccessor Group::*use;
    ModelRefParameterAccessor Group::*element;
    std::array<DoubleParameterAccessor Group::*, 2> coordinates;  // X, Z
    std::array<BoolParameterAccessor Group::*, 2> inherited;
    IntParameterAccessor Group::*sequence;
    DoubleParameterAccessor Group::*size;
    IntParameterAccessor Group::*color;
    IntParameterAccessor Group::*symbol;
};

inline const ApproachRetractMarkup::Members& ApproachRetractMarkup::MembersOf(Side side) {
    using Group = Members::Group;
    static const Members start{L"StartPos",
                               &Group::FirstEntry,
                               &Group::StartPosUse,
                               &Group::StartPosElement,
                               {&Group::StartPosX, &Group::StartPosZ},
                               {&Group::InheritedStartPosX, &Group::InheritedStartPosZ},
                               &Group::StartMovementSequence,
                               &Group::StartPosSize,
                               &Group::StartPosColor,
                               &Group::StartPosSymbol};
    static const Members end{L"EndPos",
                             &Group::LastExit,
                             &Group::EndPosUse,
                             &Group::EndPosElement,
                             {&Group::EndPosX, &Group::EndPosZ},
                             {&Group::InheritedEndPosX, &Group::InheritedEndPosZ},
                             &Group::EndMovementSequence,
                             &Group::EndPosSize,
                             &Group::EndPosColor,
                             &Group::EndPosSymbol};
    return side == Side::Start ? start : end;
}

}  // namespace Kavri::Cam::MW::UI::Turning

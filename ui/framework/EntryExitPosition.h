#pragma once
// What the entry-and-exit pages of the hole-making and turning forms keep of
// each of their two positions (the start and the end): the controls and
// scene objects, and the members of the family's approach-and-retract group
// the position edits. A family gives its group and the number of coordinates
// a position has (X, Y and Z over holes; X and Z on a lathe).

#include "kavri/host/ParameterAccessors.h"
#include "kavri/scene/Drivers.h"
#include "kavri/scene/Manip.h"
#include "ui/framework/SceneMarkers.h"

#include <array>
#include <cstddef>
#include <memory>

namespace Kavri::Cam::MW::UI {

// The controls and scene objects of one position; the marker's look
// (expander, size, colour, symbol) comes first.
template <size_t N>
struct EntryExitPositionControls : MarkerLookControls {
    kvpf::FrameControl* frame = nullptr;
    kvpf::SelectControl* kind = nullptr;  // first entry or last exit
    kvpf::GridControl* grid = nullptr;
    kvpf::ToggleControl* use = nullptr;
    kvpf::ObjectSelectControl* element = nullptr;
    kvpf::StaticTextControl* warning = nullptr;
    std::array<kvpf::NumericInputControl*, N> inputs{};  // in the order of the coordinates
    kvpf::SelectControl* sequence = nullptr;
    std::shared_ptr<Cam::UI::PointManipDriver> pointDriver;
    std::shared_ptr<mnp3d::SimpleManip<mnp3d::BallElem>> ballManip;
    mnp3d::BallElem* ball = nullptr;  // owned by ballManip
    // The inherit buttons of the inputs; -1 until they are made.
    std::array<int, N> inheritButtons = [] {
        std::array<int, N> none{};
        none.fill(-1);
        return none;
    }();
};

// The members of the group that one position edits.
template <class G, size_t N>
struct EntryExitPositionMembers {
    using Group = G;
    const wchar_t* prefix;  // names of the position's own controls and keys
    IntParameterAccessor Group::*kind;
    BoolParameterAccessor Group::*use;
    ModelRefParameterAccessor Group::*element;
    std::array<DoubleParameterAccessor Group::*, N> coordinates;
    std::array<BoolParameterAccessor Group::*, N> inherited;
    IntParameterAccessor Group::*sequence;
    DoubleParameterAccessor Group::*size;
    IntParameterAccessor Group::*color;
    IntParameterAccessor Group::*symbol;
};

// The members of the start and of the end position of an approach-and-retract
// group G, whose coordinates (and their inherited flags) the family names.
template <class G, size_t N>
EntryExitPositionMembers<G, N> StartPositionMembers(std::array<DoubleParameterAccessor G::*, N> coordinates,
                                                    std::array<BoolParameterAccessor G::*, N> inherited) {
    return {L"StartPos", &G::FirstEntry, &G::StartPosUse, &G::StartPosElement, coordinates, inherited,
            &G::StartMovementSequence, &G::StartPosSize, &G::StartPosColor, &G::StartPosSymbol};
}
template <class G, size_t N>
EntryExitPositionMembers<G, N> EndPositionMembers(std::array<DoubleParameterAccessor G::*, N> coordinates,
                                                  std::array<BoolParameterAccessor G::*, N> inherited) {
    return {L"EndPos", &G::LastExit, &G::EndPosUse, &G::EndPosElement, coordinates, inherited,
            &G::EndMovementSequence, &G::EndPosSize, &G::EndPosColor, &G::EndPosSymbol};
}

}  // namespace Kavri::Cam::MW::UI

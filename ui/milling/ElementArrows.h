#pragma once
// What a geometry page shows of a list of target elements in the scene: an
// arrow in the middle of each picked wire pointing along the row's direction,
// which the user clicks to reverse the row, and the joined run of edges that
// holds the selected row.

#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"
#include "kavri/forms/Controls.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"
#include "kavri/scene/Manip.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::MW::UI::Milling {

// An arrow's place: a point (model metres), a direction and the row of its list.
struct ElementAxis {
    KVM::SSE::Vector3d point;
    KVM::SSE::Vector3d direction;
    int element = 0;
};

// The middle of each disjoint wire of every row's element, the tangent
// turned round for a reversed row; wires that cannot be evaluated give none.
std::vector<ElementAxis> CollectWireAxes(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements,
                                         CKvw32Doc& document);

// An arrow on the axis, clicked (never dragged) to run `onClick`.
std::shared_ptr<mnp3d::TranslationManip> MakeReverseArrow(mnp3d::IManipHost* host, const ElementAxis& axis,
                                                          std::function<void()> onClick);

// The wire of the joined run (first row -> last row, wire) that holds row
// `selected`, appended to `wires`.
void AddSelectedRunWires(mnp3d::IManipHost* host, const std::map<int, std::pair<int, kvpk::SharedEntityPtr>>& runs,
                         int selected, std::vector<std::shared_ptr<mnp3d::WireManip>>& wires);

using ArrowsByRow = std::map<int, std::vector<std::shared_ptr<mnp3d::TranslationManip>>>;

// The arrows of every picked wire of the list (clicking one runs `onReverse`
// with its row) and the joined run that holds row `selected`.
void AddWireArrowsAndRun(mnp3d::IManipHost* host, AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements,
                         CKvw32Doc& document, int selected, ArrowsByRow& arrows,
                         std::vector<std::shared_ptr<mnp3d::WireManip>>& wires, const std::function<void(int)>& onReverse);

// Flips the Reverse mark of the row `element`; empty when the list has no
// such row, else the new mark.
std::optional<bool> FlipReverse(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements, int element);

// Turns the arrows of the row round where they stand.
template <class Arrow>
void TurnArrows(const std::map<int, std::vector<std::shared_ptr<Arrow>>>& arrows, int element) {
    if (const auto found = arrows.find(element); found != arrows.end())
        for (const auto& arrow : found->second)
            arrow->SetAxis(arrow->GetTranslationPart().GetPosition() / 1000.0, arrow->GetTranslationPart().GetDirection() * -1.0);
}

// Shows the row's reverse mark in the list's check column without calling back.
void ShowReverseCell(kvpf::SimpleListControl& list, int element, int column, bool reversed);

}  // namespace Kavri::Cam::MW::UI::Milling

#pragma once
// What a geometry page shows of a list of target elements in the scene: an
// arrow in the middle of each picked wire pointing along the row's direction,
// which the user clicks to reverse the row, and the joined run of edges that
// holds the selected row.

#include "engine/parameters/CollectionParameterAccessors.h"
#include "engine/parameters/shared/TargetElementParametersAccessor.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"
#include "kavri/scene/Manip.h"

#include <functional>
#include <map>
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

}  // namespace Kavri::Cam::MW::UI::Milling

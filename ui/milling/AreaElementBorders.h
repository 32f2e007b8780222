#pragma once
// The area-element lists of the milling geometry pages: elements marked
// common take the machining's common border and offset, and the list shows
// which border and offset cells the user may edit.

#include "engine/parameters/shared/AreaElementParametersAccessor.h"
#include "kavri/forms/ListControl.h"
#include "kavri/forms/StrategyFormBuilder.h"

#include <functional>
#include <memory>

namespace Kavri::Cam::MW::UI::Milling {

using AreaElementList = AggregateCollectionParameterAccessorT<AreaElementParametersAccessor>;

// The Border value that puts the tool's centre on the border; it has no offset.
inline constexpr int kBorderUpon = 1;

// Writes the common border into every common element, and the common offset
// too unless the border is "upon".
void ApplyCommonBorder(AreaElementList& elements, int border, const DoubleValue& offset);

// Common rows show their border and offset read-only; an own row edits its
// border, and its offset unless the border is "upon"; an offset that does
// not apply shows "-".
void UpdateAreaElementCells(kvpf::SimpleListControl& list, AreaElementList& elements, int commonBorder, int borderColumn,
                            int offsetColumn);

// A geometry page's area elements: the list (rows come from picks and are
// removed one by one; columns element, common, border, offset, the last
// three grouped) and below it the common border and its offset.
struct AreaElementControls {
    kvpf::SimpleListControl* list = nullptr;
    int commonColumn = -1;
    int borderColumn = -1;
    int offsetColumn = -1;
    std::shared_ptr<Cam::UI::ListStrategyFormBuilder> rows;
    kvpf::SelectControl* commonBorderSelect = nullptr;
    kvpf::NumericInputControl* commonBorderOffsetInput = nullptr;
};
// `onRowsUpdated`: the list's rows changed; `onBordersChanged`: a row's
// element or common mark, the common border or its offset changed. The list
// marks its elements in the scene in `markInSceneMode`.
AreaElementControls AddAreaElementControls(Cam::UI::StrategyFormBuilder& area, int markInSceneMode,
                                           const AreaElementList& elements, const IntParameterAccessor& commonBorder,
                                           const DoubleParameterAccessor& commonBorderOffset,
                                           std::function<void()> onRowsUpdated, std::function<void()> onBordersChanged);

}  // namespace Kavri::Cam::MW::UI::Milling

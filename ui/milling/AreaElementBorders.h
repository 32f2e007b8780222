#pragma once
// The area-element lists of the milling geometry pages: elements marked
// common take the machining's common border and offset, and the list shows
// which border and offset cells the user may edit.

#include "engine/parameters/shared/AreaElementParametersAccessor.h"
#include "kavri/forms/ListControl.h"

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

}  // namespace Kavri::Cam::MW::UI::Milling

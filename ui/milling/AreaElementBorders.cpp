#include "ui/milling/AreaElementBorders.h"

#include <algorithm>

namespace Kavri::Cam::MW::UI::Milling {

void ApplyCommonBorder(AreaElementList& elements, int border, const DoubleValue& offset) {
    const int count = elements.GetCount();
    for (int i = 0; i < count; ++i) {
        const auto element = elements.GetAt(i);
        if (!element || !element->IsCommon.GetValue()) continue;
        element->Border.SetValue(border);
        if (border != kBorderUpon) element->Offset.SetValue(offset);
    }
}

void UpdateAreaElementCells(kvpf::SimpleListControl& list, AreaElementList& elements, int commonBorder, int borderColumn,
                            int offsetColumn) {
    const int rows = std::min(list.GetRowCount(), elements.GetCount());
    for (int row = 0; row < rows; ++row) {
        const auto element = elements.GetAt(row);
        if (!element) continue;
        const bool common = element->IsCommon.GetValue();
        const bool upon = (common ? commonBorder : element->Border.GetValue()) == kBorderUpon;
        list.SetCellEditable(row, borderColumn, !common);
        list.SetCellEditable(row, offsetColumn, !common && !upon);
        if (upon) list.SetCellText(row, offsetColumn, CString(L"-"));
    }
}

}  // namespace Kavri::Cam::MW::UI::Milling

#include "ui/milling/AreaElementBorders.h"

#include "ui/framework/FormConstants.h"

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

AreaElementControls AddAreaElementControls(Cam::UI::StrategyFormBuilder& area, int markInSceneMode,
                                           const AreaElementList& elements, const IntParameterAccessor& commonBorder,
                                           const DoubleParameterAccessor& commonBorderOffset,
                                           std::function<void()> onRowsUpdated, std::function<void()> onBordersChanged) {
    AreaElementControls c;
    {
        const auto mode = area.WithMarkInSceneMode(markInSceneMode);
        Cam::UI::ListStrategyFormBuilder rows =
            Cam::UI::StrategyFormBuilder::AddListOfAggregatesT<AreaElementParametersAccessor>(area, elements);
        rows.SetItemPrototype(AggregateValue(Parameters(AreaElementParametersAccessor::GetType())), true);
        Parameters columns(AreaElementParametersAccessor::GetType());
        AreaElementParametersAccessor element(&columns);
        rows.SetHasMoveUpDown(false);
        rows.SetFakeAutoUserInsert(true);
        rows.SetAutoPromoteObjectSelectEditors(true);
        rows.SetAutoBeginEditParameter(true);
        rows.SetOnUpdateCallback(std::move(onRowsUpdated));
        kvpf::SimpleListControl* list = rows.GetList();
        c.list = list;
        list->SetLabelPosition(kObjectLabelAbove);
        auto lastEditor = [list] { return list->GetEditor(list->GetEditorCount() - 1); };
        rows.AddColumn(element.Element, 1);
        if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(lastEditor()))
            select->OnActivated() += [onBordersChanged] { onBordersChanged(); };
        c.commonColumn = rows.AddColumn(element.IsCommon, 1);
        if (auto* check = dynamic_cast<kvpf::ToggleControl*>(lastEditor()))
            check->OnCheckedChanged() += [onBordersChanged](bool) { onBordersChanged(); };
        c.borderColumn = rows.AddEnumColumn(element.Border, 1);
        c.offsetColumn = rows.AddColumn(element.Offset, 1);
        rows.SetWidthCoefficient({1.0, 1.0, 1.0, 1.0});
        rows.SetUserDefinedGrouping({c.commonColumn, c.borderColumn, c.offsetColumn});
        rows.Finish();
        c.rows = std::make_shared<Cam::UI::ListStrategyFormBuilder>(rows);
        // Rows come from picks; they are removed one by one.
        list->SetStandardButtons(list->GetStandardButtons() & ~kvpf::ListStandardButton::Add);
    }
    c.commonBorderSelect = area.AddSelect(commonBorder);
    c.commonBorderSelect->OnIndexChanged() += [onBordersChanged](int) { onBordersChanged(); };
    c.commonBorderOffsetInput = area.AddNumericInput(commonBorderOffset);
    c.commonBorderOffsetInput->SetAllowVariable(true);
    c.commonBorderOffsetInput->OnValueChanged() += [onBordersChanged](double) { onBordersChanged(); };
    return c;
}

}  // namespace Kavri::Cam::MW::UI::Milling

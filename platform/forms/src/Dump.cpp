#include "kavri/forms/Dump.h"

#include "kavri/forms/FormHost.h"
#include "kavri/forms/ListControl.h"
#include "kavri/forms/NumberDisplay.h"
#include "kavri/host/ModelObject.h"

#include "Bindings.h"

namespace kvpf {
namespace {
using nlohmann::json;

std::string U(const CString& text) { return text.ToUtf8(); }

std::string ObjectName(const Kavri::Cam::GenericObjectInfo& info, const DumpOptions& options) {
    if (!info.object) return std::string();
    if (options.objectName) return options.objectName(info.object);
    return U(info.object->GetName());
}

std::string UnitText(const kvtypes::Unit* unit) { return unit ? CString(unit->GetSymbol()).ToUtf8() : std::string(); }

json DumpImage(const Image& image) { return image.GetKey(); }

json DumpButtons(const InputControlBase& input, const DumpOptions& options) {
    json buttons = json::array();
    for (int i = 0; i < input.GetAdditionalButtonCount(); ++i) {
        const AdditionalButton& b = input.GetAdditionalButton(i);
        json entry{{"id", U(b.id)}, {"visible", b.visible}};
        if (!b.enabled) entry["enabled"] = false;
        if (!b.text.IsEmpty()) entry["text"] = U(b.text);
        if (!b.toolTip.IsEmpty()) entry["toolTip"] = U(b.toolTip);
        if (!options.viewOnly && !b.icon.IsEmpty()) entry["icon"] = DumpImage(b.icon);
        buttons.push_back(entry);
    }
    return buttons;
}

// The text a numeric input shows.
std::string NumericDisplay(const NumericInputControl& input) {
    if (input.IsManyValues()) return U(input.GetManyValuesText());
    CString text = input.GetText();
    // A plain number shows at the input's precision; a text with a unit stays as the user typed it.
    if (auto value = input.GetEffectiveValue();
        value && (!input.HasOwnValue() || text == NumericInputControl::FormatNumber(*value)))
        text = DisplayNumber(*value, input.GetPrecision());
    return U(text + input.GetCustomStringValue());
}

void DumpKind(const BaseControl& control, json& j, const DumpOptions& options) {
    const bool full = !options.viewOnly;
    if (auto* c = dynamic_cast<const NumericInputControl*>(&control)) {
        j["display"] = NumericDisplay(*c);
        const std::string unit = c->GetFakeUnit().IsEmpty() ? UnitText(c->GetUnit()) : U(c->GetFakeUnit());
        if (!unit.empty()) j["unit"] = unit;
        if (c->GetAdditionalButtonCount() > 0) j["buttons"] = DumpButtons(*c, options);
        if (!full) return;
        if (auto value = c->GetEffectiveValue())
            j["value"] = *value;
        else
            j["value"] = nullptr;
        if (!c->HasOwnValue()) j["cleared"] = true;
        if (auto d = c->GetDefaultValue()) j["default"] = {{"value", d->GetValue()}, {"unit", UnitText(d->GetUnit())}};
        const RangeWithUnit& r = c->GetRange();
        if (!r.IsEmpty()) {
            json range{{"unit", UnitText(r.unit)}};
            if (r.min) range["min"] = *r.min;
            if (r.max) range["max"] = *r.max;
            if (r.minExclusive) range["minExclusive"] = true;
            if (r.maxExclusive) range["maxExclusive"] = true;
            j["range"] = range;
        }
        if (c->GetPrecision() != 0.0) j["precision"] = c->GetPrecision();
        if (c->IsVariableAllowed()) j["allowVariable"] = true;
        if (!c->IsUnitEditable()) j["unitEditable"] = false;
        return;
    }
    if (auto* c = dynamic_cast<const SelectControl*>(&control)) {
        j["index"] = c->GetIndex();
        json items = json::array();
        for (const SelectItem& item : c->GetItems()) {
            json entry{{"text", U(item.text)}};
            if (full) entry["id"] = item.customId;
            if (!item.visible) entry["hidden"] = true;
            if (!item.enabled) entry["disabled"] = true;
            if (full && !item.hint.IsEmpty()) entry["hint"] = U(item.hint);
            items.push_back(entry);
        }
        j["items"] = items;
        if (c->GetAdditionalButtonCount() > 0) j["buttons"] = DumpButtons(*c, options);
        return;
    }
    if (auto* c = dynamic_cast<const ToggleControl*>(&control)) {
        j["checked"] = c->IsChecked();
        // A push button carries its label as its text.
        if (c->IsButtonStyle()) {
            j["buttonStyle"] = true;
            if (!c->GetLabel().IsEmpty()) j["text"] = U(c->GetLabel());
        }
        return;
    }
    if (auto* c = dynamic_cast<const SliderControl*>(&control)) {
        j["value"] = c->GetValue();
        if (full) j["range"] = {{"min", c->GetMin()}, {"max", c->GetMax()}, {"step", c->GetStep()}};
        return;
    }
    if (auto* c = dynamic_cast<const ColorSelectControl*>(&control)) {
        j["color"] = c->GetValue();
        return;
    }
    if (auto* c = dynamic_cast<const ObjectSelectControl*>(&control)) {
        json objects = json::array();
        for (const auto& info : c->GetObjects()) objects.push_back(ObjectName(info, options));
        j["objects"] = objects;
        if (!c->GetSelectedRows().empty()) j["selectedRows"] = c->GetSelectedRows();
        if (full) {
            j["single"] = c->IsSingle();
            if (c->IsActiveSelect()) j["activeSelect"] = true;
        }
        return;
    }
    if (auto* c = dynamic_cast<const ButtonControl*>(&control)) {
        if (!c->GetText().IsEmpty()) j["text"] = U(c->GetText());
        if (full && !c->GetIcon().IsEmpty()) j["icon"] = DumpImage(c->GetIcon());
        if (full && c->GetMenu()) {
            json menu = json::array();
            for (const Menu::Item& item : c->GetMenu()->GetItems()) menu.push_back({{"id", item.id}, {"text", U(item.text)}});
            j["menu"] = menu;
            if (c->IsMenuOpen()) j["menuOpen"] = true;
        }
        return;
    }
    if (auto* c = dynamic_cast<const StaticTextControl*>(&control)) {
        if (!c->GetText().IsEmpty()) j["text"] = U(c->GetText());
        if (full && !c->GetIcon().IsEmpty()) j["icon"] = DumpImage(c->GetIcon());
        return;
    }
    if (auto* c = dynamic_cast<const FrameControl*>(&control)) {
        if (!c->GetHeaderText().IsEmpty()) j["header"] = U(c->GetHeaderText());
        if (c->GetCheckMode() == ToolVisibility::Visible || c->GetCheckState() != CheckState::Checked) {
            j["checkBox"] = c->GetCheckMode() == ToolVisibility::Visible;
            j["checked"] = c->IsChecked();
        }
        return;
    }
    if (auto* c = dynamic_cast<const ExpanderControl*>(&control)) {
        if (!c->GetHeaderText().IsEmpty()) j["header"] = U(c->GetHeaderText());
        j["expanded"] = c->IsExpanded();
        return;
    }
    if (auto* c = dynamic_cast<const TabControl*>(&control)) {
        j["current"] = c->GetCurrentTab();
        // Each page's label is the caption of its tab.
        json tabs = json::array();
        for (const auto& page : c->GetChildren()) tabs.push_back(U(page->GetLabel()));
        j["tabs"] = tabs;
        return;
    }
    if (auto* c = dynamic_cast<const GridControl*>(&control)) {
        j["rows"] = c->GetRowCount();
        j["columns"] = c->GetColumnCount();
        if (full && !c->GetWidthRatio().empty()) j["widthRatio"] = c->GetWidthRatio();
        return;
    }
    if (auto* c = dynamic_cast<const SimpleListControl*>(&control)) {
        json columns = json::array();
        for (int i = 0; i < c->GetColumnCount(); ++i) {
            const ListColumn& col = c->GetColumn(i);
            json entry{{"header", U(col.header)}};
            if (!col.visible) entry["hidden"] = true;
            if (full && !col.editable) entry["readOnly"] = true;
            columns.push_back(entry);
        }
        j["columns"] = columns;
        json rows = json::array();
        for (int r = 0; r < c->GetRowCount(); ++r) {
            const ListRow& row = c->GetRow(r);
            json cells = json::array();
            for (const ListCell& cell : row.cells) {
                if (cell.check)
                    cells.push_back({{"text", U(cell.text)}, {"check", static_cast<int>(*cell.check)}});
                else
                    cells.push_back(U(cell.text));
            }
            json entry{{"cells", cells}};
            if (full) {
                entry["id"] = row.id;
                if (row.parentId >= 0) entry["parent"] = row.parentId;
            }
            rows.push_back(entry);
        }
        j["rows"] = rows;
        j["selected"] = c->GetSelectedRow();
        if (full && c->GetStandardButtons()) j["standardButtons"] = c->GetStandardButtons();
        json disabled = json::array();
        for (int b = 0; b < c->GetButtonCount(); ++b)
            if (!c->IsButtonEnabled(b)) disabled.push_back(b);
        if (!disabled.empty()) j["disabledButtons"] = disabled;
        return;
    }
    if (auto* c = dynamic_cast<const GroupControl*>(&control)) {
        if (full && c->GetOrientation() != 0) j["orientation"] = c->GetOrientation();
    }
}
}  // namespace

json DumpControl(const BaseControl& control, const DumpOptions& options) {
    const bool full = !options.viewOnly;
    json j;
    j["kind"] = control.GetKindName();
    if (!control.GetName().IsEmpty()) j["name"] = U(control.GetName());
    j["visible"] = control.IsVisible();
    j["enabled"] = control.IsEnabled();
    if (!control.GetLabel().IsEmpty()) j["label"] = U(control.GetLabel());
    if (!control.GetHintText().IsEmpty()) j["hint"] = U(control.GetHintText());
    if (!control.GetErrorText().IsEmpty()) j["error"] = U(control.GetErrorText());
    if (control.IsLockable() || control.IsLocked()) j["locked"] = control.IsLocked();
    if (full) {
        if (control.IsReadOnly()) j["readOnly"] = true;
        if (control.IsInBlockingError()) j["blockingError"] = true;
        if (control.IsRequired()) j["required"] = true;
        if (control.IsLockable()) j["lockable"] = true;
        if (control.GetLockAppearance() != 0) j["lockAppearance"] = control.GetLockAppearance();
        if (control.GetLockBehavior() != 0) j["lockBehavior"] = control.GetLockBehavior();
        if (control.GetLabelPosition() != 0) j["labelPosition"] = control.GetLabelPosition();
        if (control.GetMinLabelWidth() >= 0) j["minLabelWidth"] = control.GetMinLabelWidth();
        if (control.GetHeaderPage() >= 0) j["headerPage"] = control.GetHeaderPage();
        if (control.HasFocus()) j["focus"] = true;
        if (auto* binding = dynamic_cast<const Kavri::Cam::UI::ParameterBinding*>(control.GetBinding()))
            j["parameter"] = binding->GetNames();
    }
    DumpKind(control, j, options);
    if (!control.GetChildren().empty()) {
        const auto* grid = dynamic_cast<const GridControl*>(&control);
        json children = json::array();
        for (const auto& child : control.GetChildren()) {
            json c = DumpControl(*child, options);
            if (grid)
                if (const GridCell* cell = grid->FindCell(child.get())) {
                    c["cell"] = {cell->GetRow(), cell->GetColumn()};
                    if (cell->GetColumnSpan() > 1) c["span"] = cell->GetColumnSpan();
                }
            children.push_back(c);
        }
        j["children"] = children;
    }
    return j;
}

json DumpDialog(const DialogBase& dialog, const DumpOptions& options) {
    json j;
    j["dialog"] = U(dialog.GetName());
    j["label"] = U(dialog.GetLabel());
    j["modal"] = dialog.IsModal();
    if (!options.viewOnly && dialog.GetWidth() > 0) j["size"] = {dialog.GetWidth(), dialog.GetHeight()};
    j["content"] = DumpControl(*dialog.GetContent(), options);
    j["buttons"] = DumpControl(*dialog.GetButtonRow(), options);
    return j;
}

}  // namespace kvpf

namespace Kavri::Cam::UI {

nlohmann::json DumpForm(const BaseStrategyForm& form, const kvpf::DumpOptions& options) {
    using nlohmann::json;
    json j;
    j["form"] = form.GetName().ToUtf8();
    json header = json::array();
    if (IStrategyFormContext* context = form.GetCtx())
        for (int i = 0; i < context->GetHeaderSelectItemCount(); ++i) {
            const IHeaderSelectItem* item = context->GetHeaderSelectItem(i);
            json entry{{"name", item->GetName().ToUtf8()}};
            if (!item->GetText().IsEmpty()) entry["text"] = item->GetText().ToUtf8();
            if (!item->GetSecondText().IsEmpty()) entry["secondText"] = item->GetSecondText().ToUtf8();
            if (!options.viewOnly && !item->GetImage().IsEmpty()) entry["image"] = item->GetImage().GetKey();
            header.push_back(entry);
        }
    j["headerPages"] = header;
    j["headerPage"] = form.GetHeaderPageIndex();
    j["external"] = kvpf::DumpControl(*form.GetExternalControls(), options);
    j["pages"] = kvpf::DumpControl(*form.GetRootControl(), options);
    j["secondaryExternal"] = kvpf::DumpControl(*form.GetSecondaryExternalControls(), options);
    if (options.viewOnly) return j;
    j["activeSelect"] = form.GetActiveObjectSelect() ? json(form.GetActiveObjectSelect()->GetPath()) : json(nullptr);
    j["focused"] = form.GetFocusedControl() ? json(form.GetFocusedControl()->GetPath()) : json(nullptr);
    auto& filters = const_cast<BaseStrategyForm&>(form).GetFilterSet();
    json filterList = json::array();
    for (const auto& f : filters.GetFilters()) filterList.push_back(f->Describe());
    j["filters"] = {{"mode", filters.GetMode()}, {"filters", filterList}, {"calls", filters.GetCallLog()}};
    json log = json::array();
    for (const FormEvent& e : form.GetEventLog()) log.push_back(e.detail.empty() ? e.what : e.what + " " + e.detail);
    j["log"] = log;
    if (auto* context = dynamic_cast<const StrategyFormContext*>(form.GetCtx())) j["notifications"] = context->GetNotifications();
    return j;
}

}  // namespace Kavri::Cam::UI

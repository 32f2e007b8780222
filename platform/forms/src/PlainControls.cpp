// The plain controls: static text, button and its menu, toggle, colour select and slider.

#include "kavri/forms/Controls.h"

#include "ControlAssign.h"
#include <algorithm>

namespace kvpf {

// ---------------------------------------------------------------- plain controls

Handle<StaticTextControl> StaticTextControl::Create(const CString& name) {
    return std::make_shared<StaticTextControl>(name);
}

void StaticTextControl::SetText(const CString& text) { Assign(*this, text_, text); }

void StaticTextControl::SetIcon(const Image& icon) { Assign(*this, icon_, icon); }

void Menu::AddItem(int id, const CString& text, const Image& icon) { items_.push_back(Item{id, text, icon, true}); }

const Menu::Item* Menu::FindItem(int id) const {
    for (const Item& item : items_)
        if (item.id == id) return &item;
    return nullptr;
}

Handle<ButtonControl> ButtonControl::Create(const CString& name) { return std::make_shared<ButtonControl>(name); }

void ButtonControl::SetText(const CString& text) { Assign(*this, text_, text); }

void ButtonControl::SetIcon(const Image& icon) { Assign(*this, icon_, icon); }

void ButtonControl::SetMenu(std::shared_ptr<Menu> menu, int placement) {
    menu_ = std::move(menu);
    placement_ = placement;
    menuOpen_ = false;
    NotifyChanged();
}

void ButtonControl::ShowMenu() {
    if (!menu_) return;
    menuOpen_ = true;
    NotifyChanged();
}

void ButtonControl::UserClick() {
    CheckUserCanEdit("click");
    click_.Raise();
    AfterClick();
    AfterUserChange();
}

void ButtonControl::UserChooseMenuItem(int id) {
    CheckUserCanEdit("choose from the menu of");
    if (!menu_ || menu_->IsEmpty()) throw UserActionError("cannot choose from the menu of " + GetPath() + ": it has no menu");
    const Menu::Item* item = menu_->FindItem(id);
    if (!item) throw UserActionError("the menu of " + GetPath() + " has no item " + std::to_string(id));
    if (!item->enabled) throw UserActionError("item " + std::to_string(id) + " of the menu of " + GetPath() + " is disabled");
    menuOpen_ = false;
    NotifyChanged();
    menuItem_.Raise(id);
    AfterUserChange();
}

Handle<ToggleControl> ToggleControl::Create(const CString& name) { return std::make_shared<ToggleControl>(name); }

void ToggleControl::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Changed(checkedChanged_, checked_);
}

void ToggleControl::SetButtonStyle(bool on) {
    buttonStyle_ = on;
    NotifyChanged();
}

void ToggleControl::UserSetChecked(bool checked) {
    CheckUserCanEdit("check or clear");
    SetChecked(checked);
    AfterUserChange();
}

Handle<ColorSelectControl> ColorSelectControl::Create(const CString& name) {
    return std::make_shared<ColorSelectControl>(name);
}

void ColorSelectControl::SetValue(int color) {
    if (color_ == color) return;
    color_ = color;
    Changed(valueChanged_, color_);
}

void ColorSelectControl::SetDefaultValue(int color) {
    default_ = color;
    NotifyChanged();
}

void ColorSelectControl::UserSetValue(int color) {
    CheckUserCanEdit("choose a colour in");
    SetValue(color);
    AfterUserChange();
}

// ---------------------------------------------------------------- slider

Handle<SliderControl> SliderControl::Create(const CString& name) { return std::make_shared<SliderControl>(name); }

void SliderControl::Setup(double min, double max, double step, double pageStep) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    step_ = step;
    pageStep_ = pageStep;
    value_ = std::clamp(value_, min_, max_);
    NotifyChanged();
}

void SliderControl::SetValue(double value) {
    value = std::clamp(value, min_, max_);
    if (std::abs(value - value_) < kValueTolerance) return;
    value_ = value;
    Changed(valueChanged_, value_);
    if (linked_) linked_->SetValue(value_);
}

void SliderControl::LinkToInputControl(NumericInputControl* input) {
    linked_ = input;
    if (!input) return;
    SetValue(input->GetValue());
    input->OnValueChanged() += [this](double value) { SetValue(value); };
}

void SliderControl::UserSetValue(double value) {
    CheckUserCanEdit("move");
    SetValue(value);
    AfterUserChange();
}

}  // namespace kvpf

#include "kavri/forms/Controls.h"

#include "kavri/host/ModelObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

namespace kvpf {
namespace {
std::string Utf8(const CString& text) { return text.ToUtf8(); }

bool NumbersDiffer(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return true;
    return a && std::fabs(*a - *b) >= kValueTolerance;
}
}  // namespace

// ---------------------------------------------------------------- BaseControl

BaseControl::BaseControl(CString name) : name_(std::move(name)) {}

BaseControl::~BaseControl() {
    for (auto& child : children_) child->parent_ = nullptr;
}

int BaseControl::IndexInParent() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

BaseControl* BaseControl::Add(Handle<BaseControl> child, int index) {
    if (!child) throw std::logic_error("no control to add to " + GetPath());
    if (!IsContainer())
        throw std::logic_error("control " + GetPath() + " (" + GetKindName() + ") holds no other controls");
    if (child->parent_) throw std::logic_error("control " + child->GetPath() + " is already in a container");
    child->parent_ = this;
    BaseControl* raw = child.get();
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    NotifyChildrenChanged();
    return raw;
}

void BaseControl::AdoptChild(Handle<BaseControl> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    NotifyChildrenChanged();
}

Handle<BaseControl> BaseControl::Take(BaseControl* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            Handle<BaseControl> keep = *it;
            children_.erase(it);
            keep->parent_ = nullptr;
            NotifyChildrenChanged();
            return keep;
        }
    return nullptr;
}

bool BaseControl::Remove(BaseControl* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            Handle<BaseControl> keep = *it;
            keep->PreDestroyTree();
            // Focus and activation must not point at a control that is gone.
            if (IControlSurface* surface = GetSurface()) {
                bool holdsFocus = false;
                for (BaseControl* c = surface->GetFocusedControl(); c; c = c->parent_) holdsFocus |= c == child;
                if (holdsFocus) surface->OnControlFocused(nullptr);
                for (BaseControl* c = surface->GetActiveObjectSelect(); c; c = c->parent_)
                    if (c == child) {
                        surface->ActivateObjectSelect(nullptr);
                        break;
                    }
            }
            children_.erase(it);
            keep->parent_ = nullptr;
            NotifyChildrenChanged();
            return true;
        }
    return false;
}

BaseControl* BaseControl::GetRoot() {
    BaseControl* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

const BaseControl* BaseControl::GetRoot() const {
    const BaseControl* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

IControlSurface* BaseControl::GetSurface() const { return GetRoot()->surface_; }

void BaseControl::PreDestroyTree() {
    preDestroy_.Raise();
    const std::vector<Handle<BaseControl>> children = children_;
    for (const auto& child : children) child->PreDestroyTree();
}

bool BaseControl::Visit(const std::function<bool(BaseControl&)>& visit) {
    if (!visit(*this)) return false;
    const std::vector<Handle<BaseControl>> children = children_;
    for (const auto& child : children)
        if (!child->Visit(visit)) return false;
    return true;
}

void BaseControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    NotifyChanged();
}

void BaseControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    NotifyChanged();
}

void BaseControl::SetReadOnly(bool readOnly) {
    if (readOnly_ == readOnly) return;
    readOnly_ = readOnly;
    NotifyChanged();
}

bool BaseControl::IsShown() const {
    if (!visible_) return false;
    if (headerPage_ >= 0) {
        IControlSurface* surface = GetSurface();
        if (!surface || surface->GetCurrentHeaderPage() != headerPage_) return false;
    }
    if (!parent_) return true;
    return parent_->IsChildShown(this) && parent_->IsShown();
}

bool BaseControl::IsEffectivelyEnabled() const {
    for (const BaseControl* c = this; c; c = c->parent_)
        if (!c->IsEnabled()) return false;
    return true;
}

void BaseControl::SetLabel(const CString& label) {
    if (label_ == label) return;
    label_ = label;
    NotifyChanged();
}

void BaseControl::SetLabelPosition(int position) {
    if (labelPosition_ == position) return;
    labelPosition_ = position;
    NotifyChanged();
}

void BaseControl::SetMinLabelWidth(int width) {
    if (minLabelWidth_ == width) return;
    minLabelWidth_ = width;
    NotifyChanged();
}

void BaseControl::SetHintText(const CString& hint) {
    if (hint_ == hint) return;
    hint_ = hint;
    NotifyChanged();
}

void BaseControl::SetErrorText(const CString& text) {
    if (errorText_ == text) return;
    errorText_ = text;
    NotifyChanged();
    errorTextChanged_.Raise();
}

void BaseControl::SetBlockingError(bool on) {
    if (blockingError_ == on) return;
    blockingError_ = on;
    NotifyChanged();
}

void BaseControl::SetRequired(bool on) {
    if (required_ == on) return;
    required_ = on;
    NotifyChanged();
}

void BaseControl::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    NotifyChanged();
    if (active) activated_.Raise();
}

void BaseControl::SetLockable(bool lockable) {
    if (lockable_ == lockable) return;
    lockable_ = lockable;
    NotifyChanged();
}

void BaseControl::SetLockAppearance(int appearance) {
    if (lockAppearance_ == appearance) return;
    lockAppearance_ = appearance;
    NotifyChanged();
}

void BaseControl::SetLockBehavior(int behavior) {
    if (lockBehavior_ == behavior) return;
    lockBehavior_ = behavior;
    NotifyChanged();
}

void BaseControl::SetLocked(bool locked) {
    if (locked_ == locked) return;
    locked_ = locked;
    NotifyChanged();
    if (AreUserEventsSuppressed()) return;
    lockedChanged_.SetLabel(EventLabel("lock change"));
    lockedChanged_.Raise(GetLockState());
}

void BaseControl::SetFocus() {
    if (IControlSurface* surface = GetSurface()) surface->OnControlFocused(this);
}

bool BaseControl::HasFocus() const {
    IControlSurface* surface = GetSurface();
    return surface && surface->GetFocusedControl() == this;
}

void BaseControl::RaiseFocusEvent(bool gained) {
    NotifyChanged();
    if (gained)
        gotFocus_.Raise();
    else
        lostFocus_.Raise();
}

void BaseControl::RaiseActivated() { activated_.Raise(); }

void BaseControl::LoadFromBinding() {
    if (!binding_) return;
    loading_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    binding_->Load(*this);
}

void BaseControl::StoreToBinding() {
    if (binding_ && !loading_) binding_->Store(*this);
}

void BaseControl::CheckUserCanEdit(const char* action) const {
    const std::string what = std::string("cannot ") + action + " " + GetPath() + ": ";
    if (!IsShown()) throw UserActionError(what + "it is hidden");
    if (!IsEffectivelyEnabled()) throw UserActionError(what + "it is disabled");
    if (readOnly_) throw UserActionError(what + "it is read-only");
}

void BaseControl::UserToggleLock() {
    if (lockBehavior_ == 2 && lockable_ && !locked_ && enabled_) {
        // The lock of an unlocked control of behaviour 2 is the way to choose it.
        const std::string what = "cannot lock " + GetPath() + ": ";
        if (!IsShown()) throw UserActionError(what + "it is hidden");
        if (parent_ && !parent_->IsEffectivelyEnabled()) throw UserActionError(what + "it is disabled");
        if (readOnly_) throw UserActionError(what + "it is read-only");
    } else {
        CheckUserCanEdit("lock or unlock");
    }
    if (!lockable_) throw UserActionError("cannot lock or unlock " + GetPath() + ": it is not lockable");
    SetLocked(!locked_);
    AfterUserChange();
}

void BaseControl::UserFocus() {
    if (!IsShown()) throw UserActionError("cannot focus " + GetPath() + ": it is hidden");
    if (!IsEffectivelyEnabled()) throw UserActionError("cannot focus " + GetPath() + ": it is disabled");
    SetFocus();
}

void BaseControl::AfterUserChange() {
    if (IControlSurface* surface = GetSurface()) surface->AfterUserChange(this);
}

void BaseControl::AddObserver(IControlObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void BaseControl::RemoveObserver(IControlObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void BaseControl::NotifyChanged() {
    for (BaseControl* c = this; c; c = c->parent_) {
        const std::vector<IControlObserver*> observers = c->observers_;
        for (IControlObserver* o : observers) o->OnControlChanged(*this);
    }
}

void BaseControl::NotifyChildrenChanged() {
    for (BaseControl* c = this; c; c = c->parent_) {
        const std::vector<IControlObserver*> observers = c->observers_;
        for (IControlObserver* o : observers) o->OnChildrenChanged(*this);
    }
}

std::string BaseControl::GetPath() const {
    std::string path;
    for (const BaseControl* c = this; c; c = c->parent_) {
        std::string part = c->name_.IsEmpty() ? std::string("(") + c->GetKindName() + ")" : Utf8(c->name_);
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

std::string BaseControl::EventLabel(const char* event) const { return GetPath() + " " + event; }

// ---------------------------------------------------------------- containers

Handle<GroupControl> GroupControl::Create(const CString& name) { return std::make_shared<GroupControl>(name); }

void GroupControl::Setup(int orientation) {
    orientation_ = orientation;
    NotifyChanged();
}

Handle<FrameControl> FrameControl::Create(const CString& name) { return std::make_shared<FrameControl>(name); }

void FrameControl::SetHeaderText(const CString& text) {
    if (header_ == text) return;
    header_ = text;
    NotifyChanged();
}

void FrameControl::SetCheckMode(ToolVisibility mode) {
    if (checkMode_ == mode) return;
    checkMode_ = mode;
    NotifyChanged();
}

void FrameControl::SetCheckState(CheckState state) {
    if (checkState_ == state) return;
    checkState_ = state;
    Changed(checkedChanged_, checkState_);
}

void FrameControl::UserSetChecked(bool checked) {
    CheckUserCanEdit("check or clear");
    if (checkMode_ != ToolVisibility::Visible)
        throw UserActionError("cannot check or clear " + GetPath() + ": the frame shows no check box");
    SetCheckState(checked ? CheckState::Checked : CheckState::Unchecked);
    AfterUserChange();
}

Handle<ExpanderControl> ExpanderControl::Create(const CString& name) { return std::make_shared<ExpanderControl>(name); }

void ExpanderControl::SetHeaderText(const CString& text) {
    if (header_ == text) return;
    header_ = text;
    NotifyChanged();
}

void ExpanderControl::SetExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    NotifyChanged();
}

void ExpanderControl::SetIcon(const Image& icon) {
    if (icon_ == icon) return;
    icon_ = icon;
    NotifyChanged();
}

void ExpanderControl::UserToggleExpanded() {
    CheckUserCanEdit("open or close");
    SetExpanded(!expanded_);
}

Handle<TabControl> TabControl::Create(const CString& name) { return std::make_shared<TabControl>(name); }

int TabControl::GetCurrentTab() const {
    const int count = static_cast<int>(GetChildren().size());
    if (count == 0) return -1;
    return std::clamp(current_, 0, count - 1);
}

void TabControl::SetCurrentTab(int index) {
    const int count = static_cast<int>(GetChildren().size());
    if (index < 0 || index >= count) return;
    const int before = GetCurrentTab();
    current_ = index;
    if (GetCurrentTab() == before) return;
    Changed(indexChanged_, current_);
}

bool TabControl::IsChildShown(const BaseControl* child) const {
    const int current = GetCurrentTab();
    return current >= 0 && GetChildren()[static_cast<size_t>(current)].get() == child;
}

void TabControl::UserSelectTab(int index) {
    CheckUserCanEdit("switch the page of");
    const int count = static_cast<int>(GetChildren().size());
    if (index < 0 || index >= count)
        throw UserActionError("cannot switch " + GetPath() + " to page " + std::to_string(index) + ": it has " +
                              std::to_string(count) + " pages");
    if (!GetChildren()[static_cast<size_t>(index)]->IsVisible())
        throw UserActionError("cannot switch " + GetPath() + " to page " + std::to_string(index) + ": the page is hidden");
    SetCurrentTab(index);
    AfterUserChange();
}

void GridCell::SetColumnSpan(int span) {
    span_ = span < 1 ? 1 : span;
    grid_->NotifyChanged();
}

void GridCell::SetContent(Handle<BaseControl> control) {
    if (!control) return;
    // A control already in the tree (added through a builder) moves into the cell.
    if (BaseControl* parent = control->GetParent()) parent->Take(control.get());
    if (content_ && content_ != control.get()) grid_->Remove(content_);
    content_ = control.get();
    grid_->Add(control);
}

void GridCell::SetContent(BaseControl* control) {
    if (!control) return;
    Handle<BaseControl> handle;
    if (BaseControl* parent = control->GetParent())
        for (const auto& c : parent->GetChildren())
            if (c.get() == control) handle = c;
    if (!handle) throw std::logic_error("a grid cell takes a control by handle unless it is already in the tree");
    SetContent(handle);
}

Handle<GridControl> GridControl::Create(const CString& name) { return std::make_shared<GridControl>(name); }

void GridControl::Setup(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    NotifyChanged();
}

void GridControl::SetWidthRatio(std::vector<double> ratios) {
    ratios_ = std::move(ratios);
    NotifyChanged();
}

GridCell& GridControl::Cell(int row, int column) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        throw std::out_of_range("grid " + GetPath() + " has no cell (" + std::to_string(row) + ", " +
                                std::to_string(column) + "): it is set up with " + std::to_string(rows_) + " rows and " +
                                std::to_string(columns_) + " columns");
    auto it = cells_.find({row, column});
    if (it == cells_.end()) it = cells_.emplace(std::make_pair(row, column), GridCell(this, row, column)).first;
    return it->second;
}

const GridCell* GridControl::FindCell(const BaseControl* control) const {
    for (const auto& [key, cell] : cells_)
        if (cell.GetContent() == control) return &cell;
    return nullptr;
}

std::vector<const GridCell*> GridControl::GetCells() const {
    std::vector<const GridCell*> out;
    for (const auto& [key, cell] : cells_)
        if (cell.GetContent()) out.push_back(&cell);
    return out;
}

Handle<ToolbarControl> ToolbarControl::Create(const CString& name) { return std::make_shared<ToolbarControl>(name); }

// ---------------------------------------------------------------- plain controls

Handle<StaticTextControl> StaticTextControl::Create(const CString& name) {
    return std::make_shared<StaticTextControl>(name);
}

void StaticTextControl::SetText(const CString& text) {
    if (text_ == text) return;
    text_ = text;
    NotifyChanged();
}

void StaticTextControl::SetIcon(const Image& icon) {
    if (icon_ == icon) return;
    icon_ = icon;
    NotifyChanged();
}

void Menu::AddItem(int id, const CString& text, const Image& icon) { items_.push_back(Item{id, text, icon, true}); }

const Menu::Item* Menu::FindItem(int id) const {
    for (const Item& item : items_)
        if (item.id == id) return &item;
    return nullptr;
}

Handle<ButtonControl> ButtonControl::Create(const CString& name) { return std::make_shared<ButtonControl>(name); }

void ButtonControl::SetText(const CString& text) {
    if (text_ == text) return;
    text_ = text;
    NotifyChanged();
}

void ButtonControl::SetIcon(const Image& icon) {
    if (icon_ == icon) return;
    icon_ = icon;
    NotifyChanged();
}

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

// ---------------------------------------------------------------- input base

int InputControlBase::AddAdditionalButton(const CString& id, const Image& icon, const CString& toolTip) {
    AdditionalButton button;
    button.id = id;
    button.icon = icon;
    button.toolTip = toolTip;
    buttons_.push_back(std::move(button));
    NotifyChanged();
    return static_cast<int>(buttons_.size()) - 1;
}

const AdditionalButton& InputControlBase::GetAdditionalButton(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        throw std::out_of_range(GetPath() + " has no additional button " + std::to_string(index));
    return buttons_[static_cast<size_t>(index)];
}

int InputControlBase::FindAdditionalButton(const CString& id) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].id == id) return static_cast<int>(i);
    return -1;
}

void InputControlBase::SetAdditionalButtonVisible(int index, bool visible) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    if (buttons_[static_cast<size_t>(index)].visible == visible) return;
    buttons_[static_cast<size_t>(index)].visible = visible;
    NotifyChanged();
}

bool InputControlBase::IsAdditionalButtonVisible(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) && buttons_[static_cast<size_t>(index)].visible;
}

void InputControlBase::SetAdditionalButtonEnabled(int index, bool enabled) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    if (buttons_[static_cast<size_t>(index)].enabled == enabled) return;
    buttons_[static_cast<size_t>(index)].enabled = enabled;
    NotifyChanged();
}

bool InputControlBase::IsAdditionalButtonEnabled(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) && buttons_[static_cast<size_t>(index)].enabled;
}

void InputControlBase::SetAdditionalButtonIcon(int index, const Image& icon) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    buttons_[static_cast<size_t>(index)].icon = icon;
    NotifyChanged();
}

void InputControlBase::SetAdditionalButtonToolTip(int index, const CString& toolTip) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    buttons_[static_cast<size_t>(index)].toolTip = toolTip;
    NotifyChanged();
}

EventSetter<> InputControlBase::OnAdditionalButtonClick(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        throw std::out_of_range(GetPath() + " has no additional button " + std::to_string(index) + " to subscribe to");
    return EventSetter<>(*buttons_[static_cast<size_t>(index)].clicked);
}

void InputControlBase::UserClickAdditionalButton(int index) {
    CheckUserCanEdit("click a button of");
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        throw UserActionError("cannot click button " + std::to_string(index) + " of " + GetPath() + ": it has " +
                              std::to_string(buttons_.size()) + " buttons");
    if (!buttons_[static_cast<size_t>(index)].visible)
        throw UserActionError("cannot click button " + std::to_string(index) + " of " + GetPath() + ": the button is hidden");
    if (!buttons_[static_cast<size_t>(index)].enabled)
        throw UserActionError("cannot click button " + std::to_string(index) + " of " + GetPath() + ": the button is disabled");
    const std::shared_ptr<Event<>> own = buttons_[static_cast<size_t>(index)].clicked;
    own->Raise();
    buttonClick_.Raise(index);
    AfterUserChange();
}

// ---------------------------------------------------------------- numeric input

Handle<NumericInputControl> NumericInputControl::Create(const CString& name) {
    return std::make_shared<NumericInputControl>(name);
}

CString NumericInputControl::FormatNumber(double value) {
    if (value == 0.0) value = 0.0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return CString(buffer);
}

std::optional<double> NumericInputControl::GetEffectiveValue() const {
    if (value_) return value_;
    if (default_) return default_->GetValueAs(unit_ && default_->HasUnit() ? unit_ : nullptr);
    return std::nullopt;
}

template <class F>
bool NumericInputControl::ChangeValue(F&& change) {
    const std::optional<double> before = GetEffectiveValue();
    change();
    const std::optional<double> after = GetEffectiveValue();
    text_ = value_ ? FormatNumber(*value_) : CString();
    if (!NumbersDiffer(before, after)) {
        NotifyChanged();
        return false;
    }
    Changed(valueChanged_, after.value_or(0.0));
    return true;
}

void NumericInputControl::SetValue(double value) {
    ChangeValue([&] { value_ = value; });
}

void NumericInputControl::SetValue(double value, const kvtypes::Unit* unit) {
    const double converted = unit && unit_ ? kvtypes::Unit::Convert(value, unit, unit_) : value;
    SetValue(converted);
}

void NumericInputControl::SetValue(const Kavri::Cam::DoubleValue& value) { SetValue(value.GetValue(), value.GetUnit()); }

void NumericInputControl::ClearValue() {
    ChangeValue([&] { value_.reset(); });
}

void NumericInputControl::SetUnit(const kvtypes::Unit* unit) {
    if (unit_ == unit) return;
    // The same quantity in another unit is no change of the value.
    if (value_ && unit_ && unit && unit_->GetType() == unit->GetType()) value_ = kvtypes::Unit::Convert(*value_, unit_, unit);
    unit_ = unit;
    if (value_) text_ = FormatNumber(*value_);
    NotifyChanged();
}

void NumericInputControl::SetUnitEditable(bool on) {
    unitEditable_ = on;
    NotifyChanged();
}

void NumericInputControl::SetFakeUnit(const CString& text) {
    fakeUnit_ = text;
    NotifyChanged();
}

void NumericInputControl::SetDefaultValue(const Kavri::Cam::DoubleValue& value) {
    default_ = value;
    NotifyChanged();
}

void NumericInputControl::SetDefaultValue(double value, const kvtypes::Unit* unit) {
    SetDefaultValue(Kavri::Cam::DoubleValue(value, unit ? unit : unit_));
}

void NumericInputControl::ClearDefaultValue() {
    default_.reset();
    NotifyChanged();
}

void NumericInputControl::SetRange(const RangeWithUnit& range) {
    range_ = range;
    NotifyChanged();
}

void NumericInputControl::SetMin(double value, bool exclusive) {
    range_.min = value;
    range_.minExclusive = exclusive;
    if (!range_.unit) range_.unit = unit_;
    NotifyChanged();
}

void NumericInputControl::SetMin(const Kavri::Cam::DoubleValue& value, bool exclusive) {
    if (!range_.unit) range_.unit = value.HasUnit() ? value.GetUnit() : unit_;
    range_.min = value.GetValueAs(value.HasUnit() ? range_.unit : nullptr);
    range_.minExclusive = exclusive;
    NotifyChanged();
}

void NumericInputControl::SetMax(double value, bool exclusive) {
    range_.max = value;
    range_.maxExclusive = exclusive;
    if (!range_.unit) range_.unit = unit_;
    NotifyChanged();
}

void NumericInputControl::SetMax(const Kavri::Cam::DoubleValue& value, bool exclusive) {
    if (!range_.unit) range_.unit = value.HasUnit() ? value.GetUnit() : unit_;
    range_.max = value.GetValueAs(value.HasUnit() ? range_.unit : nullptr);
    range_.maxExclusive = exclusive;
    NotifyChanged();
}

void NumericInputControl::SetPrecision(double precision) {
    precision_ = precision;
    NotifyChanged();
}

void NumericInputControl::SetAllowVariable(bool on) {
    allowVariable_ = on;
    NotifyChanged();
}

void NumericInputControl::SetCustomStringValue(const CString& text) {
    if (customString_ == text) return;
    customString_ = text;
    NotifyChanged();
}

void NumericInputControl::SetManyValues(bool on) {
    if (manyValues_ == on) return;
    manyValues_ = on;
    NotifyChanged();
}

void NumericInputControl::SetManyValuesText(const CString& text) {
    if (manyValuesText_ == text) return;
    manyValuesText_ = text;
    NotifyChanged();
}

Kavri::Cam::DoubleValue NumericInputControl::GetAuxParameter() const { return Kavri::Cam::DoubleValue(GetValue(), unit_); }

void NumericInputControl::UserType(const CString& text) {
    CheckUserCanEdit("type into");
    const std::string raw = text.ToUtf8();
    const char* begin = raw.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(number))
        throw UserActionError("cannot type \"" + raw + "\" into " + GetPath() + ": it is not a number");
    std::string rest(end);
    rest.erase(0, rest.find_first_not_of(" \t"));
    rest.erase(rest.find_last_not_of(" \t") + 1);
    double value = number;
    if (!rest.empty()) {
        const kvtypes::Unit* typed = kvtypes::Unit::Find(CString(rest.c_str()).str());
        if (!typed) throw UserActionError("cannot type \"" + raw + "\" into " + GetPath() + ": \"" + rest + "\" is no unit");
        if (!unit_ || unit_->GetType() != typed->GetType())
            throw UserActionError("cannot type \"" + raw + "\" into " + GetPath() + ": the input does not take " + rest);
        value = kvtypes::Unit::Convert(number, typed, unit_);
    }
    const bool changed = ChangeValue([&] { value_ = value; });
    // The box keeps what the user typed.
    text_ = text;
    NotifyChanged();
    (void)changed;
    if (!AreUserEventsSuppressed()) apply_.Raise();
    AfterUserChange();
}

void NumericInputControl::UserClear() {
    CheckUserCanEdit("clear");
    ClearValue();
    if (!AreUserEventsSuppressed()) apply_.Raise();
    AfterUserChange();
}

// ---------------------------------------------------------------- select

Handle<SelectControl> SelectControl::Create(const CString& name) { return std::make_shared<SelectControl>(name); }

int SelectControl::AddItem(const CString& text, int customId, const CString& hint) {
    SelectItem item;
    item.customId = customId;
    item.text = text;
    item.hint = hint;
    items_.push_back(std::move(item));
    NotifyChanged();
    return static_cast<int>(items_.size()) - 1;
}

void SelectControl::ClearItems() {
    items_.clear();
    SetIndex(-1);
    NotifyChanged();
}

const SelectItem& SelectControl::GetItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size()))
        throw std::out_of_range(GetPath() + " has no item " + std::to_string(index));
    return items_[static_cast<size_t>(index)];
}

int SelectControl::FindIndexByCustomId(int customId) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].customId == customId) return static_cast<int>(i);
    return -1;
}

void SelectControl::SetItemVisible(int customId, bool visible) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].visible = visible;
    NotifyChanged();
}

void SelectControl::SetItemEnabled(int customId, bool enabled) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].enabled = enabled;
    NotifyChanged();
}

void SelectControl::SetItemHint(int customId, const CString& hint) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].hint = hint;
    NotifyChanged();
}

void SelectControl::SetItemText(int customId, const CString& text) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return;
    items_[static_cast<size_t>(i)].text = text;
    NotifyChanged();
}

void SelectControl::SetIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    if (index_ == index) return;
    index_ = index;
    Changed(indexChanged_, index_);
}

bool SelectControl::SetIndexByCustomId(int customId) {
    const int i = FindIndexByCustomId(customId);
    if (i < 0) return false;
    SetIndex(i);
    return true;
}

int SelectControl::GetCustomId() const { return index_ >= 0 ? items_[static_cast<size_t>(index_)].customId : -1; }

void SelectControl::UserSelect(int index) {
    CheckUserCanEdit("choose in");
    if (index < 0 || index >= static_cast<int>(items_.size()))
        throw UserActionError("cannot choose item " + std::to_string(index) + " in " + GetPath() + ": it has " +
                              std::to_string(items_.size()) + " items");
    const SelectItem& item = items_[static_cast<size_t>(index)];
    if (!item.visible) throw UserActionError("cannot choose \"" + item.text.ToUtf8() + "\" in " + GetPath() + ": the item is hidden");
    if (!item.enabled)
        throw UserActionError("cannot choose \"" + item.text.ToUtf8() + "\" in " + GetPath() + ": the item is disabled");
    SetIndex(index);
    AfterUserChange();
}

bool SelectItemRef::IsValid() const { return select_ && select_->FindIndexByCustomId(customId_) >= 0; }

SelectItemRef& SelectItemRef::SetVisible(bool visible) {
    if (select_) select_->SetItemVisible(customId_, visible);
    return *this;
}

SelectItemRef& SelectItemRef::SetEnabled(bool enabled) {
    if (select_) select_->SetItemEnabled(customId_, enabled);
    return *this;
}

SelectItemRef& SelectItemRef::SetHint(const CString& hint) {
    if (select_) select_->SetItemHint(customId_, hint);
    return *this;
}

SelectItemRef& SelectItemRef::SetText(const CString& text) {
    if (select_) select_->SetItemText(customId_, text);
    return *this;
}

SelectItemRef& SelectItemRef::Select() {
    if (select_) select_->SetIndexByCustomId(customId_);
    return *this;
}

// ---------------------------------------------------------------- object select

bool SameObjects(const std::vector<Kavri::Cam::GenericObjectInfo>& a, const std::vector<Kavri::Cam::GenericObjectInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].SameElement(b[i])) return false;
    return true;
}

Handle<ObjectSelectControl> ObjectSelectControl::Create(const CString& name) {
    return std::make_shared<ObjectSelectControl>(name);
}

const Kavri::Cam::GenericObjectInfo* ObjectSelectControl::GetObjectAt(int index) const {
    if (index < 0 || index >= static_cast<int>(objects_.size())) return nullptr;
    return &objects_[static_cast<size_t>(index)];
}

void ObjectSelectControl::Replace(std::vector<Kavri::Cam::GenericObjectInfo> objects) {
    if (SameObjects(objects_, objects)) return;
    objects_ = std::move(objects);
    selectedRows_.clear();
    Changed(objectsChanged_);
}

void ObjectSelectControl::SetObjects(std::vector<Kavri::Cam::GenericObjectInfo> objects) {
    if (single_ && objects.size() > 1) objects.resize(1);
    Replace(std::move(objects));
}

void ObjectSelectControl::SetSingleObject(const Kavri::Cam::GenericObjectInfo& object, bool) { Replace({object}); }

void ObjectSelectControl::SetSingleObject(SelectableObject* object, bool asUser) {
    if (!object) {
        RemoveAll(asUser);
        return;
    }
    SetSingleObject(Kavri::Cam::GenericObjectInfo(object), asUser);
}

void ObjectSelectControl::AddObject(const Kavri::Cam::GenericObjectInfo& object) {
    if (single_) {
        Replace({object});
        return;
    }
    for (const auto& o : objects_)
        if (o.SameElement(object)) return;
    std::vector<Kavri::Cam::GenericObjectInfo> objects = objects_;
    objects.push_back(object);
    Replace(std::move(objects));
}

void ObjectSelectControl::RemoveAll(bool) { Replace({}); }

void ObjectSelectControl::SetMode(int mode) {
    mode_ = mode;
    NotifyChanged();
}

void ObjectSelectControl::SetAllowUserCreate(bool on) {
    allowCreate_ = on;
    NotifyChanged();
}

void ObjectSelectControl::SetCreationCommand(int command) { creationCommand_ = command; }

void ObjectSelectControl::SetAllowUserRemove(bool on) {
    allowRemove_ = on;
    NotifyChanged();
}

void ObjectSelectControl::SetAllowUserClear(bool on) {
    allowClear_ = on;
    NotifyChanged();
}

ObjectSelectControlButton* ObjectSelectControl::AddButton(const CString& name) {
    auto button = std::make_shared<ObjectSelectControlButton>(name);
    ObjectSelectControlButton* raw = button.get();
    AdoptChild(button);
    return raw;
}

bool ObjectSelectControl::IsActiveSelect() const {
    IControlSurface* surface = GetSurface();
    return surface && surface->GetActiveObjectSelect() == this;
}

void ObjectSelectControl::SetActive(bool active) {
    IControlSurface* surface = GetSurface();
    if (!surface) {
        BaseControl::SetActive(active);
        return;
    }
    if (active)
        surface->ActivateObjectSelect(this);
    else if (surface->GetActiveObjectSelect() == this)
        surface->ActivateObjectSelect(nullptr);
}

void ObjectSelectControl::UserPick(const Kavri::Cam::GenericObjectInfo& object) {
    CheckUserCanEdit("pick into");
    if (!pickHook_ || !pickHook_(object)) AddObject(object);
    AfterUserChange();
}

void ObjectSelectControl::UserRemoveAt(int index) {
    CheckUserCanEdit("remove an object from");
    if (!allowRemove_) throw UserActionError("cannot remove an object from " + GetPath() + ": removing is not allowed");
    if (index < 0 || index >= static_cast<int>(objects_.size()))
        throw UserActionError("cannot remove object " + std::to_string(index) + " from " + GetPath() + ": it holds " +
                              std::to_string(objects_.size()));
    const std::vector<Kavri::Cam::GenericObjectInfo> removed{objects_[static_cast<size_t>(index)]};
    std::vector<Kavri::Cam::GenericObjectInfo> objects = objects_;
    objects.erase(objects.begin() + index);
    Replace(std::move(objects));
    objectRemove_.Raise(removed);
    AfterUserChange();
}

void ObjectSelectControl::SetSelectedRows(std::vector<int> rows) {
    std::erase_if(rows, [this](int row) { return row < 0 || row >= static_cast<int>(objects_.size()); });
    if (rows == selectedRows_) return;
    selectedRows_ = std::move(rows);
    NotifyChanged();
}

void ObjectSelectControl::UserSelectRows(std::vector<int> rows) {
    CheckUserCanEdit("select rows of");
    for (int row : rows)
        if (row < 0 || row >= static_cast<int>(objects_.size()))
            throw UserActionError("cannot select row " + std::to_string(row) + " of " + GetPath() + ": it holds " +
                                  std::to_string(objects_.size()));
    SetSelectedRows(std::move(rows));
}

void ObjectSelectControl::UserClear() {
    CheckUserCanEdit("clear");
    if (!allowClear_) throw UserActionError("cannot clear " + GetPath() + ": clearing is not allowed");
    const std::vector<Kavri::Cam::GenericObjectInfo> removed = objects_;
    Replace({});
    if (!removed.empty()) objectRemove_.Raise(removed);
    AfterUserChange();
}

}  // namespace kvpf

#pragma once
// The host's controls (namespace kvpf): a plain model of a control tree with
// no window behind it. A view (platform/forms/qt) draws it; tests and scripts
// drive it through the user operations (the `User...` members), which is also
// the only way clicks, apply, picks and drags happen.
//
// Rules every control keeps:
// - A change event (value, index, checked, locked, objects) is raised for
//   the user's and for the code's writes, only when the effective state
//   really changes (numbers by 1e-8 or more in the control's unit; a cleared
//   input's value is its default), and never while the control's user events
//   are suppressed.
// - A bound control writes its parameter on every effective change, before
//   its handlers run; auxiliary values, defaults and custom texts only display.
// - Handlers run in the order they were subscribed.

#include "kavri/forms/Events.h"
#include "kavri/forms/Image.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/ParameterFullId.h"
#include "kavri/host/Units.h"
#include "kavri/host/Values.h"
#include "kavri/win/CString.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kavri::Cam {
class BaseParameterAccessor;
}

namespace kvpf {

template <class T>
using Handle = std::shared_ptr<T>;

// Check state of frames and list cells, lock state of lockable controls:
// 0 checked (locked), 1 unchecked (unlocked), 2 indeterminate.
enum class CheckState : int { Checked = 0, Unchecked = 1, Indeterminate = 2 };
// Whether a frame shows its check box.
enum class ToolVisibility : int { Hidden = 0, Visible = 1 };

// Two numbers differ for a control when they are 1e-8 or more apart.
inline constexpr double kValueTolerance = 1e-8;

class BaseControl;
class ObjectSelectControl;

// A user operation the control refuses (hidden, disabled, read-only, not
// lockable, an item or button that is not offered ...). The text says what
// was refused and why.
class UserActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a control tree lives: a form or a dialog. The root control of the
// tree points to it; controls tell it about focus, activation and the user's
// changes.
class IControlSurface {
public:
    virtual ~IControlSurface() = default;
    virtual CString GetSurfaceName() const = 0;
    virtual void OnControlFocused(BaseControl* control) = 0;
    virtual BaseControl* GetFocusedControl() const = 0;
    // An object select asks to receive the picks (null: none does).
    virtual void ActivateObjectSelect(ObjectSelectControl* select) = 0;
    virtual ObjectSelectControl* GetActiveObjectSelect() const = 0;
    // The header page shown now (-1: none); frames bound to other pages are hidden.
    virtual int GetCurrentHeaderPage() const { return -1; }
    // The caption of header page `page` as the user sees it (empty: none).
    virtual CString GetHeaderPageCaption(int) const { return CString(); }
    // After a user operation changed the control (its events have run).
    virtual void AfterUserChange(BaseControl* control) = 0;
};

// Told about every change of the controls of a tree it watches.
class IControlObserver {
public:
    virtual ~IControlObserver() = default;
    virtual void OnControlChanged(BaseControl& control) = 0;
    virtual void OnChildrenChanged(BaseControl& container) = 0;
};

// Ties a control to one parameter (made by the form builder).
class IControlBinding {
public:
    virtual ~IControlBinding() = default;
    virtual Kavri::Cam::ParameterFullId GetFullParameterId() const = 0;
    virtual const Kavri::Cam::BaseParameterAccessor& GetAccessor() const = 0;
    // The control's effective state changed: write it to the parameter.
    virtual void Store(BaseControl& control) = 0;
    // Show the parameter's value in the control (a write of the code's).
    virtual void Load(BaseControl& control) = 0;
};

class BaseControl : public EventHost {
public:
    explicit BaseControl(CString name);
    ~BaseControl() override;
    BaseControl(const BaseControl&) = delete;
    BaseControl& operator=(const BaseControl&) = delete;

    // "NumericInput", "Select", "Frame" ...
    virtual const char* GetKindName() const = 0;
    const CString& GetName() const { return name_; }

    // --- tree ---
    BaseControl* GetParent() const { return parent_; }
    const std::vector<Handle<BaseControl>>& GetChildren() const { return children_; }
    // The position among the parent's children; -1 without parent.
    int IndexInParent() const;
    virtual bool IsContainer() const { return false; }
    // Adds a child to a container at `index` (-1 appends) and answers it.
    // Throws std::logic_error for a control that is no container or a child
    // that has a parent already.
    BaseControl* Add(Handle<BaseControl> child, int index = -1);
    template <class T>
    T* Add(Handle<T> child, int index = -1) {
        Add(Handle<BaseControl>(child), index);
        return child.get();
    }
    // Removes a child (its tree is told it is about to go: OnPreDestroy).
    bool Remove(BaseControl* child);
    // Takes a child out to put it elsewhere (no OnPreDestroy); null when it is no child.
    Handle<BaseControl> Take(BaseControl* child);
    BaseControl* GetRoot();
    const BaseControl* GetRoot() const;
    IControlSurface* GetSurface() const;
    void SetSurface(IControlSurface* surface) { surface_ = surface; }
    // Raises OnPreDestroy on this control and then on its descendants.
    void PreDestroyTree();
    // Visits the control and its descendants depth first until `visit` answers false.
    bool Visit(const std::function<bool(BaseControl&)>& visit);

    // --- state ---
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    // Enabled itself; a lockable control of lock behaviour 2 only while locked.
    bool IsEnabled() const { return enabled_ && !(lockBehavior_ == 2 && lockable_ && !locked_); }
    void SetEnabled(bool enabled);
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Visible itself and in every container up to the root, on the page shown.
    bool IsShown() const;
    // Enabled itself and in every container up to the root.
    bool IsEffectivelyEnabled() const;

    const CString& GetLabel() const { return label_; }
    void SetLabel(const CString& label);
    int GetLabelPosition() const { return labelPosition_; }
    void SetLabelPosition(int position);
    void SetLabelPositionOverride(int position) { SetLabelPosition(position); }
    int GetMinLabelWidth() const { return minLabelWidth_; }
    void SetMinLabelWidth(int width);
    const CString& GetHintText() const { return hint_; }
    void SetHintText(const CString& hint);
    const CString& GetErrorText() const { return errorText_; }
    // Raises OnErrorTextChanged when the text changes.
    void SetErrorText(const CString& text);
    bool IsInBlockingError() const { return blockingError_; }
    void SetBlockingError(bool on);
    bool IsRequired() const { return required_; }
    void SetRequired(bool on);
    bool IsActive() const { return active_; }
    // An object select that becomes active receives the picks of the form.
    virtual void SetActive(bool active);

    bool IsLockable() const { return lockable_; }
    void SetLockable(bool lockable);
    int GetLockAppearance() const { return lockAppearance_; }
    void SetLockAppearance(int appearance);
    // 2: the control is in use (enabled) only while it is locked; its lock
    // stays clickable while it is unlocked. 0: the lock changes nothing else.
    int GetLockBehavior() const { return lockBehavior_; }
    void SetLockBehavior(int behavior);
    bool IsLocked() const { return locked_; }
    CheckState GetLockState() const { return locked_ ? CheckState::Checked : CheckState::Unchecked; }
    // Raises OnLockedChanged only on a real change.
    void SetLocked(bool locked);

    // Gives the keyboard focus to the control (and activates an object select).
    void SetFocus();
    bool HasFocus() const;

    // --- binding ---
    void SetBinding(std::shared_ptr<IControlBinding> binding) { binding_ = std::move(binding); }
    IControlBinding* GetBinding() const { return binding_.get(); }
    // Shows the bound parameter's value (no binding: nothing).
    void LoadFromBinding();
    // Set while the binding loads the control: the load writes nothing back,
    // and a change seen then is no user's.
    bool IsLoading() const { return loading_; }

    // --- events ---
    EventSetter<> OnPreDestroy() { return EventSetter<>(preDestroy_); }
    EventSetter<> OnGotFocus() { return EventSetter<>(gotFocus_); }
    EventSetter<> OnLostFocus() { return EventSetter<>(lostFocus_); }
    EventSetter<> OnActivated() { return EventSetter<>(activated_); }
    EventSetter<CheckState> OnLockedChanged() { return EventSetter<CheckState>(lockedChanged_); }
    EventSetter<> OnErrorTextChanged() { return EventSetter<>(errorTextChanged_); }

    // --- user operations ---
    // Throws UserActionError unless the control is shown, enabled and not read-only.
    void CheckUserCanEdit(const char* action) const;
    // Clicks a lockable control: its lock state flips.
    void UserToggleLock();
    void UserFocus();

    // --- observers ---
    void AddObserver(IControlObserver* observer);
    void RemoveObserver(IControlObserver* observer);

    // Frames bound to a header page of the form (-1: none).
    int GetHeaderPage() const { return headerPage_; }
    void SetHeaderPage(int page) { headerPage_ = page; }

    // "Form/StartPosFrame/FirstEntry": names from the root, unnamed controls by kind.
    std::string GetPath() const;
    // The control as the user finds it on the form: its caption (label, text
    // or header) and the page it lies on, e.g. "Number of layers" on the page
    // "Strategy"; the path when it has no caption.
    std::string Describe() const;

    // Internal to the library: focus bookkeeping of the surface.
    void RaiseFocusEvent(bool gained);
    void RaiseActivated();

    // Tells the observers of the control and of its ancestors that it changed.
    void NotifyChanged();
    void NotifyChildrenChanged();

protected:
    // Whether a child is on view (a tab control shows its current page only,
    // a collapsed expander none).
    virtual bool IsChildShown(const BaseControl*) const { return true; }
    // Adds a child to a control that is no container (an object select's buttons, a list's editors).
    void AdoptChild(Handle<BaseControl> child);
    // After an effective change: binding first, then observers, then the event.
    template <class... A, class... B>
    void Changed(Event<A...>& event, B&&... args) {
        StoreToBinding();
        NotifyChanged();
        if (AreUserEventsSuppressed()) return;
        event.SetLabel(EventLabel("change"));  // names the control when the nesting cap drops it
        event.Raise(std::forward<B>(args)...);
    }
    void StoreToBinding();
    // After a user operation: the surface's post-processing.
    void AfterUserChange();
    std::string EventLabel(const char* event) const;

private:
    CString name_;
    BaseControl* parent_ = nullptr;
    std::vector<Handle<BaseControl>> children_;
    IControlSurface* surface_ = nullptr;
    std::vector<IControlObserver*> observers_;
    std::shared_ptr<IControlBinding> binding_;
    bool loading_ = false;

    bool visible_ = true;
    bool enabled_ = true;
    bool readOnly_ = false;
    CString label_;
    int labelPosition_ = 0;
    int minLabelWidth_ = -1;
    CString hint_;
    CString errorText_;
    bool blockingError_ = false;
    bool required_ = false;
    bool active_ = false;
    bool lockable_ = false;
    int lockAppearance_ = 0;
    int lockBehavior_ = 0;
    bool locked_ = false;
    int headerPage_ = -1;

    Event<> preDestroy_;
    Event<> gotFocus_;
    Event<> lostFocus_;
    Event<> activated_;
    Event<CheckState> lockedChanged_;
    Event<> errorTextChanged_;
};

// --- containers ---

// The control-adding interface of a container: what builders and dialogs
// hand to page-building code.
class AddStandardControl {
public:
    explicit AddStandardControl(BaseControl* container = nullptr) : container_(container) {}
    BaseControl* GetContainer() const { return container_; }
    template <class T>
    T* Add(Handle<T> control, int index = -1) {
        if (!container_) throw std::logic_error("no container to add the control to");
        return container_->Add(std::move(control), index);
    }

private:
    BaseControl* container_;
};

class GroupControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<GroupControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Group"; }
    bool IsContainer() const override { return true; }
    // 0 vertical, 1 horizontal.
    void Setup(int orientation);
    int GetOrientation() const { return orientation_; }

private:
    int orientation_ = 0;
};

class FrameControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<FrameControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Frame"; }
    bool IsContainer() const override { return true; }

    const CString& GetHeaderText() const { return header_; }
    void SetHeaderText(const CString& text);
    ToolVisibility GetCheckMode() const { return checkMode_; }
    void SetCheckMode(ToolVisibility mode);
    CheckState GetCheckState() const { return checkState_; }
    void SetCheckState(CheckState state);
    bool IsChecked() const { return checkState_ == CheckState::Checked; }
    EventSetter<CheckState> OnCheckedChanged() { return EventSetter<CheckState>(checkedChanged_); }

    // The user ticks or clears the frame's check box.
    void UserSetChecked(bool checked);

private:
    CString header_;
    ToolVisibility checkMode_ = ToolVisibility::Hidden;
    CheckState checkState_ = CheckState::Checked;
    Event<CheckState> checkedChanged_;
};

class ExpanderControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<ExpanderControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Expander"; }
    bool IsContainer() const override { return true; }

    const CString& GetHeaderText() const { return header_; }
    void SetHeaderText(const CString& text);
    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    const Image& GetIcon() const { return icon_; }
    void SetIcon(const Image& icon);
    // The user clicks the header: the expander opens or closes.
    void UserToggleExpanded();

protected:
    bool IsChildShown(const BaseControl*) const override { return expanded_; }

private:
    CString header_;
    bool expanded_ = true;
    Image icon_;
};

// Each child is a page, titled by its label.
class TabControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<TabControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Tab"; }
    bool IsContainer() const override { return true; }

    // -1 while there is no page.
    int GetCurrentTab() const;
    bool HasCurrentTab() const { return GetCurrentTab() >= 0; }
    // Raises OnIndexChanged on a real change.
    void SetCurrentTab(int index);
    void SetCurrentTabSerialized(bool on) { serialized_ = on; }
    bool IsCurrentTabSerialized() const { return serialized_; }
    EventSetter<int> OnIndexChanged() { return EventSetter<int>(indexChanged_); }

    void UserSelectTab(int index);

protected:
    bool IsChildShown(const BaseControl* child) const override;

private:
    int current_ = 0;
    bool serialized_ = false;
    Event<int> indexChanged_;
};

class GridControl;

class GridCell {
public:
    GridCell(GridControl* grid, int row, int column) : grid_(grid), row_(row), column_(column) {}
    int GetRow() const { return row_; }
    int GetColumn() const { return column_; }
    int GetColumnSpan() const { return span_; }
    void SetColumnSpan(int span);
    BaseControl* GetContent() const { return content_; }
    // Puts the control into the cell (a control already in the tree moves here).
    void SetContent(Handle<BaseControl> control);
    void SetContent(BaseControl* control);

private:
    GridControl* grid_;
    int row_;
    int column_;
    int span_ = 1;
    BaseControl* content_ = nullptr;
};

class GridControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<GridControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Grid"; }
    bool IsContainer() const override { return true; }

    void Setup(int rows, int columns);
    int GetRowCount() const { return rows_; }
    int GetColumnCount() const { return columns_; }
    void SetWidthRatio(std::vector<double> ratios);
    const std::vector<double>& GetWidthRatio() const { return ratios_; }
    // Throws std::out_of_range outside the grid set up.
    GridCell& Cell(int row, int column);
    // The cell holding the control, or null.
    const GridCell* FindCell(const BaseControl* control) const;
    std::vector<const GridCell*> GetCells() const;

private:
    friend class GridCell;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<double> ratios_;
    std::map<std::pair<int, int>, GridCell> cells_;
};

class ToolbarControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<ToolbarControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Toolbar"; }
    bool IsContainer() const override { return true; }
};

// --- plain controls ---

class StaticTextControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<StaticTextControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "StaticText"; }
    const CString& GetText() const { return text_; }
    void SetText(const CString& text);
    const Image& GetIcon() const { return icon_; }
    void SetIcon(const Image& icon);

private:
    CString text_;
    Image icon_;
};

// A menu a button shows: items by id.
class Menu {
public:
    struct Item {
        int id = 0;
        CString text;
        Image icon;
        bool enabled = true;
    };
    void AddItem(int id, const CString& text, const Image& icon = Image());
    const std::vector<Item>& GetItems() const { return items_; }
    const Item* FindItem(int id) const;
    bool IsEmpty() const { return items_.empty(); }

private:
    std::vector<Item> items_;
};

class ButtonControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<ButtonControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Button"; }

    const CString& GetText() const { return text_; }
    void SetText(const CString& text);
    const Image& GetIcon() const { return icon_; }
    void SetIcon(const Image& icon);

    // A menu shown under the button; `placement` is passed as it stands.
    void SetMenu(std::shared_ptr<Menu> menu, int placement = 0);
    const std::shared_ptr<Menu>& GetMenu() const { return menu_; }
    int GetMenuPlacement() const { return placement_; }
    // Opens the menu (the view shows it; a script chooses from it).
    void ShowMenu();
    bool IsMenuOpen() const { return menuOpen_; }

    EventSetter<> OnClick() { return EventSetter<>(click_); }
    EventSetter<int> OnMenuItemClick() { return EventSetter<int>(menuItem_); }

    void UserClick();
    // Chooses a menu item (by id); the menu must be set and offer the item.
    void UserChooseMenuItem(int id);

protected:
    // Runs after the click handlers (a dialog's standard button closes it here).
    virtual void AfterClick() {}

private:
    CString text_;
    Image icon_;
    std::shared_ptr<Menu> menu_;
    int placement_ = 0;
    bool menuOpen_ = false;
    Event<> click_;
    Event<int> menuItem_;
};

// A button that belongs to an object select ("PartBtn", "LockBtn").
class ObjectSelectControlButton : public ButtonControl {
public:
    using ButtonControl::ButtonControl;
    const char* GetKindName() const override { return "ObjectSelectButton"; }
};

class ToggleControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<ToggleControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Toggle"; }

    bool IsChecked() const { return checked_; }
    void SetChecked(bool checked);
    // Shown as a push button that stays down instead of a check box.
    bool IsButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(bool on);
    EventSetter<bool> OnCheckedChanged() { return EventSetter<bool>(checkedChanged_); }

    void UserSetChecked(bool checked);

private:
    bool checked_ = false;
    bool buttonStyle_ = false;
    Event<bool> checkedChanged_;
};

class ColorSelectControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<ColorSelectControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "ColorSelect"; }
    // red + green x 256 + blue x 65536
    int GetValue() const { return color_; }
    void SetValue(int color);
    // The colour offered as the default; display only.
    std::optional<int> GetDefaultValue() const { return default_; }
    void SetDefaultValue(int color);
    EventSetter<int> OnValueChanged() { return EventSetter<int>(valueChanged_); }
    void UserSetValue(int color);

private:
    int color_ = 0;
    std::optional<int> default_;
    Event<int> valueChanged_;
};

class NumericInputControl;

// A slider over a range of numbers. Linked to a numeric input, the two show
// one number: moving the slider writes the input (as the code would), and a
// change of the input moves the slider.
class SliderControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<SliderControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Slider"; }

    // Range, the step of the arrow keys and the step of a page.
    void Setup(double min, double max, double step, double pageStep);
    double GetMin() const { return min_; }
    double GetMax() const { return max_; }
    double GetStep() const { return step_; }
    double GetPageStep() const { return pageStep_; }
    double GetValue() const { return value_; }
    // Kept inside the range.
    void SetValue(double value);
    void LinkToInputControl(NumericInputControl* input);
    NumericInputControl* GetLinkedInput() const { return linked_; }
    EventSetter<double> OnValueChanged() { return EventSetter<double>(valueChanged_); }

    void UserSetValue(double value);

private:
    double min_ = 0.0;
    double max_ = 1.0;
    double step_ = 0.1;
    double pageStep_ = 0.1;
    double value_ = 0.0;
    NumericInputControl* linked_ = nullptr;
    Event<double> valueChanged_;
};

// --- inputs with additional buttons ---

struct AdditionalButton {
    CString id;
    Image icon;
    CString text;  // the caption a view shows beside the icon, or in its place
    CString toolTip;
    bool visible = true;
    bool enabled = true;
    std::shared_ptr<Event<>> clicked = std::make_shared<Event<>>();
};

class InputControlBase : public BaseControl {
public:
    using BaseControl::BaseControl;

    // Answers the new button's index.
    int AddAdditionalButton(const CString& id, const Image& icon = Image(), const CString& toolTip = CString());
    int GetAdditionalButtonCount() const { return static_cast<int>(buttons_.size()); }
    const AdditionalButton& GetAdditionalButton(int index) const;
    // -1 when no button has the id.
    int FindAdditionalButton(const CString& id) const;
    void SetAdditionalButtonVisible(int index, bool visible);
    bool IsAdditionalButtonVisible(int index) const;
    // A disabled button is shown but takes no click.
    void SetAdditionalButtonEnabled(int index, bool enabled);
    bool IsAdditionalButtonEnabled(int index) const;
    void SetAdditionalButtonIcon(int index, const Image& icon);
    void SetAdditionalButtonToolTip(int index, const CString& toolTip);
    void SetAdditionalButtonText(int index, const CString& text);
    // Every button click, with the button's index.
    EventSetter<int> OnAdditionalButtonClick() { return EventSetter<int>(buttonClick_); }
    // The clicks of one button.
    EventSetter<> OnAdditionalButtonClick(int index);

    // The user clicks a shown button: its own handlers run, then those of every click.
    void UserClickAdditionalButton(int index);

private:
    std::vector<AdditionalButton> buttons_;
    Event<int> buttonClick_;
};

// Limits of a numeric input; the default-constructed range is the empty one.
struct RangeWithUnit {
    std::optional<double> min;
    std::optional<double> max;
    bool minExclusive = false;
    bool maxExclusive = false;
    const kvtypes::Unit* unit = nullptr;
    bool IsEmpty() const { return !min && !max; }
    friend bool operator==(const RangeWithUnit&, const RangeWithUnit&) = default;
};

class NumericInputControl : public InputControlBase {
public:
    using InputControlBase::InputControlBase;
    static Handle<NumericInputControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "NumericInput"; }

    // The effective value in the input's unit: its own value, else its
    // default (0 when it has neither).
    double GetValue() const { return GetEffectiveValue().value_or(0.0); }
    std::optional<double> GetEffectiveValue() const;
    // Whether the input holds a value of its own (not cleared).
    bool HasOwnValue() const { return value_.has_value(); }
    // In the input's unit.
    void SetValue(double value);
    // Converted from `unit` into the input's unit (no conversion when either has none).
    void SetValue(double value, const kvtypes::Unit* unit);
    void SetValue(const Kavri::Cam::DoubleValue& value);
    // The input shows its default from now on.
    void ClearValue();

    const kvtypes::Unit* GetUnit() const { return unit_; }
    // Keeps the quantity: the number shown is converted into the new unit.
    void SetUnit(const kvtypes::Unit* unit);
    bool IsUnitEditable() const { return unitEditable_; }
    void SetUnitEditable(bool on);
    // A text shown in place of a unit ("%", "mm/rev").
    const CString& GetFakeUnit() const { return fakeUnit_; }
    void SetFakeUnit(const CString& text);

    std::optional<Kavri::Cam::DoubleValue> GetDefaultValue() const { return default_; }
    // Display only: the binding never writes a default.
    void SetDefaultValue(const Kavri::Cam::DoubleValue& value);
    void SetDefaultValue(double value, const kvtypes::Unit* unit);
    void ClearDefaultValue();

    const RangeWithUnit& GetRange() const { return range_; }
    void SetRange(const RangeWithUnit& range);
    // A limit in the input's unit; `exclusive` leaves the limit itself out.
    void SetMin(double value, bool exclusive = false);
    void SetMin(const Kavri::Cam::DoubleValue& value, bool exclusive = false);
    void SetMax(double value, bool exclusive = false);
    void SetMax(const Kavri::Cam::DoubleValue& value, bool exclusive = false);

    double GetPrecision() const { return precision_; }
    void SetPrecision(double precision);
    bool IsVariableAllowed() const { return allowVariable_; }
    void SetAllowVariable(bool on);
    // Text shown after the number (" Inherited"); display only.
    const CString& GetCustomStringValue() const { return customString_; }
    void SetCustomStringValue(const CString& text);
    // Shows a text of several values in place of the number; display only.
    bool IsManyValues() const { return manyValues_; }
    void SetManyValues(bool on);
    const CString& GetManyValuesText() const { return manyValuesText_; }
    void SetManyValuesText(const CString& text);

    // The text in the box: what the user typed, or the value as the code set it.
    const CString& GetText() const { return text_; }
    // The current value as a number with the input's unit.
    Kavri::Cam::DoubleValue GetAuxParameter() const;

    EventSetter<double> OnValueChanged() { return EventSetter<double>(valueChanged_); }
    EventSetter<> OnApplyChanges() { return EventSetter<>(apply_); }

    // The user types a number (optionally followed by a unit symbol of the
    // input's kind, "12.5 mm") and confirms it. Throws UserActionError for a
    // text that is no number.
    void UserType(const CString& text);
    // The user empties the box and confirms: the input shows its default.
    void UserClear();

    // "12.5" as the input shows numbers.
    static CString FormatNumber(double value);

private:
    // Applies `change`, then raises the change event when the effective value moved.
    template <class F>
    bool ChangeValue(F&& change);

    const kvtypes::Unit* unit_ = nullptr;
    std::optional<double> value_;
    std::optional<Kavri::Cam::DoubleValue> default_;
    CString text_;
    bool unitEditable_ = true;
    CString fakeUnit_;
    RangeWithUnit range_;
    double precision_ = 0.0;
    bool allowVariable_ = false;
    CString customString_;
    bool manyValues_ = false;
    CString manyValuesText_;
    Event<double> valueChanged_;
    Event<> apply_;
};

struct SelectItem {
    int customId = 0;
    CString text;
    CString hint;
    bool enabled = true;
    bool visible = true;
    Image icon;
};

class SelectControl;

// One item of a select, found by custom id; setters on a missing item do nothing.
class SelectItemRef {
public:
    SelectItemRef(SelectControl* select, int customId) : select_(select), customId_(customId) {}
    bool IsValid() const;
    SelectItemRef& SetVisible(bool visible);
    SelectItemRef& SetEnabled(bool enabled);
    SelectItemRef& SetHint(const CString& hint);
    SelectItemRef& SetText(const CString& text);
    SelectItemRef& Select();

private:
    SelectControl* select_;
    int customId_;
};

class SelectControl : public InputControlBase {
public:
    using InputControlBase::InputControlBase;
    static Handle<SelectControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "Select"; }

    int AddItem(const CString& text, int customId, const CString& hint = CString());
    void ClearItems();
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    const SelectItem& GetItem(int index) const;
    const std::vector<SelectItem>& GetItems() const { return items_; }
    // -1 when no item has the id.
    int FindIndexByCustomId(int customId) const;
    SelectItemRef GetItemByCustomId(int customId) { return SelectItemRef(this, customId); }
    void SetItemVisible(int customId, bool visible);
    void SetItemEnabled(int customId, bool enabled);
    void SetItemHint(int customId, const CString& hint);
    void SetItemText(int customId, const CString& text);

    // -1: nothing selected.
    int GetIndex() const { return index_; }
    // Raises OnIndexChanged on a real change; an index outside the items selects nothing.
    void SetIndex(int index);
    // False when no item has the id (the selection stays).
    bool SetIndexByCustomId(int customId);
    // The selected item's custom id, -1 with nothing selected.
    int GetCustomId() const;
    EventSetter<int> OnIndexChanged() { return EventSetter<int>(indexChanged_); }

    // The user chooses a shown, enabled item.
    void UserSelect(int index);

private:
    std::vector<SelectItem> items_;
    int index_ = -1;
    Event<int> indexChanged_;
};

class ObjectSelectControl : public BaseControl {
public:
    using BaseControl::BaseControl;
    static Handle<ObjectSelectControl> Create(const CString& name = CString());
    const char* GetKindName() const override { return "ObjectSelect"; }

    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    // Null outside the list.
    const Kavri::Cam::GenericObjectInfo* GetObjectAt(int index) const;
    const std::vector<Kavri::Cam::GenericObjectInfo>& GetObjects() const { return objects_; }
    // Code writes; `asUser` is kept for callers and changes nothing here.
    void SetObjects(std::vector<Kavri::Cam::GenericObjectInfo> objects);
    void SetSingleObject(const Kavri::Cam::GenericObjectInfo& object, bool asUser = false);
    void SetSingleObject(SelectableObject* object, bool asUser = false);
    void AddObject(const Kavri::Cam::GenericObjectInfo& object);
    void RemoveAll(bool asUser = false);

    // One object at most (a select bound to one model reference).
    bool IsSingle() const { return single_; }
    void SetSingle(bool single) { single_ = single; }
    int GetMode() const { return mode_; }
    void SetMode(int mode);
    bool IsUserCreateAllowed() const { return allowCreate_; }
    void SetAllowUserCreate(bool on);
    int GetCreationCommand() const { return creationCommand_; }
    void SetCreationCommand(int command);
    bool IsUserRemoveAllowed() const { return allowRemove_; }
    void SetAllowUserRemove(bool on);
    bool IsUserClearAllowed() const { return allowClear_; }
    void SetAllowUserClear(bool on);
    // The object a creation tool of the select is editing now (none here).
    const Kavri::Cam::GenericObjectInfo* GetUserEditObject() const { return nullptr; }

    // A button that belongs to the select.
    ObjectSelectControlButton* AddButton(const CString& name);

    // Whether this select receives the form's picks now.
    bool IsActiveSelect() const;
    void SetActive(bool active) override;

    // Change event of the list.
    EventSetter<> OnObjectsChanged() { return EventSetter<>(objectsChanged_); }
    // The user removed objects (the removed ones).
    EventSetter<const std::vector<Kavri::Cam::GenericObjectInfo>&> OnObjectRemove() {
        return EventSetter<const std::vector<Kavri::Cam::GenericObjectInfo>&>(objectRemove_);
    }
    EventSetter<> OnObjectCreate() { return EventSetter<>(objectCreate_); }

    // A pick the form's filters accepted: replaces the object of a single
    // select, is appended to a list (once).
    void UserPick(const Kavri::Cam::GenericObjectInfo& object);
    void UserRemoveAt(int index);
    void UserClear();

    // The rows of the list the user selected, in the order they were
    // selected; a change of the objects clears them.
    const std::vector<int>& GetSelectedRows() const { return selectedRows_; }
    // Rows outside the list are left out.
    void SetSelectedRows(std::vector<int> rows);
    void UserSelectRows(std::vector<int> rows);

    // Picks of an active select may go elsewhere first (a list's new row).
    using PickHook = std::function<bool(const Kavri::Cam::GenericObjectInfo&)>;
    void SetPickHook(PickHook hook) { pickHook_ = std::move(hook); }

private:
    void Replace(std::vector<Kavri::Cam::GenericObjectInfo> objects);

    std::vector<Kavri::Cam::GenericObjectInfo> objects_;
    std::vector<int> selectedRows_;
    bool single_ = true;
    int mode_ = 0;
    bool allowCreate_ = false;
    int creationCommand_ = 0;
    bool allowRemove_ = true;
    bool allowClear_ = true;
    PickHook pickHook_;
    Event<> objectsChanged_;
    Event<const std::vector<Kavri::Cam::GenericObjectInfo>&> objectRemove_;
    Event<> objectCreate_;
};

// Two entries name the same object (same object, same element).
bool SameObjects(const std::vector<Kavri::Cam::GenericObjectInfo>& a, const std::vector<Kavri::Cam::GenericObjectInfo>& b);

}  // namespace kvpf

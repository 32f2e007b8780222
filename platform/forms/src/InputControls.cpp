// The input controls: the base with its additional buttons, and the numeric input.

#include "kavri/forms/Controls.h"

#include "ControlAssign.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cwchar>

namespace kvpf {
namespace {
bool NumbersDiffer(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return true;
    return a && std::fabs(*a - *b) >= kValueTolerance;
}
}  // namespace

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

void InputControlBase::SetAdditionalButtonText(int index, const CString& text) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    buttons_[static_cast<size_t>(index)].text = text;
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

void NumericInputControl::SetCustomStringValue(const CString& text) { Assign(*this, customString_, text); }

void NumericInputControl::SetManyValues(bool on) { Assign(*this, manyValues_, on); }

void NumericInputControl::SetManyValuesText(const CString& text) { Assign(*this, manyValuesText_, text); }

Kavri::Cam::DoubleValue NumericInputControl::GetAuxParameter() const { return Kavri::Cam::DoubleValue(GetValue(), unit_); }

void NumericInputControl::UserType(const CString& text) {
    CheckUserCanEdit("type into");
    const std::string raw = text.ToUtf8();
    const char* begin = raw.c_str();
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(number))
        throw UserActionError("cannot type \"" + raw + "\" into " + GetPath() + ": it is not a number");
    // Read as 0 though written with digits: refused as a number too large is.
    if (number == 0 && errno == ERANGE)
        throw UserActionError("cannot type \"" + raw + "\" into " + GetPath() +
                              ": the number lies below the smallest this program holds; type 0 or a larger number");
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
    // A typed number is the user's even when the input already showed it (a
    // value taken from source): the parameter keeps it from now on.
    if (!changed) StoreToBinding();
    if (!AreUserEventsSuppressed()) apply_.Raise();
    AfterUserChange();
}

void NumericInputControl::UserClear() {
    CheckUserCanEdit("clear");
    ClearValue();
    if (!AreUserEventsSuppressed()) apply_.Raise();
    AfterUserChange();
}

}  // namespace kvpf

#include "ui/framework/ValueMarkups.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW {
namespace {

constexpr double kMinSpeed = 1e-6;

void MakeLockable(kvpf::BaseControl* control) {
    control->SetLockable(true);
    control->SetLockAppearance(UI::kLockAppearance);
}

// Sets the lock without raising the control's events.
void SetLockedQuietly(kvpf::BaseControl* control, bool locked) {
    kvpf::SuppressUserEventsScope quiet(control);
    control->SetLocked(locked);
}

// A lock click on a choice that is chosen already keeps it chosen: answers
// true when the control was unlocked and has been locked again.
bool KeptLocked(kvpf::BaseControl* control, kvpf::CheckState state) {
    if (state == kvpf::CheckState::Checked) return false;
    SetLockedQuietly(control, true);
    return true;
}

// The control's localization id: the form's localization prefix (its name
// when it has none) and the control's names below the form, joined by ".".
CString LocalizationIdOf(const kvpf::BaseControl* control) {
    std::wstring id;
    const kvpf::BaseControl* c = control;
    for (; c && c->GetParent(); c = c->GetParent()) id = L"." + c->GetName().str() + id;
    const auto* form = c ? dynamic_cast<const Cam::UI::BaseStrategyForm*>(c->GetSurface()) : nullptr;
    const CString prefix = !form ? CString() : form->GetCustomLocalizationID().IsEmpty() ? form->GetName()
                                                                                      : form->GetCustomLocalizationID();
    return prefix + CString(id);
}

kvpf::StaticTextControl* AddChoiceText(kvpf::GridControl* grid, int row, int column, const wchar_t* name,
                                       const wchar_t* key) {
    kvpf::StaticTextControl* text = UI::AddStaticText(grid->Cell(row, column), name);
    text->SetText(UI::TranslateKey(key));
    MakeLockable(text);
    return text;
}

constexpr const wchar_t* kRapidKey = L"KavriCAM:MW.HoleMakingMachiningFitsForm.RapidFeedRateMode";
constexpr const wchar_t* kBottomKey = L"KavriCAM:MW.MillingMachiningFitsForm.BottomFeedRateMode";
}  // namespace

// ---------------------------------------------------------------- value or percentage

template <class T>
ValueOrPercentageMarkup<T>::ValueOrPercentageMarkup(AccessorGetter accessorGetter, Cam::UI::StrategyFormBuilder& builder,
                                                    std::function<void()> onChanged)
    : onChanged_(std::move(onChanged)), accessorGetter_(std::move(accessorGetter)) {
    AggregateParameterAccessorT<T> group = accessorGetter_();
    const auto& descriptor = group.GetParameterDescriptor();
    grid_ = UI::AddGrid(builder, descriptor ? descriptor->GetSystemName() : CString(), 1, 2);
    grid_->SetLabelPosition(UI::kLabelAbove);
    if (descriptor) grid_->SetLabel(descriptor->GetName());
    const bool isTotal = group->IsTotal.GetValue();
    {
        Cam::UI::StrategyFormBuilder inGrid = builder.CreateSubBuilder({&group}, grid_);
        auto regenerate = inGrid.WithRegenerateAfterChangesOn(true);
        auto update = inGrid.WithUpdateDialogAfterChangesOn(true);
        percentage_ = inGrid.AddNumericInput(group->Percentage);
        grid_->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(percentage_));
        percentage_->SetLabelPosition(UI::kLabelBeside);
        percentage_->SetMin(kMinSpeed);
        percentage_->SetFakeUnit(L"%");
        MakeLockable(percentage_);
        percentage_->SetLocked(!isTotal);

        total_ = inGrid.AddNumericInput(group->Total);
        grid_->Cell(0, 1).SetContent(static_cast<kvpf::BaseControl*>(total_));
        total_->SetLabelPosition(UI::kLabelBeside);
        total_->SetMin(DoubleValue(kMinSpeed, group->Total.GetValue().GetUnit()));
        total_->SetUnitEditable(false);
        MakeLockable(total_);
        total_->SetLocked(isTotal);
    }
    percentage_->OnLockedChanged() += [this](kvpf::CheckState state) { OnLockChanged(percentage_, state); };
    total_->OnLockedChanged() += [this](kvpf::CheckState state) { OnLockChanged(total_, state); };
}

template <class T>
void ValueOrPercentageMarkup<T>::OnLockChanged(kvpf::NumericInputControl* input, kvpf::CheckState state) {
    if (KeptLocked(input, state)) return;
    UI::CommitPendingEdit(input == total_ ? percentage_ : total_);
    SetIsTotal(input == total_);
    onChanged_();
}

template <class T>
void ValueOrPercentageMarkup<T>::UpdateLocks() {
    kvpf::SuppressUserEventsScope quietPercentage(percentage_);
    kvpf::SuppressUserEventsScope quietTotal(total_);
    AggregateParameterAccessorT<T> group = accessorGetter_();
    const bool isTotal = group->IsTotal.GetValue();
    total_->SetLocked(isTotal && !otherModeSelected);
    percentage_->SetLocked(!isTotal && !otherModeSelected);
    // The derived value needs no display of its own: both inputs are bound
    // and show the stored numbers at every dialog update.
}

template <class T>
void ValueOrPercentageMarkup<T>::SetIsTotal(bool total) {
    AggregateParameterAccessorT<T> group = accessorGetter_();
    group->IsTotal.SetValue(total);
    DoubleValue percentage = group->Percentage.GetValue();
    percentage.SetFromSource(total);
    group->Percentage.SetValue(percentage);
    DoubleValue value = group->Total.GetValue();
    value.SetFromSource(!total);
    group->Total.SetValue(value);
}

template <class T>
void ValueOrPercentageMarkup<T>::SetValue(const DoubleValue& value) {
    const bool wasTotal = accessorGetter_()->IsTotal.GetValue();
    SetIsTotal(true);
    accessorGetter_()->Total.SetValue(DoubleValue(value.GetValue(), value.GetUnit()));
    onChanged_();
    SetIsTotal(wasTotal);
}

template class ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>;
template class ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>;

VPMarkupWithAltHint::VPMarkupWithAltHint(AccessorGetter accessorGetter, Cam::UI::StrategyFormBuilder& builder,
                                         std::function<void()> onChanged, std::function<bool()> useAltHint)
    : ValueOrPercentageMarkup(std::move(accessorGetter), builder, std::move(onChanged)),
      useAltHint_(std::move(useAltHint)), hintKeyBase_(LocalizationIdOf(percentage_)) {}

void VPMarkupWithAltHint::UpdateLocks() {
    ValueOrPercentageMarkup::UpdateLocks();
    percentage_->SetHintText(UI::TranslateKey((hintKeyBase_ + (useAltHint_() ? L".AltHint" : L".Hint")).str()));
}

// ---------------------------------------------------------------- rapid and bottom rows

FeedRateModeLabels::FeedRateModeLabels(std::unique_ptr<VPMarkupWithAltHint> markup, BoolGetter rapidGetter,
                                       BoolGetter bottomGetter)
    : markup_(std::move(markup)), rapidGetter_(std::move(rapidGetter)), bottomGetter_(std::move(bottomGetter)) {
    kvpf::GridControl* grid = markup_->GetGrid();
    const int row = grid->GetRowCount();
    grid->Setup(row + 1, grid->GetColumnCount());
    rapid_ = AddChoiceText(grid, row, 0, L"IsRapidStaticText", kRapidKey);
    rapid_->SetLocked(rapidGetter_().GetValue());
    bottom_ = AddChoiceText(grid, row, 1, L"IsBottomStaticText", kBottomKey);
    bottom_->SetLocked(bottomGetter_().GetValue());

    auto chooseRapid = [this](kvpf::CheckState state) {
        if (KeptLocked(rapid_, state)) return;
        SetRapid(true);
        UpdateLocks();
    };
    auto chooseBottom = [this](kvpf::CheckState state) {
        if (KeptLocked(bottom_, state)) return;
        SetBottom(true);
        UpdateLocks();
    };
    auto clearRapid = [this](kvpf::CheckState) {
        rapidGetter_().SetValue(false);
        UpdateLocks();
    };
    auto clearBottom = [this](kvpf::CheckState) {
        bottomGetter_().SetValue(false);
        UpdateLocks();
    };
    rapid_->OnLockedChanged() += chooseRapid;
    rapid_->OnLockedChanged() += clearBottom;
    bottom_->OnLockedChanged() += chooseBottom;
    bottom_->OnLockedChanged() += clearRapid;
    markup_->GetPercentageInput()->OnLockedChanged() += clearRapid;
    markup_->GetTotalInput()->OnLockedChanged() += clearRapid;
    markup_->GetPercentageInput()->OnLockedChanged() += clearBottom;
    markup_->GetTotalInput()->OnLockedChanged() += clearBottom;
}

void FeedRateModeLabels::SetRapid(bool on) {
    rapidGetter_().SetValue(on);
    if (on) bottomGetter_().SetValue(false);
}

void FeedRateModeLabels::SetBottom(bool on) {
    bottomGetter_().SetValue(on);
    if (on) rapidGetter_().SetValue(false);
}

void FeedRateModeLabels::UpdateLocks() {
    kvpf::SuppressUserEventsScope quietRapid(rapid_);
    kvpf::SuppressUserEventsScope quietBottom(bottom_);
    const bool rapid = rapidGetter_().GetValue();
    const bool bottom = bottomGetter_().GetValue();
    markup_->otherModeSelected = rapid || bottom;
    markup_->UpdateLocks();
    rapid_->SetLocked(rapid);
    bottom_->SetLocked(bottom);
}

RapidModeLabel::RapidModeLabel(std::unique_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>> markup,
                               BoolGetter rapidGetter)
    : markup_(std::move(markup)), rapidGetter_(std::move(rapidGetter)) {
    // The one further choice goes at the end of the inputs' row, as narrow as
    // its text, so the row stays one line like the feeds around it.
    kvpf::GridControl* grid = markup_->GetGrid();
    rapid_ = AddChoiceText(grid, 0, UI::AddNarrowColumn(*grid), L"IsRapidStaticText", kRapidKey);
    rapid_->SetLocked(rapidGetter_().GetValue());
    rapid_->OnLockedChanged() += [this](kvpf::CheckState state) {
        if (KeptLocked(rapid_, state)) return;
        SetRapid(true);
        UpdateLocks();
    };
    auto clearRapid = [this](kvpf::CheckState) {
        rapidGetter_().SetValue(false);
        UpdateLocks();
    };
    markup_->GetPercentageInput()->OnLockedChanged() += clearRapid;
    markup_->GetTotalInput()->OnLockedChanged() += clearRapid;
}

void RapidModeLabel::SetRapid(bool on) { rapidGetter_().SetValue(on); }

void RapidModeLabel::UpdateLocks() {
    kvpf::SuppressUserEventsScope quiet(rapid_);
    const bool rapid = rapidGetter_().GetValue();
    markup_->otherModeSelected = rapid;
    markup_->UpdateLocks();
    rapid_->SetLocked(rapid);
}

// ---------------------------------------------------------------- rapid or feed

RapidOrFeedRateMarkup::RapidOrFeedRateMarkup(BoolGetter rapidModeGetter, const DoubleParameterAccessor& feed,
                                             std::function<DoubleValue()> feedValue, Cam::UI::StrategyFormBuilder& builder,
                                             std::function<void()> onChanged, int labelColumn)
    : rapidModeGetter_(std::move(rapidModeGetter)), onChanged_(std::move(onChanged)) {
    const bool rapid = rapidModeGetter_().GetValue();
    const int c = labelColumn == 0 ? 0 : 1;
    const auto& descriptor = feed.GetParameterDescriptor();
    grid_ = UI::AddGrid(builder, (descriptor ? descriptor->GetSystemName() : CString()) + L"Grid", 1, 2);
    grid_->SetLabelPosition(UI::kLabelAbove);
    rapid_ = AddChoiceText(grid_, 0, c, L"IsRapidMode", kRapidKey);
    std::vector<double> ratios{1.0, 1.0};
    ratios[static_cast<size_t>(c)] = 0.0;
    grid_->SetWidthRatio(ratios);
    Cam::UI::StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, grid_);
    feed_ = inGrid.AddNumericInput(feed, std::move(feedValue));
    grid_->Cell(0, 1 - c).SetContent(static_cast<kvpf::BaseControl*>(feed_));
    feed_->SetLabelPosition(UI::kLabelBeside);
    feed_->SetMin(DoubleValue(kMinSpeed, KVUnits::MillimeterPerMinute));
    feed_->SetUnitEditable(false);
    MakeLockable(feed_);
    // Under the rapid mode the feed is not cut: the input is enabled only while chosen.
    feed_->SetLockBehavior(UI::kLockEnables);
    for (const auto& [id, key] : {std::pair{L"FixValueButton", L"KavriCAM:MW.HoleMakingMachiningFitsForm.FixValueButton.Hint"},
                                  std::pair{L"ClearValueButton", L"KavriCAM:MW.HoleMakingMachiningFitsForm.ClearValueButton.Hint"}}) {
        const int button = feed_->FindAdditionalButton(id);
        if (button >= 0) feed_->SetAdditionalButtonToolTip(button, UI::TranslateKey(key));
    }
    SetRapidMode(rapid);
    rapid_->OnLockedChanged() += [this](kvpf::CheckState state) {
        SetRapidMode(state == kvpf::CheckState::Checked);
        onChanged_();
    };
    feed_->OnLockedChanged() += [this](kvpf::CheckState state) {
        SetRapidMode(state != kvpf::CheckState::Checked);
        onChanged_();
    };
}

void RapidOrFeedRateMarkup::SetRapidMode(bool on) { rapidModeGetter_().SetValue(on); }

void RapidOrFeedRateMarkup::SetVisible(bool visible) { grid_->SetVisible(visible); }

void RapidOrFeedRateMarkup::UpdateLocks() {
    kvpf::SuppressUserEventsScope quietText(rapid_);
    kvpf::SuppressUserEventsScope quietInput(feed_);
    const bool rapid = rapidModeGetter_().GetValue();
    rapid_->SetLocked(rapid);
    feed_->SetLocked(!rapid);
}

void RapidOrFeedRateMarkup::SetRapidAvailable(bool available) {
    if (!available) SetRapidMode(false);
    feed_->SetLockable(available);
    rapid_->SetVisible(available);
}

}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::UI {

void PageActivation::FollowPage(Cam::UI::BaseStrategyForm& form, std::function<int()> markupPage,
                                std::function<void(bool)> setActive) {
    form.OnHeaderSelectIndexChangedEvent() += [markupPage = std::move(markupPage),
                                               setActive = std::move(setActive)](int page, const Cam::UI::IHeaderSelectItem*) {
        setActive(markupPage() == page);
    };
}

void PageActivation::FollowPageCaptured(Cam::UI::BaseStrategyForm& form, std::function<int()> markupPage,
                                        std::function<void(bool)> setActive) {
    const int captured = form.GetHeaderPageIndex();
    form.OnHeaderSelectIndexChangedEvent() += [&form, captured, markupPage = std::move(markupPage),
                                               setActive = std::move(setActive)](int page, const Cam::UI::IHeaderSelectItem*) {
        setActive(markupPage() == page && IsCapturedPageCurrent(form, captured));
    };
}

bool PageActivation::IsCapturedPageCurrent(const Cam::UI::BaseStrategyForm& form, int capturedPage) {
    return form.GetHeaderPageIndex() == capturedPage;
}

}  // namespace Kavri::Cam::MW::UI

#include "ui/turning/regimes/TurningMachiningRegimesTab.h"

#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/SpindleLimit.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/UsedValue.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/framework/RegimesCalculation.h"
#include "ui/framework/RegimesPageControls.h"
#include "ui/milling/ToolReachWarnings.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr double kMinValue = 1e-6;
constexpr int kLabelRowStart = 3;
constexpr int kValueMode = 0;
constexpr int kPercentMode = 1;
constexpr int kAccelerated = 0;
constexpr int kRapidValue = 1;
constexpr const wchar_t* kSpindleSpeedButton = L"SpindleSpeedBtn";
constexpr const wchar_t* kClearValueHint = L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint";

bool IsZero(double x) { return x > -UI::kEps && x < UI::kEps; }

// The speed the spindle turns at, as a value: the feeds per turn follow it.
DoubleValue CutSpindleSpeedValue(const TurningMachiningFitsParametersAccessor& fits) {
    return DoubleValue(CutSpindleSpeed(fits), KVUnits::RevolutionsPerMinute.GetUnit());
}


void Numeric(kvpf::NumericInputControl* input, double min, bool unitEditable = false) {
    input->SetAllowVariable(true);
    input->SetUnitEditable(unitEditable);
    input->SetMin(min, false);
}

void SetLockButtonHints(kvpf::NumericInputControl* input, const wchar_t* fromSourceHintKey) {
    const int fromSource = StrategyFormBuilder::FindLockButtonInNumeric(input, true);
    const int fix = StrategyFormBuilder::FindLockButtonInNumeric(input, false);
    input->SetAdditionalButtonToolTip(fromSource, UI::TranslateKey(fromSourceHintKey));
    input->SetAdditionalButtonToolTip(fix, UI::TranslateKey(kClearValueHint));
}

kvpf::GridControl* AddFeedGrid(StrategyFormBuilder& builder, const wchar_t* name, const BaseParameterAccessor& labelFrom) {
    kvpf::GridControl* grid = UI::AddGrid(builder, name, 1, 4);
    grid->SetWidthRatio({0.0, 0.5, 0.0, 0.5});
    grid->SetLabel(UI::DescriptorName(labelFrom) + L":");
    grid->SetHintText(UI::DescriptorHint(labelFrom));
    grid->SetLabelPosition(kLabelRowStart);
    return grid;
}

// Shows `value`, given in `unit`, in the input; its binding writes the parameter.
void Show(bool& updating, kvpf::NumericInputControl* input, double value, const kvtypes::Unit* unit) {
    UI::SetControlValue(updating, input, kvtypes::Unit::Convert(value, unit, input->GetUnit()));
}

}  // namespace

template <class S>
typename TurningMachiningRegimesTab<S>::RegimesHolder TurningMachiningRegimesTab<S>::Regimes() const {
    auto accessor = this->GetParametersAccessor();
    return std::move(accessor.MachiningRegimes);
}

template <class S>
template <class P, class C>
VariantValue TurningMachiningRegimesTab<S>::DefaultOf(P C::*member) const {
    Machining& machining = *this->context_->GetMachining();
    typename TurningRegimesTraits<S>::DefaultGetter getter(machining);
    RegimesHolder holder = Regimes();
    return getter(BaseParameterAccessor(holder.Get()->*member));
}

template <class S>
kvpf::StaticTextControl* TurningMachiningRegimesTab<S>::AddToggle(kvpf::GridCell cell, const wchar_t* name,
                                                                  const wchar_t* hintKey) {
    kvpf::StaticTextControl* toggle = UI::AddStaticText(cell, name);
    toggle->SetLockable(true);
    toggle->SetLockAppearance(UI::kLockAppearance);
    if (hintKey) toggle->SetHintText(UI::TranslateKey(hintKey));
    return toggle;
}

template <class S>
void TurningMachiningRegimesTab<S>::BuildUI(StrategyFormBuilder&& builder) {
    auto accessor = this->GetParametersAccessor();
    RegimesHolder& holder = accessor.MachiningRegimes;
    Members& r = *holder.Get();
    StrategyFormBuilder regimes = builder.CreateSubBuilder({&holder});
    const kvpf::Image icon = UI::LoadResourceImage(L"VariablesEdit.svg", {16, 32});
    const auto updateModel = [this] { this->UpdateDialogOrModel(true); };

    kvpf::ExpanderControl* calcExpander = UI::AddExpander(regimes, L"!CalcParamExpander");
    calcExpander->SetHeaderText(UI::TranslateKey(L"KavriCAM:parameters.Title6"));
    {
        StrategyFormBuilder calc = regimes.CreateSubBuilder({}, calcExpander);
        // A number the getter does not give keeps what the parameter holds.
        processingDiameterInput = calc.AddNumericInput(r.ProcessingDiameter, [this] {
            const VariantValue value = DefaultOf(&Members::ProcessingDiameter);
            return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : Regimes()->ProcessingDiameter.GetValue();
        });
        Numeric(processingDiameterInput, 0.0);
        SetLockButtonHints(processingDiameterInput, L"KavriCAM:MW.Turning.RoughMachiningFits.ProcessingDiameterFromSrc.Hint");
        UI::SubscribeEvent(processingDiameterInput->OnAdditionalButtonClick(), [updateModel](int) { updateModel(); });
        if constexpr (Traits::kDiameterEditUpdatesModel)
            UI::SubscribeEvent(processingDiameterInput->OnValueChanged(), [updateModel](double) { updateModel(); });

        cuttingSpeedInput = calc.AddNumericInput(r.CuttingSpeed);
        Numeric(cuttingSpeedInput, kMinValue);
        // Kept as a plain number of millimetres per turn.
        if constexpr (Traits::kFeedFollowsRevolution) {
            turnFeedInput = calc.AddPlainNumberInput(r.TurnFeed, KVUnits::Millimeter, [this] {
                const VariantValue value = DefaultOf(&Members::TurnFeed);
                return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : Regimes()->TurnFeed.GetValue();
            });
            const auto follow = [this, updateModel] {
                if (updating_) return;
                RecalculateFeeds();
                updateModel();
            };
            UI::SubscribeEvent(turnFeedInput->OnAdditionalButtonClick(), [follow](int) { follow(); });
            UI::SubscribeEvent(turnFeedInput->OnValueChanged(), [follow](double) { follow(); });
        } else {
            turnFeedInput = calc.AddPlainNumberInput(r.TurnFeed, KVUnits::Millimeter);
        }
        turnFeedInput->SetAllowVariable(true);
        turnFeedInput->SetMin(kMinValue, false);
        UI::ShowLengthPer(turnFeedInput, L"KavriCAM:MW.HoleMakingMachiningFitsForm.LengthPerRevolution");
    }

    kvpf::ExpanderControl* baseExpander = UI::AddExpander(regimes, L"!BaseParamExpander");
    baseExpander->SetHeaderText(UI::TranslateKey(L"KavriCAM:MW.Parameters.BaseParameters"));
    {
        StrategyFormBuilder base = regimes.CreateSubBuilder({}, baseExpander);
        if constexpr (Traits::kDirection == SpindleDirectionRule::FromSource) {
            spindleDirectionSelect = base.AddSelect(r.SpindleDirection, [this] {
                const VariantValue value = DefaultOf(&Members::SpindleDirection);
                return value.IsValid() && value.HoldsInt() ? value.AsIntValue().GetValue() : Regimes()->SpindleDirection.GetValue();
            });
        } else if constexpr (Traits::kDirection == SpindleDirectionRule::FromThreadCutter) {
            // The cutter and the thread decide the direction; the page only shows it.
            const auto regenerate = base.WithRegenerateAfterChangesOn(true);
            const auto refresh = base.WithUpdateDialogAfterChangesOn(true);
            spindleDirectionSelect = base.AddSelect(r.SpindleDirection);
            spindleDirectionSelect->SetEnabled(false);
        } else {
            // The tool decides the direction; the page only shows it.
            spindleDirectionSelect = base.AddSelect(r.SpindleDirection);
            spindleDirectionSelect->SetEnabled(false);
        }

        spindleSpeedInput = base.AddNumericInput(r.SpindleSpeed);
        const int speedButton = spindleSpeedInput->AddAdditionalButton(
            kSpindleSpeedButton, icon, UI::TranslateKey(L"KavriCAM:MW.Parameters.MachiningFitsBase.SpindleSpeedButton.Hint"));
        spindleSpeedInput->SetAdditionalButtonText(speedButton, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcButton"));
        UI::SubscribeEvent(spindleSpeedInput->OnAdditionalButtonClick(speedButton), [this] { CalculateSpindleSpeed(); });
        Numeric(spindleSpeedInput, kMinValue);
        if constexpr (Traits::kFeedFollowsRevolution) {
            UI::SubscribeEvent(spindleSpeedInput->OnValueChanged(), [this, updateModel](double) {
                if (updating_) return;
                RecalculateFeeds();
                updateModel();
            });
        }

        feedRateInput = base.AddNumericInput(r.FeedRate);
        Numeric(feedRateInput, kMinValue);
        if constexpr (Traits::kFeedFollowsRevolution) {
            // Derived from the spindle speed and the feed per revolution only.
            feedRateInput->SetEnabled(false);
        } else {
            const int feedButton = feedRateInput->AddAdditionalButton(
                L"", icon, UI::TranslateKey(L"KavriCAM:MW.Parameters.MachiningFitsBase.FeedRateButton.Hint"));
            feedRateInput->SetAdditionalButtonText(feedButton, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcButton"));
            UI::SubscribeEvent(feedRateInput->OnAdditionalButtonClick(feedButton), [this] { CalculateFeedRate(); });
            UI::SubscribeEvent(feedRateInput->OnValueChanged(), [this](double value) { OnFeedRateChanged(value); });
        }
    }

    kvpf::ExpanderControl* additionalExpander = UI::AddExpander(regimes, L"!AdditionalParamExpander");
    additionalExpander->SetHeaderText(UI::TranslateKey(L"KavriCAM:MW.Parameters.AdditionalParameters"));
    StrategyFormBuilder additional = regimes.CreateSubBuilder({}, additionalExpander);
    rapidFeedRateInput = additional.AddNumericInput(r.RapidFeedRate);
    Numeric(rapidFeedRateInput, kMinValue);
    BuildFeedRow(additional, Row::Plunge, L"PlungeFeedRateGrid");
    BuildFeedRow(additional, Row::Process, L"ProcessFeedRateGrid");
    BuildRapidRow(additional);

    if constexpr (Traits::kTransferFeed) {
        transferFeedInput = additional.AddNumericInput(r.TransferFeedRate, [this] {
            const VariantValue value = DefaultOf(&Members::TransferFeedRate);
            return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : Regimes()->TransferFeedRate.GetValue();
        });
        Numeric(transferFeedInput, kMinValue);
        SetLockButtonHints(transferFeedInput, L"KavriCAM:MW.Turning.RoughMachiningFits.TransferFeedRateFromSrc.Hint");
        const auto updateDialog = [this] { this->UpdateDialogOrModel(false); };
        UI::SubscribeEvent(transferFeedInput->OnAdditionalButtonClick(), [updateDialog](int) { updateDialog(); });
        UI::SubscribeEvent(transferFeedInput->OnValueChanged(), [updateDialog](double) { updateDialog(); });
    }
}

template <class S>
void TurningMachiningRegimesTab<S>::BuildFeedRow(StrategyFormBuilder& builder, Row which, const wchar_t* gridName) {
    struct Keys {
        const wchar_t* percentToggle;
        const wchar_t* percentHint;
        const wchar_t* valueToggle;
        const wchar_t* valueHint;
        IntParameterAccessor Members::*mode;
        DoubleParameterAccessor Members::*value;
        DoubleParameterAccessor Members::*percent;
    };
    static const Keys kPlunge{L"PlungeFeedRatePercentToggle",
                              L"KavriCAM:MW.Parameters.MachiningFitsBase.PlungeFeedRatePercentP.Hint",
                              L"PlungeFeedRateValueToggle",
                              L"KavriCAM:MW.Parameters.MachiningFitsBase.PlungeFeedRateValue.Hint",
                              &Members::PlungeFeedRatePar,
                              &Members::PlungeFeedRate,
                              &Members::PlungeFeedRatePercent};
    static const Keys kProcess{L"ProcessFeedRatePercentToggle",
                               L"KavriCAM:MW.Parameters.MachiningFitsBase.ProcessFeedRatePercentP.Hint",
                               L"ProcessFeedRateValueToggle",
                               L"KavriCAM:MW.Parameters.MachiningFitsBase.ProcessFeedRateValue.Hint",
                               &Members::ProcessFeedRatePar,
                               &Members::ProcessFeedRate,
                               &Members::ProcessFeedRatePercent};
    const Keys& k = which == Row::Plunge ? kPlunge : kProcess;
    FeedRow& row = RowOf(which);
    RegimesHolder holder = Regimes();
    Members& r = *holder.Get();

    row.grid = AddFeedGrid(builder, gridName, r.*k.value);
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, row.grid);

    row.percentToggle = AddToggle(row.grid->Cell(0, 0), k.percentToggle, k.percentHint);
    row.percent = inGrid.AddNumericInput(r.*k.percent);
    row.grid->Cell(0, 1).SetContent(static_cast<kvpf::BaseControl*>(row.percent));
    row.percent->SetHintText(UI::TranslateKey(k.percentHint));
    row.percent->SetFakeUnit(L"%");
    Numeric(row.percent, kMinValue);
    row.percent->SetEnabled(false);
    row.percent->SetLabelPosition(UI::kLabelBeside);
    UI::SubscribeEvent(row.percent->OnValueChanged(), [this, which](double value) { OnPercentEdited(which, value); });

    row.valueToggle = AddToggle(row.grid->Cell(0, 2), k.valueToggle, k.valueHint);
    row.value = inGrid.AddNumericInput(r.*k.value);
    row.grid->Cell(0, 3).SetContent(static_cast<kvpf::BaseControl*>(row.value));
    row.value->SetHintText(UI::TranslateKey(k.valueHint));
    row.value->SetLabelPosition(UI::kLabelBeside);
    Numeric(row.value, kMinValue);
    row.value->SetEnabled(true);
    UI::SubscribeEvent(row.value->OnValueChanged(), [this, which](double value) { OnValueEdited(which, value); });

    IntParameterAccessor Members::*mode = k.mode;
    UI::SubscribeEvent(row.percentToggle->OnLockedChanged(), [this, which, mode](kvpf::CheckState) {
        FeedRow& rw = RowOf(which);
        OnModeToggle(rw.percentToggle, rw.valueToggle, mode, kPercentMode, rw.percent, rw.value);
    });
    UI::SubscribeEvent(row.valueToggle->OnLockedChanged(), [this, which, mode](kvpf::CheckState) {
        FeedRow& rw = RowOf(which);
        OnModeToggle(rw.valueToggle, rw.percentToggle, mode, kValueMode, rw.value, rw.percent);
    });

    // Set last and heard: the handlers give the inputs the stored mode's states.
    const int stored = (r.*mode).GetValue();
    row.valueToggle->SetLocked(stored == kValueMode);
    row.percentToggle->SetLocked(stored != kValueMode);
}

template <class S>
void TurningMachiningRegimesTab<S>::BuildRapidRow(StrategyFormBuilder& builder) {
    RegimesHolder holder = Regimes();
    Members& r = *holder.Get();
    rapidGrid = AddFeedGrid(builder, L"RapidFeedGrid", r.RapidFeed);
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, rapidGrid);

    acceleratedToggle = AddToggle(rapidGrid->Cell(0, 0), L"RapidFeedToggle", nullptr);
    UI::AddStaticText(rapidGrid->Cell(0, 1), L"accelerated")
        ->SetText(UI::TranslateKey(L"KavriCAM:MW.Parameters.MachiningFitsBase.Accelerated.Hint"));
    rapidValueToggle = AddToggle(rapidGrid->Cell(0, 2), L"RapidFeedValueToggle", L"KavriCAM:MW.Parameters.MachiningFitsBase.RapidFeed.Hint");
    rapidFeedInput = inGrid.AddNumericInput(r.RapidFeed, [this] {
        const VariantValue value = DefaultOf(&Members::RapidFeed);
        return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : Regimes()->RapidFeed.GetValue();
    });
    rapidGrid->Cell(0, 3).SetContent(static_cast<kvpf::BaseControl*>(rapidFeedInput));
    rapidFeedInput->SetLabelPosition(UI::kLabelBeside);
    Numeric(rapidFeedInput, kMinValue);
    rapidFeedInput->SetEnabled(false);
    SetLockButtonHints(rapidFeedInput, L"KavriCAM:MW.Turning.RoughMachiningFits.RapidFeedFromSrc.Hint");
    UI::SubscribeEvent(rapidFeedInput->OnAdditionalButtonClick(), [this](int) { this->UpdateDialogOrModel(true); });

    UI::SubscribeEvent(acceleratedToggle->OnLockedChanged(), [this](kvpf::CheckState) {
        OnModeToggle(acceleratedToggle, rapidValueToggle, &Members::RapidFeedFlg, kAccelerated, nullptr, rapidFeedInput);
    });
    UI::SubscribeEvent(rapidValueToggle->OnLockedChanged(), [this](kvpf::CheckState) {
        OnModeToggle(rapidValueToggle, acceleratedToggle, &Members::RapidFeedFlg, kRapidValue, rapidFeedInput, nullptr);
    });
    const int stored = r.RapidFeedFlg.GetValue();
    acceleratedToggle->SetLocked(stored == kAccelerated);
    rapidValueToggle->SetLocked(stored != kAccelerated);
}

// One toggle of a row is always locked: a mode is left only by choosing the other.
template <class S>
void TurningMachiningRegimesTab<S>::OnModeToggle(kvpf::StaticTextControl* toggle, kvpf::StaticTextControl* other,
                                                 IntParameterAccessor Members::*modeParameter, int mode,
                                                 kvpf::NumericInputControl* chosen, kvpf::NumericInputControl* unchosen) {
    if (!toggle->IsLocked()) {
        kvpf::SuppressUserEventsScope quiet(toggle);
        toggle->SetLocked(true);
        return;
    }
    {
        RegimesHolder holder = Regimes();
        (holder.Get()->*modeParameter).SetValue(mode);
    }
    {
        kvpf::SuppressUserEventsScope quiet(other);
        other->SetLocked(false);
    }
    if (chosen) chosen->SetEnabled(true);
    if (unchosen) unchosen->SetEnabled(false);
}

template <class S>
void TurningMachiningRegimesTab<S>::OnPercentEdited(Row which, double percent) {
    FeedRow& row = RowOf(which);
    if (!updating_ && row.percent->IsEnabled()) {
        const double feedRate = Regimes()->FeedRate.GetValue().GetValueAs(row.value->GetUnit());
        UI::SetControlValue(updating_, row.value, feedRate * percent / 100.0);
    }
    this->UpdateDialogOrModel(false);
}

template <class S>
void TurningMachiningRegimesTab<S>::OnValueEdited(Row which, double value) {
    FeedRow& row = RowOf(which);
    if (!updating_ && row.value->IsEnabled()) {
        const double feedRate = Regimes()->FeedRate.GetValue().GetValueAs(row.value->GetUnit());
        // A feed rate of 0 (a variable can give one) is no reference: the percentage stays.
        if (!IsZero(feedRate)) UI::SetControlValue(updating_, row.percent, value * 100.0 / feedRate);
    }
    this->UpdateDialogOrModel(false);
}

template <class S>
void TurningMachiningRegimesTab<S>::OnFeedRateChanged(double feedRate) {
    for (Row which : {Row::Plunge, Row::Process}) {
        FeedRow& row = RowOf(which);
        const double inValueUnit = kvtypes::Unit::Convert(feedRate, feedRateInput->GetUnit(), row.value->GetUnit());
        FollowFeedRate(which, inValueUnit);
    }
    this->UpdateDialogOrModel(false);
}

template <class S>
void TurningMachiningRegimesTab<S>::FollowFeedRate(Row which, double feedRate) {
    FeedRow& row = RowOf(which);
    RegimesHolder holder = Regimes();
    const int mode = (which == Row::Plunge ? holder->PlungeFeedRatePar : holder->ProcessFeedRatePar).GetValue();
    if (mode == kPercentMode)
        UI::SetControlValue(updating_, row.value, feedRate * row.percent->GetValue() / 100.0);
    else if (!IsZero(feedRate))
        UI::SetControlValue(updating_, row.percent, row.value->GetValue() * 100.0 / feedRate);
}

// The processing diameter as its input shows it: the model's while taken from it.
template <class S>
double TurningMachiningRegimesTab<S>::ShownProcessingDiameter() {
    return UsedDoubleValue(this->context_->GetMachining(), Regimes()->ProcessingDiameter).GetValueAs(KVUnits::Millimeter);
}

template <class S>
void TurningMachiningRegimesTab<S>::CalculateSpindleSpeed() {
    RegimesHolder holder = Regimes();
    const double cuttingSpeed = holder->CuttingSpeed.GetValue().GetValueAs(KVUnits::MeterPerMinute);
    const double diameter = ShownProcessingDiameter();
    if (!IsZero(diameter)) {
        const double n = UI::RoundToHundredths(cuttingSpeed * 1000.0 / (diameter * std::numbers::pi));
        Show(updating_, spindleSpeedInput, n, KVUnits::RevolutionsPerMinute);
    }
    if constexpr (Traits::kFeedFollowsRevolution) RecalculateFeeds();
    this->UpdateDialogOrModel(false);
}

template <class S>
void TurningMachiningRegimesTab<S>::CalculateFeedRate() {
    double feed = 0.0;
    {
        RegimesHolder holder = Regimes();
        feed = UI::FeedFromRevolution(holder->TurnFeed.GetValue().GetValue(), CutSpindleSpeedValue(*holder.Get()));
    }
    // The feed input's change brings the plunge and process rows along.
    Show(updating_, feedRateInput, feed, KVUnits::MillimeterPerMinute);
    this->UpdateDialogOrModel(false);
}

template <class S>
void TurningMachiningRegimesTab<S>::UpdateSpindleButton() {
    const int button = spindleSpeedInput->FindAdditionalButton(kSpindleSpeedButton);
    const bool usable = !IsZero(ShownProcessingDiameter());
    spindleSpeedInput->SetAdditionalButtonEnabled(button, usable);
    spindleSpeedInput->SetAdditionalButtonToolTip(
        button, UI::TranslateKey(usable ? L"KavriCAM:MW.Parameters.MachiningFitsBase.SpindleSpeedButton.Hint"
                                        : L"KavriCAM:MW.Parameters.MachiningFitsBase.SpindleSpeedError.Hint"));
}

// A speed above the limit is cut at the limit (the limit has no control on
// these pages): the input says so after the number.
template <class S>
void TurningMachiningRegimesTab<S>::ShowSpindleSpeedCut() {
    RegimesHolder holder = Regimes();
    const double typed = holder->SpindleSpeed.GetValue().GetValueAs(KVUnits::RevolutionsPerMinute);
    const double cut = CutSpindleSpeed(*holder.Get());
    spindleSpeedInput->SetCustomStringValue(
        cut < typed ? FormatString(L" (turns at %ls rev/min, the spindle speed limit)",
                                   kvpf::NumericInputControl::FormatNumber(cut).GetString())
                    : CString());
}

template <class S>
void TurningMachiningRegimesTab<S>::RecalculateFeeds() {
    Machining& machining = *this->context_->GetMachining();
    typename Traits::DefaultGetter getter(machining);
    double feedRate = 0.0;
    {
        RegimesHolder holder = Regimes();
        // The effective feed per revolution: the thread's while the value is
        // taken from it; the stored one when the thread gives none.
        DoubleValue feedPerRevolution = holder->TurnFeed.GetValue();
        if (feedPerRevolution.IsFromSource()) {
            const VariantValue fromThread = getter(BaseParameterAccessor(holder->TurnFeed));
            if (fromThread.IsValid() && fromThread.HoldsDouble()) feedPerRevolution = fromThread.AsDoubleValue();
        }
        feedRate = UI::FeedFromRevolution(feedPerRevolution.GetValue(), CutSpindleSpeedValue(*holder.Get()));
    }
    {
        kvpf::SuppressUserEventsScope quietFeed(feedRateInput);
        kvpf::SuppressUserEventsScope quietRapid(rapidFeedInput);
        Show(updating_, feedRateInput, feedRate, KVUnits::MillimeterPerMinute);
        rapidFeedInput->LoadFromBinding();
    }
    for (Row which : {Row::Plunge, Row::Process})
        FollowFeedRate(which, kvtypes::Unit::Convert(feedRate, KVUnits::MillimeterPerMinute, RowOf(which).value->GetUnit()));
}

int ThreadCutterSpindleDirection(const ThreadCutterDirectionInput& in, int current) {
    constexpr double kAngleEps = 1e-8;
    if (!in.threadCutter) return 1;
    if (in.insideThread) {
        if (in.toolDirection == 3) return 0;
        if (in.toolDirection == 2) return 1;
        return current;
    }
    if (std::abs(in.orientationDeg - 90.0) <= kAngleEps) {
        if (in.toolDirection == 3) return 1;
        if (in.toolDirection == 2) return 0;
        return current;
    }
    if (std::abs(in.orientationDeg) <= kAngleEps) {
        const bool opposite = (in.threadDirection == 1 && in.cuttingDirection == 0) ||
                              (in.threadDirection == 0 && in.cuttingDirection == 1);
        return opposite ? 0 : 1;
    }
    return current;
}

template <class S>
void TurningMachiningRegimesTab<S>::SetDirectionFromThreadCutter() {
    if constexpr (Traits::kDirection == SpindleDirectionRule::FromThreadCutter) {
        Machining& machining = *this->context_->GetMachining();
        Tool* tool = ToolOf(machining);
        ThreadCutterDirectionInput in;
        // Only a thread cutter carries an orientation; any other tool counts as none.
        in.threadCutter = UI::Milling::IsToolOfLogic(tool, ToolLogics::ThreadTurningCutter::UID);
        if (in.threadCutter) {
            in.toolDirection = static_cast<int>(ConverterFunctions::GetGeometryParamTool(tool).second);
            in.orientationDeg =
                ToolLogics::ThreadTurningCutter::GetParameters(*tool).Angle.GetValue().GetValueAs(KVUnits::Degree);
            auto p = this->GetParametersAccessor();
            in.insideThread = p.Strategy->StrategyType.GetValue() == 0;
            in.threadDirection = p.Geometry->ThreadDirection.GetValue();
            in.cuttingDirection = p.Geometry->CuttingDirection.GetValue();
        }
        // The stored direction places the cutter's reference point; the page
        // shows the one the path runs at, which the conversion takes from the
        // cutter's side.
        Regimes()->SpindleDirection.SetValue(ThreadCutterSpindleDirection(in, Regimes()->SpindleDirection.GetValue()));
        kvpf::SuppressUserEventsScope quiet(spindleDirectionSelect);
        spindleDirectionSelect->SetIndexByCustomId(tool ? GetTurningSpindleDirection(tool) : Regimes()->SpindleDirection.GetValue());
    }
}

template <class S>
void TurningMachiningRegimesTab<S>::UpdateDialog() {
    if (!spindleSpeedInput) return;  // not built
    Machining& machining = *this->context_->GetMachining();
    Tool* tool = ToolOf(machining);
    const int speedButton = spindleSpeedInput->FindAdditionalButton(kSpindleSpeedButton);
    if constexpr (Traits::kDirection == SpindleDirectionRule::FromSource) {
        const bool fromSource = Regimes()->SpindleDirection.GetIntValue().IsFromSource();
        const wchar_t* hint = !fromSource ? kClearValueHint
                              : tool      ? L"KavriCAM:MW.Turning.RoughMachiningFits.FixValueButton.Hint"
                                          : L"KavriCAM:MW.Turning.RoughMachiningFits.FixValueButtonNoTool.Hint";
        spindleDirectionSelect->SetAdditionalButtonToolTip(spindleDirectionSelect->FindAdditionalButton(L"Fixed"),
                                                           UI::TranslateKey(hint));
        spindleSpeedInput->SetAdditionalButtonVisible(speedButton, tool != nullptr);
    } else if constexpr (Traits::kDirection == SpindleDirectionRule::FromThreadCutter) {
        spindleSpeedInput->SetAdditionalButtonVisible(speedButton, tool != nullptr);
        SetDirectionFromThreadCutter();
    } else if (tool) {
        const bool counterClockwise = TurningConverter::IsDirectionRelevant(*tool, RotationDirection::CounterClockwise);
        spindleDirectionSelect->SetIndexByCustomId(counterClockwise ? 1 : 0);
    }
    UpdateSpindleButton();
    ShowSpindleSpeedCut();
    // The feeds shown are those the thread is cut with, from the feed per
    // revolution and the speed the spindle turns at.
    if constexpr (Traits::kFeedFollowsRevolution) RecalculateFeeds();
    if constexpr (Traits::kTransferFeed)
        transferFeedInput->SetVisible(RoughChecker(machining)(BaseParameterAccessor(Regimes()->TransferFeedRate)));
}

template class TurningMachiningRegimesTab<CutOffStrategy>;
template class TurningMachiningRegimesTab<FaceStrategy>;
template class TurningMachiningRegimesTab<GrooveStrategy>;
template class TurningMachiningRegimesTab<ProfileStrategy>;
template class TurningMachiningRegimesTab<RoughStrategy>;
template class TurningMachiningRegimesTab<ThreadingStrategy>;

}  // namespace Kavri::Cam::MW::Turning

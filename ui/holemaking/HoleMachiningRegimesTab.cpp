#include "ui/holemaking/HoleMachiningRegimesTab.h"

#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/RegimesCalculation.h"
#include "ui/framework/RegimesPageControls.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kRapidTextFirst = 0;

template <class S>
constexpr bool kThreadMilling = std::is_same_v<S, HoleThreadMillingStrategy>;
template <class S>
constexpr bool kThreadTapping = std::is_same_v<S, HoleThreadTappingStrategy>;

}  // namespace

template <class S>
HoleMachiningRegimesTab<S>::~HoleMachiningRegimesTab() = default;

template <class S>
typename HoleMachiningRegimesTab<S>::RegimesHolder HoleMachiningRegimesTab<S>::Regimes() const {
    auto accessor = this->GetParametersAccessor();
    return std::move(accessor.MachiningRegimes);
}

template <class S>
void HoleMachiningRegimesTab<S>::AddCalculateButton(kvpf::NumericInputControl* input, CString& idMember, const wchar_t* id,
                                                    const kvpf::Image& icon, const wchar_t* toolTipKey,
                                                    void (HoleMachiningRegimesTab::*handler)()) {
    UI::AddCalculateButton(input, idMember, id, icon, toolTipKey, [this, handler] { (this->*handler)(); },
                           [this] { OnValuesChanged(); });
}

template <class S>
kvpf::ButtonControl* HoleMachiningRegimesTab<S>::AddGridButton(StrategyFormBuilder& builder, kvpf::GridControl* grid,
                                                               const wchar_t* id, const kvpf::Image& icon,
                                                               const wchar_t* hintKey,
                                                               void (HoleMachiningRegimesTab::*handler)()) {
    kvpf::ButtonControl* button = builder.Add(kvpf::ButtonControl::Create(id), -1);
    button->SetIcon(icon);
    button->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcButton"));
    button->SetHintText(UI::TranslateKey(hintKey));
    UI::SubscribeEvent(button->OnClick(), [this, handler] { (this->*handler)(); });
    UI::SubscribeEvent(button->OnClick(), [this] { OnValuesChanged(); });
    const int column = grid->GetColumnCount();
    grid->Setup(grid->GetRowCount(), column + 1);
    grid->Cell(0, column).SetContent(static_cast<kvpf::BaseControl*>(button));
    std::vector<double> ratios = grid->GetWidthRatio();
    ratios.resize(static_cast<size_t>(column) + 1, 1.0);
    ratios[static_cast<size_t>(column)] = 0.0;
    grid->SetWidthRatio(std::move(ratios));
    return button;
}

template <class S>
void HoleMachiningRegimesTab<S>::BuildUI(StrategyFormBuilder&& builder) {
    auto accessor = this->GetParametersAccessor();
    RegimesHolder& holder = accessor.MachiningRegimes;
    HoleMakingMachiningFitsParametersAccessor& r = *holder.Get();
    const kvpf::Image icon = UI::LoadResourceImage(L"VariablesEdit.svg", {16});
    const std::function<void()> changed = [this] { OnValuesChanged(); };

    StrategyFormBuilder regimes = UI::AddRegimesWrapper(builder, holder);

    calcExpander = UI::AddCalculationExpander(regimes);
    {
        StrategyFormBuilder calc = regimes.CreateSubBuilder({}, calcExpander);
        calc_ = UI::AddRegimesCalculationInputs(calc, r.Diameter, r.TeethNum, r.CuttingSpeed, r.TeethFeedRate);
        // Kept as a plain number of millimetres per turn.
        turnFeedInput = calc.AddPlainNumberInput(r.TurnFeed, KVUnits::Millimeter);
        turnFeedInput->SetMin(UI::kMinRegimeValue);
        UI::ShowLengthPer(turnFeedInput, L"KavriCAM:MW.HoleMakingMachiningFitsForm.LengthPerRevolution");
        if constexpr (kThreadTapping<S>) {
            // A tap feeds by its pitch: the value comes from the tool from now on.
            turnFeedInput->SetEnabled(false);
            r.TurnFeed.SetValue(r.TurnFeed.GetValue());  // stored, also when only the default was there
            UI::SetParameterFromSource(r.TurnFeed, true);
        }
    }

    mainExpander = UI::AddMainRegimeExpander(regimes);
    {
        StrategyFormBuilder main = regimes.CreateSubBuilder({}, mainExpander);
        main_ = UI::AddMainRegimeInputs(main, r.SpindleDirection, r.SpindleSpeed, r.FeedRate);
        AddCalculateButton(main_.spindleSpeed, spindleSpeedButtonId, L"!SpindleSpeedCalcButton", icon,
                           L"KavriCAM:MW.HoleMakingMachiningFitsForm.SpindleSpeedCalcButton.Hint",
                           &HoleMachiningRegimesTab::CalculateSpindleSpeed);
        AddCalculateButton(main_.feedRate, feedRateButtonId, L"!FeedRateCalcButton", icon,
                           kThreadMilling<S> ? L"KavriCAM:MW.HoleMakingMachiningFitsForm.ThreadMiling.FeedRateCalcButton.Hint"
                                             : L"KavriCAM:MW.HoleMakingMachiningFitsForm.FeedRateCalcButton.Hint",
                           &HoleMachiningRegimesTab::CalculateFeedRate);
    }

    auxExpander = UI::AddAuxiliaryFeedsExpander(regimes);
    StrategyFormBuilder aux = regimes.CreateSubBuilder({}, auxExpander);
    rapidFeedRateInput = aux.AddNumericInput(r.RapidFeedRate);
    UI::LockUnit(rapidFeedRateInput, DoubleValue(UI::kMinRegimeValue, KVUnits::MillimeterPerMinute));

    plungeSpindleSpeedMarkup = std::make_shared<ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>>(
        [this]() -> AngularSpeedGroup { return Regimes()->PlungeSpindleSpeed; }, aux, changed);
    plungeSpeedButton = AddGridButton(aux, plungeSpindleSpeedMarkup->GetGrid(), L"!PlungeSpeedCalcBtn", icon,
                                      L"KavriCAM:MW.HoleMakingMachiningFitsForm.PlungeSpeedCalcButton.Hint",
                                      &HoleMachiningRegimesTab::CalculatePlungeSpindleSpeed);
    plungeFeedRateMarkup = std::make_shared<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>>(
        [this]() -> SpeedGroup { return Regimes()->PlungeFeedRate; }, aux, changed);
    plungeFeedRateButton = AddGridButton(aux, plungeFeedRateMarkup->GetGrid(), L"!PlungeFeedRateCalcBtn", icon,
                                         L"KavriCAM:MW.HoleMakingMachiningFitsForm.PlungeFeedRateCalcButton.Hint",
                                         &HoleMachiningRegimesTab::CalculatePlungeFeedRate);
    processFeedRateMarkup = std::make_shared<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>>(
        [this]() -> SpeedGroup { return Regimes()->ProcessFeedRate; }, aux, changed);
    bottomDepartureFeedRateMarkup = std::make_shared<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>>(
        [this]() -> SpeedGroup { return Regimes()->BottomDepartureFeedRate; }, aux, changed);

    // Approach and retract: rapid, or a feed that follows the feed rate, per
    // minute as the calculation runs it, while taken from source.
    const auto feedRate = [this] { return HoleMachiningRegimesChecker<S>::KernelFeedRate(*Regimes().Get()); };
    approachFeedRateMarkup = std::make_shared<RapidOrFeedRateMarkup>(
        [this] { return Regimes()->IsRapidApproachFeedRate; }, r.ApproachFeedRate, feedRate, aux, changed, kRapidTextFirst);
    retractFeedRateMarkup = std::make_shared<RapidOrFeedRateMarkup>(
        [this] { return Regimes()->IsRapidRetractFeedRate; }, r.RetractFeedRate, feedRate, aux, changed, kRapidTextFirst);
}

template <class S>
void HoleMachiningRegimesTab<S>::UpdateDialog() {
    if (!calcExpander) return;  // not built
    Machining& machining = *this->context_->GetMachining();
    const bool hasTool = ToolOf(machining) != nullptr;
    HoleMachiningRegimesChecker<S> checker(machining);
    RegimesHolder holder = Regimes();
    HoleMakingMachiningFitsParametersAccessor& r = *holder.Get();
    const auto used = [&checker](const BaseParameterAccessor& member) { return checker(member); };

    main_.feedRate->SetAdditionalButtonVisible(main_.feedRate->FindAdditionalButton(feedRateButtonId), hasTool);
    main_.spindleSpeed->SetAdditionalButtonVisible(main_.spindleSpeed->FindAdditionalButton(spindleSpeedButtonId), hasTool);
    calcExpander->SetVisible(hasTool);

    plungeSpindleSpeedMarkup->UpdateLocks();
    plungeFeedRateMarkup->UpdateLocks();
    processFeedRateMarkup->UpdateLocks();
    bottomDepartureFeedRateMarkup->UpdateLocks();
    approachFeedRateMarkup->UpdateLocks();
    retractFeedRateMarkup->UpdateLocks();

    calc_.teethNum->SetVisible(used(r.TeethNum));
    calc_.teethFeedRate->SetVisible(used(r.TeethFeedRate));
    turnFeedInput->SetVisible(used(r.TurnFeed));
    plungeSpeedButton->SetVisible(hasTool);
    plungeSpindleSpeedMarkup->GetGrid()->SetVisible(used(r.PlungeSpindleSpeed));
    plungeFeedRateButton->SetVisible(hasTool);
    plungeFeedRateMarkup->GetGrid()->SetVisible(used(r.PlungeFeedRate));
    processFeedRateMarkup->GetGrid()->SetVisible(used(r.ProcessFeedRate));
    bottomDepartureFeedRateMarkup->GetGrid()->SetVisible(used(r.BottomDepartureFeedRate));

    // The rows stay while their rapid mode is chosen: the mode is chosen there.
    retractFeedRateMarkup->SetVisible(checker.CheckRow(r.RetractFeedRate));
    retractFeedRateMarkup->SetRapidAvailable(used(r.IsRapidRetractFeedRate));
    approachFeedRateMarkup->SetVisible(checker.CheckRow(r.ApproachFeedRate));
    approachFeedRateMarkup->SetRapidAvailable(used(r.IsRapidApproachFeedRate));
}

template <class S>
void HoleMachiningRegimesTab<S>::CalculateSpindleSpeed() {
    RegimesHolder holder = Regimes();
    UI::CalculateSpindleSpeed(holder->CuttingSpeed, holder->Diameter, holder->SpindleSpeed);
}

template <class S>
void HoleMachiningRegimesTab<S>::CalculateFeedRate() {
    RegimesHolder holder = Regimes();
    HoleMakingMachiningFitsParametersAccessor& r = *holder.Get();
    double feed = 0.0;
    if constexpr (kThreadMilling<S>)
        feed = UI::FeedFromTeeth(r.TeethNum.GetValue(), r.TeethFeedRate.GetValue().GetValue(), r.SpindleSpeed.GetValue());
    else
        feed = UI::FeedFromRevolution(r.TurnFeed.GetValue().GetValue(), r.SpindleSpeed.GetValue());
    UI::WriteFeed(r.FeedRate, feed);
}

template <class S>
void HoleMachiningRegimesTab<S>::CalculatePlungeSpindleSpeed() {
    std::optional<double> n;
    {
        RegimesHolder holder = Regimes();
        n = UI::SpindleSpeedFromCuttingSpeed(holder->CuttingSpeed.GetValue(), holder->Diameter.GetValue(),
                                             UI::DiameterLimit::AtLeastLimit);
    }
    if (n) plungeSpindleSpeedMarkup->SetValue(UI::SpindleSpeedValue(UI::RoundToHundredths(*n)));
}

template <class S>
void HoleMachiningRegimesTab<S>::CalculatePlungeFeedRate() {
    double feed = 0.0;
    {
        RegimesHolder holder = Regimes();
        // The pair's absolute speed, whichever mode it is in.
        feed = UI::FeedFromRevolution(holder->TurnFeed.GetValue().GetValue(), holder->PlungeSpindleSpeed->Total.GetValue());
    }
    plungeFeedRateMarkup->SetValue(UI::FeedValue(feed));
}

template <class S>
void HoleMachiningRegimesTab<S>::OnValuesChanged() {
    this->context_->NotifyParametersChanged();
    this->UpdateDialogOrModel(false);
}

template class HoleMachiningRegimesTab<HoleCenteringStrategy>;
template class HoleMachiningRegimesTab<HoleCounterboreStrategy>;
template class HoleMachiningRegimesTab<HoleCountersinkStrategy>;
template class HoleMachiningRegimesTab<HoleDrillingStrategy>;
template class HoleMachiningRegimesTab<HoleReamingStrategy>;
template class HoleMachiningRegimesTab<HoleThreadMillingStrategy>;
template class HoleMachiningRegimesTab<HoleThreadTappingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking

#include "ui/milling/MillingMachiningRegimesTab.h"

#include "engine/framework/MachiningReferences.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/RegimesCalculation.h"
#include "ui/framework/RegimesPageControls.h"
#include "ui/milling/MillingFormTraits.h"

#include <functional>
#include <optional>
#include <utility>

namespace Kavri::Cam::MW::Milling {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr const wchar_t* kFeedButtonHint = L"KavriCAM:MW.HoleMakingMachiningFitsForm.ThreadMiling.FeedRateCalcButton.Hint";

// A frame whose header comes from its key and whose hint from the key + ".Hint".

// A percentage input: range, "%" and a fixed unit.
void SetPercentRange(kvpf::NumericInputControl* input, double min, std::optional<double> max) {
    input->SetMin(min);
    if (max) input->SetMax(*max);
    input->SetFakeUnit(L"%");
    input->SetUnitEditable(false);
}

}  // namespace

template <class S>
MillingMachiningRegimesTab<S>::~MillingMachiningRegimesTab() = default;

template <class S>
typename MillingMachiningRegimesTab<S>::RegimesHolder MillingMachiningRegimesTab<S>::Regimes() const {
    auto accessor = this->GetParametersAccessor();
    return std::move(accessor.MachiningRegimes);
}

template <class S>
void MillingMachiningRegimesTab<S>::AddCalculateButton(kvpf::NumericInputControl* input, CString& idMember, const wchar_t* id,
                                                       const kvpf::Image& icon, const wchar_t* toolTipKey,
                                                       void (MillingMachiningRegimesTab::*handler)()) {
    UI::AddCalculateButton(input, idMember, id, icon, toolTipKey, [this, handler] { (this->*handler)(); },
                           [this] { NotifyRegimesChanged(); });
}

template <class S>
void MillingMachiningRegimesTab<S>::BuildUI(StrategyFormBuilder&& builder) {
    auto accessor = this->GetParametersAccessor();
    RegimesHolder& holder = accessor.MachiningRegimes;
    MillingMachiningFitsParametersAccessor& r = *holder.Get();
    const kvpf::Image icon = UI::LoadResourceImage(L"VariablesEdit.svg", {16});
    const std::function<void()> notify = [this] { NotifyRegimesChanged(); };
    const std::function<bool()> climbUsed = [this] { return IsClimbFeedRateUsed(); };

    StrategyFormBuilder regimes = UI::AddRegimesWrapper(builder, holder);

    // Calculation data: the tool's values shown, the cutting data edited.
    calculationExpander = UI::AddCalculationExpander(regimes);
    {
        StrategyFormBuilder calc = regimes.CreateSubBuilder({}, calculationExpander);
        calc_ = UI::AddRegimesCalculationInputs(calc, r.Diameter, r.TeethNum, r.CuttingSpeed, r.TeethFeedRate);
    }

    // Main regime: spindle and feeds, each with its calculate button.
    mainExpander = UI::AddMainRegimeExpander(regimes);
    {
        StrategyFormBuilder main = regimes.CreateSubBuilder({}, mainExpander);
        main_ = UI::AddMainRegimeInputs(main, r.SpindleDirection, r.SpindleSpeed, r.FeedRate);
        AddCalculateButton(main_.spindleSpeed, spindleSpeedButtonId, L"!SpindleSpeedCalcButton", icon,
                           L"KavriCAM:MW.HoleMakingMachiningFitsForm.SpindleSpeedCalcButton.Hint",
                           &MillingMachiningRegimesTab::CalculateSpindleSpeed);
        AddCalculateButton(main_.feedRate, feedRateButtonId, L"!FeedRateCalcButton", icon, kFeedButtonHint,
                           &MillingMachiningRegimesTab::CalculateFeedRate);

        climbFeedRateInput = UI::AddRefreshingInput(main, r.ClimbFeedRate);
        UI::LockUnit(climbFeedRateInput, DoubleValue(UI::kMinRegimeValue, KVUnits::MillimeterPerMinute));
        AddCalculateButton(climbFeedRateInput, climbFeedRateButtonId, L"!ClimbFeedRateCalcButton", icon, kFeedButtonHint,
                           &MillingMachiningRegimesTab::CalculateClimbFeedRate);

        // The one feed input with the builder's own settings.
        conventionalFeedRateInput = main.AddNumericInput(r.ConventionalFeedRate);
        UI::LockUnit(conventionalFeedRateInput, DoubleValue(UI::kMinRegimeValue, KVUnits::MillimeterPerMinute));
        AddCalculateButton(conventionalFeedRateInput, conventionalFeedRateButtonId, L"!ConventionalFeedRateCalcButton",
                           icon, kFeedButtonHint, &MillingMachiningRegimesTab::CalculateConventionalFeedRate);
    }

    // Auxiliary feeds in four frames.
    auxiliaryExpander = UI::AddAuxiliaryFeedsExpander(regimes);
    StrategyFormBuilder aux = regimes.CreateSubBuilder({}, auxiliaryExpander);
    rapidFeedRateInput = aux.AddNumericInput(r.RapidFeedRate);
    UI::LockUnit(rapidFeedRateInput, DoubleValue(UI::kMinRegimeValue, KVUnits::MillimeterPerMinute));

    adaptiveParamsFrame = UI::AddTitledFrame(aux, L"!AdaptiveParamsFrame", L"KavriCAM:MW.MillingMachiningFitsForm.AdaptiveParamsFrame");
    {
        StrategyFormBuilder frame = aux.CreateSubBuilder({}, adaptiveParamsFrame);
        {
            auto refresh = frame.WithUpdateDialogAfterChangesOn(true);
            adaptiveLinkCheckBox = frame.AddCheckBox(r.IsAdaptiveLinkFeedRate);
        }
        minAdaptiveFeedRateInput = frame.AddNumericInput(r.MinAdaptiveFeedRate);
        SetPercentRange(minAdaptiveFeedRateInput, 5.0, 90.0);
        maxAdaptiveFeedRateInput = frame.AddNumericInput(r.MaxAdaptiveFeedRate);
        SetPercentRange(maxAdaptiveFeedRateInput, 5.0, std::nullopt);
        adaptiveLinkFeedRateMarkup = std::make_shared<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>>(
            [this]() -> SpeedGroup { return Regimes()->AdaptiveLinkFeedRate; }, frame, notify);
    }

    regimesOptimizationFrame =
        UI::AddTitledFrame(aux, L"!RegimesOptimizationFrame", L"KavriCAM:MW.MillingMachiningFitsForm.RegimesOptimizationFrame");
    {
        StrategyFormBuilder frame = aux.CreateSubBuilder({}, regimesOptimizationFrame);
        kvpf::GroupControl* group = UI::AddGroup(frame, L"!MinAngularFeedRateGroup", UI::kHorizontal);
        {
            StrategyFormBuilder inGroup = frame.CreateSubBuilder({}, group);
            {
                auto refresh = inGroup.WithUpdateDialogAfterChangesOn(true);
                minAngularFeedRateCheckBox = inGroup.AddCheckBox(r.UseMinAngularFeedRate);
            }
            minAngularFeedRateInput = inGroup.AddNumericInput(r.MinAngularFeedRate);
            minAngularFeedRateInput->SetLabelPosition(UI::kLabelBeside);
            SetPercentRange(minAngularFeedRateInput, 1.0, 99.0);
        }
        zNegFeedRateInput = frame.AddNumericInput(r.ZNegFeedRate);
        SetPercentRange(zNegFeedRateInput, 1.0, 200.0);
        zPosFeedRateInput = frame.AddNumericInput(r.ZPosFeedRate);
        SetPercentRange(zPosFeedRateInput, 1.0, 200.0);
    }

    approachAndRetractFrame =
        UI::AddTitledFrame(aux, L"!ApproachAndRetractFrame", L"KavriCAM:MW.MillingMachiningFitsForm.ApproachAndRetractFrame");
    {
        StrategyFormBuilder frame = aux.CreateSubBuilder({}, approachAndRetractFrame);
        approachFeedRateMarkup = std::make_shared<VPMarkupWithAltHint>(
            [this]() -> SpeedGroup { return Regimes()->ApproachFeedRate; }, frame, notify, climbUsed);
        StrategyFormBuilder inRetract = frame.CreateSubBuilder({&r.CompoundRetractFeedRate});
        compoundRetractMarkup = std::make_shared<CompoundRetractMarkup>(
            std::unique_ptr<VPMarkupWithAltHint>(new VPMarkupWithAltHint(
                [this]() -> SpeedGroup {
                    RegimesHolder regimesNow = Regimes();
                    return regimesNow->CompoundRetractFeedRate->RetractFeedRate;
                },
                inRetract, notify, climbUsed)),
            [this] {
                RegimesHolder regimesNow = Regimes();
                return regimesNow->CompoundRetractFeedRate->IsRapidRetractFeedRate;
            },
            [this] {
                RegimesHolder regimesNow = Regimes();
                return regimesNow->CompoundRetractFeedRate->UseLeadOutFeedRate;
            });
    }

    plungeAndLeadOutFrame =
        UI::AddTitledFrame(aux, L"!PlungeAndLeadOutFrame", L"KavriCAM:MW.MillingMachiningFitsForm.PlungeAndLeadOutFrame");
    {
        StrategyFormBuilder frame = aux.CreateSubBuilder({}, plungeAndLeadOutFrame);
        plungeSpindleSpeedMarkup = std::make_shared<ValueOrPercentageMarkup<AngularSpeedOrPercentageParametersAccessor>>(
            [this]() -> AngularSpeedGroup { return Regimes()->PlungeSpindleSpeed; }, frame, notify);

        plungeSpeedCalcButton = frame.Add(kvpf::ButtonControl::Create(L"!PlungeSpeedCalcBtn"), -1);
        plungeSpeedCalcButton->SetIcon(icon);
        plungeSpeedCalcButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcButton"));
        plungeSpeedCalcButton->SetHintText(UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.PlungeSpeedCalcButton.Hint"));
        UI::SubscribeEvent(plungeSpeedCalcButton->OnClick(), [this] { CalculatePlungeSpindleSpeed(); });
        UI::SubscribeEvent(plungeSpeedCalcButton->OnClick(), [this] { NotifyRegimesChanged(); });
        // The button takes a column of its own after the pair's inputs.
        kvpf::GridControl* grid = plungeSpindleSpeedMarkup->GetGrid();
        grid->Cell(0, UI::AddNarrowColumn(*grid)).SetContent(static_cast<kvpf::BaseControl*>(plungeSpeedCalcButton));

        plungeFeedRateMarkup = std::make_shared<VPMarkupWithAltHint>(
            [this]() -> SpeedGroup { return Regimes()->PlungeFeedRate; }, frame, notify, climbUsed);
        plungeAndLeadOutFeedRateMarkup = std::make_shared<VPMarkupWithAltHint>(
            [this]() -> SpeedGroup { return Regimes()->PlungeAndLeadOutFeedRate; }, frame, notify, climbUsed);
        leadOutMarkup = std::make_shared<MillLeadOutMarkup>(
            std::unique_ptr<ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>>(
                new ValueOrPercentageMarkup<SpeedOrPercentageParametersAccessor>(
                    [this]() -> SpeedGroup { return Regimes()->LeadOutFeedRate; }, frame, notify)),
            [this] { return Regimes()->IsRapidLeadOutFeedRate; });
    }
}

template <class S>
void MillingMachiningRegimesTab<S>::UpdateDialog() {
    if (!calculationExpander) return;  // not built
    RegimesHolder holder = Regimes();
    adaptiveLinkFeedRateMarkup->UpdateLocks();
    approachFeedRateMarkup->UpdateLocks();
    compoundRetractMarkup->UpdateLocks();
    plungeSpindleSpeedMarkup->UpdateLocks();
    plungeFeedRateMarkup->UpdateLocks();
    plungeAndLeadOutFeedRateMarkup->UpdateLocks();
    leadOutMarkup->UpdateLocks();
    UpdateVisibility();
    const bool adaptiveLink = holder->IsAdaptiveLinkFeedRate.GetValue();
    minAdaptiveFeedRateInput->SetEnabled(adaptiveLink);
    maxAdaptiveFeedRateInput->SetEnabled(adaptiveLink);
    minAngularFeedRateInput->SetEnabled(holder->UseMinAngularFeedRate.GetValue());
}

template <class S>
void MillingMachiningRegimesTab<S>::UpdateVisibility() {
    Machining& machining = *this->context_->GetMachining();
    const bool hasTool = ToolOf(machining) != nullptr;
    const std::pair<kvpf::NumericInputControl*, const CString*> buttons[] = {
        {main_.feedRate, &feedRateButtonId},
        {climbFeedRateInput, &climbFeedRateButtonId},
        {conventionalFeedRateInput, &conventionalFeedRateButtonId},
        {main_.spindleSpeed, &spindleSpeedButtonId}};
    for (const auto& [input, id] : buttons) input->SetAdditionalButtonVisible(input->FindAdditionalButton(*id), hasTool);
    plungeSpeedCalcButton->SetVisible(hasTool);
    calculationExpander->SetVisible(hasTool);

    MillingMachiningRegimesChecker<S> checker(machining);
    RegimesHolder holder = Regimes();
    MillingMachiningFitsParametersAccessor& r = *holder.Get();
    RetractFeedRateWrapperParametersAccessor& retract = *r.CompoundRetractFeedRate.Get();
    const auto used = [&checker](const BaseParameterAccessor& member) { return checker(member); };
    // Asked left to right, stopping at the first member in use.
    const auto anyUsed = [&used](std::initializer_list<const BaseParameterAccessor*> members) {
        for (const BaseParameterAccessor* member : members)
            if (used(*member)) return true;
        return false;
    };

    main_.feedRate->SetVisible(used(r.FeedRate));
    climbFeedRateInput->SetVisible(used(r.ClimbFeedRate));
    conventionalFeedRateInput->SetVisible(used(r.ConventionalFeedRate));
    adaptiveParamsFrame->SetVisible(
        anyUsed({&r.IsAdaptiveLinkFeedRate, &r.MinAdaptiveFeedRate, &r.MaxAdaptiveFeedRate, &r.AdaptiveLinkFeedRate}));
    adaptiveLinkCheckBox->SetVisible(used(r.IsAdaptiveLinkFeedRate));
    minAdaptiveFeedRateInput->SetVisible(used(r.MinAdaptiveFeedRate));
    maxAdaptiveFeedRateInput->SetVisible(used(r.MaxAdaptiveFeedRate));
    adaptiveLinkFeedRateMarkup->GetGrid()->SetVisible(used(r.AdaptiveLinkFeedRate));
    regimesOptimizationFrame->SetVisible(
        anyUsed({&r.UseMinAngularFeedRate, &r.MinAngularFeedRate, &r.ZPosFeedRate, &r.ZNegFeedRate}));
    minAngularFeedRateCheckBox->SetVisible(used(r.UseMinAngularFeedRate));
    minAngularFeedRateInput->SetVisible(used(r.MinAngularFeedRate));
    zPosFeedRateInput->SetVisible(used(r.ZPosFeedRate));
    zNegFeedRateInput->SetVisible(used(r.ZNegFeedRate));
    approachAndRetractFrame->SetVisible(anyUsed({&r.ApproachFeedRate, &r.CompoundRetractFeedRate}));
    approachFeedRateMarkup->GetGrid()->SetVisible(used(r.ApproachFeedRate));
    compoundRetractMarkup->GetMarkup().GetGrid()->SetVisible(used(r.CompoundRetractFeedRate));
    // Plunge milling retracts at rapid or at the lead-out feed: the retract's own feed stays shut.
    const bool retractFeedUsed = used(retract.RetractFeedRate);
    compoundRetractMarkup->GetMarkup().GetPercentageInput()->SetEnabled(retractFeedUsed);
    compoundRetractMarkup->GetMarkup().GetTotalInput()->SetEnabled(retractFeedUsed);
    compoundRetractMarkup->GetBottomText()->SetVisible(used(retract.UseLeadOutFeedRate));
    plungeAndLeadOutFrame->SetVisible(
        anyUsed({&r.PlungeSpindleSpeed, &r.PlungeFeedRate, &r.PlungeAndLeadOutFeedRate, &r.LeadOutFeedRate}));
    plungeSpindleSpeedMarkup->GetGrid()->SetVisible(used(r.PlungeSpindleSpeed));
    plungeFeedRateMarkup->GetGrid()->SetVisible(used(r.PlungeFeedRate));
    plungeAndLeadOutFeedRateMarkup->GetGrid()->SetVisible(used(r.PlungeAndLeadOutFeedRate));
    leadOutMarkup->GetMarkup().GetGrid()->SetVisible(used(r.LeadOutFeedRate));
    leadOutMarkup->GetRapidText()->SetVisible(used(r.IsRapidLeadOutFeedRate));
}

template <class S>
void MillingMachiningRegimesTab<S>::CalculateSpindleSpeed() {
    RegimesHolder holder = Regimes();
    UI::CalculateSpindleSpeed(holder->CuttingSpeed, holder->Diameter, holder->SpindleSpeed);
}

template <class S>
void MillingMachiningRegimesTab<S>::CalculatePlungeSpindleSpeed() {
    std::optional<double> n;
    {
        RegimesHolder holder = Regimes();
        n = UI::SpindleSpeedFromCuttingSpeed(holder->CuttingSpeed.GetValue(), holder->Diameter.GetValue(),
                                             UI::DiameterLimit::AtLeastLimit);
    }
    // Every decimal kept; the pair keeps the mode it is in.
    if (n) plungeSpindleSpeedMarkup->SetValue(UI::SpindleSpeedValue(*n));
}

template <class S>
void MillingMachiningRegimesTab<S>::CalculateFeedInto(DoubleParameterAccessor MillingMachiningFitsParametersAccessor::*member) {
    RegimesHolder holder = Regimes();
    MillingMachiningFitsParametersAccessor& r = *holder.Get();
    UI::WriteFeed(r.*member,
                  UI::FeedFromTeeth(r.TeethNum.GetValue(), r.TeethFeedRate.GetValue().GetValue(), r.SpindleSpeed.GetValue()));
}

template <class S>
void MillingMachiningRegimesTab<S>::CalculateFeedRate() {
    CalculateFeedInto(&MillingMachiningFitsParametersAccessor::FeedRate);
}

template <class S>
void MillingMachiningRegimesTab<S>::CalculateClimbFeedRate() {
    CalculateFeedInto(&MillingMachiningFitsParametersAccessor::ClimbFeedRate);
}

template <class S>
void MillingMachiningRegimesTab<S>::CalculateConventionalFeedRate() {
    CalculateFeedInto(&MillingMachiningFitsParametersAccessor::ConventionalFeedRate);
}

template <class S>
void MillingMachiningRegimesTab<S>::NotifyRegimesChanged() {
    this->context_->NotifyParametersChanged();
    this->UpdateDialogOrModel(false);
}

template <class S>
bool MillingMachiningRegimesTab<S>::IsClimbFeedRateUsed() {
    MillingMachiningRegimesChecker<S> checker(*this->context_->GetMachining());
    RegimesHolder holder = Regimes();
    return checker(holder->ClimbFeedRate);
}

template class MillingMachiningRegimesTab<TriangleBased::ConstantCuspStrategy>;
template class MillingMachiningRegimesTab<Wireframe::FaceStrategy>;
template class MillingMachiningRegimesTab<Plunge::PlungeStrategy>;
template class MillingMachiningRegimesTab<TriangleBased::RoughStrategy>;
template class MillingMachiningRegimesTab<Wireframe::ThreeAxisProfileStrategy>;
template class MillingMachiningRegimesTab<Wireframe::TwoAxisProfileStrategy>;

}  // namespace Kavri::Cam::MW::Milling

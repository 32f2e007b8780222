#include "ui/turning/groove/GrooveStrategyTab.h"

#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "kavri/host/ParameterDescriptor.h"
#include "kavri/host/Tool.h"
#include "kavri/host/Units.h"
#include "kavri/host/UsedValue.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/milling/CutToleranceLimit.h"
#include "ui/milling/DepthLayersLock.h"
#include "engine/strategies/turning/TurningCounts.h"

#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kProfileStrategy = 1;

// The getter's number for the parameter; a getter without one leaves the
// value the parameter holds.
DoubleValue DefaultOrCurrent(GrooveDefaultGetter& getter, const DoubleParameterAccessor& parameter) {
    const VariantValue value = getter(parameter);
    return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : parameter.GetValue();
}

// The unit a length parameter is declared in (its descriptor's default).
const kvtypes::Unit* DeclaredUnit(const DoubleParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    const BaseValue* value = descriptor ? descriptor->GetDefaultValue() : nullptr;
    const DoubleValue* number = value ? value->AsDouble() : nullptr;
    return number && number->HasUnit() ? number->GetUnit() : parameter.GetValue().GetUnit();
}

}  // namespace

GrooveStrategyTab::~GrooveStrategyTab() = default;

void GrooveStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    GrooveParametersAccessor p = GetParametersAccessor();
    GrooveStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    strategyTypeSelect = page.AddSelect(s.StrategyType);
    strategyTypeSelect->SetLabelPosition(UI::kLabelAbove);
    UI::SubscribeEvent(strategyTypeSelect->OnIndexChanged(), [this](int) {
        // Following the profile has no local exit and breaks no chips.
        if (strategyTypeSelect->GetCustomId() == kProfileStrategy) {
            if (localExitCheck) localExitCheck->SetChecked(false);
            if (chipBreakingCheck) chipBreakingCheck->SetChecked(false);
        }
        UpdateDialogOrModel(false);
    });

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassesExpander", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        {
            const auto icons = in.WithIconsPathPrefix(L"KavriCAM/MW_Enums_MachiningSide_TurningGroove_");
            sideSelect = in.AddSelect(s.Reverse);
        }

        totalDepthInput = in.AddNumericInput(s.TotalDepth);
        totalDepthInput->SetReadOnly(true);
        UI::SubscribeEvent(totalDepthInput->OnValueChanged(), [this](double) { UpdateDialogOrModel(true); });

        layersNumberInput = in.AddNumericInput(s.LayersNumber);
        layersNumberInput->SetAllowVariable(true);
        layersNumberInput->SetMin(1.0);
        UI::SubscribeEvent(layersNumberInput->OnValueChanged(), [this](double) { UpdateStepFromLayers(); });

        grooveStepInput = in.AddNumericInput(s.StepBetweenGrooves, [this] { return DefaultStepBetweenGrooves(); });
        grooveStepInput->SetAllowVariable(true);
        grooveStepInput->SetRange(UI::InputRange(1e-6, 100000.0, UI::Millimetre()));
        UI::SubscribeEvent(grooveStepInput->OnValueChanged(), [this](double) { UpdateLayersFromStep(); });
        UI::SubscribeEvent(grooveStepInput->OnAdditionalButtonClick(), [this](int) { UpdateDialogOrModel(true); });
        UI::SubscribeEvent(grooveStepInput->OnLostFocus(), [this] { UpdateDialogOrModel(true); });

        chipBreakingCheck = in.AddCheckBox(s.ChipBreaking);
        UI::SubscribeEvent(chipBreakingCheck->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
        diveStepInput = in.AddNumericInput(s.DiveStep);
        diveStepInput->SetAllowVariable(true);
        diveStepInput->SetMin(DoubleValue(1e-6, UI::Millimetre()));
        reboundInput = in.AddNumericInput(s.ReboundValue);
        reboundInput->SetAllowVariable(true);
        reboundInput->SetMin(0.0);

        localExitCheck = in.AddCheckBox(s.LoclalExit);
        UI::SubscribeEvent(localExitCheck->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
        wallOffsetInput = in.AddNumericInput(s.OffsetFromWall, [this] { return DefaultOffsetFromWall(); });
        wallOffsetInput->SetAllowVariable(true);
        wallOffsetInput->SetRange(UI::InputRange(1e-6, GrooveStep().GetValueAs(UI::Millimetre()) - 1e-6, UI::Millimetre()));
        exitAngleInput = in.AddNumericInput(s.ExitAngle);
        exitAngleInput->SetAllowVariable(false);
        exitAngleInput->SetRange(UI::InputRange(1e-6, 89.999999, KVUnits::Degree));
    }

    {
        StrategyFormBuilder turning = page.CreateSubBuilder({&s.TurningParams});
        {
            const auto regenerate = turning.WithRegenerateAfterChangesOn(true);
            const auto refresh = turning.WithUpdateDialogAfterChangesOn(true);
            tiltAngleInput = turning.AddNumericInput(s.TurningParams->TiltAngle);
        }
        tiltAngleInput->SetAllowVariable(true);
        tiltAngleInput->SetRange(UI::InputRange(-360.0, 360.0, KVUnits::Degree));
        fixTracePointCheck = turning.AddCheckBox(s.TurningParams->FixTracePoint);
        UI::SubscribeEvent(fixTracePointCheck->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
    }

    {
        kvpf::ExpanderControl* approximation =
            UI::AddTitledExpander(page, L"!ApproximationExpander", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({}, approximation);
        cutToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance);
        cutToleranceInput->SetAllowVariable(true);
        cutToleranceInput->SetRange(UI::InputRange(1e-4, std::nullopt, UI::Millimetre()));
    }
}

void GrooveStrategyTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!strategyTypeSelect || !strategyTypeSelect->GetParent()) return;
    context.Add(strategyTypeSelect->GetParent()->Take(strategyTypeSelect));
}

void GrooveStrategyTab::AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) {
    for (kvpf::BaseControl* control : {static_cast<kvpf::BaseControl*>(tiltAngleInput),
                                       static_cast<kvpf::BaseControl*>(fixTracePointCheck)})
        if (control && control->GetParent()) context.Add(control->GetParent()->Take(control));
}

void GrooveStrategyTab::UpdateDialog() {
    if (!strategyTypeSelect) return;
    UpdateVisibility();

    const double step = GrooveStep().GetValueAs(UI::Millimetre());
    wallOffsetInput->SetDefaultValue(DoubleValue(step * 0.5, UI::Millimetre()));
    wallOffsetInput->SetMax(DoubleValue(step - 1e-6, UI::Millimetre()));

    // The extent the strategy measures is held too, so that layers typed in divide it.
    GrooveParametersAccessor p = GetParametersAccessor();
    {
        const kvpf::SuppressUserEventsScope quiet(totalDepthInput);
        p.Strategy->TotalDepth.SetValue(ResolvedDoubleValue(*GetContext()->GetMachining(), p.Strategy->TotalDepth));
        totalDepthInput->LoadFromBinding();
    }

    UpdateLayersFromStep();
}

void GrooveStrategyTab::UpdateVisibility() {
    GrooveChecker checker(*GetContext()->GetMachining());
    GrooveParametersAccessor p = GetParametersAccessor();
    GrooveStrategyParametersAccessor& s = *p.Strategy.Get();
    grooveStepInput->SetVisible(checker(s.StepBetweenGrooves));
    chipBreakingCheck->SetVisible(checker(s.ChipBreaking));
    diveStepInput->SetVisible(checker(s.DiveStep));
    reboundInput->SetVisible(checker(s.ReboundValue));
    localExitCheck->SetVisible(checker(s.LoclalExit));
    exitAngleInput->SetVisible(checker(s.ExitAngle));
    wallOffsetInput->SetVisible(checker(s.OffsetFromWall));
    const bool grooves = s.StrategyType.GetValue() == 0;
    totalDepthInput->SetVisible(grooves);
    layersNumberInput->SetVisible(grooves);
}

// The count the strategy gives for the step in effect; where the numbers give
// none (no depth, no step) it is the stored one.
void GrooveStrategyTab::UpdateLayersFromStep() {
    if (!layersNumberInput) return;
    const kvpf::SuppressUserEventsScope quiet(layersNumberInput);
    GrooveParametersAccessor p = GetParametersAccessor();
    p.Strategy->LayersNumber.SetValue(ResolvedIntValue(*GetContext()->GetMachining(), p.Strategy->LayersNumber));
    layersNumberInput->LoadFromBinding();
}

// The step is stored as divided, not rounded, so that counting it back over
// the same depth gives the same number of layers.
void GrooveStrategyTab::UpdateStepFromLayers() {
    if (!grooveStepInput) return;
    {
        const kvpf::SuppressUserEventsScope quiet(grooveStepInput);
        GrooveParametersAccessor p = GetParametersAccessor();
        const DoubleParameterAccessor& stepParameter = p.Strategy->StepBetweenGrooves;
        const kvtypes::Unit* unit = DeclaredUnit(stepParameter);
        // The count the input shows: typed, or the one the strategy gives as the page loads.
        const std::optional<double> step =
            StepOfCount(p.Strategy->TotalDepth.GetValueAs(unit), static_cast<int>(std::lround(layersNumberInput->GetValue())));
        if (!step) return;
        DoubleValue value(*step, unit);
        value.SetFromSource(false);
        grooveStepInput->SetValue(value);
        stepParameter.SetValue(value);
    }
    UpdateDialogOrModel(false);
}

void GrooveStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index != -1) UpdateCutToleranceLimit();
}

void GrooveStrategyTab::UpdateCutToleranceLimit() {
    // The host's inputs apply what is typed at once: no edit is ever pending.
    if (!grooveStepInput || !grooveStepInput->IsVisible() || UI::CommitPendingEdit(grooveStepInput)) return;
    Machining& machining = *GetContext()->GetMachining();
    GrooveChecker checker(machining);
    GrooveParametersAccessor p = GetParametersAccessor();
    if (machining.GetTool().GetReferencedTool() && checker(p.Strategy->StepBetweenGrooves)) {
        const double step = grooveStepInput->GetAuxParameter().GetValueAs(UI::Millimetre());
        if (step < UI::kEps) return;
        cutToleranceInput->SetMax(DoubleValue(step, UI::Millimetre()));
        if (cutToleranceInput->GetAuxParameter().GetValueAs(UI::Millimetre()) - step > UI::kEps)
            cutToleranceInput->SetValue(DoubleValue(step, UI::Millimetre()));
        return;
    }
    UI::Milling::RestoreBuiltMaximum(cutToleranceInput, *form_);
}

DoubleValue GrooveStrategyTab::GrooveStep() const {
    GrooveParametersAccessor p = GetParametersAccessor();
    const DoubleParameterAccessor& step = p.Strategy->StepBetweenGrooves;
    const DoubleValue stored = step.GetValue();
    if (!stored.IsFromSource()) return stored;
    GrooveDefaultGetter getter(*GetContext()->GetMachining());
    return DefaultOrCurrent(getter, step);
}

DoubleValue GrooveStrategyTab::DefaultStepBetweenGrooves() const {
    GrooveDefaultGetter getter(*GetContext()->GetMachining());
    GrooveParametersAccessor p = GetParametersAccessor();
    return DefaultOrCurrent(getter, p.Strategy->StepBetweenGrooves);
}

DoubleValue GrooveStrategyTab::DefaultOffsetFromWall() const {
    GrooveDefaultGetter getter(*GetContext()->GetMachining());
    GrooveParametersAccessor p = GetParametersAccessor();
    return DefaultOrCurrent(getter, p.Strategy->OffsetFromWall);
}

}  // namespace Kavri::Cam::MW::Turning

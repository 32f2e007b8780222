#include "ui/turning/face/FaceStrategyTab.h"

#include "engine/strategies/turning/CornerTolerance.h"
#include "engine/strategies/turning/FaceChecker.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParameterDescriptor.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/UsedValue.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/milling/GeneralMarkups.h"
#include "ui/turning/cutoff/CutOffStrategyTab.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

// The unit of the parameter's descriptor default; millimetres when it has none.
const kvtypes::Unit* DescriptorUnit(const DoubleParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    const BaseValue* value = descriptor ? descriptor->GetDefaultValue() : nullptr;
    const DoubleValue* number = value ? value->AsDouble() : nullptr;
    return number && number->HasUnit() ? number->GetUnit() : KVUnits::Millimeter;
}

}  // namespace

void FaceStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    FaceParametersAccessor p = GetParametersAccessor();
    FaceStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassesExpander", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);

        totalDepthInput = in.AddNumericInput(s.TotalDepth);
        totalDepthInput->SetReadOnly(true);
        UI::SubscribeEvent(totalDepthInput->OnValueChanged(), [this](double) { UpdateDialogOrModel(true); });

        passesNumberInput = in.AddNumericInput(s.MultiPassesNumber);
        passesNumberInput->SetAllowVariable(true);
        passesNumberInput->SetMin(1.0);
        UI::SubscribeEvent(passesNumberInput->OnValueChanged(), [this](double) { UpdateStepFromPasses(); });

        stepBetweenPassesInput = in.AddNumericInput(s.StepBetweenPasses);
        stepBetweenPassesInput->SetRange(UI::InputRange(1e-6, 100000.0, KVUnits::Millimeter));
        stepBetweenPassesInput->SetAllowVariable(true);
        UI::SubscribeEvent(stepBetweenPassesInput->OnValueChanged(), [this](double) { UpdatePassesFromStep(); });

        cuttingDirectionSelect = in.AddSelect(s.Reverse);

        StrategyFormBuilder turning = in.CreateSubBuilder({&s.TurningParams});
        TurningStrategyBaseParametersAccessor& t = *s.TurningParams.Get();
        {
            const auto regenerate = turning.WithRegenerateAfterChangesOn(true);
            const auto refresh = turning.WithUpdateDialogAfterChangesOn(true);
            tiltAngleInput = turning.AddNumericInput(t.TiltAngle, [this] { return DefaultTiltAngle(); });
        }
        tiltAngleInput->SetAllowVariable(true);
        tiltAngleInput->SetRange(UI::InputRange(-360.0, 360.0, KVUnits::Degree));

        fixTracePointCheck = turning.AddCheckBox(t.FixTracePoint);
        UI::SubscribeEvent(fixTracePointCheck->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
    }
    {
        kvpf::ExpanderControl* approximation =
            UI::AddTitledExpander(page, L"!ApproximationExpander", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({}, approximation);
        cutToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance);
        cutToleranceInput->SetAllowVariable(true);
        cutToleranceInput->SetRange(UI::InputRange(1e-4, 10.0, KVUnits::Millimeter));
        // Straight passes take no tolerance: shown, never typed.
        cutToleranceInput->SetEnabled(false);
    }
}

void FaceStrategyTab::AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) {
    MoveToContext(tiltAngleInput, context);
    MoveToContext(fixTracePointCheck, context);
}

DoubleValue FaceStrategyTab::DefaultTiltAngle() const {
    FaceParametersAccessor p = GetParametersAccessor();
    const DoubleParameterAccessor& tilt = p.Strategy->TurningParams->TiltAngle;
    FaceDefaultGetter getter(*GetContext()->GetMachining());
    return UI::Milling::DoubleAnswer(getter, tilt).value_or(tilt.GetValue());
}

void FaceStrategyTab::UpdateDialog() {
    if (!stepBetweenPassesInput) return;
    UpdateVisibility();
    UpdateCutToleranceLimit();
    UpdateTotalDepth();
    UpdatePassesFromStep();
    tiltAngleInput->SetDefaultValue(DefaultTiltAngle());
}

void FaceStrategyTab::UpdateVisibility() {
    FaceChecker checker(*GetContext()->GetMachining());
    FaceParametersAccessor p = GetParametersAccessor();
    stepBetweenPassesInput->SetVisible(checker(p.Strategy->StepBetweenPasses));
    totalDepthInput->SetVisible(checker(p.Strategy->TotalDepth));
}

void FaceStrategyTab::UpdateCutToleranceLimit() {
    // The value used is the held one lowered to what the corner allows.
    const std::optional<double> limit = CornerToleranceLimitMm(*GetContext()->GetMachining());
    if (!limit) {
        RestoreBuilderMaximum(cutToleranceInput, form_);
        return;
    }
    const kvtypes::Unit* mm = KVUnits::Millimeter;
    cutToleranceInput->SetMax(DoubleValue(*limit, mm));
    if (cutToleranceInput->GetAuxParameter().GetValueAs(mm) - *limit > UI::kEps) cutToleranceInput->SetValue(DoubleValue(*limit, mm));
}

void FaceStrategyTab::UpdateTotalDepth() {
    FaceParametersAccessor p = GetParametersAccessor();
    // The depth the strategy measures (without stock, the one held) is held
    // too, so that passes typed in divide it.
    const kvpf::SuppressUserEventsScope quiet(totalDepthInput);
    p.Strategy->TotalDepth.SetValue(ResolvedDoubleValue(*GetContext()->GetMachining(), p.Strategy->TotalDepth));
    totalDepthInput->LoadFromBinding();
}

void FaceStrategyTab::UpdateStepFromPasses() {
    {
        const kvpf::SuppressUserEventsScope quiet(stepBetweenPassesInput);
        FaceParametersAccessor p = GetParametersAccessor();
        FaceStrategyParametersAccessor& s = *p.Strategy.Get();
        const kvtypes::Unit* unit = DescriptorUnit(s.StepBetweenPasses);
        // The passes the input shows: typed, or the ones the strategy gives as the page loads.
        const double step = s.TotalDepth.GetValueAs(unit) / std::lround(passesNumberInput->GetValue());
        // No passes (a variable can make them 0) give no step.
        if (std::isfinite(step) && step > UI::kEps) {
            s.StepBetweenPasses.SetValue(DoubleValue(step, unit));
            stepBetweenPassesInput->SetValue(DoubleValue(step, unit));
            UpdateDialogOrModel(false);
        }
    }
    UpdateDialogOrModel(true);
}

void FaceStrategyTab::UpdatePassesFromStep() {
    {
        const kvpf::SuppressUserEventsScope quiet(passesNumberInput);
        FaceParametersAccessor p = GetParametersAccessor();
        FaceStrategyParametersAccessor& s = *p.Strategy.Get();
        // The passes the strategy counts over the depth with the step.
        const int passes = ResolvedIntValue(*GetContext()->GetMachining(), s.MultiPassesNumber);
        if (passes != s.MultiPassesNumber.GetValue()) {
            s.MultiPassesNumber.SetValue(passes);
            passesNumberInput->SetValue(static_cast<double>(passes));
            UpdateDialogOrModel(false);
        }
    }
    UpdateDialogOrModel(true);
}

}  // namespace Kavri::Cam::MW::Turning

#include "ui/turning/cutoff/CutOffStrategyTab.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/strategies/turning/CutOffChecker.h"
#include "engine/strategies/turning/CutOffConverter.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

// The tolerance stays this far below the plunge step.
constexpr double kToleranceBelowStepMm = 0.01;

}  // namespace

void MoveToContext(kvpf::BaseControl* control, Cam::UI::ExternalControlsContext& context) {
    if (control && control->GetParent()) context.Add(control->GetParent()->Take(control));
}

double ShownCutOffTilt(Tool* tool) {
    if (!tool) return 90.0;
    const auto [side, direction] = ConverterFunctions::GetGeometryParamTool(tool);
    return CutOffTiltAngle(static_cast<int>(side), static_cast<int>(direction), CutOffBladeAngle(tool));
}

void RestoreBuilderMaximum(kvpf::NumericInputControl* input, Cam::UI::BaseStrategyForm* form) {
    const kvpf::RangeWithUnit builder = StrategyFormBuilder(form, input->GetParent()).GetDefaultRangeFor(input);
    kvpf::RangeWithUnit range = input->GetRange();
    range.max = builder.max && builder.unit && range.unit ? kvtypes::Unit::Convert(*builder.max, builder.unit, range.unit)
                                                          : builder.max;
    range.maxExclusive = builder.maxExclusive;
    input->SetRange(range);
}

void CutOffStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    CutOffParametersAccessor p = GetParametersAccessor();
    CutOffStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassesExpander", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        multipleCutsCheck = in.AddCheckBox(s.MultipleCuts);
        stepPlungeInput = in.AddNumericInput(s.StepPlunge);
        stepPlungeInput->SetAllowVariable(true);
        stepPlungeInput->SetMin(1e-6);
        retractInput = in.AddNumericInput(s.Retract);
        retractInput->SetAllowVariable(true);
        retractInput->SetMin(0.0);

        StrategyFormBuilder turning = in.CreateSubBuilder({&s.TurningParams});
        TurningStrategyBaseParametersAccessor& t = *s.TurningParams.Get();
        tiltAngleInput = turning.AddNumericInput(t.TiltAngle);
        tiltAngleInput->SetDefaultValue(DoubleValue(0.0, KVUnits::Degree));
        // The tilt follows the blade: shown, never typed.
        tiltAngleInput->SetEnabled(false);
        fixTracePointCheck = turning.AddCheckBox(t.FixTracePoint);
    }
    {
        kvpf::ExpanderControl* approximation =
            UI::AddTitledExpander(page, L"!ApproximationExpander", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({}, approximation);
        cutToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance);
        cutToleranceInput->SetAllowVariable(true);
        kvpf::RangeWithUnit range;
        range.min = 1e-4;
        range.max = 1.0;
        range.unit = KVUnits::Millimeter;
        cutToleranceInput->SetRange(range);
        // A straight plunge takes no tolerance: shown, never typed.
        cutToleranceInput->SetEnabled(false);
    }

    UI::SubscribeEvent(multipleCutsCheck->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
    UI::SubscribeEvent(stepPlungeInput->OnLostFocus(), [this] { UpdateDialogOrModel(true); });
    UI::SubscribeEvent(fixTracePointCheck->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
}

void CutOffStrategyTab::AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) {
    MoveToContext(tiltAngleInput, context);
    MoveToContext(fixTracePointCheck, context);
}

void CutOffStrategyTab::UpdateDialog() {
    if (!stepPlungeInput) return;
    UpdateVisibility();
    UpdateStepLimits();
    UpdateTiltAngle();
}

void CutOffStrategyTab::UpdateVisibility() {
    CutOffChecker checker(*GetContext()->GetMachining());
    CutOffParametersAccessor p = GetParametersAccessor();
    stepPlungeInput->SetVisible(checker(p.Strategy->StepPlunge));
    retractInput->SetVisible(checker(p.Strategy->Retract));
}

void CutOffStrategyTab::UpdateStepLimits() {
    // While the step is hidden the limits keep what they were last given. (The
    // host's inputs apply what is typed at once: no edit is ever half done.)
    if (!stepPlungeInput->IsVisible()) return;
    CutOffChecker checker(*GetContext()->GetMachining());
    CutOffParametersAccessor p = GetParametersAccessor();
    CutOffStrategyParametersAccessor& s = *p.Strategy.Get();
    if (!checker(s.StepPlunge)) {
        RestoreBuilderMaximum(retractInput, form_);
        RestoreBuilderMaximum(cutToleranceInput, form_);
        return;
    }
    const DoubleValue step = s.StepPlunge.GetValue();
    const kvtypes::Unit* retractUnit = retractInput->GetUnit();
    const double stepInRetractUnit = retractUnit && step.HasUnit() ? step.GetValueAs(retractUnit) : step.GetValue();
    retractInput->SetMax(stepInRetractUnit);
    if (retractInput->GetValue() - stepInRetractUnit > UI::kEps) retractInput->SetValue(stepInRetractUnit);

    const kvtypes::Unit* mm = KVUnits::Millimeter;
    const double limit = (step.HasUnit() ? step.GetValueAs(mm) : step.GetValue()) - kToleranceBelowStepMm;
    if (limit < UI::kEps) return;
    cutToleranceInput->SetMax(DoubleValue(limit, mm));
    if (cutToleranceInput->GetAuxParameter().GetValueAs(mm) - limit > UI::kEps) cutToleranceInput->SetValue(DoubleValue(limit, mm));
}

void CutOffStrategyTab::UpdateTiltAngle() {
    tiltAngleInput->SetValue(DoubleValue(ShownCutOffTilt(GetContext()->GetMachining()->GetTool().GetReferencedTool()),
                                         KVUnits::Degree));
}

}  // namespace Kavri::Cam::MW::Turning

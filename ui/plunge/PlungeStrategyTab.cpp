#include "ui/plunge/PlungeStrategyTab.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "kavri/host/Text.h"
#include "kavri/host/Tool.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/ShownValues.h"
#include "ui/milling/CutToleranceLimit.h"
#include "ui/milling/ToolReachWarnings.h"

#include <cmath>
#include <limits>
#include <optional>

namespace Kavri::Cam::MW::Plunge {
namespace {

using Cam::UI::StrategyFormBuilder;


// The two inputs of the layer pair: locked is the one the user drives.
void SetUpLayerLock(kvpf::NumericInputControl* input, bool locked) {
    input->SetLockable(true);
    input->SetLocked(locked);
    input->SetLockAppearance(UI::kLockAppearance);
    input->SetLockBehavior(UI::kLockEnables);
}

}  // namespace

PlungeStrategyTab::~PlungeStrategyTab() = default;

void PlungeStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    PlungeParametersAccessor p = GetParametersAccessor();
    PlungeStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    strategySelect = page.AddSelect(s.Strategy);
    strategySelect->SetLabelPosition(UI::kLabelAbove);
    UI::SubscribeEvent(strategySelect->OnIndexChanged(), [this](int) { onStrategyChanged(); });

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassGroup", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        passFormSelect = in.AddSelect(s.PassForm);
        UI::SubscribeEvent(passFormSelect->OnIndexChanged(), [this](int) { UpdateDialogOrModel(true); });

        stepAlongTrajectoryInput = in.AddNumericInput(s.StepAlongTrajectory, [this] {
            PlungeParametersAccessor current = GetParametersAccessor();
            const DoubleParameterAccessor& step = current.Strategy->StepAlongTrajectory;
            PlungeDefaultGetter getter(*GetContext()->GetMachining());
            const VariantValue value = getter(step);
            return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : step.GetValue();
        });
        stepAlongTrajectoryInput->SetAllowVariable(true);

        zigzagToggle = in.AddCheckBox(s.Zigzag);
        UI::SubscribeEvent(zigzagToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(false); });

        for (kvpf::NumericInputControl** input : {&climbStepoverInput, &conventionalStepoverInput}) {
            *input = in.AddNumericInput(input == &climbStepoverInput ? s.ClimbStepoverPercentage
                                                                     : s.ConventionalStepoverPercentage);
            (*input)->SetFakeUnit(L"%");
            (*input)->SetRange(UI::InputRange(0.000001, 100.0, (*input)->GetUnit()));
            (*input)->SetAllowVariable(true);
        }
        machiningDirectionSelect = in.AddSelect(s.MachiningDirection);
    }

    {
        kvpf::ExpanderControl* slices = UI::AddTitledExpander(page, L"!SliceGroup", L"KavriCAM:MW.Parameters.Slices");
        StrategyFormBuilder in = page.CreateSubBuilder({}, slices);
        const bool byDepth = s.CalculateByDepth.GetValue();

        totalDepthInput = in.AddNumericInput(s.TotalDepth);
        totalDepthInput->SetReadOnly(true);
        UI::Milling::AddToolWarningButton(totalDepthInput);

        layersNumberInput = in.AddNumericInput(s.LayersNumber);
        layersNumberInput->SetAllowVariable(true);
        layersNumberInput->SetRange(UI::InputRange(1.0, static_cast<double>(std::numeric_limits<int>::max()), nullptr));
        SetUpLayerLock(layersNumberInput, !byDepth);
        UI::SubscribeEvent(layersNumberInput->OnValueChanged(), [this](double) { onLayersNumberChanged(); });
        UI::SubscribeEvent(layersNumberInput->OnLockedChanged(), [this](kvpf::CheckState) { setCalculateByLayers(); });

        depthStepInput = in.AddNumericInput(s.DepthStep);
        depthStepInput->SetAllowVariable(true);
        depthStepInput->SetRange(UI::InputRange(0.000001, 100000.0, UI::Millimetre()));
        UI::SetPrecisionFromRangeMin(depthStepInput);
        depthStepInput->SetLabel(UI::TranslateKey(L"KavriCAM:MW.Plunge.PlungeStrategy.DepthStep"));
        depthStepInput->SetHintText(UI::TranslateKey(L"KavriCAM:MW.Plunge.PlungeStrategy.DepthStep.Hint"));
        UI::Milling::AddToolWarningButton(depthStepInput);
        SetUpLayerLock(depthStepInput, byDepth);
        UI::SubscribeEvent(depthStepInput->OnValueChanged(), [this](double) { onDepthStepChanged(); });
        UI::SubscribeEvent(depthStepInput->OnLockedChanged(), [this](kvpf::CheckState) { setCalculateByDepth(); });
    }

    trackingPointControl = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *GetContext(), s.ToolPointContact));

    {
        kvpf::ExpanderControl* approximation =
            UI::AddTitledExpander(page, L"!ApproxGroup", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({}, approximation);
        cutToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance);
        cutToleranceInput->SetAllowVariable(true);
        cutToleranceInput->SetRange(UI::InputRange(0.0001, 1.0, UI::Millimetre()));
    }
}

void PlungeStrategyTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!strategySelect || !strategySelect->GetParent()) return;
    context.Add(strategySelect->GetParent()->Take(strategySelect));
}

void PlungeStrategyTab::UpdateDialog() {
    if (!strategySelect) return;
    Machining& machining = *GetContext()->GetMachining();
    PlungeParametersAccessor p = GetParametersAccessor();
    PlungeStrategyParametersAccessor& s = *p.Strategy.Get();
    PlungeChecker checker(machining);
    passFormSelect->SetVisible(checker(s.PassForm));
    zigzagToggle->SetVisible(checker(s.Zigzag));
    climbStepoverInput->SetVisible(checker(s.ClimbStepoverPercentage));
    conventionalStepoverInput->SetVisible(checker(s.ConventionalStepoverPercentage));
    trackingPointControl->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
    updateLayers();
    updateStrategyItems();
    UI::SetPrecisionFromRangeMin(depthStepInput);
}

void PlungeStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1 || !stepAlongTrajectoryInput) return;
    bool hasTool = false;
    const DoubleValue diameter = ConverterFunctions::GetMillingToolDiameter(GetContext()->GetMachining(), hasTool);
    // Without a tool there is no diameter to limit the step by; a range of
    // [0, 0] would refuse every value.
    std::optional<double> max;
    if (hasTool) max = 0.5 * diameter.GetValue();
    stepAlongTrajectoryInput->SetRange(UI::InputRange(0.0, max, diameter.GetUnit()));
    updateChecks();
    if (index == UI::kStrategyPage) UpdateDialogOrModel(false);
}

void PlungeStrategyTab::onStrategyChanged() {
    PlungeParametersAccessor p = GetParametersAccessor();
    if (p.Strategy->Strategy.GetValue() == UI::ChoiceOf(PlungeStrategyKind::Rough)) p.Geometry->UseStock.SetValue(true);
    UpdateDialogOrModel(true);
}

// The following input of the pair shows its new value silently first: the
// form's refresh would otherwise change it as a write of its own and run its
// handler, which drives the pair the other way.
void PlungeStrategyTab::onLayersNumberChanged() {
    {
        const kvpf::SuppressUserEventsScope step(depthStepInput);
        PlungeParametersAccessor p = GetParametersAccessor();
        PlungeDefaultGetter getter(*GetContext()->GetMachining());
        p.Strategy->DepthStep.SetValue(getter(p.Strategy->DepthStep).AsDoubleValue());
        depthStepInput->LoadFromBinding();
    }
    UpdateDialogOrModel(false);
}

void PlungeStrategyTab::onDepthStepChanged() {
    {
        const kvpf::SuppressUserEventsScope layers(layersNumberInput);
        PlungeParametersAccessor p = GetParametersAccessor();
        PlungeDefaultGetter getter(*GetContext()->GetMachining());
        p.Strategy->LayersNumber.SetValue(getter(p.Strategy->LayersNumber).AsIntValue().GetValue());
        layersNumberInput->LoadFromBinding();
    }
    UpdateDialogOrModel(false);
}

void PlungeStrategyTab::setCalculateByLayers() {
    const kvpf::SuppressUserEventsScope layers(layersNumberInput);
    const kvpf::SuppressUserEventsScope step(depthStepInput);
    layersNumberInput->SetLocked(true);
    depthStepInput->SetLocked(false);
    PlungeParametersAccessor p = GetParametersAccessor();
    p.Strategy->CalculateByDepth.SetValue(false);
    PlungeDefaultGetter getter(*GetContext()->GetMachining());
    p.Strategy->DepthStep.SetValue(getter(p.Strategy->DepthStep).AsDoubleValue());
    UpdateDialogOrModel(false);
}

void PlungeStrategyTab::setCalculateByDepth() {
    const kvpf::SuppressUserEventsScope layers(layersNumberInput);
    const kvpf::SuppressUserEventsScope step(depthStepInput);
    layersNumberInput->SetLocked(false);
    depthStepInput->SetLocked(true);
    PlungeParametersAccessor p = GetParametersAccessor();
    p.Strategy->CalculateByDepth.SetValue(true);
}

void PlungeStrategyTab::updateChecks() {
    if (!cutToleranceInput) return;
    Machining& machining = *GetContext()->GetMachining();
    PlungeParametersAccessor p = GetParametersAccessor();
    PlungeGeometryParametersAccessor& g = *p.Geometry.Get();
    PlungeChecker checker(machining);
    const double diameter = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(UI::Millimetre());
    UI::Milling::LimitCutTolerance(cutToleranceInput, *form_, UI::Milling::WideningAllowanceMm(checker, g), diameter);
}

void PlungeStrategyTab::updateStrategyItems() {
    Machining& machining = *GetContext()->GetMachining();
    const bool hasStock = DirectGeometryAccessor(&machining.GetGeometrySet()).GetStock(true) != nullptr;
    PlungeParametersAccessor p = GetParametersAccessor();
    const IntParameterAccessor& kind = p.Strategy->Strategy;
    strategySelect->SetItemEnabled(UI::ChoiceOf(PlungeStrategyKind::Rough), hasStock);
    CString hint = UI::TranslateKey(L"KavriCAM:RequiredStock");
    if (hasStock) {
        const auto& descriptor = kind.GetParameterDescriptor();
        const auto& values = descriptor ? descriptor->GetEnumValues() : nullptr;
        hint = values && values->GetCount() > 0 ? values->GetAt(0).GetDisplayName() : CString();
    }
    strategySelect->SetItemHint(UI::ChoiceOf(PlungeStrategyKind::Rough), hint);
    // The select's own change handling runs: the binding writes profiling.
    if (!hasStock && kind.GetValue() == UI::ChoiceOf(PlungeStrategyKind::Rough)) strategySelect->SetIndexByCustomId(UI::ChoiceOf(PlungeStrategyKind::Profile));
}

void PlungeStrategyTab::updateLayers() {
    const kvpf::SuppressUserEventsScope total(totalDepthInput);
    const kvpf::SuppressUserEventsScope step(depthStepInput);
    const kvpf::SuppressUserEventsScope layers(layersNumberInput);
    PlungeParametersAccessor p = GetParametersAccessor();
    PlungeStrategyParametersAccessor& s = *p.Strategy.Get();
    PlungeDefaultGetter getter(*GetContext()->GetMachining());
    const DoubleValue totalDepth = getter(s.TotalDepth).AsDoubleValue();
    UI::ShowWithoutWriting(totalDepthInput, s.TotalDepth, DoubleValue(totalDepth.GetValueAs(UI::Millimetre()), UI::Millimetre()));
    if (s.CalculateByDepth.GetValue()) {
        s.LayersNumber.SetValue(getter(s.LayersNumber).AsIntValue().GetValue());
        layersNumberInput->LoadFromBinding();
    } else {
        s.DepthStep.SetValue(getter(s.DepthStep).AsDoubleValue());
        depthStepInput->LoadFromBinding();
    }
    updateToolWarnings();
}

void PlungeStrategyTab::updateToolWarnings() {
    Machining& machining = *GetContext()->GetMachining();
    Tool* tool = machining.GetTool().GetReferencedTool();
    if (!tool) {
        UI::Milling::ShowToolWarning(totalDepthInput, CString());
        UI::Milling::ShowToolWarning(depthStepInput, CString());
        return;
    }
    PlungeParametersAccessor p = GetParametersAccessor();
    PlungeStrategyParametersAccessor& s = *p.Strategy.Get();
    PlungeDefaultGetter getter(machining);
    const double totalDepth = getter(s.TotalDepth).AsDoubleValue().GetValueAs(UI::Millimetre());
    const UI::Milling::ToolReach reach = UI::Milling::AskToolReach(*tool);
    UI::Milling::ShowToolWarning(totalDepthInput, UI::Milling::TotalDepthWarnings(reach, totalDepth));
    UI::Milling::ShowToolWarning(depthStepInput, UI::Milling::DepthStepWarnings(reach, s.DepthStep.GetValueAs(UI::Millimetre())));
}

}  // namespace Kavri::Cam::MW::Plunge

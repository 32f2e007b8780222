#include "ui/wireframe/face/FaceStrategyTab.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/strategies/wireframe/FaceChecker.h"
#include "engine/strategies/wireframe/FaceDefaultGetter.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/milling/CutToleranceLimit.h"
#include "ui/milling/ToolReachWarnings.h"

#include <limits>

namespace Kavri::Cam::MW::Wireframe {
namespace {

using Cam::UI::StrategyFormBuilder;

// The getter's number for the parameter, else the parameter's own value.
DoubleValue Computed(WireframeFaceDefaultGetter& getter, const DoubleParameterAccessor& parameter) {
    const VariantValue value = getter(parameter);
    return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : parameter.GetValue();
}

}  // namespace

FaceStrategyTab::~FaceStrategyTab() = default;

void FaceStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    FaceParametersAccessor p = GetParametersAccessor();
    FaceStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});
    auto refreshModel = [this] { UpdateDialogOrModel(true); };

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassGroup", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        maxStepoverInput = UI::WithVariables(in.AddNumericInput(s.MaxStepover, [this] {
            FaceParametersAccessor current = GetParametersAccessor();
            WireframeFaceDefaultGetter getter(*GetContext()->GetMachining());
            return Computed(getter, current.Strategy->MaxStepover);
        }));
        maxStepoverInput->SetMin(1e-6);
        UI::SubscribeEvent(maxStepoverInput->OnValueChanged(), [refreshModel](double) { refreshModel(); });
        automaticOrientationCheck = in.AddCheckBox(s.AutomaticOrientation);
        UI::SubscribeEvent(automaticOrientationCheck->OnCheckedChanged(), [refreshModel](bool) { refreshModel(); });
        machiningAngleInput = UI::WithVariables(in.AddNumericInput(s.MachiningAngleInYX));
        machiningAngleInput->SetRange(UI::InputRange(-180.0, 180.0, machiningAngleInput->GetUnit()));
        zigZagCheck = in.AddCheckBox(s.ZigZag);
        UI::SubscribeEvent(zigZagCheck->OnCheckedChanged(), [refreshModel](bool) { refreshModel(); });
        machiningDirectionSelect = in.AddSelect(s.MachiningDirection);
        singlePassCheck = in.AddCheckBox(s.SinglePass);
    }

    {
        kvpf::ExpanderControl* slices = UI::AddTitledExpander(page, L"!SlicesExpander", L"KavriCAM:MW.Parameters.Slices");
        StrategyFormBuilder in = page.CreateSubBuilder({}, slices);
        totalDepthInput = in.AddNumericInput(s.TotalDepth);
        totalDepthInput->SetReadOnly(true);

        layersNumberInput = UI::WithVariables(in.AddNumericInput(s.LayersNumber));
        layersNumberInput->SetRange(UI::InputRange(1.0, static_cast<double>(std::numeric_limits<int>::max()), nullptr));
        depthStepInput = in.AddNumericInput(s.DepthStep);
        depthStepInput->SetRange(UI::InputRange(1e-6, 100000.0, UI::Millimetre()));
        UI::SetPrecisionFromRangeMin(depthStepInput);
        // Added before the lock, so that it is the input's button 0.
        UI::Milling::AddToolWarningButton(depthStepInput);
        UI::WithVariables(depthStepInput);
        layerPair.Attach(layersNumberInput, depthStepInput, s.CalculateByDepth.GetValue(), true);
        UI::SubscribeEvent(layersNumberInput->OnValueChanged(), [this](double) { updateDepthStepFromLayers(); });
        UI::SubscribeEvent(layersNumberInput->OnLockedChanged(), [this](kvpf::CheckState) { setCalculateByDepth(false); });
        UI::SubscribeEvent(depthStepInput->OnValueChanged(), [this](double) { updateLayersFromDepthStep(); });
        UI::SubscribeEvent(depthStepInput->OnLockedChanged(), [this](kvpf::CheckState) { setCalculateByDepth(true); });
    }

    toolPointContactControl = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *GetContext(), s.ToolPointContact));

    {
        kvpf::ExpanderControl* approximation = UI::AddTitledExpander(page, L"!ApproxGroup", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({}, approximation);
        cutToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance));
        cutToleranceInput->SetRange(UI::InputRange(1e-4, 1.0, KVUnits::Millimeter));
    }
}

void FaceStrategyTab::UpdateDialog() {
    if (!depthStepInput) return;
    const kvpf::SuppressUserEventsScope quietTotal(totalDepthInput);
    const kvpf::SuppressUserEventsScope quietLayers(layersNumberInput);
    const kvpf::SuppressUserEventsScope quietStep(depthStepInput);
    Machining& machining = *GetContext()->GetMachining();
    FaceParametersAccessor p = GetParametersAccessor();
    FaceStrategyParametersAccessor& s = *p.Strategy.Get();
    FaceChecker checker(machining);
    WireframeFaceDefaultGetter getter(machining);

    bool hasTool = false;
    const DoubleValue diameter = ConverterFunctions::GetMillingToolDiameter(&machining, hasTool);
    maxStepoverInput->SetMax(hasTool ? diameter : DoubleValue(UI::kNoToolStepoverMm, UI::Millimetre()));
    maxStepoverInput->SetVisible(checker(s.MaxStepover));
    machiningAngleInput->SetVisible(checker(s.MachiningAngleInYX));

    const bool paired = checker(s.CalculateByDepth);
    layerPair.SetLockable(paired);

    totalDepthInput->SetValue(Computed(getter, s.TotalDepth).GetValueAs(UI::Millimetre()), UI::Millimetre());

    if (paired && s.CalculateByDepth.GetValue()) {
        const VariantValue layers = getter(s.LayersNumber);
        if (layers.IsValid()) layersNumberInput->SetValue(static_cast<double>(layers.AsIntValue().GetValue()));
    } else {
        // The input shows the step the layers give.
        const DoubleValue step = Computed(getter, s.DepthStep);
        depthStepInput->SetValue(step.GetValue(), step.GetUnit());
    }

    updateToolWarnings();
    UI::SetPrecisionFromRangeMin(depthStepInput);
    toolPointContactControl->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
}

void FaceStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1 || !cutToleranceInput) return;
    Machining& machining = *GetContext()->GetMachining();
    const double diameter = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(UI::Millimetre());
    // A twentieth of the diameter: a tenth of the radius with no allowance.
    UI::Milling::LimitCutTolerance(cutToleranceInput, *form_, 0.0, diameter);
}

void FaceStrategyTab::updateDepthStepFromLayers() {
    {
        FaceParametersAccessor p = GetParametersAccessor();
        WireframeFaceDefaultGetter getter(*GetContext()->GetMachining());
        p.Strategy->DepthStep.SetValue(Computed(getter, p.Strategy->DepthStep));
    }
    UpdateDialogOrModel(false);
}

void FaceStrategyTab::updateLayersFromDepthStep() {
    {
        FaceParametersAccessor p = GetParametersAccessor();
        WireframeFaceDefaultGetter getter(*GetContext()->GetMachining());
        const VariantValue layers = getter(p.Strategy->LayersNumber);
        if (layers.IsValid()) p.Strategy->LayersNumber.SetValue(layers.AsIntValue().GetValue());
    }
    UpdateDialogOrModel(false);
}

void FaceStrategyTab::setCalculateByDepth(bool byDepth) {
    const kvpf::SuppressUserEventsScope layersScope(layersNumberInput);
    const kvpf::SuppressUserEventsScope stepScope(depthStepInput);
    layerPair.ShowDriver(byDepth);
    FaceParametersAccessor p = GetParametersAccessor();
    p.Strategy->CalculateByDepth.SetValue(byDepth);
}

// A length the tool's logic does not tell is no limit: the shared warning
// names the work length it compares with, so there is nothing to show.
void FaceStrategyTab::updateToolWarnings() {
    Tool* tool = GetContext()->GetMachining()->GetTool().GetReferencedTool();
    if (!tool) {
        UI::Milling::ShowToolWarning(depthStepInput, CString());
        return;
    }
    FaceParametersAccessor p = GetParametersAccessor();
    const UI::Milling::ToolReach reach = UI::Milling::AskToolReach(*tool);
    UI::Milling::ShowToolWarning(depthStepInput,
                                 UI::Milling::DepthStepWarnings(reach, p.Strategy->DepthStep.GetValueAs(UI::Millimetre())));
}

}  // namespace Kavri::Cam::MW::Wireframe

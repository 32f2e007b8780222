#include "ui/wireframe/threeaxis/ThreeAxisProfileStrategyTab.h"

#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/strategies/wireframe/ThreeAxisProfileChecker.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/CutToleranceLimit.h"
#include "ui/milling/ToolReachWarnings.h"

#include <limits>

namespace Kavri::Cam::MW::Wireframe {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kCenter = static_cast<int>(ThreeAxisMachiningSide::Center);
constexpr double kNoToolStepover = 100000.0;  // mm

}  // namespace

ThreeAxisProfileStrategyTab::~ThreeAxisProfileStrategyTab() = default;

void ThreeAxisProfileStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    ThreeAxisProfileStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});
    auto update = [this] { UpdateDialogOrModel(true); };
    constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());

    {
        StrategyFormBuilder in =
            page.CreateSubBuilder({}, UI::AddTitledExpander(page, L"!PassGroup", L"KavriCAM:MW.Parameters.Passes"));
        maxStepoverInput = UI::WithVariables(in.AddNumericInput(s.MaxStepover));
        maxStepoverInput->SetRange(UI::InputRange(1e-6, kNoToolStepover, UI::Millimetre()));
        multiPassesNumberInput = UI::WithVariables(in.AddNumericInput(s.MultiPassesNumber));
        multiPassesNumberInput->SetRange(UI::InputRange(1.0, kIntMax, nullptr));
        multiPassesNumberInput->SetPrecision(1.0);
        UI::SubscribeEvent(multiPassesNumberInput->OnValueChanged(), [update](double) { update(); });
        orderPassesSelect = in.AddSelect(s.OrderPasses);
        UI::SubscribeEvent(orderPassesSelect->OnIndexChanged(), [update](int) { update(); });
    }

    {
        StrategyFormBuilder in =
            page.CreateSubBuilder({}, UI::AddTitledExpander(page, L"!SliceExpander", L"KavriCAM:MW.Parameters.Slices"));
        layersNumberInput = UI::WithVariables(in.AddNumericInput(s.LayersNumber));
        layersNumberInput->SetRange(UI::InputRange(1.0, kIntMax, nullptr));
        UI::SubscribeEvent(layersNumberInput->OnValueChanged(), [update](double) { update(); });
        depthStepInput = in.AddNumericInput(s.DepthStep);
        depthStepInput->SetRange(UI::InputRange(1e-6, 100000.0, UI::Millimetre()));
        UI::Milling::AddToolWarningButton(depthStepInput);
        UI::WithVariables(depthStepInput);
        UI::SubscribeEvent(depthStepInput->OnValueChanged(), [update](double) { update(); });
        orderSlicesSelect = in.AddSelect(s.OrderSlices);
        sortingOptionsSelect = in.AddSelect(s.SortingOptions);
    }

    toolPointContactControl = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *GetContext(), s.ToolPointContact));

    {
        StrategyFormBuilder in = page.CreateSubBuilder(
            {}, UI::AddTitledExpander(page, L"!ApproxGroup", L"KavriCAM:MW.Parameters.Approximation"));
        cutToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance));
        cutToleranceInput->SetRange(UI::InputRange(1e-4, 1.0, KVUnits::Millimeter));
        arcInterpolationCheck = in.AddCheckBox(s.ArcInterpolation);
        UI::SubscribeEvent(arcInterpolationCheck->OnCheckedChanged(), [update](bool) { update(); });
        arcFitToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, s.ArcFitTolerance));
        arcFitToleranceInput->SetRange(UI::InputRange(0.1, 2.0, KVUnits::Millimeter));
    }
}

void ThreeAxisProfileStrategyTab::UpdateDialog() {
    if (!maxStepoverInput) return;
    updateVisibility();
    updatePassControls();
    updateToolWarnings();
}

void ThreeAxisProfileStrategyTab::updateVisibility() {
    kvpf::SuppressUserEventsScope quiet(arcFitToleranceInput);
    Machining& machining = *GetContext()->GetMachining();
    ThreeAxisProfileChecker checker(machining);
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    ThreeAxisProfileStrategyParametersAccessor& s = *p.Strategy.Get();
    orderSlicesSelect->SetVisible(checker(s.OrderSlices));
    orderPassesSelect->SetVisible(checker(s.OrderPasses));
    arcFitToleranceInput->SetVisible(checker(s.ArcFitTolerance));
    toolPointContactControl->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
}

void ThreeAxisProfileStrategyTab::updatePassControls() {
    Machining& machining = *GetContext()->GetMachining();
    const double diameter = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(UI::Millimetre());
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    ThreeAxisProfileStrategyParametersAccessor& s = *p.Strategy.Get();

    // The cap in the stored stepover's unit, so the input compares like with like.
    const kvtypes::Unit* unit = s.MaxStepover.GetValue().GetUnit() ? s.MaxStepover.GetValue().GetUnit() : UI::Millimetre();
    const double cap = diameter > 0.0 ? diameter : kNoToolStepover;
    maxStepoverInput->SetMax(DoubleValue(kvtypes::Unit::Convert(cap, UI::Millimetre(), unit), unit));

    if (p.Geometry->MachiningSide.GetValue() == kCenter) {
        const CString hint = UI::TranslateKey(L"KavriCAM:WireframeThreeAxisProfileStrategyForm.PassesNotAvailableForCenter");
        for (kvpf::NumericInputControl* input : {multiPassesNumberInput, maxStepoverInput}) {
            input->SetEnabled(false);
            input->SetHintText(hint);
        }
        // One pass, and the stepover back at its 1 mm, shown in the input's unit.
        multiPassesNumberInput->SetValue(1.0);
        maxStepoverInput->SetValue(DoubleValue(1.0, UI::Millimetre()));
        return;
    }
    multiPassesNumberInput->SetEnabled(true);
    multiPassesNumberInput->SetHintText(UI::DescriptorHint(s.MultiPassesNumber));
    maxStepoverInput->SetEnabled(true);
    maxStepoverInput->SetHintText(UI::DescriptorHint(s.MaxStepover));
}

void ThreeAxisProfileStrategyTab::updateToolWarnings() {
    Tool* tool = GetContext()->GetMachining()->GetTool().GetReferencedTool();
    if (!tool) {
        UI::Milling::ShowToolWarning(depthStepInput, CString());
        return;
    }
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    const double step = p.Strategy->DepthStep.GetValueAs(UI::Millimetre());
    UI::Milling::ShowToolWarning(depthStepInput, UI::Milling::DepthStepWarnings(UI::Milling::AskToolReach(*tool), step));
}

void ThreeAxisProfileStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1 || !cutToleranceInput) return;
    Machining& machining = *GetContext()->GetMachining();
    const double diameter = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(UI::Millimetre());
    double radialOffset = 0.0;
    {
        ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
        radialOffset = p.Geometry->RadialOffset.GetValueAs(UI::Millimetre());
    }
    UI::Milling::LimitCutTolerance(cutToleranceInput, *form_, radialOffset, diameter);
}

}  // namespace Kavri::Cam::MW::Wireframe

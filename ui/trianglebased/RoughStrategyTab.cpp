#include "ui/trianglebased/RoughStrategyTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsExtents.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/CutToleranceLimit.h"
#include "ui/milling/ToolReachWarnings.h"

#include <algorithm>

namespace Kavri::Cam::MW::TriangleBased {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kConstantZ = static_cast<int>(RoughStrategies::ConstantZ);
constexpr int kFlatlands = static_cast<int>(RoughStrategies::Flatlands);
constexpr int kComplex = static_cast<int>(RoughStrategies::Complex);
// Axial lead-in types (RampType).
constexpr int kRampHelix = 2;
constexpr int kRampZigZag = 3;
constexpr int kRampProfile = 4;
constexpr int kPointContactCenter = 0;

}  // namespace

RoughStrategyTab::~RoughStrategyTab() = default;

void RoughStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    RoughParametersAccessor p = GetParametersAccessor();
    RoughStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    // A stepover the strategy works out for the machining unless the user fixed it.
    auto fromSource = [this](DoubleParameterAccessor RoughStrategyParametersAccessor::*member) {
        return [this, member] {
            RoughParametersAccessor current = GetParametersAccessor();
            const DoubleParameterAccessor& parameter = current.Strategy.Get()->*member;
            RoughDefaultGetter getter(*GetContext()->GetMachining());
            const VariantValue value = getter(parameter);
            return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue() : parameter.GetValue();
        };
    };

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassGroup", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        strategySelect = in.AddSelect(s.Strategies);
        strategySelect->SetLabelPosition(UI::kLabelAbove);
        UI::SubscribeEvent(strategySelect->OnIndexChanged(), [this](int) { onStrategiesChanged(); });
        {
            auto regenerate = in.WithRegenerateAfterChangesOn(true);
            passFormSelect = in.AddSelect(s.PassForm);
        }
        UI::SubscribeEvent(passFormSelect->OnIndexChanged(), [this](int) { onPassFormChanged(); });

        maxStepoverInput = UI::WithVariables(in.AddNumericInput(s.MaxStepover, fromSource(&RoughStrategyParametersAccessor::MaxStepover)));
        maxStepoverInput->SetMin(1e-6);
        cycloidStepoverInput = UI::WithVariables(
            in.AddNumericInput(s.MaxStepoverCycloid, fromSource(&RoughStrategyParametersAccessor::MaxStepoverCycloid)));
        cycloidStepoverInput->SetRange(UI::InputRange(1e-6, 50.0, cycloidStepoverInput->GetUnit()));
        angleInput = UI::WithVariables(in.AddNumericInput(s.MachiningAngleInYX));
        angleInput->SetRange(UI::InputRange(-180.0, 180.0, angleInput->GetUnit()));
        cycloidRadiusInput =
            UI::WithVariables(in.AddNumericInput(s.RadiusCycloid, fromSource(&RoughStrategyParametersAccessor::RadiusCycloid)));
        cycloidWidthInput =
            UI::WithVariables(in.AddNumericInput(s.WidthCycloid, fromSource(&RoughStrategyParametersAccessor::WidthCycloid)));
        cycloidWidthInput->SetMin(1e-6);
        for (kvpf::NumericInputControl** input : {&climbPercentageInput, &conventionalPercentageInput}) {
            *input = UI::WithVariables(in.AddNumericInput(input == &climbPercentageInput ? s.ClimbStepoverPercentage
                                                                                     : s.ConventionalStepoverPercentage));
            (*input)->SetRange(UI::InputRange(1e-6, 100.0, (*input)->GetUnit()));
            (*input)->SetFakeUnit(L"%");
        }
        {
            auto regenerate = in.WithRegenerateAfterChangesOn(true);
            zigzagToggle = in.AddCheckBox(s.ZigZag);
        }
        UI::SubscribeEvent(zigzagToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
        oneWayDirectionSelect = in.AddSelect(s.OneWayMachiningDirection);
        startPositionSelect = in.AddSelect(s.InitialMachiningPositionZ);
        prioritySelect = in.AddSelect(s.MachiningPriority);
        reverseOrderToggle = in.AddCheckBox(s.ReverseCuttingOrder);
        closedOffsetToggle = in.AddCheckBox(s.ClosedOffset);
        UI::SubscribeEvent(closedOffsetToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
    }

    {
        extraPassExpander = UI::AddTitledExpander(page, L"!ExtraPassGroup", L"KavriCAM:MW.Wireframe.ThreeAxisProfileStrategy.MultiPasses");
        StrategyFormBuilder in = page.CreateSubBuilder({}, extraPassExpander);
        finalContour = UI::Milling::AddExtraPassFrame(in, s.FinalContourPass, s.Spacing, s.ProfilePassOverlapLength,
                                                      s.MachiningPassMachiningOrder, [this] { toggleFinalContourPass(); });
        finalContour.overlap->SetRange(UI::InputRange(0.0, 100000.0, UI::Millimetre()));
        compensationControl = CutterCompensationControl::InFrame(L"!CutterCompensationFrame", *this, in, s.CutterRadiusCompensation);
        finalContour.Show(s.FinalContourPass.GetValue());
    }

    {
        slicesExpander = UI::AddTitledExpander(page, L"!SliceExpander", L"KavriCAM:MW.Parameters.Slices");
        StrategyFormBuilder in = page.CreateSubBuilder({}, slicesExpander);
        // Flatlands cuts one layer: the pair is frozen.
        slices.Build(*this, in, s.Strategies.GetValue() != kFlatlands, [this] { return isFlatlands(); });
    }

    trackingPointControl = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *GetContext(), s.ToolPointContact));

    {
        kvpf::ExpanderControl* approximation = UI::AddTitledExpander(page, L"!ApproxGroup", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({&s.ToleranceParams}, approximation);
        ToleranceParamsParametersAccessor& t = *s.ToleranceParams.Get();
        arcInterpolationToggle = in.AddCheckBox(t.ArcInterpolation);
        UI::SubscribeEvent(arcInterpolationToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
        arcFitToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, t.ArcFitTolerance));
        arcFitToleranceInput->SetRange(UI::InputRange(0.1, 2.0, KVUnits::Millimeter));
        cutToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, t.CutTolerance));
        cutToleranceInput->SetRange(UI::InputRange(1e-4, 1.0, KVUnits::Millimeter));
    }
}

void RoughStrategyTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!strategySelect || !strategySelect->GetParent()) return;
    context.Add(strategySelect->GetParent()->Take(strategySelect));
}

void RoughStrategyTab::UpdateDialog() {
    if (!strategySelect) return;
    updatePassFormItems();
    updateVisibility();
    updateToolDependentItems();
}

void RoughStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1 || !strategySelect) return;
    updateTotalMachiningDepth();
    updateToolDependentRanges();
    if (index == UI::kStrategyPage) UpdateDialogOrModel(false);
}

bool RoughStrategyTab::isFlatlands() const {
    RoughParametersAccessor p = GetParametersAccessor();
    return p.Strategy->Strategies.GetValue() == kFlatlands;
}

void RoughStrategyTab::updatePassFormItems() {
    RoughParametersAccessor p = GetParametersAccessor();
    const int s = p.Strategy->Strategies.GetValue();
    passFormSelect->SetItemVisible(UI::ChoiceOf(RoughPassForm::Adaptive), s == UI::ChoiceOf(RoughStrategies::Rough) || s == kFlatlands);
    passFormSelect->SetItemVisible(UI::ChoiceOf(RoughPassForm::Cycloid), s == kConstantZ);
    passFormSelect->SetItemVisible(UI::ChoiceOf(RoughPassForm::ParallelPasses), s != kConstantZ);
    passFormSelect->SetItemVisible(UI::ChoiceOf(RoughPassForm::Spiral), s != kFlatlands);
    passFormSelect->SetItemVisible(UI::ChoiceOf(RoughPassForm::Equidistant), true);
    if (UI::SelectedItemHidden(passFormSelect)) passFormSelect->SetIndexByCustomId(UI::ChoiceOf(RoughPassForm::Equidistant));
}

void RoughStrategyTab::updateVisibility() {
    Machining& machining = *GetContext()->GetMachining();
    RoughParametersAccessor p = GetParametersAccessor();
    RoughStrategyParametersAccessor& s = *p.Strategy.Get();
    RoughChecker checker(machining);
    extraPassExpander->SetVisible(checker(s.FinalContourPass));
    arcFitToleranceInput->SetVisible(checker(s.ToleranceParams->ArcFitTolerance));
    prioritySelect->SetVisible(checker(s.MachiningPriority));
    slices.GetTotalDepthInput()->SetVisible(checker(s.TotalDepth));
    zigzagToggle->SetVisible(checker(s.ZigZag));
    angleInput->SetVisible(checker(s.MachiningAngleInYX));
    climbPercentageInput->SetVisible(checker(s.ClimbStepoverPercentage));
    conventionalPercentageInput->SetVisible(checker(s.ConventionalStepoverPercentage));
    reverseOrderToggle->SetVisible(checker(s.ReverseCuttingOrder));
    startPositionSelect->SetVisible(checker(s.InitialMachiningPositionZ));
    closedOffsetToggle->SetVisible(checker(s.ClosedOffset));
    maxStepoverInput->SetVisible(checker(s.MaxStepover));
    cycloidRadiusInput->SetVisible(checker(s.RadiusCycloid));
    cycloidWidthInput->SetVisible(checker(s.WidthCycloid));
    cycloidStepoverInput->SetVisible(checker(s.MaxStepoverCycloid));
    compensationControl->UpdateVisibility(checker(s.CutterRadiusCompensation));
    trackingPointControl->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
}

// A shaped mill roughs only: the layered sub-strategies are offered, but
// disabled with the reason as their hint.
void RoughStrategyTab::updateToolDependentItems() {
    Machining& machining = *GetContext()->GetMachining();
    const bool shaped = UI::Milling::IsToolOfLogic(machining.GetTool().GetReferencedTool(), Tools2::ShapedMillLogic::UID);
    RoughParametersAccessor p = GetParametersAccessor();
    const auto& descriptor = p.Strategy->Strategies.GetParameterDescriptor();
    const auto& values = descriptor ? descriptor->GetEnumValues() : nullptr;
    for (int item : {kConstantZ, kFlatlands, kComplex}) {
        strategySelect->SetItemEnabled(item, !shaped);
        CString hint;
        if (shaped) {
            hint = UI::TranslateKey(L"KavriCAM:NotSupportShapedMill");
        } else if (values) {
            if (const EnumDescriptor* entry = values->FindByValue(item)) hint = entry->GetDisplayName();
        }
        strategySelect->SetItemHint(item, hint);
    }
}

void RoughStrategyTab::onStrategiesChanged() {
    {
        RoughParametersAccessor p = GetParametersAccessor();
        RoughStrategyParametersAccessor& s = *p.Strategy.Get();
        const int strategies = s.Strategies.GetValue();
        if (strategies == kFlatlands) {
            if (s.PassForm.GetValue() == UI::ChoiceOf(RoughPassForm::Spiral)) s.PassForm.SetValue(UI::ChoiceOf(RoughPassForm::Equidistant));
            s.LayersNumber.SetValue(1);
        }
        if (strategies != kConstantZ) p.Geometry->PointContact.SetValue(kPointContactCenter);
        slices.SetLockable(strategies != kFlatlands);
    }
    UpdateDialogOrModel(false);
    UpdateDialogOrModel(true);
}

// The adaptive passes enter the material by line or helix only. A zigzag or
// profile entry becomes the helix, the lead-in type's default.
void RoughStrategyTab::onPassFormChanged() {
    {
        RoughParametersAccessor p = GetParametersAccessor();
        if (p.Strategy->PassForm.GetValue() == UI::ChoiceOf(RoughPassForm::Adaptive)) {
            const IntParameterAccessor& leadIn = p.AuxiliaryTransformation->LeadInOut->AxialLeadIn->LeadInType;
            const int type = leadIn.GetValue();
            if (type == kRampZigZag || type == kRampProfile) leadIn.SetValue(kRampHelix);
        }
    }
    UpdateDialogOrModel(true);
    UpdateDialogOrModel(false);
}

void RoughStrategyTab::toggleFinalContourPass() {
    bool on = false;
    {
        RoughParametersAccessor p = GetParametersAccessor();
        on = !p.Strategy->FinalContourPass.GetValue();
        p.Strategy->FinalContourPass.SetValue(on);
    }
    finalContour.Show(on);
    UpdateDialogOrModel(false);
}

void RoughStrategyTab::updateTotalMachiningDepth() {
    if (isFlatlands()) {
        slices.UpdateToolWarnings();
        return;
    }
    slices.ShowTotalDepth();
}

void RoughStrategyTab::updateToolDependentRanges() {
    Machining& machining = *GetContext()->GetMachining();
    RoughParametersAccessor p = GetParametersAccessor();
    RoughGeometryParametersAccessor& g = *p.Geometry.Get();
    RoughChecker checker(machining);
    double offset = 0.0;
    if (p.Strategy->Strategies.GetValue() == UI::ChoiceOf(RoughStrategies::Rough)) {
        // Roughing leaves the stock's expansion, not the part's allowance.
        if (checker(g.StockAllowedExpansion)) offset = g.StockAllowedExpansion.GetValueAs(UI::Millimetre());
    } else {
        offset = UI::Milling::WideningAllowanceMm(checker, g);
    }
    bool hasTool = false;
    const double diameter = ConverterFunctions::GetMillingToolDiameter(&machining, hasTool).GetValueAs(UI::Millimetre());
    UI::Milling::LimitCutTolerance(cutToleranceInput, *form_, offset, diameter);
    if (hasTool) {
        maxStepoverInput->SetMax(DoubleValue(diameter, UI::Millimetre()));
        finalContour.stepover->SetMax(DoubleValue(diameter, UI::Millimetre()));
    } else {
        maxStepoverInput->SetMax(DoubleValue(100000.0, UI::Millimetre()));
        UI::Milling::RestoreBuiltMaximum(finalContour.stepover, *form_);
    }
}

}  // namespace Kavri::Cam::MW::TriangleBased

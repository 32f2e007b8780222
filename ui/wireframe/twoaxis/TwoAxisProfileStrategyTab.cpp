#include "ui/wireframe/twoaxis/TwoAxisProfileStrategyTab.h"

#include "engine/framework/ConverterFunctionsExtents.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "engine/strategies/wireframe/TwoAxisProfileValidator.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/CutToleranceLimit.h"
#include "ui/milling/ToolReachWarnings.h"


namespace Kavri::Cam::MW::Wireframe {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kPriorityRegions = 1;
constexpr int kPriorityPasses = 2;
// Axial lead-in types (RampType).
constexpr int kRampLine = 1;
// Compensation types.
constexpr int kCompensationWear = 2;


}  // namespace

TwoAxisProfileStrategyTab::~TwoAxisProfileStrategyTab() = default;

void TwoAxisProfileStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    TwoAxisProfileParametersAccessor p = GetParametersAccessor();
    TwoAxisProfileStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    // A size the strategy works out for the machining unless the user fixed it.
    auto fromSource = [this](DoubleParameterAccessor TwoAxisProfileStrategyParametersAccessor::*member) {
        return [this, member] {
            TwoAxisProfileParametersAccessor current = GetParametersAccessor();
            TwoAxisProfileDefaultGetter getter(*GetContext()->GetMachining());
            return getter.GetValue(current.Strategy.Get()->*member);
        };
    };

    strategyTypeSelect = page.AddSelect(s.StrategyType);
    strategyTypeSelect->SetLabelPosition(UI::kLabelAbove);
    UI::SubscribeEvent(strategyTypeSelect->OnIndexChanged(), [this](int) { onStrategyTypeChanged(); });

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassGroup", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        {
            auto regenerate = in.WithRegenerateAfterChangesOn(true);
            passFormSelect = in.AddSelect(s.PassForm);
        }
        UI::SubscribeEvent(passFormSelect->OnIndexChanged(), [this](int) { onPassFormChanged(); });

        using S = TwoAxisProfileStrategyParametersAccessor;
        maxStepoverInput = UI::WithVariables(in.AddNumericInput(s.MaxStepoverDistance, fromSource(&S::MaxStepoverDistance)));
        maxStepoverInput->SetMin(1e-6);
        numOfPassesInput = UI::WithVariables(in.AddNumericInput(s.NumOfPasses));
        UI::SubscribeEvent(numOfPassesInput->OnValueChanged(), [this](double) { UpdateDialogOrModel(true); });
        machiningAngleInput = UI::WithVariables(in.AddNumericInput(s.MachiningAngle));
        machiningAngleInput->SetRange(UI::InputRange(-180.0, 180.0, machiningAngleInput->GetUnit()));
        cycloidStepInput = UI::WithVariables(in.AddNumericInput(s.CycloidStep, fromSource(&S::CycloidStep)));
        cycloidRadiusInput = UI::WithVariables(in.AddNumericInput(s.CycloidRadius, fromSource(&S::CycloidRadius)));
        cycloidRadiusInput->SetMin(1e-6);
        cycloidWidthInput = UI::WithVariables(in.AddNumericInput(s.CycloidWidth, fromSource(&S::CycloidWidth)));
        cycloidWidthInput->SetMin(1e-6);
        for (kvpf::NumericInputControl** input : {&climbStepoverInput, &conventionalStepoverInput}) {
            *input = UI::WithVariables(in.AddNumericInput(input == &climbStepoverInput ? s.ClimbStepover : s.ConventionalStepover));
            (*input)->SetRange(UI::InputRange(1e-6, 100.0, (*input)->GetUnit()));
            (*input)->SetFakeUnit(L"%");
        }
        {
            auto regenerate = in.WithRegenerateAfterChangesOn(true);
            zigzagToggle = in.AddCheckBox(s.Zigzag);
        }
        oneWayDirectionSelect = in.AddSelect(s.OneWayMachiningDirection);
        initialPositionSelect = in.AddSelect(s.ProfileInitialMachiningPosition);
        machiningPrioritySelect = in.AddSelect(s.MachiningPriority);
        machiningOrderSelect = in.AddSelect(s.MachiningOrder);
        closedPassagesToggle = in.AddCheckBox(s.ClosedPassages);
    }

    {
        extraPassExpander =
            UI::AddTitledExpander(page, L"!ExtraPassGroup", L"KavriCAM:MW.Wireframe.ThreeAxisProfileStrategy.MultiPasses");
        StrategyFormBuilder in = page.CreateSubBuilder({}, extraPassExpander);
        extraPass =
            UI::Milling::AddExtraPassFrame(in, s.UseAdditionalProfilePass, s.AdditionalProfilePassStepOver, s.ClosedPassesOverlapLength,
                                           s.MachiningPassMachiningOrder, [this] { toggleUseAdditionalProfilePass(); });
        extraPass.overlap->SetRange(UI::InputRange(0.0, 100000.0, extraPass.overlap->GetUnit()));
        compensationFrame = CutterCompensationControl::InFrame(L"!CutterCompensationFrame", *this, in, s.CutterRadiusCompensation);
    }
    compensationExpander =
        CutterCompensationControl::InExpander(L"!CutterCompensationExpander", *this, page, s.CutterRadiusCompensation);
    compensationExpander->SetTypeVisible(kCompensationWear, false);
    extraPass.Show(s.UseAdditionalProfilePass.GetValue());

    {
        kvpf::ExpanderControl* slicesExpander = UI::AddTitledExpander(page, L"!SlicesGroup", L"KavriCAM:MW.Parameters.Slices");
        StrategyFormBuilder in = page.CreateSubBuilder({}, slicesExpander);
        slices.Build(*this, in, true);
    }

    trackingPointControl = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *GetContext(), s.ToolPointContact));

    {
        kvpf::ExpanderControl* approximation =
            UI::AddTitledExpander(page, L"!ApproximationGroup", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({&s.ToleranceParams}, approximation);
        ToleranceParamsParametersAccessor& t = *s.ToleranceParams.Get();
        cutToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, t.CutTolerance));
        cutToleranceInput->SetRange(UI::InputRange(1e-4, 1.0, KVUnits::Millimeter));
        arcInterpolationToggle = in.AddCheckBox(t.ArcInterpolation);
        UI::SubscribeEvent(arcInterpolationToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
        arcFitToleranceInput = UI::WithVariables(Kavri::Cam::MW::UI::AddInMillimetres(in, t.ArcFitTolerance));
        arcFitToleranceInput->SetRange(UI::InputRange(0.1, 2.0, KVUnits::Millimeter));
    }
}

void TwoAxisProfileStrategyTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!strategyTypeSelect || !strategyTypeSelect->GetParent()) return;
    context.Add(strategyTypeSelect->GetParent()->Take(strategyTypeSelect));
}

void TwoAxisProfileStrategyTab::UpdateDialog() {
    if (!strategyTypeSelect) return;
    updateVisibility();
    updateTotalMachiningDepth();
    updateCycloidErrors();
}

void TwoAxisProfileStrategyTab::updateVisibility() {
    Machining& machining = *GetContext()->GetMachining();
    const bool hasStock = DirectGeometryAccessor(&machining.GetGeometrySet()).GetStock(true) != nullptr;
    TwoAxisProfileParametersAccessor p = GetParametersAccessor();
    TwoAxisProfileStrategyParametersAccessor& s = *p.Strategy.Get();
    TwoAxisProfileChecker checker(machining);

    {
        const kvpf::SuppressUserEventsScope quiet(strategyTypeSelect);
        CString hint = UI::TranslateKey(L"KavriCAM:RequiredStock");
        if (hasStock)
            if (const auto& d = s.StrategyType.GetParameterDescriptor(); d && d->GetEnumValues())
                if (const EnumDescriptor* entry = d->GetEnumValues()->FindByValue(UI::ChoiceOf(TwoAxisStrategyType::Rough))) hint = entry->GetDisplayName();
        strategyTypeSelect->GetItemByCustomId(UI::ChoiceOf(TwoAxisStrategyType::Rough)).SetEnabled(hasStock).SetHint(hint);
    }

    const int type = s.StrategyType.GetValue();
    const bool rough = type == UI::ChoiceOf(TwoAxisStrategyType::Rough);
    passFormSelect->SetItemVisible(UI::ChoiceOf(TwoAxisPassForm::ParallelPasses), rough);
    passFormSelect->SetItemVisible(UI::ChoiceOf(TwoAxisPassForm::Adaptive), rough);
    passFormSelect->SetItemVisible(UI::ChoiceOf(TwoAxisPassForm::Cycloid), type == UI::ChoiceOf(TwoAxisStrategyType::Profile));
    passFormSelect->SetItemVisible(UI::ChoiceOf(TwoAxisPassForm::Equidistant), true);
    passFormSelect->SetItemVisible(UI::ChoiceOf(TwoAxisPassForm::Spiral), true);
    if (UI::SelectedItemHidden(passFormSelect)) passFormSelect->SetIndexByCustomId(UI::ChoiceOf(TwoAxisPassForm::Equidistant));

    const bool severalPasses = checker(s.NumOfPasses) && s.NumOfPasses.GetValue() != 1;
    machiningPrioritySelect->SetItemVisible(kPriorityPasses, severalPasses);
    machiningPrioritySelect->SetItemVisible(kPriorityRegions, !severalPasses);
    if (UI::SelectedItemHidden(machiningPrioritySelect)) {
        int levels = 0;
        if (const auto& d = s.MachiningPriority.GetParameterDescriptor())
            if (const auto value = d->GetDefaultValue(); value && value->AsInt()) levels = value->AsInt()->GetValue();
        machiningPrioritySelect->SetIndexByCustomId(levels);
    }

    const std::pair<kvpf::BaseControl*, const BaseParameterAccessor*> byUse[] = {
        {machiningOrderSelect, &s.MachiningOrder},
        {initialPositionSelect, &s.ProfileInitialMachiningPosition},
        {maxStepoverInput, &s.MaxStepoverDistance},
        {machiningPrioritySelect, &s.MachiningPriority},
        {extraPass.passOrder, &s.MachiningPassMachiningOrder},
        {arcFitToleranceInput, &s.ToleranceParams->ArcFitTolerance},
        {extraPassExpander, &s.UseAdditionalProfilePass},
        {zigzagToggle, &s.Zigzag},
        {closedPassagesToggle, &s.ClosedPassages},
        {machiningAngleInput, &s.MachiningAngle},
        {climbStepoverInput, &s.ClimbStepover},
        {conventionalStepoverInput, &s.ConventionalStepover},
        {cycloidRadiusInput, &s.CycloidRadius},
        {cycloidStepInput, &s.CycloidStep},
        {cycloidWidthInput, &s.CycloidWidth},
        {numOfPassesInput, &s.NumOfPasses},
    };
    for (const auto& [control, parameter] : byUse) control->SetVisible(checker(*parameter));

    compensationFrame->UpdateVisibility(false);
    compensationExpander->UpdateVisibility(type == UI::ChoiceOf(TwoAxisStrategyType::Profile) && s.PassForm.GetValue() != UI::ChoiceOf(TwoAxisPassForm::Cycloid));
    trackingPointControl->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
}

// Both inputs carry the message while the width is below twice the radius,
// and neither once it is not, or once the pass form is no longer cycloid.
void TwoAxisProfileStrategyTab::updateCycloidErrors() {
    TwoAxisProfileParametersAccessor p = GetParametersAccessor();
    TwoAxisProfileStrategyParametersAccessor& s = *p.Strategy.Get();
    CString widthError, radiusError;
    if (s.PassForm.GetValue() == UI::ChoiceOf(TwoAxisPassForm::Cycloid)) {
        TwoAxisProfileDefaultGetter getter(*GetContext()->GetMachining());
        const double r = getter.GetValue(s.CycloidRadius).GetValueAs(UI::Millimetre());
        const double w = getter.GetValue(s.CycloidWidth).GetValueAs(UI::Millimetre());
        if (w < 2.0 * r) {
            const CycloidSizeMessages messages = GetCycloidSizeMessages(s);
            widthError = messages.width;
            radiusError = messages.radius;
        }
    }
    cycloidWidthInput->SetErrorText(widthError);
    cycloidRadiusInput->SetErrorText(radiusError);
}

void TwoAxisProfileStrategyTab::onStrategyTypeChanged() {
    {
        TwoAxisProfileParametersAccessor p = GetParametersAccessor();
        if (strategyTypeSelect->GetCustomId() == UI::ChoiceOf(TwoAxisStrategyType::Profile)) {
            passFormSelect->SetIndex(0);
            p.Geometry->UseStock.SetValue(false);
        } else {
            passFormSelect->SetIndexByCustomId(UI::ChoiceOf(TwoAxisPassForm::Spiral));
            p.AuxiliaryTransformations->LeadInOut->AxialLeadIn->LeadInType.SetValue(kRampLine);
        }
    }
    UpdateDialogOrModel(false);
    UpdateDialogOrModel(true);
    NotifyContextChanged();
}

// Adaptive passes that enter along a line enter straight down.
void TwoAxisProfileStrategyTab::onPassFormChanged() {
    {
        TwoAxisProfileParametersAccessor p = GetParametersAccessor();
        auto& axial = *p.AuxiliaryTransformations->LeadInOut->AxialLeadIn.Get();
        if (passFormSelect->GetCustomId() == UI::ChoiceOf(TwoAxisPassForm::Adaptive) && axial.LeadInType.GetValue() == kRampLine)
            axial.LeadInAngle.SetValue(DoubleValue(90.0, KVUnits::Degree));
    }
    UpdateDialogOrModel(false);
    UpdateDialogOrModel(true);
}

void TwoAxisProfileStrategyTab::toggleUseAdditionalProfilePass() {
    bool on = false;
    {
        TwoAxisProfileParametersAccessor p = GetParametersAccessor();
        on = !p.Strategy->UseAdditionalProfilePass.GetValue();
        p.Strategy->UseAdditionalProfilePass.SetValue(on);
    }
    extraPass.Show(on);
    UpdateDialogOrModel(false);
}

void TwoAxisProfileStrategyTab::updateTotalMachiningDepth() { slices.ShowTotalDepth(); }

void TwoAxisProfileStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (!strategyTypeSelect) return;
    if (index != -1) {
        const kvpf::SuppressUserEventsScope quiet(strategyTypeSelect);
        Machining& machining = *GetContext()->GetMachining();
        if (!DirectGeometryAccessor(&machining.GetGeometrySet()).GetStock(true)) {
            strategyTypeSelect->SetIndexByCustomId(UI::ChoiceOf(TwoAxisStrategyType::Profile));
            TwoAxisProfileParametersAccessor p = GetParametersAccessor();
            p.Strategy->StrategyType.SetValue(UI::ChoiceOf(TwoAxisStrategyType::Profile));
        }
        bool hasTool = false;
        const DoubleValue diameter = ConverterFunctions::GetMillingToolDiameter(&machining, hasTool);
        if (hasTool) {
            maxStepoverInput->SetMax(diameter);
            extraPass.stepover->SetMax(diameter);
        } else {
            maxStepoverInput->SetMax(DoubleValue(UI::kNoToolStepoverMm, UI::Millimetre()));
            UI::Milling::RestoreBuiltMaximum(extraPass.stepover, *form_);
        }
        updateToolDependentRanges();
    }
    UpdateDialogOrModel(false);
}

void TwoAxisProfileStrategyTab::updateToolDependentRanges() {
    Machining& machining = *GetContext()->GetMachining();
    TwoAxisProfileParametersAccessor p = GetParametersAccessor();
    const double offset = p.Geometry->GlobalOffset.GetAbsValue().GetValueAs(UI::Millimetre());
    const double diameter = ConverterFunctions::GetMillingToolDiameter(&machining).GetValueAs(UI::Millimetre());
    UI::Milling::LimitCutTolerance(cutToleranceInput, *form_, offset, diameter);
}

}  // namespace Kavri::Cam::MW::Wireframe

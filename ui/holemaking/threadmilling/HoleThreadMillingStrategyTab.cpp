#include "ui/holemaking/threadmilling/HoleThreadMillingStrategyTab.h"

#include "engine/strategies/holemaking/HoleThreadMillingChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingValidator.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/holemaking/HoleGeometryControls.h"

#include <cmath>

namespace Kavri::Cam::MW::HoleMaking {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kInheritedIcon = 40782;
constexpr int kTypedIcon = 40783;
constexpr int kLockWarns = 8;
constexpr int kUser = static_cast<int>(AxialPassesMethods::User);
constexpr int kCuts = static_cast<int>(StepSelectionMethod::Cuts);
constexpr int kLeftoverPart = static_cast<int>(StepSelectionMethod::LeftoverPart);

CString TabKey(const wchar_t* item) {
    return UI::TranslateKey(CString(L"KavriCAM:HoleThreadMillingStrategyTab.HoleThreadMillingStrategyTab.") + item);
}

CString Description(const BaseParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    return descriptor ? descriptor->GetDescription() : CString();
}

kvpf::NumericInputControl* AddInput(StrategyFormBuilder& page, const DoubleParameterAccessor& parameter, double minMm) {
    kvpf::NumericInputControl* input = page.AddNumericInput(parameter);
    input->SetAllowVariable(true);
    input->SetMin(DoubleValue(minMm, UI::Millimetre()));
    return input;
}

kvpf::NumericInputControl* AddInput(StrategyFormBuilder& page, const IntParameterAccessor& parameter, double min) {
    kvpf::NumericInputControl* input = page.AddNumericInput(parameter);
    input->SetAllowVariable(true);
    input->SetMin(min);
    return input;
}

}  // namespace

HoleThreadMillingStrategyTab::~HoleThreadMillingStrategyTab() = default;

// ---------------------------------------------------------------- building

void HoleThreadMillingStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});
    const kvpf::Image calculation = kvpf::Image::FromResourceIcon(kInheritedIcon, 16);

    holeDepthSelect = page.AddSelect(s.HoleDepth);
    UI::SubscribeEvent(holeDepthSelect->OnIndexChanged(), [this](int) { OnDepthChanged(); });

    commonDepthInput = page.AddNumericInput(s.CommonHoleDepth);
    commonDepthInput->SetAllowVariable(true);

    depthFromToolInput = page.AddNumericInput(s.HoleDepthFromToolLength, [this] {
        HoleThreadMillingParametersAccessor current = GetParametersAccessor();
        HoleThreadMillingDefaultGetter getter(*GetContext()->GetMachining());
        const VariantValue value = getter(current.Strategy->HoleDepthFromToolLength);
        return value.IsValid() && value.HoldsDouble() ? value.AsDoubleValue()
                                                      : current.Strategy->HoleDepthFromToolLength.GetValue();
    });
    depthFromToolInput->SetAllowVariable(true);
    UI::SubscribeEvent(depthFromToolInput->OnAdditionalButtonClick(), [this](int) { OnDepthChanged(); });
    UI::SubscribeEvent(depthFromToolInput->OnValueChanged(), [this](double) { OnDepthChanged(); });

    holeBottomSelect = page.AddSelect(s.HoleBottom);
    UI::SubscribeEvent(holeBottomSelect->OnIndexChanged(), [this](int) { UpdateDialogOrModel(true); });

    exitInput = AddInput(page, s.ExitValue, 0.0);

    cuttingDirectionSelect = page.AddSelect(s.CuttingDirection);

    axialMethodSelect = page.AddSelect(s.AxialPassesMethod);
    UI::SubscribeEvent(axialMethodSelect->OnIndexChanged(), [this](int) { UpdateDialogOrModel(true); });
    axialMethodSelect->SetLockable(true);
    axialMethodSelect->SetLockBehavior(UI::kLockEnables);
    UI::SubscribeEvent(axialMethodSelect->OnLockedChanged(), [this](kvpf::CheckState) { OnAxialPassesMethodLockChanged(); });
    UI::SubscribeEvent(axialMethodSelect->OnIndexChanged(), [this](int) { OnAxialPassesMethodChanged(); });

    axialPassesInput = page.AddNumericInput(s.AxialPasses);
    axialPassesInput->SetAllowVariable(true);
    calculationButton = axialPassesInput->AddAdditionalButton(CString(), calculation, CString());
    axialPassesInput->SetMin(1.0);
    axialPassesInput->SetAdditionalButtonToolTip(calculationButton, TabKey(L"AxialPassesCalculation.Hint"));
    axialPassesInput->SetAdditionalButtonText(calculationButton, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcButton"));
    UI::SubscribeEvent(axialPassesInput->OnAdditionalButtonClick(calculationButton), [this] { OnAxialPassesButtonClick(); });
    UI::SubscribeEvent(axialPassesInput->OnApplyChanges(), [this] { OnAxialPassesApplied(); });

    stepMethodSelect = page.AddSelect(s.StepSelectionMethod);
    UI::SubscribeEvent(stepMethodSelect->OnIndexChanged(), [this](int) { UpdateDialogOrModel(true); });

    leftoverStepInput = AddInput(page, s.LeftoverPartStep, 1e-6);
    leftoverStepInput->SetFakeUnit(L"%");
    maxDistanceInput = AddInput(page, s.MaxDistance, 1e-6);
    minDistanceInput = AddInput(page, s.MinDistance, 1e-6);
    distanceStepInput = AddInput(page, s.DistanceStep, 0.0);
    cutsStepInput = AddInput(page, s.CutsStep, 1.0);

    multiPassesToggle = page.AddCheckBox(s.MultiPasses);
    UI::SubscribeEvent(multiPassesToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
    multiPassesNumberInput = AddInput(page, s.MultiPassesNumber, 1.0);
    multiPassesSpacingInput = AddInput(page, s.MultiPassesSpacing, 1e-6);

    trackingPointControl = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *GetContext(), s.ToolPointContact));

    cutToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(page, s.CutTolerance);
    cutToleranceInput->SetAllowVariable(true);
    kvpf::RangeWithUnit range;
    range.min = 1e-4;
    range.max = 1.0;
    range.unit = KVUnits::Millimeter;
    cutToleranceInput->SetRange(range);
}

// ---------------------------------------------------------------- refresh

void HoleThreadMillingStrategyTab::UpdateDialog() {
    if (!axialMethodSelect) return;
    Machining& machining = *GetContext()->GetMachining();
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingStrategyParametersAccessor& s = *p.Strategy.Get();
    HoleThreadMillingChecker checker(machining);

    commonDepthInput->SetVisible(checker(s.CommonHoleDepth));
    depthFromToolInput->SetVisible(checker(s.HoleDepthFromToolLength));
    UpdateAxialPassesMethodHint();
    axialMethodSelect->SetVisible(checker(s.AxialPassesMethod));
    axialPassesInput->SetVisible(checker(s.AxialPasses) && s.SetAxialPasses.GetValue() &&
                                 s.AxialPassesMethod.GetValue() == kUser);
    exitInput->SetVisible(checker(s.ExitValue));
    leftoverStepInput->SetVisible(checker(s.LeftoverPartStep));
    maxDistanceInput->SetVisible(checker(s.MaxDistance));
    minDistanceInput->SetVisible(checker(s.MinDistance));
    distanceStepInput->SetVisible(checker(s.DistanceStep));
    cutsStepInput->SetVisible(checker(s.CutsStep));
    multiPassesNumberInput->SetVisible(checker(s.MultiPassesNumber));
    multiPassesSpacingInput->SetVisible(checker(s.MultiPassesSpacing));
    // Shown where the other hole strategies show it, but no path takes it.
    cutToleranceInput->SetEnabled(checker(s.CutTolerance));

    {
        const kvpf::SuppressUserEventsScope quiet(axialMethodSelect);
        axialMethodSelect->SetLocked(s.SetAxialPasses.GetValue());
    }
    axialPassesInput->SetAdditionalButtonVisible(calculationButton, p.Geometry->ThreadMillingHoles.GetCount() > 0);
    if (UI::IsValueFromSource(s.AxialPasses)) {
        axialPassesInput->SetAdditionalButtonIcon(calculationButton, kvpf::Image::FromResourceIcon(kInheritedIcon, 16));
        axialPassesInput->SetDefaultValue(static_cast<double>(s.AxialPasses.GetValue()), nullptr);
        axialPassesInput->ClearValue();
    } else {
        axialPassesInput->SetAdditionalButtonIcon(calculationButton, kvpf::Image::FromResourceIcon(kTypedIcon, 16));
        axialPassesInput->ClearDefaultValue();
    }

    // Several axial passes already split the thread: no multiple passes and
    // no leftover-part step then.
    const bool severalAxialPasses =
        axialMethodSelect->IsVisible() && s.SetAxialPasses.GetValue() && axialPassesInput->GetValue() > 1.0;
    if (severalAxialPasses) {
        multiPassesToggle->SetChecked(false);
        multiPassesToggle->SetEnabled(false);
        multiPassesToggle->SetHintText(TabKey(L"MultiPassesDisabled.Hint"));
        stepMethodSelect->SetItemVisible(kLeftoverPart, false);
        if (stepMethodSelect->GetCustomId() == kLeftoverPart) stepMethodSelect->SetIndexByCustomId(kCuts);
    } else {
        multiPassesToggle->SetEnabled(true);
        multiPassesToggle->SetHintText(Description(s.MultiPasses));
        stepMethodSelect->SetItemVisible(kLeftoverPart, true);
    }

    const auto [least, most] = HoleThreadMillingValidator::GetRangeAxialPasses(machining);
    kvpf::RangeWithUnit passes;
    passes.min = static_cast<double>(least);
    passes.max = static_cast<double>(most);
    axialPassesInput->SetRange(passes);

    trackingPointControl->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
}

void HoleThreadMillingStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1 || !cutToleranceInput) return;
    LimitCutTolerance(cutToleranceInput, *GetContext()->GetMachining(), *form_);
    if (index == UI::kStrategyPage) {
        UpdateAxialPassesMethodHint();
        RefreshInheritedAxialPasses();
    }
}

bool HoleThreadMillingStrategyTab::HoleDepthsEqualForTwoTurnTool(Machining& machining) {
    const auto mill = GetThreadMill(machining);
    if (!mill || mill->TurnKind.GetValue() == 0 || mill->Teeth.GetValue() != 2) return false;
    auto p = HoleThreadMillingStrategy::GetParameters(machining);
    auto& holes = p.Geometry->ThreadMillingHoles;
    std::optional<DoubleValue> least;
    std::optional<DoubleValue> most;
    for (int i = 0; i < holes.GetCount(); ++i) {
        const auto hole = holes.GetAt(i);
        if (!hole) continue;
        const DoubleValue depth = hole->Depth.GetValue();
        if (!least || least->IsValueGreater(depth)) least = depth;
        if (!most || depth.IsValueGreater(*most)) most = depth;
    }
    return least && most && least->IsValueEqual(*most);
}

void HoleThreadMillingStrategyTab::UpdateAxialPassesMethodHint() {
    if (!axialMethodSelect) return;
    if (HoleDepthsEqualForTwoTurnTool(*GetContext()->GetMachining())) {
        axialMethodSelect->SetLockBehavior(kLockWarns);
        axialMethodSelect->SetHintText(TabKey(L"AxialPassesMethodWarn.Hint"));
        axialMethodSelect->SetIndexByCustomId(static_cast<int>(AxialPassesMethods::Auto));
    } else {
        HoleThreadMillingParametersAccessor p = GetParametersAccessor();
        axialMethodSelect->SetHintText(Description(p.Strategy->AxialPassesMethod));
        axialMethodSelect->SetLockBehavior(UI::kLockEnables);
    }
}

// ---------------------------------------------------------------- axial passes

int HoleThreadMillingStrategyTab::AxialPassesDefault() const {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    HoleThreadMillingDefaultGetter getter(*GetContext()->GetMachining());
    const VariantValue value = getter(p.Strategy->AxialPasses);
    if (value.IsValid() && value.HoldsInt()) return value.AsIntValue().GetValue();
    if (value.IsValid() && value.HoldsDouble()) return static_cast<int>(std::lround(value.AsDoubleValue().GetValue()));
    return p.Strategy->AxialPasses.GetValue();
}

void HoleThreadMillingStrategyTab::MarkAxialPassesInherited(bool inherited) {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    p.Strategy->AxialPasses.SetBaseValue(IntValue(p.Strategy->AxialPasses.GetValue(), inherited));
}

// The parameter takes the computed number first, so that the input, cleared
// to its default, shows what is stored.
void HoleThreadMillingStrategyTab::InheritAxialPasses() {
    const int passes = AxialPassesDefault();
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    p.Strategy->AxialPasses.SetBaseValue(IntValue(passes, true));
    axialPassesInput->SetDefaultValue(static_cast<double>(passes), nullptr);
    axialPassesInput->ClearValue();
    MarkAxialPassesInherited(true);
}

void HoleThreadMillingStrategyTab::RefreshInheritedAxialPasses() {
    if (!axialPassesInput) return;
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    if (UI::IsValueFromSource(p.Strategy->AxialPasses)) InheritAxialPasses();
}

void HoleThreadMillingStrategyTab::OnDepthChanged() {
    RefreshInheritedAxialPasses();
    UpdateDialogOrModel(true);
}

void HoleThreadMillingStrategyTab::OnAxialPassesMethodLockChanged() {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    p.Strategy->SetAxialPasses.SetValue(axialMethodSelect->IsLocked());
    UpdateDialogOrModel(true);
}

void HoleThreadMillingStrategyTab::OnAxialPassesMethodChanged() {
    if (axialMethodSelect->GetCustomId() != kUser) return;
    InheritAxialPasses();
    UpdateDialogOrModel(true);
}

void HoleThreadMillingStrategyTab::OnAxialPassesButtonClick() {
    HoleThreadMillingParametersAccessor p = GetParametersAccessor();
    if (UI::IsValueFromSource(p.Strategy->AxialPasses)) {
        // The shown number becomes the user's own.
        const double shown = axialPassesInput->GetValue();
        axialPassesInput->ClearDefaultValue();
        axialPassesInput->SetValue(shown);
        MarkAxialPassesInherited(false);
    } else {
        InheritAxialPasses();
    }
    axialPassesInput->SetFocus();
    UpdateDialogOrModel(true);
}

void HoleThreadMillingStrategyTab::OnAxialPassesApplied() {
    MarkAxialPassesInherited(false);
    UpdateDialogOrModel(true);
}

}  // namespace Kavri::Cam::MW::HoleMaking

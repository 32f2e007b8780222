#include "ui/turning/threading/ThreadingStrategyTab.h"

#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Tool.h"
#include "kavri/host/UsedValue.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ShownValues.h"
#include "ui/turning/threading/ThreadingElement.h"
#include "ui/turning/threading/ThreadingRules.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

// The host's lock behaviour 2 leaves only a locked input in use; here the
// locked input is the one that follows, so both inputs keep their state and
// the tab disables the follower itself.
constexpr int kLockChangesNothingElse = 0;
constexpr int kEqualDepth = 0;

CString StrategyKey(const wchar_t* item) {
    return UI::TranslateKey(CString(L"KavriCAM:MW.Turning.ThreadingStrategy.") + item);
}

void SetUpLock(kvpf::NumericInputControl* input, bool locked) {
    input->SetLockable(true);
    input->SetLocked(locked);
    input->SetLockAppearance(UI::kLockAppearance);
    input->SetLockBehavior(kLockChangesNothingElse);
    input->SetEnabled(!locked);
}

}  // namespace

ThreadingStrategyTab::~ThreadingStrategyTab() = default;

// ---------------------------------------------------------------- building

void ThreadingStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingStrategyParametersAccessor& s = *p.Strategy.Get();
    ThreadingGeometryParametersAccessor& g = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    strategyTypeSelect = page.AddSelect(s.StrategyType);
    strategyTypeSelect->SetLabelPosition(UI::kLabelAbove);
    strategyTypeSelect->SetHintText(UI::TranslateKey(L"KavriCAM:MW.Turning.ThreadingGeometry.StrategyTypeText.Hint"));
    UI::SubscribeEvent(strategyTypeSelect->OnIndexChanged(), [this](int) { UpdateDialogOrModel(false); });

    kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassesExpander", L"KavriCAM:MW.Parameters.Passes");
    StrategyFormBuilder inPasses = page.CreateSubBuilder({}, passes);
    const auto requestModel = [this](double) { UpdateDialogOrModel(true); };

    processingMethodSelect = inPasses.AddSelect(s.ProcessingMethod);
    processingMethodSelect->SetHintText(StrategyKey(L"ProcessingMethodText.Hint"));
    processingMethodSelect->SetItemHint(0, UI::TranslateKey(L"KavriCAM:MW.Turning.ProcessingMethodType.EqualDepthText"));
    processingMethodSelect->SetItemHint(1, UI::TranslateKey(L"KavriCAM:MW.Turning.ProcessingMethodType.EqualAreaText"));
    UI::SubscribeEvent(processingMethodSelect->OnIndexChanged(), [this](int) { updateMethodVisibility(); });

    depthOfFirstCutInput = inPasses.AddNumericInput(s.DepthOfFirstCut);
    depthOfFirstCutInput->SetHintText(StrategyKey(L"DepthOfFirstCut.Hint"));
    depthOfFirstCutInput->SetRange(UI::InputRange(0.01, 5.0, UI::Millimetre()));
    UI::SubscribeEvent(depthOfFirstCutInput->OnValueChanged(), requestModel);

    minCuttingDepthInput = inPasses.AddNumericInput(s.MinCuttingDepth);
    minCuttingDepthInput->SetHintText(StrategyKey(L"MinCuttingDepth.Hint"));
    UI::SubscribeEvent(minCuttingDepthInput->OnValueChanged(), requestModel);

    finishingCutsInput = inPasses.AddNumericInput(s.NumberOfFinishingCuts);
    finishingCutsInput->SetHintText(StrategyKey(L"NumberOfFinishingCuts.Hint"));
    finishingCutsInput->SetRange(UI::InputRange(1.0, 20.0, nullptr));

    finishingAllowanceInput = inPasses.AddNumericInput(s.FinishingCutAllowance);
    finishingAllowanceInput->SetHintText(StrategyKey(L"FinishingCutAllowance.Hint"));
    finishingAllowanceInput->SetRange(UI::InputRange(0.01, 5.0, UI::Millimetre()));
    UI::SubscribeEvent(finishingAllowanceInput->OnValueChanged(), requestModel);

    passesInput = inPasses.AddNumericInput(s.MultiPassesNumber);
    passesInput->SetHintText(StrategyKey(L"MultiPassesNumber.Hint"));
    passesInput->SetRange(UI::InputRange(1.0, std::nullopt, nullptr));
    SetUpLock(passesInput, s.UseMultiPassesNumber.GetValue());
    UI::SubscribeEvent(passesInput->OnValueChanged(), [this](double) { onPassesChanged(); });
    UI::SubscribeEvent(passesInput->OnLockedChanged(), [this](kvpf::CheckState) { onPassesLockToggled(); });

    stepoverInput = inPasses.AddNumericInput(s.MaxStepover);
    stepoverInput->SetHintText(StrategyKey(L"MaxStepover.Hint"));
    stepoverInput->SetMin(DoubleValue(0.000001, UI::Millimetre()));
    SetUpLock(stepoverInput, s.UseMaxStepover.GetValue());
    UI::SubscribeEvent(stepoverInput->OnValueChanged(), [this](double) { onStepoverChanged(); });
    UI::SubscribeEvent(stepoverInput->OnLockedChanged(), [this](kvpf::CheckState) { onStepoverLockToggled(); });

    updateMethodVisibility();

    kvpf::ExpanderControl* length =
        UI::AddTitledExpander(page, L"!ProcessingLengthExpander", L"KavriCAM:MW.Parameters.ProcessingLength");
    {
        // The thread's length belongs to the geometry group: shown here, edited there.
        StrategyFormBuilder inGeometry = builder.CreateSubBuilder({&p.Geometry}, length);
        const auto duplicates = inGeometry.WithDuplicatesAllowed();
        threadLengthInput = inGeometry.AddNumericInput(g.ThreadLength);
    }
    threadLengthInput->SetHintText(UI::TranslateKey(L"KavriCAM:MW.Turning.ThreadingGeometry.ThreadLengthText.Hint"));
    threadLengthInput->SetEnabled(false);
    UI::SubscribeEvent(threadLengthInput->OnValueChanged(), requestModel);

    StrategyFormBuilder inLength = page.CreateSubBuilder({}, length);
    axialClearanceInput = inLength.AddNumericInput(s.AxialClearance);
    axialClearanceInput->SetHintText(StrategyKey(L"AxialClearance.Hint"));
    axialClearanceInput->SetRange(UI::InputRange(-500.0, 500.0, UI::Millimetre()));
    UI::SubscribeEvent(axialClearanceInput->OnValueChanged(), requestModel);

    overcutInput = inLength.AddNumericInput(s.Overcut);
    overcutInput->SetHintText(StrategyKey(L"Overcut.Hint"));
    overcutInput->SetRange(UI::InputRange(-500.0, 500.0, UI::Millimetre()));
    UI::SubscribeEvent(overcutInput->OnValueChanged(), requestModel);

    chamferInput = inLength.AddNumericInput(s.ChamferingAmount);
    chamferInput->SetHintText(StrategyKey(L"ChamferingAmount.Hint"));
    chamferInput->SetMin(DoubleValue(0.000001, UI::Millimetre()));
    UI::SubscribeEvent(chamferInput->OnValueChanged(), requestModel);

    for (kvpf::NumericInputControl* input : {depthOfFirstCutInput, minCuttingDepthInput, finishingCutsInput,
                                             finishingAllowanceInput, passesInput, stepoverInput, threadLengthInput,
                                             axialClearanceInput, overcutInput, chamferInput})
        input->SetAllowVariable(true);

    base_.Build(inPasses, s.TurningParams, *this);
    base_.tilt->SetHintText(StrategyKey(L"TiltAngleText.Hint"));
    // The tilt follows the cutter.
    base_.tilt->SetEnabled(false);
}

void ThreadingStrategyTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!strategyTypeSelect || !strategyTypeSelect->GetParent()) return;
    context.Add(strategyTypeSelect->GetParent()->Take(strategyTypeSelect));
}

void ThreadingStrategyTab::AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) {
    base_.MoveTo(context);
}

// ---------------------------------------------------------------- passes and stepover

double ThreadingStrategyTab::ThreadDepthMm() const {
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingDefaultGetter getter(*GetContext()->GetMachining());
    return getter.GetValue(p.Geometry->ThreadDepth).GetValueAs(UI::Millimetre());
}

void ThreadingStrategyTab::updateMethodVisibility() {
    if (!processingMethodSelect) return;
    ThreadingParametersAccessor p = GetParametersAccessor();
    const bool equalDepth = p.Strategy->ProcessingMethod.GetValue() == kEqualDepth;
    for (kvpf::NumericInputControl* input :
         {depthOfFirstCutInput, minCuttingDepthInput, finishingCutsInput, finishingAllowanceInput})
        input->SetVisible(!equalDepth);
    passesInput->SetVisible(equalDepth);
    stepoverInput->SetVisible(equalDepth);
}

void ThreadingStrategyTab::onPassesChanged() {
    if (stepoverInput->IsLocked()) {
        ThreadingParametersAccessor p = GetParametersAccessor();
        const std::optional<double> step = StepFor(ThreadDepthMm(), static_cast<int>(std::lround(passesInput->GetValue())));
        if (step) {
            const kvpf::SuppressUserEventsScope quiet(stepoverInput);
            p.Strategy->MaxStepover.SetValue(DoubleValue(*step, UI::Millimetre()));
            stepoverInput->LoadFromBinding();
        }
        UpdateDialogOrModel(false);
    }
    UpdateDialogOrModel(true);
}

void ThreadingStrategyTab::onStepoverChanged() {
    if (passesInput->IsLocked()) {
        ThreadingParametersAccessor p = GetParametersAccessor();
        const std::optional<int> count = StepsThrough(ThreadDepthMm(), stepoverInput->GetAuxParameter().GetValueAs(UI::Millimetre()));
        if (count) {
            const kvpf::SuppressUserEventsScope quiet(passesInput);
            p.Strategy->MultiPassesNumber.SetValue(*count);
            passesInput->LoadFromBinding();
        }
        UpdateDialogOrModel(false);
    }
    UpdateDialogOrModel(true);
}

void ThreadingStrategyTab::onPassesLockToggled() {
    const bool locked = passesInput->IsLocked();
    {
        const kvpf::SuppressUserEventsScope quiet(stepoverInput);
        stepoverInput->SetLocked(!locked);
    }
    ThreadingParametersAccessor p = GetParametersAccessor();
    p.Strategy->UseMultiPassesNumber.SetValue(locked);
    p.Strategy->UseMaxStepover.SetValue(!locked);
    passesInput->SetEnabled(!locked);
    stepoverInput->SetEnabled(locked);
    UpdateDialogOrModel(false);
}

void ThreadingStrategyTab::onStepoverLockToggled() {
    const bool locked = stepoverInput->IsLocked();
    {
        const kvpf::SuppressUserEventsScope quiet(passesInput);
        passesInput->SetLocked(!locked);
    }
    ThreadingParametersAccessor p = GetParametersAccessor();
    p.Strategy->UseMaxStepover.SetValue(locked);
    p.Strategy->UseMultiPassesNumber.SetValue(!locked);
    stepoverInput->SetEnabled(!locked);
    passesInput->SetEnabled(locked);
    UpdateDialogOrModel(false);
}

// The follower of the pair as the strategy works it out over the thread's depth.
void ThreadingStrategyTab::syncPassesAndStepover() {
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingStrategyParametersAccessor& s = *p.Strategy.Get();
    Machining& machining = *GetContext()->GetMachining();
    if (passesInput->IsLocked()) {
        s.MultiPassesNumber.SetValue(ResolvedIntValue(machining, s.MultiPassesNumber));
        passesInput->LoadFromBinding();
    }
    if (stepoverInput->IsLocked()) {
        s.MaxStepover.SetValue(ResolvedDoubleValue(machining, s.MaxStepover));
        stepoverInput->LoadFromBinding();
    }
}

// ---------------------------------------------------------------- dialog update

void ThreadingStrategyTab::UpdateDialog() {
    if (!strategyTypeSelect) return;
    updateStrategyTypeAvailability();
    updateFirstCut();
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingStrategyParametersAccessor& s = *p.Strategy.Get();
    ShowRoundedMm(minCuttingDepthInput, s.MinCuttingDepth);
    ShowRoundedMm(finishingAllowanceInput, s.FinishingCutAllowance);
    syncPassesAndStepover();
    ShowRoundedMm(axialClearanceInput, s.AxialClearance);
    ShowRoundedMm(overcutInput, s.Overcut);
    updateTilt();
    updateThreadLength();
}

void ThreadingStrategyTab::updateStrategyTypeAvailability() {
    CKvw32Doc* document = GetContext()->GetDocument();
    if (!document) return;
    ThreadingParametersAccessor p = GetParametersAccessor();
    const ThreadingElementKind kind = ClassifyThreadingElement(p.Geometry->Element.GetObjectInfo(*document).object);
    bool available = !kind.threadFeature && !kind.turnedFace;
    const std::optional<ThreadCutterData> cutter = ReadThreadCutter(GetContext()->GetMachining()->GetTool().GetReferencedTool());
    if (cutter && NearValue(cutter->orientation, 0.0)) available = false;
    strategyTypeSelect->SetEnabled(available);
    strategyTypeSelect->SetHintText(UI::TranslateKey(available ? L"KavriCAM:MW.Turning.ThreadingGeometry.StrategyTypeText.Hint"
                                                  : L"KavriCAM:MW.Turning.ThreadingGeometry.StrategyTypeTextUnavailable.Hint"));
}

void ThreadingStrategyTab::updateFirstCut() {
    const kvpf::SuppressUserEventsScope quiet(depthOfFirstCutInput);
    ThreadingParametersAccessor p = GetParametersAccessor();
    ThreadingStrategyParametersAccessor& s = *p.Strategy.Get();
    const double depth = ThreadDepthMm();
    if (depth < depthOfFirstCutInput->GetAuxParameter().GetValueAs(UI::Millimetre()) - kThreadingEps)
        s.DepthOfFirstCut.SetValue(DoubleValue(depth / 2.0, UI::Millimetre()));
    ShowRoundedMm(depthOfFirstCutInput, s.DepthOfFirstCut);
}

void ThreadingStrategyTab::updateTilt() {
    ThreadingParametersAccessor p = GetParametersAccessor();
    const ThreadingGeometryParametersAccessor& g = *p.Geometry.Get();
    const int e = TiltSign(ReadThreadCutter(GetContext()->GetMachining()->GetTool().GetReferencedTool()),
                           p.Strategy->StrategyType.GetValue(), g.ThreadDirection.GetValue(), g.CuttingDirection.GetValue());
    const kvpf::SuppressUserEventsScope quiet(base_.tilt);
    p.Strategy->TurningParams->TiltAngle.SetValue(DoubleValue(e * 90.0, KVUnits::Degree));
    base_.tilt->LoadFromBinding();
}

void ThreadingStrategyTab::updateThreadLength() {
    const kvpf::SuppressUserEventsScope quiet(threadLengthInput);
    ThreadingParametersAccessor p = GetParametersAccessor();
    const DoubleParameterAccessor& length = p.Geometry->ThreadLength;
    if (!UI::IsValueOrDefaultFromSource(length)) {
        threadLengthInput->LoadFromBinding();
        return;
    }
    ThreadingDefaultGetter getter(*GetContext()->GetMachining());
    const VariantValue value = getter(length);
    if (value.IsValid() && value.HoldsDouble()) UI::ShowWithoutWriting(threadLengthInput, length, value.AsDoubleValue());
}

}  // namespace Kavri::Cam::MW::Turning

#include "ui/turning/rough/RoughStrategyTab.h"

#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/ShownValues.h"

#include <climits>

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

constexpr int kLevelsFirst = 0;
constexpr int kBetweenRegions = 1;  // the cusp type offered only when regions come first
constexpr double kToleranceBelowStep = 0.01;  // mm

}  // namespace

RoughStrategyTab::~RoughStrategyTab() = default;

void RoughStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    RoughParametersAccessor p = GetParametersAccessor();
    RoughStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});
    const auto requestModel = [this](auto) { UpdateDialogOrModel(true); };

    {
        kvpf::ExpanderControl* passes = UI::AddTitledExpander(page, L"!PassesExpander", L"KavriCAM:MW.Parameters.Passes");
        StrategyFormBuilder in = page.CreateSubBuilder({}, passes);
        passFormSelect = in.AddSelect(s.PassForm);
        UI::SubscribeEvent(passFormSelect->OnIndexChanged(), requestModel);
        offsetFormSelect = in.AddSelect(s.OffsetForm);
        UI::SubscribeEvent(offsetFormSelect->OnIndexChanged(), requestModel);
        zigzagToggle = in.AddCheckBox(s.Zigzag);
        UI::SubscribeEvent(zigzagToggle->OnCheckedChanged(), [this](bool) { applyCuspTypeRule(zigzagToggle->IsChecked()); });
        {
            const auto icons = in.WithIconsPathPrefix(L"KavriCAM/MW_Enums_MachiningSide_Turning_");
            reverseSelect = in.AddSelect(s.Reverse);
        }
        patternSelect = in.AddSelect(s.Pattern);
        UI::SubscribeEvent(patternSelect->OnIndexChanged(), requestModel);
        prioritySelect = in.AddSelect(s.MachiningPriority);
        UI::SubscribeEvent(prioritySelect->OnIndexChanged(),
                           [this](int) { applyCuspTypeRule(prioritySelect->GetCustomId() == kLevelsFirst); });

        cuspTypeSelect = in.AddSelect(s.RemoveCuspsType);
        cuspTypeSelect->SetItemVisible(kBetweenRegions, prioritySelect->GetCustomId() != kLevelsFirst);
        UI::SubscribeEvent(cuspTypeSelect->OnIndexChanged(), requestModel);
        cuspTypeSelect->SetLockable(true);
        cuspTypeSelect->SetLocked(s.RemoveCusps.GetValue());
        cuspTypeSelect->SetLockBehavior(UI::kLockEnables);
        UI::SubscribeEvent(cuspTypeSelect->OnLockedChanged(), [this](kvpf::CheckState) {
            RoughParametersAccessor current = GetParametersAccessor();
            current.Strategy->RemoveCusps.SetValue(!current.Strategy->RemoveCusps.GetValue());
            UpdateDialogOrModel(false);
        });
        base_.Build(in, s.TurningParams, *this);
    }

    {
        kvpf::ExpanderControl* slices = UI::AddTitledExpander(page, L"!SliceExpander", L"KavriCAM:MW.Parameters.Slices");
        StrategyFormBuilder in = page.CreateSubBuilder({}, slices);
        totalDepthInput = in.AddNumericInput(s.TotalDepth);
        totalDepthInput->SetReadOnly(true);
        UI::SubscribeEvent(totalDepthInput->OnValueChanged(), requestModel);

        layersInput = in.AddNumericInput(s.LayersNumber);
        layersInput->SetAllowVariable(true);
        layersInput->SetRange(UI::InputRange(1.0, static_cast<double>(INT_MAX), nullptr));
        UI::SubscribeEvent(layersInput->OnValueChanged(), [this](double) { updateStepFromLayers(); });

        stepInput = in.AddNumericInput(s.StepBetweenLayers);
        stepInput->SetRange(UI::InputRange(0.000001, 100000.0, UI::Millimetre()));
        stepInput->SetAllowVariable(true);
        UI::SubscribeEvent(stepInput->OnLostFocus(), [this] { UpdateDialogOrModel(true); });
        UI::SubscribeEvent(stepInput->OnValueChanged(), [this](double) { updateLayersFromStep(); });
    }

    {
        kvpf::ExpanderControl* approximation =
            UI::AddTitledExpander(page, L"!ApproximationExpander", L"KavriCAM:MW.Parameters.Approximation");
        StrategyFormBuilder in = page.CreateSubBuilder({}, approximation);
        cutToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(in, s.CutTolerance);
        cutToleranceInput->SetAllowVariable(true);
        cutToleranceInput->SetRange(UI::InputRange(0.0001, 1.0, UI::Millimetre()));
        arcInterpolationToggle = in.AddCheckBox(s.ArcInterpolation);
        UI::SubscribeEvent(arcInterpolationToggle->OnCheckedChanged(), requestModel);
        arcFitToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(in, s.ArcFitTolerance);
        arcFitToleranceInput->SetAllowVariable(true);
        arcFitToleranceInput->SetRange(UI::InputRange(0.1, 2.0, KVUnits::Millimeter));
    }
}

void RoughStrategyTab::AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) {
    base_.MoveTo(context);
}

void RoughStrategyTab::UpdateDialog() {
    if (!layersInput) return;
    RoughParametersAccessor p = GetParametersAccessor();
    RoughStrategyParametersAccessor& s = *p.Strategy.Get();
    RoughChecker checker(*GetContext()->GetMachining());
    patternSelect->SetVisible(checker(s.Pattern));
    zigzagToggle->SetVisible(checker(s.Zigzag));
    prioritySelect->SetVisible(checker(s.MachiningPriority));
    cuspTypeSelect->SetVisible(checker(s.RemoveCuspsType));
    arcFitToleranceInput->SetVisible(checker(s.ArcFitTolerance));
    offsetFormSelect->SetVisible(checker(s.OffsetForm));
    updateToleranceLimit();
    {
        const kvpf::SuppressUserEventsScope quiet(totalDepthInput);
        UI::ShowWithoutWriting(totalDepthInput, s.TotalDepth, DoubleValue(RoundToHundredths(TotalDepthMm()), UI::Millimetre()));
    }
    updateLayersFromStep();
}

void RoughStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index == -1) return;
    UpdateDialog();
}

double RoughStrategyTab::TotalDepthMm() const {
    RoughParametersAccessor p = GetParametersAccessor();
    TurningDefaultGetter<RoughStrategy> getter(*GetContext()->GetMachining());
    // The depth is always the one the part and stock give: the stored value
    // is no source of it, being never taken from the source.
    const VariantValue depth = getter(p.Strategy->TotalDepth);
    return depth.IsValid() ? depth.AsDoubleValue().GetValueAs(UI::Millimetre()) : 0.0;
}

// The step keeps the exact share of the depth, so that the layer count taken
// back from it is the one the user gave; only the input rounds it.
void RoughStrategyTab::updateStepFromLayers() {
    const kvpf::SuppressUserEventsScope quiet(stepInput);
    RoughParametersAccessor p = GetParametersAccessor();
    const DoubleParameterAccessor& step = p.Strategy->StepBetweenLayers;
    const std::optional<double> share = StepFor(TotalDepthMm(), p.Strategy->LayersNumber.GetValue());
    if (!share || !(*share > 0.0)) return;
    step.SetValue(DoubleValue(*share, UI::Millimetre()));
    UI::ShowWithoutWriting(stepInput, step, DoubleValue(RoundToHundredths(*share), UI::Millimetre()));
}

void RoughStrategyTab::updateLayersFromStep() {
    const kvpf::SuppressUserEventsScope quiet(layersInput);
    RoughParametersAccessor p = GetParametersAccessor();
    const std::optional<int> count = StepsThrough(TotalDepthMm(), p.Strategy->StepBetweenLayers.GetValueAs(UI::Millimetre()));
    if (!count) return;
    p.Strategy->LayersNumber.SetValue(*count);
    layersInput->LoadFromBinding();
}

void RoughStrategyTab::updateToleranceLimit() {
    // A step the user is still editing, or one not in use, limits nothing.
    if (!cutToleranceInput || !stepInput->IsShown() || !stepInput->IsEffectivelyEnabled()) return;
    RoughParametersAccessor p = GetParametersAccessor();
    const double limit = p.Strategy->StepBetweenLayers.GetValueAs(UI::Millimetre()) - kToleranceBelowStep;
    if (limit >= 1e-8) LimitMaximum(cutToleranceInput, limit);
}

void RoughStrategyTab::applyCuspTypeRule(bool holds) {
    RoughParametersAccessor p = GetParametersAccessor();
    if (holds) {
        if (!p.Strategy->RemoveCusps.GetValue()) {
            p.Strategy->RemoveCuspsType.SetValue(0);
            cuspTypeSelect->SetIndexByCustomId(0);
        }
        cuspTypeSelect->SetItemVisible(kBetweenRegions, false);
    } else {
        cuspTypeSelect->SetItemVisible(kBetweenRegions, true);
    }
    UpdateDialogOrModel(true);
}

}  // namespace Kavri::Cam::MW::Turning

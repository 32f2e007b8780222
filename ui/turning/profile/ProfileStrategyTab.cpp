#include "ui/turning/profile/ProfileStrategyTab.h"

#include "engine/strategies/turning/CornerTolerance.h"
#include "engine/strategies/turning/ProfileChecker.h"
#include "kavri/host/Machining.h"
#include "kavri/host/TurningTools.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"
#include "ui/milling/CutToleranceLimit.h"

#include <climits>

namespace Kavri::Cam::MW::Turning {
namespace {

using Cam::UI::StrategyFormBuilder;

}  // namespace

ProfileStrategyTab::~ProfileStrategyTab() = default;

void ProfileStrategyTab::BuildUI(StrategyFormBuilder&& builder) {
    ProfileParametersAccessor p = GetParametersAccessor();
    ProfileStrategyParametersAccessor& s = *p.Strategy.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    kvpf::ExpanderControl* passes = UI::AddExpander(page, L"!PassesExpander");
    passes->SetHeaderText(UI::TranslateKey(L"KavriCAM:MW.Parameters.Passes"));
    StrategyFormBuilder inPasses = page.CreateSubBuilder({}, passes);
    {
        const auto icons = inPasses.WithIconsPathPrefix(L"KavriCAM/MW_Enums_MachiningSide_Turning_");
        reverseSelect = inPasses.AddSelect(s.Reverse);
    }
    multiPassesToggle = inPasses.AddCheckBox(s.MultiPasses);
    UI::SubscribeEvent(multiPassesToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
    passesInput = inPasses.AddNumericInput(s.MultiPassesNumber);
    passesInput->SetRange(UI::InputRange(1.0, static_cast<double>(INT_MAX), nullptr));
    passesInput->SetAllowVariable(true);
    stepInput = inPasses.AddNumericInput(s.StepBetweenPasses);
    stepInput->SetRange(UI::InputRange(0.000001, 100000.0, UI::Millimetre()));
    stepInput->SetAllowVariable(true);
    base_.Build(inPasses, s.TurningParams, *this);

    kvpf::ExpanderControl* approximation = UI::AddExpander(page, L"!ApproxExpander");
    approximation->SetHeaderText(UI::TranslateKey(L"KavriCAM:MW.Parameters.Approximation"));
    StrategyFormBuilder inApproximation = page.CreateSubBuilder({}, approximation);
    cutToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(inApproximation, s.CutTolerance);
    cutToleranceInput->SetAllowVariable(true);
    cutToleranceInput->SetRange(UI::InputRange(0.0001, 10.0, UI::Millimetre()));
    arcInterpolationToggle = inApproximation.AddCheckBox(s.ArcInterpolation);
    arcInterpolationToggle->SetHintText(
        UI::TranslateKey(L"KavriCAM:TwoAxisProfileStrategy.TwoAxisProfileStrategy.CircularInterpolation.Hint"));
    UI::SubscribeEvent(arcInterpolationToggle->OnCheckedChanged(), [this](bool) { UpdateDialogOrModel(true); });
    arcFitToleranceInput = Kavri::Cam::MW::UI::AddInMillimetres(inApproximation, s.ArcFitTolerance);
    arcFitToleranceInput->SetAllowVariable(true);
    arcFitToleranceInput->SetRange(UI::InputRange(0.1, 2.0, KVUnits::Millimeter));
}

void ProfileStrategyTab::AddSecondaryExternalControls(Cam::UI::ExternalControlsContext& context) {
    base_.MoveTo(context);
}

void ProfileStrategyTab::UpdateDialog() {
    if (!passesInput) return;
    ProfileParametersAccessor p = GetParametersAccessor();
    ProfileStrategyParametersAccessor& s = *p.Strategy.Get();
    ProfileChecker checker(*GetContext()->GetMachining());
    stepInput->SetVisible(checker(s.StepBetweenPasses));
    passesInput->SetVisible(checker(s.MultiPassesNumber));
    arcFitToleranceInput->SetVisible(checker(s.ArcFitTolerance));
    updateToleranceLimit();
}

void ProfileStrategyTab::ReactToHeaderSelectIndexChanged(int index, const Cam::UI::IHeaderSelectItem*) {
    if (index != -1) updateToleranceLimit();
}

void ProfileStrategyTab::updateToleranceLimit() {
    if (!cutToleranceInput) return;
    // The value used is the held one lowered to what the corner allows.
    if (const std::optional<double> limit = CornerToleranceLimitMm(*GetContext()->GetMachining()))
        LimitMaximum(cutToleranceInput, *limit);
    else
        UI::Milling::RestoreBuiltMaximum(cutToleranceInput, *form_);
}

}  // namespace Kavri::Cam::MW::Turning

#include "ui/holemaking/drilling/HoleDrillingStrategyTab.h"

#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "kavri/host/Machining.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/holemaking/HoleGeometryControls.h"

namespace Kavri::Cam::MW::HoleMaking {

namespace {
constexpr const wchar_t* kCycleIcons = L"KavriCAM/DrillingStrategy_";

}  // namespace

template <class S>
void HoleCycleStrategyTab<S>::RefreshOnChange(kvpf::SelectControl* select) {
    UI::SubscribeEvent(select->OnIndexChanged(), [this](int) { this->UpdateDialogOrModel(true); });
}

template <class S>
void HoleCycleStrategyTab<S>::BuildUI(Cam::UI::StrategyFormBuilder&& builder) {
    auto p = this->GetParametersAccessor();
    Group& s = *p.Strategy.Get();
    Cam::UI::StrategyFormBuilder page = builder.CreateSubBuilder({&p.Strategy});

    AddLeadingControls(page, s);
    holeDepthSelect_ = page.AddSelect(s.HoleDepth);
    RefreshOnChange(holeDepthSelect_);
    totalDepthInput_ = page.AddNumericInput(s.TotalHoleDepth);
    totalDepthInput_->SetAllowVariable(true);
    holeBottomSelect_ = page.AddSelect(s.HoleBottom);
    RefreshOnChange(holeBottomSelect_);
    exitValueInput_ = page.AddNumericInput(s.ExitValue, [this] { return ExitValueDefault(); });
    exitValueInput_->SetAllowVariable(true);
    exitValueInput_->SetMin(DoubleValue(0.0, KVUnits::Millimeter), false);
    pauseInput_ = page.AddNumericInput(s.PauseTime);
    pauseInput_->SetMin(DoubleValue(0.0, KVUnits::Second), false);
    pauseInput_->SetAllowVariable(true);
    AddCycleControls(page, s);
    toolPointContact_ = std::make_shared<UI::MillTrackingPointControl>(
        UI::BuildToolPointContactExpander(page, *this->GetContext(), s.ToolPointContact));
    cutToleranceInput_ = Kavri::Cam::MW::UI::AddInMillimetres(page, s.CutTolerance);
    cutToleranceInput_->SetAllowVariable(true);
    cutToleranceInput_->SetRange(UI::InputRange(1e-4, 1.0, KVUnits::Millimeter));
}

template <class S>
void HoleCycleStrategyTab<S>::UpdateDialog() {
    if (!holeDepthSelect_) return;
    Machining& machining = *this->GetContext()->GetMachining();
    auto p = this->GetParametersAccessor();
    Group& s = *p.Strategy.Get();
    HoleCutterChecker<S> checker(machining);
    holeDepthSelect_->SetVisible(checker(s.HoleDepth));
    totalDepthInput_->SetVisible(checker(s.TotalHoleDepth));
    holeBottomSelect_->SetVisible(checker(s.HoleBottom));
    exitValueInput_->SetVisible(checker(s.ExitValue));
    pauseInput_->SetVisible(checker(s.PauseTime));
    UpdateCycleControls(checker, s);
    toolPointContact_->SetVisible(machining.GetTool().GetReferencedTool() != nullptr);
}

template <class S>
void HoleCycleStrategyTab<S>::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (index == -1) return;
    LimitCutTolerance(cutToleranceInput_, *this->GetContext()->GetMachining(), *this->GetForm());
}

// ------------------------------------------------------------------ drilling

void HoleDrillingStrategyTab::AddLeadingControls(Cam::UI::StrategyFormBuilder& builder, Group& group) {
    {
        const auto icons = builder.WithIconsPathPrefix(kCycleIcons);
        typeSelect_ = builder.AddSelect(group.Type);
    }
    typeSelect_->SetLabelPosition(UI::kLabelAbove);
    RefreshOnChange(typeSelect_);
}

void HoleDrillingStrategyTab::AddCycleControls(Cam::UI::StrategyFormBuilder& builder, Group& group) {
    diveStepInput_ = builder.AddNumericInput(group.DiveStep);
    diveStepInput_->SetMin(DoubleValue(0.0, KVUnits::Millimeter), false);
    minimumDistanceInput_ = builder.AddNumericInput(group.MinimumDistance);
    minimumDistanceInput_->SetMin(DoubleValue(0.0, KVUnits::Millimeter), false);
}

void HoleDrillingStrategyTab::UpdateCycleControls(ParameterUsageChecker& checker, Group& group) {
    typeSelect_->SetVisible(checker(group.Type));
    diveStepInput_->SetVisible(checker(group.DiveStep));
    minimumDistanceInput_->SetVisible(checker(group.MinimumDistance));
}

DoubleValue HoleDrillingStrategyTab::ExitValueDefault() const {
    HoleDrillingDefaultGetter getter(*GetContext()->GetMachining());
    auto p = GetParametersAccessor();
    return DefaultLength(getter, p.Strategy->ExitValue);
}

void HoleDrillingStrategyTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!typeSelect_ || !typeSelect_->GetParent()) return;
    context.Add(typeSelect_->GetParent()->Take(typeSelect_));
}

// The reaming page derives from the same template (ui/holemaking/reaming).
template class HoleCycleStrategyTab<HoleDrillingStrategy>;
template class HoleCycleStrategyTab<HoleReamingStrategy>;

}  // namespace Kavri::Cam::MW::HoleMaking

#include "ui/framework/RegimesPageControls.h"

#include "engine/framework/UnitHelpers.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::UI {

kvpf::ExpanderControl* AddRegimesExpander(Cam::UI::StrategyFormBuilder& builder, const wchar_t* name,
                                          const wchar_t* headerKey, const wchar_t* hintKey) {
    kvpf::ExpanderControl* expander = AddExpander(builder, name);
    expander->SetHeaderText(TranslateKey(headerKey));
    expander->SetHintText(TranslateKey(hintKey));
    expander->SetExpanded(true);
    return expander;
}

kvpf::ExpanderControl* AddCalculationExpander(Cam::UI::StrategyFormBuilder& regimes) {
    return AddRegimesExpander(regimes, L"!CalculationExpander", L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcParams",
                              L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcParams.Hint");
}

kvpf::ExpanderControl* AddMainRegimeExpander(Cam::UI::StrategyFormBuilder& regimes) {
    return AddRegimesExpander(regimes, L"!MainExpander", L"KavriCAM:MW.HoleMakingMachiningFitsForm.MainParams",
                              L"KavriCAM:MW.HoleMakingMachiningFitsForm.MainParams.Hint");
}

kvpf::ExpanderControl* AddAuxiliaryFeedsExpander(Cam::UI::StrategyFormBuilder& regimes) {
    return AddRegimesExpander(regimes, L"!AuxillaryExpander", L"KavriCAM:MW.HoleMakingMachiningFitsForm.AuxParams",
                              L"KavriCAM:MW.HoleMakingMachiningFitsForm.AuxParams.Hint");
}

Cam::UI::StrategyFormBuilder AddRegimesWrapper(Cam::UI::StrategyFormBuilder& builder,
                                               const AggregateParameterAccessor& holder) {
    constexpr int kVertical = 0;
    constexpr int kLabelBeside = 1;
    kvpf::GroupControl* group = AddGroup(builder, L"!LocalizationWrapper", kVertical);
    group->SetLabelPosition(kLabelBeside);
    Cam::UI::StrategyFormBuilder regimes = builder.CreateSubBuilder({&holder}, group);
    regimes.AlignLabels = true;
    return regimes;
}

void LockUnit(kvpf::NumericInputControl* input, const DoubleValue& min) {
    input->SetMin(min);
    input->SetUnitEditable(false);
}

void ShowLengthPer(kvpf::NumericInputControl* input, const wchar_t* formatKey) {
    input->SetFakeUnit(LengthPerText(formatKey, input->GetUnit()));
}

RegimesCalculationInputs AddRegimesCalculationInputs(Cam::UI::StrategyFormBuilder& calc,
                                                     const DoubleParameterAccessor& diameter,
                                                     const IntParameterAccessor& teethNum,
                                                     const DoubleParameterAccessor& cuttingSpeed,
                                                     const DoubleParameterAccessor& teethFeedRate) {
    RegimesCalculationInputs c;
    c.diameter = calc.AddNumericInput(diameter);
    LockUnit(c.diameter, DoubleValue(kMinRegimeValue, KVUnits::Millimeter));
    c.diameter->SetEnabled(false);
    c.teethNum = calc.AddNumericInput(teethNum);
    c.teethNum->SetMin(0.0);
    c.teethNum->SetEnabled(false);
    c.teethNum->SetUnitEditable(false);
    c.cuttingSpeed = calc.AddNumericInput(cuttingSpeed);
    LockUnit(c.cuttingSpeed, DoubleValue(kMinRegimeValue, KVUnits::MeterPerMinute));
    // The feed per tooth is kept as a plain number of millimetres and shown
    // as a length per tooth in the unit its input shows.
    c.teethFeedRate = calc.AddPlainNumberInput(teethFeedRate, KVUnits::Millimeter);
    c.teethFeedRate->SetMin(kMinRegimeValue);
    ShowLengthPer(c.teethFeedRate, L"KavriCAM:MW.HoleMakingMachiningFitsForm.LengthPerTooth");
    return c;
}

kvpf::NumericInputControl* AddRefreshingInput(Cam::UI::StrategyFormBuilder& builder, const DoubleParameterAccessor& parameter) {
    auto regenerate = builder.WithRegenerateAfterChangesOn(true);
    auto refresh = builder.WithUpdateDialogAfterChangesOn(true);
    return builder.AddNumericInput(parameter);
}

MainRegimeInputs AddMainRegimeInputs(Cam::UI::StrategyFormBuilder& main, const IntParameterAccessor& spindleDirection,
                                     const DoubleParameterAccessor& spindleSpeed, const DoubleParameterAccessor& feedRate) {
    MainRegimeInputs m;
    m.spindleDirection = AddSelect(main, spindleDirection);
    m.spindleSpeed = AddRefreshingInput(main, spindleSpeed);
    LockUnit(m.spindleSpeed, DoubleValue(kMinRegimeValue, KVUnits::RevolutionsPerMinute));
    m.feedRate = AddRefreshingInput(main, feedRate);
    m.feedRate->SetLabel(TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.FeedRate"));
    m.feedRate->SetHintText(TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.FeedRate.Hint"));
    LockUnit(m.feedRate, DoubleValue(kMinRegimeValue, KVUnits::MillimeterPerMinute));
    return m;
}

void AddCalculateButton(kvpf::NumericInputControl* input, CString& idMember, const wchar_t* id, const kvpf::Image& icon,
                        const wchar_t* toolTipKey, std::function<void()> calculate, std::function<void()> changed) {
    idMember = id;
    input->AddAdditionalButton(idMember, icon);
    const int index = input->FindAdditionalButton(idMember);
    SubscribeEvent(input->OnAdditionalButtonClick(index), std::move(calculate));
    SubscribeEvent(input->OnAdditionalButtonClick(index), std::move(changed));
    input->SetAdditionalButtonToolTip(index, TranslateKey(toolTipKey));
    input->SetAdditionalButtonText(index, TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcButton"));
}

}  // namespace Kavri::Cam::MW::UI

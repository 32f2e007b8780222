#include "ui/framework/RegimesPageControls.h"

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

void LockUnit(kvpf::NumericInputControl* input, const DoubleValue& min) {
    input->SetMin(min);
    input->SetUnitEditable(false);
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
    c.teethFeedRate = calc.AddNumericInput(teethFeedRate);
    c.teethFeedRate->SetMin(kMinRegimeValue);
    c.teethFeedRate->SetFakeUnit(TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.MillimetersPerTooth"));
    return c;
}

void AddCalculateButton(kvpf::NumericInputControl* input, CString& idMember, const wchar_t* id, const kvpf::Image& icon,
                        const wchar_t* toolTipKey, std::function<void()> calculate, std::function<void()> changed) {
    idMember = id;
    input->AddAdditionalButton(idMember, icon);
    const int index = input->FindAdditionalButton(idMember);
    SubscribeEvent(input->OnAdditionalButtonClick(index), std::move(calculate));
    SubscribeEvent(input->OnAdditionalButtonClick(index), std::move(changed));
    input->SetAdditionalButtonToolTip(index, TranslateKey(toolTipKey));
}

}  // namespace Kavri::Cam::MW::UI

#include "ui/milling/AllowanceLock.h"

#include "engine/framework/DefaultValueGetter.h"
#include "kavri/host/ParameterDescriptor.h"
#include "ui/framework/ApplyDefaultValue.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"

namespace Kavri::Cam::MW::UI::Milling {

AllowanceControls AddAllowanceInputs(Cam::UI::StrategyFormBuilder& offsets, const IntParameterAccessor& type,
                                     const DoubleParameterAccessor& global, const DoubleParameterAccessor& axial,
                                     const DoubleParameterAccessor& radial, const std::function<void()>& onChanged) {
    AllowanceControls c;
    c.type = offsets.AddSelect(type);
    c.type->OnIndexChanged() += [onChanged](int) { onChanged(); };
    const auto offsetInput = [&](const DoubleParameterAccessor& parameter) {
        kvpf::NumericInputControl* input = offsets.AddNumericInput(parameter);
        input->SetAllowVariable(true);
        input->OnValueChanged() += [onChanged](double) { onChanged(); };
        return input;
    };
    c.global = offsetInput(global);
    c.axial = offsetInput(axial);
    c.radial = offsetInput(radial);
    return c;
}

bool IsAllowanceFromSource(const IntParameterAccessor& type) { return type.GetIntValue().IsFromSource(); }

void SetAllowanceFromSource(bool fromSource, const AllowanceParameters& parameters, const AllowanceControls& controls,
                            DefaultValueGetter& getter) {
    kvpf::SuppressUserEventsScope quietGlobal(controls.global);
    kvpf::SuppressUserEventsScope quietAxial(controls.axial);
    kvpf::SuppressUserEventsScope quietRadial(controls.radial);

    IntValue type = parameters.type.GetIntValue();
    if (fromSource) {
        const VariantValue inherited = getter(parameters.type);
        if (inherited.IsValid() && !inherited.HoldsDouble()) type = inherited.AsIntValue();
    }
    type.SetFromSource(fromSource);
    parameters.type.SetBaseValue(type);
    if (controls.type) controls.type->SetEnabled(!fromSource);

    const ApplyDefaultValue apply{&fromSource, &getter};
    apply(parameters.global, controls.global);
    apply(parameters.axial, controls.axial);
    apply(parameters.radial, controls.radial);
    if (controls.lockButton)
        controls.lockButton->SetIcon(kvpf::Image::FromResourceIcon(fromSource ? kInheritedIcon : kNotInheritedIcon, 16));
}

void UpdateAllowanceTexts(const AllowanceParameters& parameters, const AllowanceControls& controls) {
    const bool inherited = IsAllowanceFromSource(parameters.type);
    const CString mark = CString(L" ") + TranslateKey(L"KavriCAM:parameters.Inherited");
    const CString hint = TranslateKey(inherited ? L"KavriCAM:MW.Parameters.GeometryBase.FixValueButton.Hint"
                                                : L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint");
    if (kvpf::SelectControl* select = controls.type) {
        const int index = select->GetIndex();
        const auto& descriptor = parameters.type.GetParameterDescriptor();
        const auto values = descriptor ? descriptor->GetEnumValues() : nullptr;
        if (index >= 0 && values && index < values->GetCount()) {
            CString text = values->GetAt(index).GetDisplayName();
            if (inherited) text += mark;
            select->SetItemText(select->GetItem(index).customId, text);
        }
        select->SetHintText(hint);
    }
    for (kvpf::NumericInputControl* input : {controls.global, controls.radial, controls.axial})
        ShowInheritedMark(input, inherited);
}

void ShowInheritedMark(kvpf::NumericInputControl* input, bool inherited) {
    if (!input) return;
    input->SetCustomStringValue(inherited ? CString(L" ") + TranslateKey(L"KavriCAM:parameters.Inherited") : CString());
    input->SetHintText(TranslateKey(inherited ? L"KavriCAM:MW.Parameters.GeometryBase.FixValueButton.Hint"
                                              : L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint"));
}

}  // namespace Kavri::Cam::MW::UI::Milling

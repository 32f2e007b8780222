#include "ui/milling/GeometryPageControls.h"

#include "engine/framework/DefaultValueGetter.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/GeneralMarkups.h"

namespace Kavri::Cam::MW::UI::Milling {

DoubleValue LengthDefault(DefaultValueGetter& getter, const BaseParameterAccessor& parameter) {
    return DoubleAnswer(getter, parameter).value_or(DoubleValue(0.0, KVUnits::Millimeter));
}

DoubleValue LevelDefault(DefaultValueGetter& getter,
                         AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& level) {
    DoubleValue value = LengthDefault(getter, level);
    const DoubleValue numeric = level->Numeric.GetValue();
    if (numeric.HasUnit() && value.HasUnit()) value.ConvertToUnit(numeric.GetUnit());
    return value;
}

std::shared_ptr<CompoundModelRefMarkup> AddLevelMarkup(CKvw32Doc& document, Cam::UI::StrategyFormBuilder&& builder,
                                                       AggregateAccessorList&& path,
                                                       CompoundModelRefMarkup::AccessorGetter accessor,
                                                       CompoundModelRefMarkup::DefaultValueGetter defaults,
                                                       const std::function<void()>& refresh) {
    auto markup = std::make_shared<CompoundModelRefMarkup>(document, false, std::move(accessor), std::move(defaults));
    markup->BuildUI(std::move(builder), std::move(path));
    for (kvpf::NumericInputControl* input : {markup->GetValueInput(), markup->GetTotalOffsetInput()}) {
        input->OnApplyChanges() += refresh;
        input->OnAdditionalButtonClick() += [refresh](int) { refresh(); };
    }
    markup->GetGeometrySelect()->OnObjectRemove() += [refresh](const std::vector<GenericObjectInfo>&) { refresh(); };
    return markup;
}

void ShowWhileLimitsFocused(const std::vector<std::shared_ptr<CompoundModelRefMarkup>>& limits,
                            const std::vector<kvpf::BaseControl*>& others, const std::function<void(bool)>& show) {
    for (const auto& markup : limits)
        for (kvpf::BaseControl* control : {static_cast<kvpf::BaseControl*>(markup->GetGeometrySelect()),
                                           static_cast<kvpf::BaseControl*>(markup->GetValueInput()),
                                           static_cast<kvpf::BaseControl*>(markup->GetTotalOffsetInput())})
            control->OnGotFocus() += [show] { show(true); };
    for (kvpf::BaseControl* control : others) control->OnGotFocus() += [show] { show(false); };
}

AllowanceGeometryControls AddAllowanceGeometry(Cam::UI::StrategyFormBuilder& offsets, Part* part,
                                               const IntParameterAccessor& allowanceType,
                                               std::function<void()> onPartButton, std::function<void()> onLockButton,
                                               const CString& name) {
    AllowanceGeometryControls c;
    c.select = AddAllowanceGeometrySelect(offsets, part, name);
    c.partButton = c.select->AddButton(L"PartBtn");
    c.partButton->OnClick() += std::move(onPartButton);
    c.lockButton = c.select->AddButton(L"LockBtn");
    c.lockButton->SetIcon(
        kvpf::Image::FromResourceIcon(IsAllowanceFromSource(allowanceType) ? kInheritedIcon : kNotInheritedIcon, 16));
    c.lockButton->OnClick() += std::move(onLockButton);
    return c;
}

}  // namespace Kavri::Cam::MW::UI::Milling

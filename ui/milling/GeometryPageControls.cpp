#include "ui/milling/GeometryPageControls.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DefaultValueGetter.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/DeferredActivation.h"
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
    c.partButton->SetText(TranslateKey(L"KavriCAM:MW.Buttons.Part"));
    c.partButton->OnClick() += std::move(onPartButton);
    c.lockButton = c.select->AddButton(L"LockBtn");
    c.lockButton->SetText(TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
    c.lockButton->SetIcon(
        kvpf::Image::FromResourceIcon(IsAllowanceFromSource(allowanceType) ? kInheritedIcon : kNotInheritedIcon, 16));
    c.lockButton->OnClick() += std::move(onLockButton);
    return c;
}

ElementsListControls AddElementsList(Cam::UI::BaseStrategyForm& form, Cam::UI::StrategyFormBuilder& geometry,
                                     const CollectionParameterAccessor& elements, std::function<void()> onRemove,
                                     std::function<void()> onCopyPart) {
    ElementsListControls c;
    c.list = geometry.AddObjectSelect(elements);
    c.list->SetLabelPosition(kObjectLabelAbove);
    c.list->SetMode(kObjectListMode);
    c.list->SetAllowUserRemove(true);
    c.list->OnObjectRemove() += [onRemove = std::move(onRemove)](const std::vector<GenericObjectInfo>&) { onRemove(); };
    c.reveal = std::make_shared<DeferredActivation>(form, *c.list);
    c.copyPartButton = AddCopyPartButton(*c.list);
    c.copyPartButton->OnClick() += std::move(onCopyPart);
    return c;
}

PartGeometryControls AddPartGeometrySelect(Cam::UI::StrategyFormBuilder& geometry, const BaseParameterAccessor& elements,
                                           std::function<void()> onInfo, const CString& name, bool withHint) {
    PartGeometryControls c;
    c.select = geometry.Add(kvpf::ObjectSelectControl::Create(name));
    c.select->SetLabel(DescriptorName(elements));
    if (withHint) c.select->SetHintText(DescriptorHint(elements));
    c.select->SetAllowUserClear(false);
    c.select->SetMode(kSingleObjectMode);
    c.infoButton = c.select->AddButton(CString());
    c.infoButton->SetText(TranslateKey(L"KavriCAM:MW.Buttons.PartGeometry"));
    c.infoButton->OnClick() += std::move(onInfo);
    return c;
}

void ShowAllowancePart(kvpf::ObjectSelectControl& select, Part* part) {
    if (part)
        select.SetSingleObject(part, false);
    else
        select.RemoveAll();
}

FrameBoxes BoxesOf(const Stock& stock, const MCS* mcs) {
    return {Algorithms::NABoxCalculator::Get(stock, ConverterFunctions::GetLcs(nullptr)),
            Algorithms::NABoxCalculator::Get(stock, ConverterFunctions::GetLcs(mcs))};
}

FrameBoxes BoxesOf(const std::vector<CamGeometryWrap>& geometries, const MCS* mcs) {
    return {ConverterFunctions::GetBoundBox(geometries, nullptr), ConverterFunctions::GetBoundBox(geometries, mcs)};
}

FrameBoxes BoxesOf(const std::vector<GenericObjectInfo>& objects, const MCS* mcs) {
    return {ConverterFunctions::GetBoundBox(objects, nullptr, nullptr), ConverterFunctions::GetBoundBox(objects, mcs, nullptr)};
}

std::shared_ptr<Manipulators::BiDirectedBoxManipDriver> MakeLimitsBox(Cam::UI::IManipulatorContext& context,
                                                                      CompoundModelRefMarkup& top,
                                                                      CompoundModelRefMarkup& bottom,
                                                                      const std::function<void(mnp3d::DragElem*)>& onDragged) {
    auto box = std::make_shared<Manipulators::BiDirectedBoxManipDriver>(top, bottom);
    box->UpdateManip(context);
    if (Manipulators::BiDirectedBoxManipulator* manip = box->GetManipulator()) {
        manip->OnTopEndAction3D() += onDragged;
        manip->OnBottomEndAction3D() += onDragged;
    }
    box->SetVisible(false);
    return box;
}

FrameBoxes ElementsOrStockBoxes(CollectionParameterAccessorT<ModelRefValue>& elements, CKvw32Doc& document,
                                const Stock* stock, const MCS* mcs) {
    if (elements.GetCount() > 0) return BoxesOf(ConverterFunctions::ConvertModelRefValues(elements, document), mcs);
    if (stock) return BoxesOf(*stock, mcs);
    return {};
}

void PlaceLevelMarkups(const std::vector<std::shared_ptr<CompoundModelRefMarkup>>& markups, const MCS* mcs, Part* part,
                       Stock* stock) {
    for (const auto& markup : markups) {
        markup->SetLCS(mcs);
        markup->SetPart(part);
        markup->SetStock(stock);
        markup->updateTotalOffset();
    }
}

}  // namespace Kavri::Cam::MW::UI::Milling

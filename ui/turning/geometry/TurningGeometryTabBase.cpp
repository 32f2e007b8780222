#include "ui/turning/geometry/TurningGeometryTabBase.h"

#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/Document.h"
#include "kavri/host/ParameterDescriptor.h"
#include "kavri/host/Text.h"
#include "ui/framework/ApplyDefaultValue.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"

namespace Kavri::Cam::MW::Turning {

namespace CF = ConverterFunctions;
using UI::TranslateKey;

namespace {

// The object types a limit of the machined zone is measured on.
constexpr int kLimitMarkupTypes[] = {107, 115, 166, 25, 24, 23, 70, 97};

}  // namespace

UI::Milling::PartButtonState TurningElementButtonState(int left, bool empty) {
    using namespace UI::Milling;
    if (empty) return {L"KavriCAM:MW.TriangeBased.Rough.ElementBtnEmpty.Hint", kEmptyIcon, true};
    if (left > 1) return {L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.ElementBtnMultiple.Hint", kSeveralKindsIcon, false};
    if (left == 0) return {L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint", kSeveralKindsIcon, false};
    return {L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint", kElementIcon, false};
}

void UpdateUseStockToggle(kvpf::ToggleControl* toggle, bool hasStock, const BoolParameterAccessor& useStock) {
    if (!toggle) return;
    toggle->SetEnabled(hasStock);
    if (!hasStock) toggle->SetChecked(false);
    const CString hint = hasStock ? UI::DescriptorHint(useStock) : TranslateKey(L"KavriCAM:RequiredStock");
    toggle->SetHintText(UI::StrategyFormBuilder::PrepareHint(hint));
}

void AddLimitMarkupFilters(CFilterOrSet& filters) {
    for (int type : kLimitMarkupTypes) filters.AddFilter(UI::MakeTypeFilter(type));
}

template <class S>
TurningGeometryTabBase<S>::TurningGeometryTabBase(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context)
    : Base(form, std::move(tabId), context) {}

template <class S>
TurningGeometryTabBase<S>::~TurningGeometryTabBase() = default;

template <class S>
Part* TurningGeometryTabBase<S>::GetPart() const {
    return DirectGeometryAccessor(&GetMachining().GetGeometrySet()).GetPart(true);
}

template <class S>
MCS* TurningGeometryTabBase<S>::GetMCS() const {
    return DirectGeometryAccessor(&GetMachining().GetGeometrySet()).GetMCS(true);
}

template <class S>
std::vector<CamGeometryWrap> TurningGeometryTabBase<S>::PartGeometries() const {
    Part* part = GetPart();
    if (!part) return {};
    return Traits::GeometriesFromPart(part, GetMCS());
}

// ------------------------------------------------------------ source geometry

template <class S>
void TurningGeometryTabBase<S>::WireSourceGeometry(bool modelThenDialog) {
    if (elementSelect) reveal_ = std::make_shared<UI::Milling::DeferredActivation>(*this->form_, *elementSelect);
    if (!sourceGeometrySelect) return;
    sourceGeometrySelect->OnIndexChanged() += [this, modelThenDialog](int) {
        OnSourceGeometryChanged();
        if (modelThenDialog)
            ModelThenDialogRefresh();
        else
            ModelRefresh();
    };
}

template <class S>
void TurningGeometryTabBase<S>::OnSourceGeometryChanged() {
    ParametersAccessor p = this->GetParametersAccessor();
    if (p.Geometry->SourceGeometry.GetValue() == kSourceUserDefined && reveal_) reveal_->PostShowAndActivate();
}

// ------------------------------------------------------- part-information dialog

template <class S>
void TurningGeometryTabBase<S>::WirePartButtons() {
    if (partButton) partButton->OnClick() += [this] { ShowAllowanceInfo(); };
    if (partElementsButton) partElementsButton->OnClick() += [this] { ShowPartElementsInfo(); };
    if (lockButton) lockButton->OnClick() += [this] { ToggleAllowanceLock(); };
    this->form_->OnSuspendCommandEvent() += [this] { ClosePartInfoDialog(); };
}

template <class S>
void TurningGeometryTabBase<S>::ShowAllowanceInfo() {
    if (partButton && partButton->IsLocked()) return;
    OpenPartInfoDialog(true);
}

template <class S>
void TurningGeometryTabBase<S>::ShowPartElementsInfo() {
    if (partElementsButton && partElementsButton->IsLocked()) return;
    OpenPartInfoDialog(false);
}

template <class S>
void TurningGeometryTabBase<S>::OpenPartInfoDialog(bool allowance) {
    Part* part = GetPart();
    if (!part) return;
    std::vector<GenericObjectInfo> records = CamGeometryWrap::ToObjectInfo(Traits::GeometriesFromPart(part, GetMCS()));
    ParametersAccessor p = this->GetParametersAccessor();
    // The dialog edits the exclusions through an accessor of its own, so an
    // edit made after this handler returned still reaches the machining.
    partInfoDialog.reset();
    partInfoDialog = std::make_shared<Cam::UI::PartInfoDialog>(part, p.Geometry->ExcludedGeometries, std::move(records));
    partInfoDialog->SetColumnCallback(Cam::UI::PartInfoDialog::kIncludeColumn,
                                      [this, allowance] { OnPartInfoColumnChanged(allowance); });
    partInfoDialog->Show();
    if (allowance) partInfoDialog->UseColumnInclude(p.Geometry->SourceGeometry.GetValue() != kSourceUserDefined);
}

template <class S>
void TurningGeometryTabBase<S>::OnPartInfoColumnChanged(bool allowance) {
    if (allowance)
        DialogRefresh();
    else
        UpdatePartButtons();
}

// ---------------------------------------------------------------- part buttons

template <class S>
UI::Milling::PartButtonState TurningGeometryTabBase<S>::AllowanceButtonState(const Part& part, bool empty) const {
    return UI::Milling::AllowancePartButtonState(part, empty);
}

template <class S>
UI::Milling::PartButtonState TurningGeometryTabBase<S>::ElementsButtonState(int left, bool empty) const {
    return TurningElementButtonState(left, empty);
}

template <class S>
void TurningGeometryTabBase<S>::UpdatePartButtons(bool refreshAfter) {
    Part* part = GetPart();
    std::vector<CamGeometryWrap> items = PartGeometries();
    const bool empty = items.empty();
    ParametersAccessor p = this->GetParametersAccessor();
    auto& g = *p.Geometry.Get();

    if (part) UI::Milling::ApplyPartButtonState(partButton, AllowanceButtonState(*part, empty));
    CF::ExcludeGeometryByID(items, SplitString(g.ExcludedGeometries.GetValue(), CString(L";")));
    UI::Milling::ApplyPartButtonState(partElementsButton, ElementsButtonState(static_cast<int>(items.size()), empty));

    if (sourceGeometrySelect) {
        CString hint = TranslateKey(L"KavriCAM:RequiredPart");
        if (part)
            if (const auto& d = g.SourceGeometry.GetParameterDescriptor(); d && d->GetEnumValues() && d->GetEnumValues()->GetCount() > 0)
                hint = d->GetEnumValues()->GetAt(0).GetDisplayName();
        sourceGeometrySelect->GetItemByCustomId(kSourcePart).SetEnabled(part != nullptr).SetHint(hint);
    }
    if (part && partGeometrySelect && g.SourceGeometry.GetValue() == kSourcePart) partGeometrySelect->SetSingleObject(part, false);
    if (refreshAfter) DialogRefresh();
}

// ------------------------------------------------------------------ the lock

template <class S>
bool TurningGeometryTabBase<S>::IsAllowanceFromModel() const {
    if (!lockable_) return false;
    ParametersAccessor p = this->GetParametersAccessor();
    return lockable_(p).GetValue().IsFromSource();
}

template <class S>
void TurningGeometryTabBase<S>::SetAllowanceFromModel(bool inherited) {
    if (!lockable_ || !lockableInput) return;
    kvpf::SuppressUserEventsScope quiet(lockableInput);
    typename Traits::DefaultGetter getter(GetMachining());
    ParametersAccessor p = this->GetParametersAccessor();
    UI::ApplyDefaultValue{&inherited, &getter}(lockable_(p), lockableInput);
    if (lockButton)
        lockButton->SetIcon(kvpf::Image::FromResourceIcon(inherited ? UI::kInheritedIcon : UI::kNotInheritedIcon, 16));
}

template <class S>
void TurningGeometryTabBase<S>::ToggleAllowanceLock() {
    SetAllowanceFromModel(!IsAllowanceFromModel());
    DialogRefresh();
}

template <class S>
void TurningGeometryTabBase<S>::UpdateInheritedMarks() {
    if (!lockableInput || !lockable_) return;
    const bool inherited = IsAllowanceFromModel();
    lockableInput->SetCustomStringValue(inherited ? CString(L" ") + TranslateKey(L"KavriCAM:parameters.Inherited") : CString());
    lockableInput->SetHintText(TranslateKey(inherited ? L"KavriCAM:MW.Parameters.GeometryBase.FixValueButton.Hint"
                                                      : L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint"));
}

template <class S>
void TurningGeometryTabBase<S>::UpdateUseStock(const BoolParameterAccessor& useStock) {
    const bool hasStock = DirectGeometryAccessor(&GetMachining().GetGeometrySet()).GetStock(true) != nullptr;
    UpdateUseStockToggle(useStockCheck, hasStock, useStock);
}

// ------------------------------------------------------------- limit markups

template <class S>
typename TurningGeometryTabBase<S>::Markup TurningGeometryTabBase<S>::AddLimitationMarkup(
    UI::StrategyFormBuilder& parent, const AggregateParameterAccessor& geometryGroup, const AggregateParameterAccessor& member,
    CompoundOf compound, bool diameter) {
    auto accessor = [this, compound]() -> CompoundModelRefParametersAccessor {
        ParametersAccessor p = this->GetParametersAccessor();
        return *compound(p).Get();
    };
    // A getter without a number for the limit (no part, no stock) keeps the
    // value the compound holds now.
    auto defaults = [this, compound]() -> DoubleValue {
        typename Traits::DefaultGetter getter(GetMachining());
        ParametersAccessor p = this->GetParametersAccessor();
        CompoundMember& limit = compound(p);
        const VariantValue value = getter(limit);
        if (value.IsValid() && value.HoldsDouble()) return value.AsDoubleValue();
        return limit->TotalOffsetMode.GetValue() ? limit->TotalOffset.GetValue() : limit->Numeric.GetValue();
    };
    auto markup = std::make_shared<UI::CompoundModelRefMarkup>(*this->context_->GetDocument(), diameter, std::move(accessor),
                                                                std::move(defaults));
    markup->BuildUI(parent.CreateSubBuilder({}), {&geometryGroup, &member});
    auto refresh = [this] { DialogRefresh(); };
    for (kvpf::NumericInputControl* input : {markup->GetValueInput(), markup->GetTotalOffsetInput()}) {
        input->OnApplyChanges() += refresh;
        // The value buttons (from the source, fixed) as well as the markup's swaps.
        input->OnAdditionalButtonClick() += [refresh](int) { refresh(); };
    }
    markup->GetGeometrySelect()->OnObjectRemove() += [refresh](const std::vector<GenericObjectInfo>&) { refresh(); };
    markups_.push_back(markup);
    if (diameter) radialMarkups_.push_back(markup);
    return markup;
}

template <class S>
void TurningGeometryTabBase<S>::SetManipulatorMarkups(Markup top, Markup bottom, Markup outer, Markup inner, bool ring) {
    top_ = std::move(top);
    bottom_ = std::move(bottom);
    outer_ = std::move(outer);
    inner_ = std::move(inner);
    ring_ = ring;
}

template <class S>
void TurningGeometryTabBase<S>::UpdateLimitationMarkups() {
    const DirectGeometryAccessor geometry(&GetMachining().GetGeometrySet());
    for (const Markup& markup : markups_) {
        markup->SetLCS(geometry.GetMCS(true));
        markup->SetPart(geometry.GetPart(true));
        markup->SetStock(geometry.GetStock(true));
        markup->updateTotalOffset();
    }
    if (limitationsManipDriver) limitationsManipDriver->update();
}

template <class S>
void TurningGeometryTabBase<S>::UpdateRadialLimitationMinimums() {
    const MCS* mcs = GetMCS();
    for (const Markup& markup : radialMarkups_) {
        kvpf::NumericInputControl* input = markup->GetValueInput();
        const DoubleValue fixed = markup->GetModel().GetFixedOffsetFromGeometry(mcs);
        const kvtypes::Unit* unit = input->GetUnit() ? input->GetUnit() : fixed.GetUnit();
        input->SetMin(-fixed.GetValueAs(unit), false);
    }
}

// ------------------------------------------------------------- manipulator

template <class S>
void TurningGeometryTabBase<S>::UpdateManips(UI::IManipulatorContext& context) {
    if (limitationsManipDriver) {
        limitationsManipDriver->UpdateManip(context);
        return;
    }
    if (!top_ || !bottom_ || !outer_ || !inner_) return;
    limitationsManipDriver =
        std::make_shared<Manipulators::BoundingHollowCylinderManipDriver>(*top_, *bottom_, *outer_, *inner_);
    limitationsManipDriver->UpdateManip(context);
    if (Manipulators::BoundingHollowCylinderManip* manip = limitationsManipDriver->GetManipulator()) {
        if (ring_) {
            manip->SetZeroThicknessByZAxisMode(true);
            limitationsManipDriver->SetRingParts(5);
        }
        auto dragEnd = [this](mnp3d::DragElem*) { OnManipDragEnd(); };
        manip->OnTopEndAction3D() += dragEnd;
        manip->OnBottomEndAction3D() += dragEnd;
        manip->OnExternalEndAction3D() += dragEnd;
        manip->OnInternalEndAction3D() += dragEnd;
    }
    limitationsManipDriver->SetVisible(false);
    limitationsManipDriver->UpdateManip(context);
}

template <class S>
void TurningGeometryTabBase<S>::OnManipDragEnd() {
    // The form may be left open over a machining whose strategy changed.
    if (dynamic_cast<S*>(GetMachining().GetStrategy())) DialogRefresh();
}

template <class S>
void TurningGeometryTabBase<S>::ShowManipulatorOnFocus(const std::vector<kvpf::BaseControl*>& controls) {
    for (kvpf::BaseControl* control : controls)
        if (control)
            control->OnGotFocus() += [this] {
                if (limitationsManipDriver) limitationsManipDriver->SetVisible(true);
            };
}

template <class S>
void TurningGeometryTabBase<S>::HideManipulatorOnFocus(const std::vector<kvpf::BaseControl*>& controls) {
    for (kvpf::BaseControl* control : controls)
        if (control)
            control->OnGotFocus() += [this] {
                if (limitationsManipDriver) limitationsManipDriver->SetVisible(false);
            };
}

template <class S>
bool TurningGeometryTabBase<S>::IsLimitMarkupSelect(kvpf::ObjectSelectControl* active) const {
    for (const Markup& markup : markups_)
        if (active && active == markup->GetGeometrySelect()) return true;
    return false;
}

// ------------------------------------------------------------ header change

template <class S>
void TurningGeometryTabBase<S>::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (index != 0 && limitationsManipDriver) limitationsManipDriver->SetVisible(false);
    if (index == -1 || !sourceGeometrySelect) return;
    kvpf::SuppressUserEventsScope quiet(sourceGeometrySelect);
    UpdateRadialLimitationMinimums();
    Part* part = GetPart();
    SetAllowanceFromModel(part && IsAllowanceFromModel());
    if (!part) {
        ParametersAccessor p = this->GetParametersAccessor();
        if (p.Geometry->SourceGeometry.GetValue() == kSourcePart) {
            sourceGeometrySelect->SetIndexByCustomId(kSourceUserDefined);
            p.Geometry->SourceGeometry.SetValue(kSourceUserDefined);
        }
    }
    this->context_->NotifyValueChanged();
    this->UpdateDialog();
}

template class TurningGeometryTabBase<CutOffStrategy>;
template class TurningGeometryTabBase<FaceStrategy>;
template class TurningGeometryTabBase<GrooveStrategy>;
template class TurningGeometryTabBase<ProfileStrategy>;
template class TurningGeometryTabBase<RoughStrategy>;

}  // namespace Kavri::Cam::MW::Turning

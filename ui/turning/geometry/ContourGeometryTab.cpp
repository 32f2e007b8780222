#include "ui/turning/geometry/ContourGeometryTab.h"

#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/Document.h"
#include "kavri/host/ParameterDescriptor.h"
#include "kavri/host/Text.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/turning/profile/ProfileGeometryTab.h"
#include "ui/turning/rough/RoughGeometryTab.h"

#include <algorithm>

namespace Kavri::Cam::MW::Turning {

namespace CF = ConverterFunctions;
using UI::StrategyFormBuilder;
using UI::TranslateKey;

namespace {

// What the part-information dialog's include column calls back on.
constexpr auto kIncludeColumn = Cam::UI::PartInfoDialog::kIncludeColumn;

}  // namespace

template <class S>
ContourGeometryTab<S>::ContourGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context)
    : Base(form, std::move(tabId), context) {}

template <class S>
ContourGeometryTab<S>::~ContourGeometryTab() = default;

template <class S>
Stock* ContourGeometryTab<S>::GetStock() const {
    return DirectGeometryAccessor(&this->GetMachining().GetGeometrySet()).GetStock(true);
}

template <class S>
UI::Milling::AllowanceParameters ContourGeometryTab<S>::AllowanceOf(ParametersAccessor& p) const {
    auto& g = *p.Geometry.Get();
    return {g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset};
}

template <class S>
UI::Milling::AllowanceControls ContourGeometryTab<S>::AllowanceControlsOf() const {
    return {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput, this->lockButton};
}

// ---------------------------------------------------------------- building

template <class S>
void ContourGeometryTab<S>::BuildUI(StrategyFormBuilder&& builder) {
    ParametersAccessor p = this->GetParametersAccessor();
    auto& g = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});
    const auto dialogRefresh = [this] { this->DialogRefresh(); };
    const auto modelRefresh = [this] { this->ModelRefresh(); };
    const auto modelThenDialog = [this] { this->ModelThenDialogRefresh(); };

    // What the passes follow.
    kvpf::ExpanderControl* geometryExpander = UI::AddTitledExpander(page, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
    StrategyFormBuilder geometry = page.CreateSubBuilder({}, geometryExpander);
    {
        auto regenerate = geometry.WithRegenerateAfterChangesOn(Policy::kSourceRegenerates);
        this->sourceGeometrySelect = geometry.AddSelect(g.SourceGeometry);
    }
    this->elementSelect = geometry.AddObjectSelect(g.Elements);
    this->elementSelect->SetLabelPosition(UI::kObjectLabelAbove);
    this->elementSelect->SetMode(UI::kObjectListMode);
    this->elementSelect->SetAllowUserRemove(true);
    this->elementSelect->OnObjectRemove() += [modelRefresh](const std::vector<GenericObjectInfo>&) { modelRefresh(); };
    this->WireSourceGeometry(false);

    copyButton = UI::AddCopyPartButton(*this->elementSelect);
    copyButton->OnClick() += [this] {
        if (Part* part = this->GetPart()) CopyPartGeometry(*part);
    };

    this->partGeometrySelect = geometry.Add(kvpf::ObjectSelectControl::Create(L"!SourcePart"));
    if (const auto& elements = g.Elements.GetParameterDescriptor()) this->partGeometrySelect->SetLabel(elements->GetName());
    this->partGeometrySelect->SetHintText(TranslateKey(L"KavriCAM:MW.Turning.RoughGeometry.Elements.Hint"));
    this->partGeometrySelect->SetAllowUserClear(false);
    this->partGeometrySelect->SetMode(UI::kSingleObjectMode);
    this->partElementsButton = this->partGeometrySelect->AddButton(CString());
    this->partElementsButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.PartGeometry"));
    this->partElementsButton->OnClick() += [this] { ShowElementsDialog(); };

    // The machined area.
    kvpf::ExpanderControl* areaExpander = UI::AddTitledExpander(page, Policy::kAreaExpanderName, L"KavriCAM:MW.GeometryTab.Area");
    StrategyFormBuilder area = page.CreateSubBuilder({}, areaExpander);
    const auto frame = [&area](const wchar_t* name, const CString& key) {
        kvpf::FrameControl* made = UI::AddFrame(area, name);
        made->SetHeaderText(TranslateKey(key));
        made->SetHintText(TranslateKey(key + L".Hint"));
        return made;
    };
    using Member = typename Base::CompoundMember;
    axialFrame = frame(L"AxialLimitationsFrame", L"KavriCAM:MW.Turning.RoughStrategy.AxialLimitationsFrame");
    {
        StrategyFormBuilder axial = area.CreateSubBuilder({}, axialFrame);
        firstAxial = this->AddLimitationMarkup(axial, p.Geometry, g.FirstAxialLimitation,
                                               [](ParametersAccessor& a) -> Member& { return a.Geometry->FirstAxialLimitation; }, false);
        secondAxial = this->AddLimitationMarkup(
            axial, p.Geometry, g.SecondAxialLimitation,
            [](ParametersAccessor& a) -> Member& { return a.Geometry->SecondAxialLimitation; }, false);
    }
    radialFrame = frame(L"RadialLimitationsFrame", L"KavriCAM:MW.Turning.RoughStrategy.RadialLimitationsFrame");
    {
        StrategyFormBuilder radial = area.CreateSubBuilder({}, radialFrame);
        firstRadial = this->AddLimitationMarkup(
            radial, p.Geometry, g.FirstRadialLimitation,
            [](ParametersAccessor& a) -> Member& { return a.Geometry->FirstRadialLimitation; }, true);
        secondRadial = this->AddLimitationMarkup(
            radial, p.Geometry, g.SecondRadialLimitation,
            [](ParametersAccessor& a) -> Member& { return a.Geometry->SecondRadialLimitation; }, true);
    }
    this->SetManipulatorMarkups(firstAxial, secondAxial, firstRadial, secondRadial, false);

    cuttingSideSelect = area.AddSelect(g.CuttingSide);
    cuttingSideSelect->OnIndexChanged() += [modelThenDialog](int) { modelThenDialog(); };
    if constexpr (Policy::kLimitsOffsetInArea) {
        auto regenerate = area.WithRegenerateAfterChangesOn(true);
        limitsOffsetInput = area.AddNumericInput(g.LimitsOffset);
        limitsOffsetInput->SetAllowVariable(true);
        limitsOffsetInput->OnValueChanged() += [dialogRefresh](double) { dialogRefresh(); };
    }

    // The allowance left on the part.
    kvpf::ExpanderControl* offsetExpander = UI::AddTitledExpander(page, L"!OffsetExpander", L"KavriCAM:MW.GeometryTab.FrameOffsets");
    StrategyFormBuilder offsets = page.CreateSubBuilder({}, offsetExpander);
    this->allowanceGeometrySelect = UI::AddAllowanceGeometrySelect(offsets, this->GetPart());
    this->partButton = this->allowanceGeometrySelect->AddButton(L"PartBtn");
    this->partButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Part"));
    this->partButton->OnClick() += [this] { ShowPartDialog(); };
    this->form_->OnSuspendCommandEvent() += [this] { this->ClosePartInfoDialog(); };
    this->lockButton = this->allowanceGeometrySelect->AddButton(L"LockBtn");
    this->lockButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
    this->lockButton->OnClick() += [this] { OnLockButtonClick(); };

    const UI::Milling::AllowanceControls allowance = UI::Milling::AddAllowanceInputs(
        offsets, g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset, [modelRefresh] { modelRefresh(); });
    partAllowanceSelect = allowance.type;
    globalOffsetInput = allowance.global;
    axialOffsetInput = allowance.axial;
    radialOffsetInput = allowance.radial;
    SetAllowanceInherited(UI::Milling::IsAllowanceFromSource(g.PartAllowance));

    // Options.
    kvpf::ExpanderControl* optionsExpander = UI::AddTitledExpander(page, L"!OptionsExpander", L"KavriCAM:MW.GeometryTab.Options");
    StrategyFormBuilder options = page.CreateSubBuilder({}, optionsExpander);
    if constexpr (Policy::kUseStock) {
        {
            auto regenerate = options.WithRegenerateAfterChangesOn(true);
            this->useStockCheck = options.AddCheckBox(g.UseStock);
        }
        this->useStockCheck->OnCheckedChanged() += [modelThenDialog](bool) { modelThenDialog(); };
        limitsOffsetInput = options.AddNumericInput(g.LimitsOffset);
        limitsOffsetInput->SetAllowVariable(true);
        limitsOffsetInput->OnValueChanged() += [dialogRefresh](double) { dialogRefresh(); };
    }
    holderClearanceCheck = options.AddCheckBox(g.UseHolderClearance);
    holderClearanceCheck->OnCheckedChanged() += [modelRefresh](bool) { modelRefresh(); };
    holderClearanceInput = options.AddNumericInput(g.HolderClearance);
    holderClearanceInput->SetAllowVariable(true);
    holderClearanceInput->SetMin(0.0, false);
    fixtureToggle = std::make_shared<FixtureToggleControl<S>>(g.UseFixture, options, this->context_, this);
    safeGapInput = options.AddNumericInput(g.SafeGap);
    safeGapInput->SetAllowVariable(true);
    safeGapInput->OnValueChanged() += [dialogRefresh](double) { dialogRefresh(); };
    safeGapInput->SetMin(0.0, false);
    geometryQualitySelect = options.AddSelect(g.GeometryQuality);

    // The cylinder shows while a limit is being edited.
    std::vector<kvpf::BaseControl*> limitControls;
    for (const Markup& markup : {firstAxial, secondAxial, firstRadial, secondRadial})
        limitControls.insert(limitControls.end(),
                             {markup->GetGeometrySelect(), markup->GetValueInput(), markup->GetTotalOffsetInput()});
    this->ShowManipulatorOnFocus(limitControls);
    std::vector<kvpf::BaseControl*> others{this->sourceGeometrySelect, this->useStockCheck, limitsOffsetInput,
                                           geometryQualitySelect,      partAllowanceSelect,  globalOffsetInput,
                                           axialOffsetInput,           radialOffsetInput,    holderClearanceCheck,
                                           holderClearanceInput,       cuttingSideSelect,    fixtureToggle->GetCheckBox(),
                                           safeGapInput};
    if constexpr (Policy::kElementListsHideManipulator) {
        others.push_back(this->partGeometrySelect);
        others.push_back(this->elementSelect);
    }
    this->HideManipulatorOnFocus(others);
}

// ---------------------------------------------------------------- refresh

template <class S>
void ContourGeometryTab<S>::UpdateDialog() {
    // Without a part the exclusions are kept: they name the part's
    // geometries and hold again once the part is back.
    if (RemoveDuplicateElements()) this->DialogRefresh();
    UpdateControlsVisibility();
    this->UpdateLimitationMarkups();
    if constexpr (Policy::kUseStock) {
        ParametersAccessor p = this->GetParametersAccessor();
        this->UpdateUseStock(p.Geometry->UseStock);
    }
    UpdatePartButtons();
    ParametersAccessor p = this->GetParametersAccessor();
    UI::Milling::UpdateAllowanceTexts(AllowanceOf(p), AllowanceControlsOf());
}

template <class S>
bool ContourGeometryTab<S>::RemoveDuplicateElements() {
    CKvw32Doc* document = this->context_->GetDocument();
    if (!document) return false;
    ParametersAccessor p = this->GetParametersAccessor();
    auto& elements = p.Geometry->Elements;
    std::vector<UI::Milling::ElementIdentity> identities;
    std::vector<bool> unresolved;
    for (int i = 0; i < elements.GetCount(); ++i) {
        const BaseValue* item = elements.GetAt(i);
        const ModelRefValue* reference = item ? item->AsModelRef() : nullptr;
        unresolved.push_back(!reference || !reference->GetValue(*document).object);
        identities.push_back(reference ? UI::Milling::IdentifyElement(*reference, *document) : UI::Milling::ElementIdentity{});
    }
    std::vector<int> dropped = UI::Milling::FindRepeatedElements(identities);
    for (int i = 0; i < static_cast<int>(unresolved.size()); ++i)
        if (unresolved[i]) dropped.push_back(i);
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) elements.RemoveAt(*it);
    return !dropped.empty();
}

template <class S>
void ContourGeometryTab<S>::UpdateControlsVisibility() {
    Part* part = this->GetPart();
    ParametersAccessor p = this->GetParametersAccessor();
    auto& g = *p.Geometry.Get();
    typename Traits::Checker checker(this->GetMachining());
    const bool fromSource = UI::Milling::IsAllowanceFromSource(g.PartAllowance);

    if (part) this->allowanceGeometrySelect->SetSingleObject(part, false);
    this->allowanceGeometrySelect->SetVisible(part != nullptr);
    this->lockButton->SetVisible(part != nullptr);
    this->partButton->SetVisible(part != nullptr && fromSource);

    const bool fromPart = g.SourceGeometry.GetValue() == kSourcePart;
    this->partGeometrySelect->SetVisible(fromPart);
    this->partElementsButton->SetVisible(fromPart);
    this->elementSelect->SetVisible(!fromPart);

    const auto showIfUsed = [&checker](kvpf::BaseControl* control, const BaseParameterAccessor& parameter) {
        if (control) control->SetVisible(checker(parameter));
    };
    showIfUsed(partAllowanceSelect, g.PartAllowance);
    showIfUsed(limitsOffsetInput, g.LimitsOffset);
    showIfUsed(globalOffsetInput, g.GlobalOffset);
    showIfUsed(radialOffsetInput, g.RadialOffset);
    showIfUsed(axialOffsetInput, g.AxialOffset);
    showIfUsed(holderClearanceInput, g.HolderClearance);
    showIfUsed(safeGapInput, g.SafeGap);
    if constexpr (Policy::kUseStock) showIfUsed(this->useStockCheck, g.UseStock);
}

template <class S>
void ContourGeometryTab<S>::UpdatePartButtons() {
    Part* part = this->GetPart();
    std::vector<CamGeometryWrap> items = part ? Traits::GeometriesFromPart(part, this->GetMCS()) : std::vector<CamGeometryWrap>{};
    const bool empty = items.empty();
    ParametersAccessor p = this->GetParametersAccessor();
    auto& g = *p.Geometry.Get();

    if (part) {
        using namespace UI::Milling;
        PartButtonState state{L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobal.Hint", kAllowanceGlobalIcon, false};
        if (empty)
            state = {L"KavriCAM:MW.Parameters.GeometryBase.PartEmpty.Hint", kEmptyIcon, true};
        else if (HasLocalAllowances(*part))
            state = {L"KavriCAM:MW.Parameters.GeometryBase.AllowanceLocal.Hint", kSeveralKindsIcon, false};
        ApplyPartButtonState(this->partButton, state);
    }
    CF::ExcludeGeometryByID(items, SplitString(g.ExcludedGeometries.GetValue(), CString(L";")));
    UI::Milling::PartButtonState elements = TurningElementButtonState(static_cast<int>(items.size()), empty);
    if (!empty && items.empty()) elements.icon = Policy::kAllExcludedIcon;
    UI::Milling::ApplyPartButtonState(this->partElementsButton, elements);

    CString hint = TranslateKey(L"KavriCAM:RequiredPart");
    if (part)
        if (const auto& d = g.SourceGeometry.GetParameterDescriptor(); d && d->GetEnumValues() && d->GetEnumValues()->GetCount() > 0)
            hint = d->GetEnumValues()->GetAt(0).GetDisplayName();
    this->sourceGeometrySelect->GetItemByCustomId(kSourcePart).SetEnabled(part != nullptr).SetHint(hint);
    if (part && g.SourceGeometry.GetValue() == kSourcePart) this->partGeometrySelect->SetSingleObject(part, false);
}

// ---------------------------------------------------------------- allowance

template <class S>
void ContourGeometryTab<S>::SetAllowanceInherited(bool inherit) {
    typename Traits::DefaultGetter getter(this->GetMachining());
    ParametersAccessor p = this->GetParametersAccessor();
    UI::Milling::SetAllowanceFromSource(inherit, AllowanceOf(p), AllowanceControlsOf(), getter);
}

template <class S>
void ContourGeometryTab<S>::OnLockButtonClick() {
    ParametersAccessor p = this->GetParametersAccessor();
    SetAllowanceInherited(!UI::Milling::IsAllowanceFromSource(p.Geometry->PartAllowance));
    this->DialogRefresh();
}

// ---------------------------------------------------------------- part dialog

template <class S>
std::shared_ptr<Cam::UI::PartInfoDialog> ContourGeometryTab<S>::OpenPartDialog() {
    Part* part = this->GetPart();
    if (!part) return nullptr;
    std::vector<GenericObjectInfo> records = CamGeometryWrap::ToObjectInfo(Traits::GeometriesFromPart(part, this->GetMCS()));
    ParametersAccessor p = this->GetParametersAccessor();
    // The dialog edits the exclusions through an accessor of its own.
    this->partInfoDialog.reset();
    this->partInfoDialog = std::make_shared<Cam::UI::PartInfoDialog>(part, p.Geometry->ExcludedGeometries, std::move(records));
    return this->partInfoDialog;
}

template <class S>
void ContourGeometryTab<S>::ShowPartDialog() {
    if (this->partButton->IsLocked()) return;
    if (auto dialog = OpenPartDialog()) {
        dialog->Show();
        ParametersAccessor p = this->GetParametersAccessor();
        dialog->UseColumnInclude(p.Geometry->SourceGeometry.GetValue() != kSourceUserDefined);
    }
}

template <class S>
void ContourGeometryTab<S>::ShowElementsDialog() {
    if (this->partElementsButton->IsLocked()) return;
    if (auto dialog = OpenPartDialog()) {
        dialog->SetColumnCallback(kIncludeColumn, [this] {
            if constexpr (Policy::kColumnRefreshesDialog) this->DialogRefresh();
            UpdatePartButtons();
        });
        dialog->Show();
    }
}

// ---------------------------------------------------------------- elements

template <class S>
void ContourGeometryTab<S>::CopyPartGeometry(Part& part) {
    ParametersAccessor p = this->GetParametersAccessor();
    UI::Milling::AppendGeometries(p.Geometry->Elements,
                                  Traits::GeometriesFromPart(&part, Policy::kCopyInMachineFrame ? this->GetMCS() : nullptr));
    RemoveDuplicateElements();
    this->DialogRefresh();
}

// ---------------------------------------------------------------- picks

template <class S>
void ContourGeometryTab<S>::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active) return;
    if (active == this->elementSelect && this->elementSelect->IsVisible()) {
        const LCSystem& lcs = CF::GetLcs(this->GetMCS());
        if constexpr (Policy::kBodyFiltersFirst) {
            filters.AddFilter(filters.Combine({filters.MakeBaseFilter(GR_Body), std::make_shared<Pemlo::FlatBodyRepFilter>(lcs, 1)}));
            filters.AddFilter(filters.Combine({filters.MakeBaseFilter(GR_Body), std::make_shared<Pemlo::SolidBodyRepFilter>()}));
        } else {
            filters.Clear();
        }
        filters.AddFilter(UI::MakeTypeFilter(GR_Picture336));
        filters.AddFilter(UI::MakeTypeFilter(GR_Picture117));
        filters.AddFilter(std::make_shared<Pemlo::PlaneProfile3DWithNormalCheckFilter>(lcs, 1));
        filters.AddFilter(UI::MakeTypeFilter(GR_Workplane));
        filters.AddFilter(std::make_shared<Pemlo::PlanePathWithNormalCheckFilter>(lcs, 1, 1));
        filters.AddFilter(std::make_shared<Pemlo::EdgeOnProfileOrPathFilter>(
            std::make_shared<Pemlo::PlanePathWithNormalCheckFilter>(lcs, 1, 1)));
        filters.AddFilter(std::make_shared<Pemlo::EdgeOnProfileOrPathFilter>(
            std::make_shared<Pemlo::PlaneProfile3DWithNormalCheckFilter>(lcs, 1)));
    } else if (this->IsLimitMarkupSelect(active)) {
        AddLimitMarkupFilters(filters);
    }
}

// ---------------------------------------------------------------- page change

template <class S>
void ContourGeometryTab<S>::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (index != 0 && this->limitationsManipDriver) this->limitationsManipDriver->SetVisible(false);
    if (index == -1 || !this->sourceGeometrySelect) return;
    if (index == 0 && fixtureToggle) fixtureToggle->Update(true);
    kvpf::SuppressUserEventsScope quiet(this->sourceGeometrySelect);
    this->UpdateRadialLimitationMinimums();
    Part* part = this->GetPart();
    {
        ParametersAccessor p = this->GetParametersAccessor();
        SetAllowanceInherited(part && UI::Milling::IsAllowanceFromSource(p.Geometry->PartAllowance));
    }
    if (!part) {
        ParametersAccessor p = this->GetParametersAccessor();
        if (p.Geometry->SourceGeometry.GetValue() == kSourcePart) {
            this->sourceGeometrySelect->SetIndexByCustomId(kSourceUserDefined);
            p.Geometry->SourceGeometry.SetValue(kSourceUserDefined);
        }
    }
    if (copyButton) copyButton->SetEnabled(part != nullptr);
    if constexpr (Policy::kNotifyOnPageChange) this->context_->NotifyValueChanged();
    UpdateDialog();
}

template class ContourGeometryTab<ProfileStrategy>;
template class ContourGeometryTab<RoughStrategy>;

}  // namespace Kavri::Cam::MW::Turning

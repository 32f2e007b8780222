// The face geometry page: its controls, what each of their events does, the
// part-information dialog, the refresh, the pick filters, the plane handle
// and the page change.

#include "ui/wireframe/face/FaceGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/wireframe/FaceChecker.h"
#include "engine/strategies/wireframe/FaceDefaultGetter.h"
#include "engine/strategies/wireframe/FaceEnums.h"
#include "engine/strategies/wireframe/FaceStrategyAux.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/GeometryOptions.h"
#include "ui/milling/GeometryPageControls.h"
#include "ui/milling/PartButtonStates.h"

#include <algorithm>

namespace Kavri::Cam::MW::Wireframe {

namespace CF = ConverterFunctions;
using UI::StrategyFormBuilder;
using UI::TranslateKey;

namespace {

constexpr int kStock = static_cast<int>(FaceSourceGeometry::Stock);
constexpr int kPictureType = 336;
constexpr int kDefaultLabelPosition = 0;

// What a refresh works with, taken afresh from the machining.
struct FaceModel : UI::Milling::GeometryPageModel<FaceParametersAccessor, FaceGeometryParametersAccessor> {
    using GeometryPageModel::GeometryPageModel;

    int Source() { return geometry.SourceGeometry.GetValue(); }
};

// The part's faced geometries in the coordinate system, less the excluded ones.
std::vector<GenericObjectInfo> RemainingPartObjects(FaceModel& m, const MCS* mcs) {
    std::vector<GenericObjectInfo> objects = CamGeometryWrap::ToObjectInfo(FaceStrategyAux::GetGeometriesFromPart(m.part, const_cast<MCS*>(mcs)));
    CF::ExcludeGeometryByID(objects, UI::Milling::ExcludedIds(m.geometry));
    return objects;
}

CString EnumName(const IntParameterAccessor& parameter, int value) {
    if (const auto& d = parameter.GetParameterDescriptor(); d && d->GetEnumValues())
        if (const EnumDescriptor* entry = d->GetEnumValues()->FindByValue(value)) return entry->GetDisplayName();
    return CString();
}

}  // namespace

FaceGeometryTab::FaceGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context)
    : Base(form, std::move(tabId), context) {}

FaceGeometryTab::~FaceGeometryTab() = default;

// ---------------------------------------------------------------- building

void FaceGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    FaceParametersAccessor p = GetParametersAccessor();
    FaceGeometryParametersAccessor& group = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});
    BuildGeometryGroup(page, p);
    BuildLimitsGroup(page, group);
    BuildOffsetGroup(page, group);
    BuildOptionsGroup(page, group);
}

void FaceGeometryTab::BuildGeometryGroup(StrategyFormBuilder& page, FaceParametersAccessor& p) {
    FaceGeometryParametersAccessor& group = *p.Geometry.Get();
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
    StrategyFormBuilder geometry = page.CreateSubBuilder({}, expander);

    sourceGeometrySelect = geometry.AddSelect(group.SourceGeometry);
    sourceGeometrySelect->OnIndexChanged() += [this](int) { OnSourceGeometryChanged(); };

    elementsList = geometry.AddObjectSelect(group.Elements);
    elementsList->SetLabelPosition(kDefaultLabelPosition);
    elementsList->SetMode(UI::kObjectListMode);
    elementsList->SetAllowUserRemove(true);
    elementsList->OnObjectRemove() += [this](const std::vector<GenericObjectInfo>&) { UpdateDialogOrModel(true); };
    elementsReveal_ = std::make_shared<UI::Milling::DeferredActivation>(*form_, *elementsList);

    copyPartGeometryButton = UI::AddCopyPartButton(*elementsList);
    copyPartGeometryButton->OnClick() += [this] {
        if (Part* part = DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetPart(true))
            CopyPartGeometry(part);
    };

    const UI::Milling::PartGeometryControls part = UI::Milling::AddPartGeometrySelect(
        geometry, group.Elements, [this] { ShowPartInfoDialog(partGeometryButton, false); });
    partGeometrySelect = part.select;
    partGeometryButton = part.infoButton;

    UI::CompoundModelRefMarkup::AccessorGetter accessor = [this] {
        FaceParametersAccessor current = GetParametersAccessor();
        return *current.Geometry->DrivingPlane.Get();
    };
    // The strategy's level in the unit the plane's offset is kept in.
    UI::CompoundModelRefMarkup::DefaultValueGetter defaults = [this] {
        FaceParametersAccessor current = GetParametersAccessor();
        WireframeFaceDefaultGetter getter(*context_->GetMachining());
        return UI::Milling::LevelDefault(getter, current.Geometry->DrivingPlane);
    };
    drivingPlaneMarkup =
        UI::Milling::AddLevelMarkup(*context_->GetDocument(), geometry.CreateSubBuilder({}), {&p.Geometry, &group.DrivingPlane},
                                    std::move(accessor), std::move(defaults), [this] { UpdateDialogOrModel(false); });
    SetMarkInSceneGroup({drivingPlaneMarkup->GetGeometrySelect()});
}

void FaceGeometryTab::BuildLimitsGroup(StrategyFormBuilder& page, FaceGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!LimitsGroup", L"KavriCAM:MW.Parameters.Limits");
    StrategyFormBuilder limits = page.CreateSubBuilder({}, expander);
    toolLocationSelect = limits.AddSelect(group.ToolLocation);
    toolLocationSelect->OnIndexChanged() += [this](int) { UpdateDialogOrModel(true); };
    shapeBorderSelect = limits.AddSelect(group.ShapeBorder);
    borderExpansionInput = limits.AddNumericInput(group.BorderExpansion);
    borderExpansionInput->SetAllowVariable(true);
    borderExpansionInput->SetFakeUnit(L"%");
}

void FaceGeometryTab::BuildOffsetGroup(StrategyFormBuilder& page, FaceGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!OffsetExpander", L"KavriCAM:MW.GeometryTab.FrameOffsets");
    StrategyFormBuilder offsets = page.CreateSubBuilder({}, expander);

    allowanceGeometrySelect = UI::AddAllowanceGeometrySelect(
        offsets, DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetPart(true));
    partButton = allowanceGeometrySelect->AddButton(L"PartBtn");
    partButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Part"));
    partButton->OnClick() += [this] { ShowPartInfoDialog(partButton, true); };
    form_->OnSuspendCommandEvent() += [this] { ClosePartInfoDialog(); };

    globalOffsetInput = offsets.AddNumericInput(group.GlobalOffset, [this] {
        WireframeFaceDefaultGetter getter(*context_->GetMachining());
        return UI::Milling::LengthDefault(getter, GetParametersAccessor().Geometry->GlobalOffset);
    });
    globalOffsetInput->SetAllowVariable(true);
    globalOffsetInput->OnValueChanged() += [this](double) { UpdateDialogOrModel(true); };
}

void FaceGeometryTab::BuildOptionsGroup(StrategyFormBuilder& page, FaceGeometryParametersAccessor& group) {
    UI::Milling::BuildStockOptionsGroup<FaceStrategy, WireframeFaceDefaultGetter>(*this, page, group);
}

// ---------------------------------------------------------------- handlers

void FaceGeometryTab::OnSourceGeometryChanged() {
    if (GetParametersAccessor().Geometry->SourceGeometry.GetValue() == UI::ChoiceOf(FaceSourceGeometry::UserDefined)) elementsReveal_->PostShowAndActivate();
    UpdateDialogOrModel(false);
}

void FaceGeometryTab::CopyPartGeometry(Part* part) {
    {
        FaceParametersAccessor p = GetParametersAccessor();
        std::vector<CamGeometryWrap> geometries = FaceStrategyAux::GetGeometriesFromPart(part, nullptr);
        std::erase_if(geometries, [](const CamGeometryWrap& geometry) {
            const CKVObject* object = geometry.GetInfo().object;
            return object && object->GetGroupType() == kPictureType;
        });
        UI::Milling::AppendGeometries(p.Geometry->Elements, geometries);
    }
    RemoveDuplicateElements();
    UpdateDialogOrModel(false);
}

void FaceGeometryTab::RemoveDuplicateElements() {
    FaceParametersAccessor p = GetParametersAccessor();
    if (UI::Milling::RemoveDuplicateElements(p.Geometry->Elements, *context_->GetDocument())) UpdateDialogOrModel(false);
}

// A locked button, or a machining without a part, opens nothing. The dialog
// keeps its own copy of the ExcludedGeometries accessor, so its edits land in
// the machining long after this handler returned.
void FaceGeometryTab::ShowPartInfoDialog(kvpf::ButtonControl* button, bool offerInclude) {
    if (button->IsLocked()) return;
    FaceModel m(*context_->GetMachining());
    if (!m.part) return;
    std::vector<GenericObjectInfo> infos = CamGeometryWrap::ToObjectInfo(FaceStrategyAux::GetGeometriesFromPart(m.part, m.mcs));
    partInfoDialog = std::make_shared<Cam::UI::PartInfoDialog>(m.part, m.geometry.ExcludedGeometries, std::move(infos));
    partInfoDialog->SetColumnCallback(Cam::UI::PartInfoDialog::kIncludeColumn, [this] {
        UpdateDialogOrModel(false);
        UpdateGougeCollisionState();
    });
    partInfoDialog->Show();
    if (offerInclude) partInfoDialog->UseColumnInclude(m.Source() != UI::ChoiceOf(FaceSourceGeometry::UserDefined));
}

void FaceGeometryTab::ClosePartInfoDialog() { partInfoDialog.reset(); }

// ---------------------------------------------------------------- refresh

// ExcludedGeometries is kept without a part: a part missing for a moment
// must not cost the user's exclusions, and ids of no geometry match nothing.
void FaceGeometryTab::UpdateDialog() {
    if (!sourceGeometrySelect) return;
    RemoveDuplicateElements();
    // The list was loaded before this refresh changed Elements.
    elementsList->LoadFromBinding();
    FaceModel m(*context_->GetMachining());
    FaceChecker inUse(m.machining);

    UI::Milling::ShowAllowancePart(*allowanceGeometrySelect, m.part);
    allowanceGeometrySelect->SetVisible(m.part != nullptr);
    partButton->SetVisible(m.part != nullptr);
    UpdatePartButtons();

    UI::Milling::ShowInheritedMark(globalOffsetInput, m.geometry.GlobalOffset.GetValue().IsFromSource());

    drivingPlaneMarkup->SetLCS(m.mcs);
    drivingPlaneMarkup->SetPart(m.part);
    drivingPlaneMarkup->SetStock(m.stock);
    drivingPlaneMarkup->updateTotalOffset();
    UpdatePlaneManipGeometry();

    useStockCheck->SetVisible(m.stock != nullptr);
    stockAllowedExpansionInput->SetVisible(inUse(m.geometry.StockAllowedExpansion));
    safeGapInput->SetVisible(inUse(m.geometry.SafeGap));
    geometryQualitySelect->SetVisible(inUse(m.geometry.GeometryQuality));
}

void FaceGeometryTab::UpdatePartButtons() {
    FaceModel m(*context_->GetMachining());
    std::vector<GenericObjectInfo> remaining =
        CamGeometryWrap::ToObjectInfo(FaceStrategyAux::GetGeometriesFromPart(m.part, m.mcs));
    const bool empty = remaining.empty();
    CF::ExcludeGeometryByID(remaining, UI::Milling::ExcludedIds(m.geometry));
    const int count = static_cast<int>(remaining.size());
    const int bodyLike = UI::Milling::CountBodyLike(CF::GetCountTypes(remaining));

    if (m.part) {
        UI::Milling::PartButtonState state = UI::Milling::AllowancePartButtonState(*m.part, empty);
        if (!empty && UI::Milling::HasLocalAllowances(*m.part))
            state.hintKey = L"KavriCAM:MW.Parameters.GeometryBase.AllowanceLocal.Hint";
        UI::Milling::ApplyPartButtonState(partButton, state);
    }
    UI::Milling::ApplyPartButtonState(partGeometryButton, UI::Milling::ElementButtonState(count, bodyLike, !empty));
    copyPartGeometryButton->SetEnabled(m.part != nullptr);

    const int source = m.Source();
    if (m.part && source == UI::ChoiceOf(FaceSourceGeometry::Part))
        partGeometrySelect->SetSingleObject(m.part, false);
    else if (m.stock && source == kStock)
        partGeometrySelect->SetSingleObject(m.stock, false);
    partGeometrySelect->SetVisible(source != UI::ChoiceOf(FaceSourceGeometry::UserDefined));
    partGeometryButton->SetVisible(source == UI::ChoiceOf(FaceSourceGeometry::Part));
    elementsList->SetVisible(source == UI::ChoiceOf(FaceSourceGeometry::UserDefined));
}

// Faces, bodies, pictures and loops can be checked; a stock source always
// can. The boxes' values stay when they are disabled, so that the checks the
// user chose come back with the tool or the target.
void FaceGeometryTab::UpdateGougeCollisionState() {
    if (!gougeCollisionControl) return;
    fixtureToggleControl->Update(true);
    FaceModel m(*context_->GetMachining());
    bool usable = m.Source() == kStock && m.stock;
    if (!usable) {
        std::vector<GenericObjectInfo> target;
        if (m.part) target = RemainingPartObjects(m, m.mcs);
        if (m.Source() == UI::ChoiceOf(FaceSourceGeometry::UserDefined))
            for (GenericObjectInfo& picked : CF::ConvertModelRefValues(m.geometry.Elements, *context_->GetDocument()))
                target.push_back(std::move(picked));
        const auto kinds = CF::GetCountTypes(target);
        usable = std::any_of(kinds.begin(), kinds.end(), [](const auto& entry) {
            return !entry.second.empty() && (UI::Milling::IsBodyLike(entry.first) || entry.first == Face || entry.first == Loop);
        });
    }
    const bool tool = ToolOf(m.machining) != nullptr;
    if (tool && usable)
        gougeCollisionControl->ShowMissing(CString());
    else
        gougeCollisionControl->ShowMissing(TranslateKey(
            !tool ? L"KavriCAM:RequiredTool" : L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint"));
}

// ---------------------------------------------------------------- plane

void FaceGeometryTab::UpdateManips(UI::IManipulatorContext& context) {
    if (!drivingPlaneMarkup) return;
    if (!planeManipDriver) {
        planeManipDriver = std::make_shared<Manipulators::MonoDirectedPlaneManipDriver>(*drivingPlaneMarkup);
        planeManipDriver->UpdateManip(context);
        if (Manipulators::MonoDirectedPlaneManipulator* plane = planeManipDriver->GetManipulator())
            plane->OnEndAction3D() += [this](mnp3d::DragElem*) { UpdateDialogOrModel(false); };
    }
    planeManipDriver->UpdateManip(context);
    UpdatePlaneManipGeometry();
}

// The plane lies under the centre of what is faced, projected along the
// machining's Z axis, sized from its extents, at the driving plane's level.
void FaceGeometryTab::UpdatePlaneManipGeometry() {
    if (!planeManipDriver) return;
    FaceModel m(*context_->GetMachining());
    drivingPlaneMarkup->SetLCS(m.mcs);
    PK_BOX_s global{};
    PK_BOX_s local{};
    switch (m.Source()) {
    case UI::ChoiceOf(FaceSourceGeometry::Part): {
        std::vector<GenericObjectInfo> objects = RemainingPartObjects(m, nullptr);
        const std::vector<CamGeometryWrap> wraps = CamGeometryWrap::Create(objects);
        global = CF::GetBoundBox(wraps, nullptr);
        local = CF::GetBoundBox(wraps, m.mcs);
        break;
    }
    case kStock:
        if (m.stock) {
            global = Algorithms::NABoxCalculator::Get(*m.stock, CF::GetLcs(nullptr));
            local = Algorithms::NABoxCalculator::Get(*m.stock, CF::GetLcs(m.mcs));
        }
        break;
    case UI::ChoiceOf(FaceSourceGeometry::UserDefined):
        if (m.geometry.Elements.GetCount() > 0) {
            const std::vector<CamGeometryWrap> wraps =
                CamGeometryWrap::Create(CF::ConvertModelRefValues(m.geometry.Elements, *context_->GetDocument()));
            global = CF::GetBoundBox(wraps, nullptr);
            local = CF::GetBoundBox(wraps, m.mcs);
        }
        break;
    default:
        break;
    }
    DoubleValue offset = drivingPlaneMarkup->GetModel().GetTotalOffset(m.mcs);
    if (m.geometry.DrivingPlane->Numeric.GetValue().IsFromSource()) {
        WireframeFaceDefaultGetter getter(m.machining);
        offset = UI::Milling::LengthDefault(getter, m.geometry.DrivingPlane);
    }
    planeManipDriver->placeOver(global, local, offset);
}

// ---------------------------------------------------------------- page change and picks

void FaceGeometryTab::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (!sourceGeometrySelect) return;
    if (planeManipDriver) planeManipDriver->SetVisible(index == UI::kGeometryPage);
    if (index == UI::kGeometryPage) UpdateGougeCollisionState();
    if (index == -1) return;
    FaceModel m(*context_->GetMachining());
    FaceGeometryParametersAccessor& g = m.geometry;
    {
        kvpf::SuppressUserEventsScope quiet(sourceGeometrySelect);
        sourceGeometrySelect->GetItemByCustomId(UI::ChoiceOf(FaceSourceGeometry::Part))
            .SetEnabled(m.part != nullptr)
            .SetHint(m.part ? EnumName(g.SourceGeometry, UI::ChoiceOf(FaceSourceGeometry::Part)) : TranslateKey(L"KavriCAM:RequiredPart"));
        sourceGeometrySelect->GetItemByCustomId(kStock)
            .SetEnabled(m.stock != nullptr)
            .SetHint(m.stock ? EnumName(g.SourceGeometry, kStock) : TranslateKey(L"KavriCAM:RequiredStock"));
        const int source = g.SourceGeometry.GetValue();
        if ((!m.part && source == UI::ChoiceOf(FaceSourceGeometry::Part)) || (!m.stock && source == kStock)) {
            sourceGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(FaceSourceGeometry::UserDefined));
            g.SourceGeometry.SetValue(UI::ChoiceOf(FaceSourceGeometry::UserDefined));
        }
    }
    UpdateDialog();
}

void FaceGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !sourceGeometrySelect) return;
    FaceModel m(*context_->GetMachining());
    auto add = [&filters](std::initializer_list<int> types) {
        for (int type : types) filters.AddFilter(UI::MakeTypeFilter(type));
    };
    if (active == elementsList && elementsList->IsVisible()) {
        const LCSystem& lcs = CF::GetLcs(m.mcs);
        filters.Clear();
        add({336, 117});
        filters.AddFilter(std::make_shared<Pemlo::ClosedPlanePathWithNormalCheckFilter>(false, lcs));
        filters.AddFilter(std::make_shared<Pemlo::PlaneFaceWithNormalCheckFilter>(false, lcs, 0, false));
        filters.AddFilter(std::make_shared<Pemlo::PlaneProfile3DWithNormalCheckFilter>(lcs, 0));
        filters.AddFilter(std::make_shared<Pemlo::LoopWithNormalCheckFilter>(lcs));
    } else if (active == drivingPlaneMarkup->GetGeometrySelect() && drivingPlaneMarkup->GetMainControl()->IsShown()) {
        add({107, 115, 166, 25, 24, 23, 70, 97});
    }
}

}  // namespace Kavri::Cam::MW::Wireframe

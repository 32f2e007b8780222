// The two-axis profile geometry page after it is built: its refresh from the
// model, what it shows and hides, the Z limits and section level taken from
// the model, the part buttons, the gouge and collision boxes, the section
// plane and the Z-limit box in the scene, the pick filters and the page change.

#include "ui/wireframe/twoaxis/TwoAxisProfileGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/wireframe/TwoAxisProfileChecker.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"
#include "kavri/scene/Color.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/framework/manipulators/PlanePlacement.h"
#include "ui/framework/manipulators/UpdateStrategy.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/GeometryPageControls.h"
#include "ui/milling/PartButtonStates.h"

#include <algorithm>

namespace Kavri::Cam::MW::Wireframe {

namespace CF = ConverterFunctions;
using UI::TranslateKey;

namespace {

constexpr int kUserDefinedStartPoint = 3;

// What a refresh works with, taken afresh from the machining.
struct TwoAxisModel : UI::Milling::GeometryPageModel<TwoAxisProfileParametersAccessor, TwoAxisProfileGeometryParametersAccessor> {
    using GeometryPageModel::GeometryPageModel;

    bool Rough() { return parameters.Strategy->StrategyType.GetValue() == UI::ChoiceOf(TwoAxisStrategyType::Rough); }
    bool Cycloid() { return parameters.Strategy->PassForm.GetValue() == UI::ChoiceOf(TwoAxisPassForm::Cycloid); }
};

// The display name of an enumeration item, or nothing.
CString ItemName(const IntParameterAccessor& parameter, int value) {
    if (const auto& d = parameter.GetParameterDescriptor(); d && d->GetEnumValues())
        if (const EnumDescriptor* entry = d->GetEnumValues()->FindByValue(value)) return entry->GetDisplayName();
    return CString();
}

// Bodies, pictures, faces and loops: what the gouge and collision checks look at.
bool IsTargetKind(ElemTypes kind) { return UI::Milling::IsBodyLike(kind) || kind == Face || kind == Loop; }

}  // namespace

// ---------------------------------------------------------------- refresh

void TwoAxisProfileGeometryTab::UpdateModel() { UpdateDialog(); }

// ExcludedGeometries is kept without a part: a part missing for a moment
// must not cost the user's exclusions, and ids of no geometry match nothing.
void TwoAxisProfileGeometryTab::UpdateDialog() {
    if (!sourceGeometrySelect) return;
    UpdateControlsState();
    UpdateLimitsFromSource();
    UpdatePlaneManipGeometry();
    UpdateInheritedAllowanceText();
    UpdatePartButtons();
    RemoveDuplicateElements();
    // The controls were loaded before this refresh changed Elements.
    elementsSelect->LoadFromBinding();
    {
        TwoAxisModel m(*context_->GetMachining());
        UI::Milling::PlaceLevelMarkups({sectionLevelMarkup, maxZMarkup, minZMarkup}, m.mcs, m.part, m.stock);
    }
    UpdateBoxManipGeometry();

    // The list's rows show the items as they are now.
    if (areaElements.rows) areaElements.rows->Finish();
    UpdateAreaCells(areaElements);
}

void TwoAxisProfileGeometryTab::UpdateControlsState() {
    TwoAxisModel m(*context_->GetMachining());
    TwoAxisProfileGeometryParametersAccessor& g = m.geometry;
    TwoAxisProfileChecker inUse(m.machining);

    {
        const bool roughWithoutStock = m.Rough() && !m.stock;
        const bool enabled = m.part && !roughWithoutStock;
        const CString hint = !m.part           ? TranslateKey(L"KavriCAM:RequiredPart")
                             : roughWithoutStock ? TranslateKey(L"KavriCAM:RequiredStock")
                                                 : ItemName(g.SourceGeometry, UI::ChoiceOf(TwoAxisSourceGeometry::Part));
        sourceGeometrySelect->GetItemByCustomId(UI::ChoiceOf(TwoAxisSourceGeometry::Part)).SetEnabled(enabled).SetHint(hint);
        const kvpf::SuppressUserEventsScope quiet(sourceGeometrySelect);
        if (!enabled && g.SourceGeometry.GetValue() == UI::ChoiceOf(TwoAxisSourceGeometry::Part)) {
            sourceGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined));
            g.SourceGeometry.SetValue(UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined));
        }
    }

    const bool fromPart = g.SourceGeometry.GetValue() == UI::ChoiceOf(TwoAxisSourceGeometry::Part);
    partGeometrySelect->SetVisible(fromPart);
    partGeometryButton->SetVisible(fromPart);
    elementsSelect->SetVisible(!fromPart);

    useStockCheck->SetEnabled(inUse(g.UseStock));
    useStockCheck->SetHintText(UI::StrategyFormBuilder::PrepareHint(
        m.stock ? UI::DescriptorHint(g.UseStock) : TranslateKey(L"KavriCAM:RequiredStock")));
    // While the pair is usable (see UpdateGougeCollisionState), the gouge box as its rule has it.
    if (gougeCollisionControl && gougeCollisionControl->GetCollisionCheckBox()->IsEnabled())
        gougeCollisionControl->GetGougeCheckBox()->SetEnabled(inUse(g.GougeCheck));

    const std::pair<kvpf::BaseControl*, const BaseParameterAccessor*> byUse[] = {
        {goingBeyondStockInput, &g.GoingBeyondStock},
        {sectionLevelMarkup->GetMainControl(), &g.SectionLevel},
        {areaElements.commonBorderSelect, &g.CommonBorder},
        {areaElements.commonBorderOffsetInput, &g.CommonBorderOffset},
        {geometryQualitySelect, &g.GeometryQuality},
        {globalOffsetInput, &g.GlobalOffset},
        {axialOffsetInput, &g.AxialOffset},
        {radialOffsetInput, &g.RadialOffset},
        {cutSideSelect, &g.CutSide},
        {pathsConnectionSelect, &g.PathsConnection},
        {safeGapInput, &g.SafeGap},
        // Hidden only: the ordered points come back as they were when the
        // user returns to start points of their own.
        {startPointsSelect, &g.StartPoints},
    };
    for (const auto& [control, parameter] : byUse) control->SetVisible(inUse(*parameter));

    areaGroup->SetVisible(!m.Cycloid());

    UI::Milling::ShowAllowancePart(*allowanceGeometrySelect, m.part);
    allowanceGeometrySelect->SetVisible(m.part != nullptr);
    lockButton->SetVisible(m.part != nullptr);
    partButton->SetVisible(m.part != nullptr && UI::Milling::IsAllowanceFromSource(g.PartAllowance));
}

// The limits the user left to the model follow the machined range. The
// section level starts from the range's bottom as measured, not from the
// bottom limit's value: that is already less the bottom limit's own geometry
// offset, which would shift the section level with the bottom limit's binding.
void TwoAxisProfileGeometryTab::UpdateLimitsFromSource() {
    TwoAxisModel m(*context_->GetMachining());
    TwoAxisProfileGeometryParametersAccessor& g = m.geometry;
    const auto [minZ, maxZ] = TwoAxisProfileStrategyAux::GetMinMaxZ(m.machining);

    auto store = [&m](UI::CompoundModelRefMarkup& markup, const DoubleValue& numeric, const DoubleValue& limit) {
        const kvtypes::Unit* unit = numeric.HasUnit() ? numeric.GetUnit() : limit.GetUnit();
        double value = limit.GetValueAs(unit);
        CompoundModelRefModel& model = markup.GetModel();
        if (model.GetObject()) value -= model.GetFixedOffsetFromGeometry(m.mcs).GetValueAs(unit);
        DoubleValue offset(value, unit);
        offset.SetFromSource(true);
        model.SetDynamicOffsetWithZeroTotal(offset);
    };

    std::vector<std::unique_ptr<kvpf::SuppressUserEventsScope>> quiet;
    for (const auto& markup : {sectionLevelMarkup, minZMarkup, maxZMarkup})
        for (kvpf::NumericInputControl* input : {markup->GetValueInput(), markup->GetTotalOffsetInput()})
            quiet.push_back(std::make_unique<kvpf::SuppressUserEventsScope>(input));

    if (const DoubleValue numeric = g.MinZ->Numeric.GetValue(); numeric.IsFromSource()) store(*minZMarkup, numeric, minZ);
    if (const DoubleValue numeric = g.MaxZ->Numeric.GetValue(); numeric.IsFromSource()) store(*maxZMarkup, numeric, maxZ);
    if (sectionLevelMarkup->GetMainControl()->IsVisible())
        if (const DoubleValue numeric = g.SectionLevel->Numeric.GetValue(); numeric.IsFromSource())
            store(*sectionLevelMarkup, numeric, minZ);
}

void TwoAxisProfileGeometryTab::UpdateInheritedAllowanceText() {
    TwoAxisProfileParametersAccessor p = GetParametersAccessor();
    TwoAxisProfileGeometryParametersAccessor& g = *p.Geometry.Get();
    UI::Milling::UpdateAllowanceTexts({g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset},
                                      {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput,
                                       lockButton});
}

void TwoAxisProfileGeometryTab::UpdatePartButtons() {
    TwoAxisModel m(*context_->GetMachining());
    TwoAxisProfileGeometryParametersAccessor& g = m.geometry;
    std::vector<CamGeometryWrap> geometries = TwoAxisProfileStrategyAux::GetGeometriesFromPart(m.part, m.mcs);
    bool empty = geometries.empty();
    const bool userDefined = g.SourceGeometry.GetValue() == UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined);

    if (m.part) {
        UI::Milling::PartButtonState state{L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalOnly.Hint",
                                           UI::Milling::kSeveralKindsIcon, true};
        if (userDefined)
            empty = true;
        else
            state = UI::Milling::AllowancePartButtonState(*m.part, empty);
        UI::Milling::ApplyPartButtonState(partButton, state);
    }

    // What is left of the part once its excluded geometries are gone, and
    // how much of it is contour geometry.
    CF::ExcludeGeometryByID(geometries, UI::Milling::ExcludedIds(g));
    const int count = empty ? 0 : static_cast<int>(geometries.size());
    const int contours = empty ? 0 : UI::Milling::CountBodyLike(CF::GetCountTypes(geometries));
    UI::Milling::ApplyPartButtonState(partGeometryButton, UI::Milling::ElementButtonState(count, contours, !empty));

    copyPartGeometryButton->SetEnabled(m.part != nullptr);

    const CString hint = m.part ? ItemName(g.SourceGeometry, UI::ChoiceOf(TwoAxisSourceGeometry::Part)) : TranslateKey(L"KavriCAM:RequiredPart");
    sourceGeometrySelect->GetItemByCustomId(UI::ChoiceOf(TwoAxisSourceGeometry::Part)).SetEnabled(m.part != nullptr).SetHint(hint);

    if (m.part && g.SourceGeometry.GetValue() == UI::ChoiceOf(TwoAxisSourceGeometry::Part)) partGeometrySelect->SetSingleObject(m.part, false);
    UpdateDialogOrModel(false);
}

// The boxes are usable when the target holds a body, a picture, a face or a
// loop, and the machining has a tool. Otherwise they are disabled with a hint
// naming what is missing; their values stay, so that the checks the user
// chose come back with the tool or the target.
void TwoAxisProfileGeometryTab::UpdateGougeCollisionState() {
    if (!gougeCollisionControl) return;
    fixtureToggleControl->Update(true);
    TwoAxisModel m(*context_->GetMachining());
    TwoAxisProfileGeometryParametersAccessor& g = m.geometry;
    std::vector<CamGeometryWrap> target = TwoAxisProfileStrategyAux::GetGeometriesFromPart(m.part, m.mcs);
    CF::ExcludeGeometryByID(target, UI::Milling::ExcludedIds(g));
    if (g.SourceGeometry.GetValue() == UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined))
        for (CamGeometryWrap& picked : CamGeometryWrap::Create(CF::ConvertModelRefValues(g.Elements, *context_->GetDocument())))
            target.push_back(std::move(picked));
    const auto kinds = CF::GetCountTypes(target);
    const bool hasTarget = std::any_of(kinds.begin(), kinds.end(),
                                       [](const auto& entry) { return !entry.second.empty() && IsTargetKind(entry.first); });
    const bool hasTool = ToolOf(m.machining) != nullptr;

    if (hasTool && hasTarget) {
        gougeCollisionControl->ShowMissing(CString());
        gougeCollisionControl->GetGougeCheckBox()->SetEnabled(TwoAxisProfileChecker(m.machining)(g.GougeCheck));
    } else
        gougeCollisionControl->ShowMissing(hasTool ? TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint")
                                                   : TranslateKey(L"KavriCAM:RequiredTool"));
}

// ---------------------------------------------------------------- scene

void TwoAxisProfileGeometryTab::UpdateManips(UI::IManipulatorContext& context) {
    if (!sourceGeometrySelect) return;
    if (!planeManip) {
        planeManip = std::make_shared<Manipulators::MonoDirectedPlaneManipulator>(context.GetManipHost(), UI::kAxisZ);
        planeManip->SetPlaneTransparency(UI::kPlaneTransparency);
        planeManip->OnEndAction3D() += [this](mnp3d::DragElem* element) { OnPlaneManipDragged(element); };
        // Placed, levelled and shown as the next refresh would.
        UpdatePlaneManipGeometry();
        planeManip->SetVisible(form_->GetHeaderPageIndex() == 0);
    }
    if (boxManipDriver) {
        boxManipDriver->UpdateManip(context);
        return;
    }
    boxManipDriver =
        UI::Milling::MakeLimitsBox(context, *maxZMarkup, *minZMarkup, [this](mnp3d::DragElem*) { OnBoxManipDragged(); });
    boxManipDriver->SetColor(Kavri::Color::FromColorRef(mnp3d::LcsPart::DefAxisColor(0)));
    boxManipDriver->UpdateManip(context);
    UpdateBoxManipGeometry();
}

void TwoAxisProfileGeometryTab::OnPlaneManipDragged(mnp3d::DragElem* element) {
    Machining* machining = context_->GetMachining();
    if (!dynamic_cast<TwoAxisProfileStrategy*>(machining->GetStrategy()) || !planeManip) return;
    CompoundModelRefModel& model = sectionLevelMarkup->GetModel();
    if (SelectableObject* target = Manipulators::GetBindObject(element))
        if (SelScnObj* object = target->AsSelScnObj()) model.SetObject(object);
    const MCS* mcs = DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true);
    const DoubleValue dropped(planeManip->GetTranslationPart().GetDynamicOffset(), context_->GetDocument()->GetLinearUnit());
    const DoubleValue fixed = model.GetFixedOffsetFromGeometry(mcs);
    kvpf::NumericInputControl* input = sectionLevelMarkup->GetValueInput();
    const kvtypes::Unit* unit = input->GetUnit() ? input->GetUnit() : dropped.GetUnit();
    model.SetDynamicOffset(DoubleValue(dropped.GetValueAs(unit) - fixed.GetValueAs(unit), unit), mcs);
    UpdateDialogOrModel(false);
}

void TwoAxisProfileGeometryTab::OnBoxManipDragged() {
    if (!dynamic_cast<TwoAxisProfileStrategy*>(context_->GetMachining()->GetStrategy())) return;
    UpdateDialogOrModel(false);
}

void TwoAxisProfileGeometryTab::UpdatePlaneManipGeometry() {
    if (!planeManip) return;
    TwoAxisModel m(*context_->GetMachining());
    if (m.geometry.SourceGeometry.GetValue() != UI::ChoiceOf(TwoAxisSourceGeometry::Part))
        PlacePlaneManipByElements();
    else
        PlacePlaneManipByPart();
    DoubleValue offset = sectionLevelMarkup->GetModel().GetTotalOffset(m.mcs);
    if (m.geometry.SectionLevel->Numeric.GetValue().IsFromSource()) {
        TwoAxisProfileDefaultGetter getter(m.machining);
        offset = UI::Milling::LengthDefault(getter, m.geometry.SectionLevel);
    }
    // The plane's handle is shown with the plane.
    planeManip->SetOffset(offset);
}

void TwoAxisProfileGeometryTab::PlacePlaneManipByElements() {
    TwoAxisModel m(*context_->GetMachining());
    const UI::Milling::FrameBoxes boxes =
        UI::Milling::ElementsOrStockBoxes(m.geometry.Elements, *context_->GetDocument(), m.stock, m.mcs);
    PlacePlane(boxes.global, boxes.local, false);
}

void TwoAxisProfileGeometryTab::PlacePlaneManipByPart() {
    TwoAxisModel m(*context_->GetMachining());
    UI::Milling::FrameBoxes boxes;
    if (m.stock) {
        boxes = UI::Milling::BoxesOf(*m.stock, m.mcs);
    } else if (m.part) {
        std::vector<CamGeometryWrap> geometries = TwoAxisProfileStrategyAux::GetGeometriesFromPart(m.part, nullptr);
        CF::ExcludeGeometryByID(geometries, UI::Milling::ExcludedIds(m.geometry));
        boxes = UI::Milling::BoxesOf(geometries, m.mcs);
    }
    PlacePlane(boxes.global, boxes.local, true);
}

void TwoAxisProfileGeometryTab::PlacePlane(const PK_BOX_s& global, const PK_BOX_s& local, bool keepSizesOfZeroBox) {
    const MCS* mcs = DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetMCS(true);
    Manipulators::PlacePlaneOverBoxes(*planeManip, CF::GetLcs(mcs), global, local, keepSizesOfZeroBox);
}

// The box exists once the host asked for the manipulators; a refresh before
// that has nothing to size.
void TwoAxisProfileGeometryTab::UpdateBoxManipGeometry() {
    if (!boxManipDriver) return;
    TwoAxisModel m(*context_->GetMachining());
    UI::Milling::SizeLimitsBox(*boxManipDriver, m.geometry.SourceGeometry.GetValue() == UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined), m.geometry.Elements,
                               *context_->GetDocument(), m.mcs);
}

// ---------------------------------------------------------------- page change and picks

void TwoAxisProfileGeometryTab::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (!sourceGeometrySelect) return;
    if (index == 0)
        UpdateGougeCollisionState();
    else if (boxManipDriver)
        boxManipDriver->SetVisible(false);
    if (planeManip) planeManip->SetVisible(index == 0);
    if (index == -1) return;

    const kvpf::SuppressUserEventsScope quietSource(sourceGeometrySelect);
    const kvpf::SuppressUserEventsScope quietStock(useStockCheck);
    {
        TwoAxisModel m(*context_->GetMachining());
        TwoAxisProfileGeometryParametersAccessor& g = m.geometry;
        const bool allowed = TwoAxisProfileChecker(m.machining)(g.UseStock);
        useStockCheck->SetEnabled(allowed);
        // Where the strategy decides, the box shows the switch the height limits follow.
        if (!allowed) g.UseStock.SetValue(TwoAxisProfileStrategyAux::UsesStock(*context_->GetMachining()));
        useStockCheck->LoadFromBinding();
    }
    UpdateDialogOrModel(false);
    {
        TwoAxisModel m(*context_->GetMachining());
        SetAllowanceFromSource(m.part && UI::Milling::IsAllowanceFromSource(m.geometry.PartAllowance));
        if (!m.part && m.geometry.SourceGeometry.GetValue() == UI::ChoiceOf(TwoAxisSourceGeometry::Part)) {
            sourceGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined));
            m.geometry.SourceGeometry.SetValue(UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined));
        }
    }
    UpdateDialog();
}

void TwoAxisProfileGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !sourceGeometrySelect) return;
    TwoAxisModel m(*context_->GetMachining());
    const LCSystem& lcs = CF::GetLcs(m.mcs);
    auto add = [&filters](std::initializer_list<int> types) {
        for (int type : types) filters.AddFilter(UI::MakeTypeFilter(type));
    };
    auto isLevelSelect = [active](const std::shared_ptr<UI::CompoundModelRefMarkup>& markup) {
        return active == markup->GetGeometrySelect() && markup->GetMainControl()->IsVisible();
    };

    if (active == elementsSelect && elementsSelect->IsVisible()) {
        filters.Clear();
        add({336, 117});
        filters.AddFilter(std::make_shared<Pemlo::PlanePathWithNormalCheckFilter>(lcs, 0, 0));
        filters.AddFilter(std::make_shared<Pemlo::PlaneFaceWithNormalCheckFilter>(false, lcs, 0, false));
        filters.AddFilter(std::make_shared<Pemlo::PlaneProfile3DWithNormalCheckFilter>(lcs, 0));
        filters.AddFilter(std::make_shared<Pemlo::LoopWithNormalCheckFilter>(lcs));
    } else if (active == startPointsSelect && startPointsSelect->IsVisible()) {
        if (pathsConnectionSelect->GetCustomId() == kUserDefinedStartPoint) add({23, 107});
    } else if (isLevelSelect(maxZMarkup) || isLevelSelect(minZMarkup) || isLevelSelect(sectionLevelMarkup)) {
        add({107, 115, 166, 25, 24, 23, 70, 97});
    } else if (active->GetParent() == areaElements.list) {
        filters.SetMode(4);
        add({22, 25});
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
        filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
    }
}

}  // namespace Kavri::Cam::MW::Wireframe

// The plunge geometry page after it is built: its refresh from the model,
// what it shows and hides, the section plane and the Z-limit box in the
// scene, the pick filters, the page change, and the operations its handlers
// share (copy of the part, allowance lock, common border of area elements).

#include "ui/plunge/PlungeGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Text.h"
#include "kavri/scene/Color.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/framework/manipulators/PlanePlacement.h"
#include "ui/framework/manipulators/UpdateStrategy.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/GeometryPageControls.h"
#include "ui/milling/PartButtonStates.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW::Plunge {

namespace CF = ConverterFunctions;
using UI::TranslateKey;

namespace {

constexpr int kEachLayer = static_cast<int>(ContourControlMode::EachLayer);

// What a refresh works with, taken afresh from the machining.
using PlungeModel = UI::Milling::GeometryPageModel<PlungeParametersAccessor, PlungeGeometryParametersAccessor>;

UI::Milling::AllowanceParameters AllowanceOf(PlungeGeometryParametersAccessor& g) {
    return {g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset};
}

}  // namespace

// ---------------------------------------------------------------- refresh

void PlungeGeometryTab::UpdateDialog() { Refresh(); }

// The model update derives the same states as the dialog update.
void PlungeGeometryTab::UpdateModel() { Refresh(); }

void PlungeGeometryTab::Refresh() {
    if (!sourceGeometrySelect) return;
    PlungeModel m(*context_->GetMachining());
    PlungeGeometryParametersAccessor& g = m.geometry;

    // ExcludedGeometries is kept without a part: a part missing for a moment
    // must not cost the user's exclusions, and ids of no geometry match nothing.

    {
        CString hint = TranslateKey(L"KavriCAM:RequiredPart");
        if (m.part)
            if (const auto& d = g.SourceGeometry.GetParameterDescriptor(); d && d->GetEnumValues() && d->GetEnumValues()->GetCount() > 0)
                hint = d->GetEnumValues()->GetAt(0).GetDisplayName();
        sourceGeometrySelect->GetItemByCustomId(UI::ChoiceOf(PlungeSourceGeometry::Part)).SetEnabled(m.part != nullptr).SetHint(hint);
    }

    {
        kvpf::SuppressUserEventsScope quiet(useStockToggle);
        CString hint = UI::DescriptorHint(g.UseStock);
        if (m.stock) {
            const bool rough = m.parameters.Strategy->Strategy.GetValue() == UI::ChoiceOf(PlungeStrategyKind::Rough);
            useStockToggle->SetEnabled(!rough);
            if (rough) useStockToggle->SetChecked(true);
        } else {
            useStockToggle->SetEnabled(false);
            hint = TranslateKey(L"KavriCAM:RequiredStock");
        }
        useStockToggle->SetHintText(UI::StrategyFormBuilder::PrepareHint(hint));
    }

    if (m.part) {
        const bool empty = CF::GetGeometriesFromPart(m.part, m.mcs).empty();
        UI::Milling::ApplyPartButtonState(allowancePartButton, UI::Milling::AllowancePartButtonState(*m.part, empty));
        if (g.SourceGeometry.GetValue() == UI::ChoiceOf(PlungeSourceGeometry::Part)) partGeometrySelect->SetSingleObject(m.part, false);
    } else {
        partGeometrySelect->RemoveAll();
    }

    sectionLevelMarkup->SetLCS(m.mcs);
    sectionLevelMarkup->SetPart(m.part);
    sectionLevelMarkup->SetStock(m.stock);
    sectionLevelMarkup->updateTotalOffset();

    UI::Milling::ShowAllowancePart(*allowanceGeometrySelect, m.part);

    UpdateSectionPlaneManip();
    UpdateVisibility();
    UpdateLimitsMarkups();
    UpdateAllowanceTexts();
    UpdateGougeCollisionControl();

    UI::Milling::PlaceLevelMarkups({maxZMarkup, minZMarkup}, m.mcs, m.part, m.stock);
    UpdateLimitsBoxStrategy();

    bool found = false;
    DoubleValue maxStepover = CF::GetMillingToolDiameter(&m.machining, found);
    if (!found) maxStepover = DoubleValue(UI::kNoToolStepoverMm, KVUnits::Millimeter);
    maxStepoverInput->SetMax(maxStepover);

    // The lists' rows show the items as they are now.
    drillingPointRows_->Finish();
    areaElements.rows->Finish();
    UpdateAreaElementsList();
}

void PlungeGeometryTab::UpdateVisibility() {
    PlungeModel m(*context_->GetMachining());
    PlungeGeometryParametersAccessor& g = m.geometry;
    PlungeChecker inUse(m.machining);
    const int source = g.SourceGeometry.GetValue();

    std::vector<CamGeometryWrap> partList = PlungeStrategyAux::GetGeometriesFromPart(m.part, m.mcs);
    const bool partHadGeometry = !partList.empty();
    std::vector<GenericObjectInfo> selected = CF::ConvertModelRefValues(g.Elements, *context_->GetDocument());
    const std::vector<CString> excluded = UI::Milling::ExcludedIds(g);
    CF::ExcludeGeometryByID(partList, excluded);
    CF::ExcludeGeometryByID(selected, excluded);
    const int nPart = static_cast<int>(partList.size());
    const int nSel = static_cast<int>(selected.size());
    const int nPartBody = UI::Milling::CountBodyLike(CF::GetCountTypes(partList));
    const int nSelBody = UI::Milling::CountBodyLike(CF::GetCountTypes(selected));

    partGeometrySelect->SetVisible(source == UI::ChoiceOf(PlungeSourceGeometry::Part));
    partInfoButton->SetVisible(source == UI::ChoiceOf(PlungeSourceGeometry::Part));
    UI::Milling::ApplyPartButtonState(partInfoButton, UI::Milling::ElementButtonState(nPart, nPartBody, partHadGeometry));
    elementsSelect->SetVisible(source != UI::ChoiceOf(PlungeSourceGeometry::Part));
    copyPartGeometryButton->SetEnabled(partHadGeometry);

    contourControlModeSelect->SetVisible(inUse(g.ContourControlMode));
    const int sourceBodies = source == UI::ChoiceOf(PlungeSourceGeometry::Part) ? nPartBody : nSelBody;
    kvpf::BaseControl* sectionFrame = sectionLevelMarkup->GetMainControl();
    sectionFrame->SetVisible(!(g.ContourControlMode.GetValue() == kEachLayer && sourceBodies != 0));
    if (sectionPlaneManipulator)
        sectionPlaneManipulator->SetVisible(form_->GetHeaderPageIndex() == 0 && sectionFrame->IsVisible());
    cutSideSelect->SetVisible(inUse(g.CutSide));
    drillingPointsList->SetVisible(inUse(g.PreliminarilyDrillingPoints));
    areaExpander->SetVisible(drillingPointsList->IsVisible() || areaElements.list->IsVisible());
    areaElements.commonBorderOffsetInput->SetVisible(inUse(g.CommonBorderOffset));
    stockAllowedExpansionInput->SetVisible(inUse(g.StockAllowedExpansion));
    safeGapInput->SetVisible(inUse(g.SafeGap));
    allowanceGeometrySelect->SetVisible(m.part != nullptr);
    allowanceLockButton->SetVisible(m.part != nullptr);
    allowancePartButton->SetVisible(m.part != nullptr && UI::Milling::IsAllowanceFromSource(g.PartAllowance));
    partAllowanceSelect->SetVisible(inUse(g.PartAllowance));
    globalOffsetInput->SetVisible(inUse(g.GlobalOffset));
    radialOffsetInput->SetVisible(inUse(g.RadialOffset));
    axialOffsetInput->SetVisible(inUse(g.AxialOffset));
    maxStepoverInput->SetVisible(inUse(g.MaxStepover));
    // Not offered where the strategy lists it out of use (a part's own geometry).
    geometryQualitySelect->SetVisible((nPart + nSel != 0 || g.UseStock.GetValue() || g.UseFixture.GetValue()) &&
                                      inUse(g.GeometryQuality));

    // Columns count from 1, the list's editors from 0.
    if (auto* diameter = dynamic_cast<kvpf::NumericInputControl*>(drillingPointsList->GetEditor(drillingDiameterColumn - 1))) {
        const bool hasTool = ToolOf(m.machining) != nullptr;
        for (bool fromSource : {true, false}) {
            const int lock = UI::StrategyFormBuilder::FindLockButtonInNumeric(diameter, fromSource);
            if (lock >= 0) diameter->SetAdditionalButtonVisible(lock, hasTool);
        }
    }
}

void PlungeGeometryTab::UpdateLimitsMarkups() {
    PlungeModel m(*context_->GetMachining());
    PlungeGeometryParametersAccessor& g = m.geometry;
    std::vector<std::unique_ptr<kvpf::SuppressUserEventsScope>> quiet;
    for (const auto& markup : {minZMarkup, maxZMarkup})
        for (kvpf::NumericInputControl* input : {markup->GetValueInput(), markup->GetTotalOffsetInput()})
            quiet.push_back(std::make_unique<kvpf::SuppressUserEventsScope>(input));

    PlungeChecker inUse(m.machining);
    maxZMarkup->GetMainControl()->SetVisible(inUse(g.MaxZ));
    minZMarkup->GetMainControl()->SetVisible(inUse(g.MinZ));

    PlungeDefaultGetter getter(m.machining);
    const std::pair<UI::CompoundModelRefMarkup*, AggregateParameterAccessorT<CompoundModelRefParametersAccessor>*> limits[] = {
        {minZMarkup.get(), &g.MinZ}, {maxZMarkup.get(), &g.MaxZ}};
    for (const auto& [markup, member] : limits) {
        if (!markup->GetMainControl()->IsVisible()) continue;
        if (!member->Get()->Numeric.GetValue().IsFromSource()) continue;
        DoubleValue d = UI::Milling::LengthDefault(getter, *member);
        CompoundModelRefModel& model = markup->GetModel();
        if (model.GetObject()) {
            const kvtypes::Unit* unit = d.GetUnit();
            d = DoubleValue(d.GetValue() - model.GetFixedOffsetFromGeometry(m.mcs).GetValueAs(unit), unit);
        }
        d.SetFromSource(true);
        model.SetDynamicOffsetWithZeroTotal(d);
    }
}

void PlungeGeometryTab::UpdateAllowanceTexts() {
    PlungeParametersAccessor p = GetParametersAccessor();
    UI::Milling::UpdateAllowanceTexts(AllowanceOf(*p.Geometry.Get()),
                                      {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput,
                                       allowanceLockButton});
}

void PlungeGeometryTab::UpdateGougeCollisionControl() {
    PlungeModel m(*context_->GetMachining());
    std::vector<CamGeometryWrap> targets = PlungeStrategyAux::GetTargetElements(m.machining);
    const auto byKind = CF::GetCountTypes(targets);
    const bool usable = std::any_of(byKind.begin(), byKind.end(), [](const auto& entry) {
        const ElemTypes kind = entry.first;
        return !entry.second.empty() && (UI::Milling::IsBodyLike(kind) || kind == Face || kind == Loop);
    });
    CString missing;
    if (!usable) {
        static const CString targetEmpty = TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint");
        missing = targetEmpty;
    } else if (!ToolOf(m.machining)) {
        missing = TranslateKey(L"KavriCAM:RequiredTool");
    }
    gougeCollisionControl->ShowMissing(missing);
    // This page clears the boxes it disables.
    if (!missing.IsEmpty())
        for (kvpf::ToggleControl* box : {gougeCollisionControl->GetGougeCheckBox(), gougeCollisionControl->GetCollisionCheckBox()})
            box->SetChecked(false);
}

// ---------------------------------------------------------------- allowance

void PlungeGeometryTab::SetAllowanceFromSource(bool fromSource) {
    Machining& machining = *context_->GetMachining();
    PlungeDefaultGetter getter(machining);
    PlungeParametersAccessor p = GetParametersAccessor();
    UI::Milling::SetAllowanceFromSource(fromSource, AllowanceOf(*p.Geometry.Get()),
                                        {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput,
                                         allowanceLockButton},
                                        getter);
}

// ---------------------------------------------------------------- elements and areas

void PlungeGeometryTab::CopyPartGeometry(Part* part, MCS* mcs) {
    PlungeParametersAccessor p = GetParametersAccessor();
    UI::Milling::AppendGeometries(p.Geometry->Elements, PlungeStrategyAux::GetGeometriesFromPart(part, mcs));
    RemoveDuplicateElements();
    UpdateDialogOrModel(false);
}

void PlungeGeometryTab::RemoveDuplicateElements() {
    PlungeParametersAccessor p = GetParametersAccessor();
    if (UI::Milling::RemoveDuplicateElements(p.Geometry->Elements, *context_->GetDocument())) UpdateDialogOrModel(false);
}

void PlungeGeometryTab::ApplyCommonBorder() {
    if (applyingCommonBorder_) return;
    const UI::UpdatingScope applying(applyingCommonBorder_);
    {
        PlungeParametersAccessor p = GetParametersAccessor();
        PlungeGeometryParametersAccessor& g = *p.Geometry.Get();
        UI::Milling::ApplyCommonBorder(g.AreaElements, g.CommonBorder.GetValue(), g.CommonBorderOffset.GetValue());
    }
    if (areaElements.rows) areaElements.rows->Finish();
    UpdateAreaElementsList();
    UpdateDialogOrModel(false);
}

void PlungeGeometryTab::UpdateAreaElementsList() {
    if (!areaElements.list) return;
    PlungeParametersAccessor p = GetParametersAccessor();
    PlungeGeometryParametersAccessor& g = *p.Geometry.Get();
    UI::Milling::UpdateAreaElementCells(*areaElements.list, g.AreaElements, g.CommonBorder.GetValue(), areaElements.borderColumn,
                                        areaElements.offsetColumn);
}

// ---------------------------------------------------------------- manipulators

void PlungeGeometryTab::UpdateManips(UI::IManipulatorContext& context) {
    if (!sectionPlaneManipulator) {
        sectionPlaneManipulator = std::make_shared<Manipulators::MonoDirectedPlaneManipulator>(context.GetManipHost(), UI::kAxisZ);
        sectionPlaneManipulator->SetPlaneTransparency(UI::kPlaneTransparency);
        sectionPlaneManipulator->OnEndAction3D() += [this](mnp3d::DragElem* element) { OnSectionPlaneDragged(element); };
        // Placed, levelled and shown as the next refresh would.
        UpdateSectionPlaneManip();
        sectionPlaneManipulator->SetVisible(form_->GetHeaderPageIndex() == 0 &&
                                            sectionLevelMarkup->GetMainControl()->IsVisible());
    }
    if (limitsBoxDriver) {
        limitsBoxDriver->UpdateManip(context);
        return;
    }
    limitsBoxDriver = UI::Milling::MakeLimitsBox(context, *maxZMarkup, *minZMarkup,
                                                 [this](mnp3d::DragElem* element) { OnLimitsBoxDragged(element); });
    limitsBoxDriver->SetColor(Kavri::Color::FromColorRef(mnp3d::LcsPart::DefAxisColor(0)));
    limitsBoxDriver->UpdateManip(context);
    UpdateLimitsBoxStrategy();
}

void PlungeGeometryTab::UpdateSectionPlaneManip() {
    if (!sectionPlaneManipulator) return;
    PlungeModel m(*context_->GetMachining());
    if (m.geometry.SourceGeometry.GetValue() == UI::ChoiceOf(PlungeSourceGeometry::Part))
        UpdatePlaneManipByPart();
    else
        UpdatePlaneManipByElements();
    DoubleValue offset = sectionLevelMarkup->GetModel().GetTotalOffset(m.mcs);
    if (m.geometry.SectionLevel->Numeric.GetValue().IsFromSource()) {
        PlungeDefaultGetter getter(m.machining);
        offset = UI::Milling::LengthDefault(getter, m.geometry.SectionLevel);
    }
    // The plane's handle is shown with the plane.
    sectionPlaneManipulator->SetOffset(offset);
}

void PlungeGeometryTab::UpdatePlaneManipByElements() {
    if (!sectionPlaneManipulator) return;
    PlungeModel m(*context_->GetMachining());
    const UI::Milling::FrameBoxes boxes =
        UI::Milling::ElementsOrStockBoxes(m.geometry.Elements, *context_->GetDocument(), m.stock, m.mcs);
    PlacePlane(boxes.global, boxes.local, false);
}

void PlungeGeometryTab::UpdatePlaneManipByPart() {
    if (!sectionPlaneManipulator) return;
    PlungeModel m(*context_->GetMachining());
    UI::Milling::FrameBoxes boxes;
    if (m.stock) {
        boxes = UI::Milling::BoxesOf(*m.stock, m.mcs);
    } else if (m.part) {
        std::vector<CamGeometryWrap> geometries = PlungeStrategyAux::GetGeometriesFromPart(m.part, m.mcs);
        CF::ExcludeGeometryByID(geometries, UI::Milling::ExcludedIds(m.geometry));
        boxes = UI::Milling::BoxesOf(geometries, m.mcs);
    }
    PlacePlane(boxes.global, boxes.local, true);
}

void PlungeGeometryTab::PlacePlane(const PK_BOX_s& global, const PK_BOX_s& local, bool keepSizesOfZeroBox) {
    const MCS* mcs = DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetMCS(true);
    Manipulators::PlacePlaneOverBoxes(*sectionPlaneManipulator, CF::GetLcs(mcs), global, local, keepSizesOfZeroBox);
}

void PlungeGeometryTab::UpdateLimitsBoxStrategy() {
    if (!limitsBoxDriver) return;
    PlungeModel m(*context_->GetMachining());
    UI::Milling::SizeLimitsBox(*limitsBoxDriver, m.geometry.SourceGeometry.GetValue() == UI::ChoiceOf(PlungeSourceGeometry::UserDefined), m.geometry.Elements,
                               *context_->GetDocument(), m.mcs);
}

// ---------------------------------------------------------------- page change and picks

void PlungeGeometryTab::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (!sourceGeometrySelect) return;
    if (index == 0) {
        fixtureToggleControl->Update(true);
        if (sectionPlaneManipulator) sectionPlaneManipulator->SetVisible(sectionLevelMarkup->GetMainControl()->IsVisible());
    } else {
        if (limitsBoxDriver) limitsBoxDriver->SetVisible(false);
        if (sectionPlaneManipulator) sectionPlaneManipulator->SetVisible(false);
    }
    if (index == -1) return;
    PlungeModel m(*context_->GetMachining());
    if (!m.part && m.geometry.SourceGeometry.GetValue() == UI::ChoiceOf(PlungeSourceGeometry::Part)) sourceGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(PlungeSourceGeometry::UserDefined));
    if (!m.stock) useStockToggle->SetChecked(false);
    SetAllowanceFromSource(m.part && UI::Milling::IsAllowanceFromSource(m.geometry.PartAllowance));
}

void PlungeGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !sourceGeometrySelect) return;
    PlungeModel m(*context_->GetMachining());
    PlungeChecker inUse(m.machining);
    const LCSystem& lcs = CF::GetLcs(m.mcs);
    auto add = [&filters](std::initializer_list<int> types) {
        for (int type : types) filters.AddFilter(UI::MakeTypeFilter(type));
    };
    const bool inDrillingPoints = active->GetParent() == drillingPointsList;
    const bool inAreaElements = active->GetParent() == areaElements.list;
    auto isLevelSelect = [active](const std::shared_ptr<UI::CompoundModelRefMarkup>& markup) {
        return active == markup->GetGeometrySelect() && markup->GetMainControl()->IsVisible();
    };

    if (inUse(m.geometry.Elements) && active == elementsSelect) {
        filters.Clear();
        add({117, 336});
        filters.AddFilter(std::make_shared<Pemlo::PlaneProfile3DWithNormalCheckFilter>(lcs, 0));
        filters.AddFilter(std::make_shared<Pemlo::PlanePathWithNormalCheckFilter>(lcs, 0, 0));
        filters.AddFilter(std::make_shared<Pemlo::PlaneFaceWithNormalCheckFilter>(false, lcs, 0, false));
        filters.AddFilter(std::make_shared<Pemlo::LoopWithNormalCheckFilter>(lcs));
    } else if (inUse(m.geometry.PreliminarilyDrillingPoints) && inDrillingPoints) {
        add({23, 107});
    } else if (isLevelSelect(maxZMarkup) || isLevelSelect(minZMarkup) || isLevelSelect(sectionLevelMarkup)) {
        add({107, 115, 166, 25, 24, 23, 70, 97});
    } else if (inAreaElements && areaElements.list->IsVisible()) {
        filters.SetMode(4);
        add({22, 25});
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
        filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
    }
}

}  // namespace Kavri::Cam::MW::Plunge

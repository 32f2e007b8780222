// The rough geometry page after it is built: its refresh from the model, what
// it shows and hides, the part buttons, the gouge and collision boxes, the
// pick filters, the Z-limit box and the page change.

#include "ui/trianglebased/RoughGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "kavri/host/Document.h"
#include "kavri/host/Text.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/framework/manipulators/UpdateStrategy.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/PartButtonStates.h"

#include <algorithm>

namespace Kavri::Cam::MW::TriangleBased {

namespace CF = ConverterFunctions;
using UI::TranslateKey;

namespace {


// What a refresh works with, taken afresh from the machining.
struct RoughModel : UI::Milling::GeometryPageModel<RoughParametersAccessor, RoughGeometryParametersAccessor> {
    using GeometryPageModel::GeometryPageModel;

    bool Cycloid() { return parameters.Strategy->PassForm.GetValue() == UI::ChoiceOf(RoughPassForm::Cycloid); }
};

// The allowance button beside the part: the shared states, and two of the
// rough page's own (picked elements take only a global allowance; local
// allowances are forced to global only by the cycloid pass form).
UI::Milling::PartButtonState AllowanceButtonState(const Part& part, bool empty, bool userDefined, bool cycloid) {
    if (userDefined)
        return {L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalOnly.Hint", UI::Milling::kSeveralKindsIcon, true};
    UI::Milling::PartButtonState state = UI::Milling::AllowancePartButtonState(part, empty);
    if (!empty && UI::Milling::HasLocalAllowances(part) && !cycloid)
        state.hintKey = L"KavriCAM:MW.Parameters.GeometryBase.AllowanceLocal.Hint";
    return state;
}

}  // namespace

// ---------------------------------------------------------------- refresh

void RoughGeometryTab::UpdateModel() { UpdateDialog(); }

// ExcludedGeometries is kept without a part: a part missing for a moment
// must not cost the user's exclusions, and ids of no geometry match nothing.
void RoughGeometryTab::UpdateDialog() {
    if (!sourceGeometrySelect) return;
    RoughModel m(*context_->GetMachining());

    UpdateControlsVisibility();
    UpdateZLimitDefaults();
    UpdateInheritedAllowanceText();
    UpdatePartButtons();
    ExpandPickedPart();
    RemoveDuplicateElements();
    // The controls were loaded before this refresh changed Elements.
    elementsSelect->LoadFromBinding();
    UI::Milling::PlaceLevelMarkups({maxZMarkup, minZMarkup}, m.mcs, m.part, m.stock);
    UpdateBoxManipGeometry();

    // The lists' rows show the items as they are now.
    if (areaElements.rows) areaElements.rows->Finish();
    if (boundingElementRows_) boundingElementRows_->Finish();
    OnAreaElementsUpdated();
    OnBoundingElementsUpdated();
}

void RoughGeometryTab::UpdateControlsVisibility() {
    RoughModel m(*context_->GetMachining());
    RoughGeometryParametersAccessor& g = m.geometry;
    RoughChecker inUse(m.machining);

    UI::Milling::ShowAllowancePart(*allowanceGeometrySelect, m.part);
    allowanceGeometrySelect->SetVisible(m.part != nullptr);
    partButton->SetVisible(m.part != nullptr && UI::Milling::IsAllowanceFromSource(g.PartAllowance));
    lockButton->SetVisible(m.part != nullptr);

    const bool fromPart = g.SourceGeometry.GetValue() == UI::ChoiceOf(RoughSourceGeometry::Part);
    partGeometrySelect->SetVisible(fromPart);
    partGeometryButton->SetVisible(fromPart);
    elementsSelect->SetVisible(!fromPart);

    const bool cycloid = m.Cycloid();
    for (int column : {boundingAllowanceTypeColumn, boundingCommonColumn, boundingAxialColumn, boundingRadialColumn})
        boundingElementsList->SetColumnVisible(column, !cycloid);
    Cam::UI::ListStrategyFormBuilder::SetGroupingDisabled(cycloid);
    areaGroup->SetVisible(!cycloid);

    const std::pair<kvpf::BaseControl*, const BaseParameterAccessor*> byUse[] = {
        {areaElements.commonBorderSelect, &g.CommonBorder},
        {areaElements.commonBorderOffsetInput, &g.CommonBorderOffset},
        {directionAreaSelect, &g.DirectionArea},
        {filterWallsGroup, &g.FilterWalls},
        {partAllowanceSelect, &g.PartAllowance},
        {globalOffsetInput, &g.GlobalOffset},
        {radialOffsetInput, &g.RadialOffset},
        {axialOffsetInput, &g.AxialOffset},
        {safeGapInput, &g.SafeGap},
        {useStockCheck, &g.UseStock},
        {stockAllowedExpansionInput, &g.StockAllowedExpansion},
    };
    for (const auto& [control, parameter] : byUse) control->SetVisible(inUse(*parameter));
}

void RoughGeometryTab::UpdateZLimitDefaults() {
    RoughModel m(*context_->GetMachining());
    RoughGeometryParametersAccessor& g = m.geometry;
    RoughChecker inUse(m.machining);
    minZMarkup->GetMainControl()->SetVisible(inUse(g.MinZ));
    maxZMarkup->GetMainControl()->SetVisible(inUse(g.MaxZ));

    const auto [minZ, maxZ] = RoughStrategyAux::GetMinMaxZ(m.machining);
    const std::tuple<UI::CompoundModelRefMarkup*, AggregateParameterAccessorT<CompoundModelRefParametersAccessor>*,
                     DoubleValue>
        limits[] = {{minZMarkup.get(), &g.MinZ, minZ}, {maxZMarkup.get(), &g.MaxZ, maxZ}};
    for (const auto& [markup, member, limit] : limits) {
        if (!markup->GetMainControl()->IsVisible()) continue;
        const DoubleValue numeric = member->Get()->Numeric.GetValue();
        if (!numeric.IsFromSource()) continue;
        const kvtypes::Unit* unit = numeric.GetUnit() ? numeric.GetUnit() : limit.GetUnit();
        double value = limit.GetValueAs(unit);
        CompoundModelRefModel& model = markup->GetModel();
        if (model.GetObject()) value -= model.GetFixedOffsetFromGeometry(m.mcs).GetValueAs(unit);
        DoubleValue offset(value, unit);
        offset.SetFromSource(true);
        model.SetDynamicOffsetWithZeroTotal(offset);
    }
}

void RoughGeometryTab::UpdateInheritedAllowanceText() {
    RoughParametersAccessor p = GetParametersAccessor();
    RoughGeometryParametersAccessor& g = *p.Geometry.Get();
    UI::Milling::UpdateAllowanceTexts({g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset},
                                      {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput,
                                       lockButton});
}

void RoughGeometryTab::UpdatePartButtons() {
    RoughModel m(*context_->GetMachining());
    RoughGeometryParametersAccessor& g = m.geometry;
    std::vector<CamGeometryWrap> geometries = RoughStrategyAux::GetGeometriesFromPart(m.part);
    const bool empty = geometries.empty();
    const bool userDefined = g.SourceGeometry.GetValue() == UI::ChoiceOf(RoughSourceGeometry::UserDefined);

    if (m.part)
        UI::Milling::ApplyPartButtonState(partButton, AllowanceButtonState(*m.part, empty, userDefined, m.Cycloid()));

    // What is left of the part once its excluded geometries are gone; the
    // rough page does not tell bodies from other kinds.
    CF::ExcludeGeometryByID(geometries, UI::Milling::ExcludedIds(g));
    UI::Milling::ApplyPartButtonState(
        partGeometryButton, UI::Milling::ElementButtonState(static_cast<int>(geometries.size()), 0, !empty));

    copyPartGeometryButton->SetEnabled(m.part != nullptr);

    CString hint = TranslateKey(L"KavriCAM:RequiredPart");
    if (m.part)
        if (const auto& d = g.SourceGeometry.GetParameterDescriptor(); d && d->GetEnumValues() && d->GetEnumValues()->GetCount() > 0)
            hint = d->GetEnumValues()->GetAt(0).GetDisplayName();
    sourceGeometrySelect->GetItemByCustomId(UI::ChoiceOf(RoughSourceGeometry::Part)).SetEnabled(m.part != nullptr).SetHint(hint);

    if (m.part && g.SourceGeometry.GetValue() == UI::ChoiceOf(RoughSourceGeometry::Part)) partGeometrySelect->SetSingleObject(m.part, false);
}

// A whole part picked into Elements stands for its geometries. Only the last
// entry is looked at: it is the one a pick just appended.
void RoughGeometryTab::ExpandPickedPart() {
    RoughModel m(*context_->GetMachining());
    CollectionParameterAccessorT<ModelRefValue>& elements = m.geometry.Elements;
    const int count = elements.GetCount();
    const BaseValue* last = count > 0 ? elements.GetAt(count - 1) : nullptr;
    const ModelRefValue* reference = last ? last->AsModelRef() : nullptr;
    if (!reference) return;
    Part* part = dynamic_cast<Part*>(reference->GetValue(*context_->GetDocument()).object);
    if (!part) return;
    elements.RemoveAt(count - 1);
    AppendElements(RoughStrategyAux::GetGeometriesFromPart(part));
}

// The boxes are usable when the target holds a body, a picture, a face or a
// loop, and the machining has a tool. Otherwise they are disabled with a hint
// naming what is missing; their values stay, so that the checks the user
// chose come back with the tool or the target.
void RoughGeometryTab::UpdateGougeCollisionState() {
    if (!gougeCollisionControl) return;
    RoughModel m(*context_->GetMachining());
    RoughGeometryParametersAccessor& g = m.geometry;
    std::vector<CamGeometryWrap> target = RoughStrategyAux::GetGeometriesFromPart(m.part);
    if (g.SourceGeometry.GetValue() != UI::ChoiceOf(RoughSourceGeometry::Part)) {
        for (CamGeometryWrap& picked : CamGeometryWrap::Create(CF::ConvertModelRefValues(g.Elements, *context_->GetDocument())))
            target.push_back(std::move(picked));
    } else {
        CF::ExcludeGeometryByID(target, UI::Milling::ExcludedIds(g));
    }
    const auto kinds = CF::GetCountTypes(target);
    const bool checkable = std::any_of(kinds.begin(), kinds.end(), [](const auto& entry) {
        const ElemTypes kind = entry.first;
        return !entry.second.empty() && (UI::Milling::IsBodyLike(kind) || kind == Face || kind == Loop);
    });
    CString missing;
    if (!checkable) {
        static const CString targetEmpty = TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint");
        missing = targetEmpty;
    } else if (!ToolOf(m.machining)) {
        missing = TranslateKey(L"KavriCAM:RequiredTool");
    }
    gougeCollisionControl->ShowMissing(missing);
}

// The box exists once the host asked for the manipulators; a refresh before
// that has nothing to size.
void RoughGeometryTab::UpdateBoxManipGeometry() {
    if (!boxManipDriver) return;
    RoughModel m(*context_->GetMachining());
    UI::Milling::SizeLimitsBox(*boxManipDriver, m.geometry.SourceGeometry.GetValue() == UI::ChoiceOf(RoughSourceGeometry::UserDefined), m.geometry.Elements,
                               *context_->GetDocument(), m.mcs);
}

// ---------------------------------------------------------------- manipulators

void RoughGeometryTab::UpdateManips(UI::IManipulatorContext& context) {
    if (!sourceGeometrySelect) return;
    if (boxManipDriver) {
        boxManipDriver->UpdateManip(context);
        return;
    }
    boxManipDriver =
        UI::Milling::MakeLimitsBox(context, *maxZMarkup, *minZMarkup, [this](mnp3d::DragElem*) { OnBoxDragged(); });
    boxManipDriver->UpdateManip(context);
    UpdateBoxManipGeometry();
}

void RoughGeometryTab::OnBoxDragged() {
    if (!dynamic_cast<RoughStrategy*>(context_->GetMachining()->GetStrategy())) return;
    UpdateDialogOrModel(false);
}

// ---------------------------------------------------------------- page change and picks

void RoughGeometryTab::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (!sourceGeometrySelect) return;
    if (index != 0) {
        if (boxManipDriver) boxManipDriver->SetVisible(false);
        if (index == -1) return;
    } else {
        UpdateGougeCollisionState();
        fixtureToggleControl->Update(true);
    }
    RoughModel m(*context_->GetMachining());
    RoughGeometryParametersAccessor& g = m.geometry;
    {
        kvpf::SuppressUserEventsScope quietSource(sourceGeometrySelect);
        kvpf::SuppressUserEventsScope quietStock(useStockCheck);

        useStockCheck->SetEnabled(m.stock != nullptr);
        CString hint = UI::DescriptorHint(g.UseStock);
        if (!m.stock) {
            useStockCheck->SetChecked(false);
            g.UseStock.SetValue(false);
            hint = TranslateKey(L"KavriCAM:RequiredStock");
        }
        useStockCheck->SetHintText(UI::StrategyFormBuilder::PrepareHint(hint));

        SetAllowanceFromSource(m.part && UI::Milling::IsAllowanceFromSource(g.PartAllowance));

        if (!m.part && g.SourceGeometry.GetValue() == UI::ChoiceOf(RoughSourceGeometry::Part)) {
            sourceGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(RoughSourceGeometry::UserDefined));
            g.SourceGeometry.SetValue(UI::ChoiceOf(RoughSourceGeometry::UserDefined));
        }
        UpdateDialog();
    }
}

void RoughGeometryTab::UpdateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !sourceGeometrySelect) return;
    RoughModel m(*context_->GetMachining());
    const LCSystem& lcs = CF::GetLcs(m.mcs);
    auto add = [&filters](std::initializer_list<int> types) {
        for (int type : types) filters.AddFilter(UI::MakeTypeFilter(type));
    };
    auto isLimitSelect = [active](const std::shared_ptr<UI::CompoundModelRefMarkup>& markup) {
        return active == markup->GetGeometrySelect() &&
               (markup->GetValueInput()->IsVisible() || markup->GetTotalOffsetInput()->IsVisible());
    };

    if (isLimitSelect(maxZMarkup) || isLimitSelect(minZMarkup)) {
        add({107, 115, 166, 25, 24, 23, 70, 97});
    } else if (active == elementsSelect && elementsSelect->IsVisible()) {
        filters.Clear();
        add({336, 117, 25, 22, 309});
        filters.AddFilter(std::make_shared<Pemlo::ClosedPlanePathWithNormalCheckFilter>(false, lcs));
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
    } else if (active->GetParent() == boundingElementsList) {
        filters.Clear();
        add({336, 117, 25, 22});
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
        filters.AddFilter(std::make_shared<Pemlo::ClosedPlanePathWithNormalCheckFilter>(false, lcs));
    } else if (active->GetParent() == areaElements.list) {
        filters.SetMode(4);
        add({25, 22});
        filters.AddFilter(std::make_shared<Pemlo::ClosedPath3DFilter>(true));
        filters.AddFilter(std::make_shared<Pemlo::ClosedProfile3DFilter>(true));
    }
}

}  // namespace Kavri::Cam::MW::TriangleBased

// The rough geometry page: its controls, what each of their events does, the
// part-information dialog and the operations its handlers share. The refresh,
// the pick filters, the Z-limit box and the page change lie in
// RoughGeometryTabRefresh.cpp.

#include "ui/trianglebased/RoughGeometryTab.h"

#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "kavri/host/Document.h"
#include "kavri/host/Text.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/GeometryOptions.h"
#include "ui/milling/GeometryPageControls.h"

namespace Kavri::Cam::MW::TriangleBased {

using UI::StrategyFormBuilder;
using UI::TranslateKey;

namespace {


// A number and the symbol of its unit ("" without one).
CString UnitName(const DoubleValue& value) {
    const kvtypes::Unit* unit = value.GetUnit();
    return unit ? CString(unit->GetSymbol().c_str()) : CString();
}

// The part's geometries the page copies and lists (each as the body its
// modelling operation made, when it has one).
std::vector<CamGeometryWrap> RoughPartGeometries(Part* part, MCS*) { return RoughStrategyAux::GetGeometriesFromPart(part); }

// The translated format of the key, or the built-in one when the translation
// is missing or takes other arguments.
CString GroupFormat(const wchar_t* key, const wchar_t* builtIn) {
    const CString translated = TranslateKey(key);
    return translated == CString(key) ? CString(builtIn) : CheckedFormat(CString(builtIn), translated);
}

}  // namespace

// ---------------------------------------------------------------- building

void RoughGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    RoughParametersAccessor p = GetParametersAccessor();
    RoughGeometryParametersAccessor& group = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});

    BuildGeometryGroup(page, group);
    BuildLimitsGroup(page, p.Geometry, group);
    BuildAreaGroup(page, group);
    BuildOffsetGroup(page, [this] { ShowPartInfoDialog(partButton, true); });
    BuildBoundingGroup(page, group);
    BuildOptionsGroup(page, group);
    WireFocusRules();
}

void RoughGeometryTab::BuildGeometryGroup(StrategyFormBuilder& page, RoughGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
    StrategyFormBuilder geometry = page.CreateSubBuilder({}, expander);

    const UI::Milling::ElementsListControls elements = AddSourceRows(
        geometry, UI::ChoiceOf(RoughSourceGeometry::UserDefined), [this] { CopyPartGeometry(&RoughPartGeometries); },
        [this] { ShowPartInfoDialog(partGeometryButton, false); }, L"!SourcePart");
    elementsSelect = elements.list;
    copyPartGeometryButton = elements.copyPartButton;

    filterWallsGroup = UI::AddGroup(geometry, L"!FilterWallsGroup", UI::kHorizontal);
    StrategyFormBuilder walls = geometry.CreateSubBuilder({}, filterWallsGroup);
    const bool wallsFixed = !group.FilterWalls.GetIntValue().IsFromSource();
    filterWallsText = UI::AddStaticText(walls, L"!FilterWallsText");
    filterWallsText->SetLockable(true);
    filterWallsText->SetLocked(wallsFixed);
    filterWallsSelect = walls.AddSelect(group.FilterWalls);
    // The lockable text carries the caption; the select beside it shows only the value.
    filterWallsText->SetText(filterWallsSelect->GetLabel());
    filterWallsSelect->SetLabel(CString());
    filterWallsSelect->SetVisible(wallsFixed);
    filterWallsText->OnLockedChanged() += [this](kvpf::CheckState) { OnFilterWallsLockChanged(); };
}

std::shared_ptr<UI::CompoundModelRefMarkup> RoughGeometryTab::AddLimitMarkup(StrategyFormBuilder& limits,
                                                                             const AggregateParameterAccessor& groupAccessor,
                                                                             const AggregateParameterAccessor& member,
                                                                             bool top) {
    UI::CompoundModelRefMarkup::AccessorGetter accessor = [this, top] {
        RoughParametersAccessor p = GetParametersAccessor();
        return top ? *p.Geometry->MaxZ.Get() : *p.Geometry->MinZ.Get();
    };
    UI::CompoundModelRefMarkup::DefaultValueGetter defaults = [this, top] {
        RoughDefaultGetter getter(*context_->GetMachining());
        RoughParametersAccessor p = GetParametersAccessor();
        return UI::Milling::LengthDefault(getter, top ? static_cast<const BaseParameterAccessor&>(p.Geometry->MaxZ)
                                                      : static_cast<const BaseParameterAccessor&>(p.Geometry->MinZ));
    };
    return UI::Milling::AddLevelMarkup(*context_->GetDocument(), limits.CreateSubBuilder({}), {&groupAccessor, &member},
                                       std::move(accessor), std::move(defaults), [this] { UpdateDialogOrModel(false); });
}

void RoughGeometryTab::BuildLimitsGroup(StrategyFormBuilder& page, const AggregateParameterAccessor& groupAccessor,
                                        RoughGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!LimitsGroup", L"KavriCAM:MW.Parameters.Limits");
    StrategyFormBuilder limits = page.CreateSubBuilder({}, expander);
    maxZMarkup = AddLimitMarkup(limits, groupAccessor, group.MaxZ, true);
    minZMarkup = AddLimitMarkup(limits, groupAccessor, group.MinZ, false);
    SetMarkInSceneGroup({maxZMarkup->GetGeometrySelect(), minZMarkup->GetGeometrySelect()});
}

void RoughGeometryTab::BuildAreaGroup(StrategyFormBuilder& page, RoughGeometryParametersAccessor& group) {
    areaGroup = UI::AddTitledExpander(page, L"!AreaGroup", L"KavriCAM:MW.GeometryTab.Area");
    StrategyFormBuilder area = page.CreateSubBuilder({}, areaGroup);
    const auto mode = area.WithMarkInSceneMode(UI::kMarkInSceneMode);
    areaElements =
        UI::Milling::AddAreaElementControls(area, UI::kMarkInSceneMode, group.AreaElements, group.CommonBorder, group.CommonBorderOffset,
                                            [this] { OnAreaElementsUpdated(); }, [this] { ApplyAreaCommonBorder(areaElements); });
    directionAreaSelect = area.AddSelect(group.DirectionArea);
}

void RoughGeometryTab::BuildBoundingGroup(StrategyFormBuilder& page, RoughGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!BoundingExpander", L"KavriCAM:MW.GeometryTab.Bounds");
    StrategyFormBuilder bounds = page.CreateSubBuilder({}, expander);
    const auto mode = bounds.WithMarkInSceneMode(UI::kMarkInSceneMode);
    Cam::UI::ListStrategyFormBuilder elements =
        StrategyFormBuilder::AddListOfAggregatesT<BoundingElementParametersAccessor>(bounds, group.BoundingElements);
    elements.SetItemPrototype(AggregateValue(Parameters(BoundingElementParametersAccessor::GetType())), true);
    Parameters columns(BoundingElementParametersAccessor::GetType());
    BoundingElementParametersAccessor element(&columns);
    elements.SetHasMoveUpDown(false);
    elements.SetFakeAutoUserInsert(true);
    elements.SetAutoPromoteObjectSelectEditors(true);
    elements.SetAutoBeginEditParameter(true);
    elements.SetOnUpdateCallback([this] { OnBoundingElementsUpdated(); });
    boundingElementsList = elements.GetList();
    boundingElementsList->SetLabelPosition(UI::kObjectLabelAbove);
    elements.AddColumn(element.Element, 1);
    elements.AddEnumColumn(element.WayProcessing, 1);
    boundingAllowanceTypeColumn = elements.AddEnumColumn(element.AllowanceType, 1);
    boundingCommonColumn = elements.AddColumn(element.Common, 1);
    boundingAxialColumn = elements.AddColumn(element.Axial, 1);
    boundingRadialColumn = elements.AddColumn(element.Radial, 1);
    elements.SetWidthCoefficient({1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
    elements.AddGrouping([this](int row) {
        RoughParametersAccessor p = GetParametersAccessor();
        const auto bounding = p.Geometry->BoundingElements.GetAt(row);
        return bounding ? GetBoundingElementGroupText(*bounding) : CString();
    });
    elements.Finish();
    boundingElementRows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(elements);
}

void RoughGeometryTab::BuildOptionsGroup(StrategyFormBuilder& page, RoughGeometryParametersAccessor& group) {
    UI::Milling::BuildStockOptionsGroup<RoughStrategy, RoughDefaultGetter>(*this, page, group);
}

// The Z-limit box is shown while a control of a Z limit has the focus, and
// hidden when one of the page's other main controls takes it.
void RoughGeometryTab::WireFocusRules() {
    std::vector<kvpf::BaseControl*> others = UI::Milling::StockOptionsControls(*this);
    others.insert(others.begin(), {partGeometrySelect, elementsSelect, boundingElementsList});
    UI::Milling::ShowWhileLimitsFocused({maxZMarkup, minZMarkup}, others, [this](bool visible) {
        if (boxManipDriver) boxManipDriver->SetVisible(visible);
    });
}

// ---------------------------------------------------------------- handlers

void RoughGeometryTab::ShowPartInfoDialog(kvpf::ButtonControl* button, bool offerInclude) {
    const bool opened = OpenPartInfoDialog(button, &RoughPartGeometries, [this] {
        UpdateDialogOrModel(false);
        UpdateGougeCollisionState();
    });
    if (opened && offerInclude)
        partInfoDialog->UseColumnInclude(!IsSourceGeometry(UI::ChoiceOf(RoughSourceGeometry::UserDefined)));
}

// Locked means fixed by the user: the value stays, only its source mark and
// the select's visibility follow the lock.
void RoughGeometryTab::OnFilterWallsLockChanged() {
    RoughParametersAccessor p = GetParametersAccessor();
    const bool fixed = filterWallsText->IsLocked();
    IntValue walls = p.Geometry->FilterWalls.GetIntValue();
    walls.SetFromSource(!fixed);
    p.Geometry->FilterWalls.SetBaseValue(walls);
    filterWallsSelect->SetVisible(fixed);
}

void RoughGeometryTab::OnAreaElementsUpdated() {
    if (!UpdateAreaCells(areaElements)) return;
    RoughParametersAccessor p = GetParametersAccessor();
    // The border settings apply only while the tool's centre follows the border.
    const bool centre = p.Geometry->PointContact.GetValue() == 0;
    for (int column : {areaElements.commonColumn, areaElements.borderColumn, areaElements.offsetColumn})
        areaElements.list->SetColumnVisible(column, centre);
}

void RoughGeometryTab::OnBoundingElementsUpdated() {
    if (!boundingElementsList) return;
    RoughParametersAccessor p = GetParametersAccessor();
    if (p.Strategy->PassForm.GetValue() == static_cast<int>(RoughPassForm::Cycloid)) return;
    RoughGeometryParametersAccessor& g = *p.Geometry.Get();
    const CString dash(L"-");
    auto millimetres = [](const DoubleParameterAccessor& value) {
        return FormatString(L"%g", value.GetValueAs(KVUnits::Millimeter));
    };
    const int rows = std::min(boundingElementsList->GetRowCount(), g.BoundingElements.GetCount());
    for (int row = 0; row < rows; ++row) {
        const auto element = g.BoundingElements.GetAt(row);
        if (!element) continue;
        const bool global = element->AllowanceType.GetValue() == 0;
        if (global) {
            boundingElementsList->SetCellText(row, boundingCommonColumn, millimetres(element->Common));
            boundingElementsList->SetCellText(row, boundingAxialColumn, dash);
            boundingElementsList->SetCellText(row, boundingRadialColumn, dash);
        } else {
            boundingElementsList->SetCellText(row, boundingCommonColumn, dash);
            boundingElementsList->SetCellText(row, boundingAxialColumn, millimetres(element->Axial));
            boundingElementsList->SetCellText(row, boundingRadialColumn, millimetres(element->Radial));
        }
        boundingElementsList->SetCellEditable(row, boundingCommonColumn, global);
        boundingElementsList->SetCellEditable(row, boundingAxialColumn, !global);
        boundingElementsList->SetCellEditable(row, boundingRadialColumn, !global);
    }
}

// The translations are printf formats; one that takes other arguments than
// the built-in format falls back to it, so it can never read stray memory.
CString RoughGeometryTab::GetBoundingElementGroupText(BoundingElementParametersAccessor& element) const {
    const int type = element.AllowanceType.GetValue();
    CString name;
    if (const auto& descriptor = element.AllowanceType.GetParameterDescriptor(); descriptor && descriptor->GetEnumValues())
        if (const EnumDescriptor* entry = descriptor->GetEnumValues()->FindByValue(type)) name = entry->GetDisplayName();
    if (type == 0) {
        const DoubleValue common = element.Common.GetValue();
        const CString format =
            GroupFormat(L"KavriCAM:MW.BoundingElementParametersAccessor.Group.Common.Format", L"%ls: %g %ls");
        return FormatString(format.GetString(), name.GetString(), common.GetValue(), UnitName(common).GetString());
    }
    const DoubleValue axial = element.Axial.GetValue();
    const DoubleValue radial = element.Radial.GetValue();
    const CString format =
        GroupFormat(L"KavriCAM:MW.BoundingElementParametersAccessor.Group.AxialRadial.Format", L"%ls: %g %ls, %g %ls");
    return FormatString(format.GetString(), name.GetString(), axial.GetValue(), UnitName(axial).GetString(),
                        radial.GetValue(), UnitName(radial).GetString());
}

}  // namespace Kavri::Cam::MW::TriangleBased

// The plunge geometry page: its controls, what each of their events does,
// the part-information dialog, the drags of its two manipulators and the
// default values it hands to the builder and the markups. The refresh lies
// in PlungeGeometryTabRefresh.cpp.

#include "ui/plunge/PlungeGeometryTab.h"

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "kavri/host/Document.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/GeometryOptions.h"
#include "ui/milling/GeometryPageControls.h"

namespace Kavri::Cam::MW::Plunge {

using UI::StrategyFormBuilder;
using UI::TranslateKey;

PlungeGeometryTab::PlungeGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context)
    : Base(form, std::move(tabId), context) {}

PlungeGeometryTab::~PlungeGeometryTab() = default;

// ---------------------------------------------------------------- building

void PlungeGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    PlungeParametersAccessor p = GetParametersAccessor();
    PlungeGeometryParametersAccessor& group = *p.Geometry.Get();
    StrategyFormBuilder root = builder.CreateSubBuilder({&p.Geometry});

    BuildGeometryExpander(root, group, p.Geometry);
    BuildLimitsExpander(root, p.Geometry, group);
    BuildAreaExpander(root, group);
    BuildOffsetExpander(root, group);
    BuildOptionsExpander(root, group);
    WireLimitsBoxFocus();
}

std::shared_ptr<UI::CompoundModelRefMarkup> PlungeGeometryTab::AddLevelMarkup(
    StrategyFormBuilder& parent, const AggregateParameterAccessor& groupAccessor, const AggregateParameterAccessor& member,
    UI::CompoundModelRefMarkup::AccessorGetter getter, UI::CompoundModelRefMarkup::DefaultValueGetter defaults) {
    return UI::Milling::AddLevelMarkup(*context_->GetDocument(), parent.CreateSubBuilder({}), {&groupAccessor, &member},
                                       std::move(getter), std::move(defaults), [this] { UpdateDialogOrModel(false); });
}

void PlungeGeometryTab::BuildGeometryExpander(StrategyFormBuilder& root, PlungeGeometryParametersAccessor& group,
                                              const AggregateParameterAccessor& groupAccessor) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!GeomExpander", L"KavriCAM:MW.Parameters.PartGeometry");
    StrategyFormBuilder geometry = root.CreateSubBuilder({}, expander);

    sourceGeometrySelect = geometry.AddSelect(group.SourceGeometry);
    sourceGeometrySelect->OnIndexChanged() += [this](int) { OnSourceGeometryChanged(); };
    sourceGeometrySelect->OnIndexChanged() += [this](int) { UpdateDialogOrModel(false); };

    const UI::Milling::ElementsListControls elements = UI::Milling::AddElementsList(
        *form_, geometry, group.Elements, [this] { UpdateDialogOrModel(true); }, [this] { OnCopyPartGeometry(); });
    elementsSelect = elements.list;
    elementsReveal_ = elements.reveal;
    copyPartGeometryButton = elements.copyPartButton;

    const UI::Milling::PartGeometryControls part =
        UI::Milling::AddPartGeometrySelect(geometry, group.Elements, [this] { OnPartInfoButton(); });
    partGeometrySelect = part.select;
    partInfoButton = part.infoButton;

    maxStepoverInput = geometry.AddNumericInput(group.MaxStepover, [this] { return GetMaxStepoverDefault(); });
    maxStepoverInput->SetAllowVariable(true);
    maxStepoverInput->SetMin(DoubleValue(1e-6, KVUnits::Millimeter));

    cutSideSelect = geometry.AddSelect(group.CutSide);

    contourControlModeSelect = geometry.AddSelect(group.ContourControlMode);
    contourControlModeSelect->OnIndexChanged() += [this](int) { UpdateDialogOrModel(true); };

    sectionLevelMarkup = AddLevelMarkup(
        geometry, groupAccessor, group.SectionLevel, [this] { return GetSectionLevelAccessor(); },
        [this] { return GetSectionLevelDefault(); });
}

void PlungeGeometryTab::BuildLimitsExpander(StrategyFormBuilder& root, const AggregateParameterAccessor& groupAccessor,
                                            PlungeGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!LimitsExpander", L"KavriCAM:MW.Parameters.Limits");
    StrategyFormBuilder limits = root.CreateSubBuilder({}, expander);
    maxZMarkup = AddLevelMarkup(
        limits, groupAccessor, group.MaxZ, [this] { return GetMaxZAccessor(); }, [this] { return GetMaxZDefault(); });
    minZMarkup = AddLevelMarkup(
        limits, groupAccessor, group.MinZ, [this] { return GetMinZAccessor(); }, [this] { return GetMinZDefault(); });
    SetMarkInSceneGroup({sectionLevelMarkup->GetGeometrySelect(), maxZMarkup->GetGeometrySelect(),
                         minZMarkup->GetGeometrySelect()});
}

void PlungeGeometryTab::BuildAreaExpander(StrategyFormBuilder& root, PlungeGeometryParametersAccessor& group) {
    areaExpander = UI::AddTitledExpander(root, L"!AreaExpander", L"KavriCAM:MW.GeometryTab.Area");
    StrategyFormBuilder area = root.CreateSubBuilder({}, areaExpander);

    {
        const auto mode = area.WithMarkInSceneMode(UI::kMarkInSceneMode);
        Cam::UI::ListStrategyFormBuilder points =
            StrategyFormBuilder::AddListOfAggregatesT<DrillingPointParametersAccessor>(area,
                                                                                       group.PreliminarilyDrillingPoints);
        points.SetItemPrototype(AggregateValue(Parameters(DrillingPointParametersAccessor::GetType())), true);
        Parameters columns(DrillingPointParametersAccessor::GetType());
        DrillingPointParametersAccessor point(&columns);
        points.SetFakeAutoUserInsert(true);
        points.SetAutoPromoteObjectSelectEditors(true);
        points.SetAutoBeginEditParameter(true);
        drillingPointsList = points.GetList();
        const int pointColumn = points.AddColumn(point.Point, 1);
        if (auto* select = dynamic_cast<kvpf::ObjectSelectControl*>(drillingPointsList->GetEditor(pointColumn - 1)))
            select->SetCreationCommand(UI::kCreationCommand);
        drillingDiameterColumn = points.AddColumn(point.Diameter, 1);
        // The diameter editor offers the strategy's diameter of the selected point.
        if (auto* diameter = dynamic_cast<kvpf::NumericInputControl*>(drillingPointsList->GetEditor(drillingDiameterColumn - 1)))
            drillingPointsList->OnSelectionChanged() += [this, diameter] {
                diameter->SetDefaultValue(GetDrillingPointDiameterDefault());
            };
        const int depthColumn = points.AddColumn(point.Depth, 1);
        points.SetWidthCoefficient({1.0, 1.0, 1.0});
        points.SetUserDefinedGrouping({drillingDiameterColumn, depthColumn});
        // The list shows its rows once it is finished.
        points.Finish();
        drillingPointRows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(points);
    }
    areaElements =
        UI::Milling::AddAreaElementControls(area, UI::kMarkInSceneMode, group.AreaElements, group.CommonBorder, group.CommonBorderOffset,
                                            [this] { UpdateAreaElementsList(); }, [this] { ApplyCommonBorder(); });
}

void PlungeGeometryTab::BuildOffsetExpander(StrategyFormBuilder& root, PlungeGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!OffsetExpander", L"KavriCAM:MW.GeometryTab.FrameOffsets");
    StrategyFormBuilder offsets = root.CreateSubBuilder({}, expander);

    const UI::Milling::AllowanceGeometryControls head = UI::Milling::AddAllowanceGeometry(
        offsets, DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetPart(true), group.PartAllowance,
        [this] { OnAllowancePartButton(); }, [this] { OnAllowanceLockButton(); });
    allowanceGeometrySelect = head.select;
    allowancePartButton = head.partButton;
    allowanceLockButton = head.lockButton;
    form_->OnSuspendCommandEvent() += [this] { OnSuspendCommand(); };

    const UI::Milling::AllowanceControls allowance = UI::Milling::AddAllowanceInputs(
        offsets, group.PartAllowance, group.GlobalOffset, group.AxialOffset, group.RadialOffset, [this] { UpdateDialogOrModel(true); });
    partAllowanceSelect = allowance.type;
    globalOffsetInput = allowance.global;
    axialOffsetInput = allowance.axial;
    radialOffsetInput = allowance.radial;

    PlungeParametersAccessor fresh = GetParametersAccessor();
    SetAllowanceFromSource(UI::Milling::IsAllowanceFromSource(fresh.Geometry->PartAllowance));
}

void PlungeGeometryTab::BuildOptionsExpander(StrategyFormBuilder& root, PlungeGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(root, L"!OptionsExpander", L"KavriCAM:MW.GeometryTab.Options");
    StrategyFormBuilder options = root.CreateSubBuilder({}, expander);

    const UI::Milling::StockControls stock = UI::Milling::AddStockInputs(
        options, group.UseStock, group.StockAllowedExpansion, [this] { UpdateDialogOrModel(false); });
    useStockToggle = stock.useStock;
    stockAllowedExpansionInput = stock.allowedExpansion;

    gougeCollisionControl =
        std::make_shared<GougeCollisionControl<PlungeStrategy>>(group.GougeCheck, group.CollisionControl, options, context_);
    fixtureToggleControl = std::make_shared<FixtureToggleControl<PlungeStrategy>>(group.UseFixture, options, context_, this);

    safeGapInput = UI::Milling::AddSafeGapInput(options, group.SafeGap, [this] { return GetSafeGapDefault(); },
                                                [this] { UpdateDialogOrModel(false); });

    // The two extreme qualities are not offered.
    geometryQualitySelect = options.AddSelect(group.GeometryQuality);
    geometryQualitySelect->SetItemVisible(4, false);
    geometryQualitySelect->SetItemVisible(0, false);
}

// The limits box is shown while a Z-limit control has the focus, and hidden
// when one of the page's other main controls takes it.
void PlungeGeometryTab::WireLimitsBoxFocus() {
    const std::vector<kvpf::BaseControl*> others{sourceGeometrySelect,
                                                 partGeometrySelect,
                                                 elementsSelect,
                                                 sectionLevelMarkup->GetValueInput(),
                                                 sectionLevelMarkup->GetTotalOffsetInput(),
                                                 sectionLevelMarkup->GetGeometrySelect(),
                                                 drillingPointsList,
                                                 useStockToggle,
                                                 stockAllowedExpansionInput,
                                                 gougeCollisionControl->GetGougeCheckBox(),
                                                 gougeCollisionControl->GetCollisionCheckBox(),
                                                 fixtureToggleControl->GetCheckBox(),
                                                 safeGapInput,
                                                 geometryQualitySelect};
    UI::Milling::ShowWhileLimitsFocused({maxZMarkup, minZMarkup}, others, [this](bool visible) {
        if (limitsBoxDriver) limitsBoxDriver->SetVisible(visible);
    });
}

// ---------------------------------------------------------------- handlers

void PlungeGeometryTab::OnSourceGeometryChanged() {
    PlungeParametersAccessor p = GetParametersAccessor();
    if (p.Geometry->SourceGeometry.GetValue() == static_cast<int>(PlungeSourceGeometry::UserDefined))
        RevealElementsSelect();
    UpdateDialogOrModel(true);
}

void PlungeGeometryTab::RevealElementsSelect() { elementsReveal_->PostShowAndActivate(); }

void PlungeGeometryTab::OnCopyPartGeometry() {
    const DirectGeometryAccessor geometry(&context_->GetMachining()->GetGeometrySet());
    Part* part = geometry.GetPart(true);
    if (!part) return;
    CopyPartGeometry(part, geometry.GetMCS(true));
}

void PlungeGeometryTab::OnPartInfoButton() { OpenPartInfoDialog(false); }

void PlungeGeometryTab::OnAllowancePartButton() { OpenPartInfoDialog(true); }

// Without a part there is nothing to list or exclude: the buttons do nothing.
void PlungeGeometryTab::OpenPartInfoDialog(bool offerInclude) {
    const DirectGeometryAccessor geometry(&context_->GetMachining()->GetGeometrySet());
    Part* part = geometry.GetPart(true);
    if (!part) return;
    std::vector<GenericObjectInfo> records =
        CamGeometryWrap::ToObjectInfo(PlungeStrategyAux::GetGeometriesFromPart(part, geometry.GetMCS(true)));
    PlungeParametersAccessor p = GetParametersAccessor();
    partInfoDialog = std::make_shared<Cam::UI::PartInfoDialog>(part, p.Geometry->ExcludedGeometries, std::move(records));
    partInfoDialog->SetColumnCallback(Cam::UI::PartInfoDialog::kIncludeColumn, [this] { OnPartInfoChanged(); });
    partInfoDialog->Show();
    if (offerInclude)
        partInfoDialog->UseColumnInclude(p.Geometry->SourceGeometry.GetValue() !=
                                         static_cast<int>(PlungeSourceGeometry::UserDefined));
}

void PlungeGeometryTab::OnPartInfoChanged() {
    UpdateDialogOrModel(false);
    UpdateGougeCollisionControl();
}

void PlungeGeometryTab::OnSuspendCommand() { partInfoDialog.reset(); }

void PlungeGeometryTab::OnAllowanceLockButton() {
    PlungeParametersAccessor p = GetParametersAccessor();
    SetAllowanceFromSource(!UI::Milling::IsAllowanceFromSource(p.Geometry->PartAllowance));
    UpdateDialogOrModel(false);
}

void PlungeGeometryTab::OnSectionPlaneDragged(mnp3d::DragElem* element) {
    Machining* machining = context_->GetMachining();
    if (!dynamic_cast<PlungeStrategy*>(machining->GetStrategy()) || !sectionPlaneManipulator) return;
    CompoundModelRefModel& model = sectionLevelMarkup->GetModel();
    if (SelectableObject* target = Manipulators::GetBindObject(element))
        if (SelScnObj* object = target->AsSelScnObj()) model.SetObject(object);
    const MCS* mcs = DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true);
    const DoubleValue dropped(sectionPlaneManipulator->GetTranslationPart().GetDynamicOffset(),
                              context_->GetDocument()->GetLinearUnit());
    const DoubleValue fixed = model.GetFixedOffsetFromGeometry(mcs);
    kvpf::NumericInputControl* input = sectionLevelMarkup->GetValueInput();
    const kvtypes::Unit* unit = input->GetUnit() ? input->GetUnit() : dropped.GetUnit();
    model.SetDynamicOffset(DoubleValue(dropped.GetValueAs(unit) - fixed.GetValueAs(unit), unit), mcs);
    UpdateDialogOrModel(false);
}

void PlungeGeometryTab::OnLimitsBoxDragged(mnp3d::DragElem*) {
    if (!dynamic_cast<PlungeStrategy*>(context_->GetMachining()->GetStrategy())) return;
    UpdateDialogOrModel(false);
}

// ---------------------------------------------------------------- defaults

DoubleValue PlungeGeometryTab::GetMaxStepoverDefault() const {
    Machining& machining = *context_->GetMachining();
    PlungeDefaultGetter getter(machining);
    return UI::Milling::LengthDefault(getter, GetParametersAccessor().Geometry->MaxStepover);
}

DoubleValue PlungeGeometryTab::GetSafeGapDefault() const {
    Machining& machining = *context_->GetMachining();
    PlungeDefaultGetter getter(machining);
    return UI::Milling::LengthDefault(getter, GetParametersAccessor().Geometry->SafeGap);
}

DoubleValue PlungeGeometryTab::GetMaxZDefault() const {
    Machining& machining = *context_->GetMachining();
    PlungeDefaultGetter getter(machining);
    return UI::Milling::LengthDefault(getter, GetParametersAccessor().Geometry->MaxZ);
}

DoubleValue PlungeGeometryTab::GetMinZDefault() const {
    Machining& machining = *context_->GetMachining();
    PlungeDefaultGetter getter(machining);
    return UI::Milling::LengthDefault(getter, GetParametersAccessor().Geometry->MinZ);
}

// In the unit SectionLevel's value is shown in now.
DoubleValue PlungeGeometryTab::GetSectionLevelDefault() const {
    Machining& machining = *context_->GetMachining();
    PlungeDefaultGetter getter(machining);
    PlungeParametersAccessor p = GetParametersAccessor();
    DoubleValue value = UI::Milling::LengthDefault(getter, p.Geometry->SectionLevel);
    if (const kvtypes::Unit* unit = p.Geometry->SectionLevel->Numeric.GetValue().GetUnit()) value.ConvertToUnit(unit);
    return value;
}

// The default diameter of the selected drilling point; zero without one.
DoubleValue PlungeGeometryTab::GetDrillingPointDiameterDefault() const {
    const int row = drillingPointsList ? drillingPointsList->GetSelectedRow() : -1;
    PlungeParametersAccessor p = GetParametersAccessor();
    const auto point = row >= 0 ? p.Geometry->PreliminarilyDrillingPoints.GetAt(row) : nullptr;
    if (!point) return DoubleValue(0.0, KVUnits::Millimeter);
    PlungeDefaultGetter getter(*context_->GetMachining());
    return UI::Milling::LengthDefault(getter, point->Diameter);
}

CompoundModelRefParametersAccessor PlungeGeometryTab::GetMaxZAccessor() const {
    PlungeParametersAccessor p = GetParametersAccessor();
    return *p.Geometry->MaxZ.Get();
}

CompoundModelRefParametersAccessor PlungeGeometryTab::GetMinZAccessor() const {
    PlungeParametersAccessor p = GetParametersAccessor();
    return *p.Geometry->MinZ.Get();
}

CompoundModelRefParametersAccessor PlungeGeometryTab::GetSectionLevelAccessor() const {
    PlungeParametersAccessor p = GetParametersAccessor();
    return *p.Geometry->SectionLevel.Get();
}

}  // namespace Kavri::Cam::MW::Plunge

// The constant-cusp geometry page: its controls, what each of their events
// does, the part-information dialog, copying the part and dropping repeated
// picks. The refresh lies in ConstantCuspGeometryTabChecks.cpp, the scene
// (manipulators and pick filters) in ConstantCuspGeometryTabScene.cpp.

#include "ui/trianglebased/ConstantCuspGeometryTab.h"

#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "kavri/host/Document.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/GeometryOptions.h"
#include "ui/milling/GeometryPageControls.h"

namespace Kavri::Cam::MW::TriangleBased {

int elementsReverseColumn = -1;
int controlReverseColumn = -1;
int controlJoiningColumn = -1;

using UI::StrategyFormBuilder;
using UI::TranslateKey;

namespace {


// The list's picks append rows and start editing their element at once.
template <class Row>
void SetUpPickedRows(Cam::UI::ListStrategyFormBuilder& rows) {
    rows.SetItemPrototype(AggregateValue(Parameters(Row::GetType())), true);
    rows.SetFakeAutoUserInsert(true);
    rows.SetAutoPromoteObjectSelectEditors(true);
    rows.SetAutoBeginEditParameter(true);
}

}  // namespace

ConstantCuspGeometryTab::ConstantCuspGeometryTab(UI::StrategyForm* form, CString tabId, UI::IStrategyFormContext* context)
    : Base(form, std::move(tabId), context) {}

ConstantCuspGeometryTab::~ConstantCuspGeometryTab() {
    // Markers and arrows leave the scene before the page's controls go.
    startPointManips.reset();
    targetArrowManips.clear();
    controlArrowManips.clear();
    wireManips.clear();
}

// ---------------------------------------------------------------- building

void ConstantCuspGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    ConstantCuspGeometryParametersAccessor& g = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});

    machiningGeometrySelect = page.AddSelect(g.MachiningGeometry);
    machiningGeometrySelect->SetLabelPosition(UI::kLabelAbove);
    machiningGeometrySelect->OnIndexChanged() += [this](int) {
        NotifyContextChanged();
        UpdateDialogOrModel(true);
    };

    BuildGeometryGroup(page, g);
    BuildLimitsGroup(page, p.Geometry, g);

    machiningBoundarySelect = page.AddSelect(g.MachiningBoundary);
    machiningBoundarySelect->OnIndexChanged() += [this](int) { UpdateDialogOrModel(true); };
    boundaryOffsetInput = page.AddNumericInput(g.BoundaryOffset);
    boundaryOffsetInput->SetAllowVariable(true);

    BuildControlGeometryGroup(page, g);
    BuildAreaGroup(page, g);

    useLimitAngleCheck = page.AddCheckBox(g.UseLimitAngle);
    useLimitAngleCheck->OnCheckedChanged() += [this](bool) { UpdateDialogOrModel(true); };
    for (auto [input, parameter] : {std::pair{&firstLimitAngleInput, &g.FirstLimitAngle},
                                    std::pair{&secondLimitAngleInput, &g.SecondLimitAngle}}) {
        *input = page.AddNumericInput(*parameter);
        (*input)->SetRange(kvpf::RangeWithUnit{0.0, 90.0, false, false, KVUnits::Degree.GetUnit()});
        (*input)->SetAllowVariable(true);
    }

    BuildOffsetGroup(page, [this] { ShowPartInfoDialog(true); });
    BuildOptionsGroup(page, g);
    WireBoxFocus();
}

void ConstantCuspGeometryTab::AddExternalControls(Cam::UI::ExternalControlsContext& context) {
    if (!machiningGeometrySelect || !machiningGeometrySelect->GetParent()) return;
    context.Add(machiningGeometrySelect->GetParent()->Take(machiningGeometrySelect));
}

void ConstantCuspGeometryTab::BuildGeometryGroup(StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
    StrategyFormBuilder geometry = page.CreateSubBuilder({}, expander);

    sourceGeometrySelect = geometry.AddSelect(g.SourceGeometry);
    sourceGeometrySelect->OnIndexChanged() +=
        [this](int) { OnSourceGeometryChanged(UI::ChoiceOf(CuspSourceGeometry::UserDefined)); };

    Cam::UI::ListStrategyFormBuilder rows =
        StrategyFormBuilder::AddListOfAggregatesT<TargetElementParametersAccessor>(geometry, g.Elements);
    SetUpPickedRows<TargetElementParametersAccessor>(rows);
    rows.SetOnUpdateCallback([this] { UpdateManipTargetGeom(); });
    elementsList = rows.GetList();
    elementsList->SetLabelPosition(UI::kObjectLabelAbove);
    Parameters prototype(TargetElementParametersAccessor::GetType());
    TargetElementParametersAccessor row(&prototype);
    rows.AddColumn(row.Element, 1);
    elementsReverseColumn = rows.AddColumn(row.Reverse, 1);
    rows.SetWidthCoefficient({2.0, 1.0});
    rows.Finish();
    elementRows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(rows);
    // Rows come from picks and the part's copy; they are only removed.
    elementsList->SetStandardButtons(kvpf::ListStandardButton::Remove);
    elementsList->OnStandardButtonClick() += [this](int) { UpdateDialogOrModel(false); };
    elementsList->OnSelectionChanged() += [this] { UpdateManipTargetGeom(); };
    elementsReveal_ = std::make_shared<UI::Milling::DeferredActivation>(*form_, *elementsList);

    copyPartGeometryButton = elementsList->AddCustomButton(
        CString(), TranslateKey(L"KavriCAM:MW.Parameters.CopyPartGeometry"),
        kvpf::Image::FromResourceIcon(UI::kCopyPartGeometryIcon, 16));
    elementsList->OnCustomButtonClick() += [this](int index) {
        if (index != copyPartGeometryButton) return;
        if (Part* part = DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetPart(true))
            CopyPartGeometry(part);
    };

    const UI::Milling::PartGeometryControls part =
        UI::Milling::AddPartGeometrySelect(geometry, g.Elements, [this] { ShowPartInfoDialog(false); }, CString(), true);
    partGeometrySelect = part.select;
    partGeometryButton = part.infoButton;
}

std::shared_ptr<UI::CompoundModelRefMarkup> ConstantCuspGeometryTab::AddLimitMarkup(
    StrategyFormBuilder& limits, const AggregateParameterAccessor& geometry, const AggregateParameterAccessor& limit,
    bool top) {
    auto accessor = [this, top] {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        return top ? *p.Geometry->MaxZ.Get() : *p.Geometry->MinZ.Get();
    };
    auto defaults = [this, top] {
        Machining& machining = *context_->GetMachining();
        ConstantCuspDefaultGetter getter(machining);
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        return top ? UI::Milling::LengthDefault(getter, p.Geometry->MaxZ) : UI::Milling::LengthDefault(getter, p.Geometry->MinZ);
    };
    return UI::Milling::AddLevelMarkup(*context_->GetDocument(), limits.CreateSubBuilder({&geometry, &limit}),
                                       {&geometry, &limit}, accessor, defaults, [this] { UpdateDialogOrModel(false); });
}

void ConstantCuspGeometryTab::BuildLimitsGroup(StrategyFormBuilder& page, const AggregateParameterAccessor& geometry,
                                               ConstantCuspGeometryParametersAccessor& g) {
    limitsGroup = UI::AddTitledExpander(page, L"!LimitsGroup", L"KavriCAM:MW.Parameters.Limits");
    StrategyFormBuilder limits = form_->GetBuilder(limitsGroup);
    maxZMarkup = AddLimitMarkup(limits, geometry, g.MaxZ, true);
    minZMarkup = AddLimitMarkup(limits, geometry, g.MinZ, false);
    SetMarkInSceneGroup({maxZMarkup->GetGeometrySelect(), minZMarkup->GetGeometrySelect()});
}

void ConstantCuspGeometryTab::BuildControlGeometryGroup(StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g) {
    controlGeometryGroup = UI::AddTitledExpander(page, L"!ControlGeometryGroup", L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCuspGeometry.DirectGeometry");
    StrategyFormBuilder control = page.CreateSubBuilder({}, controlGeometryGroup);

    controlGeometryModeSelect = control.AddSelect(g.ControlGeometryMode);
    controlGeometryModeSelect->OnIndexChanged() += [this](int) {
        NotifyContextChanged();
        UpdateDialogOrModel(true);
    };

    const auto mode = control.WithMarkInSceneMode(UI::kMarkInSceneMode);
    Cam::UI::ListStrategyFormBuilder rows =
        StrategyFormBuilder::AddListOfAggregatesT<TargetElementParametersAccessor>(control, g.ControlGeometry);
    SetUpPickedRows<TargetElementParametersAccessor>(rows);
    rows.SetHasMoveUpDown(true);
    rows.SetOnUpdateCallback([this] { OnControlGeometryUpdated(); });
    controlGeometryList = rows.GetList();
    controlGeometryList->SetLabelPosition(UI::kObjectLabelAbove);
    Parameters prototype(TargetElementParametersAccessor::GetType());
    TargetElementParametersAccessor row(&prototype);
    rows.AddColumn(row.Element, 1);
    controlReverseColumn = rows.AddColumn(row.Reverse, 1);
    controlJoiningColumn = rows.AddColumn(row.Joining, 1);
    rows.SetWidthCoefficient({1.0, 1.0, 1.0});
    rows.Finish();
    controlRows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(rows);
    // Rows come from picks; they are removed and reordered.
    controlGeometryList->SetStandardButtons(controlGeometryList->GetStandardButtons() & ~kvpf::ListStandardButton::Add);
    controlGeometryList->OnStandardButtonClick() += [this](int button) {
        if (button == kvpf::ListStandardButton::Remove) UpdatePointManip();
    };
    controlGeometryList->OnSelectionChanged() += [this] { UpdateWireManipControlGeom(); };
}

void ConstantCuspGeometryTab::BuildAreaGroup(StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g) {
    areaGroup = UI::AddTitledExpander(page, L"!AreaGroup", L"KavriCAM:MW.GeometryTab.Area");
    StrategyFormBuilder area = page.CreateSubBuilder({}, areaGroup);
    areaElements =
        UI::Milling::AddAreaElementControls(area, UI::kMarkInSceneMode, g.AreaElements, g.CommonBorder, g.CommonBorderOffset,
                                            [this] { OnAreaElementsUpdated(); }, [this] { OnAreaElementsChanged(); });
    directionAreaSelect = area.AddSelect(g.DirectionArea);
    axisProjectionSelect = area.AddSelect(g.AxisProjection);
}

void ConstantCuspGeometryTab::BuildOptionsGroup(StrategyFormBuilder& page, ConstantCuspGeometryParametersAccessor& g) {
    UI::Milling::BuildStockOptionsGroup<ConstantCuspStrategy, ConstantCuspDefaultGetter>(*this, page, g);
    // This page's dialog also follows the gouge, collision and fixture boxes.
    for (kvpf::ToggleControl* box : {gougeCollisionControl->GetGougeCheckBox(), gougeCollisionControl->GetCollisionCheckBox(),
                                     fixtureToggleControl->GetCheckBox()})
        box->OnCheckedChanged() += [this](bool) { UpdateDialogOrModel(false); };
}

// The box is shown while a Z-limit control has the focus and hidden when one
// of the page's other main controls takes it.
void ConstantCuspGeometryTab::WireBoxFocus() {
    std::vector<kvpf::BaseControl*> others = UI::Milling::StockOptionsControls(*this);
    others.insert(others.begin(), {machiningGeometrySelect,
                                   sourceGeometrySelect,
                                   partGeometrySelect,
                                   elementsList,
                                   useLimitAngleCheck,
                                   firstLimitAngleInput,
                                   secondLimitAngleInput,
                                   machiningBoundarySelect,
                                   boundaryOffsetInput,
                                   controlGeometryModeSelect,
                                   controlGeometryList,
                                   areaElements.list,
                                   areaElements.commonBorderSelect,
                                   areaElements.commonBorderOffsetInput,
                                   axisProjectionSelect});
    UI::Milling::ShowWhileLimitsFocused({maxZMarkup, minZMarkup}, others, [this](bool visible) {
        if (boxManipDriver) boxManipDriver->SetVisible(visible);
    });
}

// ---------------------------------------------------------------- handlers

void ConstantCuspGeometryTab::ShowPartInfoDialog(bool withIncludeColumn) {
    const bool uvCurves = IsMachiningGeometry(UI::ChoiceOf(CuspMachiningGeometry::UVCurves));
    const auto geometries = [uvCurves](Part* part, MCS*) {
        return ConstantCuspStrategyAux::GetGeometriesFromPart(uvCurves, part);
    };
    const bool opened = OpenPartInfoDialog(withIncludeColumn ? partButton : partGeometryButton, geometries, [this] {
        UpdatePartButtons();
        UpdateGougeCollisionState();
    });
    if (opened && withIncludeColumn)
        partInfoDialog->UseColumnInclude(!IsSourceGeometry(UI::ChoiceOf(CuspSourceGeometry::UserDefined)));
}

void ConstantCuspGeometryTab::CopyPartGeometry(Part* part) {
    const bool uvCurves = IsMachiningGeometry(UI::ChoiceOf(CuspMachiningGeometry::UVCurves));
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    for (const CamGeometryWrap& geometry : ConstantCuspStrategyAux::GetGeometriesFromPart(uvCurves, part)) {
        Parameters row(TargetElementParametersAccessor::GetType());
        TargetElementParametersAccessor element(&row);
        ModelRefValue reference;
        reference.SetValue(UI::Milling::CopiedGeometryKey(geometry));
        element.Element.SetValue(reference.GetReference());
        p.Geometry->Elements.Add(AggregateValue(std::move(row)));
    }
    RemoveDuplicateElements();
    UpdateDialogOrModel(false);
}

bool ConstantCuspGeometryTab::IsMachiningGeometry(int choice) {
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    return p.Geometry->MachiningGeometry.GetValue() == choice;
}

void ConstantCuspGeometryTab::SetMachiningGeometryItemState(int customId, bool enabled, const CString& hint) {
    if (!machiningGeometrySelect) return;
    CString shown = hint;
    if (shown.IsEmpty()) {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        if (const auto& descriptor = p.Geometry->MachiningGeometry.GetParameterDescriptor())
            if (const auto values = descriptor->GetEnumValues())
                for (int i = 0; i < values->GetCount(); ++i)
                    if (values->GetAt(i).GetIntValue() == customId) shown = values->GetAt(i).GetDisplayName();
    }
    machiningGeometrySelect->GetItemByCustomId(customId).SetEnabled(enabled).SetHint(shown);
}

}  // namespace Kavri::Cam::MW::TriangleBased

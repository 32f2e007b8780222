// The three-axis profile geometry page: its controls, what each of their
// events does, the part-information dialog, copying the part, the allowance
// lock and the page's refresh. The scene (arrows, joined runs, start-point
// handles, pick filters) lies in ThreeAxisProfileGeometryTabScene.cpp.

#include "ui/wireframe/threeaxis/ThreeAxisProfileGeometryTab.h"

#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/wireframe/ThreeAxisProfileChecker.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileEnums.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyAux.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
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

int threeAxisReverseColumn = -1;
int threeAxisJoiningColumn = -1;

namespace CF = ConverterFunctions;
using UI::StrategyFormBuilder;
using UI::TranslateKey;

namespace {

constexpr int kLeft = static_cast<int>(ThreeAxisMachiningSide::Left);
constexpr int kAreaObjectMode = 2;

// The display name of an enumeration value of the parameter; empty when it has none.
CString EnumValueName(const IntParameterAccessor& parameter, int value) {
    if (const auto& descriptor = parameter.GetParameterDescriptor())
        if (const auto values = descriptor->GetEnumValues())
            for (int i = 0; i < values->GetCount(); ++i)
                if (values->GetAt(i).GetIntValue() == value) return values->GetAt(i).GetDisplayName();
    return CString();
}

// What a refresh works with, taken afresh from the machining.
using ThreeAxisModel =
    UI::Milling::GeometryPageModel<ThreeAxisProfileParametersAccessor, ThreeAxisProfileGeometryParametersAccessor>;

}  // namespace

ThreeAxisProfileGeometryTab::ThreeAxisProfileGeometryTab(UI::StrategyForm* form, CString tabId,
                                                         UI::IStrategyFormContext* context)
    : Base(form, std::move(tabId), context) {}

ThreeAxisProfileGeometryTab::~ThreeAxisProfileGeometryTab() {
    // Handles and arrows leave the scene before the page's controls go.
    startPointManips.reset();
    targetArrowManips.clear();
    wireManips.clear();
}

// ---------------------------------------------------------------- building

void ThreeAxisProfileGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    ThreeAxisProfileGeometryParametersAccessor& g = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});
    BuildGeometryGroup(page, g);
    BuildBorderGroup(page, g);
    BuildOffsetGroup(page, [this] { ShowPartInfoDialog(true); });
    BuildOptionsGroup(page, g);
}

void ThreeAxisProfileGeometryTab::BuildGeometryGroup(StrategyFormBuilder& page, ThreeAxisProfileGeometryParametersAccessor& g) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
    StrategyFormBuilder geometry = page.CreateSubBuilder({}, expander);

    sourceGeometrySelect = geometry.AddSelect(g.SourceGeometry);
    sourceGeometrySelect->OnIndexChanged() +=
        [this](int) { OnSourceGeometryChanged(UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined)); };

    Cam::UI::ListStrategyFormBuilder rows =
        StrategyFormBuilder::AddListOfAggregatesT<TargetElementParametersAccessor>(geometry, g.Elements);
    rows.SetItemPrototype(AggregateValue(Parameters(TargetElementParametersAccessor::GetType())), true);
    rows.SetFakeAutoUserInsert(true);
    rows.SetAutoPromoteObjectSelectEditors(true);
    rows.SetAutoBeginEditParameter(true);
    rows.SetHasMoveUpDown(true);
    rows.SetOnUpdateCallback([this] { OnElementsUpdated(); });
    elementsList = rows.GetList();
    elementsList->SetLabelPosition(UI::kObjectLabelAbove);
    Parameters prototype(TargetElementParametersAccessor::GetType());
    TargetElementParametersAccessor row(&prototype);
    rows.AddColumn(row.Element, 1);
    threeAxisReverseColumn = rows.AddColumn(row.Reverse, 1);
    threeAxisJoiningColumn = rows.AddColumn(row.Joining, 1);
    rows.SetWidthCoefficient({1.0, 1.0, 1.0});
    rows.SetUserDefinedGrouping({});
    rows.Finish();
    elementRows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(rows);
    // Rows come from picks and the part's copy; they are removed and reordered.
    elementsList->SetStandardButtons(elementsList->GetStandardButtons() & ~kvpf::ListStandardButton::Add);
    // After the list's model has applied the button: the handles follow the rows.
    elementsList->OnButtonClicked() += [this](int index) {
        if (index < elementsList->GetButtonCount() - static_cast<int>(elementsList->GetCustomButtons().size()))
            UpdatePointManip();
    };
    elementsList->OnSelectionChanged() += [this] { UpdateWireManip(); };
    elementsReveal_ = std::make_shared<UI::Milling::DeferredActivation>(*form_, *elementsList);

    copyPartGeometryButton = elementsList->AddCustomButton(
        CString(), TranslateKey(L"KavriCAM:MW.Parameters.CopyPartGeometry"),
        kvpf::Image::FromResourceIcon(UI::kCopyPartGeometryIcon, 16, -1));
    elementsList->OnCustomButtonClick() += [this](int index) {
        if (index != copyPartGeometryButton) return;
        if (Part* part = DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetPart(true))
            CopyPartGeometry(part);
    };

    const UI::Milling::PartGeometryControls part =
        UI::Milling::AddPartGeometrySelect(geometry, g.Elements, [this] { ShowPartInfoDialog(false); });
    partGeometrySelect = part.select;
    partGeometryButton = part.infoButton;

    machiningSideSelect = geometry.AddSelect(g.MachiningSide);
    machiningSideSelect->OnIndexChanged() += [this](int) { UpdateDialogOrModel(true); };
    {
        const auto icons = geometry.WithIconsPathPrefix(L"KavriCAM/ProcessingDirection_");
        processingDirectionSelect = geometry.AddSelect(g.ProcessingDirection);
    }
    processingDirectionSelect->OnIndexChanged() += [this](int) { UpdateDialogOrModel(true); };
}

void ThreeAxisProfileGeometryTab::BuildBorderGroup(StrategyFormBuilder& page, ThreeAxisProfileGeometryParametersAccessor& g) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!BorderExpander", L"KavriCAM:MW.GeometryTab.Area");
    StrategyFormBuilder border = page.CreateSubBuilder({}, expander);
    {
        const auto mode = border.WithMarkInSceneMode(UI::kMarkInSceneMode);
        areaElementsSelect = border.AddObjectSelect(g.AreaElements);
    }
    areaElementsSelect->SetLabelPosition(UI::kObjectLabelAbove);
    areaElementsSelect->SetMode(kAreaObjectMode);
    areaElementsSelect->SetAllowUserRemove(true);
    areaElementsSelect->OnObjectRemove() += [this](const std::vector<GenericObjectInfo>&) { UpdateDialogOrModel(true); };
    axisProjectionSelect = border.AddSelect(g.AxisProjection);
}

void ThreeAxisProfileGeometryTab::BuildOptionsGroup(StrategyFormBuilder& page, ThreeAxisProfileGeometryParametersAccessor& g) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!OptionsGroup", L"KavriCAM:MW.GeometryTab.Options");
    StrategyFormBuilder options = page.CreateSubBuilder({}, expander);

    gougeCollisionControl = std::make_shared<GougeCollisionControl<ThreeAxisProfileStrategy>>(
        g.GougeCheck, g.CollisionControl, options, context_);
    fixtureToggleControl =
        std::make_shared<FixtureToggleControl<ThreeAxisProfileStrategy>>(g.UseFixture, options, context_, this);
    fixtureToggleControl->GetCheckBox()->OnCheckedChanged() += [this](bool) { UpdateDialogOrModel(true); };

    safeGapInput = UI::Milling::AddSafeGapInput(options, g.SafeGap, {}, [this] { UpdateDialogOrModel(false); });
}

// ---------------------------------------------------------------- handlers

void ThreeAxisProfileGeometryTab::ShowPartInfoDialog(bool fromAllowanceButton) {
    const auto geometries = [](Part* part, MCS*) { return ThreeAxisProfileStrategyAux::GetGeometriesFromPart(part); };
    const bool opened = OpenPartInfoDialog(fromAllowanceButton ? partButton : partGeometryButton, geometries, [this] {
        UpdatePartButtons();
        UpdateGougeCollisionState();
    });
    if (opened && fromAllowanceButton) partInfoDialog->UseColumnInclude(false);
}

void ThreeAxisProfileGeometryTab::CopyPartGeometry(Part* part) {
    {
        ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
        for (const CamGeometryWrap& geometry : ThreeAxisProfileStrategyAux::GetGeometriesFromPart(part)) {
            Parameters row(TargetElementParametersAccessor::GetType());
            TargetElementParametersAccessor element(&row);
            ModelRefValue reference;
            reference.SetValue(UI::Milling::CopiedGeometryKey(geometry));
            element.Element.SetValue(reference.GetReference());
            p.Geometry->Elements.Add(AggregateValue(std::move(row)));
        }
    }
    // A second copy of the part must not drive the tool along each wire twice.
    RemoveDuplicateElements();
    UpdateDialogOrModel(false);
}

void ThreeAxisProfileGeometryTab::RemoveDuplicateElements() {
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    UI::Milling::RemoveDuplicateElements(p.Geometry->Elements, *context_->GetDocument());
}

void ThreeAxisProfileGeometryTab::OnElementsUpdated() {
    UpdateMachiningSideItems();
    if (!elementsList) return;
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    if (p.Geometry->SourceGeometry.GetValue() != UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined)) return;
    CKvw32Doc& document = *context_->GetDocument();
    const int rows = std::min(elementsList->GetRowCount(), p.Geometry->Elements.GetCount());
    bool previousEdge = false;
    for (int row = 0; row < rows; ++row) {
        const auto entry = p.Geometry->Elements.GetAt(row);
        const bool edge = entry && UI::Milling::IsEdgeBetweenFaces(entry->Element.GetObjectInfo(document));
        const bool joinable = previousEdge && edge;
        // The cell and the stored flag agree: a row that cannot join is not joined.
        if (!joinable && entry && entry->Joining.GetValue()) entry->Joining.SetValue(false);
        if (!joinable && elementsList->GetCellCheck(row, threeAxisJoiningColumn))
            elementsList->SetCellCheck(row, threeAxisJoiningColumn, kvpf::CheckState::Unchecked);
        elementsList->SetCellEditable(row, threeAxisJoiningColumn, joinable);
        previousEdge = edge;
    }
    UpdateWireManip();
    if (startPointManips) startPointManips->RefreshDirections();
}

void ThreeAxisProfileGeometryTab::UpdateMachiningSideItems() {
    if (!machiningSideSelect) return;
    bool open = false;
    CString outsideName, insideName;
    {
        ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
        ThreeAxisProfileGeometryParametersAccessor& g = *p.Geometry.Get();
        if (g.SourceGeometry.GetValue() == UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined)) {
            CKvw32Doc& document = *context_->GetDocument();
            const int count = g.Elements.GetCount();
            for (int i = 0; i < count && !open; ++i)
                if (const auto entry = g.Elements.GetAt(i))
                    open = CF::CheckClosedStateElement(entry->Element.GetObjectInfo(document).object, ClosedState::AnyOpen);
        }
        outsideName = EnumValueName(g.MachiningSide, UI::ChoiceOf(ThreeAxisMachiningSide::Outside));
        insideName = EnumValueName(g.MachiningSide, UI::ChoiceOf(ThreeAxisMachiningSide::Inside));
    }
    const CString closedOnly = TranslateKey(L"KavriCAM:MW.GeometryTab.EnableOnlyForClosed");
    machiningSideSelect->GetItemByCustomId(UI::ChoiceOf(ThreeAxisMachiningSide::Outside)).SetEnabled(!open).SetHint(open ? closedOnly : outsideName);
    machiningSideSelect->GetItemByCustomId(UI::ChoiceOf(ThreeAxisMachiningSide::Inside)).SetEnabled(!open).SetHint(open ? closedOnly : insideName);
    const int index = machiningSideSelect->GetIndex();
    if (index >= 0 && !machiningSideSelect->GetItem(index).enabled) machiningSideSelect->SetIndexByCustomId(kLeft);
}

// ---------------------------------------------------------------- refresh

void ThreeAxisProfileGeometryTab::UpdateDialog() {
    if (dialogUpdating_ || !sourceGeometrySelect) return;
    dialogUpdating_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{dialogUpdating_};

    // ExcludedGeometries is kept without a part: a part missing for a moment
    // must not cost the user's exclusions, and ids of no geometry exclude nothing.
    UpdateControlsVisibility();
    UpdateInheritedAllowanceText();
    UpdatePartButtons();
    if (elementRows_) elementRows_->Finish();
    OnElementsUpdated();
    UpdatePointManip();
}

void ThreeAxisProfileGeometryTab::UpdateControlsVisibility() {
    ThreeAxisModel m(*context_->GetMachining());
    ThreeAxisProfileGeometryParametersAccessor& g = m.geometry;
    ThreeAxisProfileChecker inUse(m.machining);

    UI::Milling::ShowAllowancePart(*allowanceGeometrySelect, m.part);
    allowanceGeometrySelect->SetVisible(m.part != nullptr);
    lockButton->SetVisible(m.part != nullptr);
    partButton->SetVisible(m.part != nullptr && UI::Milling::IsAllowanceFromSource(g.PartAllowance));

    const bool fromPart = g.SourceGeometry.GetValue() == UI::ChoiceOf(ThreeAxisSourceGeometry::Part);
    partGeometrySelect->SetVisible(fromPart);
    partGeometryButton->SetVisible(fromPart);
    elementsList->SetVisible(!fromPart);

    processingDirectionSelect->SetVisible(inUse(g.ProcessingDirection));
    partAllowanceSelect->SetVisible(inUse(g.PartAllowance));
    globalOffsetInput->SetVisible(inUse(g.GlobalOffset));
    radialOffsetInput->SetVisible(inUse(g.RadialOffset));
    axialOffsetInput->SetVisible(inUse(g.AxialOffset));
    safeGapInput->SetVisible(inUse(g.SafeGap));
}

void ThreeAxisProfileGeometryTab::UpdateInheritedAllowanceText() {
    ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
    ThreeAxisProfileGeometryParametersAccessor& g = *p.Geometry.Get();
    UI::Milling::UpdateAllowanceTexts({g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset},
                                      {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput,
                                       lockButton});
}

void ThreeAxisProfileGeometryTab::UpdatePartButtons() {
    if (!partButton) return;
    ThreeAxisModel m(*context_->GetMachining());
    ThreeAxisProfileGeometryParametersAccessor& g = m.geometry;
    std::vector<CamGeometryWrap> geometries = ThreeAxisProfileStrategyAux::GetGeometriesFromPart(m.part);
    const bool empty = geometries.empty();
    CF::ExcludeGeometryByID(geometries, SplitString(g.ExcludedGeometries.GetValue(), CString(L";")));
    const bool userDefined = g.SourceGeometry.GetValue() == UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined);

    if (m.part) {
        UI::Milling::PartButtonState state{L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobal.Hint",
                                           UI::Milling::kAllowanceGlobalIcon, false};
        if (userDefined)
            state = {L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalOnly.Hint", UI::Milling::kSeveralKindsIcon, true};
        else if (empty)
            state = {L"KavriCAM:MW.Parameters.GeometryBase.PartEmpty.Hint", UI::Milling::kEmptyIcon, true};
        else if (UI::Milling::HasLocalAllowances(*m.part))
            state = {L"KavriCAM:MW.Parameters.GeometryBase.AllowanceLocal.Hint", UI::Milling::kSeveralKindsIcon, false};
        UI::Milling::ApplyPartButtonState(partButton, state);
    }
    UI::Milling::ApplyPartButtonState(
        partGeometryButton, UI::Milling::ElementButtonState(static_cast<int>(geometries.size()), 0, !empty));

    const int copyButton = elementsList->GetButtonCount() - static_cast<int>(elementsList->GetCustomButtons().size()) +
                           copyPartGeometryButton;
    elementsList->SetButtonEnabled(copyButton, m.part != nullptr);

    const CString partHint = m.part ? EnumValueName(g.SourceGeometry, UI::ChoiceOf(ThreeAxisSourceGeometry::Part)) : TranslateKey(L"KavriCAM:RequiredPart");
    sourceGeometrySelect->GetItemByCustomId(UI::ChoiceOf(ThreeAxisSourceGeometry::Part)).SetEnabled(m.part != nullptr).SetHint(partHint);

    const int source = g.SourceGeometry.GetValue();
    if (m.part && source == UI::ChoiceOf(ThreeAxisSourceGeometry::Part)) partGeometrySelect->SetSingleObject(m.part, false);
    partGeometrySelect->SetVisible(source != UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined));
    partGeometryButton->SetVisible(source == UI::ChoiceOf(ThreeAxisSourceGeometry::Part));
    elementsList->SetVisible(source == UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined));
}

// The boxes are disabled, with a hint that says why, while there is no tool
// or nothing to check; their values stay as the user left them, so the
// checks come back on by themselves with the tool or the geometry.
void ThreeAxisProfileGeometryTab::UpdateGougeCollisionState() {
    if (!gougeCollisionControl) return;
    fixtureToggleControl->Update(true);
    ThreeAxisModel m(*context_->GetMachining());
    ThreeAxisProfileGeometryParametersAccessor& g = m.geometry;

    bool partHasBodies = false;
    if (m.part) {
        std::vector<GenericObjectInfo> bodies = CF::GetGeometriesFromPart(m.part, m.mcs);
        const auto byKind = CF::GetCountTypes(bodies);
        for (ElemTypes kind : {Body, BodyType4, Picture336, Picture117})
            if (const auto found = byKind.find(kind); found != byKind.end() && !found->second.empty()) partHasBodies = true;
    }
    std::vector<CamGeometryWrap> targets;
    if (g.SourceGeometry.GetValue() == UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined)) {
        for (const GenericObjectInfo& info : CF::ConvertModelRefValues(g.Elements, *context_->GetDocument()))
            targets.emplace_back(info);
    } else {
        targets = ThreeAxisProfileStrategyAux::GetGeometriesFromPart(m.part);
        CF::ExcludeGeometryByID(targets, SplitString(g.ExcludedGeometries.GetValue(), CString(L";")));
    }
    bool targetHasWires = false;
    const auto targetKinds = CF::GetCountTypes(targets);
    for (ElemTypes kind : {Face, Loop, Edge})
        if (const auto found = targetKinds.find(kind); found != targetKinds.end() && !found->second.empty())
            targetHasWires = true;

    const bool tool = ToolOf(m.machining) != nullptr;
    if (tool && (targetHasWires || partHasBodies))
        gougeCollisionControl->ShowMissing(CString());
    else
        gougeCollisionControl->ShowMissing(TranslateKey(
            tool ? L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint" : L"KavriCAM:RequiredTool"));
}

// ---------------------------------------------------------------- header page

void ThreeAxisProfileGeometryTab::ReactToHeaderSelectIndexChanged(int index, const UI::IHeaderSelectItem*) {
    if (!sourceGeometrySelect) return;
    if (index != -1) {
        Part* part = DirectGeometryAccessor(&context_->GetMachining()->GetGeometrySet()).GetPart(true);
        kvpf::SuppressUserEventsScope quiet(sourceGeometrySelect);
        bool inherited = false;
        bool partSource = false;
        {
            ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
            inherited = part && UI::Milling::IsAllowanceFromSource(p.Geometry->PartAllowance);
            partSource = p.Geometry->SourceGeometry.GetValue() == UI::ChoiceOf(ThreeAxisSourceGeometry::Part);
        }
        SetAllowanceFromSource(inherited);
        if (!part && partSource) {
            sourceGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined));
            ThreeAxisProfileParametersAccessor p = GetParametersAccessor();
            p.Geometry->SourceGeometry.SetValue(UI::ChoiceOf(ThreeAxisSourceGeometry::UserDefined));
        }
        UpdateDialog();
    }
    if (index == 0)
        UpdateGougeCollisionState();
    else
        elementsList->SetSelectedRow(-1);
    SetManipsVisible(MarkersShown());
}

}  // namespace Kavri::Cam::MW::Wireframe

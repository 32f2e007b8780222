// The constant-cusp geometry page's refresh: which controls are shown, which
// machining-geometry kinds the tool and the picks allow, the part buttons,
// the inherited Z limits and allowances, the gouge and collision boxes, a
// whole part picked into the elements, and the cells of the area list.

#include "ui/trianglebased/ConstantCuspGeometryTab.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"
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

constexpr int kAngles = static_cast<int>(CuspMachiningGeometry::Angles);
constexpr int kAuto = static_cast<int>(CuspControlGeometryMode::Auto);
constexpr int kPointContactCenter = 0;

// What a refresh works with, taken afresh from the machining.
using CuspModel = UI::Milling::GeometryPageModel<ConstantCuspParametersAccessor, ConstantCuspGeometryParametersAccessor>;

bool IsShapedMill(const Machining& machining) {
    const Tool* tool = ToolOf(machining);
    const IToolLogic* logic = tool ? tool->GetLogic() : nullptr;
    return logic && logic->GetUID() == Tools2::ShapedMillLogic::UID;
}

template <class T>
bool HasAnyKind(const std::map<ElemTypes, std::vector<T>>& byKind, std::initializer_list<ElemTypes> kinds) {
    return std::any_of(kinds.begin(), kinds.end(), [&](ElemTypes kind) {
        const auto found = byKind.find(kind);
        return found != byKind.end() && !found->second.empty();
    });
}

}  // namespace

void ConstantCuspGeometryTab::UpdateModel() { UpdateDialog(); }

void ConstantCuspGeometryTab::UpdateDialog() {
    if (dialogUpdating_ || !machiningGeometrySelect) return;
    dialogUpdating_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{dialogUpdating_};

    {
        CuspModel m(*context_->GetMachining());
        // ExcludedGeometries is kept without a part: a part missing for a
        // moment must not cost the user's exclusions, and ids of no
        // geometry exclude nothing.
        UI::Milling::PlaceLevelMarkups({maxZMarkup, minZMarkup}, m.mcs, m.part, m.stock);
    }

    UpdateBoxManipGeometry();
    UpdateMachiningGeometryItems();
    UpdatePartButtons();
    ExpandPartInElements();
    UpdateControlsVisibility();
    UpdateZLimitDefaults();
    UpdateInheritedAllowanceText();
    RemoveDuplicateElements();
    // The lists' rows show the items as they are now.
    for (const auto& rows : {elementRows_, controlRows_, areaElements.rows})
        if (rows) rows->Finish();
    OnAreaElementsUpdated();
    UpdateWireManipControlGeom();
    UpdateManipTargetGeom();
    UpdatePointManip();

    CuspModel m(*context_->GetMachining());
    if (m.geometry.MachiningGeometry.GetValue() == UI::ChoiceOf(CuspMachiningGeometry::UVCurves))
        controlGeometryList->SetRequired(m.geometry.ControlGeometryMode.GetValue() != kAuto);
}

void ConstantCuspGeometryTab::UpdateBoxManipGeometry() {
    if (!boxManipDriver) return;
    CuspModel m(*context_->GetMachining());
    UI::Milling::SizeLimitsBox(*boxManipDriver, m.geometry.SourceGeometry.GetValue() == UI::ChoiceOf(CuspSourceGeometry::UserDefined), m.geometry.Elements,
                               *context_->GetDocument(), m.mcs);
}

void ConstantCuspGeometryTab::UpdateMachiningGeometryItems() {
    CuspModel m(*context_->GetMachining());
    ConstantCuspGeometryParametersAccessor& g = m.geometry;
    kvpf::SuppressUserEventsScope quiet(machiningGeometrySelect);
    const bool shapedMill = IsShapedMill(m.machining);
    const CString hint = shapedMill ? TranslateKey(L"KavriCAM:NotSupportShapedMill") : CString();
    if (shapedMill && g.MachiningGeometry.GetValue() != UI::ChoiceOf(CuspMachiningGeometry::UVCurves)) {
        machiningGeometrySelect->SetIndexByCustomId(UI::ChoiceOf(CuspMachiningGeometry::UVCurves));
        g.MachiningGeometry.SetValue(UI::ChoiceOf(CuspMachiningGeometry::UVCurves));
    }
    SetMachiningGeometryItemState(UI::ChoiceOf(CuspMachiningGeometry::Mesh), !shapedMill, hint);
    SetMachiningGeometryItemState(kAngles, !shapedMill, hint);

    bool volumes = false;
    if (g.SourceGeometry.GetValue() != UI::ChoiceOf(CuspSourceGeometry::Part)) {
        std::vector<GenericObjectInfo> picked = CF::ConvertModelRefValues(g.Elements, *context_->GetDocument());
        volumes = HasAnyKind(CF::GetCountTypes(picked), {Body, Picture336, Picture117});
    }
    SetMachiningGeometryItemState(UI::ChoiceOf(CuspMachiningGeometry::UVCurves), !volumes,
                                  volumes ? TranslateKey(L"KavriCAM:NotSupportVolumeBody") : CString());
}

void ConstantCuspGeometryTab::UpdatePartButtons() {
    if (!partButton) return;
    CuspModel m(*context_->GetMachining());
    ConstantCuspGeometryParametersAccessor& g = m.geometry;
    const bool uvCurves = g.MachiningGeometry.GetValue() == UI::ChoiceOf(CuspMachiningGeometry::UVCurves);
    const std::vector<CamGeometryWrap> geometries = ConstantCuspStrategyAux::GetGeometriesFromPart(uvCurves, m.part);
    const bool empty = geometries.empty();

    if (m.part) {
        UI::Milling::PartButtonState state{L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobal.Hint",
                                           UI::Milling::kAllowanceGlobalIcon, false};
        if (empty)
            state = {L"KavriCAM:MW.Parameters.GeometryBase.PartEmpty.Hint", UI::Milling::kEmptyIcon, true};
        else if (UI::Milling::HasLocalAllowances(*m.part))
            state = {uvCurves ? L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalForced.Hint"
                              : L"KavriCAM:MW.Parameters.GeometryBase.AllowanceLocal.Hint",
                     UI::Milling::kSeveralKindsIcon, false};
        UI::Milling::ApplyPartButtonState(partButton, state);
    }

    // Every geometry of the part excluded: an empty exclusion list never
    // counts, nor does a part without geometry.
    const std::vector<CString> excluded = SplitString(g.ExcludedGeometries.GetValue(), CString(L";"));
    const bool allExcluded =
        !empty && std::all_of(geometries.begin(), geometries.end(), [&](const CamGeometryWrap& geometry) {
            const CString id = GetObjectIdString(geometry.GetInfo());
            return std::find(excluded.begin(), excluded.end(), id) != excluded.end();
        });
    UI::Milling::PartButtonState element{L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint", UI::Milling::kElementIcon,
                                         empty};
    if (empty)
        element = {L"KavriCAM:MW.TriangeBased.Rough.ElementBtnEmpty.Hint", UI::Milling::kEmptyIcon, true};
    else if (allExcluded)
        element = {L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint", UI::Milling::kEmptyIcon, false};
    UI::Milling::ApplyPartButtonState(partGeometryButton, element);

    elementsList->SetButtonEnabled(elementsList->GetButtonCount() - 1, m.part != nullptr);

    CString partHint = TranslateKey(L"KavriCAM:RequiredPart");
    if (m.part)
        if (const auto& d = g.SourceGeometry.GetParameterDescriptor())
            if (const auto values = d->GetEnumValues())
                for (int i = 0; i < values->GetCount(); ++i)
                    if (values->GetAt(i).GetIntValue() == UI::ChoiceOf(CuspSourceGeometry::Part)) partHint = values->GetAt(i).GetDisplayName();
    sourceGeometrySelect->GetItemByCustomId(UI::ChoiceOf(CuspSourceGeometry::Part)).SetEnabled(m.part != nullptr).SetHint(partHint);

    if (m.part && g.SourceGeometry.GetValue() == UI::ChoiceOf(CuspSourceGeometry::Part)) partGeometrySelect->SetSingleObject(m.part, false);
}

void ConstantCuspGeometryTab::ExpandPartInElements() {
    CuspModel m(*context_->GetMachining());
    std::vector<GenericObjectInfo> items = CF::ConvertModelRefValues(m.geometry.Elements, *context_->GetDocument());
    if (!items.empty() && !items.back().object) items.pop_back();
    if (items.empty()) return;
    Part* picked = dynamic_cast<Part*>(items.back().object);
    if (!picked) return;
    m.geometry.Elements.RemoveAll();
    for (const GenericObjectInfo& item : items) {
        if (item.object == picked) continue;
        Parameters row(TargetElementParametersAccessor::GetType());
        TargetElementParametersAccessor element(&row);
        ModelRefValue reference;
        reference.SetValue(static_cast<const GenericObjectKey&>(item));
        element.Element.SetValue(reference.GetReference());
        m.geometry.Elements.Add(AggregateValue(std::move(row)));
    }
    CopyPartGeometry(picked);
}

void ConstantCuspGeometryTab::UpdateControlsVisibility() {
    CuspModel m(*context_->GetMachining());
    ConstantCuspGeometryParametersAccessor& g = m.geometry;
    ConstantCuspChecker inUse(m.machining);

    UI::Milling::ShowAllowancePart(*allowanceGeometrySelect, m.part);
    allowanceGeometrySelect->SetVisible(m.part != nullptr);
    partButton->SetVisible(m.part != nullptr && UI::Milling::IsAllowanceFromSource(g.PartAllowance));
    lockButton->SetVisible(m.part != nullptr);

    const bool fromPart = g.SourceGeometry.GetValue() == UI::ChoiceOf(CuspSourceGeometry::Part);
    partGeometrySelect->SetVisible(fromPart);
    partGeometryButton->SetVisible(fromPart);
    elementsList->SetVisible(!fromPart);

    areaElements.commonBorderSelect->SetVisible(inUse(g.CommonBorder));
    areaElements.commonBorderOffsetInput->SetVisible(inUse(g.CommonBorderOffset));
    axisProjectionSelect->SetVisible(inUse(g.AxisProjection));
    directionAreaSelect->SetVisible(inUse(g.DirectionArea));
    fixtureToggleControl->Update(inUse(g.UseFixture));
    boundaryOffsetInput->SetVisible(inUse(g.BoundaryOffset));
    machiningBoundarySelect->SetVisible(inUse(g.MachiningBoundary));
    stockAllowedExpansionInput->SetVisible(inUse(g.StockAllowedExpansion));
    firstLimitAngleInput->SetVisible(inUse(g.FirstLimitAngle));
    secondLimitAngleInput->SetVisible(inUse(g.SecondLimitAngle));

    const bool uvCurves = g.MachiningGeometry.GetValue() == UI::ChoiceOf(CuspMachiningGeometry::UVCurves);
    limitsGroup->SetVisible(!uvCurves);
    controlGeometryGroup->SetVisible(uvCurves);

    maxZMarkup->GetMainControl()->SetVisible(inUse(g.MaxZ));
    minZMarkup->GetMainControl()->SetVisible(inUse(g.MinZ));
    safeGapInput->SetVisible(inUse(g.SafeGap));
    geometryQualitySelect->SetVisible(inUse(g.GeometryQuality));
    partAllowanceSelect->SetVisible(inUse(g.PartAllowance));
    globalOffsetInput->SetVisible(inUse(g.GlobalOffset));
    radialOffsetInput->SetVisible(inUse(g.RadialOffset));
    axialOffsetInput->SetVisible(inUse(g.AxialOffset));
}

void ConstantCuspGeometryTab::UpdateZLimitDefaults() {
    CuspModel m(*context_->GetMachining());
    ConstantCuspGeometryParametersAccessor& g = m.geometry;
    std::vector<std::unique_ptr<kvpf::SuppressUserEventsScope>> quiet;
    for (const auto& markup : {minZMarkup, maxZMarkup})
        for (kvpf::NumericInputControl* input : {markup->GetValueInput(), markup->GetTotalOffsetInput()})
            quiet.push_back(std::make_unique<kvpf::SuppressUserEventsScope>(input));

    const auto [minZ, maxZ] = ConstantCuspStrategyAux::GetMinMaxZ(m.machining);
    const std::tuple<UI::CompoundModelRefMarkup*, AggregateParameterAccessorT<CompoundModelRefParametersAccessor>*, DoubleValue>
        limits[] = {{minZMarkup.get(), &g.MinZ, minZ}, {maxZMarkup.get(), &g.MaxZ, maxZ}};
    for (const auto& [markup, member, computed] : limits) {
        if (!markup->GetMainControl()->IsVisible()) continue;
        const DoubleValue numeric = member->Get()->Numeric.GetValue();
        if (!numeric.IsFromSource()) continue;
        DoubleValue value = computed;
        if (numeric.GetUnit()) value.ConvertToUnit(numeric.GetUnit());
        CompoundModelRefModel& model = markup->GetModel();
        if (model.GetObject()) value = model.GetFixedOffsetFromGeometry(m.mcs);
        value.SetFromSource(true);
        model.SetDynamicOffsetWithZeroTotal(value);
    }
}

void ConstantCuspGeometryTab::UpdateInheritedAllowanceText() {
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    ConstantCuspGeometryParametersAccessor& g = *p.Geometry.Get();
    UI::Milling::UpdateAllowanceTexts({g.PartAllowance, g.GlobalOffset, g.AxialOffset, g.RadialOffset},
                                      {partAllowanceSelect, globalOffsetInput, axialOffsetInput, radialOffsetInput,
                                       lockButton});
}

// Without geometry to check, or without a tool, the boxes are disabled with a
// hint that says why; their values stay as the user left them, so the checks
// come back on by themselves once the geometry or the tool does.
void ConstantCuspGeometryTab::UpdateGougeCollisionState() {
    if (!gougeCollisionControl) return;
    CuspModel m(*context_->GetMachining());
    ConstantCuspGeometryParametersAccessor& g = m.geometry;
    std::vector<CamGeometryWrap> geometries =
        ConstantCuspStrategyAux::GetGeometriesFromPart(g.MachiningGeometry.GetValue() == UI::ChoiceOf(CuspMachiningGeometry::UVCurves), m.part);
    if (g.SourceGeometry.GetValue() != UI::ChoiceOf(CuspSourceGeometry::Part)) {
        for (const GenericObjectInfo& info : CF::ConvertModelRefValues(g.Elements, *context_->GetDocument()))
            geometries.emplace_back(info);
    } else {
        CF::ExcludeGeometryByID(geometries, SplitString(g.ExcludedGeometries.GetValue(), CString(L";")));
    }
    const bool targets = HasAnyKind(CF::GetCountTypes(geometries), {Body, BodyType4, Picture336, Picture117, Face});
    CString missing;
    if (!targets) {
        static const CString targetEmpty = TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint");
        missing = targetEmpty;
    } else if (!ToolOf(m.machining)) {
        missing = TranslateKey(L"KavriCAM:RequiredTool");
    }
    gougeCollisionControl->ShowMissing(missing);
}

void ConstantCuspGeometryTab::OnAreaElementsChanged() {
    if (applyingCommonBorder_) return;
    applyingCommonBorder_ = true;
    {
        ConstantCuspParametersAccessor p = GetParametersAccessor();
        ConstantCuspGeometryParametersAccessor& g = *p.Geometry.Get();
        UI::Milling::ApplyCommonBorder(g.AreaElements, g.CommonBorder.GetValue(), g.CommonBorderOffset.GetValue());
    }
    applyingCommonBorder_ = false;
    UpdateDialogOrModel(false);
}

void ConstantCuspGeometryTab::OnAreaElementsUpdated() {
    if (!UpdateAreaCells(areaElements)) return;
    ConstantCuspParametersAccessor p = GetParametersAccessor();
    ConstantCuspGeometryParametersAccessor& g = *p.Geometry.Get();
    const bool uvCurves = g.MachiningGeometry.GetValue() == UI::ChoiceOf(CuspMachiningGeometry::UVCurves);
    const bool columns = !uvCurves && g.PointContact.GetValue() == kPointContactCenter;
    for (int column : {areaElements.commonColumn, areaElements.borderColumn, areaElements.offsetColumn})
        areaElements.list->SetColumnVisible(column, columns);
    Cam::UI::ListStrategyFormBuilder::SetUserDefinedGroupingDisabled(uvCurves);
}

}  // namespace Kavri::Cam::MW::TriangleBased

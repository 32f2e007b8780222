// The two-axis profile geometry page: its controls, what each of their
// events does, the part-information dialog and the operations its handlers
// share. The refresh, the scene, the pick filters and the page change lie in
// TwoAxisProfileGeometryTabScene.cpp.

#include "ui/wireframe/twoaxis/TwoAxisProfileGeometryTab.h"

#include "engine/framework/DefaultValueGetter.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"
#include "kavri/host/Document.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/AllowanceLock.h"
#include "ui/milling/AreaElementBorders.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/GeometryOptions.h"
#include "ui/milling/GeometryPageControls.h"

#include <algorithm>

namespace Kavri::Cam::MW::Wireframe {

using UI::StrategyFormBuilder;
using UI::TranslateKey;

namespace {

constexpr int kMoveUpIcon = 639;
constexpr int kMoveDownIcon = 640;

using LevelMember = AggregateParameterAccessorT<CompoundModelRefParametersAccessor> TwoAxisProfileGeometryParametersAccessor::*;

}  // namespace

// ---------------------------------------------------------------- building

void TwoAxisProfileGeometryTab::BuildUI(StrategyFormBuilder&& builder) {
    TwoAxisProfileParametersAccessor p = GetParametersAccessor();
    TwoAxisProfileGeometryParametersAccessor& group = *p.Geometry.Get();
    StrategyFormBuilder page = builder.CreateSubBuilder({&p.Geometry});

    BuildGeometryGroup(page, p.Geometry, group);
    BuildLimitsGroup(page, p.Geometry, group);
    BuildAreaGroup(page, group);
    offsetGroup = BuildOffsetGroup(page, [this] { ShowPartInfoDialog(partButton, true); }, L"!AllowanceGeometry");
    BuildOptionsGroup(page, group);
    WireFocusRules();
}

std::shared_ptr<UI::CompoundModelRefMarkup> TwoAxisProfileGeometryTab::AddLevelMarkup(
    StrategyFormBuilder& parent, const AggregateParameterAccessor& groupAccessor, const AggregateParameterAccessor& member,
    LevelMember level) {
    UI::CompoundModelRefMarkup::AccessorGetter accessor = [this, level] {
        TwoAxisProfileParametersAccessor p = GetParametersAccessor();
        return *(p.Geometry.Get()->*level).Get();
    };
    // The section level's default is shown in the unit of its own value; the
    // Z limits' as the getter gives them.
    UI::CompoundModelRefMarkup::DefaultValueGetter defaults = [this, level] {
        TwoAxisProfileDefaultGetter getter(*context_->GetMachining());
        TwoAxisProfileParametersAccessor p = GetParametersAccessor();
        TwoAxisProfileGeometryParametersAccessor& g = *p.Geometry.Get();
        if (level == &TwoAxisProfileGeometryParametersAccessor::SectionLevel) return UI::Milling::LevelDefault(getter, g.SectionLevel);
        return UI::Milling::LengthDefault(getter, g.*level);
    };
    return UI::Milling::AddLevelMarkup(*context_->GetDocument(), parent.CreateSubBuilder({}), {&groupAccessor, &member},
                                       std::move(accessor), std::move(defaults), [this] { UpdateDialogOrModel(false); });
}

void TwoAxisProfileGeometryTab::BuildGeometryGroup(StrategyFormBuilder& page, const AggregateParameterAccessor& groupAccessor,
                                                   TwoAxisProfileGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!GeometryGroup", L"KavriCAM:MW.Parameters.PartGeometry");
    StrategyFormBuilder geometry = page.CreateSubBuilder({}, expander);

    const UI::Milling::ElementsListControls elements = AddSourceRows(
        geometry, UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined),
        [this] {
            CopyPartGeometry([](Part* part, MCS*) { return TwoAxisProfileStrategyAux::GetGeometriesFromPart(part, nullptr); });
        },
        [this] { ShowPartInfoDialog(partGeometryButton, false); }, L"!SourcePart", true);
    elementsSelect = elements.list;
    copyPartGeometryButton = elements.copyPartButton;

    cutSideSelect = geometry.AddSelect(group.CutSide);

    pathsConnectionSelect = geometry.AddSelect(group.PathsConnection);
    pathsConnectionSelect->OnIndexChanged() += [this](int) {
        UpdateDialogOrModel(true);
        NotifyContextChanged();
    };

    startPointsSelect = geometry.AddObjectSelect(group.StartPoints);
    startPointsSelect->SetAllowUserCreate(true);
    startPointsSelect->SetAllowUserRemove(true);
    startPointsSelect->SetCreationCommand(UI::kCreationCommand);
    moveUpButton = startPointsSelect->AddButton(L"MoveUp");
    moveUpButton->SetIcon(kvpf::Image::FromResourceIcon(kMoveUpIcon, 16));
    moveUpButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.MoveUp"));
    moveUpButton->OnClick() += [this] { MoveStartPoints(true); };
    moveDownButton = startPointsSelect->AddButton(L"MoveDown");
    moveDownButton->SetIcon(kvpf::Image::FromResourceIcon(kMoveDownIcon, 16));
    moveDownButton->SetText(Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.MoveDown"));
    moveDownButton->OnClick() += [this] { MoveStartPoints(false); };

    sectionLevelMarkup =
        AddLevelMarkup(geometry, groupAccessor, group.SectionLevel, &TwoAxisProfileGeometryParametersAccessor::SectionLevel);
}

void TwoAxisProfileGeometryTab::BuildLimitsGroup(StrategyFormBuilder& page, const AggregateParameterAccessor& groupAccessor,
                                                 TwoAxisProfileGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!LimitsGroup", L"KavriCAM:MW.Parameters.Limits");
    StrategyFormBuilder limits = page.CreateSubBuilder({}, expander);
    maxZMarkup = AddLevelMarkup(limits, groupAccessor, group.MaxZ, &TwoAxisProfileGeometryParametersAccessor::MaxZ);
    minZMarkup = AddLevelMarkup(limits, groupAccessor, group.MinZ, &TwoAxisProfileGeometryParametersAccessor::MinZ);
    SetMarkInSceneGroup({sectionLevelMarkup->GetGeometrySelect(), maxZMarkup->GetGeometrySelect(),
                         minZMarkup->GetGeometrySelect()});
}

void TwoAxisProfileGeometryTab::BuildAreaGroup(StrategyFormBuilder& page, TwoAxisProfileGeometryParametersAccessor& group) {
    areaGroup = UI::AddTitledExpander(page, L"!AreaGroup", L"KavriCAM:MW.GeometryTab.Area");
    StrategyFormBuilder area = page.CreateSubBuilder({}, areaGroup);
    areaElements =
        UI::Milling::AddAreaElementControls(area, UI::kMarkInSceneMode, group.AreaElements, group.CommonBorder, group.CommonBorderOffset,
                                            [this] { UpdateAreaCells(areaElements); }, [this] { ApplyAreaCommonBorder(areaElements); });
}

namespace {

std::vector<GenericObjectInfo> PartGeometriesForChecks(Part* part, const MCS* mcs) {
    return CamGeometryWrap::ToObjectInfo(TwoAxisProfileStrategyAux::GetGeometriesFromPart(part, const_cast<MCS*>(mcs)));
}

}  // namespace

void TwoAxisProfileGeometryTab::BuildOptionsGroup(StrategyFormBuilder& page, TwoAxisProfileGeometryParametersAccessor& group) {
    kvpf::ExpanderControl* expander = UI::AddTitledExpander(page, L"!OptionsGroup", L"KavriCAM:MW.GeometryTab.Options");
    StrategyFormBuilder options = page.CreateSubBuilder({}, expander);

    useStockCheck = options.AddCheckBox(group.UseStock);
    useStockCheck->OnCheckedChanged() += [this](bool) { UpdateDialogOrModel(false); };
    goingBeyondStockInput = options.AddNumericInput(group.GoingBeyondStock);
    goingBeyondStockInput->OnValueChanged() += [this](double) { UpdateDialogOrModel(false); };

    gougeCollisionControl = std::make_shared<GougeCollisionControl<TwoAxisProfileStrategy>>(
        group.GougeCheck, group.CollisionControl, options, context_);
    gougeCollisionControl->SetGeometryQuery(&PartGeometriesForChecks);
    fixtureToggleControl =
        std::make_shared<FixtureToggleControl<TwoAxisProfileStrategy>>(group.UseFixture, options, context_, this);

    safeGapInput = UI::Milling::AddSafeGapInput(options, group.SafeGap, {}, [this] { UpdateDialogOrModel(false); });

    // The two extreme qualities are not offered.
    geometryQualitySelect = options.AddSelect(group.GeometryQuality);
    geometryQualitySelect->SetItemVisible(4, false);
    geometryQualitySelect->SetItemVisible(0, false);
}

// The Z-limit box is shown while a control of a Z limit has the focus, and
// hidden when one of the page's other main controls takes it.
void TwoAxisProfileGeometryTab::WireFocusRules() {
    const std::vector<kvpf::BaseControl*> others{sourceGeometrySelect,
                                                 partGeometrySelect,
                                                 elementsSelect,
                                                 sectionLevelMarkup->GetValueInput(),
                                                 sectionLevelMarkup->GetTotalOffsetInput(),
                                                 sectionLevelMarkup->GetGeometrySelect(),
                                                 useStockCheck,
                                                 goingBeyondStockInput,
                                                 gougeCollisionControl->GetGougeCheckBox(),
                                                 gougeCollisionControl->GetCollisionCheckBox(),
                                                 fixtureToggleControl->GetCheckBox(),
                                                 safeGapInput,
                                                 geometryQualitySelect};
    UI::Milling::ShowWhileLimitsFocused({maxZMarkup, minZMarkup}, others, [this](bool visible) {
        if (boxManipDriver) boxManipDriver->SetVisible(visible);
    });
}

// ---------------------------------------------------------------- handlers

// The selection is taken in list order, whatever order the user selected the
// rows in, so the bounds are tested on the block's real first and last rows.
// The entries are put back as they are stored: a point missing from the
// document for a moment keeps its reference.
void TwoAxisProfileGeometryTab::MoveStartPoints(bool up) {
    const kvpf::SuppressUserEventsScope quiet(startPointsSelect);
    std::vector<int> rows = startPointsSelect->GetSelectedRows();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return;

    TwoAxisProfileParametersAccessor p = GetParametersAccessor();
    CollectionParameterAccessorT<ModelRefValue>& points = p.Geometry->StartPoints;
    const int count = points.GetCount();
    if (rows.front() < 0 || rows.back() >= count) return;
    if (up ? rows.front() == 0 : rows.back() == count - 1) return;

    std::vector<ModelRefValue> entries;
    for (int i = 0; i < count; ++i) {
        const BaseValue* item = points.GetAt(i);
        const ModelRefValue* reference = item ? item->AsModelRef() : nullptr;
        entries.push_back(reference ? *reference : ModelRefValue());
    }
    if (up) {
        for (int& row : rows) {
            std::swap(entries[static_cast<size_t>(row)], entries[static_cast<size_t>(row - 1)]);
            --row;
        }
    } else {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            std::swap(entries[static_cast<size_t>(*it)], entries[static_cast<size_t>(*it + 1)]);
            ++*it;
        }
    }
    points.RemoveAll();
    for (const ModelRefValue& entry : entries) points.Add(entry);
    startPointsSelect->LoadFromBinding();
    UpdateDialogOrModel(false);
    startPointsSelect->SetSelectedRows(rows);
}

void TwoAxisProfileGeometryTab::ShowPartInfoDialog(kvpf::ButtonControl* button, bool withIncludeColumn) {
    const bool opened = OpenPartInfoDialog(button, &TwoAxisProfileStrategyAux::GetGeometriesFromPart, [this] {
        UpdatePartButtons();
        UpdateGougeCollisionState();
    });
    if (opened && withIncludeColumn)
        partInfoDialog->UseColumnInclude(!IsSourceGeometry(UI::ChoiceOf(TwoAxisSourceGeometry::UserDefined)));
}

}  // namespace Kavri::Cam::MW::Wireframe

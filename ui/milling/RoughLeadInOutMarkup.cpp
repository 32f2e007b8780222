// The lead-in and lead-out page: building it, its value/percent pairs, the
// angle-or-pitch choice, the type-priority and activation lists, the
// situation switches and how the page learns that it is the visible one.

#include "ui/milling/RoughLeadInOutMarkup.h"

#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/LeadInOutGroups.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Milling {

namespace {
using MW::Milling::LeadInActivationParametersAccessor;
using MW::Milling::TypePriorityParametersAccessor;

constexpr std::wstring_view kMillingLeadKeys = L"KavriCAM:MillingAuxiliaryTransformationMarkups.MillingLeadInOutMarkup.";

CString LeadText(std::wstring_view name, std::wstring_view suffix = {}) {
    return TranslateKey(std::wstring(kMillingLeadKeys) + std::wstring(name) + std::wstring(suffix));
}

void SetKeyTexts(kvpf::FrameControl* frame, std::wstring_view name) {
    frame->SetHeaderText(LeadText(name));
    frame->SetHintText(LeadText(name, L".Hint"));
}

// A grid of that size appended to a container.
kvpf::GridControl* AddGridTo(kvpf::BaseControl* container, const CString& name, int rows, int columns) {
    kvpf::GridControl* grid = container->Add(kvpf::GridControl::Create(name), -1);
    grid->Setup(rows, columns);
    return grid;
}

const kvtypes::Unit* Deg() { return KVUnits::Degree.GetUnit(); }
}  // namespace

RoughLeadInOutMarkup::~RoughLeadInOutMarkup() = default;

std::array<RoughLeadInOutMarkup::LeadCommonControls*, 16> RoughLeadInOutMarkup::groups() {
    return {&leadInCommon,          &leadOutCommon,          &firstLeadIn,          &lastLeadOut,
            &withinGroupLeadIn,     &withinGroupLeadOut,     &betweenGroupsLeadIn,  &betweenGroupsLeadOut,
            &betweenLayersLeadIn,   &betweenLayersLeadOut,   &betweenLayersGroupLeadIn,
            &betweenLayersGroupLeadOut, &smallAreaLeadIn,    &smallAreaLeadOut,     &largeAreaLeadIn,
            &largeAreaLeadOut};
}

double RoughLeadInOutMarkup::toolDiameterIn(const kvtypes::Unit* unit) {
    const DoubleValue diameter = getToolDiameter();
    return unit ? diameter.GetValueAs(unit) : diameter.GetValue();
}

void RoughLeadInOutMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    LeadInOutGroup page = getLeadInOutAccessor();
    Aux& p = *page.Get();

    leadInFrame = AddFrame(builder, L"LeadInFrame");
    SetKeyTexts(leadInFrame, L"LeadInFrame");
    wireActiveState(builder.GetForm());

    StrategyFormBuilder in = builder.CreateSubBuilder({}, leadInFrame);
    leadInHeightInput = in.AddNumericInput(p.LeadInHeight);
    leadInHeightInput->SetAllowVariable(true);
    leadInHeightInput->SetMin(0.0);
    leadInHeightInput->OnValueChanged() += [this](double value) {
        if (leadOutHeightInput) leadOutHeightInput->SetDefaultValue(value, leadInHeightInput->GetUnit());
    };
    leadInTypeSelect = AddSelect(in, p.LeadInType);
    leadInTypeSelect->OnIndexChanged() += [this](int) {
        if (!updating) updateMarkupDialog();
    };
    buildTypePriorityList(in, p);

    leadInAngleInput = in.AddNumericInput(p.LeadInAngle);
    leadInAngleInput->SetAllowVariable(true);
    leadInAngleInput->SetMin(0.0);
    MakeChoice(leadInAngleInput, !p.LeadInIsPitch.GetValue());
    leadInPitchInput = in.AddNumericInput(p.LeadInPitch);
    leadInPitchInput->SetAllowVariable(true);
    leadInPitchInput->SetMin(DoubleValue(1e-6, Millimetre()));
    MakeChoice(leadInPitchInput, p.LeadInIsPitch.GetValue());
    // Angle or pitch: only the switch is written, the values stay as they are.
    leadInAngleInput->OnLockedChanged() += [this](kvpf::CheckState) {
        kvpf::SuppressUserEventsScope quiet(leadInPitchInput);
        const bool unlocked = !leadInAngleInput->IsLocked();
        leadInPitchInput->SetLocked(unlocked);
        getLeadInOutAccessor().Get()->LeadInIsPitch.SetValue(unlocked);
    };
    leadInPitchInput->OnLockedChanged() += [this](kvpf::CheckState) {
        kvpf::SuppressUserEventsScope quiet(leadInAngleInput);
        const bool locked = leadInPitchInput->IsLocked();
        leadInAngleInput->SetLocked(!locked);
        getLeadInOutAccessor().Get()->LeadInIsPitch.SetValue(locked);
    };

    leadInConeAngleInput = in.AddNumericInput(p.LeadInConeAngle);
    leadInConeAngleInput->SetAllowVariable(true);
    leadInConeAngleInput->SetMin(DoubleValue(0.0, Deg()));
    leadInConeAngleInput->SetMax(DoubleValue(89.999999, Deg()));

    buildPagePair(in, leadInFrame, L"LeadInMaxDiameterGroup", &Aux::LeadInMaxDiameterValue, &Aux::LeadInMaxDiameterPercent,
                  &Aux::IsLeadInMaxDiameterPercent, {}, 10.0, 95.0, leadInMaxDiameterGroup, leadInMaxDiameterValueInput,
                  leadInMaxDiameterPercentInput);
    buildPagePair(in, leadInFrame, L"LeadInMinDiameterGroup", &Aux::LeadInMinDiameterValue, &Aux::LeadInMinDiameterPercent,
                  &Aux::IsLeadInMinDiameterPercent, {}, {}, {}, leadInMinDiameterGroup, leadInMinDiameterValueInput,
                  leadInMinDiameterPercentInput);
    buildPagePair(in, leadInFrame, L"LeadInMaxLengthGroup", &Aux::LeadInMaxLengthValue, &Aux::LeadInMaxLengthPercent,
                  &Aux::IsLeadInMaxLengthPercent, {}, 10.0, 95.0, leadInMaxLengthGroup, leadInMaxLengthValueInput,
                  leadInMaxLengthPercentInput);
    buildPagePair(in, leadInFrame, L"LeadInMinLengthGroup", &Aux::LeadInMinLengthValue, &Aux::LeadInMinLengthPercent,
                  &Aux::IsLeadInMinLengthPercent, {}, {}, {}, leadInMinLengthGroup, leadInMinLengthValueInput,
                  leadInMinLengthPercentInput);
    buildPagePair(in, leadInFrame, L"LeadInWidthGroup", &Aux::LeadInWidthValue, &Aux::LeadInWidthPercent,
                  &Aux::IsLeadInWidthPercent, {}, 10.0, 95.0, leadInWidthGroup, leadInWidthValueInput,
                  leadInWidthPercentInput);
    buildPagePair(in, leadInFrame, L"LeadInLengthGroup", &Aux::LeadInLengthValue, &Aux::LeadInLengthPercent,
                  &Aux::IsLeadInLengthPercent, 0.0, 0.0, {}, leadInLengthGroup, leadInLengthValueInput,
                  leadInLengthPercentInput);
    buildPagePair(in, leadInFrame, L"LeadInArcRadiusGroup", &Aux::LeadInArcRadiusValue, &Aux::LeadInArcRadiusPercent,
                  &Aux::IsLeadInArcRadiusPercent, 0.0, 0.0, {}, leadInArcRadiusGroup, leadInArcRadiusValueInput,
                  leadInArcRadiusPercentInput);
    leadInArcSweepInput = in.AddNumericInput(p.LeadInArcSweep);
    leadInArcSweepInput->SetAllowVariable(true);
    leadInArcSweepInput->SetMin(DoubleValue(0.0, Deg()));
    leadInArcSweepInput->SetMax(DoubleValue(180.0, Deg()));
    buildActivationList(in, p);

    leadOutFrame = AddFrame(builder, L"LeadOutFrame");
    SetKeyTexts(leadOutFrame, L"LeadOutFrame");
    StrategyFormBuilder out = builder.CreateSubBuilder({}, leadOutFrame);
    leadOutHeightInput =
        out.AddNumericInput(p.LeadOutHeight, [this] { return getLeadInOutAccessor().Get()->LeadInHeight.GetValue(); });
    leadOutHeightInput->SetAllowVariable(true);
    leadOutHeightInput->SetMin(0.0);
    buildPagePair(out, leadOutFrame, L"LeadOutLengthGroup", &Aux::LeadOutLengthValue, &Aux::LeadOutLengthPercent,
                  &Aux::IsLeadOutLengthPercent, 0.0, 0.0, {}, leadOutLengthGroup, leadOutLengthValueInput,
                  leadOutLengthPercentInput);
    buildPagePair(out, leadOutFrame, L"LeadOutArcRadiusGroup", &Aux::LeadOutArcRadiusValue, &Aux::LeadOutArcRadiusPercent,
                  &Aux::IsLeadOutArcRadiusPercent, 0.0, 0.0, {}, leadOutArcRadiusGroup, leadOutArcRadiusValueInput,
                  leadOutArcRadiusPercentInput);
    leadOutArcSweepInput = out.AddNumericInput(p.LeadOutArcSweep);
    leadOutArcSweepInput->SetAllowVariable(true);
    leadOutArcSweepInput->SetMin(DoubleValue(0.0, Deg()));
    leadOutArcSweepInput->SetMax(DoubleValue(180.0, Deg()));

    leadHeightFrame = AddFrame(builder, L"LeadHeightFrame");
    SetKeyTexts(leadHeightFrame, L"LeadHeightFrame");
    StrategyFormBuilder heights = builder.CreateSubBuilder({}, leadHeightFrame);
    leadInFeedInput = heights.AddNumericInput(p.LeadInFeed);
    leadInFeedInput->SetAllowVariable(true);
    leadInFeedInput->SetMin(0.0);
    leadOutFeedInput =
        heights.AddNumericInput(p.LeadOutFeed, [this] { return getLeadInOutAccessor().Get()->LeadInFeed.GetValue(); });
    leadOutFeedInput->SetAllowVariable(true);
    leadOutFeedInput->SetMin(0.0);
    // The default lead heights are the defaults of the situations' heights.
    leadInFeedInput->OnValueChanged() += [this](double value) {
        const kvtypes::Unit* unit = leadInFeedInput->GetUnit();
        if (leadOutFeedInput) leadOutFeedInput->SetDefaultValue(value, unit);
        auto all = groups();
        for (size_t i = 0; i < all.size(); i += 2) {
            if (all[i]->heightInput) all[i]->heightInput->SetDefaultValue(value, unit);
            if (all[i]->helixHeightInput) all[i]->helixHeightInput->SetDefaultValue(value, unit);
        }
    };
    leadOutFeedInput->OnValueChanged() += [this](double value) {
        const kvtypes::Unit* unit = leadOutFeedInput->GetUnit();
        auto all = groups();
        for (size_t i = 1; i < all.size(); i += 2) {
            if (all[i]->heightInput) all[i]->heightInput->SetDefaultValue(value, unit);
            if (all[i]->helixHeightInput) all[i]->helixHeightInput->SetDefaultValue(value, unit);
        }
    };

    // The common lead-in and lead-out.
    commonGrid = AddGrid(builder, L"LeadInOutCommonGrid", 1, 2);
    auto common = [&](auto& cell, const wchar_t* name, auto member, const IntParameterAccessor& type,
                      LeadCommonControls& group) {
        kvpf::FrameControl* frame = AddFrame(cell, name);
        frame->SetHeaderText((p.*member).GetParameterDescriptor()->GetName());
        frame->SetHintText((p.*member).GetParameterDescriptor()->GetDescription());
        buildCommonControls(builder, frame, shapeGetter(member), type, group);
        return frame;
    };
    leadInCommonFrame = common(commonGrid->Cell(0, 0), L"LeadInCommonFrame", &Aux::LeadInCommon, p.LeadInCommonType, leadInCommon);
    leadOutCommonFrame =
        common(commonGrid->Cell(0, 1), L"LeadOutCommonFrame", &Aux::LeadOutCommon, p.LeadOutCommonType, leadOutCommon);

    // The particular situations, each switched on and off by its frame's check box.
    activationExpander = AddExpander(builder, L"LeadInOutActivationExpander");
    activationExpander->SetHeaderText(LeadText(L"LeadInOutActivationExpander"));
    activationExpander->SetHintText(LeadText(L"LeadInOutActivationExpander", L".Hint"));
    auto situation = [&](kvpf::GridCell& cell, const wchar_t* name, auto member, IntParameterAccessor Aux::*type,
                         BoolParameterAccessor Aux::*isOn, LeadCommonControls& group) {
        kvpf::FrameControl* frame = AddFrame(cell, name);
        frame->SetHeaderText((p.*member).GetParameterDescriptor()->GetName());
        frame->SetHintText((p.*member).GetParameterDescriptor()->GetDescription());
        frame->SetCheckMode(kvpf::ToolVisibility::Visible);
        frame->OnCheckedChanged() += [this, isOn, &group](kvpf::CheckState state) {
            const bool on = state == kvpf::CheckState::Checked;
            (getLeadInOutAccessor().Get()->*isOn).SetValue(on);
            if (!on && group.typeSelect) group.typeSelect->SetIndexByCustomId(LeadTypes::Common);
            // A situation switched off makes no lead: there is no type to choose.
            if (group.typeSelect) group.typeSelect->SetEnabled(on);
            updateMarkupDialog();
        };
        buildCommonControls(builder, frame, shapeGetter(member), p.*type, group);
        return frame;
    };
    firstLastGrid = AddGridTo(activationExpander, L"FirstLastLeadInOutGrid", 1, 2);
    firstLeadInFrame = situation(firstLastGrid->Cell(0, 0), L"FirstLeadInFrame", &Aux::FirstLeadIn, &Aux::FirstLeadInType,
                                 &Aux::IsFirstLeadIn, firstLeadIn);
    lastLeadOutFrame = situation(firstLastGrid->Cell(0, 1), L"LastLeadOutFrame", &Aux::LastLeadOut, &Aux::LastLeadOutType,
                                 &Aux::IsLastLeadOut, lastLeadOut);

    betweenGroupsFrame = AddFrame(activationExpander, L"BetweenGroupsFrame");
    SetKeyTexts(betweenGroupsFrame, L"BetweenGroupsFrame");
    betweenGroupsGrid = AddGridTo(betweenGroupsFrame, L"BetweenGroupsGrid", 2, 2);
    withinGroupLeadInFrame = situation(betweenGroupsGrid->Cell(0, 0), L"WithinGroupLeadInFrame", &Aux::WithinGroupLeadIn,
                                       &Aux::WithinGroupLeadInType, &Aux::IsWithinGroupLeadIn, withinGroupLeadIn);
    withinGroupLeadOutFrame = situation(betweenGroupsGrid->Cell(0, 1), L"WithinGroupLeadOutFrame", &Aux::WithinGroupLeadOut,
                                        &Aux::WithinGroupLeadOutType, &Aux::IsWithinGroupLeadOut, withinGroupLeadOut);
    betweenGroupsLeadInFrame =
        situation(betweenGroupsGrid->Cell(1, 0), L"BetweenGroupsLeadInFrame", &Aux::BetweenGroupsLeadIn,
                  &Aux::BetweenGroupsLeadInType, &Aux::IsBetweenGroupsLeadIn, betweenGroupsLeadIn);
    betweenGroupsLeadOutFrame =
        situation(betweenGroupsGrid->Cell(1, 1), L"BetweenGroupsLeadOutFrame", &Aux::BetweenGroupsLeadOut,
                  &Aux::BetweenGroupsLeadOutType, &Aux::IsBetweenGroupsLeadOut, betweenGroupsLeadOut);

    betweenLayersFrame = AddFrame(activationExpander, L"BetweenLayersFrame");
    SetKeyTexts(betweenLayersFrame, L"BetweenLayersFrame");
    betweenLayersGrid = AddGridTo(betweenLayersFrame, L"BetweenLayersGrid", 2, 2);
    betweenLayersLeadInFrame =
        situation(betweenLayersGrid->Cell(0, 0), L"BetweenLayersLeadInFrame", &Aux::BetweenLayersLeadIn,
                  &Aux::BetweenLayersLeadInType, &Aux::IsBetweenLayersLeadIn, betweenLayersLeadIn);
    betweenLayersLeadOutFrame =
        situation(betweenLayersGrid->Cell(0, 1), L"BetweenLayersLeadOutFrame", &Aux::BetweenLayersLeadOut,
                  &Aux::BetweenLayersLeadOutType, &Aux::IsBetweenLayersLeadOut, betweenLayersLeadOut);
    betweenLayersGroupLeadInFrame =
        situation(betweenLayersGrid->Cell(1, 0), L"BetweenLayersGroupLeadInFrame", &Aux::BetweenLayersGroupLeadIn,
                  &Aux::BetweenLayersGroupLeadInType, &Aux::IsBetweenLayersGroupLeadIn, betweenLayersGroupLeadIn);
    betweenLayersGroupLeadOutFrame =
        situation(betweenLayersGrid->Cell(1, 1), L"BetweenLayersGroupLeadOutFrame", &Aux::BetweenLayersGroupLeadOut,
                  &Aux::BetweenLayersGroupLeadOutType, &Aux::IsBetweenLayersGroupLeadOut, betweenLayersGroupLeadOut);

    betweenAreasFrame = AddFrame(activationExpander, L"BetweenAreasFrame");
    SetKeyTexts(betweenAreasFrame, L"BetweenAreasFrame");
    betweenAreasGrid = AddGridTo(betweenAreasFrame, L"BetweenAreasGrid", 2, 2);
    smallAreaLeadInFrame = situation(betweenAreasGrid->Cell(0, 0), L"SmallAreaLeadInFrame", &Aux::SmallAreaLeadIn,
                                     &Aux::SmallAreaLeadInType, &Aux::IsSmallAreaLeadIn, smallAreaLeadIn);
    smallAreaLeadOutFrame = situation(betweenAreasGrid->Cell(0, 1), L"SmallAreaLeadOutFrame", &Aux::SmallAreaLeadOut,
                                      &Aux::SmallAreaLeadOutType, &Aux::IsSmallAreaLeadOut, smallAreaLeadOut);
    largeAreaLeadInFrame = situation(betweenAreasGrid->Cell(1, 0), L"LargeAreaLeadInFrame", &Aux::LargeAreaLeadIn,
                                     &Aux::LargeAreaLeadInType, &Aux::IsLargeAreaLeadIn, largeAreaLeadIn);
    largeAreaLeadOutFrame = situation(betweenAreasGrid->Cell(1, 1), L"LargeAreaLeadOutFrame", &Aux::LargeAreaLeadOut,
                                      &Aux::LargeAreaLeadOutType, &Aux::IsLargeAreaLeadOut, largeAreaLeadOut);

    // The check boxes show the switches; loading them is no user's choice, so
    // it runs no switch handler (which would reset the situation's type).
    struct Switch {
        kvpf::FrameControl* frame;
        BoolParameterAccessor Aux::*isOn;
        LeadCommonControls& group;
    };
    const Switch switches[] = {
        {firstLeadInFrame, &Aux::IsFirstLeadIn, firstLeadIn},
        {lastLeadOutFrame, &Aux::IsLastLeadOut, lastLeadOut},
        {withinGroupLeadInFrame, &Aux::IsWithinGroupLeadIn, withinGroupLeadIn},
        {withinGroupLeadOutFrame, &Aux::IsWithinGroupLeadOut, withinGroupLeadOut},
        {betweenGroupsLeadInFrame, &Aux::IsBetweenGroupsLeadIn, betweenGroupsLeadIn},
        {betweenGroupsLeadOutFrame, &Aux::IsBetweenGroupsLeadOut, betweenGroupsLeadOut},
        {betweenLayersLeadInFrame, &Aux::IsBetweenLayersLeadIn, betweenLayersLeadIn},
        {betweenLayersLeadOutFrame, &Aux::IsBetweenLayersLeadOut, betweenLayersLeadOut},
        {betweenLayersGroupLeadInFrame, &Aux::IsBetweenLayersGroupLeadIn, betweenLayersGroupLeadIn},
        {betweenLayersGroupLeadOutFrame, &Aux::IsBetweenLayersGroupLeadOut, betweenLayersGroupLeadOut},
        {smallAreaLeadInFrame, &Aux::IsSmallAreaLeadIn, smallAreaLeadIn},
        {smallAreaLeadOutFrame, &Aux::IsSmallAreaLeadOut, smallAreaLeadOut},
        {largeAreaLeadInFrame, &Aux::IsLargeAreaLeadIn, largeAreaLeadIn},
        {largeAreaLeadOutFrame, &Aux::IsLargeAreaLeadOut, largeAreaLeadOut},
    };
    for (const Switch& on : switches) {
        kvpf::SuppressUserEventsScope quiet(on.frame);
        const bool checked = (p.*on.isOn).GetValue();
        on.frame->SetCheckState(checked ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
        on.group.typeSelect->SetEnabled(checked);
    }
}

void RoughLeadInOutMarkup::buildPagePair(StrategyFormBuilder& builder, kvpf::FrameControl* frame, const wchar_t* name,
                                         DoubleParameterAccessor Aux::*value, DoubleParameterAccessor Aux::*percent,
                                         BoolParameterAccessor Aux::*isPercent, std::optional<double> valueMin,
                                         std::optional<double> percentMin, std::optional<double> percentMax,
                                         kvpf::GroupControl*& group, kvpf::NumericInputControl*& valueInput,
                                         kvpf::NumericInputControl*& percentInput) {
    LeadInOutGroup page = getLeadInOutAccessor();
    Aux& p = *page.Get();
    group = AddGroupControl(frame, name);
    group->Setup(1);
    group->SetLabelPosition(3);
    group->SetLabel((p.*value).GetParameterDescriptor()->GetName());
    group->SetHintText((p.*value).GetParameterDescriptor()->GetDescription());
    StrategyFormBuilder inGroup = builder.CreateSubBuilder({}, group);
    const bool usePercent = (p.*isPercent).GetValue();

    kvpf::NumericInputControl* v = valueInput = inGroup.AddNumericInput(p.*value);
    v->SetAllowVariable(true);
    if (valueMin) v->SetMin(*valueMin);
    v->SetLabelPosition(1);
    MakeChoice(v, !usePercent);
    kvpf::NumericInputControl* pc = percentInput = inGroup.AddNumericInput(p.*percent);
    pc->SetAllowVariable(true);
    if (percentMin) pc->SetMin(*percentMin);
    if (percentMax) pc->SetMax(*percentMax);
    pc->SetFakeUnit(L"%");
    pc->SetLabelPosition(1);
    MakeChoice(pc, usePercent);

    const double d = toolDiameterIn(v->GetUnit());
    if (pc->IsEnabled())
        v->SetValue(pc->GetValue() * d / 100.0);
    else
        pc->SetValue(std::fabs(d) < 1e-8 ? 0.0 : v->GetValue() * 100.0 / d);

    v->OnLockedChanged() += [this, v, pc, isPercent](kvpf::CheckState) {
        kvpf::SuppressUserEventsScope quiet(pc);
        const bool unlocked = !v->IsLocked();
        pc->SetLocked(unlocked);
        (getLeadInOutAccessor().Get()->*isPercent).SetValue(unlocked);
    };
    pc->OnLockedChanged() += [this, v, pc, isPercent](kvpf::CheckState) {
        kvpf::SuppressUserEventsScope quiet(v);
        const bool locked = pc->IsLocked();
        v->SetLocked(!locked);
        (getLeadInOutAccessor().Get()->*isPercent).SetValue(locked);
    };
    v->OnValueChanged() += [this, v, pc](double now) {
        if (!v->IsEnabled()) return;
        const double d = toolDiameterIn(v->GetUnit());
        pc->SetValue(std::fabs(d) < 1e-8 ? 0.0 : now * 100.0 / d);
    };
    pc->OnValueChanged() += [this, v, pc](double now) {
        if (!pc->IsEnabled()) return;
        v->SetValue(toolDiameterIn(v->GetUnit()) * now / 100.0);
    };
}

void RoughLeadInOutMarkup::buildTypePriorityList(StrategyFormBuilder& builder, Aux& p) {
    Cam::UI::ListStrategyFormBuilder list =
        StrategyFormBuilder::AddListOfAggregatesT<TypePriorityParametersAccessor>(builder, p.LeadInTypePriorities);
    AggregateValue prototype{Parameters(TypePriorityParametersAccessor::GetType())};
    list.SetItemPrototype(prototype, true);
    list.SetHasMoveUpDown(true);
    list.SetAutoPromoteObjectSelectEditors(false);
    list.SetFakeAutoUserInsert(false);
    Parameters columns(TypePriorityParametersAccessor::GetType());
    TypePriorityParametersAccessor item(&columns);
    list.AddEnumColumn(item.Type, 1);
    list.SetWidthCoefficient({1.0});
    list.Finish();
    leadInTypePriorityList = list.GetList();
    priorityRows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(list);

    // Every change of the rows keeps the types unique: an added row or an
    // edited one takes a type no other row has; removing or moving rows
    // concerns the whole list.
    leadInTypePriorityList->OnStandardButtonClick() += [this](int button) { priorityButton_ = button; };
    list.SetOnUpdateCallback([this] {
        int row = leadInTypePriorityList->GetSelectedRow();
        if (priorityButton_ == kvpf::ListStandardButton::Add)
            row = getLeadInOutAccessor().Get()->LeadInTypePriorities.GetCount() - 1;
        else if (priorityButton_ != 0)
            row = -1;
        priorityButton_ = 0;
        updatePriorityTypeItems(row);
    });
    // A full list (one row per type) offers no further insertion; once a row
    // is removed, the list is editable again.
    leadInTypePriorityList->OnButtonClicked() += [this](int) {
        priorityButton_ = 0;
        const int count = getLeadInOutAccessor().Get()->LeadInTypePriorities.GetCount();
        for (int button = 0; button < 3; ++button) leadInTypePriorityList->SetButtonEnabled(button, count < 4);
    };
}

void RoughLeadInOutMarkup::buildActivationList(StrategyFormBuilder& builder, Aux& p) {
    using Types = MW::Milling::LeadInActivationTypes;
    if (p.LeadInActivations.GetCount() == 0)
        for (Types type : {Types::FirstEntry, Types::WithinGroup, Types::BetweenGroups, Types::BetweenLayers,
                           Types::BetweenAreas})
            p.LeadInActivations.Add(makeLeadInActivation(static_cast<int>(type), true));
    Cam::UI::ListStrategyFormBuilder list =
        StrategyFormBuilder::AddListOfAggregatesT<LeadInActivationParametersAccessor>(builder, p.LeadInActivations);
    Parameters columns(LeadInActivationParametersAccessor::GetType());
    LeadInActivationParametersAccessor item(&columns);
    list.SetHasMoveUpDown(false);
    list.SetAutoPromoteObjectSelectEditors(false);
    list.SetFakeAutoUserInsert(false);
    list.AddEnumColumn(item.Type, 0);
    list.AddColumn(item.Status, 1);
    list.SetWidthCoefficient({0.7, 0.3});
    leadInActivationList = list.GetList();
    leadInActivationList->SetStandardButtons(leadInActivationList->GetStandardButtons() & ~kvpf::ListStandardButton::Remove);
    // Our list shows its rows only once filled; the page refresh rewrites them.
    list.Finish();
    activationRows_ = std::make_shared<Cam::UI::ListStrategyFormBuilder>(list);
}

AggregateValue RoughLeadInOutMarkup::makeLeadInActivation(int type, bool status) {
    AggregateValue value{Parameters(LeadInActivationParametersAccessor::GetType())};
    LeadInActivationParametersAccessor item(&value.GetValue());
    item.Type.SetValue(type);
    item.Status.SetValue(status);
    return value;
}

void RoughLeadInOutMarkup::wireActiveState(Cam::UI::BaseStrategyForm* form) {
    if (!form) return;
    kvpf::BaseControl* child = leadInFrame;
    kvpf::TabControl* tabs = nullptr;
    for (kvpf::BaseControl* c = leadInFrame->GetParent(); c && !tabs; c = c->GetParent()) {
        tabs = dynamic_cast<kvpf::TabControl*>(c);
        if (!tabs) child = c;
    }
    if (tabs) {
        const int pageIndex = child->IndexInParent();
        tabs->OnIndexChanged() += [this, tabs, pageIndex](int) { setActive(pageIndex == tabs->GetCurrentTab()); };
        form->OnHeaderSelectIndexChangedEvent() += [this, tabs, pageIndex](int index, const IHeaderSelectItem*) {
            setActive(index == getHeaderPageIndex() && pageIndex == tabs->GetCurrentTab());
        };
        if (pageIndex != -1) return;
    }
    form->OnHeaderSelectIndexChangedEvent() += [this](int index, const IHeaderSelectItem*) {
        setActive(index == getHeaderPageIndex());
    };
}

// ---------------------------------------------------------------- small operations

void RoughLeadInOutMarkup::setInputValueQuietly(kvpf::NumericInputControl* input, double value, const kvtypes::Unit* unit) {
    SetControlValueAndUnit(updating, input, value, unit);
}

void RoughLeadInOutMarkup::resetInputToDefault(kvpf::NumericInputControl* input, const BaseParameterAccessor& parameter) {
    if (!input) return;
    const auto& descriptor = parameter.GetParameterDescriptor();
    const BaseValue* def = descriptor ? descriptor->GetDefaultValue() : nullptr;
    const DoubleValue* number = def ? def->AsDouble() : nullptr;
    if (!number) return;
    if (number->HasUnit())
        ShowQuantity(input, number->GetValue(), number->GetUnit());
    else
        input->SetValue(number->GetValue());
}

void RoughLeadInOutMarkup::setInputEnabledWithButton(bool enabled, kvpf::NumericInputControl* input, int buttonIndex) {
    if (!input) return;
    input->SetEnabled(enabled);
    if (buttonIndex != -1 && buttonIndex < input->GetAdditionalButtonCount())
        input->SetAdditionalButtonVisible(buttonIndex, enabled);
}

int RoughLeadInOutMarkup::zButtonIndexOf(const LeadCommonControls& group) const {
    if (&group == &firstLeadIn) return firstLeadInZButtonIndex;
    if (&group == &lastLeadOut) return lastLeadOutZButtonIndex;
    return -1;
}

}  // namespace Kavri::Cam::MW::UI::Milling

#include "ui/turning/markups/LeadInOutMarkup.h"

#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"

namespace Kavri::Cam::MW::UI::Turning {
namespace {

constexpr const wchar_t* kTurningLeadKeys = L"KavriCAM:TurningAuxiliaryTransformationMarkups.LeadInOutMarkup.";

CString LeadKey(const wchar_t* name) { return CString(kTurningLeadKeys) + name; }

kvpf::FrameControl* AddLeadFrame(kvpf::GridCell cell, const wchar_t* name) {
    return AddTitledFrame(cell, name, LeadKey(name));
}

// The input shows the other's number in the other's unit.
void Repeat(bool& updating, kvpf::NumericInputControl* input, const kvpf::NumericInputControl* from) {
    SetControlValueAndUnit(updating, input, from->GetValue(), from->GetUnit());
}

}  // namespace

struct LeadInOutMarkup::MoveMembers {
    const wchar_t* frameName;
    BoolParameterAccessor Group::*use;
    IntParameterAccessor Group::*inherited;
    DoubleParameterAccessor Group::*length;
    DoubleParameterAccessor Group::*angle;
};

const LeadInOutMarkup::MoveMembers& LeadInOutMarkup::MembersOf(Move move) {
    static const std::array<MoveMembers, 4> kMembers{{
        {L"FirstEntryLeadInFrame", &Group::FirstEntryLeadInUse, &Group::FirstEntryLeadInInherited,
         &Group::FirstEntryLeadInLength, &Group::FirstEntryLeadInAngle},
        {L"LastExitLeadOutFrame", &Group::LastExitLeadOutUse, &Group::LastExitLeadOutInherited,
         &Group::LastExitLeadOutLength, &Group::LastExitLeadOutAngle},
        {L"LeadInFrame", &Group::LeadInUse, &Group::LeadInInherited, &Group::LeadInLength, &Group::LeadInAngle},
        {L"LeadOutFrame", &Group::LeadOutUse, &Group::LeadOutInherited, &Group::LeadOutLength, &Group::LeadOutAngle},
    }};
    return kMembers[move];
}

kvpf::NumericInputControl* LeadInOutMarkup::AddInput(StrategyFormBuilder& builder, const DoubleParameterAccessor& parameter) {
    kvpf::NumericInputControl* input = builder.AddNumericInput(parameter);
    input->SetMin(0.0, false);
    input->SetAllowVariable(true);
    input->OnValueChanged() += [this](double) { Refresh(); };
    return input;
}

void LeadInOutMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&&) {
    LeadInOutAccessor accessor = getLeadInOutAccessor();
    Group& g = *accessor.Get();

    kvpf::GridControl* grid = AddGrid(builder, L"LeadInGrid", 3, 2);
    grid->SetWidthRatio({0.5, 0.5});

    defaultInFrame_ = AddLeadFrame(grid->Cell(0, 0), L"DefaultLeadInFrame");
    {
        StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, defaultInFrame_);
        defaultInLength_ = AddInput(inFrame, g.DefaultLeadInLength);
        defaultInAngle_ = AddInput(inFrame, g.DefaultLeadInAngle);
    }
    defaultOutFrame_ = AddLeadFrame(grid->Cell(0, 1), L"DefaultLeadOutFrame");
    {
        StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, defaultOutFrame_);
        defaultOutLength_ = AddInput(inFrame, g.DefaultLeadOutLength);
        defaultOutAngle_ = AddInput(inFrame, g.DefaultLeadOutAngle);
        asDefaultLeadIn_ = inFrame.AddCheckBox(g.AsDefaultLeadIn);
        asDefaultLeadIn_->OnCheckedChanged() += [this](bool) { Refresh(); };
    }

    BuildMove(builder, grid->Cell(1, 0), FirstEntry);
    BuildMove(builder, grid->Cell(1, 1), LastExit);
    BuildMove(builder, grid->Cell(2, 0), LeadIn);
    BuildMove(builder, grid->Cell(2, 1), LeadOut);
    onControlsBuilt();
}

void LeadInOutMarkup::BuildMove(StrategyFormBuilder& builder, kvpf::GridCell cell, Move move) {
    const MoveMembers& m = MembersOf(move);
    LeadInOutAccessor accessor = getLeadInOutAccessor();
    Group& g = *accessor.Get();
    MoveControls& c = moves_[move];
    const auto& descriptor = (g.*m.use).GetParameterDescriptor();

    c.frame = AddFrame(cell, m.frameName);
    if (descriptor) {
        c.frame->SetHeaderText(descriptor->GetName());
        c.frame->SetHintText(descriptor->GetDescription());
    }
    c.frame->SetCheckMode(kvpf::ToolVisibility::Visible);
    c.frame->SetCheckState((g.*m.use).GetValue() ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
    c.frame->OnCheckedChanged() += [this, move](kvpf::CheckState) { OnFrameChecked(move); };

    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, c.frame);
    c.inherited = inFrame.AddSelect(g.*m.inherited);
    c.inherited->OnIndexChanged() += [this](int) { Refresh(); };
    c.length = AddInput(inFrame, g.*m.length);
    c.angle = AddInput(inFrame, g.*m.angle);
}

// The group is reached afresh: the set the page was built over may be gone.
void LeadInOutMarkup::OnFrameChecked(Move move) {
    {
        LeadInOutAccessor accessor = getLeadInOutAccessor();
        (accessor.Get()->*MembersOf(move).use).SetValue(moves_[move].frame->IsChecked());
    }
    updateMarkupDialog();
}

void LeadInOutMarkup::Refresh() {
    if (!updating_) updateMarkupDialog();
}

void LeadInOutMarkup::updateMarkupDialog() {
    if (!asDefaultLeadIn_ || updating_) return;  // not built, or refreshing already
    UpdatingScope scope(updating_);
    LeadInOutAccessor accessor = getLeadInOutAccessor();
    Group& g = *accessor.Get();

    for (Move move : {LeadIn, LeadOut, FirstEntry, LastExit}) {
        kvpf::FrameControl* frame = moves_[move].frame;
        const bool use = (g.*MembersOf(move).use).GetValue();
        if (frame->IsChecked() != use) {
            kvpf::SuppressUserEventsScope quiet(frame);
            frame->SetCheckState(use ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
        }
    }
    for (Move move : {FirstEntry, LastExit, LeadIn, LeadOut}) {
        MoveControls& c = moves_[move];
        const bool ticked = c.frame->IsChecked();
        c.inherited->SetEnabled(ticked);
        c.length->SetVisible(ticked);
        c.angle->SetVisible(ticked);
    }

    const bool asLeadIn = asDefaultLeadIn_->IsChecked();
    if (asLeadIn) {
        Repeat(updating_, defaultOutLength_, defaultInLength_);
        Repeat(updating_, defaultOutAngle_, defaultInAngle_);
    }
    // A default no lead that is on takes is shown disabled, as is the
    // switch that repeats the lead-in while no lead takes the lead-out.
    defaultInLength_->SetEnabled(isInUse(g.DefaultLeadInLength));
    defaultInAngle_->SetEnabled(isInUse(g.DefaultLeadInAngle));
    defaultOutLength_->SetEnabled(!asLeadIn && isInUse(g.DefaultLeadOutLength));
    defaultOutAngle_->SetEnabled(!asLeadIn && isInUse(g.DefaultLeadOutAngle));
    asDefaultLeadIn_->SetEnabled(isInUse(g.AsDefaultLeadIn));
    SetParameterFromSource(g.DefaultLeadOutLength, asLeadIn);
    SetParameterFromSource(g.DefaultLeadOutAngle, asLeadIn);

    for (Move move : {FirstEntry, LastExit, LeadIn, LeadOut}) {
        MoveControls& c = moves_[move];
        const int kind = c.inherited->GetCustomId();
        if (kind == AsDefaultLeadIn) {
            Repeat(updating_, c.length, defaultInLength_);
            Repeat(updating_, c.angle, defaultInAngle_);
        } else if (kind == AsDefaultLeadOut) {
            Repeat(updating_, c.length, defaultOutLength_);
            Repeat(updating_, c.angle, defaultOutAngle_);
        }
        c.length->SetEnabled(kind == User);
        c.angle->SetEnabled(kind == User);
        SetParameterFromSource(g.*MembersOf(move).length, kind != User);
        SetParameterFromSource(g.*MembersOf(move).angle, kind != User);
    }
}

}  // namespace Kavri::Cam::MW::UI::Turning

#include "ui/holemaking/LeadInOutMarkup.h"

#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/LockToggle.h"
#include "ui/framework/PageActivity.h"
#include "ui/framework/ParameterTexts.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
using HoleLeadGroup = MW::AuxiliaryLeadInOutParametersAccessor;
using kvpf::CheckState;

constexpr const wchar_t* kHoleLeadInOutKeys = L"KavriCAM:HoleMakingAuxiliaryTransformationMarkups.LeadInOutMarkup.";
// Which quantities drive the arc (LeadMovementParams) and the tangent extension (LeadTanExtParams).
constexpr int kWidthLength = 0;
constexpr int kDiameterSweep = 1;
constexpr int kTanExtPercent = 0;
constexpr int kTanExtValue = 1;

CString HoleLeadInOutText(const wchar_t* name) { return TranslateKey(kHoleLeadInOutKeys, name); }

// A bound input put into a grid cell.
template <class P>
kvpf::NumericInputControl* AddInputToCell(StrategyFormBuilder& inGrid, kvpf::GridControl* grid, int row, int column, const P& parameter) {
    kvpf::NumericInputControl* input = inGrid.AddNumericInput(parameter);
    grid->Cell(row, column).SetContent(static_cast<kvpf::BaseControl*>(input));
    input->SetAllowVariable(true);
    return input;
}

// Locks or unlocks a toggle without its lock handler running.
void SetLockedQuietly(kvpf::BaseControl* toggle, bool locked) {
    const kvpf::SuppressUserEventsScope quiet(toggle);
    toggle->SetLocked(locked);
}

// Percent of the tool diameter to length, and back (0 for no diameter).
double PercentToValue(double diameter, double percent) { return diameter * percent / 100.0; }
double ValueToPercent(double diameter, double value) {
    return std::abs(diameter) >= kEps ? value * 100.0 / diameter : 0.0;
}
}  // namespace

// The members of the group that one lead edits.
struct LeadInOutMarkup::Members {
    const wchar_t* prefix;  // names of the lead's own controls
    BoolParameterAccessor HoleLeadGroup::*use;
    IntParameterAccessor HoleLeadGroup::*type;
    DoubleParameterAccessor HoleLeadGroup::*height;
    IntParameterAccessor HoleLeadGroup::*movementParams;
    DoubleParameterAccessor HoleLeadGroup::*length;
    DoubleParameterAccessor HoleLeadGroup::*width;
    DoubleParameterAccessor HoleLeadGroup::*arcDiameter;
    DoubleParameterAccessor HoleLeadGroup::*arcSweep;
    IntParameterAccessor HoleLeadGroup::*tanExtParams;
    DoubleParameterAccessor HoleLeadGroup::*tanExtPercent;
    DoubleParameterAccessor HoleLeadGroup::*tanExtValue;
    BoolParameterAccessor HoleLeadGroup::*flip;
    BoolParameterAccessor HoleLeadGroup::*entryPart;
};

const LeadInOutMarkup::Members& LeadInOutMarkup::MembersOf(bool leadIn) {
    static const Members in{L"LeadIn",
                            &HoleLeadGroup::LeadInUse,
                            &HoleLeadGroup::LeadInType,
                            &HoleLeadGroup::LeadInHeight,
                            &HoleLeadGroup::LeadInMovementParams,
                            &HoleLeadGroup::LeadInLength,
                            &HoleLeadGroup::LeadInWidth,
                            &HoleLeadGroup::LeadInArcDiameterPercent,
                            &HoleLeadGroup::LeadInArcSweep,
                            &HoleLeadGroup::LeadInTanExtParams,
                            &HoleLeadGroup::LeadInTanExtPercent,
                            &HoleLeadGroup::LeadInTanExtValue,
                            &HoleLeadGroup::LeadInFlip,
                            &HoleLeadGroup::LeadInUseToolEntryPart};
    static const Members out{L"LeadOut",
                             &HoleLeadGroup::LeadOutUse,
                             &HoleLeadGroup::LeadOutType,
                             &HoleLeadGroup::LeadOutHeight,
                             &HoleLeadGroup::LeadOutMovementParams,
                             &HoleLeadGroup::LeadOutLength,
                             &HoleLeadGroup::LeadOutWidth,
                             &HoleLeadGroup::LeadOutArcDiameterPercent,
                             &HoleLeadGroup::LeadOutArcSweep,
                             &HoleLeadGroup::LeadOutTanExtParams,
                             &HoleLeadGroup::LeadOutTanExtPercent,
                             &HoleLeadGroup::LeadOutTanExtValue,
                             &HoleLeadGroup::LeadOutFlip,
                             &HoleLeadGroup::LeadOutUseToolEntryPart};
    return leadIn ? in : out;
}

// ---------------------------------------------------------------- building

void LeadInOutMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 2) return;
    buildLead(builder, true);
    buildLead(builder, false);
    const bool tangent = isTangentExtensionVisible();
    in_.tanExtGrid->SetVisible(tangent);
    out_.tanExtGrid->SetVisible(tangent);
    updateLeadInHeight();
    updateLeadOutHeight();
    adjustControls();
    form_ = builder.GetForm();
}

void LeadInOutMarkup::buildLead(StrategyFormBuilder& builder, bool leadIn) {
    const Members& m = MembersOf(leadIn);
    LeadControls& c = controlsOf(leadIn);
    const CString prefix(m.prefix);
    LeadInOutAccessor accessor = getLeadInOutAccessor();
    HoleLeadGroup& group = *accessor.Get();

    c.frame = AddFrame(builder, prefix + L"Frame");
    c.frame->SetHeaderText(DescriptorName(group.*m.use));
    c.frame->SetHintText(DescriptorHint(group.*m.use));
    c.frame->SetCheckMode(kvpf::ToolVisibility::Visible);
    c.frame->OnCheckedChanged() += [this, leadIn](CheckState state) { onFrameChecked(leadIn, state); };
    if (leadIn) subscribeActivation(builder);

    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, c.frame);
    c.type = inFrame.AddSelect(group.*m.type);
    c.type->OnIndexChanged() += [this, leadIn](int) { onTypeChanged(leadIn); };
    c.entryPart = inFrame.AddCheckBox(group.*m.entryPart);
    c.entryPart->SetVisible(false);
    c.entryPart->OnCheckedChanged() += [this, leadIn](bool) { onHeightChanged(leadIn); };
    c.height = inFrame.AddNumericInput(group.*m.height);
    c.height->SetMin(0.0, false);
    c.height->SetAllowVariable(true);
    c.height->OnValueChanged() += [this, leadIn](double) { onHeightChanged(leadIn); };

    c.grid = AddGrid(inFrame, prefix + L"Grid", 2, 3);
    c.grid->SetWidthRatio({0.0, 0.5, 0.5});
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, c.grid);
    c.lineToggle = AddLockToggle(c.grid->Cell(1, 0), prefix + L"LineToggle", HoleLeadInOutText(L"WidthLength"));
    c.lineToggle->OnLockedChanged() += [this, leadIn](CheckState state) { onArcToggle(leadIn, false, state); };
    c.length = AddInputToCell(inGrid, c.grid, 1, 1, group.*m.length);
    c.length->SetMin(0.0, false);
    c.width = AddInputToCell(inGrid, c.grid, 1, 2, group.*m.width);
    c.width->SetMin(0.0, false);
    c.arcToggle = AddLockToggle(c.grid->Cell(0, 0), prefix + L"ArcToggle", HoleLeadInOutText(L"DiameterSweep"));
    c.arcToggle->OnLockedChanged() += [this, leadIn](CheckState state) { onArcToggle(leadIn, true, state); };
    c.arcDiameter = AddInputToCell(inGrid, c.grid, 0, 1, group.*m.arcDiameter);
    c.arcDiameter->SetFakeUnit(L"%");
    c.arcDiameter->SetMin(1e-8, false);
    c.arcSweep = AddInputToCell(inGrid, c.grid, 0, 2, group.*m.arcSweep);
    c.arcSweep->SetMin(0.0, false);

    c.tanExtGrid = AddGrid(inFrame, prefix + L"TanExtGrid", 1, 5);
    c.tanExtGrid->SetWidthRatio({0.0, 0.0, 0.5, 0.0, 0.5});
    StrategyFormBuilder inTangentGrid = builder.CreateSubBuilder({}, c.tanExtGrid);
    kvpf::StaticTextControl* label = AddStaticText(c.tanExtGrid->Cell(0, 0), prefix + L"TanExtLabel");
    label->SetText(DescriptorName(group.*m.tanExtValue) + L":");
    label->SetHintText(DescriptorHint(group.*m.tanExtValue));
    c.percentToggle = AddLockToggle(c.tanExtGrid->Cell(0, 1), prefix + L"TanExtPercentToggle", DescriptorHint(group.*m.tanExtPercent));
    c.percentToggle->OnLockedChanged() += [this, leadIn](CheckState state) { onTangentToggle(leadIn, false, state); };
    c.tanExtPercent = AddInputToCell(inTangentGrid, c.tanExtGrid, 0, 2, group.*m.tanExtPercent);
    c.tanExtPercent->SetFakeUnit(L"%");
    c.tanExtPercent->SetMin(0.0, false);
    c.tanExtPercent->SetLabelPosition(kLabelBeside);
    c.tanExtPercent->OnValueChanged() += [this, leadIn](double) { onTangentPercentChanged(leadIn); };
    c.valueToggle = AddLockToggle(c.tanExtGrid->Cell(0, 3), prefix + L"TanExtValueToggle", DescriptorHint(group.*m.tanExtValue));
    c.valueToggle->OnLockedChanged() += [this, leadIn](CheckState state) { onTangentToggle(leadIn, true, state); };
    c.tanExtValue = AddInputToCell(inTangentGrid, c.tanExtGrid, 0, 4, group.*m.tanExtValue);
    c.tanExtValue->SetLabelPosition(kLabelBeside);
    c.tanExtValue->SetMin(0.0, false);
    c.tanExtValue->SetDefaultValue(0.2 * getToolDiameter().GetValueAs(c.tanExtValue->GetUnit()), c.tanExtValue->GetUnit());
    c.tanExtValue->OnValueChanged() += [this, leadIn](double) { onTangentValueChanged(leadIn); };

    c.flip = inFrame.AddCheckBox(group.*m.flip);

    // Initial state. The lock calls reach the toggle handlers, which enable
    // the inputs of the driving quantities and disable the others.
    const int movementParams = (group.*m.movementParams).GetValue();
    if (movementParams != kDiameterSweep)
        c.lineToggle->SetLocked(true);
    else
        c.arcToggle->SetLocked(true);
    showTypeControls(leadIn, (group.*m.type).GetValue() == kHelical);
    if ((group.*m.tanExtParams).GetValue() == kTanExtPercent)
        c.percentToggle->SetLocked(true);
    else
        c.valueToggle->SetLocked(true);
    c.frame->SetCheckState((group.*m.use).GetValue() ? CheckState::Checked : CheckState::Unchecked);
}

void LeadInOutMarkup::subscribeActivation(StrategyFormBuilder& builder) {
    FollowPageActivity(builder.GetForm(), in_.frame, [this] { return getHeaderPageIndex(); },
                       [this](bool active) { setActive(active); });
}

// The arc's size controls and the flip are offered for a helical lead only.
void LeadInOutMarkup::showTypeControls(bool leadIn, bool helical) {
    LeadControls& c = controlsOf(leadIn);
    for (kvpf::BaseControl* control : {c.lineToggle, c.arcToggle, static_cast<kvpf::BaseControl*>(c.width),
                                       static_cast<kvpf::BaseControl*>(c.arcDiameter), static_cast<kvpf::BaseControl*>(c.arcSweep)})
        control->SetVisible(helical);
    if (helical) {
        c.length->SetMinLabelWidth(0);
        c.grid->SetWidthRatio({0.0, 0.5, 0.5});
        c.flip->SetVisible(isFlipVisible());
    } else {
        // The length alone lines up with the height above it.
        c.length->SetMinLabelWidth(c.height->GetMinLabelWidth());
        c.grid->SetWidthRatio({0.0, 1.0, 0.0});
        c.flip->SetVisible(false);
    }
}

// ---------------------------------------------------------------- refresh

void LeadInOutMarkup::updateMarkupDialog() { synchronizeFrames(); }

void LeadInOutMarkup::synchronizeFrames() {
    if (!in_.frame || !out_.frame) return;
    LeadInOutAccessor accessor = getLeadInOutAccessor();
    for (bool leadIn : {true, false}) {
        kvpf::FrameControl* frame = controlsOf(leadIn).frame;
        const bool use = (accessor.Get()->*MembersOf(leadIn).use).GetValue();
        if (frame->IsChecked() == use) continue;
        const kvpf::SuppressUserEventsScope quiet(frame);
        frame->SetCheckState(use ? CheckState::Checked : CheckState::Unchecked);
    }
}

void LeadInOutMarkup::setActive(bool on) {
    if (on == active_) return;
    if (on && in_.frame && out_.frame) {
        const bool tangent = isTangentExtensionVisible();
        in_.tanExtGrid->SetVisible(tangent);
        out_.tanExtGrid->SetVisible(tangent);
        recomputeTangent(true);
        recomputeTangent(false);
        updateLeadInHeight();
        updateLeadOutHeight();
    }
    active_ = on;
}

// The driven tangent quantity from the driving one (the enabled input).
void LeadInOutMarkup::recomputeTangent(bool leadIn) {
    LeadControls& c = controlsOf(leadIn);
    const double diameter = getToolDiameter().GetValueAs(c.tanExtValue->GetUnit());
    if (c.tanExtValue->IsEnabled())
        c.tanExtPercent->SetValue(ValueToPercent(diameter, c.tanExtValue->GetValue()));
    else
        c.tanExtValue->SetValue(PercentToValue(diameter, c.tanExtPercent->GetValue()));
}

void LeadInOutMarkup::updateHeight(bool leadIn) {
    if (leadIn)
        updateLeadInHeight();
    else
        updateLeadOutHeight();
}

void LeadInOutMarkup::refreshForm() {
    if (form_) form_->UpdateDialog();
}

// ---------------------------------------------------------------- handlers

void LeadInOutMarkup::onFrameChecked(bool leadIn, CheckState state) {
    const bool checked = state == CheckState::Checked;
    LeadControls& c = controlsOf(leadIn);
    {
        LeadInOutAccessor accessor = getLeadInOutAccessor();
        (accessor.Get()->*MembersOf(leadIn).use).SetValue(checked);
    }
    if (!checked) {
        updateHeight(leadIn);
        c.entryPart->SetChecked(false);
    }
    for (const kvpf::Handle<kvpf::BaseControl>& child : c.frame->GetChildren()) child->SetEnabled(checked);
    // A lead that can only be a line takes no choice of type.
    if (straightLeadsOnly_) c.type->SetEnabled(false);
    // A box the strategy always wants checked (hidden from the user) comes back with its lead.
    if (checked && entryPartAlways_) c.entryPart->SetChecked(true);
    refreshForm();
}

void LeadInOutMarkup::onTypeChanged(bool leadIn) {
    LeadControls& c = controlsOf(leadIn);
    const bool helical = c.type->GetCustomId() == kHelical;
    showTypeControls(leadIn, helical);
    // Only the look follows the type: which quantities drive stays as stored.
    SetLockedQuietly(c.lineToggle, !helical);
    SetLockedQuietly(c.arcToggle, helical);
}

void LeadInOutMarkup::onHeightChanged(bool leadIn) {
    updateHeight(leadIn);
    refreshForm();
}

// The line toggle (arc false) or the arc toggle (arc true) of a lead was clicked.
void LeadInOutMarkup::onArcToggle(bool leadIn, bool arc, CheckState state) {
    LeadControls& c = controlsOf(leadIn);
    kvpf::BaseControl* own = arc ? c.arcToggle : c.lineToggle;
    if (state != CheckState::Checked) {
        // The driving choice stays locked: the other toggle is the way out.
        SetLockedQuietly(own, true);
        return;
    }
    {
        LeadInOutAccessor accessor = getLeadInOutAccessor();
        (accessor.Get()->*MembersOf(leadIn).movementParams).SetValue(arc ? kDiameterSweep : kWidthLength);
    }
    SetLockedQuietly(arc ? c.lineToggle : c.arcToggle, false);
    c.width->SetEnabled(!arc);
    c.length->SetEnabled(!arc);
    c.arcDiameter->SetEnabled(arc);
    c.arcSweep->SetEnabled(arc);
}

// The percent toggle (value false) or the length toggle (value true) was clicked.
void LeadInOutMarkup::onTangentToggle(bool leadIn, bool value, CheckState state) {
    LeadControls& c = controlsOf(leadIn);
    kvpf::BaseControl* own = value ? c.valueToggle : c.percentToggle;
    if (state != CheckState::Checked) {
        SetLockedQuietly(own, true);
        return;
    }
    {
        LeadInOutAccessor accessor = getLeadInOutAccessor();
        (accessor.Get()->*MembersOf(leadIn).tanExtParams).SetValue(value ? kTanExtValue : kTanExtPercent);
    }
    SetLockedQuietly(value ? c.percentToggle : c.valueToggle, false);
    c.tanExtValue->SetEnabled(value);
    c.tanExtPercent->SetEnabled(!value);
}

void LeadInOutMarkup::onTangentPercentChanged(bool leadIn) {
    LeadControls& c = controlsOf(leadIn);
    if (!c.tanExtPercent->IsEnabled()) return;
    const double diameter = getToolDiameter().GetValueAs(c.tanExtValue->GetUnit());
    c.tanExtValue->SetValue(PercentToValue(diameter, c.tanExtPercent->GetValue()));
}

void LeadInOutMarkup::onTangentValueChanged(bool leadIn) {
    LeadControls& c = controlsOf(leadIn);
    if (!c.tanExtValue->IsEnabled()) return;
    const double diameter = getToolDiameter().GetValueAs(c.tanExtValue->GetUnit());
    c.tanExtPercent->SetValue(ValueToPercent(diameter, c.tanExtValue->GetValue()));
}

// ---------------------------------------------------------------- strategy helpers

void LeadInOutMarkup::offerStraightLeadsOnly() {
    for (const bool leadIn : {true, false}) {
        LeadControls* c = &controlsOf(leadIn);
        c->type->SetIndexByCustomId(kLine);
        // The look of a line, also where the select showed the line used already.
        onTypeChanged(leadIn);
        for (int index = c->type->GetItemCount() - 1; index >= 0; --index) {
            const int customId = c->type->GetItem(index).customId;
            if (customId != kLine) c->type->SetItemVisible(customId, false);
        }
        c->grid->SetVisible(false);
        c->type->SetEnabled(false);
    }
    straightLeadsOnly_ = true;
}

void LeadInOutMarkup::useEntryPartAlways() {
    entryPartAlways_ = true;
    in_.entryPart->SetChecked(true);
    out_.entryPart->SetChecked(true);
}

void LeadInOutMarkup::setEntryPartTexts(const wchar_t* leadInKey, const wchar_t* leadOutKey) {
    const std::pair<kvpf::ToggleControl*, const wchar_t*> boxes[] = {{in_.entryPart, leadInKey}, {out_.entryPart, leadOutKey}};
    for (const auto& [box, key] : boxes) {
        box->SetLabel(TranslateKey(key));
        box->SetHintText(TranslateKey((CString(key) + L".Hint").str()));
    }
}

void LeadInOutMarkup::setEntryPartBoxesVisible(bool visible) {
    in_.entryPart->SetVisible(visible);
    out_.entryPart->SetVisible(visible);
}

void LeadInOutMarkup::showHeightWithEntryPart(bool leadIn, bool condition, const DoubleValue& entryPart) {
    kvpf::NumericInputControl* height = controlsOf(leadIn).height;
    height->SetManyValues(condition);
    if (!condition) return;
    LeadInOutAccessor accessor = getLeadInOutAccessor();
    const DoubleValue stored = (accessor.Get()->*MembersOf(leadIn).height).GetValue();
    const kvtypes::Unit* unit = stored.GetUnit();
    const double h = stored.GetValueAs(unit);
    const double e = entryPart.GetValueAs(unit);
    CString text;
    text.Format(L"%.2f (%.2f + %.2f)", h + e, h, e);
    height->SetManyValuesText(text);
}

void LeadInOutMarkup::hideFrameCheckBoxes() {
    // The frames are shown checked; the use flags themselves are not written.
    for (kvpf::FrameControl* frame : {in_.frame, out_.frame}) {
        const kvpf::SuppressUserEventsScope quiet(frame);
        frame->SetCheckState(CheckState::Checked);
        frame->SetCheckMode(kvpf::ToolVisibility::Hidden);
    }
}

void LeadInOutMarkup::updateOneHeight(bool pathStartsFromHoleEnd) {
    if (!in_.height || !out_.height) return;
    // The shown height belongs to the lead the path starts with; the other follows it.
    LeadControls& shown = controlsOf(!pathStartsFromHoleEnd);
    LeadControls& hidden = controlsOf(pathStartsFromHoleEnd);
    if (!hidden.height->IsVisible() && shown.height->IsVisible()) {
        hidden.height->SetValue(shown.height->GetValue(), shown.height->GetUnit());
        if (hidden.height->GetUnit() != shown.height->GetUnit()) hidden.height->SetUnit(shown.height->GetUnit());
        return;
    }
    hidden.height->SetVisible(false);
    shown.height->SetVisible(true);
    if (!shown.frame->IsChecked()) {
        shown.height->SetValue(1.0);
        return;
    }
    if (!hidden.frame->IsChecked()) return;
    shown.height->SetValue(hidden.height->GetValue(), hidden.height->GetUnit());
    if (shown.height->GetUnit() != hidden.height->GetUnit()) shown.height->SetUnit(hidden.height->GetUnit());
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking

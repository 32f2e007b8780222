// The entry-and-exit page of the turning forms: building, refreshing from the
// parameters, copying the start to the end and the control handlers. The
// scene side (marks, drags, pick filters, activation) is in
// ApproachRetractMarkupScene.cpp.

#include "ui/turning/markups/ApproachRetractMarkup.h"
#include "ui/turning/markups/ApproachRetractMembers.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "ui/framework/EntryExitPositionRows.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/MarkupTexts.h"
#include "ui/framework/PageActivity.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Turning {
namespace {

// The mirror of a movement sequence: X then Z becomes Z then X; both at once stays.
int MirroredSequence(int sequence) {
    using M = ApproachRetractMarkup;
    return sequence == M::kSequenceX_Z ? M::kSequenceZ_X : sequence == M::kSequenceZ_X ? M::kSequenceX_Z : sequence;
}

// Shows a hidden expander folded; a shown one keeps its state.
void ShowCollapsed(kvpf::ExpanderControl* expander) {
    if (expander->IsVisible()) return;
    expander->SetExpanded(false);
    expander->SetVisible(true);
}

}  // namespace

ApproachRetractMarkup::~ApproachRetractMarkup() {
    end_.ballManip.reset();
    end_.pointDriver.reset();
    start_.ballManip.reset();
    start_.pointDriver.reset();
}

std::optional<DoubleValue> ApproachRetractMarkup::defaultOf(Side side, Coordinate coordinate) {
    if (side == Side::Start) return coordinate == X ? getDefaultStartPosX() : getDefaultStartPosZ();
    return coordinate == X ? getDefaultEndPosX() : getDefaultEndPosZ();
}

// ---------------------------------------------------------------- building

void ApproachRetractMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 3) return;
    const WireDrawStyleSettingsAccessor style = getToolPathStyle();
    buildPosition(builder, Side::Start, ColorFromRgb(style.GetStyle(WireDrawTypes::StartPoint).GetColor()));
    FollowPageActivity(builder.GetForm(), start_.frame, [this] { return getHeaderPageIndex(); },
                       [this](bool active) { setActive(active); });
    buildPosition(builder, Side::End, ColorFromRgb(style.GetStyle(WireDrawTypes::EndPoint).GetColor()));
    // A pick into a position's select gives its point: the page shows it.
    if (Cam::UI::BaseStrategyForm* form = builder.GetForm())
        SubscribeEvent(form->OnObjectSelectedInSceneEvent(), [this](const GenericObjectInfo&) {
            if (start_.element->IsActiveSelect() || end_.element->IsActiveSelect()) updateMarkupDialog();
        });
    updateStartPointManip();
    updateEndPointManip();
}

void ApproachRetractMarkup::buildPosition(StrategyFormBuilder& builder, Side side, int colour) {
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    EntryExitPositionHooks hooks{
        .onKindChanged = [this] { updateMarkupDialog(); },
        .onUseChanged = [this, side] { onPosUseChanged(side); },
        .onObjectRemoved = [this, side] { onObjectRemoved(side); },
        .onObjectCreated = [this] { updateMarkupDialog(); },
        .onCoordinateChanged = [this, side](size_t at) { onCoordinateChanged(side, static_cast<Coordinate>(at)); },
        .onInheritClicked = [this, side](size_t at) { toggleInherited(side, static_cast<Coordinate>(at)); },
        .onCoordinateFocused = [this, side](kvpf::NumericInputControl* input) { onCoordinateFocused(side, input); },
    };
    if (side == Side::Start) hooks.onSequenceChanged = [this] { copyStartPositionToEnd(); };
    BuildEntryExitPosition(builder, *accessor.Get(), MembersOf(side), controlsOf(side), colour,
                           {.text = ApproachRetractText, .warningText = TurningApproachRetractText, .marker = {.expanded = false}},
                           hooks);
}

// ---------------------------------------------------------------- refresh

void ApproachRetractMarkup::updateMarkupDialog() {
    if (!start_.frame || !end_.frame) return;
    if (start_.use->IsChecked())
        refreshUsed(Side::Start);
    else
        refreshUnused(Side::Start);
    start_.sequence->SetVisible(start_.use->IsChecked());
    applyInheritedAppearance(Side::Start);

    if (end_.kind->GetIndex() != kAsEntry) {
        end_.use->SetVisible(true);
        if (end_.use->IsChecked()) {
            end_.warning->SetVisible(false);
            refreshUsed(Side::End);
            end_.sequence->SetVisible(true);
        } else {
            refreshUnused(Side::End);
            end_.sequence->SetVisible(false);
        }
    } else {
        refreshAsEntry();
    }
    applyInheritedAppearance(Side::End);
}

void ApproachRetractMarkup::applyInheritedAppearance(Side side) {
    PositionControls& c = controlsOf(side);
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    const Members& m = MembersOf(side);
    for (Coordinate coordinate : {X, Z})
        SetInheritedAppearance((accessor.Get()->*m.inherited[coordinate]).GetValue(), c.inputs[coordinate],
                               c.inheritButtons[coordinate]);
}

// An inherited coordinate: shown in millimetres and stored as taken from the
// source. The input's own (bound) write stores a plain number, so the marked
// value is written after it.
void ApproachRetractMarkup::writeInherited(Side side, Coordinate coordinate, const DoubleValue& value) {
    const double millimetres = value.GetValueAs(Millimetre());
    SetControlValueAndUnit(updating_, controlsOf(side).inputs[coordinate], millimetres, Millimetre());
    DoubleValue marked(millimetres, Millimetre());
    marked.SetFromSource(true);
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    (accessor.Get()->*MembersOf(side).coordinates[coordinate]).SetValue(marked);
}

void ApproachRetractMarkup::refreshUsed(Side side) {
    const Members& m = MembersOf(side);
    PositionControls& c = controlsOf(side);
    c.element->SetVisible(true);
    ShowCollapsed(c.expander);
    if (c.pointDriver) {
        c.pointDriver->SetVisible(active_ && c.element->IsActiveSelect() && c.element->GetObjectCount() == 0);
        c.pointDriver->SetDraggable(c.element->GetUserEditObject() == nullptr);
    }
    bool editable = true;
    const std::optional<KVM::SSE::Vector3d> point = GetPointOfObject(GetFirstSelectedObject(c.element));
    const std::optional<KVM::SSE::Vector3d> local = point ? TryGlobalToLocal(getMCS(), *point) : std::nullopt;
    if (local) {
        // Plain writes: the bound inputs store the coordinates, their handlers move the mark.
        const std::array<double, 2> metres{2.0 * local->x, local->z};
        for (Coordinate coordinate : {X, Z}) {
            kvpf::NumericInputControl* input = c.inputs[coordinate];
            const double value = kvtypes::Unit::Convert(metres[coordinate], KVUnits::Meter, input->GetUnit());
            if (std::abs(value - input->GetValue()) >= kvpf::kValueTolerance) input->SetValue(value);
        }
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        for (auto member : m.coordinates) SetParameterFromSource(accessor.Get()->*member, true);
        for (auto flag : m.inherited) (accessor.Get()->*flag).SetValue(false);
        editable = false;
    } else if (point) {
        // A frame without inverse: the inputs keep what they show, locked to the object.
        editable = false;
    } else {
        std::array<bool, 2> inherited{};
        {
            ApproachRetractAccessor accessor = getApproachRetractAccessor();
            for (auto member : m.coordinates) SetParameterFromSource(accessor.Get()->*member, false);
            for (Coordinate coordinate : {X, Z}) inherited[coordinate] = (accessor.Get()->*m.inherited[coordinate]).GetValue();
        }
        for (Coordinate coordinate : {X, Z})
            if (inherited[coordinate])
                if (const auto value = defaultOf(side, coordinate)) writeInherited(side, coordinate, *value);
        updatePointManip(side);
        if (side == Side::Start) copyStartPositionToEnd();
    }
    for (Coordinate coordinate : {X, Z}) {
        c.inputs[coordinate]->SetVisible(true);
        c.inputs[coordinate]->SetEnabled(editable);
        c.inputs[coordinate]->SetAdditionalButtonVisible(c.inheritButtons[coordinate], editable);
    }
    updatePosWarning(side);
}

void ApproachRetractMarkup::refreshUnused(Side side) {
    PositionControls& c = controlsOf(side);
    c.warning->SetVisible(false);
    c.element->SetVisible(false);
    c.expander->SetVisible(false);
    if (c.pointDriver) c.pointDriver->SetVisible(false);
    for (kvpf::NumericInputControl* input : c.inputs) input->SetVisible(false);
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    for (auto member : MembersOf(side).coordinates) SetParameterFromSource(accessor.Get()->*member, true);
}

void ApproachRetractMarkup::refreshAsEntry() {
    copyStartPositionToEnd();
    end_.use->SetVisible(false);
    end_.element->SetVisible(false);
    end_.warning->SetVisible(false);
    if (end_.pointDriver) end_.pointDriver->SetVisible(false);
    for (kvpf::NumericInputControl* input : end_.inputs) input->SetVisible(false);
    end_.sequence->SetVisible(false);
    if (start_.use->IsChecked())
        ShowCollapsed(end_.expander);
    else
        end_.expander->SetVisible(false);
}

void ApproachRetractMarkup::copyStartPositionToEnd() {
    if (!end_.kind || end_.kind->GetIndex() != kAsEntry) return;
    {
        // The end's own handler would only refresh the page again.
        const kvpf::SuppressUserEventsScope quiet(end_.use);
        end_.use->SetChecked(start_.use->IsChecked());
    }
    // The muted box does not show the end ball; it follows the start's here.
    if (end_.ballManip && active_) end_.ballManip->SetVisible(end_.use->IsChecked());
    // Through the select: its binding stores the end element.
    if (CKVObject* object = GetFirstSelectedObject(start_.element))
        end_.element->SetSingleObject(object->AsSelectableObject(), false);
    else if (GetFirstSelectedObject(end_.element))
        end_.element->RemoveAll(false);

    const Members& from = MembersOf(Side::Start);
    const Members& to = MembersOf(Side::End);
    std::array<bool, 2> startInherited{};
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        for (Coordinate coordinate : {X, Z}) {
            startInherited[coordinate] = (accessor.Get()->*from.inherited[coordinate]).GetValue();
            (accessor.Get()->*to.inherited[coordinate]).SetValue(startInherited[coordinate]);
        }
    }
    const bool startUsed = start_.use->IsChecked();
    const bool startPicked = GetFirstSelectedObject(start_.element) != nullptr;
    for (Coordinate coordinate : {X, Z}) {
        kvpf::NumericInputControl* source = start_.inputs[coordinate];
        kvpf::NumericInputControl* target = end_.inputs[coordinate];
        if (!startUsed || (!startPicked && startInherited[coordinate])) {
            if (const auto value = defaultOf(Side::End, coordinate))
                SetControlValueAndUnit(updating_, target, value->GetValueAs(Millimetre()), Millimetre());
        } else {
            const UpdatingScope quiet(updating_);
            if (target->GetUnit() != source->GetUnit()) target->SetUnit(source->GetUnit());
            if (std::abs(target->GetValue() - source->GetValue()) >= kvpf::kValueTolerance) target->SetValue(source->GetValue());
            if (const auto byDefault = source->GetDefaultValue())
                target->SetDefaultValue(byDefault->GetValueAs(source->GetUnit()), source->GetUnit());
        }
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        SetParameterFromSource(accessor.Get()->*to.coordinates[coordinate], IsStoredFromSource(accessor.Get()->*from.coordinates[coordinate]));
    }
    updateEndPointManip();
    end_.sequence->SetIndex(MirroredSequence(start_.sequence->GetIndex()));
}

// ---------------------------------------------------------------- handlers

void ApproachRetractMarkup::onPosUseChanged(Side side) {
    PositionControls& c = controlsOf(side);
    const Members& m = MembersOf(side);
    if (c.use->IsChecked()) {
        if (c.element->GetObjectCount() > 0) c.element->RemoveAll(false);
        const UpdatingScope quiet(updating_);
        for (Coordinate coordinate : {X, Z}) {
            kvpf::NumericInputControl* input = c.inputs[coordinate];
            if (const auto value = defaultOf(side, coordinate)) input->SetDefaultValue(*value);
            input->ClearValue();
            ApproachRetractAccessor accessor = getApproachRetractAccessor();
            SetParameterFromSource(accessor.Get()->*m.coordinates[coordinate], true);
        }
        c.sequence->SetIndex(0);
    }
    updateMarkupDialog();
    if (c.ballManip) c.ballManip->SetVisible(c.use->IsChecked());
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        for (auto flag : m.inherited) (accessor.Get()->*flag).SetValue(true);
    }
    for (Coordinate coordinate : {X, Z}) SetInheritedAppearance(true, c.inputs[coordinate], c.inheritButtons[coordinate]);
    if (side == Side::Start) copyStartPositionToEnd();
}

void ApproachRetractMarkup::onObjectRemoved(Side side) {
    PositionControls& c = controlsOf(side);
    for (kvpf::NumericInputControl* input : c.inputs) input->SetEnabled(true);
    if (side == Side::Start) copyStartPositionToEnd();
    updateMarkupDialog();
}

void ApproachRetractMarkup::onCoordinateChanged(Side side, Coordinate coordinate) {
    if (updating_) return;
    PositionControls& c = controlsOf(side);
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        (accessor.Get()->*MembersOf(side).inherited[coordinate]).SetValue(false);
    }
    SetInheritedAppearance(false, c.inputs[coordinate], c.inheritButtons[coordinate]);
    updatePointManip(side);
    if (side == Side::Start) copyStartPositionToEnd();
}

void ApproachRetractMarkup::toggleInherited(Side side, Coordinate coordinate) {
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        const BoolParameterAccessor& flag = accessor.Get()->*MembersOf(side).inherited[coordinate];
        flag.SetValue(!flag.GetValue());
    }
    controlsOf(side).inputs[coordinate]->SetFocus();
    updateMarkupDialog();
}

void ApproachRetractMarkup::onCoordinateFocused(Side side, kvpf::NumericInputControl* input) {
    PositionControls& c = controlsOf(side);
    if (c.element->IsActiveSelect()) return;
    c.element->SetFocus();
    input->SetFocus();
}

}  // namespace Kavri::Cam::MW::UI::Turning

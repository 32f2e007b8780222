// The entry-and-exit page of the hole forms: building, refreshing from the
// parameters, copying the start to the end and the control handlers. The
// scene side (marks, drags, pick filters, activation) is in
// ApproachRetractMarkupScene.cpp.

#include "ui/holemaking/ApproachRetractMarkup.h"
#include "ui/holemaking/ApproachRetractMembers.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "ui/framework/EntryExitPositionRows.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/MarkupTexts.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
using KVM::SSE::Vector3d;

constexpr int kStartDrawType = WireDrawTypes::StartPoint;
constexpr int kEndDrawType = WireDrawTypes::EndPoint;
// The movement sequences XY_Z and Z_XY, which the end takes exchanged.
constexpr int kSequenceXY_Z = 1;
constexpr int kSequenceZ_XY = 2;

}  // namespace

ApproachRetractMarkup::~ApproachRetractMarkup() {
    end_.ballManip.reset();
    end_.pointDriver.reset();
    start_.ballManip.reset();
    start_.pointDriver.reset();
}

std::optional<double> ApproachRetractMarkup::inheritedOf(Side side, int axis, int kind) {
    if (side == Side::Start) {
        switch (axis) {
        case 0: return getDefaultStartX();
        case 1: return getDefaultStartY();
        default: return getDefaultStartZ(kind);
        }
    }
    switch (axis) {
    case 0: return getDefaultEndX();
    case 1: return getDefaultEndY();
    default: return getDefaultEndZ(kind);
    }
}

// The inherited Z for the kind the position's own select shows.
std::optional<double> ApproachRetractMarkup::inheritedZ(Side side) {
    return inheritedOf(side, 2, controlsOf(side).kind->GetCustomId());
}

// ---------------------------------------------------------------- building

void ApproachRetractMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 3) return;
    const WireDrawStyleSettingsAccessor style = getToolPathStyle();
    buildPosition(builder, Side::Start, ColorFromRgb(style.GetStyle(kStartDrawType).GetColor()));
    buildPosition(builder, Side::End, ColorFromRgb(style.GetStyle(kEndDrawType).GetColor()));
    updateStartPoint();
    updateEndPoint();
}

void ApproachRetractMarkup::buildPosition(StrategyFormBuilder& builder, Side side, int colour) {
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    EntryExitPositionHooks hooks{
        .onKindChanged = [this] { updateMarkupDialog(); },
        .onUseChanged = [this, side] { onPosUseChanged(side); },
        .onObjectRemoved = [this, side] { onObjectRemoved(side); },
        .onObjectCreated = [this] { updateMarkupDialog(); },
        .onCoordinateChanged = [this, side](size_t axis) { onCoordinateChanged(side, static_cast<int>(axis)); },
        .onInheritClicked = [this, side](size_t axis) { onInheritClicked(side, static_cast<int>(axis)); },
        .onCoordinateFocused = [this, side](kvpf::NumericInputControl* input) { onCoordinateFocused(side, input); },
    };
    if (side == Side::Start) {
        hooks.onSequenceChanged = [this] { copyStartPositionToEnd(); };
        hooks.onFrameAdded = [this, &builder] { subscribeActivation(builder); };
    }
    BuildEntryExitPosition(builder, *accessor.Get(), MembersOf(side), controlsOf(side), colour,
                           {.text = ApproachRetractText, .warningText = ApproachRetractText, .zeroDefaults = true}, hooks);
}

// ---------------------------------------------------------------- refresh

void ApproachRetractMarkup::updateMarkupDialog() {
    if (!start_.frame || !end_.frame) return;
    if (start_.use->IsChecked())
        refreshUsed(Side::Start);
    else
        refreshUnused(Side::Start);
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        const Members& m = MembersOf(Side::Start);
        for (size_t axis = 0; axis < 3; ++axis)
            SetInheritedAppearance((accessor.Get()->*m.inherited[axis]).GetValue(), start_.inputs[axis], start_.inheritButtons[axis]);
    }
    if (end_.kind->GetIndex() != kAsEntry) {
        end_.use->SetVisible(true);
        for (kvpf::NumericInputControl* input : end_.inputs) input->SetVisible(true);
        if (end_.use->IsChecked())
            refreshUsed(Side::End);
        else
            refreshUnused(Side::End);
    } else {
        refreshAsEntry();
    }
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    const Members& m = MembersOf(Side::End);
    for (size_t axis = 0; axis < 3; ++axis)
        SetInheritedAppearance((accessor.Get()->*m.inherited[axis]).GetValue(), end_.inputs[axis], end_.inheritButtons[axis]);
}

// Writes an inherited coordinate: shown in millimetres, stored as taken from
// the source. The input's own write stores a plain number, so the marked
// value is written after it.
void ApproachRetractMarkup::writeInheritedFromSource(Side side, int axis, double metres) {
    const size_t a = static_cast<size_t>(axis);
    const double millimetres = metres * 1000.0;
    SetControlValueAndUnit(updating_, controlsOf(side).inputs[a], millimetres, Millimetre());
    DoubleValue value(millimetres, Millimetre());
    value.SetFromSource(true);
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    (accessor.Get()->*MembersOf(side).coordinates[a]).SetValue(value);
}

void ApproachRetractMarkup::refreshUsed(Side side) {
    const Members& m = MembersOf(side);
    PositionControls& c = controlsOf(side);
    c.element->SetVisible(true);
    if (c.pointDriver) {
        c.pointDriver->SetVisible(active_ && c.element->IsActiveSelect() && c.element->GetObjectCount() == 0);
        c.pointDriver->SetDraggable(c.element->GetUserEditObject() == nullptr);
    }
    bool editable = true;
    const std::optional<Vector3d> point = GetPointOfObject(GetFirstSelectedObject(c.element));
    const std::optional<Vector3d> local = point ? TryGlobalToLocal(getMCS(), *point) : std::nullopt;
    if (local) {
        // Plain writes: the inputs' handlers store the coordinates and move the mark.
        for (size_t axis = 0; axis < 3; ++axis) {
            kvpf::NumericInputControl* input = c.inputs[axis];
            const double value = kvtypes::Unit::Convert((*local)[axis], Metre(), input->GetUnit());
            if (std::abs(value - input->GetValue()) >= kvpf::kValueTolerance) input->SetValue(value);
        }
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        for (auto member : m.coordinates) SetParameterFromSource(accessor.Get()->*member, true);
        for (auto flag : m.inherited) (accessor.Get()->*flag).SetValue(false);
        editable = false;
    } else if (point) {
        // A point the machining frame cannot take (degenerate axes): the
        // inputs keep what they show and stay locked to the picked object.
        editable = false;
    } else {
        {
            ApproachRetractAccessor accessor = getApproachRetractAccessor();
            for (auto member : m.coordinates) SetParameterFromSource(accessor.Get()->*member, false);
        }
        const int kind = c.kind->GetCustomId();
        for (int axis = 0; axis < 3; ++axis) {
            bool inherited = false;
            {
                ApproachRetractAccessor accessor = getApproachRetractAccessor();
                inherited = (accessor.Get()->*m.inherited[static_cast<size_t>(axis)]).GetValue();
            }
            if (!inherited) continue;
            if (const auto value = inheritedOf(side, axis, kind)) writeInheritedFromSource(side, axis, *value);
        }
        updatePoint(side);
        if (side == Side::Start) copyStartPositionToEnd();
    }
    for (size_t axis = 0; axis < 3; ++axis) {
        c.inputs[axis]->SetEnabled(editable);
        c.inputs[axis]->SetAdditionalButtonVisible(c.inheritButtons[axis], editable);
    }
    updateWarning(side);
    c.sequence->SetVisible(true);
}

void ApproachRetractMarkup::refreshUnused(Side side) {
    const Members& m = MembersOf(side);
    PositionControls& c = controlsOf(side);
    if (c.element->GetObjectCount() > 0) c.element->RemoveAll(false);
    c.warning->SetVisible(false);
    c.element->SetVisible(false);
    if (c.pointDriver) c.pointDriver->SetVisible(false);
    const int kind = c.kind->GetCustomId();
    for (int axis = 0; axis < 3; ++axis) {
        const size_t a = static_cast<size_t>(axis);
        kvpf::NumericInputControl* input = c.inputs[a];
        input->SetEnabled(false);
        input->SetAdditionalButtonVisible(c.inheritButtons[a], false);
        if (const auto value = inheritedOf(side, axis, kind))
            SetControlValue(updating_, input, kvtypes::Unit::Convert(*value, Metre(), input->GetUnit()));
        else
            SetControlValueAndUnit(updating_, input, 0.0, Millimetre());
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        // The end keeps its flags: with the exit as entry they follow the start's.
        if (side == Side::Start) (accessor.Get()->*m.inherited[a]).SetValue(true);
        SetParameterFromSource(accessor.Get()->*m.coordinates[a], true);
    }
    updatePoint(side);
    if (side == Side::Start) copyStartPositionToEnd();
    c.sequence->SetVisible(false);
    c.sequence->SetIndex(0);
}

void ApproachRetractMarkup::refreshAsEntry() {
    copyStartPositionToEnd();
    end_.use->SetVisible(false);
    end_.element->SetVisible(false);
    end_.warning->SetVisible(false);
    if (end_.pointDriver) end_.pointDriver->SetVisible(false);
    end_.inputs[0]->SetVisible(false);
    end_.inputs[1]->SetVisible(false);
    // The exit goes where the entry came from, which the start's inputs show:
    // the end Z is shown, without buttons and closed to typing, only while it
    // carries an error to read.
    end_.inputs[2]->SetVisible(!end_.inputs[2]->GetErrorText().IsEmpty());
    end_.inputs[2]->SetEnabled(false);
    for (int i = 0; i < end_.inputs[2]->GetAdditionalButtonCount(); ++i) end_.inputs[2]->SetAdditionalButtonVisible(i, false);
    end_.sequence->SetVisible(false);
}

void ApproachRetractMarkup::updateWarning(Side side) {
    PositionControls& c = controlsOf(side);
    if (!c.warning) return;
    bool show = false;
    if (GetFirstSelectedObject(c.element))
        if (const auto z = inheritedZ(side))
            show = kvtypes::Unit::Convert(*z, Metre(), c.inputs[2]->GetUnit()) > c.inputs[2]->GetValue();
    c.warning->SetVisible(show);
}

void ApproachRetractMarkup::copyStartPositionToEnd() {
    if (!end_.kind || end_.kind->GetIndex() != kAsEntry) return;
    {
        // The end's own use handler would only refresh the page again.
        const kvpf::SuppressUserEventsScope quiet(end_.use);
        end_.use->SetChecked(start_.use->IsChecked());
    }
    if (CKVObject* object = GetFirstSelectedObject(start_.element)) {
        SelectableObject* selectable = object->AsSelectableObject();
        if (CKvw32Doc* document = getDocument()) getApproachRetractAccessor()->EndPosElement.SetValue(document->ReferenceOf(selectable));
        end_.element->SetSingleObject(selectable, false);
    } else if (GetFirstSelectedObject(end_.element)) {
        end_.element->RemoveAll(false);
    }
    const Members& from = MembersOf(Side::Start);
    const Members& to = MembersOf(Side::End);
    std::array<bool, 3> startInherited{};
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        for (size_t axis = 0; axis < 3; ++axis) {
            startInherited[axis] = (accessor.Get()->*from.inherited[axis]).GetValue();
            (accessor.Get()->*to.inherited[axis]).SetValue(startInherited[axis]);
        }
    }
    const bool startUsed = start_.use->IsChecked();
    const bool startPicked = GetFirstSelectedObject(start_.element) != nullptr;
    const int entryKind = start_.kind->GetCustomId();
    for (size_t axis = 0; axis < 3; ++axis) {
        kvpf::NumericInputControl* source = start_.inputs[axis];
        kvpf::NumericInputControl* target = end_.inputs[axis];
        const bool inherited = !startUsed || (!startPicked && startInherited[axis]);
        if (inherited) {
            // The end Z over the last hole follows the entry's kind.
            const std::optional<double> value =
                axis == 0 ? getDefaultEndX() : axis == 1 ? getDefaultEndY() : getDefaultEndZ(entryKind);
            if (value) SetControlValueAndUnit(updating_, target, *value * 1000.0, Millimetre());
        } else {
            const UpdatingScope quiet(updating_);
            if (target->GetUnit() != source->GetUnit()) target->SetUnit(source->GetUnit());
            if (std::abs(target->GetValue() - source->GetValue()) >= kvpf::kValueTolerance) target->SetValue(source->GetValue());
            if (const auto byDefault = source->GetDefaultValue())
                target->SetDefaultValue(byDefault->GetValueAs(source->GetUnit()), source->GetUnit());
        }
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        SetParameterFromSource(accessor.Get()->*to.coordinates[axis], IsStoredFromSource(accessor.Get()->*from.coordinates[axis]));
    }
    updateEndPoint();
    const int sequence = start_.sequence->GetIndex();
    end_.sequence->SetIndex(sequence == kSequenceXY_Z ? kSequenceZ_XY : sequence == kSequenceZ_XY ? kSequenceXY_Z : sequence);
}

// ---------------------------------------------------------------- handlers

void ApproachRetractMarkup::onPosUseChanged(Side side) {
    updateMarkupDialog();
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        for (auto flag : MembersOf(side).inherited) (accessor.Get()->*flag).SetValue(true);
    }
    if (side == Side::Start) copyStartPositionToEnd();
}

void ApproachRetractMarkup::onObjectRemoved(Side side) {
    PositionControls& c = controlsOf(side);
    for (size_t axis = 0; axis < 3; ++axis) {
        c.inputs[axis]->SetEnabled(true);
        c.inputs[axis]->SetAdditionalButtonVisible(c.inheritButtons[axis], true);
    }
    if (side == Side::Start) copyStartPositionToEnd();
    updateMarkupDialog();
}

void ApproachRetractMarkup::onCoordinateChanged(Side side, int axis) {
    if (updating_) return;
    const size_t a = static_cast<size_t>(axis);
    PositionControls& c = controlsOf(side);
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        (accessor.Get()->*MembersOf(side).inherited[a]).SetValue(false);
    }
    SetInheritedAppearance(false, c.inputs[a], c.inheritButtons[a]);
    updatePoint(side);
    if (side == Side::Start)
        copyStartPositionToEnd();
    else if (axis == 2)
        updateMarkupDialog();
}

void ApproachRetractMarkup::onInheritClicked(Side side, int axis) {
    const size_t a = static_cast<size_t>(axis);
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        const BoolParameterAccessor& flag = accessor.Get()->*MembersOf(side).inherited[a];
        flag.SetValue(!flag.GetValue());
    }
    controlsOf(side).inputs[a]->SetFocus();
    updateMarkupDialog();
}

void ApproachRetractMarkup::onCoordinateFocused(Side side, kvpf::NumericInputControl* input) {
    PositionControls& c = controlsOf(side);
    if (c.element->IsActiveSelect()) return;
    c.element->SetFocus();
    input->SetFocus();
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking

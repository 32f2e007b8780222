#include "ui/milling/StartEndMarkup.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/PageActivity.h"
#include "ui/framework/SceneMarkers.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Milling {
namespace {
using KVM::SSE::Vector3d;
using StartEndGroup = MW::AuxiliaryStartEndPointParametersAccessor;

constexpr const wchar_t* kStartEndKeys = L"KavriCAM:MillingAuxiliaryTransformationMarkups.StartEndMarkup.";
constexpr int kCopyIcon = 645;

CString StartEndText(const CString& name) { return TranslateKey(kStartEndKeys, name); }

kvpf::Image Icon(int resource) { return kvpf::Image::FromResourceIcon(resource, 16); }

bool Holds(const kvpf::ObjectSelectControl* select, const CKVObject* object) {
    for (const GenericObjectInfo& info : select->GetObjects())
        if (info.object == object) return true;
    return false;
}

// Empties the select when it holds anything (a code write: no removal event).
void Empty(kvpf::ObjectSelectControl* select) {
    if (select->GetObjectCount() > 0) select->RemoveAll(false);
}

// Shows that object alone, or nothing.
void ShowAlone(kvpf::ObjectSelectControl* select, CKVObject* object) {
    SelectableObject* selectable = object ? object->AsSelectableObject() : nullptr;
    if (selectable)
        select->SetSingleObject(selectable, false);
    else
        Empty(select);
}

// Checks or clears a check box without running its handlers (its binding
// still writes the parameter).
void SetCheckedQuietly(kvpf::ToggleControl* toggle, bool checked) {
    if (toggle->IsChecked() == checked) return;
    kvpf::SuppressUserEventsScope quiet(toggle);
    toggle->SetChecked(checked);
}
}  // namespace

// The members of the group that one point edits.
struct StartEndMarkup::Members {
    const wchar_t* prefix;  // of the point's control names and text keys
    BoolParameterAccessor StartEndGroup::*use;
    ModelRefParameterAccessor StartEndGroup::*element;
    BoolParameterAccessor StartEndGroup::*zoneUse;
    const wchar_t* zoneUseName;
    std::array<DoubleParameterAccessor StartEndGroup::*, 3> coordinates;
    DoubleParameterAccessor StartEndGroup::*size;
    IntParameterAccessor StartEndGroup::*color;
    IntParameterAccessor StartEndGroup::*symbol;
    int defaultColor;
};

const StartEndMarkup::Members& StartEndMarkup::MembersOf(Side side) {
    static const Members start{L"StartPoint",
                               &StartEndGroup::StartUse,
                               &StartEndGroup::StartElement,
                               &StartEndGroup::StartMovementZoneUse,
                               L"StartMovementZoneUse",
                               {&StartEndGroup::StartX, &StartEndGroup::StartY, &StartEndGroup::StartZ},
                               &StartEndGroup::StartPointSize,
                               &StartEndGroup::StartPointColor,
                               &StartEndGroup::StartPointSymbol,
                               14};
    static const Members end{L"EndPoint",
                             &StartEndGroup::EndUse,
                             &StartEndGroup::EndElement,
                             &StartEndGroup::EndMovementZoneUse,
                             L"EndMovementZoneUse",
                             {&StartEndGroup::EndX, &StartEndGroup::EndY, &StartEndGroup::EndZ},
                             &StartEndGroup::EndPointSize,
                             &StartEndGroup::EndPointColor,
                             &StartEndGroup::EndPointSymbol,
                             2};
    return side == Side::Start ? start : end;
}

StartEndMarkup::~StartEndMarkup() {
    end_.marker.reset();
    end_.driver.reset();
    start_.marker.reset();
    start_.driver.reset();
}

// ---------------------------------------------------------------- building

void StartEndMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 3) return;
    buildPoint(builder, Side::Start);
    buildPoint(builder, Side::End);
    subscribeActivation(builder);
    subscribeHandlers(Side::Start);
    subscribeHandlers(Side::End);
    updateStartPointManip();
    updateEndPointManip();
}

void StartEndMarkup::buildPoint(StrategyFormBuilder& builder, Side side) {
    const Members& m = MembersOf(side);
    PointControls& c = controlsOf(side);
    const CString prefix(m.prefix);
    StartEndAccessor accessor = getStartEndAccessor();
    StartEndGroup& group = *accessor.Get();

    c.frame = AddFrame(builder, prefix + L"Frame");
    c.frame->SetHeaderText(StartEndText(prefix + L"Frame"));
    c.frame->SetHintText(StartEndText(prefix + L"Frame.Hint"));
    c.frame->SetCheckMode(kvpf::ToolVisibility::Visible);
    c.frame->SetCheckState((group.*m.use).GetValue() ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);

    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, c.frame);
    c.grid = AddGrid(inFrame, prefix + L"Grid", 1, 2);
    c.grid->SetWidthRatio({1.0, 0.0});
    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, c.grid);
    c.select = inGrid.AddObjectSelect(group.*m.element);
    c.grid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c.select));
    c.select->SetLabel(StartEndText(prefix + L"Select"));
    c.select->SetHintText(StartEndText(prefix + L"Select.Hint"));
    c.select->SetAllowUserCreate(true);
    c.select->SetCreationCommand(kCreationCommand);
    c.select->SetAllowUserRemove(false);
    c.select->SetAllowUserClear(false);
    // The zone button sits on the select; a click switches the zone flag
    // (written here, as a binding would), the refresh gives its look.
    c.zoneButton = c.select->AddButton(m.zoneUseName);
    c.zonePressed = (group.*m.zoneUse).GetValue();
    c.copyButton = c.select->AddButton(L"!" + prefix + L"Copying");
    c.copyButton->SetIcon(Icon(kCopyIcon));
    c.copyButton->SetText(TranslateKey(L"KavriCAM:MW.Buttons.Copy"));
    c.copyButton->SetHintText(StartEndText(prefix + L"Copying.Hint"));
    c.warning = AddStaticText(c.grid->Cell(0, 1), prefix + L"Warning");
    c.warning->SetIcon(Icon(kWarningIcon));
    c.warning->SetHintText(StartEndText(prefix + L"Warning.Hint"));
    c.warning->SetVisible(false);

    kvpf::NumericInputControl** inputs[3] = {&c.x, &c.y, &c.z};
    const wchar_t* axes[3] = {L"X", L"Y", L"Z"};
    for (size_t axis = 0; axis < 3; ++axis) {
        kvpf::NumericInputControl* input = inFrame.AddNumericInput(group.*m.coordinates[axis]);
        *inputs[axis] = input;
        input->SetAllowVariable(true);
        input->SetLabel(StartEndText(prefix + axes[axis]));
        input->SetHintText(StartEndText(prefix + axes[axis] + L".Hint"));
    }
    if (side == Side::End) {
        link_ = inFrame.AddCheckBox(group.AsStart);
        link_->SetLabel(StartEndText(L"StartEndPointLink"));
        link_->SetHintText(StartEndText(L"StartEndPointLink.Hint"));
    }

    static_cast<MarkerLookControls&>(c) = AddMarkerLook(builder, inFrame, prefix, StartEndText, group.*m.size, group.*m.color,
                                                        group.*m.symbol, m.defaultColor);
}

void StartEndMarkup::subscribeActivation(StrategyFormBuilder& builder) {
    FollowPageActivity(builder.GetForm(), start_.frame, [this] { return getHeaderPageIndex(); },
                       [this](bool active) { setActive(active); });
}

void StartEndMarkup::subscribeHandlers(Side side) {
    PointControls& c = controlsOf(side);
    SubscribeEvent(c.frame->OnCheckedChanged(),
                   [this, side](kvpf::CheckState state) { onFrameChecked(side, state == kvpf::CheckState::Checked); });
    SubscribeEvent(c.select->OnObjectRemove(), [this, side](const std::vector<GenericObjectInfo>&) { onObjectRemoved(side); });
    SubscribeEvent(c.select->OnObjectCreate(), [this] { updateMarkupDialog(); });
    // Focusing the select would deselect its object in the scene; this host's
    // scene keeps no selection, so there is nothing to do.
    SubscribeEvent(c.zoneButton->OnClick(), [this, side] { onZoneButton(side); });
    SubscribeEvent(c.copyButton->OnClick(), [this, side] { onCopy(side); });
    for (kvpf::NumericInputControl* input : {c.x, c.y, c.z}) {
        SubscribeEvent(input->OnValueChanged(), [this, side](double) { updatePointManip(side); });
        SubscribeEvent(input->OnGotFocus(), [this, side, input] { onCoordinateFocused(side, input); });
    }
    if (side == Side::End)
        SubscribeEvent(link_->OnCheckedChanged(), [this](bool checked) {
            StartEndAccessor accessor = getStartEndAccessor();
            for (auto member : MembersOf(Side::End).coordinates) MarkFromSource(accessor.Get()->*member, checked);
            updateMarkupDialog();
        });
    // The colour select already packs red + green x 256 + blue x 65536.
    FollowMarkerLook(c, c.ball);
}

// ---------------------------------------------------------------- handlers

void StartEndMarkup::onFrameChecked(Side side, bool checked) {
    const Members& m = MembersOf(side);
    PointControls& c = controlsOf(side);
    MovementZone* zone = getMovementZone();
    {
        StartEndAccessor accessor = getStartEndAccessor();
        StartEndGroup& group = *accessor.Get();
        (group.*m.use).SetValue(checked);
        MarkFromSource(group.*m.element, zone == nullptr);
        for (auto member : m.coordinates) MarkFromSource(group.*member, true);
        if (zone) setPressed(c, true);
        (group.*m.zoneUse).SetValue(zone != nullptr);
    }
    updateMarkupDialog();
    c.expander->SetVisible(checked);
}

void StartEndMarkup::onObjectRemoved(Side side) {
    PointControls& c = controlsOf(side);
    for (kvpf::NumericInputControl* input : {c.x, c.y, c.z}) input->SetEnabled(true);
    StartEndAccessor accessor = getStartEndAccessor();
    MarkFromSource(accessor.Get()->*MembersOf(side).element, false);
    updateMarkupDialog();
}

void StartEndMarkup::onZoneButton(Side side) {
    PointControls& c = controlsOf(side);
    setPressed(c, !c.zonePressed);
    {
        StartEndAccessor accessor = getStartEndAccessor();
        (accessor.Get()->*MembersOf(side).zoneUse).SetValue(c.zonePressed);
    }
    Empty(c.select);
    if (side == Side::Start) {
        updateMarkupDialog();
        focusStartSelect();
    } else {
        focusEndSelect();
        updateMarkupDialog();
    }
}

void StartEndMarkup::onCopy(Side side) {
    const Side from = side == Side::Start ? Side::End : Side::Start;
    PointControls& own = controlsOf(side);
    focusSelect(own);
    {
        StartEndAccessor accessor = getStartEndAccessor();
        StartEndGroup& group = *accessor.Get();
        const ModelRefParameterAccessor& source = group.*MembersOf(from).element;
        ModelReference reference;
        if (CKvw32Doc* document = getDocument())
            if (CKVObject* object = source.GetObjectInfo(*document).object)
                if (SelectableObject* selectable = object->AsSelectableObject()) reference = document->ReferenceOf(selectable);
        const ModelRefParameterAccessor& target = group.*MembersOf(side).element;
        target.SetValue(reference);
        MarkFromSource(target, IsValueFromSource(source));
    }
    ShowAlone(own.select, GetFirstSelectedObject(controlsOf(from).select));
    updateMarkupDialog();
}

void StartEndMarkup::onCoordinateFocused(Side side, kvpf::NumericInputControl* input) {
    PointControls& c = controlsOf(side);
    if (c.select->IsActiveSelect()) return;
    c.select->SetFocus();
    input->SetFocus();
}

void StartEndMarkup::focusSelect(PointControls& c) {
    if (!c.select || c.select->IsActiveSelect()) return;
    c.select->SetFocus();
}

// ---------------------------------------------------------------- refresh

void StartEndMarkup::setPressed(PointControls& c, bool pressed) { c.zonePressed = pressed; }

void StartEndMarkup::showZoneButton(Side side, bool pressed, const CString& hintSuffix) {
    PointControls& c = controlsOf(side);
    setPressed(c, pressed);
    c.zoneButton->SetIcon(Icon(pressed ? kInheritedIcon : kNotInheritedIcon));
    c.zoneButton->SetHintText(StartEndText(hintSuffix));
}

void StartEndMarkup::refreshFrameCheck(Side side) {
    PointControls& c = controlsOf(side);
    StartEndAccessor accessor = getStartEndAccessor();
    const bool use = (accessor.Get()->*MembersOf(side).use).GetValue();
    if (c.frame->IsChecked() == use) return;
    kvpf::SuppressUserEventsScope quiet(c.frame);
    c.frame->SetCheckState(use ? kvpf::CheckState::Checked : kvpf::CheckState::Unchecked);
}

void StartEndMarkup::clearPoint(Side side) {
    const Members& m = MembersOf(side);
    PointControls& c = controlsOf(side);
    c.select->SetEnabled(false);
    setPressed(c, false);
    {
        StartEndAccessor accessor = getStartEndAccessor();
        (accessor.Get()->*m.zoneUse).SetValue(true);
    }
    Empty(c.select);
    c.zoneButton->SetVisible(false);
    c.warning->SetVisible(false);
    c.copyButton->SetVisible(false);
    c.select->SetAllowUserCreate(false);
    if (c.driver) c.driver->SetVisible(false);
    for (kvpf::NumericInputControl* input : {c.x, c.y, c.z}) {
        input->SetVisible(false);
        input->ClearValue();
    }
    c.expander->SetVisible(false);
    if (c.marker) c.marker->SetVisible(false);
}

void StartEndMarkup::followZone(Side side, MovementZone* zone) {
    const Members& m = MembersOf(side);
    PointControls& c = controlsOf(side);
    // The button shows the zone flag, as a bound button would after a reload.
    {
        StartEndAccessor accessor = getStartEndAccessor();
        setPressed(c, (accessor.Get()->*m.zoneUse).GetValue());
    }
    if (zone) {
        const bool holds = Holds(c.select, zone);
        if (!c.zonePressed && holds) {
            setPressed(c, true);
            StartEndAccessor accessor = getStartEndAccessor();
            (accessor.Get()->*m.zoneUse).SetValue(true);
            Empty(c.select);
            c.select->SetSingleObject(zone, false);
        } else if (c.zonePressed && !holds) {
            c.select->SetSingleObject(zone, false);
        }
    } else if (c.zonePressed) {
        if (active_) {
            StartEndAccessor accessor = getStartEndAccessor();
            (accessor.Get()->*m.zoneUse).SetValue(false);
        }
        Empty(c.select);
        if (active_) setPressed(c, false);
    }
    if (c.zoneButton->IsVisible() != (zone != nullptr)) c.zoneButton->SetVisible(zone != nullptr);
}

bool StartEndMarkup::startWarning(MovementZone* zone) const {
    return zone && start_.zonePressed && !zone->GetBeginPoint();
}

bool StartEndMarkup::endWarning(MovementZone* zone, bool asStart) const {
    if (!zone) return false;
    return asStart ? start_.zonePressed && !zone->GetBeginPoint() : end_.zonePressed && !zone->GetEndPoint();
}

void StartEndMarkup::showCoordinates(PointControls& c) {
    c.x->SetVisible(hiddenAxis_ != 0);
    c.y->SetVisible(hiddenAxis_ != 1);
    c.z->SetVisible(hiddenAxis_ != 2);
}

void StartEndMarkup::refreshDriver(PointControls& c) {
    if (!c.driver) return;
    c.driver->SetVisible(active_ && c.select->IsActiveSelect() && c.select->GetObjectCount() == 0);
    c.driver->SetDraggable(c.select->GetUserEditObject() == nullptr);
}

void StartEndMarkup::updateMarkupDialog() {
    if (!start_.frame || !end_.frame) return;
    MovementZone* zone = getMovementZone();
    refreshStart(zone);
    refreshEnd(zone);
}

void StartEndMarkup::refreshStart(MovementZone* zone) {
    PointControls& c = start_;
    refreshFrameCheck(Side::Start);
    if (!c.frame->IsChecked()) {
        clearPoint(Side::Start);
        StartEndAccessor accessor = getStartEndAccessor();
        for (auto member : MembersOf(Side::Start).coordinates) MarkFromSource(accessor.Get()->*member, true);
        return;
    }
    c.select->SetEnabled(true);
    followZone(Side::Start, zone);
    const bool pressed = c.zonePressed;
    showZoneButton(Side::Start, pressed, pressed ? L"StartPointInherited.Hint" : L"StartPointNotInherited.Hint");
    c.copyButton->SetVisible(!pressed && end_.frame->IsChecked());
    c.select->SetAllowUserCreate(!pressed);
    c.select->SetAllowUserClear(!pressed);
    if (startWarning(zone)) {
        c.warning->SetVisible(true);
        for (kvpf::NumericInputControl* input : {c.x, c.y, c.z}) input->SetVisible(false);
        if (c.marker) c.marker->SetVisible(false);
    } else {
        c.warning->SetVisible(false);
        showCoordinates(c);
        fillInherited(Side::Start, false);
        // Shown with the page, with or without inherited values (as the end's).
        if (c.marker) c.marker->SetVisible(active_);
    }
    refreshDriver(c);
    c.expander->SetVisible(true);
}

void StartEndMarkup::refreshEnd(MovementZone* zone) {
    PointControls& c = end_;
    refreshFrameCheck(Side::End);
    if (!c.frame->IsChecked()) {
        link_->SetVisible(false);
        SetCheckedQuietly(link_, false);
        clearPoint(Side::End);
        return;
    }
    const bool startChecked = start_.frame->IsChecked();
    link_->SetVisible(startChecked);
    if (!startChecked) SetCheckedQuietly(link_, false);

    if (link_->IsChecked()) {
        c.select->SetEnabled(false);
        StartEndAccessor accessor = getStartEndAccessor();
        StartEndGroup& group = *accessor.Get();
        if (start_.zonePressed) {
            showZoneButton(Side::End, true, L"EndPointInherited.LinkHint");
            group.EndMovementZoneUse.SetValue(true);
        } else {
            showZoneButton(Side::End, false, L"EndPointNotInherited.Hint");
            group.EndMovementZoneUse.SetValue(false);
            ModelReference reference;
            if (CKvw32Doc* document = getDocument())
                if (CKVObject* object = group.StartElement.GetObjectInfo(*document).object)
                    if (SelectableObject* selectable = object->AsSelectableObject()) reference = document->ReferenceOf(selectable);
            group.EndElement.SetValue(reference);
        }
        CKVObject* first = GetFirstSelectedObject(start_.select);
        if (first != GetFirstSelectedObject(c.select)) ShowAlone(c.select, first);
        if (c.zoneButton->IsVisible() != start_.zoneButton->IsVisible()) c.zoneButton->SetVisible(start_.zoneButton->IsVisible());
        c.copyButton->SetVisible(false);
        c.select->SetAllowUserCreate(false);
        c.select->SetAllowUserClear(false);
    } else {
        c.select->SetEnabled(true);
        followZone(Side::End, zone);
        const bool pressed = c.zonePressed;
        showZoneButton(Side::End, pressed, pressed ? L"EndPointInherited.Hint" : L"EndPointNotInherited.Hint");
        c.copyButton->SetVisible(!pressed && startChecked);
        c.select->SetAllowUserCreate(!pressed);
        c.select->SetAllowUserClear(!pressed);
    }

    bool asStart = false;
    {
        StartEndAccessor accessor = getStartEndAccessor();
        asStart = accessor.Get()->AsStart.GetValue();
    }
    if (endWarning(zone, asStart)) {
        c.warning->SetHintText(StartEndText(asStart ? L"EndPointWarning.Hint1" : L"EndPointWarning.Hint"));
        c.warning->SetVisible(true);
        for (kvpf::NumericInputControl* input : {c.x, c.y, c.z}) input->SetVisible(false);
        if (c.marker) c.marker->SetVisible(false);
    } else {
        c.warning->SetVisible(false);
        showCoordinates(c);
        fillInherited(Side::End, asStart);
        if (c.marker) c.marker->SetVisible(active_);
    }
    refreshDriver(c);
    c.expander->SetVisible(true);
}

void StartEndMarkup::fillInherited(Side side, bool asStart) {
    std::unique_ptr<DefaultValueGetter> getter = createDefaultGetter();
    if (!getter) return;
    const Members& m = MembersOf(side);
    PointControls& c = controlsOf(side);
    const bool selected = c.select->GetObjectCount() > 0;
    bool elementFromSource = false;
    {
        StartEndAccessor accessor = getStartEndAccessor();
        StartEndGroup& group = *accessor.Get();
        elementFromSource = IsValueFromSource(group.*m.element) || (side == Side::End && asStart && IsValueFromSource(group.StartElement));
    }
    kvpf::NumericInputControl* inputs[3] = {c.x, c.y, c.z};
    for (size_t axis = 0; axis < 3; ++axis) {
        StartEndAccessor accessor = getStartEndAccessor();
        const DoubleParameterAccessor& coordinate = accessor.Get()->*m.coordinates[axis];
        const VariantValue answer = getter->GetDefaultValue(coordinate);
        // An answer of another kind is no coordinate: the input stays as it is.
        if (!answer.IsValid() || !answer.HoldsDouble()) continue;
        if (!selected && !IsValueFromSource(coordinate)) continue;
        kvpf::NumericInputControl* input = inputs[axis];
        const kvtypes::Unit* unit = input->GetUnit() ? input->GetUnit() : KVUnits::Millimeter;
        const double value = answer.AsDoubleValue().GetValueAs(unit);
        if (elementFromSource) {
            input->SetDefaultValue(value, unit);
            input->ClearValue();
        } else {
            input->SetUnit(unit);
            input->SetValue(value);
        }
        // The input's write made the value the user's: mark it back.
        MarkFromSource(coordinate, true);
    }
    const bool editable = !selected && !(side == Side::End && asStart);
    for (kvpf::NumericInputControl* input : inputs) input->SetEnabled(editable);
}

// ---------------------------------------------------------------- filters and activation

void StartEndMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !active_ || !start_.frame || !end_.frame) return;
    const bool start = active == start_.select && !start_.zonePressed && start_.frame->IsChecked();
    const bool end = active == end_.select && !end_.zonePressed && end_.frame->IsChecked();
    if (!start && !end) return;
    auto zone = [this] { return getMovementZone(); };
    filters.AddFilter(MakeTypeFilter(kPointObjectType));
    filters.AddFilter(MakeTypeFilter(kVertexObjectType));
    filters.AddFilter(std::make_shared<MovementZoneFilter>(lifetime_.Watch(), zone));
    filters.AddFilter(std::make_shared<MovementZonesFilter>(lifetime_.Watch(), zone));
}

void StartEndMarkup::setActive(bool on) {
    if (on == active_) return;
    notifyContextUnchanged();
    if (on) {
        for (PointControls* c : {&start_, &end_})
            if (c->driver && c->select) c->driver->SetVisible(c->select->IsActiveSelect() && c->select->GetObjectCount() == 0);
        if (start_.frame && end_.frame) {
            MovementZone* zone = getMovementZone();
            StartEndAccessor accessor = getStartEndAccessor();
            const bool asStart = accessor.Get()->AsStart.GetValue();
            if (start_.marker) start_.marker->SetVisible(start_.frame->IsChecked() && !startWarning(zone));
            if (end_.marker) end_.marker->SetVisible(end_.frame->IsChecked() && !endWarning(zone, asStart));
        }
        updateManipOrientation();
        updateStartPointManip();
        updateEndPointManip();
    } else {
        for (PointControls* c : {&start_, &end_}) {
            if (c->marker) c->marker->SetVisible(false);
            if (c->driver) c->driver->SetVisible(false);
        }
    }
    active_ = on;
}

// ---------------------------------------------------------------- scene

void StartEndMarkup::updateManips(IManipulatorContext& context) {
    mnp3d::IManipHost* host = context.GetManipHost();
    for (PointControls* c : {&start_, &end_}) {
        if (c->marker) continue;
        c->marker = MakeMarkerBall(host, c->size, c->color, c->ball);
    }
    for (Side side : {Side::Start, Side::End}) {
        PointControls& c = controlsOf(side);
        if (c.driver) continue;
        c.driver = std::make_shared<Cam::UI::PointManipDriver>(host);
        c.driver->Init();
        updateManipOrientation();
        c.driver->SetVisible(false);
        updatePointManip(side);
        mnp3d::Manip::DynamicEvent::Connect(c.driver->EvOnDynamicUserAction,
                                            [this, side](CKVAssocReference<const GeomFixes::GeomFix>) { onDrag(side); });
        mnp3d::Manip::EndEvent::Connect(c.driver->EvOnEndAction, [this, side] { onDragEnd(side); });
    }
}

void StartEndMarkup::updateStartPointManip() { updatePointManip(Side::Start); }
void StartEndMarkup::updateEndPointManip() { updatePointManip(Side::End); }

void StartEndMarkup::updatePointManip(Side side) {
    PointControls& c = controlsOf(side);
    if (!c.x || !c.y || !c.z) return;
    const Vector3d local(kvtypes::Unit::Convert(inputToModelX(c.x->GetValue()), c.x->GetUnit(), Metre()),
                         kvtypes::Unit::Convert(c.y->GetValue(), c.y->GetUnit(), Metre()),
                         kvtypes::Unit::Convert(c.z->GetValue(), c.z->GetUnit(), Metre()));
    const Vector3d global = UI::localToGlobal(getMCS(), local);
    if (c.driver) c.driver->SetOrigin(global);
    if (c.ball) c.ball->Position() = LinConv::ModelToUserPoint(getDocument(), global);
    if (side == Side::Start && link_ && link_->IsChecked()) {
        copyLinkedEnd();
        updatePointManip(Side::End);
    }
}

// The linked end shows the start's numbers.
void StartEndMarkup::copyLinkedEnd() {
    kvpf::NumericInputControl* from[3] = {start_.x, start_.y, start_.z};
    kvpf::NumericInputControl* to[3] = {end_.x, end_.y, end_.z};
    for (size_t axis = 0; axis < 3; ++axis) {
        if (to[axis]->GetUnit() != from[axis]->GetUnit()) to[axis]->SetUnit(from[axis]->GetUnit());
        to[axis]->SetValue(from[axis]->GetValue());
    }
}

void StartEndMarkup::updateManipOrientation() {
    OrientPointDrivers(orientation_, getMCS(), start_.driver.get(), end_.driver.get());
}

void StartEndMarkup::onDrag(Side side) {
    PointControls& c = controlsOf(side);
    if (!c.driver) return;
    const Vector3d global = DraggedPlaceInMetres(c.driver->GetDynamicMap(), c.driver->GetDocument());
    const Vector3d local = UI::globalToLocal(getMCS(), global);
    c.x->SetValue(kvtypes::Unit::Convert(modelToInputX(local.x), Metre(), c.x->GetUnit()));
    c.y->SetValue(kvtypes::Unit::Convert(local.y, Metre(), c.y->GetUnit()));
    c.z->SetValue(kvtypes::Unit::Convert(local.z, Metre(), c.z->GetUnit()));
    if (side == Side::Start && link_ && link_->IsChecked()) copyLinkedEnd();
}

void StartEndMarkup::onDragEnd(Side side) {
    PointControls& c = controlsOf(side);
    SelectableObject* object = c.driver ? c.driver->GetBind3DObject() : nullptr;
    if (!object) return;
    if (CKvw32Doc* document = getDocument()) {
        StartEndAccessor accessor = getStartEndAccessor();
        (accessor.Get()->*MembersOf(side).element).SetValue(document->ReferenceOf(object));
    }
    c.select->SetSingleObject(object, false);
    updateMarkupDialog();
}

}  // namespace Kavri::Cam::MW::UI::Milling

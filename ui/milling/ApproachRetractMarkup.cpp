#include "ui/milling/ApproachRetractMarkup.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/MarkupTexts.h"
#include "ui/framework/PageActivity.h"
#include "ui/framework/SceneMarkers.h"
#include "ui/framework/ZonesFilter.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Milling {
namespace {
using KVM::SSE::Vector3d;
using ApproachRetractGroup = MW::Milling::AuxiliaryApproachRetractParametersAccessor;

constexpr int kAsEntryIndex = 0;
constexpr int kStartDrawType = WireDrawTypes::StartPoint;
constexpr int kEndDrawType = WireDrawTypes::EndPoint;
// Index of the movement sequences XY_Z and Z_XY, which the end takes exchanged.
constexpr int kSequenceXY_Z = 1;
constexpr int kSequenceZ_XY = 2;

bool Differs(double a, double b) { return std::abs(a - b) >= kvpf::kValueTolerance; }

// Body vertices: what the host's object type 23 offers for a position.
class VertexFilter : public CSearchFilter {
public:
    VertexFilter() : CSearchFilter(kVertexObjectType) {}
    bool CanSelect(const GenericObjectInfo& candidate) const override {
        const IdentifyElem* element = candidate.object ? candidate.object->AsIdentify() : nullptr;
        return element && element->GetType() == static_cast<int>(IdentifyType::Vertex);
    }
};

// The machining's own safety zone.
class SafetyZoneFilter : public CSearchFilter {
public:
    explicit SafetyZoneFilter(std::function<SafetyZone*()> safetyZone)
        : CSearchFilter(kSafetyZoneObjectType), safetyZone_(std::move(safetyZone)) {}
    bool CanSelect(const GenericObjectInfo& candidate) const override {
        if (!CSearchFilter::CanSelect(candidate)) return false;
        auto* zone = dynamic_cast<SafetyZone*>(candidate.object);
        return zone && safetyZone_ && zone == safetyZone_();
    }
    std::string Describe() const override { return "safety zone (type 313)"; }

private:
    std::function<SafetyZone*()> safetyZone_;
};

}  // namespace

// The members of the group that one frame edits.
struct ApproachRetractMarkup::Members {
    const wchar_t* prefix;  // names of the frame's own controls
    IntParameterAccessor ApproachRetractGroup::*type;
    BoolParameterAccessor ApproachRetractGroup::*use;
    ModelRefParameterAccessor ApproachRetractGroup::*element;
    std::array<DoubleParameterAccessor ApproachRetractGroup::*, 3> coordinates;
    BoolParameterAccessor ApproachRetractGroup::*inheritedZ;
    IntParameterAccessor ApproachRetractGroup::*sequence;
    DoubleParameterAccessor ApproachRetractGroup::*size;
    IntParameterAccessor ApproachRetractGroup::*color;
    IntParameterAccessor ApproachRetractGroup::*symbol;
};

const ApproachRetractMarkup::Members& ApproachRetractMarkup::MembersOf(Side side) {
    static const Members start{L"StartPos",
                               &ApproachRetractGroup::FirstEntry,
                               &ApproachRetractGroup::StartPosUse,
                               &ApproachRetractGroup::StartPosElement,
                               {&ApproachRetractGroup::StartPosX, &ApproachRetractGroup::StartPosY, &ApproachRetractGroup::StartPosZ},
                               &ApproachRetractGroup::InheritedStartPosZ,
                               &ApproachRetractGroup::StartMovementSequence,
                               &ApproachRetractGroup::StartPosSize,
                               &ApproachRetractGroup::StartPosColor,
                               &ApproachRetractGroup::StartPosSymbol};
    static const Members end{L"EndPos",
                             &ApproachRetractGroup::LastExit,
                             &ApproachRetractGroup::EndPosUse,
                             &ApproachRetractGroup::EndPosElement,
                             {&ApproachRetractGroup::EndPosX, &ApproachRetractGroup::EndPosY, &ApproachRetractGroup::EndPosZ},
                             &ApproachRetractGroup::InheritedEndPosZ,
                             &ApproachRetractGroup::EndMovementSequence,
                             &ApproachRetractGroup::EndPosSize,
                             &ApproachRetractGroup::EndPosColor,
                             &ApproachRetractGroup::EndPosSymbol};
    return side == Side::Start ? start : end;
}

ApproachRetractMarkup::~ApproachRetractMarkup() {
    end_.ballManip.reset();
    end_.pointManip.reset();
    start_.ballManip.reset();
    start_.pointManip.reset();
}

std::optional<DoubleValue> ApproachRetractMarkup::inherited(Side side, int axis) {
    if (side == Side::Start) {
        switch (axis) {
        case 0: return getInheritedStartPosX();
        case 1: return getInheritedStartPosY();
        default: return getInheritedStartPosZ();
        }
    }
    switch (axis) {
    case 0: return getInheritedEndPosX();
    case 1: return getInheritedEndPosY();
    default: return getInheritedEndPosZ();
    }
}

Vector3d ApproachRetractMarkup::globalToLocal(const Vector3d& point) { return UI::globalToLocal(getMCS(), point); }
Vector3d ApproachRetractMarkup::localToGlobal(const Vector3d& point) { return UI::localToGlobal(getMCS(), point); }

// ---------------------------------------------------------------- building

void ApproachRetractMarkup::BuildUI(StrategyFormBuilder&& builder, AggregateAccessorList&& path) {
    if (path.size() < 3) return;
    const WireDrawStyleSettingsAccessor style = getToolPathStyle();
    buildFrame(builder, Side::Start, ColorFromRgb(style.GetStyle(kStartDrawType).GetColor()));
    buildFrame(builder, Side::End, ColorFromRgb(style.GetStyle(kEndDrawType).GetColor()));
    updateStartMarker();
    updateEndMarker();
    hideUnsupportedItems();
}

void ApproachRetractMarkup::buildFrame(StrategyFormBuilder& builder, Side side, int colour) {
    const Members& m = MembersOf(side);
    PositionControls& c = controlsOf(side);
    const CString prefix(m.prefix);
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    ApproachRetractGroup& group = *accessor.Get();

    c.frame = AddFrame(builder, prefix + L"Frame");
    c.frame->SetHeaderText(ApproachRetractText(prefix + L"Frame"));
    c.frame->SetHintText(ApproachRetractText(prefix + L"Frame.Hint"));
    if (side == Side::Start) subscribeActivation(builder);

    StrategyFormBuilder inFrame = builder.CreateSubBuilder({}, c.frame);
    c.type = inFrame.AddSelect(group.*m.type);
    c.use = inFrame.AddCheckBox(group.*m.use);
    c.use->SetLabelPositionOverride(kLabelBeside);
    c.grid = AddGrid(inFrame, prefix + L"Grid", 5, 2);
    c.grid->SetWidthRatio({1.0, 0.0});

    StrategyFormBuilder inGrid = builder.CreateSubBuilder({}, c.grid);
    c.point = inGrid.AddObjectSelect(group.*m.element);
    c.grid->Cell(0, 0).SetContent(static_cast<kvpf::BaseControl*>(c.point));
    c.point->SetAllowUserCreate(true);
    c.point->SetCreationCommand(kCreationCommand);
    c.point->SetAllowUserRemove(false);
    c.point->SetAllowUserClear(true);
    c.warning = AddStaticText(c.grid->Cell(0, 1), prefix + L"Warning");
    c.warning->SetHintText(ApproachRetractText(prefix + L"Warning.Hint"));
    c.warning->SetIcon(kvpf::Image::FromResourceIcon(kWarningIcon, 16));
    c.warning->SetVisible(false);
    kvpf::NumericInputControl** inputs[3] = {&c.x, &c.y, &c.z};
    for (int axis = 0; axis < 3; ++axis) {
        kvpf::NumericInputControl* input = inGrid.AddNumericInput(group.*m.coordinates[static_cast<size_t>(axis)]);
        *inputs[axis] = input;
        kvpf::GridCell& cell = c.grid->Cell(axis + 1, 0);
        cell.SetContent(static_cast<kvpf::BaseControl*>(input));
        cell.SetColumnSpan(2);
        input->SetDefaultValue(0.0, Millimetre());
        input->SetAllowVariable(true);
    }
    c.zButton = c.z->AddAdditionalButton(L"Inherit", kvpf::Image::FromResourceIcon(kInheritedIcon, 16), CString());
    c.z->SetAdditionalButtonText(c.zButton, Kavri::Cam::MW::UI::TranslateKey(L"KavriCAM:MW.Buttons.Inherit"));
    c.sequence = inGrid.AddSelect(group.*m.sequence);
    c.grid->Cell(4, 0).SetContent(static_cast<kvpf::BaseControl*>(c.sequence));
    c.grid->Cell(4, 0).SetColumnSpan(2);

    static_cast<MarkerLookControls&>(c) = AddMarkerLook(builder, inFrame, prefix, ApproachRetractText, group.*m.size, group.*m.color,
                                                        group.*m.symbol, colour, {.bracketSecondSymbol = false});

    // Handlers.
    c.type->OnIndexChanged() += [this, side](int) { onTypeChanged(side); };
    c.use->OnCheckedChanged() += [this, side](bool) { onUseChanged(side); };
    c.point->OnObjectRemove() += [this, side](const std::vector<GenericObjectInfo>& removed) { onObjectRemoved(side, removed); };
    c.point->OnObjectCreate() += [this] { updateMarkupDialog(); };
    for (int axis = 0; axis < 3; ++axis) {
        kvpf::NumericInputControl* input = *inputs[axis];
        input->OnValueChanged() += [this, side, axis](double) { onCoordinateChanged(side, axis); };
        input->OnGotFocus() += [this, side, input] { onCoordinateFocused(side, input); };
    }
    c.z->OnAdditionalButtonClick(c.zButton) += [this, side] { onZButton(side); };
    c.z->OnErrorTextChanged() += [this, side] { updateWarning(controlsOf(side)); };
    if (side == Side::Start) c.sequence->OnIndexChanged() += [this](int) { copyStartToEnd(); };
    FollowMarkerLook(c, c.ball);
}

void ApproachRetractMarkup::subscribeActivation(StrategyFormBuilder& builder) {
    FollowPageActivity(builder.GetForm(), start_.frame, [this] { return getHeaderPageIndex(); },
                       [this](bool active) { setActive(active); });
}

// ---------------------------------------------------------------- refresh

bool ApproachRetractMarkup::isNone(Side side) const {
    const PositionControls& c = side == Side::Start ? start_ : end_;
    if (side == Side::End && c.type->GetIndex() == kAsEntryIndex) return isNone(Side::Start);
    return c.type->GetCustomId() == kNoneType;
}

bool ApproachRetractMarkup::pointManipShown(const PositionControls& c) const {
    return active_ && c.use->IsChecked() && c.point->IsActiveSelect() && !GetFirstSelectedObject(c.point);
}

void ApproachRetractMarkup::updateMarkupDialog() {
    if (!start_.frame || !end_.frame) return;
    refreshFrame(Side::Start);
    setZInheritedAppearance(getApproachRetractAccessor()->InheritedStartPosZ.GetValue(), start_.z, start_.zButton);
    if (end_.type->GetIndex() == kAsEntryIndex)
        refreshAsEntry();
    else
        refreshFrame(Side::End);
    setZInheritedAppearance(getApproachRetractAccessor()->InheritedEndPosZ.GetValue(), end_.z, end_.zButton);
}

void ApproachRetractMarkup::refreshFrame(Side side) {
    const Members& m = MembersOf(side);
    PositionControls& c = controlsOf(side);
    const bool none = isNone(side);
    if (c.ballManip && c.ballManip->IsVisible() == none) c.ballManip->SetVisible(!none && active_);
    c.expander->SetVisible(!none);
    c.use->SetVisible(!none);
    kvpf::NumericInputControl* inputs[3] = {c.x, c.y, c.z};

    if (c.use->IsChecked()) {
        c.point->SetVisible(true);
        if (c.pointManip) {
            c.pointManip->SetVisible(pointManipShown(c));
            c.pointManip->SetDraggable(c.point->GetUserEditObject() == nullptr);
        }
        bool editable = true;
        if (const auto point = GetPointOfObject(GetFirstSelectedObject(c.point))) {
            writePoint(side, globalToLocal(*point));
            ApproachRetractAccessor accessor = getApproachRetractAccessor();
            for (auto member : m.coordinates) SetParameterFromSource(accessor.Get()->*member, true);
            (accessor.Get()->*m.inheritedZ).SetValue(false);
            editable = false;
        } else {
            ApproachRetractAccessor accessor = getApproachRetractAccessor();
            if ((accessor.Get()->*m.inheritedZ).GetValue()) {
                if (const auto z = inherited(side, 2)) {
                    const double millimetres = z->GetValueAs(Millimetre());
                    SetControlValueAndUnit(updating_, c.z, millimetres, Millimetre());
                    // The input's write takes the mark away: the default is set after it.
                    DoubleValue value(millimetres, Millimetre());
                    value.SetFromSource(true);
                    (getApproachRetractAccessor().Get()->*m.coordinates[2]).SetValue(value);
                }
            }
            updateMarker(c);
            if (side == Side::Start) copyStartToEnd();
        }
        for (kvpf::NumericInputControl* input : inputs) input->SetEnabled(editable);
        if (c.zButton >= 0) c.z->SetAdditionalButtonVisible(c.zButton, editable);
        updateWarning(c);
        c.sequence->SetVisible(true);
        for (kvpf::NumericInputControl* input : inputs) input->SetVisible(true);
        return;
    }

    if (GetFirstSelectedObject(c.point)) c.point->RemoveAll(false);
    c.warning->SetVisible(false);
    c.point->SetVisible(false);
    if (c.pointManip) c.pointManip->SetVisible(false);
    if (c.zButton >= 0) c.z->SetAdditionalButtonVisible(c.zButton, false);
    for (int axis = 0; axis < 3; ++axis) {
        kvpf::NumericInputControl* input = inputs[axis];
        input->SetEnabled(false);
        if (const auto value = inherited(side, axis))
            SetControlValue(updating_, input, value->GetValueAs(input->GetUnit()));
        else
            SetControlValueAndUnit(updating_, input, 0.0, Millimetre());
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        if (axis == 2) (accessor.Get()->*m.inheritedZ).SetValue(true);
        SetParameterFromSource(accessor.Get()->*m.coordinates[static_cast<size_t>(axis)], true);
    }
    updateMarker(c);
    if (side == Side::Start) copyStartToEnd();
    c.x->SetVisible(false);
    c.y->SetVisible(false);
    c.z->SetVisible(c.use->IsVisible());
    c.sequence->SetVisible(false);
    c.sequence->SetIndex(0);
}

void ApproachRetractMarkup::refreshAsEntry() {
    copyStartToEnd();
    const bool none = isNone(Side::Start);
    end_.expander->SetVisible(!none);
    if (end_.ballManip && end_.ballManip->IsVisible() == none) end_.ballManip->SetVisible(!none && active_);
    end_.use->SetVisible(false);
    end_.point->SetVisible(false);
    end_.warning->SetVisible(false);
    if (end_.pointManip) end_.pointManip->SetVisible(false);
    end_.x->SetVisible(false);
    end_.y->SetVisible(false);
    end_.z->SetVisible(!end_.z->GetErrorText().IsEmpty());
    for (int i = 0; i < end_.z->GetAdditionalButtonCount(); ++i) end_.z->SetAdditionalButtonVisible(i, false);
    end_.sequence->SetVisible(false);
}

void ApproachRetractMarkup::copyStartToEnd() {
    if (!end_.type || end_.type->GetIndex() != kAsEntryIndex) return;
    end_.use->SetChecked(start_.use->IsChecked());
    if (CKVObject* object = GetFirstSelectedObject(start_.point)) {
        auto* selectable = object->AsSelectableObject();
        if (CKvw32Doc* document = getDocument())
            getApproachRetractAccessor()->EndPosElement.SetValue(document->ReferenceOf(selectable));
        end_.point->SetSingleObject(selectable, false);
    } else if (GetFirstSelectedObject(end_.point)) {
        end_.point->RemoveAll(false);
    }
    getApproachRetractAccessor()->InheritedEndPosZ.SetValue(getApproachRetractAccessor()->InheritedStartPosZ.GetValue());
    const Members& startMembers = MembersOf(Side::Start);
    const Members& endMembers = MembersOf(Side::End);
    kvpf::NumericInputControl* from[3] = {start_.x, start_.y, start_.z};
    kvpf::NumericInputControl* to[3] = {end_.x, end_.y, end_.z};
    for (size_t axis = 0; axis < 3; ++axis) {
        if (to[axis]->GetUnit() != from[axis]->GetUnit()) to[axis]->SetUnit(from[axis]->GetUnit());
        to[axis]->SetValue(from[axis]->GetValue());
        if (const auto byDefault = from[axis]->GetDefaultValue()) to[axis]->SetDefaultValue(*byDefault);
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        const auto* stored = dynamic_cast<const CalculatedValue*>((accessor.Get()->*startMembers.coordinates[axis]).GetStoredValue());
        SetParameterFromSource(accessor.Get()->*endMembers.coordinates[axis], stored && stored->IsFromSource());
    }
    updateMarker(end_);
    const int sequence = start_.sequence->GetIndex();
    end_.sequence->SetIndex(sequence == kSequenceXY_Z ? kSequenceZ_XY : sequence == kSequenceZ_XY ? kSequenceXY_Z : sequence);
}

void ApproachRetractMarkup::setZInheritedAppearance(bool inherited, kvpf::NumericInputControl* z, int buttonIndex) {
    SetInheritedAppearance(inherited, z, buttonIndex);
}

void ApproachRetractMarkup::updateWarning(PositionControls& c) {
    if (!c.warning) return;
    c.warning->SetVisible(c.point->GetObjectCount() > 0 && GetFirstSelectedObject(c.point) &&
                          !c.z->GetErrorText().IsEmpty());
}

void ApproachRetractMarkup::writePoint(Side side, const Vector3d& local) {
    PositionControls& c = controlsOf(side);
    kvpf::NumericInputControl* inputs[3] = {c.x, c.y, c.z};
    for (size_t axis = 0; axis < 3; ++axis)
        inputs[axis]->SetValue(kvtypes::Unit::Convert(local[axis], Metre(), inputs[axis]->GetUnit()));
}

// ---------------------------------------------------------------- handlers

void ApproachRetractMarkup::onTypeChanged(Side side) {
    PositionControls& c = controlsOf(side);
    if (c.type->GetCustomId() == kNoneType) c.use->SetChecked(false);
    updateMarkupDialog();
}

void ApproachRetractMarkup::onUseChanged(Side side) {
    const Members& m = MembersOf(side);
    PositionControls& c = controlsOf(side);
    if (c.use->IsChecked()) {
        if (c.point->GetObjectCount() > 0) c.point->RemoveAll(false);
        for (kvpf::NumericInputControl* input : {c.x, c.y}) {
            input->SetDefaultValue(0.0, Millimetre());
            input->ClearValue();
        }
        if (const auto z = inherited(side, 2)) c.z->SetDefaultValue(z->GetValueAs(Millimetre()), Millimetre());
        c.z->ClearValue();
        SetParameterFromSource(getApproachRetractAccessor().Get()->*m.coordinates[2], true);
    }
    updateMarkupDialog();
    // The cleared end box follows the strategy's Z as the start does.
    (getApproachRetractAccessor().Get()->*m.inheritedZ).SetValue(true);
    if (side == Side::Start) copyStartToEnd();
}

void ApproachRetractMarkup::onObjectRemoved(Side side, const std::vector<GenericObjectInfo>& removed) {
    PositionControls& c = controlsOf(side);
    if (!removed.empty() && removed.front().object)
        if (const auto point = GetPointOfObject(removed.front().object)) writePoint(side, globalToLocal(*point));
    for (kvpf::NumericInputControl* input : {c.x, c.y, c.z}) input->SetEnabled(true);
    if (c.zButton >= 0) c.z->SetAdditionalButtonVisible(c.zButton, true);
    if (side == Side::Start) copyStartToEnd();
    updateMarkupDialog();
}

void ApproachRetractMarkup::onCoordinateChanged(Side side, int axis) {
    if (updating_) return;
    PositionControls& c = controlsOf(side);
    if (axis == 2) {
        (getApproachRetractAccessor().Get()->*MembersOf(side).inheritedZ).SetValue(false);
        setZInheritedAppearance(false, c.z, c.zButton);
    }
    updateMarker(c);
    if (side == Side::Start)
        copyStartToEnd();
    else if (axis == 2)
        updateMarkupDialog();
}

void ApproachRetractMarkup::onZButton(Side side) {
    ApproachRetractAccessor accessor = getApproachRetractAccessor();
    const BoolParameterAccessor& flag = accessor.Get()->*MembersOf(side).inheritedZ;
    flag.SetValue(!flag.GetValue());
    controlsOf(side).z->SetFocus();
    updateMarkupDialog();
}

void ApproachRetractMarkup::onCoordinateFocused(Side side, kvpf::NumericInputControl* input) {
    PositionControls& c = controlsOf(side);
    if (c.point->IsActiveSelect()) return;
    c.point->SetFocus();
    input->SetFocus();
}

// ---------------------------------------------------------------- filters and activation

void ApproachRetractMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !active_ || !start_.frame || !end_.frame) return;
    const bool start = active == start_.point && start_.use->IsChecked();
    const bool end = active == end_.point && end_.use->IsChecked();
    if (!start && !end) return;
    auto safetyZone = [this] { return getSafetyZone(); };
    filters.AddFilter(MakeTypeFilter(kPointObjectType));
    filters.AddFilter(std::make_shared<VertexFilter>());
    filters.AddFilter(std::make_shared<SafetyZoneFilter>(safetyZone));
    filters.AddFilter(std::make_shared<ZonesFilter>(lifetime_.Watch(), safetyZone));
}

void ApproachRetractMarkup::setActive(bool on) {
    if (on == active_) return;
    notifyContextUnchanged(on);
    if (on && start_.frame && end_.frame) {
        hideUnsupportedItems();
        updateMarkupDialog();
        for (PositionControls* c : {&start_, &end_}) {
            if (!c->pointManip) continue;
            c->pointManip->SetVisible(c->use->IsChecked() && c->point->IsActiveSelect() && !GetFirstSelectedObject(c->point));
        }
        if (start_.ballManip) start_.ballManip->SetVisible(!isNone(Side::Start));
        if (end_.ballManip) end_.ballManip->SetVisible(!isNone(Side::End));
        updateManipOrientation();
        updateStartMarker();
        updateEndMarker();
    } else {
        for (PositionControls* c : {&start_, &end_}) {
            if (c->ballManip) c->ballManip->SetVisible(false);
            if (c->pointManip) c->pointManip->SetVisible(false);
        }
    }
    active_ = on;
}

// ---------------------------------------------------------------- scene

void ApproachRetractMarkup::updateManips(IManipulatorContext& context) {
    mnp3d::IManipHost* host = context.GetManipHost();
    for (PositionControls* c : {&start_, &end_}) {
        if (c->ballManip) continue;
        c->ballManip = MakeMarkerBall(host, c->size, c->color, c->ball);
    }
    for (Side side : {Side::Start, Side::End}) {
        PositionControls& c = controlsOf(side);
        if (c.pointManip) continue;
        c.pointManip = std::make_shared<Cam::UI::PointManipDriver>(host);
        c.pointManip->Init();
        updateManipOrientation();
        c.pointManip->SetVisible(false);
        updateMarker(c);
        mnp3d::Manip::DynamicEvent::Connect(c.pointManip->EvOnDynamicUserAction,
                                            [this, side](CKVAssocReference<const GeomFixes::GeomFix>) { onDrag(side); });
        mnp3d::Manip::EndEvent::Connect(c.pointManip->EvOnEndAction, [this, side] { onDragEnd(side); });
    }
}

void ApproachRetractMarkup::updateMarker(PositionControls& c) {
    if (c.x && c.y && c.z) {
        const Vector3d world = localToGlobal(Vector3d(InMetres(c.x), InMetres(c.y), InMetres(c.z)));
        if (c.pointManip) c.pointManip->SetOrigin(world);
        if (c.ballManip && c.ball) c.ball->Position() = LinConv::ModelToUserPoint(getDocument(), world);
    }
    updateWarning(c);
}

void ApproachRetractMarkup::updateManipOrientation() {
    OrientPointDrivers(orientation_, getMCS(), start_.pointManip.get(), end_.pointManip.get());
}

void ApproachRetractMarkup::onDrag(Side side) {
    PositionControls& c = controlsOf(side);
    if (!c.pointManip) return;
    const Vector3d inMetres = DraggedPlaceInMetres(c.pointManip->GetDynamicMap(), c.pointManip->GetDocument());
    const Vector3d local = globalToLocal(inMetres);
    const double x = kvtypes::Unit::Convert(local.x, Metre(), c.x->GetUnit());
    const double y = kvtypes::Unit::Convert(local.y, Metre(), c.y->GetUnit());
    const double z = kvtypes::Unit::Convert(local.z, Metre(), c.z->GetUnit());
    {
        ApproachRetractAccessor accessor = getApproachRetractAccessor();
        const BoolParameterAccessor& inheritedZ = accessor.Get()->*MembersOf(side).inheritedZ;
        if (inheritedZ.GetValue() && Differs(z, c.z->GetValue())) {
            inheritedZ.SetValue(false);
            updateMarkupDialog();
        } else if (Differs(y, c.y->GetValue()) || Differs(x, c.x->GetValue())) {
            updateMarkupDialog();
        }
    }
    // Plain writes: the inputs' own handlers move the marker and copy the start.
    if (Differs(x, c.x->GetValue())) c.x->SetValue(x);
    if (Differs(y, c.y->GetValue())) c.y->SetValue(y);
    if (Differs(z, c.z->GetValue())) c.z->SetValue(z);
}

void ApproachRetractMarkup::onDragEnd(Side side) {
    PositionControls& c = controlsOf(side);
    SelectableObject* object = c.pointManip ? c.pointManip->GetBind3DObject() : nullptr;
    if (!object) return;
    if (CKvw32Doc* document = getDocument())
        (getApproachRetractAccessor().Get()->*MembersOf(side).element).SetValue(document->ReferenceOf(object));
    c.point->SetSingleObject(object, false);
    updateMarkupDialog();
}

}  // namespace Kavri::Cam::MW::UI::Milling

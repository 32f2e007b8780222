// The scene side of the turning entry-and-exit page: the ball marks and point
// drivers of the start and end positions, their drags, the pick filters of
// the position selects and the page's activation.

#include "ui/turning/markups/ApproachRetractMarkup.h"
#include "ui/turning/markups/ApproachRetractMembers.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Units.h"
#include "kavri/scene/Events.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/SceneMarkers.h"
#include "ui/framework/ZonesFilter.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Turning {
namespace {
using KVM::SSE::Vector3d;

using DynamicEvent = mnp3d::PtrToListOfFuncs<void (*)(CKVAssocReference<const GeomFixes::GeomFix>)>;
using EndEvent = mnp3d::PtrToListOfFuncs<void (*)()>;
}  // namespace

// ---------------------------------------------------------------- marks

void ApproachRetractMarkup::updateManips(IManipulatorContext& context) {
    mnp3d::IManipHost* host = context.GetManipHost();
    for (PositionControls* c : {&start_, &end_})
        if (!c->ballManip) c->ballManip = MakeMarkerBall(host, c->size, c->color, c->ball);
    for (Side side : {Side::Start, Side::End}) {
        PositionControls& c = controlsOf(side);
        if (c.pointDriver) continue;
        c.pointDriver = std::make_shared<Cam::UI::PointManipDriver>(host);
        c.pointDriver->Init();
        updatePointManipOrientation();
        c.pointDriver->SetVisible(false);
        updatePointManip(side);
        // The connections are not kept: the handlers live as long as the driver.
        DynamicEvent::Connect(c.pointDriver->EvOnDynamicUserAction,
                              [this, side](CKVAssocReference<const GeomFixes::GeomFix>) { onPointDrag(side); });
        EndEvent::Connect(c.pointDriver->EvOnEndAction, [this, side] { onPointDragEnd(side); });
    }
}

// The mark keeps its local y; X (a diameter) and Z come from the inputs.
void ApproachRetractMarkup::updatePointManip(Side side) {
    PositionControls& c = controlsOf(side);
    if (!c.inputs[X] || !c.inputs[Z]) return;
    MCS* mcs = getMCS();
    Vector3d current = globalToLocal(mcs, Vector3d(0, 0, 0));
    if (c.ballManip && c.ball)
        current = globalToLocal(mcs, LinConv::UserToModelPoint(c.ballManip->GetDocument(), c.ball->Position()));
    const Vector3d world = localToGlobal(mcs, Vector3d(0.5 * InMetres(c.inputs[X]), current.y, InMetres(c.inputs[Z])));
    if (c.pointDriver) c.pointDriver->SetOrigin(world);
    if (c.ballManip && c.ball) c.ball->Position() = LinConv::ModelToUserPoint(c.ballManip->GetDocument(), world);
    updatePosWarning(side);
}

void ApproachRetractMarkup::updatePosWarning(Side side) {
    PositionControls& c = controlsOf(side);
    if (!c.warning) return;
    if (side == Side::End && (!end_.kind || end_.kind->GetIndex() == kAsEntry)) {
        c.warning->SetVisible(false);
        return;
    }
    const DoubleValue x = Shown(c.inputs[X]), z = Shown(c.inputs[Z]);
    c.warning->SetVisible(side == Side::Start ? isStartPosWarning(x, z) : isEndPosWarning(x, z));
}

void ApproachRetractMarkup::updatePointManipOrientation() {
    OrientPointDrivers(axes_, getMCS(), start_.pointDriver.get(), end_.pointDriver.get());
}

// ---------------------------------------------------------------- drags

void ApproachRetractMarkup::onPointDrag(Side side) {
    PositionControls& c = controlsOf(side);
    if (!c.pointDriver) return;
    const Vector3d world = DraggedPlaceInMetres(c.pointDriver->GetDynamicMap(), c.pointDriver->GetDocument());
    if (c.ballManip && c.ball) c.ball->Position() = LinConv::ModelToUserPoint(c.ballManip->GetDocument(), world);
    if (side == Side::Start && end_.kind->GetIndex() == kAsEntry && end_.ballManip && end_.ball)
        end_.ball->Position() = LinConv::ModelToUserPoint(end_.ballManip->GetDocument(), world);
    // A frame without inverse: the inputs keep what they show.
    const std::optional<Vector3d> local = TryGlobalToLocal(getMCS(), world);
    if (!local) return;
    const std::array<double, 2> metres{2.0 * local->x, local->z};
    std::array<double, 2> values{};
    for (Coordinate coordinate : {X, Z})
        values[coordinate] = kvtypes::Unit::Convert(metres[coordinate], KVUnits::Meter, c.inputs[coordinate]->GetUnit());
    const Members& m = MembersOf(side);
    for (Coordinate coordinate : {X, Z}) {
        bool cleared = false;
        {
            ApproachRetractAccessor accessor = getApproachRetractAccessor();
            const BoolParameterAccessor& flag = accessor.Get()->*m.inherited[coordinate];
            cleared = flag.GetValue() && std::abs(values[coordinate] - c.inputs[coordinate]->GetValue()) >= kvpf::kValueTolerance;
            if (cleared) flag.SetValue(false);
        }
        if (cleared) updateMarkupDialog();
    }
    // Plain writes: the bound inputs store the values, their handlers move the marks.
    for (Coordinate coordinate : {X, Z})
        if (std::abs(values[coordinate] - c.inputs[coordinate]->GetValue()) >= kvpf::kValueTolerance)
            c.inputs[coordinate]->SetValue(values[coordinate]);
}

void ApproachRetractMarkup::onPointDragEnd(Side side) {
    PositionControls& c = controlsOf(side);
    SelectableObject* object = c.pointDriver ? c.pointDriver->GetBind3DObject() : nullptr;
    if (!object) return;
    // Through the select: its binding stores the reference.
    c.element->SetSingleObject(object, false);
    updateMarkupDialog();
}

// ---------------------------------------------------------------- filters and activation

void ApproachRetractMarkup::updateSelectionFilters(kvpf::ObjectSelectControl* active, CFilterOrSet& filters) {
    if (!active || !active_ || !start_.frame || !end_.frame) return;
    const bool start = active == start_.element && start_.use->IsChecked();
    const bool end = active == end_.element && end_.use->IsChecked();
    if (!start && !end) return;
    filters.AddFilter(MakeTypeFilter(kPointObjectType));
    filters.AddFilter(std::make_shared<VertexFilter>());
    filters.AddFilter(std::make_shared<SafetyZoneFilter>(lifetime_.Watch(), [this] { return getSafetyZone(); }));
    filters.AddFilter(std::make_shared<ZonesFilter>(lifetime_.Watch(), [this] { return getSafetyZone(); }));
}

void ApproachRetractMarkup::setActive(bool on) {
    if (on == active_) return;
    notifyContextUnchanged();
    if (on) {
        for (PositionControls* c : {&start_, &end_}) {
            if (c->pointDriver && c->element)
                c->pointDriver->SetVisible(c->element->IsActiveSelect() && c->element->GetObjectCount() == 0);
            if (c->ballManip && c->use) c->ballManip->SetVisible(c->use->IsChecked());
        }
        updateStartPointManip();
        updateEndPointManip();
    } else {
        for (PositionControls* c : {&start_, &end_}) {
            if (c->ballManip) c->ballManip->SetVisible(false);
            if (c->pointDriver) c->pointDriver->SetVisible(false);
        }
    }
    active_ = on;
}

}  // namespace Kavri::Cam::MW::UI::Turning

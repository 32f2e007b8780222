// The scene side of the hole entry-and-exit page: the ball marks and point
// drivers of the start and end positions, their drags, the pick filters of
// the position selects and the page's activation.

#include "ui/holemaking/ApproachRetractMarkup.h"
#include "ui/holemaking/ApproachRetractMembers.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Units.h"
#include "kavri/scene/Events.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/FormConstants.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/framework/PageActivity.h"
#include "ui/framework/SceneMarkers.h"
#include "ui/framework/ZonesFilter.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
using KVM::SSE::Vector3d;

// Body vertices: what the host's object type 23 stands for (this host's
// vertices are identification elements).
class VertexFilter : public CSearchFilter {
public:
    VertexFilter() : CSearchFilter(kVertexObjectType) {}
    bool CanSelect(const GenericObjectInfo& candidate) const override {
        const IdentifyElem* element = candidate.object ? candidate.object->AsIdentify() : nullptr;
        return element && element->GetType() == static_cast<int>(IdentifyType::Vertex);
    }
};

// Any safety zone the type filter offers; the position is taken from it.
class SafetyZoneFilter : public CSearchFilter {
public:
    SafetyZoneFilter() : CSearchFilter(kSafetyZoneObjectType) {}
    bool CanSelect(const GenericObjectInfo& candidate) const override {
        return CSearchFilter::CanSelect(candidate) && dynamic_cast<SafetyZone*>(candidate.object) != nullptr;
    }
    std::string Describe() const override { return "safety zone (type 313)"; }
};

using DynamicEvent = mnp3d::PtrToListOfFuncs<void (*)(CKVAssocReference<const GeomFixes::GeomFix>)>;
using EndEvent = mnp3d::PtrToListOfFuncs<void (*)()>;
}  // namespace

Vector3d ApproachRetractMarkup::globalToLocal(const Vector3d& point) { return UI::globalToLocal(getMCS(), point); }

// ---------------------------------------------------------------- marks

void ApproachRetractMarkup::updateManips(IManipulatorContext& context) {
    mnp3d::IManipHost* host = context.GetManipHost();
    for (PositionControls* c : {&start_, &end_}) {
        if (c->ballManip) continue;
        c->ballManip = MakeMarkerBall(host, c->size, c->color, c->ball);
    }
    for (Side side : {Side::Start, Side::End}) {
        PositionControls& c = controlsOf(side);
        if (c.pointDriver) continue;
        c.pointDriver = std::make_shared<Cam::UI::PointManipDriver>(host);
        c.pointDriver->Init();
        updateManipOrientation();
        c.pointDriver->SetVisible(false);
        updatePoint(side);
        // The connections are not kept: the handlers live as long as the driver.
        DynamicEvent::Connect(c.pointDriver->EvOnDynamicUserAction,
                              [this, side](CKVAssocReference<const GeomFixes::GeomFix>) { onPointDragged(side); });
        EndEvent::Connect(c.pointDriver->EvOnEndAction, [this, side] { onPointBound(side); });
    }
}

void ApproachRetractMarkup::updateStartPoint() { updatePoint(Side::Start); }
void ApproachRetractMarkup::updateEndPoint() { updatePoint(Side::End); }

void ApproachRetractMarkup::updatePoint(Side side) {
    PositionControls& c = controlsOf(side);
    if (!c.inputs[0] || !c.inputs[1] || !c.inputs[2]) return;
    const Vector3d world = localToGlobal(getMCS(), Vector3d(InMetres(c.inputs[0]), InMetres(c.inputs[1]), InMetres(c.inputs[2])));
    if (c.pointDriver) c.pointDriver->SetOrigin(world);
    if (c.ballManip && c.ball) c.ball->Position() = LinConv::ModelToUserPoint(c.ballManip->GetDocument(), world);
    updateWarning(side);
}

void ApproachRetractMarkup::updateManipOrientation() {
    OrientPointDrivers(axes_, getMCS(), start_.pointDriver.get(), end_.pointDriver.get());
}

// ---------------------------------------------------------------- drags

void ApproachRetractMarkup::onPointDragged(Side side) {
    PositionControls& c = controlsOf(side);
    if (!c.pointDriver) return;
    const Vector3d inMetres = DraggedPlaceInMetres(c.pointDriver->GetDynamicMap(), c.pointDriver->GetDocument());
    // A frame without inverse: the inputs keep what they show.
    const std::optional<Vector3d> local = TryGlobalToLocal(getMCS(), inMetres);
    if (!local) return;
    std::array<double, 3> values{};
    for (size_t axis = 0; axis < 3; ++axis)
        values[axis] = kvtypes::Unit::Convert((*local)[axis], Metre(), c.inputs[axis]->GetUnit());
    const Members& m = MembersOf(side);
    for (size_t axis = 0; axis < 3; ++axis) {
        bool clear = false;
        {
            ApproachRetractAccessor accessor = getApproachRetractAccessor();
            const BoolParameterAccessor& flag = accessor.Get()->*m.inherited[axis];
            clear = flag.GetValue() && std::abs(values[axis] - c.inputs[axis]->GetValue()) >= kvpf::kValueTolerance;
            if (clear) flag.SetValue(false);
        }
        if (clear) updateMarkupDialog();
    }
    // Plain writes: the inputs' own handlers store the values and move the marks.
    for (size_t axis = 0; axis < 3; ++axis)
        if (std::abs(values[axis] - c.inputs[axis]->GetValue()) >= kvpf::kValueTolerance) c.inputs[axis]->SetValue(values[axis]);
}

void ApproachRetractMarkup::onPointBound(Side side) {
    PositionControls& c = controlsOf(side);
    SelectableObject* object = c.pointDriver ? c.pointDriver->GetBind3DObject() : nullptr;
    if (!object) return;
    if (CKvw32Doc* document = getDocument())
        (getApproachRetractAccessor().Get()->*MembersOf(side).element).SetValue(document->ReferenceOf(object));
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
    filters.AddFilter(std::make_shared<SafetyZoneFilter>());
    filters.AddFilter(std::make_shared<ZonesFilter>(lifetime_.Watch(), [this] { return getSafetyZone(); }));
}

void ApproachRetractMarkup::subscribeActivation(StrategyFormBuilder& builder) {
    FollowPageActivity(builder.GetForm(), start_.frame, [this] { return getHeaderPageIndex(); },
                       [this](bool active) { setActive(active); });
}

void ApproachRetractMarkup::setActive(bool on) {
    if (on == active_) return;
    onActiveChanged();
    if (on) {
        // The refresh decides on the drivers with the page already active.
        active_ = true;
        if (start_.frame && end_.frame) {
            updateMarkupDialog();
            for (PositionControls* c : {&start_, &end_})
                if (c->pointDriver)
                    c->pointDriver->SetVisible(c->use->IsChecked() && c->element->IsActiveSelect() && c->element->GetObjectCount() == 0);
        }
        for (PositionControls* c : {&start_, &end_})
            if (c->ballManip) c->ballManip->SetVisible(true);
        updateStartPoint();
        updateEndPoint();
    } else {
        for (PositionControls* c : {&start_, &end_}) {
            if (c->ballManip) c->ballManip->SetVisible(false);
            if (c->pointDriver) c->pointDriver->SetVisible(false);
        }
    }
    active_ = on;
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking

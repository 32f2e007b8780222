// The scene side of the hole movement-level page: where the level plane (or
// point) lies and how it is turned, the drivers and the ball that show it,
// the user's drags, and the test that lights the warning beside Z.

#include "ui/holemaking/MovementLevelMarkup.h"

#include "engine/convert/HoleMakingConverter.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/UnitHelpers.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Units.h"
#include "kavri/scene/LinConv.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::HoleMaking {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr double kTolerance = 1e-8;

}  // namespace

// ---------------------------------------------------------------- placement

Vector3d MovementLevelMarkup::globalToLocal(const Vector3d& point) { return UI::globalToLocal(getMCS(), point); }

Matrix4d MovementLevelMarkup::getPlaneMatrix() {
    MovementLevelAccessor accessor = getAccessor();
    AuxiliaryMovementLevelParametersAccessor& g = *accessor.Get();
    return LevelFrame(*g.Orientation.Get(),
                      Vector3d(g.X.GetValueAs(KVUnits::Meter), g.Y.GetValueAs(KVUnits::Meter), g.Z.GetValueAs(KVUnits::Meter)),
                      getMCS());
}

void MovementLevelMarkup::setOrientation(const Matrix4d& matrix, bool isLocal) {
    bool changed = false;
    {
        MovementLevelAccessor accessor = getAccessor();
        changed = StoreLevelOrientation(*accessor.Get()->Orientation.Get(), matrix, getMCS(), isLocal);
    }
    if (changed) refreshForm();
}

void MovementLevelMarkup::updateManipsOrigin() {
    if (!isBuilt()) return;
    MovementLevelAccessor accessor = getAccessor();
    const Vector3d local(accessor.Get()->X.GetValueAs(KVUnits::Meter), accessor.Get()->Y.GetValueAs(KVUnits::Meter),
                         zInputMetres());
    placeManips(localToGlobal(getMCS(), local));
}

void MovementLevelMarkup::resetPlane() {
    MCS* mcs = getMCS();
    double x = 0.0;
    double y = 0.0;
    if (Part* part = getPart()) {
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*part, ConverterFunctions::GetLcs(mcs));
        x = (box.coord[0] + box.coord[3]) * 0.5;
        y = (box.coord[1] + box.coord[4]) * 0.5;
    } else {
        const Vector3d origin = globalToLocal(mcs ? mcs->GetLCSystem().GetOrigin() : Vector3d());
        x = origin.x;
        y = origin.y;
    }
    {
        MovementLevelAccessor accessor = getAccessor();
        accessor.Get()->X.SetValueAs(x, KVUnits::Meter);
        accessor.Get()->Y.SetValueAs(y, KVUnits::Meter);
    }
    setOrientation(Matrix4d::IDENTITY, true);
    updateManipsOrientation();
    updateManipsOrigin();
}

// ---------------------------------------------------------------- drags

// The dragged frame: its turn becomes the level's orientation, its place X, Y
// and the Z input. Answers the place in global coordinates (metres).
Vector3d MovementLevelMarkup::applyDrag(const Matrix4d& map, bool clearInheritedOnLift) {
    setOrientation(map, false);
    const Vector3d global = draggedPlace(map);
    const Vector3d local = globalToLocal(global);
    if (clearInheritedOnLift) {
        MovementLevelAccessor accessor = getAccessor();
        if (accessor.Get()->InheritedZ.GetValue() &&
            std::abs(local.z - accessor.Get()->Z.GetValueAs(KVUnits::Meter)) >= kTolerance) {
            accessor.Get()->InheritedZ.SetValue(false);
            updateMarkupDialog();
        }
    }
    {
        MovementLevelAccessor accessor = getAccessor();
        accessor.Get()->X.SetValueAs(local.x, KVUnits::Meter);
        accessor.Get()->Y.SetValueAs(local.y, KVUnits::Meter);
    }
    // A plain write: the input's own handler takes the level as the user's.
    const double z = kvtypes::Unit::Convert(local.z, KVUnits::Meter, c_.zInput->GetUnit());
    if (std::abs(z - c_.zInput->GetValue()) >= kTolerance) c_.zInput->SetValue(z);
    updateWarning();
    return global;
}

// A drag dropped onto a scene object makes it the level's element.
void MovementLevelMarkup::onDragEnd(SelectableObject* boundTo) {
    if (!boundTo || !isBuilt()) return;
    if (CKvw32Doc* doc = document()) getAccessor().Get()->Element.SetValue(doc->ReferenceOf(boundTo));
    c_.elementSelect->SetSingleObject(boundTo);
    updateMarkupDialog();
}

// ---------------------------------------------------------------- level test

bool MovementLevelMarkup::isLevelTooLow() {
    if (!isBuilt()) return false;
    const std::optional<DoubleValue> holes = getHolesTopZ();
    const std::optional<DoubleValue> lead = getLeadInOutHeight();
    Part* part = getPart();
    Fixture* fixture = getFixture();
    if (!part && !fixture && !holes && !lead) return false;
    DoubleValue top = ConverterFunctions::GetMaxZFromGeometry(part, nullptr, fixture, nullptr, getMCS(), Metres(0.0), getSafeGap());
    std::optional<DoubleValue> h = holes && lead ? std::optional<DoubleValue>(*holes + *lead) : holes ? holes : lead;
    if (h && top.IsValueLess(*h)) top = *h;
    // The obstacle counts up to the next whole millimetre.
    const double ceiling = MW::CeilMillimetres(top.GetValueAs(KVUnits::Meter)).GetValueAs(KVUnits::Millimeter);
    const double level = kvtypes::Unit::Convert(c_.zInput->GetValue(), c_.zInput->GetUnit(), KVUnits::Millimeter);
    return level - ceiling < -kTolerance;
}

bool MovementLevelMarkup::isPlaneBelowAnyHole(const std::vector<Vector3d>& holeStarts) {
    CKvw32Doc* doc = document();
    if (!doc || holeStarts.empty()) return false;
    MovementLevelAccessor accessor = getAccessor();
    const auto plane = MW::HoleMakingConverter::GetNotZNormal(accessor.Get(), *doc, getMCS(), getSafetyZone());
    if (!plane) return false;
    const auto& [n, p] = *plane;
    if (std::abs(n.z) < kTolerance) return false;
    for (const Vector3d& hole : holeStarts) {
        const double planeZ = p.z - (n.x * (hole.x - p.x) + n.y * (hole.y - p.y)) / n.z;
        if (planeZ - hole.z < -kTolerance) return true;
    }
    return false;
}

}  // namespace Kavri::Cam::MW::UI::HoleMaking

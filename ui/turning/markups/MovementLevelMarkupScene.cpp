// The scene side of the turning movement-level page: where the level plane
// (or point) lies and how it is turned, the drivers and the ball that show
// it, and the user's drags.

#include "ui/turning/markups/MovementLevelMarkup.h"

#include "engine/framework/ConverterFunctions.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/Units.h"
#include "ui/framework/Lengths.h"
#include "ui/framework/MarkupOperations.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Turning {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

}  // namespace

// ---------------------------------------------------------------- placement

// The level's frame: its orientation rows, then its place (the level's
// radius, Y, Z); in global coordinates when the machining has a frame.
Matrix4d MovementLevelMarkup::levelFrame() {
    MovementLevelAccessor accessor = getMovementLevelAccessor();
    auto& g = *accessor.Get();
    return LevelFrame(*g.Orientation.Get(),
                      Vector3d(0.5 * g.X.GetValueAs(KVUnits::Meter), g.Y.GetValueAs(KVUnits::Meter), g.Z.GetValueAs(KVUnits::Meter)),
                      getMCS());
}

void MovementLevelMarkup::storeOrientation(const Matrix4d& matrix, bool local) {
    bool changed = false;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        changed = StoreLevelOrientation(*accessor.Get()->Orientation.Get(), matrix, getMCS(), local);
    }
    if (changed) refreshForm();
}

void MovementLevelMarkup::updateManipsOrigin() {
    if (!isBuilt()) return;
    Vector3d local;
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        local = Vector3d(0.5 * InMetres(c_.xInput), accessor.Get()->Y.GetValueAs(KVUnits::Meter),
                         accessor.Get()->Z.GetValueAs(KVUnits::Meter));
    }
    placeManips(localToGlobal(getMCS(), local));
}

// Back over the middle of the part (the frame's origin without part), untilted.
void MovementLevelMarkup::resetLevelToPart() {
    MCS* mcs = getMCS();
    double y = 0.0;
    double z = 0.0;
    if (Part* part = getPart()) {
        const PK_BOX_s box = Algorithms::NABoxCalculator::Get(*part, ConverterFunctions::GetLcs(mcs));
        y = (box.coord[1] + box.coord[4]) * 0.5;
        z = (box.coord[2] + box.coord[5]) * 0.5;
    } else {
        const Vector3d origin = globalToLocal(mcs, ConverterFunctions::GetLcs(mcs).GetOrigin());
        y = origin.y;
        z = origin.z;
    }
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor.Get()->Y.SetValueAs(y, KVUnits::Meter);
        accessor.Get()->Z.SetValueAs(z, KVUnits::Meter);
    }
    storeOrientation(Matrix4d::IDENTITY, true);
    updateManipsOrientation();
    updateManipsOrigin();
}

// ---------------------------------------------------------------- drags

// The dragged frame: its turn becomes the level's orientation, its place Y, Z
// and (doubled) the X input. Answers the place in global coordinates (metres).
Vector3d MovementLevelMarkup::applyDrag(const Matrix4d& map, bool clearInherited) {
    storeOrientation(map, false);
    const Vector3d global = draggedPlace(map);
    const Vector3d local = globalToLocal(getMCS(), global);
    const double diameter = 2.0 * local.x;
    if (clearInherited) {
        bool cleared = false;
        {
            MovementLevelAccessor accessor = getMovementLevelAccessor();
            auto& g = *accessor.Get();
            cleared = g.InheritedX.GetValue() && std::abs(diameter - g.X.GetValueAs(KVUnits::Meter)) >= kvpf::kValueTolerance;
            if (cleared) g.InheritedX.SetValue(false);
        }
        if (cleared) updateMarkupDialog();
    }
    {
        MovementLevelAccessor accessor = getMovementLevelAccessor();
        accessor.Get()->Y.SetValueAs(local.y, KVUnits::Meter);
        accessor.Get()->Z.SetValueAs(local.z, KVUnits::Meter);
    }
    // A plain write: the input's own handler takes the level as the user's.
    const double x = kvtypes::Unit::Convert(diameter, KVUnits::Meter, c_.xInput->GetUnit());
    if (std::abs(x - c_.xInput->GetValue()) >= kvpf::kValueTolerance) c_.xInput->SetValue(x);
    updateWarning();
    return global;
}

// A drag dropped onto a scene object makes it the level's element.
void MovementLevelMarkup::onDragEnd(SelectableObject* boundTo) {
    if (!boundTo || !isBuilt()) return;
    c_.elementSelect->SetSingleObject(boundTo);
    updateMarkupDialog();
}

}  // namespace Kavri::Cam::MW::UI::Turning

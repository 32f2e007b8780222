#include "engine/framework/HoleSurfaces.h"

#include "engine/framework/PickedElements.h"

#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"

#include <cmath>

namespace Kavri::Cam::MW::Holes {

using KVM::SSE::Vector3d;

namespace {

template <class Record>
void CopyPlacement(const Record& record, AxisSurface& out) {
    out.location = Picks::ToVector(record.basis_set.location);
    out.axis = Picks::ToVector(record.basis_set.axis);
    out.refDirection = Picks::ToVector(record.basis_set.ref_direction);
}

// A unit vector square to the given unit vector.
Vector3d SquareTo(const Vector3d& unit) {
    const Vector3d helper = std::abs(unit.x) < 0.9 ? Vector3d::VX : Vector3d::VY;
    return unit.Cross(helper).Normalized();
}

}  // namespace

AxisSurface ReadAxisSurface(PK_SURF_t surface, PK_CLASS_t surfaceClass) {
    AxisSurface out;
    if (surfaceClass == PK_CLASS_cyl) {
        PK_CYL_sf_t cylinder{};
        if (PK_CYL_ask(surface, &cylinder) != PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            return out;
        }
        CopyPlacement(cylinder, out);
        out.radius = cylinder.radius;
    } else if (surfaceClass == PK_CLASS_cone) {
        PK_CONE_sf_t cone{};
        if (PK_CONE_ask(surface, &cone) != PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            return out;
        }
        CopyPlacement(cone, out);
        out.radius = cone.radius;
        out.semiAngle = cone.semi_angle;
    }
    return out;
}

std::optional<HoleAxis> HoleAxisOf(SelectableObject* face, const LCSystem& frame) {
    const auto entity = Picks::EntityOf(face, static_cast<int>(IdentifyType::Face));
    if (!entity) return std::nullopt;
    const PK_CLASS_t surfaceClass = Picks::SurfaceClassOf(entity->tag);
    if (surfaceClass != PK_CLASS_cyl && surfaceClass != PK_CLASS_cone) return std::nullopt;
    const kvpk::FaceInfo info(entity->tag);
    const AxisSurface surface = ReadAxisSurface(info.GetSurface(), surfaceClass);

    const Vector3d location = entity->placement.TransformPoint(surface.location);
    Vector3d axis = entity->placement.TransformVector(surface.axis);
    if (!axis.Normalize()) return std::nullopt;
    const Vector3d inward = axis.Dot(frame.GetZAxis()) >= 0.0 ? -axis : axis;

    // The face's extent along the axis, measured out of the hole from the
    // surface's location.
    const Vector3d outward = -inward;
    const LCSystem alongAxis = LCSystem::FromOriginZX(location, outward, SquareTo(outward));
    const PK_BOX_s box = Picks::BoxInFrame(*entity->element, alongAxis);
    return HoleAxis{location + outward * box.coord[5], inward};
}

}  // namespace Kavri::Cam::MW::Holes

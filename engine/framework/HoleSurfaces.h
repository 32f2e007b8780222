#pragma once
// The axis surfaces of hole faces (cylinders and cones) and the axis of a
// picked hole face: where it enters and which way it runs into the hole.

#include "kavri/host/ModelObject.h"
#include "kavri/math/LCSystem.h"
#include "kavri/pk/pk.h"

#include <optional>

namespace Kavri::Cam::MW::Holes {

// A cylinder or cone as the kernel holds it: its axis placement, its radius
// (a cone's at the location) and a cone's semi-angle in radians.
struct AxisSurface {
    KVM::SSE::Vector3d location;
    KVM::SSE::Vector3d axis;
    KVM::SSE::Vector3d refDirection;
    double radius = 0.0;
    double semiAngle = 0.0;
};

// Reads the surface of the class (PK_CLASS_cyl or PK_CLASS_cone). A kernel
// error is flushed and every value reads as zero.
AxisSurface ReadAxisSurface(PK_SURF_t surface, PK_CLASS_t surfaceClass);

// The axis of a picked cylindrical or conical face in global coordinates:
// `top` is the axis point level with the face's end nearest the hole's
// entrance, measured along the axis; `inward` the unit axis direction that
// runs from there into the hole, the sense that does not point along the
// frame's Z (the side tools come from).
struct HoleAxis {
    KVM::SSE::Vector3d top;
    KVM::SSE::Vector3d inward;
};
std::optional<HoleAxis> HoleAxisOf(SelectableObject* face, const LCSystem& frame);

}  // namespace Kavri::Cam::MW::Holes

#pragma once
// Model queries of the turning defaults that do not depend on the strategy:
// coordinates of point objects in a system, the position of a safety zone,
// lengths rounded up to whole millimetres.

#include "engine/framework/VariantValue.h"

#include "kavri/host/CamObjects.h"
#include "kavri/math/LCSystem.h"

#include <optional>

namespace Kavri::Cam::MW::Turning {

// One coordinate (axis 0 or 2) of a point object or a vertex in the system,
// X doubled (a diameter), in millimetres; nothing for any other object or a
// singular system.
VariantValue GetElementCoordinate(SelectableObject* object, int axis, const LCSystem& lcs);
// The zone's position (its three variable coordinates, else the origin of
// its system) in the machine system, metres.
KVM::SSE::Vector3d GetSafetyZonePosition(const SafetyZone& zone, const MCS* mcs);

}  // namespace Kavri::Cam::MW::Turning

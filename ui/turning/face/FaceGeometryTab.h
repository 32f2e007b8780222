#pragma once
// The geometry page of the face form: the cut-off page with the side the
// material lies on above the zone's limits.

#include "ui/turning/cutoff/CutOffGeometryTab.h"

namespace Kavri::Cam::MW::Turning {

using FaceGeometryTab = TurningZoneGeometryTab<FaceStrategy>;

}  // namespace Kavri::Cam::MW::Turning

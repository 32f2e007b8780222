#pragma once
// Where a page puts a one-handle plane over what it machines: across the Z
// axis of the machining's frame, under the centre of the machined boxes.

#include "kavri/math/LCSystem.h"
#include "kavri/pk/pk.h"
#include "kavri/scene/HostManipulators.h"

namespace Kavri::Cam::MW::Manipulators {

// The plane's origin becomes the global box's centre projected onto the
// frame's XY plane; its sizes the local box's X and Y extents plus a quarter
// of the larger, in metres. `keepSizesOfZeroBox`: a size that would be 0 (no
// box) is left as it was.
void PlacePlaneOverBoxes(MonoDirectedPlaneManipulator& plane, const LCSystem& frame, const PK_BOX_s& global,
                         const PK_BOX_s& local, bool keepSizesOfZeroBox);

}  // namespace Kavri::Cam::MW::Manipulators

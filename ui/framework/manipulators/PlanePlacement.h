#pragma once
// Where a page puts a manipulator over what it machines: across the Z axis
// of the machining's frame, under the centre of the machined boxes, a margin
// wider than the local box. One place for the planes and boxes of every page.

#include "kavri/math/LCSystem.h"
#include "kavri/pk/pk.h"
#include "kavri/scene/HostManipulators.h"

namespace Kavri::Cam::MW::Manipulators {

// A plane's margin round the local box: a quarter of its larger side.
inline constexpr double kPlaneMargin = 0.25;

// The frame's matrix with its origin at the global box's centre, projected
// along the frame's Z onto the plane through the frame's own origin; metres.
KVM::SSE::Matrix4d BasisOver(const LCSystem& frame, const PK_BOX_s& global);

// The manipulator's sizes become the local box's X and Y extents plus
// `margin` times the larger, in metres. `keepSizesOfZeroBox`: a size that
// would come to nothing (no box) is left as it was.
void SizeOver(AxialManipBase& manip, const PK_BOX_s& local, double margin, bool keepSizesOfZeroBox);

// The plane's basis over the global box (BasisOver) and its sizes over the
// local box with the plane's margin (SizeOver).
void PlacePlaneOverBoxes(MonoDirectedPlaneManipulator& plane, const LCSystem& frame, const PK_BOX_s& global,
                         const PK_BOX_s& local, bool keepSizesOfZeroBox);

}  // namespace Kavri::Cam::MW::Manipulators

#pragma once
// The blade of a cut-off tool as it stands when mounted for a turning
// calculation (a part-off blade points at the axis; the path carries its
// reference point). The calculation refuses a cut deeper than the reach, and
// a caller may ask the same before sending the job.

#include <limits>

class mwGeoLib;

namespace cadcam {

struct mwMountedBlade {
    // Extent along the axis from the reference point, millimetres.
    double axialLow = 0, axialHigh = 0;
    // How far the blade reaches towards the axis beyond its holder, less the
    // holder clearance when that is on; infinite without a holder.
    double reach = std::numeric_limits<double>::infinity();
};

// The blade of the geometry's contour turning tool, with the reference point
// and holder clearance of its turning parameters; a default blade for any
// other tool.
mwMountedBlade GetMountedBlade(const mwGeoLib& geo);

}  // namespace cadcam

#pragma once
// The turning tool of a calculation as its turning passes place it, for a
// simulation to show the tool where the path carries it.

#include "kavri/kernel/mwAutoPointer.h"

class mwGeoLib;

namespace cadcam {

class mwTool;

// The insert and holder of the geometry's contour turning tool as the rough,
// profile and groove passes place them about the path's point (the reference
// point), in the frame a simulation poses the tool in: a contour point (u, v)
// at the path's point + u along the spindle axis - v along the machine frame's
// X, in millimetres. None without a contour turning tool.
misc::mwAutoPointer<mwTool> PlacedTurningTool(const mwGeoLib& geo);

}  // namespace cadcam

#pragma once
// The turning plane of the calculators: the machine frame's XZ plane (Y = 0) in
// millimetres, X radial and Z along the spindle. Curves of that plane become
// polylines of P2 {x = X, y = Z}, so that the planar layer (Clipper at its
// integer scale, nesting, clipping) serves the turning passes unchanged.

#include <vector>

#include "calc/Geom.h"
#include "calc/Poly2D.h"

namespace kvmw::calc::turning {

// The point of the plane as a tool-path point (Y = 0).
inline Point ToPoint(poly::P2 p) { return Point(p.x, 0.0, p.y); }
inline poly::P2 ToPlane(const Point& p) { return {p.x(), p.z()}; }

// The curves as XZ polylines within the tolerance (arcs divided into chords),
// curves whose ends meet chained; a polyline whose ends meet is closed.
std::vector<poly::Contour> PlaneContours(const mwCurvArray& curves, double tolerance);

// The area inside the closed XZ loops of the curves (even-odd rule); empty when
// there are none.
poly::Area PlaneArea(const mwCurvArray& curves, double tolerance);

// The X range [low, high] of a straight pass at height z inside the area, from
// the pieces of the segment from (x0, z) to (x1, z) that lie in it; false when
// none does.
bool PassRangeInside(const poly::Area& area, double z, double x0, double x1, double& low, double& high);

}  // namespace kvmw::calc::turning

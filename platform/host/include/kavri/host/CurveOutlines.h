#pragma once
// Outlines of plane profiles (tool, holder and extension profiles): the
// region a profile encloses, closed by the line from its end back to its
// start, united with another or enlarged. Results are closed curves of lines
// and arcs, counter-clockwise; lengths in metres.

#include "kavri/host/Geometry2D.h"
#include "kavri/host/RealParameter.h"

namespace Kavri::Cam::GeometryHelper {

// The boundary of the union of the two profiles' regions. A profile that
// encloses no area adds nothing; empty when neither does. Regions that do not
// meet give each its loop, the larger first; holes of the union are left out.
Geometry2D::Curve GetOutlineCurve(const Geometry2D::Curve& first, const Geometry2D::Curve& second);

// The boundary of the profile's region grown all round by the length (a
// negative length shrinks it). A profile of a body of revolution (all of it
// at X >= 0) stays there: what grows across the axis is cut off at it.
// Empty when the profile encloses no area or shrinks to nothing.
Geometry2D::Curve GetExpandCurve(const Geometry2D::Curve& curve, const kvaux::RealParameter& length);

}  // namespace Kavri::Cam::GeometryHelper

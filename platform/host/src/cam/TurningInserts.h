#pragma once
// Plane shapes of turning tools: inserts and holders in the tool frame of a
// right-hand tool that points at the spindle axis. X runs radially away from
// the axis, Y along it (towards the tailstock); the tool's tip point lies at
// the origin, the insert and the holder lie at X >= 0. Lengths in metres,
// angles in radians. A shape that its values cannot make is empty.

#include "kavri/host/Geometry2D.h"

#include <vector>

namespace Kavri::Cam::TurningShapes {

using KVM::SSE::Vector2d;

// A convex polygon, counter-clockwise, with the corners whose radius is above
// zero rounded. A radius is reduced until its arc fits between the corner's
// neighbours. The contour starts with the arc (or the corner) of point 0.
Geometry2D::Curve RoundedPolygon(const std::vector<Vector2d>& points, const std::vector<double>& radii);

// An insert: its closed contour with the tip point at the origin, and the
// centre and radius of the arc at its cutting corner (the tip point is that
// centre less the radius along both axes).
struct Insert {
    Geometry2D::Curve contour;
    Vector2d noseCenter;
    double noseRadius = 0.0;

    bool IsEmpty() const { return contour.IsEmpty(); }
};

// The directions of an insert's two edges at its cutting corner: the main
// edge leaves the corner at the entering angle from the feed direction (-Y),
// the second edge at the corner angle beyond it.
struct CornerEdges {
    double enteringAngle = 0.0;
    double cornerAngle = 0.0;
};

// A parallelogram insert: main edge of length `mainLength`, second edge of
// length `sideLength` (a rhombus has both equal).
Insert ParallelogramInsert(const CornerEdges& edges, double mainLength, double sideLength, double noseRadius);
// A regular polygon of `corners` corners around an inscribed circle (three
// for a triangle).
Insert RegularInsert(int corners, double inscribedCircle, double enteringAngle, double noseRadius);
// A round insert of the diameter.
Insert RoundInsert(double diameter);
// A tool bit with two cutting edges: the main edge at the main angle from the
// feed direction, the rear edge at the auxiliary angle from the axis.
Insert TwoEdgeInsert(double mainAngle, double auxiliaryAngle, double frontLength, double rearLength, double noseRadius);
// A grooving blade of the width across the front and the length behind it.
// The front meets the blade's axis (X) at the apex angle, 90 degrees for a
// square front; the sides narrow behind the front by their clearance angles.
// Corners rounded by the two radii.
struct GrooveBlade {
    double length = 0.0;
    double width = 0.0;
    double apexAngle = 0.0;
    double firstClearance = 0.0;
    double secondClearance = 0.0;
    double firstRadius = 0.0;
    double secondRadius = 0.0;
};
Insert GrooveInsert(const GrooveBlade& blade);
// The longest a blade's sides may run before they meet (its far edge shrunk
// to nothing), leaning in from its front by their clearance angles;
// infinite when they do not lean in.
double GrooveBladeLongest(const GrooveBlade& blade);
// A threading insert: a V of the profile angle pointing at the axis, as wide
// as `width`, `length` long, its apex rounded.
Insert ThreadInsert(double profileAngle, double width, double length, double noseRadius);

// A holder: the shank of width `width` between `workingWidth - width` and
// `workingWidth` across the axis direction, reaching `length` from the tip;
// its head starts `extension` behind the tip and meets the shank at
// `workingLength`, its front corner set back across the axis so that the
// head keeps behind the insert's cutting edges. A round shank (boring bar) of
// the diameter takes the place of the square one: then the head and the bar
// are also given apart.
struct HolderSize {
    bool round = false;
    double length = 0.0;
    double width = 0.0;
    double diameter = 0.0;
    double workingLength = 0.0;
    double workingWidth = 0.0;
    double extension = 0.0;
};
struct Holder {
    Geometry2D::Curve outline;
    Geometry2D::Curve head;   // round shank only
    Geometry2D::Curve shank;  // round shank only
};
Holder MakeHolder(const HolderSize& size, const Geometry2D::Curve& insert);

// How a tool is mounted: the mirror image for a left-hand tool, a further
// mirror image for a tool turned over (direction 3), a quarter turn for a
// tool that points along the axis (direction 1).
KVM::SSE::Matrix3d MountingMatrix(bool leftHand, int direction);

// 2D matrices (row-vector convention, translation in the third row).
KVM::SSE::Matrix3d Rotation(double angle);
KVM::SSE::Matrix3d Translation(const Vector2d& offset);
KVM::SSE::Matrix3d MirrorAxial();

}  // namespace Kavri::Cam::TurningShapes

#pragma once
// The planar layer of the calculators: curves flattened into polylines, closed
// loops nested into areas (outer loops with their islands), offsets, clipping
// and the small geometric queries the 2D passes are made of.
//
// Areas are computed with Clipper on integers at a fixed scale of 0.1 µm
// (kScale units per millimetre), so that offsets of offsets and boolean
// operations are exact and repeatable; the functions take and answer
// millimetres. Outer loops run counter-clockwise and islands clockwise.

#include <cmath>
#include <vector>

#include "kavri/kernel/mwCurve.h"

namespace kvmw::calc::poly {

// Integer units per millimetre (0.1 µm each).
constexpr double kScale = 1e4;

struct P2 {
    double x = 0, y = 0;
};
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator*(P2 a, double f) { return {a.x * f, a.y * f}; }
double Dot(P2 a, P2 b);
double Cross(P2 a, P2 b);
double Norm(P2 a);
double Dist(P2 a, P2 b);
// The unit vector of a (a itself when it is zero).
P2 Unit(P2 a);
// a turned by 90 degrees counter-clockwise.
inline P2 Left(P2 a) { return {-a.y, a.x}; }
// a turned by `angle` (radians) counter-clockwise.
inline P2 Rotate(P2 a, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

using Polyline = std::vector<P2>;

// A curve flattened into a polyline; a closed one does not repeat its first point.
struct Contour {
    Polyline points;
    bool closed = false;
    double z = 0;  // the mean height of the curve
};

// One outer loop with the islands inside it.
struct Shape {
    Polyline outer;
    std::vector<Polyline> islands;
};

// Shapes that do not overlap.
struct Area {
    std::vector<Shape> shapes;
    bool Empty() const { return shapes.empty(); }
    // Every loop, outer loops counter-clockwise and islands clockwise.
    std::vector<Polyline> Loops() const;
};

// The curves as polylines within the tolerance of the curves: lines and arcs are
// found in each curve, arcs are divided so that no chord is farther than a
// quarter of the tolerance from its arc (the chords of an island's arc lie
// inside it, towards the material); curves whose ends meet (within the
// tolerance) are chained; the result is simplified within a tenth of the
// tolerance. A contour whose ends meet is closed.
std::vector<Contour> ContoursOf(const mwCurvArray& curves, double tolerance);

// Douglas-Peucker within the tolerance; a closed polyline stays closed.
Polyline Simplify(const Polyline& points, double tolerance, bool closed);

// The area inside the loops by the even-odd rule: nested loops alternate
// between outer loops and islands, whatever their direction.
Area Nest(const std::vector<Polyline>& loops);

// The axis-parallel rectangle around the area, grown by margin.
Area BoundingRect(const Area& area, double margin);

// Grows (delta > 0) or shrinks (delta < 0) an area; round corners within
// arcTolerance of their arcs.
Area Offset(const Area& area, double delta, double arcTolerance);

// The area within halfWidth of a polyline (closed: of its loop), round ends.
Area Band(const Polyline& line, bool closed, double halfWidth, double arcTolerance);

// The area covered by any of the polygons, whatever their direction (the
// projection of a mesh's facets onto the plane, for one).
Area UnionOfPolygons(const std::vector<Polyline>& polygons);

// The area covered by any of the areas, united at once rather than one
// after another (which takes in all that is united so far at each step).
Area UnionOfAreas(const std::vector<Area>& areas);

Area Intersection(const Area& a, const Area& b);
Area Difference(const Area& a, const Area& b);
Area Union(const Area& a, const Area& b);

// The pieces of open polylines inside the area.
std::vector<Polyline> ClipInside(const std::vector<Polyline>& lines, const Area& area);

bool Contains(const Area& area, P2 p);
// Distance from p to the nearest loop of the area.
double BoundaryDistance(const Area& area, P2 p);
// Whether the segment from a to b stays inside the area (touching allowed).
bool SegmentInside(const Area& area, P2 a, P2 b);
// Points beside the middle of the way from a to b, either side, from an
// eighth of its length off it to `farthest` eighths, nearest first: where a
// way by one point aside may go round what stands between the ends. None when
// a and b meet.
std::vector<P2> PointsAside(P2 a, P2 b, int farthest = 4);
// Points round a closed loop, its corners among them, at most `step` apart
// (each edge split evenly), from its first corner on.
std::vector<P2> PointsAlong(const Polyline& loop, double step);

double SignedArea(const Polyline& loop);
double Length(const Polyline& points, bool closed);

// The polyline offset by d to its left (d > 0) or right (d < 0): straight pieces
// moved sideways, outer corners joined by arcs within arcTolerance, inner
// corners cut where the moved pieces meet.
Polyline OffsetOpen(const Polyline& line, double d, double arcTolerance);

// The point of a closed loop nearest to p: the index of the segment it lies on
// and the point itself.
struct LoopPoint {
    std::size_t segment = 0;
    P2 point;
};
LoopPoint NearestOnLoop(const Polyline& loop, P2 p);
// The loop starting (and ending) at a point of one of its segments.
Polyline StartLoopAt(const Polyline& loop, const LoopPoint& at);

}  // namespace kvmw::calc::poly

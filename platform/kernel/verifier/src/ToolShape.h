#pragma once
// Tools as the verifier sees them. A milling tool is a solid of revolution about
// its axis (+Z from the tip), split by part group (0 cutting, 1 non-cutting,
// 2 arbor, 3 holder) into pieces whose radius grows monotonically along the axis;
// a piece that narrows upwards is kept mirrored (h -> -h) so that every piece has
// a flat top and a profile underneath. A turning tool is its insert (and holder)
// as polygons in its own (u, v) plane; the insert cuts with the edges at its
// nose, and where its other edges lead a move they meet what they sweep as a
// part that must not cut.

#include <array>
#include <vector>

#include "kavri/kernel/mwTool.h"

namespace kvv {

// A line or a circular arc of a profile in (r, h), ascending in h, monotone in r.
struct ProfileElem {
    bool arc = false;
    double r0 = 0, h0 = 0, r1 = 0, h1 = 0;
    double cr = 0, ch = 0, rad = 0;  // arcs: centre and radius
    bool lowerHalf = true;           // arcs: below the centre (h <= ch)

    double RadiusAt(double h) const;
};

struct Piece {
    bool mirrored = false;  // stored with h -> -h
    double hBase = 0;       // stored height of the flat underside
    double hTop = 0;        // stored height of the flat top
    double rBase = 0;       // radius of the flat underside
    double rMax = 0;        // radius of the top
    std::vector<ProfileElem> elems;
    enum Kind { Flat, Ball, Generic } kind = Generic;
    bool convex = true;     // the solid is convex (closed forms hold for slanted moves)
    double ballR = 0;       // Ball: sphere radius, centre on the axis at hBase + ballR

    // Lowest stored height of the piece at distance rho <= rMax from the axis, and
    // its slope dh/drho there.
    double Bottom(double rho, double& slope) const;
    // Radius at a stored height in [hBase, hTop].
    double RadiusAt(double h) const;
};

using Polygon2 = std::vector<std::array<double, 2>>;

// A straight piece of a turning insert's edge that must not cut, in (u, v)
// millimetres, with its outward normal.
struct InsertEdge {
    std::array<double, 2> a{}, b{}, out{};
};

struct ToolShape {
    bool turning = false;
    std::array<std::vector<Piece>, 4> groups;
    std::array<std::vector<Polygon2>, 4> turningPolygons;  // (u, v) millimetres
    // A cornered insert's far corner and back edges (group 1): where they lead
    // a move, what they sweep is met by a part that must not cut.
    std::vector<InsertEdge> insertBackEdges;
    double radius = 0;   // largest distance of a tool point from the axis (milling)
    double lowest = 0;   // lowest and highest height along the axis (milling)
    double highest = 0;
    double reach = 0;    // largest distance of a tool point from the tip
};

// The shape of a kernel tool; arcs of turning contours become chords no farther
// than `chord` from them.
ToolShape BuildToolShape(const cadcam::mwTool& tool, double chord);

// Profile outline pieces from the elements of one part (closed contours in (r, h)
// with r >= 0, lifted by `base`); exposed for tests.
std::vector<Piece> PiecesFromElements(std::vector<ProfileElem> elems);

}  // namespace kvv

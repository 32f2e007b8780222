#pragma once
// Ways in the plane from one place and heading to another that turn on arcs
// of a given radius: an arc, a straight line tangent to it and an arc onto the
// end (each arc either way round), or an arc at one end only. The tool then
// leaves a pass and enters the next without a corner, or at one of them where
// the other has no room.

#include <vector>

#include "calc/Poly2D.h"

namespace kvmw::calc {

enum class LinkArcs {
    BothEnds,  // tangent to both headings
    OneEnd,    // tangent to one of them, straight from or onto the other end
};

// The ways from a heading along `from` (a unit vector) to b heading along
// `to`, turning on arcs of radius `radius` where `arcs` says, shortest first,
// each as points after a up to b (the arcs within `tolerance` of their
// chords). None when the radius is not positive.
std::vector<poly::Polyline> ArcLineArcWays(poly::P2 a, poly::P2 from, poly::P2 b, poly::P2 to, double radius,
                                           double tolerance, LinkArcs arcs = LinkArcs::BothEnds);

}  // namespace kvmw::calc

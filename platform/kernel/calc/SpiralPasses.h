#pragma once
// The spiral form of offset roughing: the offset rings of one level joined
// into as few continuous cuts as the area allows, so that the tool stays down
// in the material from ring to ring.

#include <vector>

#include "calc/Poly2D.h"

namespace kvmw::calc {

// `rings` are the offset rings in cutting order, each ring's loops directed as
// they are to be cut (closed, the first point not repeated). The answer is the
// cuts of one level, open polylines in cutting order, each loop started
// nearest to where the cut before it ends. Where two successive rings are
// single loops within `linkLimit` of each other (along a straight line inside
// `centre`) the tool runs on without a break, on a lap that widens (or
// narrows) from the one to the other; elsewhere a new cut starts.
std::vector<poly::Polyline> SpiralCuts(const std::vector<std::vector<poly::Polyline>>& rings, const poly::Area& centre,
                                       double linkLimit);

}  // namespace kvmw::calc

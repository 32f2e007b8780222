#pragma once
// The spiral form of offset roughing: the offset rings of one level joined
// into as few continuous cuts as the area allows, so that the tool stays down
// in the material from ring to ring.

#include <vector>

#include "calc/Poly2D.h"

namespace kvmw::calc {

// `rings` are the offset rings in cutting order, each ring's loops directed as
// they are to be cut (closed, the first point not repeated). The answer is the
// cuts of one level, open polylines in cutting order. Each next loop is the
// nearest one that a straight way inside `centre`, at most `linkLimit` long,
// reaches (else the nearest of the earliest ring with loops left), taken from
// that ring or the one after it, and started nearest to where the tool is: so
// around an island the tool goes on from ring to ring before it crosses to
// the next. Where two successive rings are single loops so joined, the tool
// runs on without a break, on a lap that widens (or narrows) from the one to
// the other; elsewhere a new cut starts, which the caller reaches along that
// straight way where there is one. With `closeBy` above 0 each cut closes
// its last lap on itself: it runs on along that loop past its start by as much.
std::vector<poly::Polyline> SpiralCuts(const std::vector<std::vector<poly::Polyline>>& rings, const poly::Area& centre,
                                       double linkLimit, double closeBy = 0.0);

}  // namespace kvmw::calc

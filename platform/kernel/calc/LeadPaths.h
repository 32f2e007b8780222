#pragma once
// The leads of a milling path as the links give them: which lead a place
// takes (the first entry, the last exit, or a link along the cut, between
// slices or between passes, small or large by the link's gap size), and the
// way that lead runs where it meets the cut: an arc on the free side or in
// the upright plane, a line along, across or slanting onto the travel, a
// ramp along the cut itself, a line from the user's point, with an
// extension before it (a lead-in) or after it (a lead-out), rising by its
// height away from the cut.

#include <functional>
#include <optional>
#include <vector>

#include "calc/Geom.h"
#include "calc/Poly2D.h"
#include "kavri/kernel/mwParams.h"

namespace kvmw::calc {

enum class LeadPlace { FirstEntry, LastExit, GapsAlongCut, BetweenSlices, BetweenPasses };

// The lead a place takes, or null where it takes none: while the place's
// controller is in use, its own lead or the default one when it says so. A
// link's `gap` (its length in the plane) against the link's gap size, a
// share of the tool diameter or a length, picks its small or large move.
const mwLeadParams* LeadAt(const mwLinkParams& links, LeadPlace place, bool in, double gap, double toolDiameter);
// The same for a link the calculator knows to be small or large.
const mwLeadParams* LeadAt(const mwLinkParams& links, LeadPlace place, bool in, bool small);

// Where a lead meets the cut. `freeSide`: the side the tool stands off on
// (+1 left of the travel, -1 right, 0 on the curve, where only leads along,
// onto or above the travel go). `before` and `after`: the cut up to the point
// (ending there) and on from it (starting there), for leads along the cut.
struct LeadFrame {
    Point at;
    poly::P2 tangent;
    int freeSide = 1;
    bool in = true;
    double toolRadius = 1;
    std::vector<Point> before, after;
};

// The lead's elements in travel order: a lead-in ends at the frame's point,
// a lead-out starts there. Shrunk by halves down to an eighth while `clear`
// refuses one of their points; nothing when none fits.
std::optional<std::vector<Element>> LeadPath(const mwLeadParams& lead, const LeadFrame& frame,
                                             const std::function<bool(const Point&)>& clear);

}  // namespace kvmw::calc

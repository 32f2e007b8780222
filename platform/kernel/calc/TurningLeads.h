#pragma once
// The line leads of the turning passes (lead type 13: a length and an angle).
//
// A lead-in is a straight move at the cut's feed onto a cut's first point, a
// lead-out one off its last point. At angle 0 a lead runs in line with the
// cut (before its start, beyond its end); a larger angle turns it towards the
// clear side of the cut, the side away from the material (away from the
// spindle axis outside, towards it in a bore), square to the cut at 90
// degrees. The clear side is the side of the cut the tool comes from (a
// lead-in) or goes on to (a lead-out) through the air; where that lies on
// the cut's line, the side away from the spindle axis (towards it in a bore).
// A lead that would cross the spindle axis stops at it. Where a pass says
// where its leads may run (TurningWriter::KeepLeadsClear: the rough's off the
// part and through the air its cuts before left), a lead that would not keep
// there is shortened, or turned towards the cut's line, or left out.
//
// Which lead a cut takes: the first cut's entry the first-entry lead-in, or
// the links' lead-in when the first entry takes the links' leads; the last
// cut's exit the last-exit lead-out, or the links' lead-out likewise; every
// other cut the links' lead-in and lead-out where they are used. A controller
// that uses the default takes the default lead of its kind.

#include <optional>

#include "calc/Poly2D.h"
#include "kavri/kernel/mwParams.h"

namespace kvmw::calc::turning {

struct LineLead {
    double length = 0, angle = 0;  // millimetres, degrees
};

struct TurningLeadMoves {
    std::optional<LineLead> firstIn, lastOut, in, out;
};

TurningLeadMoves LeadMovesOf(const mwTurningLinksParams& links);

// The far end of a lead at `at` for a cut running along `along` (a lead-in
// ends at `at` and comes from there, `entering`; a lead-out leaves `at`
// towards it), turned towards the side of `clear` (a point the tool passes
// through the air), else `outward`: +1 away from the spindle axis, -1
// towards it; `side` is the sign of X on the cut's side of the axis.
// Nothing for a lead that would have no length.
std::optional<poly::P2> LeadEnd(const LineLead& lead, poly::P2 at, poly::P2 along, bool entering, poly::P2 clear,
                                double side, double outward);

}  // namespace kvmw::calc::turning

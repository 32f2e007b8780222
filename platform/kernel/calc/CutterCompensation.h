#pragma once
// The cutter radius compensation of two-axis profiles: where the computed
// path lies and what the machine's own compensation is told.
//
// Compensation type 0 (in the computer): the tool centre's path, offset from
// the contour by the tool radius plus the allowance; nothing is marked.
// Type 1 (in the control, full diameter): the path on the contour (offset by
// the allowance alone); the machine offsets it by the tool radius to the side
// the moves are marked with. Types 2 and 3 (wear, to the left or right of the
// travel): the computer's path, moved back by the wear the machine adds on the
// marked side. Type 4 (off): the computer's path, marked off.

#include "kavri/kernel/mwParams.h"
#include "kavri/kernel/mwToolPath.h"

namespace kvmw::calc {

struct Compensation {
    // From the contour to the path, on the tool's side.
    double distance = 0;
    // The mark of the cutting moves: -1 none, 0 off, 1 left, 2 right of the travel.
    int marker = -1;
};

// toolLeft: the tool runs to the left of the contour's travel (climb milling).
Compensation CompensationOf(const mwCutterRadiusCompParams& params, double toolRadius, double remain, bool toolLeft);

// Marks the moves of the working, lead-in and lead-out sections with the
// marker and every other move (approach, links, retract) off, so that the
// machine offsets only while the tool cuts. A marker below 0 marks nothing.
void MarkCompensation(cadcam::mwToolPath& path, int marker);

}  // namespace kvmw::calc

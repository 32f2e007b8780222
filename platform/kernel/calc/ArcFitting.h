#pragma once
// Arc fitting of a computed path: runs of cutting moves whose points lie on
// one circle become arcs, so that the machine gets arcs where the path is
// round instead of chains of short lines.

#include "kavri/kernel/mwToolPath.h"

namespace kvmw::calc {

// Replaces, in the working sections, every run of at least three moves at one
// feed by an arc through their end points where the arc, in a plane, stays
// within `tolerance` of the run.
// The arcs turn less than a full circle; straight runs stay lines.
void FitArcs(cadcam::mwToolPath& path, double tolerance);

}  // namespace kvmw::calc

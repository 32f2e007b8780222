#pragma once
// Arc fitting of a computed path: runs of cutting moves whose points lie on
// one circle become arcs, so that the machine gets arcs where the path is
// round instead of chains of short lines.

#include <functional>

#include "calc/Geom.h"
#include "kavri/kernel/mwToolPath.h"

namespace kvmw::calc {

// Replaces, in the working sections, every run of at least three moves at one
// feed by an arc through their end points where the arc, in a plane, stays
// within `tolerance` of the run.
// The arcs turn less than a full circle; straight runs stay lines.
void FitArcs(cadcam::mwToolPath& path, double tolerance);

// The lowest height the tool's tip may take at (x, y): minus infinity where
// anything goes.
using TipFloor = std::function<double(double x, double y)>;

// As above, where an arc also keeps its tip at or above the floor (within
// `slack`), checked at its points and between them: a run whose arc would dip
// below the floor (into a surface the points follow) is fitted shorter, or
// stays lines.
void FitArcs(cadcam::mwToolPath& path, double tolerance, const TipFloor& floor, double slack);

// Whether a point of a fitted arc is one the tool's reference point may take.
using ArcPointClear = std::function<bool(const Point& p)>;

// As above, where an arc also keeps every point clear, checked at its points
// and between them: a run whose arc would cut a corner the points go round
// (into the part they keep off) is fitted shorter, or stays lines.
void FitArcs(cadcam::mwToolPath& path, double tolerance, const ArcPointClear& clear);

}  // namespace kvmw::calc

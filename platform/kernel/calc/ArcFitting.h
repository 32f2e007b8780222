#pragma once
// Arc fitting of a computed path: runs of cutting moves whose points lie on
// one circle become arcs, so that the machine gets arcs where the path is
// round instead of chains of short lines.

#include <cstddef>
#include <functional>
#include <vector>

#include "calc/Geom.h"
#include "kavri/kernel/mwToolPath.h"

namespace kvmw::calc {

// An arc that replaces the chords of pts[first..last]: it runs from
// pts[first] about `axis` by `sweep` to pts[last].
struct FittedArc {
    std::size_t first = 0, last = 0;
    Point center, axis;
    double radius = 0, sweep = 0;
};

// The arcs that replace runs of at least three chords of the polyline `pts`
// within `tolerance` both ways: every point of a run lies within half of it
// of its arc, and the arc within half of it of each chord, so that neither
// strays farther than the tolerance from the other on either side. Runs are
// taken greedily from the start, each as long as it fits; `joins(first, k)`
// says whether the chord from pts[k] on may belong to a run begun at chord
// `first` (every chord may without it), and `accept` may refuse an arc, the
// run then tried shorter by halves. Straight runs stay chords.
std::vector<FittedArc> FitArcRuns(const std::vector<Point>& pts, double tolerance,
                                  const std::function<bool(std::size_t first, std::size_t k)>& joins = {},
                                  const std::function<bool(const FittedArc&)>& accept = {});

// Replaces, in the working sections, every run of at least three moves at one
// feed by an arc through their end points where the arc, in a plane, stays
// within `tolerance` of the run.
// The arcs turn less than a full circle; straight runs stay lines.
void FitArcs(cadcam::mwToolPath& path, double tolerance);

// Replaces every arc and helix of the path by chords within `tolerance` of
// it: a path of straight moves alone, for a machine given no arcs.
void ArcsToChords(cadcam::mwToolPath& path, double tolerance);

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

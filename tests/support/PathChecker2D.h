#pragma once
// Rules of the path checker for two-axis passes (pockets, profiles, slots),
// judged in the XY plane against the area the tool may machine (the common
// rules of CheckPath add the 3D gouge of part and fixture meshes and the step
// between levels):
//
//  - "outside": below the clearance height the tool, its radius plus the wall
//    allowance around its centre, stays inside the area (a gouge of the walls
//    or islands otherwise); the amount is how far it reaches past the wall;
//  - "uncovered": at the lowest level every point of the area that the tool
//    can reach (the area shrunk by radius plus allowance, grown by the radius
//    again) lies within the tool radius of a cut: the pocket is cleared
//    (on a grid of points, and along the edge round each convex corner of the
//    tool centre's area, where a path rounding the corner leaves a sliver);
//  - "bottom": the lowest cut is at the bottom height;
//  - "step": no two cut levels are farther apart than the step (from the top);
//  - "low link": every move across (a rapid, or any move outside the cut
//    sections that travels sideways) runs at or above the clearance height;
//  - "direction": where the tool runs along a wall, the wall lies on the
//    right of its travel (climb) or on its left (conventional).

#include <optional>
#include <string>
#include <vector>

#include "PathChecker.h"

namespace Kavri::Testing {

struct TwoAxisCheckOptions {
    // Where the tool may remove material (even-odd: a pocket with its islands).
    Region area;
    double toolRadius = 3.0;
    double allowance = 0.0;
    double tolerance = 0.01;
    double sampleStep = 0.25;
    // Whether every point the tool can reach must be cut (a pocket, not a profile).
    bool coverage = true;
    // With coverage, whether the edge round each convex corner of the tool
    // centre's area is judged too (off: the grid of points only).
    bool corners = true;
    std::optional<double> top;
    std::optional<double> bottom;
    std::optional<double> maxStepDown;
    std::optional<double> clearanceHeight;
    // true: the wall on the right (climb); false: on the left; nullopt: not judged.
    std::optional<bool> climb = true;
    // Where the walls stand, when not all along the area's edges: a pocket's
    // outline beyond the edge of the stock it runs out of has no material
    // beside it, and the tool runs along it either way; nor does a tool
    // whose disc stays out of the stock (within the tolerance) run along any.
    std::optional<Region> wallsWithin;
};

struct TwoAxisFault {
    std::string rule;  // "outside", "uncovered", "bottom", "step", "low link", "direction"
    int stage = -1;    // -1 for a point of the area
    P3 position;
    double amount = 0.0;
    std::string Describe() const;
};

// One fault per stage and rule (its worst place); uncovered points each.
std::vector<TwoAxisFault> CheckTwoAxisPath(const StageList& path, const TwoAxisCheckOptions& options);

// Face passes run past the faced area, so they are not held inside it:
// "unfaced" when a point of the area lies farther than the tool radius from
// every cut of the lowest level; "bottom", "step" and "low link" as above.
std::vector<TwoAxisFault> CheckFacedArea(const StageList& path, const TwoAxisCheckOptions& options);

std::string DescribeTwoAxisFaults(const std::vector<TwoAxisFault>& faults);

// The part of the area a round tool reaches: the area shrunk by radius plus
// allowance, grown by the radius again (round arcs within the tolerance).
Region ReachableArea(const Region& area, double radius, double allowance, double tolerance);

}  // namespace Kavri::Testing

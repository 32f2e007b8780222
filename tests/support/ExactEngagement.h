#pragma once
// The engagement of a flat tool along a two-axis path, measured on the path's
// own geometry rather than on a raster: at each place of a horizontal feed
// move the front half of the tool's circle (90 degrees either side of its
// heading) is sampled, and the angle of it that lies in material is the
// engagement. Material at a level is what the tool can reach of the area (the
// area opened by the tool's radius) less the discs the tool stood in before,
// on the level's floor or lower, along every move up to that place (a
// loop's own way round included); a sliver thinner than `sliver` counts as cut.

#include <vector>

#include "PathChecker.h"

namespace Kavri::Testing {

struct ExactEngagementOptions {
    // The area cut (even-odd: a pocket's outline and its islands).
    Region area;
    double toolRadius = 3.0;
    double allowance = 0.0;
    double top = 0.0;        // the stock's top: levels lie below it
    double step = 0.02;      // between places along a move
    double angleStep = 1.0;  // between samples of the front half circle, degrees
    double sliver = 1e-4;
    double tolerance = 0.01; // heights within this are one level
};

struct ExactEngagementPlace {
    double angleDeg = 0.0;
    int stage = -1;
    P3 at;
};

struct ExactEngagementReport {
    ExactEngagementPlace worst;      // of the working moves
    ExactEngagementPlace worstLink;  // of the links (sections 0 and 5)
    std::vector<double> levels;      // the heights judged, from the top
    // The working places over the limit, and the worst of them per stretch:
    // places over it with none under it between.
    int CountOver(double limitDeg) const;
    std::vector<ExactEngagementPlace> WorstStretches(double limitDeg) const;
    std::vector<ExactEngagementPlace> places;  // every working place judged
};

ExactEngagementReport MeasureExactEngagement(const StageList& path, const ExactEngagementOptions& options);

}  // namespace Kavri::Testing

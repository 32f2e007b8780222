#pragma once
// How deep a flat end mill works in the material along a two-axis path,
// measured on the stock of the layer being cut, kept as it walks the moves
// (the engagement on the walls as drawn less the tool's discs so far, exactly;
// plunges and rapids on a raster of cells of a few hundredths of a millimetre):
//
//  - the layers lie between the path's cutting heights (the horizontal feed
//    moves of its working sections), the first below `top`; each starts as
//    the whole material and loses what the tool's disc covers while the tool
//    is at its floor (on its way down a helix or a ramp the tool leaves the
//    floor's material standing but where it gets there);
//  - engagement: at each place along a feed move at a cutting height, the
//    angle of the front half of the tool's edge (just outside it) that lies in
//    material going on at least a cell beyond, before the tool removes it (a
//    ridge thinner than that, left between two cuts, breaks off); the moves
//    of approach sections (entry helices and ramps) remove material but are
//    not judged, nor are places close to sharp inner corners (see
//    EngagementOptions); the places of link sections are measured a cell
//    inside the edge (a link that grazes the material cuts none of it);
//  - "plunge": a feed move straight down inside a layer where the tool's disc
//    (less the slack) holds material;
//  - "rapid": a rapid move inside a layer where the tool's disc holds material.

#include <vector>

#include "PathChecker.h"

namespace Kavri::Testing {

struct EngagementOptions {
    // The material of each layer (even-odd: a pocket with its islands).
    Region material;
    double toolRadius = 3.0;
    double top = 0.0;
    double cell = 0.03;
    double tolerance = 0.01;
    // Material within this of the disc's edge does not make a descent a plunge.
    double plungeSlack = 0.05;
    // Sharp inner corners of the tool centre's area (square corners of a
    // pocket): reaching into one, the tool meets a thin ring of material that
    // wraps round its front over up to a quarter turn, whatever the path (the
    // corner's material lies on a circle about the corner itself). Places
    // within `cornerReach` of them (a fifth of the tool's radius does) are not judged.
    std::vector<P2> sharpCorners;
    double cornerReach = 0.6;
};

struct EngagementReport {
    double maxAngleDeg = 0.0;  // of the judged places
    double maxLinkAngleDeg = 0.0;  // of those in link sections, and where
    P3 worstLinkAt;
    int worstLinkStage = -1;
    int worstStage = -1;
    P3 worstAt;
    std::vector<double> levels;  // the cutting heights, from the top
    int plunges = 0, rapids = 0;
    int firstPlungeStage = -1, firstRapidStage = -1;
    // The judged places and how many of them exceed `limitDeg` of CountOver.
    std::vector<double> angles;
    std::vector<int> angleStages;  // the stage of each judged place
    int CountOver(double limitDeg) const;
};

EngagementReport MeasureEngagement(const StageList& path, const EngagementOptions& options);

// The engagement angle (degrees) of a straight cut of the given width by a tool of radius r.
double StraightCutAngleDeg(double width, double r);

}  // namespace Kavri::Testing

#pragma once
// Adaptive roughing written into a tool path, level by level from the top:
// each level's passes as AdaptiveClearing plans them (levels with the same
// areas share one plan), entered by a helix or ramp that comes down from the
// level above, or straight down outside the material; links at the level where
// the tool's way stays in cleared area, over the material (a gap above the
// level above) where the way stays inside the tool centre's area, and through
// the clearance plane otherwise. The clearing takes the material up to the
// walls; with a finishing pass it stays its spacing off them, and the loops of
// the tool centre's area at the allowance follow, climbing (or conventional),
// each where it touches material.

#include <limits>
#include <vector>

#include "calc/AdaptiveClearing.h"
#include "calc/CalcRegistry.h"
#include "calc/Motion2D.h"

namespace kvmw::calc {

// What one level clears: the tool centre's area for the clearing (shrunk by
// a finishing spacing, and reaching out of the material where the side is
// open), the centre's area at the allowance, and the material; and whether a
// finishing pass runs along the walls (the loops of the latter) last.
struct AdaptiveAreas {
    poly::Area travel, walls, material;
    bool finish = false;
};

struct AdaptiveRoughingJob {
    AdaptiveSettings settings;
    Motion2DSettings motion;
    // The height the first level comes down from (the top of the material).
    double top = 0;
    // The highest anything stands (the part, the stock, the fixtures) beyond
    // the first level's area; infinite where that is not known (a contour's
    // walls): links across it go up through the clearance plane.
    double highest = std::numeric_limits<double>::infinity();
    // How far above the level above the links over the material run.
    double linkGap = 1;
    // The feed of the links at the level and over the material.
    double linkFeed = 1;
    // Links longer than the settings' `linkLengthAtLevel`: as planned (at the
    // level or over the material), up by the rapid gap above the level above
    // along the same way, or up through the clearance plane.
    enum class LongLinks { AsPlanned, RapidGap, ClearancePlane } longLinks = LongLinks::AsPlanned;
    // The links down to the next level (between slices) and to another part
    // of the level's area (between passes), by their small move handling: at
    // the feed in the work plane (across the level above, where that is
    // cleared; else up by the rapid gap), up by the rapid gap above what
    // stands under the way, or up through the clearance plane.
    LinkWay levelLinks = LinkWay::Direct, areaLinks = LinkWay::Direct;
    // Zig-zag: the feed of the passes that run the other way round (0: the cutting feed).
    double reverseFeed = 0;
    // Entries descend by this much per unit of travel, or a helix by `helixPitch` per turn when above 0.
    double rampSlope = 0.0875;
    double helixPitch = 0;
    // A zig-zag ramp instead of the helix.
    bool ramp = false;
    // Runs of the passes that lie on a circle within this become arcs (0: none).
    double arcFit = 0;
    std::vector<AdaptiveAreas> areas;
    // Each level's height and its areas (an index into `areas`), from the top down.
    std::vector<std::pair<double, std::size_t>> levels;
    int operation = 0;  // the progress's operation number
};

// The stepover, entry helix or ramp and links of the kernel object (the
// triangle-mesh parameters hold the ramps and the adaptive links, whatever the
// method; how long links run, the large gaps along the cut; how the links to
// the next level and to another part of a level run, the small moves between
// slices and between passes). Raises
// misc::mwException (InvalidInput) for a stepover not above 0; `what` names
// the calculation.
void ReadAdaptiveSettings(const mwGeoLib& geo, double toolRadius, double tolerance, bool climb,
                          const wchar_t* what, AdaptiveRoughingJob& job);

cadcam::mwToolPath AdaptiveRoughing(CalcContext& ctx, const AdaptiveRoughingJob& job);

}  // namespace kvmw::calc

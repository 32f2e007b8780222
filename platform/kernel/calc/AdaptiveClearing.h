#pragma once
// Adaptive clearing of one level, planned in the plane: the tool's engagement
// (the angle of its edge in material ahead of it) never exceeds that of a
// straight cut at the stepover. The remaining material is kept as a fine
// raster; each step of a pass turns the tool towards the material as far as
// the engagement allows and away from it when the engagement would grow too
// large, so that the path bends away from corners and slots instead of
// cutting into them. A pass starts where the tool has already been (its disc
// clear of material) and ends where it loses the material or meets the walls;
// the next starts at the place with material left beside it nearest the
// previous pass's end (zig-zag) or nearest both its ends (one way, so that
// passes lie side by side). A pass that would take little from such a place
// is undone, the place tried again only after all others; passes that take
// crumbs start nothing again. Each part
// of the area the tool can reach is entered once: from outside the material
// where the area reaches there; else from beside it, where the area's edge
// runs a tool's radius off an open side of it (the tool comes down touching
// it and goes in along the edge, climbing; beyond that edge there is no wall,
// so passes run along it either way round; once those passes reach nothing
// more, the part is entered again from within); else by a helix at the place
// farthest from the walls (smaller where it does not fit), else by a ramp
// along a straight way.
// Entered by a helix, each further wide part of it (apart from the first where
// the area narrows to a few tool radii) gets a helix of its own when the
// clearing comes near, and is cleared round and round from its middle.
// Where no pass starts, what is left in a channel too narrow for a pass to
// turn in, but wide enough for a small loop, is taken by a trochoid along
// its middle, and the passes go on from its end; a room beyond a corridor
// no pass gets through gets a helix of its own.
// Zig-zag, a pass runs conventional where no climbing pass starts from its
// place, or where only a conventional one takes material at once (across a
// band along a wall: out climbing, back conventional, with no link back between).
// Last, the corners of the area (sharp, or round on a small arc) are taken in
// loops along both sides round arcs each smaller than the one before, as far
// as the engagement allows, down to the arc that leaves the tolerance (in a
// pocket little wider than the tool, along the half of each side next to the
// corner). Where they stop short of a sharp corner, the plan says on what
// arc a run along the walls keeps the engagement there; where that run takes
// more than 1.1 times the straight cut's engagement even so (a channel
// narrowing to an end too narrow for loops), the plan names the corner. A corner at the
// closed end of a band along a wall across an open side, its side there too
// short for loops, is taken in layers up that side and on along the wall.
// The plan depends on its inputs only (no threads, no clock).

#include <functional>
#include <optional>
#include <vector>

#include "calc/Poly2D.h"

namespace kvmw::calc {

struct AdaptiveSettings {
    double toolRadius = 0;
    // The width of a straight cut: it sets the largest engagement angle.
    double stepover = 0;
    double tolerance = 0.01;
    // The entry helix's radius (of the tool centre), and the smallest it may
    // shrink to where it does not fit.
    double helixRadius = 0;
    double minHelixRadius = 0;
    // Without a helix: the ramp's length, and the shortest it may shrink to.
    double rampLength = 0;
    double minRampLength = 0;
    // The material on the right of the travel (climb) or on its left.
    bool climb = true;
    // Zig-zag: passes may also run the other way round (the material on the
    // other side), each as wide at most as `reverseStepover`.
    bool bothWays = false;
    double reverseStepover = 0;
    // How far a link over the material, and one through the clearance plane,
    // rises above the level: ways at the level up to twice that longer than
    // the straight one are taken instead.
    double linkRise = 0;
    double clearanceRise = 0;
    // Ways at the level up to this long are taken whatever rising costs.
    double linkLengthAtLevel = 0;
    // How far the tool's disc keeps off the material on links at the level.
    double linkClearance = 0;
    // Links at the level leave a pass and enter the next on arcs of at most
    // this radius (none: straight, turning where they meet the passes).
    double linkRadius = 0;
};

// How the tool reaches the start of a pass from the end of the one before.
enum class AdaptiveLink {
    Down,  // at the level (along `linkWay`, then straight): the tool's disc stays in cleared area all the way
    Over,  // over the material (along `linkWay`, then straight): the way lies inside the tool centre's area
    Up,    // through the clearance plane, coming straight down onto the start
           // (cleared, or outside the material where the first pass of a part starts)
};

struct AdaptiveEntry {
    enum class Kind { Open, Helix, Ramp } kind = Kind::Open;
    // Helix: its axis and radius; it ends at the pass's first point.
    poly::P2 centre;
    double radius = 0;
    // Ramp: the far end of the straight way it runs along, to and fro from the
    // pass's first point.
    poly::P2 rampEnd;
};

struct AdaptivePass {
    // The helix or ramp into the material (of a part of the area with no
    // place outside it); the pass then starts at its end.
    std::optional<AdaptiveEntry> entry;
    AdaptiveLink link = AdaptiveLink::Up;
    // Down, Over: the way (at the level, or over the material) before the
    // straight move to the first point.
    poly::Polyline linkWay;
    // The tool centre's way, cutting (from cleared area into the material).
    poly::Polyline points;
    // Zig-zag: the pass runs the other way round from `climb`.
    bool reverse = false;
};

// The angle (radians) of a tool of radius r in material during a straight
// cut of the given width.
double StraightCutEngagement(double width, double r);

// A square corner of the tool centre's area (its sharp point) that loops
// took, and the radius of the last loop's arc there.
struct AdaptiveCornerArc {
    poly::P2 at;
    double radius = 0;
};

// The most the points of an arc round a square corner (a loop's there, or
// the run along the walls') lie apart, for a tool of radius r. Cut on longer
// chords, what a loop leaves is bounded by arcs of the tool's own radius
// about the chords' ends, which the next loop's edge runs along over a wide
// angle: it engages far more than round the arc itself, and the loops stop
// on a larger arc.
double CornerArcStep(double r);

struct AdaptivePlan {
    std::vector<AdaptivePass> passes;
    // The material the passes leave more than the tolerance inside the edge
    // of what the tool reaches: in corners and by walls they keep off.
    poly::Area left;
    // The corners loops took: a run along the walls goes round the last
    // loop's arc there; into the corner it would take what the loops left
    // there (a sliver along the tool's edge) at far more than their engagement.
    // A sharp corner the loops stopped short of with no need of an arc (of
    // radius 0): the run goes into it where the clearing left material near,
    // and what is left at the tip is named where it is thicker than the
    // tolerance (the raster may tell none).
    std::vector<AdaptiveCornerArc> cornerArcs;
    // The corners where the run along the walls cuts more than 1.1 times the
    // straight cut's engagement (channels narrowing to a point, too narrow
    // for loops to go into).
    std::vector<poly::P2> overBound;
};

// The passes that clear `material` with the tool's centre kept inside `travel`;
// `standing` is all the material at the level, beyond the tool's reach too
// (the tips of square corners), which its edge meets there.
// `progress` hears the share of the material removed (0 to 1) after each pass.
AdaptivePlan PlanAdaptiveClearing(const poly::Area& travel, const poly::Area& material, const poly::Area& standing,
                                  const AdaptiveSettings& s, const std::function<void(double)>& progress = {});

}  // namespace kvmw::calc

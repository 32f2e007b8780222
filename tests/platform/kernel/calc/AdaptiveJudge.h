#pragma once
// Adaptive two-axis roughing (rough type 2) of a pocket judged apart from the
// calculator: the engagement measured on a raster of the stock as the tool
// walks the path, the region cleared within the walls and allowance by the
// two-axis path checker, entries without plunges into material, the path's
// length; and the same for pockets made up from a seed, which are cleared in
// offsets too.

#include <string>
#include <vector>

#include "Fixtures2D.h"
#include "PathChecker2D.h"
#include "PathCheckerEngagement.h"
#include "PocketGenerator.h"

namespace Calc2D {

using Kavri::Testing::P2;

struct Shape {
    std::string name;
    std::vector<std::vector<P2>> loops;  // the outline first, then the islands
    Inputs inputs;
    double allowance = 0;
    // The material lies outside the loops, within this stock outline (a
    // convex one); cut inside the loops, a pocket open where its outline
    // runs out past the stock's edge.
    std::vector<P2> stock = {};
    // The smallest helix the entry may shrink to, in percent of the tool's diameter.
    double minHelixPercent = 0;
    // The most the whole path (working moves, links, approaches and retracts,
    // each position to the next) may come to, in mm; 0: not judged.
    double longest = 0;
    // Links at the level turn on arcs of at most this radius; 0: none.
    double linkRadius = 0;
    // The large gaps' action along the cut (how links longer than the
    // threshold run: 0 as planned, 5 up by the rapid gap, 2 to the clearance
    // plane), the threshold as a share of the tool's diameter, and how far
    // links keep off the material (0: no safe distance).
    int longLinkAction = 0;
    double linkThresholdFactor = 0;
    double linkSafeDistance = 0;
    // Whether the edge round the square corners is judged cleared.
    bool corners = true;
};

mwGeoLib Adaptive(const Shape& shape);
Kavri::Testing::Region MaterialOf(const Shape& shape);
// Whether the shape is a pocket open where its outline leaves the stock.
bool OpenPocket(const Shape& shape);
// The two-axis checks of a shape's path: within the walls and allowance,
// covered, steps kept, climbing along the walls.
Kavri::Testing::TwoAxisCheckOptions PlaneChecks(const Shape& shape);
// The engagement measured on the stock the path removes: what the tool
// reaches within the walls and allowance, judged everywhere (square corners
// too: the tool takes them in loops, not in a run into them).
Kavri::Testing::EngagementOptions EngagementChecks(const Shape& shape);
// The whole path's length: working moves, links, approaches and retracts.
double PathLength(const Kavri::Testing::StageList& stages);

// What the shape's adaptive clearing breaks, a line a rule, empty when it
// holds every one: within the walls and allowance, the region cleared,
// steps kept, climbing along the walls; the engagement within a tenth over
// the straight cut's; no plunge or rapid into material, no link through it;
// no longer than the shape allows.
std::string JudgeAdaptiveClearing(const Shape& shape);

// The same for the pocket made up from the seed (6 mm tool, one level 5 mm
// down, tolerance 0.1, at the seed's stepover), and its clearing in offsets
// at half the tool's diameter within the walls, covered and in steps; each
// line names the pocket.
std::string JudgeGeneratedPocket(unsigned seed);

// The places a calculation's warnings say it leaves the floor uncut: each
// one's middle and how far across it is; `more`: the warning says there are
// more than it names.
struct UncutPlace {
    double x = 0, y = 0, across = 0;
    bool more = false;
};
std::vector<UncutPlace> UncutPlaces(const std::vector<std::wstring>& warnings);
// The same for the places the warnings containing `what` name.
std::vector<UncutPlace> NamedPlaces(const std::vector<std::wstring>& warnings, const std::wstring& what);

// The adaptive clearing of the outline made up from the seed (6 mm tool, the
// floor 4 mm down in one level, at the seed's stepover), judged with the
// engagement measured exactly, every `step` mm along the path: within the
// walls, climbing; no place over 1.1 times the straight cut's angle but
// where a warning says the tool cuts wider than the stepover allows (the
// tool's disc reaching the place it names); with `all`, also every floor the
// tool reaches covered but where a warning names the place, and no link
// cutting more than the bound. Each line
// names the outline; empty when it holds. `worstShare` (if given) is set to
// the worst engagement outside the places so named as a share of its bound.
std::string JudgeGeneratedOutline(unsigned seed, double step, bool all, double* worstShare = nullptr);
// The same for an outline made otherwise (its tool of 6 mm, as the generator's);
// `named` (if given) is set to the places the warnings say are left uncut,
// `wide` to those they say are cut wider than the stepover allows.
std::string JudgeOutline(const Kavri::Testing::GeneratedPocket& outline, double step, bool all, double* worstShare = nullptr,
                         std::vector<UncutPlace>* named = nullptr, std::vector<UncutPlace>* wide = nullptr);

}  // namespace Calc2D

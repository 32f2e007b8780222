#pragma once
// Where the part's material lies in the plane of a two-axis machining's MCS:
// its sections at heights, sampled into straight pieces, measured against
// the contours the passes follow. Lengths are millimetres.

#include <optional>
#include <vector>

class mwCurvArray;

namespace Kavri::Cam {
class Machining;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {
class NurbsConverter;
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW::Wireframe {

struct FlatSegment {
    double x0, y0, x1, y1;
};
// Closed loops (or open chains) as straight pieces in the MCS's plane.
using FlatOutline = std::vector<FlatSegment>;

struct SpacePoint {
    double x, y, z;
};
// Each curve as points about `step` apart at most, its spans' ends kept.
std::vector<std::vector<SpacePoint>> SampleCurvePoints(const mwCurvArray& curves, double step);

// The curves' x and y as pieces about `step` long at most.
FlatOutline SampleCurves(const mwCurvArray& curves, double step);

// Whether some end of a curve meets no other curve's end: the curves make
// up an open chain somewhere.
bool HasFreeEnd(const mwCurvArray& curves);

// The part's section at a height along the MCS's Z axis, sampled `step`
// apart; empty where the plane misses the part, or without a part.
FlatOutline PartSectionAt(Machining& machining, NurbsConverter& curves, double levelMm, double step);

// Whether the point lies inside the loops (the even-odd rule).
bool InsideLoops(const FlatOutline& loops, double x, double y);

// The distance from the point to the nearest piece.
double DistanceTo(const FlatOutline& pieces, double x, double y);

// Whether a circle of the radius fits inside the loops (the even-odd
// rule): some point inside them lies at least that far from every piece.
// The search finds the widest place to within a micron or so.
bool CircleFitsInside(const FlatOutline& loops, double radius);

struct PartReach {
    double millimetres = 0;  // the farthest the part stands beyond the contours
    double level = 0;        // at this height of the MCS
};

// The farthest the part's sections at the levels reach beyond the closed
// contours into the side the tool cuts (inside them or outside), from the
// stretch of contour they cover; none where it reaches nowhere by more than
// the tolerance.
std::optional<PartReach> PartReachBeyond(Machining& machining, NurbsConverter& curves, const FlatOutline& contours,
                                         bool toolInside, const std::vector<double>& levelsMm, double toleranceMm);

// A tool of the radius with round corners of `cornerRadius` (0 flat, the
// radius for a ball) whose tip stands at each of the spots (x, y its axis).
struct ToolAtSpots {
    std::vector<SpacePoint> spots;
    double radius = 0;
    double cornerRadius = 0;
};

struct PartDepth {
    double millimetres = 0;  // the farthest the part stands above the tool's tip inside its outline
    SpacePoint tip{};        // where the tool's tip is then
};

// The deepest the tool at its spots goes into the part's material, measured
// up from its tip, searched up to `topMm`; none where it goes nowhere
// deeper than the tolerance.
std::optional<PartDepth> DeepestInPart(Machining& machining, NurbsConverter& curves, const ToolAtSpots& tool,
                                       double topMm, double toleranceMm);

// Which side of an open chain of pieces (in their order) the part's
// sections at the levels lie on, within `reach` of it: 1 on its left, -1 on
// its right, 0 on neither more than the other.
int MaterialSide(Machining& machining, NurbsConverter& curves, const FlatOutline& chain, double reach,
                 const std::vector<double>& levelsMm);

}  // namespace Kavri::Cam::MW::Wireframe

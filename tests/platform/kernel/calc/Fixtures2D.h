#pragma once
// Inputs of the two-axis calculator as the converter fills them (contours as
// kernel curves, heights, steps, tool, feeds), and the computed path as stages
// for the path checker.

#include <vector>

#include "PathChecker.h"
#include "PathChecker2D.h"
#include "kavri/kernel/mwGeoLib.h"

namespace Calc2D {

using P = cadcam::mwTPoint3d<double>;

// Kernel curves: a closed polygon, a full circle (counter-clockwise), an open polyline; at height z.
mwCurve Polygon(const std::vector<Kavri::Testing::P2>& corners, double z);
mwCurve Circle(double cx, double cy, double r, double z);
mwCurve Polyline(const std::vector<Kavri::Testing::P2>& points, double z);

// A method-3 calculation object: flat end mill of the diameter, feeds, heights
// from top to bottom with the depth step, clearance plane, cutting side and pattern.
struct Inputs {
    double toolDiameter = 6;
    double top = 0, bottom = -5, depthStep = 2.5;
    double clearance = 10;
    int pattern = 2;
    int cuttingSide = 1;
    double stepover = 1.2;
    double tolerance = 0.02;
};
mwGeoLib Make(const Inputs& s, const std::vector<mwCurve>& curves);

// The feeds the calculator tests run with (cutting 1000, plunging 300,
// rapids 10000), the clearance plane at the height, and the approach and
// retract feed planes at increment 1.
void SetFeedsAndPlanes(mw5axParams& mp, double clearance);

// `warnings` (if given) hears what the calculation reports besides the path.
cadcam::mwToolPath Calc(mwGeoLib& geo, std::vector<std::wstring>* warnings = nullptr);

// The two-axis path checks of a job with these inputs over the area: the
// tool, the cut tolerance, the heights, the depth step and the clearance plane.
Kavri::Testing::TwoAxisCheckOptions TwoAxisRules(const Inputs& s, Kavri::Testing::Region area);

// The path as the stages the host would receive (millimetres, sections
// numbered as the host's); an arc fit as the line to each of its moves, or
// with `arcs` as one arc.
Kavri::Testing::StageList Stages(const cadcam::mwToolPath& path, bool arcs = false);

// Every feed move's end point below the height (working, leads, links and ramps).
std::vector<P> FeedPoints(const cadcam::mwToolPath& path);

// The 100 x 60 mm pocket around four round islands of radius 6 at height 0.
std::vector<mwCurve> PocketWithIslands();
Kavri::Testing::Region PocketRegion();

}  // namespace Calc2D

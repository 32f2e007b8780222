// A whole turning rough calculation of the shaft example from its 45 mm bar:
// levels along X 1 mm apart, cuts along Z, the cusps removed after each
// level, 0.3 mm left on the part, an 80-degree rhombic insert with a 0.8 mm
// nose; the cut tolerance is the argument in µm.
#include <benchmark/benchmark.h>

#include "KernelBenchSupport.h"
#include "kavri/kernel/mwGeoLib.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using P = cadcam::mwTPoint3d<double>;
using Q = std::pair<double, double>;  // (radius or u, Z or v)

// The shaft's half-section in the machine frame (radius, Z): Ø40, Ø30, the
// 4 mm groove to Ø26, Ø30, the relief to Ø18 and the Ø20 end, chamfered 1 mm.
const std::vector<Q> kShaft{{0, -100}, {19, -100}, {20, -99}, {20, -70}, {15, -70}, {15, -52},
                            {13, -52}, {13, -48},  {15, -48}, {15, -30}, {9, -30},  {9, -27},
                            {10, -27}, {10, -1},   {9, 0},    {0, 0}};
const std::vector<Q> kBar{{0, -105}, {22.5, -105}, {22.5, 2}, {0, 2}};
// An 80-degree rhombic insert about 12.9 mm a side in its contour frame (u
// along the axis, v negative away from it), the tip at the reference point.
const std::vector<Q> kRhombic{{0, 0}, {12.85, -1.124}, {13.974, -13.974}, {1.124, -12.85}};
constexpr double kNose = 0.8;

mwCurvArray Loop(const std::vector<Q>& points) {
    mwCurvArray curves;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Q a = points[i], b = points[(i + 1) % points.size()];
        curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{P(a.first, 0, a.second), P(b.first, 0, b.second)}));
    }
    return curves;
}

// The insert with its tip rounded by the nose radius.
cadcam::mw2dContour<double> Insert() {
    const Q v = kRhombic[0], a = kRhombic.back(), b = kRhombic[1];
    const double la = std::hypot(a.first - v.first, a.second - v.second);
    const double lb = std::hypot(b.first - v.first, b.second - v.second);
    const Q ea{(a.first - v.first) / la, (a.second - v.second) / la}, eb{(b.first - v.first) / lb, (b.second - v.second) / lb};
    const double half = std::acos(ea.first * eb.first + ea.second * eb.second) / 2;
    const double t = kNose / std::tan(half), c = kNose / std::sin(half);
    const double bx = ea.first + eb.first, by = ea.second + eb.second, lbis = std::hypot(bx, by);
    const Q centre{v.first + bx / lbis * c, v.second + by / lbis * c};
    const Q closeTo{v.first + ea.first * t, v.second + ea.second * t}, from{v.first + eb.first * t, v.second + eb.second * t};
    cadcam::mw2dContour<double> contour;
    const bool clockwise = ea.first * eb.second - ea.second * eb.first > 0;
    contour.AddArc(cadcam::mw2dArc<double>({centre.first, centre.second}, {closeTo.first, closeTo.second},
                                           {from.first, from.second}, clockwise));
    Q at = from;
    for (std::size_t i = 1; i <= kRhombic.size(); ++i) {
        const Q to = i == kRhombic.size() ? closeTo : kRhombic[i];
        contour.AddLine({at.first, at.second}, {to.first, to.second});
        at = to;
    }
    return contour;
}

mwGeoLib ShaftRough(double tolerance) {
    mwGeoLib geo(1);
    mw5axParams& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(15);
    auto& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetPattern(0);
    t.SetRoughType(0);
    t.SetCuttingSide(0);
    t.SetCuttingDirection(0);
    t.SetToolTiltAngle(90);
    t.SetReferencePoint(2);
    t.SetDepthStep(1.0);
    t.GetMachiningAreaRoughingParams().SetRemoveCuspsFlg(true);
    t.GetMachiningAreaRoughingParams().SetCuspsMachiningOrder(0);
    mp.SetFeedRate(200);
    mp.SetPlungeFeedRate(50);
    mp.SetRetractFeedRate(400);
    mp.SetRapidFeedrate(5000);
    mp.SetStockRemain(0.3);
    mp.SetCutTolerance(tolerance);
    geo.SetDriveCurves(Loop(kShaft));
    geo.SetStock2dContainment(Loop(kBar));
    const cadcam::mw2dContour<double> contour = Insert();
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwContourTurningTool(
        cadcam::mwHolderDefinition<double>{cadcam::mwContourTurningSolidDefinition<double>(contour, contour, 40, 1, 1, 1)},
        contour, 12, 0)));
    return geo;
}

void BM_TurningRoughShaft(benchmark::State& state) {
    mwGeoLib geo = ShaftRough(state.range(0) / 1000.0);
    Kavri::Bench::TimeToolPath(state, geo);
}
BENCHMARK(BM_TurningRoughShaft)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

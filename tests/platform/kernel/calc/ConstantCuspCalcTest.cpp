// Constant-cusp finishing (calculation method 1, patterns 1, 4 and 6) on a
// tilted plane and a B-spline dome, judged by the path checker: no gouge of
// the surface within the allowance, the scallop a ball leaves at most
// r - sqrt(r^2 - s^2/4) for the max stepover s, cuts inside the silhouette
// and the slope band, rapids above the clearance plane.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "Fixtures2D.h"
#include "KernelFixtures.h"
#include "PathChecker.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

namespace KAVRI_UNIT_ID {

namespace {

using P = cadcam::mwTPoint3d<double>;
using namespace Kavri::Testing;
constexpr double kPi = std::numbers::pi;

// A height field z = f(x, y) over a rectangle as a mesh for the kernel and
// for the checker, with surface points for the scallop measure.
struct Surface {
    std::function<double(double, double)> f;
    double x0, y0, x1, y1;
    cadcam::mwTMesh<double> mesh;
    Mesh check;

    Surface(std::function<double(double, double)> fn, double ax, double ay, double bx, double by, int n)
        : f(std::move(fn)), x0(ax), y0(ay), x1(bx), y1(by) {
        const auto at = [&](int i, int k) {
            const double x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * k / n;
            return P(x, y, f(x, y));
        };
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) {
                Tri(at(i, k), at(i + 1, k), at(i + 1, k + 1));
                Tri(at(i, k), at(i + 1, k + 1), at(i, k + 1));
            }
    }
    void Tri(P a, P b, P c) {
        mesh.AddTriangle(a, b, c);
        check.AddTriangle({a.x(), a.y(), a.z()}, {b.x(), b.y(), b.z()}, {c.x(), c.y(), c.z()});
    }
    SurfacePoint PointAt(double x, double y) const {
        const double e = 1e-4;
        const double fx = (f(x + e, y) - f(x - e, y)) / (2 * e), fy = (f(x, y + e) - f(x, y - e)) / (2 * e);
        const double l = std::sqrt(1 + fx * fx + fy * fy);
        return {{x, y, f(x, y)}, {-fx / l, -fy / l, 1 / l}};
    }
    // Points of a grid inside the rectangle, `margin` in from its sides.
    std::vector<SurfacePoint> Inner(double margin, int n) const {
        std::vector<SurfacePoint> out;
        for (int i = 0; i <= n; ++i)
            for (int k = 0; k <= n; ++k)
                out.push_back(PointAt(x0 + margin + (x1 - x0 - 2 * margin) * i / n, y0 + margin + (y1 - y0 - 2 * margin) * k / n));
        return out;
    }
    Region Outline() const { return Region{{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}}; }
};

// A plane rising at 40 degrees along y.
Surface TiltedPlane() {
    const double k = std::tan(40 * kPi / 180);
    return Surface([k](double, double y) { return k * y; }, 0, 0, 40, 30, 4);
}

// Uniform cubic B-spline basis.
double B3(int i, double t) {
    switch (i) {
        case 0: return (1 - t) * (1 - t) * (1 - t) / 6;
        case 1: return (3 * t * t * t - 6 * t * t + 4) / 6;
        case 2: return (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6;
        default: return t * t * t / 6;
    }
}

// A bicubic B-spline dome over [0, 50]^2: control heights rising to 14 mm in the middle.
Surface Dome() {
    static const std::array<std::array<double, 7>, 7> h = {{{0, 0, 0, 0, 0, 0, 0},
                                                            {0, 3, 5, 6, 5, 3, 0},
                                                            {0, 5, 11, 13, 11, 5, 0},
                                                            {0, 6, 13, 17, 13, 6, 0},
                                                            {0, 5, 11, 13, 11, 5, 0},
                                                            {0, 3, 5, 6, 5, 3, 0},
                                                            {0, 0, 0, 0, 0, 0, 0}}};
    const auto f = [](double x, double y) {
        const double u = std::clamp(x / 50.0, 0.0, 1.0) * 4, v = std::clamp(y / 50.0, 0.0, 1.0) * 4;
        const int iu = std::min(3, static_cast<int>(u)), iv = std::min(3, static_cast<int>(v));
        double z = 0;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) z += h[iu + a][iv + b] * B3(a, u - iu) * B3(b, v - iv);
        return z;
    };
    return Surface(f, 0, 0, 50, 50, 80);
}

struct Settings {
    int pattern = 1;
    double ball = 6;
    double stepover = 1.5;
    double allowance = 0;
    double angle = 0;
    int machType = 1;
    double gapBetween = 0;
};

mwGeoLib Make(const Surface& s, const Settings& c) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(1);
    auto& tm = mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    tm.SetPattern(c.pattern);
    mp.SetMaxStepoverDistance(c.stepover);
    mp.SetCutTolerance(0.005);
    mp.SetStockRemain(c.allowance);
    mp.SetParallelMachAngleInYX(c.angle);
    mp.SetCurMachType(c.machType);
    Calc2D::SetFeedsAndPlanes(mp, 60);
    mwPercentOrValueParameter gap(1, false);
    gap.SetValue(c.gapBetween);
    mp.GetLinkParams().GetLinkBetweenPasses().SetGapSize(gap);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwSphereMill(c.ball, {}, 20, 60, {}, 1)));
    mwMeshArray meshes;
    meshes.AddMesh(s.mesh);
    geo.SetMachiningSurfaces(meshes);
    return geo;
}

double Cusp(double r, double s) { return r - std::sqrt(r * r - s * s / 4); }

struct Case {
    const char* name;
    bool dome;
    Settings settings;
};
// A table row goes by its name in the test's listing.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ConstantCusp : public ::testing::TestWithParam<Case> {};

TEST_P(ConstantCusp, LeavesAnEvenScallopWithoutGouging) {
    const Case c = GetParam();
    const Surface s = c.dome ? Dome() : TiltedPlane();
    mwGeoLib geo = Make(s, c.settings);
    const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
    ASSERT_FALSE(stages.stages.empty());
    CheckOptions o;
    o.tool = ToolShape::Ball(c.settings.ball);
    o.tolerance = 0.006;
    o.part = &s.check;
    o.partAllowance = c.settings.allowance;
    o.clearanceHeight = 60;
    o.region = s.Outline();
    o.maxScallop = Cusp(c.settings.ball / 2, c.settings.stepover);
    o.scallopPoints = s.Inner(c.settings.ball, 24);
    const auto faults = CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ConstantCusp,
    ::testing::Values(Case{"PlaneRasterAcrossTheSlope", false, {1, 6, 1.5, 0, 0, 1}},
                      Case{"PlaneRasterAtAnAngleWithAllowance", false, {1, 6, 1.2, 0.3, 30, 0}},
                      Case{"PlaneOffsets", false, {4, 6, 1.5, 0, 0, 0}},
                      Case{"DomeRaster", true, {1, 8, 2, 0, 90, 1, 3}},
                      Case{"DomeOffsets", true, {4, 8, 2, 0.2, 0, 0, 3}},
                      Case{"DomeSpiral", true, {4, 8, 2, 0, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

int Approaches(const StageList& stages) {
    int n = 0;
    for (const auto& s : stages.stages) n += s.kind == "SectionBegin" && s.section == 1;  // approach
    return n;
}

TEST(ConstantCuspPasses, RasterAddsPassesOnSteepGround) {
    // On the 40-degree plane the passes lie s cos 40 apart seen from above, not s.
    const Surface s = TiltedPlane();
    mwGeoLib geo = Make(s, {1, 6, 1.5, 0, 0, 0});
    std::vector<double> ys;
    for (const auto& p : Calc2D::FeedPoints(Calc2D::Calc(geo))) ys.push_back(std::round(p.y() * 1e3) / 1e3);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    EXPECT_GE(static_cast<double>(ys.size()), 30 / (1.5 * std::cos(40 * kPi / 180)));
}

// The actions of a link's small and large move (the kernel's numbers) and its gap size.
void SetLink(mwInterlinkHandeler& link, int small, int large, double gap) {
    link.GetSmallMoveHandling().SetAction(small);
    link.GetLargeMoveHandling().SetAction(large);
    mwPercentOrValueParameter size(1, false);
    size.SetValue(gap);
    link.SetGapSize(size);
}
constexpr int kDirect = 0, kHorizontal = 1, kSurface = 3, kStartEndPoint = 5, kClearancePlane = 9;

// A link from one raster line to the next takes its small move's way up to
// the gap size and its large move's beyond: along the surface, straight,
// across in the work plane at the higher end, over the part at the rapid gap
// or by the clearance plane; the tool keeps off the surface on every way.
TEST(ConstantCuspPasses, LinksBetweenLinesTakeTheWayOfTheirMoveBySize) {
    struct Case {
        const char* name;
        int machType, small, large;
        double gap;
        bool staysDown;  // one approach: no link goes up by the rapid gap or the clearance plane
    };
    const Case cases[] = {
        {"zig-zag along the surface up to the gap", 1, kSurface, kClearancePlane, 1.6, true},
        {"zig-zag by the clearance plane beyond the gap", 1, kSurface, kClearancePlane, 0, false},
        {"one way straight back", 0, kDirect, kClearancePlane, 100, true},
        {"one way across in the work plane", 0, kHorizontal, kClearancePlane, 100, true},
        {"one way over at the rapid gap", 0, kSurface, kStartEndPoint, 0, false},
    };
    const Surface plane = TiltedPlane();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mwGeoLib geo = Make(plane, {1, 6, 1.5, 0, c.machType == 1 ? 90.0 : 0.0, c.machType});
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetRetractPlaneIncremental(4);
        SetLink(links.GetLinkBetweenSlices(), c.small, c.large, c.gap);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        const int approaches = Approaches(stages);
        if (c.staysDown)
            EXPECT_EQ(approaches, 1);
        else
            EXPECT_GE(approaches, 20);
        CheckOptions o;
        o.tool = ToolShape::Ball(6);
        o.tolerance = 0.006;
        o.part = &plane.check;
        o.clearanceHeight = 60;
        const auto faults = CheckPath(stages, o);
        EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
    }
    // One spiral of offsets: one approach.
    mwGeoLib spiral = Make(Dome(), {4, 8, 2, 0, 0, 2});
    EXPECT_EQ(Approaches(Calc2D::Stages(Calc2D::Calc(spiral))), 1);
}

// Offsets over two strips of the plane apart: each level is a loop in
// either strip, and the link from one to the other is the link between
// passes (to another area), the link on to the next level the one between
// slices.
TEST(ConstantCuspPasses, TheLinkToAnotherAreaIsTheLinkBetweenPasses) {
    const Surface plane = TiltedPlane();
    const auto approaches = [&](int areas, int slices) {
        mwGeoLib geo = Make(plane, {4, 6, 1.5, 0, 0, 0});
        auto& mp = geo.GetMachParam();
        mp.Set2dContainmentFlg(true);
        mwCurvArray strips;
        for (const double x0 : {0.0, 25.0}) {
            const std::vector<P> corners{{x0, -5, 0}, {x0 + 15, -5, 0}, {x0 + 15, 35, 0}, {x0, 35, 0}, {x0, -5, 0}};
            mwCurve loop;
            for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
                mwCurve side = mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{corners[i], corners[i + 1]});
                loop = loop.IsEmpty() ? side : loop + side;
            }
            strips.AddCurve(loop);
        }
        geo.Set2dContainmentCurves(strips);
        SetLink(mp.GetLinkParams().GetLinkBetweenPasses(), areas, areas, 0);
        SetLink(mp.GetLinkParams().GetLinkBetweenSlices(), slices, slices, 0);
        return Approaches(Calc2D::Stages(Calc2D::Calc(geo)));
    };
    EXPECT_EQ(approaches(kDirect, kDirect), 1);
    const int byPasses = approaches(kClearancePlane, kDirect), bySlices = approaches(kDirect, kClearancePlane);
    EXPECT_GE(byPasses, 3);  // a loop in either strip on each level
    EXPECT_GE(bySlices, 3);
    EXPECT_GE(byPasses + bySlices, 10);  // every link is one or the other
}

// A link over the part rises by the rapid gap above its higher end, more
// where the surface under its way asks, and stays below the clearance plane;
// without a gap it crosses at the plane. The ball keeps off the surface.
TEST(ConstantCuspPasses, LinksOverThePartRiseByTheRapidGap) {
    const Surface plane = TiltedPlane();
    const double ball = 6, k = std::tan(40 * kPi / 180);
    for (const double gap : {0.0, 4.0}) {
        SCOPED_TRACE(gap);
        mwGeoLib geo = Make(plane, {1, ball, 1.5, 0, 0, 0});  // one way: every pass from above
        geo.GetMachParam().GetLinkParams().SetRetractPlaneIncremental(gap);
        SetLink(geo.GetMachParam().GetLinkParams().GetLinkBetweenSlices(), kStartEndPoint, kStartEndPoint, 0);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        int across = 0;
        for (const PathMove& m : WalkMoves(stages)) {
            const P3 p = m.source->point;
            if (!m.rapid || std::hypot(p.x - m.start.x, p.y - m.start.y) < 1e-6) continue;
            ++across;
            if (gap == 0) {
                EXPECT_NEAR(p.z, 60, 1e-9);
                continue;
            }
            EXPECT_LT(p.z, 60);
            // The tip over the plane's highest point under the way, by the gap at least.
            const double highest = k * std::clamp(std::max(m.start.y, p.y) + ball / 2, plane.y0, plane.y1);
            EXPECT_GE(p.z, std::min(highest, k * plane.y1) + gap - ball / 2 - 0.05);
            for (int i = 0; i <= 20; ++i) {
                const double t = i / 20.0, cy = m.start.y + (p.y - m.start.y) * t, cz = p.z + ball / 2;
                const double y = std::clamp((cy + k * cz) / (1 + k * k), plane.y0, plane.y1);
                EXPECT_GE(std::hypot(cy - y, cz - k * y), ball / 2) << "a link touches the surface";
            }
        }
        EXPECT_GT(across, 10);
    }
}

// Where the tool comes down onto a pass and leaves it upwards it takes the
// leads the links give (the first entry's, the large link's between slices,
// the last exit's) at the lead feeds, on the side where the ball keeps off
// the surface; links without a lead in use take none.
TEST(ConstantCuspPasses, PassesEnteredFromAboveTakeTheLinksLeadsOffTheSurface) {
    const Surface plane = TiltedPlane();
    const double ball = 6;
    for (const bool leadsOn : {true, false}) {
        SCOPED_TRACE(leadsOn ? "leads in use" : "no lead in use");
        mwGeoLib geo = Make(plane, {1, ball, 1.5, 0, 0, 0});  // one way: every pass from above
        auto& links = geo.GetMachParam().GetLinkParams();
        for (mwLeadParams* lead : {&links.GetLeadInDefaultParams(), &links.GetLeadOutDefaultParams()}) {
            lead->SetType(4);  // a horizontal arc
            lead->SetUseWidthLength(false);
            lead->SetArcSweep(90);
            lead->SetArcDiaOverToolDia(100);
        }
        links.GetLeadInDefaultParams().SetFeedRatePercent(30);
        links.GetLeadOutDefaultParams().SetFeedRatePercent(60);
        links.GetFirstEntry().GetLeadInController().SetUseFlg(leadsOn);
        links.GetLastExit().GetLeadOutController().SetUseFlg(leadsOn);
        SetLink(links.GetLinkBetweenSlices(), kClearancePlane, kStartEndPoint, 0);
        auto& large = links.GetLinkBetweenSlices().GetLargeMoveHandling();
        large.GetLeadInController().SetUseFlg(leadsOn);
        large.GetLeadOutController().SetUseFlg(leadsOn);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        int leadIns = 0, leadOuts = 0;
        for (const auto& st : stages.stages)
            if (st.kind == "SectionBegin") leadIns += st.section == 2, leadOuts += st.section == 7;
        const int approaches = Approaches(stages);
        ASSERT_GT(approaches, 10);
        EXPECT_EQ(leadIns, leadsOn ? approaches : 0);
        EXPECT_EQ(leadOuts, leadsOn ? approaches : 0);
        // The ball's centre stays a radius off the plane's patch along each lead.
        const double k = std::tan(40 * kPi / 180);
        const auto off = [&](const P3& p) {
            const double cx = p.x, cy = p.y, cz = p.z + ball / 2;
            const double x = std::clamp(cx, plane.x0, plane.x1);
            const double y = std::clamp((cy + k * cz) / (1 + k * k), plane.y0, plane.y1);
            return std::sqrt((cx - x) * (cx - x) + (cy - y) * (cy - y) + (cz - k * y) * (cz - k * y));
        };
        for (const PathMove& m : WalkMoves(stages)) {
            if (m.section != 2 && m.section != 7) continue;
            EXPECT_NEAR(m.feed, 1000 * (m.section == 2 ? 0.3 : 0.6), 1e-6);
            const P3 p = m.source->point;
            EXPECT_GE(off(p), ball / 2 - 0.01) << "a lead cuts into the surface at " << p.x << " " << p.y << " " << p.z;
        }
    }
}

// The first entry's own lead: of no shape the tool comes straight down onto
// the pass without one; an arc with a fillet comes down onto the arc's start
// along an upright quarter circle of the fillet's radius.
TEST(ConstantCuspPasses, AFirstLeadOfNoShapeGoesStraightDownAndAnArcsFilletRoundsTheWayOntoIt) {
    struct Case {
        const char* name;
        int type;
        double fillet;
        bool leadIn;
        double drop;  // how far the lead-in comes down
    };
    for (const Case& c : {Case{"no shape", 0, 0, false, 0}, Case{"an arc", 4, 0, true, 0},
                          Case{"an arc with a fillet", 4, 2, true, 2}}) {
        SCOPED_TRACE(c.name);
        mwGeoLib geo = Make(TiltedPlane(), {1, 6, 1.5, 0, 0, 0});
        mwLeadController& first = geo.GetMachParam().GetLinkParams().GetFirstEntry().GetLeadInController();
        first.SetUseFlg(true);
        first.SetUseDefaultFlg(false);
        first.GetLeadParams().SetType(c.type);
        first.GetLeadParams().SetFilletRadius(c.fillet);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        // The lead-in runs from where the approach left the tool.
        bool seen = false;
        double top = -1e9, bottom = 1e9, before = 0;
        for (const PathMove& m : WalkMoves(stages)) {
            if (m.section == 4) break;  // the first cut
            if (m.section != 2) {
                before = m.source->point.z;
                continue;
            }
            if (!seen) top = bottom = before;
            seen = true;
            top = std::max(top, m.source->point.z);
            bottom = std::min(bottom, m.source->point.z);
        }
        EXPECT_EQ(seen, c.leadIn);
        if (seen) {
            EXPECT_NEAR(top - bottom, c.drop, 1e-6);
        }
    }
}

// The first cutting move's start.
P3 FirstCut(const StageList& stages) {
    P3 last;
    for (const auto& s : stages.stages) {
        if (s.kind == "SectionBegin" && s.section == 4) return last;
        if (s.kind == "Line3D" || s.kind == "MoveFrom3D") last = s.point;
    }
    return last;
}

TEST(ConstantCuspPasses, RasterStartsAtTheStartCornerAndOffsetsOutsideOrInsideFirst) {
    const Surface plane = TiltedPlane();
    struct Corner {
        int corner;
        double x, y;
    };
    for (const Corner c : {Corner{0, 0, 0}, Corner{1, 40, 0}, Corner{2, 40, 30}, Corner{3, 0, 30}}) {
        mwGeoLib geo = Make(plane, {1, 6, 1.5, 0, 0, 1});
        geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetParallelCutsStartCorner(c.corner);
        const P3 first = FirstCut(Calc2D::Stages(Calc2D::Calc(geo)));
        EXPECT_LT(std::hypot(first.x - c.x, first.y - c.y), 1.0) << c.corner << ": " << first.x << ", " << first.y;
    }
    for (const int order : {2, 1}) {
        mwGeoLib geo = Make(plane, {4, 6, 1.5, 0, 0, 0});
        geo.GetMachParam().SetCurCutOrder(order);
        const P3 first = FirstCut(Calc2D::Stages(Calc2D::Calc(geo)));
        const double fromEdge = std::min({first.x, 40 - first.x, first.y, 30 - first.y});
        if (order == 2) EXPECT_LT(fromEdge, 0.5);
        else EXPECT_GT(fromEdge, 10);
    }
}

TEST(ConstantCuspPasses, SlopeBandKeepsTheCutsInsideOrOutsideTheBand) {
    const Surface dome = Dome();
    for (int type : {0, 1}) {
        Settings c{6, 6, 1.5, 0, 0, 1};
        mwGeoLib geo = Make(dome, c);
        auto& band = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetShallowAndSteepAreaParams();
        band.SetMachiningAreaType(type);
        band.SetSlopeAngles(15, 35);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        ASSERT_FALSE(stages.stages.empty());
        CheckOptions o;
        o.tool = ToolShape::Ball(6);
        o.tolerance = 0.006;
        o.part = &dome.check;
        o.clearanceHeight = 60;
        o.slopeBand = SlopeBand{15, 35, type == 1, 1.5};
        const auto faults = CheckPath(stages, o);
        EXPECT_TRUE(faults.empty()) << type << "\n" << DescribeFaults(faults);
    }
}

TEST(ConstantCuspPasses, HeightsLimitTheCuts) {
    const Surface s = TiltedPlane();
    mwGeoLib geo = Make(s, {1, 6, 1.5, 0, 0, 1});
    auto& h = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetMachiningAreaHeightsParams();
    h.SetHeightsType(1);
    h.SetStartHeight(20);
    h.SetEndHeight(5);
    const auto stages = Calc2D::Stages(Calc2D::Calc(geo));
    bool inCut = false;
    double lo = 1e9, hi = -1e9;
    for (const auto& st : stages.stages) {
        if (st.kind == "SectionBegin") inCut = st.section == 4;
        if (st.kind == "SectionEnd") inCut = false;
        if (inCut && st.kind == "Line3D") lo = std::min(lo, st.point.z), hi = std::max(hi, st.point.z);
    }
    EXPECT_GE(lo, 5 - 0.006);
    EXPECT_LE(hi, 20 + 0.006);
    EXPECT_LT(lo, 6);
    EXPECT_GT(hi, 19);
}

// The points of the working moves, each section apart, from where it starts.
std::vector<std::vector<P>> WorkingRuns(const cadcam::mwToolPath& path) {
    std::vector<std::vector<P>> runs;
    P at;
    for (const auto& sec : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
        if (working) runs.push_back({at});
        for (const auto& m : sec->GetAllMoves()) {
            at = m->GetPosition();
            if (working) runs.back().push_back(at);
        }
    }
    return runs;
}

// The machining boundary holds the point of the ball it names on the plane's
// outline: its centre, its contact point (the ball rolls over the sides) or
// its top edge (the whole ball within); a contact boundary, a block over the
// plane's middle, holds the ball's diameter inside it. The ball never gouges.
TEST(ConstantCuspPasses, TheBoundaryHoldsTheToolsPointItNamesOnTheOutline) {
    const Surface s = TiltedPlane();
    struct Bound {
        const char* name;
        int creationType;  // -1: no silhouette containment
        bool contact;
        double x0, x1;  // the cuts' extent across the plane
        double within;
    };
    const Bound bounds[] = {{"centre", 2, false, 0, 40, 0.05},
                            {"contact point", 4, false, -3, 43, 0.5},
                            {"top edge", 0, false, 3, 37, 0.05},
                            {"contact boundary", -1, true, 13, 27, 0.05}};
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.name);
        mwGeoLib geo = Make(s, {1, 6, 1.5, 0, 90, 1});
        auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
        tm.SetSilhouetteContainmentFlg(b.creationType >= 0);
        tm.SetSilhouetteContainmentCreationType(b.creationType);
        if (b.contact) {
            geo.GetMachParam().Set2dContainmentFlg(true);
            tm.GetSharedMiscParams().SetContainmentBoundaryMode(1);
            geo.SetContactBoundarySurfaces(KernelTests::BoxMeshes({10, -5, -1}, {30, 35, 1}));
        }
        const cadcam::mwToolPath path = Calc2D::Calc(geo);
        double lo = 1e9, hi = -1e9;
        for (const auto& run : WorkingRuns(path))
            for (std::size_t i = 1; i < run.size(); ++i) lo = std::min(lo, run[i].x()), hi = std::max(hi, run[i].x());
        EXPECT_NEAR(lo, b.x0, b.within);
        EXPECT_NEAR(hi, b.x1, b.within);
        CheckOptions o;
        o.tool = ToolShape::Ball(6);
        o.tolerance = 0.006;
        o.part = &s.check;
        o.clearanceHeight = 60;
        const auto faults = CheckPath(Calc2D::Stages(path), o);
        EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
    }
}


// A fixture standing over the plane's high corner: no cut stands under it
// within the tool's radius and the fixture's allowance, where without it
// the passes run there; the rest of the plane is still cut.
TEST(ConstantCuspPasses, TheCutsKeepOffAFixtureByItsAllowance) {
    const Surface s = TiltedPlane();
    const double radius = 3;
    // How far a tool location stands from the fixture's box in plan.
    const auto fromBox = [](const P& p) {
        const double dx = std::max({25 - p.x(), 0.0, p.x() - 45}), dy = std::max({20 - p.y(), 0.0, p.y() - 35});
        return std::hypot(dx, dy);
    };
    for (const std::optional<double> allowance : {std::optional<double>(), std::optional<double>(0), std::optional<double>(2)}) {
        mwGeoLib geo = Make(s, {1, 6, 1.5, 0, 0, 1});
        if (allowance) {
            geo.SetFixtureSurfaces({KernelTests::BoxMeshes(P(25, 20, 28), P(45, 35, 35))});
            mw5axParams::StockRemainParams remain(0, 0);
            remain.SetStockRemain(*allowance);
            geo.GetMachParam().AddFixtureStockRemainParams(remain);
        }
        double nearest = 1e9;
        size_t cuts = 0;
        for (const auto& run : WorkingRuns(Calc2D::Calc(geo)))
            for (size_t i = 1; i < run.size(); ++i, ++cuts) nearest = std::min(nearest, fromBox(run[i]));
        EXPECT_GT(cuts, 100u);
        if (allowance) EXPECT_GE(nearest, radius + *allowance - 0.01) << *allowance;
        else EXPECT_LT(nearest, radius);
    }
}

// A block standing through the plane, checked as the part's other faces
// (collision operation 0): the tool comes down on it rather than into it;
// unchecked, the cuts beside it run into it.
TEST(ConstantCuspPasses, TheCheckedPartsOtherFacesAreNeverGouged) {
    const Surface s = TiltedPlane();
    const double radius = 3;
    for (const bool checked : {false, true}) {
        mwGeoLib geo = Make(s, {1, 6, 1.5, 0, 0, 1});
        geo.GetMachParam().GetCollisionControlOperations()[0].SetInUseFlg(checked);
        geo.SetCheckSurfArray1(KernelTests::BoxMeshes(P(25, 10, -1), P(45, 20, 30)));
        size_t into = 0;
        for (const auto& run : WorkingRuns(Calc2D::Calc(geo)))
            for (size_t i = 1; i < run.size(); ++i) {
                // The ball's centre stands its radius above the tip.
                const P c = run[i] + P(0, 0, radius);
                const double dx = std::max({25 - c.x(), 0.0, c.x() - 45}), dy = std::max({10 - c.y(), 0.0, c.y() - 20}),
                             dz = std::max({-1 - c.z(), 0.0, c.z() - 30});
                if (std::sqrt(dx * dx + dy * dy + dz * dz) < radius - 0.01) ++into;
            }
        if (checked) EXPECT_EQ(into, 0u);
        else EXPECT_GT(into, 0u);
    }
}

// The feeds of the working moves by what the move does: climbing or falling
// steeper than 2 degrees, or level; and the lowest feed of a level move.
struct WorkingFeeds {
    std::set<double> up, down, level;
};
WorkingFeeds FeedsOf(const cadcam::mwToolPath& path) {
    WorkingFeeds feeds;
    P at;
    for (const auto& sec : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
        for (const auto& m : sec->GetAllMoves()) {
            const P to = m->GetPosition();
            const P d = to - at;
            at = to;
            if (!working || m->IsRapidMove() || d.Length() < 1e-9) continue;
            const double slope = std::atan2(std::abs(d.z()), std::hypot(d.x(), d.y())) * 180 / kPi;
            (slope <= 2 ? feeds.level : d.z() > 0 ? feeds.up : feeds.down).insert(std::round(m->GetFeedRate()));
        }
    }
    return feeds;
}

TEST(ConstantCuspPasses, FeedsFollowTheUpDownAndCornerPercentages) {
    // Passes up and down the 40-degree plane: each climb at the up
    // percentage of the 1000 mm/min feed, each descent at the down one.
    Settings along{1, 6, 1.5, 0, 90, 1};
    mwGeoLib geo = Make(TiltedPlane(), along);
    geo.GetMachParam().SetUpFeedRatePercentage(50);
    geo.GetMachParam().SetDownFeedRatePercentage(150);
    const WorkingFeeds slopes = FeedsOf(Calc2D::Calc(geo));
    EXPECT_EQ(slopes.up, std::set<double>{500});
    EXPECT_EQ(slopes.down, std::set<double>{1500});

    // Offset loops round the plane's outline turn at its corners: there the
    // feed drops towards the corner minimum, only with the reduction on.
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced in corners" : "no reduction");
        mwGeoLib loops = Make(TiltedPlane(), {4, 6, 1.5, 0, 0, 0});
        loops.GetMachParam().SetCornerFeedRateReductionFlg(reduce);
        loops.GetMachParam().SetCornerMinFeedRatePercentage(40);
        const WorkingFeeds feeds = FeedsOf(Calc2D::Calc(loops));
        std::set<double> all = feeds.level;
        all.insert(feeds.up.begin(), feeds.up.end());
        all.insert(feeds.down.begin(), feeds.down.end());
        ASSERT_FALSE(all.empty());
        if (reduce) {
            EXPECT_LT(*all.begin(), 1000);
            EXPECT_GE(*all.begin(), 400);
        } else {
            EXPECT_EQ(*all.begin(), 1000);
        }
        EXPECT_EQ(*all.rbegin(), 1000);
    }
}

TEST(ConstantCuspPasses, ReverseCutsRunEveryOffsetLoopTheOtherWay) {
    const Surface dome = Dome();
    const auto turns = [&](bool reverse) {
        mwGeoLib geo = Make(dome, {4, 8, 2, 0, 0, 0});
        geo.GetMachParam().SetReverseCutsFlg(reverse);
        const auto path = Calc2D::Calc(geo);
        CheckOptions o;
        o.tool = ToolShape::Ball(8);
        o.tolerance = 0.006;
        o.part = &dome.check;
        o.clearanceHeight = 60;
        const auto faults = CheckPath(Calc2D::Stages(path), o);
        EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
        // The turning sense of each long run seen from above.
        std::vector<int> senses;
        for (const auto& run : WorkingRuns(path)) {
            if (run.size() < 20) continue;
            double area = 0;
            for (std::size_t i = 0; i + 1 < run.size(); ++i)
                area += run[i].x() * run[i + 1].y() - run[i + 1].x() * run[i].y();
            senses.push_back(area > 0 ? 1 : -1);
        }
        return senses;
    };
    const auto plain = turns(false), reversed = turns(true);
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(plain.size(), reversed.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i], -reversed[i]) << i;
}

TEST(ConstantCuspPasses, LayersKeepTheirStepAboveTheSurfaceFromTheTopDown) {
    const Surface plane = TiltedPlane();
    for (const int sort : {1, 0}) {
        SCOPED_TRACE(sort);
        mwGeoLib one = Make(plane, {1, 6, 3, 0, 0, 1});
        mwGeoLib three = Make(plane, {1, 6, 3, 0, 0, 1});
        auto& layers = three.GetMachParam().GetMultiCutsRoughParams();
        layers.SetMultiCutsFlg(true);
        layers.SetNumberOfRoughCuts(2);
        layers.SetRoughPassSpacing(2.5);
        layers.SetSortType(sort);
        // Heights of the single layer by place.
        std::map<std::pair<long, long>, double> surface;
        const auto key = [](const P& p) { return std::pair{std::lround(p.x() * 1e3), std::lround(p.y() * 1e3)}; };
        for (const auto& run : WorkingRuns(Calc2D::Calc(one)))
            for (const P& p : run) surface[key(p)] = p.z();
        const auto runs = WorkingRuns(Calc2D::Calc(three));
        std::set<long> steps;
        std::vector<long> order;
        for (const auto& run : runs) {
            for (const P& p : run) {
                const auto at = surface.find(key(p));
                ASSERT_NE(at, surface.end()) << p.x() << ", " << p.y();
                steps.insert(std::lround((p.z() - at->second) / 2.5 * 1000));
            }
            const auto at = surface.find(key(run.back()));
            order.push_back(std::lround((run.back().z() - at->second) / 2.5));
        }
        EXPECT_EQ(steps, (std::set<long>{0, 1000, 2000}));
        // The highest layer first; by layers each layer is done before the next.
        EXPECT_EQ(order.front(), 2);
        if (sort == 1) {
            EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend()));
        }
    }
}

TEST(ConstantCuspPasses, ArcFittingTurnsRoundRunsIntoArcsThatStayOnThePasses) {
    // Half a cylinder of radius 20 along x: passes across it are round.
    const Surface cylinder([](double, double y) { return std::sqrt(400 - y * y); }, 0, -16, 20, 16, 60);
    const auto path = [&](bool arcs) {
        mwGeoLib geo = Make(cylinder, {1, 6, 2, 0, 90, 1});
        auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
        tm.SetArcFitFactorFlg(arcs);
        tm.SetArcFitFactor(0.5);
        // Arcs keep within the cut tolerance of the passes: 0.02 mm, above the
        // 0.005 mm that 1 mm chords leave from a radius of 23 mm.
        geo.GetMachParam().SetCutTolerance(0.02);
        return Calc2D::Calc(geo);
    };
    const auto lines = path(false), fitted = path(true);
    // The feed points of the passes without arcs, for the distance of the arcs to them.
    std::vector<P> plain;
    for (const auto& run : WorkingRuns(lines)) plain.insert(plain.end(), run.begin(), run.end());
    const auto nearest = [&](const P& q) {
        double best = 1e9;
        for (std::size_t i = 0; i + 1 < plain.size(); ++i) {
            const P a = plain[i], ab = plain[i + 1] - a;
            const double t = std::clamp((q - a).Dot(ab) / std::max(ab.Dot(ab), 1e-18), 0.0, 1.0);
            best = std::min(best, (a + ab * t - q).Length());
        }
        return best;
    };
    int arcs = 0;
    std::optional<P> at;
    for (const auto& sec : fitted.GetAllSections())
        for (const auto& fit : sec->GetFits()) {
            if (const auto* h = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get()); h && at) {
                ++arcs;
                const auto& helix = *h->GetHelix();
                EXPECT_LT(helix.GetArcSweep(), 2 * kPi);
                // Samples of the arc from where the tool is, about the axis.
                const P x = (*at - helix.GetCenter()) * (1.0 / helix.GetRadius());
                const P y = helix.GetAxis().Cross(x);
                for (int k = 0; k <= 16; ++k) {
                    const double a = helix.GetArcSweep() * k / 16;
                    const P q = helix.GetCenter() + (x * std::cos(a) + y * std::sin(a)) * helix.GetRadius();
                    EXPECT_LT(nearest(q), 0.02 + 1e-6);
                }
                const P end = helix.GetCenter() + (x * std::cos(helix.GetArcSweep()) + y * std::sin(helix.GetArcSweep())) * helix.GetRadius();
                EXPECT_LT((end - h->GetMoves().back()->GetPosition()).Length(), 1e-6);
            }
            if (!fit->GetMoves().empty()) at = fit->GetMoves().back()->GetPosition();
        }
    EXPECT_GE(arcs, 10);
    for (const auto& sec : lines.GetAllSections())
        for (const auto& fit : sec->GetFits()) EXPECT_FALSE(dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get()));
}

// A coarse cut tolerance with arcs on a coarsely faceted cylinder whose top
// ends in edges: each pattern's lines and arcs keep out of the facets
// (within half a micron), over the ridges between them and the edges alike.
TEST(ConstantCuspPasses, ACoarseToleranceAndArcsLeaveMaterialButNeverCutIntoTheSurface) {
    const Surface cylinder([](double, double y) { return std::sqrt(37.5 * 37.5 - y * y) - 40; }, 0, -35, 30, 35, 48);
    for (int pattern : {1, 4}) {
        SCOPED_TRACE(pattern);
        mwGeoLib geo = Make(cylinder, {pattern, 6, 1.5, 0, 90, 1});
        auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
        tm.SetArcFitFactorFlg(true);
        tm.SetArcFitFactor(0.5);
        geo.GetMachParam().SetCutTolerance(0.1);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo), true);
        int arcs = 0;
        for (const auto& stage : stages.stages) arcs += stage.kind == "Arc3D";
        EXPECT_GT(arcs, 10);
        CheckOptions o;
        o.tool = ToolShape::Ball(6);
        o.tolerance = 0.0005;
        o.sampleStep = 0.1;
        o.part = &cylinder.check;
        EXPECT_EQ(DescribeFaults(CheckPath(stages, o)), "");
    }
}

TEST(ConstantCuspPasses, RefusesWhatItCannotCompute) {
    const Surface s = TiltedPlane();
    const auto message = [&](std::function<void(mwGeoLib&)> change) {
        mwGeoLib geo = Make(s, {});
        change(geo);
        try {
            Calc2D::Calc(geo);
        } catch (const misc::mwException& e) {
            return e.GetErrorMessage();
        }
        return std::wstring();
    };
    EXPECT_EQ(message([](mwGeoLib& g) { g.GetMachParam().GetTpCalcMethodsParams().SetMethod(0); }),
              L"calculation method 0 is not available");
    EXPECT_EQ(message([](mwGeoLib& g) {
                  g.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetPattern(2);
              }),
              L"calculation method 1 with pattern 2 is not available");
    EXPECT_NE(message([](mwGeoLib& g) { g.GetMachParam().SetMaxStepoverDistance(0); }).find(L"stepover"), std::wstring::npos);
    EXPECT_NE(message([](mwGeoLib& g) {
                  g.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwLolMill(6, {}, 20, 60, {}, 4, 1)));
              }).find(L"flat, ball and bull-nose"),
              std::wstring::npos);
    EXPECT_NE(message([](mwGeoLib& g) { g.SetMachiningSurfaces(mwMeshArray()); }).find(L"no part meshes"), std::wstring::npos);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

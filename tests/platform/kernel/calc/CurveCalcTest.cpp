// Curve following (wireframe-based pattern 8) on a slope: a block whose top
// rises from 10 mm at x = 0 to 20 mm at x = 40. The tool follows the top's
// edges beside the part, rides over the slope where a curve runs through it,
// cuts the passes and layers asked in the order asked, keeps to the
// containment, and is judged by the path checker: no gouge of the part, tip
// on the curve (or resting on the part above it), side offset, layers, links.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "Fixtures2D.h"
#include "PathChecker.h"
#include "PathCheckerCurves.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwTools.h"

namespace KAVRI_UNIT_ID {

namespace {

using P = cadcam::mwTPoint3d<double>;
using namespace Kavri::Testing;

constexpr double kClearance = 40;

double SlopeTop(double x) { return 10 + 0.25 * std::clamp(x, 0.0, 40.0); }

// The slope as a closed mesh for the kernel and the checker.
struct Slope {
    cadcam::mwTMesh<double> mesh;
    Mesh check;
    Slope() {
        const P b[4] = {{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}};
        const P t[4] = {{0, 0, 10}, {40, 0, 20}, {40, 30, 20}, {0, 30, 10}};
        Quad(b[0], b[3], b[2], b[1]);
        Quad(t[0], t[1], t[2], t[3]);
        for (int i = 0; i < 4; ++i) Quad(b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i]);
    }
    void Quad(P a, P b, P c, P d) { Tri(a, b, c), Tri(a, c, d); }
    void Tri(P a, P b, P c) {
        mesh.AddTriangle(a, b, c);
        check.AddTriangle({a.x(), a.y(), a.z()}, {b.x(), b.y(), b.z()}, {c.x(), c.y(), c.z()});
    }
};

const Slope& TheSlope() {
    static const Slope slope;
    return slope;
}

mwCurve Through(const std::vector<P>& points) {
    mwCurve out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        mwCurve piece = mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{points[i], points[i + 1]});
        out = out.IsEmpty() ? piece : out + piece;
    }
    return out;
}

// The slope's rising edge at y = 0, and the top's outline counter-clockwise.
const std::vector<P> kEdge{{0, 0, 10}, {40, 0, 20}};
const std::vector<P> kTop{{0, 0, 10}, {40, 0, 20}, {40, 30, 20}, {0, 30, 10}, {0, 0, 10}};

struct Follow {
    int side = 1;  // right of the travel: off the part for the edge
    double remain = 0.5;
    int passes = 1, layers = 1;
    double spacing = 2, depthStep = 1.5;
    bool ball = false;
};

mwGeoLib Make(const Follow& s, const std::vector<P>& curve) {
    Calc2D::Inputs in;
    in.pattern = 8;
    in.cuttingSide = s.side;
    in.clearance = kClearance;
    in.tolerance = 0.01;
    mwGeoLib geo = Calc2D::Make(in, {Through(curve)});
    if (s.ball) geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwSphereMill(6, {}, 20, 60, {}, 1)));
    auto& mp = geo.GetMachParam();
    mp.SetStockRemain(s.remain);
    auto& mc = mp.GetMultiCutsRoughParams();
    mc.SetMultiCutsFlg(true), mc.SetNumberOfRoughCuts(s.passes), mc.SetRoughPassSpacing(s.spacing);
    auto& dc = mp.GetDepthCutsRoughParams();
    dc.SetDepthCutsFlg(true), dc.SetNumberOfRoughCuts(s.layers), dc.SetRoughPassSpacing(s.depthStep);
    mp.SetMultiPassesAndLayersFlg(true);
    mwMeshArray part;
    part.AddMesh(TheSlope().mesh);
    geo.SetCheckSurfArray1(part);
    return geo;
}

CheckCurve Curve(const std::vector<P>& points) {
    CheckCurve c;
    for (const P& p : points) c.points.push_back({p.x(), p.y(), p.z()});
    c.closed = points.size() > 2 && points.front() == points.back();
    if (c.closed) c.points.pop_back();
    return c;
}

CurveCheckOptions Rules(const Follow& s, const std::vector<P>& curve, std::optional<bool> left) {
    CurveCheckOptions o;
    o.curves = {Curve(curve)};
    o.offset = s.side == 2 ? 0.0 : 3 + s.remain;
    o.spacing = s.spacing;
    o.passes = s.passes;
    o.depthStep = s.depthStep;
    o.layers = s.layers;
    o.left = left;
    o.part = &TheSlope().check;
    o.tool = s.ball ? ToolShape::Ball(6) : ToolShape::Flat(6);
    o.partAllowance = s.remain;
    o.clearanceHeight = kClearance;
    o.tolerance = 0.02;
    return o;
}

// Gouges of the part and rapids, the common rules.
void ExpectNoGouge(const StageList& list, const Follow& s) {
    CheckOptions o;
    o.tool = s.ball ? ToolShape::Ball(6) : ToolShape::Flat(6);
    o.part = &TheSlope().check;
    o.partAllowance = s.remain;
    o.clearanceHeight = kClearance;
    o.tolerance = 0.02;
    const auto faults = CheckPath(list, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
}

// The first point of each working section: where the move before it ended.
std::vector<P3> CutStarts(const StageList& list) {
    std::vector<P3> out;
    P3 last;
    for (const auto& s : list.stages) {
        if (s.kind == "SectionBegin" && s.section == 4) out.push_back(last);
        if (s.kind == "Line3D" || s.kind == "MoveFrom3D") last = s.point;
    }
    return out;
}

// The height of the first move below the clearance plane that crosses x going +X.
std::optional<double> HeightAt(const StageList& list, double x) {
    P3 last;
    for (const auto& st : list.stages) {
        if (st.kind != "Line3D") continue;
        if (st.point.z < kClearance - 1 && last.z < kClearance - 1 && last.x < x && st.point.x >= x)
            return last.z + (st.point.z - last.z) * (x - last.x) / (st.point.x - last.x);
        last = st.point;
    }
    return std::nullopt;
}

// Links between passes rise by the rapid gap above their higher end, and
// higher over the part under them, while that stays below the clearance
// plane; without a gap they cross at the plane. Rapids keep off the part.
TEST(CurvePasses, LinksRiseByTheRapidGapOverThePart) {
    for (const double gap : {0.0, 3.0}) {
        SCOPED_TRACE(gap);
        const Follow s{1, 0.5, 2, 3};
        mwGeoLib geo = Make(s, kEdge);
        geo.GetMachParam().GetLinkParams().SetRetractPlaneIncremental(gap);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        ExpectNoGouge(list, s);
        int low = 0, across = 0;
        for (const PathMove& m : WalkMoves(list)) {
            const P3 p = m.source->point;
            if (!m.rapid || !m.placed || std::hypot(p.x - m.start.x, p.y - m.start.y) < 1e-6) continue;
            ++across;
            if (p.z < kClearance - 1e-9) ++low;
        }
        EXPECT_GT(across, 0);
        EXPECT_EQ(low > 0, gap > 0);
    }
}

// Two passes of three layers, pass by pass: the links between a pass's
// layers are small, the one to the next pass counts large past the link's gap.
TEST(CurvePasses, LinksRiseAsTheirActionsSayAndCountLargePastTheirGap) {
    struct Case {
        const char* what;
        int small, large;
        double gap;
        int atGap, atPlane;  // links across by the rapid gap and at the clearance plane
    };
    const Case cases[] = {
        {"all by the rapid gap", 5, 5, 0, 5, 0},
        {"the next pass's link to the clearance plane", 5, 2, 0, 4, 1},
        {"it counts small within the gap", 5, 2, 1000, 5, 0},
        {"the layers' links to the clearance plane", 11, 5, 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Follow s{1, 0.5, 2, 3};
        mwGeoLib geo = Make(s, kEdge);
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetRetractPlaneIncremental(3);
        mwInterlinkHandeler& slices = links.GetLinkBetweenSlices();
        slices.GetSmallMoveHandling().SetAction(c.small);
        slices.GetLargeMoveHandling().SetAction(c.large);
        mwPercentOrValueParameter gap(1, false);
        gap.SetValue(c.gap);
        slices.SetGapSize(gap);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        ExpectNoGouge(list, s);
        int atGap = 0, atPlane = 0;
        for (const PathMove& m : WalkMoves(list)) {
            const P3 p = m.source->point;
            if (!m.rapid || !m.placed || std::hypot(p.x - m.start.x, p.y - m.start.y) < 1e-6) continue;
            ++(p.z < kClearance - 1e-9 ? atGap : atPlane);
        }
        EXPECT_EQ(atGap, c.atGap);
        EXPECT_EQ(atPlane, c.atPlane);
    }
}

TEST(CurvePasses, FollowTheSlopesEdgeBesideThePart) {
    const Follow s;
    mwGeoLib geo = Make(s, kEdge);
    const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
    const auto result = CheckCurvePath(list, Rules(s, kEdge, false));
    EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
    EXPECT_EQ(result.passes, (std::set<int>{0}));
    EXPECT_EQ(result.layers, (std::set<int>{0}));
    EXPECT_EQ(result.ridden, 0);
    ExpectNoGouge(list, s);
}

// A contact point set across the tool axis follows the curve: its radial
// distance stands the tool off, its height up the tool takes the tip below.
TEST(CurvePasses, TheContactPointFollowsTheCurve) {
    const Follow s;
    const auto followed = [&](double radial, double axial) {
        mwGeoLib geo = Make(s, kEdge);
        geo.GetMachParam().GetToolAxisControlParams().GetContactPointAndOrientation().SetBasePointAndDirection(
            {radial, axial, 0}, {1, 0, 0});
        return Calc2D::Stages(Calc2D::Calc(geo));
    };
    // 1 mm out from the flutes and 2 mm up: the tool clear of the wall, its tip 2 mm below the edge.
    const StageList beside = followed(4, 2);
    const std::vector<P> below{{0, 0, 8}, {40, 0, 18}};
    CurveCheckOptions rules = Rules(s, below, false);
    rules.offset = 4 + s.remain;
    auto result = CheckCurvePath(beside, rules);
    EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
    EXPECT_EQ(result.ridden, 0);
    ExpectNoGouge(beside, s);
    // 1 mm off the axis: the tool overlaps the top and rides over it.
    const StageList over = followed(1, 0);
    rules = Rules(s, kEdge, false);
    rules.offset = 1 + s.remain;
    result = CheckCurvePath(over, rules);
    EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
    EXPECT_GT(result.ridden, 10);
    ExpectNoGouge(over, s);
}

TEST(CurvePasses, APathBelowThePartRidesOverTheSlope) {
    // On the curve, 10 mm below the slope's low end: the ball climbs over the top.
    Follow s;
    s.side = 2;
    s.ball = true;
    const std::vector<P> path{{-10, 15, 0}, {50, 15, 0}};
    mwGeoLib geo = Make(s, path);
    const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
    const auto result = CheckCurvePath(list, Rules(s, path, std::nullopt));
    EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
    EXPECT_GT(result.ridden, 10);
    ExpectNoGouge(list, s);
    // Over the middle of the slope the tip rests on it: the grown ball (radius
    // 3.5) lies on the plane, its centre 3.5 / cos(slope) above it, the tip 3 below that.
    const auto atMiddle = HeightAt(list, 20);
    ASSERT_TRUE(atMiddle);
    EXPECT_NEAR(*atMiddle, SlopeTop(20) + 3.5 / std::cos(std::atan(0.25)) - 3, 0.02);
}

TEST(CurvePasses, AFixtureOnTheWayIsPassedOverAtItsSafeDistance) {
    // A clamp 6 mm high across the edge's path, kept 2 mm off.
    const Follow s;
    mwGeoLib geo = Make(s, kEdge);
    Slope clamp;
    clamp.mesh = {}, clamp.check = {};
    const P lo(18, -12, 0), hi(24, -1, 20);
    const P c[8] = {{lo.x(), lo.y(), lo.z()}, {hi.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), lo.z()}, {lo.x(), hi.y(), lo.z()},
                    {lo.x(), lo.y(), hi.z()}, {hi.x(), lo.y(), hi.z()}, {hi.x(), hi.y(), hi.z()}, {lo.x(), hi.y(), hi.z()}};
    clamp.Quad(c[0], c[3], c[2], c[1]);
    clamp.Quad(c[4], c[5], c[6], c[7]);
    for (int i = 0; i < 4; ++i) clamp.Quad(c[i], c[(i + 1) % 4], c[(i + 1) % 4 + 4], c[i + 4]);
    mwMeshArray fixture;
    fixture.AddMesh(clamp.mesh);
    geo.SetCheckSurfArray2(fixture);
    geo.GetMachParam().GetCollisionControlOperations()[1].SetCheckSurfDistance1(2);
    const StageList list = Calc2D::Stages(Calc2D::Calc(geo));

    CheckOptions o;
    o.tool = ToolShape::Flat(6);
    o.part = &TheSlope().check;
    o.partAllowance = s.remain;
    o.fixture = &clamp.check;
    o.fixtureAllowance = 2;
    o.clearanceHeight = kClearance;
    o.tolerance = 0.02;
    const auto faults = CheckPath(list, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
    const auto over = HeightAt(list, 21);
    ASSERT_TRUE(over);
    EXPECT_NEAR(*over, 22, 0.02);
}

// A flat mill in a holder 15 mm in radius whose bottom stands 8 mm above the
// tip, run on a curve 10 mm in front of the slope: the mill never meets the
// part, the holder would. It keeps off the part by the allowance only while
// the part's operation checks the tool's parts above its flutes (collision
// control), not while it checks the cutting part alone (the gouge check).
TEST(CurvePasses, TheHolderKeepsOffThePartWhereTheOperationChecksIt) {
    Follow s;
    s.side = 2;
    const std::vector<P> path{{-10, -10, 0}, {50, -10, 0}};
    constexpr double kHolderRadius = 15, kHolderBottom = 8;
    const auto heightsFor = [&](bool body) {
        mwGeoLib geo = Make(s, path);
        cadcam::mw2dContour<double> c;
        const double b = kHolderBottom - 60;
        c.AddLine({0, b}, {kHolderRadius, b});
        c.AddLine({kHolderRadius, b}, {kHolderRadius, b + 30});
        c.AddLine({kHolderRadius, b + 30}, {0, b + 30});
        geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(
            new mwEndMill(6, cadcam::Holder(cadcam::mwRevolvedSolidDefinition<double>(c, 1)), 6, 60, {}, 1)));
        auto& op = geo.GetMachParam().GetCollisionControlOperations()[0];
        op.SetInUseFlg(true);
        op.SetToolPartFlgA(true);
        op.SetToolPartFlgB(body);
        op.SetHolderOrExtensionFlg(body);
        return Calc2D::Stages(Calc2D::Calc(geo));
    };
    const StageList gougeOnly = heightsFor(false), collision = heightsFor(true);
    // The mill alone stays on the curve.
    for (double x : {5.0, 20.0, 35.0}) EXPECT_NEAR(HeightAt(gougeOnly, x).value_or(-1), 0, 1e-6) << x;
    // The holder's edge reaches 5 mm over the part: its bottom stands above
    // the highest of the top within its radius (the slope rises to the
    // right), and no higher than that within its radius grown by the
    // allowance, plus the allowance.
    const auto highestWithin = [](double x, double radius) { return SlopeTop(x + std::sqrt(radius * radius - 100)); };
    for (double x : {5.0, 20.0, 30.0}) {
        const double bottom = HeightAt(collision, x).value_or(-1) + kHolderBottom;
        EXPECT_GT(bottom, highestWithin(x, kHolderRadius)) << x;
        EXPECT_LT(bottom, highestWithin(x, kHolderRadius + s.remain) + s.remain + 0.01) << x;
    }
}

TEST(CurvePasses, PassesAndLayersInTheOrderAsked) {
    struct Case {
        int passSort, depthSort;
        bool fromBottom;
        std::vector<int> layers;  // of the cut starts, in order
    };
    // Three passes (outermost first) by two layers of one curve.
    for (const Case& c : {Case{1, 1, false, {1, 1, 1, 0, 0, 0}}, Case{0, 1, false, {1, 0, 1, 0, 1, 0}},
                          Case{1, 0, true, {0, 0, 0, 1, 1, 1}}}) {
        Follow s;
        s.passes = 3;
        s.layers = 2;
        mwGeoLib geo = Make(s, kEdge);
        auto& mp = geo.GetMachParam();
        mp.GetMultiCutsRoughParams().SetSortType(c.passSort);
        mp.GetDepthCutsRoughParams().SetSortType(c.depthSort);
        mp.SetSortFromBottomFlg(c.fromBottom);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        const auto result = CheckCurvePath(list, Rules(s, kEdge, false));
        EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
        EXPECT_EQ(result.passes, (std::set<int>{0, 1, 2}));
        EXPECT_EQ(result.layers, (std::set<int>{0, 1}));
        ExpectNoGouge(list, s);
        std::vector<int> layers;
        std::vector<double> sides;
        for (const P3& p : CutStarts(list)) {
            layers.push_back(static_cast<int>(std::lround((p.z - SlopeTop(p.x)) / s.depthStep)));
            sides.push_back(-p.y);
        }
        EXPECT_EQ(layers, c.layers) << c.passSort << c.fromBottom;
        // The outermost pass first.
        ASSERT_GE(sides.size(), 2u);
        EXPECT_NEAR(sides.front(), 3.5 + 2 * s.spacing, 0.02);
    }
}

TEST(CurvePasses, AClosedCurveOutsideOrInside) {
    struct Case {
        int side;
        bool ball;
        bool left;  // of the counter-clockwise outline
    };
    for (const Case& c : {Case{4, false, false}, Case{3, true, true}}) {
        Follow s;
        s.side = c.side;
        s.ball = c.ball;
        s.remain = 0;
        mwGeoLib geo = Make(s, kTop);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        const auto result = CheckCurvePath(list, Rules(s, kTop, c.left));
        EXPECT_TRUE(result.faults.empty()) << c.side << "\n" << DescribeCurveFaults(result.faults);
        EXPECT_EQ(result.passes, (std::set<int>{0})) << c.side;
        ExpectNoGouge(list, s);
        // The loop starts beside the curve's start.
        const auto starts = CutStarts(list);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_LT(std::hypot(starts[0].x, starts[0].y), 3.01 * std::sqrt(2.0)) << c.side;
    }
}

// The working moves' points in order from where the cut starts.
std::vector<P> WorkingPoints(const cadcam::mwToolPath& path) {
    std::vector<P> out;
    P at;
    for (const auto& sec : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
        if (working && out.empty()) out.push_back(at);
        for (const auto& m : sec->GetAllMoves()) {
            at = m->GetPosition();
            if (working) out.push_back(at);
        }
    }
    return out;
}
double PathLength(const std::vector<P>& pts) {
    double l = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) l += (pts[i] - pts[i - 1]).Length();
    return l;
}

TEST(CurvePasses, AClosedPassStartsWhereAskedAndItsOverlapRecutsItsLength) {
    Follow s;
    s.side = 4;  // outside the top's outline
    s.remain = 0;
    const auto run = [&](int mode, std::vector<P> users, double overlap) {
        mwGeoLib geo = Make(s, kTop);
        auto& wf = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
        wf.SetTwoAxisPatternStartFromPosition(mode);
        wf.SetProfilePassOverlapLength(overlap);
        geo.SetStartPoints(users);
        const auto path = Calc2D::Calc(geo);
        const StageList list = Calc2D::Stages(path);
        const auto result = CheckCurvePath(list, Rules(s, kTop, false));
        EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
        ExpectNoGouge(list, s);
        return CutStarts(list).front();
    };
    // At the user's start point beside the right side; in the middle of a long side.
    const P3 user = run(2, {P(55, 15, 0)}, 0);
    EXPECT_NEAR(user.x, 43, 0.02);
    EXPECT_NEAR(user.y, 15, 0.02);
    const P3 middle = run(3, {}, 0);
    EXPECT_NEAR(middle.x, 20, 0.02);
    EXPECT_TRUE(std::abs(middle.y + 3) < 0.02 || std::abs(middle.y - 33) < 0.02) << middle.y;
    // With no mode given (as the three-axis curves come), beside the curve's
    // own start: a curve started in the middle of its lower side.
    {
        const std::vector<P> fromMiddle{{20, 0, 15}, {40, 0, 20}, {40, 30, 20}, {0, 30, 10}, {0, 0, 10}, {20, 0, 15}};
        mwGeoLib geo = Make(s, fromMiddle);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        const P3 own = CutStarts(list).front();
        EXPECT_NEAR(own.x, 20, 0.02);
        EXPECT_NEAR(own.y, -3, 0.02);
    }

    // The overlap adds its length along the path, over the loop's start again.
    const auto points = [&](double overlap) {
        mwGeoLib geo = Make(s, kTop);
        geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().SetProfilePassOverlapLength(overlap);
        return WorkingPoints(Calc2D::Calc(geo));
    };
    const auto plain = points(0), overlapped = points(12);
    EXPECT_NEAR(PathLength(overlapped) - PathLength(plain), 12, 0.01);
    // It ends on the loop's first stretch, 12 mm from the start along it.
    double along = 0;
    std::size_t i = 1;
    for (; i < plain.size() && along + (plain[i] - plain[i - 1]).Length() < 12; ++i) along += (plain[i] - plain[i - 1]).Length();
    ASSERT_LT(i, plain.size());
    const P a = plain[i - 1], b = plain[i];
    const P expected = a + (b - a) * ((12 - along) / (b - a).Length());
    EXPECT_LT((expected - overlapped.back()).Length(), 0.01);
}

TEST(CurvePasses, TheContainmentClipsThePassesAlongItsAxis) {
    struct Case {
        std::optional<int> axis;
        std::vector<P> box;
        double x0, x1;  // what is left of the pass along the edge
    };
    // Seen from above, a box over x 10 to 30; along X, a box of the YZ plane
    // over z 12 to 17, which the edge (z = 10 + x / 4) crosses at x 8 and 28.
    const Case cases[] = {
        {std::nullopt, {{10, -20, 0}, {30, -20, 0}, {30, 20, 0}, {10, 20, 0}, {10, -20, 0}}, 10, 30},
        {0, {{0, -20, 12}, {0, 20, 12}, {0, 20, 17}, {0, -20, 17}, {0, -20, 12}}, 8, 28},
    };
    for (const Case& c : cases) {
        Follow s;
        mwGeoLib geo = Make(s, kEdge);
        mwCurvArray box;
        box.AddCurve(Through(c.box));
        geo.Set2dContainmentCurves(box);
        if (c.axis) {
            geo.GetMachParam().SetContainmentProjectionFlg(true);
            geo.GetMachParam().GetContainmentProjectionAxis() = mwAxisDefinition(*c.axis, 1);
        }
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        EXPECT_TRUE(CheckCurvePath(list, Rules(s, kEdge, false)).faults.empty());
        bool working = false;
        double lo = 1e9, hi = -1e9;
        for (const P3& p : CutStarts(list)) lo = std::min(lo, p.x);
        for (const auto& st : list.stages) {
            if (st.kind == "SectionBegin") working = st.section == 4;
            if (st.kind == "SectionEnd") working = false;
            if (working && st.kind == "Line3D") lo = std::min(lo, st.point.x), hi = std::max(hi, st.point.x);
        }
        EXPECT_NEAR(lo, c.x0, 1e-6);
        EXPECT_NEAR(hi, c.x1, 1e-6);
    }
}

TEST(CurvePasses, LeadsWithAHeightRampIntoTheCutAtMostAtTheirAngle) {
    struct Case {
        const char* name;
        int type;      // kernel lead type: 20 a slant line, 4 a horizontal arc, 3 a vertical arc
        double angle;  // of the slant line, degrees
        double height;
        double rise;   // expected above the cut where the lead-in starts
        double slope;  // the steepest descent along the lead-in (rise over run)
    };
    const double tan10 = std::tan(10 * std::numbers::pi / 180);
    for (const Case& c : {Case{"slant line", 20, 10, 0, 8 * tan10, tan10}, Case{"arc with a height", 4, 0, 2, 2, 1.0},
                          Case{"vertical arc of the tool's radius", 3, 0, 0, 3, 1e9}}) {
        SCOPED_TRACE(c.name);
        const Follow s;
        mwGeoLib geo = Make(s, kEdge);
        for (mwLeadParams* lead : {&geo.GetMachParam().GetLinkParams().GetLeadInDefaultParams(),
                                   &geo.GetMachParam().GetLinkParams().GetLeadOutDefaultParams()}) {
            lead->SetType(c.type);
            lead->SetAngle(c.angle);
            lead->SetHeight(c.height);
            lead->SetUseWidthLength(true);
            lead->SetLength(8);
        }
        auto& links = geo.GetMachParam().GetLinkParams();
        links.GetFirstEntry().GetLeadInController().SetUseFlg(true);
        links.GetLastExit().GetLeadOutController().SetUseFlg(true);
        const auto path = Calc2D::Calc(geo);
        std::optional<P> at, leadStart, cutStart;
        double lowestApproach = 1e9, steepest = 0;
        for (const auto& sec : path.GetAllSections()) {
            const auto* link = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
            const int type = link ? link->GetSectionType() : -1;
            if (type == cadcam::mwTPLinkSection::LEAD_IN) leadStart = at;
            for (const auto& m : sec->GetAllMoves()) {
                const P p = m->GetPosition();
                if (type == cadcam::mwTPLinkSection::APPROACH) lowestApproach = std::min(lowestApproach, p.z());
                if (type == cadcam::mwTPLinkSection::LEAD_IN && at) {
                    const double run = std::hypot(p.x() - at->x(), p.y() - at->y());
                    if (run > 1e-6) steepest = std::max(steepest, (at->z() - p.z()) / run);
                }
                at = p;
            }
            if (type == cadcam::mwTPLinkSection::LEAD_IN) cutStart = at;
        }
        ASSERT_TRUE(leadStart && cutStart);
        EXPECT_NEAR(leadStart->z() - cutStart->z(), c.rise, 1e-6);
        EXPECT_LE(steepest, c.slope + 1e-6);
        // The tool comes down to the lead's start, not beside the curve to the cut.
        EXPECT_GE(lowestApproach, leadStart->z() - 1e-6);
        const StageList list = Calc2D::Stages(path);
        const auto result = CheckCurvePath(list, Rules(s, kEdge, false));
        EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
        ExpectNoGouge(list, s);
    }
}

// Each place takes the lead its link gives: the first entry its own line, a
// link between layers the default arc or none, the last exit none; every
// lead off the part.
TEST(CurvePasses, EachPlaceTakesTheLeadItsLinkGives) {
    struct Case {
        const char* name;
        bool betweenLayers;  // the link between slices uses the default lead-in
        int leadIns;         // lead-in sections in the path
        int arcLeads;        // of them arcs (the tool off the line of travel)
    };
    for (const Case& c : {Case{"first entry only", false, 1, 0}, Case{"between layers too", true, 2, 1}}) {
        SCOPED_TRACE(c.name);
        Follow s;
        s.layers = 2;
        mwGeoLib geo = Make(s, kEdge);
        auto& links = geo.GetMachParam().GetLinkParams();
        links.GetLeadInDefaultParams().SetType(4);  // a horizontal arc of the tool's diameter
        mwLeadController& first = links.GetFirstEntry().GetLeadInController();
        first.SetUseFlg(true), first.SetUseDefaultFlg(false);
        first.GetLeadParams().SetType(6);  // a tangential line of 5 mm
        first.GetLeadParams().SetUseWidthLength(true), first.GetLeadParams().SetLength(5);
        for (mwMoveHandling* h : {&links.GetLinkBetweenSlices().GetSmallMoveHandling(),
                                  &links.GetLinkBetweenSlices().GetLargeMoveHandling()})
            h->GetLeadInController().SetUseFlg(c.betweenLayers);
        const auto path = Calc2D::Calc(geo);
        int leadIns = 0, arcs = 0, leadOuts = 0;
        for (const auto& sec : path.GetAllSections()) {
            const auto* link = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
            if (link && link->GetSectionType() == cadcam::mwTPLinkSection::LEAD_OUT) ++leadOuts;
            if (!link || link->GetSectionType() != cadcam::mwTPLinkSection::LEAD_IN) continue;
            ++leadIns;
            // A line lead runs along the pass (parallel to the edge); an arc stands off it.
            const auto moves = sec->GetAllMoves();
            double off = 0;
            for (const auto& m : moves) off = std::max(off, std::abs(m->GetPosition().y() - moves.back()->GetPosition().y()));
            if (off > 1) ++arcs;
            else EXPECT_NEAR(sec->GetAllMoves().size(), 1u, 0) << "a line lead is one move";
        }
        EXPECT_EQ(leadIns, c.leadIns);
        EXPECT_EQ(arcs, c.arcLeads);
        EXPECT_EQ(leadOuts, 0) << "no lead-out is in use";
        const StageList list = Calc2D::Stages(path);
        EXPECT_TRUE(CheckCurvePath(list, Rules(s, kEdge, false)).faults.empty());
        ExpectNoGouge(list, s);
    }
}

TEST(CurvePasses, RefusesNoPassesLayersOrSteps) {
    const auto refused = [](auto change) {
        mwGeoLib geo = Make(Follow{}, kEdge);
        change(geo.GetMachParam());
        EXPECT_THROW(Calc2D::Calc(geo), misc::mwException);
    };
    refused([](mw5axParams& mp) { mp.GetMultiCutsRoughParams().SetNumberOfRoughCuts(0); });
    refused([](mw5axParams& mp) { mp.GetMultiCutsRoughParams().SetRoughPassSpacing(0); });
    refused([](mw5axParams& mp) { mp.GetDepthCutsRoughParams().SetNumberOfRoughCuts(0); });
    refused([](mw5axParams& mp) { mp.GetDepthCutsRoughParams().SetRoughPassSpacing(0); });
    mwGeoLib none = Make(Follow{}, kEdge);
    none.SetDriveCurves(mwCurvArray());
    EXPECT_THROW(Calc2D::Calc(none), misc::mwException);
}

TEST(CurvePasses, TheCheckerFindsAShiftedOrFloatingCut) {
    const Follow s;
    mwGeoLib geo = Make(s, kEdge);
    const StageList good = Calc2D::Stages(Calc2D::Calc(geo));
    const auto moved = [&](double dy, double dz) {
        StageList list = good;
        bool working = false;
        for (auto& st : list.stages) {
            if (st.kind == "SectionBegin") working = st.section == 4;
            if (st.kind == "SectionEnd") working = false;
            if (working && st.kind == "Line3D") st.point.y += dy, st.point.z += dz;
        }
        std::set<std::string> rules;
        for (const auto& f : CheckCurvePath(list, Rules(s, kEdge, false)).faults) rules.insert(f.rule);
        return rules;
    };
    EXPECT_TRUE(moved(0, 0).empty());
    EXPECT_TRUE(moved(-0.5, 0).count("side"));
    EXPECT_TRUE(moved(7, 0).count("side"));  // on the part's side
    EXPECT_TRUE(moved(0, 0.7).count("height"));
    EXPECT_TRUE(moved(0, -0.7).count("height"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

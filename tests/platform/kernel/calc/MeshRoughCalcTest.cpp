// Layered roughing of triangle meshes (calculation method 1): a block with a
// drafted cavity under a taller block of stock, roughed with flat, ball and
// bull-nosed mills by offsets, lines and trochoids, judged by the path
// checker: no gouge of the part within its allowance, centres inside the
// stock, levels no more than a depth step apart, rapids clear.

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "Fixtures2D.h"
#include "KernelFixtures.h"
#include "PathChecker.h"
#include "PathCheckerEngagement.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

namespace KAVRI_UNIT_ID {

namespace {

using P = cadcam::mwTPoint3d<double>;
using Kavri::Testing::P3;

struct Quads {
    cadcam::mwTMesh<double> mesh;
    Kavri::Testing::Mesh check;
    void Tri(P a, P b, P c) {
        mesh.AddTriangle(a, b, c);
        check.AddTriangle({a.x(), a.y(), a.z()}, {b.x(), b.y(), b.z()}, {c.x(), c.y(), c.z()});
    }
    void Quad(P a, P b, P c, P d) { Tri(a, b, c), Tri(a, c, d); }
};

// A 60 x 40 x 20 mm block whose cavity opens 30 x 20 at the top and narrows
// to 20 x 10 at its floor, 10 mm down.
Quads CavityBlock(double draft = 5) {
    Quads q;
    const double X = 60, Y = 40, Z = 20;
    const double ox0 = 15, ox1 = 45, oy0 = 10, oy1 = 30;  // opening
    const double fx0 = ox0 + draft, fx1 = ox1 - draft, fy0 = oy0 + draft, fy1 = oy1 - draft, fz = 10;  // floor
    q.Quad({0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0});
    q.Quad({0, 0, 0}, {X, 0, 0}, {X, 0, Z}, {0, 0, Z});
    q.Quad({X, 0, 0}, {X, Y, 0}, {X, Y, Z}, {X, 0, Z});
    q.Quad({X, Y, 0}, {0, Y, 0}, {0, Y, Z}, {X, Y, Z});
    q.Quad({0, Y, 0}, {0, 0, 0}, {0, 0, Z}, {0, Y, Z});
    // The top frame around the opening.
    q.Quad({0, 0, Z}, {X, 0, Z}, {ox1, oy0, Z}, {ox0, oy0, Z});
    q.Quad({X, 0, Z}, {X, Y, Z}, {ox1, oy1, Z}, {ox1, oy0, Z});
    q.Quad({X, Y, Z}, {0, Y, Z}, {ox0, oy1, Z}, {ox1, oy1, Z});
    q.Quad({0, Y, Z}, {0, 0, Z}, {ox0, oy0, Z}, {ox0, oy1, Z});
    // Drafted walls and the floor.
    q.Quad({ox0, oy0, Z}, {ox1, oy0, Z}, {fx1, fy0, fz}, {fx0, fy0, fz});
    q.Quad({ox1, oy0, Z}, {ox1, oy1, Z}, {fx1, fy1, fz}, {fx1, fy0, fz});
    q.Quad({ox1, oy1, Z}, {ox0, oy1, Z}, {fx0, fy1, fz}, {fx1, fy1, fz});
    q.Quad({ox0, oy1, Z}, {ox0, oy0, Z}, {fx0, fy0, fz}, {fx0, fy1, fz});
    q.Quad({fx0, fy0, fz}, {fx1, fy0, fz}, {fx1, fy1, fz}, {fx0, fy1, fz});
    return q;
}

struct Case {
    const char* name;
    Kavri::Testing::ToolShape tool;
    int pattern;
    int roughType;
    double allowance;
    // The options the case sets beyond these.
    std::function<void(mwGeoLib&)> options = nullptr;
};
// A table row goes by its name in the test's listing.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

mwTriangleMeshBasedTpCalcParams& Tm(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
}

// A final contour pass `spacing` wide, on past its start by `overlap`, after
// each level or (afterLast) after the last.
std::function<void(mwGeoLib&)> FinalContour(double spacing, double overlap, bool afterLast) {
    return [=](mwGeoLib& geo) {
        Tm(geo).SetFinalContourPassFlg(true);
        Tm(geo).SetSpacing(spacing);
        Tm(geo).SetProfilePassOverlapLength(overlap);
        Tm(geo).SetProfilePassMachiningOrder(afterLast ? 1 : 0);
    };
}

// The block's two halves apart as the 2D containment, cleared by levels or
// region by region.
std::function<void(mwGeoLib&)> TwoHalves(bool byRegion) {
    return [=](mwGeoLib& geo) {
        geo.GetMachParam().Set2dContainmentFlg(true);
        mwCurvArray halves;
        halves.AddCurve(Calc2D::Polygon({{-5, -5}, {25, -5}, {25, 45}, {-5, 45}}, 0));
        halves.AddCurve(Calc2D::Polygon({{35, -5}, {65, -5}, {65, 45}, {35, 45}}, 0));
        geo.Set2dContainmentCurves(halves);
        geo.GetMachParam().SetMachiningAreaMode(byRegion ? 1 : 0);
    };
}

mwGeoLib Make(const Case& c, const Quads& part, double top, double bottom, double step) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(1);
    auto& tm = mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    tm.SetPattern(c.pattern);
    tm.SetRoughType(c.roughType);
    tm.GetMachiningAreaHeightsParams().SetStartHeight(top);
    tm.GetMachiningAreaHeightsParams().SetEndHeight(bottom);
    tm.GetMachiningAreaHeightsParams().SetCurveHeight(bottom);
    tm.GetMachiningAreaRoughingParams().SetDepthStep(step);
    tm.GetTrochoidalPatternParams().SetRadius(c.tool.diameter / 2);
    tm.GetTrochoidalPatternParams().SetWidth(c.tool.diameter);
    mp.SetMaxStepoverDistance(c.pattern == 12 ? c.tool.diameter / 10 : 0.4 * c.tool.diameter);
    mp.SetCutTolerance(0.02);
    mp.SetStockRemain(c.allowance);
    Calc2D::SetFeedsAndPlanes(mp, 40);
    const double d = c.tool.diameter;
    cadcam::mwTool* tool = nullptr;
    switch (c.tool.kind) {
        case Kavri::Testing::ToolShape::Kind::Ball: tool = new mwSphereMill(d, {}, 20, 60, {}, 1); break;
        case Kavri::Testing::ToolShape::Kind::BullNose: tool = new mwBullMill(d, {}, 20, 60, {}, c.tool.cornerRadius, 1); break;
        default: tool = new mwEndMill(d, {}, 20, 60, {}, 1); break;
    }
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(tool));
    mwMeshArray meshes;
    meshes.AddMesh(part.mesh);
    geo.SetMachiningSurfaces(meshes);
    geo.SetStockDefinition(KernelTests::BoxMeshes({0, 0, 0}, {60, 40, 25}));
    if (c.options) c.options(geo);
    return geo;
}

class MeshRough : public ::testing::TestWithParam<Case> {};

TEST_P(MeshRough, StaysClearOfThePartInsideTheStockStepByStep) {
    const Case c = GetParam();
    const Quads part = CavityBlock();
    mwGeoLib geo = Make(c, part, 25, 10 + c.allowance, 3);
    std::vector<double> levels{10 + c.allowance};
    if (c.pattern == 12) geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetMachiningAreaHeightsParams().SetCurveHeight(14);
    const cadcam::mwToolPath path = Calc2D::Calc(geo);
    const auto stages = Calc2D::Stages(path);
    const auto feeds = Calc2D::FeedPoints(path);
    ASSERT_FALSE(feeds.empty());

    Kavri::Testing::CheckOptions o;
    o.tool = c.tool;
    o.tolerance = 0.02;
    o.part = &part.check;
    o.partAllowance = c.allowance - 0.02;
    o.clearanceHeight = 40;
    Kavri::Testing::Region stockRect;
    stockRect.polygons.push_back({{0, 0}, {60, 0}, {60, 40}, {0, 40}});
    o.region = stockRect;
    if (c.pattern != 12) {
        o.maxStepDown = 3;
        o.top = 25;
    }
    const auto faults = Kavri::Testing::CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << Kavri::Testing::DescribeFaults(faults);

    // The lowest cut reaches the end height (the cycloid its curve height).
    double lowest = 1e9;
    for (const auto& p : feeds) lowest = std::min(lowest, p.z());
    EXPECT_NEAR(lowest, c.pattern == 12 ? 14.0 : 10 + c.allowance, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, MeshRough,
    ::testing::Values(Case{"FlatOffsets", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0.5},
                      Case{"BallOffsets", Kavri::Testing::ToolShape::Ball(6), 0, 0, 0.3},
                      Case{"BullLines", Kavri::Testing::ToolShape::BullNose(8, 2), 0, 1, 0.5},
                      Case{"FlatAdaptive", Kavri::Testing::ToolShape::Flat(6), 0, 2, 0.5},
                      Case{"FlatCycloid", Kavri::Testing::ToolShape::Flat(6), 12, 0, 0.5},
                      Case{"FlatComplex", Kavri::Testing::ToolShape::Flat(6), 13, 0, 0.5},
                      Case{"BallComplexLines", Kavri::Testing::ToolShape::Ball(6), 14, 0, 0.3},
                      Case{"FlatSpiral", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0.5,
                           [](mwGeoLib& geo) { geo.GetMachParam().SetCurMachType(2); }},
                      Case{"FlatClosedOffsets", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0.5,
                           [](mwGeoLib& geo) { Tm(geo).SetClosedOffsetFlg(true); }},
                      Case{"BullFinalContour", Kavri::Testing::ToolShape::BullNose(8, 2), 0, 0, 0.5, FinalContour(1, 2, false)},
                      Case{"FlatLinesFinalContourAfterTheLastLevel", Kavri::Testing::ToolShape::Flat(6), 0, 1, 0.5,
                           FinalContour(2, 0, true)},
                      Case{"FlatByRegions", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0.5, TwoHalves(true)}),
    [](const auto& info) { return std::string(info.param.name); });

// The adaptive option holds its engagement as the two-axis clearing does:
// a cavity with upright walls, 30 x 20 mm and 10 mm deep, at two levels.
TEST(MeshRoughAdaptive, KeepsTheEngagementWithinTheStepover) {
    const Quads part = CavityBlock(0);
    const Case c{"", Kavri::Testing::ToolShape::Flat(6), 0, 2, 0};
    mwGeoLib geo = Make(c, part, 20, 10, 5);
    const auto stages = Calc2D::Stages(Calc2D::Calc(geo));
    Kavri::Testing::EngagementOptions e;
    e.material.polygons.push_back({{15, 10}, {45, 10}, {45, 30}, {15, 30}});
    e.toolRadius = 3;
    e.top = 20;
    e.tolerance = 0.02;
    e.sharpCorners = {{18, 13}, {42, 13}, {42, 27}, {18, 27}};
    e.cornerReach = 0.2 * e.toolRadius;
    const auto report = Kavri::Testing::MeasureEngagement(stages, e);
    ASSERT_EQ(report.levels.size(), 2u);
    // Cutting at the stepover, not beside the material.
    const double straight = Kavri::Testing::StraightCutAngleDeg(0.4 * 6, 3);
    EXPECT_GT(report.maxAngleDeg, 0.9 * straight);
    EXPECT_EQ(report.CountOver(1.1 * straight), 0)
        << "worst " << report.maxAngleDeg << " deg at (" << report.worstAt.x << ", " << report.worstAt.y << ")";
    EXPECT_LE(report.maxLinkAngleDeg, 5.0);
    EXPECT_EQ(report.plunges + report.rapids, 0);
}

// Links longer than the threshold (here every one) run as the large gaps
// along the cut say, as the two-axis clearing's do: up to the clearance
// plane, up by the rapid gap (under the plane), or as planned at the level
// for an action in the work plane. Between the first cut at the floor and
// the last, counted: moves at the clearance plane, and those above the floor.
TEST(MeshRoughAdaptive, LongLinksRunAsTheirActionSays) {
    const Quads part = CavityBlock(0);
    const Case c{"", Kavri::Testing::ToolShape::Flat(6), 0, 2, 0};
    struct Heights {
        int atClearance = 0, lifted = 0;
    };
    const auto heights = [&](int action) {
        mwGeoLib geo = Make(c, part, 20, 10, 10);
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetRetractPlaneIncremental(3);
        links.GetGapsAlongCut().GetLargeMoveHandling().SetAction(action);
        Tm(geo).SetAdaptiveRoughingLinkLengthThresholdFactor(0);
        const auto stages = Calc2D::Stages(Calc2D::Calc(geo));  // the moves point into it
        const auto moves = Kavri::Testing::WalkMoves(stages);
        std::size_t first = moves.size(), last = 0;
        for (std::size_t i = 0; i < moves.size(); ++i)
            if (!moves[i].rapid && moves[i].source->point.z <= 10 + 1e-6) first = std::min(first, i), last = i;
        Heights out;
        for (std::size_t i = first; i <= last && i < moves.size(); ++i) {
            const double z = moves[i].source->point.z;
            if (z >= 40 - 1e-6) ++out.atClearance;
            else if (z > 10 + 1e-6) ++out.lifted;
        }
        return out;
    };
    const Heights planned = heights(1), plane = heights(2), rapid = heights(5);
    EXPECT_EQ(planned.atClearance, 0);
    EXPECT_GT(plane.atClearance, 0);
    EXPECT_EQ(rapid.atClearance, 0);
    EXPECT_GT(rapid.lifted, planned.lifted);
}

// A 60 x 40 x 20 mm block with two upright cavities 20 x 24 mm and 10 mm
// deep, a wall 10 mm thick between them.
Quads TwoCavities() {
    Quads q;
    const double X = 60, Y = 40, Z = 20, fz = 10, y0 = 8, y1 = 32;
    const double xs[4] = {5, 25, 35, 55};
    q.Quad({0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0});
    q.Quad({0, 0, 0}, {X, 0, 0}, {X, 0, Z}, {0, 0, Z});
    q.Quad({X, 0, 0}, {X, Y, 0}, {X, Y, Z}, {X, 0, Z});
    q.Quad({X, Y, 0}, {0, Y, 0}, {0, Y, Z}, {X, Y, Z});
    q.Quad({0, Y, 0}, {0, 0, 0}, {0, 0, Z}, {0, Y, Z});
    // The top round the openings: along both long sides, then the three
    // pieces between and beside the openings.
    q.Quad({0, 0, Z}, {X, 0, Z}, {X, y0, Z}, {0, y0, Z});
    q.Quad({0, y1, Z}, {X, y1, Z}, {X, Y, Z}, {0, Y, Z});
    for (const auto& [a, b] : {std::pair{0.0, xs[0]}, {xs[1], xs[2]}, {xs[3], X}})
        q.Quad({a, y0, Z}, {b, y0, Z}, {b, y1, Z}, {a, y1, Z});
    for (int c = 0; c < 2; ++c) {
        const double a = xs[2 * c], b = xs[2 * c + 1];
        q.Quad({a, y0, Z}, {b, y0, Z}, {b, y0, fz}, {a, y0, fz});
        q.Quad({b, y0, Z}, {b, y1, Z}, {b, y1, fz}, {b, y0, fz});
        q.Quad({b, y1, Z}, {a, y1, Z}, {a, y1, fz}, {b, y1, fz});
        q.Quad({a, y1, Z}, {a, y0, Z}, {a, y0, fz}, {a, y1, fz});
        q.Quad({a, y0, fz}, {b, y0, fz}, {b, y1, fz}, {a, y1, fz});
    }
    return q;
}

// Two cavities a wall apart, cleared adaptively at two levels: the links from
// one to the other (to another part of a level, and down to the next level
// where it ends in the other) run as the links between passes and between
// slices say, each kind apart: at the feed over the wall, up by the rapid gap
// over the stock (under the clearance plane here), or up to the clearance
// plane. Each path keeps clear of the part.
TEST(MeshRoughAdaptive, LinksToAnotherPartAndTheNextLevelRunAsTheirActionsSay) {
    const Quads part = TwoCavities();
    const Case c{"", Kavri::Testing::ToolShape::Flat(6), 0, 2, 0};
    struct Crossings {
        int atClearance = 0, rapid = 0, feed = 0;
    };
    struct Row {
        const char* name;
        int levels, areas;
        bool plane, rapid, feed;
    };
    const Row rows[] = {
        {"both to the clearance plane", 2, 2, true, false, false},
        {"both up by the rapid gap", 5, 5, false, true, false},
        {"both at the feed", 1, 1, false, false, true},
        {"to another part up by the rapid gap, to the next level at the feed", 1, 5, false, true, true},
        {"to another part at the feed, to the next level to the clearance plane", 2, 1, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mwGeoLib geo = Make(c, part, 20, 10, 5);
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetRetractPlaneIncremental(3);
        links.GetLinkBetweenSlices().GetSmallMoveHandling().SetAction(row.levels);
        links.GetLinkBetweenPasses().GetSmallMoveHandling().SetAction(row.areas);
        const auto stages = Calc2D::Stages(Calc2D::Calc(geo));
        // The moves across the wall, by how they run.
        Crossings n;
        for (const Kavri::Testing::PathMove& m : Kavri::Testing::WalkMoves(stages)) {
            const P3 to = m.source->point;
            if (std::min(m.start.x, to.x) > 25 || std::max(m.start.x, to.x) < 35) continue;
            if (to.z >= 40 - 1e-6) ++n.atClearance;
            else if (m.rapid) ++n.rapid;
            else ++n.feed;
        }
        EXPECT_EQ(n.atClearance > 0, row.plane);
        EXPECT_EQ(n.rapid > 0, row.rapid);
        EXPECT_EQ(n.feed > 0, row.feed);
        Kavri::Testing::CheckOptions o;
        o.tool = c.tool;
        o.tolerance = 0.02;
        o.part = &part.check;
        o.partAllowance = -0.02;
        o.clearanceHeight = 40;
        const auto faults = Kavri::Testing::CheckPath(stages, o);
        EXPECT_TRUE(faults.empty()) << Kavri::Testing::DescribeFaults(faults);
    }
}

TEST(MeshRoughLevels, AreaOutsideTheStockGivesAnEmptyPathAndABadStepIsRefused) {
    const Quads part = CavityBlock();
    const Case c{"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0};
    // Every level above the stock: nothing to cut.
    mwGeoLib above = Make(c, part, 40, 30, 3);
    EXPECT_TRUE(Calc2D::FeedPoints(Calc2D::Calc(above)).empty());

    mwGeoLib bad = Make(c, part, 25, 10, 0);
    EXPECT_THROW(Calc2D::Calc(bad), misc::mwException);
}

// The cavity's floor alone roughed, the block round it the part's other
// faces: checked (collision operation 0), the levels below the top stay in
// the cavity's opening; unchecked, they clear the stock round it too.
TEST(MeshRoughLevels, TheCheckedPartsOtherFacesAreKeptOff) {
    Quads floor;
    floor.Quad({20, 15, 10}, {40, 15, 10}, {40, 25, 10}, {20, 25, 10});
    const Case c{"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0};
    for (const bool checked : {false, true}) {
        mwGeoLib geo = Make(c, floor, 25, 10, 3);
        mwMeshArray block;
        block.AddMesh(CavityBlock().mesh);
        geo.SetCheckSurfArray1(block);
        geo.GetMachParam().GetCollisionControlOperations()[0].SetInUseFlg(checked);
        size_t outside = 0;
        for (const P& p : Calc2D::FeedPoints(Calc2D::Calc(geo)))
            if (p.z() < 20 - 0.01 && (p.x() < 15 || p.x() > 45 || p.y() < 10 || p.y() > 30)) ++outside;
        if (checked) EXPECT_EQ(outside, 0u);
        else EXPECT_GT(outside, 0u);
    }
}

// Feed length per level (heights rounded to a micrometre).
std::map<double, double> FeedLengthByLevel(const cadcam::mwToolPath& path) {
    std::map<double, double> lengths;
    const auto feeds = Calc2D::FeedPoints(path);
    for (std::size_t i = 1; i < feeds.size(); ++i) {
        const P& a = feeds[i - 1];
        const P& b = feeds[i];
        if (std::fabs(a.z() - b.z()) > 1e-9) continue;
        const double d = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (d < 20) lengths[std::round(a.z() * 1000) / 1000] += d;  // longer jumps are links between passes
    }
    return lengths;
}

TEST(MeshRoughLevels, ComplexClearsOnShallowGroundAndFollowsSteepWallsBetween) {
    const Quads part = CavityBlock();
    const auto run = [&](int pattern) {
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), pattern, 0, 0.5}, part, 25, 10.5, 3);
        auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
        tm.SetShallowRegionAngleLimit(5.01);
        // Closed rings end where they start, so that the waterlines start
        // where the constant-Z ones do and their long sides count alike.
        tm.SetClosedOffsetFlg(true);
        return FeedLengthByLevel(Calc2D::Calc(geo));
    };
    const auto complex = run(13), waterlines = run(3);
    // The top frame and the cavity floor (plus the allowance) are shallow: cleared there.
    for (double shallow : {20.5, 10.5}) {
        ASSERT_TRUE(complex.count(shallow)) << shallow;
        EXPECT_GT(complex.at(shallow), waterlines.count(shallow) ? waterlines.at(shallow) + 1 : 1.0) << shallow;
    }
    // On the drafted walls between them the boundary alone is cut, as constant Z cuts it.
    int steep = 0;
    for (const auto& [z, length] : complex) {
        if (z >= 20.5 - 1e-6 || z <= 10.5 + 1e-6) continue;
        ++steep;
        ASSERT_TRUE(waterlines.count(z)) << z;
        EXPECT_NEAR(length, waterlines.at(z), 0.01 * waterlines.at(z)) << z;  // loops may start elsewhere
    }
    EXPECT_GT(steep, 0);
}

// The lowest feed of the working moves.
double LowestCuttingFeed(const cadcam::mwToolPath& path) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const auto& sec : path.GetAllSections()) {
        if (dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get())) continue;
        for (const auto& m : sec->GetAllMoves())
            if (!m->IsRapidMove()) lowest = std::min(lowest, m->GetFeedRate());
    }
    return lowest;
}

TEST(MeshRoughFeeds, TheAdaptiveFeedSlowsTheFirstCutIntoSolidStockByItsWidth) {
    // A 6 mm mill at a 2.4 mm stepover: offsets from the inside out first cut
    // a slot 6 mm wide (40 % of the feed), from the outside in 3 mm (80 %);
    // lines first cut at most the tool's width.
    struct Row {
        const char* what;
        int roughType;
        bool outsideIn, adaptive;
        double minPercent, lowest;
    } rows[] = {
        {"off", 0, false, false, 30, 1000},
        {"inside out", 0, false, true, 30, 400},
        {"inside out, higher minimum", 0, false, true, 60, 600},
        {"outside in", 0, true, true, 30, 800},
    };
    const Quads part = CavityBlock();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, row.roughType, 0}, part, 25, 15, 5);
        auto& mp = geo.GetMachParam();
        mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetReverseCuttingOrderFlg(row.outsideIn);
        mp.SetAdaptiveFeedRateFlg(row.adaptive);
        mp.SetMinFeedRateAsFeedRatePercentage(row.minPercent);
        EXPECT_DOUBLE_EQ(LowestCuttingFeed(Calc2D::Calc(geo)), row.lowest);
    }
    mwGeoLib lines = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 1, 0}, part, 25, 15, 5);
    lines.GetMachParam().SetAdaptiveFeedRateFlg(true);
    lines.GetMachParam().SetMinFeedRateAsFeedRatePercentage(10);
    const double lowest = LowestCuttingFeed(Calc2D::Calc(lines));
    EXPECT_GE(lowest, 400);
    EXPECT_LT(lowest, 1000);
}

// The turn of each closed cut at one level, in cutting order: +1 counter-
// clockwise, -1 clockwise seen from above.
std::vector<int> LoopTurnsAt(const cadcam::mwToolPath& path, double z) {
    std::vector<int> turns;
    std::optional<P> at;
    for (const auto& section : path.GetAllSections()) {
        // A cut starts where the link before it ends.
        std::vector<P> points;
        if (at) points.push_back(*at);
        for (const auto& fit : section->GetFits())
            for (const auto& move : fit->GetMoves()) points.push_back(move->GetPosition());
        if (!points.empty()) at = points.back();
        if (dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) continue;
        if (points.size() < 4 || std::abs(points.front().z() - z) > 1e-6 ||
            (points.front() - points.back()).Length() > 1e-6)
            continue;
        double twice = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            twice += points[i].x() * points[i + 1].y() - points[i + 1].x() * points[i].y();
        turns.push_back(twice > 0 ? 1 : -1);
    }
    return turns;
}

// Zig-zag offsets turn every other ring the other way round; one-way offsets
// keep the turn of the cut direction.
TEST(MeshRoughOffsets, ZigZagRingsTurnInTurn) {
    const Quads part = CavityBlock();
    for (bool zigzag : {false, true}) {
        SCOPED_TRACE(zigzag ? "zig-zag" : "one way");
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0}, part, 25, 22, 3);
        geo.GetMachParam().SetCurMachType(zigzag ? 1 : 0);
        geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetClosedOffsetFlg(true);
        // Above the part: the stock's rings round its middle.
        const std::vector<int> turns = LoopTurnsAt(Calc2D::Calc(geo), 22);
        ASSERT_GE(turns.size(), 3u);
        for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_EQ(turns[i], zigzag ? -turns[i - 1] : turns[i - 1]) << i;
    }
}

// The working sections' points in cutting order, each from where the tool
// stood when it began: where a cut starts.
std::vector<std::vector<P>> WorkingSections(const cadcam::mwToolPath& path) {
    std::vector<std::vector<P>> out;
    P at;
    for (const auto& section : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
        if (working) out.push_back({at});
        for (const auto& m : section->GetAllMoves()) {
            at = m->GetPosition();
            if (working) out.back().push_back(at);
        }
    }
    return out;
}

double Length(const std::vector<P>& points) {
    double l = 0;
    for (std::size_t i = 1; i < points.size(); ++i) l += (points[i] - points[i - 1]).Length();
    return l;
}

// Above the part, where the level's area is the stock's outline: open rings
// end just short of where they start (the sliver beside the gap within the
// tolerance), closed ones at it; the spiral joins them into fewer cuts.
TEST(MeshRoughOffsets, OpenRingsEndJustShortOfTheirStartClosedOnesAtItASpiralJoinsThem) {
    const Quads part = CavityBlock();
    const auto sectionsAt22 = [&](const std::function<void(mwGeoLib&)>& options) {
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0, options}, part, 25, 22, 3);
        std::vector<std::vector<P>> at22;
        for (auto& s : WorkingSections(Calc2D::Calc(geo)))
            if (s.size() > 3 && std::abs(s[1].z() - 22) < 1e-6 && std::abs(s.back().z() - 22) < 1e-6) at22.push_back(s);
        return at22;
    };
    const auto open = sectionsAt22(nullptr);
    const auto closed = sectionsAt22([](mwGeoLib& geo) { Tm(geo).SetClosedOffsetFlg(true); });
    const auto spiral = sectionsAt22([](mwGeoLib& geo) { geo.GetMachParam().SetCurMachType(2); });
    ASSERT_GE(closed.size(), 3u);
    ASSERT_EQ(open.size(), closed.size());
    for (std::size_t i = 0; i < closed.size(); ++i) {
        EXPECT_LT((closed[i].front() - closed[i].back()).Length(), 1e-6) << i;
        const double gap = (open[i].front() - open[i].back()).Length();
        EXPECT_GT(gap, 0.1) << i;
        // 2 sqrt(r^2 - (r - t/2)^2) for the 3 mm radius and the 0.02 mm tolerance.
        EXPECT_LT(gap, 0.7) << i;
    }
    EXPECT_LT(spiral.size(), closed.size());
}

// A final contour pass takes the last spacing round the level's area: the
// level's other cuts keep the spacing inside the stock's outline, the pass
// runs along the outline and on past its start by the overlap, after each
// level or after the last level, from the top down.
TEST(MeshRoughLevels, AFinalContourPassRoundsEachLevelAfterItOrAfterTheLast) {
    const Quads part = CavityBlock();
    const auto onOutline = [](const P& p) {
        return std::min({std::abs(p.x()), std::abs(p.x() - 60), std::abs(p.y()), std::abs(p.y() - 40)}) < 1e-6;
    };
    for (bool afterLast : {false, true}) {
        SCOPED_TRACE(afterLast ? "after the last level" : "after each level");
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0, FinalContour(1.5, 4, afterLast)}, part, 25, 19, 3);
        // Where the contour pass above the part comes among the sections, and
        // the first below the part.
        std::optional<std::size_t> contour;
        std::size_t firstBelow = SIZE_MAX, i = 0;
        for (const auto& s : WorkingSections(Calc2D::Calc(geo))) {
            ++i;
            const double z = s.back().z();
            if (z < 21.9) {
                firstBelow = std::min(firstBelow, i);
                continue;
            }
            // Above the part the stock's outline is the level's area.
            if (std::all_of(s.begin(), s.end(), onOutline)) {
                EXPECT_FALSE(contour);
                contour = i;
                EXPECT_NEAR(Length(s), 200 + 4, 0.05);
                continue;
            }
            for (const P& p : s) EXPECT_GE(std::min({p.x(), 60 - p.x(), p.y(), 40 - p.y()}), 1.5 - 1e-6);
        }
        ASSERT_TRUE(contour);
        ASSERT_NE(firstBelow, SIZE_MAX);
        EXPECT_EQ(*contour > firstBelow, afterLast);
    }
}

// The block's two halves as the containment: by regions each half is
// cleared down through its levels before the other, by levels the tool
// crosses from half to half on every level.
TEST(MeshRoughLevels, ByRegionsEachRegionGoesDownThroughItsLevelsFirst) {
    const Quads part = CavityBlock();
    for (bool byRegion : {false, true}) {
        SCOPED_TRACE(byRegion ? "by regions" : "by levels");
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0.5, TwoHalves(byRegion)}, part, 25, 10.5, 3);
        int crossings = 0;
        std::optional<bool> left;
        for (const auto& s : WorkingSections(Calc2D::Calc(geo))) {
            const bool here = s.back().x() < 30;
            if (left && *left != here) ++crossings;
            left = here;
        }
        if (byRegion)
            EXPECT_EQ(crossings, 1);
        else
            EXPECT_GT(crossings, 3);
    }
}

TEST(MeshRoughLevels, CountModeCutsEqualSteps) {
    const Quads part = CavityBlock();
    mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0}, part, 25, 10, 1);
    auto& roughing = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetMachiningAreaRoughingParams();
    roughing.SetDepthStepMode(1);
    roughing.SetNumberOfSlices4DepthStep(3);
    std::vector<double> zs;
    for (const auto& p : Calc2D::FeedPoints(Calc2D::Calc(geo))) zs.push_back(std::round(p.z() * 1000) / 1000);
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    for (double level : {10.0, 15.0, 20.0}) EXPECT_NE(std::find(zs.begin(), zs.end(), level), zs.end()) << level;
    EXPECT_GE(zs.front(), 10.0 - 1e-9);
}

// Layers by count down to an end height below the cavity's floor (the block
// fills the stock's outline there) share out the depth down to the floor, the
// lowest height with stock to clear: one layer clears the cavity at its floor.
TEST(MeshRoughLevels, CountModeSharesTheDepthDownToTheLowestStockToClear) {
    const Quads part = CavityBlock();
    for (const auto& [count, levels] : {std::pair{1, std::vector<double>{10}}, {3, {20, 15, 10}}}) {
        SCOPED_TRACE(count);
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0}, part, 25, 0, 1);
        auto& roughing =
            geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetMachiningAreaRoughingParams();
        roughing.SetDepthStepMode(1);
        roughing.SetNumberOfSlices4DepthStep(count);
        std::vector<double> zs;
        for (const auto& p : Calc2D::FeedPoints(Calc2D::Calc(geo))) zs.push_back(std::round(p.z() * 1000) / 1000);
        std::sort(zs.begin(), zs.end());
        zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
        for (double level : levels) EXPECT_NE(std::find(zs.begin(), zs.end(), level), zs.end()) << level;
        ASSERT_FALSE(zs.empty());
        EXPECT_NEAR(zs.front(), 10.0, 1e-9);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {

namespace {

// The part's collision operation as the conversion writes it with the
// collision control on: the parts of the tool that do not cut are checked.
void CheckTheToolsBody(mwGeoLib& geo) {
    mwCollCtrlOpParams& op = geo.GetMachParam().GetCollisionControlOperations()[0];
    op.SetInUseFlg(true);
    op.SetToolPartFlgB(true);
    op.SetShankFlg(true);
    op.SetHolderOrExtensionFlg(true);
}

}  // namespace

// A tower 20 x 20 mm, 80 mm tall, in a box of stock, roughed with a mill whose
// flutes reach 20 mm of its 100: down to 20 mm below the tower's top the
// levels clear up to its walls; lower down, with the tool's body checked, the
// tool keeps a clearance off them (the shank beside the wall above the
// flutes), all the way down, and without the check it cuts up to them there too.
TEST(MeshRoughLevels, BesideAWallTallerThanTheFlutesTheCheckedShankKeepsOffIt) {
    Quads tower;
    const double a = 20, b = 40, h = 80;
    tower.Quad({a, a, 0}, {b, a, 0}, {b, a, h}, {a, a, h});
    tower.Quad({b, a, 0}, {b, b, 0}, {b, b, h}, {b, a, h});
    tower.Quad({b, b, 0}, {a, b, 0}, {a, b, h}, {b, b, h});
    tower.Quad({a, b, 0}, {a, a, 0}, {a, a, h}, {a, b, h});
    tower.Quad({a, a, h}, {b, a, h}, {b, b, h}, {a, b, h});
    const Case c{"flat", Kavri::Testing::ToolShape::Flat(10), 0, 0, 0};
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "not checked");
        mwGeoLib geo = Make(c, tower, h, 10, 10);
        geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwEndMill(10, {}, 20, 100, {}, 1)));
        geo.SetStockDefinition(KernelTests::BoxMeshes({0, 0, 0}, {60, 60, h}));
        if (checked) CheckTheToolsBody(geo);
        std::map<double, double> nearest;  // level -> the nearest cut to the tower's walls
        for (const P& p : Calc2D::FeedPoints(Calc2D::Calc(geo))) {
            const double dx = std::max({a - p.x(), 0.0, p.x() - b}), dy = std::max({a - p.y(), 0.0, p.y() - b});
            const double z = std::round(p.z() * 1e3) / 1e3;
            if (std::abs(z / 10 - std::round(z / 10)) > 1e-6) continue;  // ramps between the levels
            const double d = std::hypot(dx, dy);
            nearest[z] = nearest.count(z) ? std::min(nearest[z], d) : d;
        }
        ASSERT_GE(nearest.size(), 6u);
        for (const auto& [z, d] : nearest) {
            SCOPED_TRACE(z);
            EXPECT_GE(d, 5 - 0.01);
            if (z < h && (z >= h - 20 || !checked)) {
                EXPECT_LT(d, 5.02);
            } else if (z < h - 20) {
                EXPECT_GE(d, 5.04);
            }
        }
    }
}

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {
namespace {

using Kavri::Testing::PathMove;

// The tool's parts above its flutes as this judge sees them: from a height
// above the tip up, a radius.
struct Above {
    double bottom, radius;
};

// Plays a path over stock kept as column tops on a 0.5 mm grid (the part's
// columns never lower than its top) and counts the places where a part of the
// tool that does not cut meets stock or part still standing: above the flutes
// within their radius (at a rapid, the flutes too), or within a radius of one
// of `above` over its bottom. The flutes take what they pass down to their tip.
class StockColumns {
public:
    StockColumns(double size, double stockTop, std::function<double(double, double)> partTop)
        : n_(static_cast<int>(size / kGrid)), top_(n_ * n_), part_(n_ * n_) {
        for (int i = 0; i < n_; ++i)
            for (int k = 0; k < n_; ++k) {
                part_[i * n_ + k] = partTop((i + 0.5) * kGrid, (k + 0.5) * kGrid);
                top_[i * n_ + k] = std::max(stockTop, part_[i * n_ + k]);
            }
    }

    int Play(const Kavri::Testing::StageList& stages, double radius, double flutes, const std::vector<Above>& above) {
        int faults = 0;
        for (const PathMove& m : Kavri::Testing::WalkMoves(stages)) {
            if (!m.placed) continue;
            for (const P3& p : Samples(m)) {
                faults += Meets(p, radius, m.rapid ? p.z : p.z + flutes);
                for (const Above& a : above) faults += Meets(p, a.radius, p.z + a.bottom);
                Cut(p, radius);
            }
        }
        return faults;
    }

private:
    static constexpr double kGrid = 0.5, kTolerance = 0.02;

    static std::vector<P3> Samples(const PathMove& m) {
        const auto& s = *m.source;
        std::vector<P3> out;
        if (m.Circular()) {
            const double a0 = std::atan2(m.start.y - s.center.y, m.start.x - s.center.x);
            double sweep = std::atan2(s.point.y - s.center.y, s.point.x - s.center.x) - a0;
            const bool ccw = s.normal.z > 0;
            if (ccw && sweep <= 1e-9) sweep += 2 * M_PI;
            if (!ccw && sweep >= -1e-9) sweep -= 2 * M_PI;
            sweep += (ccw ? 2 : -2) * M_PI * s.turns;
            const int n = std::max(2, static_cast<int>(std::fabs(sweep) * s.radius / 0.25));
            for (int i = 0; i <= n; ++i) {
                const double t = static_cast<double>(i) / n, a = a0 + sweep * t;
                out.push_back({s.center.x + s.radius * std::cos(a), s.center.y + s.radius * std::sin(a),
                               m.start.z + (s.point.z - m.start.z) * t});
            }
            return out;
        }
        const double len = std::hypot(s.point.x - m.start.x, s.point.y - m.start.y, s.point.z - m.start.z);
        const int n = std::max(1, static_cast<int>(len / 0.25));
        for (int i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            out.push_back({m.start.x + (s.point.x - m.start.x) * t, m.start.y + (s.point.y - m.start.y) * t,
                           m.start.z + (s.point.z - m.start.z) * t});
        }
        return out;
    }

    template <class F>
    void Within(const P3& p, double r, F f) {
        const int i0 = std::max(0, static_cast<int>((p.x - r) / kGrid)), i1 = std::min(n_ - 1, static_cast<int>((p.x + r) / kGrid));
        const int k0 = std::max(0, static_cast<int>((p.y - r) / kGrid)), k1 = std::min(n_ - 1, static_cast<int>((p.y + r) / kGrid));
        for (int i = i0; i <= i1; ++i)
            for (int k = k0; k <= k1; ++k)
                if (std::hypot((i + 0.5) * kGrid - p.x, (k + 0.5) * kGrid - p.y) <= r) f(i * n_ + k);
    }
    // Whether a column within r - tolerance of p stands above `height`.
    int Meets(const P3& p, double r, double height) {
        bool met = false;
        Within(p, r - kTolerance, [&](int c) { met = met || top_[c] > height + kTolerance; });
        return met ? 1 : 0;
    }
    void Cut(const P3& p, double r) {
        Within(p, r, [&](int c) { top_[c] = std::max(std::min(top_[c], p.z), part_[c]); });
    }

    int n_;
    std::vector<double> top_, part_;
};

// A holder of one radius whose bottom stands `height` above the tool's tip, as
// the tool's conversion places it (on the top of a tool `length` long).
cadcam::Holder HolderAt(double radius, double height, double length) {
    cadcam::mw2dContour<double> c;
    const double b = height - length, t = b + 30;
    c.AddLine({0, b}, {radius, b});
    c.AddLine({radius, b}, {radius, t});
    c.AddLine({radius, t}, {0, t});
    return cadcam::Holder(cadcam::mwRevolvedSolidDefinition<double>(c, 1));
}

}  // namespace

// A tower 20 x 20 mm, 80 mm tall, in a box of stock, roughed with a mill whose
// flutes reach 20 mm and whose holder, three times as wide, stands 35 mm above
// its tip, the tool's body checked. Judged by stock columns the path is played
// over: neither the shank nor the holder meets the part or the stock the
// levels above leave beside it (down there the holder keeps off the uncut
// stock too, so the rough leaves steps round the tower), and where nothing
// keeps it off the tool reaches the tower's walls. Unchecked, the holder is
// played into the tower.
TEST(MeshRoughLevels, BesideAWallTallerThanTheToolReachesTheCheckedHolderKeepsOffThePartAndTheStockLeft) {
    Quads tower;
    const double a = 20, b = 40, h = 80, flutes = 20, holderHeight = 35, holderRadius = 15;
    tower.Quad({a, a, 0}, {b, a, 0}, {b, a, h}, {a, a, h});
    tower.Quad({b, a, 0}, {b, b, 0}, {b, b, h}, {b, a, h});
    tower.Quad({b, b, 0}, {a, b, 0}, {a, b, h}, {b, b, h});
    tower.Quad({a, b, 0}, {a, a, 0}, {a, a, h}, {a, b, h});
    tower.Quad({a, a, h}, {b, a, h}, {b, b, h}, {a, b, h});
    const Case c{"flat", Kavri::Testing::ToolShape::Flat(10), 0, 0, 0};
    mwGeoLib geo = Make(c, tower, h, 0, 10);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(
        new mwEndMill(10, HolderAt(holderRadius, holderHeight, 60), flutes, 60, {}, 1)));
    geo.SetStockDefinition(KernelTests::BoxMeshes({0, 0, 0}, {60, 60, h}));
    const auto played = [&](const cadcam::mwToolPath& path) {
        StockColumns stock(60, h, [&](double x, double y) { return x >= a && x <= b && y >= a && y <= b ? h : -1e9; });
        return stock.Play(Calc2D::Stages(path), 5, flutes, {{flutes, 5}, {holderHeight, holderRadius}});
    };
    EXPECT_GT(played(Calc2D::Calc(geo)), 0);
    CheckTheToolsBody(geo);
    const cadcam::mwToolPath path = Calc2D::Calc(geo);
    EXPECT_EQ(played(path), 0);

    std::map<double, double> nearest;  // level -> the nearest cut to the tower's walls
    for (const P& p : Calc2D::FeedPoints(path)) {
        const double dx = std::max({a - p.x(), 0.0, p.x() - b}), dy = std::max({a - p.y(), 0.0, p.y() - b});
        const double z = std::round(p.z() * 1e3) / 1e3;
        if (std::abs(z / 10 - std::round(z / 10)) > 1e-6) continue;  // ramps between the levels
        const double d = std::hypot(dx, dy);
        nearest[z] = nearest.count(z) ? std::min(nearest[z], d) : d;
    }
    ASSERT_GE(nearest.size(), 7u);
    for (const auto& [z, d] : nearest) {
        SCOPED_TRACE(z);
        if (z >= h - flutes && z < h) {
            EXPECT_LT(d, 5.02);
        } else if (z >= h - holderHeight && z < h - flutes) {
            EXPECT_LT(d, 5.1);
        } else if (z < h - holderHeight) {
            EXPECT_GE(d, holderRadius);
        }
    }
}

// Each link of the offsets takes the way its move handling gives: to the
// next ring of a level along the cut's gaps, to the next level between
// slices, small or large by the link's gap size (none given: small). Ways in
// the work plane run at the feed through what the rings before cleared,
// cutting no wider than a stepover; the others leave by the rapid gap or the
// clearance plane. The cavity has upright walls, two levels deep.
TEST(MeshRoughLinks, EachLinkTakesTheWayOfItsMoveHandling) {
    struct LinkCase {
        const char* name;
        int alongSmall, alongLarge, slices;
        double alongGap;  // mm; 0 none
        int retracts;     // up to the clearance plane or by the rapid gap, the last exit's among them
        bool curved;      // a link of the level runs along a curve
    };
    const LinkCase cases[] = {
        {"direct in the plane", 0, 0, 0, 0, 1, false},
        {"tangent arcs", 10, 0, 0, 0, 1, true},
        {"tangent splines", 4, 0, 0, 0, 1, true},
        {"clearance area between rings", 2, 0, 0, 0, 0, false},
        {"rings farther than the gap are large", 0, 2, 0, 0.1, 0, false},
        {"rings within the gap are small", 0, 2, 0, 50, 1, false},
        {"levels over the clearance plane", 0, 0, 9, 0, 2, false},
    };
    const Quads part = CavityBlock(0);
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0}, part, 20, 10, 5);
        auto& links = geo.GetMachParam().GetLinkParams();
        links.GetGapsAlongCut().GetSmallMoveHandling().SetAction(c.alongSmall);
        links.GetGapsAlongCut().GetLargeMoveHandling().SetAction(c.alongLarge);
        links.GetLinkBetweenSlices().GetSmallMoveHandling().SetAction(c.slices);
        if (c.alongGap > 0) {
            mwPercentOrValueParameter gap(1, false);
            gap.SetValue(c.alongGap);
            links.GetGapsAlongCut().SetGapSize(gap);
        }
        const auto stages = Calc2D::Stages(Calc2D::Calc(geo));

        Kavri::Testing::CheckOptions o;
        o.tool = Kavri::Testing::ToolShape::Flat(6);
        o.tolerance = 0.02;
        o.part = &part.check;
        o.partAllowance = -0.02;  // the walls stand upright: the tool runs along them
        o.clearanceHeight = 40;
        o.maxStepDown = 5;
        o.top = 20;
        const auto faults = Kavri::Testing::CheckPath(stages, o);
        EXPECT_TRUE(faults.empty()) << Kavri::Testing::DescribeFaults(faults);
        Kavri::Testing::EngagementOptions e;
        e.material.polygons.push_back({{15, 10}, {45, 10}, {45, 30}, {15, 30}});
        e.toolRadius = 3;
        e.top = 20;
        e.tolerance = 0.02;
        e.sharpCorners = {{18, 13}, {42, 13}, {42, 27}, {18, 27}};
        e.cornerReach = 0.2 * e.toolRadius;
        const auto report = Kavri::Testing::MeasureEngagement(stages, e);
        // A link into the next ring meets its material a stepover deep across its front, no deeper.
        const double intoTheNextRing = 2 * std::acos(1 - 0.4 * 6 / 3) * 180 / M_PI;
        EXPECT_LE(report.maxLinkAngleDeg, 1.05 * intoTheNextRing);
        EXPECT_EQ(report.plunges + report.rapids, 0);

        int retracts = 0, rings = 0;
        bool curved = false;
        const auto moves = Kavri::Testing::WalkMoves(stages);
        for (const auto& st : stages.stages) {
            if (st.kind != "SectionBegin") continue;
            retracts += st.section == 6;
            rings += st.section == 4;
        }
        // The links that run at a level along more than a line.
        std::map<int, int> linkMoves;
        for (const auto& m : moves)
            if (m.section == 5 && !m.rapid &&
                std::abs(m.start.z - m.source->point.z) < 1e-9)
                ++linkMoves[m.run];
        for (const auto& [run, count] : linkMoves) curved = curved || count > 2;
        if (c.retracts > 0)
            EXPECT_EQ(retracts, c.retracts);
        else
            EXPECT_GE(retracts, rings - 1);
        EXPECT_EQ(curved, c.curved);
    }
}

// The path of a flat mill 6 mm across checked against the part (its walls
// upright, the tool running along them) below a clearance plane at 40 mm,
// and the moves from its first cut to its last.
std::vector<PathMove> CheckedMovesBetweenTheCuts(const Kavri::Testing::StageList& stages, const Kavri::Testing::Mesh& part) {
    Kavri::Testing::CheckOptions o;
    o.tool = Kavri::Testing::ToolShape::Flat(6);
    o.tolerance = 0.02;
    o.part = &part;
    o.partAllowance = -0.02;
    o.clearanceHeight = 40;
    const auto faults = Kavri::Testing::CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << Kavri::Testing::DescribeFaults(faults);
    const std::vector<PathMove> moves = Kavri::Testing::WalkMoves(stages);
    std::size_t first = moves.size(), last = 0;
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves[i].section == 4) first = std::min(first, i), last = i;
    if (first >= last) return {};
    return {moves.begin() + static_cast<std::ptrdiff_t>(first), moves.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Two towers in a box of stock 20 mm high, the taller standing 30 mm out of
// its floor: every link goes by the rapid gap. Where a link's straight way
// leaves the level's area (across a tower, to the next level or to the next
// ring) it rises over what stands beneath, the rapid gap above the stock's
// top or the tower's, and stays below the clearance plane; by the clearance
// area the links go up to it.
TEST(MeshRoughLinks, LinksByTheRapidGapAcrossThePartRiseOverIt) {
    Quads towers;
    for (const auto& [x0, h] : {std::pair{12.0, 30.0}, std::pair{36.0, 16.0}}) {
        const double x1 = x0 + 12, y0 = 14, y1 = 26;
        towers.Quad({x0, y0, 0}, {x1, y0, 0}, {x1, y0, h}, {x0, y0, h});
        towers.Quad({x1, y0, 0}, {x1, y1, 0}, {x1, y1, h}, {x1, y0, h});
        towers.Quad({x1, y1, 0}, {x0, y1, 0}, {x0, y1, h}, {x1, y1, h});
        towers.Quad({x0, y1, 0}, {x0, y0, 0}, {x0, y0, h}, {x0, y1, h});
        towers.Quad({x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h});
    }
    for (const int action : {5, 2}) {
        SCOPED_TRACE(action);
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0}, towers, 20, 4, 8);
        geo.SetStockDefinition(KernelTests::BoxMeshes({0, 0, 0}, {60, 40, 20}));
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetRetractPlaneIncremental(2);
        for (mwInterlinkHandeler* link : {&links.GetGapsAlongCut(), &links.GetLinkBetweenSlices(), &links.GetLinkBetweenPasses()}) {
            link->GetSmallMoveHandling().SetAction(action);
            link->GetLargeMoveHandling().SetAction(action);
        }
        const auto stages = Calc2D::Stages(Calc2D::Calc(geo));
        const std::vector<PathMove> between = CheckedMovesBetweenTheCuts(stages, towers.check);
        ASSERT_FALSE(between.empty());
        double highest = -1e9;
        for (const PathMove& m : between) highest = std::max(highest, m.source->point.z);
        if (action == 5) {
            EXPECT_GE(highest, 20 + 2 - 1e-6);  // over the stock's top at least once
            EXPECT_LE(highest, 30 + 2 + 1e-6);  // the taller tower's top and the rapid gap
        } else {
            EXPECT_NEAR(highest, 40, 1e-6);
        }
    }
}

// The cavity cleared in two regions apart (a containment of two strips):
// a link between them at the rapid gap crosses over the stock beside it,
// below the clearance plane; one by the clearance area goes up to it.
TEST(MeshRoughLinks, RegionsApartAreLinkedOverTheStockAtTheRapidGap) {
    const Quads part = CavityBlock(0);
    for (const int action : {5, 2}) {
        SCOPED_TRACE(action);
        mwGeoLib geo = Make({"", Kavri::Testing::ToolShape::Flat(6), 0, 0, 0}, part, 20, 10, 5);
        auto& mp = geo.GetMachParam();
        mp.Set2dContainmentFlg(true);
        mwCurvArray strips;
        for (const double x0 : {0.0, 32.0}) {
            const std::vector<P> corners{{x0, -5, 0}, {x0 + 28, -5, 0}, {x0 + 28, 45, 0}, {x0, 45, 0}, {x0, -5, 0}};
            mwCurve loop;
            for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
                mwCurve side = mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{corners[i], corners[i + 1]});
                loop = loop.IsEmpty() ? side : loop + side;
            }
            strips.AddCurve(loop);
        }
        geo.Set2dContainmentCurves(strips);
        mp.GetLinkParams().SetRetractPlaneIncremental(2);
        mp.GetLinkParams().GetLinkBetweenPasses().GetSmallMoveHandling().SetAction(action);
        const auto stages = Calc2D::Stages(Calc2D::Calc(geo));
        // The highest the tool goes between its first and its last cut.
        const std::vector<PathMove> between = CheckedMovesBetweenTheCuts(stages, part.check);
        ASSERT_FALSE(between.empty());
        double highest = -1e9, crossings = 0;
        for (const PathMove& m : between) {
            highest = std::max(highest, m.source->point.z);
            crossings += m.rapid && std::abs(m.start.x - m.source->point.x) > 5;
        }
        EXPECT_GE(crossings, 1);
        if (action == 5)
            EXPECT_NEAR(highest, 27, 1e-6);  // the stock's top and the rapid gap
        else
            EXPECT_NEAR(highest, 40, 1e-6);
    }
}

}  // namespace KAVRI_UNIT_ID

// The plunge pattern of the wireframe-based method: plunges along the drive
// curves at most the step apart, each down to the curve's level from the gap
// above the material there (the stock mesh less the plunges made before) and
// back, travel over the stock mesh or at the clearance plane, no moves
// without curves; and what the rough fill takes from plunge inputs.

#include "Fixtures2D.h"
#include "PathCheckerPlunge.h"
#include "PathCheckerStock.h"

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;
using Calc2D::P;

namespace {

mwGeoLib Plunges(const std::vector<mwCurve>& curves, double step, double depth) {
    Calc2D::Inputs in;
    in.toolDiameter = 10;
    in.top = 5, in.bottom = 5;
    in.clearance = 30;
    in.pattern = 0;
    mwGeoLib geo = Calc2D::Make(in, curves);
    geo.GetMachParam().SetStepAlongTrajectory(step);
    geo.GetMachParam().SetPlungeDepth(depth);
    return geo;
}

PlungeCheckOptions Expect(double step, double depth) {
    PlungeCheckOptions o;
    o.levels = {5};
    o.depthStep = depth;
    o.spacing = step;
    o.clearanceHeight = 30;
    return o;
}

}  // namespace

TEST(PlungeCalc, PlungesAlongTheCurvesAtMostTheStepApart) {
    // An open line of 10 mm and a square of 8 mm elsewhere: two passes.
    mwGeoLib geo = Plunges({Calc2D::Polyline({{0, 0}, {10, 0}}, 5), Calc2D::Polygon({{20, 0}, {28, 0}, {28, 8}, {20, 8}}, 5)},
                           3, 4);
    const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
    // Without a stock mesh the material reaches the plunge depth above the
    // curves: each plunge feeds from the approach gap (1 mm) above it.
    const PlungeCheckResult r = CheckPlungePath(stages, Expect(3, 4 + 1));
    EXPECT_TRUE(r.faults.empty()) << DescribePlungeFaults(r.faults);
    // 0, 2.5, 5, 7.5, 10 along the line; four sides of 8 mm in three steps each.
    EXPECT_EQ(r.plunges, 5 + 12);
    EXPECT_EQ(r.layers, std::vector<double>{5});
    // Everything moving downwards is a plunge at the plunge feed.
    for (const P& p : Calc2D::FeedPoints(Calc2D::Calc(geo))) EXPECT_GE(p.z(), 5 - 1e-9);
}

TEST(PlungeCalc, NoCurvesNoMovesAndBadStepsAreRefused) {
    mwGeoLib none = Plunges({}, 2, 4);
    EXPECT_TRUE(Calc2D::Stages(Calc2D::Calc(none)).stages.empty() ||
                CheckPlungePath(Calc2D::Stages(Calc2D::Calc(none)), Expect(2, 4)).plunges == 0);
    for (double step : {0.0, -1.0, std::nan("")}) {
        mwGeoLib geo = Plunges({Calc2D::Polyline({{0, 0}, {10, 0}}, 5)}, step, 4);
        try {
            Calc2D::Calc(geo);
            ADD_FAILURE() << "step " << step << " accepted";
        } catch (const misc::mwException& e) {
            EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::InvalidInput);
        }
    }
}

TEST(PlungeCalc, PlungesFeedFromTheMaterialThereAndTravelOverTheStock) {
    // A stock block whose top lies at 12, above the plunge depth's 9: alone,
    // and after a layer above plunged to 8 at the same places.
    const double x0 = -20, x1 = 30, y0 = -20, y1 = 20, z0 = 0, z1 = 12, gap = 1;  // the fixture's approach gap
    mwMeshArray stock;
    cadcam::mwTMesh<double> box;
    const P c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                    {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces) box.AddTriangle(c[f[0]], c[f[1]], c[f[2]]);
    stock.AddMesh(box);
    const std::vector<P> above = {{0, 0, 8}, {5, 0, 8}, {10, 0, 8}};

    for (const bool layerAbove : {false, true}) {
        SCOPED_TRACE(layerAbove ? "after the layer above" : "into the raw block");
        mwGeoLib geo = Plunges({Calc2D::Polyline({{0, 0}, {10, 0}}, 5)}, 5, 4);
        geo.SetStockDefinition(stock);
        if (layerAbove) geo.SetPlungedPoints(above);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        const PlungeCheckResult r = CheckPlungePath(stages, Expect(5, z1 - 5 + gap));
        EXPECT_TRUE(r.faults.empty()) << DescribePlungeFaults(r.faults);
        EXPECT_EQ(r.plunges, 3);

        // Against the block as it stands: no rapid into it, and each plunge
        // feeds from at most the gap above the material under the tool.
        StockWalkOptions w;
        w.tool = ToolShape::Flat(10);
        w.stock = {{{x0, y0, z0}, {x1, y1, z1}}};
        w.cell = 0.1;
        w.tolerance = 0.01;
        w.plungeGap = gap;
        StockWalk walk(w);
        if (layerAbove) {
            StageList earlier;
            for (const P& b : above)
                for (const char* kind : {"MoveFrom3D", "Line3D"}) {
                    CheckStage s;
                    s.kind = kind;
                    s.point = {b.x(), b.y(), std::string(kind) == "Line3D" ? b.z() : 30.0};
                    earlier.stages.push_back(s);
                }
            ASSERT_TRUE(walk.Walk(earlier).empty());
        }
        const auto faults = walk.Walk(stages);
        EXPECT_TRUE(faults.empty()) << DescribeStockFaults(faults);

        // Between plunges the tool stays above the stock, below the clearance plane.
        // (The travel is at rapid; a plunge's feed reaches the block's top on its way down.)
        double lowestTravel = 1e300;
        bool rapid = false;
        for (std::size_t i = 1; i + 1 < stages.stages.size(); ++i) {
            const CheckStage& s = stages.stages[i];
            if (s.kind == "Rapid" || s.kind == "Feedrate") rapid = s.kind == "Rapid";
            if (rapid && s.kind == "Line3D" && s.point.z > z1 - 1e-6) lowestTravel = std::min(lowestTravel, s.point.z);
        }
        EXPECT_GT(lowestTravel, z1);
        EXPECT_LT(lowestTravel, 30);
    }
}


TEST(PlungeCalc, LinksBetweenPlungesRunAsTheirActionsSay) {
    // The stock block of 12 mm after a layer above plunged to 8 all round
    // the line: each plunge starts 1 mm above that, the block's top stands at 12.
    const double x0 = -20, x1 = 30, y0 = -20, y1 = 20, z0 = 0, z1 = 12;
    mwMeshArray stock;
    cadcam::mwTMesh<double> box;
    const P c[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                    {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces) box.AddTriangle(c[f[0]], c[f[1]], c[f[2]]);
    stock.AddMesh(box);
    std::vector<P> above;
    for (double x = -5; x <= 20 + 1e-9; x += 2.5)
        for (double y = -5; y <= 5 + 1e-9; y += 2.5) above.emplace_back(x, y, 8);

    struct Case {
        const char* what;
        int small, large;
        double gap;      // the gaps' size: the 5 mm hops are small up to it
        double highest;  // the highest point between the first plunge and the last
        bool fromCurrentLayer = false;  // the rapid gap counts from the layer's own level
    };
    const Case cases[] = {
        {"straight over the stock mesh", 0, 2, 6, 13},
        {"across at the plunges' start over the material left", 1, 2, 6, 9},
        {"over the surface of the material left", 3, 2, 6, 9},
        {"up by the rapid gap", 5, 2, 6, 9 + 10},
        {"up by the rapid gap above the current layer", 5, 2, 6, 5 + 10, true},
        {"up to the clearance area", 2, 0, 6, 30},
        {"up to the clearance plane", 11, 0, 6, 30},
        {"large past the gap: to the clearance plane", 5, 2, 4, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        mwGeoLib geo = Plunges({Calc2D::Polyline({{0, 0}, {15, 0}}, 5)}, 5, 4);
        geo.SetStockDefinition(stock);
        geo.SetPlungedPoints(above);
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetRetractPlaneIncremental(10);
        links.SetFeedDistanceMode(k.fromCurrentLayer ? 1 : 0);
        mwInterlinkHandeler& along = links.GetGapsAlongCut();
        along.GetSmallMoveHandling().SetAction(k.small);
        along.GetLargeMoveHandling().SetAction(k.large);
        mwPercentOrValueParameter gap(1, false);
        gap.SetValue(k.gap);
        along.SetGapSize(gap);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        std::size_t first = stages.stages.size(), last = 0;
        for (std::size_t i = 0; i < stages.stages.size(); ++i)
            if (stages.stages[i].kind == "Line3D" && std::abs(stages.stages[i].point.z - 5) < 1e-6)
                first = std::min(first, i), last = i;
        double highest = -1e300;
        for (std::size_t i = first; i < last; ++i)
            if (stages.stages[i].kind == "Line3D") highest = std::max(highest, stages.stages[i].point.z);
        EXPECT_NEAR(highest, k.highest, 1e-6);

        // No rapid into the block as the plunges leave it.
        StockWalkOptions w;
        w.tool = ToolShape::Flat(10);
        w.stock = {{{x0, y0, z0}, {x1, y1, z1}}};
        w.cell = 0.1;
        w.tolerance = 0.01;
        w.plungeGap = 1;
        StockWalk walk(w);
        StageList earlier;
        for (const P& b : above)
            for (const char* kind : {"MoveFrom3D", "Line3D"}) {
                CheckStage s;
                s.kind = kind;
                s.point = {b.x(), b.y(), std::string(kind) == "Line3D" ? b.z() : 30.0};
                earlier.stages.push_back(s);
            }
        ASSERT_TRUE(walk.Walk(earlier).empty());
        const auto faults = walk.Walk(stages);
        EXPECT_TRUE(faults.empty()) << DescribeStockFaults(faults);
    }
}

}  // namespace KAVRI_UNIT_ID

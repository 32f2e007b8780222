// What the kernel refuses of the tools and arcs it is given, the empty parts
// of a tool, and the tessellation of trimmed surfaces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwToolBody.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace cadcam;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(KernelTools, EmptyHolderAndArborOfAUnit) {
    const mwHolderDefinition<double> holder(1);
    const mwArborDefinition<double> arbor(1);
    EXPECT_TRUE(holder.IsEmpty());
    EXPECT_TRUE(arbor.IsEmpty());
    const mwEndMill mill(10, holder, 20, 50, arbor, 1);
    EXPECT_TRUE(mill.GetHolder().IsEmpty());
}

// A revolved solid of one radius from height b to t.
mwRevolvedSolidDefinition<double> Cylinder(double radius, double b, double t) {
    mw2dContour<double> c;
    c.AddLine({0, b}, {radius, b});
    c.AddLine({radius, b}, {radius, t});
    c.AddLine({radius, t}, {0, t});
    return mwRevolvedSolidDefinition<double>(c, 1);
}

// Where the parts above a D10 mill's flutes stand and how far down it reaches
// before one wider than the flutes: the shank from the flutes' top, the arbor
// on the tool's top, the holder on the arbor's; a part no wider than one
// below it adds no band.
TEST(KernelTools, PartsAboveTheFlutesStandOneOnTheOther) {
    struct Row {
        const char* name;
        mwEndMill tool;
        std::vector<std::array<double, 3>> bands;  // bottom, top, radius
        double reach;
    };
    const Holder none(1);
    const Arbor bare(1);
    const std::vector<Row> rows = {
        {"shank to its top", mwEndMill(10, none, 20, 60, bare, 1), {{20, 60, 5}}, 60},
        {"flutes its whole length", mwEndMill(10, none, 60, 60, bare, 1), {}, 60},
        {"holder on the tool's top", mwEndMill(10, Holder(Cylinder(15, 0, 30)), 20, 60, bare, 1),
         {{20, 60, 5}, {60, 90, 15}}, 60},
        {"holder placed lower", mwEndMill(10, Holder(Cylinder(15, -25, 5)), 20, 60, bare, 1),
         {{20, 60, 5}, {35, 65, 15}}, 35},
        {"arbor under the holder", mwEndMill(10, Holder(Cylinder(20, 0, 10)), 20, 60, Arbor(Cylinder(8, 0, 40)), 1),
         {{20, 60, 5}, {60, 100, 8}, {100, 110, 20}}, 60},
        {"narrow holder", mwEndMill(10, Holder(Cylinder(4, 0, 30)), 20, 60, bare, 1), {{20, 60, 5}}, 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<kvmw::ToolBodyBand> bands = kvmw::NonCuttingBands(row.tool);
        ASSERT_EQ(bands.size(), row.bands.size());
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_NEAR(bands[i].bottom, row.bands[i][0], 1e-9);
            EXPECT_NEAR(bands[i].top, row.bands[i][1], 1e-9);
            EXPECT_NEAR(bands[i].radius, row.bands[i][2], 1e-9);
        }
        EXPECT_NEAR(kvmw::ReachBelowWiderParts(row.tool), row.reach, 1e-9);
    }
}

TEST(KernelTools, TypedToolsRefuseSizesTheyCannotBeBuiltFrom) {
    const mwHolderDefinition<double> h(1);
    const mwArborDefinition<double> a(1);
    const mwNonCuttingPartDefinition<double> neck(1);
    const mwShoulderDefinitionExtender e(8, 20, 0, 1);
    struct Case {
        const char* named;  // what the refusal names
        std::function<void()> make;
    };
    const Case cases[] = {
        {"mwEndMill: the diameter -1", [&] { mwEndMill(-1, h, 20, 50, a, 1); }},
        {"mwEndMill: the diameter 0", [&] { mwEndMill(0, h, 20, 50, a, 1); }},
        {"mwEndMill: the length 0", [&] { mwEndMill(10, h, 20, 0, a, 1); }},
        {"mwEndMill: the cutting length nan", [&] { mwEndMill(10, h, kNaN, 50, a, 1); }},
        {"mwEndMill: the cutting length inf", [&] { mwEndMill(10, h, 50, a, neck, 1); mwEndMill(10, h, kInf, a, neck, 1); }},
        {"mwBullMill: the corner radius -0.5", [&] { mwBullMill(10, h, 20, 50, a, -0.5, 1); }},
        {"mwSphereMill: the diameter -6", [&] { mwSphereMill(-6, h, 20, 50, a, 1); }},
        {"mwChamferMill: the largest diameter 0", [&] { mwChamferMill(0, h, 10, 50, a, 0, 45, 0, 0, 1); }},
        {"mwChamferMill: the angle nan", [&] { mwChamferMill(0, h, 10, 50, a, 0, kNaN, 16, 0, 1); }},
        {"mwSlotMill: the shoulder diameter -8",
         [&] { mwSlotMill(40, h, 70, a, 0.4, 0.6, 1, 6, mwShoulderDefinitionExtender(-8, 20, 0, 1), 1); }},
        {"mwLolMill: the neck diameter -5", [&] { mwLolMill(8, h, 7, 40, a, -5, 1); }},
        {"mwConvexTipMill: the tip height -1", [&] { mwConvexTipMill(10, h, 20, 45, a, 1, 30, -1, 1); }},
        {"mwDoveMill: the dove angle inf", [&] { mwDoveMill(20, h, 6, a, 0.3, kInf, 1, neck, 1); }},
        {"mwThreadMillSingleFormTool: the core diameter -7",
         [&] { mwThreadMillSingleFormTool(9, h, 15, 55, a, -7, 60, e, 1); }},
        {"mwDrill: the point angle nan", [&] { mwDrill(8, h, 40, 60, a, kNaN, 1); }},
        {"mwReamer: the diameter -8", [&] { mwReamer(-8, h, 20, 70, a, 1, 0.1); }},
        {"mwThreadTapTool: the pitch -1.25", [&] { mwThreadTapTool(8, h, 16, 60, a, 0, -1.25, 24, 1, 1); }},
        {"mwThreadTapTool: the core diameter -6.6",
         [&] { mwThreadTapTool(8, h, 16, 60, a, 0, 1.25, 24, 1, 1, -6.6, 1); }},
        {"mwContourTurningTool: the length -5", [&] { mwContourTurningTool(h, mw2dContour<double>(), -5, 0); }},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << "not refused: " << c.named;
        } catch (const misc::mwException& ex) {
            EXPECT_NE(std::string(ex.what()).find(c.named), std::string::npos) << ex.what();
        }
    }
    // A pointed chamfer mill (tip diameter 0) and zero corner radii are tools.
    EXPECT_NO_THROW(mwChamferMill(0, h, 10, 50, a, 0, 45, 16, 0, 1));
    EXPECT_NO_THROW(mwBullMill(10, h, 20, 50, a, 0, 1));
}

TEST(KernelTools, ArcRefusalNamesTheCentreDistances) {
    try {
        mw2dArc<double>({0, 0}, {1, 0}, {0, 2}, false);
        FAIL() << "no refusal";
    } catch (const misc::mwException& e) {
        EXPECT_NE(std::string(e.what()).find("Provided start/end points are in different distance from center"),
                  std::string::npos);
    }
}

// A flat 10 x 10 patch over the parameter square [0, 1] x [0, 1].
mwSurface FlatPatch(const std::vector<mwTrimLoop>& loops) {
    mw2dControlMatrix m(2, 2);
    m(0, 0) = {0, 0, 0, 1};
    m(0, 1) = {0, 10, 0, 1};
    m(1, 0) = {10, 0, 0, 1};
    m(1, 1) = {10, 10, 0, 1};
    mwUVKnotVectors k(4, 4);
    for (int i = 0; i < 4; ++i) {
        k.SetUKnot(i, i < 2 ? 0 : 1);
        k.SetVKnot(i, i < 2 ? 0 : 1);
    }
    return mwSurface(m, 1, 1, k, loops, true);
}

// A closed polyline loop in parameter space.
mwTrimLoop Polyline(const std::vector<std::pair<double, double>>& uv) {
    std::vector<mwUVControlPoint> points;
    std::vector<double> knots{0};
    for (size_t i = 0; i < uv.size(); ++i) {
        points.emplace_back(uv[i].first, uv[i].second);
        knots.push_back(static_cast<double>(i));
    }
    points.emplace_back(uv.front().first, uv.front().second);
    knots.push_back(static_cast<double>(uv.size()));
    knots.push_back(static_cast<double>(uv.size()));
    return mwTrimLoop(mwCurve(points, 1, knots));
}

// A circle in parameter space.
mwTrimLoop Circle(double u, double v, double r) {
    const mwCurve c = mwGeos2Nurbs::Convert(
        geoDef::mwTArcCircleFactory<double>::Create({u + r, v, 0}, {u + r, v, 0}, {u, v, 0}, {0, 0, 1}, r, 1));
    return mwTrimLoop(c);
}

double Area(const mwTMesh<double>& mesh) {
    double area = 0;
    for (const auto& t : mesh.GetTriangles()) {
        const auto& a = mesh.GetPoints()[t.points[0]];
        const auto& b = mesh.GetPoints()[t.points[1]];
        const auto& c = mesh.GetPoints()[t.points[2]];
        area += ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
    }
    return area;
}

TEST(KernelTessellator, TrimLoopsLeaveOutTheHoleAndWhatLiesOutside) {
    const double tolerance = 0.01;
    mwTessellator t;
    // The outer loop a smaller square, the hole a circle of radius 2.
    const mwSurface trimmed = FlatPatch({Polyline({{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}}), Circle(0.5, 0.5, 0.2)});
    const auto mesh = t.GetTessellationFromSurf(trimmed, tolerance);
    ASSERT_EQ(t.GetTessellationErrorCode(), 0);
    ASSERT_TRUE(mesh);
    EXPECT_NEAR(Area(*mesh), 64 - std::numbers::pi * 4, 0.05) << "counter-clockwise, holes left out";
    for (const auto& p : mesh->GetPoints()) {
        EXPECT_GE(p.x(), 1 - 1e-9);
        EXPECT_LE(p.y(), 9 + 1e-9);
        EXPECT_GE(std::hypot(p.x() - 5, p.y() - 5), 2 - tolerance);
    }
    for (const auto& tri : mesh->GetTriangles()) {
        double x = 0, y = 0;
        for (int i : tri.points) x += mesh->GetPoints()[i].x() / 3, y += mesh->GetPoints()[i].y() / 3;
        EXPECT_GE(std::hypot(x - 5, y - 5), 2 - tolerance);
    }
    // Reversed: the same triangles turned round.
    mwSurface reversed = trimmed;
    reversed.SetReversed(true);
    EXPECT_NEAR(Area(*t.GetTessellationFromSurf(reversed, tolerance)), -(64 - std::numbers::pi * 4), 0.05);

    // A hole smaller than any grid cell still leaves its opening.
    const auto small = t.GetTessellationFromSurf(FlatPatch({Polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Circle(0.33, 0.61, 0.01)}),
                                                 0.001);
    ASSERT_TRUE(small);
    EXPECT_NEAR(Area(*small), 100 - std::numbers::pi * 0.01, 1e-3);

    // Loops that leave nothing of the surface.
    EXPECT_FALSE(t.GetTessellationFromSurf(FlatPatch({Polyline({{2, 2}, {3, 2}, {3, 3}})}), tolerance));
    EXPECT_EQ(t.GetTessellationErrorCode(), 2);
    // Without loops the whole patch.
    EXPECT_NEAR(Area(*t.GetTessellationFromSurf(FlatPatch({}), tolerance)), 100, 1e-9);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

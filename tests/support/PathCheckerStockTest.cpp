// The stock walk on a small block: rapids into material that is still there
// are caught and rapids into what the path already cut are not, plunges that
// feed through the air before they reach the block are caught, and so are links fed above the
// material left, arcs cut along the arc, and what is left above a height is found.

#include "PathCheckerStock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

// A 20 x 20 x 10 block, a flat 4 mm tool.
StockWalkOptions Block(std::optional<double> plungeGap = std::nullopt) {
    StockWalkOptions o;
    o.tool = ToolShape::Flat(4);
    o.stock = {{{0, 0, 0}, {20, 20, 10}}};
    o.cell = 0.1;
    o.tolerance = 0.05;
    o.plungeGap = plungeGap;
    return o;
}

CheckStage Stage(const char* kind, P3 point = {}) {
    CheckStage s;
    s.kind = kind;
    s.point = point;
    return s;
}
CheckStage From(double x, double y, double z) { return Stage("MoveFrom3D", {x, y, z}); }
CheckStage Line(double x, double y, double z) { return Stage("Line3D", {x, y, z}); }
CheckStage Rapid() { return Stage("Rapid"); }
CheckStage Working() {
    CheckStage s = Stage("SectionBegin");
    s.section = 4;
    return s;
}
CheckStage Feed() {
    CheckStage s = Stage("Feedrate");
    s.feed = 300;
    return s;
}

TEST(StockWalk, RapidsAreJudgedAgainstTheStockLeftSoFar) {
    struct Case {
        const char* what;
        std::vector<CheckStage> stages;
        double depth;  // 0: no fault
    };
    const std::vector<Case> cases = {
        {"a rapid down into the raw block", {From(10, 10, 20), Rapid(), Line(10, 10, 5)}, 5},
        {"a rapid down the hole a plunge cut",
         {From(10, 10, 20), Rapid(), Line(10, 10, 11), Feed(), Line(10, 10, 5), Rapid(), Line(10, 10, 11),
          Line(10, 10, 5.5)},
         0},
        {"a rapid beside the hole, 1 mm into its wall",
         {From(10, 10, 20), Rapid(), Line(10, 10, 11), Feed(), Line(10, 10, 5), Rapid(), Line(10, 10, 11),
          Line(11, 10, 11), Line(11, 10, 6)},
         1},
        {"a rapid over the block", {From(-5, 10, 12), Rapid(), Line(25, 10, 12)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockWalk walk(Block());
        const auto faults = walk.Walk({c.stages});
        if (c.depth == 0) {
            EXPECT_TRUE(faults.empty()) << DescribeStockFaults(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << DescribeStockFaults(faults);
            EXPECT_EQ(faults[0].rule, "rapid");
            EXPECT_NEAR(faults[0].amount, c.depth, 0.2);
        }
    }
}

TEST(StockWalk, APlungeStartsAtMostTheGapAboveTheMaterial) {
    struct Case {
        double start, air;  // air 0: no fault
    };
    for (const Case c : {Case{11, 0}, Case{20, 10}}) {
        SCOPED_TRACE(c.start);
        StockWalk walk(Block(1.0));
        const auto faults =
            walk.Walk({{From(10, 10, 30), Rapid(), Line(10, 10, c.start), Working(), Feed(), Line(10, 10, 5)}});
        if (c.air == 0) {
            EXPECT_TRUE(faults.empty()) << DescribeStockFaults(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << DescribeStockFaults(faults);
            EXPECT_EQ(faults[0].rule, "air");
            EXPECT_NEAR(faults[0].amount, c.air, 1e-6);
        }
    }
}

CheckStage Section(int kind) {
    CheckStage s = Stage("SectionBegin");
    s.section = kind;
    return s;
}

// Links across the block after a slot 8 mm wide and 4 mm deep was cut along
// its middle: judged by the material under the tool, not by a level.
TEST(StockWalk, ALinkFedThroughTheAirIsFound) {
    struct Case {
        const char* what;
        std::vector<CheckStage> link;
        double air;  // 0: no fault
    };
    const std::vector<Case> cases = {
        {"fed at R", {Rapid(), Line(2, 10, 12), Section(5), Feed(), Line(18, 10, 12)}, 2},
        {"fed at R outside any section", {Rapid(), Line(2, 10, 12), Feed(), Line(18, 10, 12)}, 2},
        {"fed along the slot, below the block's top", {Rapid(), Line(10, -5, 8.5), Section(5), Feed(), Line(10, 25, 8.5)}, 2.5},
        {"at rapid", {Rapid(), Line(2, 10, 12), Section(5), Rapid(), Line(18, 10, 12)}, 0},
        {"fed within the gap", {Rapid(), Line(2, 10, 10.5), Section(5), Feed(), Line(18, 10, 10.5)}, 0},
        {"a cut at R", {Rapid(), Line(2, 10, 12), Working(), Feed(), Line(18, 10, 12)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockWalkOptions o = Block();
        o.linkGap = 1.0;
        StockWalk walk(o);
        std::vector<CheckStage> stages = {From(8, -5, 20),   Rapid(),           Line(8, -5, 6),    Working(),
                                          Feed(),            Line(8, 25, 6),    Line(10, 25, 6),   Line(10, -5, 6),
                                          Line(12, -5, 6),   Line(12, 25, 6),   Stage("SectionEnd"), Rapid(),
                                          Line(12, 25, 20)};
        stages.insert(stages.end(), c.link.begin(), c.link.end());
        const auto faults = walk.Walk({stages});
        if (c.air == 0) {
            EXPECT_TRUE(faults.empty()) << DescribeStockFaults(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << DescribeStockFaults(faults);
            EXPECT_EQ(faults[0].rule, "air link");
            EXPECT_NEAR(faults[0].amount, c.air, 1e-6);
        }
    }
}

TEST(StockWalk, ArcsCutAlongTheArcAndWhatIsLeftIsFound) {
    StockWalk walk(Block());
    CheckStage circle = Stage("Arc3D", {15, 10, 8});
    circle.center = {10, 10, 8};
    circle.radius = 5;
    // A full circle of radius 5 at 8 mm, then a line across the block at 8 mm.
    const auto faults = walk.Walk({{From(15, 10, 12), Feed(), Line(15, 10, 8), circle, Line(10, 10, 8)}});
    EXPECT_TRUE(faults.empty()) << DescribeStockFaults(faults);
    const double c = std::cos(std::numbers::pi / 4);
    // 1.8 mm outside the circle at 45 degrees: cut by the arc, not by its chords.
    EXPECT_NEAR(walk.TopAt(10 + 6.8 * c, 10 + 6.8 * c), 8, 0.01);
    EXPECT_NEAR(walk.TopAt(10 - 6.8 * c, 10 - 6.8 * c), 8, 0.01);
    EXPECT_NEAR(walk.TopAt(18, 18), 10, 0.01);

    Region ring{{{{10, 10}, {16.5, 10}, {16.5, 10.5}, {10, 10.5}}}};
    EXPECT_FALSE(walk.HighestAbove(ring, 8, 0.25)) << walk.HighestAbove(ring, 8, 0.25)->Describe();
    const auto left = walk.HighestAbove(Region{{{{0, 0}, {20, 0}, {20, 20}, {0, 20}}}}, 8, 0.25);
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->amount, 2, 0.01);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

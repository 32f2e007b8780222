// The path checker on hand-made paths over small boxes: each fault is found
// where it is, with its amount, and a path just clear of it passes.

#include "CheckStageBuilders.h"
#include "PathChecker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace Kavri::Testing {
namespace KAVRI_UNIT_ID {

namespace {

using namespace StageBuilders;

// Clear above, down at (x0, y0), a cut along X at height z to x1, up and away.
StageList CutAlongX(double x0, double x1, double y, double z) {
    return {{Stage("MoveFrom3D", {x0, y, 50}), Stage("Rapid"), Section(1), Stage("Line3D", {x0, y, z + 5}),
             Feed(500), Stage("Line3D", {x0, y, z}), Stage("SectionEnd"), Section(4), Stage("Line3D", {x1, y, z}),
             Stage("SectionEnd"), Section(6), Stage("Line3D", {x1, y, z + 5}), Stage("Rapid"),
             Stage("Line3D", {x1, y, 50}), Stage("SectionEnd")}};
}

constexpr int kCutStage = 8;  // the working line of CutAlongX

// A 100 x 100 block, its top at z = 20.
Mesh Block() {
    Mesh mesh;
    mesh.AddBox({0, 0, 0}, {100, 100, 20});
    return mesh;
}

TEST(PathChecker, FindsAGougeWithItsStageAndDepthAndPassesThePathJustAbove) {
    const Mesh part = Block();
    struct Case {
        ToolShape tool;
        double allowance;
        double z;          // the cut's height
        double expected;   // depth reported, 0 for none
    };
    const Case cases[] = {
        {ToolShape::Flat(10), 0.0, 19.5, 0.5},
        {ToolShape::Flat(10), 0.0, 20.0 + 0.01, 0.0},
        {ToolShape::Ball(10), 0.0, 19.0, 1.0},
        {ToolShape::BullNose(10, 2), 0.3, 20.1, 0.2},
        {ToolShape::Drill(8, 118), 0.0, 17.0, 3.0},
        {ToolShape::Flat(10), 0.5, 20.5 + 0.01, 0.0},
        // Shrunk: a flat's end and a drill's point rise by the allowance
        // (the point by it over the sine of its half angle).
        {ToolShape::Flat(10), -0.5, 19.0, 0.5},
        {ToolShape::Drill(8, 118), -0.2, 17.0, 3.0 - 0.2 / std::sin(59.0 * std::numbers::pi / 180.0)},
    };
    for (const Case& c : cases) {
        CheckOptions options;
        options.tool = c.tool;
        options.part = &part;
        options.partAllowance = c.allowance;
        const auto faults = CheckPath(CutAlongX(20, 80, 50, c.z), options);
        SCOPED_TRACE(DescribeFaults(faults));
        if (c.expected == 0.0) {
            EXPECT_TRUE(faults.empty());
            continue;
        }
        // The descent into the gouge (stage 5), the cut itself and, when the
        // retract feeds up through material, the retract.
        ASSERT_GE(faults.size(), 2u);
        EXPECT_EQ(faults[0].stage, 5);
        EXPECT_EQ(faults[1].kind, PathFault::Kind::Gouge);
        EXPECT_EQ(faults[1].stage, kCutStage);
        EXPECT_NEAR(faults[1].amount, c.expected, 1e-6);
        EXPECT_NEAR(faults[1].position.z, c.z, 1e-9);
    }
}

TEST(PathChecker, ABuriedToolAndASideGougeAreFound) {
    const Mesh part = Block();
    CheckOptions options;
    options.tool = ToolShape::Flat(10);
    options.part = &part;
    // Deep inside the block, far from every face but the top.
    auto buried = CheckPath({{Stage("MoveFrom3D", {50, 50, 5}), Feed(100), Stage("Line3D", {60, 50, 5})}}, options);
    ASSERT_EQ(buried.size(), 1u);
    EXPECT_NEAR(buried[0].amount, 15.0, 1e-6);
    // Beside the block's wall at x = 100: 1 mm into it sideways gouges the
    // whole wall height; 0.01 mm off it is clear.
    auto side = [&](double x) {
        return CheckPath({{Stage("MoveFrom3D", {x, 20, 10}), Feed(100), Stage("Line3D", {x, 80, 10})}}, options);
    };
    const auto into = side(104.0);
    ASSERT_EQ(into.size(), 1u);
    EXPECT_NEAR(into[0].amount, 10.0, 1e-6);
    EXPECT_TRUE(side(105.01).empty()) << DescribeFaults(side(105.01));
}

TEST(PathChecker, ANegativeAllowanceLetsADrillPassTheChordsOfItsHoleButNotAWiderOrOffCentreDrill) {
    // A Ø8 hole 15 deep, its wall faceted by chords at most `sag` inside it.
    constexpr int kSides = 64;
    constexpr double kRadius = 4.0;
    const double sag = kRadius * (1 - std::cos(std::numbers::pi / kSides));
    Mesh wall;
    auto at = [&](int i, double z) {
        const double a = 2 * std::numbers::pi * i / kSides;
        return P3{kRadius * std::cos(a), kRadius * std::sin(a), z};
    };
    for (int i = 0; i < kSides; ++i) {
        wall.AddTriangle(at(i, 0), at(i + 1, 0), at(i + 1, 15));
        wall.AddTriangle(at(i, 0), at(i + 1, 15), at(i, 15));
    }
    struct Case {
        double diameter, x, allowance;
        bool gouges;
    };
    const Case cases[] = {
        {8.0, 0.0, 0.0, true},          // the chords stand inside the drill's circle
        {8.0, 0.0, -2 * sag, false},    // the room the chords take
        {8.1, 0.0, -2 * sag, true},     // a wider drill
        {8.0, 0.1, -2 * sag, true},     // off the hole's axis
    };
    for (const Case& c : cases) {
        CheckOptions options;
        options.tool = ToolShape::Drill(c.diameter, 118);
        options.part = &wall;
        options.partAllowance = c.allowance;
        // Down through the hole at feed and back up at rapid.
        const StageList path{{Stage("MoveFrom3D", {c.x, 0, 20}), Feed(100), Stage("Line3D", {c.x, 0, -5}),
                              Stage("Rapid"), Stage("Line3D", {c.x, 0, 20})}};
        const auto faults = CheckPath(path, options);
        EXPECT_EQ(faults.size(), c.gouges ? 2u : 0u)
            << c.diameter << " at " << c.x << ", allowance " << c.allowance << "\n" << DescribeFaults(faults);
    }
}

TEST(PathChecker, AFixtureIsKeptClearByItsOwnAllowance) {
    Mesh jaw;
    jaw.AddBox({0, 0, 0}, {10, 100, 30});
    CheckOptions options;
    options.tool = ToolShape::Flat(10);
    options.fixture = &jaw;
    options.fixtureAllowance = 2.0;
    auto pass = [&](double x) {
        return CheckPath({{Stage("MoveFrom3D", {x, 10, 5}), Feed(100), Stage("Line3D", {x, 90, 5})}}, options);
    };
    EXPECT_TRUE(pass(17.01).empty());
    const auto faults = pass(16.0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, PathFault::Kind::Gouge);
    // The jaw's top edge 6 mm from the axis, met by the allowance's rounding.
    EXPECT_NEAR(faults[0].amount, 30.0 - 5.0 + std::sqrt(4.0 - 1.0), 1e-6);
}

TEST(PathChecker, RapidsGoAboveTheClearanceOrStayClearOfMaterial) {
    Mesh stock;
    stock.AddBox({0, 0, 0}, {100, 100, 25});
    CheckOptions options;
    options.tool = ToolShape::Flat(10);
    options.stock = &stock;
    options.clearanceHeight = 40.0;
    struct Case {
        double z;
        double x;
        size_t faults;
    };
    // Above the clearance; below it but clear of the stock; low and through it.
    for (const Case c : {Case{40, 50, 0}, Case{30, 50, 0}, Case{22, 50, 1}, Case{22, 130, 0}}) {
        const StageList path{{Stage("MoveFrom3D", {c.x, -20, c.z}), Stage("Rapid"), Stage("Line3D", {c.x, 120, c.z})}};
        const auto faults = CheckPath(path, options);
        ASSERT_EQ(faults.size(), c.faults) << c.z << " " << c.x << "\n" << DescribeFaults(faults);
        if (c.faults) {
            EXPECT_EQ(faults[0].kind, PathFault::Kind::LowRapid);
            EXPECT_EQ(faults[0].stage, 2);
            EXPECT_NEAR(faults[0].amount, 3.0, 1e-6);
        }
    }
}

TEST(PathChecker, ArcsAndHelicesAreFollowedCounterClockwiseAboutTheirNormal) {
    // A 10 x 10 block at (45..55, 60..70): a half circle of radius 20 about
    // (50, 50) passes it going counter-clockwise from (70, 50) to (30, 50),
    // not going the other way.
    Mesh part;
    part.AddBox({45, 60, 0}, {55, 75, 20});
    CheckOptions options;
    options.tool = ToolShape::Flat(4);
    options.part = &part;
    auto arc = [&](P3 normal, const char* kind, int turns) {
        CheckStage a = Stage(kind, {30, 50, 10});
        a.center = {50, 50, 10};
        a.normal = normal;
        a.radius = 20;
        a.turns = turns;
        return CheckPath({{Stage("MoveFrom3D", {70, 50, 10}), Feed(100), a}}, options);
    };
    EXPECT_EQ(arc({0, 0, 1}, "Arc3D", 0).size(), 1u);
    EXPECT_TRUE(arc({0, 0, -1}, "Arc3D", 0).empty());
    EXPECT_EQ(arc({0, 0, -1}, "Helix", 1).size(), 1u);
}

TEST(PathChecker, CutsOutsideTheRegionAreFlaggedButLeadsAndRetractsAreNot) {
    CheckOptions options;
    options.tool = ToolShape::Flat(6);
    options.region = Region{{{{0, 0}, {60, 0}, {60, 100}, {0, 100}}}};
    auto faults = CheckPath(CutAlongX(20, 80, 50, 10), options);
    ASSERT_EQ(faults.size(), 1u) << DescribeFaults(faults);
    EXPECT_EQ(faults[0].kind, PathFault::Kind::OutsideRegion);
    EXPECT_EQ(faults[0].stage, kCutStage);
    EXPECT_NEAR(faults[0].amount, 20.0, 1e-6);
    // The approach and the retract lie outside as well: not cuts.
    options.region = Region{{{{10, 0}, {90, 0}, {90, 100}, {10, 100}}}};
    EXPECT_TRUE(CheckPath(CutAlongX(20, 80, 50, 10), options).empty());
}

StageList Levels(std::initializer_list<double> heights, double y = 50) {
    StageList path{{Stage("MoveFrom3D", {10, y, 50}), Feed(300)}};
    for (double z : heights) {
        path.stages.push_back(Section(4));
        path.stages.push_back(Stage("Line3D", {10, y, z}));
        path.stages.push_back(Stage("Line3D", {90, y, z}));
        path.stages.push_back(Stage("SectionEnd"));
        path.stages.push_back(Stage("Line3D", {10, y, z + 2}));
    }
    return path;
}

TEST(PathChecker, AStepDownOverItsLimitIsFlaggedAtTheLowerLevel) {
    CheckOptions options;
    options.tool = ToolShape::Flat(10);
    options.maxStepDown = 2.0;
    options.top = 20.0;
    EXPECT_TRUE(CheckPath(Levels({18, 16, 14}), options).empty());
    const StageList path = Levels({18, 16, 13});
    const auto faults = CheckPath(path, options);
    ASSERT_EQ(faults.size(), 1u) << DescribeFaults(faults);
    EXPECT_EQ(faults[0].kind, PathFault::Kind::StepDown);
    EXPECT_EQ(faults[0].stage, 2 + 5 * 2 + 2);  // the first cut at 13
    EXPECT_NEAR(faults[0].amount, 1.0, 1e-9);
    // From the top: 20 to 17 is too much already.
    EXPECT_EQ(CheckPath(Levels({17, 15}), options).size(), 1u);
}

TEST(PathChecker, AStepoverOverItsLimitIsFlaggedAndUncoveredPointsOnRequest) {
    // Passes along X at one height, at the given Y positions, each reached
    // through an approach section.
    auto rows = [](std::initializer_list<double> ys) {
        StageList path{{Stage("MoveFrom3D", {10, 10, 50}), Feed(300)}};
        for (double y : ys) {
            path.stages.push_back(Section(1));
            path.stages.push_back(Stage("Line3D", {10, y, 5}));
            path.stages.push_back(Stage("SectionEnd"));
            path.stages.push_back(Section(4));
            path.stages.push_back(Stage("Line3D", {90, y, 5}));
            path.stages.push_back(Stage("SectionEnd"));
        }
        return path;
    };
    CheckOptions options;
    options.tool = ToolShape::Flat(10);
    options.maxStepover = 6.0;
    EXPECT_TRUE(CheckPath(rows({10, 16, 22}), options).empty());
    auto faults = CheckPath(rows({10, 16, 25}), options);
    ASSERT_EQ(faults.size(), 1u) << DescribeFaults(faults);
    EXPECT_EQ(faults[0].kind, PathFault::Kind::Stepover);
    EXPECT_NEAR(faults[0].amount, 3.0, 1e-9);

    // Coverage of the strip 10..90 x 5..30 by a tool of radius 5.
    CheckOptions coverage;
    coverage.tool = ToolShape::Flat(10);
    coverage.region = Region{{{{10, 5}, {90, 5}, {90, 30}, {10, 30}}}};
    coverage.coverageRadius = 5.0;
    EXPECT_TRUE(CheckPath(rows({10, 16, 22, 28}), coverage).empty());
    faults = CheckPath(rows({10, 28}), coverage);
    ASSERT_FALSE(faults.empty());
    for (const PathFault& f : faults) {
        EXPECT_EQ(f.kind, PathFault::Kind::Uncovered);
        EXPECT_GT(f.position.y, 15.0);
        EXPECT_LT(f.position.y, 23.0);
    }
}

TEST(PathChecker, ReadsTheStagesOfGeneratedJsonAndRefusesOtherText) {
    const std::string text = R"({"format": "kavricam-stages", "version": 1,
        "stages": [{"kind": "MoveFrom3D", "point": [0, 0, 50]},
                   {"kind": "Feedrate", "mode": 0, "feed": 500, "unit": "mm/min"},
                   {"kind": "SectionBegin", "section": 4},
                   {"kind": "Line3D", "point": [10, 0, 19]},
                   {"kind": "Arc3D", "end": [20, 0, 19], "center": [15, 0, 19], "normal": [0, 0, 1], "radius": 5},
                   {"kind": "SectionEnd"}]})";
    const StageList list = ParseStagesJson(text);
    ASSERT_EQ(list.stages.size(), 6u);
    EXPECT_EQ(list.stages[2].section, 4);
    EXPECT_EQ(list.stages[4].radius, 5.0);
    EXPECT_EQ(list.stages[4].point.x, 20.0);
    for (const char* bad : {"[]", "{\"format\": \"other\", \"stages\": []}",
                            R"({"format": "kavricam-stages", "stages": [{"kind": "Line3D", "point": [1, 2]}]})",
                            // a feed without its unit, and a feed per turn in per-minute mode
                            R"({"format": "kavricam-stages", "stages": [{"kind": "Feedrate", "mode": 0, "feed": 5}]})",
                            R"({"format": "kavricam-stages",
                                "stages": [{"kind": "Feedrate", "mode": 0, "value": 1.25, "unit": "mm/rev"}]})",
                            "{not json"}) {
        EXPECT_THROW(ParseStagesJson(bad), std::runtime_error) << bad;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing

// The two-axis rules of the path checker on small hand-made paths: a square
// pocket cleared by three climbing loops passes; each fault is found by its rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "PathChecker2D.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing;

struct PathMaker {
    StageList list;
    void Stage(const char* kind, P3 p = {}, int section = 0) {
        CheckStage s;
        s.kind = kind;
        s.point = p;
        s.section = section;
        list.stages.push_back(s);
    }
    void Rapid(P3 p) {
        Stage("Rapid");
        Stage(list.stages.size() == 1 ? "MoveFrom3D" : "Line3D", p);
    }
    // A square loop at distance d from the walls of the 20 mm pocket, at height z,
    // its corners rounded on arcs of radius q (counter-clockwise only).
    void Loop(double d, double z, bool counterClockwise, double q = 0) {
        std::vector<P3> corners;
        const double cx[4] = {d + q, 20 - d - q, 20 - d - q, d + q}, cy[4] = {d + q, d + q, 20 - d - q, 20 - d - q};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i <= (q > 0 ? 8 : 0); ++i) {
                const double a = (180.0 + 90.0 * c + 90.0 * i / 8) * std::numbers::pi / 180;
                corners.push_back({cx[c] + q * std::cos(a), cy[c] + q * std::sin(a), z});
            }
        if (!counterClockwise) std::reverse(corners.begin() + 1, corners.end());
        Rapid({corners[0].x, corners[0].y, 10});
        Stage("Feedrate");
        Stage("Line3D", corners[0]);
        Stage("SectionBegin", {}, 4);
        for (std::size_t i = 1; i <= corners.size(); ++i) Stage("Line3D", corners[i % corners.size()]);
        Stage("SectionEnd");
        Stage("Line3D", {corners[0].x, corners[0].y, 10});
    }
};

TwoAxisCheckOptions Rules() {
    TwoAxisCheckOptions o;
    o.area.polygons = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}};
    o.toolRadius = 2;
    o.tolerance = 0.01;
    o.top = 0;
    o.bottom = -2;
    o.maxStepDown = 2;
    o.clearanceHeight = 10;
    return o;
}

std::vector<std::string> RulesOf(const std::vector<TwoAxisFault>& faults) {
    std::vector<std::string> rules;
    for (const auto& f : faults)
        if (std::find(rules.begin(), rules.end(), f.rule) == rules.end()) rules.push_back(f.rule);
    return rules;
}

TEST(PathChecker2D, ClimbingLoopsClearingThePocketPass) {
    PathMaker m;
    for (double d : {8.5, 5.0, 2.0}) m.Loop(d, -2, true);
    const auto faults = CheckTwoAxisPath(m.list, Rules());
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults);
}

// The last loop, `band` farther off the walls than the tool reaches and its
// corners rounded on an arc of radius q, leaves sqrt(2) (band + q) - q in
// each corner of the pocket, on the edge of what the tool reaches there:
// within the tolerance (0.01 mm) and the slack of the checker's samples it
// passes, beyond it each corner is uncovered by that much. (The tool centre's
// corners at 18 lie on the sides of the checker's cells, a radius wide: a
// loop just inside them has its corners' far sides in cells two away.)
TEST(PathChecker2D, MaterialLeftInTheCornersBeyondTheToleranceIsUncovered) {
    const struct {
        double band, q, left;
    } cases[] = {
        {0, 0.05, 0},
        {0, 0.3, (std::sqrt(2.0) - 1) * 0.3},
        {0, 1.0, std::sqrt(2.0) - 1},
        {0.1, 0, 0.1 * std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "band " << c.band << ", arc " << c.q);
        PathMaker m;
        for (double d : {8.5, 5.0}) m.Loop(d, -2, true);
        m.Loop(2 + c.band, -2, true, c.q);
        const auto faults = CheckTwoAxisPath(m.list, Rules());
        // The most left in each corner of the pocket (by quadrant).
        double worst[2][2] = {};
        for (const auto& f : faults) {
            ASSERT_EQ(f.rule, "uncovered");
            double& w = worst[f.position.x > 10][f.position.y > 10];
            w = std::max(w, f.amount);
        }
        for (const auto& side : worst)
            for (const double w : side) EXPECT_NEAR(w, c.left, 0.01) << DescribeTwoAxisFaults(faults);
    }
}

// A pass that ends running into a wall, the wall a little to its left, does
// not run along it: no direction fault. One along it with the wall on its left is.
TEST(PathChecker2D, AWallStraightAheadIsOnNeitherSide) {
    for (const auto& [name, end, fault] : {std::tuple{"into the wall", P3{2, 10.01, -2}, false},
                                           std::tuple{"along the wall, the wall on the left", P3{2, 18, -2}, true}}) {
        SCOPED_TRACE(name);
        PathMaker m;
        for (double d : {8.5, 5.0, 2.0}) m.Loop(d, -2, true);
        m.Rapid({10, 10, 10});
        m.Stage("Feedrate");
        m.Stage("Line3D", {10, 10, -2});
        m.Stage("SectionBegin", {}, 4);
        m.Stage("Line3D", fault ? P3{2, 2, -2} : P3{2.1, 10, -2});
        m.Stage("Line3D", end);
        m.Stage("SectionEnd");
        const auto rules = RulesOf(CheckTwoAxisPath(m.list, Rules()));
        EXPECT_EQ(std::find(rules.begin(), rules.end(), "direction") != rules.end(), fault) << ::testing::PrintToString(rules);
    }
}

// A pocket open where its outline runs out of the stock: its walls stand
// within the stock only, and a tool whose disc stays out of the stock runs
// along none, however near the outline.
TEST(PathChecker2D, AnOpenPocketsWallsStandWithinTheStock) {
    struct Case {
        const char* name;
        std::vector<P2> stock;
        P3 from, to;
        bool fault;
    };
    const std::vector<P2> openRight{{-5, -5}, {17, -5}, {17, 25}, {-5, 25}}, openBelow{{-5, 19.96}, {25, 19.96}, {25, 25}, {-5, 25}};
    const Case cases[] = {
        {"conventional along a wall in the stock", openRight, {4, 18, -2}, {10, 18, -2}, true},
        {"along the outline beyond the stock's edge", openRight, {18, 16, -2}, {18, 4, -2}, false},
        {"beside a wall in the stock, the disc out of it", openBelow, {4, 17.96, -2}, {10, 17.96, -2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathMaker m;
        m.Rapid({c.from.x, c.from.y, 10});
        m.Stage("Feedrate");
        m.Stage("Line3D", c.from);
        m.Stage("SectionBegin", {}, 4);
        m.Stage("Line3D", c.to);
        m.Stage("SectionEnd");
        TwoAxisCheckOptions o = Rules();
        o.wallsWithin = Region{{c.stock}};
        const auto rules = RulesOf(CheckTwoAxisPath(m.list, o));
        EXPECT_EQ(std::find(rules.begin(), rules.end(), "direction") != rules.end(), c.fault) << ::testing::PrintToString(rules);
    }
}

TEST(PathChecker2D, EachFaultIsFoundByItsRule) {
    struct Case {
        const char* name;
        void (*make)(PathMaker&, TwoAxisCheckOptions&);
        const char* rule;
    };
    const Case cases[] = {
        {"a loop too near the wall", [](PathMaker& m, TwoAxisCheckOptions&) { m.Loop(1.5, -2, true); }, "outside"},
        {"conventional loops", [](PathMaker& m, TwoAxisCheckOptions&) { m.Loop(2, -2, false); }, "direction"},
        {"the middle left", [](PathMaker& m, TwoAxisCheckOptions&) { m.Loop(2, -2, true); }, "uncovered"},
        {"a rapid across below the clearance, through the material above the level",
         [](PathMaker& m, TwoAxisCheckOptions&) {
             m.Loop(2, -2, true);
             m.Rapid({2, 2, -1});
             m.Rapid({18, 18, -1});
         },
         "low link"},
        {"a rapid across below the clearance, over the pocket's wall",
         [](PathMaker& m, TwoAxisCheckOptions&) {
             m.Loop(2, -2, true);
             m.Rapid({2, 2, 5});
             m.Rapid({-5, 10, 5});
         },
         "low link"},
        {"no cut at the bottom", [](PathMaker& m, TwoAxisCheckOptions& o) { m.Loop(2, -2, true), o.bottom = -3; }, "bottom"},
        {"a step too deep", [](PathMaker& m, TwoAxisCheckOptions& o) { m.Loop(2, -2, true), o.maxStepDown = 1.5; }, "step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathMaker m;
        TwoAxisCheckOptions o = Rules();
        c.make(m, o);
        const auto rules = RulesOf(CheckTwoAxisPath(m.list, o));
        EXPECT_NE(std::find(rules.begin(), rules.end(), c.rule), rules.end()) << ::testing::PrintToString(rules);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The thread rules of the path checker on small hand-made paths: a correct
// thread passes, and each kind of fault is found where it is.
#include "CheckStageBuilders.h"
#include "PathCheckerHoles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing;
using namespace Kavri::Testing::StageBuilders;

// An internal right-hand thread at (10, 10) from z -12 up to 0, radius 1, pitch
// 1.5, counter-clockwise; in quarter turns, then a link at z 5.
StageList Thread() {
    StageList path;
    path.stages.push_back(Stage("MoveFrom3D", {10, 10, 5}));
    path.stages.push_back(Section(1));
    path.stages.push_back(Stage("Line3D", {10, 10, -12}));
    path.stages.push_back(Stage("SectionEnd"));
    path.stages.push_back(Section(2));
    path.stages.push_back(Stage("Line3D", {11, 10, -12}));
    path.stages.push_back(Stage("SectionEnd"));
    path.stages.push_back(Section(4));
    const int quarters = static_cast<int>(std::round(12 / 1.5 * 4));
    for (int k = 1; k <= quarters; ++k) {
        const double a = k * std::numbers::pi / 2, z = -12 + 12.0 * k / quarters;
        CheckStage h = Stage("Helix", {10 + std::cos(a), 10 + std::sin(a), z});
        h.center = {10, 10, z};
        h.radius = 1;
        path.stages.push_back(h);
    }
    path.stages.push_back(Stage("SectionEnd"));
    path.stages.push_back(Section(6));
    path.stages.push_back(Stage("Line3D", {10, 10, 0}));
    path.stages.push_back(Stage("Line3D", {10, 10, 5}));
    path.stages.push_back(Stage("SectionEnd"));
    path.stages.push_back(Section(5));
    path.stages.push_back(Stage("Line3D", {40, 10, 5}));
    path.stages.push_back(Stage("SectionEnd"));
    return path;
}

ThreadCheckOptions Options() {
    ThreadCheckOptions o;
    o.holes = {{{10, 10}, 0, -12}, {{40, 10}, 0, -12}};
    o.radii = {1};
    o.pitch = 1.5;
    o.threadDiameter = 8;
    o.threadDepth = 0.7;
    o.toolDiameter = 6;
    o.linkLevel = 5;
    return o;
}

int FirstHelix(const StageList& p) {
    for (int i = 0; i < static_cast<int>(p.stages.size()); ++i)
        if (p.stages[i].kind == "Helix") return i;
    return -1;
}

TEST(PathCheckerHoles, ACorrectThreadPassesInItsOwnFrameToo) {
    const ThreadCheckResult result = CheckThreadPath(Thread(), Options());
    EXPECT_TRUE(result.faults.empty()) << DescribeThreadFaults(result.faults);
    EXPECT_EQ(result.helices, 32);

    // The same path turned 90 degrees about X and moved: checked in that frame.
    StageList turned = Thread();
    auto map = [](P3 p) { return P3{p.x + 100, -p.z + 7, p.y}; };
    for (CheckStage& s : turned.stages) {
        s.point = map(s.point);
        s.center = map(s.center);
        s.normal = {0, -1, 0};
    }
    ThreadCheckOptions o = Options();
    o.frame.origin = {100, 7, 0};
    o.frame.zAxis = {0, -1, 0};
    o.frame.xAxis = {1, 0, 0};
    const ThreadCheckResult inFrame = CheckThreadPath(turned, o);
    EXPECT_TRUE(inFrame.faults.empty()) << DescribeThreadFaults(inFrame.faults);
}

TEST(PathCheckerHoles, FindsEachFault) {
    const std::vector<std::pair<std::string, std::function<void(StageList&, ThreadCheckOptions&)>>> cases = {
        {"axis", [](StageList& p, ThreadCheckOptions&) { p.stages[FirstHelix(p)].center.x += 1e-5; }},
        {"axis", [](StageList& p, ThreadCheckOptions&) { p.stages[FirstHelix(p)].normal = {0.01, 0, 1}; }},
        {"radius", [](StageList&, ThreadCheckOptions& o) { o.radii = {1.001}; }},
        {"pitch", [](StageList&, ThreadCheckOptions& o) { o.pitch = 1.25; }},
        {"direction", [](StageList&, ThreadCheckOptions& o) { o.counterClockwise = false; }},
        {"hand", [](StageList&, ThreadCheckOptions& o) { o.rightHand = false; }},
        {"past end", [](StageList&, ThreadCheckOptions& o) { o.holes[0].bottom = -11; }},
        {"past end", [](StageList& p, ThreadCheckOptions&) { p.stages[2].point.z = -13; }},
        {"low link", [](StageList&, ThreadCheckOptions& o) { o.linkLevel = 6; }},
        {"gouge", [](StageList& p, ThreadCheckOptions& o) {
             static Mesh block;
             block = Mesh();
             block.AddBox({20, 0, -20}, {30, 20, 0});
             o.part = &block;
             p.stages.back() = Stage("Line3D", {25, 10, -1});
             p.stages.push_back(Stage("SectionEnd"));
         }},
    };
    for (const auto& [rule, change] : cases) {
        StageList path = Thread();
        ThreadCheckOptions o = Options();
        change(path, o);
        const auto faults = CheckThreadPath(path, o).faults;
        bool found = false;
        for (const ThreadFault& f : faults) found = found || f.rule == rule;
        EXPECT_TRUE(found) << rule << ":\n" << DescribeThreadFaults(faults);
    }
}

}  // namespace

// The drilling rules on a two-hole path: holes at (10, 10) and (40, 10), tops
// at 0, R at 2, bottoms at -5; links at 4; rapid down to R, fed in the holes.
namespace {
StageList Drilled() {
    StageList path;
    const auto line = [&path](P3 p) { path.stages.push_back(Stage("Line3D", p)); };
    path.stages.push_back(Stage("MoveFrom3D", {10, 10, 20}));
    path.stages.push_back(Stage("Rapid"));
    path.stages.push_back(Section(1));
    line({10, 10, 2});
    path.stages.push_back(Stage("SectionEnd"));
    for (double x : {10.0, 40.0}) {
        if (x > 10) {
            path.stages.push_back(Section(5));
            line({40, 10, 4});
            path.stages.push_back(Stage("SectionEnd"));
            path.stages.push_back(Section(1));
            line({40, 10, 2});
            path.stages.push_back(Stage("SectionEnd"));
        }
        path.stages.push_back(Section(4));
        path.stages.push_back(Stage("Feedrate"));
        line({x, 10, -5});
        path.stages.push_back(Stage("Command"));
        line({x, 10, 2});
        path.stages.push_back(Stage("SectionEnd"));
        path.stages.push_back(Section(6));
        path.stages.push_back(Stage("Rapid"));
        line({x, 10, 4});
        path.stages.push_back(Stage("SectionEnd"));
    }
    return path;
}

DrillCheckOptions DrillOptions() {
    DrillCheckOptions o;
    o.holes = {{{10, 10}, -5, 2}, {{40, 10}, -5, 2}};
    o.linkLevel = 4;
    o.toolDiameter = 6;
    o.pauses = true;
    return o;
}

std::set<std::string> Rules(const DrillCheckResult& r) {
    std::set<std::string> rules;
    for (const auto& f : r.faults) rules.insert(f.rule);
    return rules;
}
}  // namespace

TEST(PathCheckerDrilling, ACorrectCyclePasses) {
    const DrillCheckResult r = CheckDrillingPath(Drilled(), DrillOptions());
    EXPECT_TRUE(r.faults.empty()) << DescribeThreadFaults(r.faults);
    EXPECT_EQ(r.holeSections, 2);
}

TEST(PathCheckerDrilling, EachFaultIsFound) {
    struct Case {
        const char* rule;
        std::function<void(StageList&, DrillCheckOptions&)> spoil;
    };
    const Case cases[] = {
        {"off axis", [](StageList& p, DrillCheckOptions&) { p.stages[9].point.x += 1e-5; }},
        {"bottom", [](StageList& p, DrillCheckOptions&) { p.stages[7].point.z = -4.99; }},
        {"order", [](StageList&, DrillCheckOptions& o) { std::swap(o.holes[0], o.holes[1]); }},
        {"missing hole", [](StageList&, DrillCheckOptions& o) { o.holes.push_back({{70, 10}, -5, 2}); }},
        {"below R", [](StageList& p, DrillCheckOptions&) { p.stages[3].point.z = 1; }},
        // Fed down to R, or along the link, where the machining says rapid.
        {"feed in air", [](StageList& p, DrillCheckOptions&) { p.stages[1].kind = "Feedrate"; }},
        {"feed in air", [](StageList& p, DrillCheckOptions&) { p.stages[12].kind = "Feedrate"; }},
        {"low link", [](StageList&, DrillCheckOptions& o) { o.linkLevel = 6; }},
        {"pause", [](StageList& p, DrillCheckOptions&) { p.stages.erase(p.stages.begin() + 8); }},
    };
    for (const Case& c : cases) {
        StageList path = Drilled();
        DrillCheckOptions o = DrillOptions();
        c.spoil(path, o);
        EXPECT_TRUE(Rules(CheckDrillingPath(path, o)).count(c.rule)) << c.rule;
    }
    // Fed down to R as the machining asks: no fault.
    StageList fed = Drilled();
    fed.stages[1].kind = "Feedrate";
    DrillCheckOptions feeds = DrillOptions();
    feeds.feedAboveR = true;
    EXPECT_TRUE(CheckDrillingPath(fed, feeds).faults.empty());
    // A block standing in the link's way.
    Mesh block;
    block.AddBox({20, 0, 0}, {30, 20, 8});
    DrillCheckOptions o = DrillOptions();
    o.part = &block;
    EXPECT_TRUE(Rules(CheckDrillingPath(Drilled(), o)).count("gouge"));
}

namespace {
// One hole at (10, 10), top 0, R 2, bottom -12, in one hole section: `z` the
// heights the tool goes to from R, rapid where `rapid` says.
StageList OneHole(const std::vector<double>& z, const std::vector<bool>& rapid = {}) {
    StageList path;
    path.stages.push_back(Stage("MoveFrom3D", {10, 10, 2}));
    path.stages.push_back(Section(4));
    for (size_t i = 0; i < z.size(); ++i) {
        const bool fast = i < rapid.size() && rapid[i];
        path.stages.push_back(Stage(fast ? "Rapid" : "Feedrate"));
        path.stages.push_back(Stage("Line3D", {10, 10, z[i]}));
    }
    path.stages.push_back(Stage("SectionEnd"));
    return path;
}

DrillCheckOptions OneHoleOptions() {
    DrillCheckOptions o;
    o.holes = {{{10, 10}, -12, 2, 0.0}};
    return o;
}

std::set<std::string> PeckFaults(const StageList& path, PeckRules rules) {
    DrillCheckOptions o = OneHoleOptions();
    o.pecks = rules;
    return Rules(CheckDrillingPath(path, o));
}

TEST(PathCheckerDrilling, PecksBackOffsAndFullRetracts) {
    const std::vector<bool> lifts = {false, true, false, true, false, true};
    // Chip breaking: pecks of 5 mm from the top, 1 mm back-offs.
    const StageList chips = OneHole({-5, -4, -10, -9, -12, 2}, lifts);
    EXPECT_TRUE(PeckFaults(chips, {5, 1, false}).empty());
    EXPECT_TRUE(PeckFaults(chips, {4, 1, false}).count("peck"));
    EXPECT_TRUE(PeckFaults(chips, {5, 0.5, false}).count("back-off"));
    // Full retract: out to R, back to 1 mm above the depth reached.
    const StageList full = OneHole({-5, 2, -4, -10, 2, -9, -12, 2}, {false, true, false, false, true, false, false, true});
    EXPECT_TRUE(PeckFaults(full, {5, 1, true}).empty());
    EXPECT_TRUE(PeckFaults(full, {5, 2, true}).count("full retract"));
    EXPECT_TRUE(PeckFaults(chips, {5, 1, true}).count("full retract"));
}

TEST(PathCheckerDrilling, RepeatsOfTheInOut) {
    DrillCheckOptions o = OneHoleOptions();
    o.repeats = 2;
    EXPECT_TRUE(Rules(CheckDrillingPath(OneHole({-12, 2, -12, 2}), o)).empty());
    EXPECT_TRUE(Rules(CheckDrillingPath(OneHole({-12, 2}), o)).count("repeat"));
}

TEST(PathCheckerDrilling, TapFeedDescentAndSpindleReversal) {
    // Down at 1.25 per turn, reversed at the bottom, out, set back.
    const auto tapped = [](double feed, int mode, bool reverse, bool restore) {
        StageList path;
        path.stages.push_back(Stage("MoveFrom3D", {10, 10, 2}));
        path.stages.push_back(Section(4));
        CheckStage f = Stage("Feedrate");
        f.feed = feed;
        f.mode = mode;
        path.stages.push_back(f);
        path.stages.push_back(Stage("Line3D", {10, 10, -12}));
        CheckStage ccw = Stage("SpindleSpeed");
        ccw.direction = 1;
        if (reverse) path.stages.push_back(ccw);
        path.stages.push_back(Stage("Line3D", {10, 10, 2}));
        if (restore) path.stages.push_back(Stage("SpindleSpeed"));
        path.stages.push_back(Stage("SectionEnd"));
        return path;
    };
    DrillCheckOptions o = OneHoleOptions();
    o.tap = TapRules{1.25, 0};
    EXPECT_TRUE(Rules(CheckDrillingPath(tapped(1.25, 1, true, true), o)).empty());
    EXPECT_TRUE(Rules(CheckDrillingPath(tapped(100, 1, true, true), o)).count("tap feed"));
    EXPECT_TRUE(Rules(CheckDrillingPath(tapped(1.25, 0, true, true), o)).count("tap feed"));
    EXPECT_TRUE(Rules(CheckDrillingPath(tapped(1.25, 1, false, true), o)).count("spindle reversal"));
    EXPECT_TRUE(Rules(CheckDrillingPath(tapped(1.25, 1, true, false), o)).count("spindle reversal"));
    // A rapid in the hole and a second descent.
    EXPECT_TRUE(Rules(CheckDrillingPath(OneHole({-12, 2}, {false, true}), o)).count("rapid in hole"));
    EXPECT_TRUE(Rules(CheckDrillingPath(OneHole({-6, -5, -12, 2}), o)).count("tap descent"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

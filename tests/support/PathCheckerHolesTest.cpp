// The thread rules of the path checker on small hand-made paths: a correct
// thread passes, and each kind of fault is found where it is.
#include "PathCheckerHoles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {
using namespace Kavri::Testing;

CheckStage Stage(const std::string& kind, P3 point = {}) {
    CheckStage s;
    s.kind = kind;
    s.point = point;
    return s;
}

CheckStage Section(int type) {
    CheckStage s = Stage("SectionBegin");
    s.section = type;
    return s;
}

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

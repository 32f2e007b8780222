// The plunge rules of the path checker on small hand-made paths: a sound
// two-layer path passes, and each fault is found where it is.

#include "PathCheckerPlunge.h"

#include <gtest/gtest.h>

#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

constexpr int kLink = 5, kWorking = 4;

CheckStage Stage(const char* kind) {
    CheckStage s;
    s.kind = kind;
    return s;
}

class PathBuilder {
public:
    PathBuilder& Start(P3 p) { return Add("MoveFrom3D", p); }
    PathBuilder& Section(int type) {
        if (open_) stages_.push_back(Stage("SectionEnd"));
        CheckStage s = Stage("SectionBegin");
        s.section = type;
        stages_.push_back(s);
        open_ = true;
        return *this;
    }
    PathBuilder& Line(P3 p) { return Add("Line3D", p); }
    // Over to (x, y) at height h, then a plunge from top to bottom and back up to h.
    PathBuilder& Plunge(double x, double y, double top, double bottom, double h) {
        Section(kLink).Line({x, y, h}).Line({x, y, top});
        Section(kWorking).Line({x, y, bottom});
        return Section(kLink).Line({x, y, top}).Line({x, y, h});
    }
    StageList Take() {
        if (open_) stages_.push_back(Stage("SectionEnd"));
        open_ = false;
        return {stages_};
    }

private:
    PathBuilder& Add(const char* kind, P3 p) {
        CheckStage s = Stage(kind);
        s.point = p;
        stages_.push_back(s);
        return *this;
    }
    std::vector<CheckStage> stages_;
    bool open_ = false;
};

PlungeCheckOptions Options() {
    PlungeCheckOptions o;
    o.levels = {10, 5};
    o.depthStep = 5;
    o.spacing = 2;
    o.clearanceHeight = 30;
    o.linkHeight = 20;
    return o;
}

std::vector<std::string> Rules(const PlungeCheckResult& r) {
    std::vector<std::string> rules;
    for (const auto& f : r.faults) rules.push_back(f.rule);
    return rules;
}

}  // namespace

TEST(PathCheckerPlunge, ASoundPathOfTwoLayersPasses) {
    PathBuilder b;
    b.Start({0, 0, 30}).Plunge(0, 0, 15, 10, 16).Plunge(2, 0, 15, 10, 16).Plunge(10, 0, 15, 10, 30);
    b.Plunge(10, 0, 10, 5, 25).Plunge(10, 1.5, 10, 5, 11);
    const PlungeCheckResult r = CheckPlungePath(b.Take(), Options());
    EXPECT_TRUE(r.faults.empty()) << DescribePlungeFaults(r.faults);
    EXPECT_EQ(r.plunges, 5);
    EXPECT_EQ(r.layers, (std::vector<double>{10, 5}));
}

TEST(PathCheckerPlunge, EachRuleFindsItsFault) {
    struct Case {
        const char* what;
        std::function<void(PathBuilder&)> path;
        std::vector<std::string> rules;
    } cases[] = {
        {"a slanted cut", [](PathBuilder& b) { b.Section(kWorking).Line({1, 0, 10}); }, {"axis"}},
        {"a bottom between the levels", [](PathBuilder& b) { b.Plunge(0, 0, 12, 8, 16); }, {"bottom"}},
        {"a plunge from higher than one step", [](PathBuilder& b) { b.Plunge(0, 0, 16, 10, 17); }, {"top"}},
        {"plunges too far apart over the stock",
         [](PathBuilder& b) { b.Plunge(0, 0, 15, 10, 16).Plunge(3, 0, 15, 10, 16); }, {"spacing"}},
        {"a lower layer before a higher one",
         [](PathBuilder& b) { b.Plunge(0, 0, 10, 5, 25).Plunge(0, 0, 15, 10, 25); }, {"order"}},
        {"a tie below the link height",
         [](PathBuilder& b) { b.Plunge(0, 0, 15, 10, 16).Plunge(0, 0, 10, 5, 16); }, {"tie"}},
    };
    for (const Case& c : cases) {
        PathBuilder b;
        b.Start({0, 0, 30});
        c.path(b);
        EXPECT_EQ(Rules(CheckPlungePath(b.Take(), Options())), c.rules) << c.what;
    }
}

}  // namespace KAVRI_UNIT_ID

// The three-axis profile as a person runs it on the milling example: kavricam
// generate computes the machinings through the real plug-ins and worker, and
// the path checker judges the stages: the tool follows the slope's front edge
// beside the block in passes and layers, rides over the block and down the
// slope along a path drawn below them, and follows an open edge and a closed
// outline picked together; no gouge of the part, links above the clearance
// height, descents at the plunge feed. Also with the machine frame turned about Z.

#include "MillingJobRuns.h"
#include "PathChecker.h"
#include "PathCheckerCurves.h"
#include "PathCheckerFeeds.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

using Job = MillingJob;
using Scene = MillingScene;

constexpr double kToolRadius = 5.0;
constexpr double kTolerance = 0.1;
constexpr double kClearance = 32.0;

struct Following {
    const char* id;
    std::vector<CheckCurve> curves;  // world millimetres
    double offset;
    int passes;
    double spacing;
    int layers;
    double depthStep;
    std::optional<bool> left;
    bool rides;  // the path runs through the part
};

// The slope's front edge falls from (160, 0, 30) to (170, 0, 20); the tool
// stays in front of it (-Y). The path below runs at z 15 across the block's
// right end, over the top at 30 and down the slope. Picked elements of both
// kinds: the block's front top edge (open, running +X) and the block's
// outline (closed, counter-clockwise), the tool right of both, so outside.
const CheckCurve kSlopeEdge{{{160, 0, 30}, {170, 0, 20}}};
const CheckCurve kBelowSlope{{{152, 50, 15}, {182, 50, 15}}};
const CheckCurve kFrontTopEdge{{{0, 0, 30}, {160, 0, 30}}};
const CheckCurve kOutline{{{0, 0, 30}, {170, 0, 30}, {170, 100, 30}, {0, 100, 30}}, true};

const Following kFollowings[] = {
    {"slope-edge", {kSlopeEdge}, kToolRadius, 2, 3, 2, 2, false, false},
    {"over-slope", {kBelowSlope}, 0, 1, 0, 1, 0, std::nullopt, true},
    {"edge-and-outline", {kFrontTopEdge, kOutline}, kToolRadius, 1, 0, 1, 0, false, false},
};

void GenerateAndCheck(const Job& job, const Scene& scene) {
    for (const Following& f : kFollowings) {
        SCOPED_TRACE(f.id);
        const StageList stages = job.Generate(f.id);
        ASSERT_FALSE(stages.stages.empty());
        CurveCheckOptions rules;
        rules.curves = f.curves;
        rules.offset = f.offset;
        rules.passes = f.passes;
        rules.spacing = f.spacing;
        rules.layers = f.layers;
        rules.depthStep = f.depthStep;
        rules.left = f.left;
        rules.part = &scene.part;
        rules.tool = ToolShape::Flat(2 * kToolRadius);
        rules.clearanceHeight = kClearance;
        rules.tolerance = kTolerance;
        const auto result = CheckCurvePath(stages, rules);
        EXPECT_TRUE(result.faults.empty()) << DescribeCurveFaults(result.faults);
        EXPECT_EQ(static_cast<int>(result.passes.size()), f.passes);
        if (f.rides) {
            EXPECT_GT(result.ridden, 0);
        } else {
            EXPECT_EQ(static_cast<int>(result.layers.size()), f.layers);
        }

        CheckOptions space;
        space.tool = ToolShape::Flat(2 * (kToolRadius - kTolerance));
        space.tolerance = kTolerance;
        space.part = &scene.part;
        space.clearanceHeight = kClearance;
        const auto gouges = CheckPath(stages, space);
        EXPECT_TRUE(gouges.empty()) << DescribeFaults(gouges);

        // Cuts at 500 mm/min; every way straight down into material (off the
        // block's end into the raw stock, where the path rides) at the plunge feed, 40 % of it.
        const FeedCheckResult feeds = CheckFeeds(stages, FeedRules{500, 200});
        EXPECT_TRUE(feeds.faults.empty()) << DescribeFeedFaults(feeds.faults);
    }
}

}  // namespace

TEST(ThreeAxisProfile, TheSlopesEdgeAPathOverTheSlopeAndAnEdgeWithTheOutline) {
    const Scene scene;
    GenerateAndCheck(Job("plain"), scene);
}

TEST(ThreeAxisProfile, AMachineFrameTurnedAboutZFollowsTheSameCurves) {
    const Scene scene;
    Job job("turned");
    job.TurnMachineFrame();
    GenerateAndCheck(job, scene);
}

}  // namespace KAVRI_UNIT_ID

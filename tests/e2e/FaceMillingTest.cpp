// Face milling as a person runs it on the milling example: kavricam generate
// computes the facing machinings through the real plug-ins and worker, and
// every point of the faced outline lies within the tool radius of a pass of
// the last layer, the layers a step apart, without touching the part, and
// the stock the path leaves (kept by the verifier) has nothing above the face
// over the outline, whatever the passes' angle; also with the machine frame
// turned about Z.

#include "MillingJobRuns.h"
#include "PathChecker.h"
#include "PathChecker2D.h"
#include "PathCheckerFeeds.h"
#include "PathCheckerStock.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Testing;

namespace {

using Job = MillingJob;
using Scene = MillingScene;

constexpr double kToolRadius = 5.0;
constexpr double kTolerance = 0.1;
// The example's regime: cuts at 500 mm/min, plunges and entries at 40 % of it.
const FeedRules kFeeds{500, 200};

struct Facing {
    const char* id;
    std::vector<P2> outline;  // what must be faced, world millimetres
};

// Both face the stock's outline: the top is flat over the step and the slope too.
const Facing kFacings[] = {
    {"face-stock", {{-2, -2}, {172, -2}, {172, 102}, {-2, 102}}},
    {"face-angle", {{-2, -2}, {172, -2}, {172, 102}, {-2, 102}}},
};

void GenerateAndCheck(const Job& job, const Scene& scene) {
    for (const Facing& f : kFacings) {
        SCOPED_TRACE(f.id);
        const StageList stages = job.Generate(f.id);
        ASSERT_FALSE(stages.stages.empty());
        // Two layers 1 mm apart from the stock's top at 32 mm down to the block's top.
        TwoAxisCheckOptions plane;
        plane.area.polygons = {f.outline};
        plane.toolRadius = kToolRadius;
        plane.tolerance = kTolerance;
        plane.top = 32;
        plane.bottom = 30;
        plane.maxStepDown = 1;
        plane.clearanceHeight = 32;
        const auto faults = CheckFacedArea(stages, plane);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults);

        CheckOptions space;
        space.tool = ToolShape::Flat(2 * (kToolRadius - kTolerance));
        space.tolerance = kTolerance;
        space.part = &scene.part;
        space.clearanceHeight = 32;
        const auto gouges = CheckPath(stages, space);
        EXPECT_TRUE(gouges.empty()) << DescribeFaults(gouges);

        // The raw block less what the path removed: nothing above the face at 30 mm.
        StockWalkOptions walkOptions;
        walkOptions.tool = ToolShape::Flat(2 * kToolRadius);
        walkOptions.stock = {{{-2, -2, 0}, {172, 102, 32}}};
        walkOptions.tolerance = kTolerance;
        StockWalk walk(walkOptions);
        const auto rapids = walk.Walk(stages);
        EXPECT_TRUE(rapids.empty()) << DescribeStockFaults(rapids);
        const auto left = walk.HighestAbove(Region{{f.outline}}, 30, 0.5);
        EXPECT_FALSE(left) << left->Describe();

        const FeedCheckResult feeds = CheckFeeds(stages, kFeeds);
        EXPECT_TRUE(feeds.faults.empty()) << DescribeFeedFaults(feeds.faults);
        EXPECT_GT(feeds.plunges, 0);
    }
}

}  // namespace

TEST(FaceMilling, TheTopIsFacedFromTheStockAndAtAnAngle) {
    const Scene scene;
    GenerateAndCheck(Job("plain"), scene);
}

TEST(FaceMilling, AMachineFrameTurnedAboutZFacesTheSameOutlines) {
    const Scene scene;
    Job job("turned");
    job.TurnMachineFrame();
    GenerateAndCheck(job, scene);
}

}  // namespace KAVRI_UNIT_ID

// The triangle-mesh rough strategy as a person runs it on the mould example:
// kavricam generate roughs the mould in offsets and in cycloid layers through
// the real plug-ins and worker, and the stages pass the path checker: no
// gouge of the part within its allowance, tool centres over the stock, levels
// a depth step apart at most, rapids and links above the stock or clear of
// the part.

#include "MouldJobRuns.h"
#include "PathChecker.h"
#include "PathCheckerFeeds.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

struct Expected {
    const char* id;
    ToolShape tool;
    double top;
    double step;
};

// A row goes by its name in the test's listing.
void PrintTo(const Expected& row, std::ostream* out) { *out << row.id; }

class MouldRough : public ::testing::TestWithParam<Expected> {};

TEST_P(MouldRough, GeneratesAPathThatKeepsThePartAllowanceInsideTheStock) {
    const Expected e = GetParam();
    static const MouldScene scene;
    MouldJob job("mould");
    std::string err;
    ASSERT_EQ(job.Generate(e.id, err), 0) << err;
    const StageList stages = job.Stages(e.id);
    ASSERT_FALSE(stages.stages.empty());

    CheckOptions o = MouldCheckOptions(scene, e.tool);
    o.maxStepDown = e.step;
    o.top = e.top;
    const auto faults = CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);

    // One positioning move: the layers of the cycloid task are linked.
    int starts = 0;
    for (const CheckStage& s : stages.stages) starts += s.kind == "MoveFrom3D";
    EXPECT_EQ(starts, 1);

    const FeedCheckResult feeds = CheckFeeds(stages, kMouldFeeds);
    EXPECT_TRUE(feeds.faults.empty()) << DescribeFeedFaults(feeds.faults);
    EXPECT_GT(feeds.plunges, 0);
}

INSTANTIATE_TEST_SUITE_P(Machinings, MouldRough,
                         ::testing::Values(Expected{"rough-offsets", ToolShape::BullNose(12, 2), 45.5, 5},
                                           Expected{"rough-cycloid", ToolShape::Flat(10), 45, 6}),
                         [](const auto& info) {
                             std::string name = info.param.id;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace

}  // namespace KAVRI_UNIT_ID

// Plunge milling as a person runs it on the mould example: kavricam generate
// roughs the mould's bosses by plunges from one section and plunges along
// their outline layer by layer, through the real plug-ins and worker. The
// stages pass the plunge rules (plunges down the axis onto the layer planes,
// at most the step along the trajectory apart, layers from the top down with
// ties above the link height) and the general ones (no gouge of the part
// within its allowance, rough plunges over the stock, rapids clear). Walked
// against the stock it leaves (the verifier keeps the raw block as the moves
// go), no rapid enters material that is still there, and every plunge feeds
// from at most the approach gap above the material under the tool.

#include "MouldJobRuns.h"
#include "PathChecker.h"
#include "PathCheckerFeeds.h"
#include "PathCheckerPlunge.h"
#include "PathCheckerStock.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <filesystem>

namespace KAVRI_UNIT_ID {

namespace fs = std::filesystem;
using namespace Kavri::Testing;

namespace {

struct Expected {
    const char* id;
};

// The document's layers: from MinZ 22 mm to the stock's top at 45 mm in
// depth steps of 6 mm (planes at 22, 28, 34 and 40 mm), each raised by the
// part's 0.5 mm allowance; a 10 mm end mill plunging at most 4 mm apart,
// feeding from the approach gap above the material (5 mm, the machinings'
// approach distance).
constexpr double kSlack = 0.06, kAlong = 4, kGap = 5;
const StockBox kRawBlock{{0, 0, 0}, {120, 80, 45}};
const std::vector<double> kLevels = {22.5, 28.5, 34.5, 40.5};

// A row goes by its name in the test's listing.
void PrintTo(const Expected& row, std::ostream* out) { *out << row.id; }

class MouldPlunge : public ::testing::TestWithParam<Expected> {};

TEST_P(MouldPlunge, PlungesLayerByLayerFromTheTopWithoutGouging) {
    static const MouldScene scene;
    MouldJob job("plunge");
    std::string err;
    ASSERT_EQ(job.Generate(GetParam().id, err), 0) << err;
    const StageList stages = job.Stages(GetParam().id);
    ASSERT_FALSE(stages.stages.empty());

    CheckOptions o = MouldCheckOptions(scene, ToolShape::Flat(10));
    // Rough plunges stay over the stock; profile ones follow the part's
    // outline, also along its outer walls, which are the stock's.
    if (std::string(GetParam().id) == "plunge-profile") o.region.reset();
    const auto faults = CheckPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);

    // Each plunge feeds from the gap above the material there: one depth step
    // below the layer above where that layer cut, the raw block's top where
    // nothing cut yet.
    PlungeCheckOptions p;
    p.levels = kLevels;
    p.depthStep = kRawBlock.max.z - kLevels.front() + kGap;
    p.spacing = kAlong;
    p.clearanceHeight = 45;
    p.linkHeight = kLevels.front();
    p.tolerance = 0.01;
    const PlungeCheckResult r = CheckPlungePath(stages, p);
    EXPECT_TRUE(r.faults.empty()) << DescribePlungeFaults(r.faults);
    EXPECT_GT(r.plunges, 10);
    // Layers from the top down, each once: one tie between neighbours.
    ASSERT_GE(r.layers.size(), 2u);
    EXPECT_TRUE(std::is_sorted(r.layers.rbegin(), r.layers.rend()));
    EXPECT_EQ(std::adjacent_find(r.layers.begin(), r.layers.end()), r.layers.end());
    int starts = 0;
    for (const CheckStage& s : stages.stages) starts += s.kind == "MoveFrom3D";
    EXPECT_EQ(starts, 1);

    StockWalkOptions w;
    w.tool = ToolShape::Flat(10);
    w.stock = {kRawBlock};
    w.tolerance = kSlack;
    w.plungeGap = kGap;
    StockWalk walk(w);
    const auto stock = walk.Walk(stages);
    EXPECT_TRUE(stock.empty()) << DescribeStockFaults(stock);

    // Through the gap above the material at the approach feed, into it at the
    // feed rate, out at the lead-out feed (the feed rate): no other feed.
    std::set<double> cut;
    for (const CheckStage& s : stages.stages)
        if (s.kind == "Feedrate") cut.insert(s.feed);
    EXPECT_EQ(cut, (std::set<double>{kMouldFeeds.plunge, kMouldFeeds.working}));
}

INSTANTIATE_TEST_SUITE_P(Machinings, MouldPlunge,
                         ::testing::Values(Expected{"plunge-rough"}, Expected{"plunge-profile"},
                                           Expected{"plunge-turned"}),
                         [](const auto& info) {
                             std::string name = info.param.id;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The player's scale: stage positions, index ranges and the tool frame on the path.

#include "kavri/host/SimulationPresentation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Kavri::Cam::Simulation {
namespace KAVRI_UNIT_ID {

namespace {

using KVM::SSE::Vector3d;
const kvtypes::Unit* M() { return KVUnits::Meter; }

// From (0, 0, 10 mm): rapid, a 10 mm line along x, feed, a two-turn helix of
// 5 mm radius down 10 mm back to the line's end.
ToolPath SlotAndHelix() {
    ToolPath path;
    auto b = path.GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({0, 0, 0.01}, M());
    b.AddStage<RapidStage>();
    b.AddStage<Line3DStage>().SetPointAs({0.01, 0, 0.01}, M());
    b.AddStage<FeedrateStage>();
    b.AddStage<HelixStage>().SetCenterAs({0.015, 0, 0}, M()).SetEndAs({0.01, 0, 0}, M()).SetCyclesCount(2);
    return path;
}

const double kHelix = std::hypot(0.005 * 4 * std::numbers::pi, 0.01);

TEST(SimulationPresentation, StagesOnOneScale) {
    ToolPath path = SlotAndHelix();
    const ToolPathPresentation p(path, 0.0);
    const double expected[5][2] = {{0, 0}, {0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0.01 + kHelix}};
    ASSERT_EQ(p.GetCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(p.GetAt(i).GetStartPosition(), expected[i][0], 1e-12) << i;
        EXPECT_NEAR(p.GetAt(i).GetFinishPosition(), expected[i][1], 1e-12) << i;
    }
    EXPECT_NEAR(p.GetAt(4).GetTurnAngle(), 4 * std::numbers::pi, 1e-12);

    // Half-open: point stages at the start of a range play, at its end they wait.
    const struct {
        double from, to;
        IndexRange range;
    } ranges[] = {{0, 0.01, {0, 3}}, {0.01, 1, {3, 5}}, {0.005, 0.006, {2, 3}}, {0, 1, {0, 5}}, {2, 3, {0, 0}}};
    for (const auto& r : ranges) EXPECT_EQ(p.GetDiapasonIndices(r.from, r.to), r.range) << r.from << " " << r.to;
}

TEST(SimulationPresentation, ToolFrameOnLinesAndHelices) {
    ToolPath path = SlotAndHelix();
    const ToolPathPresentation p(path, 1.0);
    LCSystem frame;
    ASSERT_TRUE(p.GetLcsOnPath(1.005, frame, true));
    EXPECT_TRUE(frame.GetOrigin().IsEqual({0.005, 0, 0.01}, 1e-12));
    EXPECT_TRUE(frame.GetZAxis().IsEqual({0, 0, 1}, 1e-12));
    // An eighth of the helix: a quarter turn about its centre, down 1.25 mm.
    ASSERT_TRUE(p.GetLcsOnPath(1.01 + kHelix / 8, frame, true));
    EXPECT_TRUE(frame.GetOrigin().IsEqual({0.015, -0.005, 0.00875}, 1e-9)) << frame.GetOrigin();
    ASSERT_TRUE(p.GetLcsOnPath(1.01 + kHelix, frame, true));
    EXPECT_TRUE(frame.GetOrigin().IsEqual({0.01, 0, 0}, 1e-9));
    const LCSystem untouched = frame;
    EXPECT_FALSE(p.GetLcsOnPath(0.5, frame, true));
    EXPECT_FALSE(p.GetLcsOnPath(2.0, frame, true));
    EXPECT_EQ(frame, untouched);

    // The tool axis of the last tool-axis stage, else the path system's.
    ToolPath tilted(LCSystem({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}));
    auto b = tilted.GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({0, 0, 0}, M());
    b.AddStage<Line3DStage>().SetPointAs({0, 0.01, 0}, M());
    b.AddStage<ToolAxisStage>().SetDirection({0, 0, 2});
    b.AddStage<Line3DStage>().SetPointAs({0, 0.02, 0}, M());
    const ToolPathPresentation t(tilted, 0.0);
    ASSERT_TRUE(t.GetLcsOnPath(0.005, frame, true));
    EXPECT_TRUE(frame.GetZAxis().IsEqual({1, 0, 0}, 1e-12));
    ASSERT_TRUE(t.GetLcsOnPath(0.015, frame, true));
    EXPECT_TRUE(frame.GetZAxis().IsEqual({0, 0, 1}, 1e-12));
    EXPECT_NEAR(frame.GetXAxis().Dot(frame.GetZAxis()), 0, 1e-12);
}

TEST(SimulationPresentation, MachiningsEndToEnd) {
    ToolPath first = SlotAndHelix(), second = SlotAndHelix();
    ProjectToolPathPresentation project;
    project.Add(first);
    project.Add(second);
    EXPECT_NEAR(project.GetLength(), 2 * (0.01 + kHelix), 1e-12);
    EXPECT_NEAR(project.GetAt(1).GetAt(2).GetStartPosition(), 0.01 + kHelix, 1e-12);
    EXPECT_EQ(project.GetDiapasonIndices(0, 0.005), IndexRange(0, 1));
    EXPECT_EQ(project.GetDiapasonIndices(0.005, project.GetLength()), IndexRange(0, 2));
    EXPECT_EQ(project.GetDiapasonIndices(0.01 + kHelix, project.GetLength()), IndexRange(1, 2));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::Simulation

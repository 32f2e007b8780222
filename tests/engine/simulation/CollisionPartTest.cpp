// Checking the tool against the finished part: notches where a tool part
// reaches into it, touches where an enlarged copy comes within microns of it.

#include "SimulationSupport.h"

#include "engine/simulation/MwExtructionStrategyPart.h"

#include "kavri/host/Machining.h"
#include "kavri/scene/Color.h"

#include <gtest/gtest.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::BoxMesh;
using Testing::MountedEndMill;
const kvtypes::Unit* M() { return KVUnits::Meter; }

// One feed pass along x at height z (metres), y across.
std::shared_ptr<ToolPath> PassAlongX(double y, double z) {
    auto path = std::make_shared<ToolPath>();
    auto b = path->GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({-0.02, y, z}, M());
    b.AddStage<FeedrateStage>().SetFeedrateAs(300, KVUnits::MillimeterPerMinute);
    b.AddStage<Line3DStage>().SetPointAs({0.07, y, z}, M());
    return path;
}

// A part simulation of one machining: the part is the body the verifier holds.
struct PartCheck {
    PartCheck(mwvMeshPtr part, std::shared_ptr<ToolPath> path, bool markTouching,
              std::unique_ptr<Tool> mounted = MountedEndMill(false, true), SourceBodyType type = SourceBodyType::Part) {
        tool = std::move(mounted);
        machining.SetToolPath(std::move(path));
        auto simulation = std::make_shared<Simulation::MachiningSimulation>();
        simulation->GetOptionsProp().markToolTouching = markTouching;
        presentation.SetSimulation(simulation);
        presentation.AddMachining(machining, {});
        session.SetStock({std::move(part)}, 2, false);
        session.SetSourceKind(type);
        session.SetTouchMarking(markTouching, {255, 255, 0});
        session.AddTool(*tool, {0, 0, 0}, 0, type);
        auto made = std::make_unique<MwCollisionStrategyPart>(session, presentation, type);
        check = made.get();
        session.AddPart(0, std::move(made));
        session.Activate(0);
    }
    double Play() {
        double from = 0.0, to = presentation.GetProjectToolPathPresentation().GetLength();
        session.Play(from, to);
        return to;
    }
    int Notches() { return presentation.GetRecordingProvider()->notches; }
    int Touches() { return presentation.GetRecordingProvider()->touches; }

    std::unique_ptr<Tool> tool;
    Machining machining;
    Simulation::MachiningPresentation presentation;
    MwVerifierSession session;
    MwCollisionStrategyPart* check = nullptr;
};

// The end mill (10 mm across, 30 mm cutting, 50 mm body) along the side of a
// part 20 mm high, its tip 5 mm above the floor: the cutting part, the
// non-cutting part above it and the holder 100 mm up all pass the wall.
TEST(CollisionPart, SidePassNotchesOnlyWhereTheCuttingPartReachesIn) {
    const struct {
        const char* name;
        double intoWall;  // millimetres past the wall; negative: clear of it
        int notchParts;
    } cases[] = {{"0.2 mm allowance", -0.2, 0}, {"0.5 mm into the part", 0.5, 1}};
    for (const auto& c : cases) {
        // The wall at y = 0; the tool's axis 5 mm (its radius) outside it, moved in.
        const double y = (-5.0 + c.intoWall) / 1000.0;
        PartCheck s(BoxMesh(0, 0, 0, 50, 30, 20), PassAlongX(y, 0.005), false);
        s.Play();
        EXPECT_EQ(s.Notches(), c.notchParts ? 1 : 0) << c.name;
        EXPECT_EQ(s.session.notchParts, c.notchParts) << c.name;
        EXPECT_EQ(s.Touches(), 0) << c.name;
    }
}

// A wall 100 mm high beside the pass, 5 mm clear of the cutter: only the
// holder, 20 mm across its radius and standing 100 mm above the tip, overhangs it.
TEST(CollisionPart, EnlargedHolderTouchesWithinItsFewMicrons) {
    const struct {
        double gapMicrons;
        int touchParts;
    } cases[] = {{2.0, 16}, {4.0, 0}};
    for (const auto& c : cases) {
        const double tip = c.gapMicrons * 1e-6;  // the wall's top at 100 mm
        PartCheck s(BoxMesh(0, 10, 0, 50, 30, 100), PassAlongX(0.0, tip), true);
        const auto& elements = s.session.GetToolElements().at(0);
        ASSERT_EQ(elements.size(), 2u) << "the holder and its touch copy";
        s.Play();
        EXPECT_EQ(s.Notches(), 0) << c.gapMicrons;
        EXPECT_EQ(s.session.touchParts, c.touchParts) << c.gapMicrons;
        EXPECT_EQ(s.Touches(), c.touchParts ? 1 : 0) << c.gapMicrons;
    }
}

// Beside a fixture the cutting part's copy is enlarged too: passing within
// 2 µm of the fixture it touches, 4 µm off it does not. The verifier knows the
// fixture by columns 0.1 mm apart, so the cutter's side runs by the first
// column's centre line, 0.05 mm inside the fixture's face.
TEST(CollisionPart, EnlargedCutterTouchesAFixture) {
    for (const auto& [gapMicrons, touchParts] : {std::pair{2.0, 1}, std::pair{4.0, 0}}) {
        const double y = (0.05 - 5.0 - gapMicrons / 1000.0) / 1000.0;
        PartCheck s(BoxMesh(0, 0, 0, 50, 30, 20), PassAlongX(y, 0.005), true, MountedEndMill(false, false),
                    SourceBodyType::Fixture);
        s.Play();
        EXPECT_EQ(s.Notches(), 0) << gapMicrons;
        EXPECT_EQ(s.session.touchParts, touchParts) << gapMicrons;
    }
}

TEST(CollisionPart, StopsAtTheNotchButTheStepEndsWhereAsked) {
    // Two passes into the part; the first one's notch stops the play at its finish.
    auto path = std::make_shared<ToolPath>();
    auto b = path->GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({-0.02, -0.004, 0.005}, M());
    b.AddStage<FeedrateStage>().SetFeedrateAs(300, KVUnits::MillimeterPerMinute);
    b.AddStage<Line3DStage>().SetPointAs({0.07, -0.004, 0.005}, M());
    b.AddStage<Line3DStage>().SetPointAs({0.07, 0.034, 0.005}, M());
    b.AddStage<Line3DStage>().SetPointAs({-0.02, 0.034, 0.005}, M());
    PartCheck s(BoxMesh(0, 0, 0, 50, 30, 20), std::move(path), false);
    const auto& stages = s.presentation.GetProjectToolPathPresentation().GetAt(0);
    const double length = s.presentation.GetProjectToolPathPresentation().GetLength();
    double from = 0.0, to = length;
    s.check->Step(from, to);
    EXPECT_EQ(s.Notches(), 1);
    EXPECT_DOUBLE_EQ(s.session.notchPosition, stages.GetAt(2).GetFinishPosition());
    EXPECT_DOUBLE_EQ(s.check->GetLastPosition(), stages.GetAt(2).GetFinishPosition());
    EXPECT_DOUBLE_EQ(to, length) << "the collision check leaves the end where it was asked";
    EXPECT_TRUE(s.check->IsChanged());
    // Resumed from there, the pass back along the far side notches in its turn.
    s.check->Step(from, to);
    EXPECT_EQ(s.Notches(), 2);
    EXPECT_DOUBLE_EQ(s.session.notchPosition, length);
}

TEST(CollisionPart, DepthColoursOfTheBody) {
    MwVerifierSession session;
    Simulation::MachiningPresentation presentation;
    auto simulation = std::make_shared<Simulation::MachiningSimulation>();
    auto& options = simulation->GetOptionsProp();
    options.cutColor = 2;
    options.collisionColor = 1;
    options.markToolTouching = true;
    options.markToolTouchingColor = 3;
    simulation->GetBaseProp().SetBodyColor(Simulation::SourceBodyType::Fixture, 4);
    presentation.SetSimulation(simulation);
    MwCollisionStrategyPart fixture(session, presentation, SourceBodyType::Fixture);
    const auto& entries = session.GetVerifier().GetColorMap(mwMachSimVerifier::ColorByCheckModelDepth).GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    const int expected[] = {1, 3, 4};  // deeper: the collision colour; within: touching; above: the body
    for (int i = 0; i < 3; ++i) {
        const Color::Rgba c = Color::FromKvIndex(expected[i]);
        EXPECT_FLOAT_EQ(entries[i].key, static_cast<float>(i - 1));
        EXPECT_FLOAT_EQ(entries[i].rgb[0], c.red / 255.0f) << i;
        EXPECT_FLOAT_EQ(entries[i].rgb[1], c.green / 255.0f) << i;
        EXPECT_FLOAT_EQ(entries[i].rgb[2], c.blue / 255.0f) << i;
    }
    EXPECT_EQ(session.GetVerifier().GetColorKind(), mwMachSimVerifier::ColorByCheckModelDepth);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

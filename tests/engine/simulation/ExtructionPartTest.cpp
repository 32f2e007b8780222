// Playing a scripted path: steps of any size give the same body, going back
// restores the stock, notches stop the play where they happen.

#include "SimulationSupport.h"

#include "engine/simulation/MwExtructionStrategyPart.h"

#include "kavri/host/Machining.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Kavri::Cam::MW {
namespace {

using Testing::BoxMesh;
using Testing::MountedEndMill;
const kvtypes::Unit* M() { return KVUnits::Meter; }

// A slot 5 mm deep, a two-turn helix 5 mm further down, then a rapid through the stock.
std::shared_ptr<ToolPath> SlotHelixRapid() {
    auto path = std::make_shared<ToolPath>();
    auto b = path->GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({-0.01, 0, 0.015}, M());
    b.AddStage<FeedrateStage>().SetFeedrateAs(300, KVUnits::MillimeterPerMinute);
    b.AddStage<Line3DStage>().SetPointAs({0.02, 0, 0.015}, M());
    b.AddStage<HelixStage>().SetCenterAs({0.025, 0, 0}, M()).SetEndAs({0.02, 0, 0.01}, M()).SetCyclesCount(2);
    b.AddStage<RapidStage>();
    b.AddStage<Line3DStage>().SetPointAs({0.035, 0, 0.01}, M());
    return path;
}

// A slot, then rapids down into the stock and along.
std::shared_ptr<ToolPath> SlotThenRapids() {
    auto path = std::make_shared<ToolPath>();
    auto b = path->GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({-0.01, 0, 0.015}, M());
    b.AddStage<FeedrateStage>().SetFeedrateAs(300, KVUnits::MillimeterPerMinute);
    b.AddStage<Line3DStage>().SetPointAs({0.02, 0, 0.015}, M());
    b.AddStage<RapidStage>();
    b.AddStage<Line3DStage>().SetPointAs({0.035, 0, 0.01}, M());
    b.AddStage<Line3DStage>().SetPointAs({0.045, 0, 0.01}, M());
    return path;
}

struct Scripted {
    explicit Scripted(bool fixtureExtruction, std::shared_ptr<ToolPath> path = SlotHelixRapid()) {
        machining.SetToolPath(std::move(path));
        auto simulation = std::make_shared<Simulation::MachiningSimulation>();
        simulation->GetOptionsProp().fixtureExtruction = fixtureExtruction;
        presentation.SetSimulation(simulation);
        presentation.AddMachining(machining, {});
        session.SetStock({BoxMesh(0, -20, 0, 50, 20, 20)}, 1, true);
        session.SetAlsoRemove(fixtureExtruction);
        session.AddTool(*tool, {0, 0, 0}, 0, SourceBodyType::Stock);
        auto part = std::make_unique<MwExtructionStrategyPart>(session, presentation);
        extruction = part.get();
        session.AddPart(0, std::move(part));
        session.Activate(0);
    }
    double Length() const { return presentation.GetProjectToolPathPresentation().GetLength(); }
    double Volume() { return session.GetVerifier().GetStockVolume(); }

    std::unique_ptr<Tool> tool = MountedEndMill(false, false);
    Machining machining;
    Simulation::MachiningPresentation presentation;
    MwVerifierSession session;
    MwExtructionStrategyPart* extruction = nullptr;
};

TEST(ExtructionPart, StepSizeDoesNotChangeTheBodyAndGoingBackRestoresIt) {
    Scripted whole(false), stepped(false);
    const double uncut = whole.Volume();
    double from = 0.0;
    whole.session.Play(from, whole.Length());
    const double cut = whole.Volume();
    // The slot alone takes 30 x 10 x 5 mm less the round start; the helix more.
    EXPECT_LT(cut, uncut - 1200.0);

    const double length = stepped.Length();
    for (int i = 1; i <= 50; ++i) {
        double at = length * (i - 1) / 50;
        stepped.session.Play(at, length * i / 50);
    }
    // Pieces of arcs fall differently with the step size; the verifier samples
    // each piece on its own, within a few hundredths of a cubic millimetre per piece.
    EXPECT_NEAR(stepped.Volume(), cut, 1e-4 * uncut);
    EXPECT_NEAR(stepped.extruction->GetLastPosition(), length, 1e-12);

    double back = length;
    whole.session.Play(back, 0.0);
    EXPECT_NEAR(whole.Volume(), uncut, 1e-9);
    // Played again from there, the same body.
    back = 0.0;
    whole.session.Play(back, whole.Length());
    EXPECT_NEAR(whole.Volume(), cut, 1e-9 * uncut);
}

TEST(ExtructionPart, HelixKeepsItsFullTurns) {
    // The helix's two turns reach 5 mm deeper than the slot all round its centre.
    Scripted s(false);
    double from = 0.0;
    s.session.Play(from, s.Length());
    const auto column = s.session.GetVerifier().GetColumn(30.0, 0.0);
    ASSERT_FALSE(column.empty());
    EXPECT_NEAR(column.front().second, 10.0, 0.6);
}

TEST(ExtructionPart, RapidThroughTheStockNotchesAndPlayResumesThere) {
    Scripted s(true, SlotThenRapids());
    const auto& path = s.presentation.GetProjectToolPathPresentation().GetAt(0);
    const double first = path.GetAt(4).GetFinishPosition(), second = path.GetAt(5).GetFinishPosition();
    double from = 0.0, to = s.Length();
    s.extruction->Step(from, to);
    EXPECT_EQ(s.presentation.GetRecordingProvider()->notches, 1);
    EXPECT_DOUBLE_EQ(s.session.notchPosition, first);
    EXPECT_EQ(s.session.notchParts, 1) << "the cutting part";
    EXPECT_DOUBLE_EQ(to, first);
    EXPECT_DOUBLE_EQ(s.extruction->GetLastPosition(), first);
    // Resumed from there: the next rapid notches at its own finish.
    to = s.Length();
    s.extruction->Step(from, to);
    EXPECT_EQ(s.presentation.GetRecordingProvider()->notches, 2);
    EXPECT_DOUBLE_EQ(s.session.notchPosition, second);
}

TEST(ExtructionPart, ReportRulesAndContactMerging) {
    const struct {
        int action, stage, machining, lastStage, lastMachining;
        bool reported;
    } rules[] = {{1, 3, 0, 3, 0, true}, {2, 3, 0, 3, 0, false}, {2, 4, 0, 3, 0, true},
                 {2, 3, 1, 3, 0, true}, {3, 4, 0, 3, 0, false}, {3, 0, 1, 5, 0, true}, {0, 4, 1, 3, 0, false}, {4, 4, 1, 3, 0, false}};
    for (const auto& r : rules)
        EXPECT_EQ(PassesReportRule(r.action, r.stage, r.machining, r.lastStage, r.lastMachining), r.reported)
            << "action " << r.action;
    const struct {
        int code;
        bool second, turning;
        int parts;
    } merges[] = {{1, false, false, 1}, {6, true, false, 6}, {8, false, false, 8}, {9, true, false, 17}, {8, true, true, 32}};
    for (const auto& m : merges) {
        std::uint8_t parts = 0;
        MergeContactCode(parts, m.code, m.second, m.turning);
        EXPECT_EQ(parts, m.parts) << m.code;
    }
}

TEST(ExtructionPart, HeldMutexDropsPlay) {
    Scripted s(false);
    const double uncut = s.Volume();
    {
        std::lock_guard<std::mutex> lock(s.session.GetMutex());
        double from = 0.0;
        s.session.Play(from, s.Length());
    }
    EXPECT_DOUBLE_EQ(s.Volume(), uncut);
    double from = 0.0;
    s.session.Play(from, s.Length());
    EXPECT_LT(s.Volume(), uncut);
}

}  // namespace
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW {
namespace {

TEST(ExtructionPart, RewindReloadingRecolouredToolsUnderThePlayersLock) {
    Scripted s(false);
    s.session.SetToolsReloadCallback([&] { s.session.AddTool(*s.tool, {0, 0, 0}, 0, SourceBodyType::Stock); });
    double from = 0.0;
    s.session.Play(from, s.Length());
    s.session.SetToolColor(1, 0, 0, 0);
    const double cut = s.Volume();
    from = s.Length();
    s.session.Play(from, 0.0);  // reloads inside the step, the mutex held
    EXPECT_FALSE(s.session.AreToolsRecolored());
    EXPECT_EQ(s.session.GetToolElements()[0].at(0), 0);
    from = 0.0;
    s.session.Play(from, s.Length());
    EXPECT_NEAR(s.Volume(), cut, 1e-9 * cut);
}

TEST(ExtructionPart, ResultMeshIsGlobalInATurnedFrame) {
    for (bool turned : {false, true}) {
        MwVerifierSession session;
        if (turned) session.SetTurningFrame(LCSystem({0.1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
        // The stock as the verifier holds it: in the turning frame.
        session.SetStock({Testing::BoxMesh(0, 0, 0, 10, 20, 5)}, 1, true);
        const mwvMeshPtr mesh = session.GetResultMesh();
        ASSERT_TRUE(mesh);
        cadcam::mwTPoint3d<float> lo, hi;
        ASSERT_TRUE(mesh->GetBounds(lo, hi));
        // Local x goes to global y, local y to global -x, about the origin at x = 100 mm.
        EXPECT_NEAR(lo.x(), turned ? 80.0f : 0.0f, 1e-3) << turned;
        EXPECT_NEAR(hi.y(), turned ? 10.0f : 20.0f, 1e-3) << turned;
        EXPECT_FALSE(session.GetVerifier().GetMeshSettings().closedExport) << "settings given back";
    }
}

}  // namespace
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW {
namespace {

TEST(ExtructionPart, PieceOffThePathMovesNothing) {
    // No frame beyond the path's end: no move from the origin through the stock.
    Scripted s(false, SlotThenRapids());
    const auto& project = s.presentation.GetProjectToolPathPresentation();
    const auto& slot = project.GetAt(0).GetAt(2);
    MwMovesVisitor visitor(s.session, project);
    ASSERT_TRUE(s.session.SelectToolElement(0, WholeTool));
    const std::uint64_t before = s.session.GetMovesSubmitted();
    visitor.Replay(slot, 0, s.Length() + 0.01, s.Length() + 0.02);
    EXPECT_EQ(s.session.GetMovesSubmitted(), before);
    visitor.Replay(slot, 0, slot.GetStartPosition(), slot.GetFinishPosition());
    EXPECT_EQ(s.session.GetMovesSubmitted(), before + 1);
}

}  // namespace
}  // namespace Kavri::Cam::MW

#include "engine/strategies/turning/FaceStrategy.h"

#include "kavri/host/TurningTools.h"

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

// A turning pass with no turning frame: the tool turns about the machining's
// own axis (global z here), which its settings carry, and cuts the stock's
// corners outside the pass's radius.
TEST(ExtructionPart, TurningMachiningWithoutAFrameTurnsAboutItsAxis) {
    auto path = std::make_shared<ToolPath>();
    auto b = path->GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({0.008, 0, 0.035}, M());
    b.AddStage<FeedrateStage>().SetFeedrateAs(300, KVUnits::MillimeterPerMinute);
    b.AddStage<Line3DStage>().SetPointAs({0.008, 0, 0.02}, M());
    Machining machining;
    machining.SetToolPath(std::move(path));
    machining.SetStrategy(Turning::FaceStrategy::UID, std::make_unique<Turning::FaceStrategy>());
    Simulation::MachiningPresentation presentation;
    presentation.SetSimulation(std::make_shared<Simulation::MachiningSimulation>());
    presentation.AddMachining(machining, {});
    Tool tool;
    tool.SetLogic(std::make_shared<ToolLogics::TurningCutter>());

    MwVerifierSession session;
    session.SetStock({BoxMesh(-10, -10, 0, 10, 10, 30)}, 1, true);
    session.AddTool(tool, {0, 0, 0}, 0, SourceBodyType::Stock);
    session.AddPart(0, std::make_unique<MwExtructionStrategyPart>(session, presentation));
    session.Activate(0);
    const double uncut = session.GetVerifier().GetStockVolume();
    double from = 0.0;
    session.Play(from, presentation.GetProjectToolPathPresentation().GetLength());

    ASSERT_TRUE(session.SelectToolElement(0, WholeTool));
    EXPECT_EQ(session.GetVerifier().GetToolSettings().turningMode, 1);
    // The corners outside 8 mm go over the pass's 10 mm of height and no lower:
    // the insert stands on its tip, the path's point; inside 8 mm nothing goes.
    const double corners = (400.0 - std::numbers::pi * 64.0) * 10.0;
    EXPECT_NEAR(session.GetVerifier().GetStockVolume(), uncut - corners, 0.05 * corners);
    const auto corner = session.GetVerifier().GetColumn(9.5, 9.5);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_NEAR(corner.back().second, 20.0, 0.6);
    for (const auto& [x, y] : {std::pair{0.0, 7.5}, std::pair{7.5, 0.0}, std::pair{-5.0, -5.0}}) {
        const auto inside = session.GetVerifier().GetColumn(x, y);
        ASSERT_EQ(inside.size(), 1u);
        EXPECT_NEAR(inside.front().first, 0.0, 1e-3);
        EXPECT_NEAR(inside.front().second, 30.0, 1e-3);
    }

    // Recoloured, played back and again: the reloaded tools turn as well.
    session.SetToolsReloadCallback([&] { session.AddTool(tool, {0, 0, 0}, 0, SourceBodyType::Stock); });
    const double turned = session.GetVerifier().GetStockVolume();
    session.SetToolColor(1, 0, 0, 0);
    double back = presentation.GetProjectToolPathPresentation().GetLength();
    session.Play(back, 0.0);
    from = 0.0;
    session.Play(from, presentation.GetProjectToolPathPresentation().GetLength());
    ASSERT_TRUE(session.SelectToolElement(0, WholeTool));
    EXPECT_EQ(session.GetVerifier().GetToolSettings().turningMode, 1);
    EXPECT_NEAR(session.GetVerifier().GetStockVolume(), turned, 1e-6 * turned);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

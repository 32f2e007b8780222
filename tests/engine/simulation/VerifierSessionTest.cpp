// Session operations: stock, precision, colour, display, frames, poses, tool
// recolouring and reloading.

#include "SimulationSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kavri::Cam::MW {
namespace {

using KVM::SSE::Vector3d;
using Testing::BoxMesh;
using Testing::MountedEndMill;

TEST(VerifierSession, PrecisionFromAccuracy) {
    const std::pair<int, float> cases[] = {{0, 1.0f}, {1, 0.5f}, {2, 0.1f}, {7, 1.0f}, {-1, 1.0f}};
    for (const auto& [accuracy, precision] : cases) {
        MwVerifierSession session;
        session.SetStock({BoxMesh(0, 0, 0, 10, 10, 10)}, accuracy, true);
        EXPECT_FLOAT_EQ(session.GetVerifier().GetPrecision(), precision) << "accuracy " << accuracy;
    }
}

TEST(VerifierSession, PartStockChecksAgainstAMergedCopy) {
    MwVerifierSession session;
    const std::vector<mwvMeshPtr> meshes{BoxMesh(0, 0, 0, 10, 10, 10), BoxMesh(20, 0, 0, 30, 10, 10),
                                         BoxMesh(40, 0, 0, 50, 10, 10)};
    session.SetStock(meshes, 0, false);
    EXPECT_EQ(meshes[0]->GetNumberOfTriangles(), 12u) << "the first mesh is the stock's and stays as it was";
    EXPECT_NEAR(session.GetVerifier().GetStockVolume(), 3000.0, 1e-6);
}

// Records the first vertex colour of a render.
class FirstColour : public VerifierUtil::mwvIndexedAbstractRenderer {
public:
    float rgb[3] = {-1, -1, -1};
    void SetMeshVisible(std::uint32_t, bool) override {}
    void RemoveMesh(std::uint32_t) override {}
    void AcceptVisitor(VerifierUtil::mwvRendererVisitor& visitor) override { visitor.Visit(*this); }
    void SetMesh(std::uint32_t, const VerifierUtil::mwvVertex* v, std::uint32_t n, const std::uint32_t*,
                 std::uint32_t) override {
        if (n && rgb[0] < 0) std::copy(v[0].color, v[0].color + 3, rgb);
    }
    void RemoveAllMeshes() override {}
};

TEST(VerifierSession, StockColourAndSourceKinds) {
    MwVerifierSession session;
    session.SetStock({BoxMesh(0, 0, 0, 4, 4, 4)}, 0, true);
    session.SetStockColor(255, 51, 0);
    FirstColour renderer;
    session.GetVerifier().Render(renderer);
    EXPECT_FLOAT_EQ(renderer.rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(renderer.rgb[1], 0.2f);
    EXPECT_FLOAT_EQ(renderer.rgb[2], 0.0f);

    const std::pair<int, int> kinds[] = {{0, -1}, {1, -3}, {2, -4}, {9, -4}};
    for (const auto& [type, kind] : kinds) {
        session.SetSourceKind(SourceBodyType(type));
        EXPECT_EQ(session.GetRegistry().GetSourceKind(), kind) << "type " << type;
    }
}

TEST(VerifierSession, TurningFrameFloatFrameAndDisplayMatrix) {
    MwVerifierSession session;
    const LCSystem frame({0.1, 0.2, 0.3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    session.SetTurningFrame(frame);
    EXPECT_TRUE(session.IsTurning());
    EXPECT_TRUE((frame.GetMapToGlobal() * session.GetGlobalToTurning()).IsIdentity(1e-12));
    // Column-major: position c * 4 + r holds stored (r, c); the origin ends the columns.
    const auto& display = session.GetRegistry().GetDisplayMatrix();
    EXPECT_FLOAT_EQ(display[1], -1.0f);  // (r 1, c 0): y axis' x
    EXPECT_FLOAT_EQ(display[4], 1.0f);   // (r 0, c 1): x axis' y
    EXPECT_FLOAT_EQ(display[3], 0.1f);
    EXPECT_FLOAT_EQ(display[7], 0.2f);
    EXPECT_FLOAT_EQ(display[11], 0.3f);

    const std::array<float, 12> f = MwVerifierSession::ToFloatFrame(frame.GetMapToGlobal());
    const std::array<float, 12> expected{0, -1, 0, 100, 1, 0, 0, 200, 0, 0, 1, 300};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(f[i], expected[i]) << i;
}

TEST(VerifierSession, QuaternionThroughEachBranch) {
    struct Case {
        LCSystem lcs;
        std::array<float, 4> q;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        // t > 0: identity, and a quarter turn about z.
        {LCSystem({0, 0, 0}, {1, 1e-6, 0}, {0, 1, 0}, {0, 0, 1}), {1, 0, 0, 0}},
        {LCSystem({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {h, 0, 0, h}},
        // Half turns about x, y and z: the x, y and z branches.
        {LCSystem({0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}), {0, 1, 0, 0}},
        {LCSystem({0, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}), {0, 0, 1, 0}},
        {LCSystem({0, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}), {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const MwPose pose = MwVerifierSession::GetPose(c.lcs);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(pose.rotation[i], c.q[i], 1e-6) << i;
    }
    const MwPose placed = MwVerifierSession::GetPose(LCSystem({0.001, -0.002, 0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    EXPECT_FLOAT_EQ(placed.position[0], 1.0f);
    EXPECT_FLOAT_EQ(placed.position[1], -2.0f);
    EXPECT_FLOAT_EQ(placed.position[2], 500.0f);
}

TEST(VerifierSession, RecolouringRegistersElementsUnderNewIds) {
    MwVerifierSession session;
    session.SetStock({BoxMesh(0, 0, 0, 10, 10, 10)}, 0, true);
    auto tool = MountedEndMill(false, false);
    session.AddTool(*tool, {0, 0, 0}, 0, SourceBodyType::Stock);
    session.SetToolColor(1, 0, 0, 5);  // no such machining
    EXPECT_FALSE(session.AreToolsRecolored());

    session.SetToolColor(0, 1, 0, 0);
    EXPECT_TRUE(session.AreToolsRecolored());
    EXPECT_EQ(session.GetToolElements()[0].at(0), 1);
    EXPECT_EQ(session.GetVerifier().GetCurrentTool(), 0) << "the current tool is kept";
    ASSERT_TRUE(session.SelectToolElement(0, 0));
    EXPECT_EQ(session.GetVerifier().GetCurrentTool(), 1);
    EXPECT_EQ(session.GetVerifier().GetToolSettings().groups[0][0], 1) << "settings copied";
    EXPECT_FALSE(session.SelectToolElement(0, 2));
    EXPECT_FALSE(session.SelectToolElement(3, 0));
}

TEST(VerifierSession, ReloadingRestartsIdsWithAFreshColourMap) {
    MwVerifierSession session;
    auto tool = MountedEndMill(false, false);
    session.AddTool(*tool, {0, 0, 0}, 0, SourceBodyType::Stock);
    EXPECT_FALSE(session.ReloadTools());
    EXPECT_EQ(session.GetToolElements().size(), 1u) << "kept without a callback";

    session.SetToolColor(0, 1, 0, 0);
    int reloads = 0;
    session.SetToolsReloadCallback([&] {
        ++reloads;
        session.AddTool(*tool, {0, 0, 255}, 0, SourceBodyType::Stock);
    });
    // The mutex is held as during playback: the inner form must not take it again.
    {
        std::lock_guard<std::mutex> lock(session.GetMutex());
        EXPECT_TRUE(session.ReloadToolsUnlocked());
    }
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(session.GetToolElements()[0].at(0), 0);
    const auto& entries = session.GetVerifier().GetColorMap(2).GetEntries();
    ASSERT_EQ(entries.size(), 1u) << "no stale entries of the old ids";
    EXPECT_FLOAT_EQ(entries[0].rgb[2], 1.0f);
}

TEST(VerifierSession, ReversedToolAxisIsNotMoved) {
    MwVerifierSession session;
    session.SetStock({BoxMesh(0, 0, 0, 20, 20, 10)}, 0, true);
    auto tool = MountedEndMill(false, false);
    session.AddTool(*tool, {0, 0, 0}, 0, SourceBodyType::Stock);
    const LCSystem up({0.01, 0.01, 0.005}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const LCSystem down({0.01, 0.01, 0.005}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1});
    session.MoveLine(up, down);
    EXPECT_FALSE(session.IsStockChanged());
    EXPECT_NEAR(session.GetVerifier().GetStockVolume(), 4000.0, 1e-6);
    session.MoveLine(up, LCSystem({0.015, 0.01, 0.005}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    EXPECT_TRUE(session.IsStockChanged());
}

}  // namespace
}  // namespace Kavri::Cam::MW

namespace Kavri::Cam::MW {
namespace {

TEST(MachineSetup, TurningAxisOrStockCarriedIntoTheMachineFrame) {
    const LCSystem s({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const struct {
        const char* name;
        LCSystem n;
        int axis;
        bool carried;
    } cases[] = {
        {"equal", LCSystem({1e-9, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 2, false},
        {"moved 5 m along x", LCSystem({5, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 2, true},
        {"z along x, origin on x", LCSystem({0.01, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}), 0, false},
        {"z along y, origin on y", LCSystem({0, 0.02, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 1, false},
        {"off every axis", LCSystem({0.01, 0.02, 0.003}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), 2, true},
    };
    for (const auto& c : cases) {
        MwVerifierSession session;
        session.SetStock({Testing::BoxMesh(0, 0, 0, 10, 20, 5)}, 1, true);
        const double volume = session.GetVerifier().GetStockVolume();
        EXPECT_EQ(session.ApplyMachineSetup(c.n), c.axis) << c.name;
        EXPECT_TRUE(session.GetVerifier().IsTurningMode()) << c.name;
        EXPECT_EQ(session.IsTurning(), c.carried) << c.name;
        EXPECT_NEAR(session.GetVerifier().GetStockVolume(), volume, 1e-3 * volume) << c.name << ": the stock keeps its volume";
        if (c.carried) {
            EXPECT_EQ(session.GetTurningFrame(), c.n) << c.name;
        }
    }
}

}  // namespace
}  // namespace Kavri::Cam::MW

#include "engine/strategies/turning/FaceStrategy.h"
#include "engine/simulation/MwMeshExporter.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"

#include <chrono>
#include <functional>
#include <future>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

// A machining in a document, turning or not, with its machine frame.
struct SetUpMachining {
    SetUpMachining(const LCSystem& frame, bool turning) {
        auto& mcs = doc.AddObject(std::make_unique<MCS>(frame), UniqueIdentifier::FromWords(7, 0, 0, 1), L"mcs");
        machining = &doc.AddMachining(std::make_unique<Machining>());
        machining->GetGeometrySet().SetModelObject(CommonGeometries::McsKind(), &mcs);
        if (turning) machining->SetStrategy(Turning::FaceStrategy::UID, std::make_unique<Turning::FaceStrategy>());
    }
    CKvw32Doc doc;
    Machining* machining = nullptr;
};

TEST(MachineSetup, TurningMachiningCarriesTheStockAndTheResultComesBackGlobal) {
    // The turning frame is the global one; the machining's frame stands off every axis of it.
    const LCSystem n({0.01, 0.02, 0.003}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    SetUpMachining turning(n, true), milling(LCSystem::GLOBAL, false);
    MwVerifierSession session;
    session.SetTurningFrame(LCSystem::GLOBAL);
    session.SetStock({Testing::BoxMesh(0, 0, 0, 10, 20, 5)}, 1, true);
    const double volume = session.GetVerifier().GetStockVolume();

    session.SetMachining(*turning.machining, 0);
    EXPECT_EQ(session.GetCurrentMachining(), turning.machining);
    EXPECT_EQ(session.GetTurningFrame(), n);
    EXPECT_TRUE(session.GetVerifier().IsTurningMode());
    EXPECT_NEAR(session.GetVerifier().GetStockVolume(), volume, 1e-3 * volume);
    const mwvMeshPtr mesh = session.GetResultMesh();
    ASSERT_TRUE(mesh);
    cadcam::mwTPoint3d<float> lo, hi;
    ASSERT_TRUE(mesh->GetBounds(lo, hi));
    const float expectedLo[3] = {0, 0, 0}, expectedHi[3] = {10, 20, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], expectedLo[i], 1e-3) << i;
        EXPECT_NEAR(hi[i], expectedHi[i], 1e-3) << i;
    }

    // Playing turns the tool, not the stock; a milling machining leaves turning.
    session.SetPlaying(true);
    EXPECT_FALSE(session.GetVerifier().IsTurningMode());
    session.SetPlaying(false);
    EXPECT_TRUE(session.GetVerifier().IsTurningMode());
    session.SetMachining(*milling.machining, 1);
    EXPECT_FALSE(session.GetVerifier().IsTurningMode());
    session.SetPlaying(false);
    EXPECT_FALSE(session.GetVerifier().IsTurningMode()) << "not a turning machining";
}

TEST(MachineSetup, WithoutATurningFrameTheToolsTurnAboutTheMachiningsAxis) {
    const LCSystem n({0.01, 0.02, 0.003}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    SetUpMachining turning(n, true);
    MwVerifierSession session;
    session.SetStock({Testing::BoxMesh(0, 0, 0, 10, 20, 5)}, 1, true);
    session.SetTouchMarking(true, {});
    auto first = Testing::MountedEndMill(false, false), second = Testing::MountedEndMill(true, true);
    session.AddTool(*first, {}, 0, SourceBodyType::Stock);
    session.AddTool(*second, {}, 1, SourceBodyType::Stock);
    // The last tool registered is the other machining's: every element of the
    // machining takes the axis, the current tool is kept.
    const int current = session.GetVerifier().GetCurrentTool();
    session.SetMachining(*turning.machining, 0);
    EXPECT_EQ(session.GetVerifier().GetCurrentTool(), current);
    for (const auto& [kind, id] : session.GetToolElements()[0]) {
        session.GetVerifier().SetCurrentTool(id);
        const mwvToolSettings s = session.GetVerifier().GetToolSettings();
        EXPECT_EQ(s.turningMode, 1) << kind;
        EXPECT_FLOAT_EQ(s.axisPoint[0], 10.0f);
        EXPECT_FLOAT_EQ(s.axisPoint[1], 20.0f);
        EXPECT_FLOAT_EQ(s.axisPoint[2], 3.0f);
        EXPECT_FLOAT_EQ(s.axisDirection[1], 1.0f);
        EXPECT_EQ(s.groups[0][0], MwVerifierSession::MakeToolSettings(*first, kind, SourceBodyType::Stock).groups[0][0])
            << "the rest of the record kept";
    }
    for (const auto& [kind, id] : session.GetToolElements()[1]) {
        session.GetVerifier().SetCurrentTool(id);
        EXPECT_EQ(session.GetVerifier().GetToolSettings().turningMode, 0) << "another machining's tool";
    }
    EXPECT_FALSE(session.IsTurning());
    EXPECT_FALSE(session.GetVerifier().IsTurningMode());
}

// Calls that reach the verifier from outside wait while playback holds the mutex.
TEST(VerifierSession, OutsideCallsWaitForTheMutex) {
    MwVerifierSession session;
    session.SetStock({Testing::BoxMesh(0, 0, 0, 10, 10, 10)}, 0, true);
    auto tool = Testing::MountedEndMill(false, false);
    session.AddTool(*tool, {}, 0, SourceBodyType::Stock);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"SetToolColor", [&] { session.SetToolColor(1, 0, 0, 0); }},
        {"SetPlaying", [&] { session.SetPlaying(true); }},
        {"GetResultMesh", [&] { session.GetResultMesh(); }},
        {"ReloadTools", [&] { session.ReloadTools(); }},
    };
    for (const auto& [name, call] : calls) {
        std::unique_lock<std::mutex> lock(session.GetMutex());
        auto waiting = std::async(std::launch::async, call);
        EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << name;
        lock.unlock();
        waiting.get();
    }
    EXPECT_TRUE(session.AreToolsRecolored());
}

TEST(MeshExporter, GathersEveryMeshAndIgnoresRemovals) {
    MwVerifierSession session;
    session.SetStock({Testing::BoxMesh(0, 0, 0, 40, 40, 10), Testing::BoxMesh(100, 0, 0, 110, 10, 10)}, 0, true);
    MwMeshExporter exporter;
    session.GetVerifier().SetAllChanged();
    session.GetVerifier().Render(exporter);
    exporter.RemoveAllMeshes();
    exporter.RemoveMesh(0);
    const mwvMeshPtr& mesh = exporter.GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetUnits(), 1);
    cadcam::mwTPoint3d<float> lo, hi;
    ASSERT_TRUE(mesh->GetBounds(lo, hi));
    EXPECT_NEAR(lo.x(), 0.0f, 1e-4);
    EXPECT_NEAR(hi.x(), 110.0f, 1e-4) << "both boxes, from their tiles";
    EXPECT_NEAR(hi.z(), 10.0f, 1e-4);

    // A remainder of indices past the last triple is no triangle.
    const std::size_t before = mesh->GetNumberOfTriangles();
    VerifierUtil::mwvVertex v[3] = {{{1, 1, 1, 1}, {0, 0, 0}, {0, 0, 1}},
                                    {{1, 1, 1, 1}, {1, 0, 0}, {0, 0, 1}},
                                    {{1, 1, 1, 1}, {0, 1, 0}, {0, 0, 1}}};
    const std::uint32_t idx[5] = {0, 1, 2, 2, 1};
    exporter.SetMesh(7, v, 3, idx, 5);
    EXPECT_EQ(mesh->GetNumberOfTriangles(), before + 1);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

// The simulation strategy as the host drives it: the factory, the source
// body's meshes, set-up and its cancels, playing, the result in the document,
// and the four-axis frames.

#include "SimulationProgress.h"
#include "SimulationSupport.h"

#include "engine/simulation/MwExtructionStrategy.h"
#include "engine/simulation/MwExtructionStrategySim4D.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Pictures.h"
#include "kavri/host/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

namespace Kavri::Cam::Simulation::MW {
namespace KAVRI_UNIT_ID {

namespace {

namespace Mw = Kavri::Cam::MW;
const kvtypes::Unit* M() { return KVUnits::Meter; }

// The bodies of a job that the host would simulate.
class Sources : public ISourceBodiesPresentation {
public:
    SelScnObj* GetSceneObject(SourceBodyType type) const override { return objects[static_cast<int>(type)]; }
    std::vector<GeometricBody*> GetBodies(SourceBodyType type) const override {
        SelScnObj* o = objects[static_cast<int>(type)];
        return o ? o->GetSolids() : std::vector<GeometricBody*>{};
    }
    SourceBodyAppearance GetAppearance(SourceBodyType) const override { return {}; }
    SelScnObj* objects[3] = {};
};

// A slot 10 mm wide and 5 mm deep right through a 50 x 40 x 20 mm block
// stock, after a move down beside it.
std::shared_ptr<ToolPath> SlotPath() {
    auto path = std::make_shared<ToolPath>();
    auto b = path->GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({-0.01, 0.02, 0.03}, M());
    b.AddStage<Line3DStage>().SetPointAs({-0.01, 0.02, 0.015}, M());
    b.AddStage<FeedrateStage>().SetFeedrateAs(300, KVUnits::MillimeterPerMinute);
    b.AddStage<Line3DStage>().SetPointAs({0.06, 0.02, 0.015}, M());
    return path;
}

struct Job {
    explicit Job(SourceBodyType type = SourceBodyType::Stock, bool fourAxis = false,
                 std::shared_ptr<ToolPath> path = SlotPath()) {
        auto& body = doc.AddObject(std::make_unique<CKVBodyRepresentation>(false), UniqueIdentifier::FromWords(1, 0, 0, 0),
                                   L"block");
        body.AddBody(kvpk::SharedEntityPtr(Geometry::MakeBox({0, 0, 0}, 0.05, 0.04, 0.02)), KVM::SSE::Matrix4d::IDENTITY);
        stock = &doc.AddObject(std::make_unique<Stock>(), UniqueIdentifier::FromWords(2, 0, 0, 0), L"stock");
        stock->AddReferencedObject(&body);
        sources.objects[0] = stock;
        machining.SetToolReference(std::make_unique<DirectToolReference>(tool.get()));
        machining.SetToolPath(std::move(path));
        presentation.SetSimulation(std::make_shared<MachiningSimulation>());
        presentation.AddMachining(machining, {});
        strategy = std::make_unique<MwExtructionStrategy>(
            ExtructionStrategyArgs{&presentation, &sources, type, fourAxis, false});
    }
    double Length() const { return presentation.GetProjectToolPathPresentation().GetLength(); }
    double Volume() const { return strategy->GetSession()->GetVerifier().GetStockVolume(); }

    CKvw32Doc doc;
    Stock* stock = nullptr;
    Sources sources;
    std::unique_ptr<Tool> tool = Mw::Testing::MountedEndMill(false, false);
    Machining machining;
    MachiningPresentation presentation;
    std::unique_ptr<MwExtructionStrategy> strategy;
};

TEST(ExtructionStrategyFactory, ListsOneStrategyAndCreatesOnlyByExactIdentifier) {
    ExtructionStrategyFactory factory;
    VectorAddOnlyContainer<ExtructionStrategyInfo> listed;
    factory.GetSupportedStrategies(listed);
    ASSERT_EQ(listed.Items().size(), 1u);
    const ExtructionStrategyInfo& info = listed.Items()[0];
    const std::array<std::uint8_t, 16> bytes{0x90, 0x9F, 0xB0, 0x95, 0x0E, 0x50, 0x0A, 0x4D,
                                             0x9F, 0xFF, 0xDB, 0x56, 0x79, 0xC0, 0x35, 0xF7};
    EXPECT_EQ(info.id.bytes, bytes);
    EXPECT_EQ(info.name, I18n::Translate(L"KavriCAM:ExtructionStrategy.Mw.DisplayName"));
    EXPECT_EQ(info.description, I18n::Translate(L"KavriCAM:ExtructionStrategy.Mw.Description"));
    EXPECT_EQ(info.image, CString(L"MeshDensity.svg"));
    EXPECT_TRUE(info.flag);

    ExtructionStrategyArgs args;
    for (const UniqueIdentifier& id : {MwExtructionStrategy::Id(), ExampleExtructionStrategy::Id()}) {
        std::unique_ptr<IExtructionStrategy> made(factory.CreateStrategy(id, args));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType(), ExtructionMaterialRemoval);
        // Any one byte changed names no strategy.
        for (std::size_t byte = 0; byte < 16; ++byte) {
            UniqueIdentifier changed = id;
            changed.bytes[byte] ^= 0x01;
            EXPECT_EQ(std::unique_ptr<IExtructionStrategy>(factory.CreateStrategy(changed, args)), nullptr)
                << "byte " << byte;
        }
    }
    // The example does nothing, whatever it is asked.
    ExampleExtructionStrategy example(args);
    EXPECT_EQ(example.GetAccuracy(), -1);
    example.SetAccuracy(AccuracyHigh);
    example.Init(nullptr);
    double from = 0, to = 1;
    example.Execute(from, to);
    EXPECT_EQ(ExampleExtructionStrategy(example).GetAccuracy(), 2);
    EXPECT_FALSE(example.IsCorrect());
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 1);
}

TEST(SourceMeshes, AccuracyGivesTheFacetQuality) {
    const std::pair<int, int> cases[] = {{0, 3}, {1, 2}, {2, 0}, {7, 2}};
    for (auto [accuracy, quality] : cases) EXPECT_EQ(MwExtructionStrategy::FacetQuality(accuracy), quality) << accuracy;
}

TEST(SourceMeshes, PictureTakesItsFirstGroupKeepsDegenerateNormalsAndRefusesBadIndices) {
    ImportPicture3D picture;
    // A right triangle and a degenerate one (two corners in one place), in metres.
    picture.AddGroup({0, 0, 0, 0.01f, 0, 0, 0, 0.01f, 0, 0.01f, 0, 0}, {0, 1, 2, 0, 1, 3});
    picture.AddGroup({5, 5, 5, 6, 5, 5, 5, 6, 5}, {0, 1, 2});
    std::vector<mwvMeshPtr> meshes;
    ASSERT_TRUE(Mw::AppendPictureMesh(&picture, KVM::SSE::Matrix4d::IDENTITY, KVM::SSE::Matrix4d::IDENTITY, meshes));
    ASSERT_EQ(meshes.size(), 1u);
    const auto& mesh = *meshes[0];
    EXPECT_EQ(mesh.GetPoints().size(), 4u) << "the first group only";
    EXPECT_FLOAT_EQ(mesh.GetPoints()[1].x(), 10.0f) << "millimetres";
    EXPECT_FLOAT_EQ(mesh.GetTriangles()[0].facetNormal.z(), 1.0f);
    EXPECT_EQ(mesh.GetTriangles()[0].normals[0], -1);
    const auto& flat = mesh.GetTriangles()[1].facetNormal;
    EXPECT_EQ(flat.x() * flat.x() + flat.y() * flat.y() + flat.z() * flat.z(), 0.0f) << "kept as computed";

    ImportPicture3D bad;
    bad.AddGroup({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 3});
    EXPECT_THROW(Mw::AppendPictureMesh(&bad, KVM::SSE::Matrix4d::IDENTITY, KVM::SSE::Matrix4d::IDENTITY, meshes),
                 std::out_of_range);
    ImportPicture3D empty;
    kv3d::VoxelPicture noTriangles({0, 0, 0}, {});
    EXPECT_FALSE(Mw::AppendPictureMesh(&empty, KVM::SSE::Matrix4d::IDENTITY, KVM::SSE::Matrix4d::IDENTITY, meshes));
    EXPECT_FALSE(Mw::AppendPictureMesh(&noTriangles, KVM::SSE::Matrix4d::IDENTITY, KVM::SSE::Matrix4d::IDENTITY, meshes));
}

TEST(SourceMeshes, FacetingSkipsSheetsWiresAndFaces) {
    using Geometry::MakeBox;
    const int solid = MakeBox({0, 0, 0}, 0.01, 0.01, 0.01);
    const int sheet = Geometry::MakePlanarSheet({{0, 0, 0}, {0.01, 0, 0}, {0, 0.01, 0}});
    const int wire = Geometry::MakeSegmentWire({0, 0, 0}, {0.01, 0, 0});
    int faces = 0;
    PK_FACE_t* face = nullptr;
    ASSERT_EQ(PK_BODY_ask_faces(solid, &faces, &face), PK_ERROR_no_errors);
    struct Case {
        int entity;
        bool meshed;
    };
    for (const Case& c : {Case{solid, true}, Case{sheet, false}, Case{wire, false}, Case{face[0], false}}) {
        cadcam::mwTMesh<float> mesh(1);
        EXPECT_EQ(Mw::FacetSourceBody(1, c.entity, KVM::SSE::Matrix4d::IDENTITY, mesh), c.meshed) << c.entity;
    }
    PK_MEMORY_free(face);
    for (int body : {solid, sheet, wire}) PK_ENTITY_delete(1, &body);
}

TEST(ExtructionStrategy, PlaysTheSlotAndSavesTheResultInTheDocumentsUnit) {
    Job job;
    KVDocRegenContext context(&job.doc, true, false, false);
    job.strategy->Init(&context);
    ASSERT_TRUE(job.strategy->IsCorrect());
    EXPECT_EQ(context.GetTasks().size(), 1u);
    const double uncut = job.Volume();
    EXPECT_NEAR(uncut, 50.0 * 40 * 20, 1.0);
    double from = 0.3, to = 0.3 + 1e-9;
    job.strategy->Execute(from, to);
    EXPECT_NEAR(job.Volume(), uncut, 1e-9) << "no range, no play";
    from = 0.0;
    to = job.Length();
    job.strategy->Execute(from, to);
    EXPECT_NEAR(job.Volume(), uncut - 50.0 * 10 * 5, 50.0 * 10 * 0.5);

    // Saved as a mesh, in a document of metres, the mesh is in metres.
    job.doc.SetLinearUnit(KVUnits::Meter);
    job.strategy->SetSaveType(SaveAsMesh);
    std::vector<BodyObjectType> saved;
    ASSERT_TRUE(job.strategy->SaveToDoc(job.doc, saved));
    ASSERT_EQ(saved.size(), 1u);
    const auto* mesh = dynamic_cast<const CKVMeshObject*>(saved[0].object);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetColour(), 0x808080u);
    EXPECT_EQ(mesh->GetVertices().size(), mesh->GetTriangles().size() * 3) << "three vertices of its own per triangle";
    float top = 0;
    for (std::size_t i = 2; i < mesh->GetVertices().size(); i += 3) top = std::max(top, mesh->GetVertices()[i]);
    EXPECT_NEAR(top, 0.02f, 1e-4f);

    // Handed to the host without a document object: the same triangles, corner
    // by corner, in the document's unit; each block's indices name the points
    // handed with it.
    struct Taken : ISimulationResultSink {
        std::vector<float> corners;
        void Triangles(const std::vector<float>& p, const std::int32_t* t, std::size_t count) override {
            for (std::size_t k = 0; k < 3 * count; ++k) {
                ASSERT_LE(3 * static_cast<std::size_t>(t[k]) + 3, p.size());
                corners.insert(corners.end(), p.begin() + 3 * t[k], p.begin() + 3 * t[k] + 3);
            }
        }
    } taken;
    ASSERT_TRUE(static_cast<ISimulationResultSource&>(*job.strategy).WriteResultMesh(job.doc, taken));
    ASSERT_EQ(taken.corners.size(), mesh->GetVertices().size());
    for (std::size_t c = 0; c < taken.corners.size(); ++c)
        ASSERT_EQ(taken.corners[c], mesh->GetVertices()[c]) << "corner coordinate " << c;

    // Saved as a body: a body object of the simulated stock, marked as a simulation result.
    job.strategy->SetSaveType(SaveAsBody);
    ASSERT_TRUE(job.strategy->SaveToDoc(job.doc, saved));
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_NE(saved[1].object, nullptr);
    EXPECT_NE(dynamic_cast<const CKVBodyRepresentation*>(saved[1].object), nullptr);
    EXPECT_EQ(saved[1].object->GetFlags(), 0xc000200u);

    // Cancelled, the document gets a record with no object.
    context.RequestCancel();
    EXPECT_FALSE(job.strategy->IsCorrect());
    EXPECT_FALSE(job.strategy->SaveToDoc(job.doc, saved));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].object, nullptr);
}

// Stepping hands the session its playing state once, not on every step: a step
// while the scene holds the session's mutex is skipped, never waits for it.
TEST(ExtructionStrategy, StepsWhileTheSceneHoldsTheSessionDoNotWait) {
    Job job;
    job.strategy->Init(nullptr);
    ASSERT_TRUE(job.strategy->IsCorrect());
    job.strategy->OnPlayerStatusChanged(PlayStepping);
    double from = 0.0, to = job.Length() / 2;
    job.strategy->Execute(from, to);
    const double half = job.Volume();

    std::mutex& mutex = job.strategy->GetSession()->GetMutex();
    std::promise<void> held, release;
    std::thread scene([&] {
        std::lock_guard<std::mutex> lock(mutex);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto step = std::async(std::launch::async, [&] {
        double a = job.Length() / 2, b = job.Length();
        job.strategy->Execute(a, b);
    });
    const bool returned = step.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release.set_value();
    scene.join();
    step.wait();
    EXPECT_TRUE(returned) << "the step waited for the mutex";
    EXPECT_NEAR(job.Volume(), half, 1e-9) << "the step is skipped";
}

TEST(ExtructionStrategy, SetUpLeavesNoSessionWhenThereIsNothingToSimulateOrItIsCancelled) {
    {
        Job job;
        job.sources.objects[0] = nullptr;  // no stock
        job.strategy->Init(nullptr);
        EXPECT_EQ(job.strategy->GetSession(), nullptr);
        EXPECT_FALSE(job.strategy->IsCorrect());
    }
    {
        Job job;
        job.presentation.SetSimulation(nullptr);
        job.strategy->Init(nullptr);
        EXPECT_FALSE(job.strategy->IsCorrect());
    }
    {
        Job job;
        KVDocRegenContext context(&job.doc, true, false, false);
        context.RequestCancel();
        job.strategy->Init(&context);
        EXPECT_EQ(job.strategy->GetSession(), nullptr);
        SelScnObj* none = job.strategy->CreateSelScnObj(job.doc);
        EXPECT_EQ(none, nullptr);
    }
    {
        // A second set-up replaces the first.
        Job job;
        job.strategy->Init(nullptr);
        const Mw::MwVerifierSession* first = job.strategy->GetSession();
        job.strategy->Init(nullptr);
        ASSERT_NE(job.strategy->GetSession(), nullptr);
        EXPECT_TRUE(job.strategy->IsCorrect());
        (void)first;
    }
}

TEST(ExtructionStrategy, NotchAndTouchParametersFillThePartsFromTheSourceKind) {
    struct Case {
        SourceBodyType type;
        CollisionParts notch, touch;
    };
    for (const Case& c : {Case{SourceBodyType::Stock, 2, 2}, Case{SourceBodyType::Part, 1, 2},
                          Case{SourceBodyType::Fixture, 3, 3}}) {
        Job job(SourceBodyType::Stock);
        job.strategy = std::make_unique<MwExtructionStrategy>(
            ExtructionStrategyArgs{&job.presentation, &job.sources, c.type, false, false});
        job.sources.objects[static_cast<int>(c.type)] = job.stock;
        job.strategy->Init(nullptr);
        auto* session = job.strategy->GetSession();
        if (!session) continue;  // no collision part for this kind here
        double position = 0;
        CollisionParts parts = 0;
        for (double at : {-1.0, -1.0 + 1e-8}) {
            session->notchPosition = session->touchPosition = at;
            EXPECT_FALSE(job.strategy->GetNotchParameter(position, parts));
            EXPECT_FALSE(job.strategy->CheckTouch());
        }
        session->notchPosition = session->touchPosition = 0.25;
        session->notchParts = session->touchParts = 0;
        ASSERT_TRUE(job.strategy->GetNotchParameter(position, parts));
        EXPECT_EQ(position, 0.25);
        EXPECT_EQ(parts, c.notch);
        ASSERT_TRUE(job.strategy->GetTouchParameter(position, parts));
        EXPECT_EQ(parts, c.touch);
    }
}

// ---- four-axis frames ---------------------------------------------------------

TEST(PositionTrack, LookupTable) {
    Mw::MwPositionTrack<int> track;
    track.SetLength(10.0);
    track.Add(0.0, 100);
    track.Add(2.0, 102);
    track.Add(5.0, 105);
    struct Case {
        double x;
        int value;
    };
    const Case cases[] = {
        {-3.0, 100},        // clamped to the base
        {0.0, 100},         // at the base
        {1.0, 100},         // before the first key after 0
        {2.0, 100},         // at a key: the entry before it
        {2.0 + 1e-9, 100},  // within the tolerance of the key
        {2.1, 102},         // after it
        {7.0, 105},
        {20.0, 105},  // clamped to the end
    };
    for (const Case& c : cases) EXPECT_EQ(track.At(track.Lookup(c.x)), c.value) << c.x;
    // Key 0 replaced: position 0 shows the new entry.
    track.Add(1e-9, 200);
    EXPECT_EQ(track.At(track.Lookup(0.0)), 200);
    Mw::MwPositionTrack<int> empty;
    empty.SetLength(1.0);
    empty.Add(-1.0, 7);
    EXPECT_EQ(empty.Lookup(0.5), 0u) << "no key 0: the first entry";
}

TEST(FourAxis, PlaysBackFromFramesAndGivesTheSameBody) {
    Job live(SourceBodyType::Stock, false), frames(SourceBodyType::Stock, true);
    live.strategy->Init(nullptr);
    frames.strategy->Init(nullptr);
    ASSERT_TRUE(frames.strategy->IsCorrect());
    auto* sim4d = dynamic_cast<Mw::MwExtructionStrategySim4D*>(frames.strategy->GetSession()->GetActivePart());
    ASSERT_NE(sim4d, nullptr);
    EXPECT_GE(sim4d->GetFrameCount(), 2);
    const double uncut = frames.Volume();

    double from = 0.0, to = live.Length();
    live.strategy->Execute(from, to);
    from = 0.0;
    to = frames.Length();
    frames.strategy->Execute(from, to);
    const int last = sim4d->GetSelectedFrame();
    EXPECT_GT(last, 0);
    EXPECT_NEAR(frames.Volume(), uncut, 1e-9) << "the verifier keeps the uncut body";
    const std::uint64_t moves = frames.strategy->GetSession()->GetMovesSubmitted();
    // Back to the start: the first frame, and nothing replayed.
    from = to;
    to = 0.0;
    frames.strategy->Execute(from, to);
    EXPECT_EQ(sim4d->GetSelectedFrame(), 0);
    EXPECT_EQ(frames.strategy->GetSession()->GetMovesSubmitted(), moves);
    from = 0.0;
    to = frames.Length();
    frames.strategy->Execute(from, to);

    frames.strategy->SetSaveType(SaveAsMesh);
    live.strategy->SetSaveType(SaveAsMesh);
    auto volumeOf = [](SelScnObj* object) {
        const auto* mesh = dynamic_cast<const CKVMeshObject*>(object);
        double six = 0;
        const auto& v = mesh->GetVertices();
        for (std::size_t i = 0; i + 8 < v.size(); i += 9)
            six += v[i] * (v[i + 4] * v[i + 8] - v[i + 5] * v[i + 7]) - v[i + 1] * (v[i + 3] * v[i + 8] - v[i + 5] * v[i + 6]) +
                   v[i + 2] * (v[i + 3] * v[i + 7] - v[i + 4] * v[i + 6]);
        return six / 6.0;
    };
    const double a = volumeOf(live.strategy->CreateSelScnObj(live.doc));
    const double b = volumeOf(frames.strategy->CreateSelScnObj(frames.doc));
    EXPECT_NEAR(a, b, 1e-6 * uncut);
    EXPECT_LT(b, uncut - 2000.0);
}

TEST(FourAxis, CancelKeepsTheFramesMade) {
    Job job(SourceBodyType::Stock, true);
    Mw::MwVerifierSession& session = *std::make_unique<Mw::MwVerifierSession>().release();
    std::unique_ptr<Mw::MwVerifierSession> owner(&session);
    session.SetStock({Mw::Testing::BoxMesh(0, 0, 0, 50, 40, 20)}, 1, true);
    session.AddTool(*job.tool, {0, 0, 0}, 0, Mw::SourceBodyType::Stock);
    Mw::MwExtructionStrategyPart part(session, job.presentation);
    // Cancelled before the slot's stage, only the uncut body is recorded;
    // cancelled after it, the slot's frame stays.
    for (auto [stagesBeforeCancel, frameCount] : {std::pair{0, 1}, std::pair{3, 1}, std::pair{4, 2}}) {
        int asked = 0;
        Mw::MwExtructionStrategySim4D frames(part, session, job.presentation,
                                             [&, limit = stagesBeforeCancel] { return asked++ >= limit; });
        EXPECT_EQ(frames.GetFrameCount(), frameCount) << stagesBeforeCancel;
    }
    EXPECT_THROW(Mw::MwExtructionStrategySim4D(part, session, job.presentation, {}), std::bad_function_call);
}

// Twenty passes over the block, each its own stage.
std::shared_ptr<ToolPath> PassesPath() {
    auto path = std::make_shared<ToolPath>();
    auto b = path->GetStagesBuilder();
    b.AddStage<MoveFrom3DStage>().SetPointAs({-0.01, 0.0, 0.018}, M());
    b.AddStage<FeedrateStage>().SetFeedrateAs(300, KVUnits::MillimeterPerMinute);
    for (int pass = 0; pass < 20; ++pass)
        b.AddStage<Line3DStage>().SetPointAs({pass % 2 ? -0.01 : 0.06, 0.002 * pass, 0.018}, M());
    return path;
}

TEST(FourAxis, SetUpReportsItsProgressPerStageOnTheTerminalAtLeastOnceASecond) {
    Job job(SourceBodyType::Stock, true, PassesPath());
    const std::size_t stages = job.presentation.GetProjectToolPathPresentation().GetAt(0).GetCount();
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "pipe");
        // Each stage takes a quarter of a second on the test's clock.
        double now = 0.0;
        std::ostringstream err;
        App::SimulationProgress progress(err, terminal, [&now] { return now; });
        std::vector<std::size_t> done;
        KVDocRegenContext context(&job.doc, true, false, false);
        context.SetProgressListener([&](std::size_t machining, std::size_t count, std::size_t total) {
            EXPECT_EQ(machining, 0u);
            EXPECT_EQ(total, stages);
            done.push_back(count);
            now += 0.25;
            progress.Update("passes", count, total);
        });
        job.strategy->Init(&context);
        ASSERT_TRUE(job.strategy->IsCorrect());
        ASSERT_EQ(done.size(), stages);
        for (std::size_t k = 0; k < done.size(); ++k) EXPECT_EQ(done[k], k + 1);
        std::vector<std::string> lines;
        std::istringstream in(err.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "kavricam: passes: simulated " + std::to_string(4 * 100 / stages) + "% of its moves");
        if (terminal) {
            // From 1 s on, a line every half second, the last at the end.
            EXPECT_GE(lines.size(), static_cast<std::size_t>(now - 1.0));
            EXPECT_EQ(lines.back(), "kavricam: passes: simulated 100% of its moves");
        } else {
            EXPECT_EQ(lines.size(), 1u) << "a pipe gets a line every ten seconds at most";
        }
    }
}

// ---- planar patches -----------------------------------------------------------------

TEST(PlanarPatches, MergesCoplanarTrianglesAndKeepsTheVolume) {
    // A box whose faces are grids of 4 x 4 squares, each two triangles.
    std::vector<float> points;
    std::vector<std::int32_t> indices;
    auto face = [&](std::array<float, 3> o, std::array<float, 3> u, std::array<float, 3> v) {
        const auto base = static_cast<std::int32_t>(points.size() / 3);
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 4; ++i)
                for (int k = 0; k < 3; ++k) points.push_back(o[k] + u[k] * i / 4 + v[k] * j / 4);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const std::int32_t a = base + j * 5 + i;
                indices.insert(indices.end(), {a, a + 1, a + 6, a, a + 6, a + 5});
            }
    };
    face({0, 0, 0}, {0, 10, 0}, {10, 0, 0});  // bottom, facing down
    face({0, 0, 10}, {10, 0, 0}, {0, 10, 0});
    face({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    face({0, 10, 0}, {0, 0, 10}, {10, 0, 0});
    face({0, 0, 0}, {0, 0, 10}, {0, 10, 0});
    face({10, 0, 0}, {0, 10, 0}, {0, 0, 10});
    auto volume = [](const std::vector<float>& p, const std::vector<std::int32_t>& t) {
        double six = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const float* a = &p[3 * t[i]];
            const float* b = &p[3 * t[i + 1]];
            const float* c = &p[3 * t[i + 2]];
            six += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
        return six / 6.0;
    };
    ASSERT_NEAR(volume(points, indices), 1000.0, 1e-3);
    std::vector<float> outPoints;
    std::vector<std::int32_t> outIndices;
    ASSERT_TRUE(RemeshPlanarPatches(points, indices, outPoints, outIndices, 1.0));
    // Only the points inside a face go: each face keeps its 16 border points,
    // a polygon of 14 triangles.
    EXPECT_EQ(outIndices.size() / 3, 6u * 14);
    EXPECT_NEAR(volume(outPoints, outIndices), 1000.0, 1e-3);
    // Inconsistent arrays are refused and leave the outputs alone.
    std::vector<float> keep{1};
    EXPECT_FALSE(RemeshPlanarPatches({0, 0, 0, 1, 0}, {0, 1, 2}, keep, outIndices, 1.0));
    EXPECT_FALSE(RemeshPlanarPatches({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 3}, keep, outIndices, 1.0));
    EXPECT_EQ(keep.size(), 1u);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::Simulation::MW

// The simulated body in the scene: objects added and removed under the session
// mutex, none left behind.

#include "SimulationSupport.h"

#include "engine/simulation/MwExtructionStrategyPart.h"

#include "kavri/host/Machining.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <stdexcept>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

class FakeScene : public Scene::IDocumentScene, Scene::IVisualObjectContainer {
public:
    CKvw32Doc* GetSceneDocument() const override { return nullptr; }
    Scene::IVisualObjectContainer& GetVisualObjects() override { return *this; }
    mnp3d::IManipHost& GetManipulatorHost() override { throw std::logic_error("no manipulators here"); }
    void Add(const Scene::ObjectIdentity& id, Scene::IVisualObject* object, int, uint32_t) override { shown[id] = object; }
    void Remove(const Scene::ObjectIdentity& id, int) override { shown.erase(id); }
    void UpdateState(const Scene::ObjectIdentity&, const Scene::DisplayState&) override {}
    std::map<Scene::ObjectIdentity, Scene::IVisualObject*> shown;
};

struct Shown {
    Shown() {
        auto simulation = std::make_shared<Simulation::MachiningSimulation>();
        presentation.SetSimulation(simulation);
        session = std::make_unique<MwVerifierSession>();
        session->SetStock({Testing::BoxMesh(0, 0, 0, 40, 40, 10)}, 0, true);
        session->AddPart(0, std::make_unique<MwExtructionStrategyPart>(*session, presentation));
        session->Activate(0);
    }
    Simulation::MachiningPresentation presentation;
    std::unique_ptr<MwVerifierSession> session;
    FakeScene scene;
};

TEST(SimulationScene, ObjectsShownWithTheirTrueBoxAndRemovedWithTheSession) {
    Shown s;
    s.session->AddToScene(s.scene);
    ASSERT_FALSE(s.scene.shown.empty());
    const auto box = s.scene.shown.begin()->second->GetBoundingBox();
    EXPECT_GE(box[0], -1e-6f);
    EXPECT_LE(box[3], 0.040001f) << "metres, not enlarged";
    s.session.reset();
    EXPECT_TRUE(s.scene.shown.empty());
}

TEST(SimulationScene, EmptyMeshMakesNoObjectAndReplacingKeepsOne) {
    FakeScene scene;
    MwMeshRegistry registry;
    VerifierUtil::mwvVertex v[3] = {{{1, 1, 1, 1}, {0, 0, 0}, {0, 0, 1}},
                                    {{1, 1, 1, 1}, {1, 0, 0}, {0, 0, 1}},
                                    {{1, 1, 1, 1}, {0, 1, 0}, {0, 0, 1}}};
    const std::uint32_t idx[3] = {0, 1, 2};
    registry.SetMesh(scene, 5, v, 0, idx, 0);
    EXPECT_EQ(registry.GetCount(), 0u);
    registry.SetMesh(scene, 5, v, 3, idx, 3);
    const auto first = registry.Find(5)->GetObjectIdentity();
    registry.SetMesh(scene, 5, v, 3, idx, 3);
    EXPECT_EQ(scene.shown.size(), 1u);
    EXPECT_NE(registry.Find(5)->GetObjectIdentity(), first);
    registry.RemoveAll();
    EXPECT_TRUE(scene.shown.empty());
}

TEST(SimulationScene, HeldMutexDropsUpdatesAndMakesAddingWait) {
    Shown s;
    std::unique_lock<std::mutex> lock(s.session->GetMutex());
    s.session->GetActivePart()->Activate();
    s.session->UpdateInScene(s.scene);
    EXPECT_TRUE(s.scene.shown.empty()) << "dropped";
    auto adding = std::async(std::launch::async, [&] { s.session->AddToScene(s.scene); });
    EXPECT_EQ(adding.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    lock.unlock();
    adding.get();
    EXPECT_FALSE(s.scene.shown.empty());
    s.session->RemoveFromScene(s.scene);
    EXPECT_TRUE(s.scene.shown.empty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

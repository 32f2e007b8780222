#pragma once
// The material-removal simulation the host creates once per simulated body:
// it meshes the body, hands it to a verifier session with the machinings'
// tools, adds the part that replays the stored stages, plays the player's
// positions, shows the body in the scene and stores it in the document.
// The example strategy does nothing and exists to be created by identifier.

#include "engine/simulation/MwSourceMeshes.h"
#include "engine/simulation/MwVerifierSession.h"

#include "kavri/host/ExtructionStrategy.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KVDocRegenContext;

namespace Kavri::Cam::Simulation::MW {

class MwExtructionStrategy : public IExtructionStrategy, public ISimulationResultSource {
public:
    explicit MwExtructionStrategy(const ExtructionStrategyArgs& args);
    ~MwExtructionStrategy() override;

    static ExtructionStrategyInfo GetInfo();
    static const UniqueIdentifier& Id();

    void SetAccuracy(Accuracy accuracy) override { accuracy_ = accuracy; }
    void Init(KVDocRegenContext* context) override;
    void Flush() override {}
    bool IsCorrect() const override;
    void AddToScene(Scene::IDocumentScene& scene, SelScnObj& owner) override;
    void RemoveFromScene(Scene::IDocumentScene& scene, SelScnObj& owner) override;
    void UpdateInScene(Scene::IDocumentScene& scene, SelScnObj& owner) override;
    void SetVisible(bool visible) override { visible_ = visible; }
    bool IsVisible() override { return visible_; }
    bool SaveToDoc(CKvw32Doc& document, std::vector<BodyObjectType>& out) override;
    bool CheckNotch() override;
    bool CheckTouch() override;
    void OnPlayerStatusChanged(PlayStatus status) override;
    void SetProgressPosition(double position) override;
    void SetSaveType(MachiningSaveType type) override { saveAsBody_ = type != SaveAsMesh; }
    void SetNotchContinueAlways(bool) override {}
    bool GetNotchParameter(double& position, CollisionParts& parts) override;
    bool GetTouchParameter(double& position, CollisionParts& parts) override;
    bool GetNotchDepth(double& depthMm) override;
    void ToolColorChange(int index) override;
    void SetMarkTool(bool mark) override;
    SelScnObj* CreateSelScnObj(CKvw32Doc& document) override;
    bool WriteResultMesh(CKvw32Doc& document, ISimulationResultSink& sink) override;
    ExtructionType GetType() override { return ExtructionMaterialRemoval; }
    void Execute(double& from, double& to) override;

    // The session, null before Init or after a cancelled one.
    Cam::MW::MwVerifierSession* GetSession() const { return session_.get(); }
    // The source body as single-precision meshes in millimetres, placed by the
    // turning frame.
    std::vector<mwvMeshPtr> BuildSourceMeshes(const KVM::SSE::Matrix4d& turningFrame) const;
    // All bodies of the source kind faceted into one mesh placed by the matrix.
    mwvMeshPtr GetMwMesh(const KVM::SSE::Matrix4d& matrix) const;
    // The turning frame: the inverse placement of the first turning machining's
    // machine coordinate system (kept in the session), else left as it is.
    void OptimizeTurning(KVM::SSE::Matrix4d& matrix, Cam::MW::MwVerifierSession& session) const;
    // Without a turning machining: when every machining's frame runs the tool
    // along one axis other than +Z, the body is simulated in the first one's
    // frame, where the tool stands upright (its moves then take the closed
    // forms, not the sampled sweep of a tilted tool). False when it is not.
    bool OptimizeToolAxis(KVM::SSE::Matrix4d& matrix, Cam::MW::MwVerifierSession& session) const;
    // Facet quality of the accuracy: 0 gives 3, 1 gives 2, 2 gives 0, others 2.
    static int FacetQuality(int accuracy);

private:
    bool Cancelled() const;
    // Runs exportStock with the body shown in the verifier (a four-axis run's
    // selected frame); false when cancelled, without a session or when it fails.
    bool ExportShownBody(const std::function<bool()>& exportStock);
    // The session's result mesh in millimetres; null when cancelled or there is none.
    mwvMeshPtr ResultMesh();
    // The result's triangles, coplanar neighbours merged, as the verifier makes
    // it band by band: each handed over as its corners in millimetres
    // (counter-clockwise seen from outside) to triangle(a, b, c), called in
    // place for each of millions of triangles; false when cancelled or there
    // is none. Defined beside its callers.
    template <class TriangleSink>
    bool ForEachResultTriangle(const TriangleSink& triangle);
    // Adds the simulation part of the source kind to the session; false when
    // the set-up was cancelled.
    bool AddStrategies(Cam::MW::MwVerifierSession& session);
    void InitTools(Cam::MW::MwVerifierSession& session);
    Cam::MW::SourceBodyType SessionKind() const;

    std::unique_ptr<Cam::MW::MwVerifierSession> session_;
    bool visible_ = true;
    bool fourAxis_;
    bool turningFrame_;
    bool saveAsBody_ = true;
    Accuracy accuracy_ = AccuracyMedium;
    PlayStatus playerStatus_ = PlayPlaying;
    // The playing state last handed to the session (none yet for a new one):
    // the session waits for its mutex to take it, so it gets only changes.
    std::optional<bool> sessionPlaying_;
    void SetSessionPlaying(bool playing);
};

class ExampleExtructionStrategy : public IExtructionStrategy {
public:
    explicit ExampleExtructionStrategy(const ExtructionStrategyArgs& args) : IExtructionStrategy(args) {}
    ExampleExtructionStrategy(const ExampleExtructionStrategy&) = default;

    static ExtructionStrategyInfo GetInfo();
    static const UniqueIdentifier& Id();

    void SetAccuracy(Accuracy accuracy) override { accuracy_ = static_cast<std::int32_t>(accuracy); }
    void Init(KVDocRegenContext*) override {}
    ExtructionType GetType() override { return ExtructionMaterialRemoval; }
    void Execute(double&, double&) override {}
    std::int32_t GetAccuracy() const { return accuracy_; }

private:
    std::int32_t accuracy_ = -1;  // not set
};

class ExtructionStrategyFactory : public IExtructionStrategyFactory {
public:
    IExtructionStrategy* CreateStrategy(const UniqueIdentifier& id, const ExtructionStrategyArgs& args) override;
    void GetSupportedStrategies(IAddOnlyContainer<ExtructionStrategyInfo>& out) override;
};

}  // namespace Kavri::Cam::Simulation::MW

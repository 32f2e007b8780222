#pragma once
// The verifier session of one simulation: the verifier with its stock and
// tools, the registry that shows the simulated body, the simulation parts and
// the one mutex that keeps playback and scene updates apart.
//
// Locking: the mutex is plain (not recursive). Operations that reach the
// verifier from outside while playback may run (tool colours, the playing
// switch, the result export) wait for it; playback steps and scene updates only
// try it. Work done inside a playback step (a rewind reloading the tools, the
// tool set-up it calls back) uses the *Unlocked forms, the step already holding
// the mutex.

#include "engine/simulation/MwMeshRegistry.h"

#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"
#include "kavri/verifier/mwMachSimVerifier.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Kavri::Cam {
class Machining;
class Tool;
}

namespace Kavri::Cam::MW {

// A simulation part: plays intervals of the player's positions into the verifier.
class IMwExtructionStrategy {
public:
    virtual ~IMwExtructionStrategy() = default;
    // Plays from..to; may pull `to` back to where it stopped.
    virtual void Step(double& from, double& to) = 0;
    // The part became active, or the session asks it to refresh.
    virtual void Activate() = 0;
    // The whole body into the scene; all of it out; what changed, if anything.
    virtual void Redraw(Scene::IDocumentScene& scene, MwMeshRegistry& registry) = 0;
    virtual void RemoveFromScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) = 0;
    virtual void UpdateInScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) = 0;
};

// The body a simulation works on.
enum class SourceBodyType : int { Stock = 0, Part = 1, Fixture = 2 };

// Tool elements: the whole tool, the tool with its extension, the tool with its
// holder, and enlarged copies of the latter two that detect touching.
enum ToolElementKind : std::int32_t {
    WholeTool = 0,
    ToolWithExtension = 1,
    ToolWithHolder = 2,
    ExtensionTouch = 3,
    HolderTouch = 4,
};

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// A pose of the verifier: position (millimetres) and rotation w, x, y, z.
struct MwPose {
    float position[3] = {};
    float rotation[4] = {1, 0, 0, 0};
};

// The unit quaternion (w, x, y, z) of the rotation that carries the local axes
// onto the rows a, b, c. Components below 1e-5 count as 0.
std::array<float, 4> RotationToQuaternion(const float a[3], const float b[3], const float c[3]);

class MwVerifierSession {
public:
    using ToolElements = std::map<std::int32_t, std::int32_t>;  // kind -> verifier tool id

    MwVerifierSession();
    ~MwVerifierSession();
    MwVerifierSession(const MwVerifierSession&) = delete;
    MwVerifierSession& operator=(const MwVerifierSession&) = delete;

    mwMachSimVerifier& GetVerifier() { return *verifier_; }
    MwMeshRegistry& GetRegistry() { return registry_; }
    std::mutex& GetMutex() { return mutex_; }

    // ---- stock and display
    // Precision from the accuracy (0: 1.0, 1: 0.5, 2: 0.1, other: 1.0); the meshes
    // become the stock; for a part or fixture (stock flag false) their union is
    // also the model to check against, merged into a new mesh (the first mesh is
    // shared with the stock and stays as it is).
    void SetStock(const std::vector<mwvMeshPtr>& meshes, int accuracy, bool isStock);
    static float PrecisionForAccuracy(int accuracy);
    // The thinnest sliver a feed move takes off, in millimetres: a partial cut
    // within it leaves the body as it is, and a tool is judged against the
    // finished part within it.
    static constexpr float kCutToleranceMm = 0.01f;
    // The accuracy's cell, or a tenth of the narrowest width of the meshes'
    // box when that is finer (a body smaller than a few cells).
    static float PrecisionForBody(int accuracy, const std::vector<mwvMeshPtr>& meshes);
    // The cut tolerance the machining's path was calculated to (its first
    // `CutTolerance` parameter), in millimetres, never below kCutToleranceMm:
    // the part is judged within it, as the calculation was.
    static float CutToleranceOf(const Machining& machining);
    void SetStockColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void SetSourceKind(SourceBodyType type);
    void SetTransparency(float transparency);
    void SetVisible(bool visible);
    void SetTurningFrame(const LCSystem& lcs);
    const LCSystem& GetTurningFrame() const { return turningLcs_; }
    const KVM::SSE::Matrix4d& GetGlobalToTurning() const { return globalToTurning_; }
    bool IsTurning() const { return turning_; }

    // ---- tools
    void SetTouchMarking(bool mark, Rgb touchingColor) { markTouching_ = mark; touchingColor_ = touchingColor; }
    void SetAlsoRemove(bool alsoRemove) { alsoRemove_ = alsoRemove; }
    void SetToolsReloadCallback(std::function<void()> callback) { reloadTools_ = std::move(callback); }
    // Registers the machining's tool elements (or only recolours them when the
    // machining has its elements already).
    // `placed`: a turning tool as the machining's calculation places it, shown
    // in place of the tool as drawn.
    // `toleranceMm`: how far the flutes may reach into the part (see CutToleranceOf).
    void AddTool(Tool& tool, Rgb color, std::int32_t machiningIndex, SourceBodyType type,
                 const misc::mwAutoPointer<cadcam::mwTool>& placed = {}, float toleranceMm = kCutToleranceMm);
    static misc::mwAutoPointer<cadcam::mwTool> CreateVerifierTool(Tool& tool, std::int32_t kind, SourceBodyType type,
                                                                  const misc::mwAutoPointer<cadcam::mwTool>& placed = {},
                                                                  float toleranceMm = kCutToleranceMm);
    static mwvToolSettings MakeToolSettings(const Tool& tool, std::int32_t kind, SourceBodyType type);
    // Registers the machining's elements 0 to 2 once more under new ids with the
    // colour (0..1); waits for the mutex.
    void SetToolColor(float red, float green, float blue, std::size_t machiningIndex);
    bool SelectToolElement(std::size_t machiningIndex, std::int32_t kind);
    // Forgets every verifier tool and lets the callback register them again; false
    // without a callback. Waits for the mutex; ReloadToolsUnlocked is the form for
    // callers that hold it.
    bool ReloadTools();
    bool ReloadToolsUnlocked();
    const std::vector<ToolElements>& GetToolElements() const { return toolElements_; }
    // The machining's tool is a hole-making one: it cuts along its axis only
    // (a drill fed across it does not cut, it breaks).
    bool CutsAlongItsAxisOnly(std::size_t machiningIndex) const {
        return machiningIndex < alongAxisOnly_.size() && alongAxisOnly_[machiningIndex];
    }
    std::int32_t GetNextToolId() const { return nextToolId_; }
    bool AreToolsRecolored() const { return toolsRecolored_; }
    void ClearToolsRecolored() { toolsRecolored_ = false; }

    // Turning in the machine frame N of a turning machining: when N is the turning
    // frame, or stands on one of its axes, only the turning axis is chosen;
    // otherwise the stock is carried into N and N becomes the turning frame. The
    // turning mode is on afterwards. Answers the turning axis (0 x, 1 y, 2 z).
    int ApplyMachineSetup(const LCSystem& machineFrame);
    // The same for the current machining's machine frame.
    int ApplyMachineSetup();
    // The machine frame of a machining (global without one).
    static const LCSystem& GetMachineFrame(const Machining& machining);
    static bool IsTurningMachining(const Machining& machining);

    // ---- poses and moves
    static MwPose GetPose(const LCSystem& lcs);
    static std::array<float, 12> ToFloatFrame(const KVM::SSE::Matrix4d& m);
    void SetReplayFlag(bool rapid) {
        verifier_->SetRapid(rapid);
        rapid_ = rapid;
    }
    // Moves the current tool between two systems (global, metres) in the turning
    // frame; a line whose tool axis reverses is not submitted. The verifier's
    // answer is ORed into the stock-changed flag.
    void MoveLine(const LCSystem& from, const LCSystem& to);
    void MoveArc(const LCSystem& from, const LCSystem& to, const KVM::SSE::Vector3d& center,
                 const KVM::SSE::Vector3d& normal);
    bool IsStockChanged() const { return stockChanged_; }
    // While batching, moves are gathered and handed to the verifier together
    // (tiles in parallel, the same result as one by one) when they are flushed:
    // nothing may read the verifier's move results or change its tools or stock
    // in between. Turning it off flushes.
    void SetBatching(bool on);
    void FlushMoves();
    // Moves handed to the verifier so far.
    std::uint64_t GetMovesSubmitted() const { return movesSubmitted_; }
    void ClearStockChanged() { stockChanged_ = false; }

    // ---- parts and playback
    void AddPart(std::int32_t key, std::unique_ptr<IMwExtructionStrategy> part);
    void Activate(std::int32_t key);
    IMwExtructionStrategy* GetActivePart() const { return activePart_; }
    // Steps the active part when the mutex is free; skipped while it is held.
    void Play(double& from, double to);
    // The simulated body as a mesh in global coordinates (millimetres), closed,
    // faces merged within a fifth of the precision. Waits for the mutex.
    mwvMeshPtr GetResultMesh();
    // The same body handed to the sink a band of grid lines at a time, as the
    // verifier makes it (faces split between bands); false when there is none.
    bool ExportResultBands(VerifierUtil::StockExportBandSink& sink);
    // Scene calls of the active part: adding and removing wait for the mutex,
    // updating is skipped while it is held.
    void AddToScene(Scene::IDocumentScene& scene);
    void RemoveFromScene(Scene::IDocumentScene& scene);
    void UpdateInScene(Scene::IDocumentScene& scene);
    Machining* GetCurrentMachining() const { return currentMachining_; }
    // Makes the machining current. A turning machining is set up in the turning
    // frame when there is one; otherwise its tool turns about the machining's own
    // z axis: the elements of `machiningIndex` take that axis in their settings
    // (without an index, the verifier's current tool). Leaving turning switches
    // the verifier's turning mode off.
    void SetMachining(Machining& machining, std::int32_t machiningIndex = -1);
    // While playing, a turning set-up turns the tool, not the stock; waits for the mutex.
    void SetPlaying(bool playing);

    // Last events: positions -1 without one, parts in contact-part bits.
    double notchPosition = -1.0, touchPosition = -1.0;
    std::uint8_t notchParts = 0, touchParts = 0;
    // The last notch's depth in millimetres, -1 when unknown.
    double notchDepth = -1.0;

private:
    // The settings of the result's export: closed, faces merged within a fifth
    // of the precision, back in global coordinates.
    mwvExportSettings ResultExportSettings() const;
    // Runs exportStock(settings) with the verifier's export closed, under the mutex.
    template <class Export>
    bool ExportClosed(Export exportStock);
    void SetTurningAxisSettings(const LCSystem& machineFrame, std::int32_t machiningIndex);
    void SetToolColorUnlocked(float red, float green, float blue, std::size_t machiningIndex);
    mwvFrame ToVerifierFrame(const LCSystem& lcs) const;

    std::unique_ptr<mwMachSimVerifier> verifier_;
    MwMeshRegistry registry_;
    std::mutex mutex_;
    std::vector<ToolElements> toolElements_;
    std::vector<bool> alongAxisOnly_;  // per machining, see CutsAlongItsAxisOnly
    KVM::SSE::Matrix4d globalToTurning_;
    LCSystem turningLcs_ = LCSystem::GLOBAL;
    bool turning_ = false;
    bool stockChanged_ = false;
    bool markTouching_ = false;
    bool alsoRemove_ = false;
    bool toolsRecolored_ = false;
    std::int32_t nextToolId_ = 0;
    Rgb touchingColor_;
    std::function<void()> reloadTools_;
    std::uint64_t movesSubmitted_ = 0;
    bool rapid_ = false;
    bool batching_ = false;
    std::vector<mwvMove> batch_;
    Machining* currentMachining_ = nullptr;
    std::vector<std::pair<std::int32_t, std::unique_ptr<IMwExtructionStrategy>>> parts_;
    IMwExtructionStrategy* activePart_ = nullptr;
};

}  // namespace Kavri::Cam::MW

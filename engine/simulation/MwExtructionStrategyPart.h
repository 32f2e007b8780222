#pragma once
// Simulation parts: replay of the player's stages into the verifier and the
// material-removal part that plays an interval of positions, removes material
// and reports notches and touches to the player.

#include "engine/simulation/MwVerifierSession.h"

#include "kavri/host/SimulationPresentation.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW {

// Replays one stage, cut to a position interval, as the session's tool moves.
class MwMovesVisitor : public IStageVisitor {
public:
    MwMovesVisitor(MwVerifierSession& session, const Simulation::ProjectToolPathPresentation& project)
        : session_(&session), project_(&project) {}
    void Replay(const Simulation::StagePresentation& stage, std::size_t pathIndex, double start, double finish);

    void Visit(Arc3DStage&) override { ReplayCircular(); }
    void Visit(HelixStage&) override { ReplayCircular(); }
    void Visit(Line3DStage& line) override;
    void Visit(RapidStage&) override;
    // A feed of zero or less moves the tool without cutting properly: its moves
    // are played as rapids, so that the check reports what they cut. A feed per
    // spindle turn is a feed only while the spindle turns forward: at a speed of
    // zero or less, or before any speed is set, it is no feed either.
    void Visit(FeedrateStage& stage) override;
    void Visit(SpindleSpeedStage& stage) override;
    // A machining's path starts with the spindle standing until it sets a speed;
    // the next stage replayed starts a path.
    void StartPath();

private:
    bool FrameAt(double position, LCSystem& frame) const;
    void ReplayCircular();
    // Plays the move, as a rapid when it must not cut: a positioning move, or a
    // hole-making tool (which cuts along its axis only) moved across its axis.
    void PlayMustNotCut(bool mustNotCut, const std::function<void()>& move);
    bool HoleMaking() const;
    // The rapid switch from the last rapid or feed and the spindle.
    void UpdateReplayFlag();

    MwVerifierSession* session_;
    const Simulation::ProjectToolPathPresentation* project_;
    const Simulation::StagePresentation* stage_ = nullptr;
    std::size_t pathIndex_ = 0;
    double start_ = 0.0, finish_ = 0.0;
    // The motion in effect: rapid, or a feed (per minute or per turn) and its value.
    bool rapid_ = false, perTurn_ = false;
    double feed_ = 1.0;
    double spindleRpm_ = 0.0;
    static constexpr std::size_t kNoPath = ~std::size_t{0};
    std::size_t playedPath_ = kNoPath;
};

// One stage piece to check.
struct MwStageRequest {
    const Simulation::StagePresentation* stage = nullptr;
    std::int32_t machiningIndex = 0;
    double start = 0.0, finish = 0.0;
    bool turning = false;
};

// Contact parts in bits: 1, 2, 4 cutting, non-cutting and arbor; 8 the
// extension's holder, 16 the holder, 32 a turning tool's holder.
struct MwStageCheckResult {
    std::uint8_t notchParts = 0;
    std::uint8_t touchParts = 0;
    // The deepest penetration of the notching elements, millimetres; -1 without.
    float notchDepth = -1.0f;
    bool notchContact = false;
    bool touchContact = false;
};

// Whether an event is reported: action 1 always, 2 once per stage (a stage is
// a machining's: the same index in another machining is another stage), 3 once
// per machining, others never.
bool PassesReportRule(int action, int stage, int machining, int lastStage, int lastMachining);
// Merges a verifier contact code into parts.
void MergeContactCode(std::uint8_t& parts, std::int32_t code, bool second, bool turning);
// Merges a notching element's move result: its contact parts and the deepest
// penetration of those parts, the cutting part's lying `cuttingAllowanceMm` deeper.
void MergeNotch(MwStageCheckResult& result, const mwvMoveResult& move, bool second, bool turning,
                float cuttingAllowanceMm = 0.0f);

class MwExtructionStrategyPart : public IMwExtructionStrategy {
public:
    MwExtructionStrategyPart(MwVerifierSession& session, Simulation::MachiningPresentation& presentation);
    ~MwExtructionStrategyPart() override;

    void Step(double& from, double& to) override;
    void Activate() override;
    void Redraw(Scene::IDocumentScene& scene, MwMeshRegistry& registry) override;
    void RemoveFromScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) override;
    void UpdateInScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) override;
    void ResetPosition();
    // Plays one stage piece with every tool element of its machining and answers
    // the contacts.
    virtual MwStageCheckResult CheckStage(const MwStageRequest& request);
    double GetLastPosition() const { return lastPosition_; }
    bool IsChanged() const { return changed_; }

protected:
    using StageMap = std::map<std::size_t, std::vector<const Simulation::StagePresentation*>>;
    virtual void StepStages(const StageMap& stages, double& last, double& to);
    // Plays the stages until an event is reported. The collision check reports
    // notches whatever the fixture option says, marks the body changed on every
    // contact and leaves `to` where the player asked for it.
    void PlayStages(const StageMap& stages, double& last, double& to, bool collisionCheck);
    // Replays the piece with the selected element; the last move's result, null
    // when the piece made no move (a rapid or feed switch).
    const mwvMoveResult* ReplayElement(const MwStageRequest& request);
    // Tool parts already in contact (notch parts) need not report touching too:
    // the touch element's settings with those groups' `bytes` cleared.
    static mwvToolSettings WithoutNotchedGroups(mwvToolSettings settings, std::uint8_t notchParts, std::int32_t kind,
                                                std::initializer_list<int> bytes);

    MwVerifierSession* session_;
    Simulation::MachiningPresentation* presentation_;
    std::shared_ptr<MwMovesVisitor> visitor_;
    bool fixtureExtruction_ = false;
    bool markTouching_ = false;
    int lastNotchMachining_ = -1, lastNotchStage_ = -1;
    int lastTouchMachining_ = -1, lastTouchStage_ = -1;
    double lastPosition_ = -1.0;
    bool changed_ = false;
    mwvStateName initialState_;
};

// Checks the tool against the finished part or a fixture, the body the verifier
// holds: a tool part that reaches into it is a notch (the cut shows, coloured by
// its depth below the model), an enlarged copy that comes within a few microns
// of it a touch.
class MwCollisionStrategyPart : public MwExtructionStrategyPart {
public:
    MwCollisionStrategyPart(MwVerifierSession& session, Simulation::MachiningPresentation& presentation,
                            SourceBodyType kind);
    MwStageCheckResult CheckStage(const MwStageRequest& request) override;

protected:
    void StepStages(const StageMap& stages, double& last, double& to) override;

private:
    SourceBodyType kind_;
};

}  // namespace Kavri::Cam::MW

#include "engine/simulation/MwExtructionStrategyPart.h"

#include "kavri/host/Machining.h"
#include "kavri/host/Stages.h"
#include "kavri/host/Strategy.h"
#include "kavri/host/Units.h"
#include "kavri/scene/Color.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace Kavri::Cam::MW {

// ---- replay -----------------------------------------------------------------

void MwMovesVisitor::Replay(const Simulation::StagePresentation& stage, std::size_t pathIndex, double start,
                            double finish) {
    // Each machining's path sets its own spindle speed.
    if (pathIndex != playedPath_) StartPath(), playedPath_ = pathIndex;
    stage_ = &stage;
    pathIndex_ = pathIndex;
    start_ = start;
    finish_ = finish;
    stage.GetStage().Accept(*this);
    stage_ = nullptr;
}

bool MwMovesVisitor::FrameAt(double position, LCSystem& frame) const {
    // On the stage played: where a jump or a new tool axis stands between two
    // moves, the move starts where the jump put the tool, with its own axis.
    return stage_ && project_->GetAt(pathIndex_).GetLcsOnStage(static_cast<std::size_t>(stage_->GetIndex()), position, frame);
}

void MwMovesVisitor::Visit(Line3DStage& line) {
    if (!stage_) return;
    LCSystem from, to;
    // Off the path there is no frame to move from: no move rather than one from the origin.
    if (!FrameAt(start_, from) || !FrameAt(finish_, to)) return;
    const KVM::SSE::Vector3d step = to.GetOrigin() - from.GetOrigin();
    const KVM::SSE::Vector3d& axis = from.GetZAxis();
    const double along = axis.Length() > 0.0 ? step.Dot(axis) / axis.Length() : 0.0;
    // Metres: a hole-making tool moved across its axis by more than the cut tolerance.
    const double across = std::sqrt(std::max(0.0, step.Dot(step) - along * along));
    // A positioning move runs outside the cut, whatever the feed in force.
    const bool positioning = line.GetStageType() == StageType::PositioningLine3D;
    PlayMustNotCut(positioning || (across > MwVerifierSession::kCutToleranceMm / 1000.0 && HoleMaking()),
                   [&] { session_->MoveLine(from, to); });
}

bool MwMovesVisitor::HoleMaking() const { return session_->CutsAlongItsAxisOnly(pathIndex_); }

void MwMovesVisitor::PlayMustNotCut(bool mustNotCut, const std::function<void()>& move) {
    // Played as a rapid, so that the check reports what the move cuts.
    if (mustNotCut) session_->SetReplayFlag(true);
    move();
    if (mustNotCut) UpdateReplayFlag();
}

void MwMovesVisitor::Visit(RapidStage&) {
    rapid_ = true;
    UpdateReplayFlag();
}

void MwMovesVisitor::Visit(FeedrateStage& stage) {
    rapid_ = false;
    feed_ = stage.GetFeedrate().GetValue();
    perTurn_ = stage.GetMode() == 1;
    UpdateReplayFlag();
}

void MwMovesVisitor::Visit(SpindleSpeedStage& stage) {
    spindleRpm_ = stage.GetSpindleSpeedAs(KVUnits::RevolutionsPerMinute);
    // A speed changes what a feed per turn is; a rapid stays a rapid.
    if (!rapid_ && perTurn_) UpdateReplayFlag();
}

void MwMovesVisitor::StartPath() {
    spindleRpm_ = 0.0;
    playedPath_ = kNoPath;
}

void MwMovesVisitor::UpdateReplayFlag() {
    const bool noFeed = !(feed_ > 0.0) || (perTurn_ && !(spindleRpm_ > 0.0));
    session_->SetReplayFlag(rapid_ || noFeed);
}

void MwMovesVisitor::ReplayCircular() {
    if (!stage_) return;
    const auto* circular = dynamic_cast<const CircularMove*>(&stage_->GetStage());
    if (!circular) return;
    const double span = stage_->GetFinishPosition() - stage_->GetStartPosition();
    const double turn = span > 0.0 ? stage_->GetTurnAngle() * (finish_ - start_) / span : 0.0;
    // The verifier takes an arc between two poses as less than a turn: pieces of
    // at most half a turn keep every full turn of a helix.
    const int pieces = std::max(1, static_cast<int>(std::ceil(turn / std::numbers::pi - 1e-9)));
    const KVM::SSE::Vector3d centre = circular->GetCenterAs(KVUnits::Meter);
    LCSystem from;
    if (!FrameAt(start_, from)) return;
    // An arc moves the tool across its axis: a hole-making tool does not cut so.
    PlayMustNotCut(HoleMaking(), [&] {
        for (int i = 1; i <= pieces; ++i) {
            const double position = i == pieces ? finish_ : start_ + (finish_ - start_) * i / pieces;
            LCSystem to;
            if (!FrameAt(position, to)) return;
            session_->MoveArc(from, to, centre, circular->GetNormal());
            from = to;
        }
    });
}

// ---- rules --------------------------------------------------------------------

bool PassesReportRule(int action, int stage, int machining, int lastStage, int lastMachining) {
    switch (action) {
    case 1: return true;
    // Stage indices restart in every machining: a later machining's stage of
    // the same index is another stage.
    case 2: return stage != lastStage || machining != lastMachining;
    case 3: return machining != lastMachining;
    default: return false;
    }
}

void MergeContactCode(std::uint8_t& parts, std::int32_t code, bool second, bool turning) {
    parts |= static_cast<std::uint8_t>(code & 7);
    if (code & 8) parts |= turning ? 32 : (second ? 16 : 8);
}

void MergeNotch(MwStageCheckResult& result, const mwvMoveResult& move, bool second, bool turning,
                float cuttingAllowanceMm) {
    MergeContactCode(result.notchParts, move.contactCode, second, turning);
    if (move.contactCode == 0) return;
    bool itemised = false;
    for (const mwvContactItem& contact : move.contacts) {
        if (contact.group < 1 || contact.group > 4 || !(move.contactCode & (1 << (contact.group - 1)))) continue;
        const float depth = contact.depth + (contact.group == 1 ? cuttingAllowanceMm : 0.0f);
        result.notchDepth = std::max(result.notchDepth, depth);
        itemised = true;
    }
    if (!itemised) result.notchDepth = std::max(result.notchDepth, move.penetration);
}

// ---- the material-removal part ------------------------------------------------

MwExtructionStrategyPart::MwExtructionStrategyPart(MwVerifierSession& session,
                                                   Simulation::MachiningPresentation& presentation)
    : session_(&session), presentation_(&presentation) {
    mwMachSimVerifier& verifier = session.GetVerifier();
    if (Simulation::MachiningSimulation* simulation = presentation.GetSimulation()) {
        const auto& options = simulation->GetOptionsProp();
        fixtureExtruction_ = options.IsFixtureExtructionEnable();
        markTouching_ = options.IsMarkToolTouchingColorEnable();
    }
    verifier.SetPartOption(0);
    initialState_ = verifier.SaveState();
    if (fixtureExtruction_) {
        const Color::Rgba c = Color::FromKvIndex(presentation.GetSimulation()->GetOptionsProp().GetCollisionColor());
        verifier.SetCollisionColor(c.red, c.green, c.blue);
        verifier.SetTouchMarking({1, 1});
    } else if (markTouching_) {
        verifier.SetTouchMarking({0, 1});
    }
    visitor_ = std::make_shared<MwMovesVisitor>(session, presentation.GetProjectToolPathPresentation());
}

MwExtructionStrategyPart::~MwExtructionStrategyPart() = default;

void MwExtructionStrategyPart::Activate() {
    session_->GetVerifier().SetAllChanged();
    changed_ = true;
}

void MwExtructionStrategyPart::Redraw(Scene::IDocumentScene& scene, MwMeshRegistry& registry) {
    MwMeshRenderer renderer(scene, registry);
    session_->GetVerifier().SetAllChanged();
    session_->GetVerifier().Render(renderer);
    changed_ = false;
}

void MwExtructionStrategyPart::RemoveFromScene(Scene::IDocumentScene&, MwMeshRegistry& registry) {
    registry.RemoveAll();
}

void MwExtructionStrategyPart::UpdateInScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) {
    if (!changed_) return;
    MwMeshRenderer renderer(scene, registry);
    session_->GetVerifier().Render(renderer);
    changed_ = false;
}

void MwExtructionStrategyPart::ResetPosition() {
    lastPosition_ = 0.0;
    lastNotchMachining_ = lastNotchStage_ = lastTouchMachining_ = lastTouchStage_ = -1;
}

void MwExtructionStrategyPart::Step(double& from, double& to) {
    mwMachSimVerifier& verifier = session_->GetVerifier();
    if (lastPosition_ < 0.0) lastPosition_ = from;
    if (to - lastPosition_ < -1e-8) {
        // Back: the uncut stock, replayed from the start.
        verifier.RestoreState(initialState_);
        if (session_->AreToolsRecolored()) {
            session_->ReloadToolsUnlocked();
            session_->ClearToolsRecolored();
            const mwvStateName fresh = verifier.SaveState();
            verifier.DeleteState(initialState_);
            initialState_ = fresh;
        }
        verifier.SetAllChanged();
        changed_ = true;
        ResetPosition();
        visitor_->StartPath();
    }
    const auto& project = presentation_->GetProjectToolPathPresentation();
    StageMap stages;
    const auto machinings = project.GetDiapasonIndices(lastPosition_, to);
    for (std::size_t m = machinings.first; m < machinings.second; ++m) {
        const auto& path = project.GetAt(m);
        const auto range = path.GetDiapasonIndices(lastPosition_, to);
        for (std::size_t s = range.first; s < range.second; ++s) stages[m].push_back(&path.GetAt(s));
    }
    StepStages(stages, lastPosition_, to);
    for (const mwvMoveResult& result : verifier.GetMoveResults())
        if (!changed_ && result.AnyChange()) changed_ = true;
    if (std::fabs(project.GetLength() - to) <= 1e-8) {
        verifier.SetTurningMode(false);
        changed_ = true;
    }
}

void MwExtructionStrategyPart::StepStages(const StageMap& stages, double& last, double& to) {
    PlayStages(stages, last, to, false);
}

void MwExtructionStrategyPart::PlayStages(const StageMap& stages, double& last, double& to, bool collisionCheck) {
    Simulation::MachiningSimulation* simulation = presentation_->GetSimulation();
    if (!simulation) return;
    session_->notchPosition = session_->touchPosition = -1.0;
    const int action = simulation->GetOptionsProp().GetActionType();
    const bool reportNotches = collisionCheck || fixtureExtruction_;
    // Plain removal (the whole tool alone, no event to report) reads no move's
    // result: its moves go to the verifier in batches.
    struct Batch {
        MwVerifierSession& session;
        bool& changed;
        Batch(MwVerifierSession& s, bool& c, bool on) : session(s), changed(c) { session.SetBatching(on); }
        ~Batch() {
            session.SetBatching(false);
            changed |= session.IsStockChanged();
            session.ClearStockChanged();
        }
    } batch(*session_, changed_, !reportNotches && !markTouching_);
    for (const auto& [index, list] : stages) {
        Machining& machining = presentation_->GetMachining(index);
        const auto machiningIndex = static_cast<std::int32_t>(index);
        if (session_->GetCurrentMachining() != &machining) {
            session_->FlushMoves();
            session_->SetMachining(machining, machiningIndex);
        }
        const bool turning = machining.GetStrategy() && machining.GetStrategy()->GetInfo().Category == 2;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Simulation::StagePresentation& stage = *list[i];
            const double start = i == 0 ? std::max(stage.GetStartPosition(), last) : stage.GetStartPosition();
            const double finish = i + 1 == list.size() ? std::min(stage.GetFinishPosition(), to) : stage.GetFinishPosition();
            const MwStageCheckResult result = CheckStage({&stage, machiningIndex, start, std::max(start, finish), turning});
            if (collisionCheck && (result.notchContact || result.touchContact)) changed_ = true;
            bool stop = false;
            if (reportNotches && result.notchParts &&
                PassesReportRule(action, stage.GetIndex(), machiningIndex, lastNotchStage_, lastNotchMachining_)) {
                lastNotchMachining_ = machiningIndex;
                lastNotchStage_ = stage.GetIndex();
                session_->notchPosition = finish;
                session_->notchParts = result.notchParts;
                session_->notchDepth = result.notchDepth;
                presentation_->GetSimulationProvider().NotifyNotch();
                stop = true;
            }
            if (result.touchParts &&
                PassesReportRule(action, stage.GetIndex(), machiningIndex, lastTouchStage_, lastTouchMachining_)) {
                lastTouchMachining_ = machiningIndex;
                lastTouchStage_ = stage.GetIndex();
                session_->touchPosition = finish;
                session_->touchParts = result.touchParts;
                presentation_->GetSimulationProvider().NotifyTouch();
                stop = true;
            }
            if (stop) {
                // The player stops at the event; the collision check still lets
                // the step end where it was asked to, so the end of the path is seen.
                last = finish;
                if (!collisionCheck) to = finish;
                return;
            }
        }
    }
    last = to;
}

const mwvMoveResult* MwExtructionStrategyPart::ReplayElement(const MwStageRequest& request) {
    const std::uint64_t before = session_->GetMovesSubmitted();
    visitor_->Replay(*request.stage, static_cast<std::size_t>(request.machiningIndex), request.start, request.finish);
    return session_->GetMovesSubmitted() != before ? &session_->GetVerifier().GetLastMoveResult() : nullptr;
}

mwvToolSettings MwExtructionStrategyPart::WithoutNotchedGroups(mwvToolSettings settings, std::uint8_t notchParts,
                                                               std::int32_t kind, std::initializer_list<int> bytes) {
    auto silence = [&](int group) {
        for (int byte : bytes) settings.groups[group][byte] = 0;
    };
    // The flutes act in a touch copy only against a fixture, where they notch too.
    if (notchParts & 1) silence(0);
    if (notchParts & 2) silence(1);
    if (notchParts & 4) silence(2);
    if ((notchParts & 8 && kind == ExtensionTouch) || (notchParts & 16 && kind == HolderTouch)) silence(3);
    return settings;
}

MwStageCheckResult MwExtructionStrategyPart::CheckStage(const MwStageRequest& request) {
    MwStageCheckResult result;
    mwMachSimVerifier& verifier = session_->GetVerifier();
    const auto index = static_cast<std::size_t>(request.machiningIndex);
    if (session_->SelectToolElement(index, WholeTool)) {
        ReplayElement(request);
        changed_ |= session_->IsStockChanged();
        session_->ClearStockChanged();
    }
    for (std::int32_t kind : {ToolWithExtension, ToolWithHolder}) {
        if (!session_->SelectToolElement(index, kind)) continue;
        const mwvMoveResult* move = ReplayElement(request);
        changed_ |= session_->IsStockChanged();
        session_->ClearStockChanged();
        if (move) MergeNotch(result, *move, kind == ToolWithHolder, request.turning);
    }
    for (std::int32_t kind : {ExtensionTouch, HolderTouch}) {
        if (!session_->SelectToolElement(index, kind)) continue;
        mwvToolSettings saved;
        if (result.notchParts) {
            saved = verifier.GetToolSettings();
            verifier.SetToolSettings(
                WithoutNotchedGroups(saved, result.notchParts, kind, {mwvToolSettings::Reports, mwvToolSettings::TouchTest}),
                true);
        }
        const mwvMoveResult* move = ReplayElement(request);
        if (move) {
            changed_ |= move->removed != 0;
            MergeContactCode(result.touchParts, move->contactCode, kind == HolderTouch, request.turning);
        }
        session_->ClearStockChanged();
        if (result.notchParts) verifier.SetToolSettings(saved, true);
    }
    return result;
}

// ---- the collision check ---------------------------------------------------------

namespace {
Simulation::SourceBodyType HostBodyType(SourceBodyType kind) {
    return static_cast<Simulation::SourceBodyType>(static_cast<int>(kind));
}
}  // namespace

MwCollisionStrategyPart::MwCollisionStrategyPart(MwVerifierSession& session,
                                                 Simulation::MachiningPresentation& presentation, SourceBodyType kind)
    : MwExtructionStrategyPart(session, presentation), kind_(kind) {
    Simulation::MachiningSimulation* simulation = presentation.GetSimulation();
    if (!simulation) return;
    mwMachSimVerifier& verifier = session.GetVerifier();
    verifier.SetCheckModelSwitch(1);
    verifier.SetCheckModelOptions({1, {}});
    verifier.SetColorKind(mwMachSimVerifier::ColorByCheckModelDepth);
    verifier.SetLowerColorLimit(-0.01f, -1);
    verifier.SetUpperColorLimit(-0.001f, -1);
    const auto& options = simulation->GetOptionsProp();
    mwvColorMap& colors = verifier.GetColorMap(mwMachSimVerifier::ColorByCheckModelDepth);
    colors.Clear();
    auto add = [&](float key, int hostColor) {
        const Color::Rgba c = Color::FromKvIndex(hostColor);
        colors.AddEntry(key, c.red, c.green, c.blue);
    };
    const int bodyColor = simulation->GetBaseProp().GetBodyColor(HostBodyType(kind));
    add(-1.0f, kind == SourceBodyType::Part ? options.GetCutColor() : options.GetCollisionColor());
    add(0.0f, options.IsMarkToolTouchingColorEnable() ? options.GetMarkToolTouchingColor() : bodyColor);
    add(1.0f, bodyColor);
}

void MwCollisionStrategyPart::StepStages(const StageMap& stages, double& last, double& to) {
    PlayStages(stages, last, to, true);
}

MwStageCheckResult MwCollisionStrategyPart::CheckStage(const MwStageRequest& request) {
    MwStageCheckResult result;
    mwMachSimVerifier& verifier = session_->GetVerifier();
    const auto index = static_cast<std::size_t>(request.machiningIndex);
    auto inContact = [](const mwvMoveResult& move) { return move.contactCode != 0 || move.checkModelContact != 0; };
    // The flutes are judged shrunk by the machining's tolerance against the
    // part: what they reach in lies that much deeper.
    const float allowance = kind_ == SourceBodyType::Part
                                ? MwVerifierSession::CutToleranceOf(presentation_->GetMachining(index))
                                : 0.0f;
    for (std::int32_t kind : {ToolWithExtension, ToolWithHolder}) {
        if (!session_->SelectToolElement(index, kind)) continue;
        const mwvMoveResult* move = ReplayElement(request);
        if (!move) continue;
        MergeNotch(result, *move, kind == ToolWithHolder, request.turning, allowance);
        result.notchContact |= inContact(*move);
    }
    for (std::int32_t kind : {ExtensionTouch, HolderTouch}) {
        if (!session_->SelectToolElement(index, kind)) continue;
        mwvToolSettings saved;
        if (result.notchParts) {
            saved = verifier.GetToolSettings();
            verifier.SetToolSettings(
                WithoutNotchedGroups(saved, result.notchParts, kind, {mwvToolSettings::Removes, mwvToolSettings::Reports}),
                true);
        }
        const mwvMoveResult* move = ReplayElement(request);
        if (move) {
            changed_ |= move->removed != 0;
            MergeContactCode(result.touchParts, move->contactCode, kind == HolderTouch, request.turning);
            result.touchContact |= inContact(*move);
        }
        if (result.notchParts) verifier.SetToolSettings(saved, true);
    }
    return result;
}

}  // namespace Kavri::Cam::MW

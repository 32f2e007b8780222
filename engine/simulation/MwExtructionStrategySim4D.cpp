#include "engine/simulation/MwExtructionStrategySim4D.h"

#include "kavri/host/Machining.h"
#include "kavri/host/Strategy.h"

namespace Kavri::Cam::MW {

MwExtructionStrategySim4D::MwExtructionStrategySim4D(MwExtructionStrategyPart& inner, MwVerifierSession& session,
                                                     Simulation::MachiningPresentation& presentation,
                                                     std::function<bool()> cancelled, const Progress& progress)
    : session_(&session), presentation_(&presentation) {
    const auto& project = presentation.GetProjectToolPathPresentation();
    const double length = project.GetLength();
    const auto machinings = project.GetDiapasonIndices(0.0, length);
    bool extraction = false, marking = false;
    if (Simulation::MachiningSimulation* simulation = presentation.GetSimulation()) {
        extraction = simulation->GetOptionsProp().IsFixtureExtructionEnable();
        marking = simulation->GetOptionsProp().IsMarkToolTouchingColorEnable();
    }
    simulation_ = VerifierUtil::mwvSimulation4d::Create();
    mwMachSimVerifier& verifier = session.GetVerifier();
    uncut_ = verifier.SaveState();
    verifier.SetAllChanged();
    verifier.Render(*simulation_);
    simulation_->StartFirstFrame();

    for (auto* track : {&notches_, &touches_}) {
        track->Clear();
        track->SetLength(length);
        track->Add(-1.0, {});
    }
    frames_.Clear();
    frames_.SetLength(length);
    frames_.Add(0.0, 0);

    for (std::size_t i = machinings.first; i < machinings.second; ++i) {
        Machining& machining = presentation.GetMachining(i);
        if (session.GetCurrentMachining() != &machining) session.SetMachining(machining, static_cast<std::int32_t>(i));
        const bool turning = machining.GetStrategy() && machining.GetStrategy()->GetInfo().Category == 2;
        const auto& path = project.GetAt(i);
        const auto stages = path.GetDiapasonIndices(0.0, length);
        for (std::size_t j = stages.first; j < stages.second; ++j) {
            if (cancelled()) break;
            const Simulation::StagePresentation& stage = path.GetAt(j);
            const int before = simulation_->GetFrameCount();
            const MwStageCheckResult result = inner.CheckStage(
                {&stage, static_cast<std::int32_t>(i), stage.GetStartPosition(), stage.GetFinishPosition(), turning});
            verifier.Render(*simulation_);
            simulation_->CloseFrame();
            const int after = simulation_->GetFrameCount();
            // Every stage's events count, whether or not it changed the body: a
            // touch removes nothing and would otherwise be lost.
            const double start = stage.GetStartPosition();
            if (after != before) frames_.Add(start, before);
            if (extraction && result.notchParts)
                notches_.Add(start, {result.notchParts, static_cast<std::int32_t>(i), stage.GetIndex(), result.notchDepth});
            if (marking && result.touchParts)
                touches_.Add(start, {result.touchParts, static_cast<std::int32_t>(i), stage.GetIndex()});
            if (progress) progress(i, j + 1, path.GetCount());
        }
    }
    verifier.RestoreState(uncut_);
    simulation_->SelectFrame(0);
}

MwExtructionStrategySim4D::~MwExtructionStrategySim4D() {
    session_->GetVerifier().DeleteState(uncut_);
}

int MwExtructionStrategySim4D::GetSelectedFrame() const { return simulation_->GetSelectedFrame(); }
int MwExtructionStrategySim4D::GetFrameCount() const { return simulation_->GetFrameCount(); }

void MwExtructionStrategySim4D::LoadSelectedFrame() { session_->GetVerifier().RestoreFrame(*simulation_); }

void MwExtructionStrategySim4D::RestoreUncut() { session_->GetVerifier().RestoreState(uncut_); }

void MwExtructionStrategySim4D::Step(double&, double& to) {
    // Only this step's events show; an earlier one stays in the tracks.
    session_->notchPosition = session_->touchPosition = -1.0;
    simulation_->SelectFrame(frames_.At(frames_.Lookup(to)));
    Simulation::MachiningSimulation* simulation = presentation_->GetSimulation();
    if (!simulation) return;
    const int action = simulation->GetOptionsProp().GetActionType();
    const MwTrackEvent& notch = notches_.At(notches_.Lookup(to));
    if (notches_.Lookup(to) != 0 && notch.parts &&
        PassesReportRule(action, notch.stage, notch.machining, lastNotchStage_, lastNotchMachining_)) {
        lastNotchMachining_ = notch.machining;
        lastNotchStage_ = notch.stage;
        session_->notchPosition = to;
        session_->notchParts = notch.parts;
        session_->notchDepth = notch.depth;
        presentation_->GetSimulationProvider().NotifyNotch();
    }
    const MwTrackEvent& touch = touches_.At(touches_.Lookup(to));
    if (touches_.Lookup(to) != 0 && touch.parts &&
        PassesReportRule(action, touch.stage, touch.machining, lastTouchStage_, lastTouchMachining_)) {
        lastTouchMachining_ = touch.machining;
        lastTouchStage_ = touch.stage;
        session_->touchPosition = to;
        session_->touchParts = touch.parts;
        presentation_->GetSimulationProvider().NotifyTouch();
    }
}

void MwExtructionStrategySim4D::Activate() {
    if (simulation_) simulation_->SetAllChanged();
}

void MwExtructionStrategySim4D::Redraw(Scene::IDocumentScene& scene, MwMeshRegistry& registry) {
    if (!simulation_) return;
    MwMeshRenderer renderer(scene, registry);
    simulation_->SelectFrame(0);
    simulation_->SetAllChanged();
    simulation_->RenderCurrentFrame(renderer);
}

void MwExtructionStrategySim4D::RemoveFromScene(Scene::IDocumentScene&, MwMeshRegistry& registry) {
    registry.RemoveAll();
}

void MwExtructionStrategySim4D::UpdateInScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) {
    if (!simulation_) return;
    MwMeshRenderer renderer(scene, registry);
    simulation_->RenderCurrentFrame(renderer);
}

}  // namespace Kavri::Cam::MW

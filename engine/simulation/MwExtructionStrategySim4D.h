#pragma once
// Four-axis simulation: the whole project is simulated once, stage by stage,
// when the part is made; every stage that changes the body closes a frame,
// and playing only picks the frame of a position and reports the events
// recorded there. Going back costs nothing.

#include "engine/simulation/MwExtructionStrategyPart.h"

#include "kavri/verifier/mwvSimulation4d.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Kavri::Cam::MW {

// Positions of the player mapped to indices into a list. Keys within 1e-8
// are the same key; adding under a key that is there replaces its index.
template <class T>
class MwPositionTrack {
public:
    struct Less {
        bool operator()(double a, double b) const { return a - b < -1e-8; }
    };

    void Clear() {
        keys_.clear();
        values_.clear();
    }
    void SetLength(double length) { length_ = length; }
    void Add(double key, const T& value) {
        keys_[key] = values_.size();
        values_.push_back(value);
    }
    // The index of the last key before x (by more than 1e-8), x clamped to the
    // track; key 0 (or index 0) when x is at the base or before every key.
    std::size_t Lookup(double x) const {
        x = std::clamp(x, base_, base_ + length_);
        double key = 0.0;
        if (x - base_ > 1e-8) {
            auto it = keys_.lower_bound(x);
            if (it != keys_.begin()) key = std::prev(it)->first;
        }
        const auto found = keys_.find(key);
        return found == keys_.end() ? 0 : found->second;
    }
    const T& At(std::size_t index) const { return values_.at(index); }
    std::size_t Size() const { return values_.size(); }

private:
    std::map<double, std::size_t, Less> keys_;
    std::vector<T> values_;
    double base_ = 0.0;
    double length_ = 0.0;
};

struct MwTrackEvent {
    std::uint8_t parts = 0;
    std::int32_t machining = 0;
    std::int32_t stage = 0;
    float depth = -1.0f;  // a notch's, millimetres
};

class MwExtructionStrategySim4D : public IMwExtructionStrategy {
public:
    // Called after each stage: the machining's index, its stages done, all its stages.
    using Progress = std::function<void(std::size_t machining, std::size_t done, std::size_t total)>;

    // Runs the whole project through the inner part (which the caller destroys
    // afterwards). The cancel query is asked before each stage.
    MwExtructionStrategySim4D(MwExtructionStrategyPart& inner, MwVerifierSession& session,
                              Simulation::MachiningPresentation& presentation, std::function<bool()> cancelled,
                              const Progress& progress = {});
    ~MwExtructionStrategySim4D() override;

    void Step(double& from, double& to) override;
    void Activate() override;
    void Redraw(Scene::IDocumentScene& scene, MwMeshRegistry& registry) override;
    void RemoveFromScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) override;
    void UpdateInScene(Scene::IDocumentScene& scene, MwMeshRegistry& registry) override;

    // The frame shown now and the number of frames.
    int GetSelectedFrame() const;
    int GetFrameCount() const;
    // Puts the body of the shown frame into the verifier (for exporting it);
    // Restore puts the uncut body back.
    void LoadSelectedFrame();
    void RestoreUncut();

private:
    MwVerifierSession* session_;
    Simulation::MachiningPresentation* presentation_;
    std::unique_ptr<VerifierUtil::mwvSimulation4d> simulation_;
    MwPositionTrack<MwTrackEvent> notches_, touches_;
    MwPositionTrack<int> frames_;
    // The body before the first stage: the verifier holds it between exports of a frame.
    mwvStateName uncut_;
    int lastNotchMachining_ = -1, lastNotchStage_ = -1;
    int lastTouchMachining_ = -1, lastTouchStage_ = -1;
};

}  // namespace Kavri::Cam::MW

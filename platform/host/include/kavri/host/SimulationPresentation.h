#pragma once
// What the simulation player shows of a project: the machinings to simulate in
// order, their tool paths laid end to end on one length scale (the player's
// positions), the tools' colours and the simulation object with the user's
// display options, and the provider that hears of notches and touches.
//
// Scale: a stage's start and finish are the path length up to its ends over
// all machinings in order. Stages without motion take a point, so rapid and
// feed switches replay before the moves that follow them.

#include "kavri/host/Stages.h"
#include "kavri/math/LCSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Kavri::Cam {
class Machining;
}

namespace Kavri::Cam::Simulation {

// One stage on the player's scale.
class StagePresentation {
public:
    StagePresentation(Stage& stage, int index, double start, double finish, double turnAngle)
        : stage_(&stage), index_(index), start_(start), finish_(finish), turnAngle_(turnAngle) {}
    Stage& GetStage() const { return *stage_; }
    // The stage's index in its tool path.
    int GetIndex() const { return index_; }
    double GetStartPosition() const { return start_; }
    double GetFinishPosition() const { return finish_; }
    // The angle an arc or helix turns through (radians, full turns included); 0 for other stages.
    double GetTurnAngle() const { return turnAngle_; }

private:
    Stage* stage_;
    int index_;
    double start_, finish_, turnAngle_;
};

// Half-open index ranges [first, last).
using IndexRange = std::pair<std::size_t, std::size_t>;

// One machining's tool path on the scale, starting at `offset` (metres).
class ToolPathPresentation {
public:
    ToolPathPresentation(ToolPath& path, double offset);

    std::size_t GetCount() const { return stages_.size(); }
    const StagePresentation& GetAt(std::size_t index) const { return stages_.at(index); }
    double GetStartPosition() const { return start_; }
    double GetFinishPosition() const { return finish_; }
    // The stages that play between `from` and `to`: moves overlapping (from, to),
    // stages without motion standing in [from, to).
    IndexRange GetDiapasonIndices(double from, double to) const;
    // The tool's frame at a position: the origin on the path, z the tool axis (the
    // last tool-axis stage before it, else the path system's z), x and y from the
    // path system. False, the frame untouched, off the path's moves.
    bool GetLcsOnPath(double position, LCSystem& frame, bool exact) const;
    // The frame at a position on one move stage (its index in the path): where
    // moves meet, or a jump (a move-from stage) or a tool-axis stage stands
    // between them, the position's frame on that stage, not on the move before.
    // False, the frame untouched, for a stage that is no move or a position off it.
    bool GetLcsOnStage(std::size_t index, double position, LCSystem& frame) const;

private:
    // The frame on stage `index` at position (clamped to its span).
    LCSystem FrameOnMove(std::size_t index, double position) const;

    struct Move {
        KVM::SSE::Vector3d start, end, center, normal{0, 0, 1};
        double turn = 0.0;  // radians, 0 for a line
        KVM::SSE::Vector3d axis{0, 0, 1};
    };

    ToolPath* path_;
    double start_, finish_;
    std::vector<StagePresentation> stages_;
    std::vector<Move> moves_;  // per stage
};

// All machinings' tool paths end to end.
class ProjectToolPathPresentation {
public:
    // Appends a path after those already there.
    void Add(ToolPath& path);
    std::size_t GetCount() const { return paths_.size(); }
    const ToolPathPresentation& GetAt(std::size_t index) const { return *paths_.at(index); }
    double GetLength() const { return length_; }
    // The machinings that play between `from` and `to` (as the stages do).
    IndexRange GetDiapasonIndices(double from, double to) const;

private:
    std::vector<std::unique_ptr<ToolPathPresentation>> paths_;
    double length_ = 0.0;
};

// Simulated body kinds.
enum class SourceBodyType : int { Stock = 0, Part = 1, Fixture = 2 };

// Display of the simulated bodies, host colour indices.
class MachiningSimulationProp {
public:
    int GetBodyColor(SourceBodyType type) const { return bodyColor_[Index(type)]; }
    void SetBodyColor(SourceBodyType type, int color) { bodyColor_[Index(type)] = color; }
    double GetBodyTransparency(SourceBodyType type) const { return transparency_[Index(type)]; }
    void SetBodyTransparency(SourceBodyType type, double t) { transparency_[Index(type)] = t; }
    bool IsBodyVisible(SourceBodyType type) const { return visible_[Index(type)]; }
    void SetBodyVisible(SourceBodyType type, bool v) { visible_[Index(type)] = v; }

private:
    static std::size_t Index(SourceBodyType type) { return static_cast<std::size_t>(type) % 3; }
    int bodyColor_[3] = {7, 2, 4};
    double transparency_[3] = {0, 0, 0};
    bool visible_[3] = {true, true, true};
};

// The user's simulation options. Action types: 1 report every notch or touch,
// 2 once per stage, 3 once per machining, other values never.
struct MachiningSimulationOptionsProp {
    bool markToolTouching = false;
    int markToolTouchingColor = 3;
    bool fixtureExtruction = false;
    bool partExtruction = false;
    int cutColor = 2;
    int collisionColor = 1;
    int actionType = 1;

    bool IsMarkToolTouchingColorEnable() const { return markToolTouching; }
    int GetMarkToolTouchingColor() const { return markToolTouchingColor; }
    bool IsFixtureExtructionEnable() const { return fixtureExtruction; }
    bool IsPartExtructionEnable() const { return partExtruction; }
    int GetCutColor() const { return cutColor; }
    int GetCollisionColor() const { return collisionColor; }
    int GetActionType() const { return actionType; }
};

class MachiningSimulation {
public:
    MachiningSimulationProp& GetBaseProp() { return base_; }
    MachiningSimulationOptionsProp& GetOptionsProp() { return options_; }

private:
    MachiningSimulationProp base_;
    MachiningSimulationOptionsProp options_;
};

// Hears of the simulation's events (the player stops and shows them).
class ISimulationProvider {
public:
    virtual ~ISimulationProvider() = default;
    virtual void NotifyNotch() = 0;
    virtual void NotifyTouch() = 0;
};

// Counts the notifications; the default provider of a presentation.
class RecordingSimulationProvider : public ISimulationProvider {
public:
    void NotifyNotch() override { ++notches; }
    void NotifyTouch() override { ++touches; }
    int notches = 0;
    int touches = 0;
};

// A machining's tool as the player shows it: its colour (0..1).
struct ToolPresentation {
    float color[3] = {0.5f, 0.5f, 0.5f};
};

class MachiningPresentation {
public:
    // Appends a machining with its tool colour; its tool path goes on the scale.
    void AddMachining(Machining& machining, const ToolPresentation& tool);
    std::size_t GetCount() const { return machinings_.size(); }
    Machining& GetMachining(std::size_t index) const { return *machinings_.at(index); }
    const std::vector<ToolPresentation>& GetToolsPresentations() const { return tools_; }
    const ProjectToolPathPresentation& GetProjectToolPathPresentation() const { return project_; }
    // Null when the player simulates without a simulation object.
    MachiningSimulation* GetSimulation() const { return simulation_.get(); }
    void SetSimulation(std::shared_ptr<MachiningSimulation> simulation) { simulation_ = std::move(simulation); }
    ISimulationProvider& GetSimulationProvider() { return *provider_; }
    RecordingSimulationProvider* GetRecordingProvider() { return dynamic_cast<RecordingSimulationProvider*>(provider_.get()); }
    void SetSimulationProvider(std::unique_ptr<ISimulationProvider> provider) { provider_ = std::move(provider); }

private:
    std::vector<Machining*> machinings_;
    std::vector<ToolPresentation> tools_;
    ProjectToolPathPresentation project_;
    std::shared_ptr<MachiningSimulation> simulation_;
    std::unique_ptr<ISimulationProvider> provider_ = std::make_unique<RecordingSimulationProvider>();
};

}  // namespace Kavri::Cam::Simulation

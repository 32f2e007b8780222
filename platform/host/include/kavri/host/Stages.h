#pragma once
// A machining's tool path: an ordered list of stages (moves, feeds, section
// marks, spindle and coolant settings) with the local coordinate system the
// path was computed in. Points are kept in metres in global coordinates and
// read and written "as" an explicit unit.

#include "kavri/host/Units.h"
#include "kavri/host/Values.h"
#include "kavri/math/LCSystem.h"
#include "kavri/math/Vector.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kavri::Cam {

// Stage kinds with the host's numbers. Move is the base kind of the arc, line
// and helix stages: a kind test for Move is true for each of them. A line is
// a feed line (Line3D) or a positioning line (PositioningLine3D), the
// straight move outside the cut; both are Line3DStage objects.
enum class StageType : int {
    Command = 1,
    Move = 2,
    Arc3D = 3,
    Line3D = 4,
    PositioningLine3D = 5,
    Helix = 8,
    SpindleSpeed = 19,
    Feedrate = 20,
    SectionBegin = 22,
    SectionEnd = 23,
    MoveFrom3D = 24,
    ToolAxis = 25,
    Rapid = 26,
    Cool = 27,
    CutterCompensation = 28,
};
const char* StageTypeName(StageType type);

// Type of a section (8 bits): 1 approach, 2 lead-in, 4 working, 6 retract,
// 7 lead-out; 0 and 5 are other sections.
using StageSectionType = uint8_t;
inline constexpr StageSectionType kDefaultSectionType = 0;

enum class CutterCompensationType : int { Off = 0, Left = 1, Right = 2 };

class Stage;
class CommandStage;
class Arc3DStage;
class Line3DStage;
class HelixStage;
class SpindleSpeedStage;
class FeedrateStage;
class SectionBeginStage;
class SectionEndStage;
class MoveFrom3DStage;
class ToolAxisStage;
class RapidStage;
class CoolStage;
class CutterCompensationStage;

// One visit per stage class; the defaults do nothing.
class IStageVisitor {
public:
    virtual ~IStageVisitor() = default;
    virtual void Visit(CommandStage&) {}
    virtual void Visit(Arc3DStage&) {}
    virtual void Visit(Line3DStage&) {}
    virtual void Visit(HelixStage&) {}
    virtual void Visit(SpindleSpeedStage&) {}
    virtual void Visit(FeedrateStage&) {}
    virtual void Visit(SectionBeginStage&) {}
    virtual void Visit(SectionEndStage&) {}
    virtual void Visit(MoveFrom3DStage&) {}
    virtual void Visit(ToolAxisStage&) {}
    virtual void Visit(RapidStage&) {}
    virtual void Visit(CoolStage&) {}
    virtual void Visit(CutterCompensationStage&) {}
};

class Stage {
public:
    virtual ~Stage() = default;
    virtual StageType GetStageType() const = 0;
    // True for the stage's own kind and for its base kinds.
    virtual bool IsKindOf(StageType type) const { return type == GetStageType(); }
    virtual std::unique_ptr<Stage> Clone() const = 0;
    virtual void Accept(IStageVisitor& visitor) = 0;

protected:
    Stage() = default;
    Stage(const Stage&) = default;
    Stage& operator=(const Stage&) = default;
};

// CRTP helper: kind, copy and visit for a concrete stage class.
template <class Derived, class Base, StageType Kind>
class StageT : public Base {
public:
    static constexpr StageType kType = Kind;
    StageType GetStageType() const override { return Kind; }
    std::unique_ptr<Stage> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void Accept(IStageVisitor& visitor) override { visitor.Visit(static_cast<Derived&>(*this)); }
};

// Base of the arc, line and helix stages.
class MoveStage : public Stage {
public:
    bool IsKindOf(StageType type) const override { return type == StageType::Move || type == GetStageType(); }
};

class CommandStage : public StageT<CommandStage, Stage, StageType::Command> {
public:
    CommandStage& SetCommandType(int type) { commandType_ = type; return *this; }
    int GetCommandType() const { return commandType_; }
    CommandStage& SetTimeAs(double value, const kvtypes::Unit* unit);
    double GetTimeAs(const kvtypes::Unit* unit) const;

private:
    int commandType_ = 0;
    double seconds_ = 0.0;
};

class Line3DStage : public StageT<Line3DStage, MoveStage, StageType::Line3D> {
public:
    Line3DStage() = default;
    // A line of the kind Line3D or PositioningLine3D; any other kind throws
    // std::invalid_argument.
    explicit Line3DStage(StageType kind);
    StageType GetStageType() const override { return kind_; }

    Line3DStage& SetPointAs(const KVM::SSE::Vector3d& point, const kvtypes::Unit* unit);
    KVM::SSE::Vector3d GetPointAs(const kvtypes::Unit* unit) const;

private:
    StageType kind_ = StageType::Line3D;
    KVM::SSE::Vector3d point_;  // metres
};

// Shared by arcs and helices: they run from the end of the preceding move
// about the centre to the end point, in the plane normal to the normal.
class CircularMove {
public:
    KVM::SSE::Vector3d GetCenterAs(const kvtypes::Unit* unit) const;
    KVM::SSE::Vector3d GetEndAs(const kvtypes::Unit* unit) const;
    const KVM::SSE::Vector3d& GetNormal() const { return normal_; }
    double GetRadiusAs(const kvtypes::Unit* unit) const;

protected:
    void StoreCenter(const KVM::SSE::Vector3d& p, const kvtypes::Unit* unit);
    void StoreEnd(const KVM::SSE::Vector3d& p, const kvtypes::Unit* unit);
    void StoreRadius(double value, const kvtypes::Unit* unit);
    void StoreNormal(const KVM::SSE::Vector3d& n) { normal_ = n; }

private:
    KVM::SSE::Vector3d center_;  // metres
    KVM::SSE::Vector3d end_;     // metres
    KVM::SSE::Vector3d normal_{0, 0, 1};
    double radius_ = 0.0;        // metres
};

class Arc3DStage : public StageT<Arc3DStage, MoveStage, StageType::Arc3D>, public CircularMove {
public:
    Arc3DStage& SetCenterAs(const KVM::SSE::Vector3d& p, const kvtypes::Unit* unit) { StoreCenter(p, unit); return *this; }
    Arc3DStage& SetEndAs(const KVM::SSE::Vector3d& p, const kvtypes::Unit* unit) { StoreEnd(p, unit); return *this; }
    Arc3DStage& SetNormal(const KVM::SSE::Vector3d& n) { StoreNormal(n); return *this; }
    Arc3DStage& SetRadiusAs(double value, const kvtypes::Unit* unit) { StoreRadius(value, unit); return *this; }
};

class HelixStage : public StageT<HelixStage, MoveStage, StageType::Helix>, public CircularMove {
public:
    HelixStage& SetCenterAs(const KVM::SSE::Vector3d& p, const kvtypes::Unit* unit) { StoreCenter(p, unit); return *this; }
    HelixStage& SetEndAs(const KVM::SSE::Vector3d& p, const kvtypes::Unit* unit) { StoreEnd(p, unit); return *this; }
    HelixStage& SetNormal(const KVM::SSE::Vector3d& n) { StoreNormal(n); return *this; }
    HelixStage& SetRadiusAs(double value, const kvtypes::Unit* unit) { StoreRadius(value, unit); return *this; }
    // Full turns made on the way to the end point.
    HelixStage& SetCyclesCount(int count) { cycles_ = count; return *this; }
    int GetCyclesCount() const { return cycles_; }

private:
    int cycles_ = 0;
};

// The start of the path: the tool is placed at the point.
class MoveFrom3DStage : public StageT<MoveFrom3DStage, Stage, StageType::MoveFrom3D> {
public:
    MoveFrom3DStage& SetPointAs(const KVM::SSE::Vector3d& point, const kvtypes::Unit* unit);
    KVM::SSE::Vector3d GetPointAs(const kvtypes::Unit* unit) const;

private:
    KVM::SSE::Vector3d point_;  // metres
};

class SpindleSpeedStage : public StageT<SpindleSpeedStage, Stage, StageType::SpindleSpeed> {
public:
    SpindleSpeedStage& SetSpindleSpeedAs(double value, const kvtypes::Unit* unit);
    // Takes the value with its own unit (revolutions per minute when it has none).
    SpindleSpeedStage& SetSpindleSpeed(const DoubleValue& speed);
    double GetSpindleSpeedAs(const kvtypes::Unit* unit) const;
    // 0 clockwise, 1 counter-clockwise.
    SpindleSpeedStage& SetSpindleDirection(int direction) { direction_ = direction; return *this; }
    int GetSpindleDirection() const { return direction_; }

private:
    double rpm_ = 0.0;
    int direction_ = 0;
};

// A feed: the value keeps the unit it was given in; mode 0 is a feed per
// minute, mode 1 a feed the host interprets by its unit.
class FeedrateStage : public StageT<FeedrateStage, Stage, StageType::Feedrate> {
public:
    FeedrateStage& SetFeedrateAs(double value, const kvtypes::Unit* unit);
    // A feed per `unit` and `secondUnit` (null: per minute only).
    FeedrateStage& SetFeedrateAs(double value, const kvtypes::Unit* unit, const kvtypes::Unit* secondUnit);
    FeedrateStage& SetFeedrate(const DoubleValue& feed);
    const DoubleValue& GetFeedrate() const { return feed_; }
    double GetFeedrateAs(const kvtypes::Unit* unit) const { return feed_.GetValueAs(unit); }
    const kvtypes::Unit* GetSecondUnit() const { return secondUnit_; }
    FeedrateStage& SetMode(int mode) { mode_ = mode; return *this; }
    int GetMode() const { return mode_; }

private:
    DoubleValue feed_{0.0, KVUnits::MillimeterPerMinute};
    const kvtypes::Unit* secondUnit_ = nullptr;
    int mode_ = 0;
};

class SectionBeginStage : public StageT<SectionBeginStage, Stage, StageType::SectionBegin> {
public:
    SectionBeginStage& SetSectionType(StageSectionType type) { type_ = type; return *this; }
    StageSectionType GetSectionType() const { return type_; }

private:
    StageSectionType type_ = kDefaultSectionType;
};

class SectionEndStage : public StageT<SectionEndStage, Stage, StageType::SectionEnd> {};

class ToolAxisStage : public StageT<ToolAxisStage, Stage, StageType::ToolAxis> {
public:
    ToolAxisStage& SetDirection(const KVM::SSE::Vector3d& direction) { direction_ = direction; return *this; }
    const KVM::SSE::Vector3d& GetDirection() const { return direction_; }

private:
    KVM::SSE::Vector3d direction_{0, 0, 1};
};

// The following moves are rapid traverses until the next feed-rate stage.
class RapidStage : public StageT<RapidStage, Stage, StageType::Rapid> {};

class CoolStage : public StageT<CoolStage, Stage, StageType::Cool> {
public:
    CoolStage& SetCoolMode(int mode) { mode_ = mode; return *this; }
    int GetCoolMode() const { return mode_; }
    CoolStage& SetCoolType(int type) { type_ = type; return *this; }
    int GetCoolType() const { return type_; }

private:
    int mode_ = 0;
    int type_ = 0;
};

class CutterCompensationStage : public StageT<CutterCompensationStage, Stage, StageType::CutterCompensation> {
public:
    CutterCompensationStage& SetType(CutterCompensationType type) { type_ = type; return *this; }
    CutterCompensationType GetType() const { return type_; }

private:
    CutterCompensationType type_ = CutterCompensationType::Off;
};

// A new stage of the given kind (null for Move, which is no concrete class).
std::unique_ptr<Stage> CreateStage(StageType type);

class ToolPath;

// Edits the stage list of one tool path. Indices are zero-based; inserting
// at an index moves that stage and the later ones back by one. An index
// outside the list throws std::out_of_range naming it.
class StagesBuilder {
public:
    explicit StagesBuilder(ToolPath& path) : path_(&path) {}

    int GetCount() const;
    Stage& GetAt(int index) const;

    Stage& AddStage(StageType type);
    Stage& InsertStage(int index, StageType type);
    template <class T> T& AddStage() { return static_cast<T&>(AddStage(T::kType)); }
    template <class T> T& InsertStage(int index) { return static_cast<T&>(InsertStage(index, T::kType)); }

    // Appends a copy of the stage at `from`.
    Stage& AddStageCopy(int from);
    // Inserts at `at` a copy of the stage that stood at `from` before the insertion.
    Stage& InsertStageCopy(int at, int from);
    void RemoveAt(int index);
    void RemoveRange(int first, int count);
    // Removes in one pass every stage `remove` answers true for, asked of each
    // stage in order: as cheap for many stages as for one.
    void RemoveIf(const std::function<bool(const Stage&)>& remove);
    void Reserve(int count);

private:
    ToolPath* path_;
};

class ToolPath {
public:
    ToolPath() = default;
    explicit ToolPath(const LCSystem& lcs) : lcs_(lcs) {}
    ToolPath(const ToolPath& other);
    ToolPath& operator=(const ToolPath& other);
    ToolPath(ToolPath&&) noexcept = default;
    ToolPath& operator=(ToolPath&&) noexcept = default;

    // The coordinate system the path was computed in.
    const LCSystem& GetLCSystem() const { return lcs_; }
    void SetLCSystem(const LCSystem& lcs) { lcs_ = lcs; }

    const std::vector<std::unique_ptr<Stage>>& GetStages() const { return stages_; }
    StagesBuilder GetStagesBuilder() { return StagesBuilder(*this); }
    bool IsEmpty() const { return stages_.empty(); }

    // A long edit of the stages through a builder (the completion of a path
    // of many holes) looks at the watch once every kStagesPerLook stages it
    // reads or adds, with the count of stages read or added since the watch
    // was set: the watch may tell progress, and stops the edit by throwing,
    // which leaves the path incomplete for the one who set the watch to drop.
    // A copy of the path has no watch.
    using EditWatch = std::function<void(std::size_t edited)>;
    static constexpr std::size_t kStagesPerLook = 16384;
    void SetEditWatch(EditWatch watch) {
        watch_ = std::move(watch);
        edited_ = 0;
    }

private:
    friend class StagesBuilder;
    // One stage read or added by a builder.
    void Edited() {
        if (watch_ && ++edited_ % kStagesPerLook == 0) watch_(edited_);
    }

    LCSystem lcs_;
    std::vector<std::unique_ptr<Stage>> stages_;
    EditWatch watch_;
    std::size_t edited_ = 0;
};

}  // namespace Kavri::Cam

#include "kavri/host/Stages.h"

#include <stdexcept>
#include <string>

namespace Kavri::Cam {
namespace {

using KVM::SSE::Vector3d;


Vector3d PointIn(const Vector3d& p, const kvtypes::Unit* from, const kvtypes::Unit* to) {
    return {kvtypes::Unit::Convert(p.x, from, to), kvtypes::Unit::Convert(p.y, from, to),
            kvtypes::Unit::Convert(p.z, from, to)};
}

}  // namespace

const char* StageTypeName(StageType type) {
    switch (type) {
        case StageType::Command: return "command";
        case StageType::Move: return "move";
        case StageType::Arc3D: return "arc";
        case StageType::Line3D: return "line";
        case StageType::PositioningLine3D: return "positioning line";
        case StageType::Helix: return "helix";
        case StageType::SpindleSpeed: return "spindle speed";
        case StageType::Feedrate: return "feed rate";
        case StageType::SectionBegin: return "section begin";
        case StageType::SectionEnd: return "section end";
        case StageType::MoveFrom3D: return "start move";
        case StageType::ToolAxis: return "tool axis";
        case StageType::Rapid: return "rapid";
        case StageType::Cool: return "coolant";
        case StageType::CutterCompensation: return "cutter compensation";
    }
    return "unknown";
}

CommandStage& CommandStage::SetTimeAs(double value, const kvtypes::Unit* unit) {
    seconds_ = kvtypes::Unit::Convert(value, unit, KVUnits::Second.GetUnit());
    return *this;
}

double CommandStage::GetTimeAs(const kvtypes::Unit* unit) const {
    return kvtypes::Unit::Convert(seconds_, KVUnits::Second.GetUnit(), unit);
}

Line3DStage::Line3DStage(StageType kind) : kind_(kind) {
    if (kind != StageType::Line3D && kind != StageType::PositioningLine3D)
        throw std::invalid_argument(std::string("a line stage cannot be of kind ") + StageTypeName(kind));
}

Line3DStage& Line3DStage::SetPointAs(const Vector3d& point, const kvtypes::Unit* unit) {
    point_ = PointIn(point, unit, KVUnits::Meter);
    return *this;
}

Vector3d Line3DStage::GetPointAs(const kvtypes::Unit* unit) const { return PointIn(point_, KVUnits::Meter, unit); }

MoveFrom3DStage& MoveFrom3DStage::SetPointAs(const Vector3d& point, const kvtypes::Unit* unit) {
    point_ = PointIn(point, unit, KVUnits::Meter);
    return *this;
}

Vector3d MoveFrom3DStage::GetPointAs(const kvtypes::Unit* unit) const { return PointIn(point_, KVUnits::Meter, unit); }

Vector3d CircularMove::GetCenterAs(const kvtypes::Unit* unit) const { return PointIn(center_, KVUnits::Meter, unit); }
Vector3d CircularMove::GetEndAs(const kvtypes::Unit* unit) const { return PointIn(end_, KVUnits::Meter, unit); }
double CircularMove::GetRadiusAs(const kvtypes::Unit* unit) const {
    return kvtypes::Unit::Convert(radius_, KVUnits::Meter, unit);
}
void CircularMove::StoreCenter(const Vector3d& p, const kvtypes::Unit* unit) { center_ = PointIn(p, unit, KVUnits::Meter); }
void CircularMove::StoreEnd(const Vector3d& p, const kvtypes::Unit* unit) { end_ = PointIn(p, unit, KVUnits::Meter); }
void CircularMove::StoreRadius(double value, const kvtypes::Unit* unit) {
    radius_ = kvtypes::Unit::Convert(value, unit, KVUnits::Meter);
}

SpindleSpeedStage& SpindleSpeedStage::SetSpindleSpeedAs(double value, const kvtypes::Unit* unit) {
    rpm_ = kvtypes::Unit::Convert(value, unit, KVUnits::RevolutionsPerMinute.GetUnit());
    return *this;
}

SpindleSpeedStage& SpindleSpeedStage::SetSpindleSpeed(const DoubleValue& speed) {
    return SetSpindleSpeedAs(speed.GetValue(), speed.HasUnit() ? speed.GetUnit() : KVUnits::RevolutionsPerMinute.GetUnit());
}

double SpindleSpeedStage::GetSpindleSpeedAs(const kvtypes::Unit* unit) const {
    return kvtypes::Unit::Convert(rpm_, KVUnits::RevolutionsPerMinute.GetUnit(), unit);
}

FeedrateStage& FeedrateStage::SetFeedrateAs(double value, const kvtypes::Unit* unit) {
    return SetFeedrateAs(value, unit, nullptr);
}

FeedrateStage& FeedrateStage::SetFeedrateAs(double value, const kvtypes::Unit* unit, const kvtypes::Unit* secondUnit) {
    feed_ = DoubleValue(value, unit);
    secondUnit_ = secondUnit;
    return *this;
}

FeedrateStage& FeedrateStage::SetFeedrate(const DoubleValue& feed) {
    feed_ = feed;
    return *this;
}

std::unique_ptr<Stage> CreateStage(StageType type) {
    switch (type) {
        case StageType::Command: return std::make_unique<CommandStage>();
        case StageType::Arc3D: return std::make_unique<Arc3DStage>();
        case StageType::Line3D: return std::make_unique<Line3DStage>();
        case StageType::PositioningLine3D: return std::make_unique<Line3DStage>(StageType::PositioningLine3D);
        case StageType::Helix: return std::make_unique<HelixStage>();
        case StageType::SpindleSpeed: return std::make_unique<SpindleSpeedStage>();
        case StageType::Feedrate: return std::make_unique<FeedrateStage>();
        case StageType::SectionBegin: return std::make_unique<SectionBeginStage>();
        case StageType::SectionEnd: return std::make_unique<SectionEndStage>();
        case StageType::MoveFrom3D: return std::make_unique<MoveFrom3DStage>();
        case StageType::ToolAxis: return std::make_unique<ToolAxisStage>();
        case StageType::Rapid: return std::make_unique<RapidStage>();
        case StageType::Cool: return std::make_unique<CoolStage>();
        case StageType::CutterCompensation: return std::make_unique<CutterCompensationStage>();
        case StageType::Move: break;
    }
    return nullptr;
}

namespace {

std::unique_ptr<Stage> CreateOrThrow(StageType type) {
    auto stage = CreateStage(type);
    if (!stage) {
        throw std::invalid_argument("no stage can be made of kind " + std::to_string(static_cast<int>(type)) +
                                    " (" + StageTypeName(type) + "): it is only a base kind");
    }
    return stage;
}

void CheckIndex(int index, int count, bool endAllowed) {
    if (index < 0 || index > count || (!endAllowed && index == count)) {
        throw std::out_of_range("stage index " + std::to_string(index) + " is outside the tool path of " +
                                std::to_string(count) + " stages");
    }
}

}  // namespace

int StagesBuilder::GetCount() const { return static_cast<int>(path_->stages_.size()); }

Stage& StagesBuilder::GetAt(int index) const {
    CheckIndex(index, GetCount(), false);
    path_->Edited();
    return *path_->stages_[static_cast<size_t>(index)];
}

Stage& StagesBuilder::AddStage(StageType type) {
    path_->Edited();
    path_->stages_.push_back(CreateOrThrow(type));
    return *path_->stages_.back();
}

Stage& StagesBuilder::InsertStage(int index, StageType type) {
    CheckIndex(index, GetCount(), true);
    path_->Edited();
    auto it = path_->stages_.insert(path_->stages_.begin() + index, CreateOrThrow(type));
    return **it;
}

Stage& StagesBuilder::AddStageCopy(int from) {
    auto copy = GetAt(from).Clone();
    path_->stages_.push_back(std::move(copy));
    return *path_->stages_.back();
}

Stage& StagesBuilder::InsertStageCopy(int at, int from) {
    auto copy = GetAt(from).Clone();
    CheckIndex(at, GetCount(), true);
    auto it = path_->stages_.insert(path_->stages_.begin() + at, std::move(copy));
    return **it;
}

void StagesBuilder::RemoveAt(int index) {
    CheckIndex(index, GetCount(), false);
    path_->stages_.erase(path_->stages_.begin() + index);
}

void StagesBuilder::RemoveRange(int first, int count) {
    if (count <= 0) return;
    CheckIndex(first, GetCount(), false);
    CheckIndex(first + count, GetCount(), true);
    path_->stages_.erase(path_->stages_.begin() + first, path_->stages_.begin() + first + count);
}

void StagesBuilder::RemoveIf(const std::function<bool(const Stage&)>& remove) {
    auto& stages = path_->stages_;
    size_t kept = 0;
    for (size_t i = 0; i < stages.size(); ++i)
        if (!remove(*stages[i])) {
            if (kept != i) stages[kept] = std::move(stages[i]);
            ++kept;
        }
    stages.resize(kept);
}

void StagesBuilder::Reserve(int count) {
    if (count > 0) path_->stages_.reserve(static_cast<size_t>(count));
}

ToolPath::ToolPath(const ToolPath& other) : lcs_(other.lcs_) {
    stages_.reserve(other.stages_.size());
    for (const auto& s : other.stages_) stages_.push_back(s->Clone());
}

ToolPath& ToolPath::operator=(const ToolPath& other) {
    if (this != &other) {
        ToolPath copy(other);
        *this = std::move(copy);
    }
    return *this;
}

}  // namespace Kavri::Cam

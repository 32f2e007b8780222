#include "kavri/host/SimulationPresentation.h"

#include "kavri/host/Machining.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kavri::Cam::Simulation {

namespace {

using KVM::SSE::Vector3d;


// The part of v across the unit normal n.
Vector3d Across(const Vector3d& v, const Vector3d& n) { return v - n * v.Dot(n); }

// v turned by angle about the unit axis n (right hand).
Vector3d Rotate(const Vector3d& v, const Vector3d& n, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + n.Cross(v) * s + n * (n.Dot(v) * (1.0 - c));
}

}  // namespace

ToolPathPresentation::ToolPathPresentation(ToolPath& path, double offset) : path_(&path), start_(offset), finish_(offset) {
    const LCSystem& lcs = path.GetLCSystem();
    Vector3d point = lcs.GetOrigin();
    Vector3d axis = lcs.GetZAxis().Normalized();
    double cursor = offset;
    const auto& stages = path.GetStages();
    stages_.reserve(stages.size());
    moves_.reserve(stages.size());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        Stage& stage = *stages[i];
        Move move;
        double length = 0.0;
        if (auto* from = dynamic_cast<MoveFrom3DStage*>(&stage)) {
            point = from->GetPointAs(KVUnits::Meter);
        } else if (auto* toolAxis = dynamic_cast<ToolAxisStage*>(&stage)) {
            if (toolAxis->GetDirection().Length() > 0.0) axis = toolAxis->GetDirection().Normalized();
        } else if (auto* line = dynamic_cast<Line3DStage*>(&stage)) {
            move.start = point;
            move.end = line->GetPointAs(KVUnits::Meter);
            length = (move.end - move.start).Length();
        } else if (auto* circular = dynamic_cast<CircularMove*>(&stage)) {
            move.start = point;
            move.end = circular->GetEndAs(KVUnits::Meter);
            move.center = circular->GetCenterAs(KVUnits::Meter);
            move.normal = circular->GetNormal().Normalized();
            const Vector3d u = Across(move.start - move.center, move.normal);
            const Vector3d v = Across(move.end - move.center, move.normal);
            double sweep = std::atan2(u.Cross(v).Dot(move.normal), u.Dot(v));
            if (sweep < 0.0) sweep += 2.0 * std::numbers::pi;
            const auto* helix = dynamic_cast<HelixStage*>(&stage);
            if (helix) sweep += 2.0 * std::numbers::pi * std::max(0, helix->GetCyclesCount());
            // Ends that meet make a full turn.
            if (sweep < 1e-12) sweep = 2.0 * std::numbers::pi;
            move.turn = sweep;
            const double rise = (move.end - move.start).Dot(move.normal);
            length = std::hypot(u.Length() * sweep, rise);
        }
        move.axis = axis;
        if (dynamic_cast<MoveStage*>(&stage)) point = move.end;
        stages_.emplace_back(stage, static_cast<int>(i), cursor, cursor + length, move.turn);
        moves_.push_back(move);
        cursor += length;
    }
    finish_ = cursor;
}

// A stage plays in from..to when it is a move reaching into the span, or a stage
// without length standing in it (from included, to not). The stages lie end to
// end in path order: every stage between the first and the last that play plays
// too, and both are found by halving.
IndexRange ToolPathPresentation::GetDiapasonIndices(double from, double to) const {
    // The first stage that plays: a move ending after `from`, or a stage without
    // length standing at or after it.
    auto first = std::partition_point(stages_.begin(), stages_.end(),
                                      [from](const StagePresentation& s) { return s.GetFinishPosition() < from; });
    while (first != stages_.end() && first->GetFinishPosition() > first->GetStartPosition() &&
           first->GetFinishPosition() <= from)
        ++first;
    // Past the last one: every stage from there on starts at or after `to`.
    const auto last = std::partition_point(first, stages_.end(),
                                           [to](const StagePresentation& s) { return s.GetStartPosition() < to; });
    if (first >= last) return {0, 0};
    return {static_cast<std::size_t>(first - stages_.begin()), static_cast<std::size_t>(last - stages_.begin())};
}

bool ToolPathPresentation::GetLcsOnPath(double position, LCSystem& frame, bool) const {
    // The first move whose span, widened by 1e-12 at both ends, holds the position.
    const auto found = std::partition_point(stages_.begin(), stages_.end(), [position](const StagePresentation& s) {
        return s.GetFinishPosition() + 1e-12 < position;
    });
    for (auto i = static_cast<std::size_t>(found - stages_.begin()); i < stages_.size(); ++i) {
        const StagePresentation& s = stages_[i];
        const double span = s.GetFinishPosition() - s.GetStartPosition();
        if (position < s.GetStartPosition() - 1e-12) break;
        if (span <= 0.0 || position > s.GetFinishPosition() + 1e-12) continue;
        frame = FrameOnMove(i, position);
        return true;
    }
    return false;
}

bool ToolPathPresentation::GetLcsOnStage(std::size_t index, double position, LCSystem& frame) const {
    if (index >= stages_.size()) return false;
    const StagePresentation& s = stages_[index];
    if (!(s.GetFinishPosition() > s.GetStartPosition()) || position < s.GetStartPosition() - 1e-12 ||
        position > s.GetFinishPosition() + 1e-12)
        return false;
    frame = FrameOnMove(index, position);
    return true;
}

LCSystem ToolPathPresentation::FrameOnMove(std::size_t index, double position) const {
    const StagePresentation& s = stages_[index];
    const double span = s.GetFinishPosition() - s.GetStartPosition();
    const Move& m = moves_[index];
    const double t = std::clamp((position - s.GetStartPosition()) / span, 0.0, 1.0);
    Vector3d point;
    if (m.turn == 0.0) {
        point = m.start + (m.end - m.start) * t;
    } else {
        const Vector3d offset = m.start - m.center;
        const double height = offset.Dot(m.normal);
        const double rise = (m.end - m.start).Dot(m.normal);
        point = m.center + Rotate(Across(offset, m.normal), m.normal, m.turn * t) + m.normal * (height + rise * t);
    }
    const LCSystem& lcs = path_->GetLCSystem();
    Vector3d x = Across(lcs.GetXAxis(), m.axis);
    if (x.Length() < 1e-9) x = Across(lcs.GetYAxis(), m.axis).Cross(m.axis) * -1.0;
    x.Normalize();
    return LCSystem(point, x, m.axis.Cross(x), m.axis);
}

void ProjectToolPathPresentation::Add(ToolPath& path) {
    paths_.push_back(std::make_unique<ToolPathPresentation>(path, length_));
    length_ = paths_.back()->GetFinishPosition();
}

IndexRange ProjectToolPathPresentation::GetDiapasonIndices(double from, double to) const {
    std::size_t first = paths_.size(), last = 0;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const IndexRange stages = paths_[i]->GetDiapasonIndices(from, to);
        if (stages.first == stages.second) continue;
        if (first == paths_.size()) first = i;
        last = i + 1;
    }
    if (first == paths_.size()) return {0, 0};
    return {first, last};
}

void MachiningPresentation::AddMachining(Machining& machining, const ToolPresentation& tool) {
    machinings_.push_back(&machining);
    tools_.push_back(tool);
    ToolPath* path = machining.GetToolPath();
    if (!path) {
        // A machining without a path takes no length on the scale.
        static ToolPath empty;
        path = &empty;
    }
    project_.Add(*path);
}

}  // namespace Kavri::Cam::Simulation

#include "engine/task/StageEditing.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/task/StagePassSupport.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/host/Units.h"

#include <cmath>
#include <vector>

namespace Kavri::Cam::MW::Convert {
namespace {

using KVM::SSE::Vector3d;
constexpr double kLengthTolerance = 1e-8;

ToolPath* PathOf(StrategyContext& context) {
    Machining* machining = context.GetMachining();
    return machining ? machining->GetToolPath() : nullptr;
}

// A feed-rate stage made from a value: per minute (mode 0) when its unit is
// a speed, else a feed the unit tells (mode 1: a length is per spindle turn).
void SetFeed(FeedrateStage& stage, const DoubleValue& feed) {
    if (feed.HasUnit() && feed.GetUnitType() == KVUnits::MillimeterPerMinute.GetUnit()->GetType()) {
        stage.SetMode(0).SetFeedrateAs(feed.GetValue(), feed.GetUnit());
    } else {
        stage.SetMode(1).SetFeedrateAs(feed.GetValue(), feed.GetUnit(), nullptr);
    }
}

void SetSpindle(SpindleSpeedStage& stage, int direction, const DoubleValue& speed) {
    stage.SetSpindleSpeed(speed);
    stage.SetSpindleDirection(direction != 0 ? 1 : 0);
}


// The point raised along the local Z axis by the height and the extra height.
Vector3d Raise(const McsFrame& frame, const Vector3d& point, const DoubleValue& height,
               const std::optional<DoubleValue>& extra) {
    Vector3d local = frame.ToLocal(point);
    local.z += InMetres(height) + (extra ? InMetres(*extra) : 0.0);
    return frame.ToGlobal(local);
}

// Indices of the stages after which the visitor sets a mark.
template <class Marked, class Clear>
std::vector<int> Marks(StagesBuilder& builder, Marked marked, Clear clear) {
    LeadInOutStagesVisitor visitor;
    std::vector<int> marks;
    for (int i = 0; i < builder.GetCount(); ++i) {
        builder.GetAt(i).Accept(visitor);
        if (marked(visitor)) {
            marks.push_back(i);
            clear(visitor);
        }
    }
    return marks;
}

}  // namespace

void LeadInOutStagesVisitor::Visit(SectionBeginStage& stage) {
    currentSectionType_ = stage.GetSectionType();
    if (currentSectionType_ == 6) retractBegun_ = 1;
}

void LeadInOutStagesVisitor::Visit(SectionEndStage&) {
    if (currentSectionType_ == 1) approachEnded_ = 1;
    currentSectionType_ = 0;
}

void AddLeadInSections(StrategyContext& context, const DoubleValue& leadInLength) {
    ToolPath* path = PathOf(context);
    if (!path) return;
    StagesBuilder builder = path->GetStagesBuilder();
    const int n = builder.GetCount();
    const std::vector<int> ends = Marks(
        builder, [](const LeadInOutStagesVisitor& v) { return v.IsApproachEnded(); },
        [](LeadInOutStagesVisitor& v) { v.ClearApproachEnded(); });
    if (leadInLength.GetValueAs(KVUnits::Millimeter) < kLengthTolerance) return;
    // Where each lead-in starts: at the approach's last move, or at the
    // feed-rate or rapid stage right before it. An approach without a move
    // keeps its shape.
    std::vector<int> splits;
    for (int end : ends) {
        int begin = end - 1;
        while (begin >= 0 && !IsKind(builder.GetAt(begin), StageType::SectionBegin)) --begin;
        int last = end - 1;
        while (last > begin && !IsKind(builder.GetAt(last), StageType::Move)) --last;
        if (last <= begin) continue;
        splits.push_back(last - 1 > begin && IsFeedOrRapid(builder.GetAt(last - 1)) ? last - 1 : last);
    }
    if (splits.empty()) return;
    builder.Reserve(2 * (static_cast<int>(ends.size()) + n));
    size_t next = 0;
    for (int i = 0; i < n; ++i) {
        if (next < splits.size() && i == splits[next]) {
            ++next;
            builder.AddStage<SectionEndStage>();
            builder.AddStage<SectionBeginStage>().SetSectionType(2);
        }
        builder.AddStageCopy(i);
    }
    builder.RemoveRange(0, n);
}

void AddLeadInOutFeedrates(StrategyContext& context, const DoubleValue& leadOutLength, const DoubleValue& leadOutFeed) {
    ToolPath* path = PathOf(context);
    if (!path) return;
    StagesBuilder builder = path->GetStagesBuilder();
    const int n = builder.GetCount();
    const std::vector<int> begins = Marks(
        builder, [](const LeadInOutStagesVisitor& v) { return v.IsRetractBegun(); },
        [](LeadInOutStagesVisitor& v) { v.ClearRetractBegun(); });
    const bool withLength = leadOutLength.GetValueAs(KVUnits::Millimeter) > kLengthTolerance;
    builder.Reserve(3 * static_cast<int>(begins.size()) + 2 * n);
    size_t next = 0;
    for (int i = 0; i < n; ++i) {
        if (next >= begins.size() || i != begins[next]) {
            builder.AddStageCopy(i);
            continue;
        }
        ++next;
        builder.AddStage<SectionBeginStage>().SetSectionType(7);
        // The retract's first move, not looking past its own section.
        int move = -1;
        for (int k = i + 1; k < n && withLength; ++k) {
            const Stage& stage = builder.GetAt(k);
            if (IsKind(stage, StageType::SectionBegin) || IsKind(stage, StageType::SectionEnd)) break;
            if (IsKind(stage, StageType::Move)) {
                move = k;
                break;
            }
        }
        std::vector<int> held;
        if (move >= 0) {
            SetFeed(builder.AddStage<FeedrateStage>(), leadOutFeed);
            // Feed-rate and rapid stages before the move are the retract's
            // own: they are set again after the lead-out.
            for (int k = i + 1; k < move; ++k) {
                if (IsFeedOrRapid(builder.GetAt(k)))
                    held.push_back(k);
                else
                    builder.AddStageCopy(k);
            }
            builder.AddStageCopy(move);
            i = move;
        }
        builder.AddStage<SectionEndStage>();
        builder.AddStage<SectionBeginStage>().SetSectionType(6);
        for (int k : held) builder.AddStageCopy(k);
    }
    builder.RemoveRange(0, n);
}

void AddRampSpindleStages(ToolPath& path, double rampRpm, double rpm, int direction) {
    StagesBuilder builder = path.GetStagesBuilder();
    const int n = builder.GetCount();
    const auto spindle = [&builder, direction](double speed) {
        builder.AddStage<SpindleSpeedStage>()
            .SetSpindleSpeedAs(speed, KVUnits::RevolutionsPerMinute)
            .SetSpindleDirection(direction != 0 ? 1 : 0);
    };
    builder.Reserve(n + 16);
    bool inApproach = false, atRampSpeed = false;
    for (int i = 0; i < n; ++i) {
        const Stage& stage = builder.GetAt(i);
        if (IsKind(stage, StageType::SectionBegin)) inApproach = IsSectionBegin(stage, 1);
        if (inApproach && !atRampSpeed && IsKind(stage, StageType::Feedrate)) {
            spindle(rampRpm);
            atRampSpeed = true;
        }
        if (atRampSpeed && IsKind(stage, StageType::SectionEnd)) {
            spindle(rpm);
            atRampSpeed = false;
            inApproach = false;
        }
        builder.AddStageCopy(i);
    }
    if (atRampSpeed) spindle(rpm);
    builder.RemoveRange(0, n);
}

void AddSpindleStagesInType4Sections(StrategyContext& context, int direction, const DoubleValue& speed) {
    ToolPath* path = PathOf(context);
    if (!path) return;
    StagesBuilder builder = path->GetStagesBuilder();
    const int n = builder.GetCount();
    builder.Reserve(3 * n);
    for (int i = 0; i < n; ++i) {
        builder.AddStageCopy(i);
        if (IsSectionBegin(builder.GetAt(i), 4)) SetSpindle(builder.AddStage<SpindleSpeedStage>(), direction, speed);
    }
    builder.RemoveRange(0, n);
}

void InsertHoleSpindleStages(StrategyContext& context, const MCS* mcs, const DoubleValue& height,
                             const std::optional<DoubleValue>& feed,
                             const std::optional<std::pair<int, DoubleValue>>& spindle,
                             const std::optional<DoubleValue>& extraHeight) {
    ToolPath* path = PathOf(context);
    const McsFrame frame(mcs);
    if (!path || !frame.IsUsable()) return;
    // The stages are copied after the old ones with the new ones between them,
    // then the old ones dropped: inserting in place would move every later
    // stage once per hole.
    StagesBuilder builder = path->GetStagesBuilder();
    const int n = builder.GetCount();
    builder.Reserve(2 * n);
    int lastMove = -1, lastSpindle = -1, lastFeed = -1;
    bool spindleSeen = false, feedSeen = false, spindlePending = false, feedPending = false;
    for (int i = 0; i < n; ++i) {
        const Stage& stage = builder.GetAt(i);
        if (IsKind(stage, StageType::Move)) {
            if (spindlePending && spindleSeen) builder.AddStageCopy(lastSpindle);
            spindlePending = false;
            if (feedPending) {
                if (feedSeen)
                    builder.AddStageCopy(lastFeed);
                else
                    builder.AddStage<RapidStage>();
                feedPending = false;
            }
            builder.AddStageCopy(i);
            lastMove = builder.GetCount() - 1;
            continue;
        }
        if (IsSectionBegin(stage, 4) && lastMove >= 0) {
            if (const std::optional<Vector3d> start = GetMoveStageEndPoint(&builder.GetAt(lastMove))) {
                SetMoveStageEndPoint(&builder.GetAt(lastMove), Raise(frame, *start, height, extraHeight));
                builder.AddStage<SectionBeginStage>().SetSectionType(2);
                if (spindle) {
                    SetSpindle(builder.AddStage<SpindleSpeedStage>(), spindle->first, spindle->second);
                    spindlePending = true;
                }
                if (feed) {
                    SetFeed(builder.AddStage<FeedrateStage>(), *feed);
                    feedPending = true;
                }
                builder.AddStage<Line3DStage>().SetPointAs(*start, KVUnits::Meter);
                builder.AddStage<SectionEndStage>();
            }
            builder.AddStageCopy(i);
            continue;
        }
        builder.AddStageCopy(i);
        if (IsKind(stage, StageType::SpindleSpeed)) {
            lastSpindle = builder.GetCount() - 1;
            spindleSeen = true;
            spindlePending = false;
        } else if (IsKind(stage, StageType::Feedrate)) {
            lastFeed = builder.GetCount() - 1;
            feedSeen = true;
            feedPending = false;
        } else if (IsKind(stage, StageType::Rapid)) {
            feedSeen = false;
            feedPending = false;
        }
    }
    builder.RemoveRange(0, n);
}

void RebuildHoleSections(StrategyContext& context, const MCS* mcs, const std::optional<DoubleValue>& feed,
                         const DoubleValue& height, const std::optional<DoubleValue>& extraHeight) {
    ToolPath* path = PathOf(context);
    const McsFrame frame(mcs);
    if (!path || !frame.IsUsable()) return;
    if (height.GetValue() < kLengthTolerance && !extraHeight) return;
    StagesBuilder builder = path->GetStagesBuilder();
    const int n = builder.GetCount();
    builder.Reserve(3 * n);
    bool inWorking = false, feedSeen = false, restorePending = false;
    int lastMove = -1, lastFeed = -1;
    for (int i = 0; i < n; ++i) {
        const Stage& stage = builder.GetAt(i);
        if (IsKind(stage, StageType::Move)) {
            if (restorePending) {
                if (feedSeen)
                    builder.AddStageCopy(lastFeed);
                else
                    builder.AddStage<RapidStage>();
                restorePending = false;
            }
            if (inWorking) lastMove = i;
            builder.AddStageCopy(i);
            continue;
        }
        builder.AddStageCopy(i);
        if (IsKind(stage, StageType::Feedrate)) {
            lastFeed = i;
            feedSeen = true;
            restorePending = false;
        } else if (IsKind(stage, StageType::Rapid)) {
            feedSeen = false;
            restorePending = false;
        } else if (IsSectionBegin(stage, 4)) {
            inWorking = true;
        } else if (IsKind(stage, StageType::SectionEnd)) {
            if (inWorking && lastMove >= 0) {
                if (const auto end = GetMoveStageEndPoint(&builder.GetAt(lastMove))) {
                    builder.AddStage<SectionBeginStage>().SetSectionType(7);
                    if (feed) {
                        SetFeed(builder.AddStage<FeedrateStage>(), *feed);
                        restorePending = true;
                    }
                    builder.AddStage<Line3DStage>().SetPointAs(Raise(frame, *end, height, extraHeight),
                                                               KVUnits::Meter);
                    builder.AddStage<SectionEndStage>();
                }
            }
            inWorking = false;
            lastMove = -1;
        }
    }
    builder.RemoveRange(0, n);
}

void SetLastRetractPoint(StrategyContext& context, const MCS* mcs, const Vector3d& point) {
    ToolPath* path = PathOf(context);
    const McsFrame frame(mcs);
    if (!path || !frame.IsUsable()) return;
    StagesBuilder builder = path->GetStagesBuilder();
    Line3DStage* candidate = nullptr;
    for (int i = builder.GetCount() - 1; i >= 0; --i) {
        Stage& stage = builder.GetAt(i);
        if (IsKind(stage, StageType::Line3D)) {
            if (!candidate) candidate = static_cast<Line3DStage*>(&stage);
        } else if (IsKind(stage, StageType::SectionEnd)) {
            candidate = nullptr;
        } else if (IsSectionBegin(stage, 6) && candidate) {
            candidate->SetPointAs(frame.ToGlobal(point), KVUnits::Meter);
            return;
        }
    }
}

void MergeFeedratesInType1Sections(StrategyContext& context) {
    ToolPath* path = PathOf(context);
    if (!path) return;
    StagesBuilder builder = path->GetStagesBuilder();
    bool inApproach = false;
    int last = -1, beforeLast = -1, moves = 0;
    std::optional<std::pair<int, DoubleValue>> pending;
    for (int i = 0, count = builder.GetCount(); i < count; ++i) {
        Stage& stage = builder.GetAt(i);
        if (auto* begin = dynamic_cast<SectionBeginStage*>(&stage)) {
            inApproach = begin->GetSectionType() == 1;
        } else if (IsKind(stage, StageType::SectionEnd)) {
            const auto end = moves >= 2 ? GetMoveStageEndPoint(&builder.GetAt(last)) : std::nullopt;
            if (inApproach && end && SetMoveStageEndPoint(&builder.GetAt(beforeLast), *end)) {
                builder.RemoveAt(last);
                --i, --count;
                if (auto* feed = dynamic_cast<FeedrateStage*>(&builder.GetAt(last - 1))) {
                    pending = std::make_pair(feed->GetMode(), feed->GetFeedrate());
                    builder.RemoveAt(last - 1);
                    --i, --count;
                }
            }
            inApproach = false;
            last = beforeLast = -1;
            moves = 0;
        } else if (IsFeedOrRapid(stage)) {
            pending.reset();
        } else if (IsKind(stage, StageType::Move)) {
            if (pending) {
                builder.InsertStage<FeedrateStage>(i).SetMode(pending->first).SetFeedrate(pending->second);
                pending.reset();
                ++i, ++count;
            }
            if (inApproach) {
                beforeLast = last;
                last = i;
                ++moves;
            }
        }
    }
}

void CollapseHoleStages(StrategyContext& context) {
    ToolPath* path = PathOf(context);
    if (!path) return;
    // In one pass: holes at one point repeat their moves once per hole.
    std::optional<Vector3d> previous;
    path->GetStagesBuilder().RemoveIf([&](const Stage& stage) {
        if (!IsKind(stage, StageType::Move)) return false;
        const std::optional<Vector3d> end = GetMoveStageEndPoint(&stage);
        if (!end) return false;
        if (previous && std::abs(end->x - previous->x) <= kLengthTolerance &&
            std::abs(end->y - previous->y) <= kLengthTolerance && std::abs(end->z - previous->z) <= kLengthTolerance)
            return true;
        previous = end;
        return false;
    });
}

}  // namespace Kavri::Cam::MW::Convert

#pragma once
// Stage passes of the completion steps of the plunge, two-axis profile and
// hole-making strategies: lead-in and lead-out sections of milling paths,
// the vertical lead-in and lead-out of hole paths with their feed and
// spindle stages, the merge of the last two approach moves, the user's end
// position on the final retract, moves of zero length dropped and spindle
// stages in working sections. Each pass works on the tool path of the
// context's machining and does nothing without one. Every stage a pass does
// not name keeps its place, and sections stay balanced.

#include "kavri/host/Stages.h"
#include "kavri/host/Values.h"
#include "kavri/math/Vector.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Kavri::Cam {
class MCS;
class StrategyContext;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW::Convert {

// Finds the sections to cut: after a visit, a set mark names the stage just
// visited (the end of an approach section, the begin of a retract section).
class LeadInOutStagesVisitor : public IStageVisitor {
public:
    void Visit(SectionBeginStage& stage) override;
    void Visit(SectionEndStage& stage) override;

    uint8_t GetCurrentSectionType() const { return currentSectionType_; }
    bool IsApproachEnded() const { return approachEnded_ != 0; }
    bool IsRetractBegun() const { return retractBegun_ != 0; }
    void ClearApproachEnded() { approachEnded_ = 0; }
    void ClearRetractBegun() { retractBegun_ = 0; }

private:
    uint8_t currentSectionType_ = 0;
    uint8_t approachEnded_ = 0;
    uint8_t retractBegun_ = 0;
};

// The last move of every approach section (with a feed-rate or rapid stage
// right before it) moves into a lead-in section of its own. A length below
// 1e-8 mm, or an approach section without a move, changes nothing.
void AddLeadInSections(StrategyContext& context, const DoubleValue& leadInLength);

// The first move of every retract section becomes a lead-out section at the
// lead-out feed; the retract goes on with the feed or rapid stages that stood
// before that move. A length not above 1e-8 mm (or a retract without a move)
// puts an empty lead-out section before the retract.
void AddLeadInOutFeedrates(StrategyContext& context, const DoubleValue& leadOutLength, const DoubleValue& leadOutFeed);

// Ramps and plunges at a spindle speed of their own: in every approach
// section that feeds (a ramp or a plunge), a spindle-speed stage at `rampRpm`
// before its first feed and one back at `rpm` before the section ends
// (direction 1 for a non-zero `direction`, else 0).
void AddRampSpindleStages(ToolPath& path, double rampRpm, double rpm, int direction);

// A spindle-speed stage (direction 1 for a non-zero `direction`, else 0) at
// the start of every working section.
void AddSpindleStagesInType4Sections(StrategyContext& context, int direction, const DoubleValue& speed);

// Before every working section that a move leads to: that move ends `height`
// (and `extraHeight`) above the section's start along the local Z axis, and a
// lead-in section [spindle, feed, line down to the start] follows; the
// spindle and feed in force before are set again before the next move.
void InsertHoleSpindleStages(StrategyContext& context, const MCS* mcs, const DoubleValue& height,
                             const std::optional<DoubleValue>& feed,
                             const std::optional<std::pair<int, DoubleValue>>& spindle,
                             const std::optional<DoubleValue>& extraHeight);

// After every working section, a lead-out section straight up from its last
// point by `height` (and `extraHeight`); the feed in force before it is set
// again before the next move. A zero height without extra height changes nothing.
void RebuildHoleSections(StrategyContext& context, const MCS* mcs, const std::optional<DoubleValue>& feed,
                         const DoubleValue& height, const std::optional<DoubleValue>& extraHeight);

// The last line of the last retract section that has one ends at the point
// (local to the system when one is given, metres).
void SetLastRetractPoint(StrategyContext& context, const MCS* mcs, const KVM::SSE::Vector3d& point);

// Every approach section with two or more moves loses its last move: the move
// before it is extended to the same end, and a feed change between the two
// is carried to the next move after the section unless a feed or rapid stage
// comes first.
void MergeFeedratesInType1Sections(StrategyContext& context);

// Moves whose end lies within 1e-8 m of the end of the move before are dropped.
void CollapseHoleStages(StrategyContext& context);

}  // namespace Kavri::Cam::MW::Convert

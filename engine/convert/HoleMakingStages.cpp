// The passes over a computed hole path: pauses at the hole bottom, the
// spindle reversal of a tap, merged entry and lead sections.

#include "engine/convert/HoleMakingConverter.h"

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/host/Stages.h"

namespace Kavri::Cam::MW {

namespace {

using KVM::SSE::Vector3d;

constexpr StageSectionType kCuttingSection = 4;

ToolPath* PathOf(StrategyContext& context) {
    Machining* machining = context.GetMachining();
    return machining ? machining->GetToolPath() : nullptr;
}

// The point a move ends at, for the moves that have one.
std::optional<Vector3d> EndOf(const Stage& stage) {
    switch (stage.GetStageType()) {
    case StageType::Line3D:
    case StageType::PositioningLine3D:
        return static_cast<const Line3DStage&>(stage).GetPointAs(KVUnits::Meter);
    case StageType::Arc3D:
        return static_cast<const Arc3DStage&>(stage).GetEndAs(KVUnits::Meter);
    case StageType::Helix:
        return static_cast<const HelixStage&>(stage).GetEndAs(KVUnits::Meter);
    case StageType::MoveFrom3D:
        return static_cast<const MoveFrom3DStage&>(stage).GetPointAs(KVUnits::Meter);
    default:
        return std::nullopt;
    }
}

// A feed in millimetres per minute; a feed without unit as it is stored.
double MillimetresPerMinute(const DoubleValue& feed) {
    return feed.HasUnit() ? feed.GetValueAs(KVUnits::MillimeterPerMinute) : feed.GetValue();
}

bool IsPerMinute(const DoubleValue& feed) {
    return !feed.HasUnit() || feed.GetUnitType() == KVUnits::MillimeterPerMinute.GetUnit()->GetType();
}

bool IsSectionBegin(const Stage& stage, StageSectionType type) {
    return stage.GetStageType() == StageType::SectionBegin &&
           static_cast<const SectionBeginStage&>(stage).GetSectionType() == type;
}

// Walks the stages for the spindle reversal: where a descent inside a
// cutting section stops going down, and where a cutting section ends; it
// also puts the section's feeds in feed mode 1, a length per spindle turn.
class DrillingStagesVisitor : public IStageVisitor {
public:
    DrillingStagesVisitor(const LCSystem* lcs, std::optional<DoubleValue> cuttingFeed,
                          std::optional<DoubleValue> leadFeed)
        : lcs_(lcs), cuttingFeed_(std::move(cuttingFeed)), leadFeed_(std::move(leadFeed)) {}

    void Visit(SectionBeginStage& stage) override { sectionType_ = stage.GetSectionType(); }
    void Visit(SectionEndStage&) override {
        if (sectionType_ == kCuttingSection) pending_ = true;
        sectionType_ = 0;
        feedOn_ = false;
        firstDrop_.reset();
        lastDrop_.reset();
    }
    void Visit(RapidStage&) override { feedOn_ = false; }
    void Visit(FeedrateStage& stage) override {
        // The caller's feeds are numbers per turn as stored: they become
        // millimetres per turn, never a feed per minute. A feed already per
        // turn has no rate per minute to compare.
        if (cuttingFeed_ && sectionType_ == kCuttingSection) {
            stage.SetMode(1).SetFeedrateAs(cuttingFeed_->GetValue(), KVUnits::Millimeter, nullptr);
        } else if (leadFeed_ && sectionType_ == 1 && IsPerMinute(stage.GetFeedrate())) {
            const double feed = stage.GetFeedrateAs(KVUnits::MillimeterPerMinute);
            const double l = MillimetresPerMinute(*leadFeed_);
            if (l - feed > -kTol && l - feed < kTol) stage.SetMode(1).SetFeedrateAs(l, KVUnits::Millimeter, nullptr);
        }
        feedOn_ = true;
    }
    void Visit(Line3DStage& stage) override {
        const Vector3d p = stage.GetPointAs(KVUnits::Meter);
        if (stage.GetStageType() == StageType::Line3D && feedOn_ && sectionType_ == kCuttingSection) {
            const double drop = (p - last_).Dot(lcs_->GetZAxis());
            if (firstDrop_)
                lastDrop_ = drop;
            else
                firstDrop_ = drop;
        }
        last_ = p;
    }
    void Visit(MoveFrom3DStage& stage) override { last_ = stage.GetPointAs(KVUnits::Meter); }
    void Visit(Arc3DStage& stage) override { last_ = stage.GetEndAs(KVUnits::Meter); }
    void Visit(HelixStage& stage) override { last_ = stage.GetEndAs(KVUnits::Meter); }

    // A descent that stopped: the index is where the spindle turns.
    bool TakeTurn() {
        if (firstDrop_ && lastDrop_ && *firstDrop_ < -kTol && *lastDrop_ > -kTol) {
            firstDrop_.reset();
            lastDrop_.reset();
            return true;
        }
        if (pending_) {
            pending_ = false;
            return true;
        }
        return false;
    }

private:
    const LCSystem* lcs_;
    bool pending_ = false;
    StageSectionType sectionType_ = 0;
    bool feedOn_ = false;
    Vector3d last_;
    std::optional<double> firstDrop_;
    std::optional<double> lastDrop_;
    std::optional<DoubleValue> cuttingFeed_;
    std::optional<DoubleValue> leadFeed_;
};

}  // namespace

void HoleMakingConverter::AddPauseStages(StrategyContext& context, const MCS* mcs, double pause) {
    ToolPath* path = PathOf(context);
    if (!path || !(pause >= 1e-8)) return;
    const Vector3d z = ConverterFunctions::GetLcs(mcs).GetZAxis();
    StagesBuilder stages = path->GetStagesBuilder();
    int n = stages.GetCount();
    bool inCut = false, armed = false;
    double drop = 0;
    Vector3d last;
    for (int i = 0; i < n; ++i) {
        Stage& stage = stages.GetAt(i);
        const StageType type = stage.GetStageType();
        if (IsSectionBegin(stage, kCuttingSection)) inCut = true;
        if (type == StageType::Line3D) {
            const Vector3d p = *EndOf(stage);
            if (armed) {
                // The first move that does not go down after a plunge leaves the bottom.
                if (drop < -kTol && (p - last).Dot(z) > -kTol) {
                    stages.InsertStage<CommandStage>(i).SetCommandType(2).SetTimeAs(pause, KVUnits::Second);
                    ++i;
                    ++n;
                    armed = false;
                }
            } else if (inCut) {
                drop = (p - last).Dot(z);
                armed = true;
            }
            last = p;
        } else if (auto end = EndOf(stage)) {
            last = *end;
            armed = false;
        }
        if (type == StageType::SectionEnd) inCut = false;
    }
}

void HoleMakingConverter::AddSpindleDirectionChangeStages(StrategyContext& context, const MCS* mcs,
                                                          Enums::RotationDirection direction,
                                                          const DoubleValue& spindleSpeed,
                                                          const DoubleValue& cuttingFeed,
                                                          const std::optional<DoubleValue>& leadFeed) {
    ToolPath* path = PathOf(context);
    if (!path) return;
    const LCSystem lcs = ConverterFunctions::GetLcs(mcs);
    DrillingStagesVisitor visitor(&lcs, cuttingFeed, leadFeed);
    StagesBuilder stages = path->GetStagesBuilder();
    std::vector<int> turns;
    for (int i = 0; i < stages.GetCount(); ++i) {
        stages.GetAt(i).Accept(visitor);
        if (visitor.TakeTurn()) turns.push_back(i);
    }
    // The first turn reverses the spindle, the next restores it, and so on;
    // inserted from the back so that the earlier indices stay valid.
    const int reversed = direction == Enums::RotationDirection::Clockwise ? 1 : 0;
    const int given = 1 - reversed;
    for (int k = static_cast<int>(turns.size()) - 1; k >= 0; --k) {
        SpindleSpeedStage& stage = stages.InsertStage<SpindleSpeedStage>(turns[static_cast<size_t>(k)]);
        stage.SetSpindleDirection(k % 2 == 0 ? reversed : given);
        stage.SetSpindleSpeed(spindleSpeed);
    }
}

void HoleMakingConverter::MergeEntryAndLead(StrategyContext& context) {
    ToolPath* path = PathOf(context);
    if (!path) return;
    StagesBuilder stages = path->GetStagesBuilder();
    int endIndex = -1, beginIndex = -1;
    StageSectionType current = 0;
    for (int i = stages.GetCount() - 1; i >= 0; --i) {
        Stage& stage = stages.GetAt(i);
        if (stage.GetStageType() == StageType::SectionEnd) {
            endIndex = i;
        } else if (stage.GetStageType() == StageType::SectionBegin) {
            auto& begin = static_cast<SectionBeginStage&>(stage);
            const StageSectionType previous = current;
            current = begin.GetSectionType();
            const bool joined = beginIndex >= 0 && endIndex >= 0 &&
                                ((current == 2 && previous == 1) || (current == 6 && previous == 7));
            if (joined) {
                if (current == 6) begin.SetSectionType(7);
                stages.RemoveAt(beginIndex);
                stages.RemoveAt(endIndex);
                endIndex = -1;
            }
            beginIndex = i;
        }
    }
}

}  // namespace Kavri::Cam::MW

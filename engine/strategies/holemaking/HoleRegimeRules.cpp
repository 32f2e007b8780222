#include "engine/strategies/holemaking/HoleRegimeRules.h"

#include "engine/parameters/ParameterIdentity.h"

namespace Kavri::Cam::MW::HoleMaking {
namespace {
using C = HoleRegimeColumn;
using M = HoleRegimeMember;

constexpr int kExit = 1;
constexpr int kFullOutput = 2;
constexpr int kInternal = 0;

bool IsOneOf(C column, std::initializer_list<C> columns) {
    for (C c : columns)
        if (c == column) return true;
    return false;
}
}  // namespace

std::optional<HoleRegimeMember> IdentifyHoleRegimeMember(HoleMakingMachiningFitsParametersAccessor& r,
                                                         const BaseParameterAccessor& p) {
    const std::pair<const BaseParameterAccessor*, HoleRegimeMember> members[] = {
        {&r.Diameter, M::Diameter},
        {&r.TeethNum, M::TeethNum},
        {&r.CuttingSpeed, M::CuttingSpeed},
        {&r.TeethFeedRate, M::TeethFeedRate},
        {&r.TurnFeed, M::TurnFeed},
        {&r.PlungeSpindleSpeed, M::PlungeSpindleSpeed},
        {&r.PlungeFeedRate, M::PlungeFeedRate},
        {&r.ProcessFeedRate, M::ProcessFeedRate},
        {&r.BottomDepartureFeedRate, M::BottomDepartureFeedRate},
        {&r.ApproachFeedRate, M::ApproachFeedRate},
        {&r.RetractFeedRate, M::RetractFeedRate},
        {&r.IsRapidApproachFeedRate, M::IsRapidApproachFeedRate},
        {&r.IsRapidRetractFeedRate, M::IsRapidRetractFeedRate},
    };
    for (const auto& [accessor, member] : members)
        if (IsSameParameter(p, *accessor)) return member;
    return std::nullopt;
}

bool IsHoleRegimeMemberInUse(HoleRegimeMember member, HoleRegimeColumn column, HoleRegimeControls& controls) {
    const bool milling = column == C::ThreadMilling;
    const bool tapping = column == C::ThreadTapping;
    switch (member) {
        case M::Diameter:
        case M::CuttingSpeed: return controls.HasTool();
        case M::TeethNum: return !tapping && controls.HasTool();
        case M::TeethFeedRate: return milling && controls.HasTool();
        case M::TurnFeed: return !milling && controls.HasTool();
        case M::PlungeSpindleSpeed: return !milling && !tapping;
        case M::PlungeFeedRate:
        case M::ProcessFeedRate: return !tapping;
        case M::BottomDepartureFeedRate:
            return IsOneOf(column, {C::Centering, C::Counterbore, C::Drilling, C::Reaming}) && controls.HoleBottom() == kExit;
        case M::ApproachFeedRate:
            if (column == C::Drilling) return controls.DrillingType() == kFullOutput;
            // A thread mill's approach row, fed or (outside) at rapid, whatever the thread's side.
            return milling;
        case M::RetractFeedRate:
            return !tapping;
        case M::IsRapidApproachFeedRate:
        case M::IsRapidRetractFeedRate:
            // An internal thread's approach runs down the bore and takes the
            // lead-in's first move into it: always fed. Beside an external
            // thread the tool moves in the air, at rapid if chosen.
            return !milling || controls.ThreadMillingStrategy() != kInternal;
    }
    return true;
}

}  // namespace Kavri::Cam::MW::HoleMaking

#pragma once
// Which members of a hole strategy's cutting regime are in use: one table of
// rules over the regime members and the seven hole strategies.

#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"
#include "engine/strategies/holemaking/HoleStrategyTraits.h"

#include <optional>

namespace Kavri::Cam::MW::HoleMaking {

// The members the rules judge, in the order they are compared.
enum class HoleRegimeMember {
    Diameter, TeethNum, CuttingSpeed, TeethFeedRate, TurnFeed, PlungeSpindleSpeed, PlungeFeedRate, ProcessFeedRate,
    BottomDepartureFeedRate, ApproachFeedRate, RetractFeedRate, IsRapidApproachFeedRate, IsRapidRetractFeedRate
};

// The values the rules read; each is asked only by the rules that need it.
class HoleRegimeControls {
public:
    virtual ~HoleRegimeControls() = default;
    virtual bool HasTool() = 0;
    virtual int HoleBottom() = 0;             // Specified 0, Exit 1
    virtual int DrillingType() = 0;           // FullOutput 2
    virtual int ThreadMillingStrategy() = 0;  // Internal 0, External 1
};

// The regime member the parameter is (same parameter of the same set); none
// for any other parameter, a member of a nested speed group among them.
std::optional<HoleRegimeMember> IdentifyHoleRegimeMember(HoleMakingMachiningFitsParametersAccessor& regimes,
                                                         const BaseParameterAccessor& parameter);

// Whether the member is in use for the strategy column; a member the column
// does not judge is in use.
bool IsHoleRegimeMemberInUse(HoleRegimeMember member, HoleRegimeColumn column, HoleRegimeControls& controls);

}  // namespace Kavri::Cam::MW::HoleMaking

#pragma once
// The threading strategy: cuts an outside or inside thread along the axis in
// passes of falling infeed.

#include "engine/framework/BaseMwStrategyT.h"
#include "engine/framework/MwStrategyMembers.h"
#include "engine/framework/StrategyTable.h"
#include "engine/parameters/turning/ThreadingParametersAccessor.h"

namespace Kavri::Cam::MW::Turning {

class ThreadingStrategy : public BaseMwTurningStrategyT<ThreadingParametersAccessor, CamCommandId::CamCommandId(48)> {
public:
    static constexpr UniqueIdentifier UID = StrategyIds::TurningThreading;

    // CreateTask: the task with its kernel input converted; none when the conversion
    // fails (the reason goes to the diagnostic log).
    KAVRI_MW_STRATEGY_MEMBERS
    // An inside thread asks for a cutter at 90 degrees.
    StrategyInfo GetInfoForMachining(const Machining& machining) const override;

protected:
    // The cutting direction the cutter fixes, and of the passes and the step
    // between them the one that follows the other over the thread's depth.
    bool handleDerivedValue(ValueFromSourceContext& context) const override;
};

// The machining's threading parameters (the set typed by the strategy).
ThreadingParametersAccessor GetThreadingParameters(Machining& machining);

// The feeds a thread is cut with, in millimetres per minute: the feed rate
// is the feed per revolution times the spindle speed, and a plunge or
// process feed given as a percentage is that share of it.
struct ThreadingFeeds {
    double feedRate = 0.0, plunge = 0.0, process = 0.0;
};
ThreadingFeeds ThreadingFeedsInUse(Machining& machining);

}  // namespace Kavri::Cam::MW::Turning

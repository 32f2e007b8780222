#pragma once
// The cutting regime of a hole machining: the general regime, the tool's
// diameter and teeth, feeds per turn and per tooth, the plunge, process and
// bottom-departure speeds, and the approach and retract feeds.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/AngularSpeedOrPercentageParametersAccessor.h"
#include "engine/parameters/shared/MachiningFitsBaseParametersAccessor.h"
#include "engine/parameters/shared/SpeedOrPercentageParametersAccessor.h"

namespace Kavri::Cam::MW::HoleMaking {

// Takes over the general regime; its cutting speed defaults to 20 m/min.
struct HoleMakingMachiningFitsParametersAccessor : MachiningFitsBaseParametersAccessor {
    DoubleParameterAccessor Diameter;
    IntParameterAccessor TeethNum;
    DoubleParameterAccessor TurnFeed;
    DoubleParameterAccessor TeethFeedRate;
    AggregateParameterAccessorT<AngularSpeedOrPercentageParametersAccessor> PlungeSpindleSpeed;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> PlungeFeedRate;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> ProcessFeedRate;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> BottomDepartureFeedRate;
    BoolParameterAccessor IsRapidApproachFeedRate;
    DoubleParameterAccessor ApproachFeedRate;
    BoolParameterAccessor IsRapidRetractFeedRate;
    DoubleParameterAccessor RetractFeedRate;

    explicit HoleMakingMachiningFitsParametersAccessor(Parameters* p)
        : HoleMakingMachiningFitsParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    HoleMakingMachiningFitsParametersAccessor(Parameters* p, DescriptorBinder&& b)
        : MachiningFitsBaseParametersAccessor(p),
          Diameter(b.Next<DoubleParameterAccessor>(L"Diameter")),
          TeethNum(b.Next<IntParameterAccessor>(L"TeethNum")),
          TurnFeed(b.Next<DoubleParameterAccessor>(L"TurnFeed")),
          TeethFeedRate(b.Next<DoubleParameterAccessor>(L"TeethFeedRate")),
          PlungeSpindleSpeed(
              b.Next<AggregateParameterAccessorT<AngularSpeedOrPercentageParametersAccessor>>(L"PlungeSpindleSpeed")),
          PlungeFeedRate(b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"PlungeFeedRate")),
          ProcessFeedRate(b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"ProcessFeedRate")),
          BottomDepartureFeedRate(
              b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"BottomDepartureFeedRate")),
          IsRapidApproachFeedRate(b.Next<BoolParameterAccessor>(L"IsRapidApproachFeedRate")),
          ApproachFeedRate(b.Next<DoubleParameterAccessor>(L"ApproachFeedRate")),
          IsRapidRetractFeedRate(b.Next<BoolParameterAccessor>(L"IsRapidRetractFeedRate")),
          RetractFeedRate(b.Next<DoubleParameterAccessor>(L"RetractFeedRate")) {
        b.Finish();
    }
};

}  // namespace Kavri::Cam::MW::HoleMaking

#pragma once
// Small parameter groups standing in for the strategy families' groups that
// the converters read by member name: a milling regime group with its nested
// speed groups, the turning regime, lead, approach, transition and level
// groups, a turning geometry group with the three offsets, and test
// strategies whose GetParameters bind a top group over a machining.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/AngularSpeedOrPercentageParametersAccessor.h"
#include "engine/parameters/shared/MachiningFitsBaseParametersAccessor.h"
#include "engine/parameters/shared/SpeedOrPercentageParametersAccessor.h"

#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW::Testing {

#define KAVRI_TEST_GROUP_CTOR(Class)                                                  \
    explicit Class(Parameters* p) : Class(DescriptorBinder(p, Holder())) {}          \
    KAVRI_PARAMETER_GROUP_STATICS                                                     \
private:                                                                              \
    explicit Class(DescriptorBinder&& b)

struct TestRetractWrapperParametersAccessor {
    BoolParameterAccessor IsRapidRetractFeedRate;
    BoolParameterAccessor UseLeadOutFeedRate;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> RetractFeedRate;
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestRetractWrapperParametersAccessor)
        : IsRapidRetractFeedRate(b.Next<BoolParameterAccessor>(L"IsRapidRetractFeedRate")),
          UseLeadOutFeedRate(b.Next<BoolParameterAccessor>(L"UseLeadOutFeedRate")),
          RetractFeedRate(b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"RetractFeedRate")),
          m_parameters(b.Finish()) {}
};

// The milling regime members the regimes conversion reads, after the shared
// regime base.
struct TestMillingFitsParametersAccessor : MachiningFitsBaseParametersAccessor {
    DoubleParameterAccessor ClimbFeedRate;
    DoubleParameterAccessor ConventionalFeedRate;
    BoolParameterAccessor IsAdaptiveLinkFeedRate;
    DoubleParameterAccessor MinAdaptiveFeedRate;
    DoubleParameterAccessor MaxAdaptiveFeedRate;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> AdaptiveLinkFeedRate;
    BoolParameterAccessor UseMinAngularFeedRate;
    DoubleParameterAccessor MinAngularFeedRate;
    DoubleParameterAccessor ZPosFeedRate;
    DoubleParameterAccessor ZNegFeedRate;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> ApproachFeedRate;
    AggregateParameterAccessorT<TestRetractWrapperParametersAccessor> CompoundRetractFeedRate;
    AggregateParameterAccessorT<AngularSpeedOrPercentageParametersAccessor> PlungeSpindleSpeed;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> PlungeFeedRate;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> PlungeAndLeadOutFeedRate;
    AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor> LeadOutFeedRate;
    BoolParameterAccessor IsRapidLeadOutFeedRate;

    explicit TestMillingFitsParametersAccessor(Parameters* p)
        : TestMillingFitsParametersAccessor(p, DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    TestMillingFitsParametersAccessor(Parameters* p, DescriptorBinder&& b);
};

struct TestMillingStrategyGroupParametersAccessor {
    IntParameterAccessor StrategyType;  // 0 rough, 1 profile
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestMillingStrategyGroupParametersAccessor)
        : StrategyType(b.Next<IntParameterAccessor>(L"StrategyType")), m_parameters(b.Finish()) {}
};

struct TestMillingParametersAccessor {
    AggregateParameterAccessorT<TestMillingStrategyGroupParametersAccessor> Strategy;
    AggregateParameterAccessorT<TestMillingFitsParametersAccessor> MachiningRegimes;
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestMillingParametersAccessor)
        : Strategy(b.Next<AggregateParameterAccessorT<TestMillingStrategyGroupParametersAccessor>>(L"Strategy")),
          MachiningRegimes(b.Next<AggregateParameterAccessorT<TestMillingFitsParametersAccessor>>(L"MachiningRegimes")),
          m_parameters(b.Finish()) {}
};

struct TestTurningFitsParametersAccessor {
    DoubleParameterAccessor SpindleSpeed;
    DoubleParameterAccessor FeedRate;
    DoubleParameterAccessor PlungeFeedRate;
    DoubleParameterAccessor ProcessFeedRate;
    DoubleParameterAccessor SpindleSpeedLimit;
    DoubleParameterAccessor RapidFeedRate;
    IntParameterAccessor RapidFeedFlg;
    DoubleParameterAccessor RapidFeed;
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestTurningFitsParametersAccessor)
        : SpindleSpeed(b.Next<DoubleParameterAccessor>(L"SpindleSpeed")),
          FeedRate(b.Next<DoubleParameterAccessor>(L"FeedRate")),
          PlungeFeedRate(b.Next<DoubleParameterAccessor>(L"PlungeFeedRate")),
          ProcessFeedRate(b.Next<DoubleParameterAccessor>(L"ProcessFeedRate")),
          SpindleSpeedLimit(b.Next<DoubleParameterAccessor>(L"SpindleSpeedLimit")),
          RapidFeedRate(b.Next<DoubleParameterAccessor>(L"RapidFeedRate")),
          RapidFeedFlg(b.Next<IntParameterAccessor>(L"RapidFeedFlg")),
          RapidFeed(b.Next<DoubleParameterAccessor>(L"RapidFeed")),
          m_parameters(b.Finish()) {}
};

struct TestTurningLeadInOutParametersAccessor {
    DoubleParameterAccessor DefaultLeadInLength, DefaultLeadInAngle, DefaultLeadOutLength, DefaultLeadOutAngle;
    BoolParameterAccessor FirstEntryLeadInUse;
    IntParameterAccessor FirstEntryLeadInInherited;
    DoubleParameterAccessor FirstEntryLeadInLength, FirstEntryLeadInAngle;
    BoolParameterAccessor LastExitLeadOutUse;
    IntParameterAccessor LastExitLeadOutInherited;
    DoubleParameterAccessor LastExitLeadOutLength, LastExitLeadOutAngle;
    BoolParameterAccessor LeadInUse;
    IntParameterAccessor LeadInInherited;
    DoubleParameterAccessor LeadInLength, LeadInAngle;
    BoolParameterAccessor LeadOutUse;
    IntParameterAccessor LeadOutInherited;
    DoubleParameterAccessor LeadOutLength, LeadOutAngle;
    Parameters* m_parameters;

    explicit TestTurningLeadInOutParametersAccessor(Parameters* p)
        : TestTurningLeadInOutParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TestTurningLeadInOutParametersAccessor(DescriptorBinder&& b);
};

struct TestTurningApproachRetractParametersAccessor {
    IntParameterAccessor FirstEntry;
    BoolParameterAccessor StartPosUse;
    DoubleParameterAccessor StartPosX, StartPosZ;
    IntParameterAccessor LastExit;
    BoolParameterAccessor EndPosUse;
    DoubleParameterAccessor EndPosX, EndPosZ;
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestTurningApproachRetractParametersAccessor)
        : FirstEntry(b.Next<IntParameterAccessor>(L"FirstEntry")),
          StartPosUse(b.Next<BoolParameterAccessor>(L"StartPosUse")),
          StartPosX(b.Next<DoubleParameterAccessor>(L"StartPosX")),
          StartPosZ(b.Next<DoubleParameterAccessor>(L"StartPosZ")),
          LastExit(b.Next<IntParameterAccessor>(L"LastExit")),
          EndPosUse(b.Next<BoolParameterAccessor>(L"EndPosUse")),
          EndPosX(b.Next<DoubleParameterAccessor>(L"EndPosX")),
          EndPosZ(b.Next<DoubleParameterAccessor>(L"EndPosZ")),
          m_parameters(b.Finish()) {}
};

struct TestTurningTransitionParametersAccessor {
    IntParameterAccessor Type;
    DoubleParameterAccessor AdaptiveLinkLength;  // a plain number
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestTurningTransitionParametersAccessor)
        : Type(b.Next<IntParameterAccessor>(L"Type")),
          AdaptiveLinkLength(b.Next<DoubleParameterAccessor>(L"AdaptiveLinkLength")),
          m_parameters(b.Finish()) {}
};

struct TestTurningMovementLevelParametersAccessor {
    DoubleParameterAccessor X, RapidMovementGap, SafetyMovementGap;
    IntParameterAccessor RapidMovementType, SafetyMovementType;
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestTurningMovementLevelParametersAccessor)
        : X(b.Next<DoubleParameterAccessor>(L"X")),
          RapidMovementGap(b.Next<DoubleParameterAccessor>(L"RapidMovementGap")),
          SafetyMovementGap(b.Next<DoubleParameterAccessor>(L"SafetyMovementGap")),
          RapidMovementType(b.Next<IntParameterAccessor>(L"RapidMovementType")),
          SafetyMovementType(b.Next<IntParameterAccessor>(L"SafetyMovementType")),
          m_parameters(b.Finish()) {}
};

struct TestTurningGeometryParametersAccessor {
    DoubleParameterAccessor GlobalOffset, RadialOffset, AxialOffset;  // taken from the source by default
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestTurningGeometryParametersAccessor)
        : GlobalOffset(b.Next<DoubleParameterAccessor>(L"GlobalOffset")),
          RadialOffset(b.Next<DoubleParameterAccessor>(L"RadialOffset")),
          AxialOffset(b.Next<DoubleParameterAccessor>(L"AxialOffset")),
          m_parameters(b.Finish()) {}
};

struct TestTurningParametersAccessor {
    AggregateParameterAccessorT<TestTurningGeometryParametersAccessor> Geometry;
    Parameters* m_parameters;

    KAVRI_TEST_GROUP_CTOR(TestTurningParametersAccessor)
        : Geometry(b.Next<AggregateParameterAccessorT<TestTurningGeometryParametersAccessor>>(L"Geometry")),
          m_parameters(b.Finish()) {}
};

#undef KAVRI_TEST_GROUP_CTOR

// Strategies as the converters see them: a top group over the machining.
template <class Top>
struct TestStrategy {
    static Top GetParameters(Machining& machining) { return Top(&machining.GetParameters()); }
    // Gives the machining this strategy's parameter type with every value reset.
    static Top Bind(Machining& machining) {
        machining.GetParameters().SetType(Top::GetType(), true);
        return GetParameters(machining);
    }
};
using TestMillingStrategy = TestStrategy<TestMillingParametersAccessor>;
using TestTurningStrategy = TestStrategy<TestTurningParametersAccessor>;

}  // namespace Kavri::Cam::MW::Testing

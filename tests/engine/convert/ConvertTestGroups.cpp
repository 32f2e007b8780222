#include "ConvertTestGroups.h"

namespace Kavri::Cam::MW::Testing {
namespace {

// Identifiers 30000000-0000-0000-00GG-0000000000PP: group GG, parameter PP.
#define ID(g, p) L"30000000-0000-0000-00" g L"-0000000000" p

GroupSpec RetractSpec() {
    return GroupSpec(L"TestRetractWrapper", ID("01", "00"),
                     {BoolParam(ID("01", "01"), L"IsRapidRetractFeedRate", false),
                      BoolParam(ID("01", "02"), L"UseLeadOutFeedRate", false),
                      GroupParam(ID("01", "03"), L"RetractFeedRate", &SpeedOrPercentageParametersAccessor::GetType)});
}

GroupSpec MillingFitsSpec() {
    const auto speed = &SpeedOrPercentageParametersAccessor::GetType;
    return GroupSpec(L"TestMillingFits", ID("02", "00"),
                     {DoubleParam(ID("02", "01"), L"ClimbFeedRate", 0, KVUnits::MillimeterPerMinute),
                      DoubleParam(ID("02", "02"), L"ConventionalFeedRate", 0, KVUnits::MillimeterPerMinute),
                      BoolParam(ID("02", "03"), L"IsAdaptiveLinkFeedRate", false),
                      DoubleParam(ID("02", "04"), L"MinAdaptiveFeedRate", 100),
                      DoubleParam(ID("02", "05"), L"MaxAdaptiveFeedRate", 100),
                      GroupParam(ID("02", "06"), L"AdaptiveLinkFeedRate", speed),
                      BoolParam(ID("02", "07"), L"UseMinAngularFeedRate", false),
                      DoubleParam(ID("02", "08"), L"MinAngularFeedRate", 100),
                      DoubleParam(ID("02", "09"), L"ZPosFeedRate", 100),
                      DoubleParam(ID("02", "10"), L"ZNegFeedRate", 100),
                      GroupParam(ID("02", "11"), L"ApproachFeedRate", speed),
                      GroupParam(ID("02", "12"), L"CompoundRetractFeedRate", &TestRetractWrapperParametersAccessor::GetType),
                      GroupParam(ID("02", "13"), L"PlungeSpindleSpeed", &AngularSpeedOrPercentageParametersAccessor::GetType),
                      GroupParam(ID("02", "14"), L"PlungeFeedRate", speed),
                      GroupParam(ID("02", "15"), L"PlungeAndLeadOutFeedRate", speed),
                      GroupParam(ID("02", "16"), L"LeadOutFeedRate", speed),
                      BoolParam(ID("02", "17"), L"IsRapidLeadOutFeedRate", false)})
        .TakesOver(&MachiningFitsBaseParametersAccessor::GetType);
}

GroupSpec MillingStrategyGroupSpec() {
    return GroupSpec(L"TestMillingStrategyGroup", ID("03", "00"), {IntParam(ID("03", "01"), L"StrategyType", 1)});
}

GroupSpec MillingSpec() {
    return GroupSpec(L"TestMilling", ID("04", "00"),
                     {GroupParam(ID("04", "01"), L"Strategy", &TestMillingStrategyGroupParametersAccessor::GetType),
                      GroupParam(ID("04", "02"), L"MachiningRegimes", &TestMillingFitsParametersAccessor::GetType)});
}

GroupSpec TurningFitsSpec() {
    return GroupSpec(L"TestTurningFits", ID("05", "00"),
                     {DoubleParam(ID("05", "01"), L"SpindleSpeed", 1000, KVUnits::RevolutionsPerMinute),
                      DoubleParam(ID("05", "02"), L"FeedRate", 100, KVUnits::MillimeterPerMinute),
                      DoubleParam(ID("05", "03"), L"PlungeFeedRate", 50, KVUnits::MillimeterPerMinute),
                      DoubleParam(ID("05", "04"), L"ProcessFeedRate", 80, KVUnits::MillimeterPerMinute),
                      DoubleParam(ID("05", "05"), L"SpindleSpeedLimit", 3000, KVUnits::RevolutionsPerMinute),
                      DoubleParam(ID("05", "06"), L"RapidFeedRate", 10000, KVUnits::MillimeterPerMinute),
                      IntParam(ID("05", "07"), L"RapidFeedFlg", 0),
                      DoubleParam(ID("05", "08"), L"RapidFeed", 5000, KVUnits::MillimeterPerMinute)});
}

GroupSpec TurningLeadInOutSpec() {
    const auto mm = KVUnits::Millimeter;
    const auto deg = KVUnits::Degree;
    return GroupSpec(L"TestTurningLeadInOut", ID("06", "00"),
                     {DoubleParam(ID("06", "01"), L"DefaultLeadInLength", 1, mm),
                      DoubleParam(ID("06", "02"), L"DefaultLeadInAngle", 0, deg),
                      DoubleParam(ID("06", "03"), L"DefaultLeadOutLength", 1, mm),
                      DoubleParam(ID("06", "04"), L"DefaultLeadOutAngle", 0, deg),
                      BoolParam(ID("06", "05"), L"FirstEntryLeadInUse", false),
                      IntParam(ID("06", "06"), L"FirstEntryLeadInInherited", 0),
                      DoubleParam(ID("06", "07"), L"FirstEntryLeadInLength", 1, mm),
                      DoubleParam(ID("06", "08"), L"FirstEntryLeadInAngle", 0, deg),
                      BoolParam(ID("06", "09"), L"LastExitLeadOutUse", false),
                      IntParam(ID("06", "10"), L"LastExitLeadOutInherited", 1),
                      DoubleParam(ID("06", "11"), L"LastExitLeadOutLength", 1, mm),
                      DoubleParam(ID("06", "12"), L"LastExitLeadOutAngle", 0, deg),
                      BoolParam(ID("06", "13"), L"LeadInUse", false),
                      IntParam(ID("06", "14"), L"LeadInInherited", 0),
                      DoubleParam(ID("06", "15"), L"LeadInLength", 1, mm),
                      DoubleParam(ID("06", "16"), L"LeadInAngle", 0, deg),
                      BoolParam(ID("06", "17"), L"LeadOutUse", false),
                      IntParam(ID("06", "18"), L"LeadOutInherited", 1),
                      DoubleParam(ID("06", "19"), L"LeadOutLength", 1, mm),
                      DoubleParam(ID("06", "20"), L"LeadOutAngle", 0, deg)});
}

GroupSpec TurningApproachRetractSpec() {
    return GroupSpec(L"TestTurningApproachRetract", ID("07", "00"),
                     {IntParam(ID("07", "01"), L"FirstEntry", 4), BoolParam(ID("07", "02"), L"StartPosUse", false),
                      DoubleParam(ID("07", "03"), L"StartPosX", 0, KVUnits::Millimeter),
                      DoubleParam(ID("07", "04"), L"StartPosZ", 0, KVUnits::Millimeter),
                      IntParam(ID("07", "05"), L"LastExit", 0), BoolParam(ID("07", "06"), L"EndPosUse", false),
                      DoubleParam(ID("07", "07"), L"EndPosX", 0, KVUnits::Millimeter),
                      DoubleParam(ID("07", "08"), L"EndPosZ", 0, KVUnits::Millimeter)});
}

GroupSpec TurningTransitionSpec() {
    return GroupSpec(L"TestTurningTransition", ID("08", "00"),
                     {IntParam(ID("08", "01"), L"Type", 4), DoubleParam(ID("08", "02"), L"AdaptiveLinkLength", 5.0)});
}

GroupSpec TurningMovementLevelSpec() {
    return GroupSpec(L"TestTurningMovementLevel", ID("09", "00"),
                     {DoubleParam(ID("09", "01"), L"X", 0, KVUnits::Millimeter),
                      DoubleParam(ID("09", "02"), L"RapidMovementGap", 0, KVUnits::Millimeter),
                      DoubleParam(ID("09", "03"), L"SafetyMovementGap", 0, KVUnits::Millimeter),
                      IntParam(ID("09", "04"), L"RapidMovementType", 0), IntParam(ID("09", "05"), L"SafetyMovementType", 0)});
}

GroupSpec TurningGeometrySpec() {
    return GroupSpec(L"TestTurningGeometry", ID("10", "00"),
                     {DoubleParam(ID("10", "01"), L"GlobalOffset", 0, KVUnits::Millimeter).FromSource(),
                      DoubleParam(ID("10", "02"), L"RadialOffset", 0, KVUnits::Millimeter).FromSource(),
                      DoubleParam(ID("10", "03"), L"AxialOffset", 0, KVUnits::Millimeter).FromSource()});
}

GroupSpec TurningSpec() {
    return GroupSpec(L"TestTurning", ID("11", "00"),
                     {GroupParam(ID("11", "01"), L"Geometry", &TestTurningGeometryParametersAccessor::GetType)});
}

#undef ID

}  // namespace

TestMillingFitsParametersAccessor::TestMillingFitsParametersAccessor(Parameters* p, DescriptorBinder&& b)
    : MachiningFitsBaseParametersAccessor(p),
      ClimbFeedRate(b.Next<DoubleParameterAccessor>(L"ClimbFeedRate")),
      ConventionalFeedRate(b.Next<DoubleParameterAccessor>(L"ConventionalFeedRate")),
      IsAdaptiveLinkFeedRate(b.Next<BoolParameterAccessor>(L"IsAdaptiveLinkFeedRate")),
      MinAdaptiveFeedRate(b.Next<DoubleParameterAccessor>(L"MinAdaptiveFeedRate")),
      MaxAdaptiveFeedRate(b.Next<DoubleParameterAccessor>(L"MaxAdaptiveFeedRate")),
      AdaptiveLinkFeedRate(b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"AdaptiveLinkFeedRate")),
      UseMinAngularFeedRate(b.Next<BoolParameterAccessor>(L"UseMinAngularFeedRate")),
      MinAngularFeedRate(b.Next<DoubleParameterAccessor>(L"MinAngularFeedRate")),
      ZPosFeedRate(b.Next<DoubleParameterAccessor>(L"ZPosFeedRate")),
      ZNegFeedRate(b.Next<DoubleParameterAccessor>(L"ZNegFeedRate")),
      ApproachFeedRate(b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"ApproachFeedRate")),
      CompoundRetractFeedRate(
          b.Next<AggregateParameterAccessorT<TestRetractWrapperParametersAccessor>>(L"CompoundRetractFeedRate")),
      PlungeSpindleSpeed(
          b.Next<AggregateParameterAccessorT<AngularSpeedOrPercentageParametersAccessor>>(L"PlungeSpindleSpeed")),
      PlungeFeedRate(b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"PlungeFeedRate")),
      PlungeAndLeadOutFeedRate(
          b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"PlungeAndLeadOutFeedRate")),
      LeadOutFeedRate(b.Next<AggregateParameterAccessorT<SpeedOrPercentageParametersAccessor>>(L"LeadOutFeedRate")),
      IsRapidLeadOutFeedRate(b.Next<BoolParameterAccessor>(L"IsRapidLeadOutFeedRate")) {
    b.Finish();
}

TestTurningLeadInOutParametersAccessor::TestTurningLeadInOutParametersAccessor(DescriptorBinder&& b)
    : DefaultLeadInLength(b.Next<DoubleParameterAccessor>(L"DefaultLeadInLength")),
      DefaultLeadInAngle(b.Next<DoubleParameterAccessor>(L"DefaultLeadInAngle")),
      DefaultLeadOutLength(b.Next<DoubleParameterAccessor>(L"DefaultLeadOutLength")),
      DefaultLeadOutAngle(b.Next<DoubleParameterAccessor>(L"DefaultLeadOutAngle")),
      FirstEntryLeadInUse(b.Next<BoolParameterAccessor>(L"FirstEntryLeadInUse")),
      FirstEntryLeadInInherited(b.Next<IntParameterAccessor>(L"FirstEntryLeadInInherited")),
      FirstEntryLeadInLength(b.Next<DoubleParameterAccessor>(L"FirstEntryLeadInLength")),
      FirstEntryLeadInAngle(b.Next<DoubleParameterAccessor>(L"FirstEntryLeadInAngle")),
      LastExitLeadOutUse(b.Next<BoolParameterAccessor>(L"LastExitLeadOutUse")),
      LastExitLeadOutInherited(b.Next<IntParameterAccessor>(L"LastExitLeadOutInherited")),
      LastExitLeadOutLength(b.Next<DoubleParameterAccessor>(L"LastExitLeadOutLength")),
      LastExitLeadOutAngle(b.Next<DoubleParameterAccessor>(L"LastExitLeadOutAngle")),
      LeadInUse(b.Next<BoolParameterAccessor>(L"LeadInUse")),
      LeadInInherited(b.Next<IntParameterAccessor>(L"LeadInInherited")),
      LeadInLength(b.Next<DoubleParameterAccessor>(L"LeadInLength")),
      LeadInAngle(b.Next<DoubleParameterAccessor>(L"LeadInAngle")),
      LeadOutUse(b.Next<BoolParameterAccessor>(L"LeadOutUse")),
      LeadOutInherited(b.Next<IntParameterAccessor>(L"LeadOutInherited")),
      LeadOutLength(b.Next<DoubleParameterAccessor>(L"LeadOutLength")),
      LeadOutAngle(b.Next<DoubleParameterAccessor>(L"LeadOutAngle")),
      m_parameters(b.Finish()) {}

#define VERSION(Class) \
    uint32_t Class::GetVersion() { return 1; }
VERSION(TestRetractWrapperParametersAccessor)
VERSION(TestMillingFitsParametersAccessor)
VERSION(TestMillingStrategyGroupParametersAccessor)
VERSION(TestMillingParametersAccessor)
VERSION(TestTurningFitsParametersAccessor)
VERSION(TestTurningLeadInOutParametersAccessor)
VERSION(TestTurningApproachRetractParametersAccessor)
VERSION(TestTurningTransitionParametersAccessor)
VERSION(TestTurningMovementLevelParametersAccessor)
VERSION(TestTurningGeometryParametersAccessor)
VERSION(TestTurningParametersAccessor)
#undef VERSION

KAVRI_DEFINE_PARAMETER_GROUP(TestRetractWrapperParametersAccessor, RetractSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestMillingFitsParametersAccessor, MillingFitsSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestMillingStrategyGroupParametersAccessor, MillingStrategyGroupSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestMillingParametersAccessor, MillingSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestTurningFitsParametersAccessor, TurningFitsSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestTurningLeadInOutParametersAccessor, TurningLeadInOutSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestTurningApproachRetractParametersAccessor, TurningApproachRetractSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestTurningTransitionParametersAccessor, TurningTransitionSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestTurningMovementLevelParametersAccessor, TurningMovementLevelSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestTurningGeometryParametersAccessor, TurningGeometrySpec)
KAVRI_DEFINE_PARAMETER_GROUP(TestTurningParametersAccessor, TurningSpec)

}  // namespace Kavri::Cam::MW::Testing

#include "FrameworkTestGroups.h"

namespace Kavri::Cam::MW::Testing {
namespace {
GroupSpec FitsSpec() {
    return GroupSpec(L"TestFits", L"20000000-0000-0000-0000-000000000001",
                     {DoubleParam(L"20000000-0000-0000-0000-0000000000A1", L"SpindleSpeed", 1000.0,
                                  KVUnits::RevolutionsPerMinute),
                      DoubleParam(L"20000000-0000-0000-0000-0000000000A2", L"FeedRate", 100.0,
                                  KVUnits::MillimeterPerMinute),
                      DoubleParam(L"20000000-0000-0000-0000-0000000000A3", L"RapidFeedRate", 10000.0,
                                  KVUnits::MillimeterPerMinute)});
}

GroupSpec CompensationSpec() {
    return GroupSpec(L"TestCompensation", L"20000000-0000-0000-0000-000000000002",
                     {IntParam(L"20000000-0000-0000-0000-0000000000B1", L"CutterRadiusCompensationType", 1),
                      IntParam(L"20000000-0000-0000-0000-0000000000B2", L"OffsetSide", 2),
                      DoubleParam(L"20000000-0000-0000-0000-0000000000B3", L"Offset", 0.001, KVUnits::Meter)});
}

GroupSpec StrategyBaseSpec() {
    return GroupSpec(L"TestStrategyBase", L"20000000-0000-0000-0000-000000000003",
                     {GroupParam(L"20000000-0000-0000-0000-0000000000C1", L"CutterRadiusCompensation",
                                 &CompensationAccessor::GetType),
                      IntParam(L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", L"ToolPointContact", 0)});
}

GroupSpec TurningSpec() {
    return GroupSpec(L"TestTurning", L"20000000-0000-0000-0000-000000000004",
                     {DoubleParam(L"20000000-0000-0000-0000-0000000000D1", L"TiltAngle", 90.0, KVUnits::Degree),
                      BoolParam(L"20000000-0000-0000-0000-0000000000D2", L"FixTracePoint", true)});
}

GroupSpec GougeSpec() {
    return GroupSpec(L"TestGouge", L"20000000-0000-0000-0000-000000000005",
                     {BoolParam(L"20000000-0000-0000-0000-0000000000E1", L"GougeCheck", false),
                      BoolParam(L"20000000-0000-0000-0000-0000000000E2", L"CollisionControl", true)});
}

GroupSpec MachiningSpec() {
    return GroupSpec(L"TestMachining", L"20000000-0000-0000-0000-000000000006",
                     {DoubleParam(L"20000000-0000-0000-0000-0000000000F1", L"Depth", 0.002, KVUnits::Meter),
                      DoubleParam(L"20000000-0000-0000-0000-0000000000F2", L"Step", 0.001, KVUnits::Meter),
                      IntParam(L"20000000-0000-0000-0000-0000000000F3", L"Count", 3),
                      GroupParam(L"20000000-0000-0000-0000-0000000000F4", L"Geometry", &GougeAccessor::GetType),
                      GroupParam(L"20000000-0000-0000-0000-0000000000F5", L"Strategy", &StrategyBaseAccessor::GetType),
                      GroupParam(L"20000000-0000-0000-0000-0000000000F6", L"MachiningFits", &FitsAccessor::GetType),
                      GroupParam(L"20000000-0000-0000-0000-0000000000F7", L"Turning", &TurningAccessor::GetType)});
}
}  // namespace

uint32_t FitsAccessor::GetVersion() { return 1; }
uint32_t CompensationAccessor::GetVersion() { return 1; }
uint32_t StrategyBaseAccessor::GetVersion() { return 1; }
uint32_t TurningAccessor::GetVersion() { return 1; }
uint32_t GougeAccessor::GetVersion() { return 1; }
uint32_t MachiningAccessor::GetVersion() { return 3; }

KAVRI_DEFINE_PARAMETER_GROUP(FitsAccessor, FitsSpec)
KAVRI_DEFINE_PARAMETER_GROUP(CompensationAccessor, CompensationSpec)
KAVRI_DEFINE_PARAMETER_GROUP(StrategyBaseAccessor, StrategyBaseSpec)
KAVRI_DEFINE_PARAMETER_GROUP(TurningAccessor, TurningSpec)
KAVRI_DEFINE_PARAMETER_GROUP(GougeAccessor, GougeSpec)
KAVRI_DEFINE_PARAMETER_GROUP(MachiningAccessor, MachiningSpec)

UniqueIdentifier DataGroups::ToolPointContactId() {
    return UniqueIdentifier::FromString(L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27");
}

void TypeMachining(Machining& machining) { machining.GetParameters().SetType(MachiningAccessor::GetType(), false); }

}  // namespace Kavri::Cam::MW::Testing

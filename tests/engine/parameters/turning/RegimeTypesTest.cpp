// The turning machining fits and the turning strategy base.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
const ValueList kFeedParams{{0, L"Value"}, {1, L"Percent"}};
const ValueList kDirections{{0, L"Clockwise"}, {1, L"CounterClockwise"}};
}  // namespace

TEST(TurningRegimeTypes, MachiningFitsTakesOverTheGeneralRegimeAndTurnsTheSpindleCounterClockwise) {
    const wchar_t* const kPrefix = L"KavriCAM:MW.Turning.TurningMachiningFits.";
    const wchar_t* const kBase = L"KavriCAM:MW.Parameters.MachiningFitsBase.";
    ExpectTypeMatches(TurningMachiningFitsParametersAccessor::GetType(),
        {L"4A836B2A-2BED-4A29-A54B-F2D92205093B", 12, kPrefix, L"KavriCAM:MW.Turning.TurningMachiningFits",
         {{.name = L"CuttingSpeed", .kind = kDouble, .id = L"908BC3EB-C2B7-43A8-892E-ED6D8B34221E", .number = 100, .unit = L"m/min", .key = Text(std::wstring(kBase) + L"CuttingSpeed")},
          {.name = L"SpindleSpeed", .kind = kDouble, .id = L"52650F0A-2A32-480E-8A6C-63A2C4A60AF9", .number = 1000, .unit = L"rpm", .key = Text(std::wstring(kBase) + L"SpindleSpeed")},
          {.name = L"SpindleDirection", .kind = kEnum, .id = L"2C022D08-6E23-4BDF-8F85-D5C4EB9D8F65", .number = 1, .fromSource = true, .enumName = L"RotationDirection", .enumValues = kDirections, .key = Text(std::wstring(kBase) + L"SpindleDirection")},
          {.name = L"FeedRate", .kind = kDouble, .id = L"1FBAB99F-21CD-44F2-B5C8-1F00E79535A4", .number = 100, .unit = L"mm/min", .key = Text(std::wstring(kBase) + L"FeedRate")},
          {.name = L"RapidFeedRate", .kind = kDouble, .id = L"ABD1F8C5-4E5F-468E-9217-60C64772C17D", .number = 10000, .unit = L"mm/min", .key = Text(std::wstring(kBase) + L"RapidFeedRate")},
          {.name = L"ProcessingDiameter", .kind = kDouble, .id = L"6ABB95DB-A989-4D5B-9462-907CC23D8827", .number = 0, .unit = L"mm", .fromSource = true},
          {.name = L"TurnFeed", .kind = kDouble, .id = L"1644E9EE-2335-4B84-9E5C-696644FACC05", .number = 0.1},
          {.name = L"PlungeFeedRatePar", .kind = kEnum, .id = L"5D2F2DD7-9C01-48F6-ABC3-9E9D228C4490", .number = 1, .enumName = L"PlungeFeedRateParams", .enumValues = kFeedParams},
          {.name = L"PlungeFeedRate", .kind = kDouble, .id = L"32B053FF-433F-4231-93F7-F7D8E82B4B9F", .number = 100, .unit = L"mm/min"},
          {.name = L"PlungeFeedRatePercent", .kind = kDouble, .id = L"43608733-C261-491E-BD64-3DC8BDF42971", .number = 100},
          {.name = L"ProcessFeedRatePar", .kind = kEnum, .id = L"EABA2674-6522-41D5-84A3-1A0B01C5AC35", .number = 1, .enumName = L"ProcessFeedRateParams", .enumValues = kFeedParams},
          {.name = L"ProcessFeedRate", .kind = kDouble, .id = L"7D638C10-3E24-49B4-8D0D-B8E44F516902", .number = 100, .unit = L"mm/min"},
          {.name = L"ProcessFeedRatePercent", .kind = kDouble, .id = L"B3501446-2A40-4B53-9A76-369BEA1262C8", .number = 100},
          {.name = L"RapidFeedFlg", .kind = kEnum, .id = L"7066B768-CCCA-4163-BC43-AA36DD7B7CC3", .number = 0, .enumName = L"RapidFeedParams", .enumValues = {{0, L"Accelerated"}, {1, L"Value"}}},
          {.name = L"RapidFeed", .kind = kDouble, .id = L"7EE91BB7-DF91-4C58-9C20-5EB3FEF312D2", .number = 100, .unit = L"mm/min", .fromSource = true},
          {.name = L"SpindleSpeedLimit", .kind = kDouble, .id = L"30E21BBA-EA0D-4293-9A49-50E6AAB7680C", .number = 2500, .unit = L"rpm"}}});
    EXPECT_EQ(TurningMachiningFitsParametersAccessor::GetVersion(), MachiningFitsBaseParametersAccessor::GetVersion() + 7);
    ExpectValueListDomains(TurningMachiningFitsParametersAccessor::GetType(),
                           {{L"RotationDirection", L"KavriCAM:MW.Enums"},
                            {L"PlungeFeedRateParams", L"KavriCAM:MW.Turning"},
                            {L"ProcessFeedRateParams", L"KavriCAM:MW.Turning"},
                            {L"RapidFeedParams", L"KavriCAM:MW.Turning"}});

    // The general regime's own descriptors are untouched: clockwise, not from source.
    const auto base = MachiningFitsBaseParametersAccessor::GetType();
    const auto turning = TurningMachiningFitsParametersAccessor::GetType();
    const BaseValue* baseDirection = base->GetDescriptors()[2]->GetDefaultValue();
    EXPECT_EQ(baseDirection->AsInt()->GetValue(), 0);
    EXPECT_FALSE(baseDirection->AsInt()->IsFromSource());
    for (int i = 0; i < 5; ++i) EXPECT_NE(turning->GetDescriptors()[i], base->GetDescriptors()[i]);

    // A new turning set reads the turning default through the turning accessor.
    Parameters set(turning);
    TurningMachiningFitsParametersAccessor fits(&set);
    EXPECT_EQ(fits.SpindleDirection.GetValue(), 1);
    EXPECT_TRUE(fits.SpindleDirection.GetIntValue().IsFromSource());
    EXPECT_EQ(fits.m_parameters, &set);
}

TEST(TurningRegimeTypes, FeedListsAreBuiltOnce) {
    EXPECT_EQ(GetPlungeFeedRateParamsDescriptors(), GetPlungeFeedRateParamsDescriptors());
    EXPECT_EQ(GetProcessFeedRateParamsDescriptors(), GetProcessFeedRateParamsDescriptors());
    EXPECT_EQ(GetRapidFeedParamsDescriptors(), GetRapidFeedParamsDescriptors());
    EXPECT_NE(GetPlungeFeedRateParamsDescriptors(), GetProcessFeedRateParamsDescriptors());
}

TEST(TurningRegimeTypes, StrategyBaseMatchesItsTable) {
    ExpectTypeMatches(TurningStrategyBaseParametersAccessor::GetType(),
        {L"73285E8C-9918-4DBC-B6FF-E24F27B49D25", 4, L"KavriCAM:MW.Turning.TurningStrategyBase.",
         L"KavriCAM:MW.Turning.TurningStrategyBase",
         {{.name = L"UseHolderClearance", .kind = kBool, .id = L"E86E34EA-C708-4285-8A71-F33616A16058", .number = 1},
          {.name = L"HolderClearance", .kind = kDouble, .id = L"88DDCF9F-38F7-48E6-B303-A5028C9B8BA3", .number = 0, .unit = L"mm"},
          {.name = L"TiltAngle", .kind = kDouble, .id = L"DFB04506-3D07-4705-A56E-93DD9705BE46", .number = 0, .unit = L"deg", .fromSource = true},
          {.name = L"FixTracePoint", .kind = kBool, .id = L"7C62D392-2C2F-4C8C-9878-203984413B15", .number = 0}}});
    EXPECT_EQ(TurningStrategyBaseParametersAccessor::GetVersion(), 4u);
}

}  // namespace KAVRI_UNIT_ID

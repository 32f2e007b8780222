#include "TypeTableCheck.h"

#include "engine/parameters/shared/AngularSpeedOrPercentageParametersAccessor.h"
#include "engine/parameters/shared/MachiningFitsBaseParametersAccessor.h"
#include "engine/parameters/shared/SpeedOrPercentageParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

TEST(MachiningFitsTypes, MachiningFitsBaseMatchesItsTable) {
    ExpectTypeMatches(MachiningFitsBaseParametersAccessor::GetType(),
        {L"B4A0968E-7DB5-4B3F-9437-8450E45E55B8", 5, L"KavriCAM:MW.Parameters.MachiningFitsBase.",
         L"KavriCAM:MW.Parameters.MachiningFitsBase",
         {{.name = L"CuttingSpeed", .kind = kDouble, .id = L"908BC3EB-C2B7-43A8-892E-ED6D8B34221E", .number = 100.0, .unit = L"m/min"},
          {.name = L"SpindleSpeed", .kind = kDouble, .id = L"52650F0A-2A32-480E-8A6C-63A2C4A60AF9", .number = 1000.0, .unit = L"rpm"},
          {.name = L"SpindleDirection", .kind = kEnum, .id = L"2C022D08-6E23-4BDF-8F85-D5C4EB9D8F65", .number = 0,
           .enumName = L"RotationDirection", .enumValues = {{0, L"Clockwise"}, {1, L"CounterClockwise"}}},
          {.name = L"FeedRate", .kind = kDouble, .id = L"1FBAB99F-21CD-44F2-B5C8-1F00E79535A4", .number = 100.0, .unit = L"mm/min"},
          {.name = L"RapidFeedRate", .kind = kDouble, .id = L"ABD1F8C5-4E5F-468E-9217-60C64772C17D", .number = 10000.0, .unit = L"mm/min"}}});
    EXPECT_EQ(MachiningFitsBaseParametersAccessor::GetVersion(), 5u);
}

TEST(MachiningFitsTypes, SpeedGroupsMatchTheirTablesAndHaveNoHints) {
    ExpectTypeMatches(SpeedOrPercentageParametersAccessor::GetType(),
        {L"25127B6B-E420-414D-80C6-12CDF6AD0ADE", 1, L"KavriCAM:MW.Parameters.SpeedOrPercentage.",
         L"KavriCAM:MW.Parameters.SpeedOrPercentage",
         {{.name = L"Total", .kind = kDouble, .id = L"69DF0770-66E7-46A1-82AB-89C0D995A0DF", .number = 0.0, .unit = L"mm/min",
           .fromSource = true, .hasHint = false},
          {.name = L"Percentage", .kind = kDouble, .id = L"1D63D8F5-26E0-4F8D-BDCB-3025DB2C1A69", .number = 100.0, .hasHint = false},
          {.name = L"IsTotal", .kind = kBool, .id = L"DBEBAE6A-9599-48CF-B45D-78516A3CFA2D", .number = 0, .hasHint = false}}});
    ExpectTypeMatches(AngularSpeedOrPercentageParametersAccessor::GetType(),
        {L"503B877C-0C88-4563-AAC1-B63E3303989C", 1, L"KavriCAM:MW.Parameters.AngularSpeedOrPercentage.",
         L"KavriCAM:MW.Parameters.AngularSpeedOrPercentage",
         {{.name = L"Total", .kind = kDouble, .id = L"B6D75E9B-C959-499B-B63C-540D85F49E7C", .number = 0.0, .unit = L"rpm",
           .fromSource = true, .hasHint = false},
          {.name = L"Percentage", .kind = kDouble, .id = L"D26328FE-B400-42C3-9C2F-5D4CED3FBD70", .number = 100.0, .hasHint = false},
          {.name = L"IsTotal", .kind = kBool, .id = L"D4057B55-991D-45B2-BC8E-03E1143A3907", .number = 0, .hasHint = false}}});
    EXPECT_EQ(SpeedOrPercentageParametersAccessor::GetVersion(), 1u);
    EXPECT_EQ(AngularSpeedOrPercentageParametersAccessor::GetVersion(), 1u);
}

TEST(MachiningFitsTypes, MachiningFitsBaseAccessorReadsAndWritesTheSet) {
    Parameters set(MachiningFitsBaseParametersAccessor::GetType());
    MachiningFitsBaseParametersAccessor fits(&set);
    EXPECT_EQ(fits.m_parameters, &set);
    EXPECT_DOUBLE_EQ(fits.CuttingSpeed.GetValueAs(KVUnits::MeterPerMinute), 100.0);
    EXPECT_DOUBLE_EQ(fits.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 1000.0);
    EXPECT_EQ(fits.SpindleDirection.GetValue(), 0);
    EXPECT_DOUBLE_EQ(fits.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 100.0);
    EXPECT_DOUBLE_EQ(fits.RapidFeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 10000.0);

    fits.SpindleDirection.SetValue(static_cast<int>(Enums::RotationDirection::CounterClockwise));
    fits.FeedRate.SetValueAs(250.0, KVUnits::MillimeterPerMinute);
    fits.SpindleSpeed.SetValueAs(3200.0, KVUnits::RevolutionsPerMinute);

    MachiningFitsBaseParametersAccessor again(&set);
    EXPECT_EQ(again.SpindleDirection.GetValue(), 1);
    EXPECT_DOUBLE_EQ(again.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 250.0);
    EXPECT_DOUBLE_EQ(again.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 3200.0);
    EXPECT_DOUBLE_EQ(again.CuttingSpeed.GetValueAs(KVUnits::MeterPerMinute), 100.0);  // untouched
}

template <class Accessor>
class SpeedGroup : public ::testing::Test {};
using SpeedGroups = ::testing::Types<SpeedOrPercentageParametersAccessor, AngularSpeedOrPercentageParametersAccessor>;
TYPED_TEST_SUITE(SpeedGroup, SpeedGroups);

TYPED_TEST(SpeedGroup, FreshSetReadsPercentageAndKeepsWrittenTotal) {
    Parameters set(TypeParam::GetType());
    TypeParam speed(&set);
    EXPECT_EQ(speed.m_parameters, &set);
    EXPECT_FALSE(speed.IsTotal.GetValue());
    const DoubleValue percentage = speed.Percentage.GetValue();
    EXPECT_DOUBLE_EQ(percentage.GetValue(), 100.0);
    EXPECT_FALSE(percentage.HasUnit());
    const DoubleValue total = speed.Total.GetValue();
    EXPECT_DOUBLE_EQ(total.GetValue(), 0.0);
    EXPECT_TRUE(total.IsFromSource());

    speed.IsTotal.SetValue(true);
    speed.Total.SetValue(DoubleValue(1200.0, total.GetUnit()));
    speed.Percentage.SetValue(40.0);

    TypeParam again(&set);
    EXPECT_TRUE(again.IsTotal.GetValue());
    EXPECT_DOUBLE_EQ(again.Total.GetValue().GetValue(), 1200.0);
    EXPECT_EQ(again.Total.GetValue().GetUnit(), total.GetUnit());
    EXPECT_DOUBLE_EQ(again.Percentage.GetValue().GetValue(), 40.0);
}

}  // namespace KAVRI_UNIT_ID

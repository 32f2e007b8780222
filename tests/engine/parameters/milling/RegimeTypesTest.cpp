// The milling cutting regime and its retract feed.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/milling/MillingMachiningFitsParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Milling;

namespace {
constexpr ParametersTypeGetter kSpeed = &SpeedOrPercentageParametersAccessor::GetType;
constexpr const wchar_t* kBaseKey = L"KavriCAM:MW.Parameters.MachiningFitsBase.";

ExpectedParam Base(const wchar_t* name, ParamKind kind, const wchar_t* id, double number, const wchar_t* unit) {
    return {.name = name, .kind = kind, .id = id, .number = number, .unit = unit,
            .key = Text(std::wstring(kBaseKey) + name)};
}
}  // namespace

TEST(MillingRegimeTypes, RegimeMatchesItsTableWithTheGeneralRegimeFirst) {
    ExpectedParam direction = Base(L"SpindleDirection", kEnum, L"2C022D08-6E23-4BDF-8F85-D5C4EB9D8F65", 0, nullptr);
    direction.enumName = L"RotationDirection";
    direction.enumValues = {{0, L"Clockwise"}, {1, L"CounterClockwise"}};
    ExpectTypeMatches(MillingMachiningFitsParametersAccessor::GetType(),
        {L"EF04322C-EED8-49FC-9FDC-2153E7C13966", 20, L"KavriCAM:MW.Milling.MillingMachiningFits.",
         L"KavriCAM:MW.Milling.MillingMachiningFits",
         {Base(L"CuttingSpeed", kDouble, L"908BC3EB-C2B7-43A8-892E-ED6D8B34221E", 100, L"m/min"),
          Base(L"SpindleSpeed", kDouble, L"52650F0A-2A32-480E-8A6C-63A2C4A60AF9", 1000, L"rpm"),
          direction,
          Base(L"FeedRate", kDouble, L"1FBAB99F-21CD-44F2-B5C8-1F00E79535A4", 500, L"mm/min"),
          Base(L"RapidFeedRate", kDouble, L"ABD1F8C5-4E5F-468E-9217-60C64772C17D", 10000, L"mm/min"),
          {.name = L"Diameter", .kind = kDouble, .id = L"9C653B38-2E98-4862-B550-CD80ECB4F1EC", .number = 10, .unit = L"mm",
           .fromSource = true},
          {.name = L"TeethNum", .kind = kInt, .id = L"8773A208-E9A8-4FB0-A8F7-EE64CB393C95", .number = 2, .fromSource = true},
          {.name = L"TeethFeedRate", .kind = kDouble, .id = L"A29493B4-8C5B-4DAB-97D0-7FB8F1CAF01E", .number = 0.05},
          {.name = L"ClimbFeedRate", .kind = kDouble, .id = L"5D86377C-5E80-4A43-AF85-B073172AC040", .number = 500,
           .unit = L"mm/min"},
          {.name = L"ConventionalFeedRate", .kind = kDouble, .id = L"6C02E599-1C4B-4639-B234-CBD685FB272C", .number = 500,
           .unit = L"mm/min"},
          {.name = L"IsAdaptiveLinkFeedRate", .kind = kBool, .id = L"4CE28548-96EE-42DD-B3A4-1A9B4AD83133"},
          {.name = L"MinAdaptiveFeedRate", .kind = kDouble, .id = L"5D595BD9-BCFF-4052-8F44-32DB834F627D", .number = 10},
          {.name = L"MaxAdaptiveFeedRate", .kind = kDouble, .id = L"2CF22534-3518-4907-8A73-FE1E0ADE8B80", .number = 100},
          {.name = L"AdaptiveLinkFeedRate", .kind = kGroup, .id = L"B7A93CDB-9158-46F0-BC91-56387D6092F1", .nestedType = kSpeed},
          {.name = L"UseMinAngularFeedRate", .kind = kBool, .id = L"9EFE8A11-7B6C-4778-8D6F-010ADFDE667A"},
          {.name = L"MinAngularFeedRate", .kind = kDouble, .id = L"FFB5E708-51A9-48C7-91ED-68F9BB729BAD", .number = 10},
          {.name = L"ZPosFeedRate", .kind = kDouble, .id = L"065B525A-7F5B-4FA6-A13C-C55985B2C62C", .number = 100},
          {.name = L"ZNegFeedRate", .kind = kDouble, .id = L"5A1C7135-956E-4A53-A28D-0B7A9FCBD90A", .number = 100},
          {.name = L"IsRapidApproachFeedRate", .kind = kBool, .id = L"FAC3E812-9EFA-4A52-B229-BAB4EBAFDC18"},
          {.name = L"ApproachFeedRate", .kind = kGroup, .id = L"B1A7D4A9-B9B5-4029-ABFF-6784212789D9", .nestedType = kSpeed},
          {.name = L"CompoundRetractFeedRate", .kind = kGroup, .id = L"AE0D9580-2839-4154-8A82-28E23434E410",
           .nestedType = &RetractFeedRateWrapperParametersAccessor::GetType},
          {.name = L"PlungeSpindleSpeed", .kind = kGroup, .id = L"ADD78DB8-F4DF-413D-A7C1-B6013CD8E5E3",
           .nestedType = &AngularSpeedOrPercentageParametersAccessor::GetType},
          {.name = L"PlungeFeedRate", .kind = kGroup, .id = L"BCA66620-6026-4220-9095-46F9500F4688", .nestedType = kSpeed},
          {.name = L"PlungeAndLeadOutFeedRate", .kind = kGroup, .id = L"3D9A70AA-40DA-4AF0-B4CC-220864A34653",
           .nestedType = kSpeed},
          {.name = L"IsRapidLeadOutFeedRate", .kind = kBool, .id = L"87A51515-1260-4BFF-9BC0-0014FA503B11"},
          {.name = L"LeadOutFeedRate", .kind = kGroup, .id = L"D309165A-9DC3-4CA4-BCD3-B88CD95C518A", .nestedType = kSpeed}}});
    ExpectTypeMatches(RetractFeedRateWrapperParametersAccessor::GetType(),
        {L"32CD3F3B-916E-4CDC-8E32-717D08813061", 2, L"KavriCAM:MW.Milling.RetractFeedRateWrapper.",
         L"KavriCAM:MW.Milling.RetractFeedRateWrapper",
         {{.name = L"IsRapidRetractFeedRate", .kind = kBool, .id = L"C4027957-27E7-4382-AEEC-CB2F434983AA"},
          {.name = L"UseLeadOutFeedRate", .kind = kBool, .id = L"D309165A-9DC3-4CA4-BCD3-B88CD95C518A"},
          {.name = L"RetractFeedRate", .kind = kGroup, .id = L"FBAFB370-2F6A-4DB2-91D5-753E236A50F5", .nestedType = kSpeed}}});
    EXPECT_EQ(MillingMachiningFitsParametersAccessor::GetVersion(), 20u);
    EXPECT_EQ(RetractFeedRateWrapperParametersAccessor::GetVersion(), 2u);
}

TEST(MillingRegimeTypes, OverridesChangeTheRegimeAlone) {
    Parameters set(MillingMachiningFitsParametersAccessor::GetType());
    MillingMachiningFitsParametersAccessor fits(&set);
    EXPECT_DOUBLE_EQ(fits.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 500.0);
    EXPECT_FALSE(fits.FeedRate.GetValue().IsFromSource());

    // Total, percentage and from-source mark of each speed group of a new regime.
    struct Case {
        const char* group;
        SpeedOrPercentageParametersAccessor* speed;
        double total, percentage;
    };
    const Case cases[] = {{"adaptive link", fits.AdaptiveLinkFeedRate.Get(), 2500, 500},
                          {"approach", fits.ApproachFeedRate.Get(), 500, 100},
                          {"retract", fits.CompoundRetractFeedRate->RetractFeedRate.Get(), 500, 100},
                          {"plunge", fits.PlungeFeedRate.Get(), 500, 100},
                          {"plunge and lead-out", fits.PlungeAndLeadOutFeedRate.Get(), 500, 100},
                          {"lead-out", fits.LeadOutFeedRate.Get(), 500, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_DOUBLE_EQ(c.speed->Total.GetValueAs(KVUnits::MillimeterPerMinute), c.total);
        EXPECT_TRUE(c.speed->Total.GetValue().IsFromSource());
        EXPECT_DOUBLE_EQ(c.speed->Percentage.GetValue().GetValue(), c.percentage);
        EXPECT_FALSE(c.speed->IsTotal.GetValue());
    }
    // The plunge spindle speed keeps the landed angular defaults.
    EXPECT_DOUBLE_EQ(fits.PlungeSpindleSpeed->Total.GetValueAs(KVUnits::RevolutionsPerMinute), 0.0);
    EXPECT_TRUE(fits.PlungeSpindleSpeed->Total.GetValue().IsFromSource());
    EXPECT_FALSE(fits.CompoundRetractFeedRate->UseLeadOutFeedRate.GetValue());

    // The general regime and the speed type keep their own defaults.
    Parameters base(MachiningFitsBaseParametersAccessor::GetType());
    EXPECT_DOUBLE_EQ(MachiningFitsBaseParametersAccessor(&base).FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 100.0);
    Parameters speed(SpeedOrPercentageParametersAccessor::GetType());
    EXPECT_DOUBLE_EQ(SpeedOrPercentageParametersAccessor(&speed).Percentage.GetValue().GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(SpeedOrPercentageParametersAccessor(&speed).Total.GetValueAs(KVUnits::MillimeterPerMinute), 0.0);
}

TEST(MillingRegimeTypes, ParametersOfOneIdentifierKeepTheirOwnValues) {
    Parameters set(MillingMachiningFitsParametersAccessor::GetType());
    MillingMachiningFitsParametersAccessor fits(&set);
    EXPECT_EQ(fits.LeadOutFeedRate.GetParameterUID(), fits.CompoundRetractFeedRate->UseLeadOutFeedRate.GetParameterUID());
    fits.CompoundRetractFeedRate->UseLeadOutFeedRate.SetValue(true);
    fits.LeadOutFeedRate->Percentage.SetValue(40.0);
    fits.FeedRate.SetValueAs(750.0, KVUnits::MillimeterPerMinute);

    MillingMachiningFitsParametersAccessor again(&set);
    EXPECT_TRUE(again.CompoundRetractFeedRate->UseLeadOutFeedRate.GetValue());
    EXPECT_DOUBLE_EQ(again.LeadOutFeedRate->Percentage.GetValue().GetValue(), 40.0);
    EXPECT_DOUBLE_EQ(again.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 750.0);
    EXPECT_EQ(again.TeethNum.GetValue(), 2);
}

}  // namespace KAVRI_UNIT_ID

#include "TestNames.h"
#include "TypeTableCheck.h"

#include "engine/parameters/shared/HoleMakingEntryAndExitBaseParametersAccessor.h"
#include "engine/parameters/shared/HoleMakingMachiningFitsParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {

constexpr const wchar_t* kEntryAndExitTypeId = L"8C008DB2-FCEA-46EC-A035-ED0AD2E5DDA6";
constexpr const wchar_t* kStartEndPointId = L"D78C7FB0-CB25-47DC-997D-4352ED6AE9F5";
}  // namespace

TEST(HoleMakingEntryAndExitBaseType, MatchesItsTable) {
    ExpectTypeMatches(EntryAndExitBaseParametersAccessor::GetType(),
        {kEntryAndExitTypeId, 20, L"KavriCAM:MW.Parameters.EntryAndExitBase.", L"KavriCAM:MW.Parameters.EntryAndExitBase",
         {{.name = L"StartEndPoint", .kind = kGroup, .id = kStartEndPointId,
           .nestedType = &AuxiliaryStartEndPointParametersAccessor::GetType, .hasHint = false},
          {.name = L"ApproachRetract", .kind = kGroup, .id = L"3142867B-2D92-48EB-8AD7-F68EAD1FF865",
           .nestedType = &AuxiliaryApproachRetractParametersAccessor::GetType, .hasHint = false}}});
    EXPECT_EQ(EntryAndExitBaseParametersAccessor::GetVersion(), 20u);
    EXPECT_EQ(EntryAndExitBaseParametersAccessor::GetVersion(),
              12 + AuxiliaryStartEndPointParametersAccessor::GetVersion() +
                  AuxiliaryApproachRetractParametersAccessor::GetVersion());
}

TEST(HoleMakingEntryAndExitBaseType, AccessorReadsAndWritesItsNestedGroups) {
    Parameters set(EntryAndExitBaseParametersAccessor::GetType());
    EntryAndExitBaseParametersAccessor entryExit(&set);
    EXPECT_EQ(entryExit.m_parameters, &set);
    EXPECT_EQ(entryExit.ApproachRetract.Get()->FirstEntry.GetValue(), 3);
    EXPECT_FALSE(entryExit.StartEndPoint.Get()->StartUse.GetValue());

    entryExit.ApproachRetract.Get()->FirstEntry.SetValue(5);
    entryExit.StartEndPoint.Get()->StartUse.SetValue(true);
    entryExit.StartEndPoint.Get()->StartZ.SetValueAs(30.0, KVUnits::Millimeter);

    EntryAndExitBaseParametersAccessor again(&set);
    EXPECT_EQ(again.ApproachRetract.Get()->FirstEntry.GetValue(), 5);
    EXPECT_TRUE(again.StartEndPoint.Get()->StartUse.GetValue());
    EXPECT_DOUBLE_EQ(again.StartEndPoint.Get()->StartZ.GetValueAs(KVUnits::Millimeter), 30.0);
    EXPECT_EQ(again.ApproachRetract.Get()->LastExit.GetValue(), 0);
}

// The milling entry-and-exit group carries the same type identifier and the
// same StartEndPoint identifier; this stand-in has its shape (same name and
// StartEndPoint, another ApproachRetract identifier, further parameters).
TEST(HoleMakingEntryAndExitBaseType, TypeSharingItsIdentifierKeepsSeparateValuesAndDefaults) {
    const ParametersTypeHolder milling = BuildParametersType(
        GroupSpec(L"EntryAndExitBase", kEntryAndExitTypeId,
                  {GroupParam(kStartEndPointId, L"StartEndPoint", &AuxiliaryStartEndPointParametersAccessor::GetType).NoHint(),
                   GroupParam(L"E44C00AA-F488-4858-B1EC-A11DDE1C67EA", L"ApproachRetract",
                              &AuxiliaryApproachRetractParametersAccessor::GetType).NoHint(),
                   IntParam(L"85D90A25-D547-4AFA-A505-73814A5397E6", L"StartFromHomePosition", 1)}),
        19);
    ASSERT_EQ(milling.type->GetUID(), EntryAndExitBaseParametersAccessor::GetType()->GetUID());

    Parameters holeSet(EntryAndExitBaseParametersAccessor::GetType());
    Parameters millingSet(milling.type);
    EntryAndExitBaseParametersAccessor hole(&holeSet);
    AggregateParameterAccessorT<AuxiliaryStartEndPointParametersAccessor> millingPoints(&millingSet,
                                                                                         milling.descriptors[0]);
    AggregateParameterAccessorT<AuxiliaryApproachRetractParametersAccessor> millingApproach(&millingSet,
                                                                                             milling.descriptors[1]);

    hole.StartEndPoint.Get()->EndUse.SetValue(true);
    hole.ApproachRetract.Get()->LastExit.SetValue(4);
    millingPoints.Get()->EndX.SetValueAs(42.0, KVUnits::Millimeter);

    EntryAndExitBaseParametersAccessor holeAgain(&holeSet);
    EXPECT_TRUE(holeAgain.StartEndPoint.Get()->EndUse.GetValue());
    EXPECT_DOUBLE_EQ(holeAgain.StartEndPoint.Get()->EndX.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_FALSE(millingPoints.Get()->EndUse.GetValue());
    EXPECT_DOUBLE_EQ(millingPoints.Get()->EndX.GetValueAs(KVUnits::Millimeter), 42.0);
    EXPECT_EQ(millingApproach.Get()->LastExit.GetValue(), 0);

    // Neither type's nested defaults took any of those values.
    for (const auto& type : {EntryAndExitBaseParametersAccessor::GetType(), std::shared_ptr<const ParametersType>(milling.type)})
        for (const auto& d : type->GetDescriptors()) {
            const AggregateValue* nested = d->GetDefaultValue()->AsAggregate();
            if (!nested) continue;
            for (const auto& entry : nested->GetValue().GetEntries())
                EXPECT_EQ(entry.value, nullptr) << d->GetSystemName().ToUtf8();
        }
    Parameters freshHole(EntryAndExitBaseParametersAccessor::GetType());
    EntryAndExitBaseParametersAccessor fresh(&freshHole);
    EXPECT_FALSE(fresh.StartEndPoint.Get()->EndUse.GetValue());
    EXPECT_EQ(fresh.ApproachRetract.Get()->LastExit.GetValue(), 0);
}

TEST(HoleMakingMachiningFitsType, MatchesItsTable) {
    ExpectTypeMatches(HoleMakingMachiningFitsParametersAccessor::GetType(),
        {L"42F590AB-A2D9-4BA9-8515-676722BC89FA", 17, L"KavriCAM:MW.HoleMaking.HoleMakingMachiningFits.",
         L"KavriCAM:MW.HoleMaking.HoleMakingMachiningFits",
         {{.name = L"CuttingSpeed", .kind = kDouble, .id = L"908BC3EB-C2B7-43A8-892E-ED6D8B34221E", .number = 20.0,
           .unit = L"m/min", .key = L"KavriCAM:MW.Parameters.MachiningFitsBase.CuttingSpeed"},
          {.name = L"SpindleSpeed", .kind = kDouble, .id = L"52650F0A-2A32-480E-8A6C-63A2C4A60AF9", .number = 1000.0,
           .unit = L"rpm", .key = L"KavriCAM:MW.Parameters.MachiningFitsBase.SpindleSpeed"},
          {.name = L"SpindleDirection", .kind = kEnum, .id = L"2C022D08-6E23-4BDF-8F85-D5C4EB9D8F65", .number = 0,
           .enumName = L"RotationDirection", .enumValues = {{0, L"Clockwise"}, {1, L"CounterClockwise"}},
           .key = L"KavriCAM:MW.Parameters.MachiningFitsBase.SpindleDirection"},
          {.name = L"FeedRate", .kind = kDouble, .id = L"1FBAB99F-21CD-44F2-B5C8-1F00E79535A4", .number = 100.0,
           .unit = L"mm/min", .key = L"KavriCAM:MW.Parameters.MachiningFitsBase.FeedRate"},
          {.name = L"RapidFeedRate", .kind = kDouble, .id = L"ABD1F8C5-4E5F-468E-9217-60C64772C17D", .number = 10000.0,
           .unit = L"mm/min", .key = L"KavriCAM:MW.Parameters.MachiningFitsBase.RapidFeedRate"},
          {.name = L"Diameter", .kind = kDouble, .id = L"3ADA47EC-CAB6-4645-BCC9-CABF0D9E8266", .number = 10.0, .unit = L"mm",
           .fromSource = true},
          {.name = L"TeethNum", .kind = kInt, .id = L"61F8624B-366E-4ACF-AA0A-A653CDD5519E", .number = 2, .fromSource = true},
          {.name = L"TurnFeed", .kind = kDouble, .id = L"E369877F-45C3-4ED1-B07D-F656DF7CFCF0", .number = 0.1},
          {.name = L"TeethFeedRate", .kind = kDouble, .id = L"6168FD4B-1530-41B7-876F-6F5D42FE7EAE", .number = 0.05},
          {.name = L"PlungeSpindleSpeed", .kind = kGroup, .id = L"7408BB51-8E7D-4418-B145-86C6E42020E1",
           .nestedType = &AngularSpeedOrPercentageParametersAccessor::GetType},
          {.name = L"PlungeFeedRate", .kind = kGroup, .id = L"5D7AD897-E30B-41BA-9394-E96EE3191289",
           .nestedType = &SpeedOrPercentageParametersAccessor::GetType},
          {.name = L"ProcessFeedRate", .kind = kGroup, .id = L"E4FECEA8-2CC7-4313-9C73-A0E2A6D81C15",
           .nestedType = &SpeedOrPercentageParametersAccessor::GetType},
          {.name = L"BottomDepartureFeedRate", .kind = kGroup, .id = L"E5A05278-EFE1-4FC8-AAC1-21AFBAB3B386",
           .nestedType = &SpeedOrPercentageParametersAccessor::GetType},
          {.name = L"IsRapidApproachFeedRate", .kind = kBool, .id = L"C7A17641-D0CE-4703-856B-E501999735D1", .number = 1},
          {.name = L"ApproachFeedRate", .kind = kDouble, .id = L"D23D1E84-5E0B-4D7B-8E39-AACC5A3E588E", .number = 500.0,
           .unit = L"mm/min", .fromSource = true},
          {.name = L"IsRapidRetractFeedRate", .kind = kBool, .id = L"D4152F05-3B0F-4F69-ACAB-E586C4675923", .number = 1},
          {.name = L"RetractFeedRate", .kind = kDouble, .id = L"0F6E3E1B-7026-40DD-92B8-B55FBFC9BDC1", .number = 500.0,
           .unit = L"mm/min", .fromSource = true}}});
    EXPECT_EQ(HoleMakingMachiningFitsParametersAccessor::GetVersion(), 17u);
    EXPECT_EQ(HoleMakingMachiningFitsParametersAccessor::GetVersion(),
              8 + MachiningFitsBaseParametersAccessor::GetVersion() +
                  AngularSpeedOrPercentageParametersAccessor::GetVersion() +
                  3 * SpeedOrPercentageParametersAccessor::GetVersion());
}

// The hole regime's 20 m/min belongs to its type alone.
TEST(HoleMakingMachiningFitsType, CuttingSpeedOverrideChangesOnlyItsOwnType) {
    Parameters holeSet(HoleMakingMachiningFitsParametersAccessor::GetType());
    Parameters baseSet(MachiningFitsBaseParametersAccessor::GetType());
    EXPECT_DOUBLE_EQ(HoleMakingMachiningFitsParametersAccessor(&holeSet).CuttingSpeed.GetValueAs(KVUnits::MeterPerMinute),
                     20.0);
    EXPECT_DOUBLE_EQ(MachiningFitsBaseParametersAccessor(&baseSet).CuttingSpeed.GetValueAs(KVUnits::MeterPerMinute), 100.0);
    const auto* baseDefault = MachiningFitsBaseParametersAccessor::GetType()->GetDescriptors()[0]->GetDefaultValue();
    EXPECT_DOUBLE_EQ(baseDefault->AsDouble()->GetValueAs(KVUnits::MeterPerMinute), 100.0);
}

TEST(HoleMakingMachiningFitsType, AccessorReadsAndWritesBaseOwnAndNestedMembers) {
    Parameters set(HoleMakingMachiningFitsParametersAccessor::GetType());
    HoleMakingMachiningFitsParametersAccessor fits(&set);
    EXPECT_EQ(fits.m_parameters, &set);
    EXPECT_DOUBLE_EQ(fits.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 1000.0);
    EXPECT_DOUBLE_EQ(fits.Diameter.GetValueAs(KVUnits::Millimeter), 10.0);
    EXPECT_TRUE(fits.Diameter.GetValue().IsFromSource());
    EXPECT_EQ(fits.TeethNum.GetValue(), 2);
    EXPECT_TRUE(fits.IsRapidRetractFeedRate.GetValue());
    EXPECT_FALSE(fits.ProcessFeedRate.Get()->IsTotal.GetValue());
    EXPECT_DOUBLE_EQ(fits.PlungeSpindleSpeed.Get()->Percentage.GetValue().GetValue(), 100.0);

    fits.CuttingSpeed.SetValueAs(35.0, KVUnits::MeterPerMinute);  // a base member over the type's copy
    fits.TeethNum.SetValue(4);
    fits.IsRapidApproachFeedRate.SetValue(false);
    fits.ApproachFeedRate.SetValueAs(800.0, KVUnits::MillimeterPerMinute);
    fits.ProcessFeedRate.Get()->IsTotal.SetValue(true);
    fits.ProcessFeedRate.Get()->Percentage.SetValue(60.0);
    fits.PlungeSpindleSpeed.Get()->Percentage.SetValue(50.0);

    HoleMakingMachiningFitsParametersAccessor again(&set);
    EXPECT_DOUBLE_EQ(again.CuttingSpeed.GetValueAs(KVUnits::MeterPerMinute), 35.0);
    EXPECT_EQ(again.TeethNum.GetValue(), 4);
    EXPECT_FALSE(again.IsRapidApproachFeedRate.GetValue());
    EXPECT_DOUBLE_EQ(again.ApproachFeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 800.0);
    EXPECT_TRUE(again.ProcessFeedRate.Get()->IsTotal.GetValue());
    EXPECT_DOUBLE_EQ(again.ProcessFeedRate.Get()->Percentage.GetValue().GetValue(), 60.0);
    EXPECT_DOUBLE_EQ(again.PlungeSpindleSpeed.Get()->Percentage.GetValue().GetValue(), 50.0);
    // The three feed groups are separate sets.
    EXPECT_FALSE(again.PlungeFeedRate.Get()->IsTotal.GetValue());
    EXPECT_DOUBLE_EQ(again.BottomDepartureFeedRate.Get()->Percentage.GetValue().GetValue(), 100.0);
}

}  // namespace KAVRI_UNIT_ID

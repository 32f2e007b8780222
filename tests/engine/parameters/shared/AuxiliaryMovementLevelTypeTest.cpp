#include "AuxiliaryValueLists.h"
#include "TypeTableCheck.h"

#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

TEST(AuxiliaryMovementLevelType, MatchesItsTable) {
    ExpectTypeMatches(AuxiliaryMovementLevelParametersAccessor::GetType(),
        {L"F745D1BF-A168-4168-8C1F-66BE3FA9F0F1", 9, L"KavriCAM:MW.Parameters.AuxiliaryMovementLevel.",
         L"KavriCAM:MW.Parameters.AuxiliaryMovementLevel",
         {{.name = L"Element", .kind = ParamKind::ModelRef, .id = L"8D3644D7-5EC5-4E2E-AB65-401F5ACE855F",
           .modelTypes = {107, 23, 24, 25, 166, 27, 313}},
          {.name = L"SafetyZoneUse", .kind = kBool, .id = L"4A1D7DC7-6903-46F2-997B-01F86E48CBA3", .number = 1},
          {.name = L"Orientation", .kind = ParamKind::Aggregate, .id = L"9E5F1FF4-17EB-4C5D-9B59-6CD1BCC861FE",
           .nestedType = &AuxiliaryOrientationParametersAccessor::GetType},
          {.name = L"SafetyZoneMode", .kind = kEnum, .id = L"04AB1E08-D2DE-4CC5-BA99-8B92AED8BA6F", .number = 0,
           .fromSource = true, .enumName = L"AuxiliarySafetyZoneMode", .enumValues = {{0, L"Plane"}, {1, L"Point"}}},
          {.name = L"X", .kind = kDouble, .id = L"B2A267DC-9CF2-48DD-B8ED-68F8353BD22F", .unit = L"mm", .fromSource = true},
          {.name = L"Y", .kind = kDouble, .id = L"8D8157D7-7B7C-44EA-8320-0FA1C4EDA42F", .unit = L"mm", .fromSource = true},
          {.name = L"Z", .kind = kDouble, .id = L"33F93121-CDA0-4D7A-B11B-4494121DE61B", .unit = L"mm", .fromSource = true},
          {.name = L"InheritedZ", .kind = kBool, .id = L"D72AA348-FA7F-4684-88CA-66771A8C7A0A", .number = 1},
          {.name = L"RapidMovementGap", .kind = kDouble, .id = L"C9646B77-8027-4339-9300-37BFE84BF33D", .number = 20.0,
           .unit = L"mm"},
          {.name = L"SafetyMovementGap", .kind = kDouble, .id = L"FE63207F-6F53-4B5E-8A73-434F96CF0490", .number = 150.0,
           .unit = L"mm"},
          {.name = L"SafetyMovementType", .kind = kEnum, .id = L"DCA11B65-27C1-4BC7-B39F-0F7D0AC8AD6D", .number = 0,
           .enumName = L"AuxiliarySafetyMovementType", .enumValues = {{0, L"Direct"}, {1, L"Horizontal"}}},
          {.name = L"SafetyZoneSize", .kind = kDouble, .id = L"64946583-6F05-44A7-8355-DCEF73ECE7AA", .number = 10.0,
           .fromSource = true},
          {.name = L"SafetyZoneColor", .kind = kInt, .id = L"00D2F046-8B6B-4A75-8AC2-0613CAFBFAEE", .number = 4259839,
           .fromSource = true},
          {.name = L"SafetyZoneSymbol", .kind = kEnum, .id = L"EE317E5E-3595-4814-A7A4-4BC37B846186", .number = 1,
           .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols},
          {.name = L"SafetyZoneTransparent", .kind = kDouble, .id = L"D987212E-65F4-4831-AD05-EFA3A818912F", .number = 0.9,
           .fromSource = true},
          {.name = L"SafetyZoneLength", .kind = kDouble, .id = L"5E7D6CA0-7205-49E3-9E40-667919B3A2B9", .number = 50.0,
           .unit = L"mm", .fromSource = true},
          {.name = L"SafetyZoneWidth", .kind = kDouble, .id = L"C98ECC6F-56A0-4DE9-A222-E780F6A45E31", .number = 50.0,
           .unit = L"mm", .fromSource = true}}});
    EXPECT_EQ(AuxiliaryMovementLevelParametersAccessor::GetVersion(),
              AuxiliaryOrientationParametersAccessor::GetVersion() + 8);
}

TEST(AuxiliaryMovementLevelType, OrientationDefaultHoldsNoValuesOfItsOwn) {
    auto type = AuxiliaryMovementLevelParametersAccessor::GetType();
    const auto* nested = type->GetDescriptors()[2]->GetDefaultValue()->AsAggregate();
    ASSERT_NE(nested, nullptr);
    for (const auto& entry : nested->GetValue().GetEntries()) EXPECT_EQ(entry.value, nullptr);
}

TEST(AuxiliaryMovementLevelType, AccessorReadsAndWritesTheSetAndItsOrientation) {
    Parameters set(AuxiliaryMovementLevelParametersAccessor::GetType());
    AuxiliaryMovementLevelParametersAccessor level(&set);
    EXPECT_EQ(level.m_parameters, &set);
    EXPECT_TRUE(level.SafetyZoneUse.GetValue());
    EXPECT_DOUBLE_EQ(level.SafetyMovementGap.GetValueAs(KVUnits::Millimeter), 150.0);
    EXPECT_TRUE(level.Z.GetValue().IsFromSource());
    EXPECT_DOUBLE_EQ(level.Orientation.Get()->Rzz.GetValue().GetValue(), 1.0);

    level.SafetyZoneMode.SetValue(1);  // Point
    level.Z.SetValueAs(120.0, KVUnits::Millimeter);
    level.InheritedZ.SetValue(false);
    level.Orientation.Get()->Rzy.SetValue(1.0);
    level.Orientation.Get()->Rzz.SetValue(0.0);

    AuxiliaryMovementLevelParametersAccessor again(&set);
    EXPECT_EQ(again.SafetyZoneMode.GetValue(), 1);
    EXPECT_DOUBLE_EQ(again.Z.GetValueAs(KVUnits::Millimeter), 120.0);
    EXPECT_FALSE(again.InheritedZ.GetValue());
    EXPECT_DOUBLE_EQ(again.Orientation.Get()->Rzy.GetValue().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(again.Orientation.Get()->Rzz.GetValue().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(again.Orientation.Get()->Rxx.GetValue().GetValue(), 1.0);

    // The type's nested default stays the identity.
    Parameters fresh(AuxiliaryMovementLevelParametersAccessor::GetType());
    AuxiliaryMovementLevelParametersAccessor other(&fresh);
    EXPECT_DOUBLE_EQ(other.Orientation.Get()->Rzz.GetValue().GetValue(), 1.0);
}

}  // namespace KAVRI_UNIT_ID

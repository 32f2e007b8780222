// The milling approach-and-retract and movement-level groups.

#include "MillingTypeChecks.h"

#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/milling/AuxiliaryMovementLevelParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"

#include <gtest/gtest.h>

#include <array>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {
using ApproachRetract = Milling::AuxiliaryApproachRetractParametersAccessor;
using MovementLevel = Milling::AuxiliaryMovementLevelParametersAccessor;

const ValueList kFirstEntries{{1, L"Auto"},          {2, L"WorkPlane"},     {3, L"StartEndPoint"},
                              {4, L"ClearancePlane"}, {5, L"ClearanceArea"}, {10, L"None"}};
const ValueList kLastExits{{0, L"AsEntry"},        {1, L"Auto"},          {2, L"WorkPlane"}, {3, L"StartEndPoint"},
                           {4, L"ClearancePlane"}, {5, L"ClearanceArea"}, {10, L"None"}};
const std::vector<int> kPositionTypes{107, 23, 313};

// The start and the end block share kinds and defaults but for the colour.
std::vector<ExpectedParam> PositionBlock(const wchar_t* side, const std::array<const wchar_t*, 11>& id, int colour) {
    const std::wstring s(side);
    const bool start = s == L"Start";
    return {
        {.name = start ? L"FirstEntry" : L"LastExit", .kind = kEnum, .id = id[0], .number = start ? 1.0 : 0.0,
         .enumName = L"EntryExitType", .enumValues = start ? kFirstEntries : kLastExits},
        {.name = Text(s + L"PosUse"), .kind = kBool, .id = id[1], .number = 0},
        {.name = Text(s + L"PosElement"), .kind = kModelRef, .id = id[2], .modelTypes = kPositionTypes},
        {.name = Text(s + L"PosX"), .kind = kDouble, .id = id[3], .number = 0, .unit = L"mm"},
        {.name = Text(s + L"PosY"), .kind = kDouble, .id = id[4], .number = 0, .unit = L"mm"},
        {.name = Text(s + L"PosZ"), .kind = kDouble, .id = id[5], .number = 0, .unit = L"mm", .fromSource = true},
        {.name = Text(L"Inherited" + s + L"PosZ"), .kind = kBool, .id = id[6], .number = 1},
        {.name = Text(s + L"MovementSequence"), .kind = kEnum, .id = id[7], .number = 0, .enumName = L"MovementSequenceType",
         .enumValues = kMovementSequences},
        {.name = Text(s + L"PosSize"), .kind = kDouble, .id = id[8], .number = 10, .fromSource = true},
        {.name = Text(s + L"PosColor"), .kind = kInt, .id = id[9], .number = static_cast<double>(colour), .fromSource = true},
        {.name = Text(s + L"PosSymbol"), .kind = kEnum, .id = id[10], .number = 1, .enumName = L"PointSymbol",
         .enumValues = kPointSymbols},
    };
}
}  // namespace

TEST(MillingApproachRetractType, MatchesItsTable) {
    ExpectedType table{L"DB32042F-7EB9-40CC-878C-8076D659B9F5", 5, L"KavriCAM:MW.Milling.Parameters.AuxiliaryApproachRetract.",
                       L"KavriCAM:MW.Milling.Parameters.AuxiliaryApproachRetract", {}};
    table.params = PositionBlock(L"Start",
                                 {L"4E8DF2CB-16C3-4421-9CB9-54C3A7EA4603", L"8C8A7AE9-EDD2-4977-8D38-D72277777357",
                                  L"18C660F6-DD63-4287-BFE1-C14498CDC0DC", L"3EC3DD4A-2789-46CE-945B-A12E8FD47774",
                                  L"A983FFBF-B3B2-485D-A63D-12E4C22D2703", L"6D79D317-18D5-4110-91D1-78B3F9BF7B3C",
                                  L"2730BE30-4A8B-4491-8663-FE9441B368BD", L"54314690-1B3A-428B-828F-BEA9CCB1A421",
                                  L"54871791-25CE-41F3-816E-08945C2142A3", L"FE81F018-6251-4107-87FE-96F4EC016102",
                                  L"D3DC87BE-DBF8-40EB-B4A0-FE4157A4E4C6"},
                                 0xFFFF00);
    const auto end = PositionBlock(L"End",
                                   {L"C5D5E3E5-FE8D-4EFC-9CA2-EFBA2AC649BA", L"611EEF5D-19C2-49F7-922C-C4A762E197A9",
                                    L"462FED4A-2765-4AE5-8BEF-CA9D2F3B004E", L"61570938-2D99-4253-8BFD-757F87781FA1",
                                    L"CDFE8D13-571A-482B-AF1C-7730B20F7661", L"4A641326-2BED-4E45-918B-95DB17EB1347",
                                    L"46BF4528-266E-4A38-AE31-DE8D65526AD9", L"61044051-0551-4763-9312-5E505642CF03",
                                    L"5A802CC0-4DBB-4945-8600-80B069E6445B", L"B29852AE-2D86-4777-8200-172CFF15A625",
                                    L"245103B0-6048-4250-96F0-250D500D6DEA"},
                                   0xFF6699);
    table.params.insert(table.params.end(), end.begin(), end.end());
    ExpectTypeMatches(ApproachRetract::GetType(), table);
    EXPECT_EQ(ApproachRetract::GetVersion(), 5u);
    ExpectValueListDomains(ApproachRetract::GetType(),
                           {{L"EntryExitType", L"KavriCAM:MW.Enums"},
                            {L"MovementSequenceType", L"KavriCAM:MW.Enums"},
                            {L"PointSymbol", L"KavriCAM:MW.Enums"}});
}

TEST(MillingMovementLevelType, MatchesItsTable) {
    ExpectTypeMatches(MovementLevel::GetType(),
        {L"987600D6-37D4-489B-B21A-619B014267B7", 5, L"KavriCAM:MW.Milling.Parameters.AuxiliaryMovementLevel.",
         L"KavriCAM:MW.Milling.Parameters.AuxiliaryMovementLevel",
         {{.name = L"Element", .kind = kModelRef, .id = L"AF155622-A9E8-4FB6-B4BD-28EB058F7F04",
           .modelTypes = {107, 23, 24, 25, 166, 27, 313}},
          {.name = L"SafetyZoneUse", .kind = kBool, .id = L"EE46E933-E541-44EE-AD26-A52564946F0E", .number = 1},
          {.name = L"Orientation", .kind = kGroup, .id = L"AA197250-21E3-4851-A904-5B867C71DAAC",
           .nestedType = &AuxiliaryOrientationParametersAccessor::GetType},
          {.name = L"SafetyZoneMode", .kind = kEnum, .id = L"4D49FC80-78D4-4423-9032-2F1C4FFE43D7", .number = 0,
           .enumName = L"AuxiliarySafetyZoneMode", .enumValues = {{0, L"Plane"}, {1, L"Point"}}},
          {.name = L"X", .kind = kDouble, .id = L"E9AB379F-4B2A-4A73-8A4D-1F96DBCEF00E", .unit = L"mm", .fromSource = true},
          {.name = L"Y", .kind = kDouble, .id = L"0BB841A6-179D-4545-B618-6CC34816F986", .unit = L"mm", .fromSource = true},
          {.name = L"Z", .kind = kDouble, .id = L"DED21ADB-C607-40E2-9B88-4DB2BEE3D46D", .unit = L"mm", .fromSource = true},
          {.name = L"InheritedZ", .kind = kBool, .id = L"28B42226-9836-4E91-9F09-0EAF44218E88", .number = 1},
          {.name = L"WorkingMovementGap", .kind = kEnum, .id = L"C7C76098-69DC-4FFB-B715-6B4B1643D4E0", .number = 0,
           .enumName = L"WorkingMovementGap", .enumValues = {{0, L"PreviousLayer"}, {1, L"CurrentLayer"}}},
          {.name = L"RapidMovementGap", .kind = kDouble, .id = L"8ECB009B-E9DC-431B-BB0E-444D7DA4471D", .number = 20, .unit = L"mm"},
          {.name = L"SafetyMovementGap", .kind = kDouble, .id = L"BBE0A67F-1032-42CF-9D43-8C6E24CCF5E4", .number = 10,
           .unit = L"mm"},
          {.name = L"SafetyZoneGap", .kind = kDouble, .id = L"11C27BC8-E75B-41BA-A3BC-F232300B2B19", .number = 10, .unit = L"mm"},
          {.name = L"SafetyZoneSize", .kind = kDouble, .id = L"ED6D28FA-F2B1-4CD9-8A10-F9F542377B11", .number = 10,
           .fromSource = true},
          {.name = L"SafetyZoneColor", .kind = kInt, .id = L"75C0BF14-A9BB-4D14-BA94-B0B88CC5E806", .number = 4259839,
           .fromSource = true},
          {.name = L"SafetyZoneSymbol", .kind = kEnum, .id = L"DA68BFA1-FFC0-4EB6-9EC1-27CDA060DF7A", .number = 1,
           .enumName = L"PointSymbol", .enumValues = kPointSymbols},
          {.name = L"SafetyZoneTransparent", .kind = kDouble, .id = L"2809D3D8-CD44-45A7-9103-4680AF271C70", .number = 0.9,
           .fromSource = true},
          {.name = L"SafetyZoneLength", .kind = kDouble, .id = L"3A5E356E-E963-44C1-A13F-12692EED09A4", .number = 50,
           .unit = L"mm", .fromSource = true},
          {.name = L"SafetyZoneWidth", .kind = kDouble, .id = L"260985E1-F1B3-422B-83CB-49DDD75CE4D9", .number = 50,
           .unit = L"mm", .fromSource = true}}});
    EXPECT_EQ(MovementLevel::GetVersion(), AuxiliaryOrientationParametersAccessor::GetVersion() + 4);
    ExpectValueListDomains(MovementLevel::GetType(),
                           {{L"AuxiliarySafetyZoneMode", L"KavriCAM:MW.Enums"},
                            {L"WorkingMovementGap", L"KavriCAM:MW.Milling.Parameters"},
                            {L"PointSymbol", L"KavriCAM:MW.Enums"}});
}

TEST(MillingApproachAndLevelTypes, AccessorsBindMemberByMemberAndStandBesideTheSharedGroups) {
    Parameters approachSet(ApproachRetract::GetType());
    ApproachRetract approach(&approachSet);
    EXPECT_EQ(approach.FirstEntry.GetValue(), static_cast<int>(Enums::EntryExitType::Auto));
    EXPECT_EQ(approach.LastExit.GetValue(), static_cast<int>(Enums::EntryExitType::AsEntry));
    approach.EndPosZ.SetValueAs(12.0, KVUnits::Millimeter);
    EXPECT_DOUBLE_EQ(ApproachRetract(&approachSet).EndPosZ.GetValueAs(KVUnits::Meter), 0.012);
    EXPECT_TRUE(approach.StartPosZ.GetValue().IsFromSource());

    Parameters levelSet(MovementLevel::GetType());
    MovementLevel level(&levelSet);
    EXPECT_EQ(level.m_parameters, &levelSet);
    EXPECT_DOUBLE_EQ(level.SafetyZoneGap.GetValueAs(KVUnits::Millimeter), 10.0);
    EXPECT_DOUBLE_EQ(level.Orientation->Rzz.GetValue().GetValue(), 1.0);

    // The shared groups of the same class names are other types.
    EXPECT_NE(ApproachRetract::GetType()->GetUID(),
              MW::AuxiliaryApproachRetractParametersAccessor::GetType()->GetUID());
    EXPECT_NE(MovementLevel::GetType()->GetUID(),
              MW::AuxiliaryMovementLevelParametersAccessor::GetType()->GetUID());
}

}  // namespace KAVRI_UNIT_ID

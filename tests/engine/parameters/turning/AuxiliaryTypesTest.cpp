// The turning approach and retract, lead and movement-level groups.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/shared/AuxiliaryOrientationParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryApproachRetractParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryMovementLevelParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
const ValueList kFirstEntries{{2, L"WorkPlane"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}};
const ValueList kLastExits{{0, L"AsEntry"}, {2, L"WorkPlane"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"},
                           {5, L"ClearanceArea"}};
const ValueList kTurningSequences{{0, L"X_Z"}, {1, L"Z_X"}, {2, L"XZ"}};
const ValueList kInherited{{0, L"AsDefaultLeadIn"}, {1, L"AsDefaultLeadOut"}, {2, L"User"}};
const ValueList kCoordTypes{{0, L"Absolute"}, {1, L"Incremental"}};
const ValueList kZoneModes{{0, L"Plane"}, {1, L"Point"}};
const std::vector<int> kPositionTypes{107, 23, 313};

const std::map<std::wstring, std::wstring> kDomains{{L"EntryExitType", L"KavriCAM:MW.Enums"},
                                                    {L"PointSymbol", L"KavriCAM:MW.Enums"},
                                                    {L"AuxiliarySafetyZoneMode", L"KavriCAM:MW.Enums"},
                                                    {L"MovementSequenceType", L"KavriCAM:MW.Turning.Parameters"},
                                                    {L"MovementCoordType", L"KavriCAM:MW.Turning.Parameters"},
                                                    {L"LeadInOutInherited", L"KavriCAM:MW.Turning.Parameters"}};
}  // namespace

TEST(TurningAuxiliaryTypes, ApproachRetractMatchesItsTable) {
    ExpectTypeMatches(AuxiliaryApproachRetractParametersAccessor::GetType(),
        {L"2895A83E-40E2-40CE-BC2F-418D25456361", 2, L"KavriCAM:MW.Turning.Parameters.AuxiliaryApproachRetract.",
         L"KavriCAM:MW.Turning.Parameters.AuxiliaryApproachRetract",
         {{.name = L"FirstEntry", .kind = kEnum, .id = L"10D67F23-AAD8-4711-9BE0-CF61972F5EC4", .number = 2, .enumName = L"EntryExitType", .enumValues = kFirstEntries},
          {.name = L"StartPosUse", .kind = kBool, .id = L"126FEAD6-CDEB-48D7-8857-8D755790A34F", .number = 0},
          {.name = L"StartPosElement", .kind = kModelRef, .id = L"945EBB60-7289-4072-851C-32BE2D85D5A7", .modelTypes = kPositionTypes},
          {.name = L"StartPosX", .kind = kDouble, .id = L"38A5E2DA-5599-408A-9B30-67EAC632740B", .number = 0, .unit = L"mm", .fromSource = true},
          {.name = L"StartPosZ", .kind = kDouble, .id = L"287B6656-1D47-4254-9ACA-2C131C96A054", .number = 0, .unit = L"mm", .fromSource = true},
          {.name = L"InheritedStartPosX", .kind = kBool, .id = L"CE4F138D-42A3-4FD0-911E-A3C50CE08CB7", .number = 1},
          {.name = L"InheritedStartPosZ", .kind = kBool, .id = L"D5BDDA1E-7DA4-450D-A0CD-E3B5ABBF2C2F", .number = 1},
          {.name = L"StartMovementSequence", .kind = kEnum, .id = L"68CB722A-2D73-480B-AC22-2826C4017E6E", .number = 0, .enumName = L"MovementSequenceType", .enumValues = kTurningSequences},
          {.name = L"StartPosSize", .kind = kDouble, .id = L"36AC48EE-388F-457A-B4A1-91597E122B6C", .number = 10, .fromSource = true},
          {.name = L"StartPosColor", .kind = kInt, .id = L"3BE8B126-63C8-44D8-8E1A-4A4EB8DC3C37", .number = 16776960, .fromSource = true},
          {.name = L"StartPosSymbol", .kind = kEnum, .id = L"D8297314-7485-48D9-855C-DD8C864B1B71", .number = 1, .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols},
          {.name = L"LastExit", .kind = kEnum, .id = L"1346C21F-E662-404A-BC59-C095934784CD", .number = 0, .enumName = L"EntryExitType", .enumValues = kLastExits},
          {.name = L"EndPosUse", .kind = kBool, .id = L"9DA6B76A-76BA-4275-AC1B-473012716436", .number = 0},
          {.name = L"EndPosElement", .kind = kModelRef, .id = L"7B6671AD-E9E4-490C-AFB0-DE037C4283CC", .modelTypes = kPositionTypes},
          {.name = L"EndPosX", .kind = kDouble, .id = L"580FF911-4E59-4D7E-9ACF-636CECAAF5C8", .number = 0, .unit = L"mm"},
          {.name = L"EndPosZ", .kind = kDouble, .id = L"82C47DAC-23BA-4D59-AC17-DB2882E0E010", .number = 0, .unit = L"mm", .fromSource = true},
          {.name = L"InheritedEndPosX", .kind = kBool, .id = L"80BF0ECE-B738-4AEA-B8CA-3303ACC4854E", .number = 1},
          {.name = L"InheritedEndPosZ", .kind = kBool, .id = L"F1913F23-BADB-4961-8664-FEAA151F32A2", .number = 1},
          {.name = L"EndMovementSequence", .kind = kEnum, .id = L"1BF0ACC6-81C3-43E4-8FD0-640E9771C3C5", .number = 0, .enumName = L"MovementSequenceType", .enumValues = kTurningSequences},
          {.name = L"EndPosSize", .kind = kDouble, .id = L"4A381DCF-87E6-4436-9A05-890029970E08", .number = 10, .fromSource = true},
          {.name = L"EndPosColor", .kind = kInt, .id = L"5FD155C5-7E0E-46E5-A479-20F2A6DD0A24", .number = 16737945, .fromSource = true},
          {.name = L"EndPosSymbol", .kind = kEnum, .id = L"B9CB4926-5BFA-434A-8C6E-165BF674B78D", .number = 1, .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols}}});
    EXPECT_EQ(AuxiliaryApproachRetractParametersAccessor::GetVersion(), 2u);
    ExpectValueListDomains(AuxiliaryApproachRetractParametersAccessor::GetType(), kDomains);
}

TEST(TurningAuxiliaryTypes, LeadInOutMatchesItsTableAndItsSelectorsShareOneList) {
    auto length = [](const wchar_t* name, const wchar_t* id) {
        return ExpectedParam{.name = name, .kind = kDouble, .id = id, .number = 5, .unit = L"mm"};
    };
    auto angle = [](const wchar_t* name, const wchar_t* id) {
        return ExpectedParam{.name = name, .kind = kDouble, .id = id, .number = 0, .unit = L"deg"};
    };
    auto use = [](const wchar_t* name, const wchar_t* id) {
        return ExpectedParam{.name = name, .kind = kBool, .id = id, .number = 0};
    };
    auto inherited = [](const wchar_t* name, const wchar_t* id, int value) {
        return ExpectedParam{.name = name, .kind = kEnum, .id = id, .number = static_cast<double>(value),
                             .enumName = L"LeadInOutInherited", .enumValues = kInherited};
    };
    ExpectTypeMatches(AuxiliaryLeadInOutParametersAccessor::GetType(),
        {L"27F43D2A-9086-4518-9890-DB19EE333F9F", 3, L"KavriCAM:MW.Turning.Parameters.AuxiliaryLeadInOut.",
         L"KavriCAM:MW.Turning.Parameters.AuxiliaryLeadInOut",
         {length(L"DefaultLeadInLength", L"CAB563FF-AB4E-44FB-ACD4-556E314417E8"),
          angle(L"DefaultLeadInAngle", L"38CC80A2-7859-4EBA-AA24-D21DCD9E6FF4"),
          length(L"DefaultLeadOutLength", L"68CC31B1-8073-4099-85A5-2BA666BDEBCA"),
          angle(L"DefaultLeadOutAngle", L"55AA73AA-BFE1-4B9A-983B-FFC2DE712664"),
          use(L"AsDefaultLeadIn", L"C5805636-FCB7-4526-8992-8B9BF305E74E"),
          use(L"FirstEntryLeadInUse", L"4B48BE1A-367E-4433-AFD4-18AE9A1D51C5"),
          inherited(L"FirstEntryLeadInInherited", L"C8679FA1-EAE7-4B12-956E-C30AF0A81150", 0),
          length(L"FirstEntryLeadInLength", L"D40625AB-8890-4BE7-A7EB-6CA1D6E40ED0"),
          angle(L"FirstEntryLeadInAngle", L"4B2328FE-1435-4D98-B3B7-C7DB29A708C5"),
          use(L"LastExitLeadOutUse", L"14835805-3FAB-4443-BAD4-69DABD8C2A35"),
          inherited(L"LastExitLeadOutInherited", L"38E042B8-7340-4BFF-B798-6D8C87C1E0DA", 1),
          length(L"LastExitLeadOutLength", L"30D7813E-63B4-4B88-9F30-5CA5B165CDBB"),
          angle(L"LastExitLeadOutAngle", L"B449F9C7-D908-4308-B06D-746F94F9EB96"),
          use(L"LeadInUse", L"05E07414-D13F-4ABB-9FCA-0594C862866F"),
          inherited(L"LeadInInherited", L"FCA8190C-10CC-4A51-B98E-95935CDFCA92", 0),
          length(L"LeadInLength", L"5A51BFEE-B1A8-4795-962C-4A1DA7A4053A"),
          angle(L"LeadInAngle", L"B77529FA-26CF-40E4-8BC9-D902F7D483B4"),
          use(L"LeadOutUse", L"4E6F36C2-BD6E-474F-96AF-344D6B0A8FA8"),
          inherited(L"LeadOutInherited", L"2C480EB7-F196-4168-B5C5-320CDED4362D", 1),
          length(L"LeadOutLength", L"5D18D877-BB55-4102-A5DF-6A5397DE67D7"),
          angle(L"LeadOutAngle", L"9E33A8E8-80C4-4253-9737-3F17EE962CE2")}});
    EXPECT_EQ(AuxiliaryLeadInOutParametersAccessor::GetVersion(), 3u);
    ExpectValueListDomains(AuxiliaryLeadInOutParametersAccessor::GetType(), kDomains);

    Parameters set(AuxiliaryLeadInOutParametersAccessor::GetType());
    AuxiliaryLeadInOutParametersAccessor leads(&set);
    const auto list = leads.FirstEntryLeadInInherited.GetParameterDescriptor()->GetEnumValues();
    for (const IntParameterAccessor* selector : {&leads.LastExitLeadOutInherited, &leads.LeadInInherited, &leads.LeadOutInherited})
        EXPECT_EQ(selector->GetParameterDescriptor()->GetEnumValues(), list);
    EXPECT_EQ(list, Turning::Enums::GetLeadInOutInheritedDescriptors());
}

TEST(TurningAuxiliaryTypes, MovementLevelMatchesItsTableAndFollowsTheOrientationVersion) {
    ExpectTypeMatches(AuxiliaryMovementLevelParametersAccessor::GetType(),
        {L"45FEFE92-8108-430D-A39B-D904D699AE9D", 5, L"KavriCAM:MW.Turning.Parameters.AuxiliaryMovementLevel.",
         L"KavriCAM:MW.Turning.Parameters.AuxiliaryMovementLevel",
         {{.name = L"Element", .kind = kModelRef, .id = L"B3721786-BEF4-434E-ADC3-F3B6946BC1E4", .modelTypes = {107, 23, 24, 25, 166, 27, 313}},
          {.name = L"SafetyZoneUse", .kind = kBool, .id = L"8C0E1465-A059-4A7A-ABAE-E31AD6C85064", .number = 1},
          {.name = L"Orientation", .kind = kGroup, .id = L"759B5398-A6C3-47AF-ADAC-2FBDB6FBC27A", .nestedType = &AuxiliaryOrientationParametersAccessor::GetType},
          {.name = L"SafetyZoneMode", .kind = kEnum, .id = L"2EB455D6-BA82-400D-B9F1-2B43B5B86472", .number = 0, .fromSource = true, .enumName = L"AuxiliarySafetyZoneMode", .enumValues = kZoneModes},
          {.name = L"X", .kind = kDouble, .id = L"B3AD38EE-8956-446C-92C5-A3243912050A", .number = 0, .unit = L"mm", .fromSource = true},
          {.name = L"Y", .kind = kDouble, .id = L"8AD47885-7806-45B6-AD16-BE5AFD42D229", .number = 0, .unit = L"mm", .fromSource = true},
          {.name = L"Z", .kind = kDouble, .id = L"2E33A2D5-AEEC-416E-A9FD-2D383C6C8824", .number = 0, .unit = L"mm", .fromSource = true},
          {.name = L"InheritedX", .kind = kBool, .id = L"AB66E78B-5374-4D15-8C83-2596736971C0", .number = 1},
          {.name = L"RapidMovementGap", .kind = kDouble, .id = L"E9AAEE57-B2BE-4197-8186-DF42CAE19375", .number = 100, .unit = L"mm"},
          {.name = L"SafetyMovementGap", .kind = kDouble, .id = L"F6E3A546-BC26-4372-A32E-037956F6844C", .number = 150, .unit = L"mm"},
          {.name = L"RapidMovementType", .kind = kEnum, .id = L"479C6EBA-B4B5-4C25-99A3-8211E06825BC", .number = 0, .enumName = L"MovementCoordType", .enumValues = kCoordTypes},
          {.name = L"SafetyMovementType", .kind = kEnum, .id = L"0AA41B40-CAB9-4272-89F9-D911F58F2749", .number = 0, .enumName = L"MovementCoordType", .enumValues = kCoordTypes},
          {.name = L"SafetyZoneSize", .kind = kDouble, .id = L"22A89556-24A7-409D-830D-3FEDE48CED15", .number = 10, .fromSource = true},
          {.name = L"SafetyZoneColor", .kind = kInt, .id = L"9B26FD02-CEB9-44CE-B8D8-AE1AF9B69871", .number = 4259839, .fromSource = true},
          {.name = L"SafetyZoneSymbol", .kind = kEnum, .id = L"B926AB75-6B69-446B-973F-3A2BC3B15A84", .number = 1, .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols},
          {.name = L"SafetyZoneTransparent", .kind = kDouble, .id = L"A82F5B30-3548-4682-8FEC-CB1FFEB9E9DE", .number = 0.9, .fromSource = true},
          {.name = L"SafetyZoneLength", .kind = kDouble, .id = L"4C6E12C9-F47E-4EDC-BB96-9523AE885B2C", .number = 50, .unit = L"mm", .fromSource = true},
          {.name = L"SafetyZoneWidth", .kind = kDouble, .id = L"587E7F96-F83E-4919-B111-4DC79F4B2298", .number = 50, .unit = L"mm", .fromSource = true}}});
    EXPECT_EQ(AuxiliaryMovementLevelParametersAccessor::GetVersion(), AuxiliaryOrientationParametersAccessor::GetVersion() + 4);
    ExpectValueListDomains(AuxiliaryMovementLevelParametersAccessor::GetType(), kDomains);

    // The first Get binds the nested orientation set taken from the default,
    // not a private empty one.
    Parameters set(AuxiliaryMovementLevelParametersAccessor::GetType());
    AuxiliaryMovementLevelParametersAccessor level(&set);
    AuxiliaryOrientationParametersAccessor* orientation = level.Orientation.Get();
    ASSERT_NE(orientation, nullptr);
    ASSERT_NE(orientation->m_parameters, nullptr);
    EXPECT_EQ(orientation->m_parameters->GetType(), AuxiliaryOrientationParametersAccessor::GetType());
}

TEST(TurningAuxiliaryTypes, TurningSequencesAreAListOfTheirOwn) {
    Parameters set(AuxiliaryApproachRetractParametersAccessor::GetType());
    AuxiliaryApproachRetractParametersAccessor approach(&set);
    const auto list = approach.StartMovementSequence.GetParameterDescriptor()->GetEnumValues();
    EXPECT_EQ(list, approach.EndMovementSequence.GetParameterDescriptor()->GetEnumValues());
    EXPECT_NE(list, MW::Enums::GetMovementSequenceTypeDescriptors());
    for (const auto& value : *list) EXPECT_NE(value.GetName(), CString(L"XYZ"));
    // Each entry list is made for its own parameter.
    EXPECT_NE(approach.FirstEntry.GetParameterDescriptor()->GetEnumValues(), approach.LastExit.GetParameterDescriptor()->GetEnumValues());
}

}  // namespace KAVRI_UNIT_ID

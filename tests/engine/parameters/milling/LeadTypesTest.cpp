// The milling lead groups: the lead-in and lead-out group with its lists and
// shapes, the list item types, the two shape groups, and the lead-in and
// lead-out movements a strategy nests as "LeadInOut".

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/LeadInOutParametersAccessors.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Milling;

namespace {
const ValueList kSetA{{0, L"Auto"}, {1, L"Line"}, {3, L"Helical"}, {4, L"Zigzag"}, {5, L"Profile"}};
const ValueList kSetB{{1, L"Line"}, {2, L"Arc"}, {3, L"Helical"}, {5, L"Profile"}, {6, L"User"}};
const ValueList kSetC = kSetB;
const ValueList kSetD{{1, L"Line"}, {2, L"Arc"}, {5, L"Profile"}, {6, L"User"}, {10, L"Common"}};
const ValueList kSetE = kSetD;
constexpr ParametersTypeGetter kLeadIn = &LeadInCommonParametersParametersAccessor::GetType;
constexpr ParametersTypeGetter kLeadOut = &LeadOutCommonParametersParametersAccessor::GetType;

// One situation of the lead-in and lead-out group: its switch, type and
// shape, and for the first and last the inherited-Z switch after the shape.
struct Situation {
    const wchar_t* shape;
    bool on;
    const wchar_t* switchId;
    const wchar_t* typeId;
    const wchar_t* shapeId;
    const wchar_t* inheritedZId = nullptr;
};

const Situation kSituations[] = {
    {L"FirstLeadIn", true, L"B81510A2-F49C-401C-86CD-49A90F6E0087",
     L"86BFF384-92BB-426D-A28A-098427AE2892", L"06D8D7B8-80F6-4389-B932-854F56497C0E", L"F0F68AFF-4434-44B4-BCA7-09B50EA2F332"},
    {L"LastLeadOut", true, L"30CC9A9E-DA45-49EF-B355-43657BC5C2E2",
     L"87FBD11D-016D-4A32-8328-CC5AA387491C", L"3A52887C-3536-430D-8A34-B9C3C5AF8D78", L"4127C279-82D9-4A9B-9550-E23AF2518113"},
    {L"WithinGroupLeadIn", false, L"E535E6A2-FF11-4051-B4D8-C21D867F17EA",
     L"3BBE14CD-4643-40BE-AE7B-1445BAD281A2", L"C95E9EBC-F57E-4D87-B953-29AA3B0208BF"},
    {L"WithinGroupLeadOut", false, L"855F24C0-9C33-470D-A26C-91E96C3AEBFF",
     L"C4FF87BA-FAE2-4483-AE2F-4E09B0BCA314", L"296827C9-3C72-496F-B46B-5D50160B7EAC"},
    {L"BetweenGroupsLeadIn", false, L"CAA58B31-C050-462C-BB02-D735B893E47B",
     L"7E18FBB5-46BD-49B2-A6DB-534B820D5272", L"AF9D81C9-8DF4-4C3E-8FCF-3E703C15F804"},
    {L"BetweenGroupsLeadOut", false, L"B888EBB1-D556-43D0-81F1-0DCA495F7763",
     L"9BE9F1AA-01E5-4501-A711-AD5F9FB0667C", L"62B712F7-F7F1-45C0-819C-B1B7A202C993"},
    {L"BetweenLayersLeadIn", true, L"4D9D3866-3489-4CDE-AB01-17FD175BFC6F",
     L"F98F2EE3-41D2-4104-BD26-86D59C742EA0", L"3B2CD531-C306-48F4-824C-540CA21A69D6"},
    {L"BetweenLayersLeadOut", true, L"25CFED26-C2CC-436C-BB09-06BF7BCE59DF",
     L"2E98BBF5-BFC9-42CE-944A-4A50A36EF47D", L"A3DAD0E8-9884-4486-8EA6-439CFCBC550E"},
    {L"BetweenLayersGroupLeadIn", true, L"69D17A45-97BD-4CA5-9A52-320BE0148D52",
     L"D6D9E548-AC6F-4A8D-A50D-60F03D35C29B", L"BC7D9993-6FA0-4CED-B128-67829AFF96F1"},
    {L"BetweenLayersGroupLeadOut", true, L"2659B22B-D463-497C-AA01-95F8DA511639",
     L"429BD031-CA7B-4F1F-8C43-707D960DDFD2", L"0FE4C157-8464-4188-87E6-BA90B0CAF9D6"},
    {L"SmallAreaLeadIn", true, L"DD7BA7B8-1D79-442A-A0A6-B4240EFFA5C9",
     L"88652293-1EC9-46CF-ACCB-A89832CA1C5D", L"C3B7E0BF-2C8F-403B-8927-9077EFC4E584"},
    {L"SmallAreaLeadOut", true, L"F4F59294-42EA-450E-AB73-CC67795D8079",
     L"717435C7-773B-4550-9DAF-3985A58A40E7", L"11615387-5BB8-4BBD-9EAB-9437FA892FB8"},
    {L"LargeAreaLeadIn", true, L"1B8DDCA5-6E7F-408A-B6F5-A1ED8875707C",
     L"9A97D5C2-EDF5-4D68-825A-127BFAEA177F", L"59B7FCA6-A70F-4C16-82D1-1112AF57B109"},
    {L"LargeAreaLeadOut", true, L"3037D715-A466-47CF-ABD5-3AFAE75B5A71",
     L"9C33881B-29EF-4F49-8136-82B370FE183A", L"ABC2FE75-B84D-4B5E-AD73-FB3A7F584095"},
};

ExpectedType LeadInOutTable() {
    ExpectedType table{L"C5A699BA-D02F-4F7C-9695-3D0B3F3BEC62", 190, L"KavriCAM:MW.Milling.Parameters.AuxiliaryLeadInOut.",
        L"KavriCAM:MW.Milling.Parameters.AuxiliaryLeadInOut",
        {
         {.name = L"LeadInHeight", .kind = kDouble, .id = L"D963CB9B-36ED-4FCE-80AA-44C2F5D55367", .number = 5.0, .unit = L"mm"},
         {.name = L"LeadInType", .kind = kEnum, .id = L"3E944F2E-A594-4EE6-9378-11EF3BFF1DE1", .number = 0, .enumName = L"LeadInTypes", .enumValues = kSetA},
         {.name = L"LeadInTypePriorities", .kind = kList, .id = L"EFC70215-2693-4134-9FAA-B1232D66CF08", .nestedType = &TypePriorityParametersAccessor::GetType},
         {.name = L"LeadInIsPitch", .kind = kBool, .id = L"F1C3F4C7-D8D6-43EF-9A37-7012CB5198A1", .number = 0},
         {.name = L"LeadInAngle", .kind = kDouble, .id = L"F770B261-7C01-43BE-84F9-5CE139DDDEF8", .number = 5.0, .unit = L"deg"},
         {.name = L"LeadInPitch", .kind = kDouble, .id = L"843EC082-7B7C-43A3-AD85-DED60FEBD4AC", .number = 1.0, .unit = L"mm"},
         {.name = L"LeadInConeAngle", .kind = kDouble, .id = L"B28E8A14-6234-4084-A43C-C664CCD4BDB8", .number = 0.0, .unit = L"deg"},
         {.name = L"LeadInMaxDiameterValue", .kind = kDouble, .id = L"B270E218-85AB-4EB9-B2C5-F595C0C82019", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadInMaxDiameterPercent", .kind = kDouble, .id = L"A353B0B2-F316-40F2-B14A-2408F565DABD", .number = 80.0},
         {.name = L"IsLeadInMaxDiameterPercent", .kind = kBool, .id = L"9846B610-D043-4FE5-B1A1-AB3037B292FE", .number = 1},
         {.name = L"LeadInMinDiameterValue", .kind = kDouble, .id = L"3F288D98-6258-4EF5-AC9E-F1BB4BE17277", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadInMinDiameterPercent", .kind = kDouble, .id = L"52B2DBE8-8726-43DB-BF32-AD4C63FE57DB", .number = 50.0},
         {.name = L"IsLeadInMinDiameterPercent", .kind = kBool, .id = L"6B6657C3-ADA4-482D-85F6-62E114C613AD", .number = 1},
         {.name = L"LeadInMaxLengthValue", .kind = kDouble, .id = L"48F1EF81-E4B8-4A2D-8EDB-2C348D2BA421", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadInMaxLengthPercent", .kind = kDouble, .id = L"6ED32AE0-6C47-4A07-B7B1-D53C75DF7BAC", .number = 80.0},
         {.name = L"IsLeadInMaxLengthPercent", .kind = kBool, .id = L"B76EEF94-4936-4FE0-9290-1214353EA8C8", .number = 1},
         {.name = L"LeadInMinLengthValue", .kind = kDouble, .id = L"5372CCAA-D441-45F3-99A5-C02C9FC6C531", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadInMinLengthPercent", .kind = kDouble, .id = L"C2B88F33-C889-4909-83A1-52657CA8C239", .number = 50.0},
         {.name = L"IsLeadInMinLengthPercent", .kind = kBool, .id = L"AB73F3BA-6657-46FB-9CC2-9D8C9C150EAC", .number = 1},
         {.name = L"LeadInWidthValue", .kind = kDouble, .id = L"822D38CC-1F72-4091-B064-E56E3CDF2911", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadInWidthPercent", .kind = kDouble, .id = L"2EB9F83E-E1C0-41ED-84C6-03EAAAA77276", .number = 80.0},
         {.name = L"IsLeadInWidthPercent", .kind = kBool, .id = L"C90E0E5A-517A-4056-811F-89886AFD1621", .number = 1},
         {.name = L"LeadInLengthValue", .kind = kDouble, .id = L"2430B4A3-B2FE-48EF-9300-DED9AF6ED22E", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadInLengthPercent", .kind = kDouble, .id = L"ED242DC3-D542-4572-AC2F-8F1BA12084F3", .number = 100.0},
         {.name = L"IsLeadInLengthPercent", .kind = kBool, .id = L"7AF982AA-B681-48F1-A565-DA9912C116B2", .number = 1},
         {.name = L"LeadInArcRadiusValue", .kind = kDouble, .id = L"248D226C-EE5D-4FE7-BB8E-B8675FE9393B", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadInArcRadiusPercent", .kind = kDouble, .id = L"06858492-E9A8-4B95-9C38-21223EBEE0A0", .number = 50.0},
         {.name = L"IsLeadInArcRadiusPercent", .kind = kBool, .id = L"53338BDA-6EF0-418E-A314-A9C520A8940E", .number = 1},
         {.name = L"LeadInArcSweep", .kind = kDouble, .id = L"6665B5F9-547F-4FA5-950D-594C427C6C85", .number = 90.0, .unit = L"deg"},
         {.name = L"LeadInActivations", .kind = kList, .id = L"24D9DAD0-CCB5-4D86-A949-B170BA819FE1", .nestedType = &LeadInActivationParametersAccessor::GetType},
         {.name = L"LeadOutHeight", .kind = kDouble, .id = L"569B5431-0C25-45DB-B8BB-AE584CD2AED9", .number = 5.0, .unit = L"mm", .fromSource = true},
         {.name = L"LeadOutLengthValue", .kind = kDouble, .id = L"B8590D6C-75B3-4835-9727-35F7F68CC226", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadOutLengthPercent", .kind = kDouble, .id = L"ED39710A-4FBD-4993-9426-B2A845C8E033", .number = 100.0},
         {.name = L"IsLeadOutLengthPercent", .kind = kBool, .id = L"4FF57D66-00F1-4179-9EBA-D2FA8EAF7F19", .number = 1},
         {.name = L"LeadOutArcRadiusValue", .kind = kDouble, .id = L"78406F5F-CB54-4298-BE97-B97DC2C46D5F", .number = 0.0, .unit = L"mm"},
         {.name = L"LeadOutArcRadiusPercent", .kind = kDouble, .id = L"B1702112-8C80-459E-B8D0-AF2C5158C4A7", .number = 50.0},
         {.name = L"IsLeadOutArcRadiusPercent", .kind = kBool, .id = L"554C6F9D-843C-4F0E-AC09-3D47082410B4", .number = 1},
         {.name = L"LeadOutArcSweep", .kind = kDouble, .id = L"70BF4490-5D9E-40B5-9AA6-6053A571F351", .number = 90.0, .unit = L"deg"},
         {.name = L"LeadInFeed", .kind = kDouble, .id = L"47960865-34C6-42D1-BF96-D2240A38148E", .number = 5.0, .unit = L"mm"},
         {.name = L"LeadOutFeed", .kind = kDouble, .id = L"FB212A43-DDE5-42C7-8F15-1490965CB1A2", .number = 5.0, .unit = L"mm", .fromSource = true},
         {.name = L"LeadInCommonType", .kind = kEnum, .id = L"3A01B42E-8050-4325-A51B-0C92B88B962D", .number = 2, .enumName = L"LeadInTypes", .enumValues = kSetB},
         {.name = L"LeadInCommon", .kind = kGroup, .id = L"FA26F78E-A60E-404D-A185-68DDB6EF7C30", .nestedType = kLeadIn, .hasHint = false},
         {.name = L"LeadOutCommonType", .kind = kEnum, .id = L"DE756730-7230-43CE-855E-DE7F8D3795C9", .number = 2, .enumName = L"LeadOutTypes", .enumValues = kSetC},
         {.name = L"LeadOutCommon", .kind = kGroup, .id = L"FBAC63DA-88AA-42B8-9312-6510148D2920", .nestedType = kLeadOut, .hasHint = false}}};
    for (const Situation& s : kSituations) {
        const bool in = std::wstring_view(s.shape).ends_with(L"LeadIn");
        table.params.push_back({.name = Text(std::wstring(L"Is") + s.shape), .kind = kBool, .id = s.switchId,
                                .number = s.on ? 1.0 : 0.0});
        table.params.push_back({.name = Text(std::wstring(s.shape) + L"Type"), .kind = kEnum, .id = s.typeId, .number = 10,
                                .enumName = in ? L"LeadInTypes" : L"LeadOutTypes", .enumValues = kSetD});
        table.params.push_back({.name = s.shape, .kind = kGroup, .id = s.shapeId, .nestedType = in ? kLeadIn : kLeadOut,
                                .hasHint = false});
        if (s.inheritedZId)
            table.params.push_back(
                {.name = Text(std::wstring(s.shape) + L"InheritedZ"), .kind = kBool, .id = s.inheritedZId, .number = 1});
    }
    return table;
}

// The shape groups' rows: name, kind, default, unit, from source, then the
// lead-in and the lead-out identifier.
struct ShapeRow {
    const wchar_t* name;
    ParamKind kind;
    double number;
    const wchar_t* unit;
    bool fromSource;
    const wchar_t* inId;
    const wchar_t* outId;
};

const ShapeRow kShapeRows[] = {
    {L"Shape", kEnum, 1, nullptr, false, L"6928E7EC-A6CE-4E59-BFEE-8AE70C9FC3D0", L"71151ED9-8C84-456D-9325-3AEE7F53F23A"},
    {L"Reverse", kBool, 0, nullptr, false, L"19B63493-4FAD-48A6-8BDF-DD5240806C9A", L"DC805B7A-D37A-4C8B-8C5C-24442DCB33DA"},
    {L"ArcLength", kDouble, 5, L"mm", false, L"9684BBAE-2D3D-4C3D-A211-570C3DA4553B", L"6F5CEE6B-3A39-4F1A-97BC-9D022752CB1F"},
    {L"ArcWidth", kDouble, 5, L"mm", false, L"1BDA5E92-A71A-4ED2-B314-59E2171AF1B9", L"29BB2DF3-BB09-4650-B094-E4AFE186D315"},
    {L"IsArcWidth", kBool, 0, nullptr, false, L"C4B6E2BB-1249-4669-A90A-72363D76AC3B", L"CA9223A6-2FFA-460F-89ED-5F88338BCC7C"},
    {L"ArcDiameter", kDouble, 100, nullptr, false, L"3D1815FA-6AB6-4791-BD9B-965F692FB9B4",
     L"A34E961E-E4C5-4FE4-AF4C-CB5B0BB6067D"},
    {L"ArcSweep", kDouble, 90, L"deg", false, L"A6D9F639-39B0-4EFC-B8F1-010B80213CD4", L"89705660-C8AE-458B-B326-D06DC4B509BF"},
    {L"Angle", kDouble, 0, L"deg", false, L"C28EEBFF-BC57-4920-B648-F0AC2489DB24", L"B78BDED8-CE14-4C1C-AAF3-669AA029CDB8"},
    {L"Fillet", kDouble, 1, L"mm", false, L"1062436B-1633-467D-9CA2-E2C87942BC32", L"A71BBFBD-7AC0-42EC-828E-BBE32C23F820"},
    {L"LengthValue", kDouble, 0, L"mm", false, L"F580F784-3210-4EDD-A452-7DC4E0EC66EE", L"1CDB13C9-74B1-4C81-A240-567211A9B6E0"},
    {L"LengthPercent", kDouble, 10, nullptr, false, L"C0DEF36C-D4C5-4B45-85CA-3D831F9EC61F",
     L"1A52A47B-2393-4833-8150-556F64218E26"},
    {L"IsLengthPercent", kBool, 1, nullptr, false, L"7F3F5C3F-4525-4DF7-A9C9-702B92085D84",
     L"54199C67-93ED-4C8B-A4FD-02F1BB711250"},
    {L"Trim", kDouble, 1, L"mm", false, L"D0CA3BAE-6133-41FC-B88B-1B3B6725F017", L"C5943C2E-F162-44A0-9C88-4FC03E9347B4"},
    {L"Height", kDouble, 0, L"mm", false, L"EDCD9220-8639-4532-8541-D4F44481CB0F", L"D70C9F90-3C0D-467D-B0E7-8652D1E2342D"},
    {L"IsAutoHeight", kBool, 0, nullptr, false, L"6B592E78-84A4-4786-9473-CC5C4A0FC31E", L"A9E5279A-B3AC-4DDD-8A64-A6AE245B6878"},
    {L"Element", kModelRef, 0, nullptr, false, L"A0906029-D17B-44CA-95F4-BAC67D4C50F4", L"FB7584EB-CCC9-4C20-89B5-174E5E7AA110"},
    {L"X", kDouble, 0, L"mm", true, L"5B8FE739-8707-42C7-8451-320E8C057C03", L"CA1DEEAE-966D-4180-BF56-82EE61CF7EB8"},
    {L"Y", kDouble, 0, L"mm", true, L"F8968F62-EB75-42C7-B157-327443865B58", L"E2AE4C53-10CD-4BFD-82E9-BB511BD43BB1"},
    {L"Z", kDouble, 0, L"mm", true, L"9147A4E3-515E-4926-B4A7-CF8F85F0AFD4", L"637D2D2C-97C4-4869-A1C2-4C59925A13B3"},
    {L"HelixHeight", kDouble, 5, L"mm", true, L"FF0673C4-BB08-42E9-A3F1-ABCF945D5B2D", L"FF0673C4-BB08-42E9-A3F1-ABCF945D5B2D"},
    {L"HelixDiameterValue", kDouble, 0, L"mm", false, L"2BD11756-1211-4161-8F63-E5D78F6A8260",
     L"360A2DF1-F12B-466B-A993-AC17A3569C78"},
    {L"HelixDiameterPercent", kDouble, 50, nullptr, false, L"740D0855-5D22-4A54-A8D8-30BB63680307",
     L"7BD7A2EF-9F43-453F-AB03-BC50D473D505"},
    {L"IsHelixDiameterPercent", kBool, 1, nullptr, false, L"95A98AE5-464D-4FA3-8B65-71A04E76CCD5",
     L"3C0EBE5A-BEB8-4A94-B939-5B1E763F28EE"},
    {L"HelixPitch", kDouble, 1, L"mm", false, L"6065AFF6-C11A-4FD1-9752-8868B2E9AB70", L"8E59AC39-0849-4094-B3D2-6922A2C2C5F4"},
    {L"IsExtension", kBool, 0, nullptr, false, L"0330594F-88BE-4F5B-B292-0F75DB528117", L"738ED9B0-2A47-45AC-991C-75B824FBD0F1"},
    {L"ExtensionType", kEnum, 1, nullptr, false, L"EF00C3C5-8B52-4B7B-A214-54C3AA28ABEB",
     L"83A4BEA1-6A13-48E8-B601-1D03EC4069BD"},
    {L"IsExtensionWidth", kBool, 0, nullptr, false, L"92EF0F78-4A08-4146-8896-43A20C1C442E",
     L"335B0722-0277-4474-B141-5012E8F2A826"},
    {L"ExtensionLength", kDouble, 10, L"mm", false, L"47EDD68E-A5EC-4DD8-BBF7-06F99551B4F0",
     L"9700ADC4-7D43-42D6-8BDE-43B3CC9DB9A3"},
    {L"ExtensionWidth", kDouble, 10, L"mm", false, L"4303DDBE-40C4-4FD2-B1E4-E1DAC87D8E87",
     L"3A1D79FF-5DD7-44B8-974D-58C707567155"},
    {L"ExtensionArcDiameter", kDouble, 100, nullptr, false, L"7615CD3C-2782-45F4-B202-FC4E6875078C",
     L"C75A6053-1E0B-4589-A755-061791BEC8BF"},
    {L"ExtensionArcSweep", kDouble, 90, L"deg", false, L"EA0FDEDF-43EF-44B9-8CDB-6FB526C31FAC",
     L"26693F9A-B074-4B3D-AE5A-ED60AE13736D"},
    {L"ExtensionFlip", kBool, 0, nullptr, false, L"56838002-BA59-4CF6-864A-3AB58AFF9179", L"DAC05597-8ACB-48B7-A1B2-57E6E3036D36"},
};

ExpectedType ShapeTable(bool leadIn) {
    const wchar_t* group = leadIn ? L"LeadInCommonParameters" : L"LeadOutCommonParameters";
    ExpectedType table{leadIn ? L"845B6BA6-6A37-43FE-B0CF-A919BC703273" : L"977520D4-A4FD-4E8A-8B04-E760F2C8148D", 11,
                       Text(std::wstring(L"KavriCAM:MW.Milling.Parameters.") + group + L"."),
                       Text(std::wstring(L"KavriCAM:MW.Milling.Parameters.") + group),
                       {}};
    for (const ShapeRow& r : kShapeRows) {
        ExpectedParam p{.name = r.name, .kind = r.kind, .id = leadIn ? r.inId : r.outId, .number = r.number, .unit = r.unit,
                        .fromSource = r.fromSource};
        if (std::wstring_view(r.name) == L"ArcDiameter" && !leadIn) p.number = 50;
        if (std::wstring_view(r.name) == L"Shape") {
            p.enumName = L"LineShapes";
            p.enumValues = {{0, L"Vertical"}, {1, L"Horizontal"}, {2, L"Tangential"}, {3, L"Slant"}, {4, L"Orthogonal"}, {5, L"Smooth"}};
        }
        if (std::wstring_view(r.name) == L"ExtensionType") {
            p.enumName = L"ExtensionTypes";
            p.enumValues = {{0, L"VerticalArc"}, {1, L"HorizontalArc"}, {2, L"TangentialLine"}, {3, L"OrthogonalLine"}};
        }
        if (r.kind == kModelRef) p.modelTypes = {107, 23};
        table.params.push_back(p);
    }
    return table;
}

const std::map<std::wstring, std::wstring> kLeadListDomains{
    {L"LeadInTypes", L"KavriCAM:MW.Milling.Parameters"},    {L"LeadOutTypes", L"KavriCAM:MW.Milling.Parameters"},
    {L"LineShapes", L"KavriCAM:MW.Milling.Parameters"},     {L"ExtensionTypes", L"KavriCAM:MW.Milling.Parameters"},
    {L"LeadInActivationTypes", L"KavriCAM:MW.Milling.Parameters"},
    {L"LeadInPriorityTypes", L"KavriCAM:MW.Milling.Parameters"},
    {L"LeadInOutType", L"KavriCAM:MW.Enums"},               {L"RampType", L"KavriCAM:MW.Enums"}};
}  // namespace

TEST(MillingLeadTypes, LeadInOutMatchesItsTable) {
    ExpectTypeMatches(AuxiliaryLeadInOutParametersAccessor::GetType(), LeadInOutTable());
    EXPECT_EQ(AuxiliaryLeadInOutParametersAccessor::GetVersion(), 190u);
    EXPECT_EQ(AuxiliaryLeadInOutParametersAccessor::GetType(), AuxiliaryLeadInOutParametersAccessor::GetType());

    // Identifiers are all distinct, and distinct from the type's.
    const auto type = AuxiliaryLeadInOutParametersAccessor::GetType();
    std::set<std::wstring> ids{type->GetUID().ToString()};
    for (const auto& d : type->GetDescriptors()) EXPECT_TRUE(ids.insert(d->GetUID().ToString()).second) << d->Describe();
}

TEST(MillingLeadTypes, ShapeGroupsMatchTheirTablesAndDifferInIdentifiersButOne) {
    ExpectTypeMatches(LeadInCommonParametersParametersAccessor::GetType(), ShapeTable(true));
    ExpectTypeMatches(LeadOutCommonParametersParametersAccessor::GetType(), ShapeTable(false));
    EXPECT_EQ(LeadInCommonParametersParametersAccessor::GetVersion(), 11u);
    EXPECT_EQ(LeadOutCommonParametersParametersAccessor::GetVersion(), 11u);
    int shared = 0;
    for (const ShapeRow& r : kShapeRows) shared += std::wstring_view(r.inId) == r.outId;
    EXPECT_EQ(shared, 1);  // HelixHeight
}

TEST(MillingLeadTypes, ListItemTypesMatchTheirTables) {
    ExpectTypeMatches(LeadInActivationParametersAccessor::GetType(),
        {L"A67F7781-BFB8-40B5-868B-3DD928150FD2", 2, L"KavriCAM:MW.Milling.Parameters.LeadInActivation.",
         L"KavriCAM:MW.Milling.Parameters.LeadInActivation",
         {{.name = L"Type", .kind = kEnum, .id = L"174FC1BE-574E-44EF-A2E4-C0A4F0272CAB", .number = 0,
           .enumName = L"LeadInActivationTypes",
           .enumValues = {{0, L"FirstEntry"}, {1, L"WithinGroup"}, {2, L"BetweenGroups"}, {3, L"BetweenLayers"},
                          {4, L"BetweenAreas"}}},
          {.name = L"Status", .kind = kBool, .id = L"B1C2E108-D3DF-4FC8-878D-512F65691E33", .number = 1}}});
    ExpectTypeMatches(TypePriorityParametersAccessor::GetType(),
        {L"ABFFB869-3D65-4C6E-8A25-2A342A5EE99D", 2, L"KavriCAM:MW.Milling.Parameters.TypePriority.",
         L"KavriCAM:MW.Milling.Parameters.TypePriority",
         {{.name = L"Type", .kind = kEnum, .id = L"DEC65DFE-6FE6-4239-8E34-EB5EFFCB8010", .number = 0,
           .enumName = L"LeadInPriorityTypes", .enumValues = {{0, L"Line"}, {1, L"Helical"}, {2, L"Zigzag"}, {3, L"Profile"}}}}});
    EXPECT_EQ(LeadInActivationParametersAccessor::GetVersion(), 2u);
    EXPECT_EQ(TypePriorityParametersAccessor::GetVersion(), 2u);
}

TEST(MillingLeadTypes, LeadMovementsMatchTheirTables) {
    const ValueList leadInOutTypes{{0, L"Arc"},     {1, L"HorizontalArc"},     {2, L"VerticalArc"},
                                   {3, L"OrthogonalArc"}, {4, L"Section"}, {5, L"TangentSection"},
                                   {6, L"OrthogonalSection"}, {7, L"Profile"}, {8, L"Screw"}};
    ExpectTypeMatches(LeadInOutBaseParametersAccessor::GetType(),
        {L"20F4ABBC-829C-40E8-AB6F-00C30A9B07A2", 6, L"KavriCAM:MW.Parameters.LeadInOutBase.",
         L"KavriCAM:MW.Parameters.LeadInOutBase",
         {{.name = L"Type", .kind = kEnum, .id = L"30E68D82-961D-4693-AEE5-06EC5128B6EC", .number = 0,
           .enumName = L"LeadInOutType", .enumValues = leadInOutTypes},
          {.name = L"Length", .kind = kDouble, .id = L"E885CB15-9C23-4274-A0F8-32F098A24F97", .number = 5, .unit = L"mm"},
          {.name = L"DirectionAngle", .kind = kDouble, .id = L"7B86E7EB-B14C-449D-8102-1DFB10D3DAEC", .number = 0, .unit = L"deg"},
          {.name = L"ArcDiameterAsToolPercent", .kind = kDouble, .id = L"97BCEB29-3DC7-4431-A046-6AE011D101AD", .number = 250},
          {.name = L"ArcSweep", .kind = kDouble, .id = L"C8D469AC-15AB-4BD4-A04F-EA82649D85A4", .number = 90, .unit = L"deg"},
          {.name = L"InclinationAngle", .kind = kDouble, .id = L"4BAD7390-F06D-499E-8ADD-22A2E9A687F1", .number = 0, .unit = L"deg"},
          {.name = L"HeightOfScrew", .kind = kDouble, .id = L"7BA028E9-C999-43D7-BE03-DA0E7FAB9DF3", .number = 10, .unit = L"mm"}}});
    ExpectTypeMatches(AxialLeadInParametersAccessor::GetType(),
        {L"415D8EAA-4150-4390-B97F-DE176B9CF05E", 4, L"KavriCAM:MW.Parameters.AxialLeadIn.", L"KavriCAM:MW.Parameters.AxialLeadIn",
         {{.name = L"LeadInType", .kind = kEnum, .id = L"6D2C3461-2FAA-4294-B3BA-0638BD84D2B0", .number = 2,
           .enumName = L"RampType", .enumValues = {{1, L"Line"}, {2, L"Helix"}, {3, L"ZigZag"}, {4, L"Profile"}}},
          {.name = L"LeadInAngle", .kind = kDouble, .id = L"90B37866-4619-43C8-8D4A-58FCBAFA6B16", .number = 5, .unit = L"deg"},
          {.name = L"MaxCuttingWidth", .kind = kDouble, .id = L"52299CBB-6A71-49BB-AA90-533C4C32F026", .number = 80},
          {.name = L"MinCuttingWidth", .kind = kDouble, .id = L"BFEDC032-5552-46CF-9B8A-0DC007DF458B", .number = 20,
           .fromSource = true}}});
    ExpectTypeMatches(PeripheralLeadInParametersAccessor::GetType(),
        {L"15967B9C-F2F1-4F70-9343-D3533E5CCB92", 3, L"KavriCAM:MW.Parameters.PeripheralLeadIn.",
         L"KavriCAM:MW.Parameters.PeripheralLeadIn",
         {{.name = L"ArcRadius", .kind = kDouble, .id = L"CC6169E2-B99E-423D-9AE4-161DA5678424", .number = 100},
          {.name = L"ArcSweep", .kind = kDouble, .id = L"75CB896C-A777-4C4A-A38F-ABCA9204106A", .number = 90, .unit = L"deg"},
          {.name = L"LinearExtension", .kind = kDouble, .id = L"593893AD-C3FA-4A00-8362-E9C7A5E15929", .number = 5,
           .unit = L"mm"}}});

    const ExpectedParam leadIn{.name = L"LeadIn", .kind = kGroup, .id = L"105B33CC-3B68-4D86-893A-498AE5B5C8E9",
                               .nestedType = &LeadInOutBaseParametersAccessor::GetType, .hasHint = false,
                               .key = L"KavriCAM:MW.Parameters.LeadInOut.LeadIn"};
    const ExpectedParam leadOut{.name = L"LeadOut", .kind = kGroup, .id = L"41B1B1A7-E0A0-4356-8E1C-E0881DD23161",
                                .nestedType = &LeadInOutBaseParametersAccessor::GetType, .hasHint = false,
                                .key = L"KavriCAM:MW.Parameters.LeadInOut.LeadOut"};
    ExpectTypeMatches(LeadInOutParametersAccessor::GetType(),
                      {L"E43D7B4A-9612-4725-99B2-5D4320796DEC", 16, L"KavriCAM:MW.Parameters.LeadInOut.",
                       L"KavriCAM:MW.Parameters.LeadInOut", {leadIn, leadOut}});
    // The extended pair lists copies of the pair's parameters first.
    ExpectTypeMatches(LeadInOutExParametersAccessor::GetType(),
        {L"24CA7BE2-3898-4D91-9593-BFBEDCB2E66E", 24, L"KavriCAM:MW.Parameters.LeadInOutEx.",
         L"KavriCAM:MW.Parameters.LeadInOutEx",
         {leadIn, leadOut,
          {.name = L"AxialLeadIn", .kind = kGroup, .id = L"AE2937A8-EB8A-4798-85B4-D32C636552EE",
           .nestedType = &AxialLeadInParametersAccessor::GetType, .hasHint = false},
          {.name = L"PeripheralLeadIn", .kind = kGroup, .id = L"0EC4346F-CC45-46F6-858C-324450A4B96C",
           .nestedType = &PeripheralLeadInParametersAccessor::GetType, .hasHint = false}}});
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(LeadInOutExParametersAccessor::GetType()->GetDescriptors()[i],
                  LeadInOutParametersAccessor::GetType()->GetDescriptors()[i]);
    EXPECT_EQ(LeadInOutBaseParametersAccessor::GetVersion(), 6u);
    EXPECT_EQ(AxialLeadInParametersAccessor::GetVersion(), 4u);
    EXPECT_EQ(PeripheralLeadInParametersAccessor::GetVersion(), 3u);
    EXPECT_EQ(LeadInOutParametersAccessor::GetVersion(), 16u);
    EXPECT_EQ(LeadInOutExParametersAccessor::GetVersion(), 24u);
}

TEST(MillingLeadTypes, ValueListsLieInTheirDomains) {
    for (ParametersTypeGetter type : {&AuxiliaryLeadInOutParametersAccessor::GetType, kLeadIn, kLeadOut,
                                      &LeadInActivationParametersAccessor::GetType, &TypePriorityParametersAccessor::GetType,
                                      &LeadInOutBaseParametersAccessor::GetType, &AxialLeadInParametersAccessor::GetType})
        ExpectValueListDomains(type(), kLeadListDomains);
}

TEST(MillingLeadTypes, AccessorsReachListsShapesAndTheTakenOverPair) {
    Parameters set(AuxiliaryLeadInOutParametersAccessor::GetType());
    AuxiliaryLeadInOutParametersAccessor leads(&set);
    EXPECT_EQ(leads.m_parameters, &set);
    EXPECT_EQ(leads.LeadInType.GetValue(), 0);
    EXPECT_EQ(leads.FirstLeadInType.GetValue(), 10);
    EXPECT_TRUE(leads.LeadOutFeed.GetValue().IsFromSource());

    // New list items take their type's defaults.
    leads.LeadInActivations.AddNew();
    leads.LeadInTypePriorities.AddNew();
    auto activation = leads.LeadInActivations.GetAt(0);
    ASSERT_NE(activation, nullptr);
    EXPECT_EQ(activation->Type.GetValue(), 0);
    EXPECT_TRUE(activation->Status.GetValue());
    auto priority = leads.LeadInTypePriorities.GetAt(0);
    ASSERT_NE(priority, nullptr);
    EXPECT_EQ(priority->Type.GetValue(), static_cast<int>(LeadInPriorityTypes::Line));

    // The lead-in shapes are separate sets of one type, with the lead-in default.
    leads.FirstLeadIn->Height.SetValueAs(3.0, KVUnits::Millimeter);
    EXPECT_DOUBLE_EQ(leads.WithinGroupLeadIn->Height.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_DOUBLE_EQ(leads.FirstLeadIn->ArcDiameter.GetValue().GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(leads.LastLeadOut->ArcDiameter.GetValue().GetValue(), 50.0);
    // HelixHeight shares its identifier across the two shape types, yet each keeps its own value.
    leads.LeadInCommon->HelixHeight.SetValueAs(7.0, KVUnits::Millimeter);
    EXPECT_DOUBLE_EQ(leads.LeadOutCommon->HelixHeight.GetValueAs(KVUnits::Millimeter), 5.0);
    AuxiliaryLeadInOutParametersAccessor again(&set);
    EXPECT_DOUBLE_EQ(again.FirstLeadIn->Height.GetValueAs(KVUnits::Millimeter), 3.0);
    EXPECT_DOUBLE_EQ(again.LeadInCommon->HelixHeight.GetValueAs(KVUnits::Millimeter), 7.0);
    EXPECT_EQ(again.LeadInActivations.GetCount(), 1);

    // The extended pair reads its copied "LeadIn" through the pair's own members.
    Parameters extended(LeadInOutExParametersAccessor::GetType());
    LeadInOutExParametersAccessor ex(&extended);
    ex.LeadIn->Length.SetValueAs(8.0, KVUnits::Millimeter);
    EXPECT_DOUBLE_EQ(ex.LeadOut->Length.GetValueAs(KVUnits::Millimeter), 5.0);
    EXPECT_DOUBLE_EQ(LeadInOutExParametersAccessor(&extended).LeadIn->Length.GetValueAs(KVUnits::Millimeter), 8.0);
    EXPECT_EQ(ex.AxialLeadIn->LeadInType.GetValue(), 2);
    EXPECT_DOUBLE_EQ(ex.PeripheralLeadIn->ArcRadius.GetValue().GetValue(), 100.0);
}

}  // namespace KAVRI_UNIT_ID

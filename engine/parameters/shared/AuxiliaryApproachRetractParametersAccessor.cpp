#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"

namespace Kavri::Cam::MW {
namespace {
// Model elements a position may come from; 313 is the safety zone.
const std::vector<int> kPositionModelTypes{107, 23, 313};

// The entry offers no "as entry"; both lists leave out 1 and 2.
LocalEnumList FirstEntryTypes() {
    return {L"EntryExitType", {{3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}}};
}
LocalEnumList LastExitTypes() {
    return {L"EntryExitType", {{0, L"AsEntry"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}}};
}

constexpr int kSquare = 1;

GroupSpec AuxiliaryApproachRetractSpec() {
    return GroupSpec(L"AuxiliaryApproachRetract", L"1F174A78-F42B-45D6-B7DE-FA1999392FC4",
        {EnumParam(L"AA4A82DD-E695-4D0C-B664-E0AF9C698647", L"FirstEntry", 3, FirstEntryTypes()),
         BoolParam(L"D06F385B-DC3E-47E0-BFDB-6A2ABD257F39", L"StartPosUse", false),
         ModelRefParam(L"52CE0D66-CF9F-4D23-AE93-058058437600", L"StartPosElement", kPositionModelTypes),
         DoubleParam(L"92615506-EE02-4D3F-9F80-B972EAB24CD4", L"StartPosX", 0.0, KVUnits::Millimeter),
         DoubleParam(L"1CEC73A9-68CC-40A9-963E-A833D4077B6F", L"StartPosY", 0.0, KVUnits::Millimeter),
         DoubleParam(L"FE516348-9E1C-452E-8945-FC26A4E515B1", L"StartPosZ", 0.0, KVUnits::Millimeter),
         BoolParam(L"63FF67AB-EF0F-4685-8B44-BEC162974BD5", L"InheritedStartPosX", true),
         BoolParam(L"44D71FBC-247C-4A5C-AB9D-F00A99C264AE", L"InheritedStartPosY", true),
         BoolParam(L"1AAF0A7E-F4C6-4E1D-A5B2-970D788FB60F", L"InheritedStartPosZ", true),
         EnumParam(L"43FE3EA3-9848-4F7C-BA05-9794C9A1231F", L"StartMovementSequence", 0, &Enums::GetMovementSequenceTypeDescriptors),
         DoubleParam(L"EDD5BB6F-E8B6-4FBF-8B54-B3E2D2531A04", L"StartPosSize", 10.0).FromSource(),
         IntParam(L"4D5F059F-1C49-4FEC-A0D6-78AA2F98AA7C", L"StartPosColor", 0xFFFF00).FromSource(),
         EnumParam(L"6D7C8AC6-3026-4D9D-9474-EE634E00D32E", L"StartPosSymbol", kSquare, &Enums::GetPointSymbolDescriptors).FromSource(),
         EnumParam(L"16C96C30-9715-4FB7-AA88-4B862F0B3893", L"LastExit", 0, LastExitTypes()),
         BoolParam(L"476555D6-E9CA-4C1F-91BF-76475544F674", L"EndPosUse", false),
         ModelRefParam(L"08051E27-C81E-438D-A5C8-5A3BF0AC6E00", L"EndPosElement", kPositionModelTypes),
         DoubleParam(L"A1BB06A8-96B5-4ABA-97B2-4CCB41BBBB86", L"EndPosX", 0.0, KVUnits::Millimeter),
         DoubleParam(L"0F55997E-204F-47C2-88A1-9103B85747AF", L"EndPosY", 0.0, KVUnits::Millimeter),
         DoubleParam(L"1B86826F-A4D9-408C-8E4F-0EDD76FD94DB", L"EndPosZ", 0.0, KVUnits::Millimeter),
         BoolParam(L"C445DFF8-E826-4457-A816-8B0F6767F910", L"InheritedEndPosX", true),
         BoolParam(L"4C449488-574D-49CE-88A3-8A2CAFB928EC", L"InheritedEndPosY", true),
         BoolParam(L"DDE1F2AC-A8B2-4EE1-B81C-4806D9CDB8CC", L"InheritedEndPosZ", true),
         EnumParam(L"D044E458-5D76-4154-8604-71034FB1C904", L"EndMovementSequence", 0, &Enums::GetMovementSequenceTypeDescriptors),
         DoubleParam(L"4C452507-B165-4E3B-AC91-DE1E7A24C498", L"EndPosSize", 10.0).FromSource(),
         IntParam(L"0F48EF73-A771-4238-8195-774520D3D1A8", L"EndPosColor", 0xFF6699).FromSource(),
         EnumParam(L"F8ABFD96-609C-4041-9E0F-8D2A90E09B71", L"EndPosSymbol", kSquare, &Enums::GetPointSymbolDescriptors).FromSource()});
}
}  // namespace

uint32_t AuxiliaryApproachRetractParametersAccessor::GetVersion() { return 4; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryApproachRetractParametersAccessor, AuxiliaryApproachRetractSpec)

}  // namespace Kavri::Cam::MW

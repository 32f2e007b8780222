#include "engine/parameters/milling/AuxiliaryApproachRetractParametersAccessor.h"

#include "engine/parameters/milling/MillingEnums.h"

namespace Kavri::Cam::MW::Milling {
namespace {
// Model elements a position may come from; 313 is the safety zone.
const std::vector<int> kPositionModelTypes{107, 23, 313};

// Each list is built anew for its parameter; "None" is 10, and only the exit
// offers "as entry".
LocalEnumList FirstEntryTypes() {
    return {L"EntryExitType",
            {{1, L"Auto"}, {2, L"WorkPlane"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}, {10, L"None"}}};
}
LocalEnumList LastExitTypes() {
    LocalEnumList list = FirstEntryTypes();
    list.values.insert(list.values.begin(), {0, L"AsEntry"});
    return list;
}

constexpr int kAuto = 1;
constexpr int kXYZ = 0;
constexpr int kSquare = 1;

GroupSpec AuxiliaryApproachRetractSpec() {
    return GroupSpec(L"AuxiliaryApproachRetract", L"DB32042F-7EB9-40CC-878C-8076D659B9F5",
        {EnumParam(L"4E8DF2CB-16C3-4421-9CB9-54C3A7EA4603", L"FirstEntry", kAuto, FirstEntryTypes()),
         BoolParam(L"8C8A7AE9-EDD2-4977-8D38-D72277777357", L"StartPosUse", false),
         ModelRefParam(L"18C660F6-DD63-4287-BFE1-C14498CDC0DC", L"StartPosElement", kPositionModelTypes),
         DoubleParam(L"3EC3DD4A-2789-46CE-945B-A12E8FD47774", L"StartPosX", 0.0, KVUnits::Millimeter),
         DoubleParam(L"A983FFBF-B3B2-485D-A63D-12E4C22D2703", L"StartPosY", 0.0, KVUnits::Millimeter),
         DoubleParam(L"6D79D317-18D5-4110-91D1-78B3F9BF7B3C", L"StartPosZ", 0.0, KVUnits::Millimeter).FromSource(),
         BoolParam(L"2730BE30-4A8B-4491-8663-FE9441B368BD", L"InheritedStartPosZ", true),
         EnumParam(L"54314690-1B3A-428B-828F-BEA9CCB1A421", L"StartMovementSequence", kXYZ,
                   &Enums::GetMovementSequenceTypeDescriptors),
         DoubleParam(L"54871791-25CE-41F3-816E-08945C2142A3", L"StartPosSize", 10.0).FromSource(),
         IntParam(L"FE81F018-6251-4107-87FE-96F4EC016102", L"StartPosColor", 0xFFFF00).FromSource(),
         EnumParam(L"D3DC87BE-DBF8-40EB-B4A0-FE4157A4E4C6", L"StartPosSymbol", kSquare, &Enums::GetPointSymbolDescriptors),
         EnumParam(L"C5D5E3E5-FE8D-4EFC-9CA2-EFBA2AC649BA", L"LastExit", kAsEntry, LastExitTypes()),
         BoolParam(L"611EEF5D-19C2-49F7-922C-C4A762E197A9", L"EndPosUse", false),
         ModelRefParam(L"462FED4A-2765-4AE5-8BEF-CA9D2F3B004E", L"EndPosElement", kPositionModelTypes),
         DoubleParam(L"61570938-2D99-4253-8BFD-757F87781FA1", L"EndPosX", 0.0, KVUnits::Millimeter),
         DoubleParam(L"CDFE8D13-571A-482B-AF1C-7730B20F7661", L"EndPosY", 0.0, KVUnits::Millimeter),
         DoubleParam(L"4A641326-2BED-4E45-918B-95DB17EB1347", L"EndPosZ", 0.0, KVUnits::Millimeter).FromSource(),
         BoolParam(L"46BF4528-266E-4A38-AE31-DE8D65526AD9", L"InheritedEndPosZ", true),
         EnumParam(L"61044051-0551-4763-9312-5E505642CF03", L"EndMovementSequence", kXYZ,
                   &Enums::GetMovementSequenceTypeDescriptors),
         DoubleParam(L"5A802CC0-4DBB-4945-8600-80B069E6445B", L"EndPosSize", 10.0).FromSource(),
         IntParam(L"B29852AE-2D86-4777-8200-172CFF15A625", L"EndPosColor", 0xFF6699).FromSource(),
         EnumParam(L"245103B0-6048-4250-96F0-250D500D6DEA", L"EndPosSymbol", kSquare, &Enums::GetPointSymbolDescriptors)})
        .KeyPrefix(L"KavriCAM:MW.Milling.Parameters.");
}
}  // namespace

uint32_t AuxiliaryApproachRetractParametersAccessor::GetVersion() { return 5; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryApproachRetractParametersAccessor, AuxiliaryApproachRetractSpec)

}  // namespace Kavri::Cam::MW::Milling

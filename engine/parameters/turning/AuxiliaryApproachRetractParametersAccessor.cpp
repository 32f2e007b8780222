#include "engine/parameters/turning/AuxiliaryApproachRetractParametersAccessor.h"

#include "engine/parameters/milling/MillingEnums.h"

namespace Kavri::Cam::MW::Turning {
namespace {
// Model elements a position may come from; 313 is the safety zone.
const std::vector<int> kPositionModelTypes{107, 23, 313};

// Each list is built anew for its parameter; only the exit offers "as entry".
LocalEnumList FirstEntryTypes() {
    return {L"EntryExitType", {{2, L"WorkPlane"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}}};
}
LocalEnumList LastExitTypes() {
    LocalEnumList list = FirstEntryTypes();
    list.values.insert(list.values.begin(), {0, L"AsEntry"});
    return list;
}

constexpr int kWorkPlane = 2;
constexpr int kX_Z = 0;
constexpr int kSquare = 1;

GroupSpec AuxiliaryApproachRetractSpec() {
    return GroupSpec(L"AuxiliaryApproachRetract", L"2895A83E-40E2-40CE-BC2F-418D25456361",
        {EnumParam(L"10D67F23-AAD8-4711-9BE0-CF61972F5EC4", L"FirstEntry", kWorkPlane, FirstEntryTypes()),
         BoolParam(L"126FEAD6-CDEB-48D7-8857-8D755790A34F", L"StartPosUse", false),
         ModelRefParam(L"945EBB60-7289-4072-851C-32BE2D85D5A7", L"StartPosElement", kPositionModelTypes),
         DoubleParam(L"38A5E2DA-5599-408A-9B30-67EAC632740B", L"StartPosX", 0.0, KVUnits::Millimeter).FromSource(),
         DoubleParam(L"287B6656-1D47-4254-9ACA-2C131C96A054", L"StartPosZ", 0.0, KVUnits::Millimeter).FromSource(),
         BoolParam(L"CE4F138D-42A3-4FD0-911E-A3C50CE08CB7", L"InheritedStartPosX", true),
         BoolParam(L"D5BDDA1E-7DA4-450D-A0CD-E3B5ABBF2C2F", L"InheritedStartPosZ", true),
         EnumParam(L"68CB722A-2D73-480B-AC22-2826C4017E6E", L"StartMovementSequence", kX_Z,
                   &Enums::GetMovementSequenceTypeDescriptors),
         DoubleParam(L"36AC48EE-388F-457A-B4A1-91597E122B6C", L"StartPosSize", 10.0).FromSource(),
         IntParam(L"3BE8B126-63C8-44D8-8E1A-4A4EB8DC3C37", L"StartPosColor", 0xFFFF00).FromSource(),
         EnumParam(L"D8297314-7485-48D9-855C-DD8C864B1B71", L"StartPosSymbol", kSquare,
                   &MW::Enums::GetPointSymbolDescriptors).FromSource(),
         EnumParam(L"1346C21F-E662-404A-BC59-C095934784CD", L"LastExit", kAsEntry, LastExitTypes()),
         BoolParam(L"9DA6B76A-76BA-4275-AC1B-473012716436", L"EndPosUse", false),
         ModelRefParam(L"7B6671AD-E9E4-490C-AFB0-DE037C4283CC", L"EndPosElement", kPositionModelTypes),
         // Unlike the other three positions, not marked as taken from the model.
         DoubleParam(L"580FF911-4E59-4D7E-9ACF-636CECAAF5C8", L"EndPosX", 0.0, KVUnits::Millimeter),
         DoubleParam(L"82C47DAC-23BA-4D59-AC17-DB2882E0E010", L"EndPosZ", 0.0, KVUnits::Millimeter).FromSource(),
         BoolParam(L"80BF0ECE-B738-4AEA-B8CA-3303ACC4854E", L"InheritedEndPosX", true),
         BoolParam(L"F1913F23-BADB-4961-8664-FEAA151F32A2", L"InheritedEndPosZ", true),
         EnumParam(L"1BF0ACC6-81C3-43E4-8FD0-640E9771C3C5", L"EndMovementSequence", kX_Z,
                   &Enums::GetMovementSequenceTypeDescriptors),
         DoubleParam(L"4A381DCF-87E6-4436-9A05-890029970E08", L"EndPosSize", 10.0).FromSource(),
         IntParam(L"5FD155C5-7E0E-46E5-A479-20F2A6DD0A24", L"EndPosColor", 0xFF6699).FromSource(),
         EnumParam(L"B9CB4926-5BFA-434A-8C6E-165BF674B78D", L"EndPosSymbol", kSquare,
                   &MW::Enums::GetPointSymbolDescriptors).FromSource()})
        .KeyPrefix(L"KavriCAM:MW.Turning.Parameters.");
}
}  // namespace

uint32_t AuxiliaryApproachRetractParametersAccessor::GetVersion() { return 2; }

KAVRI_DEFINE_PARAMETER_GROUP(AuxiliaryApproachRetractParametersAccessor, AuxiliaryApproachRetractSpec)

}  // namespace Kavri::Cam::MW::Turning

#include "AuxiliaryValueLists.h"
#include "TypeTableCheck.h"

#include "engine/parameters/shared/AuxiliaryApproachRetractParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

const ValueList kFirstEntry{{3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}};
const ValueList kLastExit{{0, L"AsEntry"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}};
const ValueList kSequences{{0, L"XYZ"}, {1, L"XY_Z"}, {2, L"Z_XY"}};
}  // namespace

TEST(AuxiliaryApproachRetractType, MatchesItsTable) {
    ExpectTypeMatches(AuxiliaryApproachRetractParametersAccessor::GetType(),
        {L"1F174A78-F42B-45D6-B7DE-FA1999392FC4", 4, L"KavriCAM:MW.Parameters.AuxiliaryApproachRetract.",
         L"KavriCAM:MW.Parameters.AuxiliaryApproachRetract",
         {{.name = L"FirstEntry", .kind = kEnum, .id = L"AA4A82DD-E695-4D0C-B664-E0AF9C698647", .number = 3,
           .enumName = L"EntryExitType", .enumValues = kFirstEntry},
          {.name = L"StartPosUse", .kind = kBool, .id = L"D06F385B-DC3E-47E0-BFDB-6A2ABD257F39", .number = 0},
          {.name = L"StartPosElement", .kind = kModelRef, .id = L"52CE0D66-CF9F-4D23-AE93-058058437600",
           .modelTypes = {107, 23, 313}},
          {.name = L"StartPosX", .kind = kDouble, .id = L"92615506-EE02-4D3F-9F80-B972EAB24CD4", .unit = L"mm"},
          {.name = L"StartPosY", .kind = kDouble, .id = L"1CEC73A9-68CC-40A9-963E-A833D4077B6F", .unit = L"mm"},
          {.name = L"StartPosZ", .kind = kDouble, .id = L"FE516348-9E1C-452E-8945-FC26A4E515B1", .unit = L"mm"},
          {.name = L"InheritedStartPosX", .kind = kBool, .id = L"63FF67AB-EF0F-4685-8B44-BEC162974BD5", .number = 1},
          {.name = L"InheritedStartPosY", .kind = kBool, .id = L"44D71FBC-247C-4A5C-AB9D-F00A99C264AE", .number = 1},
          {.name = L"InheritedStartPosZ", .kind = kBool, .id = L"1AAF0A7E-F4C6-4E1D-A5B2-970D788FB60F", .number = 1},
          {.name = L"StartMovementSequence", .kind = kEnum, .id = L"43FE3EA3-9848-4F7C-BA05-9794C9A1231F", .number = 0,
           .enumName = L"MovementSequenceType", .enumValues = kSequences},
          {.name = L"StartPosSize", .kind = kDouble, .id = L"EDD5BB6F-E8B6-4FBF-8B54-B3E2D2531A04", .number = 10.0,
           .fromSource = true},
          {.name = L"StartPosColor", .kind = kInt, .id = L"4D5F059F-1C49-4FEC-A0D6-78AA2F98AA7C", .number = 16776960,
           .fromSource = true},
          {.name = L"StartPosSymbol", .kind = kEnum, .id = L"6D7C8AC6-3026-4D9D-9474-EE634E00D32E", .number = 1,
           .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols},
          {.name = L"LastExit", .kind = kEnum, .id = L"16C96C30-9715-4FB7-AA88-4B862F0B3893", .number = 0,
           .enumName = L"EntryExitType", .enumValues = kLastExit},
          {.name = L"EndPosUse", .kind = kBool, .id = L"476555D6-E9CA-4C1F-91BF-76475544F674", .number = 0},
          {.name = L"EndPosElement", .kind = kModelRef, .id = L"08051E27-C81E-438D-A5C8-5A3BF0AC6E00",
           .modelTypes = {107, 23, 313}},
          {.name = L"EndPosX", .kind = kDouble, .id = L"A1BB06A8-96B5-4ABA-97B2-4CCB41BBBB86", .unit = L"mm"},
          {.name = L"EndPosY", .kind = kDouble, .id = L"0F55997E-204F-47C2-88A1-9103B85747AF", .unit = L"mm"},
          {.name = L"EndPosZ", .kind = kDouble, .id = L"1B86826F-A4D9-408C-8E4F-0EDD76FD94DB", .unit = L"mm"},
          {.name = L"InheritedEndPosX", .kind = kBool, .id = L"C445DFF8-E826-4457-A816-8B0F6767F910", .number = 1},
          {.name = L"InheritedEndPosY", .kind = kBool, .id = L"4C449488-574D-49CE-88A3-8A2CAFB928EC", .number = 1},
          {.name = L"InheritedEndPosZ", .kind = kBool, .id = L"DDE1F2AC-A8B2-4EE1-B81C-4806D9CDB8CC", .number = 1},
          {.name = L"EndMovementSequence", .kind = kEnum, .id = L"D044E458-5D76-4154-8604-71034FB1C904", .number = 0,
           .enumName = L"MovementSequenceType", .enumValues = kSequences},
          {.name = L"EndPosSize", .kind = kDouble, .id = L"4C452507-B165-4E3B-AC91-DE1E7A24C498", .number = 10.0,
           .fromSource = true},
          {.name = L"EndPosColor", .kind = kInt, .id = L"0F48EF73-A771-4238-8195-774520D3D1A8", .number = 16737945,
           .fromSource = true},
          {.name = L"EndPosSymbol", .kind = kEnum, .id = L"F8ABFD96-609C-4041-9E0F-8D2A90E09B71", .number = 1,
           .fromSource = true, .enumName = L"PointSymbol", .enumValues = kPointSymbols}}});
    EXPECT_EQ(AuxiliaryApproachRetractParametersAccessor::GetVersion(), 4u);
}

TEST(AuxiliaryApproachRetractType, AccessorReadsAndWritesTheSet) {
    Parameters set(AuxiliaryApproachRetractParametersAccessor::GetType());
    AuxiliaryApproachRetractParametersAccessor ar(&set);
    EXPECT_EQ(ar.m_parameters, &set);
    EXPECT_EQ(ar.FirstEntry.GetValue(), 3);
    EXPECT_EQ(ar.LastExit.GetValue(), 0);
    EXPECT_TRUE(ar.InheritedEndPosZ.GetValue());
    EXPECT_EQ(ar.EndPosColor.GetValue(), 0xFF6699);
    EXPECT_TRUE(ar.StartPosElement.GetValue().IsEmpty());
    EXPECT_DOUBLE_EQ(ar.StartPosZ.GetValueAs(KVUnits::Millimeter), 0.0);

    const ModelReference zone{UniqueIdentifier::FromString(L"0000ABCD-0000-0000-0000-000000000001"), 0, -1};
    ar.LastExit.SetValue(4);
    ar.EndPosUse.SetValue(true);
    ar.EndPosElement.SetValue(zone);
    ar.EndPosZ.SetValueAs(75.0, KVUnits::Millimeter);
    ar.InheritedEndPosZ.SetValue(false);
    ar.EndMovementSequence.SetValue(2);

    AuxiliaryApproachRetractParametersAccessor again(&set);
    EXPECT_EQ(again.LastExit.GetValue(), 4);
    EXPECT_TRUE(again.EndPosUse.GetValue());
    EXPECT_EQ(again.EndPosElement.GetValue(), zone);
    EXPECT_DOUBLE_EQ(again.EndPosZ.GetValueAs(KVUnits::Millimeter), 75.0);
    EXPECT_FALSE(again.InheritedEndPosZ.GetValue());
    EXPECT_EQ(again.EndMovementSequence.GetValue(), 2);
    // The start side is untouched.
    EXPECT_EQ(again.FirstEntry.GetValue(), 3);
    EXPECT_FALSE(again.StartPosUse.GetValue());
    EXPECT_TRUE(again.StartPosElement.GetValue().IsEmpty());
    EXPECT_TRUE(again.InheritedStartPosZ.GetValue());
}

}  // namespace KAVRI_UNIT_ID

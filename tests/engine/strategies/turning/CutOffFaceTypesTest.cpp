// The cut-off and face parameter types: tables, versions, the defaults a new
// set reads, and the identity of parameters that share identifiers.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/ParameterIdentity.h"
#include "engine/parameters/turning/CutOffParametersAccessor.h"
#include "engine/parameters/turning/FaceParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
const ValueList kSources{{0, L"Part"}, {2, L"UserDefined"}};

ExpectedParam Compound(const wchar_t* name, const wchar_t* id) {
    return {.name = name, .kind = kGroup, .id = id, .nestedType = &CompoundModelRefParametersAccessor::GetType};
}
ExpectedParam Group(const wchar_t* name, const wchar_t* id, ParametersTypeGetter type) {
    return {.name = name, .kind = kGroup, .id = id, .nestedType = type, .hasHint = false};
}
}  // namespace

TEST(CutOffTypes, GroupsMatchTheirTables) {
    ExpectTypeMatches(CutOffGeometryParametersAccessor::GetType(),
        {L"F45F080A-ED50-4B96-91B4-05F9AE5779B4", 30, L"KavriCAM:MW.Turning.CutOffGeometry.",
         L"KavriCAM:MW.Turning.CutOffGeometry",
         {{.name = L"SourceGeometry", .kind = kEnum, .id = L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", .number = 0, .enumName = L"SourceGeometry", .enumValues = kSources},
          {.name = L"Element", .kind = kModelRef, .id = L"8A974770-5E68-46C5-B1AB-E76A468F0AA2"},
          {.name = L"ExcludedGeometries", .kind = ParamKind::String, .id = L"BCCDAD89-3E4A-409F-8232-352C23164CBC"},
          Compound(L"Axis", L"D3659C9A-81F7-499F-A600-16CE3B4162E0"),
          Compound(L"OuterDiameter", L"0E158375-3CF5-4D13-8D81-014356BE4B8D"),
          Compound(L"InsideDiameter", L"6BCD8E4C-8E65-4446-84E1-BE1FC10516EB"),
          {.name = L"AxialOffset", .kind = kDouble, .id = L"3F722006-C80B-4D53-B19E-B7776768EBC4", .number = 0, .unit = L"mm"},
          {.name = L"UseStock", .kind = kBool, .id = L"873E3B4D-FE2D-4F97-ADF0-FF8D31051E2A", .number = 1},
          {.name = L"LimitsOffset", .kind = kDouble, .id = L"93633182-D7A3-4CA6-98C0-D3D8E3CF7B3A", .number = 0, .unit = L"mm"},
          {.name = L"UseHolderClearance", .kind = kBool, .id = L"E86E34EA-C708-4285-8A71-F33616A16058", .number = 1},
          {.name = L"HolderClearance", .kind = kDouble, .id = L"88DDCF9F-38F7-48E6-B303-A5028C9B8BA3", .number = 0, .unit = L"mm"}}});
    ExpectTypeMatches(CutOffStrategyParametersAccessor::GetType(),
        {L"42974D30-D6F9-4248-A508-F9C576B7A777", 11, L"KavriCAM:MW.Turning.CutOffStrategy.",
         L"KavriCAM:MW.Turning.CutOffStrategy",
         {{.name = L"MultipleCuts", .kind = kBool, .id = L"B38672B6-7C48-441E-B752-407F58ACE73C", .number = 0},
          {.name = L"StepPlunge", .kind = kDouble, .id = L"F2284D36-3711-4BB8-B40D-D886DEEBDAD3", .number = 1, .unit = L"mm"},
          {.name = L"Retract", .kind = kDouble, .id = L"6500B9CF-807F-4ED3-BC8E-ADCEA7D4F018", .number = 1, .unit = L"mm"},
          {.name = L"CutTolerance", .kind = kDouble, .id = L"1A4C557B-C762-4BE8-8488-3247893366EC", .number = 0.1},
          Group(L"TurningParams", L"642EDF35-9C1F-42D1-AE5D-5599B7B6E713", &TurningStrategyBaseParametersAccessor::GetType)}});
    ExpectTypeMatches(CutOffParametersAccessor::GetType(),
        {L"EC75516C-F05A-41B0-96A8-B169877CD800", 87, L"KavriCAM:MW.Turning.CutOff.", L"KavriCAM:MW.Turning.CutOff",
         {Group(L"Geometry", L"AEE2A846-C933-4E8D-A4DA-FD2627B1DEFD", &CutOffGeometryParametersAccessor::GetType),
          Group(L"Strategy", L"4980141D-DA3A-47E4-8F66-CFB5B1C5E569", &CutOffStrategyParametersAccessor::GetType),
          Group(L"MachiningRegimes", L"021B0A86-B44C-444C-AC56-0086F533907A", &TurningMachiningFitsParametersAccessor::GetType),
          Group(L"AuxiliaryTransformations", L"F7748C0E-FCEE-4648-8CEC-0E72108BAEB7",
                &AuxiliaryTransformationsParametersAccessor::GetType)}});
    EXPECT_EQ(CutOffGeometryParametersAccessor::GetVersion(), 30u);
    EXPECT_EQ(CutOffStrategyParametersAccessor::GetVersion(), 11u);
    EXPECT_EQ(CutOffParametersAccessor::GetVersion(), 87u);
}

TEST(FaceTypes, GroupsMatchTheirTables) {
    ExpectTypeMatches(FaceGeometryParametersAccessor::GetType(),
        {L"8663197C-7E31-4AE6-ADCE-CB286D39D2C1", 30, L"KavriCAM:MW.Turning.FaceGeometry.",
         L"KavriCAM:MW.Turning.FaceGeometry",
         {{.name = L"SourceGeometry", .kind = kEnum, .id = L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", .number = 0, .enumName = L"SourceGeometry", .enumValues = kSources},
          {.name = L"Element", .kind = kModelRef, .id = L"8A974770-5E68-46C5-B1AB-E76A468F0AA2"},
          {.name = L"MaterialSide", .kind = kEnum, .id = L"8095765E-D3E0-4885-BEE4-5B7677F85305", .number = 0, .enumName = L"MaterialSideType", .enumValues = {{0, L"Auto"}, {1, L"Right"}, {2, L"Left"}}},
          Compound(L"Axis", L"D3659C9A-81F7-499F-A600-16CE3B4162E0"),
          Compound(L"OuterDiameter", L"0E158375-3CF5-4D13-8D81-014356BE4B8D"),
          Compound(L"InsideDiameter", L"6BCD8E4C-8E65-4446-84E1-BE1FC10516EB"),
          {.name = L"AxialOffset", .kind = kDouble, .id = L"45809B01-71E7-46A8-BE2E-99EF763E32EA", .number = 0, .unit = L"mm"},
          {.name = L"UseStock", .kind = kBool, .id = L"873E3B4D-FE2D-4F97-ADF0-FF8D31051E2A", .number = 1},
          {.name = L"LimitsOffset", .kind = kDouble, .id = L"93633182-D7A3-4CA6-98C0-D3D8E3CF7B3A", .number = 0, .unit = L"mm"},
          {.name = L"UseHolderClearance", .kind = kBool, .id = L"E86E34EA-C708-4285-8A71-F33616A16058", .number = 1},
          {.name = L"HolderClearance", .kind = kDouble, .id = L"88DDCF9F-38F7-48E6-B303-A5028C9B8BA3", .number = 0, .unit = L"mm"},
          {.name = L"ExcludedGeometries", .kind = ParamKind::String, .id = L"BCCDAD89-3E4A-409F-8232-352C23164CBC"}}});
    ExpectTypeMatches(FaceStrategyParametersAccessor::GetType(),
        {L"B03961B2-5A58-4E64-8BF1-82593B406B46", 15, L"KavriCAM:MW.Turning.FaceStrategy.",
         L"KavriCAM:MW.Turning.FaceStrategy",
         {{.name = L"Reverse", .kind = kEnum, .id = L"BD32C6E3-7F31-479B-AFFE-E08CED9F3E5B", .number = 0, .enumName = L"CuttingDirection", .enumValues = {{0, L"ToAxis"}, {1, L"FromAxis"}}},
          {.name = L"AxialOffset", .kind = kDouble, .id = L"3D005E98-0127-4505-AAD2-368DE7BB5FC3", .number = 0, .unit = L"mm"},
          {.name = L"TotalDepth", .kind = kDouble, .id = L"7543AA69-6115-4E40-AF13-052DDC01D561", .number = 0, .unit = L"mm"},
          {.name = L"MultiPassesNumber", .kind = kInt, .id = L"DE2F0D54-384A-4D06-B7F1-C60BB617AE32", .number = 1},
          {.name = L"StepBetweenPasses", .kind = kDouble, .id = L"A403B206-5C39-40D3-A57C-32DD3F1B8B99", .number = 1, .unit = L"mm"},
          {.name = L"CutTolerance", .kind = kDouble, .id = L"F1B51A6D-76F4-4C8C-91E9-0BC5EFC4388C", .number = 0.1},
          Group(L"TurningParams", L"36BFBF33-EA70-4ED2-B60C-C6EE62149E0F", &TurningStrategyBaseParametersAccessor::GetType)}});
    ExpectTypeMatches(FaceParametersAccessor::GetType(),
        {L"701C618B-F84D-4CF0-8B52-85DD8893D3B2", 88, L"KavriCAM:MW.Turning.Face.", L"KavriCAM:MW.Turning.Face",
         {Group(L"Geometry", L"AD69A815-08EA-47CB-8A3E-394AB29DAB60", &FaceGeometryParametersAccessor::GetType),
          Group(L"Strategy", L"D3107E7C-B7FA-4FB0-9136-D035D7050725", &FaceStrategyParametersAccessor::GetType),
          Group(L"MachiningRegimes", L"0BE70D5A-3CCC-47E6-AE4E-B85B705BED48", &TurningMachiningFitsParametersAccessor::GetType),
          Group(L"AuxiliaryTransformations", L"A6DCB93A-4265-4455-86FC-D1B52F73FFEE",
                &AuxiliaryTransformationsParametersAccessor::GetType)}});
    EXPECT_EQ(FaceParametersAccessor::GetVersion(), 88u);
    ExpectValueListDomains(FaceGeometryParametersAccessor::GetType(),
                           {{L"SourceGeometry", L"KavriCAM:MW.Enums"}, {L"MaterialSideType", L"KavriCAM:MW.Turning"}});
}

// A new set reads the overridden defaults of its nested groups; the nested
// types themselves keep theirs.
TEST(CutOffTypes, NewSetReadsTheOverriddenNestedDefaults) {
    Parameters set(CutOffParametersAccessor::GetType());
    CutOffParametersAccessor root(&set);
    auto& geometry = *root.Geometry.Get();
    for (auto* compound : {&geometry.Axis, &geometry.OuterDiameter, &geometry.InsideDiameter}) {
        EXPECT_DOUBLE_EQ((*compound)->Numeric.GetValue().GetValueAs(KVUnits::Millimeter), 0.0);
        EXPECT_TRUE((*compound)->Numeric.GetValue().IsFromSource());
    }
    EXPECT_TRUE(root.Strategy->TurningParams->TiltAngle.GetValue().IsFromSource());
    EXPECT_EQ(root.AuxiliaryTransformations->EntryAndExit->UseRampOnExit.GetValue(), 1);
    EXPECT_FALSE(root.Strategy->CutTolerance.GetValue().HasUnit());

    Parameters plain(AuxiliaryTransformationsParametersAccessor::GetType());
    EXPECT_EQ(AuxiliaryTransformationsParametersAccessor(&plain).EntryAndExit->UseRampOnExit.GetValue(), 0);
    Parameters face(FaceParametersAccessor::GetType());
    EXPECT_EQ(FaceParametersAccessor(&face).AuxiliaryTransformations->EntryAndExit->UseRampOnExit.GetValue(), 0);
    EXPECT_TRUE(FaceParametersAccessor(&face).Geometry->OuterDiameter->Numeric.GetValue().IsFromSource());
}

TEST(FaceTypes, LikeNamedParametersStayApart) {
    Parameters set(FaceParametersAccessor::GetType());
    FaceParametersAccessor root(&set);
    auto& geometry = *root.Geometry.Get();
    auto& base = *root.Strategy->TurningParams.Get();
    EXPECT_FALSE(IsSameParameter(geometry.AxialOffset, root.Strategy->AxialOffset));
    EXPECT_FALSE(IsSameParameter(geometry.UseHolderClearance, base.UseHolderClearance));
    geometry.UseHolderClearance.SetValue(false);
    EXPECT_TRUE(base.UseHolderClearance.GetValue());
    FaceParametersAccessor again(&set);
    EXPECT_TRUE(IsSameParameter(again.Geometry->HolderClearance, geometry.HolderClearance));
}

}  // namespace KAVRI_UNIT_ID

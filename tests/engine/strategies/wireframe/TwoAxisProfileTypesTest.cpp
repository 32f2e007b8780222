// The two-axis profile parameter types against their tables: identifiers,
// versions, member order, defaults, value lists and the taken-over groups.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/strategies/wireframe/TwoAxisProfileParametersAccessor.h"
#include "kavri/host/Parameters.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
constexpr const wchar_t* kMm = L"mm";
}  // namespace

TEST(TwoAxisProfileTypes, TopLevelAndAuxiliaryGroupsNestTheirTypes) {
    ExpectTypeMatches(TwoAxisProfileParametersAccessor::GetType(),
        {L"83EDFD97-161F-4A88-B929-550DDD2C34D1", 382, L"KavriCAM:MW.Wireframe.TwoAxisProfile.",
         L"KavriCAM:MW.Wireframe.TwoAxisProfile",
         {{.name = L"Geometry", .kind = kGroup, .id = L"27A9C38B-DA36-4CAE-9994-7CAF016386D1", .nestedType = &TwoAxisProfileGeometryParametersAccessor::GetType, .hasHint = false},
          {.name = L"Strategy", .kind = kGroup, .id = L"F6C58E8E-8F53-4E1C-B205-2881D42149E8", .nestedType = &TwoAxisProfileStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"MachiningRegimes", .kind = kGroup, .id = L"E84A6768-49D0-4D3A-BE75-01FC0F15C3AF", .nestedType = &Milling::MillingMachiningFitsParametersAccessor::GetType, .hasHint = false},
          {.name = L"AuxiliaryTransformations", .kind = kGroup, .id = L"6BE739AF-46B3-4B99-8B51-C4DCA37130BB", .nestedType = &TwoAxisAuxiliaryTransformationsParametersAccessor::GetType, .hasHint = false}}});

    using namespace Milling;
    ExpectTypeMatches(TwoAxisAuxiliaryTransformationsParametersAccessor::GetType(),
        {L"E491B29C-C907-4D44-BD0E-D8A9A6969DA4", 281, L"KavriCAM:MW.Wireframe.TwoAxisAuxiliaryTransformations.",
         L"KavriCAM:MW.Wireframe.TwoAxisAuxiliaryTransformations",
         {{.name = L"EntryAndExit", .kind = kGroup, .id = L"0E03268B-6B1C-4D89-B537-1C35B3524E7C", .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"LeadInOut", .kind = kGroup, .id = L"CDA05E1C-68C9-4468-A844-128BEDE8DA77", .nestedType = &LeadInOutExParametersAccessor::GetType, .hasHint = false},
          {.name = L"LinksParameters", .kind = kGroup, .id = L"E2F1D6B5-65FE-46D8-A5A3-F75C1C2B454A", .nestedType = &LinksParametersBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"TransitionTypes", .kind = kGroup, .id = L"A38448B8-974E-47CC-9E44-6E05F723CFBD", .nestedType = &TransitionTypesParametersAccessor::GetType, .hasHint = false},
          {.name = L"ExtLeadInOut", .kind = kGroup, .id = L"C682431D-C76D-4A54-8D3C-3B9419E6FFB9", .nestedType = &AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"MovementLevel", .kind = kGroup, .id = L"6DA89D4E-2811-40C2-8F94-340EAFFFC3C4", .nestedType = &AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false},
          {.name = L"Transition", .kind = kGroup, .id = L"16FABB48-0D10-4291-BE8F-D1F4B3752DAC", .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false}}});
}

TEST(TwoAxisProfileTypes, GeometryTakesOverGeometryBaseThenMatchesItsTable) {
    const auto type = TwoAxisProfileGeometryParametersAccessor::GetType();
    const auto base = GeometryBaseParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"C1C11F18-D91D-4257-8E0B-F036E7000B58", 41, L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.",
         L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry",
         {{.name = L"SourceGeometry", .kind = kEnum, .id = L"042F02D7-EC1E-4646-BC88-F3777E748103", .number = 0, .enumName = L"SourceGeometry", .enumValues = {{0, L"Part"}, {2, L"UserDefined"}}},
          {.name = L"Elements", .kind = kList, .id = L"23DF9925-0570-4923-B6EA-A2AB30219AC9"},
          {.name = L"AreaElements", .kind = kList, .id = L"7F2B22ED-E4A5-4308-B6A4-3D86F73B36E4", .nestedType = &AreaElementParametersAccessor::GetType},
          {.name = L"CommonBorder", .kind = kEnum, .id = L"63C9B26C-EF0E-4EF1-A330-525D45935C3C", .number = 1, .enumName = L"FaceToolLocation", .enumValues = {{0, L"BeyondLWA"}, {1, L"UponLWA"}, {2, L"InsideLWA"}}},
          {.name = L"CommonBorderOffset", .kind = kDouble, .id = L"D8B8FC8A-E508-49ED-B3D2-0E0A26A027D6", .number = 0, .unit = kMm},
          {.name = L"PathsConnection", .kind = kEnum, .id = L"0E2429C1-ECC0-4B13-BA9F-74D7F0AC0B35", .number = 0, .enumName = L"PathsConnection", .enumValues = {{0, L"MinimizeLinkLength"}, {1, L"CurveStartPoint"}, {2, L"MidpointLongestLine"}, {3, L"UserDefinedStartPoint"}}},
          {.name = L"StartPoints", .kind = kList, .id = L"3D64324D-B6DC-4ED3-9974-4945B4D2AC4A", .modelTypes = {107, 23}},
          {.name = L"SectionLevel", .kind = kGroup, .id = L"CA7C3F15-DA0E-416C-95B9-32276F306DC6", .nestedType = &CompoundModelRefParametersAccessor::GetType},
          {.name = L"PartAllowance", .kind = kEnum, .id = L"92A9496C-BCFA-4A11-86C3-4FF112795890", .number = 0, .fromSource = true, .enumName = L"AllowanceType", .enumValues = {{0, L"Global"}, {1, L"RadialAxial"}}},
          {.name = L"GlobalOffset", .kind = kDouble, .id = L"22B07501-2E5C-4CCC-8FA8-C45F86F3BEE1", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"AxialOffset", .kind = kDouble, .id = L"CE9142F9-1298-4D2F-B8F3-DC3D55411B0B", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"RadialOffset", .kind = kDouble, .id = L"86557063-787A-46EE-8264-9908B24B5827", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"CutSide", .kind = kEnum, .id = L"2606C942-3EC7-4669-9245-D01E1E6AD481", .number = 0, .enumName = L"CutSide", .enumValues = {{0, L"Auto"}, {1, L"Inside"}, {2, L"Outside"}}},
          {.name = L"UseStock", .kind = kBool, .id = L"7C5C93C8-70B0-4AD7-9905-73E0ED9C557D", .number = 0},
          {.name = L"GoingBeyondStock", .kind = kDouble, .id = L"3A9BE648-D1C5-41BE-A44A-3F2DD8432290", .number = 0, .unit = kMm},
          {.name = L"SafeGap", .kind = kDouble, .id = L"0D36646E-69FC-4408-AC0D-8B035AF3A6A3", .number = 0, .unit = kMm},
          {.name = L"UseFixture", .kind = kBool, .id = L"F613511E-A46E-49DD-9657-DE961FBBF124", .number = 1}}});
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"SourceGeometry", L"KavriCAM:MW.Enums"}, {L"FaceToolLocation", L"KavriCAM:MW.Enums"},
                            {L"PathsConnection", L"KavriCAM:MW.Enums"}, {L"AllowanceType", L"KavriCAM:MW.Enums"},
                            {L"CutSide", L"KavriCAM:MW.Enums"}});
}

TEST(TwoAxisProfileTypes, StrategyTakesOverStrategyBaseThenMatchesItsTable) {
    const auto type = TwoAxisProfileStrategyParametersAccessor::GetType();
    const auto base = StrategyBaseParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"D8DA6677-001F-4784-8186-B5C0C997FA5F", 30, L"KavriCAM:MW.Wireframe.TwoAxisProfileStrategy.",
         L"KavriCAM:MW.Wireframe.TwoAxisProfileStrategy",
         {{.name = L"StrategyType", .kind = kEnum, .id = L"71567A49-A1B4-41CA-95C1-815F2B2A35A3", .number = 0, .enumName = L"Strategy", .enumValues = {{0, L"Rough"}, {1, L"Profile"}}},
          {.name = L"PassForm", .kind = kEnum, .id = L"26C0AF83-DDA5-49F1-9799-963A1DAE2593", .number = 1, .enumName = L"PassForm", .enumValues = {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {2, L"Spiral"}, {4, L"Adaptive"}, {5, L"Cycloid"}}},
          {.name = L"MachiningOrder", .kind = kEnum, .id = L"A615F9E6-7440-4641-B4FF-8C395C6056EC", .number = 0, .enumName = L"MachiningOrder", .enumValues = {{0, L"FromCenter"}, {1, L"ToCenter"}}},
          {.name = L"ProfileInitialMachiningPosition", .kind = kEnum, .id = L"18F8CD59-1456-4739-A38A-E5FE11CADFC1", .number = 2, .enumName = L"InitialMachiningPosition", .enumValues = {{2, L"Top"}, {3, L"Bottom"}}},
          {.name = L"OneWayMachiningDirection", .kind = kEnum, .id = L"8D6966D3-8AF2-4B2B-B74A-FEFA07017A94", .number = 0, .enumName = L"OneWayMachiningDirection", .enumValues = {{0, L"Climb"}, {1, L"Conventional"}}},
          {.name = L"Zigzag", .kind = kBool, .id = L"EF4711FF-F4B8-434C-91AC-3D46D6F2B042", .number = 0},
          {.name = L"ClosedPassages", .kind = kBool, .id = L"69BF0E66-93EC-413F-A55E-EBA987D5966D", .number = 0},
          {.name = L"MachiningAngle", .kind = kDouble, .id = L"5F773DB3-FB9D-46A7-B4A8-5344FFA4E352", .number = 0, .unit = L"deg"},
          {.name = L"CycloidRadius", .kind = kDouble, .id = L"F45E9512-3841-4802-AC33-11B6B42773C7", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"CycloidWidth", .kind = kDouble, .id = L"125BA869-B380-49DB-A126-B04144AA8A91", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"CycloidStep", .kind = kDouble, .id = L"4D47C9E4-3621-42A2-AA5D-7B3C49086C10", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"MaxStepoverDistance", .kind = kDouble, .id = L"301AA8AD-BE46-4DDE-AF23-3337DAAB80BB", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"NumOfPasses", .kind = kInt, .id = L"2E8573EF-3954-4923-B257-01EBA037B141", .number = 1},
          {.name = L"ClimbStepover", .kind = kDouble, .id = L"6D365F96-7D49-4146-AFF8-65151D9F8482", .number = 100},
          {.name = L"ConventionalStepover", .kind = kDouble, .id = L"EEFDCA40-50FD-4F53-8CAC-187B1F2D6FEC", .number = 100},
          {.name = L"MachiningPriority", .kind = kEnum, .id = L"AB367FCC-F6AF-4678-A0FF-CC4CA8383E08", .number = 0, .enumName = L"MachiningPriority", .enumValues = {{0, L"Levels"}, {1, L"Regions"}, {2, L"Passes"}}},
          {.name = L"UseAdditionalProfilePass", .kind = kBool, .id = L"116E172A-A518-4641-935F-4EECF0B1F805", .number = 0},
          {.name = L"AdditionalProfilePassStepOver", .kind = kDouble, .id = L"432C6718-560B-49A4-92C8-CB9DE76BF822", .number = 1, .unit = kMm},
          {.name = L"ClosedPassesOverlapLength", .kind = kDouble, .id = L"38538A48-27A0-4DD9-B4EA-9665AA435ED2", .number = 0, .unit = kMm},
          {.name = L"MachiningPassMachiningOrder", .kind = kEnum, .id = L"6916587B-3CD2-4840-B74C-686BB1A35A72", .number = 1, .enumName = L"MachiningPassMachiningOrder", .enumValues = {{0, L"AfterLastDepthStep"}, {1, L"AfterEachDepthStep"}}},
          {.name = L"ToolPointContact", .kind = kEnum, .id = L"832600BB-5453-4D3F-A435-3C4E49BDA57D", .number = 0, .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}}, .hasHint = false}}});
    // The strategy list alone lies in the wireframe domain, as one shared object.
    EXPECT_EQ(type->FindDescriptorByName(L"StrategyType")->GetEnumValues(), GetStrategyDescriptors());
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"Strategy", L"KavriCAM:MW.Wireframe"}, {L"PassForm", L"KavriCAM:MW.Enums"},
                            {L"MachiningOrder", L"KavriCAM:MW.Enums"}, {L"InitialMachiningPosition", L"KavriCAM:MW.Enums"},
                            {L"OneWayMachiningDirection", L"KavriCAM:MW.Enums"}, {L"MachiningPriority", L"KavriCAM:MW.Enums"},
                            {L"MachiningPassMachiningOrder", L"KavriCAM:MW.Enums"}, {L"ToolPointContact", L"KavriCAM:MW.Enums"}});
}

TEST(TwoAxisProfileTypes, VersionsAddTheNestedTypesAndNeedNoType) {
    // GetVersion is pure arithmetic over the nested versions, so each total
    // follows any change of a group it nests.
    EXPECT_EQ(TwoAxisProfileGeometryParametersAccessor::GetVersion(),
              15 + GeometryBaseParametersAccessor::GetVersion() + CompoundModelRefParametersAccessor::GetVersion());
    EXPECT_EQ(TwoAxisProfileStrategyParametersAccessor::GetVersion(), 19 + StrategyBaseParametersAccessor::GetVersion());
    const uint32_t versions[] = {TwoAxisProfileParametersAccessor::GetVersion(), TwoAxisProfileGeometryParametersAccessor::GetVersion(),
                                 TwoAxisProfileStrategyParametersAccessor::GetVersion(),
                                 TwoAxisAuxiliaryTransformationsParametersAccessor::GetVersion()};
    EXPECT_EQ(std::vector<uint32_t>(std::begin(versions), std::end(versions)), (std::vector<uint32_t>{382, 41, 30, 281}));
    EXPECT_EQ(TwoAxisProfileParametersAccessor::GetType(), TwoAxisProfileParametersAccessor::GetType());
}

TEST(TwoAxisProfileTypes, AFreshSetReadsTheDefaults) {
    Parameters set(TwoAxisProfileParametersAccessor::GetType());
    TwoAxisProfileParametersAccessor p(&set);
    auto& s = *p.Strategy.Get();
    auto& g = *p.Geometry.Get();
    EXPECT_EQ(s.StrategyType.GetValue(), 0);
    EXPECT_EQ(s.PassForm.GetValue(), 1);
    EXPECT_EQ(s.ProfileInitialMachiningPosition.GetValue(), 2);
    EXPECT_EQ(s.NumOfPasses.GetValue(), 1);
    EXPECT_DOUBLE_EQ(s.ClimbStepover.GetValue().GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(s.AdditionalProfilePassStepOver.GetValueAs(KVUnits::Millimeter), 1.0);
    EXPECT_EQ(s.MachiningPassMachiningOrder.GetValue(), 1);
    EXPECT_EQ(g.CommonBorder.GetValue(), 1);
    EXPECT_TRUE(g.UseFixture.GetValue());

    // The section level starts at 0 mm taken from the model, in this type only.
    const DoubleValue level = g.SectionLevel.Get()->Numeric.GetValue();
    EXPECT_DOUBLE_EQ(level.GetValueAs(KVUnits::Millimeter.GetUnit()), 0.0);
    EXPECT_TRUE(level.IsFromSource());
    Parameters loose(CompoundModelRefParametersAccessor::GetType());
    const auto* plain = CompoundModelRefParametersAccessor::GetType()->FindDescriptorByName(L"Numeric")->GetDefaultValue();
    EXPECT_EQ(CompoundModelRefParametersAccessor(&loose).Numeric.GetValue().IsFromSource(), plain->AsDouble()->IsFromSource());

    // Values written through one accessor are read back through another.
    s.PassForm.SetValue(5);
    g.SectionLevel.Get()->Numeric.SetValueAs(-4.0, KVUnits::Millimeter);
    TwoAxisProfileParametersAccessor again(&set);
    EXPECT_EQ(again.Strategy->PassForm.GetValue(), 5);
    EXPECT_DOUBLE_EQ(again.Geometry->SectionLevel->Numeric.GetValueAs(KVUnits::Millimeter), -4.0);
}

}  // namespace KAVRI_UNIT_ID

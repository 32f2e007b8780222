// The rough parameter types against their tables: identifiers, versions,
// member order, defaults, value lists and the taken-over groups.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/strategies/trianglebased/RoughParametersAccessor.h"
#include "kavri/host/Parameters.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::TriangleBased;

namespace {
constexpr const wchar_t* kMm = L"mm";
}  // namespace

TEST(RoughTypes, NestingGroupsMatchTheirTables) {
    using namespace Milling;
    ExpectTypeMatches(RoughParametersAccessor::GetType(),
        {L"821EC33A-EE34-4335-AAF0-0CC365F1BC6B", 377, L"KavriCAM:MW.TriangeBased.Rough.Rough.",
         L"KavriCAM:MW.TriangeBased.Rough.Rough",
         {{.name = L"Geometry", .kind = kGroup, .id = L"BCDF7ABC-C8D5-4A42-9CE1-095EC4C1DF49", .nestedType = &RoughGeometryParametersAccessor::GetType, .hasHint = false},
          {.name = L"Strategy", .kind = kGroup, .id = L"3DE9B77B-D31C-45BE-A563-07F19E572317", .nestedType = &RoughStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"MachiningRegimes", .kind = kGroup, .id = L"D1F5B1BF-E6B1-4376-9A94-708E86B8A7BD", .nestedType = &MillingMachiningFitsParametersAccessor::GetType, .hasHint = false},
          {.name = L"AuxiliaryTransformation", .kind = kGroup, .id = L"FB66B2D3-E942-4953-AECE-7BECB9F9D0FA", .nestedType = &RoughAuxiliaryTransformationParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(RoughAuxiliaryTransformationParametersAccessor::GetType(),
        {L"14C15254-105A-4F14-8FDD-587C07CDDDC4", 288, L"KavriCAM:MW.TriangeBased.Rough.RoughAuxiliaryTransformation.",
         L"KavriCAM:MW.TriangeBased.Rough.RoughAuxiliaryTransformation",
         {{.name = L"EntryAndExit", .kind = kGroup, .id = L"DF04520F-B148-468B-8723-2D597D528F86", .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"Links", .kind = kGroup, .id = L"52A96A71-70BF-47D1-87D6-CE787F494BA0", .nestedType = &RoughLinksParametersAccessor::GetType, .hasHint = false},
          {.name = L"LeadInOut", .kind = kGroup, .id = L"8CE6DD60-BD62-4268-A0CB-92D29104CE7D", .nestedType = &LeadInOutExParametersAccessor::GetType, .hasHint = false},
          {.name = L"ExtLeadInOut", .kind = kGroup, .id = L"D1BFA2E1-1352-4FF5-9649-1E64A8F24ED7", .nestedType = &AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"MovementLevel", .kind = kGroup, .id = L"846D50E2-3E03-44CE-92D5-8B03768E3FE1", .nestedType = &AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false},
          {.name = L"Transition", .kind = kGroup, .id = L"5E79766A-12E3-4D55-839B-691BFDC996A4", .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(RoughLinksParametersAccessor::GetType(),
        {L"50D767A1-B5FA-44B4-B4A6-49FAADEEE6FC", 33, L"KavriCAM:MW.TriangeBased.Rough.RoughLinks.",
         L"KavriCAM:MW.TriangeBased.Rough.RoughLinks",
         {{.name = L"LinksParameters", .kind = kGroup, .id = L"B716565B-D4A6-430E-B3EA-B712D2142883", .nestedType = &LinksParametersBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"TransitionTypes", .kind = kGroup, .id = L"8D7D7CD6-EAB7-4990-A776-AE047C5ACAB8", .nestedType = &TransitionTypesParametersAccessor::GetType, .hasHint = false}}});
}

TEST(RoughTypes, GeometryTakesOverGeometryBaseThenMatchesItsTable) {
    const auto type = RoughGeometryParametersAccessor::GetType();
    const auto base = GeometryBaseParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"7664A722-99BD-4838-B12B-D0FADC2925E3", 36, L"KavriCAM:MW.TriangeBased.Rough.RoughGeometry.",
         L"KavriCAM:MW.TriangeBased.Rough.RoughGeometry",
         {{.name = L"SourceGeometry", .kind = kEnum, .id = L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", .number = 0, .enumName = L"SourceGeometry", .enumValues = {{0, L"Part"}, {2, L"UserDefined"}}},
          {.name = L"Elements", .kind = kList, .id = L"8A974770-5E68-46C5-B1AB-E76A468F0AA2"},
          {.name = L"FilterWalls", .kind = kEnum, .id = L"35004283-3C3D-4040-86C4-F529C926A405", .number = 0, .fromSource = true, .enumName = L"TypeWalls", .enumValues = {{0, L"Vertical"}, {1, L"Inclined"}}},
          {.name = L"AreaElements", .kind = kList, .id = L"A17B5647-1B1E-4680-96A3-CEAB53E8365E", .nestedType = &AreaElementParametersAccessor::GetType},
          {.name = L"CommonBorder", .kind = kEnum, .id = L"80B36A71-FBDF-4249-9FAD-4AE6B132F072", .number = 1, .enumName = L"FaceToolLocation", .enumValues = {{0, L"BeyondLWA"}, {1, L"UponLWA"}, {2, L"InsideLWA"}}},
          {.name = L"CommonBorderOffset", .kind = kDouble, .id = L"B08FDC88-1F86-4BB2-84D8-4A126EBF6897", .number = 0, .unit = kMm},
          {.name = L"PointContact", .kind = kEnum, .id = L"C8F60FC3-1D7D-4661-A35A-DE33B5AD8F03", .number = 0, .enumName = L"PointContact", .enumValues = {{0, L"Center"}, {1, L"Diameter"}}},
          {.name = L"DirectionArea", .kind = kEnum, .id = L"825D30F5-991B-40BD-8AAB-6550B56F5DDC", .number = 0, .enumName = L"InitialMachiningPosition", .enumValues = {{0, L"Inside"}, {1, L"Outside"}}},
          {.name = L"UseStock", .kind = kBool, .id = L"D30EAE25-8BE3-4881-863D-1F008581808B", .number = 1},
          {.name = L"StockAllowedExpansion", .kind = kDouble, .id = L"1D4EB4BF-C678-4687-BFB8-5B789A743173", .number = 0, .unit = kMm},
          {.name = L"PartAllowance", .kind = kEnum, .id = L"05652133-3C9C-45FD-9604-555CC71B7B16", .number = 0, .fromSource = true, .enumName = L"AllowanceType", .enumValues = {{0, L"Global"}, {1, L"RadialAxial"}}},
          {.name = L"GlobalOffset", .kind = kDouble, .id = L"8D216D81-F39F-48A0-81CB-1D4A8E5F8EC3", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"AxialOffset", .kind = kDouble, .id = L"2E9122FC-940C-44F6-AF06-E131F6036F2B", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"RadialOffset", .kind = kDouble, .id = L"A3C2C39C-530E-40A7-8080-41F507D4BD1C", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"BoundingElements", .kind = kList, .id = L"94223575-62A9-4649-804C-9D384268D811", .nestedType = &BoundingElementParametersAccessor::GetType},
          {.name = L"SafeGap", .kind = kDouble, .id = L"6AFAE7E8-A744-4853-90C4-BB02085D61D8", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"UseFixture", .kind = kBool, .id = L"9F3ECF83-E7C9-4FDB-B918-E65D17AE9C72", .number = 1}}});
}

TEST(RoughTypes, StrategyTakesOverStrategyBaseThenMatchesItsTable) {
    const auto type = RoughStrategyParametersAccessor::GetType();
    const auto base = StrategyBaseParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"6C42DEA7-1189-4ED0-94DD-2174F2440561", 23, L"KavriCAM:MW.TriangeBased.Rough.RoughStrategy.",
         L"KavriCAM:MW.TriangeBased.Rough.RoughStrategy",
         {{.name = L"Strategies", .kind = kEnum, .id = L"E47A665F-E317-45B2-93EF-D4C444D1F298", .number = 0, .enumName = L"Strategies", .enumValues = {{0, L"Rough"}, {1, L"ConstantZ"}, {2, L"Flatlands"}, {3, L"Complex"}}},
          {.name = L"PassForm", .kind = kEnum, .id = L"51EFB565-1A3F-43D9-BA75-DC43DA38E161", .number = 1, .enumName = L"PassForm", .enumValues = {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {2, L"Spiral"}, {4, L"Adaptive"}, {5, L"Cycloid"}}},
          {.name = L"ReverseCuttingOrder", .kind = kBool, .id = L"AC7573F3-BD6F-434C-BC8E-69D2FE73FD5D", .number = 0},
          {.name = L"InitialMachiningPositionZ", .kind = kEnum, .id = L"85730ABC-021E-4CEE-92B1-E6EDCF9525F5", .number = 2, .enumName = L"InitialMachiningPosition", .enumValues = {{2, L"Top"}, {3, L"Bottom"}}},
          {.name = L"OneWayMachiningDirection", .kind = kEnum, .id = L"9DF08C1D-40FC-4C55-89E1-B83016F8F756", .number = 0, .enumName = L"OneWayMachiningDirection", .enumValues = {{0, L"Climb"}, {1, L"Conventional"}}},
          {.name = L"ZigZag", .kind = kBool, .id = L"3B573448-EC7B-4271-BFF4-A39E29A8E84F", .number = 0},
          {.name = L"ClosedOffset", .kind = kBool, .id = L"C1B204BB-75F4-4D09-9E26-5786F21E7DA5", .number = 0},
          {.name = L"MachiningAngleInYX", .kind = kDouble, .id = L"EFF2A977-4A7F-4A21-82FA-3BF4FFE1A94B", .number = 0, .unit = L"deg"},
          {.name = L"RadiusCycloid", .kind = kDouble, .id = L"11D13447-298C-4636-9E94-FE2655A73F49", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"WidthCycloid", .kind = kDouble, .id = L"02AE1318-C410-471C-A411-D2B47FC56774", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"MaxStepoverCycloid", .kind = kDouble, .id = L"DDB77BCB-2AD7-4513-A251-DA4DDC034723", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"MaxStepover", .kind = kDouble, .id = L"57752D46-95E7-4B76-A3DA-2E3906E2A74C", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"ClimbStepoverPercentage", .kind = kDouble, .id = L"D861D91A-56D5-475C-A3E3-BB0865870257", .number = 100},
          {.name = L"ConventionalStepoverPercentage", .kind = kDouble, .id = L"309E6651-8DCC-47A6-BFF1-9559A5F58C40", .number = 100},
          {.name = L"MachiningPriority", .kind = kEnum, .id = L"103E8D4D-6D24-4203-9B01-6F0E5E0FF785", .number = 0, .enumName = L"MachiningPriority", .enumValues = {{0, L"Levels"}, {1, L"Regions"}}},
          {.name = L"FinalContourPass", .kind = kBool, .id = L"C826F256-F819-4606-A7B6-E41C6C8371A0", .number = 0},
          {.name = L"Spacing", .kind = kDouble, .id = L"055C5C83-29A3-4005-891C-471944E7480C", .number = 1, .unit = kMm},
          {.name = L"ProfilePassOverlapLength", .kind = kDouble, .id = L"224F658C-AF9E-42FE-8E7A-40602D3A5C5F", .number = 0, .unit = kMm},
          {.name = L"MachiningPassMachiningOrder", .kind = kEnum, .id = L"15F53B8F-906C-431A-94CC-9FB2808C458F", .number = 1, .enumName = L"MachiningPassMachiningOrder", .enumValues = {{0, L"AfterLastDepthStep"}, {1, L"AfterEachDepthStep"}}},
          {.name = L"ToolPointContact", .kind = kEnum, .id = L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", .number = 0, .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}}, .hasHint = false}}});
    // The sub-strategy list alone lies in the rough domain, as one shared object.
    EXPECT_EQ(type->FindDescriptorByName(L"Strategies")->GetEnumValues(), GetRoughStrategiesDescriptors());
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"Strategies", L"KavriCAM:MW.TriangeBased.Rough"}, {L"PassForm", L"KavriCAM:MW.Enums"},
                            {L"InitialMachiningPosition", L"KavriCAM:MW.Enums"},
                            {L"OneWayMachiningDirection", L"KavriCAM:MW.Enums"}, {L"MachiningPriority", L"KavriCAM:MW.Enums"},
                            {L"MachiningPassMachiningOrder", L"KavriCAM:MW.Enums"}, {L"ToolPointContact", L"KavriCAM:MW.Enums"}});
}

TEST(RoughTypes, AFreshSetReadsTheDefaultsAndTheLinksPinAutomaticPlane) {
    Parameters set(RoughParametersAccessor::GetType());
    RoughParametersAccessor p(&set);
    auto& s = *p.Strategy.Get();
    auto& g = *p.Geometry.Get();
    EXPECT_EQ(s.Strategies.GetValue(), 0);
    EXPECT_EQ(s.PassForm.GetValue(), 1);
    EXPECT_EQ(s.InitialMachiningPositionZ.GetValue(), 2);
    EXPECT_EQ(s.MachiningPassMachiningOrder.GetValue(), 1);
    EXPECT_DOUBLE_EQ(s.Spacing.GetValueAs(KVUnits::Millimeter), 1.0);
    EXPECT_EQ(g.CommonBorder.GetValue(), 1);
    EXPECT_TRUE(g.UseStock.GetValue());
    EXPECT_TRUE(g.UseFixture.GetValue());
    auto& links = *p.AuxiliaryTransformation->Links->LinksParameters.Get();
    EXPECT_EQ(links.SafeTransitionDefinition.GetValue(), 0);

    // Raising a nested version raises every group that holds it: the totals
    // are sums computed on each call, the same as the built types carry.
    EXPECT_EQ(RoughParametersAccessor::GetType()->GetVersion(), RoughParametersAccessor::GetVersion());
    EXPECT_EQ(RoughParametersAccessor::GetType(), RoughParametersAccessor::GetType());
}

}  // namespace KAVRI_UNIT_ID

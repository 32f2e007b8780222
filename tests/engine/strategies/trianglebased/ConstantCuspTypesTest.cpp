// The constant-cusp parameter types against their tables: identifiers,
// versions, member order, defaults, value lists and the taken-over groups.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/strategies/trianglebased/ConstantCuspParametersAccessor.h"
#include "kavri/host/Parameters.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::TriangleBased;

namespace {
constexpr const wchar_t* kMm = L"mm";
constexpr const wchar_t* kDeg = L"deg";
}  // namespace

TEST(ConstantCuspTypes, NestingGroupsMatchTheirTables) {
    using namespace Milling;
    ExpectTypeMatches(ConstantCuspParametersAccessor::GetType(),
        {L"AFBA7714-F5E3-47F2-8072-23322E2A5C40", 373, L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCusp.",
         L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCusp",
         {{.name = L"Geometry", .kind = kGroup, .id = L"D8F13038-494A-40EE-A624-556ECBD94E9A", .nestedType = &ConstantCuspGeometryParametersAccessor::GetType, .hasHint = false},
          {.name = L"Strategy", .kind = kGroup, .id = L"E2E524E3-8790-4885-8155-454EF83B5992", .nestedType = &ConstantCuspStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"MachiningRegimes", .kind = kGroup, .id = L"127D1B7D-BFB4-408F-B4FD-875BB6927A06", .nestedType = &MillingMachiningFitsParametersAccessor::GetType, .hasHint = false},
          {.name = L"AuxiliaryTransformation", .kind = kGroup, .id = L"1BCB3342-B205-43D2-9E80-6A721CA4EE28", .nestedType = &ConstantCuspAuxiliaryTransformationParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(ConstantCuspAuxiliaryTransformationParametersAccessor::GetType(),
        {L"D9B5D857-A02E-41F7-A396-F6886D6C1167", 277, L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCuspAuxiliaryTransformation.",
         L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCuspAuxiliaryTransformation",
         {{.name = L"EntryAndExit", .kind = kGroup, .id = L"2BA38F2C-CA17-45A8-AD5E-43832021E733", .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"Links", .kind = kGroup, .id = L"C7E990C6-14A3-4BC3-98E7-7C82EA0DFBB4", .nestedType = &LinksParametersAccessor::GetType, .hasHint = false},
          {.name = L"LeadInOut", .kind = kGroup, .id = L"09ADF070-B200-4ACB-B0AE-B2914FF89E80", .nestedType = &LeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"ExtLeadInOut", .kind = kGroup, .id = L"7601C8F2-69BF-40D4-A010-1A4F1892EF12", .nestedType = &Milling::AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"MovementLevel", .kind = kGroup, .id = L"18528F21-6B4B-42A8-8ECE-3EED8FDA51DB", .nestedType = &AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false},
          {.name = L"Transition", .kind = kGroup, .id = L"7808D3D9-FE41-400E-A3B3-443565AC804A", .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(LinksParametersAccessor::GetType(),
        {L"4D725050-9B7A-4126-BC57-FE4783EBCBAE", 31, L"KavriCAM:MW.TriangeBased.ConstantCusp.Links.",
         L"KavriCAM:MW.TriangeBased.ConstantCusp.Links",
         {{.name = L"LinksParameters", .kind = kGroup, .id = L"429EE404-F292-4475-BF28-A8FB3E0951BE", .nestedType = &LinksParametersBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"TransitionTypes", .kind = kGroup, .id = L"96658F75-D38C-4651-B6E6-5D26B1B2B997", .nestedType = &TransitionTypesParametersAccessor::GetType, .hasHint = false}}});
}

TEST(ConstantCuspTypes, GeometryTakesOverGeometryBaseThenMatchesItsTable) {
    const auto type = ConstantCuspGeometryParametersAccessor::GetType();
    const auto base = GeometryBaseParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"F8AE8E81-5D57-4011-B5C6-08DE9E457E7B", 36, L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCuspGeometry.",
         L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCuspGeometry",
         {{.name = L"MachiningGeometry", .kind = kEnum, .id = L"4853D658-5A3F-4BEF-BACE-092EF48E91D6", .number = 0, .enumName = L"MachiningGeometry", .enumValues = {{0, L"Mesh"}, {1, L"UVCurves"}, {2, L"Angles"}}},
          {.name = L"SourceGeometry", .kind = kEnum, .id = L"1F749FFD-BF20-487D-A0DC-35F6D352FD25", .number = 0, .enumName = L"SourceGeometry", .enumValues = {{0, L"Part"}, {2, L"UserDefined"}}},
          {.name = L"Elements", .kind = kList, .id = L"26EA3FF4-8356-45FF-8B5E-667EAEB7BE2E", .nestedType = &TargetElementParametersAccessor::GetType},
          {.name = L"ControlGeometryMode", .kind = kEnum, .id = L"7D5666D9-F3CE-4DA1-9AEC-337EE635DC9D", .number = 0, .enumName = L"ControlGeometryMode", .enumValues = {{0, L"Auto"}, {1, L"PerpendicularCurve"}, {2, L"ParallelCurve"}, {3, L"ParallelSurface"}, {4, L"BetweenCurves"}, {5, L"BetweenSurfaces"}}},
          {.name = L"AreaElements", .kind = kList, .id = L"A17B5647-1B1E-4680-96A3-CEAB53E8365E", .nestedType = &AreaElementParametersAccessor::GetType},
          {.name = L"AreaElementsUV", .kind = kList, .id = L"65A15A95-531A-4FBA-A3A6-2EABFDC16554"},
          {.name = L"CommonBorder", .kind = kEnum, .id = L"80B36A71-FBDF-4249-9FAD-4AE6B132F072", .number = 1, .enumName = L"FaceToolLocation", .enumValues = {{0, L"BeyondLWA"}, {1, L"UponLWA"}, {2, L"InsideLWA"}}},
          {.name = L"CommonBorderOffset", .kind = kDouble, .id = L"B08FDC88-1F86-4BB2-84D8-4A126EBF6897", .number = 0, .unit = kMm},
          {.name = L"PointContact", .kind = kEnum, .id = L"C8F60FC3-1D7D-4661-A35A-DE33B5AD8F03", .number = 0, .enumName = L"PointContact", .enumValues = {{0, L"Center"}, {1, L"Diameter"}}},
          {.name = L"DirectionArea", .kind = kEnum, .id = L"825D30F5-991B-40BD-8AAB-6550B56F5DDC", .number = 0, .enumName = L"InitialMachiningPosition", .enumValues = {{0, L"Inside"}, {1, L"Outside"}}},
          {.name = L"AxisProjection", .kind = kEnum, .id = L"D994AFAA-1C7A-466C-A671-BD63EBA9EE1A", .number = 2, .enumName = L"Axis", .enumValues = {{0, L"X"}, {1, L"Y"}, {2, L"Z"}}},
          {.name = L"UseLimitAngle", .kind = kBool, .id = L"E4F5AE3F-D8F4-4BB2-BCC7-293EDBA6A991", .number = 0},
          {.name = L"FirstLimitAngle", .kind = kDouble, .id = L"EFABF4CC-49D7-4149-8774-5CA35F7E2A78", .number = 0, .unit = kDeg},
          {.name = L"SecondLimitAngle", .kind = kDouble, .id = L"D4734C73-1C66-4E7D-A627-477DD8B26CE5", .number = 45, .unit = kDeg},
          {.name = L"ControlGeometry", .kind = kList, .id = L"2512D517-6FAF-4FF3-9682-5DE323999660", .nestedType = &TargetElementParametersAccessor::GetType},
          {.name = L"MachiningBoundary", .kind = kEnum, .id = L"63EC46C2-B274-495E-9C24-99ABE640465D", .number = 1, .enumName = L"MachiningBoundary", .enumValues = {{0, L"Unused"}, {1, L"Silhouette"}, {2, L"ToolContact"}, {3, L"TopEdge"}, {4, L"BottomEdge"}, {5, L"BottomFace"}}},
          {.name = L"BoundaryOffset", .kind = kDouble, .id = L"3F485734-8AA6-4DDE-B1AB-A42AF69CC13C", .number = 0, .unit = kMm},
          {.name = L"PartAllowance", .kind = kEnum, .id = L"C36F9577-D0EF-4090-90DE-C9BAE8735FFE", .number = 0, .fromSource = true, .enumName = L"AllowanceType", .enumValues = {{0, L"Global"}, {1, L"RadialAxial"}}},
          {.name = L"GlobalOffset", .kind = kDouble, .id = L"AC8E8F17-C040-4541-AD67-3A89CAD7E034", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"AxialOffset", .kind = kDouble, .id = L"C6CC701C-3D06-4B65-8CBA-FE1B0913226D", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"RadialOffset", .kind = kDouble, .id = L"4C317B1B-5170-4C9E-825E-2DD5F68920B6", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"UseStock", .kind = kBool, .id = L"59AA8734-79D2-46E4-843E-9B2476AABD29", .number = 0},
          {.name = L"StockAllowedExpansion", .kind = kDouble, .id = L"BE6E5A5E-4276-487C-B4C4-EF2DEC46B9D6", .number = 0, .unit = kMm},
          {.name = L"SafeGap", .kind = kDouble, .id = L"2BFD9556-48A9-4968-8E58-FCEE2FD6D969", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"UseFixture", .kind = kBool, .id = L"584E0944-47C6-4B45-995D-6A1F97B2D84C", .number = 0}}});
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"MachiningGeometry", L"KavriCAM:MW.TriangeBased.ConstantCusp"},
                            {L"ControlGeometryMode", L"KavriCAM:MW.TriangeBased.ConstantCusp"},
                            {L"SourceGeometry", L"KavriCAM:MW.Enums"}, {L"InitialMachiningPosition", L"KavriCAM:MW.Enums"},
                            {L"FaceToolLocation", L"KavriCAM:MW.Enums"}, {L"PointContact", L"KavriCAM:MW.Enums"},
                            {L"Axis", L"KavriCAM:MW.Enums"}, {L"MachiningBoundary", L"KavriCAM:MW.Enums"},
                            {L"AllowanceType", L"KavriCAM:MW.Enums"}});
}

TEST(ConstantCuspTypes, StrategyTakesOverToleranceParamsThenMatchesItsTable) {
    const auto type = ConstantCuspStrategyParametersAccessor::GetType();
    const auto base = ToleranceParamsParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"E21779B5-E630-456C-B718-9A904C8B5F43", 27, L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCuspStrategy.",
         L"KavriCAM:MW.TriangeBased.ConstantCusp.ConstantCuspStrategy",
         {{.name = L"PassForm", .kind = kEnum, .id = L"742098D6-ADD8-4A6A-B435-46A9A0167791", .number = 1, .enumName = L"PassForm", .enumValues = {{0, L"ParallelPasses"}, {1, L"Equidistant"}, {2, L"Spiral"}}},
          {.name = L"InitialMachiningPosition", .kind = kEnum, .id = L"6C35F427-E0D6-4848-BDEB-521F9AF2B8CA", .number = 4, .enumName = L"InitialMachiningPosition", .enumValues = {{0, L"Inside"}, {1, L"Outside"}, {2, L"Top"}, {3, L"Bottom"}, {4, L"Auto"}}},
          {.name = L"Reverse", .kind = kBool, .id = L"98D20E5F-11EF-4446-99C7-2EF3326F4460", .number = 0},
          {.name = L"OneWayMachiningDirection", .kind = kEnum, .id = L"A684861B-727B-4EAC-AFE6-877C99065324", .number = 0, .enumName = L"OneWayMachiningDirection", .enumValues = {{0, L"Climb"}, {1, L"Conventional"}}},
          {.name = L"DirectionPasses", .kind = kEnum, .id = L"992BD450-4B77-459B-A12A-2D58CE5D7B16", .number = 0, .enumName = L"DirectionPasses", .enumValues = {{0, L"OneWay"}, {1, L"Zigzag"}, {2, L"Up"}, {3, L"Down"}}},
          {.name = L"ZigZag", .kind = kBool, .id = L"D305DA11-2AA8-4852-A977-92694ACA7F6A", .number = 0},
          {.name = L"MaxStepover", .kind = kDouble, .id = L"7E3C6520-096F-42C2-90FB-6C7D70FFB2C6", .number = 1, .unit = kMm},
          {.name = L"MultiPassesNumber", .kind = kInt, .id = L"B3CDF65C-8FD8-493F-BAA6-A6645DED6525", .number = 1},
          {.name = L"MachiningAngleInYX", .kind = kDouble, .id = L"AC99B0E8-491E-46DD-AE46-2DE44F69453C", .number = 0, .unit = kDeg},
          {.name = L"MultiPassesOnFullWidthCut", .kind = kBool, .id = L"F5C60A95-7760-482D-8947-988EC38A20DC", .number = 0},
          {.name = L"ProcessSteepRegion", .kind = kBool, .id = L"27E117FA-3D98-400D-A888-E80FD7EC3F3F", .number = 0},
          {.name = L"StrategyImprove", .kind = kEnum, .id = L"B2FFBBC9-0ACE-4595-8112-133EBD887270", .number = 1, .enumName = L"StrategyImprove", .enumValues = {{1, L"Perpendicular"}, {2, L"Adaptive"}, {3, L"AdaptiveCut"}}},
          {.name = L"OrderPasses", .kind = kEnum, .id = L"30075E7D-643E-4CF8-84F4-668C153EA873", .number = 0, .enumName = L"OrderPasses", .enumValues = {{0, L"Step"}, {1, L"Region"}}},
          {.name = L"MinStep", .kind = kDouble, .id = L"CB9BE726-4619-418A-8138-864BD049546F", .number = 0},
          {.name = L"DetectionThresholdDistance", .kind = kDouble, .id = L"413978C9-5459-4503-A248-236D9A61850A", .number = 1, .unit = kMm},
          {.name = L"PassExtension", .kind = kDouble, .id = L"06F39D76-E122-4977-AAD5-6B48FB001C44", .number = 0, .unit = kMm},
          {.name = L"Layers", .kind = kGroup, .id = L"56FF8AF7-C5CE-4768-97D7-48CFA7846DB9", .nestedType = &LayersStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"OrderSlices", .kind = kEnum, .id = L"A9372AF8-3E4D-4E1F-88FF-1BE55B03BA90", .number = 0, .enumName = L"MachiningPriority", .enumValues = {{0, L"Levels"}, {1, L"Regions"}}},
          {.name = L"DepthStep", .kind = kDouble, .id = L"EFD3AEAB-45C1-4A6C-B4B7-EF548962146E", .number = 5, .unit = kMm},
          {.name = L"CutSide", .kind = kEnum, .id = L"8E30B586-375D-4E44-9D42-30D69081E92C", .number = 0, .enumName = L"CutSide", .enumValues = {{0, L"Inside"}, {1, L"Outside"}, {2, L"Both"}}},
          {.name = L"PassesNumberMode", .kind = kEnum, .id = L"DBADC070-A5B0-4464-9A6D-AAA68C34B1AC", .number = 0, .enumName = L"PassesNumberMode", .enumValues = {{0, L"Auto"}, {1, L"User"}}},
          {.name = L"PassesNumberOutside", .kind = kInt, .id = L"25D93A97-FD1D-42FF-9E92-E587C95A6799", .number = 1},
          {.name = L"PassesNumberInside", .kind = kInt, .id = L"8175620F-7442-4105-84AB-A0FE868E55A7", .number = 1},
          {.name = L"GroupingSurfaces", .kind = kList, .id = L"B32C1709-4297-40AF-8AC7-EA315D22A577"},
          {.name = L"ToolPointContact", .kind = kEnum, .id = L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", .number = 0, .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}, {1, L"Center"}, {2, L"Face"}, {3, L"Radius"}, {4, L"User"}}, .hasHint = false}}});
    // CutSide is this strategy's own list (Inside 0, Outside 1, Both 2), shared
    // once per process like the other lists of the constant-cusp domain.
    EXPECT_EQ(type->FindDescriptorByName(L"CutSide")->GetEnumValues(), GetCuspCutSideDescriptors());
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"DirectionPasses", L"KavriCAM:MW.TriangeBased.ConstantCusp"},
                            {L"OrderPasses", L"KavriCAM:MW.TriangeBased.ConstantCusp"},
                            {L"CutSide", L"KavriCAM:MW.TriangeBased.ConstantCusp"},
                            {L"PassesNumberMode", L"KavriCAM:MW.TriangeBased.ConstantCusp"},
                            {L"PassForm", L"KavriCAM:MW.Enums"}, {L"InitialMachiningPosition", L"KavriCAM:MW.Enums"},
                            {L"OneWayMachiningDirection", L"KavriCAM:MW.Enums"}, {L"StrategyImprove", L"KavriCAM:MW.Enums"},
                            {L"MachiningPriority", L"KavriCAM:MW.Enums"}, {L"ToolPointContact", L"KavriCAM:MW.Enums"}});
}

TEST(ConstantCuspTypes, AFreshSetReadsTheDefaultsAndVersionsAreSums) {
    Parameters set(ConstantCuspParametersAccessor::GetType());
    ConstantCuspParametersAccessor p(&set);
    auto& g = *p.Geometry.Get();
    auto& s = *p.Strategy.Get();
    EXPECT_EQ(g.MachiningGeometry.GetValue(), 0);
    EXPECT_EQ(g.MachiningBoundary.GetValue(), 1);
    EXPECT_FALSE(g.UseStock.GetValue());
    EXPECT_FALSE(g.UseFixture.GetValue());
    EXPECT_TRUE(g.GlobalOffset.GetValue().IsFromSource());
    EXPECT_TRUE(g.SafeGap.GetValue().IsFromSource());
    EXPECT_TRUE(g.PartAllowance.GetIntValue().IsFromSource());
    EXPECT_EQ(s.StrategyImprove.GetValue(), 1);
    EXPECT_DOUBLE_EQ(s.DepthStep.GetValueAs(KVUnits::Millimeter), 5.0);
    // The links keep the nested defaults as their types make them.
    Parameters fresh(Milling::LinksParametersBaseParametersAccessor::GetType());
    EXPECT_EQ(p.AuxiliaryTransformation->Links->LinksParameters->SafeTransitionDefinition.GetValue(),
              Milling::LinksParametersBaseParametersAccessor(&fresh).SafeTransitionDefinition.GetValue());
    EXPECT_EQ(ConstantCuspParametersAccessor::GetType()->GetVersion(), ConstantCuspParametersAccessor::GetVersion());
    EXPECT_EQ(ConstantCuspParametersAccessor::GetType(), ConstantCuspParametersAccessor::GetType());
}

}  // namespace KAVRI_UNIT_ID

// The plunge parameter types against their tables: identifiers, versions,
// member order, defaults, value lists, nested types and overridden defaults.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/strategies/plunge/PlungeParametersAccessor.h"
#include "kavri/host/Parameters.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Plunge;

namespace {
constexpr const wchar_t* kMm = L"mm";

// The type less the first `first` descriptors, which come from its base group.
std::shared_ptr<const ParametersType> OwnPart(const std::shared_ptr<const ParametersType>& type,
                                              const std::shared_ptr<const ParametersType>& base) {
    const auto& all = type->GetDescriptors();
    const auto& theirs = base->GetDescriptors();
    EXPECT_GT(all.size(), theirs.size());
    for (size_t i = 0; i < theirs.size() && i < all.size(); ++i) {
        EXPECT_EQ(all[i]->GetUID(), theirs[i]->GetUID()) << i;
        EXPECT_NE(all[i].get(), theirs[i].get()) << "a copy, not the base's own descriptor";
    }
    return std::make_shared<ParametersType>(
        type->GetName(), type->GetUID(), type->GetVersion(),
        std::vector<std::shared_ptr<ParameterDescriptor>>(all.begin() + theirs.size(), all.end()));
}
}  // namespace

TEST(PlungeTypes, NestingGroupsMatchTheirTables) {
    using namespace Milling;
    ExpectTypeMatches(PlungeParametersAccessor::GetType(),
        {L"D1D4B1C3-891E-490C-AE80-36F1E51E8CE3", 343, L"KavriCAM:MW.Plunge.Plunge.", L"KavriCAM:MW.Plunge.Plunge",
         {{.name = L"Geometry", .kind = kGroup, .id = L"854AB973-4769-4C9C-84FC-B27A0E21D18B", .nestedType = &PlungeGeometryParametersAccessor::GetType, .hasHint = false},
          {.name = L"Strategy", .kind = kGroup, .id = L"8C2E850F-C826-4712-85EF-59AFE400B16F", .nestedType = &PlungeStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"MachiningRegimes", .kind = kGroup, .id = L"2222D57D-C78B-4963-ABA5-A2CE8BB32112", .nestedType = &MillingMachiningFitsParametersAccessor::GetType, .hasHint = false},
          {.name = L"AuxiliaryTransformation", .kind = kGroup, .id = L"0A6B840A-4DD1-4C7B-942B-08CBB141E92B", .nestedType = &PlungeAuxiliaryTransformationParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(PlungeAuxiliaryTransformationParametersAccessor::GetType(),
        {L"D9B5D857-A02E-41F7-A396-F6886D6C1167", 264, L"KavriCAM:MW.Plunge.PlungeAuxiliaryTransformation.",
         L"KavriCAM:MW.Plunge.PlungeAuxiliaryTransformation",
         {{.name = L"EntryAndExit", .kind = kGroup, .id = L"EACF3ACF-5708-4C53-8562-A9BB09CEDEC4", .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"Links", .kind = kGroup, .id = L"DD5E357C-2191-4145-A712-04EA53F58DE9", .nestedType = &LinksParametersAccessor::GetType, .hasHint = false},
          {.name = L"LeadInOut", .kind = kGroup, .id = L"E5E32524-1F2B-4B50-A510-E2EA3E47CAC7", .nestedType = &LeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"ExtLeadInOut", .kind = kGroup, .id = L"6867DF83-19C0-4FB7-9B69-7A9E050ED60D", .nestedType = &AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"MovementLevel", .kind = kGroup, .id = L"DB878787-34AE-4841-8090-77A959C101FA", .nestedType = &AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false},
          {.name = L"Transition", .kind = kGroup, .id = L"506488BC-CCFC-4DC5-A2BB-F1B6CC84BB11", .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(LinksParametersAccessor::GetType(),
        {L"9BE74B40-7103-470B-ACDB-6E05B663302B", 20, L"KavriCAM:MW.Plunge.Links.", L"KavriCAM:MW.Plunge.Links",
         {{.name = L"LinksParameters", .kind = kGroup, .id = L"C9BE40DF-028C-4794-9619-A4595A670C16", .nestedType = &LinksParametersBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"TransitionTypes", .kind = kGroup, .id = L"8F6A52F7-9A65-4C1B-8D28-B495F582F4C2", .nestedType = &PlungeTransitionTypesParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(PlungeTransitionTypesParametersAccessor::GetType(),
        {L"5490BE69-0FA6-40BF-9DD6-E8975BD9F34A", 11, L"KavriCAM:MW.Plunge.PlungeTransitionTypes.",
         L"KavriCAM:MW.Plunge.PlungeTransitionTypes",
         {{.name = L"LinksBetweenLines", .kind = kGroup, .id = L"A07F126C-7BDA-4C54-9373-BFE66F4FECF8", .nestedType = &TransitionTypeBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"LinksBetweenZones", .kind = kGroup, .id = L"13C98871-9053-4D3C-B8A4-FF7AE5C0D241", .nestedType = &TransitionTypeBaseParametersAccessor::GetType, .hasHint = false}}});
    ExpectTypeMatches(DrillingPointParametersAccessor::GetType(),
        {L"DFCCBC62-2CB3-4AFD-861D-E5BD2F0E86FC", 1, L"KavriCAM:MW.Plunge.DrillingPoint.", L"KavriCAM:MW.Plunge.DrillingPoint",
         {{.name = L"Point", .kind = kModelRef, .id = L"6B7EC3BD-689F-4E4B-AC27-54107AA11B9B", .modelTypes = {107, 23}},
          {.name = L"Diameter", .kind = kDouble, .id = L"FCF77724-7691-4CF2-ADED-8319FBDCD1F8", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"Depth", .kind = kDouble, .id = L"03FADF15-A187-4DCB-94C3-5932B5B60426", .number = 0, .unit = kMm}}});
}

TEST(PlungeTypes, GeometryTakesOverGeometryBaseThenMatchesItsTable) {
    ExpectTypeMatches(OwnPart(PlungeGeometryParametersAccessor::GetType(), GeometryBaseParametersAccessor::GetType()),
        {L"1F797A5D-8CED-4321-8CC7-0B125628FFCC", 35, L"KavriCAM:MW.Plunge.PlungeGeometry.", L"KavriCAM:MW.Plunge.PlungeGeometry",
         {{.name = L"SourceGeometry", .kind = kEnum, .id = L"0199582B-6243-75A5-AB3D-2C412B406ED4", .number = 0, .enumName = L"SourceGeometry", .enumValues = {{0, L"Part"}, {2, L"UserDefined"}}},
          {.name = L"Elements", .kind = kList, .id = L"0199582B-9285-77AA-A983-52FB00E94AD9"},
          {.name = L"ContourControlMode", .kind = kEnum, .id = L"01995D20-FFB9-7B6A-8E35-0029868656B9", .number = 0, .enumName = L"ContourControlMode", .enumValues = {{0, L"FirstLayer"}, {1, L"EachLayer"}}},
          {.name = L"AreaElements", .kind = kList, .id = L"A17B5647-1B1E-4680-96A3-CEAB53E8365E", .nestedType = &AreaElementParametersAccessor::GetType},
          {.name = L"CommonBorder", .kind = kEnum, .id = L"80B36A71-FBDF-4249-9FAD-4AE6B132F072", .number = 1, .enumName = L"FaceToolLocation", .enumValues = {{0, L"BeyondLWA"}, {1, L"UponLWA"}, {2, L"InsideLWA"}}},
          {.name = L"CommonBorderOffset", .kind = kDouble, .id = L"B08FDC88-1F86-4BB2-84D8-4A126EBF6897", .number = 0, .unit = kMm},
          {.name = L"AxisProjection", .kind = kEnum, .id = L"AD0CAAD9-055E-45C7-9DA7-1C45202AAE1F", .number = 2, .enumName = L"Axis", .enumValues = {{0, L"X"}, {1, L"Y"}, {2, L"Z"}}},
          {.name = L"SectionLevel", .kind = kGroup, .id = L"3A1E13E0-7971-440F-9105-2DEDA1C9ADCB", .nestedType = &CompoundModelRefParametersAccessor::GetType},
          {.name = L"PreliminarilyDrillingPoints", .kind = kList, .id = L"F5F1D1AA-B2C1-447C-B2A9-ABEA8AEB6107", .nestedType = &DrillingPointParametersAccessor::GetType},
          {.name = L"PartAllowance", .kind = kEnum, .id = L"D4592345-17A9-42DE-9B2B-10ADF6B97995", .number = 0, .fromSource = true, .enumName = L"AllowanceType", .enumValues = {{0, L"Global"}, {1, L"RadialAxial"}}},
          {.name = L"GlobalOffset", .kind = kDouble, .id = L"1604F195-C5C0-49BE-8222-129867E27807", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"AxialOffset", .kind = kDouble, .id = L"3B19421B-2552-4D5E-AA29-F51B0825C56F", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"RadialOffset", .kind = kDouble, .id = L"417CEDF2-8A51-484F-814B-CA395D1610A3", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"CutSide", .kind = kEnum, .id = L"01997096-6A9E-75B8-8A2A-1BC31FC44C0D", .number = 0, .enumName = L"CutSide", .enumValues = {{0, L"Auto"}, {1, L"Inside"}, {2, L"Outside"}}},
          {.name = L"MaxStepover", .kind = kDouble, .id = L"30B9EB57-8ECB-4D67-A967-3402DC6504D1", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"UseStock", .kind = kBool, .id = L"852A8766-115D-4051-A46B-781B503A1C66", .number = 1},
          {.name = L"StockAllowedExpansion", .kind = kDouble, .id = L"6672E6A7-03C6-453F-B78D-B7E55095B558", .number = 0, .unit = kMm},
          {.name = L"SafeGap", .kind = kDouble, .id = L"80B6157F-F6F6-4418-A779-1EB9FE8F5A9B", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"UseFixture", .kind = kBool, .id = L"0975529E-32D3-425B-9AE5-EA93929B2718", .number = 1}}});
    EXPECT_EQ(PlungeGeometryParametersAccessor::GetType()->FindDescriptorByName(L"ContourControlMode")->GetEnumValues(),
              GetContourControlModeDescriptors());
}

TEST(PlungeTypes, StrategyTakesOverTheLayersThenMatchesItsTable) {
    const auto type = PlungeStrategyParametersAccessor::GetType();
    EXPECT_EQ(type->GetDescriptors().size(), 13u);
    ExpectTypeMatches(OwnPart(type, LayersStrategyParametersAccessor::GetType()),
        {L"7F0FC366-370A-4187-82BD-4FA5413B2AE6", 14, L"KavriCAM:MW.Plunge.PlungeStrategy.", L"KavriCAM:MW.Plunge.PlungeStrategy",
         {{.name = L"Strategy", .kind = kEnum, .id = L"D5E2938C-0DE1-47BE-B542-874D73B9888B", .number = 0, .enumName = L"Strategy", .enumValues = {{0, L"Rough"}, {1, L"Profile"}}},
          {.name = L"PassForm", .kind = kEnum, .id = L"75FFCD27-2921-4E15-B91B-4600F3151EA1", .number = 1, .enumName = L"PassForm", .enumValues = {{1, L"Equidistant"}, {2, L"Spiral"}, {4, L"Adaptive"}}},
          {.name = L"MachiningDirection", .kind = kEnum, .id = L"D9018C6C-791B-4706-BC69-7313AD248A62", .number = 0, .enumName = L"OneWayMachiningDirection", .enumValues = {{0, L"Climb"}, {1, L"Conventional"}}},
          {.name = L"Zigzag", .kind = kBool, .id = L"DD5D1C0E-A989-476E-B2D1-286004CA0576", .number = 0},
          {.name = L"StepAlongTrajectory", .kind = kDouble, .id = L"9393541A-8F20-4798-BC35-07FCB5A50036", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"ClimbStepoverPercentage", .kind = kDouble, .id = L"597908B9-A1BD-4CF8-B1DF-F94D030E9B68", .number = 100},
          {.name = L"ConventionalStepoverPercentage", .kind = kDouble, .id = L"5659F210-B3A7-4621-A378-34015703E3F1", .number = 100},
          {.name = L"CutTolerance", .kind = kDouble, .id = L"3F019902-CE27-43C3-A122-3D3CADAC1F22", .number = 0.1},
          {.name = L"ToolPointContact", .kind = kEnum, .id = L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27", .number = 0, .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}}, .hasHint = false}}});
    ExpectValueListDomains(OwnPart(type, LayersStrategyParametersAccessor::GetType()),
                           {{L"Strategy", L"KavriCAM:MW.Plunge"}, {L"PassForm", L"KavriCAM:MW.Enums"},
                            {L"OneWayMachiningDirection", L"KavriCAM:MW.Enums"}, {L"ToolPointContact", L"KavriCAM:MW.Enums"}});
}

TEST(PlungeTypes, AFreshSetReadsTheOverriddenNestedDefaults) {
    Parameters set(PlungeParametersAccessor::GetType());
    PlungeParametersAccessor p(&set);
    auto& types = *p.AuxiliaryTransformation->Links->TransitionTypes.Get();
    EXPECT_EQ(types.LinksBetweenLines->PassLinkType.GetValue(), 3);
    EXPECT_EQ(types.LinksBetweenZones->PassLinkType.GetValue(), 0);
    auto& level = *p.Geometry->SectionLevel.Get();
    EXPECT_DOUBLE_EQ(level.Numeric.GetValueAs(KVUnits::Millimeter), 0.0);
    ASSERT_TRUE(set.GetValue(p.Geometry.GetParameterUID()));
    EXPECT_TRUE(level.Numeric.GetValue().IsFromSource());
    EXPECT_EQ(p.Strategy->Strategy.GetValue(), 0);
    EXPECT_TRUE(p.Strategy->StepAlongTrajectory.GetValue().IsFromSource());
    // The type carries the version the group computes.
    EXPECT_EQ(PlungeParametersAccessor::GetType()->GetVersion(), PlungeParametersAccessor::GetVersion());
}

}  // namespace KAVRI_UNIT_ID

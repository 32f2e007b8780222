// The parameter types of centering, counterbore and countersink against their
// tables: identifiers, order, defaults, units, from-source marks, value lists,
// keys and versions.

#include "TestNames.h"
#include "TypeTableCheck.h"

#include "engine/parameters/holemaking/HoleCutterParametersAccessors.h"
#include "kavri/host/Parameters.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {
const std::vector<std::pair<int, const wchar_t*>> kHoleDepthType{{0, L"Specified"}, {1, L"Common"}};
const std::vector<std::pair<int, const wchar_t*>> kHoleBottom{{0, L"Specified"}, {1, L"Exit"}};

std::vector<ExpectedParam> TopGroups(const wchar_t* geometry, ParametersTypeGetter geometryType, const wchar_t* strategy,
                                     ParametersTypeGetter strategyType, const wchar_t* regimes, const wchar_t* auxiliary) {
    return {{.name = L"Geometry", .kind = kGroup, .id = geometry, .nestedType = geometryType, .hasHint = false},
            {.name = L"Strategy", .kind = kGroup, .id = strategy, .nestedType = strategyType, .hasHint = false},
            {.name = L"MachiningRegimes", .kind = kGroup, .id = regimes,
             .nestedType = &HoleMakingMachiningFitsParametersAccessor::GetType, .hasHint = false},
            {.name = L"AuxiliaryTransformation", .kind = kGroup, .id = auxiliary,
             .nestedType = &HoleDrillingAuxiliaryTransformationParametersAccessor::GetType, .hasHint = false}};
}

ExpectedParam ToolPointContact() {
    return {.name = L"ToolPointContact", .kind = kEnum, .id = L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27",
            .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}}, .hasHint = false};
}
}  // namespace

TEST(HoleCutterTypes, TopTypesMatchTheirTables) {
    ExpectTypeMatches(HoleCenteringParametersAccessor::GetType(),
        {L"3082B628-D8D6-4D71-8AE4-F8AFC618AEA9", 115, L"KavriCAM:MW.HoleMaking.Centering.HoleCentering.",
         L"KavriCAM:MW.HoleMaking.Centering.HoleCentering",
         TopGroups(L"C857B84B-F526-44E1-8F7D-CD0B38EBDF7C", &HoleDrillingGeometryParametersAccessor::GetType,
                   L"DDEF2390-5A8B-4DD8-8D0D-74ADC5FB928E", &HoleCenteringStrategyParametersAccessor::GetType,
                   L"5F0C37C3-BF52-477E-93C9-94002CECCBB5", L"907BFB2B-FBE0-44D0-B3EB-FAAB3BC29F98")});
    ExpectTypeMatches(HoleCounterboreParametersAccessor::GetType(),
        {L"94D387E8-A5FB-4755-8D18-0750D9A1B57C", 118, L"KavriCAM:MW.HoleMaking.Counterbore.HoleCounterbore.",
         L"KavriCAM:MW.HoleMaking.Counterbore.HoleCounterbore",
         TopGroups(L"B4AFD05A-4F55-4DF2-91B8-879D86533AFE", &HoleCounterboreGeometryParametersAccessor::GetType,
                   L"F0E0AD33-4CC6-4B14-A2D1-FEB18030B091", &HoleCounterboreStrategyParametersAccessor::GetType,
                   L"F9E73482-E5F0-4D27-B76F-408C9D59B99E", L"F19A3659-FCF1-44E6-B5AF-5E8C03F8E063")});
    ExpectTypeMatches(HoleCountersinkParametersAccessor::GetType(),
        {L"09308B8E-74D0-494F-BA45-11F4A556567D", 113, L"KavriCAM:MW.HoleMaking.Countersink.HoleCountersink.",
         L"KavriCAM:MW.HoleMaking.Countersink.HoleCountersink",
         TopGroups(L"C4C443B2-4428-41A0-BA58-415CBE97E478", &HoleDrillingGeometryParametersAccessor::GetType,
                   L"1D53E010-B5C7-4D16-9B09-3D94DA2992A8", &HoleCountersinkStrategyParametersAccessor::GetType,
                   L"CA519702-3062-4D6B-9739-B2BB38F877C1", L"15D82262-2EF9-44AC-A6F9-DAAC620B0053")});
    EXPECT_EQ(HoleCenteringParametersAccessor::GetType(), HoleCenteringParametersAccessor::GetType());
}

TEST(HoleCutterTypes, CenteringStrategyTakesOverTheDrillingHead) {
    const auto type = HoleCenteringStrategyParametersAccessor::GetType();
    EXPECT_EQ(type->GetVersion(), 12u);
    const auto& d = type->GetDescriptors();
    const wchar_t* names[] = {L"HoleDepth", L"HoleBottom", L"PauseTime", L"CutTolerance", L"ToolPointContact",
                              L"TotalHoleDepth", L"ExitValue"};
    ASSERT_EQ(d.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(d[i]->GetSystemName(), names[i]) << i;
    // Copies of the head, not the head's own descriptors.
    EXPECT_NE(d[0].get(), BaseHoleDrillingStrategyParametersAccessor::GetType()->GetDescriptors()[0].get());
    EXPECT_EQ(d[4]->GetUID(), BaseHoleDrillingStrategyParametersAccessor::GetType()->GetDescriptors()[4]->GetUID());

    Parameters set(type);
    HoleCenteringStrategyParametersAccessor strategy(&set);
    EXPECT_DOUBLE_EQ(strategy.TotalHoleDepth.GetValueAs(KVUnits::Millimeter), 5.0);
    EXPECT_DOUBLE_EQ(strategy.ExitValue.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_TRUE(strategy.ExitValue.GetValue().IsFromSource());
    EXPECT_EQ(d[6]->GetName(), L"KavriCAM:MW.HoleMaking.Centering.HoleCenteringStrategy.ExitValue");
}

TEST(HoleCutterTypes, CounterboreGroupsMatchTheirTables) {
    ExpectTypeMatches(HoleCounterboreStrategyParametersAccessor::GetType(),
        {L"5F6FDDBF-A8BC-4CF8-80BF-22436A1B6F12", 10, L"KavriCAM:MW.HoleMaking.Counterbore.HoleCounterboreStrategy.",
         L"KavriCAM:MW.HoleMaking.Counterbore.HoleCounterboreStrategy",
         {{.name = L"HoleDepth", .kind = kEnum, .id = L"4DEFA5F3-1862-425B-BA56-2C935CDFF301", .enumName = L"HoleDepthType",
           .enumValues = kHoleDepthType},
          {.name = L"TotalHoleDepth", .kind = kDouble, .id = L"6F4E1176-D1FA-479D-9C2F-71E50521E1C7", .number = 5.0,
           .unit = L"mm"},
          {.name = L"HoleBottom", .kind = kEnum, .id = L"31419F82-970A-435F-80F5-A64B12B264AE", .enumName = L"HoleBottom",
           .enumValues = kHoleBottom},
          {.name = L"ExitValue", .kind = kDouble, .id = L"FEE6B8CF-FD73-428E-AEB1-929C36D10236", .unit = L"mm"},
          {.name = L"PauseTime", .kind = kDouble, .id = L"31964DF4-26F4-41F6-88BD-7ECD3B38FE77", .unit = L"s"},
          {.name = L"CutTolerance", .kind = kDouble, .id = L"588ACD5D-D20F-48EB-B8FE-0E80D953C05D", .number = 0.1},
          ToolPointContact()}});

    const auto point = CounterborePointParametersAccessor::GetType();
    EXPECT_EQ(point->GetVersion(), 14u);
    ASSERT_EQ(point->GetDescriptors().size(), 7u);
    EXPECT_EQ(point->GetDescriptors()[0]->GetSystemName(), L"Point");
    EXPECT_EQ(point->GetDescriptors()[6]->GetSystemName(), L"PairObject");

    const auto geometry = HoleCounterboreGeometryParametersAccessor::GetType();
    EXPECT_EQ(geometry->GetVersion(), 12u);
    const wchar_t* names[] = {L"GougeCheck", L"CollisionControl", L"Holes", L"UseFixture", L"SafeGap"};
    ASSERT_EQ(geometry->GetDescriptors().size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(geometry->GetDescriptors()[i]->GetSystemName(), names[i]);

    Parameters set(geometry);
    HoleCounterboreGeometryParametersAccessor g(&set);
    EXPECT_TRUE(g.SafeGap.GetValue().IsFromSource());
    g.Holes.AddNew();
    ASSERT_NE(g.Holes.GetAt(0), nullptr);
    EXPECT_TRUE(g.Holes.GetAt(0)->PairObject.GetValue().IsEmpty());
}

TEST(HoleCutterTypes, CountersinkStrategyMatchesItsTable) {
    ExpectTypeMatches(HoleCountersinkStrategyParametersAccessor::GetType(),
        {L"EB94B7CA-C847-45A9-A3D7-4B146D2D9406", 10, L"KavriCAM:MW.HoleMaking.Countersink.HoleCountersinkStrategy.",
         L"KavriCAM:MW.HoleMaking.Countersink.HoleCountersinkStrategy",
         {{.name = L"HoleDepth", .kind = kEnum, .id = L"F187A00B-2338-40A6-B59C-DFA69C486EC9", .enumName = L"HoleDepthType",
           .enumValues = kHoleDepthType},
          {.name = L"TotalHoleDepth", .kind = kDouble, .id = L"203E0C5D-D413-4ADC-A479-AA80B2617F31", .unit = L"mm",
           .fromSource = true},
          {.name = L"PauseTime", .kind = kDouble, .id = L"559A31A2-F972-4447-BA3B-DFAFB5303255", .unit = L"s"},
          {.name = L"CutTolerance", .kind = kDouble, .id = L"ACBF84D4-ADB3-4103-A9E3-67CDE657DB79", .number = 0.1},
          ToolPointContact()}});
}

}  // namespace KAVRI_UNIT_ID

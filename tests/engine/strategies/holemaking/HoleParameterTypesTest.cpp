// The parameter types of the shared hole groups and of thread milling against
// their tables: identifiers, order, defaults, units, from-source marks, value
// lists, keys and versions.

#include "TestNames.h"
#include "TypeTableCheck.h"

#include "engine/parameters/holemaking/HoleDrillingFamilyParametersAccessors.h"
#include "engine/parameters/holemaking/HoleDrillingParametersAccessors.h"
#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {

constexpr const wchar_t* kDrillingKeys = L"KavriCAM:MW.HoleMaking.Drilling.";
const std::vector<std::pair<int, const wchar_t*>> kHoleDepthType{{0, L"Specified"}, {1, L"Common"}};
const std::vector<std::pair<int, const wchar_t*>> kHoleBottom{{0, L"Specified"}, {1, L"Exit"}};

// The five head parameters, as the strategy groups that take them over list them.
std::vector<ExpectedParam> BaseStrategyParams() {
    const wchar_t* base = L"KavriCAM:MW.HoleMaking.Drilling.BaseHoleDrillingStrategy.";
    const auto key = [base](const wchar_t* name) { return (CString(base) + name); };
    static const CString keys[] = {key(L"HoleDepth"), key(L"HoleBottom"), key(L"PauseTime"), key(L"CutTolerance"),
                                   key(L"ToolPointContact")};
    return {{.name = L"HoleDepth", .kind = kEnum, .id = L"9FB61212-2D16-4435-98AC-77649B33EA29", .enumName = L"HoleDepthType",
             .enumValues = kHoleDepthType, .key = keys[0].GetString()},
            {.name = L"HoleBottom", .kind = kEnum, .id = L"0829C121-2263-43EB-B94D-EA7D65C2132A", .enumName = L"HoleBottom",
             .enumValues = kHoleBottom, .key = keys[1].GetString()},
            {.name = L"PauseTime", .kind = kDouble, .id = L"0B40CFF6-30A5-4C29-A972-7A7FE510D157", .unit = L"s",
             .key = keys[2].GetString()},
            {.name = L"CutTolerance", .kind = kDouble, .id = L"D0D7D034-EE3A-4FDD-B7E2-ADB8A26C6FEC", .number = 0.1,
             .key = keys[3].GetString()},
            {.name = L"ToolPointContact", .kind = kEnum, .id = L"C0C68A52-70CD-4363-B0F4-BD0C915C1D27",
             .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}}, .hasHint = false, .key = keys[4].GetString()}};
}

std::vector<ExpectedParam> DrillingPointParams(bool copied) {
    static const CString base = L"KavriCAM:MW.HoleMaking.Drilling.DrillingPoint.";
    static const CString keys[] = {base + L"Point", base + L"Diameter", base + L"Depth", base + L"FromX", base + L"FromY",
                                   base + L"FromZ"};
    const auto key = [copied](int i) { return copied ? keys[i].GetString() : nullptr; };
    return {{.name = L"Point", .kind = ParamKind::ModelRef, .id = L"22C16D98-828E-4C41-B971-20E90B2B707B",
             .modelTypes = {107, 23, 174}, .key = key(0)},  // 174: the picked wall, cone or thread face
            {.name = L"Diameter", .kind = kDouble, .id = L"FD4FB2F1-21B9-4219-B156-D2FC6D5C27C0", .unit = L"mm", .key = key(1)},
            {.name = L"Depth", .kind = kDouble, .id = L"D7934583-D06F-411A-8FF4-E33A8FC1217A", .unit = L"mm", .key = key(2)},
            {.name = L"FromX", .kind = kDouble, .id = L"4F38D28E-5FFF-40F7-BD0C-895063FB06B1", .unit = L"mm",
             .fromSource = true, .key = key(3)},
            {.name = L"FromY", .kind = kDouble, .id = L"4EB5D5C0-6F1D-44DB-86E3-31DC963F41A3", .unit = L"mm",
             .fromSource = true, .key = key(4)},
            {.name = L"FromZ", .kind = kDouble, .id = L"98D9DF4C-D884-4EDC-B26F-806973AA61FE", .unit = L"mm",
             .fromSource = true, .key = key(5)}};
}

template <class T>
std::vector<T> Concat(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ExpectedParam> AuxiliaryGroups(const wchar_t* entry, const wchar_t* transition, const wchar_t* leads,
                                           const wchar_t* level) {
    return {{.name = L"EntryAndExit", .kind = kGroup, .id = entry,
             .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
            {.name = L"Transition", .kind = kGroup, .id = transition,
             .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false},
            {.name = L"LeadInOut", .kind = kGroup, .id = leads,
             .nestedType = &AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
            {.name = L"MovementLevel", .kind = kGroup, .id = level,
             .nestedType = &AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false}};
}
}  // namespace

TEST(SharedHoleTypes, BaseHoleDrillingStrategyMatchesItsTable) {
    std::vector<ExpectedParam> params = BaseStrategyParams();
    for (auto& p : params) p.key = nullptr;
    ExpectTypeMatches(BaseHoleDrillingStrategyParametersAccessor::GetType(),
                      {L"BB3E988A-8ACD-4121-82D8-1860587CE524", 2, L"KavriCAM:MW.HoleMaking.Drilling.BaseHoleDrillingStrategy.",
                       L"KavriCAM:MW.HoleMaking.Drilling.BaseHoleDrillingStrategy", params});
}

TEST(SharedHoleTypes, DrillingPointMatchesItsTable) {
    ExpectTypeMatches(DrillingPointParametersAccessor::GetType(),
                      {L"5ABC66B2-CAAB-4E87-99F9-A2FEE4F14EFE", 4, L"KavriCAM:MW.HoleMaking.Drilling.DrillingPoint.",
                       L"KavriCAM:MW.HoleMaking.Drilling.DrillingPoint", DrillingPointParams(false)});
}

TEST(SharedHoleTypes, HoleDrillingGeometryTakesOverGougeControlAsSeparateCopies) {
    ExpectTypeMatches(HoleDrillingGeometryParametersAccessor::GetType(),
        {L"1F667AAF-7575-4061-914E-3353A3B688EA", 9, L"KavriCAM:MW.HoleMaking.Drilling.HoleDrillingGeometry.",
         L"KavriCAM:MW.HoleMaking.Drilling.HoleDrillingGeometry",
         {{.name = L"GougeCheck", .kind = kBool, .id = L"AD599D63-3D53-429F-A346-D39A1418190F",
           .key = L"KavriCAM:MW.Parameters.GougeCollisionControl.GougeCheck"},
          {.name = L"CollisionControl", .kind = kBool, .id = L"F3409D03-E025-4935-9835-5F747C20B111",
           .key = L"KavriCAM:MW.Parameters.GougeCollisionControl.CollisionControl"},
          {.name = L"Holes", .kind = kList, .id = L"D4D7ED11-2BF5-4BB6-9EF2-8CCF448E8B2F",
           .nestedType = &DrillingPointParametersAccessor::GetType},
          {.name = L"UseFixture", .kind = kBool, .id = L"A4976E51-BDAC-4CDA-AF86-1E627CA341B2", .number = 1},
          {.name = L"SafeGap", .kind = kDouble, .id = L"62A6A547-465F-4721-97E7-BD28AF1DAFE7", .unit = L"mm",
           .fromSource = true}}});
    const auto type = HoleDrillingGeometryParametersAccessor::GetType();
    const auto gouge = GougeCollisionControlParametersAccessor::GetType();
    EXPECT_NE(type->GetDescriptors()[0].get(), gouge->GetDescriptors()[0].get());
    EXPECT_NE(type->GetDescriptors()[1].get(), gouge->GetDescriptors()[1].get());
}

TEST(SharedHoleTypes, AuxiliaryAndLeadInGroupsMatchTheirTables) {
    ExpectTypeMatches(HoleDrillingAuxiliaryTransformationParametersAccessor::GetType(),
        {L"50ED69C3-2383-4034-A7C1-ABAC09339C84", 71,
         L"KavriCAM:MW.HoleMaking.Drilling.HoleDrillingAuxiliaryTransformation.",
         L"KavriCAM:MW.HoleMaking.Drilling.HoleDrillingAuxiliaryTransformation",
         AuxiliaryGroups(L"826EEB61-537C-4FE9-B089-CB18441AB8C0", L"F1FC2251-E68F-426B-B09B-F63CDF8A9E9B",
                         L"7E6DCCD8-3927-4D34-8EEF-DF29F3B3E379", L"98F66F33-1328-43B7-BB90-47CF4B32B0AC")});
    EXPECT_EQ(HoleDrillingAuxiliaryTransformationParametersAccessor::GetVersion(),
              EntryAndExitBaseParametersAccessor::GetVersion() + AuxiliaryTransitionParametersAccessor::GetVersion() +
                  AuxiliaryLeadInOutParametersAccessor::GetVersion() +
                  AuxiliaryMovementLevelParametersAccessor::GetVersion() + 13);

    ExpectTypeMatches(HoleMakingLeadInBaseParametersAccessor::GetType(),
        {L"04C3A2BF-6527-457C-8C95-08E9CAB8C3C8", 16, L"KavriCAM:MW.HoleMaking.Drilling.HoleMakingLeadInBase.",
         L"KavriCAM:MW.HoleMaking.Drilling.HoleMakingLeadInBase",
         {{.name = L"Type", .kind = kEnum, .id = L"CF067B19-566D-4FAB-9A65-0DCBB0A310F4", .number = 7,
           .enumName = L"LeadInOutType"},
          {.name = L"Length", .kind = kDouble, .id = L"E067F99B-F547-4F2D-9012-0234E7C5A420", .number = 5.0,
           .unit = L"mm"}}});
}

TEST(SharedHoleTypes, ValueListsCarryTheDrillingKeys) {
    const auto bottom = GetHoleBottomDescriptors();
    EXPECT_EQ(bottom, GetHoleBottomDescriptors());
    ASSERT_EQ(bottom->GetCount(), 2);
    EXPECT_EQ(bottom->GetAt(1).GetDisplayName(), L"KavriCAM:MW.HoleMaking.Drilling.HoleBottom.Exit");
    EXPECT_EQ(GetHoleDepthTypeDescriptors()->GetAt(1).GetDisplayName(), L"KavriCAM:MW.HoleMaking.Drilling.HoleDepthType.Common");
}

TEST(SharedHoleTypes, NewHoleOfTheListHasItsDefaults) {
    Parameters set(HoleDrillingGeometryParametersAccessor::GetType());
    HoleDrillingGeometryParametersAccessor geometry(&set);
    EXPECT_FALSE(geometry.GougeCheck.GetValue());
    geometry.Holes.AddNew();
    auto hole = geometry.Holes.GetAt(0);
    ASSERT_NE(hole, nullptr);
    EXPECT_DOUBLE_EQ(hole->Diameter.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_TRUE(hole->FromZ.GetValue().IsFromSource());
    EXPECT_TRUE(geometry.UseFixture.GetValue());
}

TEST(ThreadMillingTypes, TopTypeMatchesItsTableAndOverridesTheRegimeDefaults) {
    ExpectTypeMatches(HoleThreadMillingParametersAccessor::GetType(),
        {L"DD2153C1-7A0F-47A9-B915-B3BA1A6AD6C7", 108, L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMilling.",
         L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMilling",
         {{.name = L"Geometry", .kind = kGroup, .id = L"1F46854B-13AC-4BC2-80AE-F064CA241288",
           .nestedType = &HoleThreadMillingGeometryParametersAccessor::GetType, .hasHint = false},
          {.name = L"Strategy", .kind = kGroup, .id = L"C0E3777F-6823-4419-A51D-6A5B33A80B4D",
           .nestedType = &HoleThreadMillingStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"MachiningRegimes", .kind = kGroup, .id = L"B0F8BEB7-7E6A-4D39-8215-EC82540ABABC",
           .nestedType = &HoleMakingMachiningFitsParametersAccessor::GetType, .hasHint = false},
          {.name = L"AuxiliaryTransformation", .kind = kGroup, .id = L"33B14F3B-06A4-47FB-BA58-B92CD3147069",
           .nestedType = &HoleThreadMillingAuxiliaryTransformationParametersAccessor::GetType, .hasHint = false}}});

    Parameters set(HoleThreadMillingParametersAccessor::GetType());
    HoleThreadMillingParametersAccessor top(&set);
    auto& regimes = *top.MachiningRegimes.Get();
    EXPECT_DOUBLE_EQ(regimes.CuttingSpeed.GetValueAs(KVUnits::MeterPerMinute), 100.0);
    EXPECT_DOUBLE_EQ(regimes.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 500.0);
    EXPECT_FALSE(regimes.IsRapidApproachFeedRate.GetValue());
    EXPECT_FALSE(regimes.IsRapidRetractFeedRate.GetValue());
    // The shared group keeps its own defaults.
    Parameters shared(HoleMakingMachiningFitsParametersAccessor::GetType());
    EXPECT_TRUE(HoleMakingMachiningFitsParametersAccessor(&shared).IsRapidApproachFeedRate.GetValue());
}

TEST(ThreadMillingTypes, GeometryMatchesItsTable) {
    ExpectTypeMatches(HoleThreadMillingGeometryParametersAccessor::GetType(),
        {L"72F1035E-9F41-474E-80F5-3B26A5D47ABF", 9, L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMillingGeometry.",
         L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMillingGeometry",
         {{.name = L"ThreadMillingStrategy", .kind = kEnum, .id = L"5377D8A3-0CBD-43DE-AF47-CE98CCF032F2",
           .enumName = L"ThreadMillingStrategy", .enumValues = {{0, L"Internal"}, {1, L"External"}}},
          {.name = L"ThreadPitch", .kind = kDouble, .id = L"CCD37530-6160-4FB4-9DF9-A6DA7B9D0DFB", .unit = L"mm",
           .fromSource = true, .hasHint = false},
          {.name = L"TPI", .kind = kDouble, .id = L"CB069446-E88D-4687-99E7-19A358CF03ED", .fromSource = true,
           .hasHint = false},
          {.name = L"ThreadDirection", .kind = kEnum, .id = L"9C6004E3-5F99-482F-A8B2-F5B84CAEBE53"},
          {.name = L"ThreadMillingHoles", .kind = kList, .id = L"53F8D5D5-BBA4-4499-A89F-90C3B615A508",
           .nestedType = &ThreadMillingPointParametersAccessor::GetType},
          {.name = L"Offset", .kind = kDouble, .id = L"87318F86-2B55-4878-A48E-B026EDDEFCFD", .unit = L"mm"}}});
    EXPECT_EQ(HoleThreadMillingGeometryParametersAccessor::GetType()->GetDescriptors()[3]->GetEnumValues(),
              Tools2::GetThreadDirectionDescr());
}

TEST(ThreadMillingTypes, PointTakesOverTheDrillingPoint) {
    const wchar_t* keys = L"KavriCAM:MW.HoleMaking.ThreadMilling.ThreadMillingPoint.";
    ExpectTypeMatches(ThreadMillingPointParametersAccessor::GetType(),
        {L"47C67AAB-126C-4C95-A430-1511EA02FE26", 6, keys, L"KavriCAM:MW.HoleMaking.ThreadMilling.ThreadMillingPoint",
         Concat(DrillingPointParams(true),
                {{.name = L"Pitch", .kind = kDouble, .id = L"5AB615F2-AC67-4BD0-8FD2-BE366CC7905D", .unit = L"mm",
                  .fromSource = true},
                 {.name = L"TPI", .kind = kDouble, .id = L"09426434-DEBE-4A88-B395-A0E2A1C89DA3", .fromSource = true},
                 {.name = L"ThreadHeight", .kind = kDouble, .id = L"A131D5D3-78DB-42F2-A827-6C08CB72DE0A", .unit = L"mm",
                  .fromSource = true}})});
}

TEST(ThreadMillingTypes, StrategyTakesOverTheBaseHead) {
    const std::vector<std::pair<int, const wchar_t*>> steps{{0, L"Cuts"}, {1, L"Distance"}, {2, L"LeftoverPart"}};
    ExpectTypeMatches(HoleThreadMillingStrategyParametersAccessor::GetType(),
        {L"FD2D896B-4B26-4D65-8C91-9C31386C2BC4", 10, L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMillingStrategy.",
         L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMillingStrategy",
         Concat(BaseStrategyParams(),
                {{.name = L"HoleDepthFromToolLength", .kind = kDouble, .id = L"50301A42-C624-40A4-9A51-5C58A37E7C8B",
                  .unit = L"mm", .fromSource = true},
                 {.name = L"CommonHoleDepth", .kind = kDouble, .id = L"8B35C656-5954-4349-8D3F-299F72642AB8", .number = 5.0,
                  .unit = L"mm"},
                 {.name = L"ExitValue", .kind = kDouble, .id = L"9DDC276C-252E-4BA4-A9FC-F3D3D27641D0", .unit = L"mm"},
                 {.name = L"CuttingDirection", .kind = kEnum, .id = L"537CAF55-CB63-4D93-A5C0-BF9CD3CA14F2",
                  .enumName = L"OneWayMachiningDirection", .enumValues = {{0, L"Climb"}, {1, L"Conventional"}}},
                 {.name = L"SetAxialPasses", .kind = kBool, .id = L"945A38E3-A6EF-4743-AAAC-DCF9964560EB", .number = 1},
                 {.name = L"AxialPassesMethod", .kind = kEnum, .id = L"0B7415C6-1FD2-44A1-936B-8D888D37F19F",
                  .enumName = L"AxialPassesMethods", .enumValues = {{0, L"Auto"}, {1, L"User"}}},
                 {.name = L"AxialPasses", .kind = kInt, .id = L"8B8AA4B0-2F6F-405E-9282-63E5C4061F9A", .number = 1,
                  .fromSource = true},
                 {.name = L"StepSelectionMethod", .kind = kEnum, .id = L"C9DB1DB1-37A5-47EF-B7C1-F8CB08D864D1",
                  .enumName = L"StepSelectionMethod", .enumValues = steps},
                 {.name = L"LeftoverPartStep", .kind = kDouble, .id = L"0C84A566-62E3-432C-A7EE-06F63A65E5A7",
                  .number = 10.0},
                 {.name = L"MaxDistance", .kind = kDouble, .id = L"24C3616D-2343-44FE-9B50-465E630A2D25", .number = 0.5,
                  .unit = L"mm"},
                 {.name = L"MinDistance", .kind = kDouble, .id = L"F3207C0E-6D46-485D-868D-455E3C7E7AF5", .number = 0.1,
                  .unit = L"mm"},
                 {.name = L"DistanceStep", .kind = kDouble, .id = L"DB886E75-905C-452E-BE7B-7D36AC655700", .number = 0.5,
                  .unit = L"mm"},
                 {.name = L"CutsStep", .kind = kInt, .id = L"F25DECCA-FF1E-4D21-BC3A-FEDE932B2288", .number = 2},
                 {.name = L"MultiPasses", .kind = kBool, .id = L"BB02E073-EB6E-438E-8A41-EE640F803FBA"},
                 {.name = L"MultiPassesNumber", .kind = kInt, .id = L"2F2EB16D-5EF8-486D-891B-0AF494B9C225", .number = 1},
                 {.name = L"MultiPassesSpacing", .kind = kDouble, .id = L"BCC4B664-4D03-4EEF-9F28-2EDAA566A77D",
                  .number = 0.05, .unit = L"mm"}})});
}

TEST(ThreadMillingTypes, AuxiliaryTransformationUsesTheDrillingKeys) {
    ExpectTypeMatches(HoleThreadMillingAuxiliaryTransformationParametersAccessor::GetType(),
        {L"6AD1656A-AC7F-4326-A68D-E53C1FAC821C", 70,
         L"KavriCAM:MW.HoleMaking.Drilling.HoleThreadMillingAuxiliaryTransformation.",
         L"KavriCAM:MW.HoleMaking.Drilling.HoleThreadMillingAuxiliaryTransformation",
         AuxiliaryGroups(L"88B736C3-3EE7-41C0-A76F-366F929F6C79", L"FC477C17-1384-4B51-ACB4-6D86514FC638",
                         L"D305406D-7FB7-4449-AEBF-B872AC57D5F7", L"24AACDEB-1C57-4DE3-9079-1750D62CE6EB")});
}

TEST(ThreadMillingTypes, AccessorsReadAndWriteThroughTheTree) {
    Parameters set(HoleThreadMillingParametersAccessor::GetType());
    HoleThreadMillingParametersAccessor top(&set);
    auto& geometry = *top.Geometry.Get();
    geometry.ThreadMillingStrategy.SetValue(static_cast<int>(ThreadMillingStrategy::External));
    geometry.ThreadMillingHoles.AddNew();
    geometry.ThreadMillingHoles.GetAt(0)->Pitch.SetValueAs(1.25, KVUnits::Millimeter);
    top.Strategy.Get()->HoleBottom.SetValue(1);
    top.Strategy.Get()->CutsStep.SetValue(3);

    HoleThreadMillingParametersAccessor again(&set);
    EXPECT_EQ(again.Geometry.Get()->ThreadMillingStrategy.GetValue(), 1);
    EXPECT_DOUBLE_EQ(again.Geometry.Get()->ThreadMillingHoles.GetAt(0)->Pitch.GetValueAs(KVUnits::Millimeter), 1.25);
    EXPECT_EQ(again.Strategy.Get()->HoleBottom.GetValue(), 1);
    EXPECT_EQ(again.Strategy.Get()->CutsStep.GetValue(), 3);
    EXPECT_NE(again.AuxiliaryTransformation.Get()->MovementLevel.Get(), nullptr);
}

// ---- drilling, reaming, thread tapping ----------------------------------------

namespace {
std::vector<ExpectedParam> TopGroups(const wchar_t* geometry, ParametersTypeGetter geometryType, const wchar_t* strategy,
                                     ParametersTypeGetter strategyType, const wchar_t* regimes, const wchar_t* auxiliary,
                                     ParametersTypeGetter auxiliaryType) {
    return {{.name = L"Geometry", .kind = kGroup, .id = geometry, .nestedType = geometryType, .hasHint = false},
            {.name = L"Strategy", .kind = kGroup, .id = strategy, .nestedType = strategyType, .hasHint = false},
            {.name = L"MachiningRegimes", .kind = kGroup, .id = regimes,
             .nestedType = &HoleMakingMachiningFitsParametersAccessor::GetType, .hasHint = false},
            {.name = L"AuxiliaryTransformation", .kind = kGroup, .id = auxiliary, .nestedType = auxiliaryType,
             .hasHint = false}};
}
}  // namespace

TEST(DrillingFamilyTypes, TopTypesMatchTheirTables) {
    ExpectTypeMatches(HoleDrillingParametersAccessor::GetType(),
        {L"A9EF03EB-6E90-4793-8DF7-982463D0689B", 111, L"KavriCAM:MW.HoleMaking.Drilling.HoleDrilling.",
         L"KavriCAM:MW.HoleMaking.Drilling.HoleDrilling",
         TopGroups(L"4B63C03E-7949-432A-89D7-EC92620165AA", &HoleDrillingGeometryParametersAccessor::GetType,
                   L"E38EA754-6F59-4BFD-AB6F-D083E166DAB3", &HoleDrillingStrategyParametersAccessor::GetType,
                   L"70D1A0D6-D007-4708-887F-A846D63912BB", L"068A0D6E-FC9D-46C9-BCEC-5EAFB926ACA1",
                   &HoleDrillingAuxiliaryTransformationParametersAccessor::GetType)});
    ExpectTypeMatches(HoleReamingParametersAccessor::GetType(),
        {L"74BB6642-CB0E-4FFB-AC17-F02075ADACD7", 108, L"KavriCAM:MW.HoleMaking.Reaming.HoleReaming.",
         L"KavriCAM:MW.HoleMaking.Reaming.HoleReaming",
         TopGroups(L"9A648AB6-519B-4F2A-BAB0-26397C08D5C1", &HoleDrillingGeometryParametersAccessor::GetType,
                   L"8DCD3A7B-1544-4F5B-8E83-C6F3649C3FC8", &HoleReamingStrategyParametersAccessor::GetType,
                   L"1F59BE91-510F-4F6D-80C9-3A90AD6DF071", L"D5C55DE8-57CA-4DD2-961D-BEACE1369884",
                   &HoleThreadTappingAuxiliaryTransformationParametersAccessor::GetType)});
    ExpectTypeMatches(HoleThreadTappingParametersAccessor::GetType(),
        {L"9B6826F0-10FB-4E5F-B2CF-1605990FF3F9", 113, L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTapping.",
         L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTapping",
         TopGroups(L"1550A8AC-CA9C-4F46-866C-5776CCE4BBFC", &HoleThreadTappingGeometryParametersAccessor::GetType,
                   L"9CCDE184-2150-42A5-93A5-E9D3C9231C95", &HoleThreadTappingStrategyParametersAccessor::GetType,
                   L"3CD16967-0A2B-49DF-9A5C-AE2AE9C01ACA", L"5E2AEEBC-2F25-45F8-AF17-B7639A8C9FF2",
                   &HoleThreadTappingAuxiliaryTransformationParametersAccessor::GetType)});
}

TEST(DrillingFamilyTypes, StrategyPagesTakeOverTheDrillingHead) {
    ExpectTypeMatches(HoleDrillingStrategyParametersAccessor::GetType(),
        {L"B0B32F2E-0774-473E-A809-5086F53987F2", 9, L"KavriCAM:MW.HoleMaking.Drilling.HoleDrillingStrategy.",
         L"KavriCAM:MW.HoleMaking.Drilling.HoleDrillingStrategy",
         Concat(BaseStrategyParams(),
                {{.name = L"Type", .kind = kEnum, .id = L"07811F48-1194-4833-923A-CC24A686A4C5",
                  .enumName = L"HoleDrillingStrategyType",
                  .enumValues = {{0, L"Common"}, {1, L"BreakingChips"}, {2, L"FullOutput"}}},
                 {.name = L"TotalHoleDepth", .kind = kDouble, .id = L"C592D67F-E798-43B1-B6B6-C0EAD33F9771", .number = 5,
                  .unit = L"mm"},
                 {.name = L"ExitValue", .kind = kDouble, .id = L"2146C810-AF62-4AED-A1DD-2697AFD2B229", .unit = L"mm",
                  .fromSource = true},
                 {.name = L"DiveStep", .kind = kDouble, .id = L"5219B950-774C-466F-9794-5C7E577F75A5", .number = 10,
                  .unit = L"mm"},
                 {.name = L"MinimumDistance", .kind = kDouble, .id = L"2800C0D0-5DC1-43D4-8DCF-04FD3C5BC359",
                  .number = 10, .unit = L"mm"}})});
    ExpectTypeMatches(HoleReamingStrategyParametersAccessor::GetType(),
        {L"43797349-83BE-4FD1-9ABC-9078A05D5868", 7, L"KavriCAM:MW.HoleMaking.Reaming.HoleReamingStrategy.",
         L"KavriCAM:MW.HoleMaking.Reaming.HoleReamingStrategy",
         Concat(BaseStrategyParams(),
                {{.name = L"TotalHoleDepth", .kind = kDouble, .id = L"413545E0-6A49-4161-BD1C-64E7EFDB96FC", .number = 5,
                  .unit = L"mm"},
                 {.name = L"ExitValue", .kind = kDouble, .id = L"427FB84E-4FBE-4F6C-BBBB-021EC8CB82D0", .unit = L"mm",
                  .fromSource = true},
                 {.name = L"Repeats", .kind = kInt, .id = L"C6B40681-A70C-47BC-B8BC-27685352018A", .number = 1}})});
    ExpectTypeMatches(HoleThreadTappingStrategyParametersAccessor::GetType(),
        {L"9A5D69AB-75B5-4B78-9A6A-0492CCF4A41E", 11, L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTappingStrategy.",
         L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTappingStrategy",
         Concat(BaseStrategyParams(),
                {{.name = L"TotalHoleDepth", .kind = kDouble, .id = L"E464D88D-202A-48C6-8C39-211A35ED9236", .number = 5,
                  .unit = L"mm"},
                 {.name = L"ExitValue", .kind = kDouble, .id = L"87AA7491-D259-4ED9-B412-3A453F4BF0F8", .unit = L"mm",
                  .fromSource = true}})});
}

TEST(DrillingFamilyTypes, TappingGeometryAndTheAuxiliaryGroupReamingShares) {
    const auto type = HoleThreadTappingGeometryParametersAccessor::GetType();
    EXPECT_EQ(type->GetVersion(), 11u);
    const wchar_t* names[] = {L"GougeCheck", L"CollisionControl", L"Holes", L"UseFixture", L"SafeGap",
                              L"ThreadStandard", L"ThreadPitch", L"ThreadDirection"};
    const auto& d = type->GetDescriptors();
    ASSERT_EQ(d.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(d[i]->GetSystemName(), names[i]) << i;
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(d[i]->GetUID(), HoleDrillingGeometryParametersAccessor::GetType()->GetDescriptors()[i]->GetUID()) << i;
    Parameters set(type);
    HoleThreadTappingGeometryParametersAccessor geometry(&set);
    EXPECT_EQ(geometry.ThreadStandard.GetValue(), 0);
    EXPECT_TRUE(geometry.ThreadPitch.GetValue().IsFromSource());
    const auto* direction = dynamic_cast<const CalculatedValue*>(geometry.ThreadDirection.GetValueOrDefault());
    ASSERT_NE(direction, nullptr);
    EXPECT_TRUE(direction->IsFromSource());

    ExpectTypeMatches(HoleThreadTappingAuxiliaryTransformationParametersAccessor::GetType(),
        {L"96932889-7679-4913-88A4-A69B80CC66D6", 70,
         L"KavriCAM:MW.HoleMaking.Drilling.HoleThreadTappingAuxiliaryTransformation.",
         L"KavriCAM:MW.HoleMaking.Drilling.HoleThreadTappingAuxiliaryTransformation",
         AuxiliaryGroups(L"57BDB492-624E-42F8-B07E-C45A5C422D57", L"F0BF5EED-A92B-4A93-877D-10C5539717FB",
                         L"3A5460DE-7494-42AE-8D89-9AD18349D3F8", L"CBAF4CC7-C226-4386-9D05-60E613162D8B")});
}

}  // namespace KAVRI_UNIT_ID

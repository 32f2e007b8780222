// The three-axis profile parameter types against their tables, and the
// strategy as the host reaches it: information, registration, the migration
// of sets stored with a single drive element, and the values recomputed from
// the model.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
constexpr const wchar_t* kMm = L"mm";
const ValueList kPriorities{{0, L"Levels"}, {1, L"Regions"}};
}  // namespace

TEST(ThreeAxisTypes, TopLevelAndAuxiliaryGroupsNestTheirTypes) {
    ExpectTypeMatches(ThreeAxisProfileParametersAccessor::GetType(),
        {L"B2383D46-3886-484D-B6C8-6481A11461BB", 337, L"KavriCAM:MW.Wireframe.ThreeAxisProfile.",
         L"KavriCAM:MW.Wireframe.ThreeAxisProfile",
         {{.name = L"Geometry", .kind = kGroup, .id = L"B7EFBCEB-3F59-40E2-B5BC-30CF4253064F", .nestedType = &ThreeAxisProfileGeometryParametersAccessor::GetType, .hasHint = false},
          {.name = L"Strategy", .kind = kGroup, .id = L"BBE37C7C-117C-4BD4-BBF9-F2E68F6ACE85", .nestedType = &ThreeAxisProfileStrategyParametersAccessor::GetType, .hasHint = false},
          {.name = L"MachiningRegimes", .kind = kGroup, .id = L"C5367016-DF15-4F96-BF31-EC1F6027242E", .nestedType = &Milling::MillingMachiningFitsParametersAccessor::GetType, .hasHint = false},
          {.name = L"ProfileAuxiliaryTransformation", .kind = kGroup, .id = L"4280D096-B321-4C9F-B2A1-F43468BB4CB2", .nestedType = &ProfileAuxiliaryTransformationParametersAccessor::GetType, .hasHint = false}}});

    using namespace Milling;
    ExpectTypeMatches(ProfileAuxiliaryTransformationParametersAccessor::GetType(),
        {L"8BC27E17-AC9F-429D-A0E0-158BE2CBBC5E", 274, L"KavriCAM:MW.Wireframe.ProfileAuxiliaryTransformation.",
         L"KavriCAM:MW.Wireframe.ProfileAuxiliaryTransformation",
         {{.name = L"LinksParameters", .kind = kGroup, .id = L"449BAE4F-7679-49B2-BAA2-D804EDD58C25", .nestedType = &LinksParametersBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"TransitionTypes", .kind = kGroup, .id = L"8D82ABCB-38A6-4582-9BEB-FE8BFD634A49", .nestedType = &TransitionTypesParametersAccessor::GetType, .hasHint = false},
          {.name = L"EntryAndExit", .kind = kGroup, .id = L"5C487070-75D1-4784-A3F6-6FE71D16E94C", .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"LeadInOut", .kind = kGroup, .id = L"3954E323-24B9-4F60-8AD2-F701DE5CC918", .nestedType = &LeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"ExtLeadInOut", .kind = kGroup, .id = L"87433654-53DF-4C63-9B8B-FE64E0246C64", .nestedType = &Milling::AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"MovementLevel", .kind = kGroup, .id = L"F9E8BB00-063D-47D2-A9BB-F0C350FE2EFA", .nestedType = &Milling::AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false},
          {.name = L"Transition", .kind = kGroup, .id = L"701595EF-48AA-4B72-84A7-790F47DBB129", .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false}}});
}

TEST(ThreeAxisTypes, GeometryTakesOverGougeControlThenMatchesItsTable) {
    const auto type = ThreeAxisProfileGeometryParametersAccessor::GetType();
    const auto base = GougeCollisionControlParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    EXPECT_EQ(type->GetDescriptors()[0]->GetSystemName(), L"GougeCheck");
    EXPECT_EQ(type->GetDescriptors()[1]->GetSystemName(), L"CollisionControl");
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"EFBEEB6B-3C5F-4050-BB0C-3467D808A4CF", 18, L"KavriCAM:MW.Wireframe.ThreeAxisProfileGeometry.",
         L"KavriCAM:MW.Wireframe.ThreeAxisProfileGeometry",
         {{.name = L"SourceGeometry", .kind = kEnum, .id = L"35C7E13F-E0AC-4F1E-A001-0FAF3ABB2315", .number = 0, .enumName = L"SourceGeometry", .enumValues = {{0, L"Part"}, {2, L"UserDefined"}}},
          {.name = L"Elements", .kind = kList, .id = L"62398EC7-D807-4DEE-B3C4-DF016D825536", .nestedType = &TargetElementParametersAccessor::GetType},
          {.name = L"ExcludedGeometries", .kind = ParamKind::String, .id = L"0EAE33F7-52E8-45B5-80A6-C19B57D081B0", .text = L""},
          {.name = L"AreaElements", .kind = kList, .id = L"418F40D1-2D19-4474-A3FA-FE1AFBCC5825"},
          {.name = L"AxisProjection", .kind = kEnum, .id = L"5F8E736B-135E-4D5D-B0DC-759077485882", .number = 2, .enumName = L"Axis", .enumValues = {{0, L"X"}, {1, L"Y"}, {2, L"Z"}}},
          {.name = L"MachiningSide", .kind = kEnum, .id = L"AB209D64-1F01-4F7A-B23E-28FFCE025CEA", .number = 0, .enumName = L"MachiningSide", .enumValues = {{0, L"Left"}, {1, L"Right"}, {2, L"Center"}, {3, L"Outside"}, {4, L"Inside"}}},
          {.name = L"ProcessingDirection", .kind = kEnum, .id = L"91181A9D-CD77-4B08-910A-13A4D20EA487", .number = 0, .enumName = L"RotationDirection", .enumValues = {{0, L"Clockwise"}, {1, L"CounterClockwise"}}},
          {.name = L"PartAllowance", .kind = kEnum, .id = L"5A7FB996-825F-4D52-9C74-3BEC0E029F4B", .number = 0, .fromSource = true, .enumName = L"AllowanceType", .enumValues = {{0, L"Global"}, {1, L"RadialAxial"}}},
          {.name = L"GlobalOffset", .kind = kDouble, .id = L"772D45C1-4528-4005-91C2-9582ED8A2FC4", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"AxialOffset", .kind = kDouble, .id = L"98C449E9-6B67-4351-A17E-52BF05874E5E", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"RadialOffset", .kind = kDouble, .id = L"D368D6D0-C949-4560-8960-718C151C0B12", .number = 0, .unit = kMm, .fromSource = true},
          {.name = L"SafeGap", .kind = kDouble, .id = L"17A659B0-0741-478D-BE54-40A2623105EC", .number = 0, .unit = kMm},
          {.name = L"UseFixture", .kind = kBool, .id = L"F23D1777-6F6B-4CA9-BD72-44453BEC0297", .number = 1}}});
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"SourceGeometry", L"KavriCAM:MW.Enums"}, {L"Axis", L"KavriCAM:MW.Enums"},
                            {L"MachiningSide", L"KavriCAM:MW.Enums"}, {L"RotationDirection", L"KavriCAM:MW.Enums"},
                            {L"AllowanceType", L"KavriCAM:MW.Enums"}});
}

TEST(ThreeAxisTypes, StrategyTakesOverTolerancesThenMatchesItsTable) {
    const auto type = ThreeAxisProfileStrategyParametersAccessor::GetType();
    const auto base = ToleranceParamsParametersAccessor::GetType();
    ExpectTakesOver(type, base);
    ExpectTypeMatches(OwnPart(type, base->GetDescriptors().size()),
        {L"D8DF9111-BC42-43B5-BA18-12556DAC80AA", 15, L"KavriCAM:MW.Wireframe.ThreeAxisProfileStrategy.",
         L"KavriCAM:MW.Wireframe.ThreeAxisProfileStrategy",
         {{.name = L"MaxStepover", .kind = kDouble, .id = L"53DC7152-4514-4158-9A26-5533780C121E", .number = 1, .unit = kMm},
          {.name = L"MultiPassesNumber", .kind = kInt, .id = L"EA4449F3-F6B1-4197-8A28-2252065678E4", .number = 1},
          {.name = L"OrderPasses", .kind = kEnum, .id = L"32A5CA51-7C86-44FD-A036-B9C7ADA58793", .number = 0, .enumName = L"MachiningPriority", .enumValues = kPriorities},
          {.name = L"LayersNumber", .kind = kInt, .id = L"BD485AE2-D160-4E94-B075-26DDFE78C3E2", .number = 1},
          {.name = L"DepthStep", .kind = kDouble, .id = L"155E6070-406B-4474-B667-AA75010C87A2", .number = 1, .unit = kMm},
          {.name = L"OrderSlices", .kind = kEnum, .id = L"83EF2A84-C240-4A01-94A7-C8830ABEC5AB", .number = 0, .enumName = L"MachiningPriority", .enumValues = kPriorities},
          {.name = L"SortingOptions", .kind = kEnum, .id = L"8E3841A4-B8E8-4250-A2B1-7207541354D1", .number = 0, .enumName = L"SortingOptions", .enumValues = {{0, L"FromTop"}, {1, L"FromBottom"}}},
          {.name = L"ToolPointContact", .kind = kEnum, .id = L"F808C919-A3C1-48AE-ABB4-E42301C45B7B", .number = 0, .enumName = L"ToolPointContact", .enumValues = {{0, L"Auto"}, {4, L"User"}}, .hasHint = false}}});
    EXPECT_EQ(type->FindDescriptorByName(L"SortingOptions")->GetEnumValues(), GetSortingOptionsDescriptors());
    ExpectValueListDomains(OwnPart(type, base->GetDescriptors().size()),
                           {{L"MachiningPriority", L"KavriCAM:MW.Enums"}, {L"SortingOptions", L"KavriCAM:MW.Wireframe"},
                            {L"ToolPointContact", L"KavriCAM:MW.Enums"}});
}

TEST(ThreeAxisTypes, VersionsAddUpWithoutBuildingAndTheTypeIsBuiltOnce) {
    EXPECT_EQ(ThreeAxisProfileParametersAccessor::GetVersion(), 337u);
    EXPECT_EQ(ThreeAxisProfileGeometryParametersAccessor::GetVersion(), 18u);
    EXPECT_EQ(ThreeAxisProfileStrategyParametersAccessor::GetVersion(), 15u);
    EXPECT_EQ(ProfileAuxiliaryTransformationParametersAccessor::GetVersion(), 274u);
    EXPECT_EQ(ThreeAxisProfileParametersAccessor::GetType(), ThreeAxisProfileParametersAccessor::GetType());
}

TEST(ThreeAxisStrategyInfo, IdentityTextsToolLogicsAndFactory) {
    ThreeAxisProfileStrategy strategy;
    EXPECT_EQ(strategy.GetUID().ToString(), L"6DF86137-C518-472F-9948-1036EC642FF7");
    EXPECT_EQ(strategy.GetCommandId(), 24);
    EXPECT_EQ(strategy.GetParametersType(), ThreeAxisProfileParametersAccessor::GetType());
    const StrategyInfo info = strategy.GetInfo();
    EXPECT_EQ(info.Category, 1u);
    EXPECT_EQ(info.Name, L"KavriCAM:MW.Wireframe.ThreeAxisProfile");
    EXPECT_EQ(info.Description, L"KavriCAM:MW.Wireframe.ThreeAxisProfile.Description");
    EXPECT_EQ(info.IconPath, L"KavriCAM/MwWireframeThreeAxisProfileMachining");
    const UniqueIdentifier logics[] = {Tools2::CylinderMillLogic::UID, Tools2::BullnoseMillLogic::UID,
                                       Tools2::SphereMillLogic::UID,   Tools2::ChamferMillLogic::UID,
                                       Tools2::SlotMillLogic::UID,     Tools2::DoveMillLogic::UID,
                                       Tools2::LolipopMillLogic::UID,  Tools2::ShapedMillLogic::UID};
    ASSERT_EQ(info.PreferredTools.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(info.PreferredTools[i].ToolLogic, logics[i]) << i;
    std::unique_ptr<IStrategy> made(StrategyFactory().CreateStrategy(ThreeAxisProfileStrategy::UID));
    EXPECT_TRUE(dynamic_cast<ThreeAxisProfileStrategy*>(made.get()));
}

TEST(ThreeAxisStrategyMigration, FormerDriveElementBecomesTheFirstTargetElement) {
    const auto current = ThreeAxisProfileParametersAccessor::GetType();
    const auto typeAs = [&](const UniqueIdentifier& id, uint32_t version) {
        return std::make_shared<ParametersType>(current->GetName(), id, version, current->GetDescriptors());
    };
    auto former = std::make_shared<ParameterDescriptor>();
    former->SetUID(UniqueIdentifier::FromString(L"D6F33ABB-562E-4E46-9440-DF136B0B03B9"));
    former->SetSystemName(CString(L"Element"));
    const UniqueIdentifier other = UniqueIdentifier::FromString(L"00000000-0000-0000-0000-0000000000AB");
    const ModelReference picked{UniqueIdentifier::FromString(L"11111111-2222-3333-4444-555555555555"), 0, -1};
    struct Case {
        const char* what;
        UniqueIdentifier id;
        uint32_t version;
        bool geometry, element;
        bool migrated;
    };
    const Case cases[] = {
        {"version 93 with the element", current->GetUID(), 93, true, true, true},
        {"version 93 without the element", current->GetUID(), 93, true, false, false},
        {"version 93 without the geometry group", current->GetUID(), 93, false, false, false},
        {"version 94 is only re-typed", current->GetUID(), 94, true, true, false},
        {"another type is only re-typed", other, 93, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters set(typeAs(c.id, c.version));
        if (c.geometry) {
            Parameters old;
            if (c.element) old.SetValue(former, ModelRefValue(picked));
            set.SetValue(current->FindDescriptorByName(L"Geometry"), AggregateValue(old));
        }
        ThreeAxisProfileStrategy().RegisterParameters(set);
        EXPECT_EQ(set.GetType(), current);
        ThreeAxisProfileParametersAccessor typed(&set);
        auto& g = *typed.Geometry.Get();
        EXPECT_EQ(g.SourceGeometry.GetValue(), c.migrated ? 2 : 0);
        ASSERT_EQ(g.Elements.GetCount(), c.migrated ? 1 : 0);
        if (c.migrated) {
            auto element = g.Elements.GetAt(0);
            ASSERT_TRUE(element);
            EXPECT_EQ(element->Element.GetValue(), picked);
            EXPECT_FALSE(element->Reverse.GetValue());
        }
    }
}

TEST(ThreeAxisTypes, AFreshSetReadsTheDefaults) {
    Parameters set(ThreeAxisProfileParametersAccessor::GetType());
    ThreeAxisProfileParametersAccessor p(&set);
    auto& g = *p.Geometry.Get();
    auto& s = *p.Strategy.Get();
    EXPECT_DOUBLE_EQ(s.MaxStepover.GetValueAs(KVUnits::Millimeter), 1.0);
    EXPECT_DOUBLE_EQ(s.DepthStep.GetValueAs(KVUnits::Millimeter), 1.0);
    EXPECT_EQ(s.MultiPassesNumber.GetValue(), 1);
    EXPECT_EQ(s.LayersNumber.GetValue(), 1);
    EXPECT_EQ(g.AxisProjection.GetValue(), 2);
    EXPECT_TRUE(g.PartAllowance.GetIntValue().IsFromSource());
    for (auto* offset : {&g.GlobalOffset, &g.AxialOffset, &g.RadialOffset})
        EXPECT_TRUE(offset->GetValue().IsFromSource());
    EXPECT_FALSE(g.SafeGap.GetValue().IsFromSource());
    EXPECT_TRUE(g.UseFixture.GetValue());
    EXPECT_EQ(g.Elements.GetCount(), 0);
    EXPECT_EQ(g.AreaElements.GetCount(), 0);
}

}  // namespace KAVRI_UNIT_ID

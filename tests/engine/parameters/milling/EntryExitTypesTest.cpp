// The milling entry-and-exit, link, adaptive-link and transition-type groups.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/milling/EntryExitParametersAccessors.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Milling;

namespace {
const ValueList kEntry{{0, L"Employ"}, {1, L"Ignore"}};
const ValueList kExit{{0, L"AsEntry"}, {1, L"Employ"}, {2, L"Ignore"}};
}  // namespace

TEST(MillingEntryExitTypes, EntryAndExitMatchesItsTable) {
    ExpectTypeMatches(EntryAndExitBaseParametersAccessor::GetType(),
        {L"8C008DB2-FCEA-46EC-A035-ED0AD2E5DDA6", 19, L"KavriCAM:MW.Parameters.EntryAndExitBase.",
         L"KavriCAM:MW.Parameters.EntryAndExitBase",
         {{.name = L"StartEndPoint", .kind = kGroup, .id = L"D78C7FB0-CB25-47DC-997D-4352ED6AE9F5",
           .nestedType = &AuxiliaryStartEndPointParametersAccessor::GetType, .hasHint = false},
          {.name = L"ApproachRetract", .kind = kGroup, .id = L"E44C00AA-F488-4858-B1EC-A11DDE1C67EA",
           .nestedType = &Milling::AuxiliaryApproachRetractParametersAccessor::GetType, .hasHint = false},
          {.name = L"StartFromHomePosition", .kind = kEnum, .id = L"85D90A25-D547-4AFA-A505-73814A5397E6", .number = 1,
           .enumName = L"HomePostion", .enumValues = {{1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"}}},
          {.name = L"FirstEntryLink", .kind = kEnum, .id = L"5DECD067-DD94-46F5-A923-0FD8DB7CD5A9", .number = 1,
           .enumName = L"MillingEntryLinkType", .enumValues = {{0, L"None"}, {1, L"ClearanceArea"}, {2, L"RapidDistance"}}},
          {.name = L"UseRampOnEntry", .kind = kEnum, .id = L"92D6291B-11EC-44FE-B617-639AFF3355BF", .number = 0,
           .enumName = L"Entry", .enumValues = kEntry},
          {.name = L"UseRampOnExit", .kind = kEnum, .id = L"15A183D3-8082-4735-A85D-1A2B2DA1C56E", .number = 0,
           .enumName = L"Exit", .enumValues = kExit},
          {.name = L"LastExitLink", .kind = kEnum, .id = L"ED009FEF-C2BB-4D3F-9134-E656C0812780", .number = 0,
           .enumName = L"MillingExitLinkType",
           .enumValues = {{0, L"AsEntry"}, {1, L"None"}, {2, L"ClearanceArea"}, {3, L"RapidDistance"}}},
          {.name = L"ReturnToHomePosition", .kind = kEnum, .id = L"8DDE3E46-2B99-4B5B-A60E-8F8654089631", .number = 0,
           .enumName = L"HomePostion",
           .enumValues = {{0, L"AsStart"}, {1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"}}}}});
    EXPECT_EQ(EntryAndExitBaseParametersAccessor::GetVersion(),
              10 + AuxiliaryStartEndPointParametersAccessor::GetVersion() + Milling::AuxiliaryApproachRetractParametersAccessor::GetVersion());
    EXPECT_EQ(EntryAndExitBaseParametersAccessor::GetVersion(), 19u);
}

TEST(MillingEntryExitTypes, LinkGroupsMatchTheirTables) {
    ExpectTypeMatches(LinksParametersBaseParametersAccessor::GetType(),
        {L"5B444B62-4CCD-46EF-9657-A57C20C3005C", 7, L"KavriCAM:MW.Parameters.LinksParametersBase.",
         L"KavriCAM:MW.Parameters.LinksParametersBase",
         {{.name = L"SafeTransitionDefinition", .kind = kEnum, .id = L"155D4727-6E70-4D78-B39C-DD5362A33856", .number = 0,
           .enumName = L"SafeTransitionType",
           .enumValues = {{0, L"AutomaticPlane"}, {1, L"UserDefinedPlane"}, {2, L"FromSafeZone"}}},
          {.name = L"GapSize", .kind = kDouble, .id = L"AD20E321-5D42-4614-896F-86A7B7EFC07F", .number = 10, .unit = L"mm",
           .fromSource = true},
          {.name = L"ClearancePlaneHeight", .kind = kDouble, .id = L"CD9D442A-F4B8-444C-81FF-675FA2D14EB1", .number = 0,
           .unit = L"mm", .fromSource = true},
          {.name = L"RetractPlaneIncremental", .kind = kDouble, .id = L"AB0A90D6-0459-4F1C-BE4B-9A42F0F8FCC6", .number = 20,
           .unit = L"mm"},
          {.name = L"MaxTransitionDistance", .kind = kDouble, .id = L"747618A9-7BA2-4BBD-B892-CA4941B13D4E", .number = 10}}});
    ExpectTypeMatches(AdaptiveBaseParametersAccessor::GetType(),
        {L"AD173BCA-4592-41CB-BB4F-5E2C3C0D6757", 2, L"KavriCAM:MW.Parameters.AdaptiveBase.",
         L"KavriCAM:MW.Parameters.AdaptiveBase",
         {{.name = L"AdaptiveLinkClearance", .kind = kDouble, .id = L"8AF13CBA-58CD-475F-909E-868742A33EEF", .number = 0.5,
           .unit = L"mm"},
          {.name = L"AdaptiveLinkLength", .kind = kDouble, .id = L"D3EC819E-CF41-4066-94D7-4CB7EC6113BF", .number = 5},
          {.name = L"AdaptiveLinksSafeDistance", .kind = kDouble, .id = L"7641E288-816E-42CB-BCF0-E21AA2078DB6", .number = 0,
           .unit = L"mm", .hasHint = false},
          {.name = L"AdaptiveMaximalLinkRadius", .kind = kDouble, .id = L"BD432C3F-58A8-4398-8AA0-C2614A903B94", .number = 1,
           .unit = L"mm", .hasHint = false}}});
    const ValueList passLinks{{0, L"ClearanceArea"}, {1, L"RapidDistance"}, {2, L"FeedDistanceApproach"}, {3, L"Direct"},
                              {4, L"Spline"},        {5, L"StepByZ"},       {6, L"ShortestDistance"},     {7, L"BySurface"}};
    ExpectTypeMatches(TransitionTypeBaseParametersAccessor::GetType(),
        {L"26181EAC-360B-4336-A9B7-B712DF23E7EA", 5, L"KavriCAM:MW.Parameters.TransitionTypeBase.",
         L"KavriCAM:MW.Parameters.TransitionTypeBase",
         {{.name = L"PassLinkType", .kind = kEnum, .id = L"E9B8FA23-0CC7-41FD-9446-09A2C4646AA2", .number = 3,
           .enumName = L"PassLinkType", .enumValues = passLinks},
          {.name = L"Entry", .kind = kEnum, .id = L"8F741643-6388-4FE4-9E37-0B46FEA23191", .number = 1, .enumName = L"Entry",
           .enumValues = kEntry},
          {.name = L"Exit", .kind = kEnum, .id = L"D4C52414-9B6E-4891-8AB3-3C86E05385B8", .number = 0, .enumName = L"Exit",
           .enumValues = kExit}}});
    constexpr ParametersTypeGetter link = &TransitionTypeBaseParametersAccessor::GetType;
    ExpectTypeMatches(TransitionTypesParametersAccessor::GetType(),
        {L"90CF7DFB-A36D-4E41-9885-7C576F8806BE", 20, L"KavriCAM:MW.Parameters.TransitionTypes.",
         L"KavriCAM:MW.Parameters.TransitionTypes",
         {{.name = L"LinksBetweenLayers", .kind = kGroup, .id = L"16A7693C-EE5F-44DC-8887-3AE91CE0B459", .nestedType = link,
           .hasHint = false},
          {.name = L"LinksBetweenLines", .kind = kGroup, .id = L"A07F126C-7BDA-4C54-9373-BFE66F4FECF8", .nestedType = link,
           .hasHint = false},
          {.name = L"LinksBetweenZones", .kind = kGroup, .id = L"13C98871-9053-4D3C-B8A4-FF7AE5C0D241", .nestedType = link,
           .hasHint = false},
          {.name = L"AdaptiveStratagyTransition", .kind = kGroup, .id = L"6296932D-C924-4B5B-98F0-BE615581F2B8",
           .nestedType = &AdaptiveBaseParametersAccessor::GetType, .hasHint = false}}});
    EXPECT_EQ(LinksParametersBaseParametersAccessor::GetVersion(), 7u);
    EXPECT_EQ(AdaptiveBaseParametersAccessor::GetVersion(), 2u);
    EXPECT_EQ(TransitionTypeBaseParametersAccessor::GetVersion(), 5u);
    EXPECT_EQ(TransitionTypesParametersAccessor::GetVersion(), 20u);
}

TEST(MillingEntryExitTypes, EachLinkKindStartsWithItsOwnDefaults) {
    struct Case {
        const char* link;
        AggregateParameterAccessorT<TransitionTypeBaseParametersAccessor> TransitionTypesParametersAccessor::*member;
        int passLink, entry, exit;
    };
    const Case cases[] = {{"between layers", &TransitionTypesParametersAccessor::LinksBetweenLayers, 1, 0, 0},
                          {"between lines", &TransitionTypesParametersAccessor::LinksBetweenLines, 3, 1, 0},
                          {"between zones", &TransitionTypesParametersAccessor::LinksBetweenZones, 0, 0, 1}};
    Parameters set(TransitionTypesParametersAccessor::GetType());
    TransitionTypesParametersAccessor types(&set);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto* link = (types.*c.member).Get();
        EXPECT_EQ(link->PassLinkType.GetValue(), c.passLink);
        EXPECT_EQ(link->Entry.GetValue(), c.entry);
        EXPECT_EQ(link->Exit.GetValue(), c.exit);
    }
    // The nested type itself keeps its own defaults, and each link keeps its own values.
    Parameters plain(TransitionTypeBaseParametersAccessor::GetType());
    TransitionTypeBaseParametersAccessor base(&plain);
    EXPECT_EQ(base.PassLinkType.GetValue(), 3);
    EXPECT_EQ(base.Entry.GetValue(), 1);
    EXPECT_EQ(base.Exit.GetValue(), 0);
    types.LinksBetweenZones->Exit.SetValue(2);
    EXPECT_EQ(TransitionTypesParametersAccessor(&set).LinksBetweenZones->Exit.GetValue(), 2);
    EXPECT_EQ(types.LinksBetweenLayers->Exit.GetValue(), 0);
}

TEST(MillingEntryExitTypes, EntryAndExitReachesTheMillingApproachGroup) {
    Parameters set(EntryAndExitBaseParametersAccessor::GetType());
    EntryAndExitBaseParametersAccessor entryExit(&set);
    EXPECT_EQ(entryExit.ApproachRetract->FirstEntry.GetValue(), static_cast<int>(Enums::EntryExitType::Auto));
    entryExit.ApproachRetract->StartPosUse.SetValue(true);
    entryExit.StartEndPoint->StartUse.SetValue(true);
    EntryAndExitBaseParametersAccessor again(&set);
    EXPECT_TRUE(again.ApproachRetract->StartPosUse.GetValue());
    EXPECT_TRUE(again.StartEndPoint->StartUse.GetValue());
    EXPECT_EQ(again.StartFromHomePosition.GetValue(), 1);
}

}  // namespace KAVRI_UNIT_ID

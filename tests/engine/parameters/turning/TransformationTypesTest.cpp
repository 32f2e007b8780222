// The turning auxiliary transformations, entry and exit, transition and lead
// groups.

#include "TestNames.h"
#include "MillingTypeChecks.h"

#include "engine/parameters/shared/AuxiliaryStartEndPointParametersAccessor.h"
#include "engine/parameters/turning/AuxiliaryTransformationsParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {
const ValueList kTransitions{{2, L"WorkPlane"}, {3, L"StartEndPoint"}, {4, L"ClearancePlane"}, {5, L"ClearanceArea"}};
const ValueList kEntry{{0, L"Employ"}, {1, L"Ignore"}};
const ValueList kExit{{0, L"AsEntry"}, {1, L"Employ"}, {2, L"Ignore"}};

// Every nested-group default is a parameter set of the nested type holding no value.
void ExpectEmptyNestedDefaults(const std::shared_ptr<const ParametersType>& type) {
    for (const auto& d : type->GetDescriptors()) {
        const AggregateValue* group = d->GetDefaultValue()->AsAggregate();
        if (!group) continue;
        SCOPED_TRACE(d->GetSystemName().ToUtf8());
        for (const auto& entry : group->GetValue().GetEntries()) EXPECT_EQ(entry.value, nullptr);
    }
}
}  // namespace

TEST(TurningTransformationTypes, AuxiliaryTransformationsNestsTheFourGroupsWithoutHints) {
    ExpectTypeMatches(AuxiliaryTransformationsParametersAccessor::GetType(),
        {L"208A59E8-A7F8-471B-87AB-1377B92CDF7E", 28, L"KavriCAM:MW.Turning.AuxiliaryTransformations.",
         L"KavriCAM:MW.Turning.AuxiliaryTransformations",
         {{.name = L"EntryAndExit", .kind = kGroup, .id = L"1995C1E0-ADF6-461F-A238-26E3A97A1783", .nestedType = &EntryAndExitBaseParametersAccessor::GetType, .hasHint = false},
          {.name = L"Transition", .kind = kGroup, .id = L"A17E54E8-6478-45D6-B80E-7D60AC7A3AC1", .nestedType = &AuxiliaryTransitionParametersAccessor::GetType, .hasHint = false},
          {.name = L"LeadInOut", .kind = kGroup, .id = L"C157D789-C925-4782-BCB3-17FA65F3A9FE", .nestedType = &AuxiliaryLeadInOutParametersAccessor::GetType, .hasHint = false},
          {.name = L"MovementLevel", .kind = kGroup, .id = L"653122CD-DC6F-4920-AA95-761DDE6BD701", .nestedType = &AuxiliaryMovementLevelParametersAccessor::GetType, .hasHint = false}}});
    ExpectEmptyNestedDefaults(AuxiliaryTransformationsParametersAccessor::GetType());
    // The version sums the nested groups' versions: raising one raises it.
    EXPECT_EQ(AuxiliaryTransformationsParametersAccessor::GetVersion(),
              4 + EntryAndExitBaseParametersAccessor::GetVersion() + AuxiliaryTransitionParametersAccessor::GetVersion() +
                  AuxiliaryLeadInOutParametersAccessor::GetVersion() + AuxiliaryMovementLevelParametersAccessor::GetVersion());
    EXPECT_EQ(AuxiliaryTransformationsParametersAccessor::GetType(), AuxiliaryTransformationsParametersAccessor::GetType());
}

TEST(TurningTransformationTypes, EntryAndExitBaseMatchesItsTable) {
    ExpectTypeMatches(EntryAndExitBaseParametersAccessor::GetType(),
        {L"957E03D1-71A2-4C4A-9B04-889B6BA3C472", 10, L"KavriCAM:MW.Parameters.EntryAndExitBase.",
         L"KavriCAM:MW.Parameters.EntryAndExitBase",
         {{.name = L"StartEndPoint", .kind = kGroup, .id = L"B1E381E3-AD54-408C-ABE7-21C754189E8F", .nestedType = &AuxiliaryStartEndPointParametersAccessor::GetType, .hasHint = false},
          {.name = L"ApproachRetract", .kind = kGroup, .id = L"F42487BA-685D-4D98-8BD1-DAAB24453A80", .nestedType = &AuxiliaryApproachRetractParametersAccessor::GetType, .hasHint = false},
          {.name = L"StartFromHomePosition", .kind = kEnum, .id = L"5AE495E9-CDEA-433B-840D-44381BFC1164", .number = 1, .enumName = L"HomePostion", .enumValues = {{1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"}}},
          {.name = L"FirstEntryLink", .kind = kEnum, .id = L"FC26A9A2-50B3-479C-A24F-4A842003D19E", .number = 0, .enumName = L"TurningEntryLinkType", .enumValues = {{0, L"None"}, {1, L"FromPoint"}}},
          {.name = L"EntryLinkPoint", .kind = kModelRef, .id = L"13E11153-B895-46C3-960E-82B733AEE91C", .modelTypes = {107, 23}},
          {.name = L"UseRampOnEntry", .kind = kEnum, .id = L"8A88685C-A271-41B9-B504-418EE77523B4", .number = 0, .enumName = L"Entry", .enumValues = kEntry},
          {.name = L"UseRampOnExit", .kind = kEnum, .id = L"15A183D3-8082-4735-A85D-1A2B2DA1C56E", .number = 0, .enumName = L"Exit", .enumValues = kExit},
          {.name = L"LastExitLink", .kind = kEnum, .id = L"79D371F4-C9B1-4649-9C7F-AF6D61D5BB45", .number = 0, .enumName = L"TurningExitLinkType", .enumValues = {{0, L"AsEntry"}, {1, L"None"}, {2, L"ToPoint"}}},
          {.name = L"ExitLinkPoint", .kind = kModelRef, .id = L"E5406924-0BE9-4BC7-865E-170F743E13FA", .modelTypes = {107, 23}},
          {.name = L"ReturnToHomePosition", .kind = kEnum, .id = L"ECD7EF6C-1BE7-482F-A128-77BDE9A95957", .number = 0, .enumName = L"HomePostion", .enumValues = {{0, L"AsStart"}, {1, L"Ignore"}, {2, L"StartPoint"}, {3, L"EndPoint"}}}}});
    ExpectEmptyNestedDefaults(EntryAndExitBaseParametersAccessor::GetType());
    EXPECT_EQ(EntryAndExitBaseParametersAccessor::GetVersion(),
              4 + AuxiliaryStartEndPointParametersAccessor::GetVersion() + AuxiliaryApproachRetractParametersAccessor::GetVersion());
    ExpectValueListDomains(EntryAndExitBaseParametersAccessor::GetType(),
                           {{L"HomePostion", L"KavriCAM:MW.Enums"}, {L"TurningEntryLinkType", L"KavriCAM:MW.Enums"},
                            {L"Entry", L"KavriCAM:MW.Enums"}, {L"Exit", L"KavriCAM:MW.Enums"},
                            {L"TurningExitLinkType", L"KavriCAM:MW.Enums"}});
}

TEST(TurningTransformationTypes, TransitionAndLeadGroupsMatchTheirTables) {
    const struct {
        std::shared_ptr<const ParametersType> type;
        uint32_t version;
        ExpectedType table;
    } groups[] = {
        {AuxiliaryTransitionParametersAccessor::GetType(), AuxiliaryTransitionParametersAccessor::GetVersion(),
         {L"C6854601-B8B5-4C74-A981-B6B3A6E5CD0C", 6, L"KavriCAM:MW.Turning.Parameters.AuxiliaryTransition.",
          L"KavriCAM:MW.Turning.Parameters.AuxiliaryTransition",
          {{.name = L"Type", .kind = kEnum, .id = L"88633148-714E-411E-8CF4-EABDB6036E1F", .number = 2, .enumName = L"EntryExitType", .enumValues = kTransitions},
           {.name = L"AdaptiveLinkLength", .kind = kDouble, .id = L"0FE9EFB7-CD5B-4158-B5B9-FDEE1C085CEF", .number = 5}}}},
        {LeadInOutBaseParametersAccessor::GetType(), LeadInOutBaseParametersAccessor::GetVersion(),
         {L"C2E66467-AC50-430B-BB83-8846EA766492", 2, L"KavriCAM:MW.Parameters.LeadInOutBase.",
          L"KavriCAM:MW.Parameters.LeadInOutBase",
          {{.name = L"Type", .kind = kEnum, .id = L"C1D25DCC-AA99-499D-A982-221B223E78BD", .number = 4, .enumName = L"LeadInOutType", .enumValues = {{4, L"Section"}}},
           {.name = L"Length", .kind = kDouble, .id = L"79CC0B1B-E134-4DDB-B611-67106417DC79", .number = 5, .unit = L"mm"},
           {.name = L"InclinationAngle", .kind = kDouble, .id = L"4B93DB7F-3602-4EB8-A758-12B2A8096D68", .number = 0, .unit = L"deg"}}}},
        {TransitionAdaptiveStrategyBaseParametersAccessor::GetType(), TransitionAdaptiveStrategyBaseParametersAccessor::GetVersion(),
         {L"841AF522-63FA-42E8-8F6E-ABC3468DD36C", 1, L"KavriCAM:MW.Parameters.TransitionAdaptiveStrategyBase.",
          L"KavriCAM:MW.Parameters.TransitionAdaptiveStrategyBase",
          {{.name = L"AdaptiveLinkLength", .kind = kDouble, .id = L"4432A149-1FF5-48D4-981C-ECA8433DEA00", .number = 5}}}},
        {TransitionBetweenLinesBaseParametersAccessor::GetType(), TransitionBetweenLinesBaseParametersAccessor::GetVersion(),
         {L"22AA2BF6-9BAB-4E91-A071-3559CBB8CD19", 1, L"KavriCAM:MW.Parameters.TransitionBetweenLinesBase.",
          L"KavriCAM:MW.Parameters.TransitionBetweenLinesBase",
          {{.name = L"UseRampOnEntry", .kind = kEnum, .id = L"E446977A-A466-4D2D-B3BF-C47EED86C5F7", .number = 0, .enumName = L"Entry", .enumValues = kEntry},
           {.name = L"UseRampOnExit", .kind = kEnum, .id = L"3ACE526D-144A-4D45-A216-7A3E57D590FA", .number = 0, .enumName = L"Exit", .enumValues = kExit}}}},
        {TransitionParametersBaseParametersAccessor::GetType(), TransitionParametersBaseParametersAccessor::GetVersion(),
         {L"22AA2BF6-9BAB-4E91-A071-3559CBB8CD19", 3, L"KavriCAM:MW.Parameters.TransitionParametersBase.",
          L"KavriCAM:MW.Parameters.TransitionParametersBase",
          {{.name = L"TransitionBetweenLines", .kind = kGroup, .id = L"177DA4C7-E788-486D-8AE4-C7470B629A53", .nestedType = &TransitionBetweenLinesBaseParametersAccessor::GetType, .hasHint = false},
           {.name = L"TransitionAdaptiveStrategy", .kind = kGroup, .id = L"95C92061-4FFD-4ED2-A338-3D4A126A0B5D", .nestedType = &TransitionAdaptiveStrategyBaseParametersAccessor::GetType, .hasHint = false}}}},
        {TransitionBaseParametersAccessor::GetType(), TransitionBaseParametersAccessor::GetVersion(),
         {L"8BED4977-F4BB-494E-9830-ABDAAAFA892A", 5, L"KavriCAM:MW.Parameters.TransitionBase.",
          L"KavriCAM:MW.Parameters.TransitionBase",
          {{.name = L"SafeTransitionDefinition", .kind = kEnum, .id = L"76023A4B-F065-4EF1-9E8B-3651C2CE6867", .number = 0, .enumName = L"TurningSafeTransitionType",
            .enumValues = {{0, L"None"}, {1, L"AbsoluteDiameter"}, {2, L"RelativeValue"}, {3, L"FromSafeZone"}}},
           {.name = L"GapSize", .kind = kDouble, .id = L"A028398F-4283-4B85-8126-37FABFCF21F0", .number = 0, .unit = L"mm"},
           {.name = L"SafeDiameter", .kind = kDouble, .id = L"23B5CB63-3489-4BCE-A5DB-720D21BD7A65", .number = 0, .unit = L"mm", .fromSource = true},
           {.name = L"RetractPlaneIncremental", .kind = kDouble, .id = L"5F6185A6-7F5F-4153-9ACE-D8D85769D8B5", .number = 0, .unit = L"mm"},
           {.name = L"TransitionParameters", .kind = kGroup, .id = L"A7C2D72D-62C1-461A-85AB-58E6F6C872DD", .nestedType = &TransitionParametersBaseParametersAccessor::GetType, .hasHint = false}}}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(CString(g.table.typeNameKey).ToUtf8());
        ExpectTypeMatches(g.type, g.table);
        EXPECT_EQ(g.version, g.table.version);
        ExpectEmptyNestedDefaults(g.type);
    }
    // Two distinct types sharing one identifier.
    EXPECT_NE(TransitionBetweenLinesBaseParametersAccessor::GetType(), TransitionParametersBaseParametersAccessor::GetType());
}

TEST(TurningTransformationTypes, NestedAccessorsReachTheSetsOfANewMachiningGroup) {
    Parameters set(AuxiliaryTransformationsParametersAccessor::GetType());
    AuxiliaryTransformationsParametersAccessor auxiliary(&set);
    auto* approach = auxiliary.EntryAndExit.Get()->ApproachRetract.Get();
    approach->StartPosX.SetValueAs(42.0, KVUnits::Millimeter);
    auxiliary.LeadInOut.Get()->LeadInLength.SetValueAs(3.0, KVUnits::Millimeter);

    AuxiliaryTransformationsParametersAccessor again(&set);
    EXPECT_DOUBLE_EQ(again.EntryAndExit.Get()->ApproachRetract.Get()->StartPosX.GetValueAs(KVUnits::Millimeter), 42.0);
    EXPECT_DOUBLE_EQ(again.LeadInOut.Get()->LeadInLength.GetValueAs(KVUnits::Millimeter), 3.0);
    EXPECT_EQ(again.Transition.Get()->Type.GetValue(), 2);
    EXPECT_EQ(again.EntryAndExit.Get()->StartFromHomePosition.GetValue(), 1);
}

}  // namespace KAVRI_UNIT_ID

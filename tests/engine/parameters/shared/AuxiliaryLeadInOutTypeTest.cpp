#include "AuxiliaryValueLists.h"
#include "TypeTableCheck.h"

#include "engine/parameters/shared/AuxiliaryLeadInOutParametersAccessor.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::MW::Testing;

namespace {

const ValueList kLeadTypes{{1, L"Line"}, {3, L"Helical"}};
const ValueList kMovementParams{{0, L"WidthAndLength"}, {1, L"SweepAndDiameter"}};
const ValueList kTanExtParams{{0, L"ToolDiameterPercent"}, {1, L"Value"}};

// Identifier shared by LeadInMovementParams and LeadInTanExtParams.
constexpr const wchar_t* kSharedId = L"8BC34B10-4D1E-41B8-9E35-8BE174C1B25C";
}  // namespace

TEST(AuxiliaryLeadInOutType, MatchesItsTable) {
    ExpectTypeMatches(AuxiliaryLeadInOutParametersAccessor::GetType(),
        {L"B7BB907A-BB40-4B6C-8532-3F349EABA13A", 13, L"KavriCAM:MW.Parameters.AuxiliaryLeadInOut.",
         L"KavriCAM:MW.Parameters.AuxiliaryLeadInOut",
         {{.name = L"LeadInUse", .kind = kBool, .id = L"446E22B6-6660-42F2-A468-81585C0E68C2", .number = 1},
          {.name = L"LeadInType", .kind = kEnum, .id = L"DC766A96-F9CE-4558-9C70-26BED7497A64", .number = 3,
           .enumName = L"LeadMovementType", .enumValues = kLeadTypes},
          {.name = L"LeadInHeight", .kind = kDouble, .id = L"2FCD1FE8-A516-4D6B-BAFB-9252CD32CA1B", .number = 2.0, .unit = L"mm"},
          {.name = L"LeadInMovementParams", .kind = kEnum, .id = kSharedId, .number = 1,
           .enumName = L"LeadMovementParams", .enumValues = kMovementParams},
          {.name = L"LeadInLength", .kind = kDouble, .id = L"3E040E79-26D9-46A7-ABD3-F5DF35502F17", .number = 1.0, .unit = L"mm"},
          {.name = L"LeadInWidth", .kind = kDouble, .id = L"4FA76A9E-E783-4616-B3D5-B76522FA5A93", .number = 1.0, .unit = L"mm"},
          {.name = L"LeadInArcDiameterPercent", .kind = kDouble, .id = L"705BDF96-CD31-441D-A970-00C4EC7027EA", .number = 40.0},
          {.name = L"LeadInArcSweep", .kind = kDouble, .id = L"3D61267A-8875-45B0-9562-AC9C0A5AB89B", .number = 60.0,
           .unit = L"deg"},
          {.name = L"LeadInTanExtParams", .kind = kEnum, .id = kSharedId, .number = 0,
           .enumName = L"LeadTanExtParams", .enumValues = kTanExtParams},
          {.name = L"LeadInTanExtPercent", .kind = kDouble, .id = L"D8ED5D0C-509E-45C1-AF1B-AF872FE5F8B6", .number = 20.0},
          {.name = L"LeadInTanExtValue", .kind = kDouble, .id = L"7C2ED1BF-D935-46FF-8AF9-D94220E821FD", .number = 0.0,
           .unit = L"mm"},
          {.name = L"LeadInFlip", .kind = kBool, .id = L"339F8934-055C-48D3-B75F-219C0BE6BFEC", .number = 0},
          {.name = L"LeadInUseToolEntryPart", .kind = kBool, .id = L"288D589F-459A-40DA-BF6D-2D16A35CA9E5", .number = 0},
          {.name = L"LeadOutUse", .kind = kBool, .id = L"7BF83933-0FF4-4A2A-8A63-D1C3E2349186", .number = 1},
          {.name = L"LeadOutType", .kind = kEnum, .id = L"4FDA2A3F-971C-42B7-A2BD-7809445488B3", .number = 3,
           .enumName = L"LeadMovementType", .enumValues = kLeadTypes},
          {.name = L"LeadOutHeight", .kind = kDouble, .id = L"5E2B9266-152E-4F8D-AF0A-A66DDB2D69AF", .number = 2.0, .unit = L"mm"},
          {.name = L"LeadOutMovementParams", .kind = kEnum, .id = L"A409B60A-D447-4790-A4F8-EDC2F56B6A96", .number = 1,
           .enumName = L"LeadMovementParams", .enumValues = kMovementParams},
          {.name = L"LeadOutLength", .kind = kDouble, .id = L"6A2DD8CE-D7CB-4B1D-AC91-CC772031528A", .number = 1.0, .unit = L"mm"},
          {.name = L"LeadOutWidth", .kind = kDouble, .id = L"E79EE3B1-BE93-4FA9-AD33-3DC62026DBBD", .number = 1.0, .unit = L"mm"},
          {.name = L"LeadOutArcDiameterPercent", .kind = kDouble, .id = L"5EBF92D3-16C6-49F1-95FA-A77233124510", .number = 40.0},
          {.name = L"LeadOutArcSweep", .kind = kDouble, .id = L"741F89C4-CE0D-4A82-B8D5-02F32445C689", .number = 60.0,
           .unit = L"deg"},
          {.name = L"LeadOutTanExtParams", .kind = kEnum, .id = L"2CBE3CA0-9935-49A3-BAC1-7525B8E5B02B", .number = 0,
           .enumName = L"LeadTanExtParams", .enumValues = kTanExtParams},
          {.name = L"LeadOutTanExtPercent", .kind = kDouble, .id = L"23471A0C-DA55-49B7-9E5A-B7F6CA1FCA97", .number = 20.0},
          {.name = L"LeadOutTanExtValue", .kind = kDouble, .id = L"DB20EC45-3E74-407F-AB5A-DBE52F99007E", .number = 0.0,
           .unit = L"mm"},
          {.name = L"LeadOutFlip", .kind = kBool, .id = L"76B90A4C-4B22-488D-AE9B-5F781151FE95", .number = 0},
          {.name = L"LeadOutUseToolEntryPart", .kind = kBool, .id = L"51E05196-7B68-4DCF-BB4F-29C80B866C80", .number = 0}}});
    EXPECT_EQ(AuxiliaryLeadInOutParametersAccessor::GetVersion(), 13u);
}

TEST(AuxiliaryLeadInOutType, AccessorReadsAndWritesTheSet) {
    Parameters set(AuxiliaryLeadInOutParametersAccessor::GetType());
    AuxiliaryLeadInOutParametersAccessor leads(&set);
    EXPECT_EQ(leads.m_parameters, &set);
    EXPECT_TRUE(leads.LeadOutUse.GetValue());
    EXPECT_EQ(leads.LeadOutType.GetValue(), 3);
    EXPECT_DOUBLE_EQ(leads.LeadOutHeight.GetValueAs(KVUnits::Millimeter), 2.0);
    EXPECT_DOUBLE_EQ(leads.LeadOutArcSweep.GetValueAs(KVUnits::Degree), 60.0);
    EXPECT_DOUBLE_EQ(leads.LeadOutTanExtPercent.GetValue().GetValue(), 20.0);

    leads.LeadOutUse.SetValue(false);
    leads.LeadOutType.SetValue(1);
    leads.LeadOutArcSweep.SetValueAs(90.0, KVUnits::Degree);
    leads.LeadOutFlip.SetValue(true);

    AuxiliaryLeadInOutParametersAccessor again(&set);
    EXPECT_FALSE(again.LeadOutUse.GetValue());
    EXPECT_EQ(again.LeadOutType.GetValue(), 1);
    EXPECT_DOUBLE_EQ(again.LeadOutArcSweep.GetValueAs(KVUnits::Degree), 90.0);
    EXPECT_TRUE(again.LeadOutFlip.GetValue());
    EXPECT_TRUE(again.LeadInUse.GetValue());  // the lead-in is untouched
    EXPECT_FALSE(again.LeadInFlip.GetValue());
}

// LeadInMovementParams and LeadInTanExtParams share one identifier; each keeps
// its own value in a fresh set, a copied set, a re-typed set and an untyped set.
TEST(AuxiliaryLeadInOutType, ParametersOfOneIdentifierKeepTheirOwnValues) {
    auto type = AuxiliaryLeadInOutParametersAccessor::GetType();
    Parameters typed(type);
    Parameters untyped;
    for (Parameters* set : {&typed, &untyped}) {
        AuxiliaryLeadInOutParametersAccessor leads(set);
        leads.LeadInMovementParams.SetValue(0);  // WidthAndLength
        leads.LeadInTanExtParams.SetValue(1);    // Value
    }
    Parameters copied(typed);
    Parameters retyped(typed);
    retyped.SetType(type);

    for (Parameters* set : {&typed, &copied, &retyped, &untyped}) {
        AuxiliaryLeadInOutParametersAccessor leads(set);
        EXPECT_EQ(leads.LeadInMovementParams.GetValue(), 0);
        EXPECT_EQ(leads.LeadInTanExtParams.GetValue(), 1);
    }

    // Writing one again leaves the other.
    AuxiliaryLeadInOutParametersAccessor leads(&typed);
    leads.LeadInTanExtParams.SetValue(0);
    EXPECT_EQ(leads.LeadInMovementParams.GetValue(), 0);
    EXPECT_EQ(leads.LeadInTanExtParams.GetValue(), 0);
}

}  // namespace KAVRI_UNIT_ID

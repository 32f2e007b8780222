#include "BoundGroup.h"
#include "ConvertFixture.h"
#include "ConvertTestGroups.h"

#include "engine/convert/LinkParametersConverter.h"

#include "kavri/kernel/mwArchive.h"

#include <gmock/gmock.h>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::Bound;
using Testing::Conversion;
using Testing::Mm;
using Testing::Deg;

// EntryExitType, LeadInOutInherited and MovementCoordType values.
enum { AsEntry = 0, WorkPlane = 2, StartEndPoint = 3, ClearancePlane = 4, ClearanceArea = 5 };
enum { AsDefaultLeadIn = 0, AsDefaultLeadOut = 1, User = 2 };
enum { Absolute = 0, Incremental = 1 };

enum Pattern { Rough = 0, Groove = 1, Profile = 2, Face = 3, CutOff = 4 };

struct TurningConversion : Conversion {
    explicit TurningConversion(int pattern) : Conversion("turn-right") {
        Turning().SetPattern(pattern);
        Turning().SetCutoffPosition({32, 0, -7});
    }
    mwTurningTpCalcParams& Turning() { return Params().GetTpCalcMethodsParams().GetTurningTpCalcParams(); }
    mwTurningLinksParams& TurningLinks() { return Links().GetTurningLinksParams(); }
    LinkParametersConverter Converter() { return LinkParametersConverter(context, geoLib); }
};

void ExpectLead(const mwLeadParams& lead, double length, double angle, const char* what) {
    EXPECT_EQ(lead.GetType(), 13) << what;
    EXPECT_DOUBLE_EQ(lead.GetLength(), length) << what;
    EXPECT_DOUBLE_EQ(lead.GetAngle(), angle) << what;
}

// Defaults 2 mm at 10 degrees in, 3 mm at 20 degrees out; own leads 4/40,
// 5/50, 6/60 and 7/70.
Bound<Testing::TestTurningLeadInOutParametersAccessor> Leads() {
    Bound<Testing::TestTurningLeadInOutParametersAccessor> g;
    g->DefaultLeadInLength.SetValue(Mm(2));
    g->DefaultLeadInAngle.SetValue(Deg(10));
    g->DefaultLeadOutLength.SetValue(DoubleValue(0.003, KVUnits::Meter));
    g->DefaultLeadOutAngle.SetValue(Deg(20));
    g->FirstEntryLeadInLength.SetValue(Mm(4));
    g->FirstEntryLeadInAngle.SetValue(Deg(40));
    g->LastExitLeadOutLength.SetValue(Mm(5));
    g->LastExitLeadOutAngle.SetValue(Deg(50));
    g->LeadInLength.SetValue(Mm(6));
    g->LeadInAngle.SetValue(Deg(60));
    g->LeadOutLength.SetValue(Mm(7));
    g->LeadOutAngle.SetValue(Deg(70));
    return g;
}

TEST(TurningLinks, DefaultLeadsAreWrittenFirstAndCopiedWhereInherited) {
    TurningConversion c(Profile);
    auto g = Leads();
    g->FirstEntryLeadInUse.SetValue(true);
    g->FirstEntryLeadInInherited.SetValue(AsDefaultLeadIn);
    g->LastExitLeadOutUse.SetValue(false);
    g->LastExitLeadOutInherited.SetValue(User);
    c.Converter().SetTurningLeads(g.get());

    const mwTurningLinksParams& links = c.TurningLinks();
    ExpectLead(links.GetLeadInDefaultParams(), 2, 10, "default lead-in");
    ExpectLead(links.GetLeadOutDefaultParams(), 3, 20, "default lead-out");
    EXPECT_FALSE(links.GetFirstEntryUseLeads());
    EXPECT_TRUE(links.GetFirstEntryLeadInController().GetUseDefaultFlg());
    EXPECT_EQ(kvmw::ToJsonText(links.GetFirstEntryLeadInController().GetLeadParams()),
              kvmw::ToJsonText(links.GetLeadInDefaultParams()));
    EXPECT_TRUE(links.GetLastExitUseLeads());
    EXPECT_FALSE(links.GetLastExitLeadOutController().GetUseDefaultFlg());
    ExpectLead(links.GetLastExitLeadOutController().GetLeadParams(), 5, 50, "own last exit lead");
}

TEST(TurningLinks, LinkLeadsByUseAndInheritance) {
    struct Case {
        int pattern;
        bool inUse, outUse;
        int inInherited, outInherited;
        bool inFlag, inDefault, outFlag, outDefault;
        double inLength, outLength;  // 0: untouched
    } cases[] = {
        {Profile, true, true, AsDefaultLeadIn, AsDefaultLeadOut, true, true, true, true, 2, 3},
        // A copy of the default lead-in, but its use-default flag stays off.
        {Profile, true, true, AsDefaultLeadIn, User, true, false, true, false, 2, 7},
        // Crossed inheritance counts as an own lead.
        {Profile, true, true, AsDefaultLeadOut, AsDefaultLeadIn, true, false, true, false, 6, 7},
        {Profile, false, false, AsDefaultLeadIn, AsDefaultLeadOut, false, false, false, false, 0, 0},
        // A groove uses no link lead-out.
        {Groove, true, true, AsDefaultLeadIn, AsDefaultLeadOut, true, true, false, false, 2, 0},
    };
    for (const Case& test : cases) {
        TurningConversion c(test.pattern);
        auto g = Leads();
        g->LeadInUse.SetValue(test.inUse);
        g->LeadOutUse.SetValue(test.outUse);
        g->LeadInInherited.SetValue(test.inInherited);
        g->LeadOutInherited.SetValue(test.outInherited);
        c.Converter().SetTurningLeads(g.get());
        const mwLeadInOutController& leads = c.TurningLinks().GetLeads();
        const auto& in = leads.GetLeadInController();
        const auto& out = leads.GetLeadOutController();
        const std::string what = "case " + std::to_string(&test - cases);
        EXPECT_EQ(in.GetUseFlg(), test.inFlag) << what;
        EXPECT_EQ(in.GetUseDefaultFlg(), test.inDefault) << what;
        EXPECT_EQ(out.GetUseFlg(), test.outFlag) << what;
        EXPECT_EQ(out.GetUseDefaultFlg(), test.outDefault) << what;
        EXPECT_DOUBLE_EQ(in.GetLeadParams().GetLength(), test.inLength) << what;
        EXPECT_DOUBLE_EQ(out.GetLeadParams().GetLength(), test.outLength) << what;
    }
}

TEST(TurningLinks, GrooveAlwaysLeavesByTheDefaultLeadOut) {
    TurningConversion c(Groove);
    auto g = Leads();
    g->LastExitLeadOutUse.SetValue(true);
    g->LastExitLeadOutInherited.SetValue(User);
    c.Converter().SetTurningLeads(g.get());
    EXPECT_TRUE(c.TurningLinks().GetLastExitUseLeads());
    EXPECT_TRUE(c.TurningLinks().GetLastExitLeadOutController().GetUseDefaultFlg());
    ExpectLead(c.TurningLinks().GetLastExitLeadOutController().GetLeadParams(), 3, 20, "groove last exit");
}

TEST(TurningLinks, EntryAndExitPositionsAreHalvedAndSigned) {
    TurningConversion c(Profile);
    Bound<Testing::TestTurningApproachRetractParametersAccessor> g;
    g->FirstEntry.SetValue(ClearancePlane);
    g->StartPosUse.SetValue(true);
    g->StartPosX.SetValue(Mm(40));
    g->StartPosZ.SetValue(Mm(5));
    g->LastExit.SetValue(StartEndPoint);
    g->EndPosUse.SetValue(true);
    g->EndPosX.SetValue(DoubleValue(0.06, KVUnits::Meter));
    g->EndPosZ.SetValue(Mm(-3));
    c.Converter().SetTurningEntryExit(g.get(), true);
    const mwTurningLinksParams& links = c.TurningLinks();
    EXPECT_EQ(links.GetFirstEntry(), 0);
    EXPECT_EQ(links.GetHomePosition(), cadcam::mwTPoint3d<double>(-20, 0, 5));
    EXPECT_TRUE(links.GetFirstEntryApproachFlg());
    EXPECT_EQ(links.GetLastExit(), 1);
    EXPECT_EQ(links.GetLastExitUserDefinedPosition(), cadcam::mwTPoint3d<double>(-30, 0, -3));
    EXPECT_TRUE(links.GetLastExitRetractFlg());

    g->StartPosUse.SetValue(false);
    g->LastExit.SetValue(AsEntry);
    g->FirstEntry.SetValue(WorkPlane);
    TurningConversion d(Face);
    d.TurningLinks().SetFirstEntryApproachFlg(true);
    d.TurningLinks().SetLastExitRetractFlg(true);
    d.Converter().SetTurningEntryExit(g.get(), false);
    EXPECT_EQ(d.TurningLinks().GetFirstEntry(), 2);
    EXPECT_EQ(d.TurningLinks().GetLastExit(), 2);
    EXPECT_FALSE(d.TurningLinks().GetFirstEntryApproachFlg()) << "work plane without cut-off";
    EXPECT_FALSE(d.TurningLinks().GetLastExitRetractFlg()) << "the exit follows the entry";
    EXPECT_EQ(d.TurningLinks().GetFirstEntryApproachHeight(), 0.0);
}

TEST(TurningLinks, CutOffWorkPlaneApproachesAtTheCutOffPosition) {
    TurningConversion c(CutOff);
    Bound<Testing::TestTurningApproachRetractParametersAccessor> g;
    g->FirstEntry.SetValue(WorkPlane);
    g->LastExit.SetValue(AsEntry);
    c.Converter().SetTurningEntryExit(g.get(), false);
    EXPECT_TRUE(c.TurningLinks().GetFirstEntryApproachFlg());
    EXPECT_EQ(c.TurningLinks().GetFirstEntryApproachHeight(), 32.0);
    EXPECT_TRUE(c.TurningLinks().GetLastExitRetractFlg());
    EXPECT_EQ(c.TurningLinks().GetLastExitRetractHeight(), 32.0);
}

TEST(TurningLinks, LinkThreshold) {
    struct Case {
        int pattern, roughType, type;
        bool retractToArea;
        double factor;
    } cases[] = {
        {Rough, 1, StartEndPoint, true, 5.0}, {Rough, 0, WorkPlane, false, 0.0},
        {Profile, 1, ClearanceArea, true, 0.0}, {Rough, 1, 7, false, 5.0},
    };
    for (const Case& test : cases) {
        TurningConversion c(test.pattern);
        c.Turning().SetRoughType(test.roughType);
        Bound<Testing::TestTurningTransitionParametersAccessor> g;
        g->Type.SetValue(test.type);
        c.Converter().SetTurningLinkThreshold(g.get());
        EXPECT_EQ(c.TurningLinks().GetRetractToClearanceAreaFlg(), test.retractToArea) << test.type;
        EXPECT_EQ(c.Turning().GetLinkLengthThresholdFactor(), test.factor) << test.pattern << " " << test.roughType;
    }
}

TEST(TurningLinks, ClearanceHeightsByKindAndMovementType) {
    Bound<Testing::TestTurningMovementLevelParametersAccessor> g;
    g->X.SetValue(Mm(30));
    g->RapidMovementGap.SetValue(Mm(100));
    g->SafetyMovementGap.SetValue(Mm(8));

    struct Case {
        int e, x, c;
        bool s, h;
        int rapidType, safetyType;
        double entryHeight;
        int entryDefinition;
        double exitHeight;
        double clearanceHeight;
        int clearanceDefinition;
    } cases[] = {
        {StartEndPoint, AsEntry, StartEndPoint, false, false, Absolute, Absolute, 50, 0, 50, 50, 0},
        {StartEndPoint, AsEntry, StartEndPoint, false, false, Incremental, Absolute, 100, 1, 100, 100, 1},
        {ClearancePlane, ClearanceArea, ClearancePlane, false, true, Absolute, Absolute, 8, 0, 30, 8, 0},
        {ClearanceArea, ClearancePlane, ClearanceArea, true, false, Absolute, Incremental, -15, 0, 8, -15, 0},
        // Radial already: no halving, no sign.
        {ClearanceArea, AsEntry, ClearanceArea, true, true, Absolute, Absolute, 30, 0, 30, 30, 0},
        // A work plane clears at height 0.
        {ClearanceArea, AsEntry, WorkPlane, false, false, Absolute, Absolute, 15, 0, 15, 0, 0},
    };
    for (const Case& test : cases) {
        TurningConversion c(Profile);
        g->RapidMovementType.SetValue(test.rapidType);
        g->SafetyMovementType.SetValue(test.safetyType);
        c.TurningLinks().SetClearancePlaneHeight(-99);
        c.TurningLinks().SetClearancePlaneHeightDefinition(7);
        c.Converter().SetTurningClearance(test.e, test.x, test.c, test.s, test.h, g.get());
        const mwTurningLinksParams& links = c.TurningLinks();
        const std::string what = "case " + std::to_string(&test - cases);
        EXPECT_TRUE(links.GetFirstEntryApproachFlg()) << what;
        EXPECT_DOUBLE_EQ(links.GetFirstEntryApproachHeight(), test.entryHeight) << what;
        EXPECT_EQ(links.GetFirstEntryApproachHeightDefinition(), test.entryDefinition) << what;
        EXPECT_TRUE(links.GetLastExitRetractFlg()) << what;
        EXPECT_DOUBLE_EQ(links.GetLastExitRetractHeight(), test.exitHeight) << what;
        EXPECT_TRUE(links.GetRetractToClearanceAreaFlg()) << what;
        EXPECT_DOUBLE_EQ(links.GetClearancePlaneHeight(), test.clearanceHeight) << what;
        EXPECT_EQ(links.GetClearancePlaneHeightDefinition(), test.clearanceDefinition) << what;
    }

    // A work plane entry leaves the approach that the entry and exit wrote.
    TurningConversion c(CutOff);
    c.TurningLinks().SetFirstEntryApproachHeight(32);
    c.TurningLinks().SetFirstEntryApproachFlg(true);
    c.Converter().SetTurningClearance(WorkPlane, AsEntry, WorkPlane, false, false, g.get());
    EXPECT_TRUE(c.TurningLinks().GetFirstEntryApproachFlg());
    EXPECT_EQ(c.TurningLinks().GetFirstEntryApproachHeight(), 32.0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

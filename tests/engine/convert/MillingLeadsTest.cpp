#include "MillingTestSupport.h"

#include "engine/parameters/milling/AuxiliaryLeadInOutParametersAccessor.h"
#include "engine/parameters/milling/MillingEnums.h"

#include "kavri/kernel/mwException.h"

#include <gmock/gmock.h>

#include <sstream>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using namespace Testing;
using Family = MillingLinkFamily;
using Group = Milling::AuxiliaryLeadInOutParametersAccessor;
using Lead = Milling::LeadCommonParameters;
using Milling::LeadInTypes;
using Milling::LineShapes;

constexpr int kLine = static_cast<int>(LeadInTypes::Line);
constexpr int kArc = static_cast<int>(LeadInTypes::Arc);
constexpr int kHelical = static_cast<int>(LeadInTypes::Helical);
constexpr int kZigzag = static_cast<int>(LeadInTypes::Zigzag);
constexpr int kProfile = static_cast<int>(LeadInTypes::Profile);
constexpr int kUser = static_cast<int>(LeadInTypes::User);
constexpr int kAuto = static_cast<int>(LeadInTypes::Auto);
constexpr int kCommon = static_cast<int>(LeadInTypes::Common);

DoubleValue Tool(double mm) { return DoubleValue(mm / 1000.0, KVUnits::Meter); }

template <Family F>
void Links(MillingConversion& c, Group& g, const DoubleValue& tool = Tool(10), std::optional<int> passForm = {}) {
    c.Converter().SetMillingLinks<F>(&g, tool, passForm);
}

void Activation(Group& g, Milling::LeadInActivationTypes type, bool status) {
    g.LeadInActivations.AddNew();
    const auto item = g.LeadInActivations.GetAt(g.LeadInActivations.GetCount() - 1);
    item->Type.SetValue(static_cast<int>(type));
    item->Status.SetValue(status);
}

// A lead group whose values tell the ramp's parts apart.
Bound<Group> RampGroup(int leadInType) {
    Bound<Group> g;
    g->LeadInType.SetValue(leadInType);
    g->LeadInHeight.SetValue(Mm(3));
    g->LeadInFeed.SetValue(Mm(1));
    g->LeadOutHeight.SetValue(Mm(4));
    g->LeadOutFeed.SetValue(Mm(2));
    g->LeadInIsPitch.SetValue(false);
    g->LeadInAngle.SetValue(Deg(5));
    g->LeadInPitch.SetValue(Mm(1.5));
    g->LeadInConeAngle.SetValue(Deg(12));
    g->IsLeadInMaxDiameterPercent.SetValue(false);
    g->LeadInMaxDiameterValue.SetValue(Mm(5));
    g->IsLeadInMinDiameterPercent.SetValue(true);
    g->LeadInMinDiameterPercent.SetValue(DoubleValue(20));
    g->IsLeadInMaxLengthPercent.SetValue(true);
    g->LeadInMaxLengthPercent.SetValue(DoubleValue(70));
    g->IsLeadInMinLengthPercent.SetValue(false);
    g->LeadInMinLengthValue.SetValue(Mm(2));
    g->IsLeadInWidthPercent.SetValue(false);
    g->LeadInWidthValue.SetValue(DoubleValue(0.004, KVUnits::Meter));
    g->LeadInTypePriorities.RemoveAll();
    g->LeadInActivations.RemoveAll();
    return g;
}

struct RampState {
    int type, mode;
    double angle, pitch, cone, length, minimum;
    bool useMinimum;
    friend bool operator==(const RampState&, const RampState&) = default;
    friend std::ostream& operator<<(std::ostream& os, const RampState& s) {
        return os << "type " << s.type << " mode " << s.mode << " angle " << s.angle << " pitch " << s.pitch
                  << " cone " << s.cone << " length " << s.length << " min " << s.minimum << (s.useMinimum ? "+" : "");
    }
};

RampState Ramp(const mwTriangleMeshBasedTpCalcParams& tm) {
    return {tm.GetRampType(),  tm.GetRampMode(),         tm.GetRampAngle(),
            tm.GetRampPitch(), tm.GetConeAngle(),        tm.GetRampLengthPercent(),
            tm.GetMinRampDiameterPercent(), tm.GetUseMinRampDiameterFlg()};
}

void Sentinels(mwTriangleMeshBasedTpCalcParams& tm) {
    tm.SetRampType(-1);
    tm.SetRampMode(-1);
    tm.SetRampAngle(-1);
    tm.SetRampPitch(-1);
    tm.SetConeAngle(-1);
    tm.SetRampLengthPercent(-1);
    tm.SetMinRampDiameterPercent(-1);
}

TEST(MillingLeads, RampsByLeadInTypeAndPassForm) {
    struct Case {
        int type;
        std::optional<int> passForm;
        bool isPitch;
        RampState expected;
    } cases[] = {
        // 5 mm of a 10 mm tool is 50 %; the minimum given as a percentage passes as stored.
        {kHelical, {}, false, {1, 0, 5, -1, 12, 50, 20, true}},
        {kHelical, {}, true, {1, 1, -1, 1.5, 12, 50, 20, true}},
        {kHelical, Adaptive, false, {1, 0, 5, -1, -1, 50, 20, true}},
        {kZigzag, {}, false, {2, 0, 5, -1, -1, 70, 20, true}},
        {kProfile, {}, false, {4, 0, 5, -1, -1, 40, -1, false}},
        // A line on adaptive passes ramps by pitch whatever LeadInIsPitch says.
        {kLine, Adaptive, false, {3, 1, -1, 1.5, -1, -1, -1, false}},
        {kLine, {}, true, {3, 0, 5, -1, -1, -1, -1, false}},
        {kAuto, {}, false, {0, 0, 5, -1, -1, -1, -1, false}},
        {kArc, {}, false, {-1, 0, 5, -1, -1, -1, -1, false}},
        // Cycloid passes: no ramp at all.
        {kHelical, Cycloid, false, {-1, -1, -1, -1, -1, -1, -1, false}},
    };
    for (const Case& test : cases) {
        MillingConversion c(Family::WireframeAndPlunge, 1);
        Sentinels(c.TriangleMesh());
        auto g = RampGroup(test.type);
        g->LeadInIsPitch.SetValue(test.isPitch);
        Links<Family::WireframeAndPlunge>(c, *g, Tool(10), test.passForm);
        EXPECT_EQ(Ramp(c.TriangleMesh()), test.expected) << "case " << (&test - cases);
        // The ramp branch's feed planes.
        EXPECT_EQ(c.Links().GetApproachFeedPlaneIncremental(), 3) << "case " << (&test - cases);
        EXPECT_EQ(c.Links().GetRetractFeedPlaneIncremental(), 4);
        EXPECT_TRUE(c.Links().GetUserDefinedExitFeedDistanceFlg());
    }
}

TEST(MillingLeads, AutoRampFallsBackInThePrioritiesOrder) {
    MillingConversion c(Family::TriangleMeshRough, 0);
    auto g = RampGroup(kAuto);
    for (int priority : {1, 3, 7, 0}) {  // helical, profile, none, line
        g->LeadInTypePriorities.AddNew();
        g->LeadInTypePriorities.GetAt(g->LeadInTypePriorities.GetCount() - 1)->Type.SetValue(priority);
    }
    Links<Family::TriangleMeshRough>(c, *g, Tool(10), ParallelPasses);
    std::vector<int> types;
    for (const auto& entry : c.TriangleMesh().GetRampFallBackSequence()) types.push_back(entry.GetType());
    EXPECT_EQ(types, (std::vector<int>{1, 4, 0, 3}));
}

TEST(MillingLeads, TrochoidalEntryAndExitAsFractionsOfTheTool) {
    MillingConversion c(Family::TriangleMeshRough, 12);
    auto g = RampGroup(kLine);
    g->IsLeadInLengthPercent.SetValue(true);
    g->LeadInLengthPercent.SetValue(DoubleValue(30));
    g->IsLeadInArcRadiusPercent.SetValue(false);
    g->LeadInArcRadiusValue.SetValue(Mm(2.5));
    g->LeadInArcSweep.SetValue(Deg(90));
    g->IsLeadOutLengthPercent.SetValue(false);
    g->LeadOutLengthValue.SetValue(Mm(4));
    g->IsLeadOutArcRadiusPercent.SetValue(true);
    g->LeadOutArcRadiusPercent.SetValue(DoubleValue(60));
    g->LeadOutArcSweep.SetValue(Deg(45));
    Links<Family::TriangleMeshRough>(c, *g, Tool(10), ParallelPasses);
    const auto& trochoidal = c.TriangleMesh().GetTrochoidalPatternParams();
    EXPECT_DOUBLE_EQ(trochoidal.GetEntry().GetExtensionFactor(), 0.3);
    EXPECT_DOUBLE_EQ(trochoidal.GetEntry().GetArcRadiusFactor(), 0.25);
    EXPECT_DOUBLE_EQ(trochoidal.GetEntry().GetArcSweepAngle(), 90);
    EXPECT_DOUBLE_EQ(trochoidal.GetExit().GetExtensionFactor(), 0.4);
    EXPECT_DOUBLE_EQ(trochoidal.GetExit().GetArcRadiusFactor(), 0.6);
    EXPECT_DOUBLE_EQ(trochoidal.GetExit().GetArcSweepAngle(), 45);
    // Pattern 12 runs the leads branch as well: its feed planes come last.
    EXPECT_EQ(c.Links().GetApproachFeedPlaneIncremental(), 1);
    EXPECT_EQ(c.Links().GetRetractFeedPlaneIncremental(), 2);
}

// Shares of a missing tool diameter and helices without pitch are refused
// by name before anything infinite reaches the kernel.
TEST(MillingLeads, DivisionsThatCannotBeMadeAreRefusedNamingTheParameter) {
    auto refused = [](auto convert) -> std::string {
        try {
            convert();
        } catch (const misc::mwException& e) {
            return e.what();
        }
        return "nothing refused";
    };

    MillingConversion helical(Family::WireframeAndPlunge, 1);
    Sentinels(helical.TriangleMesh());
    auto g = RampGroup(kHelical);
    EXPECT_THAT(refused([&] { Links<Family::WireframeAndPlunge>(helical, *g, Tool(0)); }),
                testing::HasSubstr("LeadInMaxDiameterValue"));
    EXPECT_EQ(helical.TriangleMesh().GetRampLengthPercent(), -1);

    // The same group with every share given as a percentage needs no tool.
    g->IsLeadInMaxDiameterPercent.SetValue(true);
    g->LeadInMaxDiameterPercent.SetValue(DoubleValue(80));
    EXPECT_NO_THROW(Links<Family::WireframeAndPlunge>(helical, *g, Tool(0)));
    EXPECT_EQ(helical.TriangleMesh().GetRampLengthPercent(), 80);

    MillingConversion trochoidal(Family::TriangleMeshRough, 12);
    auto t = RampGroup(kLine);
    t->IsLeadInLengthPercent.SetValue(false);
    t->LeadInLengthValue.SetValue(Mm(3));
    EXPECT_THAT(refused([&] { Links<Family::TriangleMeshRough>(trochoidal, *t, Tool(0), ParallelPasses); }),
                testing::HasSubstr("LeadInLengthValue"));

    MillingConversion helix(Family::WireframeAndPlunge, 4);
    Bound<Group> h;
    h->IsFirstLeadIn.SetValue(true);
    h->FirstLeadInType.SetValue(kHelical);
    h->FirstLeadIn->HelixHeight.SetValue(Mm(6));
    h->FirstLeadIn->HelixPitch.SetValue(Mm(0));
    EXPECT_THAT(refused([&] { Links<Family::WireframeAndPlunge>(helix, *h); }), testing::HasSubstr("HelixPitch"));
    EXPECT_EQ(helix.Links().GetFirstEntry().GetLeadInController().GetLeadParams().GetArcSweep(), 90.0);
}

TEST(MillingLeads, ActivationsOfTheRampBranch) {
    struct Case {
        std::optional<int> passForm;
        const char* expected;  // use flags of the first entry's and the links' lead-in controllers
    } cases[] = {
        {ParallelPasses, "FE 0 Gs 1 Gl 1 Ss 0 Ps 1"},
        {Adaptive, "FE 0 Gs 0 Gl 1 Ss 0 Ps 1"},
        // Cycloid: the groups' activations are skipped, the areas' go to the gaps.
        {Cycloid, "FE 0 Gs 1 Gl 0 Ss 0 Ps 0"},
    };
    for (const Case& test : cases) {
        MillingConversion c(Family::WireframeAndPlunge, 5);
        mwLinkParams& links = c.Links();
        mwLeadController* controllers[] = {
            &links.GetFirstEntry().GetLeadInController(),
            &links.GetGapsAlongCut().GetSmallMoveHandling().GetLeadInController(),
            &links.GetGapsAlongCut().GetLargeMoveHandling().GetLeadInController(),
            &links.GetLinkBetweenSlices().GetSmallMoveHandling().GetLeadInController(),
            &links.GetLinkBetweenPasses().GetSmallMoveHandling().GetLeadInController(),
        };
        controllers[0]->SetUseFlg(true);
        auto g = RampGroup(kLine);
        Activation(*g, Milling::LeadInActivationTypes::FirstEntry, false);
        Activation(*g, Milling::LeadInActivationTypes::WithinGroup, true);
        Activation(*g, Milling::LeadInActivationTypes::BetweenGroups, true);
        Activation(*g, Milling::LeadInActivationTypes::BetweenLayers, false);
        Activation(*g, Milling::LeadInActivationTypes::BetweenAreas, true);
        Links<Family::WireframeAndPlunge>(c, *g, Tool(10), test.passForm);
        std::ostringstream os;
        const char* names[] = {"FE", "Gs", "Gl", "Ss", "Ps"};
        for (size_t i = 0; i < 5; ++i) os << (i ? " " : "") << names[i] << ' ' << controllers[i]->GetUseFlg();
        EXPECT_EQ(os.str(), test.expected);
    }
}

// ---------------------------------------------------------------- lead slots

// Every slot enabled with a line lead whose height tells the row: first 1,
// within group 2, between groups 3, between layers 4, between layer groups
// 5, small area 6, large area 7; lead-outs 11 to 17; default leads 8 and 18.
Bound<Group> SlotGroup() {
    Bound<Group> g;
    g->LeadInCommonType.SetValue(kLine);
    g->LeadOutCommonType.SetValue(kLine);
    g->LeadInCommon->Height.SetValue(Mm(8));
    g->LeadOutCommon->Height.SetValue(Mm(18));
    g->LeadInFeed.SetValue(Mm(1));
    g->LeadOutFeed.SetValue(FromSource(Mm(2)));
    g->LeadInActivations.RemoveAll();
    auto row = [](BoolParameterAccessor& is, IntParameterAccessor& type, Lead& lead, double height) {
        is.SetValue(true);
        type.SetValue(kLine);
        lead.Shape.SetValue(static_cast<int>(LineShapes::Tangential));
        lead.Height.SetValue(Mm(height));
    };
    row(g->IsFirstLeadIn, g->FirstLeadInType, *g->FirstLeadIn.Get(), 1);
    row(g->IsWithinGroupLeadIn, g->WithinGroupLeadInType, *g->WithinGroupLeadIn.Get(), 2);
    row(g->IsBetweenGroupsLeadIn, g->BetweenGroupsLeadInType, *g->BetweenGroupsLeadIn.Get(), 3);
    row(g->IsBetweenLayersLeadIn, g->BetweenLayersLeadInType, *g->BetweenLayersLeadIn.Get(), 4);
    row(g->IsBetweenLayersGroupLeadIn, g->BetweenLayersGroupLeadInType, *g->BetweenLayersGroupLeadIn.Get(), 5);
    row(g->IsSmallAreaLeadIn, g->SmallAreaLeadInType, *g->SmallAreaLeadIn.Get(), 6);
    row(g->IsLargeAreaLeadIn, g->LargeAreaLeadInType, *g->LargeAreaLeadIn.Get(), 7);
    row(g->IsLastLeadOut, g->LastLeadOutType, *g->LastLeadOut.Get(), 11);
    row(g->IsWithinGroupLeadOut, g->WithinGroupLeadOutType, *g->WithinGroupLeadOut.Get(), 12);
    row(g->IsBetweenGroupsLeadOut, g->BetweenGroupsLeadOutType, *g->BetweenGroupsLeadOut.Get(), 13);
    row(g->IsBetweenLayersLeadOut, g->BetweenLayersLeadOutType, *g->BetweenLayersLeadOut.Get(), 14);
    row(g->IsBetweenLayersGroupLeadOut, g->BetweenLayersGroupLeadOutType, *g->BetweenLayersGroupLeadOut.Get(), 15);
    row(g->IsSmallAreaLeadOut, g->SmallAreaLeadOutType, *g->SmallAreaLeadOut.Get(), 16);
    row(g->IsLargeAreaLeadOut, g->LargeAreaLeadOutType, *g->LargeAreaLeadOut.Get(), 17);
    return g;
}

// Which lead reached which controller: "Gs 2/12" is the gaps' small move
// handling with lead-in 2 and lead-out 12; "-" an untouched controller, "d"
// one that uses the default lead.
std::string Slots(const mwLinkParams& links) {
    std::ostringstream os;
    auto controller = [&os](const mwLeadController& c) {
        if (!c.GetUseFlg())
            os << '-';
        else if (c.GetUseDefaultFlg())
            os << 'd';
        else
            os << c.GetLeadParams().GetHeight();
    };
    auto pair = [&](const char* name, const mwLeadController& in, const mwLeadController& out) {
        os << (os.tellp() > 0 ? " | " : "") << name << ' ';
        controller(in);
        os << '/';
        controller(out);
    };
    os << "D " << links.GetLeadInDefaultParams().GetHeight() << '/' << links.GetLeadOutDefaultParams().GetHeight();
    pair("FE", links.GetFirstEntry().GetLeadInController(), links.GetLastExit().GetLeadOutController());
    auto handling = [&](const char* name, const mwMoveHandling& h) {
        pair(name, h.GetLeadInController(), h.GetLeadOutController());
    };
    handling("Gs", links.GetGapsAlongCut().GetSmallMoveHandling());
    handling("Gl", links.GetGapsAlongCut().GetLargeMoveHandling());
    handling("Ss", links.GetLinkBetweenSlices().GetSmallMoveHandling());
    handling("Sl", links.GetLinkBetweenSlices().GetLargeMoveHandling());
    handling("Ps", links.GetLinkBetweenPasses().GetSmallMoveHandling());
    handling("Pl", links.GetLinkBetweenPasses().GetLargeMoveHandling());
    return os.str();
}

struct SlotCase {
    int pattern, method;
    bool multi;  // multi-cut (wireframe) or multi-pencil (constant cusp)
    std::optional<int> passForm;
    std::vector<std::pair<const char*, int>> actions;  // move handlings set before, e.g. {"Sl", 9}
    const char* expected;
};

template <Family F>
void RunSlots(const std::vector<SlotCase>& cases) {
    for (const SlotCase& test : cases) {
        MillingConversion c(F, test.pattern, test.method);
        if (test.multi && F == Family::WireframeAndPlunge) c.MultiCut();
        if (test.multi && F == Family::ConstantCusp) c.TriangleMesh().SetMultiPencilFlg(true);
        mwLinkParams& links = c.Links();
        for (const auto& [name, action] : test.actions) {
            const std::string n = name;
            mwInterlinkHandeler& link = n[0] == 'G'   ? links.GetGapsAlongCut()
                                        : n[0] == 'S' ? links.GetLinkBetweenSlices()
                                                      : links.GetLinkBetweenPasses();
            (n[1] == 's' ? link.GetSmallMoveHandling() : link.GetLargeMoveHandling()).SetAction(action);
        }
        // The first entry's use flag shows the slot, not the leads branch's own write.
        auto g = SlotGroup();
        Links<F>(c, *g, Tool(10), test.passForm);
        EXPECT_EQ(Slots(links), test.expected) << "pattern " << test.pattern << ", method " << test.method;
    }
}

TEST(MillingLeads, WireframeSlots) {
    RunSlots<Family::WireframeAndPlunge>({
        // Plunge milling: no default leads, no first-entry slot; the first
        // entry's controller is switched on all the same (keeping its default).
        {0, 1, false, {}, {}, "D 0/0 | FE d/- | Gs -/- | Gl -/- | Ss -/- | Sl -/- | Ps -/- | Pl -/-"},
        {4, 1, false, {}, {}, "D 8/18 | FE 1/11 | Gs 2/12 | Gl -/- | Ss -/- | Sl -/- | Ps 6/16 | Pl -/-"},
        {4, 1, false, {}, {{"Gs", 3}, {"Ps", 9}}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss -/- | Sl -/- | Ps -/- | Pl -/-"},
        {2, 1, true, {}, {}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss 4/14 | Sl 5/15 | Ps 2/12 | Pl 6/16"},
        {2, 1, false, {}, {}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss 4/14 | Sl 6/16 | Ps 2/12 | Pl -/-"},
        {8, 1, false, {}, {}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss 4/14 | Sl 5/15 | Ps 6/16 | Pl 7/17"},
        {8, 1, false, {}, {{"Sl", 3}, {"Pl", 9}}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss 4/14 | Sl -/- | Ps 6/16 | Pl -/-"},
    });
}

TEST(MillingLeads, TriangleMeshRoughSlots) {
    RunSlots<Family::TriangleMeshRough>({
        {5, 1, false, Equidistant, {}, "D 8/18 | FE 1/11 | Gs 2/12 | Gl 3/13 | Ss 6/16 | Sl -/- | Ps -/- | Pl -/-"},
        {5, 1, false, ParallelPasses, {}, "D 8/18 | FE 1/11 | Gs 2/12 | Gl 3/13 | Ss -/- | Sl -/- | Ps 6/16 | Pl -/-"},
        {3, 1, false, ParallelPasses, {}, "D 8/18 | FE 1/11 | Gs 2/12 | Gl 3/13 | Ss 4/14 | Sl 5/15 | Ps 6/16 | Pl 7/17"},
        // The slices' large action 9: the between-layers lead-in slot does not
        // apply, the between-layer-groups one does; the lead-outs the other way.
        {3, 1, false, ParallelPasses, {{"Sl", 9}},
         "D 8/18 | FE 1/11 | Gs 2/12 | Gl 3/13 | Ss -/14 | Sl 5/- | Ps -/- | Pl -/-"},
        {3, 1, false, ParallelPasses, {{"Sl", 3}}, "D 8/18 | FE 1/11 | Gs 2/12 | Gl 3/13 | Ss -/- | Sl -/- | Ps -/- | Pl -/-"},
        {13, 1, false, Spiral, {}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss 4/14 | Sl 5/15 | Ps 6/16 | Pl 7/17"},
        {12, 1, false, ParallelPasses, {}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss -/- | Sl -/- | Ps -/- | Pl -/-"},
        // Pattern 0 ramps only; cycloid passes have no leads branch.
        {0, 1, false, ParallelPasses, {}, "D 0/0 | FE -/- | Gs -/- | Gl -/- | Ss -/- | Sl -/- | Ps -/- | Pl -/-"},
        {3, 1, false, Cycloid, {}, "D 0/0 | FE -/- | Gs -/- | Gl -/- | Ss -/- | Sl -/- | Ps -/- | Pl -/-"},
    });
}

TEST(MillingLeads, ConstantCuspSlots) {
    RunSlots<Family::ConstantCusp>({
        {3, 0, false, {}, {}, "D 8/18 | FE 1/11 | Gs 6/16 | Gl 7/17 | Ss 2/12 | Sl 3/13 | Ps 4/14 | Pl 5/15"},
        {1, 1, false, {}, {}, "D 8/18 | FE 1/11 | Gs 4/14 | Gl 5/15 | Ss 2/12 | Sl 3/13 | Ps 6/16 | Pl 7/17"},
        {6, 1, false, {}, {}, "D 8/18 | FE 1/11 | Gs 6/16 | Gl 7/17 | Ss 2/12 | Sl 3/13 | Ps -/- | Pl -/-"},
        {6, 1, true, {}, {{"Ss", 9}}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss -/- | Sl 3/13 | Ps 6/16 | Pl 7/17"},
        {2, 1, false, {}, {}, "D 8/18 | FE 1/11 | Gs -/- | Gl -/- | Ss -/- | Sl -/- | Ps -/- | Pl -/-"},
    });
}

TEST(MillingLeads, CommonSlotUsesTheDefaultAndConvertsNothing) {
    MillingConversion c(Family::WireframeAndPlunge, 4);
    auto g = SlotGroup();
    g->WithinGroupLeadInType.SetValue(kCommon);
    g->IsSmallAreaLeadOut.SetValue(false);
    Links<Family::WireframeAndPlunge>(c, *g);
    EXPECT_EQ(Slots(c.Links()), "D 8/18 | FE 1/11 | Gs d/12 | Gl -/- | Ss -/- | Sl -/- | Ps 6/- | Pl -/-");
    EXPECT_EQ(c.Links().GetGapsAlongCut().GetSmallMoveHandling().GetLeadInController().GetLeadParams().GetHeight(), 0);
    // The leads branch's feed planes; the lead-out feed taken from the source.
    EXPECT_EQ(c.Links().GetApproachFeedPlaneIncremental(), 1);
    EXPECT_EQ(c.Links().GetRetractFeedPlaneIncremental(), 2);
    EXPECT_FALSE(c.Links().GetUserDefinedExitFeedDistanceFlg());
}

// ---------------------------------------------------------------- one lead

// The fields of a lead as text; -1 marks a field the conversion left alone.
std::string Describe(const mwLeadParams& p) {
    std::ostringstream os;
    auto field = [&os](const char* name, double value) {
        if (value != -1) os << (os.tellp() > 0 ? " " : "") << name << ' ' << value;
    };
    field("type", p.GetType());
    field("len", p.GetLength());
    field("wid", p.GetWidth());
    field("h", p.GetHeight());
    field("ang", p.GetAngle());
    field("fil", p.GetFilletRadius());
    field("sweep", p.GetArcSweep());
    field("dia", p.GetArcDiaOverToolDia());
    if (p.GetUseWidthLength()) os << " wl";
    return os.str();
}

mwLeadParams Blank() {
    mwLeadParams p;
    p.SetType(-1);
    for (auto set : {&mwLeadParams::SetLength, &mwLeadParams::SetWidth, &mwLeadParams::SetHeight, &mwLeadParams::SetAngle,
                     &mwLeadParams::SetFilletRadius, &mwLeadParams::SetArcSweep, &mwLeadParams::SetArcDiaOverToolDia})
        (p.*set)(-1);
    return p;
}

struct LeadCase {
    int type;
    LineShapes shape;
    bool reverse, arcWidth;
    const char* expected;
    const char* constantCusp;
};

TEST(MillingLeads, OneLeadByTypeAndShape) {
    const LeadCase cases[] = {
        {kLine, LineShapes::Tangential, false, false, "type 6 len 4 h 2 wl", "type 6 h 2"},
        {kLine, LineShapes::Tangential, true, false, "type 8 len 4 h 2 wl", "type 8 h 2"},
        {kLine, LineShapes::Slant, false, false, "type 20 len 4 h 2 ang 30 wl", "type 20 h 2 ang 30"},
        {kLine, LineShapes::Orthogonal, true, false, "type 15 len 4 h 2 fil 0.5 wl", "type 15 h 2 fil 0.5"},
        // A vertical line gets no kernel type, but its length and height.
        {kLine, LineShapes::Vertical, false, false, "len 4 h 2 wl", "h 2"},
        {kArc, LineShapes::Vertical, true, false, "type 9 h 2 sweep 60 dia 150", "type 9 h 2 fil 0.5 sweep 60 dia 150"},
        {kArc, LineShapes::Horizontal, false, true, "type 4 len 4 wid 3 h 2 wl", "type 4 len 4 wid 3 h 2 fil 0.5 wl"},
        {kArc, LineShapes::Tangential, false, false, "type 1 h 2 sweep 60 dia 150", "type 1 h 2 fil 0.5 sweep 60 dia 150"},
        {kArc, LineShapes::Orthogonal, false, false, "type 5 h 2 sweep 60 dia 150", "type 5 h 2 fil 0.5 sweep 60 dia 150"},
        {kArc, LineShapes::Slant, false, false, "h 2 sweep 60 dia 150", "h 2 fil 0.5 sweep 60 dia 150"},
        // 6 mm of height at a 2 mm pitch is three turns.
        {kHelical, LineShapes::Vertical, false, false, "type 4 h 6 sweep 1080 dia 80", "type 4 h 6 sweep 1080 dia 80"},
        {kProfile, LineShapes::Tangential, false, false, "type 12 len 4 h 2 ang 30 wl", "type 12 len 4 h 2 ang 30"},
        {kProfile, LineShapes::Tangential, true, false, "type 10 len 4 h 2 wl", "type 10 len 4 h 2"},
        {kProfile, LineShapes::Smooth, false, false, "type 25", "type 25 h 2"},
        {kProfile, LineShapes::Slant, false, false, "", "h 2"},
        {kAuto, LineShapes::Tangential, false, false, "", ""},
        {kZigzag, LineShapes::Tangential, false, false, "", ""},
    };
    for (const bool constantCusp : {false, true}) {
        for (const LeadCase& test : cases) {
            MillingConversion c(constantCusp ? Family::ConstantCusp : Family::WireframeAndPlunge, 4, 1);
            mwLeadParams& target = c.Links().GetFirstEntry().GetLeadInController().GetLeadParams();
            target = Blank();
            Bound<Group> g;
            g->IsFirstLeadIn.SetValue(true);
            g->FirstLeadInType.SetValue(test.type);
            Lead& l = *g->FirstLeadIn.Get();
            l.Shape.SetValue(static_cast<int>(test.shape));
            l.Reverse.SetValue(test.reverse);
            l.IsArcWidth.SetValue(test.arcWidth);
            l.ArcLength.SetValue(Mm(4));
            l.ArcWidth.SetValue(Mm(3));
            l.ArcDiameter.SetValue(DoubleValue(150));
            l.ArcSweep.SetValue(Deg(60));
            l.Angle.SetValue(Deg(30));
            l.Fillet.SetValue(Mm(0.5));
            l.Height.SetValue(DoubleValue(0.002, KVUnits::Meter));
            l.HelixHeight.SetValue(Mm(6));
            l.HelixPitch.SetValue(Mm(2));
            l.HelixDiameterPercent.SetValue(DoubleValue(80));
            l.IsExtension.SetValue(false);
            if (constantCusp)
                Links<Family::ConstantCusp>(c, *g);
            else
                Links<Family::WireframeAndPlunge>(c, *g);
            EXPECT_EQ(Describe(target), constantCusp ? test.constantCusp : test.expected)
                << (constantCusp ? "constant cusp, " : "") << "case " << (&test - cases);
        }
    }
}

// A helix's diameter given as a length reaches the kernel as its share of
// the tool's diameter; adaptive pockets (whose ramp branch leaves the lead-ins
// alone) still hand on the first entry's helix.
TEST(MillingLeads, HelixDiameterAsALengthAndTheAdaptivePocketsFirstLeadIn) {
    struct Case {
        const char* name;
        Family family;
        int pattern;
        std::optional<int> passForm;
        bool asLength;
        double expected;  // percent of the tool's diameter; -1: untouched
    };
    const Case cases[] = {
        {"a 4 mm helix of a 10 mm tool", Family::WireframeAndPlunge, 4, {}, true, 40},
        {"the percentage when asked for", Family::WireframeAndPlunge, 4, {}, false, 80},
        {"adaptive pocket", Family::WireframeAndPlunge, 1, Adaptive, true, 40},
        {"adaptive mesh rough", Family::TriangleMeshRough, 0, Adaptive, true, 40},
        {"pocket with offsets", Family::WireframeAndPlunge, 1, Equidistant, true, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MillingConversion c(test.family, test.pattern, 1);
        mwLeadParams& target = c.Links().GetFirstEntry().GetLeadInController().GetLeadParams();
        target.SetArcDiaOverToolDia(-1);
        auto g = RampGroup(kAuto);
        g->IsFirstLeadIn.SetValue(true);
        g->FirstLeadInType.SetValue(kHelical);
        Lead& l = *g->FirstLeadIn.Get();
        l.HelixHeight.SetValue(Mm(6));
        l.HelixPitch.SetValue(Mm(2));
        l.IsHelixDiameterPercent.SetValue(!test.asLength);
        l.HelixDiameterValue.SetValue(Mm(4));
        l.HelixDiameterPercent.SetValue(DoubleValue(80));
        if (test.family == Family::TriangleMeshRough)
            Links<Family::TriangleMeshRough>(c, *g, Tool(10), test.passForm);
        else
            Links<Family::WireframeAndPlunge>(c, *g, Tool(10), test.passForm);
        EXPECT_NEAR(target.GetArcDiaOverToolDia(), test.expected, 1e-9);
    }
}

TEST(MillingLeads, SmoothProfileFadesAndUserLeadsStartAtTheirPoint) {
    MillingConversion c(Family::WireframeAndPlunge, 4);
    Bound<Group> g;
    g->IsFirstLeadIn.SetValue(true);
    g->FirstLeadInType.SetValue(kProfile);
    g->IsLastLeadOut.SetValue(true);
    g->LastLeadOutType.SetValue(kUser);
    Lead& smooth = *g->FirstLeadIn.Get();
    smooth.Shape.SetValue(static_cast<int>(LineShapes::Smooth));
    smooth.IsLengthPercent.SetValue(true);
    smooth.LengthPercent.SetValue(DoubleValue(40));
    smooth.Trim.SetValue(Mm(1.5));
    smooth.Height.SetValue(Mm(2));
    Lead& user = *g->LastLeadOut.Get();
    user.IsAutoHeight.SetValue(true);
    user.X.SetValue(Mm(10));
    user.Y.SetValue(DoubleValue(0.02, KVUnits::Meter));
    user.Z.SetValue(Mm(30));
    Links<Family::WireframeAndPlunge>(c, *g);

    const mwFadeParams& fade = c.Links().GetFirstEntry().GetLeadInController().GetLeadParams().GetFadeParams();
    EXPECT_EQ(fade.GetLengthDefinition(), 1);
    EXPECT_EQ(fade.GetLength(), 40);
    EXPECT_EQ(fade.GetContourTrimLengthDefinition(), 0);
    EXPECT_EQ(fade.GetContourTrimLength(), 1.5);
    EXPECT_EQ(fade.GetHeightDefinition(), 0);
    EXPECT_EQ(fade.GetHeight(), 2);

    const mwLeadParams& out = c.Links().GetLastExit().GetLeadOutController().GetLeadParams();
    EXPECT_EQ(out.GetType(), 11);
    EXPECT_TRUE(out.GetAutomaticStartHeightFlg());
    EXPECT_EQ(out.GetStartAxis().GetUnits(), 1);
    EXPECT_EQ(out.GetStartAxis().GetBasePoint(), cadcam::mwTPoint3d<double>(10, 20, 30));
    EXPECT_EQ(out.GetStartAxis().GetDirection(), cadcam::mwTPoint3d<double>(0, 0, 1));
}

TEST(MillingLeads, Extensions) {
    struct Case {
        Milling::ExtensionTypes type;
        bool width;
        int kernelType;
        bool useWidthLength;
        double sweep, diameter, length, extensionWidth;
    } cases[] = {
        {Milling::ExtensionTypes::VerticalArc, false, 3, false, 45, 120, 0, 0},
        {Milling::ExtensionTypes::HorizontalArc, true, 2, true, 90, 100, 5, 2},
        {Milling::ExtensionTypes::TangentialLine, true, 1, false, 90, 100, 5, 0},
        {Milling::ExtensionTypes::OrthogonalLine, false, 4, false, 90, 100, 5, 0},
    };
    for (const Case& test : cases) {
        MillingConversion c(Family::WireframeAndPlunge, 4);
        Bound<Group> g;
        g->IsFirstLeadIn.SetValue(true);
        g->FirstLeadInType.SetValue(kAuto);  // the extension comes whatever the lead
        Lead& l = *g->FirstLeadIn.Get();
        l.IsExtension.SetValue(true);
        l.ExtensionType.SetValue(static_cast<int>(test.type));
        l.IsExtensionWidth.SetValue(test.width);
        l.ExtensionLength.SetValue(Mm(5));
        l.ExtensionWidth.SetValue(Mm(2));
        l.ExtensionArcDiameter.SetValue(DoubleValue(120));
        l.ExtensionArcSweep.SetValue(Deg(45));
        l.ExtensionFlip.SetValue(true);
        Links<Family::WireframeAndPlunge>(c, *g);
        const mwLeadExtensionParams& e = c.Links().GetFirstEntry().GetLeadInController().GetLeadParams().GetExtension();
        const std::string what = "extension " + std::to_string(static_cast<int>(test.type));
        EXPECT_EQ(e.GetType(), test.kernelType) << what;
        EXPECT_EQ(e.GetUseWidthLength(), test.useWidthLength) << what;
        EXPECT_EQ(e.GetArcSweep(), test.sweep) << what;
        EXPECT_EQ(e.GetArcDiaOverToolDia(), test.diameter) << what;
        EXPECT_EQ(e.GetLength(), test.length) << what;
        EXPECT_EQ(e.GetWidth(), test.extensionWidth) << what;
        EXPECT_EQ(e.GetFlipArcFlg(), test.kernelType >= 2 && test.kernelType <= 3) << what;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

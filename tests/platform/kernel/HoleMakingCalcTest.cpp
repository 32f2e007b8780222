// The hole-making calculation's thread-milling helices: geometry of the helix
// per hole line (axis, radius, pitch, direction and hand), leads, radial and
// finish passes, the sections around them and the levels of entry, exit and
// links; and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "KernelFixtures.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"

namespace KAVRI_UNIT_ID {

namespace {
using P = cadcam::mwTPoint3d<double>;
using namespace cadcam;

using KernelTests::Line;

mwHoleMakingThreadMillingParams& Thread(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetThreadMillingParams();
}

// M8x1.25, 12 mm deep, with a 6 mm thread mill, at (10, 10) and optionally (40, 10).
mwGeoLib ThreadJob(int holes = 1, double toolDiameter = 6) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(32);
    mp.GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().SetMainStrategy(3);
    mp.SetFeedRate(500);
    mp.SetRapidFeedrate(5000);
    auto& t = Thread(geo);
    t.SetPattern(2);
    t.SetThreadDiameter(8);
    t.SetPitch(1.25);
    t.SetStartEndPointDistance(2);
    mp.GetLinkParams().SetClearancePlaneHeight(50);
    mp.GetLinkParams().GetFirstEntry().SetType(1);
    mp.GetLinkParams().GetLastExit().SetType(1);
    mwCurvArray lines;
    lines.AddCurve(Line({10, 10, 0}, {10, 10, -12}));
    if (holes > 1) lines.AddCurve(Line({40, 10, 0}, {40, 10, -12}));
    geo.SetHoleMakingLines(lines);
    geo.SetToolInfo(misc::mwAutoPointer<mwTool>(new mwEndMill(toolDiameter, {}, 20, 60, {}, 1)));
    return geo;
}

using KernelTests::Calc;

struct Helix {
    const mwHelix* h;
    P start, end;
};

// The helices point into the path, which must outlive them.
std::vector<Helix> Helices(const mwToolPath&&) = delete;
std::vector<Helix> Helices(const mwToolPath& path) {
    std::vector<Helix> out;
    P last;
    for (const auto& s : path.GetAllSections()) {
        for (const auto& f : s->GetFits()) {
            auto* hf = dynamic_cast<const mwTPSectionHelixFit*>(f.get());
            if (hf && !dynamic_cast<const mwTPLinkSection*>(s.get())) out.push_back({hf->GetHelix(), last, f->GetMoves().back()->GetPosition()});
            if (!f->GetMoves().empty()) last = f->GetMoves().back()->GetPosition();
        }
    }
    return out;
}

std::vector<int> SectionTypes(const mwToolPath& path) {
    std::vector<int> out;
    for (const auto& s : path.GetAllSections()) {
        auto* l = dynamic_cast<const mwTPLinkSection*>(s.get());
        out.push_back(l ? l->GetSectionType() : -1);
    }
    return out;
}

TEST(HoleMakingCalc, InternalHelixLiesOnTheHoleAxisWithTheThreadsRadiusAndPitch) {
    mwGeoLib geo = ThreadJob();
    const mwToolPath path = Calc(geo);
    const auto helices = Helices(path);
    ASSERT_EQ(helices.size(), 10u);  // 12 mm / 1.25 = 9.6 turns, in fits of at most one turn
    double climbed = 0, zMin = 1e9, zMax = -1e9;
    for (const Helix& h : helices) {
        EXPECT_NEAR(h.h->GetCenter().x(), 10, 1e-9);
        EXPECT_NEAR(h.h->GetCenter().y(), 10, 1e-9);
        EXPECT_NEAR(h.h->GetRadius(), 1.0, 1e-12);  // 8 / 2 - 3
        EXPECT_LE(h.h->GetArcSweep(), 2 * std::numbers::pi + 1e-12);
        EXPECT_NEAR(std::abs(h.h->GetHelixHeight()) / h.h->GetArcSweep() * 2 * std::numbers::pi, 1.25, 1e-12);
        climbed += h.end.z() - h.start.z();
        for (const auto& p : {h.start, h.end}) {
            EXPECT_NEAR(std::hypot(p.x() - 10, p.y() - 10), 1.0, 1e-9);
            zMin = std::min(zMin, p.z());
            zMax = std::max(zMax, p.z());
        }
    }
    // Right hand, climb, clockwise spindle, internal: rising from the hole's end.
    EXPECT_NEAR(climbed, 12, 1e-9);
    EXPECT_NEAR(zMin, -12, 1e-12);
    EXPECT_NEAR(zMax, 0, 1e-12);
    EXPECT_NEAR(helices.front().start.z(), -12, 1e-12);
    EXPECT_EQ(helices.front().h->GetAxis().z(), 1);
}

TEST(HoleMakingCalc, DirectionAndStartFollowSideCuttingSpindleAndHand) {
    struct Case {
        int orientation, cutting, spindle, hand;
        bool ccw, fromBottom;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true, true},   {1, 0, 0, 0, false, false}, {0, 1, 0, 0, false, false},
        {0, 0, 1, 0, false, false}, {0, 0, 0, 1, true, false},  {1, 1, 0, 0, true, true},
        {1, 0, 1, 1, true, false},  {1, 1, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        mwGeoLib geo = ThreadJob(1, 4);
        Thread(geo).SetOrientationType(c.orientation);
        Thread(geo).SetCuttingDirection(c.cutting);
        Thread(geo).SetHandednessType(c.hand);
        geo.GetMachParam().SetSpindleDirection(c.spindle);
        const mwToolPath path = Calc(geo);
        const auto helices = Helices(path);
        ASSERT_FALSE(helices.empty());
        const std::string what = "case " + std::to_string(c.orientation) + std::to_string(c.cutting) +
                                 std::to_string(c.spindle) + std::to_string(c.hand);
        EXPECT_EQ(helices.front().h->GetAxis().z() > 0, c.ccw) << what;
        EXPECT_NEAR(helices.front().start.z(), c.fromBottom ? -12 : 0, 1e-12) << what;
        EXPECT_NEAR(helices.front().h->GetRadius(), c.orientation ? 6 : 2, 1e-12) << what;
    }
}

TEST(HoleMakingCalc, SectionsOfARunAndTheLevelsOfEntryExitAndLinks) {
    mwGeoLib geo = ThreadJob(2);
    auto& link = geo.GetMachParam().GetLinkParams();
    link.SetClearancePlaneIncrementalHeightFlg(true);
    link.SetClearancePlaneIncrementalHeight(8);
    link.GetFirstEntry().SetStartFromClearanceFlg(false);
    link.GetFirstEntry().SetType(4);
    link.GetLastExit().SetEndAtClearanceFlg(false);
    link.GetLastExit().SetType(5);
    link.GetGapsAlongCut().GetLargeMoveHandling().SetAction(11);
    const mwToolPath path = Calc(geo);
    const std::vector<int> expected = {0, 1, -1, 4, 5, 2, 0, 1, -1, 4, 5};
    EXPECT_EQ(SectionTypes(path), expected);
    const auto moves = path.GetAllMoves();
    EXPECT_NEAR(moves.front()->GetPosition().z(), 10, 1e-12);  // R 2 + incremental 8
    EXPECT_NEAR(moves.back()->GetPosition().z(), 10, 1e-12);
    // The link runs at the incremental level of both holes.
    const auto sections = path.GetAllSections();
    for (const auto& m : sections[5]->GetAllMoves()) EXPECT_NEAR(m->GetPosition().z(), 10, 1e-12);

    // Entry 0 from an inclined clearance plane, exit 1 at R, links at R by default.
    link.GetFirstEntry().SetType(0);
    link.GetLastExit().SetType(1);
    link.GetGapsAlongCut().GetLargeMoveHandling().SetAction(5);
    link.SetClearanceAxis(3);
    mwAxisDefinition plane(1);
    plane.SetBasePointAndDirection({0, 0, 30}, P(0.6, 0, 0.8));
    link.SetPlaneCustomDirectionDef(plane);
    const mwToolPath inclined = Calc(geo);
    EXPECT_NEAR(inclined.GetAllMoves().front()->GetPosition().z(), 30 - 0.6 * 10 / 0.8, 1e-9);
    EXPECT_NEAR(inclined.GetAllMoves().back()->GetPosition().z(), 2, 1e-12);
    for (const auto& m : inclined.GetAllSections()[5]->GetAllMoves()) EXPECT_NEAR(m->GetPosition().z(), 2, 1e-12);
}

TEST(HoleMakingCalc, LeadsStayInsideAnInternalAndOutsideAnExternalThread) {
    for (int orientation : {0, 1}) {
        for (int type : {7, 23}) {
            mwGeoLib geo = ThreadJob(1, 4);
            Thread(geo).SetOrientationType(orientation);
            for (mwLeadParams* lead : {&geo.GetMachParam().GetLinkParams().GetLeadInDefaultParams(),
                                       &geo.GetMachParam().GetLinkParams().GetLeadOutDefaultParams()}) {
                lead->SetType(type);
                lead->SetArcDiaOverToolDia(150);
                lead->SetArcSweep(90);
            }
            const mwToolPath path = Calc(geo);
            const double r = orientation ? 6 : 2;
            for (const auto& s : path.GetAllSections()) {
                auto* l = dynamic_cast<const mwTPLinkSection*>(s.get());
                if (!l || (l->GetSectionType() != mwTPLinkSection::LEAD_IN &&
                           l->GetSectionType() != mwTPLinkSection::LEAD_OUT))
                    continue;
                for (const auto& m : s->GetAllMoves()) {
                    const double at = std::hypot(m->GetPosition().x() - 10, m->GetPosition().y() - 10);
                    if (orientation == 0) EXPECT_LE(at, r + 1e-9) << type;
                    else EXPECT_GE(at, r - 1e-9) << type;
                }
            }
            // Inside a hole the tool comes down on its axis.
            if (orientation == 0) {
                const auto approach = path.GetAllSections()[0]->GetAllMoves();
                for (size_t i = 0; i + 1 < approach.size(); ++i)
                    EXPECT_NEAR(std::hypot(approach[i]->GetPosition().x() - 10, approach[i]->GetPosition().y() - 10), 0,
                                1e-12) << type;
            }
            // A straight internal lead without length comes from the hole's centre.
            if (orientation == 0 && type == 7) {
                const auto lead = path.GetAllSections()[1]->GetAllMoves();
                const auto approach = path.GetAllSections()[0]->GetAllMoves();
                EXPECT_NEAR(approach.back()->GetPosition().x(), 10, 1e-12);
                EXPECT_NEAR(lead.back()->GetPosition().x(), 12, 1e-12);
            }
        }
    }
}

// A flipped arc lead climbs like the helix from within the thread's height:
// the lead-in comes onto the helix's start from the thread's side, the
// lead-out goes back into it; the lead's rise is the helix's over its length.
TEST(HoleMakingCalc, FlippedArcLeadsClimbIntoTheThreadAtItsPitch) {
    for (int orientation : {0, 1}) {
        for (bool rightHand : {true, false}) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << (rightHand ? " right" : " left"));
            mwGeoLib geo = ThreadJob(1, 4);
            Thread(geo).SetOrientationType(orientation);
            Thread(geo).SetHandednessType(rightHand ? 0 : 1);
            for (mwLeadParams* lead : {&geo.GetMachParam().GetLinkParams().GetLeadInDefaultParams(),
                                       &geo.GetMachParam().GetLinkParams().GetLeadOutDefaultParams()}) {
                lead->SetType(23);
                lead->SetArcDiaOverToolDia(100);
                lead->SetArcSweep(90);
                lead->SetFlipArcFlg(true);
            }
            const mwToolPath path = Calc(geo);
            const std::vector<Helix> helices = Helices(path);
            ASSERT_FALSE(helices.empty());
            const double zStart = helices.front().start.z(), zEnd = helices.back().end.z();
            const double into = zEnd > zStart ? 1 : -1;
            // The arc of radius 2 turning a quarter, beside a helix of radius 2 (6 outside).
            const double helixRadius = orientation ? 6 : 2;
            const double rise = 1.25 * (2 * std::numbers::pi / 4) * 2 / (2 * std::numbers::pi * helixRadius);
            for (const auto& s : path.GetAllSections()) {
                auto* l = dynamic_cast<const mwTPLinkSection*>(s.get());
                if (!l) continue;
                const auto moves = s->GetAllMoves();
                if (l->GetSectionType() == mwTPLinkSection::LEAD_IN) {
                    EXPECT_NEAR(moves.back()->GetPosition().z(), zStart, 1e-9);
                    EXPECT_NEAR(path.GetAllSections()[0]->GetAllMoves().back()->GetPosition().z(), zStart + into * rise,
                                1e-9);
                }
                if (l->GetSectionType() == mwTPLinkSection::LEAD_OUT) {
                    EXPECT_NEAR(moves.back()->GetPosition().z(), zEnd - into * rise, 1e-9);
                }
                if (l->GetSectionType() == mwTPLinkSection::LEAD_IN || l->GetSectionType() == mwTPLinkSection::LEAD_OUT) {
                    for (const auto& m : moves)
                        EXPECT_TRUE((m->GetPosition().z() - zStart) * (m->GetPosition().z() - zEnd) <= 1e-9);
                }
            }
        }
    }
}

TEST(HoleMakingCalc, RadialPassesCloseInOnTheDiameterAndFinishCutsAddAPass) {
    mwGeoLib geo = ThreadJob(1, 4);
    auto& t = Thread(geo);
    t.SetThreadHeight(0.6);
    t.SetNumberOfCutsForRadialStepover(3);
    t.SetFinishCutsFlg(true);
    t.SetNumberOfFinishCuts(1);
    t.SetRadialAllowanceForFinishCuts(0.05);
    std::vector<double> radii;
    const mwToolPath path = Calc(geo);
    for (const Helix& h : Helices(path))
        if (radii.empty() || std::abs(radii.back() - h.h->GetRadius()) > 1e-12) radii.push_back(h.h->GetRadius());
    // Diameters 7.2, 7.6, 7.9 (8 less the allowance), then 8; the tool's radius 2 off each.
    const std::vector<double> expected = {1.6, 1.8, 1.95, 2.0};
    ASSERT_EQ(radii.size(), expected.size());
    for (size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], expected[i], 1e-12);

    // Threads per inch, a custom depth and a breakthrough.
    mwGeoLib tpi = ThreadJob(1, 4);
    Thread(tpi).SetThreadType(1);
    Thread(tpi).SetTPI(20);
    Thread(tpi).SetUseCustomDepthForLinesFlg(true);
    Thread(tpi).SetDepth(5);
    Thread(tpi).SetBreakthroughFlg(true);
    Thread(tpi).SetBreakthroughDistance(1);
    const mwToolPath tpiPath = Calc(tpi);
    const auto helices = Helices(tpiPath);
    ASSERT_FALSE(helices.empty());
    EXPECT_NEAR(helices.front().start.z(), -6, 1e-12);
    EXPECT_NEAR(std::abs(helices.front().h->GetHelixHeight()) / helices.front().h->GetArcSweep() * 2 * std::numbers::pi,
                25.4 / 20, 1e-12);
}

TEST(HoleMakingCalc, RefusesWhatCannotBeMachined) {
    const std::vector<std::pair<std::function<void(mwGeoLib&)>, std::string>> cases = {
        {[](mwGeoLib& g) { g.SetHoleMakingLines({}); }, "no hole lines"},
        {[](mwGeoLib& g) {
             mwCurvArray lines;
             lines.AddCurve(Line({0, 0, 0}, {5, 0, -5}));
             g.SetHoleMakingLines(lines);
         },
         "does not run down the tool axis"},
        {[](mwGeoLib& g) { Thread(g).SetPitch(0); }, "pitch 0 mm"},
        {[](mwGeoLib& g) { Thread(g).SetThreadDiameter(5.5); }, "does not fit the thread"},
        {[](mwGeoLib& g) { Thread(g).SetThreadType(1); }, "TPI 0"},
        {[](mwGeoLib& g) { g.GetMachParam().GetLinkParams().GetFirstEntry().SetType(3); }, "first entry type 3"},
        {[](mwGeoLib& g) { g.GetMachParam().SetFeedRate(0); }, "feed rate"},
        {[](mwGeoLib& g) {
             Thread(g).SetThreadHeight(1);
             Thread(g).SetRadialStepoverType(1);
         },
         "stepover distance 0 mm"},
        {[](mwGeoLib& g) { g.GetMachParam().GetLinkParams().GetLeadInDefaultParams().SetType(5); }, "lead-in type 5"},
        {[](mwGeoLib& g) { g.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().SetMainStrategy(9); },
         "method 32 with pattern 9"},
    };
    for (const auto& [change, text] : cases) {
        mwGeoLib geo = ThreadJob();
        change(geo);
        try {
            Calc(geo);
            ADD_FAILURE() << "no error for " << text;
        } catch (const misc::mwException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(text), std::string::npos) << message;
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

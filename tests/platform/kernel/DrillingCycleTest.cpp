// The hole-making calculation's drilling cycle: per hole line a hole section
// from R down to its depth and breakthrough and back up, in the lines' order;
// the links between holes by the gap's move handling, raised over the check
// meshes; and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "KernelFixtures.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"

namespace KAVRI_UNIT_ID {

namespace {
using P = cadcam::mwTPoint3d<double>;
using namespace cadcam;

using KernelTests::Line;

mwHoleMakingDrillingParams& Drilling(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetDrillingParams();
}

// Holes of 5 mm from z 0 at the given points; R 2 mm above them.
mwGeoLib DrillJob(std::vector<std::pair<double, double>> holes = {{10, 10}, {40, 10}, {40, 40}}) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(32);
    mp.GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().SetMainStrategy(0);
    mp.SetFeedRate(100);
    mp.SetPlungeFeedRate(40);
    mp.SetRapidFeedrate(5000);
    auto& d = Drilling(geo);
    d.SetPattern(2);
    d.SetStartEndPointDistance(2);
    mp.GetLinkParams().SetClearancePlaneHeight(50);
    mp.GetLinkParams().GetFirstEntry().SetType(1);
    mp.GetLinkParams().GetLastExit().SetType(1);
    mwCurvArray lines;
    for (auto [x, y] : holes) lines.AddCurve(Line({x, y, 0}, {x, y, -5}));
    geo.SetHoleMakingLines(lines);
    geo.SetToolInfo(misc::mwAutoPointer<mwTool>(new mwEndMill(6, {}, 20, 60, {}, 1)));
    return geo;
}

using KernelTests::Calc;

struct Move {
    P at;
    double feed;
    bool rapid;
};
struct Section {
    int type;  // -1 working
    std::vector<Move> moves;
};

std::vector<Section> Sections(const mwToolPath& path) {
    std::vector<Section> out;
    for (const auto& s : path.GetAllSections()) {
        auto* l = dynamic_cast<const mwTPLinkSection*>(s.get());
        Section section{l ? l->GetSectionType() : -1, {}};
        for (const auto& f : s->GetFits())
            for (const auto& m : f->GetMoves())
                section.moves.push_back({m->GetPosition(), m->GetFeedRate(), m->IsRapidMove()});
        out.push_back(section);
    }
    return out;
}

std::vector<const Section*> Working(const std::vector<Section>& sections) {
    std::vector<const Section*> out;
    for (const auto& s : sections)
        if (s.type == -1) out.push_back(&s);
    return out;
}

TEST(DrillingCycle, EachHoleSectionPlungesOnItsAxisToItsDepthInTheLinesOrder) {
    mwGeoLib geo = DrillJob();
    const auto sections = Sections(Calc(geo));
    const auto working = Working(sections);
    const P axes[] = {{10, 10, 0}, {40, 10, 0}, {40, 40, 0}};
    ASSERT_EQ(working.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const auto& moves = working[k]->moves;
        ASSERT_EQ(moves.size(), 2u);  // down, then back up to R
        for (const Move& m : moves) {
            EXPECT_NEAR(m.at.x(), axes[k].x(), 1e-12);
            EXPECT_NEAR(m.at.y(), axes[k].y(), 1e-12);
        }
        EXPECT_NEAR(moves[0].at.z(), -5, 1e-12);
        EXPECT_DOUBLE_EQ(moves[0].feed, 100);
        EXPECT_NEAR(moves[1].at.z(), 2, 1e-12);
    }
    // Nothing goes below R outside the hole sections.
    for (const auto& s : sections)
        if (s.type != -1) {
            for (const Move& m : s.moves) EXPECT_GE(m.at.z(), 2 - 1e-12);
        }
}

TEST(DrillingCycle, CommonDepthBreakthroughAndRetractFeed) {
    mwGeoLib geo = DrillJob({{10, 10}});
    Drilling(geo).SetUseCustomDepthForLinesFlg(true);
    Drilling(geo).SetDepth(3);
    Drilling(geo).SetBreakthroughFlg(true);
    Drilling(geo).SetBreakthroughDistance(1.5);
    auto& feeds = Drilling(geo).GetFeedsParams();
    feeds.SetRetractFlg(true);
    feeds.SetRetractMode(mwHoleMakingFeedsParams::RETRACT_FEED);
    feeds.SetRetractFeedRate(250);
    const auto sections = Sections(Calc(geo));
    const auto working = Working(sections);
    ASSERT_EQ(working.size(), 1u);
    const auto& moves = working[0]->moves;
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_NEAR(moves[0].at.z(), -3, 1e-12);
    EXPECT_DOUBLE_EQ(moves[0].feed, 100);
    EXPECT_NEAR(moves[1].at.z(), -4.5, 1e-12);  // on by the breakthrough at the plunge feed
    EXPECT_DOUBLE_EQ(moves[1].feed, 40);
    EXPECT_NEAR(moves[2].at.z(), 2, 1e-12);
    EXPECT_DOUBLE_EQ(moves[2].feed, 250);
    EXPECT_FALSE(moves[2].rapid);
}

TEST(DrillingCycle, LinksByTheGapsMoveHandlingRaisedOverTheCheckMeshes) {
    const auto linkTops = [](mwGeoLib& geo) {
        std::vector<double> out;
        for (const auto& s : Sections(Calc(geo)))
            if (s.type == mwTPLinkSection::LINK)
                for (const Move& m : s.moves) out.push_back(m.at.z());
        return out;
    };
    struct Case {
        const char* what;
        int action;
        double expected;
    };
    const Case cases[] = {{"a line at R", 0, 2}, {"rapid at the higher R", 5, 2}, {"along the clearance plane", 2, 50}};
    for (const Case& c : cases) {
        mwGeoLib geo = DrillJob({{10, 10}, {40, 10}});
        geo.GetMachParam().GetLinkParams().GetGapsAlongCut().GetLargeMoveHandling().SetAction(c.action);
        geo.GetMachParam().GetLinkParams().GetGapsAlongCut().GetSmallMoveHandling().SetAction(c.action);
        for (double z : linkTops(geo)) EXPECT_NEAR(z, c.expected, 1e-9) << c.what;
    }

    // A clamp 8 mm high between the holes lifts the link over it, given as
    // a check surface or as the check surfaces for linking alone.
    const mwMeshArray clamp = KernelTests::BoxMeshes(P(20, 0, -10), P(30, 20, 8));
    for (bool forLinking : {false, true}) {
        mwGeoLib geo = DrillJob({{10, 10}, {40, 10}});
        if (forLinking)
            geo.SetCheckSurfacesForLink2Toolpaths(clamp);
        else
            geo.SetCheckSurfArray2(clamp);
        const auto tops = linkTops(geo);
        ASSERT_FALSE(tops.empty());
        for (double z : tops) EXPECT_GE(z, 8 + 2 - 1e-9) << forLinking;  // the clamp's top and the R gap
    }
}

// A safety movement between holes of unequal height runs along their
// incremental levels: straight from one to the other when direct (mode 1),
// across at the higher one when horizontal (mode 0), and across whatever the
// mode where a clamp stands above the slope.
TEST(DrillingCycle, ADirectSafetyMovementSlopesBetweenTheIncrementalLevels) {
    const auto link = [](int mode, bool clamp) {
        mwGeoLib geo = DrillJob({{10, 10}, {40, 10}});
        mwCurvArray lines;
        lines.AddCurve(Line({10, 10, 0}, {10, 10, -5}));
        lines.AddCurve(Line({40, 10, 6}, {40, 10, 1}));
        geo.SetHoleMakingLines(lines);
        auto& l = geo.GetMachParam().GetLinkParams();
        l.SetClearancePlaneIncrementalHeightFlg(true);
        l.SetClearancePlaneIncrementalHeight(8);
        l.SetIncrementalClearanceMode(mode);
        l.GetGapsAlongCut().GetLargeMoveHandling().SetAction(11);
        if (clamp) geo.SetCheckSurfArray2(KernelTests::BoxMeshes(P(20, 0, -10), P(30, 20, 13)));
        // The way up out of the first hole and across to the second.
        std::vector<Move> out;
        for (const Section& s : Sections(Calc(geo))) {
            if (s.type == mwTPLinkSection::LINK || s.type == mwTPLinkSection::RETRACT)
                out.insert(out.end(), s.moves.begin(), s.moves.end());
            if (s.type == mwTPLinkSection::LINK) break;
        }
        return out;
    };
    // Up from the first hole to its level (R 2 + 8), straight to the second's (6 + 2 + 8).
    const std::vector<Move> direct = link(1, false);
    ASSERT_FALSE(direct.empty());
    EXPECT_NEAR(direct.back().at.x(), 40, 1e-9);
    EXPECT_NEAR(direct.back().at.z(), 16, 1e-9);
    EXPECT_TRUE(direct.back().rapid);
    EXPECT_NEAR(direct[direct.size() - 2].at.x(), 10, 1e-9);
    EXPECT_NEAR(direct[direct.size() - 2].at.z(), 10, 1e-9);
    for (bool clamp : {false, true}) {
        const std::vector<Move> across = link(clamp ? 1 : 0, clamp);
        ASSERT_FALSE(across.empty());
        const double high = 16;  // the higher level, above the clamp and its R gap (15)
        for (const Move& m : across) {
            if (m.at.x() > 10 + 1e-9) {
                EXPECT_NEAR(m.at.z(), high, 1e-9) << clamp;
            }
        }
    }
}

// A movement between holes runs at the feed rate; a spline leaves the link
// level straight up and comes back down onto it over the next hole, never
// below it (nor below a clamp between), in more chords the finer the cut
// tolerance.
TEST(DrillingCycle, AMovementLinksAtTheFeedASplineRisesTangentWithinTheTolerance) {
    const auto links = [](int action, double tolerance, const mwMeshArray* clamp = nullptr) {
        mwGeoLib geo = DrillJob({{10, 10}, {40, 10}});
        geo.GetMachParam().SetCutTolerance(tolerance);
        if (clamp) geo.SetCheckSurfArray2(*clamp);
        geo.GetMachParam().GetLinkParams().GetGapsAlongCut().GetSmallMoveHandling().SetAction(action);
        geo.GetMachParam().GetLinkParams().GetGapsAlongCut().GetLargeMoveHandling().SetAction(action);
        std::vector<Move> out;
        for (const auto& s : Sections(Calc(geo)))
            if (s.type == mwTPLinkSection::LINK) out.insert(out.end(), s.moves.begin(), s.moves.end());
        return out;
    };
    for (auto [action, rapid] : {std::pair{0, false}, {1, false}, {5, true}, {12, false}}) {
        const std::vector<Move> moves = links(action, 0.01);
        ASSERT_FALSE(moves.empty()) << action;
        for (const Move& m : moves) {
            EXPECT_EQ(m.rapid, rapid) << action;
            if (!rapid) {
                EXPECT_DOUBLE_EQ(m.feed, 100) << action;
            }
        }
        EXPECT_NEAR((moves.back().at - P(40, 10, 2)).Length(), 0, 1e-9) << action;
    }

    const std::vector<Move> fine = links(12, 0.01), coarse = links(12, 0.1);
    EXPECT_GT(fine.size(), coarse.size());
    double top = 0;
    for (const Move& m : fine) {
        EXPECT_GE(m.at.z(), 2 - 1e-9);
        top = std::max(top, m.at.z());
    }
    EXPECT_NEAR(top, 2 + 0.75 * 30 / 4, 0.05);  // the middle of the cubic
    // Tangent to the way up: the first chord rises far more than it moves across.
    const P first = fine.front().at - P(10, 10, 2);
    EXPECT_GT(first.z(), 3 * std::hypot(first.x(), first.y()));

    const mwMeshArray clamp = KernelTests::BoxMeshes(P(20, 0, -10), P(30, 20, 8));
    for (const Move& m : links(12, 0.01, &clamp)) EXPECT_GE(m.at.z(), 8 + 2 - 1e-9);
}

// With the part (collision operation 0) or a fixture (operation 1) checked, a
// hole whose tool, standing on its axis above the hole's top, meets the body
// is left out and reported; a body level with the top, one farther than the
// tool's radius and its distance, or one not checked leaves every hole.
TEST(DrillingCycle, AHoleWhoseToolMeetsACheckedBodyAboveItsTopIsLeftOut) {
    struct Case {
        const char* what;
        int operation;
        bool inUse;
        double distance;
        P lo, hi;
        size_t holes;  // drilled of three
    };
    const Case cases[] = {
        {"part beside hole 2", 0, true, 0, {42, 5, -10}, {50, 15, 5}, 2},
        {"part not checked", 0, false, 0, {42, 5, -10}, {50, 15, 5}, 3},
        {"part level with the tops", 0, true, 0, {42, 5, -10}, {50, 15, 0}, 3},
        {"fixture beyond the radius", 1, true, 0, {44.5, 5, -10}, {50, 15, 5}, 3},
        {"fixture within the safe gap", 1, true, 2, {44.5, 5, -10}, {50, 15, 5}, 2},
    };
    for (const Case& c : cases) {
        mwGeoLib geo = DrillJob();
        mwCollCtrlOpParams& op = geo.GetMachParam().GetCollisionControlOperations()[c.operation];
        op.SetInUseFlg(c.inUse);
        op.SetCheckSurfDistance1(c.distance);
        const mwMeshArray body = KernelTests::BoxMeshes(c.lo, c.hi);
        if (c.operation == 0) geo.SetCheckSurfArray1(body);
        else geo.SetCheckSurfArray2(body);
        mwGeoLib::mwCollisionsReport report;
        const auto sections = Sections(geo.CalcToolPath(report, false));
        const auto working = Working(sections);
        EXPECT_EQ(working.size(), c.holes) << c.what;
        EXPECT_EQ(report.GetCollisions().size(), 3 - c.holes) << c.what;
        if (c.holes == 2) {  // the one left out is the second
            for (const Section* s : working) {
                EXPECT_GT(std::hypot(s->moves.front().at.x() - 40, s->moves.front().at.y() - 10), 1) << c.what;
            }
        }
    }
    // Every hole blocked: refused, saying what to do.
    mwGeoLib geo = DrillJob();
    geo.GetMachParam().GetCollisionControlOperations()[0].SetInUseFlg(true);
    geo.SetCheckSurfArray1(KernelTests::BoxMeshes(P(0, 0, -10), P(50, 50, 5)));
    try {
        Calc(geo);
        ADD_FAILURE() << "every hole blocked, and calculated";
    } catch (const misc::mwException& e) {
        EXPECT_NE(std::string(e.what()).find("turn the gouge, collision and fixture checks off"), std::string::npos)
            << e.what();
    }
}

TEST(DrillingCycle, RefusesWhatItCannotDrill) {
    const auto refused = [](const std::function<void(mwGeoLib&)>& spoil) {
        mwGeoLib geo = DrillJob();
        spoil(geo);
        try {
            Calc(geo);
        } catch (const misc::mwException&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused([](mwGeoLib& g) { Drilling(g).SetPattern(1); }));
    EXPECT_TRUE(refused([](mwGeoLib& g) {
        Drilling(g).SetBreakthroughFlg(true);
        Drilling(g).SetBreakthroughDistance(-1);
    }));
    EXPECT_TRUE(refused([](mwGeoLib& g) {
        Drilling(g).SetUseCustomDepthForLinesFlg(true);
        Drilling(g).SetDepth(0);
    }));
    EXPECT_TRUE(refused([](mwGeoLib& g) { g.SetHoleMakingLines(mwCurvArray()); }));
    EXPECT_FALSE(refused([](mwGeoLib&) {}));
}

// ---- pecking, reaming and tapping --------------------------------------

// One hole 25 mm deep, R 2 mm above it.
mwGeoLib DeepJob(int mainStrategy) {
    mwGeoLib geo = DrillJob({{10, 10}});
    mwCurvArray lines;
    lines.AddCurve(Line({10, 10, 0}, {10, 10, -25}));
    geo.SetHoleMakingLines(lines);
    auto& holes = geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams();
    holes.SetMainStrategy(mainStrategy);
    for (mwHoleMakingSharedParams* shared : std::initializer_list<mwHoleMakingSharedParams*>{
             &holes.GetReamingParams(), &holes.GetThreadTappingParams()}) {
        shared->SetPattern(2);
        shared->SetStartEndPointDistance(2);
    }
    return geo;
}

// How far each feed move goes below the deepest point reached before it.
std::vector<double> NewDepths(const std::vector<Move>& moves, double from) {
    std::vector<double> out;
    double deepest = from;
    for (const Move& m : moves) {
        if (!m.rapid && m.at.z() < deepest - 1e-12) {
            out.push_back(deepest - m.at.z());
            deepest = m.at.z();
        }
    }
    return out;
}

TEST(PeckDrilling, ChipBreakingBacksOffAndFeedsOnInPecksOfThePeckDepth) {
    mwGeoLib geo = DeepJob(0);
    Drilling(geo).SetPeckDrillFlg(true);
    Drilling(geo).SetPeckDepth(10);
    Drilling(geo).SetMinRetractDistance(1);
    const auto sections = Sections(Calc(geo));
    const auto working = Working(sections);
    ASSERT_EQ(working.size(), 1u);
    const auto& moves = working[0]->moves;
    const std::vector<double> pecks = NewDepths(moves, 0);  // from the hole's top
    ASSERT_EQ(pecks.size(), 3u);
    EXPECT_NEAR(pecks[0], 10, 1e-9);
    EXPECT_NEAR(pecks[1], 10, 1e-9);
    EXPECT_NEAR(pecks[2], 5, 1e-9);  // the last one shorter
    // Each back-off lifts 1 mm from the depth reached, never out of the hole.
    int backOffs = 0;
    for (size_t i = 1; i < moves.size(); ++i) {
        const double lift = moves[i].at.z() - moves[i - 1].at.z();
        if (lift > 0 && i + 1 < moves.size()) {
            EXPECT_NEAR(lift, 1, 1e-9);
            EXPECT_TRUE(moves[i].rapid);
            ++backOffs;
        }
    }
    EXPECT_EQ(backOffs, 2);
    EXPECT_NEAR(moves.back().at.z(), 2, 1e-12);
    for (const Move& m : moves) EXPECT_NEAR(m.at.x(), 10, 1e-12);
}

TEST(PeckDrilling, FullRetractLeavesToRAndComesBackAboveTheDepthReached) {
    for (const bool rapidApproach : {false, true}) {
        SCOPED_TRACE(rapidApproach ? "rapid approach" : "approach at the feed");
        mwGeoLib geo = DeepJob(0);
        Drilling(geo).SetPeckDrillFlg(true);
        Drilling(geo).SetFullRetractFlg(true);
        Drilling(geo).SetPeckDepth(10);
        Drilling(geo).SetMinRetractDistance(1);
        auto& feeds = Drilling(geo).GetFeedsParams();
        feeds.SetApproachFlg(true);
        feeds.SetApproachMode(rapidApproach ? mwHoleMakingFeedsParams::APPROACH_RAPID
                                            : mwHoleMakingFeedsParams::APPROACH_FEED);
        feeds.SetApproachFeedRate(300);
        const auto moves = Working(Sections(Calc(geo)))[0]->moves;
        // down -10, out to R, back to -9, down -20, out, back to -19, down -25, out.
        const double z[] = {-10, 2, -9, -20, 2, -19, -25, 2};
        ASSERT_EQ(moves.size(), std::size(z));
        for (size_t i = 0; i < moves.size(); ++i) EXPECT_NEAR(moves[i].at.z(), z[i], 1e-9) << i;
        EXPECT_TRUE(moves[1].rapid);
        EXPECT_EQ(moves[2].rapid, rapidApproach);
        if (!rapidApproach) {
            EXPECT_DOUBLE_EQ(moves[2].feed, 300);
        }
        EXPECT_DOUBLE_EQ(moves[3].feed, 100);
        for (double peck : NewDepths(moves, 0)) EXPECT_LE(peck, 10 + 1e-9);
    }
}

TEST(PeckDrilling, APeckDepthNotAboveZeroIsRefused) {
    for (const double depth : {0.0, -1.0}) {
        mwGeoLib geo = DeepJob(0);
        Drilling(geo).SetPeckDrillFlg(true);
        Drilling(geo).SetPeckDepth(depth);
        try {
            Calc(geo);
            ADD_FAILURE() << "peck depth " << depth << " accepted";
        } catch (const misc::mwException& e) {
            EXPECT_NE(std::string(e.what()).find("peck depth"), std::string::npos) << e.what();
        }
    }
}

TEST(Reaming, TheInOutRunsTheRepeatNumberOfTimes) {
    const auto holes = [](mwGeoLib& g) -> mwHoleMakingReamingParams& {
        return g.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetReamingParams();
    };
    for (const auto& [flag, number, descents] : {std::tuple{false, 5, 1}, std::tuple{true, 3, 3}, std::tuple{true, 1, 1}}) {
        mwGeoLib geo = DeepJob(2);
        holes(geo).SetRepeatFlg(flag);
        holes(geo).SetRepeatNumber(number);
        const auto sections = Sections(Calc(geo));
        const auto working = Working(sections);
        ASSERT_EQ(working.size(), 1u);
        int bottoms = 0;
        for (const Move& m : working[0]->moves) bottoms += std::abs(m.at.z() + 25) < 1e-9;
        EXPECT_EQ(bottoms, descents) << number;
        EXPECT_NEAR(working[0]->moves.back().at.z(), 2, 1e-12);
    }
    mwGeoLib geo = DeepJob(2);
    holes(geo).SetRepeatFlg(true);
    holes(geo).SetRepeatNumber(0);
    EXPECT_THROW(Calc(geo), misc::mwException);
}

TEST(Tapping, InAndOutAtPitchTimesSpindleSpeedNeverRapid) {
    mwGeoLib geo = DeepJob(1);
    geo.GetMachParam().SetSpindleSpeed(400);
    geo.SetToolInfo(misc::mwAutoPointer<mwTool>(new mwThreadTapTool(10, {}, 20, 60, {}, 0, 1.5, 0, 1, 1)));
    const auto sections = Sections(Calc(geo));
    const auto working = Working(sections);
    ASSERT_EQ(working.size(), 1u);
    const auto& moves = working[0]->moves;
    ASSERT_EQ(moves.size(), 2u);  // one descent, one way out
    EXPECT_NEAR(moves[0].at.z(), -25, 1e-12);
    EXPECT_NEAR(moves[1].at.z(), 2, 1e-12);
    for (const Move& m : moves) {
        EXPECT_FALSE(m.rapid);
        EXPECT_DOUBLE_EQ(m.feed, 600);
    }

    // Without a pitch or a spindle speed the tap cannot be fed.
    mwGeoLib noPitch = DeepJob(1);
    noPitch.GetMachParam().SetSpindleSpeed(400);
    EXPECT_THROW(Calc(noPitch), misc::mwException);
    mwGeoLib noSpeed = DeepJob(1);
    noSpeed.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetThreadTappingParams().SetPitch(1.25);
    EXPECT_THROW(Calc(noSpeed), misc::mwException);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

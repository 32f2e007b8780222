// The hole-making calculation's drilling cycle: per hole line a hole section
// from R down to its depth and breakthrough and back up, in the lines' order;
// the links between holes by the gap's move handling, raised over the check
// meshes; and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwGeoLib.h"

namespace {
using P = cadcam::mwTPoint3d<double>;
using namespace cadcam;

mwCurve Line(P a, P b) { return mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create(a, b)); }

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

mwToolPath Calc(mwGeoLib& geo) {
    mwGeoLib::mwCollisionsReport report;
    return geo.CalcToolPath(report, false);
}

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
        if (s.type != -1)
            for (const Move& m : s.moves) EXPECT_GE(m.at.z(), 2 - 1e-12);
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
    const auto working = Working(Sections(Calc(geo)));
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

    // A clamp 8 mm high between the holes lifts the link over it.
    mwGeoLib geo = DrillJob({{10, 10}, {40, 10}});
    mwTMesh<double> m(1);
    const P lo(20, 0, -10), hi(30, 20, 8);
    P c[8];
    for (int i = 0; i < 8; ++i) c[i] = P(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    const int f[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : f) {
        m.AddTriangle(c[q[0]], c[q[1]], c[q[2]]);
        m.AddTriangle(c[q[0]], c[q[2]], c[q[3]]);
    }
    mwMeshArray clamp;
    clamp.AddMesh(m);
    geo.SetCheckSurfArray2(clamp);
    const auto tops = linkTops(geo);
    ASSERT_FALSE(tops.empty());
    for (double z : tops) EXPECT_GE(z, 8 + 2 - 1e-9);  // the clamp's top and the R gap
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

}  // namespace

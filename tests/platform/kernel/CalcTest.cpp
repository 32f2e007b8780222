// CalcToolPath: calculator choice by method and pattern, and the geometric
// properties of the method-4 calculator (links and drive-curve following).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "KernelFixtures.h"
#include "kavri/kernel/mwGeoLib.h"

namespace KAVRI_UNIT_ID {

namespace {
using P = cadcam::mwTPoint3d<double>;
using namespace cadcam;

struct Move {
    P p;
    bool rapid;
    double feed;
    int section;  // section type, -1 for working sections
    bool helix;
};

// All moves in order with the type of their section.
std::vector<Move> Flatten(const mwToolPath& path, std::vector<int>* sections = nullptr) {
    std::vector<Move> out;
    for (const auto& s : path.GetAllSections()) {
        int type = -1;
        if (auto* l = dynamic_cast<const mwTPLinkSection*>(s.get())) type = l->GetSectionType();
        if (sections) sections->push_back(type);
        for (const auto& f : s->GetFits()) {
            bool helix = dynamic_cast<const mwTPSectionHelixFit*>(f.get()) != nullptr;
            for (const auto& m : f->GetMoves()) out.push_back({m->GetPosition(), m->IsRapidMove(), m->GetFeedRate(), type, helix});
        }
    }
    return out;
}

mwGeoLib LinkSetup(P from, P to, double height, int linkTypes) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(4);
    auto& e = mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams();
    e.SetPattern(4);
    auto& lp = e.GetLink2ToolpathsParams();
    lp.SetLinkMode(1);
    lp.SetLinkTypes(linkTypes);
    lp.SetLinkDimensions(1);
    lp.SetHeight(height);
    lp.SetFirstToolpathEndPosition(from);
    lp.SetSecondToolpathStartPosition(to);
    mp.SetFeedRate(800);
    mp.SetPlungeFeedRate(300);
    mp.SetRapidFeedrate(12000);
    geo.SetToolInfo(misc::mwAutoPointer<mwTool>(new mwEndMill(10, {}, 20, 60, {}, 1)));
    return geo;
}

mwToolPath Calc(mwGeoLib& geo) {
    mwGeoLib::mwCollisionsReport report(0);
    return geo.CalcToolPath(report, false);
}

TEST(KernelCalc, UnavailableMethodsAreRefusedClearly) {
    for (int method : {0, 2, 99}) {
        mwGeoLib geo(1);
        geo.GetMachParam().GetTpCalcMethodsParams().SetMethod(method);
        try {
            Calc(geo);
            FAIL() << "method " << method;
        } catch (const misc::mwException& e) {
            EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::MethodNotAvailable);
            EXPECT_EQ(e.GetErrorMessage(), L"calculation method " + std::to_wstring(method) + L" is not available");
        }
    }
    mwGeoLib geo(1);
    geo.GetMachParam().GetTpCalcMethodsParams().SetMethod(4);
    geo.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().SetPattern(7);
    try {
        Calc(geo);
        FAIL();
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorMessage(), L"calculation method 4 with pattern 7 is not available");
    }
}

TEST(KernelCalc, LinkGoesUpAcrossAndDownAtTheLinkHeight) {
    P from(0, 0, 0), to(50, 10, -5);
    mwGeoLib geo = LinkSetup(from, to, 20, 0);
    std::vector<int> sections;
    auto moves = Flatten(Calc(geo), &sections);
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(sections, (std::vector<int>{mwTPLinkSection::RETRACT, mwTPLinkSection::RAPID_LINK, mwTPLinkSection::APPROACH}));
    EXPECT_EQ(moves.front().p, from);
    EXPECT_EQ(moves.back().p, to);
    // Straight up from the first end, across at the link height, straight down to the second start.
    for (size_t i = 1; i + 1 < moves.size(); ++i) EXPECT_NEAR(moves[i].p.z(), 20, 1e-9);
    EXPECT_NEAR(moves[1].p.x(), from.x(), 1e-12);
    EXPECT_NEAR(moves[moves.size() - 2].p.x(), to.x(), 1e-12);
    for (const auto& m : moves)
        if (m.section == mwTPLinkSection::RAPID_LINK) {
            EXPECT_TRUE(m.rapid);
        }
    EXPECT_FALSE(moves.back().rapid);
    EXPECT_EQ(moves.back().feed, 300);
}

TEST(KernelCalc, LinkHeightBelowTheEndsStillLinksAboveThem) {
    mwGeoLib geo = LinkSetup({0, 0, 5}, {10, 0, 8}, 0, 0);
    auto moves = Flatten(Calc(geo));
    double lowest = 1e9;
    for (size_t i = 1; i + 1 < moves.size(); ++i) lowest = std::min(lowest, moves[i].p.z());
    EXPECT_GE(lowest, 8 - 1e-9);
}

TEST(KernelCalc, DirectLinkWhenNothingIsInTheWay) {
    P from(0, 0, 0), to(50, 0, 0);
    mwGeoLib geo = LinkSetup(from, to, 20, 3);
    // A block beside the line, farther than the tool radius (5 mm).
    geo.SetCheckSurfacesForLink2Toolpaths(KernelTests::BoxMeshes({20, 6, -10}, {30, 16, 15}));
    std::vector<int> sections;
    auto moves = Flatten(Calc(geo), &sections);
    EXPECT_EQ(sections, std::vector<int>{mwTPLinkSection::LINK});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].p, from);
    EXPECT_EQ(moves[1].p, to);
    EXPECT_FALSE(moves[1].rapid);
}

TEST(KernelCalc, LinkAvoidsWhatIsInTheWayWithTheToolRadius) {
    P from(0, 0, 0), to(50, 0, 0);
    mwGeoLib geo = LinkSetup(from, to, 20, 3);
    // The block is 4 mm beside the line: closer than the tool radius.
    geo.SetCheckSurfacesForLink2Toolpaths(KernelTests::BoxMeshes({20, 4, -10}, {30, 14, 15}));
    auto moves = Flatten(Calc(geo));
    ASSERT_GT(moves.size(), 2u);
    for (size_t i = 1; i + 1 < moves.size(); ++i) EXPECT_GE(moves[i].p.z(), 20 - 1e-9);
}

TEST(KernelCalc, LinkRisesAboveObstaclesHigherThanTheLinkHeight) {
    P from(0, 0, 0), to(50, 0, 0);
    mwGeoLib geo = LinkSetup(from, to, 20, 0);
    geo.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams()
        .SetClearanceDistance(2);
    geo.SetCheckSurfacesForLink2Toolpaths(KernelTests::BoxMeshes({20, -5, -10}, {30, 5, 35}));
    auto moves = Flatten(Calc(geo));
    for (size_t i = 1; i + 1 < moves.size(); ++i) EXPECT_GE(moves[i].p.z(), 37 - 1e-9);
}

TEST(KernelCalc, LinkRefusesPointsThatAreNotFinite) {
    mwGeoLib geo = LinkSetup({0, 0, std::nan("")}, {1, 1, 1}, 20, 0);
    EXPECT_THROW(Calc(geo), misc::mwException);
}


using KernelTests::Line;
mwCurve Arc(P s, P e, P c, int dir = 1) {
    return mwGeos2Nurbs::Convert(geoDef::mwTArcCircleFactory<double>::Create(s, e, c, {0, 0, 1}, (s - c).Length(), dir));
}

// Distance from p to the profile: a 40 x 20 rectangle with a half-circle end, at z.
double DistToProfile(const P& p, double z) {
    auto seg = [&](P a, P b) {
        P ab = b - a;
        double t = std::clamp((p - a).Dot(ab) / ab.Length2(), 0.0, 1.0);
        return (p - (a + ab * t)).Length();
    };
    double d = std::min({seg({0, 0, z}, {40, 0, z}), seg({40, 20, z}, {0, 20, z}), seg({0, 20, z}, {0, 0, z})});
    // Arc about (40, 10) of radius 10 on the x >= 40 side.
    P c(40, 10, z);
    P r = p - c;
    double rd = std::hypot(r.x(), r.y());
    double arcD = r.x() >= -1e-9 ? std::hypot(rd - 10, r.z()) : 1e9;
    return std::min(d, arcD);
}

mwCurve Profile() {
    mwCurve c = Line({0, 0, 0}, {40, 0, 0}) + Arc({40, 0, 0}, {40, 20, 0}, {40, 10, 0}) + Line({40, 20, 0}, {0, 20, 0}) +
                Line({0, 20, 0}, {0, 0, 0});
    return c;
}

TEST(KernelCalc, FollowStaysOnTheDriveCurveAtDepth) {
    mwCurvArray curves;
    curves.AddCurve(Profile());
    mwGeoLib geo = KernelTests::FollowCurves(curves, 3);
    std::vector<int> sections;
    auto path = Calc(geo);
    auto moves = Flatten(path, &sections);
    EXPECT_EQ(sections, (std::vector<int>{mwTPLinkSection::APPROACH, -1, mwTPLinkSection::RETRACT}));
    int working = 0, arcs = 0;
    for (const auto& m : moves) {
        if (m.section != -1) continue;
        ++working;
        arcs += m.helix;
        EXPECT_NEAR(DistToProfile(m.p, -3), 0, 1e-6) << m.p.x() << " " << m.p.y() << " " << m.p.z();
        EXPECT_FALSE(m.rapid);
        EXPECT_EQ(m.feed, 1000);
    }
    EXPECT_GT(working, 3);
    EXPECT_GT(arcs, 0);
    // The half circle is one helix fit of height 0, radius 10 and sweep pi.
    int helixFits = 0;
    for (const auto& s : path.GetAllSections())
        for (const auto& f : s->GetFits())
            if (auto* h = dynamic_cast<const mwTPSectionHelixFit*>(f.get())) {
                ++helixFits;
                EXPECT_NEAR(h->GetHelix()->GetRadius(), 10, 1e-9);
                EXPECT_NEAR(h->GetHelix()->GetArcSweep(), std::numbers::pi, 1e-9);
                EXPECT_NEAR(h->GetHelix()->GetHelixHeight(), 0, 1e-9);
                mwHelixFitInfoGetter info(*h);
                EXPECT_NEAR((info.GetCenterPoint() - P(40, 10, -3)).Length(), 0, 1e-9);
                EXPECT_NEAR((info.GetEndPoint() - P(40, 20, -3)).Length(), 0, 1e-9);
                EXPECT_NEAR(info.GetCenterPointOrientation().z(), 1, 1e-12);  // counter-clockwise from above
            }
    EXPECT_EQ(helixFits, 1);
}

TEST(KernelCalc, FollowApproachesFromAboveAndRetractsUp) {
    mwCurvArray curves;
    curves.AddCurve(Profile());
    mwGeoLib geo = KernelTests::FollowCurves(curves, 3);
    auto moves = Flatten(Calc(geo));
    // Starts above the start at the clearance plane.
    EXPECT_NEAR(moves.front().p.z(), 30, 1e-9);
    EXPECT_NEAR(moves.front().p.x(), 0, 1e-9);
    for (const auto& m : moves) {
        if (m.rapid) {
            EXPECT_GE(m.p.z(), -3 + 1 - 1e-9) << "rapid moves stay above the feed planes";
        }
        if (m.section == mwTPLinkSection::APPROACH && !m.rapid) {
            EXPECT_EQ(m.feed, 250);
        }
        if (m.section == mwTPLinkSection::RETRACT && !m.rapid) {
            EXPECT_EQ(m.feed, 2000);
        }
    }
    // The approach is vertical, the last move is back at the clearance plane.
    for (const auto& m : moves)
        if (m.section == mwTPLinkSection::APPROACH) {
            EXPECT_NEAR(m.p.x(), 0, 1e-9);
            EXPECT_NEAR(m.p.y(), 0, 1e-9);
        }
    EXPECT_NEAR(moves.back().p.z(), 30, 1e-9);
}

TEST(KernelCalc, FollowLinksSeparateCurvesAtTheClearanceHeight) {
    mwCurvArray curves;
    curves.AddCurve(Line({0, 0, 0}, {10, 0, 0}));
    curves.AddCurve(Line({20, 0, 0}, {30, 5, 0}));
    curves.AddCurve(Line({30, 5, 0}, {30, 15, 0}));  // joins the previous one
    mwGeoLib geo = KernelTests::FollowCurves(curves, 1);
    std::vector<int> sections;
    auto moves = Flatten(Calc(geo), &sections);
    EXPECT_EQ(sections, (std::vector<int>{mwTPLinkSection::APPROACH, -1, mwTPLinkSection::RETRACT,
                                          mwTPLinkSection::RAPID_LINK, mwTPLinkSection::APPROACH, -1,
                                          mwTPLinkSection::RETRACT}));
    for (const auto& m : moves)
        if (m.section == mwTPLinkSection::RAPID_LINK) {
            EXPECT_TRUE(m.rapid);
            EXPECT_GE(m.p.z(), 30 - 1e-9);
        }
}

TEST(KernelCalc, FollowRaisesTheSafeHeightAboveHighCurves) {
    mwCurvArray curves;
    curves.AddCurve(Line({0, 0, 50}, {10, 0, 50}));
    mwGeoLib geo = KernelTests::FollowCurves(curves, 0);
    auto moves = Flatten(Calc(geo));
    EXPECT_GE(moves.front().p.z(), 52 - 1e-9);
}

TEST(KernelCalc, FollowRefusesBadInput) {
    mwCurvArray none;
    mwGeoLib empty = KernelTests::FollowCurves(none, 0);
    EXPECT_THROW(Calc(empty), misc::mwException);
    mwCurvArray curves;
    curves.AddCurve(Line({0, 0, 0}, {10, 0, 0}));
    mwGeoLib noFeed = KernelTests::FollowCurves(curves, 0);
    noFeed.GetMachParam().SetFeedRate(0);
    EXPECT_THROW(Calc(noFeed), misc::mwException);
}

TEST(KernelCalc, ProgressAndStop) {
    struct Handler : mwUpdateHandler {
        int reports = 0;
        int last = -1;
        bool stop = false;
        void ReportProgress(const mwProgressInfo&, int p) override { ++reports; last = p; }
        bool IsAborted() override { return stop; }
    } h;
    mwCurvArray curves;
    curves.AddCurve(Profile());
    mwGeoLib geo = KernelTests::FollowCurves(curves, 1);
    geo.SetUpdateHandler(&h);
    Calc(geo);
    EXPECT_GT(h.reports, 1);
    EXPECT_EQ(h.last, 100);
    h.stop = true;
    try {
        Calc(geo);
        FAIL();
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::Aborted);
    }
}

// The collision check of a long straight link asks whether to stop while it
// samples, not only once it is done; a move too long to sample is refused.
TEST(KernelCalc, LongLinkCheckAsksWhetherToStop) {
    struct Handler : mwUpdateHandler {
        int lastPercent = -1;
        int asksAfterTen = 0;  // the first comes with the 10 % report itself
        void ReportProgress(const mwProgressInfo&, int p) override { lastPercent = p; }
        bool IsAborted() override {
            // Between the link's 10 % and 50 % reports only the check runs.
            if (lastPercent == 10) ++asksAfterTen;
            return asksAfterTen > 1;
        }
    } h;
    mwGeoLib geo = LinkSetup({0, 0, 0}, {200000, 0, 0}, 20, 3);
    geo.SetCheckSurfacesForLink2Toolpaths(KernelTests::BoxMeshes({20, 6, -10}, {30, 16, 15}));
    geo.SetUpdateHandler(&h);
    try {
        Calc(geo);
        FAIL() << "the link was not stopped";
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::Aborted);
    }
    EXPECT_EQ(h.lastPercent, 10);
    EXPECT_EQ(h.asksAfterTen, 2);

    mwGeoLib endless = LinkSetup({0, 0, 0}, {1e18, 0, 0}, 20, 3);
    endless.SetCheckSurfacesForLink2Toolpaths(KernelTests::BoxMeshes({20, 6, -10}, {30, 16, 15}));
    try {
        Calc(endless);
        FAIL() << "the endless link was accepted";
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::InvalidInput);
        EXPECT_NE(std::string(e.what()).find("too long to check"), std::string::npos) << e.what();
    }
}

TEST(KernelCalc, DeserializedObjectCalculatesAsTheOriginal) {
    mwCurvArray curves;
    curves.AddCurve(Profile());
    mwGeoLib geo = KernelTests::FollowCurves(curves, 2);
    misc::mwMemoryIOStream s;
    geo.Serialize(s, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(s);
    misc::mwMemoryIOStream in(s.GetBuffer(), s.GetDataLength());
    mwGeoLib back(1);
    back.Deserialize(in, false);
    auto a = Flatten(Calc(geo)), b = Flatten(Calc(back));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].p, b[i].p);
}

}  // namespace

namespace {

// The worker's walk in miniature: the records a computed path gives.
struct Records : mwTPSVisitor, mwTPSFitVisitor, mwCNCMoveVisitor {
    std::vector<std::string> out;
    bool skip = true;
    void Section(const mwTPSection& s, int kind) {
        out.push_back("begin " + std::to_string(kind));
        for (const auto& f : s.GetFits()) f->AcceptVisitor(static_cast<mwTPSFitVisitor&>(*this));
        out.push_back("end");
    }
    void Visit(const mwTPLinkSection& s) override {
        static const int map[] = {0, 2, 4, 4, 3, 1};
        int t = s.GetSectionType();
        Section(s, t >= 0 && t <= 5 ? map[t] : 6);
    }
    void Visit(const mwTPContourSection& s) override { Section(s, 5); }
    void Visit(const mwTPSection&) override { out.push_back("abstract"); }
    void Visit(const mwTPSectionHelixFit& f) override {
        skip = false;
        mwHelixFitInfoGetter info(f);
        out.push_back(std::abs(f.GetHelix()->GetHelixHeight()) < 1e-5 ? "arc" : "helix");
    }
    void Visit(const mwTPSectionMovesFit& f) override {
        for (const auto& m : f.GetMoves()) m->AcceptVisitor(static_cast<mwCNCMoveVisitor&>(*this));
    }
    void Visit(const mwTPSectionFit&) override { out.push_back("abstract fit"); }
    void Visit(const mw3axMove&) override {
        if (skip) {
            skip = false;
            return;
        }
        out.push_back("line");
    }
};

TEST(KernelCalc, PathsWalkAsTheWorkerExpects) {
    mwCurvArray curves;
    curves.AddCurve(Profile());
    mwGeoLib geo = KernelTests::FollowCurves(curves, 1);
    auto path = Calc(geo);
    ASSERT_NE(path.GetFirstMove(), nullptr);
    EXPECT_NEAR(path.GetFirstMove()->GetPosition().z(), 30, 1e-9);
    Records r;
    path.AcceptVisitor(r);
    // approach (code 0): the first move became the start move, then rapid and plunge lines
    std::vector<std::string> expected{"begin 0", "line", "line", "end",
                                      "begin 5", "line", "arc", "line", "line", "end",
                                      "begin 1", "line", "line", "end"};
    EXPECT_EQ(r.out, expected);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

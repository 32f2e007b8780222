// The face pattern of the wireframe-based method on a small rectangle: the
// passes face every point of it in layers, start at the named corner, follow
// the angle (or the long side), and a layer count or depth step of 0 is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Fixtures2D.h"
#include "KernelFixtures.h"
#include "PathChecker2D.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Testing;

// A 40 x 20 mm outline at height 0, a 6 mm tool, passes 3 mm apart, two
// layers 1 mm apart, zig-zag at the kernel angle −90 (along X).
mwGeoLib Face(double widthX = 40, double heightY = 20) {
    Calc2D::Inputs in;
    in.pattern = 4;
    in.stepover = 3;
    mwGeoLib geo = Calc2D::Make(in, {Calc2D::Polygon({{0, 0}, {widthX, 0}, {widthX, heightY}, {0, heightY}}, 0)});
    auto& mp = geo.GetMachParam();
    mp.GetMultiCutsRoughParams().SetMultiCutsFlg(true);
    mp.GetMultiCutsRoughParams().SetNumberOfRoughCuts(2);
    mp.GetMultiCutsRoughParams().SetRoughPassSpacing(1);
    mp.SetCurMachType(1);
    auto& wf = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.SetMachiningAngle(-90);
    wf.SetStartCornerMode(1);
    return geo;
}

mwWireframeBasedTpCalcParams& Wireframe(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
}

// The end points of the working cuts of the lowest layer (one per pass).
std::vector<P3> BottomCuts(const StageList& list) {
    std::vector<P3> points;
    bool working = false;
    for (const auto& s : list.stages) {
        if (s.kind == "SectionBegin") working = s.section == 4;
        if (s.kind == "SectionEnd") working = false;
        if (working && s.kind == "Line3D" && std::abs(s.point.z) < 1e-6) points.push_back(s.point);
    }
    return points;
}

TwoAxisCheckOptions Outline(double widthX = 40, double heightY = 20) {
    TwoAxisCheckOptions o;
    o.area.polygons = {{{0, 0}, {widthX, 0}, {widthX, heightY}, {0, heightY}}};
    o.toolRadius = 3;
    o.top = 2;
    o.bottom = 0;
    o.maxStepDown = 1;
    o.clearanceHeight = 10;
    return o;
}

TEST(FacePasses, FaceTheOutlineInLayersFromTheStartCorner) {
    mwGeoLib geo = Face();
    const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
    const auto faults = CheckFacedArea(list, Outline());
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults);
    // Start corner 1 is the high X, low Y side: the first pass runs towards −X
    // near the low Y edge, 0.6 D beyond the outline.
    const auto cuts = BottomCuts(list);
    ASSERT_FALSE(cuts.empty());
    EXPECT_LT(cuts.front().x, 0);
    EXPECT_NEAR(cuts.front().y, -3.6, 0.01);
}

// A custom direction joined along the tool axis tilts the clearance plane:
// every rapid up there lies on it, higher over low X (normal (0.2, 0, 1)
// through (0, 0, 30)); nowhere below the height the flat plane keeps over the cut.
TEST(FacePasses, RapidsAboveTheCutRunOnATiltedClearancePlane) {
    mwGeoLib geo = Face();
    auto& link = geo.GetMachParam().GetLinkParams();
    link.SetClearanceAxis(2);
    link.SetConnectToClearanceAlongToolAxisFlag(true);
    mwAxisDefinition plane(1);
    plane.SetBasePointAndDirection({0, 0, 30}, {0.2, 0, 1});
    link.SetPlaneCustomDirectionDef(plane);
    const cadcam::mwToolPath path = Calc2D::Calc(geo);
    int up = 0;
    double low = 1e9, high = -1e9;
    for (const auto& m : path.GetAllMoves()) {
        const auto& at = m->GetPosition();
        if (!m->IsRapidMove() || at.z() < 15) continue;
        ++up;
        EXPECT_NEAR(at.z(), 30 - 0.2 * at.x(), 1e-9) << at.x();
        low = std::min(low, at.z()), high = std::max(high, at.z());
    }
    EXPECT_GT(up, 2);
    EXPECT_GT(high - low, 1);

    // Tilted down below the cut's top, the plane gives way to the flat floor above it.
    plane.SetBasePointAndDirection({0, 0, -30}, {0.2, 0, 1});
    link.SetPlaneCustomDirectionDef(plane);
    for (const auto& m : Calc2D::Calc(geo).GetAllMoves()) {
        if (m->IsRapidMove()) {
            EXPECT_GE(m->GetPosition().z(), 0 + 1 - 1e-9);
        }
    }
}

TEST(FacePasses, APassLeadsInAndOutAtItsLeadFeedsUpToWhereTheToolTouchesTheArea) {
    mwGeoLib geo = Face();
    geo.GetMachParam().GetLinkParams().GetLeadInDefaultParams().SetFeedRatePercent(50);
    geo.GetMachParam().GetLinkParams().GetLeadOutDefaultParams().SetFeedRatePercent(150);
    // Along each working move: its feed and the X it ends at, on the pass
    // through the middle of the outline (y 10 ± half a stepover).
    std::vector<std::pair<double, double>> middle;
    P3 at{};
    const cadcam::mwToolPath path = Calc2D::Calc(geo);
    for (const auto& sec : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
        for (const auto& m : sec->GetAllMoves()) {
            const auto p = m->GetPosition();
            if (working && !m->IsRapidMove() && std::abs(p.z()) < 1e-6 && std::abs(p.y() - 10) < 1.5 &&
                std::abs(at.y - p.y()) < 1e-9)
                middle.push_back({m->GetFeedRate(), p.x()});
            at = {p.x(), p.y(), p.z()};
        }
    }
    // In from 0.6 D beyond the outline to the tool's touch, across, and out.
    ASSERT_EQ(middle.size(), 3u);
    const bool towardsMinusX = middle[0].second > middle[2].second;
    EXPECT_DOUBLE_EQ(middle[0].first, 500);
    EXPECT_NEAR(middle[0].second, towardsMinusX ? 43 : -3, 1e-3);
    EXPECT_DOUBLE_EQ(middle[1].first, 1000);
    EXPECT_NEAR(middle[1].second, towardsMinusX ? -3 : 43, 1e-3);
    EXPECT_DOUBLE_EQ(middle[2].first, 1500);
}

// The first entry leads in and the last exit leads out by the default arc;
// the passes of a layer link with leads only while the link along the cut
// takes them; every lead stays off the area.
TEST(FacePasses, TheFirstLastAndLinkedPassesTakeTheLeadsTheirPlacesGive) {
    for (const bool alongTheCut : {false, true}) {
        SCOPED_TRACE(alongTheCut ? "leads along the cut" : "first and last only");
        mwGeoLib geo = Face();
        auto& links = geo.GetMachParam().GetLinkParams();
        links.GetLeadInDefaultParams().SetType(4);
        links.GetLeadOutDefaultParams().SetType(4);
        links.GetFirstEntry().GetLeadInController().SetUseFlg(true);
        links.GetLastExit().GetLeadOutController().SetUseFlg(true);
        for (mwMoveHandling* h : {&links.GetGapsAlongCut().GetSmallMoveHandling(),
                                  &links.GetGapsAlongCut().GetLargeMoveHandling()}) {
            h->GetLeadInController().SetUseFlg(alongTheCut);
            h->GetLeadOutController().SetUseFlg(alongTheCut);
        }
        const cadcam::mwToolPath path = Calc2D::Calc(geo);
        int leadIns = 0, leadOuts = 0;
        for (const auto& sec : path.GetAllSections())
            if (const auto* link = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get())) {
                leadIns += link->GetSectionType() == cadcam::mwTPLinkSection::LEAD_IN;
                leadOuts += link->GetSectionType() == cadcam::mwTPLinkSection::LEAD_OUT;
            }
        const StageList list = Calc2D::Stages(path);
        std::vector<double> ys;  // one pass per distinct Y of the bottom layer
        for (const P3& p : BottomCuts(list))
            if (std::none_of(ys.begin(), ys.end(), [&](double y) { return std::abs(y - p.y) < 1e-6; })) ys.push_back(p.y);
        const int passes = static_cast<int>(ys.size());
        ASSERT_GT(passes, 1);
        EXPECT_EQ(leadIns, alongTheCut ? 2 * passes - 1 : 1) << "a link to the next layer takes none";
        EXPECT_EQ(leadOuts, leadIns);
        const auto faults = CheckFacedArea(list, Outline());
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults);
    }
}

// A link to the next pass of a layer takes the action of the small move
// along the cut, to the next layer that of the small move between passes:
// up by the rapid gap (5), up to the clearance plane (2), or else along the
// area; every way keeps off the material still to face.
TEST(FacePasses, LinksRiseAsTheirActionsSay) {
    struct Case {
        const char* what;
        int along, between;
        bool atGap, morePlane;  // links up by the gap; more of them at the plane than the ones along
    };
    const Case cases[] = {
        {"along the area", 0, 0, false, false},
        {"passes up by the rapid gap", 5, 0, true, false},
        {"passes up to the clearance plane", 2, 0, false, true},
        {"layers up by the rapid gap", 0, 5, true, false},
        {"layers up to the clearance plane", 0, 2, false, true},
    };
    const auto atPlane = [](const StageList& list) {
        return std::count_if(list.stages.begin(), list.stages.end(),
                             [](const auto& s) { return s.kind == "Line3D" && std::abs(s.point.z - 30) < 1e-6; });
    };
    long along = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mwGeoLib geo = Face();
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetClearancePlaneHeight(30);
        links.SetRetractPlaneIncremental(3);
        links.GetGapsAlongCut().GetSmallMoveHandling().SetAction(c.along);
        links.GetLinkBetweenPasses().GetSmallMoveHandling().SetAction(c.between);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        // The gap counts from the level above the one cut (the stock's top above the first).
        const bool gapLinks = std::any_of(list.stages.begin(), list.stages.end(), [](const auto& s) {
            return s.kind == "Line3D" && (std::abs(s.point.z - 5) < 1e-6 || std::abs(s.point.z - 4) < 1e-6);
        });
        EXPECT_EQ(gapLinks, c.atGap);
        if (c.along == 0 && c.between == 0) along = atPlane(list);
        EXPECT_EQ(atPlane(list) > along, c.morePlane);
        // Rapids run at the gap over the faced layers at the least.
        TwoAxisCheckOptions o = Outline();
        o.clearanceHeight = 4;
        const auto faults = CheckFacedArea(list, o);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults);
    }
}

// A rapid gap reaching above the clearance plane: the start-and-end point's
// link still rises by it (from the layer above), another link takes the plane.
TEST(FacePasses, AGapLinkRisesByItsGapAboveTheClearancePlane) {
    struct Case {
        const char* what;
        int along, between;
        double highest;
    };
    const Case cases[] = {
        {"passes by the gap", 5, 0, 2 + 40},
        {"layers by the gap", 0, 5, 1 + 40},
        {"layers to the clearance plane", 0, 2, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mwGeoLib geo = Face();
        auto& links = geo.GetMachParam().GetLinkParams();
        links.SetClearancePlaneHeight(30);
        links.SetRetractPlaneIncremental(40);
        links.GetGapsAlongCut().GetSmallMoveHandling().SetAction(c.along);
        links.GetLinkBetweenPasses().GetSmallMoveHandling().SetAction(c.between);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        double highest = -1e9;
        bool inside = false;
        for (const auto& s : list.stages) {
            if (s.kind == "SectionBegin") inside = s.section == 5;  // links between cuts
            if (s.kind == "SectionEnd") inside = false;
            if (inside && s.kind == "Line3D") highest = std::max(highest, s.point.z);
        }
        EXPECT_NEAR(highest, c.highest, 1e-6);
    }
}

TEST(FacePasses, StartCornersAndSinglePass) {
    struct Case {
        int corner;
        bool firstTowardsLowX, lowY;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{2, false, false}, Case{3, true, false}}) {
        mwGeoLib geo = Face();
        Wireframe(geo).SetStartCornerMode(c.corner);
        const auto cuts = BottomCuts(Calc2D::Stages(Calc2D::Calc(geo)));
        ASSERT_FALSE(cuts.empty());
        EXPECT_EQ(cuts.front().x < 20, c.firstTowardsLowX) << c.corner;
        EXPECT_EQ(cuts.front().y < 10, c.lowY) << c.corner;
    }
    mwGeoLib geo = Face();
    Wireframe(geo).SetSingleCutFlg(true);
    for (const P3& p : BottomCuts(Calc2D::Stages(Calc2D::Calc(geo)))) EXPECT_NEAR(p.y, 10, 1e-6);
}

TEST(FacePasses, AngleOrTheLongSide) {
    // The user's 90 degrees: passes along Y, still facing everything.
    mwGeoLib across = Face();
    Wireframe(across).SetMachiningAngle(0);
    const StageList list = Calc2D::Stages(Calc2D::Calc(across));
    EXPECT_TRUE(CheckFacedArea(list, Outline()).empty());
    const auto cuts = BottomCuts(list);
    ASSERT_GE(cuts.size(), 2u);
    // Each pass ends a stepover along X from the one before: they run along Y.
    EXPECT_NEAR(std::abs(cuts[0].x - cuts[1].x), 3, 1e-6);

    // Automatic: a tall outline is faced along its long side, Y.
    mwGeoLib tall = Face(20, 40);
    Wireframe(tall).SetOptimalMachiningDirectionFlg(true);
    const StageList tallList = Calc2D::Stages(Calc2D::Calc(tall));
    EXPECT_TRUE(CheckFacedArea(tallList, Outline(20, 40)).empty());
    const auto tallCuts = BottomCuts(tallList);
    ASSERT_GE(tallCuts.size(), 2u);
    EXPECT_NEAR(std::abs(tallCuts[0].x - tallCuts[1].x), 3, 1e-6);
}

TEST(FacePasses, NoLayersOrNoDepthStepIsRefused) {
    mwGeoLib none = Face();
    none.GetMachParam().GetMultiCutsRoughParams().SetNumberOfRoughCuts(0);
    EXPECT_THROW(Calc2D::Calc(none), misc::mwException);
    mwGeoLib flat = Face();
    flat.GetMachParam().GetMultiCutsRoughParams().SetRoughPassSpacing(0);
    EXPECT_THROW(Calc2D::Calc(flat), misc::mwException);
}

// A clamp standing over the outline's corner, above the top layer: the
// passes stop short of it by the fixture's gap and go on beyond it, the
// links pass over it, and no tool part meets it; a wider gap keeps them
// farther off.
TEST(FacePasses, PassesKeepOffAFixtureByItsGap) {
    const cadcam::mwTPoint3d<double> lo(28, 12, 2.5), hi(50, 30, 8);
    double nearest[2] = {};
    for (int i = 0; i < 2; ++i) {
        const double gap = i == 0 ? 1.0 : 3.0;
        SCOPED_TRACE(gap);
        mwGeoLib geo = Face();
        geo.SetCheckSurfArray2(KernelTests::BoxMeshes(lo, hi));
        geo.GetMachParam().GetCollisionControlOperations()[1].SetCheckSurfDistance1(gap);
        const StageList list = Calc2D::Stages(Calc2D::Calc(geo));
        Mesh fixture;
        fixture.AddBox({lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()});
        CheckOptions o;
        o.tool = ToolShape::Flat(6);
        o.fixture = &fixture;
        o.fixtureAllowance = gap - 0.05;
        o.clearanceHeight = 10;
        const auto faults = CheckPath(list, o);
        EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
        // The cuts' nearest approach to the clamp's footprint, sideways.
        nearest[i] = 1e9;
        for (const P3& p : BottomCuts(list)) {
            const double dx = std::max({lo.x() - p.x, 0.0, p.x - hi.x()}), dy = std::max({lo.y() - p.y, 0.0, p.y - hi.y()});
            nearest[i] = std::min(nearest[i], std::hypot(dx, dy));
        }
        EXPECT_GE(nearest[i], 3 + gap - 0.02);
    }
    EXPECT_GT(nearest[1], nearest[0] + 1.5);
}

TEST(FacePasses, TheCheckerFindsAGapBetweenPasses) {
    // Passes along X at y 1, 4, 7 and 19 leave y 10 to 16 unfaced.
    StageList list;
    auto stage = [&](const char* kind, P3 p = {}, int section = 0) {
        CheckStage s;
        s.kind = kind, s.point = p, s.section = section;
        list.stages.push_back(s);
    };
    stage("Rapid");
    stage("MoveFrom3D", {-5, 1, 10});
    stage("Feedrate");
    for (double y : {1.0, 4.0, 7.0, 19.0}) {
        stage("Line3D", {-5, y, 0});
        stage("SectionBegin", {}, 4);
        stage("Line3D", {45, y, 0});
        stage("SectionEnd");
        stage("Rapid");
        stage("Line3D", {45, y, 10});
        stage("Line3D", {-5, y + 3, 10});
        stage("Feedrate");
    }
    TwoAxisCheckOptions o = Outline();
    o.top.reset();
    o.maxStepDown.reset();
    bool unfaced = false;
    for (const auto& f : CheckFacedArea(list, o)) unfaced = unfaced || (f.rule == "unfaced" && f.position.y > 10);
    EXPECT_TRUE(unfaced);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The two-axis calculator (method 3) judged by the path checker: pockets with
// islands, profiles of closed and open contours, cycloid slots, levels,
// check meshes and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <map>
#include <set>

#include "KernelFixtures.h"
#include "Fixtures2D.h"
#include "PathChecker2D.h"
#include "calc/Levels.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace Calc2D;
using namespace Kavri::Testing;

TwoAxisCheckOptions PocketRules(const Inputs& s) {
    TwoAxisCheckOptions o = TwoAxisRules(s, PocketRegion());
    o.tolerance = 0.03;
    return o;
}

// The distinct heights of level cuts in working sections, from the top.
std::vector<double> CutLevels(const cadcam::mwToolPath& path) {
    std::vector<double> levels;
    for (const auto& section : path.GetAllSections()) {
        if (dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) continue;
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) {
                const double z = m->GetPosition().z();
                if (std::none_of(levels.begin(), levels.end(), [&](double l) { return std::abs(l - z) < 1e-6; }))
                    levels.push_back(z);
            }
    }
    std::sort(levels.rbegin(), levels.rend());
    return levels;
}

// Whether the tool comes down into the material moving sideways (a ramp, no plunge).
bool RampsDown(const cadcam::mwToolPath& path) {
    bool ramp = false;
    for (const auto& section : path.GetAllSections()) {
        auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
        if (!l || l->GetSectionType() != 0) continue;
        std::optional<P> prev;
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) {
                const P p = m->GetPosition();
                if (prev && !m->IsRapidMove() && p.z() < prev->z() - 1e-9 &&
                    std::hypot(p.x() - prev->x(), p.y() - prev->y()) > 0.1)
                    ramp = true;
                prev = p;
            }
    }
    return ramp;
}

std::wstring RefusalOf(mwGeoLib& geo) {
    try {
        Calc(geo);
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), misc::mwErrorCodes::InvalidInput);
        return e.GetErrorMessage();
    }
    return L"";
}

// ------------------------------------------------------------------ rough

struct RoughCase {
    const char* name;
    int roughType;
    int machType;  // 1 zig-zag, 0 one way
    bool outsideIn;
    bool climb;
    int ramp = 1;  // 1 helix, 2 zig-zag
};

TEST(TwoAxisRough, PocketAroundIslandsIsClearedWithinTheWallsInTheAskedDirection) {
    for (const RoughCase& c : {RoughCase{"offsets inside out", 0, 0, false, true},
                               RoughCase{"offsets outside in, conventional", 0, 0, true, false},
                               RoughCase{"offsets entered by zig-zag ramps", 0, 0, false, true, 2},
                               RoughCase{"zig-zag offsets", 0, 1, false, true},
                               RoughCase{"adaptive clearing", 2, 0, false, true},
                               RoughCase{"spiral inside out", 0, 2, false, true},
                               RoughCase{"spiral outside in, conventional", 0, 2, true, false},
                               RoughCase{"zig-zag lines and a contour pass", 1, 1, false, true},
                               RoughCase{"one-way lines", 1, 0, false, true}}) {
        SCOPED_TRACE(c.name);
        Inputs s;
        s.pattern = 1;
        mwGeoLib geo = Make(s, PocketWithIslands());
        auto& wf = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
        wf.SetRoughType(c.roughType);
        wf.SetReverseCuttingOrderFlg(c.outsideIn);
        geo.GetMachParam().SetCurMachType(c.machType);
        geo.GetMachParam().SetParallelMachAngleInYX(30);
        geo.GetMachParam().SetMachDirForOneWay(c.climb ? 2 : 3);
        geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().SetRampType(c.ramp);
        TwoAxisCheckOptions o = PocketRules(s);
        // Lines pass walls and islands on either hand, and so do zig-zag
        // offsets; only one-way offsets keep one direction.
        o.climb = c.roughType == 1 || c.machType == 1 ? std::nullopt : std::optional<bool>(c.climb);
        const auto path = Calc(geo);
        const auto faults = CheckTwoAxisPath(Stages(path), o);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
        EXPECT_TRUE(RampsDown(path));
    }
}

TEST(TwoAxisRough, OffsetsRunFromTheMiddleOutOrFromTheWallsIn) {
    for (bool outsideIn : {false, true}) {
        Inputs s;
        s.pattern = 1;
        s.bottom = s.top;  // one level
        mwGeoLib geo = Make(s, {Polygon({{0, 0}, {60, 0}, {60, 40}, {0, 40}}, 0)});
        geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().SetReverseCuttingOrderFlg(outsideIn);
        const auto pts = FeedPoints(Calc(geo));
        ASSERT_GT(pts.size(), 10u);
        // Distance from the wall of the first and the last cut points below the top.
        auto wallDistance = [](const P& p) { return std::min({p.x(), 60 - p.x(), p.y(), 40 - p.y()}); };
        const P first = *std::find_if(pts.begin(), pts.end(), [](const P& p) { return p.z() < 1e-6; });
        const P last = pts.back();
        if (outsideIn) {
            EXPECT_NEAR(wallDistance(first), 3.0, 0.05);
            EXPECT_GT(wallDistance(last), 10.0);
        } else {
            EXPECT_GT(wallDistance(first), 10.0);
            EXPECT_NEAR(wallDistance(last), 3.0, 0.05);
        }
    }
}

// Zig-zag offsets turn the other way round ring after ring; one-way offsets
// all turn alike.
TEST(TwoAxisRough, ZigzagOffsetsAlternateTheirTurnRingByRing) {
    for (int machType : {0, 1}) {
        SCOPED_TRACE(machType);
        Inputs s;
        s.pattern = 1;
        s.bottom = s.top;  // one level
        mwGeoLib geo = Make(s, {Polygon({{0, 0}, {60, 0}, {60, 40}, {0, 40}}, 0)});
        geo.GetMachParam().SetCurMachType(machType);
        std::vector<int> turns;
        for (const auto& section : Calc(geo).GetAllSections()) {
            if (dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) continue;
            std::vector<P> pts;
            for (const auto& fit : section->GetFits())
                for (const auto& m : fit->GetMoves()) pts.push_back(m->GetPosition());
            double area = 0;
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                area += pts[i].x() * pts[i + 1].y() - pts[i + 1].x() * pts[i].y();
            if (std::abs(area) > 1) turns.push_back(area > 0 ? 1 : -1);
        }
        ASSERT_GE(turns.size(), 3u);
        for (std::size_t i = 1; i < turns.size(); ++i)
            EXPECT_EQ(turns[i], machType == 1 ? -turns[i - 1] : turns[i - 1]) << "ring " << i;
    }
}

// Link sections of a type in the path.
std::size_t SectionsOfType(const cadcam::mwToolPath& path, int type) {
    std::size_t n = 0;
    for (const auto& sec : path.GetAllSections())
        if (auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get()); l && l->GetSectionType() == type) ++n;
    return n;
}

std::size_t WorkingSections(const cadcam::mwToolPath& path) {
    std::size_t n = 0;
    for (const auto& sec : path.GetAllSections())
        if (!dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get())) ++n;
    return n;
}

TEST(TwoAxisRough, SpiralIsOneContinuousCutPerLevelWithoutRetractsBetweenRings) {
    for (bool outsideIn : {false, true}) {
        SCOPED_TRACE(outsideIn ? "outside in" : "inside out");
        Inputs s;
        s.pattern = 1;
        const std::vector<Kavri::Testing::P2> corners{{0, 0}, {60, 0}, {60, 40}, {0, 40}};
        mwGeoLib geo = Make(s, {Polygon(corners, 0)});
        geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().SetReverseCuttingOrderFlg(outsideIn);
        geo.GetMachParam().SetCurMachType(2);
        const auto spiral = Calc(geo);
        TwoAxisCheckOptions o = PocketRules(s);
        o.area.polygons = {corners};
        const auto faults = CheckTwoAxisPath(Stages(spiral), o);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
        // Two levels, one cut each: the tool stays down from ring to ring and
        // leaves the material only at the end.
        EXPECT_EQ(WorkingSections(spiral), 2u);
        EXPECT_EQ(SectionsOfType(spiral, cadcam::mwTPLinkSection::RETRACT), 1u);
        EXPECT_EQ(SectionsOfType(spiral, cadcam::mwTPLinkSection::RAPID_LINK), 0u);
        // The offsets cut their rings one by one.
        geo.GetMachParam().SetCurMachType(0);
        EXPECT_GT(WorkingSections(Calc(geo)), 4u);
    }
}

TEST(TwoAxisRough, StockContainmentClearsAroundTheOutlineAndLeavesTheAllowance) {
    Inputs s;
    s.pattern = 1;
    s.cuttingSide = 0;
    mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
    mwCurvArray stock;
    stock.AddCurve(Polygon({{-15, -15}, {55, -15}, {55, 45}, {-15, 45}}, 0));
    geo.SetStock2dContainment(stock);
    geo.GetMachParam().SetStockRemain(0.5);
    TwoAxisCheckOptions o = PocketRules(s);
    o.area.polygons = {{{-15, -15}, {55, -15}, {55, 45}, {-15, 45}}, {{0, 0}, {40, 0}, {40, 30}, {0, 30}}};
    o.allowance = 0.5;
    // The allowance is left at the walls: points within it are not reachable, the rest is cut.
    const auto faults = CheckTwoAxisPath(Stages(Calc(geo)), o);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
}

// ------------------------------------------------------------------ profile

TEST(TwoAxisProfile, ClosedContoursGetPassesAtTheSpacingWithLeadsInsideTheFreeSide) {
    for (bool climb : {true, false}) {
        SCOPED_TRACE(climb ? "climb" : "conventional");
        Inputs s;
        mwGeoLib geo = Make(s, PocketWithIslands());
        auto& mc = geo.GetMachParam().GetMultiCutsRoughParams();
        mc.SetMultiCutsFlg(true);
        mc.SetNumberOfRoughCuts(2);
        mc.SetRoughPassSpacing(1.5);
        geo.GetMachParam().SetMachDirForOneWay(climb ? 2 : 3);
        const auto path = Calc(geo);
        TwoAxisCheckOptions o = PocketRules(s);
        o.coverage = false;
        o.climb = climb;
        // The direction is judged at the last (touching) pass, which keeps the walls at R.
        const auto faults = CheckTwoAxisPath(Stages(path), o);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
        // The passes' corners in the pocket's lower left corner lie 3, 4.5 and 6 mm from both walls.
        std::set<long> corners;
        for (const P& p : FeedPoints(path))
            if (p.z() < -4.99 && std::abs(p.x() - p.y()) < 1e-6 && p.x() < 10) corners.insert(std::lround(p.x() * 10));
        EXPECT_EQ(corners, (std::set<long>{30, 45, 60}));
        // Every loop is entered and left along an arc.
        std::map<int, int> sections;
        for (const auto& sec : path.GetAllSections())
            if (auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get())) ++sections[l->GetSectionType()];
        EXPECT_EQ(sections[1], sections[0]);
        EXPECT_EQ(sections[4], sections[0]);
        EXPECT_GE(sections[0], 3 * 2 * 3);
    }
}

// A bore a little over twice the tool, drawn as one circle: the lead arcs,
// smaller than the loop, leave it along its direction at the start, and so
// stay inside it (tangent to the loop's first chord alone, they stood out of
// it by the chord's turn, into the wall): within a hundredth of the wall at
// a cut tolerance of 0.05 mm, whose chords turn by 9 degrees.
TEST(TwoAxisProfile, LeadArcsInsideABoreKeepOffItsWall) {
    Inputs s;
    s.tolerance = 0.05;
    std::vector<P2> rim;
    for (int i = 0; i < 720; ++i) rim.push_back({6.9 * std::cos(i * std::numbers::pi / 360), 6.9 * std::sin(i * std::numbers::pi / 360)});
    mwGeoLib geo = Make(s, {Circle(0, 0, 6.9, s.top)});
    TwoAxisCheckOptions o = TwoAxisRules(s, Region{{rim}});
    o.coverage = false;
    o.tolerance = 0.01;
    const auto faults = CheckTwoAxisPath(Stages(Calc(geo)), o);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
}

TEST(TwoAxisProfile, OutsideABossRunsClimbingAroundIt) {
    Inputs s;
    s.cuttingSide = 0;
    mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
    TwoAxisCheckOptions o = PocketRules(s);
    o.area.polygons = {{{-50, -50}, {90, -50}, {90, 80}, {-50, 80}}, {{0, 0}, {40, 0}, {40, 30}, {0, 30}}};
    o.coverage = false;
    const auto faults = CheckTwoAxisPath(Stages(Calc(geo)), o);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
}

TEST(TwoAxisProfile, OpenContourRunsWithTheWallOnTheRightAndLeadsPastBothEnds) {
    // A step along y = 0 from x = 0 to 50; the material lies below it.
    Inputs s;
    s.cuttingSide = 1;  // the tool on the left of the curve
    mwGeoLib geo = Make(s, {Polyline({{0, 0}, {50, 0}}, 0)});
    const auto path = Calc(geo);
    TwoAxisCheckOptions o = PocketRules(s);
    o.area.polygons = {{{-100, 0}, {150, 0}, {150, 100}, {-100, 100}}};
    o.coverage = false;
    const auto faults = CheckTwoAxisPath(Stages(path), o);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
    // The cut runs at y = R and reaches past both ends by at least the tool radius.
    double xMin = 1e9, xMax = -1e9;
    for (const P& p : FeedPoints(path))
        if (std::abs(p.y() - 3.0) < 1e-6 && std::abs(p.z() - s.bottom) < 1e-6)
            xMin = std::min(xMin, p.x()), xMax = std::max(xMax, p.x());
    EXPECT_LE(xMin, -3.0 + 1e-6);
    EXPECT_GE(xMax, 53.0 - 1e-6);
    // Lead arcs leave and join the cut tangentially on the free side (y > 3).
    for (const P& p : FeedPoints(path)) EXPECT_GE(p.y(), 3.0 - 1e-6);
}

TEST(TwoAxisProfile, SpiralDescendsAlongTheLoopAndEndsWithAFlatLap) {
    Inputs s;
    mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
    geo.GetMachParam().SetCurMachType(2);
    const auto path = Calc(geo);
    TwoAxisCheckOptions o = PocketRules(s);
    o.area.polygons = {{{0, 0}, {40, 0}, {40, 30}, {0, 30}}};
    o.coverage = false;
    o.maxStepDown.reset();
    const auto faults = CheckTwoAxisPath(Stages(path), o);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
    // One approach: the tool stays down from the top to the bottom.
    std::size_t approaches = 0;
    for (const auto& sec : path.GetAllSections())
        if (auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get()); l && l->GetSectionType() == 0) ++approaches;
    EXPECT_EQ(approaches, 1u);
    double descent = 0;
    const auto pts = FeedPoints(path);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double dz = pts[i - 1].z() - pts[i].z();
        const double run = std::hypot(pts[i].x() - pts[i - 1].x(), pts[i].y() - pts[i - 1].y());
        if (run > 1e-6) descent = std::max(descent, dz / run);
    }
    // A lap of 112 mm descends 2.5 mm at most.
    EXPECT_GT(descent, 0.0);
    EXPECT_LT(descent, 2.5 / (2 * (34 + 24)) + 1e-3);
}

struct CompensationCase {
    const char* name;
    int type;          // kernel compensation type
    double radius;     // the radius or wear handed to the machine
    bool climb;
    double distance;   // from the wall to the path, tool radius 3
    int marker;        // -1 unmarked
};

TEST(TwoAxisProfile, CutterCompensationPlacesThePathAndMarksTheCuts) {
    for (const CompensationCase& c : {CompensationCase{"in the computer", 0, 0, true, 3, -1},
                                      CompensationCase{"in the control", 1, 3, true, 0, 1},
                                      CompensationCase{"in the control, conventional", 1, 3, false, 0, 2},
                                      CompensationCase{"wear on the tool's side", 2, 0.5, true, 2.5, 1},
                                      CompensationCase{"wear on the material's side", 3, 0.5, true, 3.5, 2},
                                      CompensationCase{"off", 4, 0, true, 3, 0}}) {
        SCOPED_TRACE(c.name);
        Inputs s;
        s.bottom = s.top - 2;
        mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
        auto& comp = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().GetCutterRadiusCompParams();
        comp.SetCompensationType(c.type);
        comp.SetCompensationRadius(c.radius);
        geo.GetMachParam().SetMachDirForOneWay(c.climb ? 2 : 3);
        const auto path = Calc(geo);
        std::size_t cutMoves = 0;
        std::set<int> linkMarks;
        for (const auto& sec : path.GetAllSections()) {
            auto* link = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
            const bool cut = !link || link->GetSectionType() == cadcam::mwTPLinkSection::LEAD_IN ||
                             link->GetSectionType() == cadcam::mwTPLinkSection::LEAD_OUT;
            for (const auto& fit : sec->GetFits())
                for (const auto& m : fit->GetMoves()) {
                    const auto* data = m->GetExtraData();
                    const auto* report = data && data->GetMoveReport() ? data->GetMoveReport()->GetCutterRadiusCompensationReport() : nullptr;
                    const int mark = report ? report->GetCutterRadiusCompensationMarker() : -1;
                    if (!cut) {
                        linkMarks.insert(mark);
                        continue;
                    }
                    EXPECT_EQ(mark, c.marker);
                    if (link) continue;
                    ++cutMoves;
                    const P p = m->GetPosition();
                    const double wall = std::min({p.x(), 40 - p.x(), p.y(), 30 - p.y()});
                    EXPECT_NEAR(wall, c.distance, 0.03) << p.x() << " " << p.y();
                }
        }
        EXPECT_GT(cutMoves, 3u);
        // The machine compensates only while the tool cuts.
        EXPECT_EQ(linkMarks, (c.marker < 0 ? std::set<int>{-1} : std::set<int>{0}));
    }
}

// ------------------------------------------------------------------ cycloid

TEST(TwoAxisCycloid, SlotLoopsAdvanceByTheStepWithinRadiusAndWidth) {
    Inputs s;
    s.pattern = 5;
    s.toolDiameter = 6;
    s.stepover = 1;
    mwGeoLib geo = Make(s, {Polyline({{0, 0}, {40, 0}}, 0)});
    auto& tp = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().GetTrochoidalPatternParams();
    tp.SetRadius(2);
    tp.SetWidth(4);
    geo.GetMachParam().SetMachDirForOneWay(1);  // climb
    const auto path = Calc(geo);
    // The slot: the centre path widened by the loop radius and the tool radius, round at its ends.
    TwoAxisCheckOptions o;
    std::vector<P2> slot;
    for (int i = 0; i <= 36; ++i) {
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 36;
        slot.push_back({40 + 5 * std::cos(a), 5 * std::sin(a)});
    }
    for (int i = 0; i <= 36; ++i) {
        const double a = std::numbers::pi / 2 + std::numbers::pi * i / 36;
        slot.push_back({5 * std::cos(a), 5 * std::sin(a)});
    }
    o.area.polygons = {slot};
    o.toolRadius = 3;
    o.tolerance = 0.03;
    o.bottom = s.bottom;
    o.clearanceHeight = s.clearance;
    const auto faults = CheckTwoAxisPath(Stages(path), o);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
    // Loops: the path turns about the advancing centre once per step.
    int crossings = 0;
    double prevY = 0;
    for (const P& p : FeedPoints(path)) {
        if (std::abs(p.z() - s.bottom) > 1e-6) continue;
        if (prevY < 0 && p.y() >= 0) ++crossings;
        prevY = p.y();
    }
    EXPECT_NEAR(crossings, 42, 1);
}

TEST(TwoAxisCycloid, CutsAtTheCurveHeightTheLayerTaskSets) {
    Inputs s;
    s.pattern = 5;
    mwGeoLib geo = Make(s, {Polyline({{0, 0}, {20, 0}}, 0)});
    auto& wf = geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.GetTrochoidalPatternParams().SetRadius(2);
    for (double h : {-1.0, -4.0}) {
        wf.GetMachiningAreaHeightsParams().SetCurveHeight(h);
        EXPECT_EQ(CutLevels(Calc(geo)), std::vector<double>{h});
    }
}

// ------------------------------------------------------------------ levels and refusals

TEST(TwoAxisLevels, AtMostTheStepApartTheLastAtTheEnd) {
    struct Case {
        double top, bottom, step;
        std::vector<double> levels;
    };
    for (const Case& c : {Case{10, 0, 3, {9, 6, 3, 0}}, Case{9, 0, 3, {6, 3, 0}}, Case{0, -5, 2.5, {-2.5, -5}},
                          Case{4, 4, 1, {4}}, Case{4, 4, 0, {4}}, Case{1, 0, 5, {0}}}) {
        EXPECT_EQ(kvmw::calc::LevelHeights(c.top, c.bottom, c.step), c.levels) << c.top << " " << c.bottom;
        Inputs s;
        s.top = c.top;
        s.bottom = c.bottom;
        s.depthStep = c.step;
        mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
        EXPECT_EQ(CutLevels(Calc(geo)), c.levels);
    }
    EXPECT_EQ(kvmw::calc::LevelHeightsByCount(10, 0, 4), (std::vector<double>{7.5, 5, 2.5, 0}));
}

TEST(TwoAxisLevels, ZeroStepAndEndAboveStartAreRefusedWithAMessage) {
    for (int pattern : {1, 2}) {
        Inputs s;
        s.pattern = pattern;
        s.depthStep = 0;
        mwGeoLib geo = Make(s, PocketWithIslands());
        EXPECT_NE(RefusalOf(geo).find(L"give a depth step greater than 0 mm"), std::wstring::npos);
        s.depthStep = 1;
        s.bottom = 2;
        mwGeoLib above = Make(s, PocketWithIslands());
        EXPECT_NE(RefusalOf(above).find(L"lies above the start height"), std::wstring::npos);
    }
    Inputs s;
    mwGeoLib noTool = Make(s, PocketWithIslands());
    noTool.SetToolInfo({});
    EXPECT_NE(RefusalOf(noTool).find(L"assign a milling tool"), std::wstring::npos);
    mwGeoLib noCurves = Make(s, {});
    EXPECT_NE(RefusalOf(noCurves).find(L"no drive curves"), std::wstring::npos);
    mwGeoLib tooBig = Make(Inputs{.toolDiameter = 80}, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
    EXPECT_NE(RefusalOf(tooBig).find(L"does not fit"), std::wstring::npos);
}

// ------------------------------------------------------------------ check meshes

TEST(TwoAxisChecks, CutsGoOverAFixtureInTheirWay) {
    Inputs s;
    s.cuttingSide = 0;
    s.bottom = s.top;
    mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
    // A clamp across the path on the right side, 4 mm high.
    const mwMeshArray clamp = KernelTests::BoxMeshes(P(35, 10, -10), P(55, 20, 4));
    geo.SetCheckSurfArray2(clamp);
    const auto path = Calc(geo);
    Mesh fixture;
    fixture.AddBox({35, 10, -10}, {55, 20, 4});
    CheckOptions o;
    o.tool = ToolShape::Flat(6);
    o.fixture = &fixture;
    o.clearanceHeight = s.clearance;
    const auto faults = CheckPath(Stages(path), o);
    EXPECT_TRUE(faults.empty()) << DescribeFaults(faults);
    double over = -1e9;
    for (const P& p : FeedPoints(path))
        if (std::abs(p.y() - 15) < 1 && p.x() > 42) over = std::max(over, p.z());
    EXPECT_GE(over, 4.0 - 1e-6);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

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
#include "calc/ArcFitting.h"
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

// Links between passes rise by the rapid gap above the layer it counts from
// (the one before, or the current one), and only to the clearance plane
// without a gap; the path stays within the pocket's rules either way.
TEST(TwoAxisRough, LinksRiseByTheRapidGapAboveTheLayerItCountsFrom) {
    struct Case {
        const char* name;
        double gap;
        int feedDistanceMode;
        std::set<double> heights;  // of the rapid links: the plane, the gap above a level
    };
    for (const Case& c : {Case{"no gap", 0, 0, {10}}, Case{"from the layer before", 3, 0, {10, 3, 0.5}},
                          Case{"from the current layer", 3, 1, {10, 0.5, -2}}}) {
        SCOPED_TRACE(c.name);
        Inputs s;
        s.pattern = 1;
        mwGeoLib geo = Make(s, PocketWithIslands());
        geo.GetMachParam().GetLinkParams().SetRetractPlaneIncremental(c.gap);
        // Passes apart rise by the gap, as the start and end point's action says.
        geo.GetMachParam().GetLinkParams().GetLinkBetweenPasses().GetSmallMoveHandling().SetAction(5);
        geo.GetMachParam().GetLinkParams().SetFeedDistanceMode(c.feedDistanceMode);
        const auto path = Calc(geo);
        const auto faults = CheckTwoAxisPath(Stages(path), PocketRules(s));
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
        std::set<double> heights;
        for (const auto& section : path.GetAllSections()) {
            auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
            if (!l || l->GetSectionType() != cadcam::mwTPLinkSection::RAPID_LINK) continue;
            for (const auto& m : section->GetAllMoves()) heights.insert(std::round(m->GetPosition().z() * 1e6) / 1e6);
        }
        EXPECT_EQ(heights, c.heights);
    }
}

// A link down to the next level takes the small move between slices, one to
// a cut away from the last the small move between passes: up by the rapid
// gap (5) or to the clearance plane (2) where they say so; else at the feed
// through the level above, across it (horizontal, 1) or down along the way
// at the ramp's angle (direct, 0); the path keeps the pocket's rules each way.
TEST(TwoAxisRough, LinksBetweenLevelsAndPassesRunAsTheirActionsSay) {
    struct Case {
        const char* name;
        int layer, pass;
        int rapids;  // than across the level above with passes over the gap: -1 fewer, 0 as many, 1 more
        bool moreAtThePlane, downAlongTheWay;
    };
    const Case cases[] = {
        {"levels across the level above", 1, 5, 0, false, false},
        {"levels up by the rapid gap", 5, 5, 1, false, false},
        {"levels up to the clearance plane", 2, 5, 1, true, false},
        {"levels down along the way", 0, 5, 0, false, true},
        {"passes up to the clearance plane", 1, 2, 0, true, false},
        {"passes across the level above", 1, 1, -1, false, false},
        {"passes down along the way", 1, 0, -1, false, true},
    };
    std::size_t links = 0, atThePlane = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs s;
        s.pattern = 1;
        mwGeoLib geo = Make(s, PocketWithIslands());
        auto& link = geo.GetMachParam().GetLinkParams();
        link.SetRetractPlaneIncremental(3);
        link.GetLinkBetweenSlices().GetSmallMoveHandling().SetAction(c.layer);
        link.GetLinkBetweenPasses().GetSmallMoveHandling().SetAction(c.pass);
        const auto path = Calc(geo);
        const auto faults = CheckTwoAxisPath(Stages(path), PocketRules(s));
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
        std::size_t rapids = 0, plane = 0, sloped = 0;
        std::optional<P> last;
        for (const auto& section : path.GetAllSections()) {
            auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
            if (l && l->GetSectionType() == cadcam::mwTPLinkSection::RAPID_LINK) {
                ++rapids;
                const auto moves = section->GetAllMoves();
                plane += !moves.empty() && std::abs(moves.back()->GetPosition().z() - 10) < 1e-6;
            }
            // A straight feed move down and across farther than a helix turn's chord.
            for (const auto& fit : section->GetFits()) {
                const bool helix = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get()) != nullptr;
                for (const auto& m : fit->GetMoves()) {
                    const P q = m->GetPosition();
                    if (last && !helix && !m->IsRapidMove() && q.z() < last->z() - 1e-6 &&
                        std::hypot(q.x() - last->x(), q.y() - last->y()) > 2 * s.toolDiameter)
                        ++sloped;
                    last = q;
                }
            }
        }
        if (c.layer == 1 && c.pass == 5) links = rapids, atThePlane = plane;
        EXPECT_EQ((rapids > links) - (rapids < links), c.rapids) << rapids << " rapid links";
        EXPECT_EQ(plane > atThePlane, c.moreAtThePlane);
        EXPECT_EQ(sloped > 0, c.downAlongTheWay);
    }
}

// The first ramp into the material: its helix turns (radius, angle turned,
// drop) and every point it passes, from the top down.
struct RampMoves {
    struct Turn {
        double radius, sweep, drop;
    };
    std::vector<Turn> turns;
    std::vector<P> points;
};

RampMoves FirstRamp(const cadcam::mwToolPath& path) {
    for (const auto& section : path.GetAllSections()) {
        auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
        if (!l || l->GetSectionType() != 0) continue;
        RampMoves ramp;
        for (const auto& fit : section->GetFits()) {
            if (auto* helix = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get()); helix && helix->GetHelix())
                ramp.turns.push_back({helix->GetHelix()->GetRadius(), helix->GetHelix()->GetArcSweep(),
                                      -helix->GetHelix()->GetHelixHeight()});
            for (const auto& m : fit->GetMoves())
                if (!m->IsRapidMove()) ramp.points.push_back(m->GetPosition());
        }
        // Only the feed moves below the approach height count: the ramp.
        while (ramp.points.size() > 1 && std::abs(ramp.points[1].z() - ramp.points[0].z()) < 1e-9 &&
               std::hypot(ramp.points[1].x() - ramp.points[0].x(), ramp.points[1].y() - ramp.points[0].y()) > 1e-9)
            ramp.points.erase(ramp.points.begin());
        if (ramp.points.size() >= 2 && ramp.points.front().z() > ramp.points.back().z() + 1e-6) return ramp;
    }
    return {};
}

// The ramp's legs: horizontal length and slope of each straight move.
std::vector<std::pair<double, double>> Legs(const RampMoves& ramp) {
    std::vector<std::pair<double, double>> legs;
    for (std::size_t i = 1; i < ramp.points.size(); ++i) {
        const P& a = ramp.points[i - 1];
        const P& b = ramp.points[i];
        const double run = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (run > 1e-6 && a.z() > b.z()) legs.push_back({run, (a.z() - b.z()) / run});
    }
    return legs;
}

// The ramp as the conversion sets it: its type (the fall-back sequence for
// Auto), its angle or pitch, the cone, the largest and smallest size.
struct RampCase {
    const char* name;
    int type;
    double angle = 5, pitch = 0, cone = 0;
    double largest = 0, smallest = 0;  // shares of the tool's diameter
    std::vector<int> fallBack = {};
};

TEST(TwoAxisRough, RampsDescendAsTheirTypeAngleOrPitchAndBoundsSay) {
    const double d = 6;  // the tool's diameter
    const RampCase cases[] = {
        {"helix at 5 degrees, 80 % wide", 1, 5, 0, 0, 80, 50},
        {"helix at 10 degrees", 1, 10, 0, 0, 80, 50},
        {"helix narrower", 1, 5, 0, 0, 40, 20},
        {"helix by a pitch of 0.7 mm", 1, 0, 0.7, 0, 80, 50},
        {"helix widening by a cone", 1, 5, 0, 20, 80, 50},
        {"zig-zag on legs of a diameter", 2, 5, 0, 0, 100, 50},
        {"zig-zag steeper on shorter legs", 2, 12, 0, 0, 50, 25},
        {"one line", 3, 8},
        {"along the profile on legs of half a diameter", 4, 5, 0, 0, 50},
        {"auto, a zig-zag first", 0, 5, 0, 0, 0, 0, {2, 1}},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs s;
        s.pattern = 1;
        mwGeoLib geo = Make(s, PocketWithIslands());
        auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
        tm.SetRampType(c.type);
        tm.SetRampMode(c.pitch > 0 ? 1 : 0);
        tm.SetRampAngle(c.angle);
        tm.SetRampPitch(c.pitch);
        tm.SetConeAngle(c.cone);
        tm.SetRampLengthPercent(c.largest);
        tm.SetUseMinRampDiameterFlg(c.smallest > 0);
        tm.SetMinRampDiameterPercent(c.smallest);
        std::vector<mwTriangleMeshBasedTpCalcParams::RampParams> sequence;
        for (int type : c.fallBack) sequence.emplace_back().SetType(type);
        tm.SetRampFallBackSequence(sequence);
        const auto path = Calc(geo);
        const auto faults = CheckTwoAxisPath(Stages(path), PocketRules(s));
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);

        const RampMoves ramp = FirstRamp(path);
        ASSERT_GE(ramp.points.size(), 2u);
        const double drop = ramp.points.front().z() - ramp.points.back().z();
        EXPECT_NEAR(drop, s.depthStep, 1e-6) << "the ramp comes down from the level above";
        const double slope = std::tan(c.angle * std::numbers::pi / 180);
        const int kind = c.type == 0 ? c.fallBack.front() : c.type;
        if (kind == 1 && c.cone == 0) {
            ASSERT_FALSE(ramp.turns.empty()) << "no helix";
            double turned = 0;
            for (const auto& turn : ramp.turns) {
                EXPECT_NEAR(turn.radius, d * c.largest / 200, 1e-6) << "the widest helix that fits";
                const double perTurn = c.pitch > 0 ? c.pitch : 2 * std::numbers::pi * turn.radius * slope;
                EXPECT_NEAR(turn.drop, perTurn * turn.sweep / (2 * std::numbers::pi), 1e-6);
                turned += turn.sweep;
            }
            EXPECT_NEAR(turned, 2 * std::numbers::pi * drop / (c.pitch > 0 ? c.pitch : 2 * std::numbers::pi * ramp.turns[0].radius * slope), 1e-6);
        } else if (kind == 1) {
            // Chords of a helix whose radius grows by the cone upwards: the
            // circle through three points at the top is wider than at the bottom.
            EXPECT_TRUE(ramp.turns.empty());
            const auto radiusAt = [&](std::size_t i) {
                const P &a = ramp.points[i], &b = ramp.points[i + 1], &c3 = ramp.points[i + 2];
                const double ab = std::hypot(b.x() - a.x(), b.y() - a.y()), bc = std::hypot(c3.x() - b.x(), c3.y() - b.y()),
                             ca = std::hypot(a.x() - c3.x(), a.y() - c3.y());
                const double area2 = std::abs((b.x() - a.x()) * (c3.y() - a.y()) - (b.y() - a.y()) * (c3.x() - a.x()));
                return ab * bc * ca / (2 * area2);
            };
            ASSERT_GT(ramp.points.size(), 8u);
            const double widening = radiusAt(1) - radiusAt(ramp.points.size() - 3);
            EXPECT_NEAR(widening, drop * std::tan(c.cone * std::numbers::pi / 180), 0.1);
            EXPECT_NEAR(radiusAt(ramp.points.size() - 3), d * c.largest / 200, 0.1);
        } else {
            EXPECT_TRUE(ramp.turns.empty());
            const auto legs = Legs(ramp);
            ASSERT_FALSE(legs.empty());
            double run = 0;
            for (const auto& [length, legSlope] : legs) {
                EXPECT_NEAR(legSlope, slope, 1e-6) << "every leg at the angle";
                if (kind != 3) {
                    EXPECT_LE(length, d * (c.largest > 0 ? c.largest : 4 * 50) / 100 + 1e-6);
                }
                run += length;
            }
            if (kind == 3) {
                EXPECT_EQ(legs.size(), 1u) << "a line is one leg";
            }
            EXPECT_NEAR(run, drop / slope, 1e-6);
        }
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

// Closed offsets close each ring (a spiral's cut its last lap) on itself:
// the cut comes back to its start and runs on along it by the stepover, where
// an open one ends; the pocket stays cleared within its walls either way.
TEST(TwoAxisRough, ClosedOffsetsRunOnPastTheirStartByTheStepover) {
    const auto cutLengths = [](const cadcam::mwToolPath& path) {
        std::vector<double> lengths;
        std::optional<P> at;
        for (const auto& section : path.GetAllSections()) {
            const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(section.get());
            double length = 0;
            for (const auto& fit : section->GetFits())
                for (const auto& m : fit->GetMoves()) {
                    const P p = m->GetPosition();
                    if (at && working) length += std::hypot(p.x() - at->x(), p.y() - at->y());
                    at = p;
                }
            if (working) lengths.push_back(length);
        }
        return lengths;
    };
    for (int machType : {0, 2}) {
        SCOPED_TRACE(machType == 2 ? "spiral" : "offsets");
        Inputs s;
        s.pattern = 1;
        s.bottom = s.top;  // one level
        const std::vector<Kavri::Testing::P2> corners{{0, 0}, {60, 0}, {60, 40}, {0, 40}};
        std::vector<double> lengths[2];
        for (bool closed : {false, true}) {
            mwGeoLib geo = Make(s, {Polygon(corners, 0)});
            geo.GetMachParam().SetCurMachType(machType);
            geo.GetMachParam().GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams().SetClosedOffsetFlg(closed);
            const auto path = Calc(geo);
            TwoAxisCheckOptions o = PocketRules(s);
            o.area.polygons = {corners};
            const auto faults = CheckTwoAxisPath(Stages(path), o);
            EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
            lengths[closed] = cutLengths(path);
        }
        ASSERT_EQ(lengths[0].size(), lengths[1].size());
        ASSERT_GE(lengths[0].size(), machType == 2 ? 1u : 3u);
        for (std::size_t i = 0; i < lengths[0].size(); ++i)
            EXPECT_NEAR(lengths[1][i] - lengths[0][i], s.stepover, 1e-6) << "cut " << i;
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

// The working sections as polylines from where each starts, their arcs
// sampled a twentieth of a millimetre apart.
std::vector<std::vector<P>> WorkingPolylines(const cadcam::mwToolPath& path) {
    std::vector<std::vector<P>> runs;
    P at;
    for (const auto& sec : path.GetAllSections()) {
        const bool working = !dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
        if (working) runs.push_back({at});
        for (const auto& fit : sec->GetFits()) {
            const auto* arc = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get());
            if (arc && working) {
                const auto& h = *arc->GetHelix();
                const P x = (at - h.GetCenter()) * (1.0 / h.GetRadius()), y = h.GetAxis().Cross(x);
                const int n = std::max(2, static_cast<int>(std::ceil(h.GetRadius() * h.GetArcSweep() / 0.05)));
                for (int k = 1; k <= n; ++k) {
                    const double a = h.GetArcSweep() * k / n;
                    runs.back().push_back(h.GetCenter() + (x * std::cos(a) + y * std::sin(a)) * h.GetRadius());
                }
                // The arc ends where its moves do.
                EXPECT_LT((runs.back().back() - fit->GetMoves().back()->GetPosition()).Length(), 1e-6);
            }
            for (const auto& m : fit->GetMoves()) {
                at = m->GetPosition();
                if (working && !arc) runs.back().push_back(at);
            }
        }
    }
    return runs;
}

// How far the farthest point of `from` lies from the polyline `to`.
double FarthestFrom(const std::vector<P>& from, const std::vector<P>& to) {
    double farthest = 0;
    for (const P& q : from) {
        double best = 1e9;
        for (std::size_t i = 0; i + 1 < to.size(); ++i) {
            const P a = to[i], ab = to[i + 1] - a;
            const double t = std::clamp((q - a).Dot(ab) / std::max(ab.Dot(ab), 1e-18), 0.0, 1.0);
            best = std::min(best, (a + ab * t - q).Length());
        }
        farthest = std::max(farthest, best);
    }
    return farthest;
}

// A pocket running out past the stock's edge at x 30: the tool clears up to
// that edge, and past it by the stock expansion (stock offset mode 1), its
// centre the expansion less its radius beyond the edge, never past the wall.
TEST(TwoAxisRough, TheToolGoesBeyondTheStockByItsExpansion) {
    struct Case {
        double expansion;
        double farthestCentre;  // x
    };
    const Inputs s{.pattern = 1};
    const double r = s.toolDiameter / 2;
    for (const Case& c : {Case{0, 30 - r}, Case{6, 30 + 6 - r}, Case{20, 40 - r}}) {
        SCOPED_TRACE(c.expansion);
        mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
        mwCurvArray stock;
        stock.AddCurve(Polygon({{-15, -15}, {30, -15}, {30, 45}, {-15, 45}}, 0));
        geo.SetStock2dContainment(stock);
        geo.GetMachParam().GetCollCtrlOpStockParams().SetStockOffsetMode(1);
        geo.GetMachParam().GetCollCtrlOpStockParams().SetStockDefTolerance(c.expansion);
        double farthest = -1e9;
        for (const auto& run : WorkingPolylines(Calc(geo)))
            for (const P& p : run) farthest = std::max(farthest, p.x());
        EXPECT_NEAR(farthest, c.farthestCentre, s.tolerance);
    }
}

// The links and leads of a path (every move outside the working sections).
std::vector<P> LinkPoints(const cadcam::mwToolPath& path) {
    std::vector<P> points;
    for (const auto& sec : path.GetAllSections())
        if (dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get()))
            for (const auto& m : sec->GetAllMoves()) points.push_back(m->GetPosition());
    return points;
}

// With arc fitting on, the rough's rings turn their
// round runs into arcs that keep within the arc fit tolerance, and within
// half the cut tolerance, of the passes cut in lines, both ways; the links
// and leads stay as they were and the pocket's rules hold.
TEST(TwoAxisPasses, ArcFittingKeepsTheArcsWithinItsToleranceAndHalfTheCutTolerance) {
    struct Case {
        int pattern;
        double fit;
    };
    for (const Case& c : {Case{1, 0.5}, Case{1, 0.004}}) {
        SCOPED_TRACE(std::to_string(c.pattern) + " " + std::to_string(c.fit));
        Inputs s;
        s.pattern = c.pattern;
        const auto path = [&](bool arcs) {
            mwGeoLib geo = Make(s, PocketWithIslands());
            auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
            tm.SetArcFitFactorFlg(arcs);
            tm.SetArcFitFactor(c.fit);
            return Calc(geo);
        };
        const auto lines = path(false), fitted = path(true);
        int arcs = 0;
        for (const auto& sec : fitted.GetAllSections())
            for (const auto& fit : sec->GetFits())
                if (dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get()))
                    arcs += !dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get());
        EXPECT_GE(arcs, 8);
        const double bound = std::min(c.fit, s.tolerance / 2) + 1e-6;
        // Each working section against its own in lines.
        const auto straight = WorkingPolylines(lines), round = WorkingPolylines(fitted);
        ASSERT_EQ(round.size(), straight.size());
        double farthest = 0;
        for (std::size_t i = 0; i < round.size(); ++i)
            farthest = std::max({farthest, FarthestFrom(round[i], straight[i]), FarthestFrom(straight[i], round[i])});
        EXPECT_LT(farthest, bound);
        EXPECT_EQ(LinkPoints(fitted).size(), LinkPoints(lines).size());
        TwoAxisCheckOptions o = PocketRules(s);
        o.coverage = c.pattern == 1;
        const auto faults = CheckTwoAxisPath(Stages(fitted, true), o);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
    }
}

// Asked for lines alone (output type 4), the rough cuts its arcs, lead
// arcs and ramp helices in chords: no arc is left in any section, and each
// working section lies within the cut tolerance of the one cut with arcs,
// both ways.
TEST(TwoAxisRough, LinesAloneCutTheArcsAndHelicesInChordsWithinTheTolerance) {
    Inputs s;
    s.pattern = 1;
    const auto path = [&](int output) {
        mwGeoLib geo = Make(s, PocketWithIslands());
        auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
        tm.SetArcFitFactorFlg(output == 3);
        tm.SetToolpathOutputType(output);
        return Calc(geo);
    };
    const auto round = path(3), lines = path(4);
    const auto arcs = [](const cadcam::mwToolPath& p) {
        int n = 0;
        for (const auto& sec : p.GetAllSections())
            for (const auto& fit : sec->GetFits()) n += dynamic_cast<const cadcam::mwTPSectionHelixFit*>(fit.get()) != nullptr;
        return n;
    };
    EXPECT_GT(arcs(round), 0);
    EXPECT_EQ(arcs(lines), 0);
    const auto a = WorkingPolylines(round), b = WorkingPolylines(lines);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_LT(FarthestFrom(a[i], b[i]), s.tolerance + 1e-6);
        EXPECT_LT(FarthestFrom(b[i], a[i]), s.tolerance + 1e-6);
    }
}

// A bore 2.5 times the tool roughed under a coarse cut tolerance: the
// rings' points stand off one circle by up to a quarter of it, and an arc
// fitted through them within half of it either way stands out of them by
// a hundredth of a millimetre or more, into the wall. The arcs keep to the
// points' side of the way towards the wall: within four microns of it, as
// the passes in lines are.
TEST(TwoAxisRough, ArcsFittedInABoreKeepOffItsWall) {
    Inputs s;
    s.pattern = 1;
    s.toolDiameter = 12;
    s.tolerance = 0.1;
    s.stepover = 4;
    std::vector<P2> rim;
    for (int i = 0; i < 720; ++i) rim.push_back({15 * std::cos(i * std::numbers::pi / 360), 15 * std::sin(i * std::numbers::pi / 360)});
    mwGeoLib geo = Make(s, {Circle(0, 0, 15, s.top)});
    auto& tm = geo.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    tm.SetArcFitFactorFlg(true);
    tm.SetArcFitFactor(0.5);
    TwoAxisCheckOptions o = TwoAxisRules(s, Region{{rim}});
    o.coverage = false;
    o.tolerance = 0.004;
    const auto faults = CheckTwoAxisPath(Stages(Calc(geo), true), o);
    EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
}

// Runs of a polyline on a circle become arcs through their ends: a half
// circle of radius 10 turning clockwise, come to square from above, then a
// zig-zag 0.3 mm either side of a line. The straight and zig-zag runs stay
// chords, and so does the half circle where its chords stand farther from
// it than half the tolerance; a run ends where its next chord may not join.
TEST(ArcFitting, RunsOnACircleWithinTheToleranceBecomeArcs) {
    std::vector<P> pts{{0, 30, 0}, {0, 20, 0}};
    for (int k = 0; k <= 180; ++k)
        pts.push_back({10 * std::sin(std::numbers::pi * k / 180), 10 * std::cos(std::numbers::pi * k / 180), 0});
    for (int k = 1; k <= 6; ++k) pts.push_back({-5.0 * k, -10 + (k % 2 ? -0.3 : 0.3), 0});
    const auto arcs = kvmw::calc::FitArcRuns(pts, 0.01);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].first, 2u);
    EXPECT_EQ(arcs[0].last, 182u);
    EXPECT_NEAR(arcs[0].radius, 10, 1e-9);
    EXPECT_NEAR(arcs[0].sweep, std::numbers::pi, 1e-9);
    EXPECT_NEAR(arcs[0].axis.z(), -1, 1e-9);
    // One degree's chords stand 0.4 microns off their arc.
    EXPECT_TRUE(kvmw::calc::FitArcRuns(pts, 0.0005).empty());
    const auto split =
        kvmw::calc::FitArcRuns(pts, 0.01, [](std::size_t first, std::size_t k) { return first >= 92 || k < 92; });
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].last, 92u);
    EXPECT_EQ(split[1].first, 92u);
    EXPECT_EQ(split[1].last, 182u);
    // A refused arc is tried shorter by halves.
    const auto shorter = kvmw::calc::FitArcRuns(pts, 0.01, {}, [](const kvmw::calc::FittedArc& a) { return a.last <= 100; });
    ASSERT_FALSE(shorter.empty());
    EXPECT_EQ(shorter[0].first, 2u);
    EXPECT_EQ(shorter[0].last, 92u);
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
        // Every place takes the default leads: the first entry, the last exit
        // and the links between passes and layers, small and large.
        auto& links = geo.GetMachParam().GetLinkParams();
        std::vector<mwLeadController*> controllers{&links.GetFirstEntry().GetLeadInController(),
                                                   &links.GetLastExit().GetLeadOutController()};
        for (mwInterlinkHandeler* link : {&links.GetLinkBetweenPasses(), &links.GetLinkBetweenSlices()})
            for (mwMoveHandling* h : {&link->GetSmallMoveHandling(), &link->GetLargeMoveHandling()})
                controllers.insert(controllers.end(), {&h->GetLeadInController(), &h->GetLeadOutController()});
        for (mwLeadController* c : controllers) c->SetUseFlg(true), c->SetUseDefaultFlg(true);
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

        // Without leads between the passes of a level the loops after the
        // first of each level come straight down.
        for (mwMoveHandling* h : {&links.GetLinkBetweenPasses().GetSmallMoveHandling(),
                                  &links.GetLinkBetweenPasses().GetLargeMoveHandling()})
            h->GetLeadInController().SetUseFlg(false), h->GetLeadOutController().SetUseFlg(false);
        std::map<int, int> fewer;
        for (const auto& sec : Calc(geo).GetAllSections())
            if (auto* l = dynamic_cast<const cadcam::mwTPLinkSection*>(sec.get())) ++fewer[l->GetSectionType()];
        EXPECT_GT(fewer[1], 0);
        EXPECT_LT(fewer[1], sections[1]);
        EXPECT_EQ(fewer[4], fewer[1]);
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

// ------------------------------------------------------------------ first entry and last exit

// The path's first and last points.
std::pair<P, P> Ends(const cadcam::mwToolPath& path) {
    std::optional<P> first;
    P last;
    for (const auto& section : path.GetAllSections())
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) {
                if (!first) first = m->GetPosition();
                last = m->GetPosition();
            }
    return {first.value_or(P()), last};
}

// Top 0, the clearance plane at 10, the feed planes 1 above the cut, a 6 mm
// tool with an air gap of 4 (the automatic height 7 above the top), home at
// (-20, -30, 5); the first cut starts 1 below the top's feed plane.
TEST(TwoAxisEntryExit, ThePathStartsAndEndsWhereTheFirstEntryAndLastExitSay) {
    struct Case {
        const char* name;
        int entry;
        bool maximumZ, home;
        int exit;
        bool exitMaximumZ, exitHome;
        double air;
        std::optional<P> start;  // the first point, or only its height
        double startZ;
        std::optional<P> end;
        double endZ;
    };
    const P home(-20, -30, 5);
    const Case cases[] = {
        {"the clearance area", 0, false, false, 0, false, false, 4, {}, 10, {}, 10},
        {"the clearance plane", 4, false, false, 5, false, false, 4, {}, 10, {}, 10},
        {"the start point's height", 1, false, false, 1, false, false, 4, {}, 5, {}, 5},
        {"the work plane", 2, false, false, 2, false, false, 4, {}, 1, {}, 1},
        {"automatically above the top", 2, true, false, 2, true, false, 4, {}, 7, {}, 7},
        {"no entry and no exit", 3, false, false, 4, false, false, 4, {}, 1, {}, -4},
        {"from home and back", 1, false, true, 1, false, true, 4, home, 5, home, 5},
        {"back to the highest of the plane and the automatic height", 4, false, false, 5, true, false, 15, {}, 10, {}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs s;
        s.pattern = 1;
        mwGeoLib geo = Make(s, PocketWithIslands());
        mwLinkParams& links = geo.GetMachParam().GetLinkParams();
        links.SetAirMoveSafetyDistance(c.air);
        links.SetHomePosition(home);
        links.GetFirstEntry().SetType(c.entry);
        links.GetFirstEntry().SetStartFromMaximumZFlg(c.maximumZ);
        links.GetFirstEntry().SetUseHomePositionFlg(c.home);
        links.GetLastExit().SetType(c.exit);
        links.GetLastExit().SetReturnToMaximumZFlg(c.exitMaximumZ);
        links.GetLastExit().SetUseHomePositionFlg(c.exitHome);
        const auto path = Calc(geo);
        const auto [first, last] = Ends(path);
        EXPECT_NEAR(first.z(), c.startZ, 1e-6);
        EXPECT_NEAR(last.z(), c.endZ, 1e-6);
        if (c.start) {
            EXPECT_NEAR((first - *c.start).Length(), 0, 1e-6);
        }
        if (c.end) {
            EXPECT_NEAR((last - *c.end).Length(), 0, 1e-6);
        }
        // Wherever it starts and ends, the path keeps to the pocket's rules;
        // the way from and back home runs at the start point's height.
        TwoAxisCheckOptions o = PocketRules(s);
        o.climb = std::nullopt;
        if (c.home) o.clearanceHeight = c.startZ;
        const auto faults = CheckTwoAxisPath(Stages(path), o);
        EXPECT_TRUE(faults.empty()) << DescribeTwoAxisFaults(faults).substr(0, 2000);
    }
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

// A pocket whose right wall rises 10 mm above the levels, roughed with a
// 6 mm mill in a holder 12 mm in radius standing 4 mm above its tip: the
// levels clear up to the wall while only the cutter is checked, and keep the
// holder's radius off it where the part's operation checks the holder too.
TEST(TwoAxisChecks, TheRoughKeepsTheHolderOffThePartWhereItIsChecked) {
    Inputs s;
    s.pattern = 1;
    const auto reach = [&](bool holder) {
        mwGeoLib geo = Make(s, {Polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 0)});
        cadcam::mw2dContour<double> c;
        const double b = 4 - 60;
        c.AddLine({0, b}, {12, b});
        c.AddLine({12, b}, {12, b + 30});
        c.AddLine({12, b + 30}, {0, b + 30});
        geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(
            new mwEndMill(6, cadcam::Holder(cadcam::mwRevolvedSolidDefinition<double>(c, 1)), 3, 60, {}, 1)));
        geo.SetCheckSurfArray1(KernelTests::BoxMeshes(P(40, -5, -10), P(50, 35, 10)));
        auto& op = geo.GetMachParam().GetCollisionControlOperations()[0];
        op.SetInUseFlg(true);
        op.SetToolPartFlgA(true);
        op.SetToolPartFlgB(holder);
        op.SetHolderOrExtensionFlg(holder);
        double right = -1e9;
        for (const P& p : FeedPoints(Calc(geo)))
            if (p.z() < -1) right = std::max(right, p.x());
        return right;
    };
    EXPECT_NEAR(reach(false), 37, 0.05);
    // The holder's radius and the facets' chord off the wall.
    EXPECT_NEAR(reach(true), 40 - 12 - 0.1, 0.05);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

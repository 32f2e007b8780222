// The turning thread passes (method 15, pattern 6): depths by the infeed
// rules, one start Z, the thread feed, the ends of the cut, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "kavri/kernel/mwGeoLib.h"

namespace KAVRI_UNIT_ID {

namespace {

using P = cadcam::mwTPoint3d<double>;

// M20×1.5 on the outside from Z -1 towards -Z over 26 mm, at 1000 rpm.
mwGeoLib ThreadGeo() {
    mwGeoLib geo;
    mw5axParams& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(15);
    auto& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetPattern(6);
    mp.SetFeedRate(200);
    mp.SetSpindleSpeed(1000);
    mwCurvArray drive;
    drive.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{P(10, 0, -1), P(10, 0, -27)}));
    geo.SetDriveCurves(drive);
    auto& p = t.GetThreadingPatternParams();
    p.SetThreadOrientation(1);
    p.SetThreadDepth(0.811899);
    p.SetPitch(1.5);
    p.SetType(0);
    p.SetDepthOfFirstCut(0.25);
    p.SetMinCuttingDepth(0.05);
    p.SetFinishingCutAllowance(0.05);
    p.SetNumberOfFinishingCuts(1);
    p.SetNumberOfCuts(4);
    p.SetSpacing(0.2);
    p.SetAxialClearance(2);
    p.SetOvercut(1e-6);
    p.SetChamferingAmount(1);
    p.SetRadialClearance(20);
    mp.GetLinkParams().GetTurningLinksParams().SetFirstEntry(1);
    return geo;
}

struct Pass {
    double startZ = 0, depth = 0, feed = 0, endZ = 0;
};

// Each working section: where it starts, how deep it cuts below radius 10,
// the feed along Z and where it ends.
std::vector<Pass> Passes(mwGeoLib& geo) {
    mwGeoLib::mwCollisionsReport report(0);
    const cadcam::mwToolPath path = geo.CalcToolPath(report, false);
    std::vector<Pass> out;
    for (const auto& section : path.GetAllSections()) {
        if (dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) continue;
        Pass pass;
        bool first = true;
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) {
                const P q = m->GetPosition();
                if (first) pass.startZ = q.z(), first = false;
                pass.depth = std::max(pass.depth, 10.0 - q.x());
                if (std::abs(q.x() - (10.0 - pass.depth)) < 1e-9 && q.z() < pass.startZ - 1e-9) pass.feed = m->GetFeedRate();
                pass.endZ = q.z();
            }
        out.push_back(pass);
    }
    return out;
}

std::string Refusal(mwGeoLib& geo) {
    try {
        mwGeoLib::mwCollisionsReport report(0);
        geo.CalcToolPath(report, false);
    } catch (const misc::mwException& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(TurningThreadCalc, DepthsFollowTheInfeedRules) {
    struct Case {
        const char* name;
        int type, mode;
        double allowance;
        std::vector<double> depths;
    };
    const double rough = 0.811899 - 0.0001;
    const std::vector<Case> cases{
        // Equal area: 0.25·√k, at least 0.05 deeper each; the short last step
        // (0.7124 to 0.7619) merges into the one before.
        {"equal area", 0, 0, 0.05,
         {0.25, 0.353553, 0.433013, 0.5, 0.559017, 0.612372, 0.662372, 0.761899, 0.811899}},
        {"four equal cuts", 1, 0, 0.0001, {rough / 4, rough / 2, 3 * rough / 4, rough, 0.811899}},
        {"steps of at most 0.2", 1, 1, 0.0001, {rough / 5, 2 * rough / 5, 3 * rough / 5, 4 * rough / 5, rough, 0.811899}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mwGeoLib geo = ThreadGeo();
        auto& p = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetThreadingPatternParams();
        p.SetType(c.type);
        p.SetEqualDepthMode(c.mode);
        p.SetFinishingCutAllowance(c.allowance);
        const std::vector<Pass> passes = Passes(geo);
        ASSERT_EQ(passes.size(), c.depths.size());
        for (std::size_t k = 0; k < passes.size(); ++k) {
            EXPECT_NEAR(passes[k].depth, c.depths[k], 1e-6) << k;
            // Radial infeed from 2 mm before the start; the cut runs at the
            // feed rate given (the caller's feed per turn times the speed),
            // whatever the pitch, and pulls out over the 1 mm chamfer at the
            // thread's end.
            EXPECT_NEAR(passes[k].startZ, 1.0, 1e-9) << k;
            EXPECT_NEAR(passes[k].feed, 200.0, 1e-9) << k;
            EXPECT_NEAR(passes[k].endZ, -27.0, 1e-5) << k;
        }
    }
}

TEST(TurningThreadCalc, RefusesValuesNotAboveZeroByName) {
    const std::vector<std::pair<const char*, std::function<void(mwThreadingPatternTurningParams&)>>> cases{
        {"Pitch", [](auto& p) { p.SetPitch(0); }},
        {"ThreadDepth", [](auto& p) { p.SetThreadDepth(-1); }},
        {"DepthOfFirstCut", [](auto& p) { p.SetDepthOfFirstCut(0); }},
        {"MinCuttingDepth", [](auto& p) { p.SetMinCuttingDepth(0); }},
        {"NumberOfCuts", [](auto& p) { p.SetType(1), p.SetNumberOfCuts(0); }},
        {"Spacing", [](auto& p) { p.SetType(1), p.SetEqualDepthMode(1), p.SetSpacing(0); }},
        {"NumberOfFinishingCuts", [](auto& p) { p.SetNumberOfFinishingCuts(0); }},
    };
    for (const auto& [name, change] : cases) {
        mwGeoLib geo = ThreadGeo();
        change(geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetThreadingPatternParams());
        EXPECT_NE(Refusal(geo).find(name), std::string::npos) << name << ": " << Refusal(geo);
    }
}

// A thread deeper than its radius would cut across the spindle axis: refused,
// naming the first pass that would (the 194th of the infeed rule, the first
// below 10 mm) and the radius.
TEST(TurningThreadCalc, RefusesPassesAcrossTheAxis) {
    mwGeoLib geo = ThreadGeo();
    auto& p = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetThreadingPatternParams();
    p.SetThreadDepth(16.24);
    const std::string refusal = Refusal(geo);
    EXPECT_NE(refusal.find("pass 194 "), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("spindle axis"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("radius 10 mm"), std::string::npos) << refusal;
}

// Each pass comes down at rapid to 1 mm off the thread's diameter (the
// radial clearance is 20 mm) and feeds only from there: a working section
// starts where the rapids before it left the tool.
TEST(TurningThreadCalc, InfeedCrossesTheAirAtRapid) {
    mwGeoLib geo = ThreadGeo();
    mwGeoLib::mwCollisionsReport report(0);
    const cadcam::mwToolPath path = geo.CalcToolPath(report, false);
    int passes = 0;
    double x = 0;
    for (const auto& section : path.GetAllSections()) {
        if (!dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) {
            ++passes;
            EXPECT_NEAR(x, 11.0, 1e-9) << "pass " << passes << " is fed from farther out";
        }
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) x = m->GetPosition().x();
    }
    EXPECT_EQ(passes, 9);
}


// Inside a bore the thread is cut outwards from its crests (the minor
// diameter, the thread depth short of the thread line) to the thread line,
// the nominal diameter, where outside it is cut inwards from it.
TEST(TurningThreadCalc, AnInsideThreadIsCutFromItsCrestsToItsNominalDiameter) {
    mwGeoLib geo = ThreadGeo();
    geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetThreadingPatternParams().SetThreadOrientation(0);
    mwGeoLib::mwCollisionsReport report(0);
    const cadcam::mwToolPath path = geo.CalcToolPath(report, false);
    std::vector<double> reach;  // each pass's farthest radius
    for (const auto& section : path.GetAllSections()) {
        if (dynamic_cast<const cadcam::mwTPLinkSection*>(section.get())) continue;
        reach.push_back(0);
        for (const auto& fit : section->GetFits())
            for (const auto& m : fit->GetMoves()) reach.back() = std::max(reach.back(), m->GetPosition().x());
    }
    const std::vector<double> depths{0.25, 0.353553, 0.433013, 0.5, 0.559017, 0.612372, 0.662372, 0.761899, 0.811899};
    ASSERT_EQ(reach.size(), depths.size());
    for (std::size_t k = 0; k < reach.size(); ++k) EXPECT_NEAR(reach[k], 10 - 0.811899 + depths[k], 1e-6) << k;
}

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {

// A 60-degree V (its tip at the contour's origin, its body away from the
// axis) whose reference point the conversion sets off the tip, as a fixed
// trace point or another tracking point does: the tip cuts the thread where
// it is asked, so the path, which carries the reference point, stands off
// the tip's path by as much.
TEST(TurningThreadCalc, TheInsertsTipRunsAlongTheThreadWhereverItsReferencePointLies) {
    const auto withInsert = [](double referenceX, double referenceZ) {
        mwGeoLib geo = ThreadGeo();
        cadcam::mw2dContour<double> v;
        const double flank = 5 * std::tan(std::numbers::pi / 6);
        v.AddLine({0, 0}, {flank, -5});
        v.AddLine({flank, -5}, {flank, -15});
        v.AddLine({flank, -15}, {-flank, -15});
        v.AddLine({-flank, -15}, {-flank, -5});
        v.AddLine({-flank, -5}, {0, 0});
        geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwContourTurningTool({}, v, 12, 0)));
        auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
        t.SetToolTiltAngle(90);
        t.SetReferencePoint(2);
        t.SetCustomReferencePoint(P(referenceX, 0, referenceZ));
        return geo;
    };
    mwGeoLib atTip = withInsert(0, 0);
    const std::vector<Pass> tip = Passes(atTip);
    ASSERT_FALSE(tip.empty());
    // The reference point along the axis from the tip, and nearer the axis.
    const struct {
        double x, z;
    } cases[] = {{0, 0.2}, {-0.5, 0.2}, {-0.3, -0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "reference point " << c.x << ", " << c.z << " off the tip");
        mwGeoLib geo = withInsert(c.x, c.z);
        const std::vector<Pass> off = Passes(geo);
        ASSERT_EQ(off.size(), tip.size());
        for (std::size_t k = 0; k < tip.size(); ++k) {
            EXPECT_NEAR(off[k].startZ, tip[k].startZ + c.z, 1e-9) << k;
            EXPECT_NEAR(off[k].endZ, tip[k].endZ + c.z, 1e-9) << k;
            EXPECT_NEAR(off[k].depth, tip[k].depth - c.x, 1e-9) << k;
        }
    }
}

}  // namespace KAVRI_UNIT_ID

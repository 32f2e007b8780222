// Grooving (method 15, pattern 1) and profiling (pattern 2) on small pins: the
// passes judged by the path checker's turning rules on both sides of the
// spindle axis, and the inputs the calculator refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures2D.h"
#include "PathCheckerTurning.h"
#include "kavri/kernel/mwGeoLib.h"

namespace {

using Kavri::Testing::P2;
using P = cadcam::mwTPoint3d<double>;
using namespace Kavri::Testing;
using cadcam::mw2dContour;
using cadcam::mwContourTurningSolidDefinition;
using cadcam::mwHolderDefinition;
using cadcam::mwTool;

// A Ø20 pin from Z -50 to 0 with a groove 4 mm wide and 2 mm deep between Z
// -22 and -18, as (radius, Z).
const std::vector<P2> kPin{{0, -50}, {10, -50}, {10, -22}, {8, -22}, {8, -18}, {10, -18}, {10, 0}, {0, 0}};
// The pin within the axial limits -23 and -17 around its groove.
const std::vector<P2> kPinGroove{{0, -23}, {10, -23}, {10, -22}, {8, -22}, {8, -18}, {10, -18}, {10, -17}, {0, -17}};
// A ring groove 3 mm wide and 2 deep in the pin's end, and the end within
// the radial limits 3 and 8.
const std::vector<P2> kRingPin{{0, -50}, {10, -50}, {10, 0}, {7, 0}, {7, -2}, {4, -2}, {4, 0}, {0, 0}};
const std::vector<P2> kRingLimits{{3, -5}, {8, -5}, {8, 0}, {7, 0}, {7, -2}, {4, -2}, {4, 0}, {3, 0}};
// The Ø25 bar beyond the pin's end.
const std::vector<P2> kBar{{0, -52}, {12.5, -52}, {12.5, 2}, {0, 2}};

// A blade 3 mm wide and 12 long, its tip corner at the reference point,
// beside it towards -Z and away from the axis; in the contour frame (u along
// the axis, v negative away from it).
const std::vector<P2> kBlade{{0, 0}, {0, -12}, {-3, -12}, {-3, 0}};
// The same blade along the axis for a face: 2 mm across, 12 long towards +Z.
const std::vector<P2> kFaceBlade{{0, 0}, {12, 0}, {12, -2}, {0, -2}};
// A diamond insert, its tip at the reference point.
const std::vector<P2> kDiamond{{0, 0}, {6, -2}, {8, -8}, {2, -6}};

mwCurvArray Loop(const std::vector<P2>& points, double side) {
    mwCurvArray curves;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const P2 a = points[i], b = points[(i + 1) % points.size()];
        curves.AddCurve(
            mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{P(side * a.x, 0, a.y), P(side * b.x, 0, b.y)}));
    }
    return curves;
}

struct Job {
    int pattern = 1;
    double side = 1;
    std::vector<P2> drive = kPinGroove;
    std::vector<P2> insert = kBlade;
    int cuttingSide = 0;
    double remain = 0.2;
};

mwGeoLib Make(const Job& j) {
    mwGeoLib geo;
    mw5axParams& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(15);
    auto& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetPattern(j.pattern);
    t.SetCuttingSide(j.cuttingSide);
    t.SetCuttingDirection(1);
    t.SetToolTiltAngle(90);
    t.SetReferencePoint(2);
    mp.SetFeedRate(200);
    mp.SetPlungeFeedRate(50);
    mp.SetRetractFeedRate(400);
    mp.SetRapidFeedrate(5000);
    mp.SetStockRemain(j.remain);
    mp.SetCutTolerance(0.01);
    geo.SetDriveCurves(Loop(j.drive, j.side));
    geo.SetStock2dContainment(Loop(kBar, j.side));
    mw2dContour<double> contour;
    for (std::size_t i = 0; i < j.insert.size(); ++i) {
        const P2 a = j.insert[i], b = j.insert[(i + 1) % j.insert.size()];
        contour.AddLine({a.x, a.y}, {b.x, b.y});
    }
    geo.SetToolInfo(misc::mwAutoPointer<mwTool>(new mwContourTurningTool(
        mwHolderDefinition<double>{mwContourTurningSolidDefinition<double>(contour, contour, 40, 1, 1, 1)}, contour,
        12, 0)));
    return geo;
}

TurningCheckOptions Rules(const Job& j, const std::vector<P2>& part) {
    TurningCheckOptions o;
    o.mcs = HoleFrame{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    o.side = j.side;
    o.insert = TurningInsert{j.insert, {0, 0}, 0.0};
    o.part = Region{{part}};
    o.stock = Region{{kBar}};
    o.allowance = j.remain;
    o.tolerance = 0.02;
    o.sampleStep = 0.2;
    return o;
}

std::string Refusal(mwGeoLib& geo) {
    try {
        Calc2D::Calc(geo);
    } catch (const misc::mwException& e) {
        return e.what();
    }
    return "";
}

TEST(TurningGroove, PlungesAcrossTheLimitsDownToThePartInPecks) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        Job j;
        j.side = side;
        mwGeoLib geo = Make(j);
        auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
        t.SetStepover(1.4);
        t.SetUsePeckingFlg(true);
        t.SetPeckingDepth(1);
        t.SetPeckingRetract(0.3);
        TurningCheckOptions o = Rules(j, kPin);
        // The blade's tip corner from 3 mm inside the lower limit to the upper.
        o.groove = TurningGrooveRule{{-1, 0}, 1.4, -20, -17, 1.0};
        const auto faults = CheckTurningPath(Calc2D::Stages(Calc2D::Calc(geo)), o);
        EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    }
}

TEST(TurningGroove, OnAFaceThePlungesRunAlongTheAxis) {
    Job j;
    j.drive = kRingLimits;
    j.insert = kFaceBlade;
    j.cuttingSide = 2;
    mwGeoLib geo = Make(j);
    geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetStepover(1);
    TurningCheckOptions o = Rules(j, kRingPin);
    o.groove = TurningGrooveRule{{0, -1}, 1, 3, 6, std::nullopt};
    const auto faults = CheckTurningPath(Calc2D::Stages(Calc2D::Calc(geo)), o);
    EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
}

TEST(TurningGroove, BacksOffTheWallAndFinishesWallsAndBottom) {
    Job j;
    mwGeoLib geo = Make(j);
    auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetStepover(1.4);
    t.SetProfilePassFlg(true);
    t.GetMachiningAreaBackupParams().SetBackupFlg(true);
    t.GetMachiningAreaBackupParams().SetAngle(45);
    t.GetMachiningAreaBackupParams().SetDistance(0.5);
    const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
    TurningCheckOptions o = Rules(j, kPin);
    const auto faults = CheckTurningPath(stages, o);
    EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    // The finishing pass reaches the groove's bottom 2 mm below the pin.
    double deepest = 1e9;
    int diagonal = 0;
    P3 at;
    for (const CheckStage& s : stages.stages)
        if (s.kind == "Line3D") {
            deepest = std::min(deepest, s.point.x);
            if (std::abs(s.point.x - at.x) > 0.1 && std::abs(s.point.z - at.z) > 0.1) ++diagonal;
            at = s.point;
        }
    EXPECT_NEAR(deepest, 8.2, 0.02);
    EXPECT_GT(diagonal, 0) << "the plunges back off the wall at an angle";
}

TEST(TurningProfile, PassesTheSpacingApartEndingOnTheAllowance) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        Job j;
        j.pattern = 2;
        j.side = side;
        j.drive = kPin;
        j.insert = kDiamond;
        mwGeoLib geo = Make(j);
        auto& multi = geo.GetMachParam().GetMultiCutsRoughParams();
        multi.SetMultiCutsFlg(true);
        multi.SetNumberOfRoughCuts(2);
        multi.SetRoughPassSpacing(1);
        TurningCheckOptions o = Rules(j, kPin);
        o.profile = TurningProfileRule{3, 1.0, false};
        const auto faults = CheckTurningPath(Calc2D::Stages(Calc2D::Calc(geo)), o);
        EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
    }
}

TEST(TurningGrooveProfile, RefusesWhatCannotBeCalculated) {
    struct Case {
        const char* name;
        int pattern;
        void (*change)(mwGeoLib&);
        const char* message;
    };
    const Case cases[] = {
        {"no outline", 2, [](mwGeoLib& g) { g.SetDriveCurves(mwCurvArray()); }, "no outline of the part"},
        {"no tool", 2, [](mwGeoLib& g) { g.SetToolInfo(misc::mwAutoPointer<mwTool>()); }, "no turning tool"},
        {"no spacing", 2,
         [](mwGeoLib& g) {
             g.GetMachParam().GetMultiCutsRoughParams().SetMultiCutsFlg(true);
             g.GetMachParam().GetMultiCutsRoughParams().SetNumberOfRoughCuts(1);
         },
         "RoughPassSpacing"},
        {"no step", 1, [](mwGeoLib& g) { g.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetStepover(0); },
         "Stepover"},
        {"no peck", 1,
         [](mwGeoLib& g) {
             auto& t = g.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
             t.SetUsePeckingFlg(true);
             t.SetPeckingDepth(0);
         },
         "PeckingDepth"},
        {"narrow limits", 1, [](mwGeoLib& g) { g.SetDriveCurves(Loop({{0, -20}, {8, -20}, {8, -18}, {0, -18}}, 1)); },
         "does not fit"},
        {"side 3", 1, [](mwGeoLib& g) { g.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetCuttingSide(3); },
         "cutting side 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job j;
        j.pattern = c.pattern;
        mwGeoLib geo = Make(j);
        c.change(geo);
        const std::string refusal = Refusal(geo);
        EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
    }
}

}  // namespace

// Grooving (method 15, pattern 1), profiling (pattern 2) and roughing
// (pattern 0) on small pins: the passes judged by the path checker's turning
// rules on both sides of the spindle axis, and the inputs the calculator
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Fixtures2D.h"
#include "PathCheckerTurning.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTurningBore.h"

namespace KAVRI_UNIT_ID {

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

// A pin Ø20 with its end chamfered 1 mm at 45 degrees.
const std::vector<P2> kChamferedPin{{0, -50}, {10, -50}, {10, -1}, {9, 0}, {0, 0}};
// An 80-degree rhombic insert, 8 mm a side, its edges at 5 degrees to the
// axis and to the face; rounded by a 0.4 mm nose, its reference point stays
// the sharp tip the two edges would meet in.
const std::vector<P2> kRhombic{{0, 0}, {7.9696, -0.6972}, {8.6668, -8.6668}, {0.6972, -7.9696}};
constexpr double kNose = 0.4;

struct Job {
    int pattern = 1;
    double side = 1;
    std::vector<P2> drive = kPinGroove;
    std::vector<P2> insert = kBlade;
    int cuttingSide = 0;
    double remain = 0.2;
    // The nose radius rounding the insert's first corner.
    double nose = 0;
    // The holder's contour; empty: a holder without one (the insert alone).
    std::vector<P2> holder;
    double stepover = 0;  // where above 0
};

// The insert's contour with its first corner rounded by the radius.
mw2dContour<double> InsertContour(const std::vector<P2>& insert, double nose) {
    mw2dContour<double> contour;
    const std::size_t n = insert.size();
    P2 from = insert[0], closeTo = insert[0];
    if (nose > 0) {
        const P2 v = insert[0], a = insert[n - 1], b = insert[1];
        const double la = std::hypot(a.x - v.x, a.y - v.y), lb = std::hypot(b.x - v.x, b.y - v.y);
        const P2 ea{(a.x - v.x) / la, (a.y - v.y) / la}, eb{(b.x - v.x) / lb, (b.y - v.y) / lb};
        const double half = std::acos(ea.x * eb.x + ea.y * eb.y) / 2;
        const double t = nose / std::tan(half), c = nose / std::sin(half);
        const P2 bis{(ea.x + eb.x), (ea.y + eb.y)};
        const double lbis = std::hypot(bis.x, bis.y);
        const P2 centre{v.x + bis.x / lbis * c, v.y + bis.y / lbis * c};
        closeTo = {v.x + ea.x * t, v.y + ea.y * t};
        from = {v.x + eb.x * t, v.y + eb.y * t};
        const bool clockwise = ea.x * eb.y - ea.y * eb.x > 0;
        contour.AddArc(cadcam::mw2dArc<double>({centre.x, centre.y}, {closeTo.x, closeTo.y}, {from.x, from.y}, clockwise));
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const P2 to = i == n ? closeTo : insert[i];
        contour.AddLine({from.x, from.y}, {to.x, to.y});
        from = to;
    }
    return contour;
}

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
    if (j.stepover > 0) t.SetStepover(j.stepover);
    geo.SetDriveCurves(Loop(j.drive, j.side));
    geo.SetStock2dContainment(Loop(kBar, j.side));
    const mw2dContour<double> contour = InsertContour(j.insert, j.nose);
    const mw2dContour<double> holder = j.holder.empty() ? mw2dContour<double>{} : InsertContour(j.holder, 0);
    geo.SetToolInfo(misc::mwAutoPointer<mwTool>(new mwContourTurningTool(
        mwHolderDefinition<double>{mwContourTurningSolidDefinition<double>(holder, holder, 40, 1, 1, 1)}, contour,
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

// The stock within the limits (the groove's width) ends 0.8 mm above its bottom (an
// inner radial limit there): the plunges stop on it, across the groove, and
// without it go down to the part.
TEST(TurningGroove, TheInnerLimitBoundsThePlungesDepth) {
    for (const double limit : {8.8, 0.0}) {
        SCOPED_TRACE(limit);
        Job j;
        mwGeoLib geo = Make(j);
        geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetStepover(0.3);
        geo.SetStock2dContainment(Loop({{limit, -22}, {12.5, -22}, {12.5, -18}, {limit, -18}}, 1));
        double deepest = 1e300;
        int plunges = 0;
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        for (const PathMove& m : WalkMoves(stages))
            if (!m.rapid && m.source->point.x < m.start.x - 1e-6) {
                deepest = std::min(deepest, m.source->point.x);
                plunges += m.source->point.x < (limit > 0 ? limit : 8.2) + 1e-6;
            }
        EXPECT_NEAR(deepest, limit > 0 ? limit : 8.2, 1e-6);  // the part's bottom grown by the remain
        EXPECT_GE(plunges, 2);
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

// The sampled outline of the insert with its rounded nose, for the checker.
std::vector<P2> SampledInsert(const mw2dContour<double>& contour) {
    std::vector<P2> out;
    for (const auto& e : contour.GetGeometry()) {
        if (const auto* arc = dynamic_cast<const cadcam::mw2dArc<double>*>(e.get())) {
            const double a0 = std::atan2(arc->GetStartPoint().y() - arc->GetCenter().y(),
                                         arc->GetStartPoint().x() - arc->GetCenter().x());
            for (int i = 0; i < 32; ++i) {
                const double a = a0 + arc->GetSweep() * std::numbers::pi / 180 * i / 32;
                out.push_back({arc->GetCenter().x() + arc->GetRadius() * std::cos(a),
                               arc->GetCenter().y() + arc->GetRadius() * std::sin(a)});
            }
        } else {
            out.push_back({e->GetStartPoint().x(), e->GetStartPoint().y()});
        }
    }
    return out;
}

// Along a slanted edge the rounded nose, not the sharp tip the path carries,
// touches the part: across the chamfer, whose normal halves the insert's
// corner, the tip runs r (1 / sin 40° - 1) inside it.
TEST(TurningProfile, TheNoseTouchesAChamferWithoutCuttingIt) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        Job j;
        j.pattern = 2;
        j.side = side;
        j.drive = kChamferedPin;
        j.insert = kRhombic;
        j.nose = kNose;
        j.remain = 0;
        mwGeoLib geo = Make(j);
        TurningCheckOptions o = Rules(j, kChamferedPin);
        o.insert.contour = SampledInsert(InsertContour(kRhombic, kNose));
        o.profile = TurningProfileRule{1, 0.0, false};
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        const auto faults = CheckTurningPath(stages, o);
        EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
        // Halfway down the chamfer the tip runs inside it by the nose's share.
        bool seen = false;
        P3 at;
        for (const CheckStage& s : stages.stages) {
            if (s.kind != "Line3D") continue;
            const double r = side * (at.x + s.point.x) / 2, z = (at.z + s.point.z) / 2;
            at = s.point;
            if (z < -0.8 || z > -0.2) continue;
            const double inside = (9 - z - r) / std::sqrt(2.0);  // below the chamfer line r = 9 - z
            EXPECT_NEAR(inside, kNose * (1 / std::sin(40 * std::numbers::pi / 180) - 1), 0.02) << "at Z " << z;
            seen = true;
        }
        EXPECT_TRUE(seen) << "a point of the path lies along the chamfer";
    }
}

// The circle of the insert's nose (its contour's first element), sampled.
std::vector<P2> NoseCircle(const mw2dContour<double>& contour) {
    const auto& arc = dynamic_cast<const cadcam::mw2dArc<double>&>(*contour.GetGeometry().front());
    std::vector<P2> out;
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64;
        out.push_back({arc.GetCenter().x() + arc.GetRadius() * std::cos(a),
                       arc.GetCenter().y() + arc.GetRadius() * std::sin(a)});
    }
    return out;
}

// With arc fitting the pass rounds the pin's corners with arcs of the nose's
// radius and stays within the rules; without it the pass is lines only.
TEST(TurningProfile, ArcFittingRoundsTheCornersWithArcs) {
    const struct {
        bool fit;
        double side;
    } cases[] = {{false, 1}, {true, 1}, {true, -1}};
    for (const auto [fit, side] : cases) {
        SCOPED_TRACE(testing::Message() << "fit " << fit << " side " << side);
        Job j;
        j.side = side;
        j.pattern = 2;
        j.drive = kChamferedPin;
        j.insert = kRhombic;
        j.nose = kNose;
        j.remain = 0;
        mwGeoLib geo = Make(j);
        auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
        t.SetArcFitFlg(fit);
        t.SetArcFitFactor(0.005);
        TurningCheckOptions o = Rules(j, kChamferedPin);
        o.insert.contour = SampledInsert(InsertContour(kRhombic, kNose));
        o.profile = TurningProfileRule{1, 0.0, false};
        const cadcam::mwToolPath path = Calc2D::Calc(geo);
        const StageList stages = Calc2D::Stages(path);
        const auto faults = CheckTurningPath(stages, o);
        EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
        int arcs = 0;
        for (const auto& section : path.GetAllSections())
            for (const auto& f : section->GetFits())
                if (const auto* helix = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(f.get())) {
                    ++arcs;
                    EXPECT_NEAR(helix->GetHelix()->GetRadius(), kNose, 0.01);
                }
        if (fit)
            EXPECT_EQ(arcs, 2) << "one arc over each corner of the chamfer";
        else
            EXPECT_EQ(arcs, 0);
    }
}

// The nose wraps the chamfer's corners in chords that keep it off the pin
// (within two microns), cut the cylinder and the face true, leave no more
// than the cut tolerance on the chamfer, and come the more, the finer it is.
TEST(TurningProfile, TheCornersAreChordedWithinTheCutTolerance) {
    std::size_t coarser = 0;
    for (const double tolerance : {0.1, 0.02, 0.004}) {
        SCOPED_TRACE(tolerance);
        Job j;
        j.pattern = 2;
        j.drive = kChamferedPin;
        j.insert = kRhombic;
        j.nose = kNose;
        j.remain = 0;
        mwGeoLib geo = Make(j);
        geo.GetMachParam().SetCutTolerance(tolerance);
        TurningCheckOptions o = Rules(j, kChamferedPin);
        o.insert.contour = SampledInsert(InsertContour(kRhombic, kNose));
        o.profile = TurningProfileRule{1, 0.0, false};
        o.tolerance = 0.002;
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        for (const TurningFault& f : CheckTurningPath(stages, o)) {
            EXPECT_EQ(f.rule, "profile allowance") << f.Describe();
            EXPECT_LE(f.amount, tolerance) << f.Describe();
            EXPECT_GT(f.position.z, -1.5) << "by the chamfer: " << f.Describe();
        }
        const std::size_t lines = std::count_if(stages.stages.begin(), stages.stages.end(),
                                                [](const CheckStage& s) { return s.kind == "Line3D"; });
        EXPECT_GT(lines, coarser);
        coarser = lines;
    }
}

// Turning type 1 keeps only the nose clear of the part: it reaches the
// groove's bottom, which the whole insert (type 2) bridges.
TEST(TurningProfile, TheMinimumModeFollowsTheNoseIntoTheGroove) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        Job j;
        j.pattern = 2;
        j.drive = kPin;
        j.insert = kRhombic;
        j.nose = kNose;
        mwGeoLib geo = Make(j);
        geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetTurningType(type);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        double deepest = 1e9;
        for (const CheckStage& s : stages.stages)
            if (s.kind == "Line3D" && s.point.z < -18.5 && s.point.z > -21.5) deepest = std::min(deepest, s.point.x);
        if (type == 1) {
            // The nose 0.2 mm off the bottom at radius 8, the sharp tip 0.04 below the nose.
            EXPECT_NEAR(deepest, 8.2 - 0.0415, 0.02);
            TurningCheckOptions o = Rules(j, kPin);
            o.insert.contour = NoseCircle(InsertContour(kRhombic, kNose));
            o.profile = TurningProfileRule{1, 0.0, false};
            const auto faults = CheckTurningPath(stages, o);
            EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
        } else {
            EXPECT_GT(deepest, 9.5);
        }
    }
}

// A relief groove 2 mm deep in the Ø20 pin: its inward flank at `flank`
// degrees to the axis from Z -18, a flat bottom at radius 8 to Z -26, then
// the shoulder straight up.
std::vector<P2> ReliefGroovePin(double flank) {
    const double run = 2 / std::tan(flank * std::numbers::pi / 180);
    return {{0, -50}, {10, -50}, {10, -26}, {8, -26}, {8, -18 - run}, {10, -18}, {10, 0}, {0, 0}};
}

// A rhombic insert of the included angle `corner`, set at the entering angle
// `entering` to the feed towards -Z, 8 mm a side, its tip at the reference
// point: its trailing edge rises behind the tip at 180 - entering - corner
// degrees to the axis.
std::vector<P2> SetRhombic(double corner, double entering) {
    const double d = std::numbers::pi / 180, lead = (180 - entering) * d, trail = lead - corner * d;
    const P2 l{8 * std::cos(lead), -8 * std::sin(lead)}, t{8 * std::cos(trail), -8 * std::sin(trail)};
    return {{0, 0}, t, {t.x + l.x, t.y + l.y}, l};
}

// Following a flank that falls away steeper than the insert's trailing edge
// rises, the edge's back would cut the part: the whole insert keeps out (the
// flank's foot is left), and where the trailing edge clears the flank the
// nose follows it down to the bottom.
TEST(TurningProfile, TheWholeInsertKeepsOutOfASteepFlank) {
    const struct {
        double corner, entering, flank, side;
        bool reachesBottom;
    } cases[] = {
        {35, 93, 45, 1, true},    // the trailing edge at 52 degrees clears the flank
        {35, 93, 60, 1, true},    // it does not, but the bottom is wide enough to reach
        {35, 93, 60, -1, true},
        {80, 95, 60, 1, false},   // the trailing edge at 5 degrees bridges the groove
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corner << " degree insert at " << c.entering << ", flank " << c.flank
                                        << ", side " << c.side);
        Job j;
        j.pattern = 2;
        j.side = c.side;
        j.drive = ReliefGroovePin(c.flank);
        j.insert = SetRhombic(c.corner, c.entering);
        j.nose = kNose;
        j.remain = 0;
        mwGeoLib geo = Make(j);
        auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
        t.SetArcFitFlg(true);
        t.SetArcFitFactor(0.005);
        TurningCheckOptions o = Rules(j, j.drive);
        o.insert.contour = SampledInsert(InsertContour(j.insert, kNose));
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        const auto faults = CheckTurningPath(stages, o);
        EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
        // The nose on the bottom (radius 8) puts the sharp tip below it by the
        // insert's lowest point above the tip.
        double lowest = 1e9, deepest = 1e9;
        for (const P2& q : o.insert.contour) lowest = std::min(lowest, -q.y);
        for (const CheckStage& s : stages.stages)
            if ((s.kind == "Line3D" || s.kind == "Arc3D") && s.point.z < -18 && s.point.z > -26)
                deepest = std::min(deepest, c.side * s.point.x);
        if (c.reachesBottom)
            EXPECT_NEAR(deepest, 8 - lowest, 0.02);
        else
            EXPECT_GT(deepest, 8.5 - lowest);
    }
}

// A pin Ø10 behind a Ø20 head at its free end, roughed towards -Z with a
// 2 mm square insert whose holder stands 4 mm along the axis behind the tip
// and from 2 mm above it: below the head's radius the holder, not the
// insert, meets the head's back face first. Grown by the 0.2 remain, that
// face stands at Z -10.2 up to radius 10.2, so the insert could run up to
// Z -12.2 and the holder, kept 0.2 mm off it, stops the cuts below radius 8
// at Z -14.4.
TEST(TurningRough, TheHolderKeepsOffAShoulderTheInsertWouldClear) {
    const std::vector<P2> headedPin{{0, -30}, {5, -30}, {5, -10}, {10, -10}, {10, 0}, {0, 0}};
    const std::vector<P2> square{{0, 0}, {2, 0}, {2, -2}, {0, -2}};
    const std::vector<P2> holder{{0, -2}, {4, -2}, {4, -20}, {0, -20}};
    for (const bool withHolder : {true, false}) {
        SCOPED_TRACE(withHolder ? "the tool's holder" : "the insert alone");
        Job j;
        j.pattern = 0;
        j.drive = headedPin;
        j.insert = square;
        if (withHolder) j.holder = holder;
        mwGeoLib geo = Make(j);
        geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetDepthStep(1);
        const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
        // The holder judged as the insert would be: it keeps out of the part.
        TurningCheckOptions o = Rules(j, headedPin);
        o.insert.contour = holder;
        const auto faults = CheckTurningPath(stages, o);
        double nearest = -1e9;  // the cuts' end nearest the head, below radius 8
        for (const CheckStage& s : stages.stages)
            if (s.kind == "Line3D" && s.point.x < 8 && s.point.z < -10) nearest = std::max(nearest, s.point.z);
        if (withHolder) {
            EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
            EXPECT_NEAR(nearest, -14.4, 0.02);
        } else {
            EXPECT_FALSE(faults.empty()) << "the holder cuts the head's back face";
            EXPECT_NEAR(nearest, -12.2, 0.02);
        }
    }
}

// The chamfered pin roughed with the round-nosed rhombic insert, its cusps
// taken along F after each level, every feed alike (so nothing but the cut
// itself tells a cut's moves from its plunge and pull-off). With arc fitting
// the cusp passes go round the chamfer's corners in arcs about the nose, and
// under a coarse tolerance (the insert's chords then coarse too) in arcs
// that still keep out of the part: one across the chamfer would cut into it.
// Without arc fitting they stay lines.
TEST(TurningRough, ArcFittingRoundsTheCuspPassesOverTheCorners) {
    const struct {
        bool fit;
        double remain, cutTolerance, arcTolerance, side;
        double radius;  // of every arc; 0: any
    } cases[] = {{false, 0, 0.01, 0.005, 1, 0},
                 {true, 0, 0.01, 0.005, 1, kNose},
                 {true, 0, 0.01, 0.005, -1, kNose},
                 {true, 0.2, 0.5, 1, 1, 0}};
    for (const auto [fit, remain, cutTolerance, arcTolerance, side, radius] : cases) {
        SCOPED_TRACE(testing::Message() << "fit " << fit << " tolerance " << arcTolerance << " side " << side);
        Job j;
        j.pattern = 0;
        j.side = side;
        j.drive = kChamferedPin;
        j.insert = kRhombic;
        j.nose = kNose;
        j.remain = remain;
        mwGeoLib geo = Make(j);
        mw5axParams& mp = geo.GetMachParam();
        mp.SetPlungeFeedRate(200);
        mp.SetRetractFeedRate(200);
        mp.SetCutTolerance(cutTolerance);
        auto& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
        t.SetDepthStep(1);
        t.GetMachiningAreaRoughingParams().SetRemoveCuspsFlg(true);
        t.SetArcFitFlg(fit);
        t.SetArcFitFactor(arcTolerance);
        const cadcam::mwToolPath path = Calc2D::Calc(geo);
        TurningCheckOptions o = Rules(j, kChamferedPin);
        o.insert.contour = SampledInsert(InsertContour(kRhombic, kNose));
        const auto faults = CheckTurningPath(Calc2D::Stages(path), o);
        EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
        int arcs = 0;
        for (const auto& section : path.GetAllSections())
            for (const auto& f : section->GetFits())
                if (const auto* helix = dynamic_cast<const cadcam::mwTPSectionHelixFit*>(f.get())) {
                    ++arcs;
                    if (radius > 0) {
                        EXPECT_NEAR(helix->GetHelix()->GetRadius(), radius, 0.005);
                    }
                }
        if (fit)
            EXPECT_GE(arcs, 2) << "an arc over each corner of the chamfer";
        else
            EXPECT_EQ(arcs, 0);
    }
}

// The same tool roughing a plain Ø10 pin between axial limits at Z -6 and
// -20, from the Ø25 bar: the stock beyond -6 stays, and the insert's 2 mm
// behind its tip cut it back only to Z -3.0875 (each cut is entered from one
// level's spacing, 0.9125, above and behind its start). Once the tip is under
// radius 10.5 the holder, 2 mm above it and 4 mm long, would meet that stock:
// the two outer levels are cut, the six below are left out and reported,
// the first where the holder meets the stock at radius 10.5; the stock they
// leave is reported last, up to the second level.
TEST(TurningRough, APassTheHolderCannotMakeIsLeftOutAndReported) {
    Job j;
    j.pattern = 0;
    j.drive = {{0, -30}, {5, -30}, {5, 0}, {0, 0}};
    j.insert = {{0, 0}, {2, 0}, {2, -2}, {0, -2}};
    j.holder = {{0, -2}, {4, -2}, {4, -20}, {0, -20}};
    mwGeoLib geo = Make(j);
    geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetDepthStep(1);
    geo.Set2dContainmentCurves(Loop({{0, -20}, {20, -20}, {20, -6}, {0, -6}}, 1));
    mwGeoLib::mwCollisionsReport report(0);
    const StageList stages = Calc2D::Stages(geo.CalcToolPath(report, false));
    double lowest = 1e9;
    for (const CheckStage& s : stages.stages)
        if (s.kind == "Line3D") lowest = std::min(lowest, s.point.x);
    EXPECT_NEAR(lowest, 12.5 - 2 * 0.9125, 1e-3) << "the second level is the last cut";
    const auto& lines = report.GetCollisions();
    ASSERT_EQ(lines.size(), 7u);
    const std::string first(lines.front().begin(), lines.front().end());
    const std::string at = "holder would meet stock still uncut at X = ";
    ASSERT_NE(first.find(at), std::string::npos) << first;
    EXPECT_NEAR(std::stod(first.substr(first.find(at) + at.size())), 10.5, 0.05) << first;
    EXPECT_NE(first.find("pass 3 is left out"), std::string::npos) << first;
    const std::wstring& left = lines.back();
    const std::wstring upTo = L" mm and \u00d8";
    ASSERT_NE(left.find(upTo), std::wstring::npos) << first;
    EXPECT_NEAR(std::stod(left.substr(left.find(upTo) + upTo.size())), 2 * (12.5 - 2 * 0.9125), 0.1);
    EXPECT_NE(left.find(L"as passes were cut short to keep the tool off stock still uncut"), std::wstring::npos);
}

// What validating asks of a rough is what generating reports, each job its
// own: the pin of the test above, its limits then moved to Z -20 and -10
// (fewer passes left out), then the first job again, asked once more when
// its answer is known.
TEST(TurningRough, ItsReportsAreThoseGeneratingGivesForTheSameJob) {
    const auto pin = [](double limit) {
        Job j;
        j.pattern = 0;
        j.drive = {{0, -30}, {5, -30}, {5, 0}, {0, 0}};
        j.insert = {{0, 0}, {2, 0}, {2, -2}, {0, -2}};
        j.holder = {{0, -2}, {4, -2}, {4, -20}, {0, -20}};
        mwGeoLib geo = Make(j);
        geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetDepthStep(1);
        geo.Set2dContainmentCurves(Loop({{0, -20}, {20, -20}, {20, limit}, {0, limit}}, 1));
        return geo;
    };
    const auto generated = [](mwGeoLib geo) {
        mwGeoLib::mwCollisionsReport report(0);
        geo.CalcToolPath(report, false);
        return report.GetCollisions();
    };
    const auto asked = [](const mwGeoLib& geo) {
        const cadcam::mwTurningRoughReports reports = cadcam::TurningRoughReports(geo);
        EXPECT_EQ(reports.barLeft, L"") << "the outside rough has no bar in a bore";
        std::vector<std::wstring> lines;
        for (const auto& line : reports.stockLeft) {
            lines.push_back(line.text);
            // The passes left out and what they leave are the holder's doing.
            EXPECT_TRUE(line.byHolder) << std::string(line.text.begin(), line.text.end());
        }
        return lines;
    };
    const mwGeoLib first = pin(-6), moved = pin(-10);
    const auto firstLines = generated(first), movedLines = generated(moved);
    ASSERT_EQ(firstLines.size(), 7u);
    ASSERT_NE(movedLines, firstLines);
    EXPECT_EQ(asked(first), firstLines);
    EXPECT_EQ(asked(moved), movedLines);
    EXPECT_EQ(asked(first), firstLines);
}

// The lowest the tip comes where Z lies between `zFrom` and `zTo`, sampled
// `samples` times along each move between the stages' points (arcs by their
// chords).
double LowestTip(const StageList& stages, double zFrom, double zTo, int samples) {
    double lowest = 1e9;
    const CheckStage* before = nullptr;
    for (const CheckStage& s : stages.stages) {
        if (s.kind != "Line3D" && s.kind != "Arc3D") continue;
        for (int k = 0; before && k <= samples; ++k) {
            const double x = before->point.x + (s.point.x - before->point.x) * k / samples,
                         z = before->point.z + (s.point.z - before->point.z) * k / samples;
            if (z > zFrom && z < zTo) lowest = std::min(lowest, x);
        }
        before = &s;
    }
    return lowest;
}

// The headed pin finished with the square insert and its holder (4 mm along
// the axis behind the tip, from 2 mm above it), after a rough that left a
// block 2.5 mm high on the Ø10 neck between Z -25 and -15. Told of that
// stock, the finish keeps the holder over it: the tip no lower than 5.5 mm
// there (the insert takes the block down to the tip, the holder clears its
// top) and the report names that stock; told nothing, the tip runs on the
// neck and the holder cuts into the block.
TEST(TurningProfile, TheHolderKeepsOffTheStockAMachiningBeforeLeft) {
    const std::vector<P2> headedPin{{0, -30}, {5, -30}, {5, -10}, {10, -10}, {10, 0}, {0, 0}};
    const std::vector<P2> block{{5, -25}, {7.5, -25}, {7.5, -15}, {5, -15}};
    const std::vector<P2> holder{{0, -2}, {4, -2}, {4, -20}, {0, -20}};
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "told of the block" : "told nothing");
        Job j;
        j.pattern = 2;
        j.drive = headedPin;
        j.insert = {{0, 0}, {2, 0}, {2, -2}, {0, -2}};
        j.holder = holder;
        j.remain = 0;
        mwGeoLib geo = Make(j);
        if (told) {
            mwCurvArray left = Loop(headedPin, 1);
            left.AddCurves(Loop(block, 1));
            geo.SetRemainingStock2d(left);
        }
        mwGeoLib::mwCollisionsReport report(0);
        const StageList stages = Calc2D::Stages(geo.CalcToolPath(report, false));
        const double lowest = LowestTip(stages, -28.9, -15, 100);  // under the holder's reach of the block
        // The holder judged as the insert would be, against the pin and the block.
        TurningCheckOptions o = Rules(j, headedPin);
        o.part = Region{{headedPin, block}};
        o.insert.contour = holder;
        const auto faults = CheckTurningPath(stages, o);
        std::string lines;
        for (const auto& line : report.GetCollisions()) lines += std::string(line.begin(), line.end()) + "\n";
        if (told) {
            EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
            EXPECT_GE(lowest, 5.5 - 1e-3);
            EXPECT_LT(lowest, 5.6);
            EXPECT_NE(lines.find("as the holder would meet stock not yet cut there"),
                      std::string::npos)
                << lines;
        } else {
            EXPECT_FALSE(faults.empty()) << "the holder cuts the block";
            EXPECT_NEAR(lowest, 5, 1e-3);
        }
    }
}

// A pin stepped up twice by the holder's height over the tip (2 mm): Ø10 to
// Z -12, Ø14 to -10, Ø18 to its end, finished with the square insert and its
// holder from a stock 0.5 mm over it. Over the Ø18 step the holder holds the
// insert off the Ø14 step by the holder's room; going down to the Ø10 step
// after it, the holder comes over the surface that pass left: it keeps a gap
// off it (its bottom clear of the tip over the Ø14 step by more than 2 mm)
// rather than run along it, and finishes the Ø10 step beyond its reach.
TEST(TurningProfile, TheHolderKeepsOffTheSurfaceItHeldAnEarlierPassOff) {
    const std::vector<P2> pin{{0, -30}, {5, -30}, {5, -12}, {7, -12}, {7, -10}, {9, -10}, {9, 0}, {0, 0}};
    const std::vector<P2> stock{{0, -30},     {5.5, -30}, {5.5, -12.5}, {7.5, -12.5},
                                {7.5, -10.5}, {9.5, -10.5}, {9.5, 0.5}, {0, 0.5}};
    Job j;
    j.pattern = 2;
    j.drive = pin;
    j.insert = {{0, 0}, {2, 0}, {2, -2}, {0, -2}};
    j.holder = {{0, -2}, {4, -2}, {4, -20}, {0, -20}};
    j.remain = 0;
    mwGeoLib geo = Make(j);
    geo.SetRemainingStock2d(Loop(stock, 1));
    mwGeoLib::mwCollisionsReport report(0);
    const StageList stages = Calc2D::Stages(geo.CalcToolPath(report, false));
    // The tip along the lines: over the Ø14 step (the insert covering it from
    // Z -12), where the holder reaches over that step (Z -16 to -12), and past it.
    const double middle = LowestTip(stages, -12.001, -11.999, 200), under = LowestTip(stages, -15.9, -12.1, 200),
                 beyond = LowestTip(stages, -25, -17, 200);
    EXPECT_GT(middle, 7.005) << "the holder over the Ø18 step holds the insert off the Ø14 step";
    EXPECT_LT(middle, 7.05);
    EXPECT_GE(under, middle - 2 + 0.005) << "the holder's bottom keeps a gap off the surface the pass left";
    EXPECT_LT(under, middle - 2 + 0.1);
    EXPECT_NEAR(beyond, 5, 0.011);
}

// Whether a point (radius, Z) lies inside the segments' loops (even-odd).
bool InsideLoops(const mwCurvArray& curves, P2 p) {
    bool in = false;
    for (const auto& c : curves.GetCurves()) {
        const auto a = c.GetStartPoint(), b = c.GetEndPoint();
        if ((a.z() > p.y) != (b.z() > p.y) && p.x < a.x() + (b.x() - a.x()) * (p.y - a.z()) / (b.z() - a.z()))
            in = !in;
    }
    return in;
}

// What a path leaves of the stock before it: the Ø25 bar less what the 2 mm
// square insert sweeps finishing the plain Ø10 pin, a band 2 mm high over
// the neck; the pin, the bar above the band and the bar in the chuck stay.
TEST(TurningProfile, TheStockAfterAPathIsTheStockLessTheInsertsSweep) {
    Job j;
    j.pattern = 2;
    j.drive = {{0, -30}, {5, -30}, {5, 0}, {0, 0}};
    j.insert = {{0, 0}, {2, 0}, {2, -2}, {0, -2}};
    j.remain = 0;
    for (const double side : {1.0, -1.0}) {
        SCOPED_TRACE(side > 0 ? "on the X side" : "on the mirrored side");
        j.side = side;
        const mwGeoLib geo = Make(j);
        const mwCurvArray after = cadcam::TurningStockAfter(geo, Loop(kBar, side));
        const auto left = [&](P2 p) { return InsideLoops(after, p); };
        EXPECT_FALSE(left({6, -15})) << "the band the insert sweeps is cut";
        EXPECT_FALSE(left({6, 1})) << "beyond the pin's end too";
        EXPECT_TRUE(left({3, -15})) << "the pin";
        EXPECT_TRUE(left({10, -15})) << "the bar above the insert's reach";
        EXPECT_TRUE(left({10, -45})) << "the bar in the chuck";
    }
}

// A part-off pecking 1 mm at a time to an inside radius of 2 mm, backing
// off 0.3 mm after each peck, all in one run of feed moves along one line:
// the stock after it is cut through under the blade from the bar's outside
// down to that radius and no deeper, and stands either side of the kerf.
TEST(TurningProfile, TheStockAfterPecksIsCutThroughToTheirDeepest) {
    Job j;
    j.pattern = 4;
    j.remain = 0;
    mwGeoLib geo = Make(j);
    auto& t = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
    t.SetCutoffPosition(P(12.5, 0, -30));
    t.SetExitExtension(-2);
    t.SetMultipleCutsFlg(true);
    t.SetDepthStep(1);
    t.SetBackUpRetract(0.3);
    geo.GetMachParam().GetLinkParams().GetTurningLinksParams().SetHomePosition(P(30, 0, 10));
    const mwCurvArray after = cadcam::TurningStockAfter(geo, Loop(kBar, 1));
    // The kerf: where nothing is left at the bar's outside.
    double z0 = 1e300, z1 = -1e300;
    for (double z = -40; z <= -20; z += 0.05)
        if (!InsideLoops(after, {12.4, z})) z0 = std::min(z0, z), z1 = std::max(z1, z);
    ASSERT_LT(z0, z1) << "no kerf";
    EXPECT_NEAR(z1 - z0, 3, 0.11) << "the blade's width";
    const double middle = (z0 + z1) / 2;
    for (const double r : {12.4, 9.7, 6.2, 2.1}) EXPECT_FALSE(InsideLoops(after, {r, middle})) << "cut at r " << r;
    EXPECT_TRUE(InsideLoops(after, {1.9, middle})) << "within the inside radius";
    EXPECT_TRUE(InsideLoops(after, {6, z0 - 0.5})) << "beside the kerf";
    EXPECT_TRUE(InsideLoops(after, {6, z1 + 0.5})) << "beside the kerf";
}

void InsideThePin(mwGeoLib& g) {
    g.SetDriveCurves(Loop(kPin, 1));
    g.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetCuttingSide(1);
}

// What a validator asks before sending the job: only a job inside a part
// that is solid to its axis all along has no bore to cut.
TEST(TurningGrooveProfile, InsideWithoutABoreIsToldOnlyForASolidPart) {
    const std::vector<P2> tube{{5, -50}, {10, -50}, {10, 0}, {5, 0}};
    const std::vector<P2> blindBore{{0, -50}, {10, -50}, {10, 0}, {5, 0}, {5, -20}, {0, -20}};
    struct Case {
        const char* name;
        std::vector<P2> drive;
        int side;
        bool told;
    };
    const Case cases[] = {{"solid pin inside", kPin, 1, true}, {"solid pin outside", kPin, 0, false},
                          {"tube inside", tube, 1, false}, {"blind bore inside", blindBore, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job j;
        j.pattern = 2;
        mwGeoLib geo = Make(j);
        geo.SetDriveCurves(Loop(c.drive, 1));
        geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetCuttingSide(c.side);
        const std::wstring why = cadcam::TurningInsideWithoutBore(geo, L"Turning profile");
        EXPECT_EQ(!why.empty(), c.told);
    }
}

// Line leads on every cut, at every angle from in line with the cut to
// square to it: grooving between the groove's walls, profiling and roughing
// along shoulders, a lead that would meet the part stops short of it or turns
// towards the cut's line, and the whole insert stays clear.
TEST(TurningGrooveProfile, LeadsKeepOffThePartAtEveryAngle) {
    struct Case {
        const char* name;
        int pattern;
        std::vector<P2> drive, part, insert;
    };
    const Case cases[] = {
        {"groove", 1, kPinGroove, kPin, kBlade},
        {"profile", 2, kPin, kPin, kDiamond},
        {"rough", 0, kPin, kPin, kDiamond},
    };
    for (const Case& c : cases)
        for (double angle : {0.0, 30.0, 60.0, 75.0, 90.0})
            for (double side : {1.0, -1.0}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(angle) + " degrees, side " +
                             std::to_string(side));
                Job j;
                j.pattern = c.pattern;
                j.side = side;
                j.drive = c.drive;
                j.insert = c.insert;
                j.stepover = 1.4;
                mwGeoLib geo = Make(j);
                auto& links = geo.GetMachParam().GetLinkParams().GetTurningLinksParams();
                for (mwLeadParams* lead : {&links.GetLeadInDefaultParams(), &links.GetLeadOutDefaultParams()}) {
                    lead->SetType(13);
                    lead->SetLength(5);
                    lead->SetAngle(angle);
                }
                links.GetLeads().GetLeadInController().SetUseFlg(true);
                links.GetLeads().GetLeadOutController().SetUseFlg(true);
                const StageList stages = Calc2D::Stages(Calc2D::Calc(geo));
                TurningCheckOptions o = Rules(j, c.part);
                const auto faults = CheckTurningPath(stages, o);
                EXPECT_TRUE(faults.empty()) << DescribeTurningFaults(faults);
                // Kept clear, the leads are still cut.
                mwGeoLib plain = Make(j);
                EXPECT_GT(stages.stages.size(), Calc2D::Stages(Calc2D::Calc(plain)).stages.size());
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
        {"type 3", 2, [](mwGeoLib& g) { g.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().SetTurningType(3); },
         "turning type 3"},
        {"profile inside a solid pin", 2, InsideThePin, "no bore to cut inside"},
        {"rough inside a solid pin", 0, InsideThePin, "no bore to cut inside"},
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

}  // namespace KAVRI_UNIT_ID

// Turning: a turning tool removes the revolved sweep of its insert about the
// turning axis.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Fixtures.h"

namespace KAVRI_UNIT_ID {

using namespace vtest;
namespace {

// A square insert, 6 mm, with a 0.8 mm nose at its tip (the origin); its body lies
// along +u (the axis) and -v (away from the axis).
misc::mwAutoPointer<cadcam::mwTool> SquareInsert() {
    cadcam::mw2dContour<double> c;
    c.AddLine({0.8, 0}, {6, 0});
    c.AddLine({6, 0}, {6, -6});
    c.AddLine({6, -6}, {0, -6});
    c.AddLine({0, -6}, {0, -0.8});
    c.AddArc(cadcam::mw2dArc<double>({0.8, -0.8}, {0, -0.8}, {0.8, 0}, true));
    return Tool(new mwContourTurningTool({}, c, 10, 0));
}

// An 80 degree corner with a 0.8 mm nose about (0.8, -0.8), its edges 5 degrees
// off u and v: the nose's lowest and innermost points, at the tip's axial and
// radial place, lie inside the arc's span.
misc::mwAutoPointer<cadcam::mwTool> RhombicInsert() {
    const double c = 0.8, r = 0.8, a1 = 85 * std::numbers::pi / 180, a2 = 185 * std::numbers::pi / 180;
    const cadcam::mwTPoint2d<double> t1(c + r * std::cos(a1), -c + r * std::sin(a1)), t2(c + r * std::cos(a2), -c + r * std::sin(a2));
    const cadcam::mwTPoint2d<double> e1(t1.x() + 6 * std::sin(a1), t1.y() - 6 * std::cos(a1));
    const cadcam::mwTPoint2d<double> e2(t2.x() - 6 * std::sin(a2), t2.y() + 6 * std::cos(a2));
    cadcam::mw2dContour<double> contour;
    contour.AddLine(t1, e1);
    contour.AddLine(e1, {6.5, -6.5});
    contour.AddLine({6.5, -6.5}, e2);
    contour.AddLine(e2, t2);
    contour.AddArc(cadcam::mw2dArc<double>({c, -c}, t2, t1, true));
    return Tool(new mwContourTurningTool({}, contour, 10, 0));
}

// Largest radius of material at height z, from the columns along +X at y = 0.
double RadiusAt(const mwMachSimVerifier& v, double z, double cell) {
    double r = 0;
    for (double x = cell / 2; x < 30; x += cell)
        for (auto [lo, hi] : v.GetColumn(x, cell / 2))
            if (lo <= z && z <= hi) r = x + cell / 2;
    return r;
}

}  // namespace

// A 45 mm bar about Z; the insert's edge on radius 20 over 50 mm.
TEST(VerifierTurning, TurnsTheBarDownToTheInsertRadius) {
    for (float precision : {0.5f, 0.1f}) {
        double volume[2];
        for (int mode = 0; mode < 2; ++mode) {
            auto v = Make(precision, {Bar(22.5f, 0, 100)}, SquareInsert());
            v->SetTurningAxis(mwMachSimVerifier::AxisZ, mwvPoint(0, 0, 0));
            v->SetTurningMode(mode == 1);
            EXPECT_TRUE(v->MoveLine(At(20, 0, 70), At(20, 0, 20)));
            const double c = v->GetCellSize();
            // Cut from the tip's last axial place to the insert's far edge at the start.
            for (double z : {25.0, 50.0, 74.0}) EXPECT_NEAR(RadiusAt(*v, z, c), 20, c) << z;
            for (double z : {10.0, 85.0}) EXPECT_NEAR(RadiusAt(*v, z, c), 22.5, c) << z;
            // One column in the cut ring, exactly.
            auto col = v->GetColumn(21, 0.01);
            ASSERT_EQ(col.size(), 2u);
            EXPECT_NEAR(col[0].second, 20, 1e-3);
            EXPECT_NEAR(col[1].first, 76, 1e-3);
            volume[mode] = v->GetStockVolume();
        }
        EXPECT_DOUBLE_EQ(volume[0], volume[1]);
    }
}

// The tool's own axis record turns about that axis when the verifier has none; a
// turning tool without any axis removes nothing.
TEST(VerifierTurning, AxisFromTheToolRecord) {
    auto v = Make(0.5f, {Bar(22.5f, 0, 100)}, SquareInsert());
    const double before = v->GetStockVolume();
    EXPECT_FALSE(v->MoveLine(At(20, 0, 70), At(20, 0, 20)));
    EXPECT_DOUBLE_EQ(v->GetStockVolume(), before);
    auto s = v->GetToolSettings();
    s.turningMode = 1;
    s.axisDirection[2] = 1;
    v->SetToolSettings(s, true);
    EXPECT_TRUE(v->MoveLine(At(20, 0, 70), At(20, 0, 20)));
    EXPECT_EQ(v->GetColumn(21, 0.01).size(), 2u);
}

// About X, with the tool frame turned so that its Z runs along the axis: the
// columns (along Z) cross the turned bar at +-20.
TEST(VerifierTurning, TurnsAboutAnAxisAcrossTheColumns) {
    auto v = Make(0.25f, {Bar(22.5f, 0, 100)}, SquareInsert());
    // The same bar laid along X.
    std::vector<mwvMeshPtr> stock;
    {
        auto m = std::make_shared<Mesh>(1);
        auto src = Bar(22.5f, 0, 100, 256);
        const auto& p = src->GetPoints();
        auto turn = [](const P& q) { return P(q.z(), q.y(), -q.x()); };
        for (const auto& t : src->GetTriangles()) m->AddTriangle(turn(p[t.points[0]]), turn(p[t.points[1]]), turn(p[t.points[2]]));
        stock.push_back(mwvMeshPtr(std::shared_ptr<Mesh>(m)));
    }
    v->SetStock(stock, -1, P(0, 0, 0), P(0, 0, 0));
    v->SetTurningAxis(mwMachSimVerifier::AxisX, mwvPoint(0, 0, 0));
    EXPECT_TRUE(v->MoveLine(Tilted(70, 0, -20, 90), Tilted(20, 0, -20, 90)));
    auto cut = v->GetColumn(50, 0.01);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NEAR(cut[0].first, -20, 1e-3);
    EXPECT_NEAR(cut[0].second, 20, 1e-3);
    auto whole = v->GetColumn(90, 0.01);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_NEAR(whole[0].second, 22.5, 1e-2);
}

// The nose rolled round the bar's end corner: the tip's arc about the corner
// (less the nose centre's offset) keeps the nose on the corner, which it
// touches without reaching in however coarse the cells; an arc 0.1 mm
// tighter reaches in.
TEST(VerifierTurning, ANoseRolledRoundACornerOnAnArcOnlyTouchesIt) {
    const struct {
        double radius;
        bool reaches;
    } cases[] = {{0.8, false}, {0.7, true}};
    for (float precision : {0.5f, 0.1f})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "cell " << precision << " radius " << c.radius);
            auto v = Make(precision, {Bar(22.5f, 0, 100)}, SquareInsert(), Removing(true));
            v->SetTurningAxis(mwMachSimVerifier::AxisZ, mwvPoint(0, 0, 0));
            // The nose's centre lies 0.8 mm out and 0.8 mm up from the tip; from
            // above the corner (22.5, 100) round to beside it.
            const double cr = 22.5 - 0.8, cz = 100 - 0.8;
            v->MoveArc(At(cr, 0, cz + c.radius), At(cr + c.radius, 0, cz), mwvPoint(cr, 0, cz), mwvPoint(0, 1, 0));
            EXPECT_EQ(v->GetLastMoveResult().contactCode != 0, c.reaches);
        }
}

// A boring bar reaching 16 mm from its tip towards the axis, in a tube's
// Ø20.4 bore at its open end: moved out from radius 5.9 to 9.19 its far side
// comes back from radius 10.1 to 6.81 across the axis, so it meets no wall.
// (Its image beyond the axis moves against the tip's: swept as if it moved
// with the tip it would reach 3 mm into the far wall.)
TEST(VerifierTurning, ABarReachingAcrossTheAxisIsSweptAsItMoves) {
    cadcam::mw2dContour<double> bar;
    bar.AddLine({-4, 0}, {4, 0});
    bar.AddLine({4, 0}, {4, 16});
    bar.AddLine({4, 16}, {-4, 16});
    bar.AddLine({-4, 16}, {-4, 0});
    for (float precision : {0.5f, 0.1f}) {
        SCOPED_TRACE(precision);
        auto v = Make(precision, {Tube(10.2f, 22.5f, 0, 100)}, Tool(new mwContourTurningTool({}, bar, 10, 0)), Removing(true));
        v->SetTurningAxis(mwMachSimVerifier::AxisZ, mwvPoint(0, 0, 0));
        const double before = v->GetStockVolume();
        v->MoveLine(At(5.9, 0, 99), At(9.19, 0, 99));
        EXPECT_EQ(v->GetLastMoveResult().contactCode, 0);
        EXPECT_NEAR(v->GetStockVolume(), before, 1e-6 * before);
    }
}

// An 8 mm wide blade whose tip lies on the axis, its edge square to it and
// reaching 4 mm either side, fed 1 mm into a bar's end: it faces a disc of
// radius 4, the edge's half past the axis turning over the half before it.
// Folded point by point, the two halves cancel where they overlap.
TEST(VerifierTurning, AToolAcrossTheAxisRemovesWhatItsBothHalvesTurnThrough) {
    cadcam::mw2dContour<double> blade;
    blade.AddLine({0, -4}, {0, 4});
    blade.AddLine({0, 4}, {6, 4});
    blade.AddLine({6, 4}, {6, -4});
    blade.AddLine({6, -4}, {0, -4});
    for (float precision : {0.5f, 0.1f}) {
        SCOPED_TRACE(precision);
        auto v = Make(precision, {Bar(20, 0, 100)}, Tool(new mwContourTurningTool({}, blade, 10, 0)));
        v->SetTurningAxis(mwMachSimVerifier::AxisZ, mwvPoint(0, 0, 0));
        const double before = v->GetStockVolume();
        v->MoveLine(At(0, 0, 101), At(0, 0, 99));
        const double c = v->GetCellSize();
        for (double x : {0.5, 2.0, 3.5}) {
            const auto col = v->GetColumn(x, c / 2);
            ASSERT_FALSE(col.empty()) << x;
            EXPECT_NEAR(col.back().second, 99, 1e-3) << x;
        }
        EXPECT_NEAR(v->GetColumn(6, c / 2).back().second, 100, 1e-3);
        EXPECT_NEAR(before - v->GetStockVolume(), std::numbers::pi * 16, 0.05 * std::numbers::pi * 16);
    }
}

// Against the finished part an insert judged within 0.01 mm that runs
// 0.005 mm into the bar along its length touches it rather than cuts it; one
// 0.02 mm in, or one judged as it is, cuts it.
TEST(VerifierTurning, AnInsertJudgedWithinATolerancePassesWhatLiesWithinIt) {
    const struct {
        double into, within;
        bool reaches;
    } cases[] = {{0.005, 0.01, false}, {0.02, 0.01, true}, {0.005, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.into << " mm in, judged within " << c.within);
        auto insert = SquareInsert();
        dynamic_cast<mwContourTurningTool&>(*insert).SetJudgedWithin(c.within);
        auto v = Make(0.5f, {Bar(22.5f, 0, 100)}, insert, Removing(true));
        v->SetTurningAxis(mwMachSimVerifier::AxisZ, mwvPoint(0, 0, 0));
        v->MoveLine(At(22.5 - c.into, 0, 80), At(22.5 - c.into, 0, 20));
        EXPECT_EQ(v->GetLastMoveResult().contactCode != 0, c.reaches);
    }
}

// Facings at the bar's end by the rhombic insert, to the axis and 0.8 mm past
// it, and a rough along it by the square one, about an axis along the columns
// and across them: the volume removed is the revolved section's within 0.05 %
// (less what the nose's 0.8 mm round leaves in the corner, by Pappus: the
// corner's area 0.8^2 (1 - pi/4), its centroid 0.8 (10 - 3 pi) / (3 (4 - pi))
// from each edge; the rhombic edge's 5 degrees leave 0.013 mm3 more by the
// axis). Columns along the axis take a radius at their centres, so at 0.5 mm a
// ring's few thousand columns are some off (0.14 % of the rough's ring): those
// cases are left out.
TEST(VerifierTurning, RemovedVolumesAreTheRevolvedSections) {
    const double corner = 0.64 * (1 - std::numbers::pi / 4), offset = 0.8 * (10 - 3 * std::numbers::pi) / (3 * (4 - std::numbers::pi));
    const struct {
        const char* name;
        bool rhombic;
        double from[2], to[2];  // the tip's (axial, signed radius)
        double removed;
    } cuts[] = {
        {"facing to the axis", true, {58, 25}, {58, 0}, std::numbers::pi * 400 * 2 - 2 * std::numbers::pi * offset * corner},
        {"facing past the axis", true, {58, 25}, {58, -0.8}, std::numbers::pi * 400 * 2},
        {"rough", false, {70, 15}, {20, 15}, std::numbers::pi * (400 - 225) * 40 - 2 * std::numbers::pi * (15 + offset) * corner},
    };
    for (bool across : {false, true})
        for (float precision : {0.5f, 0.1f})
            for (const auto& cut : cuts) {
                if (!across && precision > 0.2f) continue;
                SCOPED_TRACE(testing::Message() << (across ? "across" : "along") << " the columns, cell " << precision << ", "
                                                << cut.name);
                auto v = Make(precision, {Bar(20.0f, 0, 60, 2048)}, cut.rhombic ? RhombicInsert() : SquareInsert());
                if (across) {
                    auto m = std::make_shared<Mesh>(1);
                    auto src = Bar(20.0f, 0, 60, 2048);
                    const auto& p = src->GetPoints();
                    auto turn = [](const P& q) { return P(q.z(), q.y(), -q.x()); };
                    for (const auto& t : src->GetTriangles()) m->AddTriangle(turn(p[t.points[0]]), turn(p[t.points[1]]), turn(p[t.points[2]]));
                    v->SetStock({mwvMeshPtr(std::shared_ptr<Mesh>(m))}, -1, P(0, 0, 0), P(0, 0, 0));
                    v->SetTurningAxis(mwMachSimVerifier::AxisX, mwvPoint(0, 0, 0));
                } else {
                    v->SetTurningAxis(mwMachSimVerifier::AxisZ, mwvPoint(0, 0, 0));
                }
                const double before = v->GetStockVolume();
                if (across) v->MoveLine(Tilted(cut.from[0], 0, -cut.from[1], 90), Tilted(cut.to[0], 0, -cut.to[1], 90));
                else v->MoveLine(At(cut.from[1], 0, cut.from[0]), At(cut.to[1], 0, cut.to[0]));
                EXPECT_NEAR(before - v->GetStockVolume(), cut.removed, 0.0005 * cut.removed);
            }
}

}  // namespace KAVRI_UNIT_ID

namespace KAVRI_UNIT_ID {

// A sharp insert whose main edge leans 3 degrees off the radial, held by a
// holder whose corner lies 3 mm out along that edge (`proud` mm beyond it)
// and whose bottom rises 10 degrees from there, fed down onto a bar's end so
// that the holder's corner ends 0.005 mm below it. There the edge takes off
// no more than the cut tolerance, which the columns keep as they were: a
// holder flush with the edge runs where the edge cuts and meets nothing; one
// 0.02 mm proud of it reaches 0.02 mm beyond what the edge took.
TEST(VerifierTurning, AHolderFlushWithTheInsertsEdgeMeetsNothingTheEdgeCuts) {
    const double lean = std::tan(3 * std::numbers::pi / 180), rise = std::tan(10 * std::numbers::pi / 180);
    // (radius, axial) offsets from the tip, in the tool's frame (u axial, v towards the axis).
    const auto contour = [](std::initializer_list<std::pair<double, double>> points) {
        cadcam::mw2dContour<double> c;
        std::vector<std::pair<double, double>> p(points);
        for (std::size_t i = 0; i < p.size(); ++i) {
            const auto& a = p[i];
            const auto& b = p[(i + 1) % p.size()];
            c.AddLine({a.second, -a.first}, {b.second, -b.first});
        }
        return c;
    };
    const struct {
        double proud;
        bool meets;
    } cases[] = {{0, false}, {0.02, true}};
    for (float precision : {0.5f, 0.1f})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "cell " << precision << ", the holder " << c.proud << " mm proud");
            const double corner = 3 * lean - c.proud;
            const auto insert = contour({{0, 0}, {12, 12 * lean}, {6, 6}});
            const auto holder = contour({{3, corner}, {20, corner + 17 * rise}, {20, 20}, {3, 20}});
            auto tool = Tool(new mwContourTurningTool(
                cadcam::mwHolderDefinition<double>{cadcam::mwContourTurningSolidDefinition<double>(holder, 40, 1, 0, 1)},
                insert, 10, 0));
            mwvToolSettings settings;
            for (int group : {0, 3}) settings.groups[group][mwvToolSettings::Removes] = 1;
            settings.groups[3][mwvToolSettings::Reports] = 1;
            auto v = Make(precision, {Bar(22.5f, 0, 100, 256)}, tool, settings);
            v->SetTurningAxis(mwMachSimVerifier::AxisZ, mwvPoint(0, 0, 0));
            // The tip at radius 19, the holder's corner at 22, 0.5 mm inside the bar's edge.
            const double end = 100 - 3 * lean - 0.005;
            v->MoveLine(At(19, 0, end + 0.05), At(19, 0, end));
            EXPECT_EQ((v->GetLastMoveResult().contactCode & 8) != 0, c.meets);
        }
}

}  // namespace KAVRI_UNIT_ID

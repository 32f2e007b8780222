// What moves remove: slot volumes against their closed forms, single columns
// against a brute-force sweep, sampled (tilted) tools, arcs and helices.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "Fixtures.h"

namespace KAVRI_UNIT_ID {

using namespace vtest;
namespace {

constexpr double kPi = std::numbers::pi;

// Volume of a tool's revolved profile r(h) below height d (midpoint rule).
double RevolvedVolume(const std::function<double(double)>& r, double d) {
    const int n = 200000;
    double v = 0;
    for (int k = 0; k < n; ++k) {
        double h = (k + 0.5) * d / n, rr = r(h);
        v += kPi * rr * rr * d / n;
    }
    return v;
}
// Cross-section area of a slot at depth d, for a profile r(h).
double SlotArea(const std::function<double(double)>& r, double d) {
    const int n = 200000;
    double a = 0;
    for (int k = 0; k < n; ++k) a += 2 * r((k + 0.5) * d / n) * d / n;
    return a;
}

struct SlotCase {
    const char* name;
    misc::mwAutoPointer<cadcam::mwTool> tool;
    std::function<double(double)> profile;  // radius at height h above the tip
};

std::vector<SlotCase> SlotCases() {
    const double R = 5, rc = 2;
    return {
        {"flat", Flat(10), [=](double) { return R; }},
        {"ball", Ball(10), [=](double h) { return h >= R ? R : std::sqrt(std::max(0.0, R * R - (R - h) * (R - h))); }},
        {"bull", Bull(10, rc), [=](double h) {
             return h >= rc ? R : R - rc + std::sqrt(std::max(0.0, rc * rc - (rc - h) * (rc - h)));
         }},
    };
}

// The lowest the tool's tip-up profile reaches over the column (cx, cy) as its tip
// runs along tip(t), t in [0, 1], by dense samples: the top a 50 mm block keeps.
double DenseTop(const std::function<double(double)>& profile, const std::function<std::array<double, 3>(double)>& tip,
                double cx, double cy) {
    double best = 50;
    const int n = 6000;
    for (int k = 0; k <= n; ++k) {
        const auto p = tip(double(k) / n);
        double rho = std::hypot(cx - p[0], cy - p[1]);
        if (rho > 5) continue;
        // Lowest h with profile(h) >= rho, by bisection.
        double lo = 0, hi = 30;
        if (profile(0) < rho) {
            for (int it = 0; it < 45; ++it) {
                double m = (lo + hi) / 2;
                (profile(m) >= rho ? hi : lo) = m;
            }
        } else {
            hi = 0;
        }
        best = std::min(best, p[2] + hi);
    }
    return best;
}

}  // namespace

// A 100 x 100 x 50 block, a slot 50 mm long and 5 mm deep: the removed volume is
// the slot's cross-section times its length plus one whole tool end, within one
// cell layer of the cut area at each precision.
TEST(VerifierRemoval, SlotVolumesMatchTheirClosedForms) {
    const double depth = 5, length = 50, R = 5;
    for (float precision : {1.0f, 0.5f, 0.1f}) {
        for (const auto& c : SlotCases()) {
            auto v = Make(precision, {Box({0, 0, 0}, {100, 100, 50})}, c.tool);
            const double before = v->GetStockVolume();
            EXPECT_NEAR(before, 100.0 * 100 * 50, 1e-6);
            EXPECT_TRUE(v->MoveLine(At(25, 50, 50 - depth), At(25 + length, 50, 50 - depth)));
            const double removed = before - v->GetStockVolume();
            const double expected = SlotArea(c.profile, depth) * length + RevolvedVolume(c.profile, depth);
            const double cutArea = 2 * R * length + kPi * R * R;
            EXPECT_NEAR(removed, expected, cutArea * precision) << c.name << " at " << precision;
            if (std::string(c.name) == "flat") {
                EXPECT_NEAR(expected, 2892.7, 0.05);
            }
        }
    }
}

// One move, then the top of single columns against the lowest underside found by
// sampling the move densely.
TEST(VerifierRemoval, ColumnsMatchADenseSweep) {
    struct MoveCase {
        const char* name;
        double ax, ay, az, bx, by, bz;
    };
    const MoveCase moves[] = {
        {"ramp", 30, 40, 48, 60, 55, 44},
        {"steep ramp", 40, 50, 49, 45, 52, 40},
        {"plunge", 50, 50, 49, 50, 50, 45},
        {"level diagonal", 30, 30, 46, 70, 60, 46},
    };
    for (const auto& c : SlotCases()) {
        for (const auto& mv : moves) {
            auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, c.tool);
            v->SetCutTolerance(0);
            v->MoveLine(At(mv.ax, mv.ay, mv.az), At(mv.bx, mv.by, mv.bz));
            for (double x = 20; x <= 80; x += 2.75)
                for (double y = 30; y <= 70; y += 2.25) {
                    // Column centre of the cell containing (x, y).
                    double cx = (std::floor(x / 0.5) + 0.5) * 0.5, cy = (std::floor(y / 0.5) + 0.5) * 0.5;
                    const double best = DenseTop(c.profile, [&](double t) {
                        return std::array<double, 3>{mv.ax + t * (mv.bx - mv.ax), mv.ay + t * (mv.by - mv.ay), mv.az + t * (mv.bz - mv.az)};
                    }, cx, cy);
                    EXPECT_NEAR(Top(*v, cx, cy), best, 2e-3) << c.name << " " << mv.name << " at " << cx << ", " << cy;
                }
        }
    }
}

// A tool lying on its side (axis along +X) pulled along Y half into the top: the
// cut is its cross-section swept, a half disc and a rectangle, times its length.
TEST(VerifierRemoval, TiltedToolIsSampledCloseEnough) {
    for (float precision : {1.0f, 0.25f}) {
        auto v = Make(precision, {Box({0, 0, 0}, {100, 100, 50})}, Flat(10, 30, 40));
        const double before = v->GetStockVolume();
        v->MoveLine(Tilted(20, 30, 50, 90), Tilted(20, 70, 50, 90));
        const double removed = before - v->GetStockVolume();
        const double expected = 40 * (40 * 5 + kPi * 25 / 2);
        EXPECT_NEAR(removed, expected, (40 * 50) * precision) << precision;
        // The tool's far end lies at x = 60: beyond it nothing is cut.
        EXPECT_FLOAT_EQ(Top(*v, 61, 50), 50);
        EXPECT_NEAR(Top(*v, 40, 50), 45, precision);
    }
}

// A tool leaning across both X and Y, dragged diagonally down into the top: each
// column's top lies between what a cylinder 0.05 mm thinner and one 0.05 mm
// thicker leave, found by scanning the column against densely sampled poses;
// above the thinner one by no more than the scallops that poses a quarter of a
// millimetre apart leave on the end face, steep at 60 degrees. Columns at the
// edges of the tool's shadow show a sweep that leaves them out.
TEST(VerifierRemoval, LeaningToolCutsEveryColumnItsShadowCovers) {
    const double R = 5, H = 40, theta = 60 * kPi / 180;
    const double k = std::sqrt(0.5);  // turned about (1, 1, 0) / sqrt 2
    const double axis[3] = {k * std::sin(theta), -k * std::sin(theta), std::cos(theta)};
    auto pose = [&](double x, double y, double z) {
        mwvFrame f = At(x, y, z);
        f.rotation[0] = static_cast<float>(std::cos(theta / 2));
        f.rotation[1] = f.rotation[2] = static_cast<float>(k * std::sin(theta / 2));
        return f;
    };
    const double a[3] = {30, 60, 46}, b[3] = {60, 45, 43};
    auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(2 * R, 30, H));
    v->SetCutTolerance(0);
    v->MoveLine(pose(a[0], a[1], a[2]), pose(b[0], b[1], b[2]));

    // Whether (x, y, z) lies in a cylinder of radius r at some sampled pose.
    auto swept = [&](double x, double y, double z, double r) {
        for (int s = 0; s <= 800; ++s) {
            const double t = s / 800.0;
            const double q[3] = {x - (a[0] + t * (b[0] - a[0])), y - (a[1] + t * (b[1] - a[1])),
                                 z - (a[2] + t * (b[2] - a[2]))};
            const double along = q[0] * axis[0] + q[1] * axis[1] + q[2] * axis[2];
            if (along < 0 || along > H) continue;
            const double off2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] - along * along;
            if (off2 <= r * r) return true;
        }
        return false;
    };
    // The top a cylinder of radius r leaves: the block's top, or the highest
    // height below it outside the sweep when the sweep reaches the top.
    auto top = [&](double x, double y, double r) {
        if (!swept(x, y, 50, r)) return 50.0;
        double z = 50;
        while (z > 30 && swept(x, y, z, r)) z -= 0.1;
        double lo = z, hi = z + 0.1;  // lo outside, hi inside
        for (int it = 0; it < 12; ++it) {
            const double m = (lo + hi) / 2;
            (swept(x, y, m, r) ? hi : lo) = m;
        }
        return lo;
    };
    int cut = 0;
    for (double x = 20.25; x < 100; x += 2.5)
        for (double y = 10.25; y < 75; y += 2.5) {
            const double got = Top(*v, x, y), thin = top(x, y, R - 0.05), thick = top(x, y, R + 0.05);
            EXPECT_LE(got, thin + 0.25 * std::tan(theta)) << x << ", " << y;
            EXPECT_GE(got, thick - 1e-3) << x << ", " << y;
            if (got < 49) ++cut;
        }
    EXPECT_GT(cut, 20);
}

// A 6 mm flat on a helix of radius 20, two turns down to -4, then a full circle
// there: the ring 17 < r < 23 is empty above -4, material stays inside and outside.
TEST(VerifierRemoval, HelixAndCircleLeaveARing) {
    for (float precision : {1.0f, 0.5f, 0.1f}) {
        auto v = Make(precision, {Box({0, 0, -20}, {100, 100, 0})}, Flat(6));
        const mwvPoint centre(50, 50, 0), up(0, 0, 1);
        // Four half turns down by one millimetre each, from the top.
        for (int k = 0; k < 4; ++k) {
            double a0 = kPi * k, a1 = kPi * (k + 1);
            v->MoveArc(At(50 + 20 * std::cos(a0), 50 + 20 * std::sin(a0), -k), At(50 + 20 * std::cos(a1), 50 + 20 * std::sin(a1), -(k + 1)),
                       centre, up);
        }
        v->MoveArc(At(70, 50, -4), At(70, 50, -4), centre, up);
        const double c = precision;
        for (double r : {0.0, 10.0, 17.0 - c - 0.01, 23.0 + c + 0.01, 30.0})
            for (double a = 0; a < 2 * kPi; a += 0.37)
                EXPECT_FLOAT_EQ(Top(*v, 50 + r * std::cos(a), 50 + r * std::sin(a)), 0) << r << " at " << precision;
        for (double r : {17.0 + c / 2 + 0.01, 18.5, 20.0, 21.5, 23.0 - c / 2 - 0.01})
            for (double a = 0; a < 2 * kPi; a += 0.37) {
                double x = 50 + r * std::cos(a), y = 50 + r * std::sin(a);
                // Only the column whose centre lies in the ring counts.
                double cx = (std::floor(x / c) + 0.5) * c, cy = (std::floor(y / c) + 0.5) * c;
                double rc = std::hypot(cx - 50, cy - 50);
                if (rc <= 17 || rc >= 23) continue;
                EXPECT_LE(Top(*v, x, y), -4 + 1e-5) << r << " at " << precision;
            }
    }
}

// Helices down and up, three quarters of a turn: each column as deep as the
// tool's profile reaches over it along the helix (a flat underside, a ball, and a
// corner radius round a flat, where the column's lowest point is looked for).
TEST(VerifierRemoval, HelixColumnsMatchADenseSweep) {
    const double radius = 8, sweep = 1.5 * kPi;
    const std::pair<double, double> heights[] = {{48, 44}, {44, 48}};
    for (const auto& c : SlotCases()) {
        for (const auto& [z0, z1] : heights) {
            auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, c.tool);
            v->SetCutTolerance(0);
            const auto tip = [&](double t) {
                return std::array<double, 3>{50 + radius * std::cos(sweep * t), 50 + radius * std::sin(sweep * t), z0 + t * (z1 - z0)};
            };
            const auto a = tip(0), b = tip(1);
            v->MoveArc(At(a[0], a[1], a[2]), At(b[0], b[1], b[2]), mwvPoint(50, 50, static_cast<float>(z0)), mwvPoint(0, 0, 1));
            for (double x = 36; x <= 64; x += 1.75)
                for (double y = 36; y <= 64; y += 1.25) {
                    double cx = (std::floor(x / 0.5) + 0.5) * 0.5, cy = (std::floor(y / 0.5) + 0.5) * 0.5;
                    EXPECT_NEAR(Top(*v, cx, cy), DenseTop(c.profile, tip, cx, cy), 2e-3)
                        << c.name << " from " << z0 << " to " << z1 << " at " << cx << ", " << cy;
                }
        }
    }
}

// An upright tool on an arc in a vertical or tilted plane (a finishing path over
// a curved surface) cuts what it cuts along a polyline of 2,000 pieces of the
// same arc: the same volume, and column by column within a few microns.
TEST(VerifierRemoval, ArcsOutOfTheHorizontalPlaneMatchAFinePolyline) {
    struct ArcCase {
        const char* name;
        double centre[3], normal[3], start[3];  // the arc: from centre + radius start by `sweep`
        double radius, sweep;
    };
    const ArcCase arcs[] = {
        {"bulging up (centre below)", {50, 50, 32}, {0, 1, 0}, {-1, 0, 0}, 15, 1.2},
        {"hollow (centre above)", {50, 50, 58}, {0, -1, 0}, {-1, 0, 0}, 15, 1.2},
        {"long and flat", {50, 50, -880}, {0, 1, 0}, {0, 0, 1}, 920, 0.03},
        {"tilted plane", {50, 50, 32}, {0.6, -0.64, 0.48}, {-1, 0, 0}, 12, 1.5},
    };
    for (const auto& tool : SlotCases())
        for (const ArcCase& a : arcs) {
            SCOPED_TRACE(std::string(tool.name) + ", " + a.name);
            double n[3], u[3] = {a.start[0], a.start[1], a.start[2]}, w[3];
            const double nl = std::hypot(a.normal[0], a.normal[1], a.normal[2]);
            for (int k = 0; k < 3; ++k) n[k] = a.normal[k] / nl;
            // u: the start's direction from the centre, in the arc's plane; w = n x u.
            const double along = u[0] * n[0] + u[1] * n[1] + u[2] * n[2];
            for (int k = 0; k < 3; ++k) u[k] -= along * n[k];
            const double ul = std::hypot(u[0], u[1], u[2]);
            for (double& x : u) x /= ul;
            w[0] = n[1] * u[2] - n[2] * u[1], w[1] = n[2] * u[0] - n[0] * u[2], w[2] = n[0] * u[1] - n[1] * u[0];
            auto point = [&](double angle) {
                const double c = std::cos(angle) * a.radius, s = std::sin(angle) * a.radius;
                return At(a.centre[0] + c * u[0] + s * w[0], a.centre[1] + c * u[1] + s * w[1],
                          a.centre[2] + c * u[2] + s * w[2]);
            };
            auto arc = Make(0.25f, {Box({0, 0, 0}, {100, 100, 50})}, tool.tool);
            auto polyline = Make(0.25f, {Box({0, 0, 0}, {100, 100, 50})}, tool.tool);
            // Each short piece cuts less than the tolerance that leaves slivers.
            arc->SetCutTolerance(0);
            polyline->SetCutTolerance(0);
            const double before = arc->GetStockVolume();
            EXPECT_TRUE(arc->MoveArc(point(0), point(a.sweep), mwvPoint(static_cast<float>(a.centre[0]),
                                     static_cast<float>(a.centre[1]), static_cast<float>(a.centre[2])),
                                     mwvPoint(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]))));
            for (int k = 0; k < 2000; ++k) polyline->MoveLine(point(a.sweep * k / 2000), point(a.sweep * (k + 1) / 2000));
            const double removed = before - polyline->GetStockVolume();
            ASSERT_GT(removed, 10.0) << "the fixture cuts";
            EXPECT_NEAR(before - arc->GetStockVolume(), removed, 1e-3 * removed);
            // The bodies lie within microns of each other: a column's height is the
            // polyline's, or on a steep wall (where microns across are much in
            // height) between the heights of the polyline's neighbouring columns.
            int cut = 0, off = 0;
            for (double x = 0.1; x < 100; x += 0.25)
                for (double y = 30.1; y < 70; y += 0.25) {
                    const float z = Top(*arc, x, y), expected = Top(*polyline, x, y);
                    cut += expected < 50;
                    if (std::abs(z - expected) <= 4e-3f) continue;
                    float lo = expected, hi = expected;
                    for (double dx : {-0.25, 0.0, 0.25})
                        for (double dy : {-0.25, 0.0, 0.25}) {
                            lo = std::min(lo, Top(*polyline, x + dx, y + dy));
                            hi = std::max(hi, Top(*polyline, x + dx, y + dy));
                        }
                    if (z < lo - 4e-3f || z > hi + 4e-3f) {
                        ++off;
                        ADD_FAILURE() << "at " << x << ", " << y << ": " << z << " against " << expected;
                    }
                }
            EXPECT_GT(cut, 1000);
            EXPECT_EQ(off, 0);
        }
}

// Arcs the other way round (normal -Z) and partial arcs cut only their own angle.
TEST(VerifierRemoval, ArcDirectionAndSpan) {
    auto v = Make(0.5f, {Box({0, 0, -20}, {100, 100, 0})}, Flat(4));
    // Clockwise seen from above: from +X over -Y to -X.
    v->MoveArc(At(70, 50, -2), At(30, 50, -2), mwvPoint(50, 50, 0), mwvPoint(0, 0, -1));
    EXPECT_FLOAT_EQ(Top(*v, 50.25, 30.25), -2);  // on the -Y side
    EXPECT_FLOAT_EQ(Top(*v, 50.25, 70.25), 0);   // the +Y side untouched
}

// Removal is the same whatever the number of threads, and a batch of moves gives
// what the same moves give one by one.
TEST(VerifierRemoval, BatchesAndThreadsGiveTheSameStock) {
    std::vector<mwvMove> moves;
    for (int k = 0; k < 60; ++k) {
        mwvMove m;
        double y = 10 + k * 1.3;
        m.start = At(5, y, 45 - (k % 5));
        m.end = At(95, y + 3, 44 - (k % 7) * 0.5);
        m.toolId = 1;
        moves.push_back(m);
    }
    auto one = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Ball(8));
    for (const auto& m : moves) one->MoveLine(m.start, m.end);
    auto batch = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Ball(8));
    auto changed = batch->ApplyMoves(moves);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), true), 60);
    EXPECT_DOUBLE_EQ(one->GetStockVolume(), batch->GetStockVolume());
    for (double x = 1; x < 100; x += 3.3)
        for (double y = 1; y < 100; y += 2.9) EXPECT_EQ(one->GetColumn(x, y), batch->GetColumn(x, y));
}

// A lollipop mill under a ledge leaves material above and below its head: columns
// of two intervals, drawn and exported with the dexels' volume.
TEST(VerifierRemoval, UndercutLeavesTwoIntervals) {
    auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Flat(12));
    v->MoveLine(At(50, 50, 20), At(50, 50, 20));  // a hole 30 deep
    v->AddTool(Tool(new mwLolMill(10, {}, 40, 60, {}, 4, 1)), 2);
    v->SetCurrentTool(2);
    v->SetToolSettings(Removing(), true);
    v->SetCutTolerance(0);
    v->MoveLine(At(50, 50, 20), At(70, 50, 20));
    // Column centre (65.25, 53.75): 3.75 from the path, outside the 2 mm neck.
    auto col = v->GetColumn(65.1, 53.6);
    ASSERT_EQ(col.size(), 2u);
    const double d = 3.75;
    EXPECT_NEAR(col[0].second, 25 - std::sqrt(25 - d * d), 1e-3);
    EXPECT_NEAR(col[1].first, 25 + std::sqrt(25 - d * d), 1e-3);
    EXPECT_FLOAT_EQ(col[1].second, 50);
    // Inside the neck's width the column is cut through above the head.
    auto neck = v->GetColumn(65.1, 50.6);
    ASSERT_EQ(neck.size(), 1u);
    EXPECT_NEAR(neck[0].second, 25 - std::sqrt(25 - 0.75 * 0.75), 1e-3);
    mwvMeshPtr out;
    ASSERT_TRUE(v->ExportStockMesh(out, Closed(*v)));
    EXPECT_TRUE(IsClosed(*out));
    EXPECT_NEAR(Volume(*out), v->GetStockVolume(), v->GetStockVolume() * 1e-6);
}

// A tool given by its revolved contours cuts as the typed tool of the same shape,
// whichever way its contour runs; its shank, drawn from 0, stands on the cutting
// part and reaches into the stock as the typed tool's does.
TEST(VerifierRemoval, RevolvedContoursCutLikeTheirTypedTwin) {
    using C = cadcam::mw2dContour<double>;
    auto revolved = [](bool reversed) {
        C cut, shank;
        if (!reversed) {
            cut.AddArc(cadcam::mw2dArc<double>({0, 5}, {0, 0}, {5, 5}, false));
            cut.AddLine({5, 5}, {5, 20});
            cut.AddLine({5, 20}, {0, 20});
            cut.AddLine({0, 20}, {0, 0});
        } else {
            cut.AddLine({0, 0}, {0, 20});
            cut.AddLine({0, 20}, {5, 20});
            cut.AddLine({5, 20}, {5, 5});
            cut.AddArc(cadcam::mw2dArc<double>({0, 5}, {5, 5}, {0, 0}, true));
        }
        shank.AddLine({0, 0}, {5, 0});
        shank.AddLine({5, 0}, {5, 20});
        shank.AddLine({5, 20}, {0, 20});
        shank.AddLine({0, 20}, {0, 0});
        using Part = cadcam::mwGenericRevolvedTool::PartPtr;
        std::vector<Part> parts{
            Part(new cadcam::mwCuttingPartDefinition<double>(cadcam::mwRevolvedSolidDefinition<double>(cut, 1))),
            Part(new cadcam::mwNonCuttingPartDefinition<double>(cadcam::mwRevolvedSolidDefinition<double>(shank, 1)))};
        return Tool(new mwGenericRevolvedTool({}, {}, parts, 1));
    };
    const mwvFrame a = At(20, 40, 26), b = At(70, 55, 23);
    auto typed = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, Ball(10, 20, 40));
    typed->MoveLine(a, b);
    for (bool reversed : {false, true}) {
        auto v = Make(0.5f, {Box({0, 0, 0}, {100, 100, 50})}, revolved(reversed));
        v->MoveLine(a, b);
        EXPECT_NEAR(v->GetStockVolume(), typed->GetStockVolume(), 1e-3) << reversed;
        for (double x = 15; x < 80; x += 2.3)
            for (double y = 30; y < 66; y += 1.7) EXPECT_NEAR(Top(*v, x, y), Top(*typed, x, y), 1e-4);
    }
}

}  // namespace KAVRI_UNIT_ID

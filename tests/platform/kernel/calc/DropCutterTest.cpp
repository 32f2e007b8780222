// The drop-cutter against shapes whose answer is known in closed form: flat,
// ball and bull-nose mills, with and without an allowance, resting on a
// facet, an edge and a corner, and over a faceted sphere; and on random
// triangles against a plain reference that rests the tool on each of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "calc/DropCutter.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwTools.h"

namespace KAVRI_UNIT_ID {

namespace {

using kvmw::calc::CutterShape;
using kvmw::calc::DropCutter;
using kvmw::calc::MeshIndex;
using P = kvmw::calc::Point;
constexpr double kPi = std::numbers::pi;

struct Tool {
    const char* name;
    double radius, corner, allowance;
};
// A table row goes by its name in the test's listing.
void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.name; }

const Tool kTools[] = {
    {"flat", 5, 0, 0}, {"ball", 5, 5, 0}, {"bull", 5, 2, 0},
    {"flat_grown", 5, 0, 0.5}, {"ball_grown", 3, 3, 0.5}, {"bull_grown", 6, 1, 0.25},
};

// The tip height of a bull-nose (R, c) whose lowest point rests at `bottom`
// with the mesh point at distance d from the axis: the tool surface there.
double Profile(double R, double c, double d) {
    if (d <= R - c) return 0;
    const double e = d - (R - c);
    return c - std::sqrt(std::max(0.0, c * c - e * e));
}

class DropCutterTools : public ::testing::TestWithParam<Tool> {
protected:
    // The grown tool as the drop-cutter sees it.
    double R() const { return GetParam().radius + GetParam().allowance; }
    double C() const { return GetParam().corner + GetParam().allowance; }
    double A() const { return GetParam().allowance; }
    CutterShape Shape() const { return {GetParam().radius, GetParam().corner}; }
};

TEST_P(DropCutterTools, RestsOnATiltedFacetAtThePointFacingThePlane) {
    // z = k x, wide enough that the contact lies inside.
    const double k = 0.4;
    MeshIndex mesh;
    mesh.Add(P(-100, -100, -100 * k), P(100, -100, 100 * k), P(0, 100, 0));
    mesh.Build();
    const DropCutter cutter(mesh, Shape(), A());
    for (double x : {-7.0, 0.0, 3.5}) {
        const auto d = cutter.At(x, -20);
        ASSERT_TRUE(d.hit);
        const double expected = k * (x + R() - C()) + C() * (std::sqrt(1 + k * k) - 1) + A();
        EXPECT_NEAR(d.location.z(), expected, 1e-9) << x;
        EXPECT_NEAR(d.SlopeDeg(), std::atan(k) * 180 / kPi, 1e-6);
    }
}

TEST_P(DropCutterTools, RestsOnARidgeAlongItsEdge) {
    // A steep roof of two faces meeting in a level ridge at z = 10 along Y,
    // and one in a ridge rising with slope m.
    for (const double m : {0.0, 0.3}) {
        MeshIndex mesh;
        const P a(0, -100, 10 - 100 * m), b(0, 100, 10 + 100 * m);
        mesh.Add(a, b, P(-5, 0, -1000));
        mesh.Add(a, b, P(5, 0, -1000));
        mesh.Build();
        const DropCutter cutter(mesh, Shape(), A());
        for (double x : {0.0, 1.0, -2.5, 0.9 * R()}) {
            const auto d = cutter.At(x, 0);
            ASSERT_TRUE(d.hit);
            double expected = 0;
            if (m == 0) {
                expected = 10 - Profile(R(), C(), std::abs(x)) + A();
            } else if (C() == R()) {
                const double s = std::sqrt(R() * R() - x * x);
                expected = 10 + s * std::sqrt(1 + m * m) - R() + A();
            } else {
                continue;  // a torus on a sloped edge has no short closed form
            }
            EXPECT_NEAR(d.location.z(), expected, 1e-8) << "m " << m << " x " << x;
        }
    }
}

TEST_P(DropCutterTools, RestsOnASpikeAtItsTip) {
    MeshIndex mesh;
    const P tip(1, 2, 7);
    for (int i = 0; i < 4; ++i) {
        const double a0 = i * kPi / 2, a1 = (i + 1) * kPi / 2;
        mesh.Add(tip, P(1 + 0.01 * std::cos(a0), 2 + 0.01 * std::sin(a0), -1000),
                 P(1 + 0.01 * std::cos(a1), 2 + 0.01 * std::sin(a1), -1000));
    }
    mesh.Build();
    const DropCutter cutter(mesh, Shape(), A());
    for (double d : {0.0, 0.5 * R(), 0.99 * R()}) {
        const auto drop = cutter.At(1 + d * 0.6, 2 + d * 0.8);
        ASSERT_TRUE(drop.hit);
        EXPECT_NEAR(drop.location.z(), 7 - Profile(R(), C(), d) + A(), 2e-4) << d;
    }
    EXPECT_FALSE(cutter.At(1 + R() + 0.1, 2).hit);
}

TEST_P(DropCutterTools, FollowsTheOffsetOfAFacetedSphereWithinItsFaceting) {
    const double Rs = 20;
    const int n = 96;
    MeshIndex mesh;
    const auto at = [&](int i, int j) {
        const double th = kPi / 2 * i / (n / 4), ph = 2 * kPi * j / n;  // upper half
        return P(Rs * std::sin(th) * std::cos(ph), Rs * std::sin(th) * std::sin(ph), Rs * std::cos(th));
    };
    for (int i = 0; i < n / 4; ++i)
        for (int j = 0; j < n; ++j) {
            mesh.Add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            mesh.Add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    mesh.Build();
    const DropCutter cutter(mesh, Shape(), A());
    const double faceting = Rs * (1 - std::cos(2 * kPi / n));
    for (double rho : {0.0, 3.0, 8.0, 13.0, 17.0}) {
        for (double ph : {0.1, 1.3, 4.0}) {
            const auto d = cutter.At(rho * std::cos(ph), rho * std::sin(ph));
            ASSERT_TRUE(d.hit);
            const double ring = std::max(0.0, rho - (R() - C()));
            const double exact = std::sqrt((Rs + C()) * (Rs + C()) - ring * ring) - C() + A();
            EXPECT_LE(d.location.z(), exact + 1e-9) << rho;
            EXPECT_GE(d.location.z(), exact - faceting) << rho;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DropCutterTools, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.name); });

// The lowest the tip of a tool (R, c) at (x, y) can rest on one triangle,
// searched plainly: its corners, the point of its face nearest the axis
// that the tool meets first, and along each edge within the disc a fine
// search of the height (concave along a line).
double ReferenceRest(const P& a, const P& b, const P& c3, double x, double y, double R, double c) {
    double best = -std::numeric_limits<double>::infinity();
    const auto rest = [&](const P& p) {
        const double d = std::hypot(p.x() - x, p.y() - y);
        if (d <= R * (1 + 1e-12)) best = std::max(best, p.z() - Profile(R, c, std::min(d, R)));
    };
    for (const P* v : {&a, &b, &c3}) rest(*v);
    P n = (b - a).Cross(c3 - a);
    if (n.Length() > 1e-12 && std::abs(n.z()) > 1e-9 * n.Length()) {
        n = n * ((n.z() > 0 ? 1 : -1) / n.Length());
        const double nxy = std::hypot(n.x(), n.y());
        double px = x, py = y;
        if (nxy > 0) px -= ((R - c) / nxy + c) * n.x(), py -= ((R - c) / nxy + c) * n.y();
        // Inside when the three signed areas share their sign.
        const auto side = [&](const P& u, const P& v) { return (v.x() - u.x()) * (py - u.y()) - (v.y() - u.y()) * (px - u.x()); };
        const double s1 = side(a, b), s2 = side(b, c3), s3 = side(c3, a);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
            rest(P(px, py, a.z() - (n.x() * (px - a.x()) + n.y() * (py - a.y())) / n.z()));
    }
    for (const auto& [u, v] : {std::pair{&a, &b}, {&b, &c3}, {&c3, &a}}) {
        const P e = *v - *u;
        const double qa = e.x() * e.x() + e.y() * e.y();
        if (qa < 1e-12) continue;
        const double qb = 2 * ((u->x() - x) * e.x() + (u->y() - y) * e.y());
        const double qc = (u->x() - x) * (u->x() - x) + (u->y() - y) * (u->y() - y) - R * R;
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0) continue;
        double lo = std::max(0.0, (-qb - std::sqrt(disc)) / (2 * qa)), hi = std::min(1.0, (-qb + std::sqrt(disc)) / (2 * qa));
        if (lo > hi) continue;
        const auto h = [&](double t) {
            const P p = *u + e * t;
            return p.z() - Profile(R, c, std::min(std::hypot(p.x() - x, p.y() - y), R));
        };
        best = std::max({best, h(lo), h(hi)});
        for (int k = 0; k < 90; ++k) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            (h(m1) < h(m2) ? lo : hi) = h(m1) < h(m2) ? m1 : m2;
        }
        best = std::max(best, h((lo + hi) / 2));
    }
    return best;
}

struct Soup {
    std::vector<std::array<P, 3>> triangles;
    MeshIndex index;
};

// A terrain of tilted facets with steep and vertical walls, slivers, and
// triangles whose corners coincide or lie in a line.
void Draw(std::mt19937& rng, Soup& soup) {
    std::uniform_real_distribution<double> unit(0, 1);
    const auto add = [&](const P& a, const P& b, const P& c) {
        soup.triangles.push_back({a, b, c});
        soup.index.Add(a, b, c);
    };
    constexpr int n = 5;
    const double cell = 4, relief = 1 + 6 * unit(rng);
    double z[n + 1][n + 1];
    for (auto& row : z)
        for (double& h : row) h = relief * unit(rng);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const P p00(i * cell, j * cell, z[i][j]), p10((i + 1) * cell, j * cell, z[i + 1][j]);
            const P p01(i * cell, (j + 1) * cell, z[i][j + 1]), p11((i + 1) * cell, (j + 1) * cell, z[i + 1][j + 1]);
            add(p00, p10, p11), add(p00, p11, p01);
        }
    const auto anywhere = [&] { return P(20 * unit(rng), 20 * unit(rng), 8 * unit(rng)); };
    for (int k = 0; k < 6; ++k) {
        const P a = anywhere(), b = anywhere(), up(0, 0, 1 + 3 * unit(rng));
        add(a, b, b + up);                                               // a vertical wall
        add(a, b, a + (b - a) * 0.5 + P(0.01 * unit(rng), 0, 4 * unit(rng)));  // nearly vertical
        add(a, a + P(0.05, 0.03, 0.02), b);                              // a sliver
        add(a, a, b);                                                    // two corners one
        add(a, a + (b - a) * 0.3, b);                                    // corners in a line
        add(a, anywhere(), anywhere());
    }
    soup.index.Build();
}

// Random tools and allowances over random triangles: every drop lies where
// the reference rests the tool, and a drop is the same, bit for bit, whether
// it follows drops nearby (each search starts from the triangle the last one
// rested on), stands alone or is asked in a batch, along a line or alone.
TEST(DropCutterAgainstReference, RestsWhereTheToolMeetsTheTrianglesFirst) {
    std::mt19937 rng(20261230);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 24; ++trial) {
        Soup soup;
        Draw(rng, soup);
        const double radius = 0.5 + 5 * unit(rng);
        const int kind = trial % 3;
        const CutterShape shape{radius, kind == 0 ? 0.0 : kind == 1 ? radius : radius * (0.1 + 0.8 * unit(rng))};
        const double allowance = trial % 4 == 0 ? 0.0 : -0.3 * shape.radius * unit(rng) + 0.5 * unit(rng);
        const DropCutter cutter(soup.index, shape, allowance);
        const double R = cutter.Grown().radius, C = cutter.Grown().corner;
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": R " << R << " corner " << C << " allowance " << allowance);

        std::vector<kvmw::calc::poly::P2> points;
        for (int k = 0; k < 30; ++k) points.push_back({-2 + 24 * unit(rng), -2 + 24 * unit(rng)});
        const kvmw::calc::poly::P2 from{-2 + 24 * unit(rng), -2 + 24 * unit(rng)}, to{-2 + 24 * unit(rng), -2 + 24 * unit(rng)};
        for (int k = 0; k <= 40; ++k) points.push_back(from + (to - from) * (k / 40.0));
        const auto batch = cutter.At(points);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const auto [x, y] = points[k];
            double expected = -std::numeric_limits<double>::infinity();
            for (const auto& t : soup.triangles) expected = std::max(expected, ReferenceRest(t[0], t[1], t[2], x, y, R, C));
            const auto single = cutter.At(x, y);
            ASSERT_EQ(single.hit, std::isfinite(expected)) << x << ", " << y;
            if (single.hit) {
                EXPECT_NEAR(single.location.z(), expected + allowance, 1e-7) << x << ", " << y;
            }
            EXPECT_EQ(batch[k].location.z(), single.location.z()) << x << ", " << y;
            EXPECT_EQ(batch[k].contact.x(), single.contact.x());
            EXPECT_EQ(batch[k].normal.z(), single.normal.z());
        }
        // Along a line the samples are the same as the drops at their places.
        for (const auto& d : cutter.Along({from, to}, false, 0.7, 0.01)) {
            const auto alone = cutter.At(d.location.x(), d.location.y());
            EXPECT_EQ(d.location.z(), alone.location.z());
            EXPECT_EQ(d.normal.x(), alone.normal.x());
        }
    }
}

TEST(DropCutter, AddsSamplesWhereTheHeightLeavesTheChord) {
    // A ball over a sphere: between two samples far apart the path bulges.
    MeshIndex mesh;
    const int n = 64;
    const double Rs = 10;
    const auto at = [&](int i, int j) {
        const double th = kPi / 2 * i / (n / 4), ph = 2 * kPi * j / n;
        return P(Rs * std::sin(th) * std::cos(ph), Rs * std::sin(th) * std::sin(ph), Rs * std::cos(th));
    };
    for (int i = 0; i < n / 4; ++i)
        for (int j = 0; j < n; ++j) mesh.Add(at(i, j), at(i + 1, j), at(i + 1, j + 1)), mesh.Add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    mesh.Build();
    const DropCutter cutter(mesh, {2, 2}, 0);
    const double tol = 0.01;
    const auto path = cutter.Along({{-11, 0.5}, {11, 0.5}}, false, 100, tol);
    ASSERT_GT(path.size(), 10u);
    // Between neighbouring samples the true height stays within the tolerance of the chord.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const auto& a = path[i].location;
        const auto& b = path[i + 1].location;
        if (!path[i].hit || !path[i + 1].hit) continue;
        for (double f : {0.25, 0.5, 0.75}) {
            const auto m = cutter.At(a.x() + (b.x() - a.x()) * f, a.y() + (b.y() - a.y()) * f);
            EXPECT_LE(m.location.z() - (a.z() + (b.z() - a.z()) * f), 2 * tol + 1e-9) << i;
        }
    }
}

TEST(DropCutter, TakesFlatBallAndBullNoseMillsOnly) {
    using kvmw::calc::CutterShapeOf;
    EXPECT_DOUBLE_EQ(CutterShapeOf(std::make_unique<mwSphereMill>(6, cadcam::Holder{}, 20, 60, cadcam::Arbor{}, 1).get(), L"x").corner, 3);
    EXPECT_DOUBLE_EQ(CutterShapeOf(std::make_unique<mwBullMill>(10, cadcam::Holder{}, 20, 60, cadcam::Arbor{}, 1.5, 1).get(), L"x").corner, 1.5);
    EXPECT_DOUBLE_EQ(CutterShapeOf(std::make_unique<mwEndMill>(8, cadcam::Holder{}, 20, 60, cadcam::Arbor{}, 1).get(), L"x").radius, 4);
    try {
        CutterShapeOf(std::make_unique<mwLolMill>(8, cadcam::Holder{}, 20, 60, cadcam::Arbor{}, 4, 1).get(), L"Finishing");
        FAIL();
    } catch (const misc::mwException& e) {
        EXPECT_NE(e.GetErrorMessage().find(L"flat, ball and bull-nose"), std::wstring::npos);
    }
    EXPECT_THROW(CutterShapeOf(nullptr, L"Finishing"), misc::mwException);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

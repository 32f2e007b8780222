// The drop-cutter against shapes whose answer is known in closed form: flat,
// ball and bull-nose mills, with and without an allowance, resting on a
// facet, an edge and a corner, and over a faceted sphere.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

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

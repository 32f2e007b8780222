// Ways that turn on arcs of a given radius from one place and heading to
// another: tangent to the headings at the ends with arcs, never turning
// tighter than the radius, the shortest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/SmoothLinks.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace kvmw::calc;
using poly::P2;

P2 Heading(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {std::cos(a), std::sin(a)};
}

// The turn at q between the moves p-q and q-r, over the shorter move: a way
// on arcs of radius R read as chords turns by about 1/R per unit length,
// and a kink where an arc meets a line reads far more.
double TurnPerLength(P2 p, P2 q, P2 r) {
    const P2 u = q - p, v = r - q;
    const double turn = std::abs(std::atan2(poly::Cross(u, v), poly::Dot(u, v)));
    return turn / std::min(poly::Norm(u), poly::Norm(v));
}

struct Case {
    const char* name;
    P2 a;
    double from;
    P2 b;
    double to;
};

// Arcs at both ends: tangent to both headings; at one end: to one of them.
// Either way never turning tighter than the radius, the shortest first.
TEST(ArcLineArcWays, EveryWayIsTangentWhereItHasArcsAndTurnsNoTighterThanTheRadius) {
    const double radius = 1, tolerance = 0.001;
    // Tangent within half an arc step (the chords of the arcs).
    const double slack = 2 * std::acos(1 - tolerance / radius);
    const auto angle = [](P2 u, P2 v) { return std::acos(std::clamp(poly::Dot(poly::Unit(u), v), -1.0, 1.0)); };
    const Case cases[] = {
        {"straight on", {0, 0}, 0, {10, 0}, 0},
        {"back beside the way come (a link back after a pass)", {0, 0}, 0, {0, 3}, 180},
        {"a right angle", {0, 0}, 0, {5, 5}, 90},
        {"behind, the same heading", {0, 0}, 0, {-4, 1}, 0},
        {"close, heading back", {0, 0}, 30, {0.5, 0.2}, 200},
    };
    for (const LinkArcs arcs : {LinkArcs::BothEnds, LinkArcs::OneEnd})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(arcs == LinkArcs::BothEnds ? "arcs at both ends" : "an arc at one end");
            const auto ways = ArcLineArcWays(c.a, Heading(c.from), c.b, Heading(c.to), radius, tolerance, arcs);
            ASSERT_FALSE(ways.empty());
            double previous = 0;
            for (const poly::Polyline& way : ways) {
                poly::Polyline all{c.a};
                all.insert(all.end(), way.begin(), way.end());
                ASSERT_GE(all.size(), 2u);
                EXPECT_NEAR(poly::Dist(all.back(), c.b), 0, 1e-9);
                const bool leaves = angle(all[1] - all[0], Heading(c.from)) < slack;
                const bool enters = angle(all.back() - all[all.size() - 2], Heading(c.to)) < slack;
                if (arcs == LinkArcs::BothEnds) EXPECT_TRUE(leaves && enters);
                else EXPECT_TRUE(leaves || enters);
                for (std::size_t k = 2; k < all.size(); ++k)
                    EXPECT_LT(TurnPerLength(all[k - 2], all[k - 1], all[k]), 1.01 / radius) << "at " << k;
                const double length = poly::Length(all, false);
                EXPECT_GE(length, poly::Dist(c.a, c.b) - 1e-9);
                EXPECT_GE(length, previous - tolerance);
                previous = length;
            }
        }
}

TEST(ArcLineArcWays, StraightOnTheWayIsTheStraightLine) {
    const auto ways = ArcLineArcWays({0, 0}, Heading(0), {10, 0}, Heading(0), 1, 0.001);
    ASSERT_FALSE(ways.empty());
    poly::Polyline all{{0, 0}};
    all.insert(all.end(), ways.front().begin(), ways.front().end());
    EXPECT_NEAR(poly::Length(all, false), 10, 1e-9);
    EXPECT_TRUE(ArcLineArcWays({0, 0}, Heading(0), {10, 0}, Heading(0), 0, 0.001).empty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

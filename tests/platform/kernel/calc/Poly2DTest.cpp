// The planar layer: curves to polylines within the tolerance, nesting by the
// even-odd rule, offsets and clipping on the 0.1 µm grid, one-sided offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Fixtures2D.h"
#include "calc/Poly2D.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace kvmw::calc::poly;

Polyline Square(double x0, double y0, double size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

double SegmentDistance(P2 p, P2 a, P2 b) {
    const P2 ab = b - a;
    const double t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0, 1.0);
    return Dist(p, a + ab * t);
}

TEST(Poly2D, NestedLoopsAlternateBetweenAreaAndIslandWhateverTheirDirection) {
    Polyline island = Square(20, 20, 60);
    std::reverse(island.begin(), island.end());
    const Area area = Nest({Square(0, 0, 100), island, Square(40, 40, 20)});
    ASSERT_EQ(area.shapes.size(), 2u);
    struct Case {
        P2 p;
        bool inside;
    };
    for (const Case& c : {Case{{10, 10}, true}, Case{{30, 30}, false}, Case{{50, 50}, true}, Case{{150, 50}, false}})
        EXPECT_EQ(Contains(area, c.p), c.inside) << c.p.x << " " << c.p.y;
    int outer = 0, islands = 0;
    for (const auto& loop : area.Loops()) (SignedArea(loop) > 0 ? outer : islands)++;
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(islands, 1);
}

// Many areas united at once, as one after another: a ring's island stays
// open where no other area covers it; the 150 squares along the ring's side
// (more than one direct union takes, the ring's two loops in the middle of
// all the loops) join it.
TEST(Poly2D, AreasUnitedAtOnceKeepTheIslandsNoneCovers) {
    std::vector<Area> areas;
    for (int i = 0; i < 150; ++i) {
        if (i == 75) areas.push_back(Nest({Square(0, 0, 100), Square(20, 20, 60)}));
        areas.push_back(Nest({Square(100 + i, 0, 2)}));
    }
    areas.push_back(Nest({Square(30, 30, 20)}));
    const Area united = UnionOfAreas(areas);
    Area oneByOne;
    for (const Area& a : areas) oneByOne = Union(oneByOne, a);
    struct Case {
        P2 p;
        bool inside;
    };
    for (const Case& c : {Case{{10, 10}, true}, Case{{40, 40}, true}, Case{{70, 70}, false}, Case{{200, 1}, true},
                          Case{{200, 3}, false}, Case{{252, 1}, false}})
        EXPECT_EQ(Contains(united, c.p), c.inside) << c.p.x << " " << c.p.y;
    double a = 0, b = 0;
    for (const auto& loop : united.Loops()) a += SignedArea(loop);
    for (const auto& loop : oneByOne.Loops()) b += SignedArea(loop);
    EXPECT_NEAR(a, b, 1e-6);
    EXPECT_TRUE(UnionOfAreas({}).Empty());
}

TEST(Poly2D, OffsetsAreExactOnStraightSidesAndWithinTheToleranceOnCorners) {
    const Area square = Nest({Square(0, 0, 10)});
    const Area shrunk = Offset(square, -2, 0.01);
    ASSERT_EQ(shrunk.shapes.size(), 1u);
    EXPECT_NEAR(SignedArea(shrunk.shapes[0].outer), 36.0, 1e-6);
    const Area grown = Offset(square, 1, 0.01);
    for (P2 p : grown.shapes[0].outer) {
        // Every vertex is 1 mm from the square, and so every chord within the tolerance of it.
        const double d = std::max({-p.x, p.x - 10, -p.y, p.y - 10, 0.0});
        const double corner = std::hypot(std::max({-p.x, p.x - 10, 0.0}), std::max({-p.y, p.y - 10, 0.0}));
        EXPECT_NEAR(std::max(d, corner), 1.0, 1e-4);
    }
    const auto& loop = grown.shapes[0].outer;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const P2 m = (loop[i] + loop[(i + 1) % loop.size()]) * 0.5;
        const double corner = std::hypot(std::max({-m.x, m.x - 10, 0.0}), std::max({-m.y, m.y - 10, 0.0}));
        if (corner > 0.5) {
            EXPECT_GE(corner, 1.0 - 0.01) << m.x << " " << m.y;
        }
    }
    EXPECT_TRUE(Offset(square, -5.01, 0.01).Empty());
}

TEST(Poly2D, CurvesBecomePolylinesWithinTheToleranceAndChainIntoLoops) {
    mwCurvArray curves;
    curves.AddCurve(Calc2D::Circle(0, 0, 10, 2));
    // Two halves of a rectangle, the second one reversed.
    curves.AddCurve(Calc2D::Polyline({{20, 0}, {30, 0}, {30, 5}}, 2));
    curves.AddCurve(Calc2D::Polyline({{20, 0}, {20, 5}, {30, 5}}, 2));
    const auto contours = ContoursOf(curves, 0.01);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_TRUE(contours[0].closed && contours[1].closed);
    EXPECT_NEAR(contours[0].z, 2.0, 1e-9);
    const Polyline& circle = contours[0].points;
    for (std::size_t i = 0; i < circle.size(); ++i) {
        EXPECT_NEAR(Norm(circle[i]), 10.0, 1e-6);
        EXPECT_GE(Norm((circle[i] + circle[(i + 1) % circle.size()]) * 0.5), 10.0 - 0.01);
    }
    EXPECT_EQ(contours[1].points.size(), 4u);
    EXPECT_NEAR(std::abs(SignedArea(contours[1].points)), 50.0, 1e-9);
}

TEST(Poly2D, OneSidedOffsetKeepsItsDistanceAndClippingSplitsLinesAtIslands) {
    const Polyline l{{0, 0}, {10, 0}, {10, 10}};
    for (double d : {1.0, -1.0}) {
        const Polyline off = OffsetOpen(l, d, 0.01);
        for (P2 p : off) {
            const double dist = std::min(SegmentDistance(p, l[0], l[1]), SegmentDistance(p, l[1], l[2]));
            EXPECT_NEAR(dist, 1.0, 1e-9) << p.x << " " << p.y;
            // Left of the first piece for d > 0.
            if (p.x < 9) {
                EXPECT_EQ(p.y > 0, d > 0);
            }
        }
    }
    const Area ring = Nest({Square(0, 0, 30), Square(10, 10, 10)});
    const auto pieces = ClipInside({{{-5, 15}, {35, 15}}}, ring);
    ASSERT_EQ(pieces.size(), 2u);
    double total = 0;
    for (const auto& p : pieces) total += Length(p, false);
    EXPECT_NEAR(total, 20.0, 1e-6);
    EXPECT_TRUE(SegmentInside(ring, {2, 2}, {28, 2}));
    EXPECT_FALSE(SegmentInside(ring, {2, 15}, {28, 15}));
}

TEST(Poly2D, PointsAlongALoopKeepItsCornersAndTheStepRoundToTheStart) {
    const Polyline square{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const std::vector<P2> points = PointsAlong(square, 0.75);
    // Edges of 2 and 1 split into three and two even pieces.
    ASSERT_EQ(points.size(), 10u);
    for (const P2 corner : square)
        EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](P2 p) { return Dist(p, corner) < 1e-12; }));
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_LE(Dist(points[k], points[(k + 1) % points.size()]), 0.75);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// Ways at the level through cleared area: around material that blocks the
// straight move, through a gap in it, never through it nor beyond the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calc/ClearWays.h"
#include "calc/MaterialGrid.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace kvmw::calc;
using poly::P2;

constexpr int kSolid = 0, kAllowed = 1;
constexpr double kRadius = 2;

poly::Area Rect(double x0, double y0, double x1, double y1) {
    return poly::Nest({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
}

// The distance from p to the rectangle (0 inside).
double RectDistance(P2 p, double x0, double y0, double x1, double y1) {
    const double dx = std::max({x0 - p.x, p.x - x1, 0.0}), dy = std::max({y0 - p.y, p.y - y1, 0.0});
    return std::hypot(dx, dy);
}

// A 40 x 20 mm area the tool may take, cleared but for a bar across it from
// the bottom up to `barTop`.
struct Bar {
    double barTop;
    MaterialGrid cells{-5, -5, 45, 25, 0.05};
    ClearWays ways{cells, kSolid, kAllowed, kRadius};
    explicit Bar(double top) : barTop(top) {
        cells.Paint(Rect(0, 0, 40, 20), kAllowed);
        cells.Paint(Rect(15, 0, 25, barTop), kSolid);
    }
};

TEST(ClearWays, AWayAroundTheMaterialKeepsTheToolOffItAndWithinTheLimit) {
    Bar bar(12);
    const P2 a{5, 5}, b{35, 5};
    EXPECT_FALSE(bar.ways.Straight(a, b));
    EXPECT_TRUE(bar.ways.Straight(a, {5, 18}));

    const auto way = bar.ways.Find(a, b, 60);
    ASSERT_TRUE(way.has_value());
    ASSERT_FALSE(way->empty());
    EXPECT_EQ(way->back().x, b.x);
    EXPECT_EQ(way->back().y, b.y);
    double length = 0;
    P2 from = a;
    for (const P2& to : *way) {
        const double d = poly::Dist(from, to);
        length += d;
        for (int t = 0; t <= 200; ++t) {
            const P2 p = from + (to - from) * (t / 200.0);
            // The tool's edge grazes the bar by less than a cell at most.
            EXPECT_GT(RectDistance(p, 15, 0, 25, bar.barTop), kRadius - 0.05) << p.x << ", " << p.y;
            EXPECT_LT(RectDistance(p, 0, 0, 40, 20), 1e-9) << p.x << ", " << p.y;
        }
        from = to;
    }
    EXPECT_LE(length, 60);
    // Over the bar's top at the tool's radius, the shortest way is about 37 mm
    // long; the coarse raster's way stays near it.
    EXPECT_LT(length, 42);

    // Not when the limit is shorter than any way around.
    EXPECT_FALSE(bar.ways.Find(a, b, 34).has_value());
}

TEST(ClearWays, NoWayWhenTheMaterialClosesTheGap) {
    // 19: the tool's centre, kept in its area, cannot pass more than its radius off the bar.
    for (double top : {19.0, 20.0}) {
        SCOPED_TRACE(top);
        Bar bar(top);
        EXPECT_FALSE(bar.ways.Find({5, 5}, {35, 5}, 1000).has_value());
    }
}

// Once the tool has cleared the bar, the straight move is clear and the search finds a way.
TEST(ClearWays, MaterialClearedSinceOpensTheWay) {
    Bar bar(20);
    ASSERT_FALSE(bar.ways.Find({5, 5}, {35, 5}, 1000).has_value());
    for (double x = 14; x <= 26; x += 0.25) bar.cells.RemoveDisc({x, 5}, kRadius + 1, std::nullopt, 1u << kSolid);
    EXPECT_TRUE(bar.ways.Straight({5, 5}, {35, 5}));
    // The cells the first search found blocked are looked at again.
    EXPECT_TRUE(bar.ways.Find({5, 5}, {35, 5}, 40).has_value());
}

// Over the material (no layer of it): material everywhere is no obstacle,
// but the way keeps the tool's centre in its area, round a notch cut out of it.
TEST(ClearWays, AWayOverTheMaterialKeepsTheCentreInItsArea) {
    MaterialGrid cells{-5, -5, 45, 25, 0.05};
    cells.Paint(poly::Difference(Rect(0, 0, 40, 20), Rect(15, -1, 25, 12)), kAllowed);
    cells.Paint(Rect(-5, -5, 45, 25), kSolid);
    ClearWays over{cells, -1, kAllowed, kRadius};
    const P2 a{5, 5}, b{35, 5};
    EXPECT_TRUE(over.Straight(a, {5, 18}));
    EXPECT_FALSE(over.Straight(a, b));
    const auto way = over.Find(a, b, 60);
    ASSERT_TRUE(way.has_value());
    double length = 0;
    P2 from = a;
    for (const P2& to : *way) {
        length += poly::Dist(from, to);
        for (int t = 0; t <= 200; ++t) {
            const P2 p = from + (to - from) * (t / 200.0);
            EXPECT_GT(RectDistance(p, 15, -1, 25, 12), 0) << p.x << ", " << p.y;
            EXPECT_LT(RectDistance(p, 0, 0, 40, 20), 1e-9) << p.x << ", " << p.y;
        }
        from = to;
    }
    // By the notch's corners the shortest way is about 34.4 mm long.
    EXPECT_LT(length, 38);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The material raster: what discs take and its record (undone, the cells, their
// counts and the blocks that skip empty neighbourhoods are as before), and counting points in it.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "calc/MaterialGrid.h"

namespace KAVRI_UNIT_ID {

namespace {
using namespace kvmw::calc;
using poly::P2;

struct Layers {
    std::size_t a, b;
    std::vector<std::pair<double, double>> centres;
    bool operator==(const Layers&) const = default;
};

Layers Read(const MaterialGrid& grid) {
    Layers out{grid.Count(0), grid.Count(1), {}};
    for (const P2 c : grid.Centres(0)) out.centres.push_back({c.x, c.y});
    return out;
}
}  // namespace

TEST(MaterialGrid, UndoPutsBackWhatTheRecordedDiscsTook) {
    // A width that ends inside a block; material on two layers.
    MaterialGrid grid(0, 0, 13.3, 9.7, 0.1);
    grid.Paint(poly::Nest({{{1, 1}, {12, 1}, {12, 8}, {1, 8}}}), 0);
    grid.Paint(poly::Nest({{{0, 0}, {13, 0}, {13, 9}, {0, 9}}}), 1);
    grid.RemoveDisc({2, 2}, 1.5, std::nullopt, 0b11);
    const Layers before = Read(grid);
    ASSERT_GT(before.a, 0u);
    EXPECT_EQ(before.centres.size(), before.a);

    // Discs along a line (each passing over the one before), as a pass takes them.
    const auto cut = [&] {
        std::optional<P2> last;
        for (double x = 3; x <= 12.5; x += 0.3) {
            grid.RemoveDisc({x, 5}, 2, last, 0b11);
            last = P2{x, 5};
        }
    };
    grid.Record();
    cut();
    const Layers cutOnce = Read(grid);
    ASSERT_LT(cutOnce.a, before.a);
    ASSERT_LT(cutOnce.b, before.b);
    grid.Undo();
    EXPECT_EQ(Read(grid), before);
    // The blocks count the material again: it is found where the discs were.
    for (double x = 3; x <= 12; x += 1) EXPECT_TRUE(grid.AnyWithin({x, 5}, 0.2, 0)) << x;

    // Kept, the discs' cells stay gone; Undo has nothing left to put back.
    grid.Record();
    cut();
    grid.Keep();
    grid.Undo();
    EXPECT_EQ(Read(grid), cutOnce);
    EXPECT_FALSE(grid.AnyWithin({7, 5}, 0.5, 0));
}

TEST(MaterialGrid, CountAtAgreesWithTheCellsOfEachPointAnywhere) {
    // Material in a ring, so that the count depends on where each point lands;
    // circles well inside the grid, at a cell from its edge and across it.
    MaterialGrid grid(0, 0, 10.05, 8.05, 0.1);
    grid.Paint(poly::Nest({{{0, 0}, {10.05, 0}, {10.05, 8.05}, {0, 8.05}}, {{3, 2}, {7, 2}, {7, 6}, {3, 6}}}), 0);
    std::vector<P2> pts;
    for (int j = 0; j < 180; ++j) {
        const double phi = 0.0349 * j;
        pts.push_back({std::cos(phi), std::sin(phi)});
    }
    for (const P2 c : {P2{5, 4}, P2{2.1, 4}, P2{1.1, 1.1}, P2{0.5, 4}, P2{9.9, 7.9}, P2{-0.5, 4}, P2{5, 7.02}}) {
        for (const double a : {0.0, 0.7, 2.0}) {
            const P2 ax = P2{std::cos(a), std::sin(a)} * 1.0, ay = poly::Left(ax);
            std::size_t expected = 0;
            for (const P2 q : pts) expected += grid.At(c + ax * q.x + ay * q.y, 0);
            EXPECT_EQ(grid.CountAt(c, ax, ay, pts, 0, pts.size()), expected) << c.x << "," << c.y << " " << a;
            // The count stops just above the limit asked.
            if (expected > 5) {
                EXPECT_EQ(grid.CountAt(c, ax, ay, pts, 0, 5), 6u);
            }
        }
    }
}

}  // namespace KAVRI_UNIT_ID

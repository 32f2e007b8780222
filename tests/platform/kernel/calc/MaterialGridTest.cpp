// The material raster's record of what discs take: undone, the cells, their
// counts and the blocks that skip empty neighbourhoods are as before.
#include <gtest/gtest.h>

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

}  // namespace KAVRI_UNIT_ID

#pragma once
// Ways at one level through the area a tool has cleared: straight when the
// tool's disc meets no material along the straight move, else the shortest
// way found on a coarse raster of the places the tool may stand, pulled
// straight between the places where the straight moves stay clear.

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/MaterialGrid.h"
#include "calc/Poly2D.h"

namespace kvmw::calc {

class ClearWays {
public:
    // The layers of `cells` (which outlives this) with the material left
    // (`solid`: it only ever loses cells; none: ways over the material, kept
    // in the area only), and the cells the tool's centre may take.
    ClearWays(const MaterialGrid& cells, int solid, int allowed, double toolRadius);

    // Whether the tool's disc meets no material along the straight way (its
    // centre kept in the allowed cells between the ends).
    bool Straight(poly::P2 a, poly::P2 b) const;

    // The points after a up to b of a clear way no longer than `limit`, or
    // none when the coarse raster finds none that short.
    std::optional<poly::Polyline> Find(poly::P2 a, poly::P2 b, double limit);

private:
    enum : std::uint8_t { kUnknown = 0, kFree = 1, kBlocked = 2, kWall = 3 };
    std::size_t Index(long i, long k) const { return static_cast<std::size_t>(k) * nx_ + i; }
    poly::P2 Centre(long i, long k) const { return {x0_ + (i + 0.5) * g_, y0_ + (k + 0.5) * g_}; }
    // Whether a tool standing anywhere in the cell is clear of the material.
    bool Free(long i, long k);
    // Whether the cells the straight way passes through are all free (but for
    // the first and the last when asked).
    bool FreeLine(poly::P2 a, poly::P2 b, bool skipFirst, bool skipLast);
    // Whether a tool's disc of radius r at p meets no material.
    bool Clear(poly::P2 p, double r) const { return solid_ < 0 || !cells_.AnyWithin(p, r, solid_); }
    // The way's points after its first, fewer: straight on where that stays clear.
    poly::Polyline Pull(const poly::Polyline& way);

    const MaterialGrid& cells_;
    int solid_, allowed_;
    double r_, h_, g_, x0_, y0_;
    long nx_ = 0, ny_ = 0;
    // Free stays free (the material only shrinks); a blocked cell is looked at
    // again in a later search (its stamp tells which search saw it blocked).
    std::vector<std::uint8_t> state_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t search_ = 0;
    // The search's own marks, reset between searches by the list of those touched.
    std::vector<double> cost_;
    std::vector<std::uint32_t> from_;
    std::vector<std::size_t> touched_;
};

}  // namespace kvmw::calc

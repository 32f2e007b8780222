#pragma once
// Material of one level as a fine raster of square cells, in a few layers
// kept in the bits of one byte per cell (so that one pass over the cells
// clears a disc from all of them), with a count per layer and block of cells
// so that questions about empty neighbourhoods skip whole blocks.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "calc/Poly2D.h"

namespace kvmw::calc {

class MaterialGrid {
public:
    static constexpr int kLayers = 4;
    using Counts = std::array<std::size_t, kLayers>;

    // Cells of side `cell` covering the box from (x0, y0) to (x1, y1); empty.
    MaterialGrid(double x0, double y0, double x1, double y1, double cell);

    double Cell() const { return cell_; }
    // The corners of the box the cells cover.
    poly::P2 Low() const { return {x0_, y0_}; }
    poly::P2 High() const { return {x0_ + nx_ * cell_, y0_ + ny_ * cell_}; }
    // Sets the layer's cells whose centres lie inside the area (even-odd).
    void Paint(const poly::Area& area, int layer);
    // Clears the cells of the layers in `mask` (a bit per layer) whose centres
    // lie within r of c; answers how many each layer held there. `cleared`:
    // the centre of a disc of the same radius cleared before, whose cells are passed over.
    Counts RemoveDisc(poly::P2 c, double r, std::optional<poly::P2> cleared, std::uint8_t mask);
    // Material of the layer in the cell holding p (none outside the grid).
    bool At(poly::P2 p, int layer) const {
        const double fx = (p.x - x0_) * inv_, fy = (p.y - y0_) * inv_;
        if (!(fx >= 0 && fy >= 0)) return false;
        const long i = static_cast<long>(fx), k = static_cast<long>(fy);
        if (i >= nx_ || k >= ny_) return false;
        return (cells_[Index(i, k)] >> layer) & 1;
    }
    // How many of the points o + ax * q.x + ay * q.y (q of `pts`, in the unit disc) lie in
    // material of the layer; the count stops once above `stopAbove`.
    std::size_t CountAt(poly::P2 o, poly::P2 ax, poly::P2 ay, const std::vector<poly::P2>& pts, int layer,
                        std::size_t stopAbove) const {
        const double gx = (o.x - x0_) * inv_, gy = (o.y - y0_) * inv_;
        const double axx = ax.x * inv_, axy = ax.y * inv_, ayx = ay.x * inv_, ayy = ay.y * inv_;
        std::size_t n = 0;
        // Points of the unit disc land within rx, ry cells of o: when all of
        // that lies a cell inside the grid, none needs its bounds checked.
        const double rx = std::sqrt(axx * axx + ayx * ayx), ry = std::sqrt(axy * axy + ayy * ayy);
        if (gx - rx >= 1 && gy - ry >= 1 && gx + rx < nx_ - 1 && gy + ry < ny_ - 1) {
            const std::uint8_t* cells = cells_.data();
            for (const poly::P2& q : pts) {
                const long i = static_cast<long>(gx + axx * q.x + ayx * q.y);
                const long k = static_cast<long>(gy + axy * q.x + ayy * q.y);
                if (((cells[Index(i, k)] >> layer) & 1) && ++n > stopAbove) break;
            }
            return n;
        }
        for (const poly::P2& q : pts) {
            const double fx = gx + axx * q.x + ayx * q.y, fy = gy + axy * q.x + ayy * q.y;
            if (!(fx >= 0 && fy >= 0)) continue;
            const long i = static_cast<long>(fx), k = static_cast<long>(fy);
            if (i < nx_ && k < ny_ && ((cells_[Index(i, k)] >> layer) & 1) && ++n > stopAbove) break;
        }
        return n;
    }
    // Whether a cell of the layer with its centre within r of c holds material.
    bool AnyWithin(poly::P2 c, double r, int layer) const;
    // The sum of the unit vectors from c to the layer's material cells within
    // r of it (zero when there are none): where the material lies, seen from c.
    poly::P2 TowardsMaterial(poly::P2 c, double r, int layer) const;
    std::size_t Count(int layer) const { return count_[static_cast<std::size_t>(layer)]; }
    // The centres of the layer's cells that hold material.
    std::vector<poly::P2> Centres(int layer) const;
    // From here on RemoveDisc's changes are recorded, until Undo puts them
    // back or Keep forgets them.
    void Record() { journal_.emplace(); }
    void Undo();
    void Keep() { journal_.reset(); }

private:
    static constexpr int kBlockBits = 4;
    static constexpr long kBlock = 1L << kBlockBits;
    // The rows of a disc: the first and last row, and a row's first and last
    // column (first > last: none), clipped to the grid.
    struct Rows {
        long k0, k1;
    };
    // Rounding without the library calls (this runs for every row of every disc).
    static long RoundDown(double v) {
        const long i = static_cast<long>(v);
        return i - (v < static_cast<double>(i));
    }
    static long RoundUp(double v) {
        const long i = static_cast<long>(v);
        return i + (v > static_cast<double>(i));
    }
    Rows RowsOf(poly::P2 c, double r) const {
        return {std::max(0L, RoundUp((c.y - r - y0_) * inv_ - 0.5)),
                std::min(ny_ - 1, RoundDown((c.y + r - y0_) * inv_ - 0.5))};
    }
    std::pair<long, long> Columns(poly::P2 c, double r, long k) const {
        const double dy = y0_ + (k + 0.5) * cell_ - c.y;
        const double w2 = r * r - dy * dy;
        if (w2 < 0) return {1, 0};
        const double w = std::sqrt(w2);
        return {RoundUp((c.x - w - x0_) * inv_ - 0.5), RoundDown((c.x + w - x0_) * inv_ - 0.5)};
    }
    std::size_t Index(long i, long k) const { return static_cast<std::size_t>(k) * nx_ + i; }
    std::size_t BlockOf(long i, long k) const {
        return static_cast<std::size_t>(k >> kBlockBits) * bx_ + static_cast<std::size_t>(i >> kBlockBits);
    }
    // Clears the cells i0..i1 of row k in the layers of the mask.
    void ClearRow(long k, long i0, long i1, std::uint8_t mask, Counts& removed);

    double x0_, y0_, cell_, inv_;
    long nx_, ny_, bx_, by_;
    std::vector<std::uint8_t> cells_;
    // Material cells per block, a layer after the other.
    std::vector<std::uint32_t> blocks_;
    Counts count_{};
    // The last disc RemoveDisc cleared and its rows' columns (and those of the one it clears).
    std::optional<poly::P2> lastDisc_;
    double lastRadius_ = 0;
    Rows lastRows_{0, -1};
    std::vector<std::pair<long, long>> lastSpans_, spans_;
    // The words RemoveDisc changed, while recording: where, and the bits it cleared.
    std::optional<std::vector<std::pair<std::size_t, std::uint64_t>>> journal_;
};

}  // namespace kvmw::calc

#pragma once
// The material of one level as a fine raster: a byte per square cell (1 where
// material is), cleared where the tool's disc passes, with a count per block of
// cells so that questions about empty neighbourhoods skip whole blocks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "calc/Poly2D.h"

namespace kvmw::calc {

class MaterialGrid {
public:
    // Cells of side `cell` covering the box from (x0, y0) to (x1, y1); empty.
    MaterialGrid(double x0, double y0, double x1, double y1, double cell);

    double Cell() const { return cell_; }
    // The corners of the box the cells cover.
    poly::P2 Low() const { return {x0_, y0_}; }
    poly::P2 High() const { return {x0_ + nx_ * cell_, y0_ + ny_ * cell_}; }
    // Sets the cells whose centres lie inside the area (even-odd) to material.
    void Paint(const poly::Area& area);
    // Clears the cells whose centres lie within r of c, here and in `twin` (a
    // grid of the same cells) when given; answers how many held material in
    // each. `cleared`: the centre of a disc of the same radius cleared before,
    // whose cells are passed over.
    std::pair<std::size_t, std::size_t> RemoveDisc(poly::P2 c, double r, std::optional<poly::P2> cleared = std::nullopt,
                                                   MaterialGrid* twin = nullptr);
    // Material in the cell holding p (none outside the grid).
    bool At(poly::P2 p) const {
        const long i = static_cast<long>((p.x - x0_) * inv_), k = static_cast<long>((p.y - y0_) * inv_);
        if (p.x < x0_ || p.y < y0_ || i >= nx_ || k >= ny_) return false;
        return cells_[static_cast<std::size_t>(k) * nx_ + i] != 0;
    }
    // Whether a material cell's centre lies within r of c.
    bool AnyWithin(poly::P2 c, double r) const;
    // The sum of the unit vectors from c to the material cells within r of it
    // (zero when there are none): where the material lies, seen from c.
    poly::P2 TowardsMaterial(poly::P2 c, double r) const;
    std::size_t Count() const { return count_; }

private:
    static constexpr int kBlock = 16;
    // Calls f(row, firstColumn, lastColumn, y) for each row span of the disc, clipped to the grid.
    template <class F>
    void Spans(poly::P2 c, double r, F&& f) const;
    std::size_t Index(long i, long k) const { return static_cast<std::size_t>(k) * nx_ + i; }

    double x0_, y0_, cell_, inv_;
    long nx_, ny_, bx_, by_;
    std::vector<std::uint8_t> cells_;
    std::vector<std::uint32_t> blocks_;  // material cells per block
    std::size_t count_ = 0;
};

}  // namespace kvmw::calc

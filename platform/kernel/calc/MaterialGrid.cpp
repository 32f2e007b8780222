#include "calc/MaterialGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kvmw::calc {

MaterialGrid::MaterialGrid(double x0, double y0, double x1, double y1, double cell)
    : x0_(x0), y0_(y0), cell_(cell), inv_(1.0 / cell) {
    nx_ = std::max(1L, static_cast<long>(std::ceil((x1 - x0) * inv_)));
    ny_ = std::max(1L, static_cast<long>(std::ceil((y1 - y0) * inv_)));
    bx_ = (nx_ + kBlock - 1) / kBlock;
    by_ = (ny_ + kBlock - 1) / kBlock;
    cells_.assign(static_cast<std::size_t>(nx_) * ny_, 0);
    blocks_.assign(static_cast<std::size_t>(bx_) * by_, 0);
}

void MaterialGrid::Paint(const poly::Area& area) {
    const std::vector<poly::Polyline> loops = area.Loops();
    std::vector<double> xs;
    for (long k = 0; k < ny_; ++k) {
        const double y = y0_ + (k + 0.5) * cell_;
        xs.clear();
        for (const auto& loop : loops)
            for (std::size_t a = loop.size() - 1, b = 0; b < loop.size(); a = b++) {
                const poly::P2 p = loop[a], q = loop[b];
                if ((p.y <= y) != (q.y <= y)) xs.push_back(p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x));
            }
        std::sort(xs.begin(), xs.end());
        for (std::size_t n = 0; n + 1 < xs.size(); n += 2) {
            const long i0 = std::max(0L, static_cast<long>(std::ceil((xs[n] - x0_) * inv_ - 0.5)));
            const long i1 = std::min(nx_ - 1, static_cast<long>(std::floor((xs[n + 1] - x0_) * inv_ - 0.5)));
            for (long i = i0; i <= i1; ++i) {
                auto& c = cells_[Index(i, k)];
                if (c) continue;
                c = 1;
                ++blocks_[static_cast<std::size_t>(k / kBlock) * bx_ + i / kBlock];
                ++count_;
            }
        }
    }
}

template <class F>
void MaterialGrid::Spans(poly::P2 c, double r, F&& f) const {
    const long k0 = std::max(0L, static_cast<long>(std::ceil((c.y - r - y0_) * inv_ - 0.5)));
    const long k1 = std::min(ny_ - 1, static_cast<long>(std::floor((c.y + r - y0_) * inv_ - 0.5)));
    for (long k = k0; k <= k1; ++k) {
        const double y = y0_ + (k + 0.5) * cell_;
        const double w2 = r * r - (y - c.y) * (y - c.y);
        if (w2 < 0) continue;
        const double w = std::sqrt(w2);
        const long i0 = std::max(0L, static_cast<long>(std::ceil((c.x - w - x0_) * inv_ - 0.5)));
        const long i1 = std::min(nx_ - 1, static_cast<long>(std::floor((c.x + w - x0_) * inv_ - 0.5)));
        if (i0 <= i1 && !f(k, i0, i1, y)) return;
    }
}

std::pair<std::size_t, std::size_t> MaterialGrid::RemoveDisc(poly::P2 c, double r, std::optional<poly::P2> cleared,
                                                             MaterialGrid* twin) {
    std::size_t removed = 0, removedTwin = 0;
    const auto clearIn = [](MaterialGrid& g, long k, long i0, long i1, std::size_t& count) {
        const std::size_t row = static_cast<std::size_t>(k / kBlock) * g.bx_;
        for (long i = i0; i <= i1;) {
            const long end = std::min(i1, (i / kBlock + 1) * kBlock - 1);
            std::uint8_t* first = &g.cells_[g.Index(i, k)];
            std::uint8_t* last = first + (end - i + 1);
            const auto n = static_cast<std::uint32_t>(std::accumulate(first, last, 0u));
            if (n) {
                g.blocks_[row + i / kBlock] -= n;
                count += n;
                std::fill(first, last, std::uint8_t{0});
            }
            i = end + 1;
        }
    };
    const auto clear = [&](long k, long i0, long i1) {
        clearIn(*this, k, i0, i1, removed);
        if (twin) clearIn(*twin, k, i0, i1, removedTwin);
    };
    Spans(c, r, [&](long k, long i0, long i1, double y) {
        if (cleared) {
            // The row of the disc cleared before, in cells.
            const double w2 = r * r - (y - cleared->y) * (y - cleared->y);
            if (w2 >= 0) {
                const double w = std::sqrt(w2);
                const long p0 = static_cast<long>(std::ceil((cleared->x - w - x0_) * inv_ - 0.5));
                const long p1 = static_cast<long>(std::floor((cleared->x + w - x0_) * inv_ - 0.5));
                if (p0 <= i1 && p1 >= i0) {
                    if (i0 < p0) clear(k, i0, p0 - 1);
                    if (p1 < i1) clear(k, p1 + 1, i1);
                    return true;
                }
            }
        }
        clear(k, i0, i1);
        return true;
    });
    count_ -= removed;
    if (twin) twin->count_ -= removedTwin;
    return {removed, removedTwin};
}

bool MaterialGrid::AnyWithin(poly::P2 c, double r) const {
    const long b0 = std::max(0L, static_cast<long>(std::floor((c.x - r - x0_) * inv_)) / kBlock);
    const long b1 = std::min(bx_ - 1, static_cast<long>(std::floor((c.x + r - x0_) * inv_)) / kBlock);
    const long d0 = std::max(0L, static_cast<long>(std::floor((c.y - r - y0_) * inv_)) / kBlock);
    const long d1 = std::min(by_ - 1, static_cast<long>(std::floor((c.y + r - y0_) * inv_)) / kBlock);
    bool any = false;
    for (long bk = d0; bk <= d1 && !any; ++bk)
        for (long bi = b0; bi <= b1 && !any; ++bi) {
            if (!blocks_[static_cast<std::size_t>(bk) * bx_ + bi]) continue;
            const double bx0 = x0_ + bi * kBlock * cell_, by0 = y0_ + bk * kBlock * cell_;
            const double dx = std::max({bx0 - c.x, c.x - (bx0 + kBlock * cell_), 0.0});
            const double dy = std::max({by0 - c.y, c.y - (by0 + kBlock * cell_), 0.0});
            if (dx * dx + dy * dy > r * r) continue;
            Spans(c, r, [&](long k, long i0, long i1, double) {
                if (k / kBlock != bk) return true;
                i0 = std::max(i0, bi * kBlock);
                i1 = std::min(i1, bi * kBlock + kBlock - 1);
                for (long i = i0; i <= i1; ++i)
                    if (cells_[Index(i, k)]) return !(any = true);
                return true;
            });
        }
    return any;
}

poly::P2 MaterialGrid::TowardsMaterial(poly::P2 c, double r) const {
    poly::P2 sum{0, 0};
    // Every few cells do: about a hundred across the disc.
    const long stride = std::max(1L, static_cast<long>(2 * r * inv_ / 100));
    Spans(c, r, [&](long k, long i0, long i1, double y) {
        if (k % stride) return true;
        for (long i = i0 - i0 % stride; i <= i1; i += stride)
            if (i >= i0 && cells_[Index(i, k)]) sum = sum + poly::Unit(poly::P2{x0_ + (i + 0.5) * cell_ - c.x, y - c.y});
        return true;
    });
    return sum;
}

}  // namespace kvmw::calc

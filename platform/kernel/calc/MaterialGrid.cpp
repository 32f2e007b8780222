#include "calc/MaterialGrid.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace kvmw::calc {

MaterialGrid::MaterialGrid(double x0, double y0, double x1, double y1, double cell)
    : x0_(x0), y0_(y0), cell_(cell), inv_(1.0 / cell) {
    nx_ = std::max(1L, static_cast<long>(std::ceil((x1 - x0) * inv_)));
    ny_ = std::max(1L, static_cast<long>(std::ceil((y1 - y0) * inv_)));
    bx_ = (nx_ + kBlock - 1) / kBlock;
    by_ = (ny_ + kBlock - 1) / kBlock;
    cells_.assign(static_cast<std::size_t>(nx_) * ny_ + 8, 0);
    blocks_.assign(static_cast<std::size_t>(bx_) * by_ * kLayers, 0);
}

void MaterialGrid::Paint(const poly::Area& area, int layer) {
    const std::vector<poly::Polyline> loops = area.Loops();
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    std::uint32_t* blocks = &blocks_[static_cast<std::size_t>(layer) * bx_ * by_];
    // Bands of a block's rows at a time, side by side: each band has its own
    // cells and blocks, and the counts add up alike in any order.
    std::atomic<std::size_t> painted{0};
    tbb::parallel_for(tbb::blocked_range<long>(0, by_), [&](const tbb::blocked_range<long>& bands) {
        std::vector<double> xs;
        std::size_t n = 0;
        for (long k = bands.begin() << kBlockBits; k < std::min(ny_, bands.end() << kBlockBits); ++k) {
            const double y = y0_ + (k + 0.5) * cell_;
            xs.clear();
            for (const auto& loop : loops)
                for (std::size_t a = loop.size() - 1, b = 0; b < loop.size(); a = b++) {
                    const poly::P2 p = loop[a], q = loop[b];
                    if ((p.y <= y) != (q.y <= y)) xs.push_back(p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x));
                }
            std::sort(xs.begin(), xs.end());
            for (std::size_t m = 0; m + 1 < xs.size(); m += 2) {
                const long i0 = std::max(0L, RoundUp((xs[m] - x0_) * inv_ - 0.5));
                const long i1 = std::min(nx_ - 1, RoundDown((xs[m + 1] - x0_) * inv_ - 0.5));
                for (long i = i0; i <= i1; ++i) {
                    auto& c = cells_[Index(i, k)];
                    if (c & bit) continue;
                    c |= bit;
                    ++blocks[BlockOf(i, k)];
                    ++n;
                }
            }
        }
        painted += n;
    });
    count_[static_cast<std::size_t>(layer)] += painted;
}

void MaterialGrid::ClearRow(long k, long i0, long i1, std::uint8_t mask, Counts& removed) {
    i0 = std::max(i0, 0L);
    i1 = std::min(i1, nx_ - 1);
    std::uint8_t* row = &cells_[Index(0, k)];
    const std::size_t layerSize = static_cast<std::size_t>(bx_) * by_;
    // A block's piece of the row at a time, eight cells to a word (the cells
    // hold a word's slack past their end): the bits of each layer summed by a
    // multiplication, the block's counts updated once.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t clearWord = mask * kOnes;
    const auto sum = [](std::uint64_t x) { return static_cast<unsigned>((x * kOnes) >> 56); };
    static_assert(kLayers == 4);
    for (long i = i0; i <= i1;) {
        const long last = std::min(i1, i | (kBlock - 1));
        unsigned n0 = 0, n1 = 0, n2 = 0, n3 = 0;
        for (long j = i; j <= last; j += 8) {
            std::uint64_t w;
            std::memcpy(&w, row + j, sizeof w);
            const long left = last - j + 1;
            const std::uint64_t in = left >= 8 ? ~0ULL : (1ULL << (8 * left)) - 1;
            const std::uint64_t hit = w & in & clearWord;
            if (!hit) continue;
            n0 += sum(hit & kOnes);
            n1 += sum((hit >> 1) & kOnes);
            n2 += sum((hit >> 2) & kOnes);
            n3 += sum((hit >> 3) & kOnes);
            w &= ~hit;
            std::memcpy(row + j, &w, sizeof w);
            if (journal_) journal_->push_back({static_cast<std::size_t>(row + j - cells_.data()), hit});
        }
        if (n0 | n1 | n2 | n3) {
            const std::size_t b = BlockOf(i, k);
            removed[0] += n0;
            removed[1] += n1;
            removed[2] += n2;
            removed[3] += n3;
            blocks_[b] -= n0;
            blocks_[layerSize + b] -= n1;
            blocks_[2 * layerSize + b] -= n2;
            blocks_[3 * layerSize + b] -= n3;
        }
        i = last + 1;
    }
}

void MaterialGrid::Undo() {
    if (!journal_) return;
    const std::size_t layerSize = static_cast<std::size_t>(bx_) * by_;
    for (auto it = journal_->rbegin(); it != journal_->rend(); ++it) {
        std::uint64_t w;
        std::memcpy(&w, &cells_[it->first], sizeof w);
        w |= it->second;
        std::memcpy(&cells_[it->first], &w, sizeof w);
        for (std::size_t b = 0; b < 8; ++b) {
            const std::uint8_t bits = static_cast<std::uint8_t>(it->second >> (8 * b));
            if (!bits) continue;
            const std::size_t at = it->first + b;
            const long k = static_cast<long>(at / static_cast<std::size_t>(nx_)), i = static_cast<long>(at % static_cast<std::size_t>(nx_));
            for (int l = 0; l < kLayers; ++l)
                if ((bits >> l) & 1) {
                    ++count_[static_cast<std::size_t>(l)];
                    ++blocks_[static_cast<std::size_t>(l) * layerSize + BlockOf(i, k)];
                }
        }
    }
    journal_.reset();
}

MaterialGrid::Counts MaterialGrid::RemoveDisc(poly::P2 c, double r, std::optional<poly::P2> cleared,
                                              std::uint8_t mask) {
    Counts removed{};
    const Rows rows = RowsOf(c, r);
    // The rows of the disc cleared before: kept from the last call when that was its disc.
    const bool kept =
        cleared && lastDisc_ && cleared->x == lastDisc_->x && cleared->y == lastDisc_->y && r == lastRadius_;
    spans_.resize(static_cast<std::size_t>(std::max(0L, rows.k1 - rows.k0 + 1)));
    for (long k = rows.k0; k <= rows.k1; ++k) {
        const auto [i0, i1] = Columns(c, r, k);
        spans_[static_cast<std::size_t>(k - rows.k0)] = {i0, i1};
        if (i0 > i1) continue;
        if (cleared) {
            const auto [p0, p1] = kept ? (k >= lastRows_.k0 && k <= lastRows_.k1
                                              ? lastSpans_[static_cast<std::size_t>(k - lastRows_.k0)]
                                              : std::pair{1L, 0L})
                                       : Columns(*cleared, r, k);
            if (p0 <= p1 && p0 <= i1 && p1 >= i0) {
                if (i0 < p0) ClearRow(k, i0, p0 - 1, mask, removed);
                if (p1 < i1) ClearRow(k, p1 + 1, i1, mask, removed);
                continue;
            }
        }
        ClearRow(k, i0, i1, mask, removed);
    }
    std::swap(spans_, lastSpans_);
    lastDisc_ = c;
    lastRadius_ = r;
    lastRows_ = rows;
    for (int l = 0; l < kLayers; ++l) count_[static_cast<std::size_t>(l)] -= removed[static_cast<std::size_t>(l)];
    return removed;
}

bool MaterialGrid::AnyWithin(poly::P2 c, double r, int layer) const {
    const Rows rows = RowsOf(c, r);
    const long b0 = std::max(0L, RoundDown((c.x - r - x0_) * inv_)) >> kBlockBits;
    const long b1 = std::min(nx_ - 1, RoundDown((c.x + r - x0_) * inv_)) >> kBlockBits;
    if (rows.k0 > rows.k1 || b0 > b1) return false;
    const std::uint32_t* blocks = &blocks_[static_cast<std::size_t>(layer) * bx_ * by_];
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    for (long bk = rows.k0 >> kBlockBits; bk <= rows.k1 >> kBlockBits; ++bk) {
        // A band of rows whose blocks are all empty is passed over whole.
        const std::uint32_t* band = blocks + static_cast<std::size_t>(bk) * bx_;
        if (std::all_of(band + b0, band + b1 + 1, [](std::uint32_t n) { return n == 0; })) continue;
        for (long k = std::max(rows.k0, bk << kBlockBits); k <= std::min(rows.k1, ((bk + 1) << kBlockBits) - 1); ++k) {
            auto [i0, i1] = Columns(c, r, k);
            i0 = std::max(i0, 0L);
            i1 = std::min(i1, nx_ - 1);
            const std::uint8_t* row = &cells_[Index(0, k)];
            for (long bi = i0 >> kBlockBits; bi <= i1 >> kBlockBits && i0 <= i1; ++bi) {
                if (!band[bi]) continue;
                const long last = std::min(i1, ((bi + 1) << kBlockBits) - 1);
                for (long i = std::max(i0, bi << kBlockBits); i <= last; ++i)
                    if (row[i] & bit) return true;
            }
        }
    }
    return false;
}

std::vector<poly::P2> MaterialGrid::Centres(int layer) const {
    std::vector<poly::P2> out;
    const std::size_t layerSize = static_cast<std::size_t>(bx_) * by_;
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    for (long bk = 0; bk < by_; ++bk)
        for (long bi = 0; bi < bx_; ++bi) {
            if (blocks_[static_cast<std::size_t>(layer) * layerSize + static_cast<std::size_t>(bk) * bx_ + bi] == 0) continue;
            for (long k = bk * kBlock; k < std::min(ny_, (bk + 1) * kBlock); ++k)
                for (long i = bi * kBlock; i < std::min(nx_, (bi + 1) * kBlock); ++i)
                    if (cells_[Index(i, k)] & bit) out.push_back({x0_ + (i + 0.5) * cell_, y0_ + (k + 0.5) * cell_});
        }
    return out;
}

poly::P2 MaterialGrid::TowardsMaterial(poly::P2 c, double r, int layer) const {
    poly::P2 sum{0, 0};
    const auto bit = static_cast<std::uint8_t>(1u << layer);
    // Every few cells do: about a hundred across the disc.
    const long stride = std::max(1L, static_cast<long>(2 * r * inv_ / 100));
    const Rows rows = RowsOf(c, r);
    for (long k = rows.k0; k <= rows.k1; ++k) {
        if (k % stride) continue;
        auto [i0, i1] = Columns(c, r, k);
        i0 = std::max(i0, 0L);
        i1 = std::min(i1, nx_ - 1);
        const double dy = y0_ + (k + 0.5) * cell_ - c.y;
        const std::uint8_t* row = &cells_[Index(0, k)];
        for (long i = i0 - i0 % stride; i <= i1; i += stride) {
            if (i < i0 || !(row[i] & bit)) continue;
            const double dx = x0_ + (i + 0.5) * cell_ - c.x;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 0) sum = sum + poly::P2{dx / d, dy / d};
        }
    }
    return sum;
}

}  // namespace kvmw::calc

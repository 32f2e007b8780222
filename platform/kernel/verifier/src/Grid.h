#pragma once
// The stock as multi-segment Z-dexels: a grid of vertical columns, each holding
// the material intervals along Z, grouped in square tiles that are shared between
// saved states and copied on first write.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace kvv {

constexpr int kTileShift = 5;
constexpr int kTile = 1 << kTileShift;  // columns along a tile's side
constexpr int kTileColumns = kTile * kTile;

// Surface tags: which tool made a surface. 0 is the uncut stock; kMultiTag marks a
// column whose segments live in its tile's overflow list.
constexpr std::uint16_t kStockTag = 0;
constexpr std::uint16_t kCollisionTag = 0xFFFE;
constexpr std::uint16_t kMultiTag = 0xFFFF;

constexpr float kInf = std::numeric_limits<float>::infinity();

// One material interval [lo, hi] with the tags of its bottom and top surfaces.
struct Seg {
    float lo, hi;
    std::uint16_t loTag, hiTag;
};
static_assert(sizeof(Seg) == 12);

inline Seg EmptySeg() { return {kInf, -kInf, 0, 0}; }

// An interval of a sweep along a column, double precision.
struct Iv {
    double lo, hi;
};

// A column's segments while it is being worked on: a few inline, more on the heap.
class SegBuf {
public:
    int size() const { return n_; }
    bool empty() const { return n_ == 0; }
    Seg& operator[](int i) { return data()[i]; }
    const Seg& operator[](int i) const { return data()[i]; }
    Seg* data() { return heap_.empty() ? inl_.data() : heap_.data(); }
    const Seg* data() const { return heap_.empty() ? inl_.data() : heap_.data(); }
    void clear() {
        n_ = 0;
        heap_.clear();
    }
    // Keeps the first n segments.
    void truncate(int n) {
        if (n >= n_) return;
        n_ = n;
        if (!heap_.empty()) heap_.resize(static_cast<std::size_t>(n));
    }
    void push_back(const Seg& s) {
        if (heap_.empty() && n_ < static_cast<int>(inl_.size())) {
            inl_[n_++] = s;
            return;
        }
        if (heap_.empty()) heap_.assign(inl_.begin(), inl_.begin() + n_);
        heap_.push_back(s);
        ++n_;
    }

private:
    std::array<Seg, 8> inl_;
    std::vector<Seg> heap_;
    int n_ = 0;
};

struct Tile {
    std::array<Seg, kTileColumns> cols;
    std::vector<std::vector<Seg>> extra;   // segment lists of multi-segment columns
    std::vector<std::uint16_t> freeExtra;  // unused entries of extra

    Tile() { cols.fill(EmptySeg()); }

    // The segments of column k (bottom to top).
    int Segments(int k, const Seg*& out) const {
        const Seg& c = cols[k];
        if (c.loTag == kMultiTag) {
            const auto& v = extra[c.hiTag];
            out = v.data();
            return static_cast<int>(v.size());
        }
        out = &c;
        return c.lo <= c.hi ? 1 : 0;
    }
    void Read(int k, SegBuf& buf) const {
        buf.clear();
        const Seg* s;
        int n = Segments(k, s);
        for (int i = 0; i < n; ++i) buf.push_back(s[i]);
    }
    // Replaces column k's segments (sorted, disjoint).
    void Write(int k, const Seg* segs, int n);
    // Lowest and highest material of column k; false when it is empty.
    bool Bounds(int k, float& lo, float& hi) const {
        const Seg& c = cols[k];
        if (!(c.lo <= c.hi)) return false;
        lo = c.lo;
        hi = c.hi;
        return true;
    }
    bool IsEmpty() const;
};

using TilePtr = std::shared_ptr<Tile>;
using ConstTilePtr = std::shared_ptr<const Tile>;

// Where the grid lies: column (i, j) covers [x0 + i cell, x0 + (i + 1) cell] and
// likewise in Y; tiles are numbered row by row.
struct GridDesc {
    double x0 = 0, y0 = 0, cell = 1;
    int nx = 0, ny = 0, ntx = 0, nty = 0;
    // The footprint of the stock the grid was made for (min x, min y, max x, max y),
    // where its sides stand between the outer columns and the next; empty when unknown.
    double stockBox[4] = {1, 1, 0, 0};

    bool Valid() const { return nx > 0 && ny > 0; }
    double Cx(int i) const { return x0 + (i + 0.5) * cell; }
    double Cy(int j) const { return y0 + (j + 0.5) * cell; }
    int TileCount() const { return ntx * nty; }
    // Column index range [lo, hi] whose centres lie within [a, b]; empty when lo > hi.
    void ColumnRangeX(double a, double b, int& lo, int& hi) const { Range(a - x0, b - x0, nx, lo, hi); }
    void ColumnRangeY(double a, double b, int& lo, int& hi) const { Range(a - y0, b - y0, ny, lo, hi); }

private:
    void Range(double a, double b, int n, int& lo, int& hi) const {
        double fa = std::ceil(a / cell - 0.5), fb = std::floor(b / cell - 0.5);
        lo = fa < 0 ? 0 : (fa > n ? n : static_cast<int>(fa));
        hi = fb >= n ? n - 1 : (fb < -1 ? -1 : static_cast<int>(fb));
    }
};

// Places a grid of the given cell over a box. The cell is coarsened when the box
// would need more than maxColumns columns; `coarsened` tells.
GridDesc MakeGrid(double minX, double minY, double maxX, double maxY, double cell, std::int64_t maxColumns,
                  bool& coarsened);

// The stock: grid and tiles (null tiles are empty).
struct Stock {
    std::shared_ptr<const GridDesc> grid;
    std::vector<TilePtr> tiles;
};

}  // namespace kvv

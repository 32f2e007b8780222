#include "ContactDepth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kvv {
namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();
// Halvings of a cell when a sweep's end is looked for between two columns.
constexpr int kHalvings = 12;

double OverlapWith(const IvSet& set, double lo, double hi) {
    double total = 0;
    for (int k = 0; k < set.n; ++k) total += std::max(0.0, std::min(hi, set.iv[k].hi) - std::max(lo, set.iv[k].lo));
    return total;
}

// Whether the part's sweep at (x, y) overlaps [lo, hi] by more than the tolerance.
bool Reaches(const PreparedMove& m, int group, double x, double y, double lo, double hi, double tolerance) {
    std::array<IvSet, 4> sets;
    SweepPoint(m, x, y, sets);
    return OverlapWith(sets[group], lo, hi) > tolerance;
}

// The furthest t in [from, to] along (dx, dy) from (x, y) at which the part still
// reaches [lo, hi], it reaching at `from`.
double FurthestReach(const PreparedMove& m, int group, double x, double y, double dx, double dy, double from,
                     double to, double lo, double hi, double tolerance) {
    if (Reaches(m, group, x + dx * to, y + dy * to, lo, hi, tolerance)) return to;
    double a = from, b = to;
    for (int k = 0; k < kHalvings; ++k) {
        const double t = (a + b) / 2;
        (Reaches(m, group, x + dx * t, y + dy * t, lo, hi, tolerance) ? a : b) = t;
    }
    return a;
}

bool MaterialAt(const GridDesc& g, const std::vector<TilePtr>& tiles, int i, int j, double z) {
    if (i < 0 || j < 0 || i >= g.nx || j >= g.ny) return false;
    const Tile* t = tiles[(j >> kTileShift) * g.ntx + (i >> kTileShift)].get();
    if (!t) return false;
    const Seg* s;
    const int n = t->Segments(((j & (kTile - 1)) << kTileShift) | (i & (kTile - 1)), s);
    for (int k = 0; k < n; ++k)
        if (s[k].lo < z && s[k].hi > z) return true;
    return false;
}

// One end of a run of contact columns along a grid line: where it lies, and
// whether it is the body's side (else the part's sweep ends there).
struct End {
    double at;
    bool side;
};

// The contacts sorted along grid lines in one of four directions (0 along X,
// 1 along Y, 2 and 3 the diagonals), each column's reach from the body's side
// along its line into `reach` (the least over the directions is kept).
void ReachAlongLines(std::vector<ColumnContact>& c, int dir, const PreparedMove& m, int group, const GridDesc& g,
                     const std::vector<TilePtr>& tiles, double tolerance, std::vector<double>& reach) {
    static constexpr int kDi[4] = {1, 0, 1, 1}, kDj[4] = {0, 1, 1, -1};
    const int di = kDi[dir], dj = kDj[dir];
    const double stride = dir < 2 ? g.cell : g.cell * std::numbers::sqrt2;
    const double ux = di * g.cell / stride, uy = dj * g.cell / stride;
    auto line = [&](const ColumnContact& a) { return dir == 0 ? a.j : dir == 1 ? a.i : dir == 2 ? a.j - a.i : a.i + a.j; };
    auto step = [&](const ColumnContact& a) { return dir == 1 ? a.j : a.i; };
    std::vector<std::size_t> order(c.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return line(c[a]) != line(c[b]) ? line(c[a]) < line(c[b]) : step(c[a]) < step(c[b]);
    });
    const double h = stride / 2;
    // Positions along the line: a column's centre at step * stride.
    auto centre = [&](const ColumnContact& a) { return step(a) * stride; };
    // A box stock's sides, exactly, along X and Y.
    const bool box = dir < 2 && g.stockBox[0] <= g.stockBox[2];
    const double origin = dir == 0 ? g.Cx(0) : g.Cy(0);
    const double sideLo = (dir == 0 ? g.stockBox[0] : g.stockBox[1]) - origin;
    const double sideHi = (dir == 0 ? g.stockBox[2] : g.stockBox[3]) - origin;
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first;
        while (last + 1 < order.size() && line(c[order[last + 1]]) == line(c[order[first]]) &&
               step(c[order[last + 1]]) == step(c[order[last]]) + 1)
            ++last;
        // Each end: the body's side when the next column holds no material at
        // the contact's height, else where the sweep stops reaching.
        auto endOf = [&](const ColumnContact& at, int d) -> End {
            const int ni = at.i + d * di, nj = at.j + d * dj;
            const double boundary = centre(at) + d * h;
            if (MaterialAt(g, tiles, ni, nj, at.where - at.along / 2)) return {boundary, false};
            const double beyond = centre(at) + d * stride;
            if (box && d < 0 && beyond < sideLo) return {sideLo, true};
            if (box && d > 0 && beyond > sideHi) return {sideHi, true};
            return {boundary, true};
        };
        End lo = endOf(c[order[first]], -1), hi = endOf(c[order[last]], +1);
        if (lo.side != hi.side) {
            // From the side to where the sweep stops, found between the columns.
            const ColumnContact& inner = c[order[lo.side ? last : first]];
            const int d = lo.side ? 1 : -1;
            const double t = FurthestReach(m, group, g.Cx(inner.i), g.Cy(inner.j), d * ux, d * uy, 0.0, stride,
                                           inner.where - inner.along, inner.where, tolerance);
            (lo.side ? hi : lo).at = centre(inner) + d * t;
        }
        for (std::size_t k = first; k <= last; ++k) {
            const ColumnContact& col = c[order[k]];
            const double from = std::max(lo.at, centre(col) - h), to = std::min(hi.at, centre(col) + h);
            double r = kNone;
            if (lo.side && hi.side) {
                const double mid = std::clamp((lo.at + hi.at) / 2, from, to);
                r = std::min(mid - lo.at, hi.at - mid);
            } else if (lo.side) {
                r = to - lo.at;
            } else if (hi.side) {
                r = hi.at - from;
            }
            reach[order[k]] = std::min(reach[order[k]], std::max(0.0, r));
        }
        first = last + 1;
    }
}

}  // namespace

ContactDepth DeepestContact(std::vector<ColumnContact>& contacts, const PreparedMove& m, int group,
                            const GridDesc& g, const std::vector<TilePtr>& tiles, double tolerance) {
    ContactDepth out;
    if (contacts.empty()) return out;
    // A column met by several pieces of a move (an arc's chords) counts once, by its deepest.
    std::sort(contacts.begin(), contacts.end(), [](const ColumnContact& a, const ColumnContact& b) {
        return a.j != b.j ? a.j < b.j : a.i != b.i ? a.i < b.i : a.along > b.along;
    });
    contacts.erase(std::unique(contacts.begin(), contacts.end(),
                               [](const ColumnContact& a, const ColumnContact& b) { return a.i == b.i && a.j == b.j; }),
                   contacts.end());
    std::vector<double> reach(contacts.size(), kNone);
    for (int dir = 0; dir < 4; ++dir) ReachAlongLines(contacts, dir, m, group, g, tiles, tolerance, reach);
    for (std::size_t k = 0; k < contacts.size(); ++k) {
        const ColumnContact& c = contacts[k];
        const double depth = std::min<double>(c.along, reach[k]);
        if (depth > out.depth) {
            out.depth = static_cast<float>(depth);
            out.point[0] = static_cast<float>(g.Cx(c.i));
            out.point[1] = static_cast<float>(g.Cy(c.j));
            out.point[2] = c.where;
        }
    }
    return out;
}

double ReachFromSide(const PreparedMove& m, int group, const Seg& column, double x, double y, double dx, double dy,
                     double from, double to, double tolerance) {
    if (!(to > from)) return from;
    return FurthestReach(m, group, x, y, dx, dy, from, to, column.lo, column.hi, tolerance);
}

}  // namespace kvv

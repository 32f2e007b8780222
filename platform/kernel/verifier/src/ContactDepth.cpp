#include "ContactDepth.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Along X (across = false) or Y: the contacts sorted along grid lines, each
// column's reach from the body's side along the line into `reach`.
void ReachAlongLines(std::vector<ColumnContact>& c, bool alongY, const PreparedMove& m, int group, const GridDesc& g,
                     const std::vector<TilePtr>& tiles, double tolerance, std::vector<double>& reach) {
    auto line = [&](const ColumnContact& a) { return alongY ? a.i : a.j; };
    auto step = [&](const ColumnContact& a) { return alongY ? a.j : a.i; };
    std::vector<std::size_t> order(c.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return line(c[a]) != line(c[b]) ? line(c[a]) < line(c[b]) : step(c[a]) < step(c[b]);
    });
    const double h = g.cell / 2;
    const double sideLo = alongY ? g.stockBox[1] : g.stockBox[0], sideHi = alongY ? g.stockBox[3] : g.stockBox[2];
    const bool box = g.stockBox[0] <= g.stockBox[2];
    auto centre = [&](int s) { return alongY ? g.Cy(s) : g.Cx(s); };
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first;
        while (last + 1 < order.size() && line(c[order[last + 1]]) == line(c[order[first]]) &&
               step(c[order[last + 1]]) == step(c[order[last]]) + 1)
            ++last;
        const ColumnContact& a = c[order[first]];
        const ColumnContact& b = c[order[last]];
        // Each end: the body's side when the next column holds no material at
        // the contact's height, else where the sweep stops reaching.
        auto endOf = [&](const ColumnContact& at, int dir) -> End {
            const int s = step(at) + dir;
            const double z = at.where - at.along / 2;
            const double boundary = centre(step(at)) + dir * h;
            const bool material = alongY ? MaterialAt(g, tiles, at.i, s, z) : MaterialAt(g, tiles, s, at.j, z);
            if (!material) {
                if (box && dir < 0 && centre(s) < sideLo) return {sideLo, true};
                if (box && dir > 0 && centre(s) > sideHi) return {sideHi, true};
                return {boundary, true};
            }
            return {boundary, false};
        };
        End lo = endOf(a, -1), hi = endOf(b, +1);
        if (lo.side != hi.side) {
            // From the side to where the sweep stops, found between the columns.
            const ColumnContact& inner = lo.side ? b : a;
            const int dir = lo.side ? 1 : -1;
            const double x = g.Cx(inner.i), y = g.Cy(inner.j);
            const double t = FurthestReach(m, group, x, y, alongY ? 0 : dir, alongY ? dir : 0, 0.0, g.cell,
                                           inner.where - inner.along, inner.where, tolerance);
            (lo.side ? hi : lo).at = centre(step(inner)) + dir * t;
        }
        for (std::size_t k = first; k <= last; ++k) {
            const ColumnContact& col = c[order[k]];
            const double from = std::max(lo.at, centre(step(col)) - h), to = std::min(hi.at, centre(step(col)) + h);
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
    ReachAlongLines(contacts, false, m, group, g, tiles, tolerance, reach);
    ReachAlongLines(contacts, true, m, group, g, tiles, tolerance, reach);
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

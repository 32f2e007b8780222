#include "PathCheckerEngagement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace Kavri::Testing {
namespace {

constexpr double kPi = std::numbers::pi;

struct Place {
    P3 p;
    int stage;
    int section;
    bool rapid;
};

// The places along every move, at most `step` apart, each move's start left out.
std::vector<Place> Walk(const StageList& path, double step) {
    std::vector<Place> out;
    for (const PathMove& move : WalkMoves(path)) {
        const CheckStage& s = *move.source;
        const P3& at = move.start;
        const int i = move.stage, section = move.section;
        const bool r = move.rapid;
        if (!move.placed) {
            out.push_back({s.point, i, section, r});
        } else if (move.Circular() && std::abs(s.normal.z) > 1e-9 && std::abs(s.normal.x) < 1e-9 &&
                   std::abs(s.normal.y) < 1e-9) {
            const double dir = s.normal.z > 0 ? 1.0 : -1.0;
            const double a0 = std::atan2(at.y - s.center.y, at.x - s.center.x);
            double sweep = dir * (std::atan2(s.point.y - s.center.y, s.point.x - s.center.x) - a0);
            while (sweep <= 1e-12) sweep += 2 * kPi;
            sweep += 2 * kPi * std::max(0, s.turns);
            const double r0 = std::hypot(at.x - s.center.x, at.y - s.center.y);
            const double r1 = std::hypot(s.point.x - s.center.x, s.point.y - s.center.y);
            const int n = std::max(1, static_cast<int>(std::ceil(sweep * std::max(r0, r1) / step)));
            for (int j = 1; j <= n; ++j) {
                const double f = static_cast<double>(j) / n, ang = a0 + dir * sweep * f, rr = r0 + (r1 - r0) * f;
                out.push_back({{s.center.x + rr * std::cos(ang), s.center.y + rr * std::sin(ang), at.z + (s.point.z - at.z) * f},
                               i, section, r});
            }
            out.back().p = s.point;
        } else {
            const double len = std::sqrt((s.point.x - at.x) * (s.point.x - at.x) + (s.point.y - at.y) * (s.point.y - at.y) +
                                         (s.point.z - at.z) * (s.point.z - at.z));
            const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
            for (int j = 1; j <= n; ++j) {
                const double f = static_cast<double>(j) / n;
                out.push_back({{at.x + (s.point.x - at.x) * f, at.y + (s.point.y - at.y) * f, at.z + (s.point.z - at.z) * f},
                               i, section, r});
            }
        }
    }
    return out;
}

// The heights of horizontal feed moves of working sections (or of no section), from the top.
std::vector<double> CutLevels(const StageList& path, double tol) {
    std::vector<double> levels;
    bool rapid = false, placed = false;
    int section = -1;
    P3 at;
    for (const CheckStage& s : path.stages) {
        if (s.kind == "Rapid") rapid = true;
        else if (s.kind == "Feedrate") rapid = false;
        else if (s.kind == "SectionBegin") section = s.section;
        else if (s.kind == "SectionEnd") section = -1;
        else if (s.kind == "MoveFrom3D") at = s.point, placed = true;
        else if (s.kind == "Line3D" || s.kind == "Arc3D") {
            if (placed && !rapid && (section == 4 || section == -1) && std::abs(s.point.z - at.z) <= tol &&
                std::hypot(s.point.x - at.x, s.point.y - at.y) > tol &&
                std::none_of(levels.begin(), levels.end(), [&](double l) { return std::abs(l - s.point.z) <= tol; }))
                levels.push_back(s.point.z);
            at = s.point;
            placed = true;
        } else if (s.kind == "Helix" || s.kind == "PositioningLine3D") {
            at = s.point;
            placed = true;
        }
    }
    std::sort(levels.rbegin(), levels.rend());
    return levels;
}

// One byte per square cell, set where material is.
class Raster {
public:
    Raster(double x0, double y0, double x1, double y1, double cell)
        : x0_(x0), y0_(y0), cell_(cell),
          nx_(static_cast<long>(std::ceil((x1 - x0) / cell))),
          ny_(static_cast<long>(std::ceil((y1 - y0) / cell))),
          cells_(static_cast<std::size_t>(nx_ * ny_), 0) {}

    // The cells whose centres lie inside the polygons, by the even-odd rule.
    void Fill(const Region& region) {
        std::vector<double> xs;
        for (long k = 0; k < ny_; ++k) {
            const double y = y0_ + (k + 0.5) * cell_;
            xs.clear();
            for (const auto& poly : region.polygons)
                for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                    const P2 a = poly[j], b = poly[i];
                    if ((a.y <= y) != (b.y <= y)) xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            std::sort(xs.begin(), xs.end());
            for (std::size_t n = 0; n + 1 < xs.size(); n += 2)
                for (long i = std::max(0L, static_cast<long>(std::ceil((xs[n] - x0_) / cell_ - 0.5)));
                     i <= std::min(nx_ - 1, static_cast<long>(std::floor((xs[n + 1] - x0_) / cell_ - 0.5))); ++i)
                    cells_[k * nx_ + i] = 1;
        }
    }

    // The cells of the row span of a disc: false when the row misses it.
    bool Span(double cx, double cy, double r, long k, long& i0, long& i1) const {
        const double dy = y0_ + (k + 0.5) * cell_ - cy;
        if (dy * dy > r * r) return false;
        const double w = std::sqrt(r * r - dy * dy);
        i0 = std::max(0L, static_cast<long>(std::ceil((cx - w - x0_) / cell_ - 0.5)));
        i1 = std::min(nx_ - 1, static_cast<long>(std::floor((cx + w - x0_) / cell_ - 0.5)));
        return i0 <= i1;
    }

    std::pair<long, long> Rows(double cy, double r) const {
        return {std::max(0L, static_cast<long>(std::floor((cy - r - y0_) / cell_))),
                std::min(ny_ - 1, static_cast<long>(std::ceil((cy + r - y0_) / cell_)))};
    }

    // Clears the cells within r of (cx, cy); `previous`, a disc cleared before,
    // is skipped row by row.
    void Remove(const P3& c, double r, const P3* previous) {
        const auto [k0, k1] = Rows(c.y, r);
        for (long k = k0; k <= k1; ++k) {
            long i0, i1, p0, p1;
            if (!Span(c.x, c.y, r, k, i0, i1)) continue;
            if (previous && Span(previous->x, previous->y, r, k, p0, p1) && p0 <= i1 && p1 >= i0) {
                for (long i = i0; i < p0; ++i) cells_[k * nx_ + i] = 0;
                for (long i = p1 + 1; i <= i1; ++i) cells_[k * nx_ + i] = 0;
            } else {
                std::fill(cells_.begin() + k * nx_ + i0, cells_.begin() + k * nx_ + i1 + 1, std::uint8_t{0});
            }
        }
    }

    bool AnyWithin(const P3& c, double r) const {
        const auto [k0, k1] = Rows(c.y, r);
        for (long k = k0; k <= k1; ++k) {
            long i0, i1;
            if (!Span(c.x, c.y, r, k, i0, i1)) continue;
            for (long i = i0; i <= i1; ++i)
                if (cells_[k * nx_ + i]) return true;
        }
        return false;
    }

private:
    double x0_, y0_, cell_;
    long nx_, ny_;
    std::vector<std::uint8_t> cells_;
};

// Whether a point lies inside polygons by the even-odd rule, exactly: the
// edges are kept by the rows of a grid they cross, so that a point meets only
// those of its own row.
class ExactRegion {
public:
    ExactRegion(const Region& region, double y0, double y1, double row)
        : y0_(y0), row_(row), rows_(static_cast<std::size_t>(std::ceil((y1 - y0) / row)) + 1) {
        for (const auto& poly : region.polygons)
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const P2 a = poly[j], b = poly[i];
                if (a.y == b.y) continue;
                const long k0 = RowOf(std::min(a.y, b.y)), k1 = RowOf(std::max(a.y, b.y));
                for (long k = std::max(0L, k0); k <= std::min<long>(k1, static_cast<long>(rows_.size()) - 1); ++k)
                    rows_[static_cast<std::size_t>(k)].push_back({a, b});
            }
    }

    bool Inside(double x, double y) const {
        const long k = RowOf(y);
        if (k < 0 || k >= static_cast<long>(rows_.size())) return false;
        bool in = false;
        for (const auto& [a, b] : rows_[static_cast<std::size_t>(k)])
            if ((a.y <= y) != (b.y <= y) && a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x) > x) in = !in;
        return in;
    }

private:
    long RowOf(double y) const { return static_cast<long>(std::floor((y - y0_) / row_)); }
    double y0_, row_;
    std::vector<std::vector<std::pair<P2, P2>>> rows_;
};

// The area swept by discs of one radius, answered exactly for any point: a
// grid marks the cells wholly inside some disc, and each other cell a disc's
// edge crosses keeps that disc's centre, so that a point is swept when its
// cell is whole or one of its cell's centres lies within the radius. (A
// raster of cells read at a point can only tell material a cell away from
// the tool's edge; along the face a loop leaves, which the next loop's edge
// nearly follows, that misreads the angle by tens of degrees.)
class SweptDiscs {
public:
    SweptDiscs(double x0, double y0, double x1, double y1, double cell, double r)
        : x0_(x0), y0_(y0), cell_(cell), r_(r),
          nx_(static_cast<long>(std::ceil((x1 - x0) / cell))),
          ny_(static_cast<long>(std::ceil((y1 - y0) / cell))),
          whole_(static_cast<std::size_t>(nx_ * ny_), 0),
          head_(static_cast<std::size_t>(nx_ * ny_), -1) {}

    void Clear() {
        std::fill(whole_.begin(), whole_.end(), std::uint8_t{0});
        std::fill(head_.begin(), head_.end(), -1);
        nodes_.clear();
        centres_.clear();
    }

    // Adds the disc about c; `previous`, the disc added just before, saves
    // going over the cells both hold whole.
    void Add(P2 c, const P2* previous) {
        const int id = static_cast<int>(centres_.size());
        centres_.push_back(c);
        const long k0 = std::max(0L, static_cast<long>(std::floor((c.y - r_ - y0_) / cell_)));
        const long k1 = std::min(ny_ - 1, static_cast<long>(std::floor((c.y + r_ - y0_) / cell_)));
        for (long k = k0; k <= k1; ++k) {
            long o0, o1, i0, i1, p0 = 1, p1 = 0;
            if (!Touched(c, k, o0, o1)) continue;
            const bool inner = Whole(c, k, i0, i1);
            if (!inner) i0 = 1, i1 = 0;
            if (previous && !Whole(*previous, k, p0, p1)) p0 = 1, p1 = 0;
            for (long i = o0; i <= o1; ++i) {
                if (i >= i0 && i <= i1) {
                    if (i >= p0 && i <= p1) {
                        i = std::min(i1, p1);  // whole in both: done before
                        continue;
                    }
                    const std::size_t at = static_cast<std::size_t>(k * nx_ + i);
                    whole_[at] = 1;
                    head_[at] = -1;
                } else {
                    const std::size_t at = static_cast<std::size_t>(k * nx_ + i);
                    if (whole_[at]) continue;
                    nodes_.push_back({id, head_[at]});
                    head_[at] = static_cast<int>(nodes_.size()) - 1;
                }
            }
        }
    }

    bool Swept(double x, double y) const {
        const long i = static_cast<long>(std::floor((x - x0_) / cell_)), k = static_cast<long>(std::floor((y - y0_) / cell_));
        if (i < 0 || k < 0 || i >= nx_ || k >= ny_) return false;
        const std::size_t at = static_cast<std::size_t>(k * nx_ + i);
        if (whole_[at]) return true;
        for (int n = head_[at]; n >= 0; n = nodes_[static_cast<std::size_t>(n)].next) {
            const P2 c = centres_[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(n)].centre)];
            if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r_ * r_) return true;
        }
        return false;
    }

private:
    struct Node {
        int centre, next;
    };

    // The cells of row k the disc about c reaches into (false: none).
    bool Touched(P2 c, long k, long& i0, long& i1) const {
        const double ya = y0_ + k * cell_, yb = ya + cell_;
        const double dy = c.y < ya ? ya - c.y : (c.y > yb ? c.y - yb : 0.0);
        if (dy > r_) return false;
        const double w = std::sqrt(r_ * r_ - dy * dy);
        i0 = std::max(0L, static_cast<long>(std::floor((c.x - w - x0_) / cell_)));
        i1 = std::min(nx_ - 1, static_cast<long>(std::floor((c.x + w - x0_) / cell_)));
        return i0 <= i1;
    }

    // The cells of row k wholly inside the disc about c (false: none).
    bool Whole(P2 c, long k, long& i0, long& i1) const {
        const double ya = y0_ + k * cell_, yb = ya + cell_;
        const double dy = std::max(std::abs(ya - c.y), std::abs(yb - c.y));
        if (dy >= r_) return false;
        const double w = std::sqrt(r_ * r_ - dy * dy);
        i0 = std::max(0L, static_cast<long>(std::ceil((c.x - w - x0_) / cell_)));
        i1 = std::min(nx_ - 1, static_cast<long>(std::floor((c.x + w - x0_) / cell_)) - 1);
        return i0 <= i1;
    }

    double x0_, y0_, cell_, r_;
    long nx_, ny_;
    std::vector<std::uint8_t> whole_;
    std::vector<int> head_;
    std::vector<Node> nodes_;
    std::vector<P2> centres_;
};

}  // namespace

int EngagementReport::CountOver(double limitDeg) const {
    return static_cast<int>(std::count_if(angles.begin(), angles.end(), [&](double a) { return a > limitDeg; }));
}

double StraightCutAngleDeg(double width, double r) {
    return std::acos(std::clamp(1.0 - width / r, -1.0, 1.0)) * 180.0 / kPi;
}

EngagementReport MeasureEngagement(const StageList& path, const EngagementOptions& o) {
    EngagementReport report;
    const double r = o.toolRadius, tol = std::max(o.tolerance, 1e-6);
    report.levels = CutLevels(path, tol);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& poly : o.material.polygons)
        for (const P2& p : poly) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    if (report.levels.empty() || x0 > x1) return report;
    const double margin = r + 4 * o.cell;
    Raster pristine(x0 - margin, y0 - margin, x1 + margin, y1 + margin, o.cell);
    pristine.Fill(o.material);
    Raster stock = pristine;
    // The engagement is read on the material exactly: the walls as drawn, less
    // the tool's discs so far.
    const ExactRegion walls(o.material, y0 - margin, y1 + margin, o.cell);
    SweptDiscs swept(x0 - margin, y0 - margin, x1 + margin, y1 + margin, o.cell, r);

    // The layer of a height: index of the level it lies at or above, below the level above; -1 above the top.
    auto layerOf = [&](double z) {
        for (std::size_t i = 0; i < report.levels.size(); ++i) {
            const double upper = i == 0 ? o.top : report.levels[i - 1];
            if (z >= report.levels[i] - tol && z < upper - tol) return static_cast<int>(i);
        }
        return z < report.levels.back() - tol ? static_cast<int>(report.levels.size()) - 1 : -1;
    };
    // Material the edge meets at `at` along d from p, and which goes on a
    // cell beyond: a ridge thinner than that between two cuts is broken off,
    // not cut.
    const auto material = [&](double x, double y) { return walls.Inside(x, y) && !swept.Swept(x, y); };
    const auto solid = [&](const P3& p, P2 d, double at) {
        return material(p.x + at * d.x, p.y + at * d.y) && material(p.x + (at + o.cell) * d.x, p.y + (at + o.cell) * d.y);
    };
    const int edge = 180;
    // The directions about the edge, the same at every place.
    std::vector<P2> around(edge);
    for (int j = 0; j < edge; ++j) {
        const double phi = -kPi / 2 + kPi * (j + 0.5) / edge;
        around[static_cast<std::size_t>(j)] = {std::cos(phi), std::sin(phi)};
    }
    // Just outside the tool's edge: what it touches there is no cut.
    const double rho = r + 1e-4;
    int layer = -1;
    bool cleared = false;  // a disc was cleared at `removed` in this layer
    P3 removed;
    const std::vector<Place> places = Walk(path, 2 * o.cell);
    for (std::size_t n = 1; n < places.size(); ++n) {
        const Place& a = places[n - 1];
        const Place& b = places[n];
        const int l = layerOf(b.p.z);
        if (l < 0 || l < layer) {
            cleared = false;
            continue;
        }
        if (l > layer) {
            layer = l;
            stock = pristine;
            swept.Clear();
            cleared = false;
        }
        const double dx = b.p.x - a.p.x, dy = b.p.y - a.p.y, run = std::hypot(dx, dy);
        if (b.rapid) {
            if (stock.AnyWithin(b.p, r - o.plungeSlack) && report.rapids++ == 0) report.firstRapidStage = b.stage;
        } else if (run < 1e-9 && b.p.z < a.p.z - 1e-9) {
            if (stock.AnyWithin(b.p, r - o.plungeSlack) && report.plunges++ == 0) report.firstPlungeStage = b.stage;
        } else if (run > 1e-9 && b.section != 1 && std::abs(b.p.z - report.levels[layer]) <= tol &&
                   std::abs(a.p.z - b.p.z) <= tol &&
                   std::none_of(o.sharpCorners.begin(), o.sharpCorners.end(), [&](const P2& c) {
                       return std::hypot(c.x - b.p.x, c.y - b.p.y) <= o.cornerReach;
                   })) {
            const double ux = dx / run, uy = dy / run;
            // Links are judged a cell inside the tool's edge: grazing the material is no cut.
            const double at = b.section == 5 ? r - o.cell : rho;
            int in = 0;
            for (const auto& [c, s] : around) {
                const P2 d{ux * c - uy * s, uy * c + ux * s};
                in += solid(b.p, d, at);
            }
            const double angle = 180.0 * in / edge;
            report.angles.push_back(angle);
            report.angleStages.push_back(b.stage);
            if (b.section == 5 && angle > report.maxLinkAngleDeg)
                report.maxLinkAngleDeg = angle, report.worstLinkAt = b.p, report.worstLinkStage = b.stage;
            if (angle > report.maxAngleDeg) report.maxAngleDeg = angle, report.worstStage = b.stage, report.worstAt = b.p;
        }
        // Above its floor the tool leaves the layer's floor as it is (a helix
        // or ramp down to the level clears it only where it gets there).
        if (b.p.z > report.levels[layer] + tol) {
            cleared = false;
            continue;
        }
        stock.Remove(b.p, r, cleared ? &removed : nullptr);
        const P2 centre{b.p.x, b.p.y}, before{removed.x, removed.y};
        swept.Add(centre, cleared ? &before : nullptr);
        removed = b.p;
        cleared = true;
    }
    return report;
}

}  // namespace Kavri::Testing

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

    bool At(double x, double y) const {
        const long i = static_cast<long>(std::floor((x - x0_) / cell_)), k = static_cast<long>(std::floor((y - y0_) / cell_));
        return i >= 0 && k >= 0 && i < nx_ && k < ny_ && cells_[k * nx_ + i];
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

    // The layer of a height: index of the level it lies at or above, below the level above; -1 above the top.
    auto layerOf = [&](double z) {
        for (std::size_t i = 0; i < report.levels.size(); ++i) {
            const double upper = i == 0 ? o.top : report.levels[i - 1];
            if (z >= report.levels[i] - tol && z < upper - tol) return static_cast<int>(i);
        }
        return z < report.levels.back() - tol ? static_cast<int>(report.levels.size()) - 1 : -1;
    };
    const int edge = 180;
    const double rho = r + 0.75 * o.cell;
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
            for (int j = 0; j < edge; ++j) {
                const double phi = -kPi / 2 + kPi * (j + 0.5) / edge, c = std::cos(phi), s = std::sin(phi);
                in += stock.At(b.p.x + at * (ux * c - uy * s), b.p.y + at * (uy * c + ux * s));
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
        removed = b.p;
        cleared = true;
    }
    return report;
}

}  // namespace Kavri::Testing

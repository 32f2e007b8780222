#include "ExactEngagement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "PathChecker2D.h"

namespace Kavri::Testing {
namespace {

constexpr double kPi = std::numbers::pi;
// The most the places the tool's centre sweeps from lie apart: the discs'
// union then falls short of the band between them by under a ten-thousandth.
constexpr double kSweepSpacing = 0.04;

struct Seg {
    P2 a, b;
};

// Whether the segment from p to q crosses the edge from a to b (the even-odd
// count of a ray cast).
bool Crosses(P2 p, P2 q, P2 a, P2 b) {
    const auto side = [](P2 o, P2 u, P2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    const double d1 = side(a, b, p), d2 = side(a, b, q), d3 = side(p, q, a), d4 = side(p, q, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Point-in-region by the even-odd rule in constant time for most points: the
// parity of each cell's centre is known, and a point counts the edges of its
// own cell between it and the centre.
class Containment {
public:
    Containment(const Region& region, double cell) : cell_(cell) {
        x0_ = y0_ = 1e300;
        double x1 = -1e300, y1 = -1e300;
        for (const auto& poly : region.polygons)
            for (const P2 p : poly) x0_ = std::min(x0_, p.x), y0_ = std::min(y0_, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        if (x0_ > x1) return;
        x0_ -= cell, y0_ -= cell;
        nx_ = static_cast<long>((x1 - x0_) / cell) + 2, ny_ = static_cast<long>((y1 - y0_) / cell) + 2;
        edges_.resize(static_cast<std::size_t>(nx_ * ny_));
        inside_.assign(static_cast<std::size_t>(nx_ * ny_), 0);
        for (const auto& poly : region.polygons)
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const Seg e{poly[j], poly[i]};
                const long i0 = Col(std::min(e.a.x, e.b.x)), i1 = Col(std::max(e.a.x, e.b.x));
                const long k0 = Row(std::min(e.a.y, e.b.y)), k1 = Row(std::max(e.a.y, e.b.y));
                for (long k = k0; k <= k1; ++k)
                    for (long c = i0; c <= i1; ++c) edges_[static_cast<std::size_t>(k * nx_ + c)].push_back(e);
            }
        // The centres' parity, a row at a time by a scan line.
        std::vector<double> xs;
        for (long k = 0; k < ny_; ++k) {
            const double y = y0_ + (k + 0.5) * cell_;
            xs.clear();
            for (const auto& poly : region.polygons)
                for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                    const P2 a = poly[j], b = poly[i];
                    if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            std::sort(xs.begin(), xs.end());
            for (long c = 0; c < nx_; ++c) {
                const double x = x0_ + (c + 0.5) * cell_;
                const auto left = std::lower_bound(xs.begin(), xs.end(), x) - xs.begin();
                inside_[static_cast<std::size_t>(k * nx_ + c)] = left % 2;
            }
        }
    }

    bool Contains(P2 q) const {
        const long c = Col(q.x), k = Row(q.y);
        if (c < 0 || k < 0 || c >= nx_ || k >= ny_) return false;
        const std::size_t at = static_cast<std::size_t>(k * nx_ + c);
        bool in = inside_[at];
        const P2 centre{x0_ + (c + 0.5) * cell_, y0_ + (k + 0.5) * cell_};
        for (const Seg& e : edges_[at])
            if (Crosses(centre, q, e.a, e.b)) in = !in;
        return in;
    }

private:
    long Col(double x) const { return static_cast<long>(std::floor((x - x0_) / cell_)); }
    long Row(double y) const { return static_cast<long>(std::floor((y - y0_) / cell_)); }
    double cell_, x0_ = 0, y0_ = 0;
    long nx_ = 0, ny_ = 0;
    std::vector<std::vector<Seg>> edges_;
    std::vector<char> inside_;
};

// The places the tool's centre has stood, found near a place. Places a
// little apart sweep the discs' union to within a sliver of the band the
// way between them sweeps.
class Swept {
public:
    Swept(double x0, double y0, double x1, double y1, double cell)
        : cell_(cell), x0_(x0 - cell), y0_(y0 - cell),
          nx_(static_cast<long>((x1 - x0) / cell) + 3), ny_(static_cast<long>((y1 - y0) / cell) + 3),
          cells_(static_cast<std::size_t>(nx_ * ny_)) {}

    void Clear() {
        for (auto& c : cells_) c.clear();
    }

    void Add(P2 p) { cells_[static_cast<std::size_t>(Row(p.y) * nx_ + Col(p.x))].push_back(p); }

    // The places within `reach` of p.
    void Near(P2 p, double reach, std::vector<P2>& out) const {
        const long i0 = Col(p.x - reach), i1 = Col(p.x + reach), k0 = Row(p.y - reach), k1 = Row(p.y + reach);
        for (long k = k0; k <= k1; ++k)
            for (long c = i0; c <= i1; ++c)
                for (const P2 q : cells_[static_cast<std::size_t>(k * nx_ + c)])
                    if ((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) < reach * reach) out.push_back(q);
    }

private:
    long Col(double x) const { return std::clamp(static_cast<long>(std::floor((x - x0_) / cell_)), 0L, nx_ - 1); }
    long Row(double y) const { return std::clamp(static_cast<long>(std::floor((y - y0_) / cell_)), 0L, ny_ - 1); }
    double cell_, x0_, y0_;
    long nx_, ny_;
    std::vector<std::vector<P2>> cells_;
};

// A move as the centre runs it: places every `step` (its start left out),
// each with the heading there.
struct Place {
    P3 p;
    P2 heading;
};

std::vector<Place> Trace(const PathMove& move, double step) {
    const CheckStage& s = *move.source;
    const P3 at = move.start;
    std::vector<Place> places;
    if (move.Circular() && std::abs(s.normal.z) > 1e-9 && std::abs(s.normal.x) < 1e-9 && std::abs(s.normal.y) < 1e-9) {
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
            places.push_back({{s.center.x + rr * std::cos(ang), s.center.y + rr * std::sin(ang), at.z + (s.point.z - at.z) * f},
                              {-dir * std::sin(ang), dir * std::cos(ang)}});
        }
    } else {
        const double dx = s.point.x - at.x, dy = s.point.y - at.y, len = std::hypot(dx, dy);
        const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        const P2 heading = len > 0 ? P2{dx / len, dy / len} : P2{1, 0};
        for (int j = 1; j <= n; ++j) {
            const double f = static_cast<double>(j) / n;
            places.push_back({{at.x + dx * f, at.y + dy * f, at.z + (s.point.z - at.z) * f}, heading});
        }
    }
    return places;
}

// atan2 to within 1e-7 radians (a tenth of a micron on the tool's edge), at a
// fraction of the library's cost: the judge asks it twice for every disc
// near every place.
double Atan2(double y, double x) {
    const double ax = std::abs(x), ay = std::abs(y), most = std::max(ax, ay);
    if (most == 0) return 0;
    // Abramowitz and Stegun 4.4.49 on [0, 1].
    const double a = std::min(ax, ay) / most, s = a * a;
    double t = ((((((((-0.0040540580 * s + 0.0218612288) * s - 0.0559098861) * s + 0.0964200441) * s - 0.1390853351) * s +
                   0.1994653599) * s - 0.3332985605) * s + 0.9999993329) * a);
    if (ay > ax) t = kPi / 2 - t;
    if (x < 0) t = kPi - t;
    return y < 0 ? -t : t;
}

bool Horizontal(const PathMove& m, double tol) { return std::abs(m.source->point.z - m.start.z) <= tol; }

}  // namespace

int ExactEngagementReport::CountOver(double limitDeg) const {
    return static_cast<int>(std::count_if(places.begin(), places.end(), [&](const auto& p) { return p.angleDeg > limitDeg; }));
}

std::vector<ExactEngagementPlace> ExactEngagementReport::WorstStretches(double limitDeg) const {
    std::vector<ExactEngagementPlace> out;
    bool open = false;
    for (const ExactEngagementPlace& p : places) {
        if (p.angleDeg <= limitDeg) {
            open = false;
            continue;
        }
        if (!open) out.push_back(p);
        else if (p.angleDeg > out.back().angleDeg) out.back() = p;
        open = true;
    }
    return out;
}

ExactEngagementReport MeasureExactEngagement(const StageList& path, const ExactEngagementOptions& o) {
    ExactEngagementReport report;
    const double R = o.toolRadius;
    const Region reachable = ReachableArea(o.area, R, o.allowance, 1e-3);
    const Containment material(reachable, 0.25);

    std::vector<PathMove> moves;
    for (const PathMove& m : WalkMoves(path))
        if (m.placed) moves.push_back(m);
    // The levels: heights of horizontal feed moves that go somewhere.
    for (const PathMove& m : moves) {
        if (m.rapid || !Horizontal(m, o.tolerance)) continue;
        if (std::hypot(m.source->point.x - m.start.x, m.source->point.y - m.start.y) <= o.tolerance) continue;
        const double z = m.source->point.z;
        if (z < o.top - o.tolerance &&
            std::none_of(report.levels.begin(), report.levels.end(), [&](double l) { return std::abs(l - z) <= o.tolerance; }))
            report.levels.push_back(z);
    }
    std::sort(report.levels.rbegin(), report.levels.rend());
    if (report.levels.empty()) return report;

    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const PathMove& m : moves)
        for (const P3 p : {m.start, m.source->point})
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    Swept swept(x0 - 2 * R, y0 - 2 * R, x1 + 2 * R, y1 + 2 * R, R / 2);

    // The front half's samples, and for each disc the tool stood in before
    // the arc of the tool's circle it covers (less a sliver), counted into
    // the samples by a running sum.
    const int samples = std::max(1, static_cast<int>(std::lround(180.0 / o.angleStep)));
    const double binDeg = 180.0 / samples, bin = binDeg * kPi / 180;
    std::vector<P2> offsets;
    for (int k = 0; k < samples; ++k) {
        const double th = -kPi / 2 + bin * (k + 0.5);
        offsets.push_back({R * std::cos(th), R * std::sin(th)});
    }
    const double reach = R + o.sliver;
    const double spacing = std::min(o.step, kSweepSpacing);
    std::vector<P2> near;
    std::vector<int> cover(static_cast<std::size_t>(samples) + 1);
    for (const double level : report.levels) {
        swept.Clear();
        const double floor = level + o.tolerance;
        double since = o.step;  // how far the tool has gone since the last place judged
        for (const PathMove& m : moves) {
            // The floor of the level is cut where the tool stands on it or lower.
            if (std::min(m.start.z, m.source->point.z) > floor) continue;
            const bool judged = !m.rapid && Horizontal(m, o.tolerance) && std::abs(m.start.z - level) <= o.tolerance;
            // Entries (approach, lead-in) open the material at will; links must not cut.
            const bool working = m.section == 4 || m.section == -1, link = m.section == 0 || m.section == 5;
            if (m.start.z <= floor) swept.Add({m.start.x, m.start.y});
            P2 last{m.start.x, m.start.y};
            for (const Place& place : Trace(m, spacing)) {
                const P2 p{place.p.x, place.p.y};
                since += std::hypot(p.x - last.x, p.y - last.y);
                last = p;
                if (judged && (working || link) && since >= o.step - 1e-9) {
                    since = 0;
                    near.clear();
                    swept.Near(p, 2 * reach, near);
                    std::fill(cover.begin(), cover.end(), 0);
                    // Each centre in the tool's own frame (x ahead, y to the left).
                    const P2 h = place.heading;
                    const auto mark = [&](double lo, double hi) {
                        lo = std::max(lo, -kPi / 2), hi = std::min(hi, kPi / 2);
                        const auto first = static_cast<long>(std::ceil((lo + kPi / 2) / bin - 0.5));
                        const auto past = static_cast<long>(std::floor((hi + kPi / 2) / bin - 0.5)) + 1;
                        if (past > first) ++cover[static_cast<std::size_t>(first)], --cover[static_cast<std::size_t>(past)];
                    };
                    for (const P2 c : near) {
                        const double dx = c.x - p.x, dy = c.y - p.y;
                        const double ahead = dx * h.x + dy * h.y, left = dy * h.x - dx * h.y;
                        // (A disc wholly behind the tool's side covers none of its front half.)
                        if (ahead <= -reach) continue;
                        const double d2 = dx * dx + dy * dy;
                        if (d2 < 1e-18) continue;
                        // Where the disc's edge crosses the tool's circle: `along`
                        // towards the centre, `across` either side of that line.
                        const double along = (R * R + d2 - reach * reach) / 2;  // times d
                        const double across2 = R * R * d2 - along * along;    // times d squared
                        if (across2 <= 0) {
                            // The disc holds the whole circle, or none of it.
                            if (along < 0) mark(-kPi / 2, kPi / 2);
                            continue;
                        }
                        const double across = std::sqrt(across2);
                        // The arc from its clockwise end round to its other
                        // (both scaled by d, which leaves their angles).
                        const double lo = Atan2(along * left - across * ahead, along * ahead + across * left);
                        const double hi = Atan2(along * left + across * ahead, along * ahead - across * left);
                        // The samples strictly within the arc, of the front half;
                        // an arc across the back reaches round into the front on either side.
                        if (lo <= hi) {
                            mark(lo, hi);
                        } else {
                            mark(lo, kPi);
                            mark(-kPi, hi);
                        }
                    }
                    int in = 0, covered = 0;
                    for (int k = 0; k < samples; ++k) {
                        covered += cover[static_cast<std::size_t>(k)];
                        if (covered > 0) continue;
                        const P2 d = offsets[static_cast<std::size_t>(k)];
                        const P2 q{p.x + place.heading.x * d.x - place.heading.y * d.y,
                                   p.y + place.heading.y * d.x + place.heading.x * d.y};
                        if (material.Contains(q)) ++in;
                    }
                    const ExactEngagementPlace judgedPlace{in * binDeg, m.stage, place.p};
                    if (working) {
                        report.places.push_back(judgedPlace);
                        if (judgedPlace.angleDeg > report.worst.angleDeg) report.worst = judgedPlace;
                    } else if (judgedPlace.angleDeg > report.worstLink.angleDeg) {
                        report.worstLink = judgedPlace;
                    }
                }
                if (place.p.z <= floor) swept.Add(p);
            }
        }
    }
    return report;
}

}  // namespace Kavri::Testing

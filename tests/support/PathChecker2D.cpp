#include "PathChecker2D.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <unordered_map>

namespace Kavri::Testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kScale = 1e4;  // 0.1 µm

struct Move {
    int stage;
    bool rapid;
    int section;
    P3 start, end;
    std::vector<P3> samples;  // the start excluded, the end included
};

bool IsCut(int section) { return section < 0 || section == 4; }

P3 Lerp(const P3& a, const P3& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
double Dist2(const P3& a, const P3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::vector<P3> Line(const P3& a, const P3& b, double step) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(Dist2(a, b), b.z - a.z) / step)));
    std::vector<P3> out;
    for (int i = 1; i <= n; ++i) out.push_back(Lerp(a, b, static_cast<double>(i) / n));
    return out;
}

// Arcs and helices about +Z or -Z (the only axes of two-axis passes); others as lines.
std::vector<P3> Circular(const P3& a, const CheckStage& s, double step) {
    const double nz = s.normal.z;
    if (std::abs(s.normal.x) > 1e-9 || std::abs(s.normal.y) > 1e-9 || std::abs(nz) < 1e-9) return Line(a, s.point, step);
    const double dir = nz > 0 ? 1.0 : -1.0;
    const double a0 = std::atan2(a.y - s.center.y, a.x - s.center.x);
    double sweep = dir * (std::atan2(s.point.y - s.center.y, s.point.x - s.center.x) - a0);
    while (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
    sweep += 2 * std::numbers::pi * std::max(0, s.turns);
    const double r0 = Dist2(a, s.center), r1 = Dist2(s.point, s.center);
    const int n = std::max(1, static_cast<int>(std::ceil(sweep * std::max(r0, r1) / step)));
    std::vector<P3> out;
    for (int i = 1; i <= n; ++i) {
        const double f = static_cast<double>(i) / n, ang = a0 + dir * sweep * f, r = r0 + (r1 - r0) * f;
        out.push_back({s.center.x + r * std::cos(ang), s.center.y + r * std::sin(ang), a.z + (s.point.z - a.z) * f});
    }
    out.back() = s.point;
    return out;
}

std::vector<Move> MovesOf(const StageList& path, double step) {
    std::vector<Move> moves;
    for (const PathMove& w : WalkMoves(path)) {
        const CheckStage& s = *w.source;
        Move m{w.stage, w.rapid, w.section, w.start, s.point, {}};
        if (!w.placed) m.samples = {s.point};
        else if (w.Circular()) m.samples = Circular(w.start, s, step);
        else m.samples = Line(w.start, s.point, step);
        moves.push_back(std::move(m));
    }
    return moves;
}

// The nearest point of the area's edges; polygons whose box lies farther than the
// nearest edge so far are skipped.
P2 NearestEdgePoint(const Region& area, const P2& p, double& distance) {
    distance = kInf;
    P2 best;
    for (const auto& poly : area.polygons) {
        if (poly.empty()) continue;
        double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
        for (const P2& q : poly) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        if (std::hypot(std::max({x0 - p.x, p.x - x1, 0.0}), std::max({y0 - p.y, p.y - y1, 0.0})) > distance) continue;
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const P2& a = poly[j];
            const P2& b = poly[i];
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
            const P2 q{a.x + t * dx, a.y + t * dy};
            if (const double d = std::hypot(p.x - q.x, p.y - q.y); d < distance) distance = d, best = q;
        }
    }
    return best;
}

// The points the tool can reach: the area shrunk by radius plus allowance, grown by the radius.
Region Reachable(const Region& area, double radius, double allowance, double tolerance) {
    namespace CL = ClipperLib;
    CL::Paths in;
    for (const auto& poly : area.polygons) {
        CL::Path p;
        for (const P2& q : poly) p.push_back({std::llround(q.x * kScale), std::llround(q.y * kScale)});
        in.push_back(p);
    }
    CL::Paths nested;
    CL::SimplifyPolygons(in, nested, CL::pftEvenOdd);
    CL::ClipperOffset shrink(2.0, tolerance * kScale);
    shrink.AddPaths(nested, CL::jtRound, CL::etClosedPolygon);
    CL::Paths centres;
    shrink.Execute(centres, -(radius + allowance) * kScale);
    CL::ClipperOffset grow(2.0, tolerance * kScale);
    grow.AddPaths(centres, CL::jtRound, CL::etClosedPolygon);
    CL::Paths reach;
    grow.Execute(reach, radius * kScale);
    Region out;
    for (const auto& p : reach) {
        std::vector<P2> poly;
        for (const auto& q : p) poly.push_back({q.X / kScale, q.Y / kScale});
        out.polygons.push_back(poly);
    }
    return out;
}

class Faults {
public:
    void Add(const char* rule, int stage, const P3& at, double amount) {
        auto [it, added] = worst_.try_emplace({rule, stage}, TwoAxisFault{rule, stage, at, amount});
        if (!added && amount > it->second.amount) it->second = TwoAxisFault{rule, stage, at, amount};
    }
    void AddEach(TwoAxisFault f) { each_.push_back(std::move(f)); }
    std::vector<TwoAxisFault> All() const {
        std::vector<TwoAxisFault> out;
        for (const auto& [key, f] : worst_) out.push_back(f);
        out.insert(out.end(), each_.begin(), each_.end());
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.stage < b.stage; });
        return out;
    }

private:
    std::map<std::pair<std::string, int>, TwoAxisFault> worst_;
    std::vector<TwoAxisFault> each_;
};

void CheckInside(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults) {
    const double need = o.toolRadius + o.allowance;
    for (const Move& m : moves) {
        if (m.rapid) continue;
        for (const P3& p : m.samples) {
            if (o.clearanceHeight && p.z >= *o.clearanceHeight - o.tolerance) continue;
            double d = 0;
            NearestEdgePoint(o.area, {p.x, p.y}, d);
            const double inside = o.area.Contains({p.x, p.y}) ? d : -d;
            if (inside < need - o.tolerance) faults.Add("outside", m.stage, p, need - inside);
        }
    }
}

void CheckLinks(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults) {
    if (!o.clearanceHeight) return;
    for (const Move& m : moves) {
        if (!m.rapid || Dist2(m.start, m.end) <= o.tolerance) continue;
        const double low = std::min(m.start.z, m.end.z);
        if (low < *o.clearanceHeight - o.tolerance) faults.Add("low link", m.stage, m.end, *o.clearanceHeight - low);
    }
}

void CheckDirection(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults) {
    if (!o.climb) return;
    const double touch = o.toolRadius + o.allowance + std::max(0.05, 5 * o.tolerance);
    for (const Move& m : moves) {
        if (m.rapid || !IsCut(m.section)) continue;
        P3 from = m.start;
        for (const P3& p : m.samples) {
            const double dx = p.x - from.x, dy = p.y - from.y, len = std::hypot(dx, dy);
            if (len > 1e-6 && std::abs(p.z - from.z) <= o.tolerance) {
                const P3 mid = Lerp(from, p, 0.5);
                double d = 0;
                const P2 q = NearestEdgePoint(o.area, {mid.x, mid.y}, d);
                // The wall's side: positive on the left of the travel. A wall
                // within 20 degrees of straight ahead or behind is met or
                // left, not run along: on neither side.
                const double side = (dx * (q.y - mid.y) - dy * (q.x - mid.x)) / len;
                const double offLine = d * std::sin(20 * std::numbers::pi / 180);
                if (d <= touch && ((*o.climb && side > offLine) || (!*o.climb && side < -offLine)))
                    faults.Add("direction", m.stage, mid, d);
            }
            from = p;
        }
    }
}

void CheckLevels(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults, double& lowest) {
    std::vector<std::pair<double, const Move*>> levels;
    for (const Move& m : moves) {
        if (m.rapid || !IsCut(m.section) || std::abs(m.end.z - m.start.z) > o.tolerance ||
            Dist2(m.start, m.end) <= o.tolerance)
            continue;
        const bool known = std::any_of(levels.begin(), levels.end(),
                                       [&](const auto& l) { return std::abs(l.first - m.end.z) <= o.tolerance; });
        if (!known) levels.push_back({m.end.z, &m});
    }
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    lowest = levels.empty() ? kInf : levels.back().first;
    if (o.bottom && (levels.empty() || std::abs(lowest - *o.bottom) > o.tolerance))
        faults.Add("bottom", levels.empty() ? -1 : levels.back().second->stage,
                   levels.empty() ? P3{} : levels.back().second->end,
                   levels.empty() ? kInf : std::abs(lowest - *o.bottom));
    if (!o.maxStepDown) return;
    std::optional<double> above = o.top;
    for (const auto& [z, m] : levels) {
        if (above && *above - z > *o.maxStepDown + o.tolerance) faults.Add("step", m->stage, m->end, *above - z - *o.maxStepDown);
        above = z;
    }
}

// Every point of `reach` within the tool radius of a cut at the lowest level.
void CheckCovered(const std::vector<Move>& moves, const Region& reach, const TwoAxisCheckOptions& o, Faults& faults,
                  double lowest, const std::string& rule) {
    const double r = o.toolRadius;
    const double h = std::min(o.sampleStep, r / 8);
    std::unordered_map<long long, std::vector<P2>> cells;
    auto key = [](long long i, long long k) { return (i << 32) ^ (k & 0xFFFFFFFF); };
    for (const Move& m : moves) {
        if (m.rapid) continue;
        P3 from = m.start;
        for (const P3& p : m.samples) {
            if (std::abs(p.z - lowest) <= o.tolerance && std::abs(from.z - lowest) <= o.tolerance)
                for (const P3& q : Line(from, p, h))
                    cells[key(static_cast<long long>(std::floor(q.x / r)), static_cast<long long>(std::floor(q.y / r)))]
                        .push_back({q.x, q.y});
            from = p;
        }
    }
    double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
    for (const auto& poly : reach.polygons)
        for (const P2& p : poly) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const double slack = o.tolerance + h * h / r;
    const double spacing = r / 4;
    for (double x = x0 + spacing / 2; x < x1; x += spacing)
        for (double y = y0 + spacing / 2; y < y1; y += spacing) {
            // Points on the reachable edge are judged a little inside it.
            double edge = 0;
            NearestEdgePoint(reach, {x, y}, edge);
            if (!reach.Contains({x, y}) || edge < o.tolerance) continue;
            double nearest = kInf;
            const long long cx = static_cast<long long>(std::floor(x / r)), cy = static_cast<long long>(std::floor(y / r));
            for (long long i = cx - 1; i <= cx + 1; ++i)
                for (long long k = cy - 1; k <= cy + 1; ++k)
                    if (auto it = cells.find(key(i, k)); it != cells.end())
                        for (const P2& q : it->second) nearest = std::min(nearest, std::hypot(q.x - x, q.y - y));
            if (nearest > r + slack)
                faults.AddEach({rule, -1, {x, y, lowest}, std::isinf(nearest) ? r : nearest - r});
        }
}

void CheckCoverage(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults, double lowest) {
    if (!o.coverage || !std::isfinite(lowest)) return;
    CheckCovered(moves, Reachable(o.area, o.toolRadius, o.allowance, o.tolerance), o, faults, lowest, "uncovered");
}

}  // namespace

std::string TwoAxisFault::Describe() const {
    std::ostringstream text;
    text << rule;
    if (stage >= 0) text << " at stage " << stage;
    text << " (" << position.x << ", " << position.y << ", " << position.z << "): " << amount << " mm";
    return text.str();
}

std::string DescribeTwoAxisFaults(const std::vector<TwoAxisFault>& faults) {
    std::string text;
    for (const auto& f : faults) text += f.Describe() + "\n";
    return text;
}

std::vector<TwoAxisFault> CheckTwoAxisPath(const StageList& path, const TwoAxisCheckOptions& options) {
    TwoAxisCheckOptions o = options;
    o.sampleStep = std::clamp(o.sampleStep, 1e-3, std::max(1e-3, o.toolRadius / 2));
    const std::vector<Move> moves = MovesOf(path, o.sampleStep);
    Faults faults;
    CheckInside(moves, o, faults);
    CheckLinks(moves, o, faults);
    CheckDirection(moves, o, faults);
    double lowest = kInf;
    CheckLevels(moves, o, faults, lowest);
    CheckCoverage(moves, o, faults, lowest);
    return faults.All();
}

std::vector<TwoAxisFault> CheckFacedArea(const StageList& path, const TwoAxisCheckOptions& options) {
    TwoAxisCheckOptions o = options;
    o.sampleStep = std::clamp(o.sampleStep, 1e-3, std::max(1e-3, o.toolRadius / 2));
    const std::vector<Move> moves = MovesOf(path, o.sampleStep);
    Faults faults;
    CheckLinks(moves, o, faults);
    double lowest = kInf;
    CheckLevels(moves, o, faults, lowest);
    if (std::isfinite(lowest)) CheckCovered(moves, o.area, o, faults, lowest, "unfaced");
    return faults.All();
}

Region ReachableArea(const Region& area, double radius, double allowance, double tolerance) {
    return Reachable(area, radius, allowance, tolerance);
}

}  // namespace Kavri::Testing

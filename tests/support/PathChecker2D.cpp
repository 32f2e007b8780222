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
using CL_Paths = ClipperLib::Paths;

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

CL_Paths ToClipper(const Region& area) {
    namespace CL = ClipperLib;
    CL::Paths in;
    for (const auto& poly : area.polygons) {
        CL::Path p;
        for (const P2& q : poly) p.push_back({std::llround(q.x * kScale), std::llround(q.y * kScale)});
        in.push_back(p);
    }
    CL::Paths nested;
    CL::SimplifyPolygons(in, nested, CL::pftEvenOdd);
    return nested;
}

Region FromClipper(const CL_Paths& paths) {
    Region out;
    for (const auto& p : paths) {
        std::vector<P2> poly;
        for (const auto& q : p) poly.push_back({q.X / kScale, q.Y / kScale});
        out.polygons.push_back(poly);
    }
    return out;
}

CL_Paths Offset(const CL_Paths& in, double by, double tolerance) {
    namespace CL = ClipperLib;
    CL::ClipperOffset offset(2.0, tolerance * kScale);
    offset.AddPaths(in, CL::jtRound, CL::etClosedPolygon);
    CL::Paths out;
    offset.Execute(out, by * kScale);
    return out;
}

// The area the tool's centre may take: shrunk by radius plus allowance.
CL_Paths Centres(const Region& area, double radius, double allowance, double tolerance) {
    return Offset(ToClipper(area), -(radius + allowance), tolerance);
}

// The points the tool can reach: the area shrunk by radius plus allowance, grown by the radius.
Region Reachable(const Region& area, double radius, double allowance, double tolerance) {
    return FromClipper(Offset(Centres(area, radius, allowance, tolerance), radius, tolerance));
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

// A rapid across runs at the clearance plane, or, given the top, lower over
// material the levels have cleared: with the tool inside the area and above
// the level before the one being cut (the top while the first is), which
// was cut all over the area.
void CheckLinks(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults) {
    if (!o.clearanceHeight) return;
    std::vector<double> levels;  // of the flat cuts so far, from the top down
    const double need = o.toolRadius + o.allowance;
    for (const Move& m : moves) {
        if (!m.rapid && IsCut(m.section) && std::abs(m.start.z - m.end.z) <= 1e-9 && Dist2(m.start, m.end) > o.tolerance &&
            std::none_of(levels.begin(), levels.end(), [&](double l) { return std::abs(l - m.end.z) <= o.tolerance; })) {
            levels.push_back(m.end.z);
            std::sort(levels.rbegin(), levels.rend());
        }
        if (!m.rapid || Dist2(m.start, m.end) <= o.tolerance) continue;
        const double low = std::min(m.start.z, m.end.z);
        if (low >= *o.clearanceHeight - o.tolerance) continue;
        bool over = o.top.has_value();
        if (over) {
            const double before = levels.size() >= 2 ? levels[levels.size() - 2] : *o.top;
            over = low > before + o.tolerance;
            for (const P3& p : m.samples) {
                double d = 0;
                NearestEdgePoint(o.area, {p.x, p.y}, d);
                if (!o.area.Contains({p.x, p.y}) || d < need - o.tolerance) over = false;
            }
        }
        if (!over) faults.Add("low link", m.stage, m.end, *o.clearanceHeight - low);
    }
}

using Segment = std::pair<P2, P2>;

// The parts of the area's edges inside `within` (each edge cut where it
// crosses that region's edges).
std::vector<Segment> WallSegments(const Region& area, const Region& within) {
    std::vector<Segment> out;
    for (const auto& poly : area.polygons)
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const P2 a = poly[j], b = poly[i];
            std::vector<double> cuts{0.0, 1.0};
            for (const auto& w : within.polygons)
                for (std::size_t k = 0, l = w.size() - 1; k < w.size(); l = k++) {
                    const P2 c = w[l], d = w[k];
                    const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
                    if (std::abs(den) < 1e-15) continue;
                    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
                    const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
                    if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
                }
            std::sort(cuts.begin(), cuts.end());
            const auto at = [&](double t) { return P2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
            for (std::size_t k = 1; k < cuts.size(); ++k)
                if (cuts[k] > cuts[k - 1] && within.Contains(at((cuts[k - 1] + cuts[k]) / 2)))
                    out.push_back({at(cuts[k - 1]), at(cuts[k])});
        }
    return out;
}

P2 NearestOnSegments(const std::vector<Segment>& segments, const P2& p, double& distance) {
    distance = kInf;
    P2 best;
    for (const auto& [a, b] : segments) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        const P2 q{a.x + t * dx, a.y + t * dy};
        if (const double d = std::hypot(p.x - q.x, p.y - q.y); d < distance) distance = d, best = q;
    }
    return best;
}

void CheckDirection(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults) {
    if (!o.climb) return;
    const double touch = o.toolRadius + o.allowance + std::max(0.05, 5 * o.tolerance);
    const std::vector<Segment> walls = o.wallsWithin ? WallSegments(o.area, *o.wallsWithin) : std::vector<Segment>{};
    for (const Move& m : moves) {
        if (m.rapid || !IsCut(m.section)) continue;
        P3 from = m.start;
        for (const P3& p : m.samples) {
            const double dx = p.x - from.x, dy = p.y - from.y, len = std::hypot(dx, dy);
            if (len > 1e-6 && std::abs(p.z - from.z) <= o.tolerance) {
                const P3 mid = Lerp(from, p, 0.5);
                if (o.wallsWithin && !o.wallsWithin->Contains({mid.x, mid.y}) &&
                    o.wallsWithin->Distance({mid.x, mid.y}) >= o.toolRadius - o.tolerance) {
                    from = p;
                    continue;
                }
                double d = 0;
                const P2 q = o.wallsWithin ? NearestOnSegments(walls, {mid.x, mid.y}, d) : NearestEdgePoint(o.area, {mid.x, mid.y}, d);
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

// The lowest level's cut points, at most `step` apart, filed by cells a tool
// radius wide: the nearest is found among those of the cells round a point,
// two deep where none of the next ones lies within a radius.
class CutPoints {
public:
    CutPoints(const std::vector<Move>& moves, double lowest, double tolerance, double step, double radius) : r_(radius) {
        for (const Move& m : moves) {
            if (m.rapid) continue;
            P3 from = m.start;
            for (const P3& p : m.samples) {
                if (std::abs(p.z - lowest) <= tolerance && std::abs(from.z - lowest) <= tolerance)
                    for (const P3& q : Line(from, p, step)) cells_[Key(Cell(q.x), Cell(q.y))].push_back({q.x, q.y});
                from = p;
            }
        }
    }
    // The distance to the nearest cut point; past two tool radii, infinite.
    // (The next cells hold every point within a radius, not those a little
    // beyond it across a cell's side: a point of a sliver a hair wide there
    // would read as a radius deep.)
    double Nearest(const P2& p) const {
        const long long cx = Cell(p.x), cy = Cell(p.y);
        double nearest = kInf;
        const auto ring = [&](long long depth) {
            for (long long i = cx - depth; i <= cx + depth; ++i)
                for (long long k = cy - depth; k <= cy + depth; ++k) {
                    if (std::max(std::abs(i - cx), std::abs(k - cy)) != depth) continue;
                    if (auto it = cells_.find(Key(i, k)); it != cells_.end())
                        for (const P2& q : it->second) nearest = std::min(nearest, std::hypot(q.x - p.x, q.y - p.y));
                }
        };
        ring(0);
        ring(1);
        if (nearest > r_) ring(2);
        return nearest;
    }

private:
    long long Cell(double v) const { return static_cast<long long>(std::floor(v / r_)); }
    static long long Key(long long i, long long k) { return (i << 32) ^ (k & 0xFFFFFFFF); }
    double r_;
    std::unordered_map<long long, std::vector<P2>> cells_;
};

// How far past the tool radius a point may lie from the nearest cut point
// when the cut's true way passes within the radius (the points a step apart).
double SampleSlack(double step, double radius) { return step * step / radius; }

// Every point of `reach` within the tool radius of a cut at the lowest level.
void CheckCovered(const CutPoints& cuts, const Region& reach, const TwoAxisCheckOptions& o, double step, Faults& faults,
                  double lowest, const std::string& rule) {
    const double r = o.toolRadius;
    double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
    for (const auto& poly : reach.polygons)
        for (const P2& p : poly) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const double slack = o.tolerance + SampleSlack(step, r);
    const double spacing = r / 4;
    for (double x = x0 + spacing / 2; x < x1; x += spacing)
        for (double y = y0 + spacing / 2; y < y1; y += spacing) {
            // Points on the reachable edge are judged a little inside it.
            double edge = 0;
            NearestEdgePoint(reach, {x, y}, edge);
            if (!reach.Contains({x, y}) || edge < o.tolerance) continue;
            const double nearest = cuts.Nearest({x, y});
            if (nearest > r + slack)
                faults.AddEach({rule, -1, {x, y, lowest}, std::isinf(nearest) ? r : nearest - r});
        }
}

// Round each convex corner of the area the tool's centre takes, what the
// tool reaches ends on an arc of its radius about the corner. A path that
// rounds the corner on an arc of its own leaves a sliver along that arc,
// deepest on the corner's bisector (0.41 of the path's arc radius), too thin
// for the grid of points above to land in: the arc is judged point by point.
void CheckCorners(const CutPoints& cuts, const TwoAxisCheckOptions& o, double step, Faults& faults, double lowest) {
    constexpr double kCornerTurn = 20 * std::numbers::pi / 180;
    const double r = o.toolRadius, slack = SampleSlack(step, r);
    const double along = std::min(o.tolerance, step) / 2;
    // (Outer loops counter-clockwise, holes clockwise: the area on the left, convex corners turn left.)
    for (const auto& loop : Centres(o.area, r, o.allowance, o.tolerance / 10)) {
        const std::size_t n = loop.size();
        if (n < 3) continue;
        const auto at = [&](std::size_t i) { return P2{loop[i % n].X / kScale, loop[i % n].Y / kScale}; };
        for (std::size_t i = 0; i < n; ++i) {
            const P2 a = at(i + n - 1), v = at(i), b = at(i + 1);
            const double lin = std::hypot(v.x - a.x, v.y - a.y), lout = std::hypot(b.x - v.x, b.y - v.y);
            if (lin < 1e-9 || lout < 1e-9) continue;
            const P2 in{(v.x - a.x) / lin, (v.y - a.y) / lin}, out{(b.x - v.x) / lout, (b.y - v.y) / lout};
            const double turn = std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
            if (turn < kCornerTurn) continue;
            // From the outward normal of the side coming in to that of the side going out.
            const double from = std::atan2(-in.x, in.y);
            const int m = std::max(1, static_cast<int>(std::ceil(turn * r / along)));
            TwoAxisFault worst{"uncovered", -1, {}, 0.0};
            for (int j = 0; j <= m; ++j) {
                const double ang = from + turn * j / m;
                const P2 p{v.x + r * std::cos(ang), v.y + r * std::sin(ang)};
                const double nearest = cuts.Nearest(p);
                const double left = std::isinf(nearest) ? r : nearest - r;
                if (nearest > r + o.tolerance + slack && left > worst.amount) worst = {"uncovered", -1, {p.x, p.y, lowest}, left};
            }
            if (worst.amount > 0) faults.AddEach(worst);
        }
    }
}

void CheckCoverage(const std::vector<Move>& moves, const TwoAxisCheckOptions& o, Faults& faults, double lowest) {
    if (!o.coverage || !std::isfinite(lowest)) return;
    const double step = std::min(o.sampleStep, o.toolRadius / 8);
    const CutPoints cuts(moves, lowest, o.tolerance, step, o.toolRadius);
    CheckCovered(cuts, Reachable(o.area, o.toolRadius, o.allowance, o.tolerance), o, step, faults, lowest, "uncovered");
    if (o.corners) CheckCorners(cuts, o, step, faults, lowest);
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
    if (std::isfinite(lowest)) {
        const double step = std::min(o.sampleStep, o.toolRadius / 8);
        CheckCovered(CutPoints(moves, lowest, o.tolerance, step, o.toolRadius), o.area, o, step, faults, lowest, "unfaced");
    }
    return faults.All();
}

Region ReachableArea(const Region& area, double radius, double allowance, double tolerance) {
    return Reachable(area, radius, allowance, tolerance);
}

}  // namespace Kavri::Testing

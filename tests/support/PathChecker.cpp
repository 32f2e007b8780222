#include "PathChecker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <unordered_map>

namespace Kavri::Testing {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Section types of the host: approach, lead-in, retract and lead-out are
// outside the cut proper; working sections (4) and moves outside any
// section are the cuts the region, step and coverage checks look at.
bool IsCutSection(int section) { return section < 0 || section == 4; }

P3 Add(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 Sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Mul(const P3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double Dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(const P3& a) { return std::sqrt(Dot(a, a)); }

// One move of the path with the places the tool is checked at.
struct Move {
    int stage;
    bool rapid;
    int section;
    int run;  // counts section begins and ends before the move
    P3 start, end;
    std::vector<P3> samples;  // from the start (excluded) to the end (included)
};

std::vector<P3> SampleLine(const P3& a, const P3& b, double step) {
    const int n = std::max(1, static_cast<int>(std::ceil(Length(Sub(b, a)) / step)));
    std::vector<P3> out;
    for (int i = 1; i <= n; ++i) out.push_back(Add(a, Mul(Sub(b, a), static_cast<double>(i) / n)));
    return out;
}

// Arcs and helices turn counter-clockwise about their normal from the end of
// the move before; the radius and the height along the normal go evenly
// from the start's to the end's.
std::vector<P3> SampleCircular(const P3& start, const CheckStage& s, double step) {
    P3 n = s.normal;
    const double nl = Length(n);
    if (nl < 1e-12) return SampleLine(start, s.point, step);
    n = Mul(n, 1.0 / nl);
    const P3 fromCentre = Sub(start, s.center), toEnd = Sub(s.point, s.center);
    const double h0 = Dot(fromCentre, n), h1 = Dot(toEnd, n);
    P3 u = Sub(fromCentre, Mul(n, h0));
    const double r0 = Length(u);
    const P3 endInPlane = Sub(toEnd, Mul(n, h1));
    const double r1 = Length(endInPlane);
    if (r0 < 1e-9) return SampleLine(start, s.point, step);
    u = Mul(u, 1.0 / r0);
    const P3 v = Cross(n, u);
    double sweep = std::atan2(Dot(endInPlane, v), Dot(endInPlane, u));
    if (sweep < 0) sweep += 2.0 * std::numbers::pi;
    sweep += 2.0 * std::numbers::pi * std::max(0, s.turns);
    const double travel = sweep * std::max(r0, r1) + std::abs(h1 - h0);
    const int count = std::max(1, static_cast<int>(std::ceil(travel / step)));
    std::vector<P3> out;
    for (int i = 1; i <= count; ++i) {
        const double f = static_cast<double>(i) / count, angle = sweep * f, r = r0 + (r1 - r0) * f;
        out.push_back(Add(s.center, Add(Mul(n, h0 + (h1 - h0) * f),
                                        Add(Mul(u, r * std::cos(angle)), Mul(v, r * std::sin(angle))))));
    }
    out.back() = s.point;
    return out;
}

std::vector<Move> MovesOf(const StageList& path, double step) {
    std::vector<Move> moves;
    for (const PathMove& m : WalkMoves(path)) {
        const CheckStage& s = *m.source;
        Move move{m.stage, m.rapid, m.section, m.run, m.start, s.point, {}};
        if (!m.placed) {
            move.samples = {s.point};
        } else if (m.Circular()) {
            move.samples = SampleCircular(m.start, s, step);
        } else {
            move.samples = SampleLine(m.start, s.point, step);
        }
        moves.push_back(std::move(move));
    }
    return moves;
}

// The worst place of one kind of fault per stage.
class Faults {
public:
    void Add(PathFault::Kind kind, int stage, const P3& at, double amount) {
        auto [it, added] = worst_.try_emplace({static_cast<int>(kind), stage}, PathFault{kind, stage, at, amount});
        if (!added && amount > it->second.amount) it->second = PathFault{kind, stage, at, amount};
    }
    void AddEach(PathFault fault) { extra_.push_back(fault); }
    std::vector<PathFault> All() const {
        std::vector<PathFault> all;
        for (const auto& [key, fault] : worst_) all.push_back(fault);
        all.insert(all.end(), extra_.begin(), extra_.end());
        std::stable_sort(all.begin(), all.end(), [](const PathFault& a, const PathFault& b) {
            return a.stage != b.stage ? a.stage < b.stage : a.kind < b.kind;
        });
        return all;
    }

private:
    std::map<std::pair<int, int>, PathFault> worst_;
    std::vector<PathFault> extra_;
};

double MeshPenetration(const Mesh* mesh, const ToolShape& tool, double allowance, const P3& tip, double floor) {
    return mesh ? mesh->Penetration(tool, allowance, tip, floor) : -kInfinity;
}

void CheckMaterial(const std::vector<Move>& moves, const CheckOptions& o, Faults& faults) {
    const double tol = o.tolerance;
    for (const Move& move : moves) {
        if (!move.rapid) {
            for (const P3& p : move.samples) {
                const double depth = std::max(MeshPenetration(o.part, o.tool, o.partAllowance, p, tol),
                                              MeshPenetration(o.fixture, o.tool, o.fixtureAllowance, p, tol));
                if (depth > tol) faults.Add(PathFault::Kind::Gouge, move.stage, p, depth);
            }
            continue;
        }
        if (o.clearanceHeight) {
            bool above = move.start.z >= *o.clearanceHeight - tol;
            for (const P3& p : move.samples) above = above && p.z >= *o.clearanceHeight - tol;
            if (above) continue;
        }
        for (const P3& p : move.samples) {
            // A rapid keeps no allowance, but a part faceted inside its true
            // surface keeps the room its negative allowance gives it.
            const double depth = std::max({MeshPenetration(o.stock, o.tool, 0.0, p, tol),
                                           MeshPenetration(o.part, o.tool, std::min(0.0, o.partAllowance), p, tol),
                                           MeshPenetration(o.fixture, o.tool, std::min(0.0, o.fixtureAllowance), p, tol)});
            if (depth > tol) faults.Add(PathFault::Kind::LowRapid, move.stage, p, depth);
        }
    }
}

void CheckRegion(const std::vector<Move>& moves, const CheckOptions& o, Faults& faults) {
    if (!o.region) return;
    for (const Move& move : moves) {
        if (move.rapid || !IsCutSection(move.section)) continue;
        for (const P3& p : move.samples) {
            if (o.region->Contains({p.x, p.y})) continue;
            const double outside = o.region->Distance({p.x, p.y});
            if (outside > o.tolerance) faults.Add(PathFault::Kind::OutsideRegion, move.stage, p, outside);
        }
    }
}

bool IsLevelCut(const Move& move, double tol) {
    return !move.rapid && IsCutSection(move.section) && std::abs(move.end.z - move.start.z) <= tol &&
           std::hypot(move.end.x - move.start.x, move.end.y - move.start.y) > tol;
}

// A run of level cuts at one height, broken by anything that leaves it.
struct Pass {
    double z;
    std::vector<std::pair<int, P3>> points;  // stage and place, the start first
};

std::vector<Pass> PassesOf(const std::vector<Move>& moves, double tol) {
    std::vector<Pass> passes;
    bool open = false;
    int run = -1;
    for (const Move& move : moves) {
        if (!IsLevelCut(move, tol)) {
            open = false;
            continue;
        }
        // A section end or begin between two cuts ends the pass as well.
        if (!open || move.run != run || std::abs(passes.back().z - move.start.z) > tol) {
            passes.push_back({move.start.z, {{move.stage, move.start}}});
            open = true;
            run = move.run;
        }
        for (const P3& p : move.samples) passes.back().points.push_back({move.stage, p});
    }
    return passes;
}

void CheckStepDown(const std::vector<Pass>& passes, const CheckOptions& o, Faults& faults) {
    if (!o.maxStepDown) return;
    // Levels from the top down, each with its first pass.
    std::vector<const Pass*> levels;
    for (const Pass& pass : passes) {
        bool known = false;
        for (const Pass*& level : levels)
            if (std::abs(level->z - pass.z) <= o.tolerance) {
                known = true;
                if (pass.points.front().first < level->points.front().first) level = &pass;
            }
        if (!known) levels.push_back(&pass);
    }
    std::sort(levels.begin(), levels.end(), [](const Pass* a, const Pass* b) { return a->z > b->z; });
    std::optional<double> above = o.top;
    for (const Pass* level : levels) {
        if (above) {
            const double step = *above - level->z;
            if (step > *o.maxStepDown + o.tolerance)
                faults.Add(PathFault::Kind::StepDown, level->points.front().first, level->points.front().second,
                           step - *o.maxStepDown);
        }
        above = level->z;
    }
}

double DistanceToPolyline(const P3& p, const Pass& pass) {
    double best = kInfinity;
    for (size_t i = 0; i + 1 < pass.points.size(); ++i) {
        const P3& a = pass.points[i].second;
        const P3& b = pass.points[i + 1].second;
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

// The stepover from a pass to the next pass of its level is the median
// distance of the later pass's points from the earlier pass: the ends of a
// pass, where the region's outline bends, do not count.
void CheckStepover(const std::vector<Pass>& passes, const CheckOptions& o, Faults& faults) {
    if (!o.maxStepover) return;
    for (size_t j = 1; j < passes.size(); ++j) {
        const Pass* before = nullptr;
        for (size_t i = j; i-- > 0;)
            if (std::abs(passes[i].z - passes[j].z) <= o.tolerance) {
                before = &passes[i];
                break;
            }
        if (!before || before->points.size() < 2) continue;
        const Pass& pass = passes[j];
        std::vector<std::pair<double, size_t>> distances;
        const size_t stride = std::max<size_t>(1, pass.points.size() / 64);
        for (size_t k = 0; k < pass.points.size(); k += stride)
            distances.push_back({DistanceToPolyline(pass.points[k].second, *before), k});
        std::nth_element(distances.begin(), distances.begin() + distances.size() / 2, distances.end());
        const auto [median, at] = distances[distances.size() / 2];
        if (median > *o.maxStepover + o.tolerance)
            faults.Add(PathFault::Kind::Stepover, pass.points[at].first, pass.points[at].second,
                       median - *o.maxStepover);
    }
}

void CheckCoverage(const std::vector<Move>& moves, const CheckOptions& o, Faults& faults) {
    if (!o.coverageRadius || !o.region || *o.coverageRadius <= 0) return;
    const double r = *o.coverageRadius;
    // The cuts' places in cells of the radius's size.
    std::unordered_map<long long, std::vector<P2>> cells;
    auto key = [r](double x, double y) {
        return (static_cast<long long>(std::floor(x / r)) << 32) ^ (static_cast<long long>(std::floor(y / r)) & 0xFFFFFFFF);
    };
    for (const Move& move : moves) {
        if (move.rapid || !IsCutSection(move.section)) continue;
        P3 from = move.start;
        for (const P3& p : move.samples) {
            for (const P3& q : SampleLine(from, p, r / 4)) cells[key(q.x, q.y)].push_back({q.x, q.y});
            from = p;
        }
    }
    double minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
    for (const auto& polygon : o.region->polygons)
        for (const P2& p : polygon) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const double spacing = r / 4;
    for (double x = minX + spacing / 2; x < maxX; x += spacing)
        for (double y = minY + spacing / 2; y < maxY; y += spacing) {
            if (!o.region->Contains({x, y})) continue;
            double nearest = kInfinity;
            const long long cx = static_cast<long long>(std::floor(x / r)), cy = static_cast<long long>(std::floor(y / r));
            for (long long i = cx - 1; i <= cx + 1; ++i)
                for (long long k = cy - 1; k <= cy + 1; ++k) {
                    const auto it = cells.find((i << 32) ^ (k & 0xFFFFFFFF));
                    if (it == cells.end()) continue;
                    for (const P2& q : it->second) nearest = std::min(nearest, std::hypot(q.x - x, q.y - y));
                }
            if (nearest > r + o.tolerance)
                faults.AddEach({PathFault::Kind::Uncovered, -1, {x, y, 0.0}, std::isinf(nearest) ? r : nearest - r});
        }
}

// The places of the ball's centre along the cutting moves, in cells of the
// given size seen from above.
class Centres {
public:
    Centres(const std::vector<Move>& moves, double radius, double cell) : cell_(cell) {
        for (const Move& move : moves) {
            if (move.rapid || !IsCutSection(move.section)) continue;
            P3 from = move.start;
            for (const P3& p : move.samples) {
                for (const P3& q : SampleLine(from, p, cell / 8)) {
                    const P3 c{q.x, q.y, q.z + radius};
                    cells_[Key(Cell(c.x), Cell(c.y))].push_back(c);
                }
                from = p;
            }
        }
    }
    template <class F>
    void Near(double x, double y, double reach, F&& f) const {
        const long long i0 = Cell(x - reach), i1 = Cell(x + reach), k0 = Cell(y - reach), k1 = Cell(y + reach);
        for (long long i = i0; i <= i1; ++i)
            for (long long k = k0; k <= k1; ++k) {
                const auto it = cells_.find(Key(i, k));
                if (it == cells_.end()) continue;
                for (const P3& c : it->second) f(c);
            }
    }

private:
    long long Cell(double v) const { return static_cast<long long>(std::floor(v / cell_)); }
    static long long Key(long long i, long long k) { return (i << 32) ^ (k & 0xFFFFFFFF); }
    double cell_;
    std::unordered_map<long long, std::vector<P3>> cells_;
};

std::vector<double> Scallops(const std::vector<Move>& moves, double r, double allowance,
                             const std::vector<SurfacePoint>& points) {
    // Samples close enough that the ridges between them along a move stay far
    // below any scallop worth reporting.
    const Centres centres(moves, r, std::max(r / 2, 1e-3));
    std::vector<double> out;
    out.reserve(points.size());
    for (const SurfacePoint& sp : points) {
        const double nl = Length(sp.normal);
        const P3 n = nl > 0 ? Mul(sp.normal, 1.0 / nl) : P3{0, 0, 1};
        const P3 q = Add(sp.point, Mul(n, allowance));
        double best = kInfinity;
        // Where the ray from q along n enters a ball.
        centres.Near(q.x, q.y, 3 * r, [&](const P3& c) {
            const P3 d = Sub(c, q);
            const double b = Dot(d, n), cc = Dot(d, d) - r * r, disc = b * b - cc;
            if (disc < 0) return;
            const double root = std::sqrt(disc);
            if (b + root < 0) return;
            best = std::min(best, std::max(0.0, b - root));
        });
        out.push_back(best);
    }
    return out;
}

void CheckScallops(const std::vector<Move>& moves, const CheckOptions& o, Faults& faults) {
    if (!o.maxScallop || o.tool.kind != ToolShape::Kind::Ball || o.scallopPoints.empty()) return;
    const std::vector<double> heights = Scallops(moves, o.tool.diameter / 2, o.partAllowance, o.scallopPoints);
    int worst = -1;
    for (int i = 0; i < static_cast<int>(heights.size()); ++i)
        if (heights[i] > *o.maxScallop + o.tolerance && (worst < 0 || heights[i] > heights[worst])) worst = i;
    if (worst >= 0)
        faults.AddEach({PathFault::Kind::Scallop, -1, o.scallopPoints[worst].point,
                        std::isinf(heights[worst]) ? kInfinity : heights[worst] - *o.maxScallop});
}

void CheckBand(const std::vector<Move>& moves, const CheckOptions& o, Faults& faults) {
    if (!o.slopeBand || !o.part || o.tool.kind != ToolShape::Kind::Ball) return;
    const SlopeBand& band = *o.slopeBand;
    const double r = o.tool.diameter / 2, lo = std::min(band.from, band.to), hi = std::max(band.from, band.to);
    for (const Move& move : moves) {
        if (move.rapid || !IsCutSection(move.section)) continue;
        for (const P3& p : move.samples) {
            const P3 c{p.x, p.y, p.z + r};
            // Only where the ball touches the part (within the allowance and the tolerance).
            const auto at = o.part->Nearest(c, r + o.partAllowance + 2 * o.tolerance);
            if (!at) continue;
            const P3 n = Sub(c, *at);
            const double len = Length(n);
            if (len < 1e-9) continue;
            const double slope = std::acos(std::clamp(n.z / len, -1.0, 1.0)) * 180.0 / std::numbers::pi;
            // How far the slope lies on the wrong side of the band.
            const double miss = band.outside ? std::min(slope - lo, hi - slope) : std::max(lo - slope, slope - hi);
            if (miss > band.toleranceDeg) faults.Add(PathFault::Kind::OutsideBand, move.stage, p, miss);
        }
    }
}

}  // namespace

std::vector<double> ScallopHeights(const StageList& path, double ballRadius, double allowance,
                                   const std::vector<SurfacePoint>& points) {
    return Scallops(MovesOf(path, std::max(1e-3, ballRadius / 4)), ballRadius, allowance, points);
}

bool Region::Contains(const P2& p) const {
    bool inside = false;
    for (const auto& polygon : polygons)
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const P2& a = polygon[i];
            const P2& b = polygon[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
    return inside;
}

double Region::Distance(const P2& p) const {
    double best = kInfinity;
    for (const auto& polygon : polygons)
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const P2& a = polygon[j];
            const P2& b = polygon[i];
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
    return best;
}

const char* FaultKindName(PathFault::Kind kind) {
    switch (kind) {
        case PathFault::Kind::Gouge: return "gouge";
        case PathFault::Kind::LowRapid: return "low rapid";
        case PathFault::Kind::OutsideRegion: return "cut outside the region";
        case PathFault::Kind::StepDown: return "step-down over the limit";
        case PathFault::Kind::Stepover: return "stepover over the limit";
        case PathFault::Kind::Uncovered: return "region point not reached";
        case PathFault::Kind::Unreadable: return "unreadable stage";
        case PathFault::Kind::Scallop: return "scallop over the limit";
        case PathFault::Kind::OutsideBand: return "cut outside the slope band";
    }
    return "fault";
}

std::string PathFault::Describe() const {
    std::ostringstream text;
    text << FaultKindName(kind);
    if (stage >= 0) text << " at stage " << stage;
    text << " (" << position.x << ", " << position.y << ", " << position.z << "): " << amount << " mm";
    return text.str();
}

std::string DescribeFaults(const std::vector<PathFault>& faults) {
    std::string text;
    for (const PathFault& fault : faults) text += fault.Describe() + "\n";
    return text;
}

std::vector<PathFault> CheckPath(const StageList& path, const CheckOptions& options) {
    CheckOptions o = options;
    const double radius = o.tool.diameter / 2.0;
    o.sampleStep = std::max(1e-3, std::min(o.sampleStep, radius > 0 ? radius / 2.0 : o.sampleStep));
    const std::vector<Move> moves = MovesOf(path, o.sampleStep);
    Faults faults;
    for (int i = 0; i < static_cast<int>(path.stages.size()); ++i) {
        const CheckStage& s = path.stages[i];
        if (s.kind == "ToolAxis" && (std::abs(s.normal.x) > 1e-9 || std::abs(s.normal.y) > 1e-9 || s.normal.z <= 0))
            faults.Add(PathFault::Kind::Unreadable, i, {}, 0.0);
    }
    CheckMaterial(moves, o, faults);
    CheckRegion(moves, o, faults);
    const std::vector<Pass> passes = PassesOf(moves, o.tolerance);
    CheckStepDown(passes, o, faults);
    CheckStepover(passes, o, faults);
    CheckCoverage(moves, o, faults);
    CheckScallops(moves, o, faults);
    CheckBand(moves, o, faults);
    return faults.All();
}

}  // namespace Kavri::Testing

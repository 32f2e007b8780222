#include "PathCheckerTurning.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>

namespace Kavri::Testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A move in the radial frame: r = side · X, z along the spindle.
struct Move {
    int stage = -1;
    bool rapid = false;
    int section = -1;
    int sectionIndex = -1;  // which section, in path order
    P3 from, to;  // machine frame
    double feed = 0.0;
};

P3 Sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 CrossOf(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double DotOf(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The points along an arc from `from` about the stage's centre, counter-
// clockwise about its normal, at most 3 degrees apart (in the stage's frame).
std::vector<P3> ArcPoints(const P3& from, const CheckStage& s) {
    const double n = std::sqrt(DotOf(s.normal, s.normal));
    if (n < 1e-12) return {s.point};
    const P3 k{s.normal.x / n, s.normal.y / n, s.normal.z / n};
    const P3 a = Sub(from, s.center), b = Sub(s.point, s.center);
    double sweep = std::atan2(DotOf(k, CrossOf(a, b)), DotOf(a, b));
    if (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (3 * std::numbers::pi / 180))));
    std::vector<P3> out;
    for (int i = 1; i < steps; ++i) {
        const double t = sweep * i / steps, c = std::cos(t), sn = std::sin(t);
        const P3 kxa = CrossOf(k, a);
        const double d = DotOf(k, a) * (1 - c);
        out.push_back({s.center.x + a.x * c + kxa.x * sn + k.x * d, s.center.y + a.y * c + kxa.y * sn + k.y * d,
                       s.center.z + a.z * c + kxa.z * sn + k.z * d});
    }
    out.push_back(s.point);
    return out;
}

std::vector<Move> MovesOf(const StageList& path, const HoleFrame& mcs) {
    std::vector<Move> out;
    bool rapid = false, placed = false;
    int section = -1, sectionIndex = -1;
    double feed = 0.0;
    P3 at, worldAt;
    for (int i = 0; i < static_cast<int>(path.stages.size()); ++i) {
        const CheckStage& s = path.stages[i];
        const std::string& k = s.kind;
        if (k == "Rapid") rapid = true;
        else if (k == "Feedrate") rapid = false, feed = s.feed;
        else if (k == "SectionBegin") section = s.section, ++sectionIndex;
        else if (k == "SectionEnd") section = -1;
        else if (k == "MoveFrom3D") at = mcs.ToLocal(s.point), worldAt = s.point, placed = true;
        else if (k == "Line3D" || k == "PositioningLine3D" || k == "Arc3D" || k == "Helix") {
            // Arcs are followed in chords of a few degrees.
            const bool round = (k == "Arc3D" || k == "Helix") && placed;
            for (const P3& q : round ? ArcPoints(worldAt, s) : std::vector<P3>{s.point}) {
                const P3 p = mcs.ToLocal(q);
                out.push_back({i, rapid || k == "PositioningLine3D", section, sectionIndex, placed ? at : p, p, feed});
                at = p;
                placed = true;
            }
            worldAt = s.point;
        }
    }
    return out;
}

std::vector<P2> PlacedInsert(const TurningInsert& insert, const P2& at) {
    const double a = insert.tiltDeg * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    std::vector<P2> out;
    for (const P2& q : insert.contour) {
        const double u = q.x - insert.reference.x, v = q.y - insert.reference.y;
        const double ur = u * c - v * s, vr = u * s + v * c;
        out.push_back({at.x - vr, at.y + ur});  // (radius, z)
    }
    return out;
}

bool Cross(const P2& a, const P2& b, const P2& c, const P2& d) {
    auto orient = [](const P2& p, const P2& q, const P2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    return ((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0)) && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0;
}

// The gap between the insert and the region: the distance when apart, minus the
// depth of the deepest vertex of either inside the other when they overlap.
double SignedGap(const std::vector<P2>& insert, const Region& region) {
    const Region tool{{insert}};
    double depth = 0.0;
    for (const P2& v : insert)
        if (region.Contains(v)) depth = std::max(depth, region.Distance(v));
    for (const auto& poly : region.polygons)
        for (const P2& w : poly)
            if (tool.Contains(w)) depth = std::max(depth, tool.Distance(w));
    if (depth > 0) return -depth;
    for (std::size_t i = 0, j = insert.size() - 1; i < insert.size(); j = i++)
        for (const auto& poly : region.polygons)
            for (std::size_t k = 0, l = poly.size() - 1; k < poly.size(); l = k++)
                if (Cross(insert[j], insert[i], poly[l], poly[k])) return 0.0;
    double gap = kInf;
    for (const P2& v : insert) gap = std::min(gap, region.Distance(v));
    for (const auto& poly : region.polygons)
        for (const P2& w : poly) gap = std::min(gap, tool.Distance(w));
    return gap;
}

class Faults {
public:
    void Add(const std::string& rule, int stage, const P3& at, double amount) {
        auto [it, added] = worst_.try_emplace({stage, rule}, TurningFault{rule, stage, at, amount});
        if (!added && amount > it->second.amount) it->second = {rule, stage, at, amount};
    }
    std::vector<TurningFault> Take() const {
        std::vector<TurningFault> out;
        for (const auto& [key, f] : worst_) out.push_back(f);
        return out;
    }

private:
    std::map<std::pair<int, std::string>, TurningFault> worst_;
};

// What the feed moves have cut so far: the insert at each place along them.
class CutAway {
public:
    void Add(std::vector<P2> insert) {
        Box b;
        for (const P2& v : insert) {
            b.lo.x = std::min(b.lo.x, v.x), b.lo.y = std::min(b.lo.y, v.y);
            b.hi.x = std::max(b.hi.x, v.x), b.hi.y = std::max(b.hi.y, v.y);
        }
        boxes_.push_back(b);
        inserts_.push_back(Region{{std::move(insert)}});
    }
    // Whether the point lies in material already cut (within the tolerance).
    bool Covers(const P2& p, double tol) const {
        for (std::size_t i = 0; i < inserts_.size(); ++i) {
            const Box& b = boxes_[i];
            if (p.x < b.lo.x - tol || p.x > b.hi.x + tol || p.y < b.lo.y - tol || p.y > b.hi.y + tol) continue;
            if (inserts_[i].Contains(p) || inserts_[i].Distance(p) <= tol) return true;
        }
        return false;
    }

private:
    struct Box {
        P2 lo{kInf, kInf}, hi{-kInf, -kInf};
    };
    std::vector<Box> boxes_;
    std::vector<Region> inserts_;
};

// How deep the insert reaches into stock that is not cut yet: the deepest of
// its vertices in the stock, and of the stock's vertices in it, that no feed
// move has cut before.
double UncutDepth(const std::vector<P2>& insert, const Region& stock, const CutAway& cut, double tol) {
    const Region tool{{insert}};
    double depth = 0.0;
    for (const P2& v : insert)
        if (stock.Contains(v) && !cut.Covers(v, tol)) depth = std::max(depth, stock.Distance(v));
    for (const auto& poly : stock.polygons)
        for (const P2& w : poly)
            if (tool.Contains(w) && !cut.Covers(w, tol)) depth = std::max(depth, tool.Distance(w));
    return depth;
}

bool Across(const Move& m, double tol) {
    return std::abs(m.to.z - m.from.z) <= tol && std::abs(m.to.x - m.from.x) > tol;
}

}  // namespace

std::string TurningFault::Describe() const {
    std::ostringstream text;
    text << rule << " at stage " << stage << " (" << position.x << ", " << position.y << ", " << position.z
         << "): " << amount;
    return text.str();
}

std::string DescribeTurningFaults(const std::vector<TurningFault>& faults) {
    std::string out;
    for (const auto& f : faults) out += f.Describe() + "\n";
    return out;
}

std::vector<TurningFault> CheckTurningPath(const StageList& path, const TurningCheckOptions& o) {
    Faults faults;
    const double tol = o.tolerance;
    const std::vector<Move> moves = MovesOf(path, o.mcs);
    auto radial = [&](const P3& p) { return P2{o.side * p.x, p.z}; };

    CutAway cut;
    for (const Move& m : moves) {
        for (const P3& p : {m.from, m.to}) {
            if (std::abs(p.y) > tol) faults.Add("plane", m.stage, m.to, std::abs(p.y) - tol);
            if (o.side * p.x < -o.axisOvertravel - tol)
                faults.Add("side", m.stage, m.to, -o.side * p.x - o.axisOvertravel - tol);
        }
        const double length = std::hypot(m.to.x - m.from.x, m.to.z - m.from.z);
        const int n = std::max(1, static_cast<int>(std::ceil(length / o.sampleStep)));
        for (int i = 0; i <= n; ++i) {
            const double f = static_cast<double>(i) / n;
            const P3 p{m.from.x + (m.to.x - m.from.x) * f, 0.0, m.from.z + (m.to.z - m.from.z) * f};
            const auto insert = PlacedInsert(o.insert, radial(p));
            if (!o.fixture.polygons.empty()) {
                const double amount = -tol - SignedGap(insert, o.fixture);
                if (amount > 0) faults.Add("fixture", m.stage, p, amount);
            }
            if (m.rapid) {
                if (o.stock.polygons.empty()) continue;
                if (SignedGap(insert, o.stock) >= -tol) continue;
                // Material the feed moves before have cut away is no obstacle.
                const double depth = UncutDepth(insert, o.stock, cut, tol);
                if (depth > tol) faults.Add("rapid", m.stage, p, depth - tol);
            } else {
                if (!o.part.polygons.empty()) {
                    const double amount = o.allowance - tol - SignedGap(insert, o.part);
                    if (amount > 0) faults.Add("gouge", m.stage, p, amount);
                }
                if (const Region& material = o.stock.polygons.empty() ? o.part : o.stock;
                    o.feedReach && !material.polygons.empty()) {
                    const double off = SignedGap(insert, material) - *o.feedReach;
                    if (off > tol) faults.Add("feed in air", m.stage, p, off);
                }
                if (!o.stock.polygons.empty()) cut.Add(insert);
            }
        }
    }

    // Working sections arrive as host section type 4.
    auto working = [](const Move& m) { return !m.rapid && m.section == 4; };

    if (o.face) {
        const TurningFaceRule& r = *o.face;
        std::vector<const Move*> passes;
        for (const Move& m : moves)
            if (working(m) && Across(m, tol) &&
                (passes.empty() || std::abs(passes.back()->to.z - m.to.z) > tol))
                passes.push_back(&m);
        for (std::size_t i = 1; i < passes.size(); ++i) {
            const double gap = std::abs(passes[i]->to.z - passes[i - 1]->to.z);
            if (gap > r.step + tol) faults.Add("face step", passes[i]->stage, passes[i]->to, gap - r.step);
        }
        if (r.toAxis) {
            // At each pass's innermost point, the insert's points that cut the
            // face (its extreme towards the part) reach the axis.
            for (const Move* pass : passes) {
                double inner = kInf;
                for (const Move& m : moves)
                    if (working(m) && Across(m, tol) && std::abs(m.to.z - pass->to.z) <= tol)
                        inner = std::min({inner, radial(m.from).x, radial(m.to).x});
                const auto insert = PlacedInsert(o.insert, {inner, pass->to.z});
                double extreme = -kInf;
                for (const P2& q : insert) extreme = std::max(extreme, r.partSide * q.y);
                double reach = kInf;
                for (const P2& q : insert)
                    if (r.partSide * q.y >= extreme - tol) reach = std::min(reach, q.x);
                if (reach > tol) faults.Add("face axis", pass->stage, pass->to, reach);
            }
        }
        if (passes.empty()) {
            faults.Add("face last", -1, {}, kInf);
        } else {
            // The last pass leaves the allowance where the insert comes
            // nearest the part, wherever the reference point lies on it.
            const Move& last = *passes.back();
            double nearest = -kInf;
            for (const P2& q : PlacedInsert(o.insert, radial(last.to))) nearest = std::max(nearest, r.partSide * q.y);
            const double off = std::abs(std::abs(r.partSide * nearest - r.faceZ) - r.allowance);
            if (off > tol) faults.Add("face last", last.stage, last.to, off);
        }
    }

    if (o.cutOff) {
        const TurningCutOffRule& r = *o.cutOff;
        double deepest = kInf;
        const Move* deepestMove = nullptr;
        for (const Move& m : moves) {
            if (!working(m)) continue;
            const double before = deepest == kInf ? radial(m.from).x : deepest;
            const double to = radial(m.to).x;
            if (r.step && before - to > *r.step + tol) faults.Add("peck", m.stage, m.to, before - to - *r.step);
            if (to < deepest) deepest = to, deepestMove = &m;
        }
        const double off = deepestMove ? std::abs(deepest - r.insideRadius) : kInf;
        if (off > tol) faults.Add("cut-off depth", deepestMove ? deepestMove->stage : -1,
                                  deepestMove ? deepestMove->to : P3{}, off);
    }
    // The gap of the insert to the part at a point of the machine frame.
    auto gapAt = [&](const P3& p) { return SignedGap(PlacedInsert(o.insert, radial(p)), o.part); };

    if (o.profile && !o.part.polygons.empty()) {
        const TurningProfileRule& r = *o.profile;
        // The passes: the working sections, each its moves.
        std::vector<std::vector<const Move*>> passes;
        for (const Move& m : moves) {
            if (!working(m)) continue;
            if (passes.empty() || passes.back().back()->sectionIndex != m.sectionIndex) passes.emplace_back();
            passes.back().push_back(&m);
        }
        if (static_cast<int>(passes.size()) != r.passes)
            faults.Add("profile passes", -1, {}, std::abs(static_cast<double>(passes.size()) - r.passes));
        std::vector<double> closest;
        for (const auto& pass : passes) {
            double best = kInf;
            for (const Move* m : pass) {
                const double length = std::hypot(m->to.x - m->from.x, m->to.z - m->from.z);
                const int n = std::max(1, static_cast<int>(std::ceil(length / o.sampleStep)));
                for (int i = 0; i <= n; ++i) {
                    const double f = static_cast<double>(i) / n;
                    best = std::min(best, gapAt({m->from.x + (m->to.x - m->from.x) * f, 0.0,
                                                 m->from.z + (m->to.z - m->from.z) * f}));
                }
            }
            closest.push_back(best);
        }
        for (std::size_t i = 1; i < passes.size(); ++i) {
            const double off = std::abs(closest[i - 1] - closest[i] - r.spacing);
            if (off > tol) faults.Add("profile spacing", passes[i].front()->stage, passes[i].front()->to, off);
        }
        if (!passes.empty()) {
            const auto& last = passes.back();
            const double off = std::abs(closest.back() - o.allowance);
            if (off > tol) faults.Add("profile allowance", last.front()->stage, last.front()->to, off);
            // Only across from the part: its Z range on a diameter, its radii on a face.
            double lo = kInf, hi = -kInf;
            for (const auto& poly : o.part.polygons)
                for (const P2& q : poly) {
                    const double c = r.face ? q.x : q.y;
                    lo = std::min(lo, c), hi = std::max(hi, c);
                }
            for (std::size_t i = 1; i + 1 < last.size(); ++i) {
                const Move& m = *last[i];
                const bool acrossAxis = r.face ? std::abs(m.to.x - m.from.x) <= tol : std::abs(m.to.z - m.from.z) <= tol;
                if (acrossAxis) continue;
                const P3 mid{(m.from.x + m.to.x) / 2, 0.0, (m.from.z + m.to.z) / 2};
                const double c = r.face ? radial(mid).x : mid.z;
                if (c < lo + tol || c > hi - tol) continue;
                const double stand = gapAt(mid) - o.allowance;
                if (stand > tol) faults.Add("profile allowance", m.stage, mid, stand - tol);
            }
        }
    }

    if (o.groove) {
        const TurningGrooveRule& r = *o.groove;
        const P2 into = r.into;
        const P2 across{std::abs(into.y), std::abs(into.x)};  // Z on a diameter, the radius on a face
        auto depthOf = [&](const P3& p) {
            const P2 q = radial(p);
            return q.x * into.x + q.y * into.y;
        };
        auto acrossOf = [&](const P3& p) {
            const P2 q = radial(p);
            return q.x * across.x + q.y * across.y;
        };
        // Plunges: working moves along `into`, grouped by their place across.
        struct Station {
            double at;
            double deepest;
            const Move* bottom;
        };
        std::vector<Station> stations;
        for (const Move& m : moves) {
            if (!working(m) || std::abs(acrossOf(m.to) - acrossOf(m.from)) > tol) continue;
            if (std::abs(depthOf(m.to) - depthOf(m.from)) <= tol) continue;
            const double at = acrossOf(m.to);
            if (stations.empty() || std::abs(stations.back().at - at) > tol) {
                stations.push_back({at, depthOf(m.from), &m});
            }
            Station& s = stations.back();
            const double deeper = depthOf(m.to) - s.deepest;
            if (r.peck && deeper > *r.peck + tol) faults.Add("peck", m.stage, m.to, deeper - *r.peck);
            if (depthOf(m.to) > s.deepest) s.deepest = depthOf(m.to), s.bottom = &m;
        }
        std::vector<double> places;
        for (const Station& s : stations) {
            places.push_back(s.at);
            const double stand = gapAt(s.bottom->to) - o.allowance;
            if (stand > tol) faults.Add("groove bottom", s.bottom->stage, s.bottom->to, stand - tol);
        }
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end(), [&](double a, double b) { return b - a <= tol; }),
                     places.end());
        for (std::size_t i = 1; i < places.size(); ++i)
            if (places[i] - places[i - 1] > r.step + tol)
                faults.Add("groove step", -1, {}, places[i] - places[i - 1] - r.step);
        const double lo = std::min(r.from, r.to), hi = std::max(r.from, r.to);
        const double off = places.empty() ? kInf : std::max(std::abs(places.front() - lo), std::abs(places.back() - hi));
        if (off > tol) faults.Add("groove width", -1, {}, off);
    }
    if (o.rough) {
        const TurningRoughRule& r = *o.rough;
        const P2 across{std::abs(r.up.y), std::abs(r.up.x)};
        auto levelOf = [&](const P3& p) { const P2 q = radial(p); return q.x * r.up.x + q.y * r.up.y; };
        auto alongOf = [&](const P3& p) { const P2 q = radial(p); return q.x * across.x + q.y * across.y; };
        std::vector<std::pair<double, const Move*>> levels;
        for (const Move& m : moves)
            if (working(m) && std::abs(levelOf(m.to) - levelOf(m.from)) <= tol &&
                std::abs(alongOf(m.to) - alongOf(m.from)) > tol)
                levels.push_back({levelOf(m.to), &m});
        std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < levels.size(); ++i) {
            const double gap = levels[i].first - levels[i - 1].first;
            if (gap > r.step + tol) faults.Add("rough step", levels[i].second->stage, levels[i].second->to, gap - r.step);
        }
        if (levels.empty()) faults.Add("rough step", -1, {}, kInf);
        // The stock left: samples of the stock no feed move has cut.
        double lo = kInf, hi = -kInf, down = kInf, up = -kInf;
        for (const auto& poly : o.stock.polygons)
            for (const P2& q : poly) {
                const double a = q.x * across.x + q.y * across.y, l = q.x * r.up.x + q.y * r.up.y;
                lo = std::min(lo, a), hi = std::max(hi, a), down = std::min(down, l), up = std::max(up, l);
            }
        // The first level takes no more than the step off the stock's surface
        // (limits inside the stock leave none of it to be cut at once).
        if (!levels.empty() && !o.stock.polygons.empty() && up - levels.back().first > r.step + tol)
            faults.Add("rough first", levels.back().second->stage, levels.back().second->to,
                       up - levels.back().first - r.step);
        lo = std::max(lo, std::min(r.from, r.to)), hi = std::min(hi, std::max(r.from, r.to));
        std::vector<P2> corners;
        for (const auto& poly : o.part.polygons) corners.insert(corners.end(), poly.begin(), poly.end());
        for (double a = lo + r.sampleStep / 2; a < hi; a += r.sampleStep)
            for (double l = down + r.sampleStep / 2; l < up; l += r.sampleStep) {
                const P2 q{across.x * a + r.up.x * l, across.y * a + r.up.y * l};
                if (!o.stock.Contains(q) || o.part.Contains(q)) continue;
                const double off = o.part.Distance(q) - r.within;
                if (off <= tol || cut.Covers(q, tol)) continue;
                const P2 ahead{q.x + across.x * r.bridge, q.y + across.y * r.bridge};
                const P2 behind{q.x - across.x * r.bridge, q.y - across.y * r.bridge};
                const auto nearPart = [&](const P2& p) { return o.part.Contains(p) || o.part.Distance(p) <= r.within + tol; };
                if (nearPart(ahead) && nearPart(behind)) continue;
                const bool nearCorner = std::any_of(corners.begin(), corners.end(), [&](const P2& c) {
                    return std::hypot(c.x - q.x, c.y - q.y) < r.cornerSlack;
                });
                if (nearCorner) continue;
                faults.Add("rough left", -1, {o.side * q.x, 0.0, q.y}, off);
            }
    }

    if (o.thread) {
        const TurningThreadRule& r = *o.thread;
        auto depthOf = [&](const P3& p) {
            const double x = radial(p).x;
            return r.outside ? r.majorRadius - x : x - r.majorRadius;
        };
        std::vector<std::vector<const Move*>> passes;
        for (const Move& m : moves) {
            if (!working(m)) continue;
            if (passes.empty() || passes.back().back()->sectionIndex != m.sectionIndex) passes.emplace_back();
            passes.back().push_back(&m);
        }
        const double far = r.startZ + r.direction * (r.length + r.overcut);
        const double near = r.startZ - r.direction * r.clearance;
        std::vector<double> depths;
        for (const auto& pass : passes) {
            const Move& first = *pass.front();
            if (std::abs(first.from.z - passes.front().front()->from.z) > tol)
                faults.Add("thread start", first.stage, first.from, std::abs(first.from.z - passes.front().front()->from.z));
            double deepest = -kInf;
            for (const Move* m : pass) {
                deepest = std::max({deepest, depthOf(m->from), depthOf(m->to)});
                for (const P3& p : {m->from, m->to}) {
                    const double beyond = std::max((p.z - far) * r.direction, (near - p.z) * r.direction);
                    if (beyond > tol) faults.Add("thread reach", m->stage, p, beyond);
                }
                const bool alongZ = std::abs(m->to.x - m->from.x) <= tol && std::abs(m->to.z - m->from.z) > tol;
                if (alongZ && std::abs(m->feed - r.feed) > 1e-6 * std::max(1.0, r.feed))
                    faults.Add("thread feed", m->stage, m->to, std::abs(m->feed - r.feed));
            }
            if (deepest > r.depth + 1e-6) faults.Add("thread reach", first.stage, first.to, deepest - r.depth);
            depths.push_back(deepest);
        }
        // The rule: first, then max(first·√k, before + least), the last rough
        // one at `rough`; then the finishing passes at the depth.
        const int rough = static_cast<int>(depths.size()) - r.finishing;
        if (rough < 1) faults.Add("thread depth", -1, {}, kInf);
        for (int k = 0; k < static_cast<int>(depths.size()); ++k) {
            double expected = r.depth;
            if (k < rough) {
                expected = k == rough - 1 ? r.rough : r.first * std::sqrt(k + 1.0);
                if (k > 0 && k < rough - 1) expected = std::max(expected, depths[k - 1] + r.least);
                if (k > 0 && depths[k] - depths[k - 1] < r.least - 1e-6)
                    faults.Add("thread depth", passes[k].front()->stage, passes[k].front()->to,
                               r.least - (depths[k] - depths[k - 1]));
            }
            if (std::abs(depths[k] - expected) > 1e-6)
                faults.Add("thread depth", passes[k].front()->stage, passes[k].front()->to, std::abs(depths[k] - expected));
        }
    }
    return faults.Take();
}

}  // namespace Kavri::Testing

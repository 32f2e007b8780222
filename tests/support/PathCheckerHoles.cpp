#include "PathCheckerHoles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>

namespace Kavri::Testing {
namespace {

constexpr double kAxisTolerance = 1e-6;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Host section types in the stages.
constexpr int kLeadIn = 2, kWorking = 4, kLink = 5, kLeadOut = 7;

P3 Sub(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(const P3& a, const P3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 Unit(const P3& a) {
    const double l = std::sqrt(Dot(a, a));
    return l > 0 ? P3{a.x / l, a.y / l, a.z / l} : a;
}

class Faults {
public:
    void Add(const std::string& rule, int stage, const P3& at, double amount) {
        auto [it, added] = worst_.try_emplace({stage, rule}, ThreadFault{rule, stage, at, amount});
        if (!added && amount > it->second.amount) it->second = ThreadFault{rule, stage, at, amount};
    }
    std::vector<ThreadFault> All() const {
        std::vector<ThreadFault> out;
        for (const auto& [key, fault] : worst_) out.push_back(fault);
        return out;
    }

private:
    std::map<std::pair<int, std::string>, ThreadFault> worst_;
};

// A stage mapped into the frame.
struct LocalStage {
    const CheckStage* stage;
    P3 point, center, normal;
};

// The hole whose axis is nearest to (x, y).
const ThreadHole* Nearest(const std::vector<ThreadHole>& holes, double x, double y, double* distance = nullptr) {
    const ThreadHole* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const ThreadHole& h : holes) {
        const double d = std::hypot(x - h.axis.x, y - h.axis.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = &h;
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

// The counter-clockwise sweep about +n from start to end, with whole turns.
double SweepOf(const P3& start, const P3& end, const P3& center, const P3& n, int turns) {
    P3 u = Sub(start, center);
    u = Sub(u, P3{n.x * Dot(u, n), n.y * Dot(u, n), n.z * Dot(u, n)});
    u = Unit(u);
    const P3 v = Cross(n, u);
    const P3 e = Sub(end, center);
    double sweep = std::atan2(Dot(e, v), Dot(e, u));
    if (sweep < 0) sweep += kTwoPi;
    return sweep + kTwoPi * std::max(0, turns);
}

// Places along a move (start excluded, end included), in the frame.
std::vector<P3> Samples(const P3& start, const LocalStage& s, double step) {
    std::vector<P3> out;
    const std::string& kind = s.stage->kind;
    if (kind == "Arc3D" || kind == "Helix") {
        const P3 n = Unit(s.normal);
        const double sweep = SweepOf(start, s.point, s.center, n, s.stage->turns);
        const P3 a = Sub(start, s.center);
        const double h0 = Dot(a, n), h1 = Dot(Sub(s.point, s.center), n);
        const P3 u0 = Sub(a, P3{n.x * h0, n.y * h0, n.z * h0});
        const double r = std::sqrt(Dot(u0, u0));
        const P3 u = Unit(u0), v = Cross(n, u);
        const int count = std::max(1, static_cast<int>(std::ceil((sweep * r + std::abs(h1 - h0)) / step)));
        for (int i = 1; i <= count; ++i) {
            const double f = static_cast<double>(i) / count, t = sweep * f, h = h0 + (h1 - h0) * f;
            out.push_back({s.center.x + n.x * h + r * (u.x * std::cos(t) + v.x * std::sin(t)),
                           s.center.y + n.y * h + r * (u.y * std::cos(t) + v.y * std::sin(t)),
                           s.center.z + n.z * h + r * (u.z * std::cos(t) + v.z * std::sin(t))});
        }
        out.back() = s.point;
        return out;
    }
    const P3 d = Sub(s.point, start);
    const int count = std::max(1, static_cast<int>(std::ceil(std::sqrt(Dot(d, d)) / step)));
    for (int i = 1; i <= count; ++i) {
        const double f = static_cast<double>(i) / count;
        out.push_back({start.x + d.x * f, start.y + d.y * f, start.z + d.z * f});
    }
    return out;
}

// Whether the tool at p lies wholly in the material a thread of `hole` removes.
bool InThreadCut(const ThreadCheckOptions& o, const ThreadHole& hole, const P3& p) {
    const double tol = o.tolerance;
    if (p.z < hole.bottom - tol || p.z > hole.top + tol) return false;
    const double at = std::hypot(p.x - hole.axis.x, p.y - hole.axis.y);
    const double toolRadius = o.toolDiameter / 2;
    if (o.internal) return at + toolRadius <= o.threadDiameter / 2 + tol;
    return at - toolRadius >= o.threadDiameter / 2 - o.threadDepth - tol;
}

void CheckHelix(const ThreadCheckOptions& o, const P3& start, const LocalStage& s, int index, Faults& faults) {
    const P3 n = Unit(s.normal);
    const double tilt = std::hypot(n.x, n.y);
    if (tilt > kAxisTolerance) faults.Add("axis", index, s.point, tilt);
    double off = 0;
    if (!Nearest(o.holes, s.center.x, s.center.y, &off) || off > kAxisTolerance)
        faults.Add("axis", index, s.center, off);
    const double radius = std::hypot(s.point.x - s.center.x, s.point.y - s.center.y);
    double radiusError = std::numeric_limits<double>::infinity();
    for (double r : o.radii)
        radiusError = std::min(radiusError, std::max(std::abs(radius - r), std::abs(s.stage->radius - r)));
    if (radiusError > kAxisTolerance) faults.Add("radius", index, s.point, radiusError);

    const bool ccw = n.z > 0;
    if (ccw != o.counterClockwise) faults.Add("direction", index, s.point, 1.0);
    const double climb = s.point.z - start.z;
    if (std::abs(climb) > 1e-9) {
        const double sweep = SweepOf(start, s.point, s.center, n, s.stage->turns);
        const double pitch = std::abs(climb) / sweep * kTwoPi;
        if (std::abs(pitch - o.pitch) > kAxisTolerance * std::max(1.0, o.pitch))
            faults.Add("pitch", index, s.point, std::abs(pitch - o.pitch));
        const bool rises = climb > 0;
        if (rises != (ccw == o.rightHand)) faults.Add("hand", index, s.point, std::abs(climb));
    }
}

}  // namespace

P3 HoleFrame::ToLocal(const P3& p) const { return DirectionToLocal(Sub(p, origin)); }

P3 HoleFrame::DirectionToLocal(const P3& v) const {
    const P3 z = Unit(zAxis);
    const P3 x = Unit(Sub(xAxis, P3{z.x * Dot(xAxis, z), z.y * Dot(xAxis, z), z.z * Dot(xAxis, z)}));
    const P3 y = Cross(z, x);
    return {Dot(v, x), Dot(v, y), Dot(v, z)};
}

std::string ThreadFault::Describe() const {
    std::ostringstream text;
    text << rule << " at stage " << stage << " (" << position.x << ", " << position.y << ", " << position.z
         << "): " << amount;
    return text.str();
}

std::string DescribeThreadFaults(const std::vector<ThreadFault>& faults) {
    std::string text;
    for (const ThreadFault& f : faults) text += f.Describe() + "\n";
    return text;
}

ThreadCheckResult CheckThreadPath(const StageList& path, const ThreadCheckOptions& o) {
    Faults faults;
    ThreadCheckResult result;
    const double tol = o.tolerance;
    for (const PathMove& move : WalkMoves(path)) {
        if (!move.placed) continue;
        const CheckStage& stage = *move.source;
        const std::string& kind = stage.kind;
        const int i = move.stage, section = move.section;
        const bool isRapid = move.rapid;
        const P3 at = o.frame.ToLocal(move.start);
        const LocalStage s{&stage, o.frame.ToLocal(stage.point), o.frame.ToLocal(stage.center),
                           o.frame.DirectionToLocal(stage.normal)};
        if (kind == "Helix" || (kind == "Arc3D" && section == kWorking)) {
            ++result.helices;
            CheckHelix(o, at, s, i, faults);
        }
        for (const P3& p : Samples(at, s, o.sampleStep)) {
            double distance = 0;
            const ThreadHole* hole = Nearest(o.holes, p.x, p.y, &distance);
            if (hole) {
                const bool cutting = section == kLeadIn || section == kWorking || section == kLeadOut;
                double over = 0;
                if (cutting) over = std::max(p.z - hole->top, hole->bottom - p.z);
                // Below the thread's end inside the thread's reach, whatever the section.
                if (distance <= o.threadDiameter / 2 + o.toolDiameter / 2) over = std::max(over, hole->bottom - p.z);
                if (over > kAxisTolerance) faults.Add("past end", i, p, over);
            }
            if (section == kLink && o.linkLevel && p.z < *o.linkLevel - kAxisTolerance)
                faults.Add("low link", i, p, *o.linkLevel - p.z);
            if (o.part && !isRapid && !(hole && InThreadCut(o, *hole, p))) {
                const double depth = o.part->Penetration(ToolShape::Flat(o.toolDiameter), 0.0, p, tol);
                if (depth > tol) faults.Add("gouge", i, p, depth);
            }
        }
    }
    result.faults = faults.All();
    return result;
}

namespace {
// The drilled hole whose axis lies nearest to the point.
const DrilledHole* NearestHole(const std::vector<DrilledHole>& holes, const P3& p) {
    const DrilledHole* nearest = nullptr;
    double distance = 0;
    for (const DrilledHole& h : holes) {
        const double d = std::hypot(p.x - h.axis.x, p.y - h.axis.y);
        if (!nearest || d < distance) nearest = &h, distance = d;
    }
    return nearest;
}

// One move of a hole section, in the frame, with the feed it ran at.
struct HoleMove {
    int stage;
    P3 from, to;
    bool rapid;
    double feed;
    int mode;
};
// A spindle change inside a hole section, after `moves` moves.
struct SpindleChange {
    int stage;
    size_t moves;
    int direction;
};

void CheckPecks(const PeckRules& rules, const DrilledHole& hole, const std::vector<HoleMove>& moves, double tol,
                Faults& faults) {
    double deepest = hole.top ? std::min(hole.r, *hole.top) : hole.r;
    for (size_t i = 0; i < moves.size(); ++i) {
        const HoleMove& m = moves[i];
        if (!m.rapid && m.to.z < deepest - tol) {
            if (deepest - m.to.z > rules.depth + tol) faults.Add("peck", m.stage, m.to, deepest - m.to.z - rules.depth);
            deepest = m.to.z;
        }
        // A lift between pecks; the last move leaves the hole.
        if (!(m.to.z > m.from.z + tol) || i + 1 == moves.size()) continue;
        if (!rules.fullRetract) {
            if (std::abs(m.to.z - m.from.z - rules.backOff) > tol)
                faults.Add("back-off", m.stage, m.to, std::abs(m.to.z - m.from.z - rules.backOff));
            continue;
        }
        if (std::abs(m.to.z - hole.r) > tol) faults.Add("full retract", m.stage, m.to, std::abs(m.to.z - hole.r));
        const double back = deepest + rules.backOff;
        if (i + 1 < moves.size() && std::abs(moves[i + 1].to.z - back) > tol)
            faults.Add("full retract", moves[i + 1].stage, moves[i + 1].to, std::abs(moves[i + 1].to.z - back));
    }
}

// How often the tool arrives at the section's lowest point.
int Descents(const std::vector<HoleMove>& moves, double lowest, double tol) {
    int n = 0;
    for (const HoleMove& m : moves) n += m.to.z < m.from.z - tol && std::abs(m.to.z - lowest) <= tol;
    return n;
}

void CheckTap(const TapRules& rules, const std::vector<HoleMove>& moves, const std::vector<SpindleChange>& spindle,
              double lowest, int sectionStage, double tol, Faults& faults) {
    for (const HoleMove& m : moves)
        if (m.rapid) faults.Add("rapid in hole", m.stage, m.to, 1.0);
    for (const HoleMove& m : moves)
        if (!m.rapid && (m.mode != 1 || std::abs(m.feed - rules.pitch) > 1e-6))
            faults.Add("tap feed", m.stage, m.to, std::abs(m.feed - rules.pitch) + (m.mode != 1));
    int downRuns = 0;
    bool goingDown = false;
    size_t bottomAfter = 0;  // moves done when the bottom is reached
    for (size_t i = 0; i < moves.size(); ++i) {
        const bool down = moves[i].to.z < moves[i].from.z - tol;
        if (down && !goingDown) ++downRuns;
        goingDown = down;
        if (std::abs(moves[i].to.z - lowest) <= tol) bottomAfter = i + 1;
    }
    if (downRuns != 1) faults.Add("tap descent", sectionStage, {0, 0, lowest}, downRuns);
    // Reversed at the bottom, set back after the way out.
    const bool reversed = spindle.size() == 2 && spindle[0].moves == bottomAfter && spindle[0].direction != rules.direction &&
                          spindle[1].moves == moves.size() && spindle[1].direction == rules.direction;
    if (!reversed) faults.Add("spindle reversal", sectionStage, {0, 0, lowest}, static_cast<double>(spindle.size()));
}
}  // namespace

DrillCheckResult CheckDrillingPath(const StageList& path, const DrillCheckOptions& o) {
    Faults faults;
    DrillCheckResult result;
    const double tol = o.tolerance;
    int section = -1;
    bool placed = false;
    P3 at;
    const DrilledHole* hole = nullptr;  // of the current hole section
    double lowest = 0.0;
    int pauses = 0, sectionStage = -1;

    // The moves of the current hole section, the feed they run at and the spindle changes in it.
    std::vector<HoleMove> moves;
    std::vector<SpindleChange> spindle;
    bool rapid = false;
    double feed = 0.0;
    int mode = 0;

    const auto closeHoleSection = [&] {
        if (!hole) return;
        const P3 bottom{hole->axis.x, hole->axis.y, lowest};
        if (std::abs(lowest - hole->bottom) > kAxisTolerance)
            faults.Add("bottom", sectionStage, bottom, std::abs(lowest - hole->bottom));
        if (o.pauses && pauses != 1) faults.Add("pause", sectionStage, bottom, pauses);
        if (o.pecks) CheckPecks(*o.pecks, *hole, moves, kAxisTolerance, faults);
        if (o.repeats && Descents(moves, lowest, kAxisTolerance) != *o.repeats)
            faults.Add("repeat", sectionStage, bottom, Descents(moves, lowest, kAxisTolerance));
        if (o.tap) CheckTap(*o.tap, moves, spindle, lowest, sectionStage, kAxisTolerance, faults);
        hole = nullptr;
    };
    for (int i = 0; i < static_cast<int>(path.stages.size()); ++i) {
        const CheckStage& stage = path.stages[i];
        const std::string& kind = stage.kind;
        if (kind == "SectionBegin") {
            section = stage.section;
            if (section == kWorking) {
                const int k = result.holeSections++;
                sectionStage = i;
                pauses = 0;
                if (k >= static_cast<int>(o.holes.size())) {
                    faults.Add("order", i, at, k + 1);
                } else {
                    hole = &o.holes[k];
                    lowest = at.z;
                    moves.clear();
                    spindle.clear();
                    // Another hole nearer to where the section starts: out of order.
                    for (const DrilledHole& h : o.holes)
                        if (std::hypot(at.x - h.axis.x, at.y - h.axis.y) <
                            std::hypot(at.x - hole->axis.x, at.y - hole->axis.y) - kAxisTolerance)
                            faults.Add("order", i, at, k + 1);
                }
            }
            continue;
        }
        if (kind == "SectionEnd") {
            if (section == kWorking) closeHoleSection();
            section = -1;
            continue;
        }
        if (kind == "Command" && section == kWorking) ++pauses;
        if (kind == "Rapid") rapid = true;
        if (kind == "Feedrate") {
            rapid = false;
            feed = stage.feed;
            mode = stage.mode;
        }
        if (kind == "SpindleSpeed" && section == kWorking && hole) spindle.push_back({i, moves.size(), stage.direction});
        if (kind == "MoveFrom3D") {
            at = o.frame.ToLocal(stage.point);
            placed = true;
            continue;
        }
        if (kind != "Line3D" && kind != "PositioningLine3D" && kind != "Arc3D" && kind != "Helix") continue;
        const LocalStage s{&stage, o.frame.ToLocal(stage.point), o.frame.ToLocal(stage.center),
                           o.frame.DirectionToLocal(stage.normal)};
        if (!placed) {
            at = s.point;
            placed = true;
            continue;
        }
        if (!o.feedAboveR && kind == "Line3D" && !rapid && section != kLeadIn && section != kLeadOut) {
            // A feed move with both ends at or above the R of the hole under
            // them runs through the air; the leads are fed as the machining asks.
            const DrilledHole* a = NearestHole(o.holes, at);
            const DrilledHole* b = NearestHole(o.holes, s.point);
            const double length = std::hypot(s.point.x - at.x, s.point.y - at.y, s.point.z - at.z);
            const bool above = a && b && at.z >= a->r - kAxisTolerance && s.point.z >= b->r - kAxisTolerance;
            if (above && length > kAxisTolerance) faults.Add("feed in air", i, s.point, length);
        }
        if (section == kWorking && hole) {
            for (const P3& p : {at, s.point}) {
                const double off = std::hypot(p.x - hole->axis.x, p.y - hole->axis.y);
                if (off > kAxisTolerance) faults.Add("off axis", i, p, off);
            }
            lowest = std::min(lowest, s.point.z);
            moves.push_back({i, at, s.point, rapid || kind == "PositioningLine3D", feed, mode});
            at = s.point;
            continue;
        }
        for (const P3& p : Samples(at, s, o.sampleStep)) {
            // Below the R level of the hole nearest to the point.
            const DrilledHole* nearest = NearestHole(o.holes, p);
            if (nearest && p.z < nearest->r - kAxisTolerance) faults.Add("below R", i, p, nearest->r - p.z);
            if (section == kLink) {
                if (o.linkLevel && p.z < *o.linkLevel - kAxisTolerance) faults.Add("low link", i, p, *o.linkLevel - p.z);
                for (const Mesh* mesh : {o.part, o.fixture}) {
                    if (!mesh) continue;
                    const double depth = mesh->Penetration(ToolShape::Flat(o.toolDiameter), 0.0, p, tol);
                    if (depth > tol) faults.Add("gouge", i, p, depth);
                }
            }
        }
        at = s.point;
    }
    closeHoleSection();
    for (size_t k = result.holeSections; k < o.holes.size(); ++k)
        faults.Add("missing hole", -1, {o.holes[k].axis.x, o.holes[k].axis.y, o.holes[k].bottom}, 1.0);
    result.faults = faults.All();
    return result;
}

}  // namespace Kavri::Testing

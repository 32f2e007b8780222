#pragma once
// The sweep of the turning machinings over turned parts drawn from a seed:
// steps of a shaft joined by shoulders (some with a relief before them) or
// cones, some corners rounded R1 to R5, some free ends a half ball; grooves
// outside (some dovetails, some round-bottomed, some on a cone), in a bore
// and on the free end's face; a blind bore from the free end or a tube's
// bore all through, some stepped narrower or wider inwards; threads outside
// and inside of either hand at pitches 0.5 to 4; some parts grown up to
// Ø160 × 150, some slender (Ø4 to Ø10, up to 12 diameters long).
// Each part is machined through kavricam as a user runs it, in three jobs
// whose stock is what the machinings before would leave of it:
// - turn: a bar (bored to Ø16 where the part has a bore; some solid ones
//   hexagonal) roughed outside and, where the part has a bore, inside;
// - finish: the part's outside under the rough's 0.3 mm (on some, a ring of
//   the bar left by the chuck), finished to size;
// - features: the turned part with its grooves still closed, 1 mm over its
//   free end (not over a ball end) and a blade's width past its chuck end:
//   faced (some by a round insert), grooved, threaded and parted off.
// Judged apart from the calculation: `simulate --check` finds no notch on
// the stock nor on the part (a thread cuts into the part by design); the
// stock a job leaves beyond the part (the stock's volume after the paths less
// the part's run through the same paths, on the same grid) is no more than
// its allowance and the grid's error unless a message of validate names what
// is left (a groove validate refuses leaves its own); a machining validate
// refuses is refused by generate alike.

#include "ScratchFolder.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <gp_Ax1.hxx>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Kavri::Testing {

// The parts of the whole sweep (`make sweep`, bench_turned_part_sweep): seeds 1 to this.
inline constexpr unsigned kTurnedPartSweepSeeds = 200;

struct RZ {
    double r, z;
    bool operator==(const RZ&) const = default;
};

// A groove's box in the half-section: radius r0..r1, Z z0..z1; an outside
// groove's walls may lean out over its bottom by `lean` degrees (a
// dovetail), the bottom then wider than z0..z1 by Undercut() each side, or
// its bottom be round (`round`: an arc through its corners at the mouth and
// the middle of its bottom, or a half circle below straight walls where the
// groove is deeper than half its width). An outside groove on a cone has
// its mouth on the cone, r1 the higher end (Volume() is then an upper bound:
// TurnedPart::OutsideGrooveVolume() is exact).
struct TurnedGroove {
    double r0, r1, z0, z1;
    double lean = 0;
    bool round = false;
    // The groove from its mouth at (ra, z0) round to its mouth at (rb, z1).
    std::vector<RZ> Points(double ra, double rb) const {
        if (!round) return {{ra, z0}, {r0, z0 - Undercut()}, {r0, z1 + Undercut()}, {rb, z1}};
        constexpr int kChords = 24;
        const double half = (z1 - z0) / 2, depth = std::min(ra, rb) - r0, middle = (z0 + z1) / 2;
        std::vector<RZ> points = {{ra, z0}};
        if (depth > half) {
            // Straight walls down to a half circle.
            for (int k = 0; k <= kChords; ++k) {
                const double a = std::numbers::pi * k / kChords;
                points.push_back({r0 + half - half * std::sin(a), middle - half * std::cos(a)});
            }
        } else {
            // An arc through both corners of the mouth's lower side and the bottom's middle.
            const double rho = (half * half + depth * depth) / (2 * depth);
            const double sweep = std::asin(half / rho);
            for (int k = 0; k <= kChords; ++k) {
                const double a = -sweep + 2 * sweep * k / kChords;
                points.push_back({r0 + rho - rho * std::cos(a), middle + rho * std::sin(a)});
            }
        }
        points.push_back({rb, z1});
        points.erase(std::unique(points.begin(), points.end()), points.end());
        return points;
    }
    double Undercut() const { return (r1 - r0) * std::tan(lean * std::numbers::pi / 180); }
    double Volume() const {
        // Each leaning wall adds a ring of triangular section, its width
        // falling from Undercut() at r0 to nothing at r1.
        const double h = r1 - r0, d = Undercut();
        const auto cube = [&](double r) { return r1 * r * r / 2 - r * r * r / 3; };
        const double wall = h > 0 ? 2 * std::numbers::pi * d / h * (cube(r1) - cube(r0)) : 0;
        return std::numbers::pi * (r1 * r1 - r0 * r0) * (z1 - z0) + 2 * wall;
    }
};

// A metric thread over Z z0..z1; `hand` 1 right, -1 left.
struct TurnedThread {
    double diameter, pitch, z0, z1;
    int hand = 1;
};

struct TurnedPart {
    unsigned seed = 0;
    std::vector<RZ> outside;  // from (r, 0) at the chuck end to the free end, without the grooves
    std::vector<RZ> bore;     // from the free end inwards, without the grooves; empty: solid
    double length = 0, radius = 0;
    bool tube = false;
    double boreFloor = 0;  // a blind bore's floor
    std::optional<TurnedGroove> outsideGroove, insideGroove, faceGroove;
    std::optional<TurnedThread> outsideThread, insideThread;
    // A solid part turned from a hexagonal bar: the angle of a corner
    // (degrees, from X about Z).
    std::optional<double> hexagonalBar;
    // The rough leaves the bar whole this far from the chuck end (a ring
    // round the first step) for the finish to meet; 0: none.
    double chuckRing = 0;
    // The free end turned to a half ball of this radius (the last step's):
    // no face to face there; 0: a flat end.
    double ballEnd = 0;
    // How many corners of the outside are rounded (fillets and round edges).
    int fillets = 0;
    // The free end faced by a round insert, not the 80° one.
    bool roundInsertFace = false;

    double FreeEndRadius() const { return outside.back().r; }

    // The outside with its groove cut in.
    std::vector<RZ> Outside(bool grooves) const {
        if (!grooves || !outsideGroove) return outside;
        const TurnedGroove& g = *outsideGroove;
        std::vector<RZ> out;
        for (std::size_t i = 0; i < outside.size(); ++i) {
            out.push_back(outside[i]);
            if (i + 1 < outside.size() && outside[i].z < g.z0 && outside[i + 1].z > g.z1) {
                const std::vector<RZ> points = g.Points(RadiusOn(outside[i], outside[i + 1], g.z0),
                                                        RadiusOn(outside[i], outside[i + 1], g.z1));
                out.insert(out.end(), points.begin(), points.end());
            }
        }
        return out;
    }
    // The radius of the segment a..b (not square to the axis) at z.
    static double RadiusOn(RZ a, RZ b, double z) { return a.r + (b.r - a.r) * (z - a.z) / (b.z - a.z); }
    // The outside groove's volume: its section between the outside's segment
    // and its points, spun.
    double OutsideGrooveVolume() const {
        if (!outsideGroove) return 0;
        const TurnedGroove& g = *outsideGroove;
        if (g.lean > 0) return g.Volume();
        for (std::size_t i = 0; i + 1 < outside.size(); ++i)
            if (outside[i].z < g.z0 && outside[i + 1].z > g.z1)
                return SpunVolume(g.Points(RadiusOn(outside[i], outside[i + 1], g.z0), RadiusOn(outside[i], outside[i + 1], g.z1)));
        return 0;
    }
    // The volume a closed half-section spins (Pappus), mm³.
    static double SpunVolume(const std::vector<RZ>& loop) {
        double moment = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const RZ a = loop[i], b = loop[(i + 1) % loop.size()];
            moment += (a.r + b.r) * (a.r * b.z - b.r * a.z) / 6;
        }
        return 2 * std::numbers::pi * std::abs(moment);
    }
    std::vector<RZ> Bore(bool grooves) const {
        if (!grooves || !insideGroove) return bore;
        const TurnedGroove& g = *insideGroove;
        std::vector<RZ> out;
        for (std::size_t i = 0; i < bore.size(); ++i) {
            out.push_back(bore[i]);
            if (i + 1 < bore.size() && bore[i].z > g.z1 && bore[i + 1].z < g.z0)
                out.insert(out.end(), {{g.r0, g.z1}, {g.r1, g.z1}, {g.r1, g.z0}, {g.r0, g.z0}});
        }
        return out;
    }

    // The closed half-section, from the axis (or the tube's bore) at Z 0 round
    // the outside, the free end and the bore; `over` more at the free end and
    // `under` at the chuck end.
    std::vector<RZ> Section(bool grooves, double over = 0, double under = 0) const {
        std::vector<RZ> s;
        const std::vector<RZ> out = Outside(grooves), in = Bore(grooves);
        const double inner0 = tube ? in.back().r : 0;
        if (under > 0) s.insert(s.end(), {{inner0, -under}, {out.front().r, -under}});
        else s.push_back({inner0, 0});
        s.insert(s.end(), out.begin(), out.end());
        if (over > 0) s.push_back({out.back().r, length + over});
        if (grooves && faceGroove) {
            const TurnedGroove& g = *faceGroove;
            s.insert(s.end(), {{g.r1, length}, {g.r1, g.z0}, {g.r0, g.z0}, {g.r0, length}});
        }
        if (in.empty()) {
            // A ball end (and its stock) comes to the axis by itself.
            if (s.back().r > 0) s.push_back({0, length + over});
        } else {
            if (over > 0) s.push_back({in.front().r, length + over});
            s.insert(s.end(), in.begin(), in.end());
            if (!tube) s.push_back({0, boreFloor});
            else if (under > 0) s.push_back({in.back().r, -under});
        }
        s.erase(std::unique(s.begin(), s.end()), s.end());
        if (s.size() > 1 && s.front() == s.back()) s.pop_back();
        return s;
    }

    // The surface the section spins, mm².
    double Area() const {
        const std::vector<RZ> s = Section(true);
        double area = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const RZ a = s[i], b = s[(i + 1) % s.size()];
            area += std::numbers::pi * (a.r + b.r) * std::hypot(a.r - b.r, a.z - b.z);
        }
        return area;
    }

    // The outside's smallest radius over Z z0..z1 (grooves cut in).
    double OutsideRadiusWithin(double z0, double z1) const {
        const std::vector<RZ> out = Outside(true);
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            const RZ a = out[i], b = out[i + 1];
            if (std::max(a.z, b.z) < z0 || std::min(a.z, b.z) > z1) continue;
            for (const RZ p : {a, b})
                if (p.z >= z0 && p.z <= z1) least = std::min(least, p.r);
            if (a.z != b.z)
                for (const double z : {z0, z1})
                    if ((z - a.z) * (z - b.z) <= 0) least = std::min(least, a.r + (b.r - a.r) * (z - a.z) / (b.z - a.z));
        }
        return least;
    }

    std::string Describe() const {
        const auto list = [](const std::vector<RZ>& points) {
            std::string text;
            for (const RZ p : points) text += "(" + Number(p.r) + ", " + Number(p.z) + ")";
            return text;
        };
        std::string text = "part " + std::to_string(seed) + (tube ? " (a tube)" : "") + ": outside " + list(outside);
        if (!bore.empty()) text += ", bore " + list(bore);
        const auto groove = [&](const char* what, const std::optional<TurnedGroove>& g) {
            if (g) text += ", " + std::string(what) + " groove r " + Number(g->r0) + ".." + Number(g->r1) + " Z " +
                           Number(g->z0) + ".." + Number(g->z1) + (g->lean > 0 ? ", walls leaning " + Number(g->lean) + "°" : "") +
                           (g->round ? ", its bottom round" : "");
        };
        groove("outside", outsideGroove);
        groove("inside", insideGroove);
        groove("face", faceGroove);
        const auto thread = [&](const char* what, const std::optional<TurnedThread>& t) {
            if (t) text += ", " + std::string(what) + " thread M" + Number(t->diameter) + "x" + Number(t->pitch) +
                           " Z " + Number(t->z0) + ".." + Number(t->z1) + (t->hand < 0 ? " left hand" : "");
        };
        thread("outside", outsideThread);
        thread("inside", insideThread);
        if (hexagonalBar) text += ", from a hexagonal bar, a corner at " + Number(*hexagonalBar) + " degrees";
        if (chuckRing > 0) text += ", the rough leaving a ring " + Number(chuckRing) + " long by the chuck";
        if (ballEnd > 0) text += ", a ball end R" + Number(ballEnd);
        if (fillets > 0) text += ", " + std::to_string(fillets) + " corners rounded";
        if (roundInsertFace) text += ", faced by a round insert";
        return text;
    }

    static std::string Number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", std::round(v * 1000) / 1000);
        return text;
    }
};

// The part's radii and lengths times kr and kz: outside, bore, grooves.
inline void ScaleTurnedPart(TurnedPart& t, double kr, double kz) {
    for (std::vector<RZ>* points : {&t.outside, &t.bore})
        for (RZ& p : *points) p = {p.r * kr, p.z * kz};
    for (std::optional<TurnedGroove>* g : {&t.outsideGroove, &t.insideGroove, &t.faceGroove})
        if (*g) **g = TurnedGroove{(*g)->r0 * kr, (*g)->r1 * kr, (*g)->z0 * kz, (*g)->z1 * kz, (*g)->lean};
    t.length *= kz;
    t.radius *= kr;
    t.boreFloor *= kz;
    t.ballEnd *= kr;
}

// Drawn on a stream of their own, so that the parts drawn before keep their
// shapes otherwise: some parts without threads grown up to Ø160 × 150; some
// solid ones without grooves made slender (Ø4 to Ø10, up to 12 diameters
// long); some bores without a groove or thread in them stepped, narrower or
// wider inwards, by shoulders or cones.
inline void DrawSizesAndBoreSteps(TurnedPart& t, unsigned seed) {
    std::mt19937 random(seed ^ 0x1b873593u);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto chance = [&](double p) { return uniform(0, 1) < p; };
    const auto whole = [&](double lo, double hi) { return std::round(uniform(lo, hi)); };
    const bool threaded = t.outsideThread || t.insideThread;
    if (!t.bore.empty() && chance(0.6)) {
        // Below the mouth's groove or thread: two or three stretches, each
        // 2 mm narrower or wider than the one before (Ø20 at least, the wall
        // 4 mm at least), met by a shoulder or by a cone 3 mm long.
        const double floor = t.tube ? 0.0 : t.boreFloor;
        double mouth = t.length;
        if (t.insideGroove) mouth = std::min(mouth, t.insideGroove->z0 - 2);
        if (t.insideThread) mouth = std::min(mouth, t.insideThread->z0 - 2);
        const int count = 2 + static_cast<int>(random() % 2);
        const double each = (mouth - floor) / count;
        double r = t.bore.front().r;
        std::vector<RZ> bore = {{r, t.length}};
        for (int i = 1; i < count && each >= 6; ++i) {
            const double z = std::round(mouth - i * each);
            const double wall = t.OutsideRadiusWithin(floor, z + 3) - 4, way = chance(0.5) ? 2 : -2;
            double next = r + way;
            if (next < 10 || next > wall) next = r - way;
            if (next < 10 || next > wall) break;
            if (chance(0.5)) bore.insert(bore.end(), {{r, z + 3}, {next, z}});
            else bore.insert(bore.end(), {{r, z}, {next, z}});
            r = next;
        }
        bore.push_back({r, floor});
        if (bore.size() > 2) t.bore = bore;
    }
    if (!threaded && chance(0.2)) {
        const double k = std::min({uniform(2, 5), 80 / t.radius, 150 / t.length});
        if (k > 1.5) ScaleTurnedPart(t, std::floor(k * 2) / 2, std::floor(k * 2) / 2);
    } else if (!threaded && t.bore.empty() && !t.outsideGroove && !t.faceGroove && chance(0.15)) {
        const double diameter = whole(4, 10), kr = diameter / (2 * t.radius);
        ScaleTurnedPart(t, kr, std::min(1.0, 12 * diameter / t.length));
        t.chuckRing = 0;
    }
}

// Drawn on a stream of their own, for the same reason: threads at pitches
// 0.5 to 4 (none coarser than an eighth of the diameter), an inside thread
// left hand, the bore then its minor diameter.
inline void DrawThreadPitches(TurnedPart& t, unsigned seed) {
    std::mt19937 random(seed ^ 0x68e31da4u);
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    constexpr double kPitches[] = {0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4};
    const auto pitchFor = [&](double diameter) {
        std::vector<double> fitting;
        for (const double p : kPitches)
            if (p <= diameter / 8) fitting.push_back(p);
        return fitting[random() % fitting.size()];
    };
    if (t.outsideThread && chance(0.6)) t.outsideThread->pitch = pitchFor(t.outsideThread->diameter);
    if (t.insideThread) {
        TurnedThread& th = *t.insideThread;
        if (chance(0.6)) {
            th.pitch = pitchFor(th.diameter);
            const double was = t.bore.front().r, rb = std::round((th.diameter - 1.0825 * th.pitch) / 2 * 10) / 10;
            for (RZ& p : t.bore) p.r += rb - was;
            if (t.insideGroove) t.insideGroove->r0 += rb - was, t.insideGroove->r1 += rb - was;
        }
        if (chance(0.4)) th.hand = -1;
    }
}

// Drawn on a stream of their own, for the same reason: corners of the
// outside rounded R1 to R5 (fillets at the foot of shoulders, round edges
// at their tops) clear of threads and grooves; a solid part's free end
// turned to a half ball; a radius groove or a groove on a cone outside; the
// free end faced by a round insert.
inline void DrawRoundsAndInserts(TurnedPart& t, unsigned seed) {
    std::mt19937 random(seed ^ 0x9e3779b9u);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto chance = [&](double p) { return uniform(0, 1) < p; };
    // Outside grooves: a round bottom on a plain one, or one drawn on a cone.
    if (t.outsideGroove && t.outsideGroove->lean == 0 && chance(0.35)) t.outsideGroove->round = true;
    if (!t.outsideGroove && chance(0.5)) {
        double lift = 6;  // the wall under the groove: 4 mm over a bore
        for (const RZ p : t.bore) lift = std::max(lift, p.r + 4);
        for (std::size_t i = 0; i + 1 < t.outside.size(); ++i) {
            const RZ a = t.outside[i], b = t.outside[i + 1];
            const double width = std::round(uniform(3, 4)), depth = std::round(uniform(1, 2) * 2) / 2;
            if (a.r == b.r || a.z == b.z || b.z - a.z < width + 3 || std::min(a.r, b.r) - depth < lift) continue;
            const double z0 = std::round((a.z + b.z - width) / 2 * 2) / 2, z1 = z0 + width;
            if (t.outsideThread && z1 > t.outsideThread->z0 - 2 && z0 < t.outsideThread->z1 + 2) continue;
            const double ra = TurnedPart::RadiusOn(a, b, z0), rb = TurnedPart::RadiusOn(a, b, z1);
            t.outsideGroove = TurnedGroove{std::min(ra, rb) - depth, std::max(ra, rb), z0, z1};
            break;
        }
    }
    // Keep-outs along Z for rounds: the threads' and grooves' spans and a
    // millimetre beside them.
    std::vector<std::pair<double, double>> keep;
    if (t.outsideThread) keep.push_back({t.outsideThread->z0 - 1, t.outsideThread->z1 + 1});
    if (t.outsideGroove) {
        const TurnedGroove& g = *t.outsideGroove;
        keep.push_back({g.z0 - g.Undercut() - 1, g.z1 + g.Undercut() + 1});
    }
    const auto clear = [&](double z0, double z1) {
        for (const auto& [k0, k1] : keep)
            if (z1 > k0 && z0 < k1) return false;
        return true;
    };
    // A half ball on a solid part's free end, the last step long enough.
    if (t.bore.empty() && !t.faceGroove && chance(0.25)) {
        const RZ end = t.outside.back(), before = t.outside[t.outside.size() - 2];
        const double r = end.r;
        if (before.r == r && end.z - before.z >= r + 1 && clear(end.z - r, end.z)) {
            constexpr int kChords = 32;
            t.outside.pop_back();
            for (int k = 0; k <= kChords; ++k) {
                const double a = std::numbers::pi / 2 * k / kChords;
                t.outside.push_back({k == kChords ? 0.0 : r * std::cos(a), end.z - r + r * std::sin(a)});
            }
            t.ballEnd = r;
            keep.push_back({end.z - r - 1, end.z});
        }
    }
    // Corners between a stretch along the axis and a shoulder square to it.
    if (chance(0.4)) {
        std::vector<RZ> out = {t.outside.front()};
        for (std::size_t i = 1; i + 1 < t.outside.size(); ++i) {
            const RZ a = t.outside[i - 1], p = t.outside[i], b = t.outside[i + 1];
            const bool square = (a.r == p.r && p.z == b.z) || (a.z == p.z && p.r == b.r);
            // Half of each side, less a millimetre, leaves room for the next corner's round.
            const double room = std::min(std::hypot(p.r - a.r, p.z - a.z), std::hypot(b.r - p.r, b.z - p.z)) / 2 - 0.5;
            const double radius = std::min(std::round(uniform(1, 5)), std::floor(room));
            if (!square || radius < 1 || !chance(0.6) || !clear(p.z - radius, p.z + radius)) {
                out.push_back(p);
                continue;
            }
            // From the tangent point on a..p round to the one on p..b.
            const auto unit = [](RZ from, RZ to) {
                const double n = std::hypot(to.r - from.r, to.z - from.z);
                return RZ{(to.r - from.r) / n, (to.z - from.z) / n};
            };
            const RZ u1 = unit(a, p), u2 = unit(p, b);
            const RZ t1{p.r - u1.r * radius, p.z - u1.z * radius};
            const RZ c{t1.r + u2.r * radius, t1.z + u2.z * radius};
            const double from = std::atan2(t1.z - c.z, t1.r - c.r);
            const double turn = (u1.r * u2.z - u1.z * u2.r) > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
            constexpr int kChords = 12;
            for (int k = 0; k <= kChords; ++k) {
                const double angle = from + turn * k / kChords;
                out.push_back({c.r + radius * std::cos(angle), c.z + radius * std::sin(angle)});
            }
            ++t.fillets;
        }
        out.push_back(t.outside.back());
        t.outside = out;
    }
    if (!t.ballEnd && chance(0.3)) t.roundInsertFace = true;
}

// The part of the seed. Radii are whole millimetres (threads are cut on even
// diameters), lengths whole or half millimetres.
inline TurnedPart DrawTurnedPart(unsigned seed) {
    std::mt19937 random(seed);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto chance = [&](double p) { return uniform(0, 1) < p; };
    const auto whole = [&](double lo, double hi) { return std::round(uniform(lo, hi)); };
    TurnedPart t;
    t.seed = seed;
    t.tube = chance(0.2);
    const double lift = t.tube ? 6 : 0;  // a tube's wall needs room

    // The steps of the outside, each with what stands before it.
    struct Step {
        double r, z0, z1;
        double relief = 0;  // width of the relief at its start
        bool coneBefore = false;
    };
    std::vector<Step> steps;
    double z = 0;
    const int count = 3 + static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i) {
        Step s{whole(8, 20) + lift, z, 0};
        if (i > 0) {
            const Step& before = steps.back();
            if (std::abs(s.r - before.r) < 1) s.r = before.r > 10 + lift ? before.r - 2 : before.r + 2;
            if (chance(0.3)) {
                s.coneBefore = true;
                s.z0 = z + whole(6, 14);
            } else if (s.r < before.r && chance(0.5)) {
                s.relief = whole(3, 5);
            }
        }
        s.z1 = s.z0 + whole(10, 20);
        z = s.z1;
        steps.push_back(s);
    }
    // Half the parts with a cone up to a step may have that step drawn the
    // finishing holder's height (3 mm) above the one before the cone, and that
    // one as much above the step before it: the holder, riding the higher
    // step, holds the finish off the middle one, then comes down over the
    // surface that pass left as the finish goes down to the lower step. Drawn
    // apart, so that the other parts stay as they were.
    std::mt19937 stepped(seed ^ 0x5bd1e995u);
    if (std::uniform_real_distribution<double>(0, 1)(stepped) < 0.5)
        for (std::size_t i = 2; i < steps.size(); ++i) {
            if (!steps[i].coneBefore || steps[i - 2].r + 6 > 20 + lift) continue;
            steps[i - 1].r = steps[i - 2].r + 3;
            steps[i - 1].relief = 0;
            steps[i].r = steps[i - 1].r + 3;
            break;
        }
    t.length = z;
    for (const Step& s : steps) {
        if (s.coneBefore || t.outside.empty()) t.outside.push_back({s.r, s.z0});
        else t.outside.insert(t.outside.end(), {{t.outside.back().r, s.z0}, {s.relief > 0 ? s.r - 1 : s.r, s.z0}});
        if (s.relief > 0) t.outside.insert(t.outside.end(), {{s.r - 1, s.z0 + s.relief}, {s.r, s.z0 + s.relief}});
        t.outside.push_back({s.r, s.z1});
        t.radius = std::max(t.radius, s.r);
    }
    t.outside.erase(std::unique(t.outside.begin(), t.outside.end()), t.outside.end());

    // An outside thread on a step long enough, from its relief (or 3 mm
    // short of what stands before it) to the free end or 3 mm short of the
    // next step (not on the first, which the chuck holds); an outside groove
    // in the middle of another.
    std::vector<int> order(steps.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), random);
    int threaded = -1;
    if (chance(0.5)) {
        for (const int i : order) {
            const Step& s = steps[i];
            if (i == 0) continue;  // the chuck holds the first step
            const double z0 = s.relief > 0 ? s.z0 + s.relief : s.z0 + 3;
            const double z1 = i + 1 == static_cast<int>(steps.size()) ? s.z1 : s.z1 - 3;
            if (z1 - z0 < 6) continue;
            const int hand = chance(0.3) ? -1 : 1;
            t.outsideThread = TurnedThread{2 * s.r, s.r > 12 ? 2.0 : 1.5, z0, z1, hand};
            threaded = i;
            break;
        }
    }
    if (chance(0.5)) {
        for (const int i : order) {
            const Step& s = steps[i];
            const double z0 = s.z0 + s.relief, width = whole(3, 5) + (chance(0.5) ? 0.5 : 0);
            if (i == threaded || s.z1 - z0 < width + 6) continue;
            const double depth = std::min(std::round(uniform(1, 3) * 2) / 2, s.r - 6 - lift);
            const double at = std::round((z0 + s.z1 - width) / 2 * 2) / 2;
            t.outsideGroove = TurnedGroove{s.r - depth, s.r, at, at + width};
            break;
        }
    }

    // A bore from the free end (or a tube's through), its wall 4 mm at least,
    // Ø20 at least (the boring bar is Ø10); an inside thread at its mouth
    // (the bore then its minor diameter) and an inside groove below.
    const double inner0 = t.tube ? 0 : std::max(t.length - whole(12, 30), 6.0);
    const double wall = t.OutsideRadiusWithin(inner0, t.length);
    if ((t.tube || chance(0.5)) && wall - 4 >= 10) {
        double rb = whole(10, wall - 4);
        if (chance(0.5)) {
            const double pitch = 1.5, diameter = 2 * rb + 2;
            rb = std::round((diameter - 1.0825 * pitch) / 2 * 10) / 10;
            const double z1 = t.length, z0 = std::max(inner0 + 8, t.length - whole(8, 16));
            if (z1 - z0 >= 6) t.insideThread = TurnedThread{diameter, pitch, z0, z1, 1};
        }
        t.bore = {{rb, t.length}, {rb, inner0}};
        t.boreFloor = inner0;
        const double top = t.insideThread ? t.insideThread->z0 - 1 : t.length - 4;
        const double width = whole(3, 5), depth = std::min(1.5, wall - rb - 3);
        if (chance(0.5) && depth >= 0.5 && top - width >= inner0 + 3)
            t.insideGroove = TurnedGroove{rb, rb + depth, top - width, top};
    }

    // A tube whose wall has no room for the bar's bore is a shaft.
    if (t.bore.empty()) t.tube = false;

    // A face groove in the free end, its walls 2.5 mm off the bore and the
    // outside (and off an outside thread's depth), 2 to 4 deep.
    const double outer = t.FreeEndRadius() - (t.outsideThread && t.outsideThread->z1 == t.length ? 4 : 2.5);
    const double inner = (t.bore.empty() ? 0 : t.bore.front().r) + 2.5;
    const double lastStep = steps.back().z1 - steps.back().z0 - steps.back().relief;
    if (chance(0.4) && outer - inner >= 4 && lastStep >= 6) {
        const double r0 = std::round(uniform(inner, outer - 4)), depth = std::min(whole(2, 4), lastStep - 3);
        t.faceGroove = TurnedGroove{r0, r0 + 4, t.length - depth, t.length};
    }
    // Drawn last, so that the parts drawn before keep their shapes.
    if (t.bore.empty() && chance(0.3)) t.hexagonalBar = uniform(0, 60);
    // Drawn apart, for the same reason: a dovetail outside groove, its walls
    // leaning 15° over its bottom, and a ring of stock by the chuck.
    std::mt19937 more(seed ^ 0x27d4eb2fu);
    const auto moreChance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(more) < p; };
    if (t.outsideGroove && moreChance(0.4)) t.outsideGroove->lean = 15;
    if (moreChance(0.3) && t.outside.size() > 1 && t.outside[1].z >= 6 && t.outside[1].r == t.outside[0].r)
        t.chuckRing = 2;
    DrawThreadPitches(t, seed);
    DrawSizesAndBoreSteps(t, seed);
    DrawRoundsAndInserts(t, seed);
    return t;
}

// The solid the closed half-section makes spun about Z.
inline void WriteTurnedSolid(const std::vector<RZ>& section, const std::filesystem::path& file) {
    BRepBuilderAPI_MakePolygon polygon;
    for (const RZ p : section) polygon.Add(gp_Pnt(p.r, 0, p.z));
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true);
    BRepTools::Write(BRepPrimAPI_MakeRevol(face, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape(),
                     file.string().c_str());
}

// A hexagonal bar from Z 0 to `length`, `apothem` from the axis to its
// flats, a corner at `corner` degrees about Z from X.
inline void WriteHexagonalBar(double apothem, double length, double corner, const std::filesystem::path& file) {
    BRepBuilderAPI_MakePolygon polygon;
    const double reach = apothem / std::cos(M_PI / 6);
    for (int k = 0; k < 6; ++k) {
        const double a = (corner + 60 * k) * M_PI / 180;
        polygon.Add(gp_Pnt(reach * std::cos(a), reach * std::sin(a), 0));
    }
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true);
    BRepTools::Write(BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, length)).Shape(), file.string().c_str());
}

// The outside offset outwards by `by` (each edge moved along its normal, the
// neighbours' lines met), from Z 0 to the free end.
inline std::vector<RZ> OffsetOutside(const std::vector<RZ>& outside, double by) {
    const auto normal = [](RZ a, RZ b) {
        const double dr = b.r - a.r, dz = b.z - a.z, n = std::hypot(dr, dz);
        return RZ{dz / n, -dr / n};
    };
    std::vector<RZ> out = {{outside.front().r + by, outside.front().z}};
    for (std::size_t i = 1; i + 1 < outside.size(); ++i) {
        const RZ a = outside[i - 1], p = outside[i], b = outside[i + 1];
        const RZ n1 = normal(a, p), n2 = normal(p, b);
        // The corner moves along the bisector, by `by` over the cosine of half the turn.
        const double c = 1 + n1.r * n2.r + n1.z * n2.z;
        if (c < 1e-9) continue;
        out.push_back({p.r + by * (n1.r + n2.r) / c, p.z + by * (n1.z + n2.z) / c});
    }
    // A ball end meets the axis square to it.
    if (outside.back().r <= 0) out.push_back({0, outside.back().z + by});
    else out.push_back({outside.back().r + by, outside.back().z});
    return out;
}

namespace turned_sweep {

inline const char* const kFace = "32E72793-7EEB-4888-BB91-A6005915BE02";
inline const char* const kRough = "19B9DD5E-CDEC-4E6C-AA09-30E0CFC37FDB";
inline const char* const kProfile = "1FC6309F-143E-4262-AB29-FF2005268126";
inline const char* const kGroove = "DC547BD5-C2D7-4C46-BBA0-38429396A8E9";
inline const char* const kCutOff = "4D2E29A6-13D2-4F3E-8193-7A4983C0980E";
inline const char* const kThread = "638D40D2-BC12-406C-8039-146997213F17";

inline nlohmann::json Tool(const char* id, const char* logic, nlohmann::json parameters) {
    return {{"id", id}, {"logic", logic}, {"parameters", std::move(parameters)}};
}

inline nlohmann::json Machining(const std::string& id, const char* strategy, const char* tool, nlohmann::json p) {
    return {{"id", id}, {"strategy", strategy}, {"tool", tool}, {"parameters", std::move(p)}};
}

inline nlohmann::json Document(nlohmann::json tools, nlohmann::json machinings) {
    return {{"format", "kavricam-job"},
            {"version", 2},
            {"units", {{"length", "mm"}, {"angle", "deg"}}},
            {"coordinateSystems",
             {{{"id", "mcs"}, {"kind", "machine"}, {"origin", {0, 0, 0}}, {"xAxis", {1, 0, 0}}, {"zAxis", {0, 0, 1}}}}},
            {"bodies", {{{"id", "shaft"}, {"file", "part.brep"}}, {{"id", "blank"}, {"file", "stock.brep"}}}},
            {"parts", {{{"id", "part"}, {"bodies", {"shaft"}}}}},
            {"stocks", {{{"id", "stock"}, {"bodies", {"blank"}}}}},
            {"tools", std::move(tools)},
            {"machinings", std::move(machinings)}};
}

inline nlohmann::json GrooveParameters(int side, double firstDiameter, double secondDiameter, double firstZ,
                                       double secondZ) {
    return {{"Geometry/SourceGeometry", "UserDefined"},
            {"Geometry/Elements", {{{"object", "shaft"}}}},
            {"Geometry/CuttingSide", side},
            {"Geometry/FirstRadialLimitation/Numeric", firstDiameter},
            {"Geometry/FirstRadialLimitation/TotalOffsetMode", false},
            {"Geometry/SecondRadialLimitation/Numeric", secondDiameter},
            {"Geometry/SecondRadialLimitation/TotalOffsetMode", false},
            {"Geometry/FirstAxialLimitation/Numeric", firstZ},
            {"Geometry/FirstAxialLimitation/TotalOffsetMode", false},
            {"Geometry/SecondAxialLimitation/Numeric", secondZ},
            {"Geometry/SecondAxialLimitation/TotalOffsetMode", false},
            {"MachiningRegimes/SpindleDirection", 1}};
}

}  // namespace turned_sweep

// One job of a part's sweep: its stock, tools and machinings, and the stock
// it may leave beyond the part unnamed (mm³).
struct TurnedJob {
    std::string name;
    std::vector<RZ> stock;
    std::optional<double> hexagonalBar;  // the corner's angle of a hexagonal bar as the stock, in place of `stock`
    nlohmann::json tools = nlohmann::json::array(), machinings = nlohmann::json::array();
    double bound = 0;
    // The stock a machining is there to cut: left, and allowed, when
    // validate refuses it with its reason.
    std::map<std::string, double> shares;
};

// A 60° insert's Depth for a pitch, as a user picks it: the common 1.5 mm
// up to the pitches its V reaches, and deep enough for the coarser ones.
inline double ThreadInsertDepth(double pitch) {
    return pitch <= 1.5 ? 1.5 : std::ceil(0.87 * pitch * 10) / 10;
}

inline std::vector<TurnedJob> TurnedPartJobs(const TurnedPart& t) {
    using namespace turned_sweep;
    using nlohmann::json;
    const bool bored = !t.bore.empty();
    const double drill = 8;  // the bar's bore where the part has one
    // The grid's error: a film 0.05 mm thick over the whole part.
    const double film = 0.05 * t.Area();
    const json rough80 = Tool("rhombic-80", "TurningCutter",
                              {{"PlateType", "Rhombic"},
                               {"ToolSide", "Right"},
                               {"Rhombic.EnteringAngle", 95},
                               {"Rhombic.InscribedCircle", 12.7},
                               {"Rhombic.RadiusCorner", 0.8}});
    std::vector<TurnedJob> jobs;

    TurnedJob turn;
    turn.name = "turn";
    const double bar = t.radius + 2;
    if (t.tube) turn.stock = {{drill, 0}, {bar, 0}, {bar, t.length}, {drill, t.length}};
    else if (bored) turn.stock = {{0, 0}, {bar, 0}, {bar, t.length}, {drill, t.length}, {drill, t.boreFloor + 1}, {0, t.boreFloor + 1}};
    else turn.stock = {{0, 0}, {bar, 0}, {bar, t.length}, {0, t.length}};
    // A hexagonal bar's flats where the round bar's outside would be.
    turn.hexagonalBar = t.hexagonalBar;
    turn.tools.push_back(rough80);
    const json roughing = {{"Geometry/SourceGeometry", "Part"}, {"Geometry/GlobalOffset", 0.3}, {"Strategy/RemoveCusps", true},
                           {"MachiningRegimes/SpindleDirection", 1}};
    json outside = roughing;
    outside["Geometry/CuttingSide"] = 1;
    turn.machinings.push_back(Machining("rough-outside", kRough, "rhombic-80", outside));
    if (bored) {
        turn.tools.push_back(Tool("bore-80", "TurningCutter",
                                  {{"PlateType", "Rhombic"},
                                   {"ToolSide", 2},
                                   {"Rhombic.Direction", 1},
                                   {"Rhombic.SharpeningAngle", 80},
                                   {"Rhombic.InscribedCircle", 6.35},
                                   {"Rhombic.RadiusCorner", 0.4},
                                   {"Rhombic.HolderType", 1},
                                   {"Rhombic.HolderDiameter", 10},
                                   {"Rhombic.HolderWidth", 10},
                                   {"Rhombic.HolderWorkingWidth", 12}}));
        json inside = roughing;
        inside["Geometry/CuttingSide"] = 2;
        turn.machinings.push_back(Machining("rough-inside", kRough, "bore-80", inside));
    }
    // The rough leaves its 0.3 mm over the part where it cuts, the nose's
    // corners aside.
    turn.bound = film + 0.35 * t.Area();
    jobs.push_back(turn);

    TurnedJob finish;
    finish.name = "finish";
    {
        TurnedPart roughed = t;
        roughed.outside = OffsetOutside(t.outside, 0.3);
        roughed.faceGroove.reset();
        roughed.outsideGroove.reset();
        if (t.chuckRing > 0) {
            // The bar's whole radius over the ring, then down to the step.
            const double r = roughed.outside.front().r;
            roughed.outside.erase(roughed.outside.begin());
            roughed.outside.insert(roughed.outside.begin(), {{bar, 0}, {bar, t.chuckRing}, {r, t.chuckRing}});
        }
        finish.stock = roughed.Section(false);
    }
    finish.tools.push_back(Tool("rhombic-35", "TurningCutter",
                                {{"PlateType", "Rhombic"},
                                 {"Rhombic.SharpeningAngle", 35},
                                 {"Rhombic.EnteringAngle", 93},
                                 {"Rhombic.InscribedCircle", 9.525},
                                 {"Rhombic.RadiusCorner", 0.4}}));
    finish.machinings.push_back(Machining("finish", kProfile, "rhombic-35",
                                          {{"Geometry/SourceGeometry", "UserDefined"},
                                           {"Geometry/Elements", {{{"object", "shaft"}}}},
                                           {"Geometry/CuttingSide", 1},
                                           {"Geometry/GlobalOffset", 0},
                                           {"Strategy/CutTolerance", 0.02},
                                           {"MachiningRegimes/SpindleDirection", 1}}));
    // The grooves in the bore and on the face stay closed in its stock, out
    // of an outside finish's reach; the features' job cuts them.
    finish.bound = film;
    for (const std::optional<TurnedGroove>& g : {t.insideGroove, t.faceGroove})
        if (g) finish.bound += g->Volume();
    jobs.push_back(finish);

    TurnedJob features;
    features.name = "features";
    constexpr double kBlade = 3;
    // A ball end, turned by the finish, has no face to face.
    features.stock = t.Section(false, t.ballEnd > 0 ? 0 : 1, kBlade);
    features.bound = film;
    if (t.ballEnd == 0) {
        const char* facing = t.roundInsertFace ? "round-8" : "rhombic-80";
        features.tools.push_back(t.roundInsertFace
                                     ? Tool("round-8", "TurningCutter", {{"PlateType", "Circle"}, {"Circle.InscribedCircle", 8}})
                                     : rough80);
        features.machinings.push_back(Machining("face", kFace, facing,
                                                {{"Geometry/Axis/Numeric", t.length},
                                                 {"Geometry/Axis/TotalOffsetMode", false},
                                                 {"Strategy/CutTolerance", 0.05},
                                                 {"MachiningRegimes/SpindleDirection", 1}}));
    }
    if (t.outsideGroove) {
        const TurnedGroove& g = *t.outsideGroove;
        features.tools.push_back(
            Tool("groove-3", "GrooveTurningCutter", {{"InsertWidth", kBlade}, {"InsertLength", 12}, {"FirstRadius", 0.2}}));
        // A dovetail's limits lie on its mouth: what lies under its walls no
        // plunge reaches.
        features.machinings.push_back(
            Machining("groove-outside", kGroove, "groove-3", GrooveParameters(1, 2 * g.r1, 2 * g.r0, g.z1, g.z0)));
        features.shares["groove-outside"] = t.OutsideGrooveVolume();
    }
    if (t.insideGroove) {
        const TurnedGroove& g = *t.insideGroove;
        features.tools.push_back(Tool("blade-inside", "GrooveTurningCutter",
                                      {{"InsertWidth", kBlade},
                                       {"InsertLength", 4},
                                       {"HolderLength", 16},
                                       {"HolderWorkingLength", 8},
                                       {"CutterExtension", 5}}));
        features.machinings.push_back(Machining("groove-inside", kGroove, "blade-inside",
                                                GrooveParameters(2, 2 * g.r0, 2 * g.r1, g.z1, g.z0)));
        features.shares["groove-inside"] = g.Volume();
    }
    if (t.faceGroove) {
        const TurnedGroove& g = *t.faceGroove;
        features.tools.push_back(Tool("blade-face", "GrooveTurningCutter",
                                      {{"InsertWidth", kBlade}, {"InsertLength", 8}, {"Direction", "Axial"}, {"ToolSide", "Left"}}));
        features.machinings.push_back(Machining("groove-face", kGroove, "blade-face",
                                                GrooveParameters(3, 2 * g.r1, 2 * g.r0, g.z1 + 1, g.z0)));
        features.shares["groove-face"] = g.Volume();
    }
    if (t.outsideThread) {
        const TurnedThread& th = *t.outsideThread;
        features.tools.push_back(
            Tool("thread-60", "ThreadTurningCutter", {{"ProfileAngle", 60}, {"Depth", ThreadInsertDepth(th.pitch)}, {"Hand", th.hand}}));
        features.machinings.push_back(Machining("thread-outside", kThread, "thread-60",
                                                {{"Geometry/Pitch", th.pitch},
                                                 {"Geometry/Diameter", th.diameter},
                                                 {"Geometry/Axis", th.hand > 0 ? th.z0 : th.z1},
                                                 {"Geometry/ThreadLength", th.z1 - th.z0}}));
    }
    if (t.insideThread) {
        const TurnedThread& th = *t.insideThread;
        features.tools.push_back(Tool("thread-bar", "ThreadTurningCutter",
                                      {{"Direction", "Axial"},
                                       {"ToolSide", "Left"},
                                       {"Angle", 0},
                                       {"Depth", ThreadInsertDepth(th.pitch)},
                                       {"Hand", th.hand},
                                       {"HolderType", 1},
                                       {"HolderDiameter", 10},
                                       {"HolderWorkingWidth", 12}}));
        // A left hand one from its inner end out to the mouth.
        features.machinings.push_back(Machining("thread-inside", kThread, "thread-bar",
                                                {{"Strategy/StrategyType", 0},
                                                 {"Geometry/Pitch", th.pitch},
                                                 {"Geometry/Diameter", th.diameter},
                                                 {"Geometry/Axis", th.hand > 0 ? th.z1 : th.z0},
                                                 {"Geometry/ThreadLength", th.z1 - th.z0}}));
    }
    features.tools.push_back(Tool("part-off-3", "GrooveTurningCutter",
                                  {{"InsertWidth", kBlade}, {"InsertLength", 32}, {"FirstRadius", 0.2}, {"CutterExtension", 30}}));
    features.machinings.push_back(Machining("cut-off", kCutOff, "part-off-3",
                                            {{"Geometry/Axis/Numeric", 0},
                                             {"Geometry/Axis/TotalOffsetMode", false},
                                             {"Strategy/MultipleCuts", true}}));
    // A blade too short for the bar leaves the stock past the chuck end.
    const double inner = t.tube ? t.bore.back().r : 0, outer = t.outside.front().r;
    features.shares["cut-off"] = std::numbers::pi * (outer * outer - inner * inner) * kBlade;
    jobs.push_back(features);
    return jobs;
}

// What a part's sweep found: counts for the bench, and every fault a line
// naming the part, the job and the machining.
struct TurnedPartVerdict {
    std::string faults;
    int machinings = 0, refused = 0, notches = 0;
    double worstShare = 0;  // the most stock a job left unnamed, as a share of its bound and what messages name
};

namespace turned_sweep {

// The machining a line of `simulate --check` names ("notch at …: machining ID, stage …").
inline std::string NotchedMachining(const std::string& line) {
    const std::size_t at = line.find("machining ");
    if (at == std::string::npos) return {};
    const std::size_t end = line.find(',', at);
    return line.substr(at + 10, end == std::string::npos ? std::string::npos : end - at - 10);
}

// The stock a message of validate says is left ("… leaves … (about V mm³) …"):
// V; none when it names no volume.
inline std::optional<double> NamedVolume(const std::string& line) {
    const std::string about = "(about ", unit = " mm\u00b3)";
    const std::size_t at = line.find(about), end = line.find(unit, at);
    if (at == std::string::npos || end == std::string::npos) return std::nullopt;
    return std::stod(line.substr(at + about.size(), end - at - about.size()));
}

// The most stock a message that names no volume can mean ("… from X = a mm,
// Z = b mm to X = c mm, Z = d mm … leaves up to D mm beyond …", X a radius):
// a band D thick along its stretch and D past each end, spun at the
// stretch's largest radius; none when it names no stretch and depth.
inline std::optional<double> StretchVolume(const std::string& line) {
    const std::size_t depthAt = line.find("up to "), depthEnd = line.find(" mm beyond", depthAt);
    if (depthAt == std::string::npos || depthEnd == std::string::npos) return std::nullopt;
    const double depth = std::stod(line.substr(depthAt + 6, depthEnd - depthAt - 6));
    std::vector<RZ> stretch;
    for (std::size_t at = line.find("X = "); at != std::string::npos; at = line.find("X = ", at + 1)) {
        const std::size_t z = line.find(" mm, Z = ", at);
        if (z == std::string::npos) break;
        stretch.push_back({std::abs(std::stod(line.substr(at + 4, z - at - 4))), std::stod(line.substr(z + 9))});
    }
    if (stretch.size() < 2) return std::nullopt;
    double length = 2 * depth, radius = 0;
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        radius = std::max(radius, stretch[i].r);
        if (i > 0) length += std::hypot(stretch[i].r - stretch[i - 1].r, stretch[i].z - stretch[i - 1].z);
    }
    return 2 * std::numbers::pi * radius * length * depth;
}

inline double ReportedVolume(const ScratchFolder& scratch, const char* report) {
    std::ifstream in(scratch.Folder() / report);
    return in ? nlohmann::json::parse(in).value("volume", -1.0) : -1.0;
}

// The job's stock and document (with all its machinings) in the folder.
inline void WriteTurnedJob(const ScratchFolder& scratch, const TurnedPart& t, const TurnedJob& job) {
    if (job.hexagonalBar) WriteHexagonalBar(job.stock[1].r, t.length, *job.hexagonalBar, scratch.Folder() / "stock.brep");
    else WriteTurnedSolid(job.stock, scratch.Folder() / "stock.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << Document(job.tools, job.machinings).dump(1);
}

}  // namespace turned_sweep

inline TurnedPartVerdict JudgeTurnedPart(const ScratchFolder& scratch, const TurnedPart& t) {
    using namespace turned_sweep;
    TurnedPartVerdict v;
    const auto fault = [&](const std::string& job, const std::string& text) {
        v.faults += t.Describe() + "\n  " + job + ": " + text + "\n";
    };
    WriteTurnedSolid(t.Section(true), scratch.Folder() / "part.brep");
    for (TurnedJob& job : TurnedPartJobs(t)) {
        WriteTurnedJob(scratch, t, job);
        const Outcome validate = scratch.Kavricam("validate job.kcam.json");
        // Refused machinings: generate refuses them alike; the others go on.
        nlohmann::json kept = nlohmann::json::array();
        // A message that says how much it leaves allows that much more; one
        // that names only a stretch and a depth, the band they bound; one
        // that names neither, whatever is left.
        bool named = false;
        double allowed = job.bound;
        for (const nlohmann::json& m : job.machinings) {
            const std::string id = m["id"];
            std::string error;
            for (const std::string& line : Lines(validate.out)) {
                if (!line.starts_with(id + "\t")) continue;
                if (line.starts_with(id + "\terror\t") && error.empty()) error = line.substr(id.size() + 7);
                if (line.find(" leaves ") == std::string::npos) continue;
                if (const std::optional<double> volume = NamedVolume(line)) allowed += *volume;
                else if (const std::optional<double> band = StretchVolume(line)) allowed += *band;
                else named = true;
            }
            ++v.machinings;
            if (error.empty()) {
                kept.push_back(m);
                continue;
            }
            ++v.refused;
            if (const auto share = job.shares.find(id); share != job.shares.end()) allowed += share->second;
            const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out --machining " + id);
            if (generate.exitCode == 0 || generate.err.find(error) == std::string::npos)
                fault(job.name, id + ": validate refuses it (" + error + ") but generate does not alike: " + generate.err);
        }
        if (kept.empty()) continue;
        std::ofstream(scratch.Folder() / "job.kcam.json") << Document(job.tools, kept).dump(1);
        const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
        if (generate.exitCode != 0) {
            fault(job.name, "generate failed: " + generate.err);
            continue;
        }
        const std::string simulate = "simulate job.kcam.json --stages out --check --accuracy 1";
        const Outcome stock = scratch.Kavricam(simulate + " --report stock.json");
        const Outcome part = scratch.Kavricam(simulate + " --source part --report part.json");
        for (const auto& [run, body] : {std::pair{&stock, "stock"}, {&part, "part"}}) {
            for (const std::string& line : Lines(run->out)) {
                if (!line.starts_with("notch")) continue;
                const std::string id = NotchedMachining(line);
                // A thread is cut into the part's face.
                if (std::string(body) == "part" && id.starts_with("thread")) continue;
                ++v.notches;
                fault(job.name, std::string("on the ") + body + ": " + line);
            }
            if (run->exitCode != 0 && run->exitCode != 4) fault(job.name, std::string("simulate the ") + body + ": " + run->err);
        }
        const double left = ReportedVolume(scratch, "stock.json") - ReportedVolume(scratch, "part.json");
        if (named) continue;
        v.worstShare = std::max(v.worstShare, left / allowed);
        if (left > allowed)
            fault(job.name, "leaves " + TurnedPart::Number(left) + " mm³ beyond the part where at most " +
                                TurnedPart::Number(allowed) + " is allowed, and no message names the rest");
    }
    return v;
}

inline TurnedPartVerdict JudgeTurnedPart(const ScratchFolder& scratch, unsigned seed) {
    return JudgeTurnedPart(scratch, DrawTurnedPart(seed));
}

// How long a machining of a part takes: validate and generate of it alone
// (`--machining`) in its job's document, each a kavricam run of its own
// stopped after the limit.
struct TimedMachining {
    std::string job, id;
    // Wall and processor seconds (user and system, of kavricam and what it
    // starts); generate's 0 when validate refuses it.
    double validate = 0, generate = 0, validateCpu = 0, generateCpu = 0;
    bool refused = false, overLimit = false;
};

inline std::vector<TimedMachining> TimeTurnedPart(const ScratchFolder& scratch, const TurnedPart& t, int limitSeconds) {
    using namespace turned_sweep;
    const auto childrenCpu = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + v.tv_usec * 1e-6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    };
    const auto timed = [&](const std::string& arguments, double& seconds, double& cpu) {
        const auto start = std::chrono::steady_clock::now();
        const double before = childrenCpu();
        const Outcome o = scratch.Kavricam(arguments, limitSeconds);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = childrenCpu() - before;
        return o;
    };
    std::vector<TimedMachining> times;
    WriteTurnedSolid(t.Section(true), scratch.Folder() / "part.brep");
    for (const TurnedJob& job : TurnedPartJobs(t)) {
        WriteTurnedJob(scratch, t, job);
        for (const nlohmann::json& m : job.machinings) {
            TimedMachining time{job.name, m["id"]};
            const Outcome validate = timed("validate job.kcam.json --machining " + time.id, time.validate, time.validateCpu);
            // timeout's exit code when it stops the run.
            constexpr int kStopped = 124;
            time.overLimit = validate.exitCode == kStopped;
            time.refused = validate.out.find(time.id + "\terror\t") != std::string::npos;
            if (!time.refused && !time.overLimit)
                time.overLimit = timed("generate job.kcam.json --out out --machining " + time.id, time.generate,
                                       time.generateCpu).exitCode == kStopped;
            times.push_back(time);
        }
    }
    return times;
}

// Parts drawn by hand that the seeds seldom draw: a cone facing the chuck
// over a bore with two cones in it, a bush bored from both ends, large bars.
inline std::vector<TurnedPart> HandDrawnTurnedParts() {
    std::vector<TurnedPart> parts;
    const auto part = [&](unsigned id, std::vector<RZ> outside, std::vector<RZ> bore, bool tube) {
        TurnedPart t;
        t.seed = id;
        t.outside = std::move(outside);
        t.bore = std::move(bore);
        t.tube = tube;
        t.length = t.outside.back().z;
        for (const RZ p : t.outside) t.radius = std::max(t.radius, p.r);
        if (!tube && !t.bore.empty()) t.boreFloor = t.bore.back().z;
        parts.push_back(std::move(t));
    };
    // Ø37 × 89: a cone rising from a Ø26 neck to the full diameter; the bore
    // narrows by a cone and widens again by another below it.
    part(1001, {{18.5, 0}, {18.5, 18}, {13, 18}, {13, 28}, {18.5, 40}, {18.5, 89}},
         {{13.5, 89}, {13.5, 76}, {11, 70}, {11, 62}, {13, 56}, {13, 46}}, false);
    // A Ø60 × 45 bush bored from both ends, an inside cone between.
    part(1002, {{30, 0}, {30, 45}}, {{20, 45}, {20, 32}, {15, 27}, {15, 15}, {19, 15}, {19, 0}}, true);
    // A Ø152 flange on a Ø110 spigot.
    part(1003, {{76, 0}, {76, 30}, {55, 30}, {55, 70}, {45, 80}, {45, 90}}, {}, false);
    // Ø160 × 150 stepped down twice, a cone between.
    part(1004, {{80, 0}, {80, 50}, {70, 50}, {70, 90}, {55, 110}, {55, 150}}, {{30, 150}, {30, 110}}, false);
    return parts;
}

namespace turned_sweep {

// The working feed moves of a stages file, as (radius, Z) of their ends.
inline std::vector<RZ> WorkingMoves(const std::filesystem::path& file) {
    std::ifstream in(file);
    const nlohmann::json stages = nlohmann::json::parse(in)["stages"];
    std::vector<RZ> moves;
    bool rapid = true;
    int section = 0;
    for (const nlohmann::json& stage : stages) {
        const std::string kind = stage.value("kind", "");
        if (kind == "Rapid") rapid = true;
        else if (kind == "Feedrate") rapid = false;
        else if (kind == "SectionBegin") section = stage.value("section", 0);
        else if ((kind == "Line3D" || kind == "Arc3D") && !rapid && section == 4) {
            const nlohmann::json& at = stage[kind == "Line3D" ? "point" : "end"];
            moves.push_back({std::hypot(at[0].get<double>(), at[1].get<double>()), at[2].get<double>()});
        }
    }
    return moves;
}

// The numbers of a text after each of the marks, in order; none when a mark is missing.
inline std::optional<std::vector<double>> NumbersAfter(const std::string& text, const std::vector<std::string>& marks) {
    std::vector<double> numbers;
    std::size_t at = 0;
    for (const std::string& mark : marks) {
        at = text.find(mark, at);
        if (at == std::string::npos) return std::nullopt;
        at += mark.size();
        numbers.push_back(std::stod(text.substr(at)));
    }
    return numbers;
}

}  // namespace turned_sweep

// A part's outside groove cut with an allowance: the blade leaves it on both
// walls as on the floor. Judged from the plunges alone: the blade's width
// added to the span its plunges cover is the groove's width less the
// allowance twice, and the deepest feed lies the allowance off the floor.
// Empty for a part without an outside groove; a line per fault.
inline std::string JudgeGrooveAllowance(const ScratchFolder& scratch, unsigned seed, double allowance) {
    using namespace turned_sweep;
    const TurnedPart t = DrawTurnedPart(seed);
    if (!t.outsideGroove) return {};
    const TurnedGroove& g = *t.outsideGroove;
    TurnedJob features = TurnedPartJobs(t).back();
    nlohmann::json groove;
    for (const nlohmann::json& m : features.machinings)
        if (m["id"] == "groove-outside") groove = m;
    groove["parameters"]["Geometry/GlobalOffset"] = allowance;
    WriteTurnedSolid(t.Section(true), scratch.Folder() / "part.brep");
    WriteTurnedSolid(features.stock, scratch.Folder() / "stock.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << Document(features.tools, nlohmann::json::array({groove})).dump(1);
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    const std::string part = t.Describe() + ", allowance " + TurnedPart::Number(allowance) + ": ";
    // A groove the blade no longer fits in once the walls keep their allowance is refused, saying so.
    const bool fits = g.z1 - g.z0 - 2 * allowance >= 3.0;
    if (!fits && generate.exitCode != 0 && generate.err.find("allowance") != std::string::npos) return {};
    if (generate.exitCode != 0) return part + "generate failed: " + generate.err;
    // The plunges' bottoms: the feeds at the deepest radius reached.
    const std::vector<RZ> moves = WorkingMoves(scratch.Folder() / "out" / "groove-outside.stages.json");
    double zLow = 1e300, zHigh = -1e300, deepest = 1e300;
    for (const RZ& m : moves) deepest = std::min(deepest, m.r);
    for (const RZ& m : moves)
        if (m.r < deepest + 1e-3) zLow = std::min(zLow, m.z), zHigh = std::max(zHigh, m.z);
    // The blade's corners make it a little narrower than its width.
    constexpr double kBlade = 3, kTolerance = 0.02;
    std::string faults;
    const double width = zHigh - zLow + kBlade, wanted = g.z1 - g.z0 - 2 * allowance;
    if (std::abs(width - wanted) > kTolerance)
        faults += part + "the blade covers " + TurnedPart::Number(width) + " mm along Z where the groove less its walls' "
                  "allowance is " + TurnedPart::Number(wanted) + " mm\n";
    if (std::abs(deepest - (g.r0 + allowance)) > kTolerance)
        faults += part + "the deepest feed reaches radius " + TurnedPart::Number(deepest) + " mm, the floor with its "
                  "allowance lies at " + TurnedPart::Number(g.r0 + allowance) + " mm\n";
    return faults;
}

// A part's outside rough with its outer limit inside the part's largest
// diameter: every feed beyond the limit lies within the stretch validate
// names as cut beyond it (its diameters and Z range), and none lies beyond
// it without a word. A line per fault.
inline std::string JudgeRoughRadialLimit(const ScratchFolder& scratch, unsigned seed) {
    using namespace turned_sweep;
    const TurnedPart t = DrawTurnedPart(seed);
    TurnedJob turn = TurnedPartJobs(t).front();
    nlohmann::json rough = turn.machinings.front();
    const double limit = 2 * (t.radius - 1);  // a diameter inside the part's largest
    rough["parameters"]["Geometry/FirstRadialLimitation/Numeric"] = limit;
    rough["parameters"]["Geometry/FirstRadialLimitation/TotalOffsetMode"] = false;
    WriteTurnedSolid(t.Section(true), scratch.Folder() / "part.brep");
    if (turn.hexagonalBar) WriteHexagonalBar(turn.stock[1].r, t.length, *turn.hexagonalBar, scratch.Folder() / "stock.brep");
    else WriteTurnedSolid(turn.stock, scratch.Folder() / "stock.brep");
    std::ofstream(scratch.Folder() / "job.kcam.json") << Document(turn.tools, nlohmann::json::array({rough})).dump(1);
    const std::string part = t.Describe() + ", outer limit \u00d8" + TurnedPart::Number(limit) + ": ";
    const Outcome validate = scratch.Kavricam("validate job.kcam.json");
    std::optional<std::vector<double>> named;
    for (const std::string& line : Lines(validate.out))
        if (line.find("beyond its limitations") != std::string::npos)
            named = NumbersAfter(line, {"\u00d8", "\u00d8", " over Z ", " to "});
    const Outcome generate = scratch.Kavricam("generate job.kcam.json --out out");
    if (generate.exitCode != 0) return part + "generate failed: " + generate.err;
    constexpr double kTolerance = 0.01;
    // Each level leaves its wall by a 45° pull-off of at most a step (1 mm, the
    // rough's default) out of the stretch it cuts.
    constexpr double kPullOff = 1.0 + kTolerance;
    int beyond = 0;
    std::string unnamed;
    for (const RZ& m : WorkingMoves(scratch.Folder() / "out" / "rough-outside.stages.json")) {
        if (2 * m.r <= limit + kTolerance) continue;
        ++beyond;
        const bool within = named && 2 * m.r >= (*named)[0] - kTolerance && 2 * m.r <= (*named)[1] + 2 * kPullOff &&
                            m.z >= (*named)[2] - kPullOff && m.z <= (*named)[3] + kPullOff;
        if (!within) unnamed += " (\u00d8" + TurnedPart::Number(2 * m.r) + ", Z " + TurnedPart::Number(m.z) + ")";
    }
    if (!unnamed.empty())
        return part + "feeds beyond the limit outside what validate names:" + unnamed + " of " +
               std::to_string(beyond) + "; validate says: " + validate.out + "\n";
    return {};
}

}  // namespace Kavri::Testing

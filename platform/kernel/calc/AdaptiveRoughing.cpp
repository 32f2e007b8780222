#include "calc/AdaptiveRoughing.h"

#include "calc/ArcFitting.h"
#include "calc/Geom.h"
#include "calc/TurningPasses.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace kvmw::calc {
namespace {

using poly::Area;
using poly::P2;
using poly::Polyline;

// The runs of a closed loop inside the area, in the loop's direction, judged
// at points at most `step` apart (its corners among them): the whole loop,
// closed, when all of it lies inside.
std::vector<std::pair<Polyline, bool>> RunsInside(const Polyline& loop, const Area& area, double step) {
    const std::vector<P2> points = poly::PointsAlong(loop, step);
    std::vector<bool> inside(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) inside[k] = poly::Contains(area, points[k]);
    const auto outside = std::find(inside.begin(), inside.end(), false);
    if (outside == inside.end()) return {{loop, true}};
    // From a point outside round to it again.
    const std::size_t first = static_cast<std::size_t>(outside - inside.begin());
    std::vector<std::pair<Polyline, bool>> runs;
    Polyline run;
    for (std::size_t k = 1; k <= points.size(); ++k) {
        const std::size_t i = (first + k) % points.size();
        if (inside[i]) {
            run.push_back(points[i]);
        } else if (!run.empty()) {
            if (run.size() > 1) runs.push_back({std::move(run), false});
            run.clear();
        }
    }
    return runs;
}

// The loop (its area on the left) with each of its sharp left turns at one of
// the corner arcs taken round that arc, at points at most `step` apart.
Polyline RoundCornersOf(const Polyline& loop, const std::vector<AdaptiveCornerArc>& arcs, double step) {
    if (arcs.empty() || loop.size() < 3) return loop;
    Polyline out;
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        const P2 v = loop[i], before = loop[(i + n - 1) % n], after = loop[(i + 1) % n];
        const auto arc = std::find_if(arcs.begin(), arcs.end(), [&](const AdaptiveCornerArc& a) { return poly::Dist(a.at, v) < 1e-6; });
        const P2 in = poly::Unit(v - before), on = poly::Unit(after - v);
        const double turn = std::atan2(poly::Cross(in, on), poly::Dot(in, on));
        const double t = arc == arcs.end() ? 0.0 : arc->radius * std::tan(turn / 2);
        if (!(turn > 0) || !(t > 0) || t >= poly::Dist(v, before) || t >= poly::Dist(v, after)) {
            out.push_back(v);
            continue;
        }
        const P2 first = v - in * t, centre = first + poly::Left(in) * arc->radius;
        const int m = std::max(2, static_cast<int>(std::ceil(turn * arc->radius / step)));
        for (int j = 0; j <= m; ++j) out.push_back(centre + poly::Rotate(first - centre, turn * j / m));
    }
    return out;
}

// The runs along the loops of the centre's area at the allowance a level's
// path ends with, where they touch material, each a closed loop or an open
// run along one, in the loops' direction: with a finishing pass all round;
// else the runs of them that reach what the clearing left (in corners it
// keeps off), from a tool radius before it to one after, round the corners'
// last loop arcs.
std::vector<std::pair<Polyline, bool>> WallRuns(const AdaptiveAreas& areas, const Area& left,
                                                const std::vector<AdaptiveCornerArc>& cornerArcs, const AdaptiveSettings& s) {
    const double r = s.toolRadius, tol = s.tolerance;
    std::vector<std::pair<Polyline, bool>> runs;
    if (!areas.finish && left.Empty()) return runs;
    const Area reaching = areas.finish ? Area{} : poly::Offset(left, 2 * r, tol / 4);
    for (auto& loop : areas.walls.Loops()) {
        if (poly::Intersection(poly::Band(loop, true, r + tol, tol), areas.material).Empty()) continue;
        if (areas.finish) {
            runs.push_back({std::move(loop), true});
            continue;
        }
        for (auto& run : RunsInside(RoundCornersOf(loop, cornerArcs, CornerArcStep(r)), reaching, r / 4))
            runs.push_back(std::move(run));
    }
    return runs;
}

// The height links over the material run at: the link gap above the level
// above (or the level), below the clearance plane.
double OverHeight(const AdaptiveRoughingJob& job, double z, double above) {
    return std::min(job.motion.safeHeight, std::max(above, z) + job.linkGap);
}

class Writer {
public:
    explicit Writer(const AdaptiveRoughingJob& job) : job_(job), w_(job.motion) {}

    // Level `li` of the job: its plan and areas.
    void Level(const AdaptivePlan& plan, const AdaptiveAreas& areas, std::size_t li) {
        helices_.clear();
        level_ = li;
        areas_ = &areas;
        const double z = job_.levels[li].first, above = li > 0 ? job_.levels[li - 1].first : job_.top;
        aboveWalls_ = li > 0 ? &job_.areas[job_.levels[li - 1].second].walls : nullptr;
        for (std::size_t i = 0; i < plan.passes.size(); ++i) {
            const AdaptivePass& pass = plan.passes[i];
            const P2 start = pass.points.front();
            const bool descends = pass.entry && pass.entry->kind != AdaptiveEntry::Kind::Open && above > z + 1e-9;
            if (i == 0 && w_.InCut()) {
                // Down from the level above, as the links between slices say:
                // the level above is cleared within this level's walls.
                Leave(job_.levelLinks, start, descends ? above : z, &areas.walls);
                if (descends) Descend(*pass.entry, start, z, above);
            } else if (pass.entry) {
                Enter(*pass.entry, start, z, above, areas, pass.link, pass.linkWay);
            } else {
                Reach(pass.link, start, z, above, pass.linkWay);
            }
            if (pass.points.size() > 1) {
                w_.OpenSection(-1);
                w_.Cut(Polyline(pass.points.begin() + 1, pass.points.end()), z, pass.reverse ? job_.reverseFeed : 0.0);
            }
        }
        Walls(areas, plan.left, plan.cornerArcs, z, above);
    }

    cadcam::mwToolPath Take() {
        w_.Finish();
        return w_.Take();
    }

private:
    bool DownAt(double z) const { return w_.InCut() && std::abs(w_.Height() - z) <= 1e-9; }

    // How far the tool travels from where it is along `way` to p.
    double LinkLength(P2 p, const Polyline& way) const {
        Polyline all{w_.Where()};
        all.insert(all.end(), way.begin(), way.end());
        all.push_back(p);
        return poly::Length(all, false);
    }

    // To p at height z by the way the plan found.
    void Reach(AdaptiveLink link, P2 p, double z, double above, const Polyline& way = {}) {
        if (!DownAt(z)) link = AdaptiveLink::Up;
        if (link != AdaptiveLink::Up && job_.longLinks != AdaptiveRoughingJob::LongLinks::AsPlanned &&
            LinkLength(p, way) > job_.settings.linkLengthAtLevel) {
            if (job_.longLinks == AdaptiveRoughingJob::LongLinks::ClearancePlane) {
                w_.MoveTo(p, z, nullptr, nullptr, above, false);
            } else {
                // The way stays inside the tool centre's area, cleared at the level above.
                const double gap = job_.motion.approachDistance > 0 ? job_.motion.approachDistance : job_.linkGap;
                Over(p, z, above, way, z, std::min(job_.motion.safeHeight, std::max(above, z) + gap));
            }
            return;
        }
        if (link == AdaptiveLink::Down) {
            if (poly::Dist(w_.Where(), p) > 1e-9 || !way.empty()) {
                Polyline all = way;
                all.push_back(p);
                w_.OpenSection(Section::LINK);
                w_.Cut(all, z, job_.linkFeed);
            }
            return;
        }
        if (link == AdaptiveLink::Over) {
            Over(p, z, above, way, z);
            return;
        }
        if (ToAnotherPart(p, z)) {
            Leave(job_.areaLinks, p, z, aboveWalls_);
            return;
        }
        // p is cleared at this level: the tool comes straight down onto it.
        w_.MoveTo(p, z, nullptr, nullptr, above, false);
    }

    // Whether the tool, down at level z, goes on in another part of the area
    // the level is cleared in (where it falls apart, at necks the clearing
    // does not pass, between islands or walls).
    bool ToAnotherPart(P2 p, double z) const {
        return DownAt(z) && areas_->travel.shapes.size() > 1 && PartOf(w_.Where()) != PartOf(p);
    }

    // The part of the clearing's area holding p, or the nearest (the runs
    // along the walls lie beyond it by the finishing spacing).
    std::size_t PartOf(P2 p) const {
        std::size_t nearest = 0;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < areas_->travel.shapes.size(); ++i) {
            const Area part{{areas_->travel.shapes[i]}};
            if (poly::Contains(part, p)) return i;
            if (const double d = poly::BoundaryDistance(part, p); d < best) best = d, nearest = i;
        }
        return nearest;
    }

    // From where the tool is (down at the level, or at the level above after
    // it) to p at height zTo (the level, or the level above where an entry
    // starts) by a link that leaves the level, as `way` says. In the work
    // plane, at the link feed: across the level above where the straight way
    // keeps inside `cleared` there, else over the material by the link gap
    // above what stands under the way. Up by the rapid gap above what stands
    // under it (through the clearance plane where that reaches the plane), or
    // up through the clearance plane.
    void Leave(LinkWay way, P2 p, double zTo, const Area* cleared) {
        const double z = job_.levels[level_].first, above = level_ > 0 ? job_.levels[level_ - 1].first : job_.top;
        const P2 from = w_.Where();
        if (way != LinkWay::RapidGap && way != LinkWay::ClearancePlane) {
            if (cleared && above > z + 1e-9 && poly::SegmentInside(*cleared, from, p)) {
                if (w_.Height() < above - 1e-9 || poly::Dist(from, p) > 1e-9) {
                    w_.OpenSection(Section::LINK);
                    if (w_.Height() < above - 1e-9) w_.Cut3({At(from, above)}, job_.linkFeed);
                    w_.Cut({p}, above, job_.linkFeed);
                }
                w_.OpenSection(Section::APPROACH);
                if (zTo < above - 1e-9) w_.Cut3({At(p, zTo)}, job_.motion.plungeFeed);
                return;
            }
            const double over = std::max(above, StandingTop(from, p)) + job_.linkGap;
            if (over < job_.motion.safeHeight) {
                Over(p, z, above, {}, zTo, over);
                w_.OpenSection(Section::APPROACH);
                return;
            }
        }
        if (way == LinkWay::RapidGap && RiseByTheGap(p, zTo, z, above)) return;
        w_.MoveTo(p, zTo, nullptr, nullptr, above, false);
    }

    // Up by the rapid gap above the level above (or this level, where the gap
    // counts from it), or above what stands higher under the straight way,
    // across and down onto p at zTo; false, with nothing written, where that
    // reaches the clearance plane or a check mesh.
    bool RiseByTheGap(P2 p, double zTo, double z, double above) {
        const double gap = job_.motion.linkGap;
        if (!(gap > 0)) return false;
        const P2 from = w_.Where();
        const double h = std::max(job_.motion.gapFromCurrentLayer ? z : above, StandingTop(from, p)) + gap;
        if (!std::isfinite(h) || h >= std::min(job_.motion.SafeAt(from.x, from.y), job_.motion.SafeAt(p.x, p.y)) - 1e-9) return false;
        if (!w_.FreeOfChecks(from, p, h)) return false;
        w_.LinkOver(p, zTo, h, above, nullptr);
        return true;
    }

    // The highest the material may stand under the straight way from a to b:
    // over the levels from the top down to this one, up to the level above
    // the first whose centre's area the way leaves (the material of each
    // level stands within that of the one below), or up to the highest of
    // all where it leaves the first level's; this level where it leaves none.
    double StandingTop(P2 a, P2 b) const {
        for (std::size_t k = 0; k <= level_; ++k)
            if (!poly::SegmentInside(job_.areas[job_.levels[k].second].walls, a, b))
                return k > 0 ? job_.levels[k - 1].first : std::max(job_.highest, job_.top);
        return job_.levels[level_].first;
    }

    // From the tool's place at level z over the material (the link gap above
    // the level above) along `way` to p, and down there to `end`.
    void Over(P2 p, double z, double above, const Polyline& way, double end, std::optional<double> height = {}) {
        const double over = height ? *height : OverHeight(job_, z, above);
        std::vector<Point> up{At(w_.Where(), over)};
        for (const P2 q : way) up.push_back(At(q, over));
        up.push_back(At(p, over));
        up.push_back(At(p, end));
        w_.OpenSection(Section::LINK);
        w_.Cut3(up, job_.linkFeed);
    }

    // Above p at the height the entry starts from: across the level above when
    // the tool is down there and the way stays in the walls (that level is
    // cleared); from the level itself over the material where the plan found
    // a way there (a further bore of the level).
    void ComeAbove(P2 p, double z, double above, const AdaptiveAreas& areas, AdaptiveLink link, const Polyline& way) {
        if (link != AdaptiveLink::Up && DownAt(z)) {
            Over(p, z, above, way, above);
            w_.OpenSection(Section::APPROACH);
            return;
        }
        if (ToAnotherPart(p, z)) {
            Leave(job_.areaLinks, p, above, aboveWalls_);
            return;
        }
        if (DownAt(above) && poly::SegmentInside(areas.walls, w_.Where(), p)) {
            if (poly::Dist(w_.Where(), p) > 1e-9) {
                w_.OpenSection(Section::LINK);
                w_.Cut({p}, above, job_.linkFeed);
            }
            w_.OpenSection(Section::APPROACH);
            return;
        }
        w_.MoveTo(p, above, nullptr, nullptr, above, false);
    }

    void Enter(const AdaptiveEntry& e, P2 start, double z, double above, const AdaptiveAreas& areas,
               AdaptiveLink link, const Polyline& way) {
        if (e.kind == AdaptiveEntry::Kind::Open || above <= z + 1e-9) {
            Reach(AdaptiveLink::Up, start, z, above);
            return;
        }
        ComeAbove(start, z, above, areas, link, way);
        Descend(e, start, z, above);
    }

    // From above the start at the level above down into the level by the
    // entry's helix or ramp.
    void Descend(const AdaptiveEntry& e, P2 start, double z, double above) {
        const double drop = above - z;
        if (e.kind == AdaptiveEntry::Kind::Helix) {
            helices_.push_back(e);
            const double perTurn = job_.helixPitch > 0 ? job_.helixPitch : 2 * std::numbers::pi * e.radius * job_.rampSlope;
            const int turns = std::max(1, static_cast<int>(std::ceil(drop / perTurn - 1e-9)));
            // The last turn runs at the level: on the way down the tool leaves a
            // ramp of material standing on the floor of the bore.
            for (int t = 0; t <= turns; ++t) {
                Element arc;
                arc.arc = true;
                arc.start = At(start, above - drop * std::min(t, turns) / turns);
                arc.end = At(start, above - drop * std::min(t + 1, turns) / turns);
                arc.center = At(e.centre, arc.start.z());
                arc.axis = Point(0, 0, job_.settings.climb ? 1 : -1);
                arc.radius = e.radius;
                arc.sweep = 2 * std::numbers::pi;
                w_.Follow(arc, job_.motion.plungeFeed);
            }
            return;
        }
        // To and fro along the ramp's way, back at the start at the level.
        const double len = poly::Dist(start, e.rampEnd);
        int legs = std::max(2, static_cast<int>(std::ceil(drop / (len * job_.rampSlope) - 1e-9)));
        legs += legs % 2;
        std::vector<Point> pts;
        for (int i = 1; i <= legs; ++i) pts.push_back(At(i % 2 ? e.rampEnd : start, above - drop * i / legs));
        // Once more along the way at the level, whose floor the legs down leave standing.
        pts.push_back(At(e.rampEnd, z));
        pts.push_back(At(start, z));
        w_.Cut3(pts);
    }

    // Along the loops of the centre's area at the allowance, where they touch
    // material: with a finishing pass all round; else the runs of them that
    // reach what the clearing left (in corners it keeps off), from a tool
    // radius before it to one after.
    void Walls(const AdaptiveAreas& areas, const Area& left, const std::vector<AdaptiveCornerArc>& cornerArcs, double z,
               double above) {
        const double r = job_.settings.toolRadius, tol = job_.settings.tolerance;
        std::vector<std::pair<Polyline, bool>> loops = WallRuns(areas, left, cornerArcs, job_.settings);
        if (!job_.settings.climb)
            for (auto& [run, closed] : loops) std::reverse(run.begin(), run.end());
        std::vector<bool> done(loops.size(), false);
        Polyline lastCut;
        for (std::size_t n = 0; n < loops.size(); ++n) {
            // The nearest loop (or start of a run) next.
            std::size_t best = 0;
            double bestD = std::numeric_limits<double>::infinity();
            poly::LoopPoint bestAt;
            for (std::size_t i = 0; i < loops.size(); ++i) {
                if (done[i]) continue;
                const auto& [points, closed] = loops[i];
                const poly::LoopPoint lp = closed ? poly::NearestOnLoop(points, w_.Where()) : poly::LoopPoint{};
                const double d = poly::Dist(closed ? lp.point : points.front(), w_.Where());
                if (d < bestD) bestD = d, best = i, bestAt = lp;
            }
            done[best] = true;
            const bool closed = loops[best].second;
            Polyline loop = closed ? poly::StartLoopAt(loops[best].first, bestAt) : loops[best].first;
            // From the cleared area half a stepover off the walls, across onto the
            // loop as part of its cut: the clearing leaves a band along the walls.
            std::optional<P2> in;
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& l : poly::Offset(areas.walls, -job_.settings.stepover / 2, tol).Loops()) {
                const P2 q = poly::NearestOnLoop(l, loop.front()).point;
                if (const double d = poly::Dist(q, loop.front()); d < nearest) nearest = d, in = q;
            }
            if (in && !poly::SegmentInside(areas.walls, *in, loop.front())) in.reset();
            // No band to come in from (a bore the tool just fits): the tool,
            // down inside the loop, winds out onto it over a lap instead of
            // crossing the ring the clearing left at full width. Not where the
            // loop runs far off (a channel): the lap would cut the whole of it
            // and the loop then run it again in the air; the loop cuts it once.
            if (!in && closed) DownInBore(loop, z, above);
            if (!in && closed && DownAt(z) && Around(loop, w_.Where(), 2 * job_.settings.stepover)) {
                const Polyline spiral = WindOnto(loop, w_.Where(), areas.walls);
                if (!spiral.empty()) {
                    w_.OpenSection(Section::LEAD_IN);
                    w_.Cut(spiral, z);
                }
            }
            const P2 to = in ? *in : loop.front();
            const bool down = DownAt(z);
            const bool straight = down && poly::SegmentInside(areas.walls, w_.Where(), to);
            // The straight way at the level through what the clearing left (a
            // slot too narrow for its passes to turn in) cuts: it is part of the
            // cut. Not along a single wall the wrong way round (what is left by
            // the wall there is the band the run takes): the tool rises instead.
            const bool through = straight && !left.Empty() &&
                                 !poly::Intersection(poly::Band({w_.Where(), to}, false, r - tol / 2, tol / 4), left).Empty();
            if (through && WrongWayAlongWall(areas, w_.Where(), to)) {
                Reach(AdaptiveLink::Up, to, z, above);
            } else if (through) {
                w_.OpenSection(-1);
                w_.Cut({to}, z);
            } else if (straight) {
                Reach(AdaptiveLink::Down, to, z, above);
            } else if (auto back = down ? BackAlong(lastCut, to, areas.walls, z) : std::nullopt) {
                Reach(AdaptiveLink::Down, to, z, above, *back);
            } else if (const auto via = down ? Aside(areas.walls, w_.Where(), to, above, z) : std::nullopt) {
                Reach(AdaptiveLink::Over, to, z, above, {*via});
            } else {
                Reach(AdaptiveLink::Up, to, z, above);
            }
            if (in) {
                w_.OpenSection(Section::LEAD_IN);
                w_.Cut({loop.front()}, z);
            }
            w_.OpenSection(-1);
            if (closed) loop.push_back(loop.front());
            w_.Cut(Polyline(loop.begin() + 1, loop.end()), z);
            lastCut = std::move(loop);
        }
    }

    // Whether the straight way from a to b runs along a wall with the wall on
    // the side the machining does not cut on, and none on the other (a slot
    // the tool fills is cut at full width either way). A wall is where the
    // centre's area ends beside the material; beyond an open side of it the
    // area's edge is none.
    bool WrongWayAlongWall(const AdaptiveAreas& areas, P2 a, P2 b) const {
        const double r = job_.settings.toolRadius, tol = job_.settings.tolerance, len = poly::Dist(a, b);
        if (len < 1e-9) return false;
        const P2 u = (b - a) * (1 / len), wrong = poly::Left(u) * (job_.settings.climb ? 1.0 : -1.0);
        const double probe = job_.settings.stepover / 2 + tol;
        const auto wall = [&](P2 c, P2 side) {
            const P2 p = c + side * probe;
            if (poly::Contains(areas.walls, p)) return false;
            return poly::Contains(areas.material, p) || poly::BoundaryDistance(areas.material, p) < r - tol / 10;
        };
        const int n = std::max(1, static_cast<int>(std::ceil(len / (r / 4))));
        for (int k = 0; k <= n; ++k) {
            const P2 c = a + (b - a) * (static_cast<double>(k) / n);
            if (wall(c, wrong) && !wall(c, wrong * -1.0)) return true;
        }
        return false;
    }

    // A bore the tool just fits, reached from elsewhere (the clearing ended
    // away from it, outside the loop): the tool comes down on the way of the
    // helix that entered it, which the helix cleared, and goes out onto the
    // loop from there; coming straight down onto the loop, it would plunge
    // into the ring the helix left.
    void DownInBore(const Polyline& loop, double z, double above) {
        P2 middle{0, 0};
        for (const P2 p : loop) middle = middle + p;
        middle = middle * (1.0 / static_cast<double>(loop.size()));
        if (loop.size() < 3 || !Around(loop, middle, 2 * job_.settings.stepover)) return;
        double inner = std::numeric_limits<double>::infinity();
        for (const P2 p : loop) inner = std::min(inner, poly::Dist(p, middle));
        if (DownAt(z) && poly::Dist(w_.Where(), middle) < inner) return;
        // On the helix's way there, on the side of the loop's start.
        for (const AdaptiveEntry& h : helices_)
            if (poly::Dist(h.centre, middle) + h.radius < inner) {
                const P2 towards = loop.front() - h.centre;
                Reach(AdaptiveLink::Up, h.centre + (poly::Norm(towards) > 1e-9 ? poly::Unit(towards) * h.radius : P2{h.radius, 0}),
                      z, above);
                return;
            }
    }

    // Back along the cut just made (at its end), either way round a closed
    // one, to the nearest place from which the straight way to b stays in the
    // area: round the island that cut went round. None where that is longer
    // than rising to the clearance plane and coming down.
    std::optional<Polyline> BackAlong(const Polyline& cut, P2 b, const Area& area, double z) const {
        if (cut.size() < 2) return std::nullopt;
        const bool closed = poly::Dist(cut.front(), cut.back()) < 1e-9;
        const double limit = poly::Dist(cut.back(), b) + 2 * (job_.motion.safeHeight - z);
        std::optional<Polyline> best;
        double bestLength = limit;
        for (const int dir : {-1, 1}) {
            if (dir > 0 && !closed) break;
            Polyline way;
            double along = 0;
            P2 at = cut.back();
            const std::size_t n = cut.size() - 1;
            for (std::size_t k = 1; k < n && along < bestLength; ++k) {
                const P2 p = dir < 0 ? cut[n - k] : cut[k];
                along += poly::Dist(at, p);
                at = p;
                way.push_back(p);
                if (along + poly::Dist(p, b) < bestLength && poly::SegmentInside(area, p, b)) {
                    bestLength = along + poly::Dist(p, b);
                    best = way;
                    break;
                }
            }
        }
        return best;
    }

    // A point aside the straight way from a to b (round an island between)
    // by which the tool's centre stays in the area, where going that way over
    // the material is shorter than through the clearance plane.
    std::optional<P2> Aside(const Area& area, P2 a, P2 b, double above, double z) const {
        const double over = OverHeight(job_, z, above);
        const double limit = poly::Dist(a, b) + 2 * (job_.motion.safeHeight - over);
        // Far aside too: leaving one island's loop round its far side.
        for (const P2 via : poly::PointsAside(a, b, 8)) {
            if (poly::Dist(a, via) + poly::Dist(via, b) > limit) return std::nullopt;
            if (poly::SegmentInside(area, a, via) && poly::SegmentInside(area, via, b)) return via;
        }
        return std::nullopt;
    }

    // Whether the loop runs round p at much the same distance all the way
    // (within `spread`): a bore round it rather than a channel past it.
    static bool Around(const Polyline& loop, P2 p, double spread) {
        double nearest = std::numeric_limits<double>::infinity(), farthest = 0;
        for (const P2 q : loop) nearest = std::min(nearest, poly::Dist(p, q)), farthest = std::max(farthest, poly::Dist(p, q));
        return farthest - nearest <= spread;
    }

    // A lap from `from` out onto the loop (which starts at the point nearest
    // to it): each point of the loop drawn in towards the area's boundary
    // through `from` by a share that shrinks to nothing over the lap. Empty
    // where `from` is on the loop already, or the lap would leave the area.
    Polyline WindOnto(const Polyline& loop, P2 from, const Area& area) const {
        const double gap = poly::Dist(from, loop.front()), tol = job_.settings.tolerance;
        if (gap <= tol || loop.size() < 3) return {};
        std::optional<Polyline> inner;
        double nearest = std::numeric_limits<double>::infinity();
        for (auto& l : poly::Offset(area, -gap, tol / 4).Loops())
            if (const double d = poly::Dist(poly::NearestOnLoop(l, from).point, from); d < nearest) nearest = d, inner = std::move(l);
        if (!inner || nearest > 2 * tol) return {};
        const double length = poly::Length(loop, true);
        Polyline out;
        P2 last = from;
        double along = 0;
        for (std::size_t k = 1; k <= loop.size(); ++k) {
            const P2 p = loop[k % loop.size()];
            along += poly::Dist(loop[k - 1], p);
            const P2 q = poly::NearestOnLoop(*inner, p).point;
            const P2 at = q + (p - q) * std::min(1.0, along / length);
            if (!poly::SegmentInside(area, last, at)) return {};
            out.push_back(at);
            last = at;
        }
        return out;
    }

    const AdaptiveRoughingJob& job_;
    PassWriter w_;
    // The level being written, its areas, and the walls of the level above
    // (none over the first).
    std::size_t level_ = 0;
    const AdaptiveAreas* areas_ = nullptr;
    const Area* aboveWalls_ = nullptr;
    // The helices written at this level: the bores they leave are cleared.
    std::vector<AdaptiveEntry> helices_;
};

// The material the tool reaches from the walls' area: what the level removes;
// the rest (beyond the allowance, in corners no round tool reaches) it only touches.
Area Reach(const AdaptiveAreas& a, const AdaptiveSettings& s) {
    return poly::Intersection(a.material, poly::Offset(a.walls, s.toolRadius, s.tolerance / 4));
}

// The runs along the walls a level's path ends with, and what the tool's
// disc sweeps along them where the clearing left material (a band round a
// closed run is a ring: its hole, the middle of a room no pass reached,
// stays out of what is swept).
struct WallSweep {
    std::vector<std::pair<Polyline, bool>> runs;
    Area sweep;
};

WallSweep SweepOf(const AdaptivePlan& plan, const AdaptiveAreas& areas, const AdaptiveSettings& s) {
    WallSweep w{WallRuns(areas, plan.left, plan.cornerArcs, s), {}};
    if (!plan.left.Empty())
        for (const auto& [run, closed] : w.runs)
            w.sweep = poly::Union(w.sweep, poly::Band(run, closed, s.toolRadius, s.tolerance / 4));
    return w;
}

// The floor a level's path leaves uncut: what the clearing left (beyond the
// tolerance) that the runs along the walls do not sweep either; and at each
// corner the loops took, the tip between the last loop's arc and what the
// tool reaches from the corner itself (nothing goes nearer), where it is
// thicker than the tolerance.
Area Uncut(const AdaptivePlan& plan, const AdaptiveAreas& areas, const AdaptiveSettings& s, const WallSweep& walls) {
    const double r = s.toolRadius, tol = s.tolerance;
    const auto& runs = walls.runs;
    Area uncut;
    if (!plan.left.Empty()) uncut = poly::Difference(plan.left, walls.sweep);
    if (areas.finish) return uncut;
    // Round each corner, what the tool reaches from the corner itself ends on
    // an arc of its radius about it. Where no way of the level's path passes
    // within that radius and the tolerance of a point of the arc in the
    // material, the floor between is left: judged every half tolerance along
    // the arc against the ways near the corner.
    const auto distance = [](P2 p, P2 a, P2 b) {
        const P2 ab = b - a;
        const double len2 = poly::Dot(ab, ab);
        const double t = len2 > 0 ? std::clamp(poly::Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        return poly::Dist(p, a + ab * t);
    };
    const int n = std::max(16, static_cast<int>(std::ceil(2 * std::numbers::pi * r / (tol / 2))));
    for (const AdaptiveCornerArc& arc : plan.cornerArcs) {
        std::vector<std::pair<P2, P2>> near;
        const auto collect = [&](const Polyline& way, bool closed) {
            const std::size_t m = way.size() < 2 ? way.size() : closed ? way.size() : way.size() - 1;
            for (std::size_t k = 0; k < m; ++k) {
                const P2 a = way[k], b = way[(k + 1) % way.size()];
                if (distance(arc.at, a, b) < 2 * r + tol) near.push_back({a, b});
            }
        };
        for (const AdaptivePass& pass : plan.passes) collect(pass.points, false);
        for (const auto& [run, closed] : runs) collect(run, closed);
        // How far beyond the tolerance each point of the arc lies from the
        // tool's reach along the ways (0: within it, or out of the material).
        std::vector<P2> at(static_cast<std::size_t>(n));
        std::vector<double> left(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) {
            const P2 q = arc.at + poly::Rotate({r, 0}, 2 * std::numbers::pi * i / n);
            at[static_cast<std::size_t>(i)] = q;
            if (!poly::Contains(areas.material, q)) continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& [a, b] : near)
                if ((nearest = std::min(nearest, distance(q, a, b))) <= r + tol) break;
            if (nearest > r + tol) left[static_cast<std::size_t>(i)] = std::min(nearest, 2 * r) - r;
        }
        const auto first = std::find(left.begin(), left.end(), 0.0);
        if (first == left.end()) continue;
        // Each run of points left, with the points either side, as a thin
        // piece between the arc and what the ways reach.
        const auto i0 = static_cast<std::size_t>(first - left.begin());
        std::vector<std::size_t> piece;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
            const std::size_t i = (i0 + k) % static_cast<std::size_t>(n);
            if (left[i] > 0) {
                if (piece.empty()) piece.push_back((i + static_cast<std::size_t>(n) - 1) % static_cast<std::size_t>(n));
                piece.push_back(i);
                continue;
            }
            if (piece.empty()) continue;
            piece.push_back(i);
            Polyline outline;
            for (const std::size_t j : piece) outline.push_back(at[j]);
            for (auto j = piece.rbegin(); j != piece.rend(); ++j)
                outline.push_back(arc.at + (at[*j] - arc.at) * ((r - left[*j]) / r));
            uncut = poly::Union(uncut, Area{{poly::Shape{outline, {}}}});
            piece.clear();
        }
    }
    return uncut;
}

// What the runs along the walls take wider than the stepover allows: what
// the clearing left that they sweep and that is thicker than the widest band
// a run along a wall takes within 1.1 times a straight cut's engagement (a
// channel too narrow for a pass or a loop to turn in, cut at full width),
// each piece grown back by that half width; and the tool's disc at each
// corner where the run takes more than that (a channel narrowing to a
// point, too narrow for loops to go into).
Area OverBound(const AdaptivePlan& plan, const AdaptiveSettings& s, const WallSweep& walls) {
    const double r = s.toolRadius, tol = s.tolerance;
    const double bound = 1.1 * StraightCutEngagement(std::min(s.stepover, 2 * r), r);
    if (!(bound < std::numbers::pi)) return {};
    Area over;
    for (const P2 c : plan.overBound) {
        Polyline disc;
        for (int i = 0; i < 32; ++i) disc.push_back(c + poly::Rotate({r, 0}, 2 * std::numbers::pi * i / 32));
        over = poly::Union(over, Area{{poly::Shape{disc, {}}}});
    }
    if (plan.left.Empty()) return over;
    // The width whose straight cut engages the bound.
    const double widest = r * (1 - std::cos(bound));
    const Area thick = poly::Offset(poly::Intersection(plan.left, walls.sweep), -widest / 2, tol / 4);
    return thick.Empty() ? over : poly::Union(over, poly::Offset(thick, widest / 2, tol / 4));
}

// Each piece of the area as "round X = .. mm, Y = .. mm (.. mm across)",
// the first eight, then how many more; the count of pieces wider than `least`.
int NamePlaces(const Area& area, double least, std::wstring& places) {
    using turning::Millimetres;
    int count = 0;
    for (const poly::Shape& piece : area.shapes) {
        double x0 = piece.outer.front().x, x1 = x0, y0 = piece.outer.front().y, y1 = y0;
        for (const P2 p : piece.outer) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        const double across = std::hypot(x1 - x0, y1 - y0);
        if (!(across > least)) continue;
        if (++count > 8) continue;
        places += (places.empty() ? L"" : L"; ") + std::wstring(L"round X = ") + Millimetres((x0 + x1) / 2) + L" mm, Y = " +
                  Millimetres((y0 + y1) / 2) + L" mm (" + Millimetres(across) + L" mm across)";
    }
    if (count > 8) places += L"; and in " + std::to_wstring(count - 8) + L" more places";
    return count;
}

// Where the levels leave floor uncut (a room past a neck no pass gets
// through within the engagement, the tip of a sharp corner the loops stop
// short of), and where they cut wider than the stepover allows (channels the
// tool cannot turn in): a line each a plan, at its first level, naming each
// place and how far across it is.
void WarnUncut(CalcContext& ctx, const AdaptiveRoughingJob& job, const std::vector<AdaptivePlan>& plans) {
    using turning::Millimetres;
    std::vector<bool> told(plans.size(), false);
    for (const auto& [z, index] : job.levels) {
        if (told[index]) continue;
        told[index] = true;
        const WallSweep walls = SweepOf(plans[index], job.areas[index], job.settings);
        std::wstring places;
        if (NamePlaces(Uncut(plans[index], job.areas[index], job.settings, walls), job.settings.tolerance, places) > 0)
            ctx.Report().AddCollision(L"Adaptive clearing: at Z = " + Millimetres(z) + L" mm the floor is left uncut " +
                                      places +
                                      L": no pass reaches there within the engagement the stepover allows (a neck or "
                                      L"corner narrower than the tool turns in); clear it with a smaller tool, or rough "
                                      L"it in offsets.");
        places.clear();
        if (NamePlaces(OverBound(plans[index], job.settings, walls), job.settings.tolerance, places) > 0)
            ctx.Report().AddCollision(L"Adaptive clearing: at Z = " + Millimetres(z) +
                                      L" mm the tool cuts wider than the stepover allows " + places +
                                      L": a channel there is too narrow for the tool to turn in, and the run along the "
                                      L"walls cuts it at up to full width; clear it with a tool narrower than the "
                                      L"channel, or rough it in offsets.");
    }
}

}  // namespace

namespace {

// The helix of the first entry's lead-in (or of the default lead-in it uses),
// as a radius of the tool centre (its diameter is the share of the tool's);
// 0 when that lead is no helix. A helical lead is a horizontal one that goes
// round at least once (its sweep is its height over its pitch in turns); a
// horizontal arc lead, of the same type, sweeps part of a turn, and its
// diameter is no helix's.
double LeadHelixRadius(const mwLinkParams& links, double toolRadius) {
    const mwLeadController& first = links.GetFirstEntry().GetLeadInController();
    const mwLeadParams& lead = first.GetUseFlg() && !first.GetUseDefaultFlg() ? first.GetLeadParams()
                                                                               : links.GetLeadInDefaultParams();
    constexpr int kHorizontal = 4;
    const double percent = lead.GetArcDiaOverToolDia(), sweep = lead.GetArcSweep();
    if (lead.GetType() != kHorizontal || !(sweep >= 360 - 1e-9) || !std::isfinite(percent) || !(percent > 0)) return 0;
    return toolRadius * percent / 100;
}

}  // namespace

void ReadAdaptiveSettings(const mwGeoLib& geo, double toolRadius, double tolerance, bool climb, const wchar_t* what,
                          AdaptiveRoughingJob& job) {
    const mw5axParams& mp = geo.GetMachParam();
    const auto& tm = mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    const double stepover = mp.GetMaxStepoverDistance();
    if (!(stepover > 0) || !std::isfinite(stepover))
        throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                std::wstring(what) + L": the stepover is {0} mm; give a stepover above 0 mm",
                                {stepover});
    // Shares of the tool's diameter, as lengths (a diameter or a ramp's length).
    const auto share = [&](double percent) {
        return std::isfinite(percent) && percent > 0 ? 2 * toolRadius * percent / 100 : 0.0;
    };
    AdaptiveSettings& s = job.settings;
    s.toolRadius = toolRadius;
    s.stepover = std::min(stepover, 2 * toolRadius);
    s.tolerance = tolerance;
    s.climb = climb;
    // Zig-zag: climbing passes and conventional ones, each at its share of the
    // stepover and the conventional ones at their own feed.
    constexpr int kZigZagMachining = 1;
    if (mp.GetCurMachType() == kZigZagMachining) {
        const auto width = [&](double percent) {
            return std::min(stepover * (std::isfinite(percent) && percent > 0 ? std::min(percent, 100.0) : 100.0) / 100,
                            2 * toolRadius);
        };
        s.climb = true;
        s.bothWays = true;
        s.stepover = width(mp.GetClimbStepoverAsMaxStepoverPercentage());
        s.reverseStepover = width(mp.GetConventionalStepoverAsMaxStepoverPercentage());
        const double feed = mp.GetConventionalFeedRate();
        job.reverseFeed = std::isfinite(feed) && feed > 0 ? feed : 0.0;
    }
    constexpr int kZigZag = 2;
    job.ramp = tm.GetRampType() == kZigZag;
    const double largest = share(tm.GetRampLengthPercent());
    const double smallest = tm.GetUseMinRampDiameterFlg() ? share(tm.GetMinRampDiameterPercent()) : 0.0;
    if (job.ramp) {
        // The ramp's length and the shortest it may shrink to.
        s.rampLength = largest > 0 ? largest : 4 * toolRadius;
        s.minRampLength = std::min(smallest, s.rampLength);
    } else {
        // The helix's diameter: the ramp's own, else that of a helical lead-in, else half the tool's.
        s.helixRadius = largest / 2;
        if (!(s.helixRadius > 0)) s.helixRadius = LeadHelixRadius(mp.GetLinkParams(), toolRadius);
        if (!(s.helixRadius > 0)) s.helixRadius = toolRadius / 2;
        s.minHelixRadius = std::min(smallest / 2, s.helixRadius);
    }
    const double angle = std::isfinite(tm.GetRampAngle()) && tm.GetRampAngle() > 0 ? tm.GetRampAngle() : 5.0;
    job.rampSlope = std::tan(std::clamp(angle, 0.5, 89.0) * std::numbers::pi / 180);
    job.helixPitch = tm.GetRampMode() == 1 && std::isfinite(tm.GetRampPitch()) && tm.GetRampPitch() > 0 ? tm.GetRampPitch() : 0.0;

    // The links: their height over the material, how long a way at the level
    // may be before the tool rather rises, how far they keep off the material
    // left, the radius they turn on, and their feed.
    const auto positive = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    const double gap = positive(tm.GetAdaptiveRoughingLinkClearanceHeight());
    job.linkGap = gap > 0 ? gap : (job.motion.approachDistance > 0 ? job.motion.approachDistance : 1.0);
    s.linkLengthAtLevel = 2 * toolRadius * positive(tm.GetAdaptiveRoughingLinkLengthThresholdFactor());
    s.linkClearance = tm.GetAdaptiveRoughingLinksSafeDistanceFlg() ? positive(tm.GetAdaptiveRoughingLinksSafeDistance()) : 0.0;
    s.linkRadius = tm.GetAdaptiveRoughingMaximalLinkRadiusFlg() ? positive(tm.GetAdaptiveRoughingMaximalLinkRadius()) : 0.0;
    // Arcs where the passes run round, within the arc fit tolerance and a
    // tenth of the cut tolerance: the passes hold their engagement to a few
    // degrees, which an arc farther off their way would undo.
    const double fit = positive(tm.GetArcFitFactor());
    job.arcFit = tm.GetArcFitFactorFlg() ? std::min(fit > 0 ? fit : tolerance, tolerance / 10) : 0.0;
    // The whole path is fitted at the end, links too: the writer fits and
    // thins nothing itself, the passes keeping their engagement.
    job.motion.arcFit = 0;
    job.motion.thinning = 0;
    const double linkFeed = positive(mp.GetAdaptiveLinkFeedRate());
    job.linkFeed = linkFeed > 0 ? linkFeed : job.motion.feed;
    // Links longer than the threshold run as the large gaps along the cut say;
    // an action at the feed in the work plane keeps them as planned.
    const mwLinkParams& links = mp.GetLinkParams();
    job.levelLinks = LinkWayOf(links.GetLinkBetweenSlices().GetSmallMoveHandling().GetAction());
    job.areaLinks = LinkWayOf(links.GetLinkBetweenPasses().GetSmallMoveHandling().GetAction());
    switch (LinkWayOf(links.GetGapsAlongCut().GetLargeMoveHandling().GetAction())) {
        case LinkWay::ClearancePlane: job.longLinks = AdaptiveRoughingJob::LongLinks::ClearancePlane; break;
        case LinkWay::RapidGap: job.longLinks = AdaptiveRoughingJob::LongLinks::RapidGap; break;
        default: job.longLinks = AdaptiveRoughingJob::LongLinks::AsPlanned; break;
    }
    // Long links kept as planned run as the short ones do: the threshold
    // tells nothing apart, and ways at the level are taken while they are
    // shorter than rising.
    if (job.longLinks == AdaptiveRoughingJob::LongLinks::AsPlanned) s.linkLengthAtLevel = 0;
}

cadcam::mwToolPath AdaptiveRoughing(CalcContext& ctx, const AdaptiveRoughingJob& job) {
    std::vector<AdaptivePlan> plans(job.areas.size());
    AdaptiveSettings settings = job.settings;
    if (job.ramp) settings.helixRadius = settings.minHelixRadius = 0;
    // What leaving the level costs, at the first level each plan serves (the
    // least: lower levels rise farther).
    std::vector<AdaptiveSettings> each(job.areas.size(), settings);
    std::vector<bool> seen(job.areas.size(), false);
    double above = job.top;
    for (const auto& [z, areas] : job.levels) {
        if (!seen[areas]) {
            seen[areas] = true;
            each[areas].linkRise = OverHeight(job, z, above) - z;
            each[areas].clearanceRise = job.motion.safeHeight - z;
        }
        above = z;
    }
    if (plans.size() == 1) {
        int reported = -1;
        const AdaptiveAreas& a = job.areas[0];
        plans[0] = PlanAdaptiveClearing(a.travel, Reach(a, each[0]), a.material, each[0], [&](double done) {
            const int percent = 5 + static_cast<int>(85 * done);
            if (percent != reported) ctx.Progress(reported = percent, job.operation);
        });
    } else {
        // Each plan depends on its own areas only: the same plans whatever the threads.
        tbb::parallel_for(std::size_t(0), plans.size(), [&](std::size_t i) {
            const AdaptiveAreas& a = job.areas[i];
            plans[i] = PlanAdaptiveClearing(a.travel, Reach(a, each[i]), a.material, each[i]);
        });
    }
    ctx.Progress(90, job.operation);
    Writer w(job);
    for (std::size_t li = 0; li < job.levels.size(); ++li) {
        const std::size_t areas = job.levels[li].second;
        w.Level(plans[areas], job.areas[areas], li);
        const int n = static_cast<int>(job.levels.size());
        ctx.Progress(90 + static_cast<int>(10 * (li + 1) / job.levels.size()), job.operation, static_cast<int>(li + 1), n);
    }
    WarnUncut(ctx, job, plans);
    cadcam::mwToolPath path = w.Take();
    if (job.arcFit > 0) FitArcs(path, job.arcFit);
    return path;
}

}  // namespace kvmw::calc

#include "calc/AdaptiveClearing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "calc/ClearWays.h"
#include "calc/MaterialGrid.h"
#include "calc/SmoothLinks.h"
#include "calc/TrochoidLoops.h"

namespace kvmw::calc {
namespace {

using poly::Area;
using poly::P2;
using poly::Polyline;


bool Near(P2 a, P2 b, double d) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) <= d * d; }

// The straight way from a to b at points at most `step` apart, both ends among them.
Polyline PointsBetween(P2 a, P2 b, double step) {
    const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / step)));
    Polyline way;
    for (int t = 0; t <= n; ++t) way.push_back(a + (b - a) * (static_cast<double>(t) / n));
    return way;
}


struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    void Add(const Area& a) {
        for (const auto& s : a.shapes)
            for (P2 p : s.outer) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
};

// The point of a shape farthest from its edges (within `step` / 8), and that distance.
P2 DeepestPoint(const poly::Shape& shape, double step, double arcTolerance, double& depth) {
    const Area whole{{shape}};
    double lo = 0, hi = step;
    Area last = whole;
    for (;;) {
        Area next = poly::Offset(whole, -hi, arcTolerance);
        if (next.Empty()) break;
        last = std::move(next);
        lo = hi;
        hi += step;
    }
    for (int i = 0; i < 3; ++i) {
        const double mid = (lo + hi) / 2;
        Area next = poly::Offset(whole, -mid, arcTolerance);
        if (next.Empty()) hi = mid;
        else last = std::move(next), lo = mid;
    }
    depth = lo;
    const Polyline& outer = last.shapes.front().outer;
    P2 mean{0, 0};
    for (P2 p : outer) mean = mean + p;
    mean = mean * (1.0 / static_cast<double>(outer.size()));
    return poly::Contains(last, mean) ? mean : outer.front();
}

class Planner {
public:
    Planner(const Area& travel, const Area& material, const Area& standing, const AdaptiveSettings& s)
        : travel_(travel), s_(s), cells_(Grid(travel, s)) {
        r_ = s.toolRadius;
        h_ = cells_.Cell();
        const double narrowest = s.bothWays ? std::min(s.stepover, s.reverseStepover) : s.stepover;
        // Short steps: the pass follows the edge of the material closely, so
        // that it takes its whole width (longer ones wander off it and take less).
        step_ = std::max(2 * h_, std::min(r_ / 20, narrowest / 5));
        rho_ = r_ + 0.75 * h_;
        // How near the walls count as running along them.
        wallSide_ = std::max(std::min(s.stepover, r_) / 2, 5 * s.tolerance) + h_;
        // The front half of the edge at about every cell round it, and at
        // least every degree, so that the aim is met to a degree.
        const int samples = std::clamp(static_cast<int>(std::ceil(std::numbers::pi * rho_ / (2 * h_))), 180, 360);
        for (int j = 0; j < samples; ++j) {
            const double phi = -std::numbers::pi / 2 + std::numbers::pi * (j + 0.5) / samples;
            edge_.push_back({std::cos(phi), std::sin(phi)});
        }
        Side(false);
        // Positions of the centre are judged by the cell they fall in: the cells
        // lie inside the travel area shrunk by a cell, so every such position is
        // inside it. The material is what tool discs there reach.
        inner_ = poly::Offset(travel, -h_, s.tolerance / 4);
        cells_.Paint(inner_, kAllowed);
        target_material_ = poly::Intersection(material, poly::Offset(inner_, r_, s.tolerance / 4));
        material_ = material;
        // The material the tool's edge meets: what it reaches, and a rim of
        // what stands beyond (the tip of a square corner): the edge is read a
        // little outside itself, and where it runs along the end of its reach
        // the sliver between the two is read there.
        solid_ = poly::Intersection(standing, poly::Offset(material, 2 * h_, s.tolerance / 4));
        cells_.Paint(target_material_, kTarget);
        cells_.Paint(solid_, kSolid);
        // Where a tool's disc holds none of the material: beyond its open
        // sides (a stock's edge across a pocket), the edge of the travel area
        // is no wall, and passes run along it either way round. Off the walls
        // only: beyond an edge of the travel area with material beside it (a
        // wall the passes run along) is no room; across a strip of the area
        // narrower than that (a band left in the stock by a wall across the
        // open side), the air on the strip's other side stays.
        {
            const P2 lo = cells_.Low(), hi = cells_.High();
            const Area box{{poly::Shape{{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, {}}}};
            Area air = poly::Difference(box, poly::Offset(material, r_ - h_, s.tolerance / 4));
            const double beyond = wallSide_ + h_;
            const auto wall = [&](P2 p) {
                return poly::Contains(material, p) || poly::BoundaryDistance(material, p) < r_ - s.tolerance / 10;
            };
            std::vector<Polyline> walls;
            for (const Polyline& loop : travel.Loops())
                for (std::size_t i = 0; i < loop.size() && !air.Empty(); ++i) {
                    const P2 a = loop[i], b = loop[(i + 1) % loop.size()];
                    if (poly::Dist(a, b) < 1e-12) continue;
                    // (The loops have the area on their left.)
                    const P2 t = poly::Unit(b - a), out = poly::Left(t) * -1.0;
                    const Polyline points = PointsBetween(a, b, h_);
                    for (std::size_t j = 0; j < points.size();) {
                        if (!wall(points[j])) {
                            ++j;
                            continue;
                        }
                        std::size_t k = j;
                        while (k + 1 < points.size() && wall(points[k + 1])) ++k;
                        // The run of the edge along the wall, a little longer at each end.
                        const P2 p0 = points[j] - t * (h_ / 2), p1 = points[k] + t * (h_ / 2);
                        walls.push_back({p0, p0 + out * beyond, p1 + out * beyond, p1});
                        j = k + 1;
                    }
                }
            if (!walls.empty()) air = poly::Difference(air, poly::UnionOfPolygons(walls));
            cells_.Paint(air, kAir);
        }
        initial_ = cells_.Count(kTarget);
        for (const Polyline& end : RoundEnds()) {
            Box b;
            b.Add(Area{{poly::Shape{end, {}}}});
            const double m = r_ + 2 * h_;
            patches_.emplace_back(b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m, FineCell());
            patches_.back().Paint(solid_, kSolid);
        }
        shortPass_ = static_cast<std::size_t>(r_ * std::min(s.stepover, 2 * r_) / (h_ * h_));
        crumbs_ = static_cast<std::size_t>(3 * step_ * std::min(s.stepover, 2 * r_) / (h_ * h_));
    }

    std::vector<AdaptivePass> Run(const std::function<void(double)>& progress) {
        std::vector<AdaptivePass> passes;
        if (initial_ == 0) return passes;
        std::vector<bool> entered(travel_.shapes.size(), false);
        std::optional<P2> at, from;
        for (;;) {
            std::optional<AdaptiveEntry> entry = BoreDue();
            const bool bore = entry.has_value();
            std::optional<std::size_t> seed = entry ? std::optional<std::size_t>(seeds_.size() - 1)
                                                    : NextSeed(at, s_.bothWays ? std::nullopt : from);
            // Once every part is entered and no place is left to start
            // from, what stands clear of the walls gets places round it (twice
            // at most: the passes from there may leave a smaller piece).
            if (!seed && at && std::all_of(entered.begin(), entered.end(), [](bool e) { return e; }) && revived_ < 2 &&
                Revive()) {
                ++revived_;
                continue;
            }
            if (!seed && at && ChannelPass(passes, at)) {
                from = passes.back().points.front();
                continue;
            }
            if (!seed && (entry = LastBore())) seed = seeds_.size() - 1;
            if (!seed) {
                entry = Enter(at, entered);
                if (!entry) entry = RoomLeft();
                if (!entry) break;
                seed = seeds_.size() - 1;
            }
            const P2 start = seeds_[*seed];
            const std::size_t before = cells_.Count(kTarget);
            // The way there is judged against the material before the pass takes
            // its share: when the pass first meets the material, or after it
            // when it meets none. A pass that first runs through cleared area
            // starts where it leaves it when the link there is the shorter way.
            Polyline linkWay;
            AdaptiveLink link = AdaptiveLink::Up;
            std::size_t skip = 0;
            bool judged = false;
            // The place beside the material the tool comes down at, where the
            // pass starts from one and the way there leaves the level.
            const std::optional<P2> down = DescentTo(start);
            bool descended = false;
            const auto judge = [&](const Polyline& points, std::size_t air) {
                judged = true;
                descended = down && (!at || (entry && !bore));
                if (!at || (entry && !bore)) return;
                link = Link(*at, start, linkWay);
                if (down && link != AdaptiveLink::Down) {
                    descended = true;
                    linkWay.clear();
                    link = Link(*at, *down, linkWay);
                    return;
                }
                // Into a bore: over the material, or up.
                if (bore) return;
                if (air == 0) return Round(link, linkWay, *at, passes.back().points, points, 0);
                Polyline way;
                const AdaptiveLink direct = Link(*at, points[air], way);
                const double lead = poly::Length(Polyline(points.begin(), points.begin() + air + 1), false);
                if (LinkLength(direct, *at, way, points[air]) < LinkLength(link, *at, linkWay, start) + lead) {
                    link = direct;
                    linkWay = std::move(way);
                    skip = air;
                }
                Round(link, linkWay, *at, passes.back().points, points, skip);
            };
            // The pass run one way round, its link judged afresh.
            const P2 towards = MaterialFrom(start);
            const auto cut = [&](bool reverse) {
                Side(reverse);
                judged = false;
                descended = false;
                link = AdaptiveLink::Up;
                linkWay.clear();
                skip = 0;
                return Cut(start, towards, judge);
            };
            // A pass from a place not yet passed over as poor is tried: when it
            // takes little, it is undone and its place waits (see below).
            const bool tentative = !entry && alive_[*seed] == kFresh;
            if (tentative) Record(), boresBefore_ = bores_;
            // Zig-zag: climbing, unless only a conventional pass takes material
            // with its first step (it would otherwise run through the air first),
            // or no climbing pass starts from here.
            bool reverse = s_.bothWays && BitesAtOnce(start, towards, true) && !BitesAtOnce(start, towards, false);
            AdaptivePass pass = cut(reverse);
            if (s_.bothWays && pass.points.size() < 2) pass = cut(reverse = !reverse);
            pass.reverse = reverse;
            if (!judged) judge(pass.points, 0);
            skip = std::min(skip, pass.points.size() - 1);
            pass.points.erase(pass.points.begin(), pass.points.begin() + static_cast<std::ptrdiff_t>(skip));
            // A pass that takes less than a side cut a tool radius long: the places
            // around its start come after the others (a pass from farther along the
            // material usually takes more). Tried from a fresh place, it is undone:
            // what it would take (a cusp beside the start of the pass before, the
            // tip of a wedge between two) mostly falls to the next passes at no
            // cost of its own; what stays is taken from the poor places last.
            const std::size_t taken = before - cells_.Count(kTarget);
            const bool poor = taken < shortPass_;
            if (poor)
                for (std::size_t i = 0; i < seeds_.size(); ++i)
                    if (alive_[i] == kFresh && Near(seeds_[i], start, r_)) alive_[i] = kPoor;
            if (tentative && poor) {
                Undo();
                bores_ = boresBefore_;
                lastRemoved_.reset();
                continue;
            }
            Keep();
            // Coming down beside an open side of the material: from there in
            // along its edge to the start.
            descended = descended && pass.points.size() > 1;
            if (descended) {
                lastRemoved_.reset();
                for (const P2 p : RampWay(*down, start)) Remove(p);
                pass.points.insert(pass.points.begin(), *down);
            }
            // A pass that takes crumbs (less than a side cut a few steps long)
            // nibbles at the end of a band along a wall from across it; from
            // there the next would do the same a crumb further on, thousands of
            // times at narrow stepovers. Neither its start nor its points start
            // a pass again: the band is taken along its side from farther off;
            // what stays by the walls is left (a few cells in all).
            const bool crumbs = taken < crumbs_;
            if (pass.points.size() < 2 || crumbs) {
                // Nothing (worth cutting) from here: nor from just beside it.
                for (std::size_t i = 0; i < seeds_.size(); ++i)
                    if (alive_[i] != kDead && Near(seeds_[i], start, s_.stepover / 2)) alive_[i] = kDead;
                alive_[*seed] = kDead;
            }
            if (pass.points.size() < 2) {
                if (!entry || entry->kind == AdaptiveEntry::Kind::Open) continue;
                pass.points = {start};
            }
            // Outside the material the tool comes straight down onto the start.
            if (entry && entry->kind != AdaptiveEntry::Kind::Open) pass.entry = entry;
            pass.link = link;
            pass.linkWay = std::move(linkWay);
            if (!crumbs) {
                for (std::size_t k = descended ? 1 : 0; k < pass.points.size(); k += 3) AddSeed(pass.points[k], poor ? kPoor : kFresh);
                AddSeed(pass.points.back(), poor ? kPoor : kFresh);
            }
            at = pass.points.back();
            from = pass.points.front();
            passes.push_back(std::move(pass));
            if (progress) progress(1.0 - static_cast<double>(cells_.Count(kTarget)) / static_cast<double>(initial_));
        }
        // The corners last (climbing, or conventional one way), the nearest next.
        Side(false);
        std::vector<Corner> corners = Corners();
        while (!corners.empty()) {
            const auto next = std::min_element(corners.begin(), corners.end(), [&](const Corner& a, const Corner& b) {
                return at && poly::Dist(a.at, *at) < poly::Dist(b.at, *at);
            });
            const Corner corner = *next;
            corners.erase(next);
            if (!ClearCorner(corner, passes, at)) JudgeWallRun(corner, passes);
        }
        return passes;
    }

    // The cells of the material to clear still standing, but those within the
    // tolerance of its edge.
    Area Left() const {
        std::vector<Polyline> squares;
        const double half = 0.51 * h_;
        for (const P2 c : cells_.Centres(kTarget))
            squares.push_back({c + P2{-half, -half}, c + P2{half, -half}, c + P2{half, half}, c + P2{-half, half}});
        if (squares.empty()) return {};
        return poly::Intersection(poly::UnionOfPolygons(squares),
                                  poly::Offset(target_material_, -s_.tolerance, s_.tolerance / 4));
    }

private:
    static MaterialGrid Grid(const Area& travel, const AdaptiveSettings& s) {
        Box b;
        b.Add(travel);
        const double r = s.toolRadius;
        double cell = std::clamp(s.tolerance / 2, r / 150, r / 30);
        // At most about 40 million cells.
        const double area = (b.x1 - b.x0 + 2 * r) * (b.y1 - b.y0 + 2 * r);
        cell = std::max(cell, std::sqrt(std::max(area, 0.0) / 4e7));
        const double m = r + 2 * cell;
        return MaterialGrid(b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m, cell);
    }

    // The way round the passes run from here on: which side the material
    // lies on, and the engagement that side's stepover allows: the straight
    // cut's, but where the tool's edge runs nearly along the face a pass
    // before left a finer raster reads more than this one: about 6 degrees,
    // and up to 7 where a pass runs long along such a face between islands.
    // At narrow stepovers that is more than a tenth of the angle, so the aim
    // of the passes keeps that far under 1.1 times it; the corners' loops,
    // judged on a finer raster of their own, keep to the 6 degrees' aim.
    void Side(bool reverse) {
        turn_ = TurnOf(reverse);
        const double width = reverse ? s_.reverseStepover : s_.stepover;
        const double straight = StraightCutEngagement(std::min(width, 2 * r_), r_);
        const auto aim = [&](double slack) { return std::max(std::min(straight, 1.1 * straight - slack), straight / 2); };
        target_ = aim(kPassSlack);
        cornerTarget_ = aim(kRasterSlack);
        fineCornerTarget_ = std::max(1.1 * straight - kFineSlack, straight / 2);
        // The slivers the loops into a corner take lie along the tool's edge
        // over a wide angle, thinning to nothing at its ends: the corner's
        // raster misses the thinnest of them and reads the engagement low by
        // up to about a tenth of the straight cut's at large stepovers.
        cornerLoopTarget_ = std::max(1.1 * straight - std::max(kFineSlack, kSliverShare * straight), straight / 2);
        targetCount_ = EdgeCount(target_);
    }

    // Which way the turns towards the material go: +1 with the material on
    // the right (climbing unless `reverse`).
    double TurnOf(bool reverse) const { return s_.climb != reverse ? 1.0 : -1.0; }

    // Where the material lies seen from a pass's start (zero: none near).
    P2 MaterialFrom(P2 start) const {
        return cells_.TowardsMaterial(start, r_ + 2 * std::min(s_.stepover, 2 * r_), kTarget);
    }

    // A pass's first heading: towards the material `m` at a slant, with the
    // material on the side `turn` cuts.
    static P2 FirstHeading(P2 m, double turn) { return poly::Rotate(poly::Unit(m), turn * std::numbers::pi * 5 / 12); }

    // Whether a pass from `start` run that way round takes material with its first step.
    bool BitesAtOnce(P2 start, P2 towards, bool reverse) const {
        if (poly::Norm(towards) < 1e-9) return false;
        const P2 u = FirstHeading(towards, TurnOf(reverse));
        return cells_.At(start + u * step_, kAllowed) && Engagement(start + u * step_, u) > 0;
    }

    // How many of the tool edge's sample points an engagement `angle` covers.
    std::size_t EdgeCount(double angle) const {
        return static_cast<std::size_t>(angle * static_cast<double>(edge_.size()) / std::numbers::pi);
    }

    // The angle of the tool's edge in material ahead of it, at c moving along u.
    // `over`: only whether the angle exceeds the target matters; the count
    // stops once it does (the answer is then just above the target).
    double Engagement(P2 c, P2 u, bool over = false) const {
        const MaterialGrid& g = GridAt(c);
        const double rho = ReadAt(g);
        const std::size_t n = g.CountAt(c, u * rho, poly::Left(u) * rho, edge_, kSolid, over ? targetCount_ : edge_.size());
        return std::numbers::pi * static_cast<double>(n) / static_cast<double>(edge_.size());
    }

    // The tool's disc at p: off the material to clear and off the solid.
    // Answers the cells taken off each.
    std::pair<std::size_t, std::size_t> Remove(P2 p) {
        const std::optional<P2> before =
            lastRemoved_ && poly::Dist(*lastRemoved_, p) <= step_ * 1.01 ? lastRemoved_ : std::nullopt;
        lastRemoved_ = p;
        for (Bore& b : bores_) b.nearest = std::min(b.nearest, poly::Dist(b.centre, p));
        const MaterialGrid::Counts n = cells_.RemoveDisc(p, r_, before, (1u << kTarget) | (1u << kSolid));
        for (auto* patches : {&patches_, &channelPatches_})
            for (MaterialGrid& g : *patches)
                if (Reaches(g, p, r_)) g.RemoveDisc(p, r_, before, 1u << kSolid);
        return {n[kTarget], n[kSolid]};
    }

    // The level's raster and the patches change together (a pass tried and undone).
    void Record() {
        cells_.Record();
        for (MaterialGrid& g : patches_) g.Record();
    }
    void Undo() {
        cells_.Undo();
        for (MaterialGrid& g : patches_) g.Undo();
    }
    void Keep() {
        cells_.Keep();
        for (MaterialGrid& g : patches_) g.Keep();
    }

    // Whether a disc of radius `reach` round p lies within the grid's box (`inside`),
    // or touches it.
    static bool Reaches(const MaterialGrid& g, P2 p, double reach, bool inside = false) {
        const double m = inside ? -reach : reach;
        return p.x + m >= g.Low().x && p.y + m >= g.Low().y && p.x - m <= g.High().x && p.y - m <= g.High().y;
    }

    // The raster the engagement at c is read on: while a trochoid runs, its
    // channel's patch where the tool's edge lies inside it; a round end's
    // patch where it lies inside that; else the level's.
    const MaterialGrid& GridAt(P2 c) const {
        for (const auto* patches : {&channelPatches_, &patches_})
            for (const MaterialGrid& g : *patches)
                if (Reaches(g, c, rho_ + g.Cell(), true)) return g;
        return cells_;
    }

    // How far out the tool's edge is read on a raster: a cell whose centre a
    // disc's edge passes within half a cell of may hold material on either
    // side of it, so the edge is read most of a cell out (on the finer
    // rasters of corners, round ends and channels, nearer the edge itself).
    double ReadAt(const MaterialGrid& g) const { return r_ + 0.75 * g.Cell(); }

    // The cells of the raster trochoid loops are judged on: each loop's edge
    // runs along the face the loop before left (its own radius inside that
    // radius and the loop's), so that a cell's error there reads as degrees.
    double ChannelCell() const { return FineCell() / 2; }

    // The cells of the finer rasters round corners and round ends.
    double FineCell() const { return std::min(h_, std::max(s_.tolerance / 10, r_ / 300)); }

    // Whether the tool may be at p travelling along v: inside the travel area,
    // and along the walls only with the wall on the cutting side (climbing or
    // conventional as the walls' pass), never with the wall behind the tool's other side.
    bool Fits(P2 p, P2 v) const {
        if (!cells_.At(p, kAllowed)) return false;
        const P2 side = poly::Left(v) * (turn_ * wallSide_);
        const P2 along = v * (wallSide_ * 0.7);
        return Room(p + side) && Room(p + side * 0.7 + along) && Room(p + side * 0.7 - along);
    }

    // Whether p lies off the walls: in the travel area, or beyond it where
    // the material has an open side.
    bool Room(P2 p) const { return cells_.At(p, kAllowed) || cells_.At(p, kAir); }

    // The engagement over a step of length `len` from c along v: at its end,
    // half way (a corner of the material met between the two shows there) and,
    // after a turn towards the material (which shows most at its start), a
    // cell after the start too. The target is aimed at closely, so that the places
    // between samples stay within the bound.
    double Along(P2 c, P2 v, double len, bool towards) const {
        double e = Engagement(c + v * len, v, true);
        if (e <= target_) e = std::max(e, Engagement(c + v * (len / 2), v, true));
        if (towards && e <= target_) e = std::max(e, Engagement(c + v * h_, v, true));
        return e;
    }

    void AddSeed(P2 p, std::uint8_t state = kFresh) {
        seeds_.push_back(p);
        alive_.push_back(state);
    }

    // The nearest place the tool has been with material beside it (those
    // around poor passes last): nearest `end` (the previous pass's), or with
    // `start` (its start) too, nearest both (the sum of the two distances).
    // One way, the next pass then starts beside the one before rather than at
    // its end: along a band by a wall the passes lie side by side, where from
    // the end each would cut across the band's end, a crescent at a time.
    // Zig-zag the pass back starts at the end.
    std::optional<std::size_t> NextSeed(std::optional<P2> end, std::optional<P2> start) {
        const double reach = r_ + 0.5 * std::min(s_.stepover, 2 * r_);
        // The dead ones go, now and then.
        if (++nextSeedCalls_ % 64 == 0) {
            std::size_t n = 0;
            for (std::size_t i = 0; i < seeds_.size(); ++i)
                if (alive_[i] != kDead) seeds_[n] = seeds_[i], alive_[n++] = alive_[i];
            seeds_.resize(n);
            alive_.resize(n);
        }
        // (The buffers outlive the call: a fresh allocation of this size costs
        // more in page faults than the scan.)
        std::vector<double>& dist = distances_;
        dist.resize(seeds_.size());
        // (Square roots of the squares: a scan of every place per pass, where
        // hypot would cost a quarter of the planning.)
        const auto length = [](P2 d) { return std::sqrt(d.x * d.x + d.y * d.y); };
        for (std::size_t i = 0; i < seeds_.size(); ++i)
            dist[i] = (end ? length(seeds_[i] - *end) : 0.0) + (start ? length(seeds_[i] - *start) : 0.0);
        // The nearest first, off a heap: most answers come after a few.
        std::vector<std::pair<double, std::size_t>>& near = nearest_;
        for (std::uint8_t state : {kFresh, kPoor}) {
            near.clear();
            for (std::size_t i = 0; i < seeds_.size(); ++i)
                if (alive_[i] == state) near.push_back({dist[i], i});
            std::make_heap(near.begin(), near.end(), std::greater<>{});
            while (!near.empty()) {
                std::pop_heap(near.begin(), near.end(), std::greater<>{});
                const std::size_t i = near.back().second;
                near.pop_back();
                if (cells_.AnyWithin(seeds_[i], reach, kTarget)) return i;
                alive_[i] = kDead;
            }
        }
        return std::nullopt;
    }

    // A way into a part of the area not entered yet; its first point becomes a seed.
    std::optional<AdaptiveEntry> Enter(std::optional<P2> from, std::vector<bool>& entered) {
        std::optional<std::size_t> best;
        double bestD = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < travel_.shapes.size(); ++i) {
            if (entered[i]) continue;
            const double d = from ? poly::Dist(*from, poly::NearestOnLoop(travel_.shapes[i].outer, *from).point) : 0.0;
            if (d < bestD) bestD = d, best = i;
        }
        if (!best) {
            // Entered from beside the material, a part may hold what the
            // passes from there cannot reach (a channel too narrow for them
            // to turn in): entered again, from within.
            for (std::size_t i = 0; i < touched_.size(); ++i)
                if (touched_[i]) {
                    touched_[i] = false;
                    if (auto e = EnterWithin(travel_.shapes[i], true)) return e;
                }
            return std::nullopt;
        }
        entered[*best] = true;
        const poly::Shape& shape = travel_.shapes[*best];
        const Area part{{shape}};
        if (poly::Intersection(target_material_, poly::Offset(part, r_, s_.tolerance / 4)).Empty())
            return Enter(from, entered);

        // From outside the material: where a tool disc holds none of it.
        const Area free = poly::Difference(poly::Offset(part, -h_, s_.tolerance / 4),
                                           poly::Offset(target_material_, r_ + 2 * h_, s_.tolerance / 4));
        if (!free.Empty()) {
            std::optional<P2> first;
            for (const auto& loop : free.Loops())
                for (const P2 p : poly::PointsAlong(loop, step_)) {
                    if (!cells_.At(p, kAllowed)) continue;
                    AddSeed(p);
                    if (!first || (from && poly::Dist(p, *from) < poly::Dist(*first, *from))) first = p;
                }
            if (first) {
                AddSeed(*first);
                return AdaptiveEntry{AdaptiveEntry::Kind::Open, {}, 0, {}};
            }
        }
        // (Not into a part no wider anywhere than a channel trochoids take:
        // passes have no room to turn in it, and the trochoids start from within.)
        double depth = 0;
        DeepestPoint(shape, std::max(r_ / 4, 4 * h_), s_.tolerance / 4, depth);
        if (depth > r_ && Touching(part, from)) {
            touched_.resize(travel_.shapes.size(), false);
            touched_[*best] = true;
            return AdaptiveEntry{AdaptiveEntry::Kind::Open, {}, 0, {}};
        }
        if (auto e = EnterWithin(shape, false)) return e;
        // No way in without plunging into the material: this part stays as it is.
        return Enter(from, entered);
    }

    // A helix at the place of the part farthest from its walls, else a ramp
    // from there; `again`: only where material stands within the helix's reach.
    std::optional<AdaptiveEntry> EnterWithin(const poly::Shape& shape, bool again) {
        const Area part{{shape}};
        double depth = 0;
        const P2 deep = DeepestPoint(shape, std::max(r_ / 4, 4 * h_), s_.tolerance / 4, depth);
        const double room = depth - 2 * h_;
        if (again && !cells_.AnyWithin(deep, r_ + std::max(0.0, std::min(s_.helixRadius, room)), kTarget))
            return std::nullopt;
        if (s_.helixRadius > 0 && room >= s_.minHelixRadius && room > h_) {
            if (!again) FindBores(shape, deep);
            return Helix(deep, room);
        }
        // A ramp along the longest straight way from there (at most the ramp's
        // length, at least the shortest it may shrink to).
        const double longest = s_.rampLength > 0 ? s_.rampLength : 4 * r_;
        const double shortest = std::max(s_.minRampLength, std::min(r_ / 2, longest));
        std::vector<double> lengths;
        for (double len = longest; len > shortest; len /= 2) lengths.push_back(len);
        lengths.push_back(shortest);
        for (const double len : lengths)
            for (int k = 0; k < 16; ++k) {
                const P2 end = deep + poly::Rotate({len, 0}, std::numbers::pi * k / 8);
                if (!poly::SegmentInside(poly::Offset(part, -h_, s_.tolerance / 4), deep, end)) continue;
                const Polyline way = RampWay(deep, end);
                for (const P2 p : way) Remove(p);
                for (auto p = way.rbegin(); p != way.rend(); ++p) AddSeed(*p);
                AdaptiveEntry e;
                e.kind = AdaptiveEntry::Kind::Ramp;
                e.rampEnd = end;
                return e;
            }
        return std::nullopt;
    }

    // Where the edge of the part's travel area runs along an open side of
    // the material a tool's radius off it (the tool may go no farther beyond
    // a stock than its diameter): the tool comes down there beside the
    // material, touching it, and goes in along the edge, climbing, to a place
    // the raster allows a little inside, where a pass starts. The places,
    // the nearest `from` last; whether there are any.
    bool Touching(const Area& part, std::optional<P2> from) {
        std::optional<P2> first;
        // How far in the place lies per unit along the edge.
        const double slope = std::tan(10 * std::numbers::pi / 180);
        // From p in along the edge, rising `rise` towards `in` per unit along it.
        const auto descend = [&](P2 p, P2 in, double rise) {
            const P2 along = poly::Rotate(in, TurnOf(false) * std::numbers::pi / 2);
            for (int k = 1; k <= 80; ++k) {
                const double run = k * h_ / 2;
                const P2 q = p + along * run + in * (run * rise);
                if (!cells_.At(q, kAllowed)) continue;
                // (Not along a wall the wrong way round, nor out of the area.)
                if (!poly::SegmentInside(travel_, p + (q - p) * 1e-3, q) || !Fits(q, along) ||
                    !Fits(q + along * wallSide_, along))
                    return false;
                descents_.push_back({q, p});
                AddSeed(q);
                if (!first || (from && poly::Dist(q, *from) < poly::Dist(*first, *from))) first = q;
                return true;
            }
            return false;
        };
        for (const Polyline& loop : part.Loops())
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const P2 a = loop[i], b = loop[(i + 1) % loop.size()];
                if (poly::Dist(a, b) < 1e-12) continue;
                const P2 inward = poly::Left(poly::Unit(b - a));
                const Polyline points = PointsBetween(a, b, 3 * step_);
                for (std::size_t j = 0; j < points.size(); ++j) {
                    const P2 p = points[j];
                    if (!cells_.At(p, kAir) || poly::Contains(material_, p) ||
                        poly::BoundaryDistance(material_, p) < r_ - s_.tolerance / 10)
                        continue;
                    const P2 m = cells_.TowardsMaterial(p, r_ + 2 * std::min(s_.stepover, 2 * r_), kTarget);
                    if (poly::Norm(m) < 1e-9) continue;
                    // Along the edge towards the material; where that runs into
                    // a wall (by the end of a band along a wall across the
                    // edge, the material slanting off it), squarely off the
                    // edge; from the corner at the edge's end (the band's
                    // closed end), squarely and steeply: its first cell only.
                    const bool end = j + 1 == points.size();
                    if (!end && descend(p, poly::Unit(m), slope)) continue;
                    if (poly::Dot(m, inward) > 1e-9) descend(p, inward, end ? 1.0 : slope);
                }
            }
        if (first) AddSeed(*first);
        return first.has_value();
    }

    // The place beside the material a pass from `start` comes down at, where it has one.
    std::optional<P2> DescentTo(P2 start) const {
        for (const auto& [at, down] : descents_)
            if (at.x == start.x && at.y == start.y) return down;
        return std::nullopt;
    }

    // Places to start from round what the passes left standing clear of the
    // walls (a pillar the passes nibbled at from all round, each taking
    // crumbs): on a ring a quarter of a stepover off it. Whether there are any.
    bool Revive() {
        const Area left = Left();
        if (left.Empty()) return false;
        // What stands more than a stepover off the walls: a run along them
        // would take it at more than the stepover's engagement.
        const Area offWalls = poly::Offset(travel_, r_ - std::min(s_.stepover, 2 * r_), s_.tolerance / 4);
        bool any = false;
        for (const poly::Shape& piece : left.shapes) {
            const Area one{{piece}};
            const Area ring = poly::Offset(one, r_ + s_.stepover / 4, s_.tolerance / 4);
            for (const Polyline& loop : ring.Loops()) {
                const std::vector<P2> round = poly::PointsAlong(loop, 3 * step_);
                // By a wall: the run along it takes what is left there. Not
                // where that stands beside an open side of the material (the
                // end of a band from there along a wall, which passes coming
                // in from beside the open side leave by the wall at its end),
                // more than a stepover off the wall: passes from there take it.
                if (!std::all_of(round.begin(), round.end(), [&](P2 p) { return cells_.At(p, kAllowed); }) &&
                    (std::none_of(round.begin(), round.end(), [&](P2 p) { return cells_.At(p, kAir); }) ||
                     poly::Intersection(one, offWalls).Empty()))
                    continue;
                for (const P2 p : round)
                    if (cells_.At(p, kAllowed) && !cells_.AnyWithin(p, r_, kTarget)) AddSeed(p), any = true;
            }
        }
        return any;
    }

    // A helix at `centre` as wide as the settings ask, at most `room`; the
    // bore it leaves, and its edge as the places to start from.
    AdaptiveEntry Helix(P2 centre, double room) {
        AdaptiveEntry e;
        e.kind = AdaptiveEntry::Kind::Helix;
        e.centre = centre;
        e.radius = std::min(s_.helixRadius, room);
        const Polyline way = HelixWay(centre, e.radius);
        for (const P2 p : way) Remove(p);
        for (std::size_t k = 1; k + 1 < way.size(); ++k) AddSeed(way[k]);
        AddSeed(way.front());
        return e;
    }

    // The tool centre's way at the level round a helix, and along a ramp, at points a step apart at most.
    Polyline HelixWay(P2 centre, double radius) const {
        const int n = std::max(8, static_cast<int>(std::ceil(2 * std::numbers::pi * radius / step_)));
        Polyline way;
        for (int k = 0; k <= n; ++k) way.push_back(centre + poly::Rotate({radius, 0}, 2 * std::numbers::pi * k / n));
        return way;
    }
    Polyline RampWay(P2 a, P2 b) const { return PointsBetween(a, b, step_); }

    // The middles of the wide parts of a shape beside the one entered at
    // `first` (apart from it where the area is narrower than a few tool
    // radii): each is entered by a helix of its own before the clearing
    // reaches it, so that it is cleared round and round from its middle
    // rather than across from one side in passes each followed by a link back.
    void FindBores(const poly::Shape& shape, P2 first) {
        const double apart = 2.25 * r_;
        for (const poly::Shape& piece : poly::Offset(Area{{shape}}, -apart, s_.tolerance / 4).shapes) {
            if (poly::Contains(Area{{piece}}, first)) continue;
            double depth = 0;
            const P2 deep = DeepestPoint(piece, std::max(r_ / 4, 4 * h_), s_.tolerance / 4, depth);
            bores_.push_back({deep, depth + apart});
        }
    }

    // A bore to enter now: the tool's centre has come within one and a half
    // tool radii of its part's rim, but not into the disc round its middle.
    // Those it has cut into go.
    std::optional<AdaptiveEntry> BoreDue() {
        for (std::size_t i = 0; i < bores_.size(); ++i) {
            const Bore b = bores_[i];
            const double room = b.depth - 2 * h_;
            const double intact = std::min(s_.helixRadius, room) + r_ + 2 * s_.stepover;
            if (b.nearest > b.depth + 1.5 * r_) continue;
            bores_.erase(bores_.begin() + static_cast<std::ptrdiff_t>(i));
            if (b.nearest <= intact || room < s_.minHelixRadius || room <= h_) return BoreDue();
            return Helix(b.centre, room);
        }
        return std::nullopt;
    }

    // A bore the clearing never came near (the way to its room too narrow
    // for the tool to pass but at full width), entered now.
    std::optional<AdaptiveEntry> LastBore() {
        while (!bores_.empty()) {
            const Bore b = bores_.front();
            bores_.erase(bores_.begin());
            const double room = b.depth - 2 * h_;
            if (room < s_.minHelixRadius || room <= h_) continue;
            if (cells_.AnyWithin(b.centre, r_ + std::min(s_.helixRadius, room), kTarget)) return Helix(b.centre, room);
        }
        return std::nullopt;
    }

    // A room no pass reached and too small for a bore of its own among the
    // wide parts (past a neck narrower than a pass gets through, which the
    // run along the walls cuts at full width): entered, once, where the tool's
    // centre stands deepest over what is left there.
    std::optional<AdaptiveEntry> RoomLeft() {
        const Area over = poly::Intersection(inner_, Left());
        std::vector<std::pair<double, const poly::Shape*>> rooms;
        for (const poly::Shape& piece : over.shapes) rooms.push_back({std::abs(poly::SignedArea(piece.outer)), &piece});
        std::stable_sort(rooms.begin(), rooms.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [area, piece] : rooms) {
            double depth = 0;
            const P2 deep = DeepestPoint(*piece, std::max(r_ / 4, 4 * h_), s_.tolerance / 4, depth);
            // (A band the passes left along a wall lies mostly beyond the
            // centre's area: what reaches into it here is thin.)
            if (depth < r_ / 2 || std::any_of(roomsEntered_.begin(), roomsEntered_.end(), [&](P2 p) { return Near(p, deep, r_); }))
                continue;
            roomsEntered_.push_back(deep);
            if (auto e = EnterWithin(*piece, true)) return e;
        }
        return std::nullopt;
    }

    // From the end of the previous pass to b: at the level through the cleared
    // area while that is shorter than rising and coming down again; else over
    // the material, or up.
    AdaptiveLink Link(P2 a, P2 b, Polyline& way) {
        const bool over = poly::SegmentInside(travel_, a, b);
        const AdaptiveLink lifted = over ? AdaptiveLink::Over : AdaptiveLink::Up;
        if (poly::Dist(a, b) < 1e-9) return AdaptiveLink::Down;
        if (ways_.Straight(a, b)) return FrontClear({b}, a) ? AdaptiveLink::Down : lifted;
        // Straight back along the face a pass has just cut, grazing it (where
        // that way stays in the area: not across an island).
        if (over && FrontClear({b}, a) && KeepsOff(a, b)) return AdaptiveLink::Down;
        const double rise = over ? s_.linkRise : s_.clearanceRise;
        const double limit = std::max(poly::Dist(a, b) + 2 * rise, s_.linkLengthAtLevel);
        if (auto found = ways_.Find(a, b, limit); found && FrontClear(*found, a)) {
            way.assign(found->begin(), found->end() - 1);
            return AdaptiveLink::Down;
        }
        if (auto via = Detour(a, b, limit)) {
            way = {*via};
            return AdaptiveLink::Down;
        }
        if (over) return AdaptiveLink::Over;
        // Over the material round the island or wall between, where that is
        // shorter than through the clearance plane.
        if (auto found = overWays_.Find(a, b, poly::Dist(a, b) + 2 * (s_.clearanceRise - s_.linkRise))) {
            way.assign(found->begin(), found->end() - 1);
            return AdaptiveLink::Over;
        }
        return AdaptiveLink::Up;
    }

    // Appends the pass of `points`, reached by `link` along `linkWay` (rounded
    // from the last pass's end `at`), and moves `at` to its end.
    void Append(std::vector<AdaptivePass>& passes, std::optional<P2>& at, AdaptiveLink link, Polyline linkWay,
                Polyline points) const {
        if (at && !passes.empty()) Round(link, linkWay, *at, passes.back().points, points, 0);
        AdaptivePass pass;
        pass.link = link;
        pass.linkWay = std::move(linkWay);
        pass.points = std::move(points);
        at = pass.points.back();
        passes.push_back(std::move(pass));
    }

    // A link at the level from a, the end of the pass `before`, by `way` to
    // the point `at` of the next pass `after`, its legs turned into arcs of at
    // most the links' radius: tangent to the pass it leaves, to each next leg
    // and to the pass it enters, where the tool's centre stays in its area and
    // its front off the material (a leg with no such arcs stays straight).
    void Round(AdaptiveLink link, Polyline& way, P2 a, const Polyline& before, const Polyline& after,
               std::size_t at) const {
        if (link != AdaptiveLink::Down || !(s_.linkRadius > 0) || before.size() < 2 || after.size() < at + 2) return;
        Polyline corners{a};
        corners.insert(corners.end(), way.begin(), way.end());
        corners.push_back(after[at]);
        P2 heading = poly::Unit(before.back() - before[before.size() - 2]);
        const P2 to = poly::Unit(after[at + 1] - after[at]);
        Polyline out;
        for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
            const P2 p = corners[k], q = corners[k + 1];
            if (poly::Dist(p, q) < 1e-9) continue;
            const P2 next = k + 2 < corners.size() ? poly::Unit(corners[k + 2] - q) : to;
            const Polyline leg = RoundLeg(p, heading, q, next);
            heading = poly::Unit(q - (leg.size() > 1 ? leg[leg.size() - 2] : p));
            out.insert(out.end(), leg.begin(), leg.end());
        }
        if (out.empty()) return;
        out.pop_back();
        way = std::move(out);
    }

    // The points after p up to q of a way there from the heading `from` onto
    // the heading `to`: on arcs tangent to both, smaller ones where the full
    // ones have no room, on an arc at one end only where the other leaves a
    // pass heading into a wall; else straight.
    Polyline RoundLeg(P2 p, P2 from, P2 q, P2 to) const {
        for (const LinkArcs arcs : {LinkArcs::BothEnds, LinkArcs::OneEnd})
            for (const double radius : {s_.linkRadius, s_.linkRadius / 2, s_.linkRadius / 4})
                for (Polyline& w : ArcLineArcWays(p, from, q, to, radius, s_.tolerance / 4, arcs)) {
                    bool inside = true;
                    for (std::size_t k = 0; inside && k < w.size(); ++k) inside = InTravel(k ? w[k - 1] : p, w[k]);
                    if (inside && FrontClear(w, p)) return std::move(w);
                }
        return {q};
    }

    // A way at the level by one point aside the straight one (round the bulge
    // of an island or a wall between the ends), no longer than `limit`, the
    // tool's centre kept in its area and its front off the material.
    std::optional<P2> Detour(P2 a, P2 b, double limit) const {
        for (const P2 via : poly::PointsAside(a, b)) {
            if (poly::Dist(a, via) + poly::Dist(via, b) > limit) return std::nullopt;
            if (!cells_.AnyWithin(via, r_ - h_, kSolid) && InTravel(a, via) && InTravel(via, b) && FrontClear({via, b}, a) &&
                KeepsOff(a, via) && KeepsOff(via, b))
                return via;
        }
        return std::nullopt;
    }

    // Whether the straight way from a to b keeps the tool's disc the links'
    // safe distance off the material, but where it leaves a and nears b: at
    // its ends it stands by the material the passes cut, and may only come
    // as near as it is to them.
    bool KeepsOff(P2 a, P2 b) const {
        if (!(s_.linkClearance > 0)) return true;
        const double len = poly::Dist(a, b);
        const int n = std::max(1, static_cast<int>(std::ceil(len / h_)));
        for (int t = 1; t < n; ++t) {
            const double along = len * t / n;
            const double keep = std::min({s_.linkClearance, along, len - along});
            if (keep > h_ && cells_.AnyWithin(a + (b - a) * (static_cast<double>(t) / n), r_ + keep - h_, kSolid))
                return false;
        }
        return true;
    }

    // Whether the straight way from a to b keeps the tool's centre in its area.
    bool InTravel(P2 a, P2 b) const {
        const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / h_)));
        for (int t = 1; t < n; ++t)
            if (!cells_.At(a + (b - a) * (static_cast<double>(t) / n), kAllowed)) return false;
        return true;
    }

    // How far the tool travels on a link from a to b by the way Link found.
    double LinkLength(AdaptiveLink link, P2 a, const Polyline& way, P2 b) const {
        Polyline all{a};
        all.insert(all.end(), way.begin(), way.end());
        all.push_back(b);
        const double along = poly::Length(all, false);
        if (link == AdaptiveLink::Down) return along;
        if (link == AdaptiveLink::Over) return along + 2 * s_.linkRise;
        return poly::Dist(a, b) + 2 * s_.clearanceRise;
    }

    // Whether the front of the tool (a cell inside its edge) meets next to no
    // material along the way from `from` through the points: leaving the end
    // of a pass it may touch what that pass left, but not run along it.
    bool FrontClear(const Polyline& points, P2 from) const {
        const std::size_t allowed = edge_.size() / 60;  // 3 degrees
        const double reach = r_ - h_;
        for (const P2 to : points) {
            const double len = poly::Dist(from, to);
            if (len > 1e-9) {
                const P2 u = (to - from) * (1 / len);
                for (double t = h_; t < len + h_; t += h_) {
                    const P2 c = from + u * std::min(t, len);
                    if (cells_.CountAt(c, u * reach, poly::Left(u) * reach, edge_, kSolid, allowed) > allowed) return false;
                }
            }
            from = to;
        }
        return true;
    }

    // One step on from c along u: the direction that keeps the engagement at
    // most the target, as close to the material as that allows.
    std::optional<std::pair<P2, P2>> Step(P2 c, P2 u, bool approach) const {
        auto dir = [&](double th) { return poly::Rotate(u, turn_ * th); };
        // The searches below ask again for turns they have measured.
        std::array<std::pair<double, double>, 24> seen;
        std::size_t nSeen = 0;
        auto eng = [&](double th) {
            for (std::size_t i = 0; i < nSeen; ++i)
                if (seen[i].first == th) return seen[i].second;
            // A turn towards the material brings the edge just behind the
            // tool's side, which runs along the face the pass cuts, into the
            // front half: a finer raster reads material there a hair outside
            // that face, the more the sharper the turn. The turn counts on top.
            const double e = Along(c, dir(th), step_, th < 0) + std::min(std::max(-th, 0.0), kSideSliver);
            if (nSeen < seen.size()) seen[nSeen++] = {th, e};
            return e;
        };
        double th = 0;
        const double e0 = eng(0);
        const bool free = approach && e0 <= 0;
        if (free) {
            // Bending gently towards the material until the tool meets it.
            th = eng(-kApproachTurn) <= target_ ? -kApproachTurn : 0.0;
        } else if (e0 > target_) {
            double lo = 0, hi = kMaxAway;
            if (eng(hi) <= target_) {
                for (int i = 0; i < 8; ++i) {
                    const double mid = (lo + hi) / 2;
                    (eng(mid) > target_ ? lo : hi) = mid;
                }
            }
            th = hi;
        } else {
            double lo = -kMaxToward, hi = 0;
            double eLo = eng(lo);
            if (e0 <= 0 && eLo <= 0) {
                // Round a corner of the material: a sharper turn towards it.
                lo = -std::numbers::pi / 3;
                eLo = eng(lo);
                // No material ahead nor on the material's side: the pass has lost it.
                if (eLo <= 0) return std::nullopt;
            }
            if (eLo <= target_) {
                th = lo;
            } else {
                for (int i = 0; i < 7; ++i) {
                    const double mid = (lo + hi) / 2;
                    (eng(mid) > target_ ? lo : hi) = mid;
                }
                th = hi;
            }
        }
        if (const P2 v = dir(th); Fits(c + v * step_, v) && (free || eng(th) <= target_))
            return std::pair{c + v * step_, v};
        // Shorter steps up to a wall, so that the tool gets into corners.
        for (double f : {0.5, 0.25}) {
            const P2 v = dir(th);
            const P2 p = c + v * (step_ * f);
            if (Fits(p, v) && (free || Along(c, v, step_ * f, th < 0) <= target_)) return std::pair{p, v};
        }
        // Out of the travel area, or boxed in: the nearest turn either way that
        // stays inside it within the engagement (along the walls).
        for (int k = 1; k <= 36; ++k)
            for (double t : {th + k * std::numbers::pi / 36, th - k * std::numbers::pi / 36}) {
                const P2 v = dir(t);
                const P2 p = c + v * step_;
                if (Fits(p, v) && eng(t) <= target_) return std::pair{p, v};
            }
        return std::nullopt;
    }

    // Channels the tool's centre has room across to go round a small loop
    // in, but too little for a pass to turn in: once no pass starts, what
    // the passes left there is taken in the loops of a trochoid along the
    // channel's middle, the passes going on from its end (into the room
    // beyond a corridor). Narrower than the smallest loop, the channel is a
    // slot the tool fills, and the run along the walls takes it once.
    // Answers whether a pass was added.
    bool ChannelPass(std::vector<AdaptivePass>& passes, std::optional<P2>& at) {
        const double least = r_ / 10, most = r_;
        // Climbing (or conventional one way), at the stepover's aim.
        Side(false);
        const std::size_t before = passes.size();
        // (A run that adds no pass takes nothing: the places found stay valid.)
        for (const auto& [start, heading] : ChannelStarts(least, most, at)) {
            // (From beside a place tried, the other way along the channel is a run of its own.)
            if (std::any_of(channelsTried_.begin(), channelsTried_.end(), [&](const std::pair<P2, P2>& t) {
                    return Near(t.first, start, 4 * step_) && poly::Dot(t.second, heading) > 0;
                }))
                continue;
            channelsTried_.push_back({start, heading});
            ChannelRun(start, heading, least, most, passes, at);
            if (passes.size() > before) break;
        }
        if (passes.size() == before) return false;
        // The passes go on from where the loops have been (into a room beyond).
        for (std::size_t k = 0; k < passes.back().points.size(); k += 3) AddSeed(passes.back().points[k]);
        AddSeed(passes.back().points.back());
        return true;
    }

    // The places in cleared area on the middle of a channel beside what the
    // passes left, with the way along the channel there, the nearest `at` first.
    std::vector<std::pair<P2, P2>> ChannelStarts(double least, double most, std::optional<P2> at) const {
        const Area left = Left();
        std::vector<std::pair<double, std::pair<P2, P2>>> found;
        for (const Polyline& loop : poly::Offset(left, r_ + 2 * h_, s_.tolerance / 4).Loops())
            for (const P2 p : poly::PointsAlong(loop, 2 * step_)) {
                if (!cells_.At(p, kAllowed)) continue;
                const P2 towards = cells_.TowardsMaterial(p, 2 * r_, kTarget);
                if (poly::Norm(towards) < 1e-9) continue;
                const P2 d = poly::Unit(towards), n = poly::Left(d);
                const Chord chord = ChordAcross(cells_, kAllowed, p, n, h_ / 2, 2 * most);
                if (chord.Half() < least || chord.Half() > most) continue;
                const P2 middle = chord.Middle(p, n);
                if (cells_.AnyWithin(middle, r_ - h_, kTarget)) continue;
                // A channel goes on ahead: a square corner narrows to nothing.
                if (!ChannelMiddle(middle + d * r_, d, least, most)) continue;
                found.push_back({at ? poly::Dist(*at, middle) : 0.0, {middle, d}});
            }
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<P2, P2>> out;
        for (const auto& f : found) out.push_back(f.second);
        return out;
    }

    // Whether the tool along the way keeps the passes' aim at every cell: on
    // the level's raster; on a finer one where the loops have one (their
    // front runs along the face the loop before left, a sliver a hair thick
    // at small advances), within kFineSlack of 1.1 times the straight cut's.
    bool LoopKeeps(const Polyline& way) const {
        for (std::size_t i = 1; i < way.size(); ++i) {
            const double len = poly::Dist(way[i - 1], way[i]);
            if (len < 1e-12) continue;
            const P2 u = (way[i] - way[i - 1]) * (1 / len);
            for (double d = std::min(h_, len);; d = std::min(d + h_, len)) {
                const P2 c = way[i - 1] + u * d;
                const MaterialGrid& g = GridAt(c);
                const std::size_t most = &g == &cells_ ? targetCount_ : EdgeCount(fineCornerTarget_);
                const double rho = ReadAt(g);
                if (g.CountAt(c, u * rho, poly::Left(u) * rho, edge_, kSolid, most) > most) return false;
                if (d >= len) break;
            }
        }
        return true;
    }

    // A finer raster for the loops from c on along `heading`, unless one
    // reaches that far: the material less what the passes, their entries and
    // the loops so far (`points`) took.
    void ChannelPatch(P2 c, P2 heading, double rho, const std::vector<AdaptivePass>& passes, const Polyline& points) {
        const double ahead = std::min(s_.stepover, 2 * r_) + rho + rho_ + 2 * FineCell();
        for (const MaterialGrid& g : channelPatches_)
            if (Reaches(g, c, rho + rho_ + 2 * FineCell(), true) && Reaches(g, c + heading * ahead, rho_, true)) return;
        // (Reaching a few tool radii on: a few of these along a channel.)
        const double half = 2 * r_ + rho + rho_ + 2 * h_;
        const P2 m = c + heading * (2 * r_);
        channelPatches_.clear();
        channelPatches_.push_back(FineGrid(m - P2{half, half}, m + P2{half, half}, passes, true, ChannelCell()));
        std::optional<P2> before;
        for (const P2 p : points) channelPatches_.back().RemoveDisc(p, r_, before, 1u << kSolid), before = p;
    }

    // The loop middles' next place: `ahead` moved across the channel to its
    // middle, and the room there from the middle to either side, measured
    // on the outline (on the raster the middle wanders by part of a cell
    // from loop to loop, which the loops' sides, running along the face the
    // loop before left, take as so much more advance).
    std::optional<std::pair<P2, double>> ChannelMiddle(P2 ahead, P2 heading, double least, double most) const {
        if (!cells_.At(ahead, kAllowed)) return std::nullopt;
        const P2 n = poly::Left(heading);
        const P2 a = ahead - n * (2 * most + h_), b = ahead + n * (2 * most + h_);
        for (const Polyline& piece : poly::ClipInside({{a, b}}, inner_)) {
            if (piece.size() < 2) continue;
            const double t0 = poly::Dot(piece.front() - ahead, n), t1 = poly::Dot(piece.back() - ahead, n);
            const double lo = std::min(t0, t1), hi = std::max(t0, t1);
            if (lo > 1e-9 || hi < -1e-9) continue;
            const double half = (hi - lo) / 2;
            if (half < least || half > most) return std::nullopt;
            return std::pair{ahead + n * ((lo + hi) / 2), half};
        }
        return std::nullopt;
    }

    // A trochoid from `start` along the channel (`heading`): each loop's middle
    // advances as far as keeps the engagement, at most a stepover, until the
    // channel ends, widens, or the loops have taken nothing for a while.
    void ChannelRun(P2 start, P2 heading, double least, double most, std::vector<AdaptivePass>& passes,
                    std::optional<P2>& at) {
        const auto here = ChannelMiddle(start, heading, least, most);
        if (!here) return;
        P2 c = here->first;
        double rho = here->second;
        // The first loop reaches no further than the start, whose disc is clear.
        if (const auto back = ChannelMiddle(c - heading * rho, heading, least, most);
            back && cells_.At(back->first - heading * rho, kAllowed))
            c = back->first, rho = std::min(rho, back->second);
        // Where the area cleared at the start is narrower than the channel
        // (a helix's bore), the loops start as small as it holds, round the
        // helix itself where there is one, and widen as they go.
        const double turn = TurnOf(false);
        const P2 front = c + heading * rho;
        const auto clear = [&](double q) {
            const Polyline loop = HelixWay(front - heading * q, q);
            return std::none_of(loop.begin(), loop.end(), [&](P2 p) { return cells_.AnyWithin(p, r_ - h_, kSolid); });
        };
        while (rho > 2 * h_ && !clear(rho)) rho *= 0.9;
        c = front - heading * rho;
        // (Or round the widest loop a run before widened to there: the
        // other way along the channel from a bore starts where that one did.)
        const auto roundAt = [&](P2 centre, double radius, bool wider) {
            if (poly::Dist(centre, c) < std::max(rho, radius) + 2 * h_ && (!wider || radius > rho))
                c = centre, rho = std::min(radius, here->second);
        };
        for (const AdaptivePass& pass : passes)
            if (pass.entry && pass.entry->kind == AdaptiveEntry::Kind::Helix)
                roundAt(pass.entry->centre, pass.entry->radius, true);
        for (const auto& [centre, radius] : widened_) roundAt(centre, radius, false);
        ChannelPatch(c, heading, rho, passes, {});
        Polyline points{c + heading * rho};
        Polyline linkWay;
        const AdaptiveLink link = at ? Link(*at, points.front(), linkWay) : AdaptiveLink::Up;
        if (link != AdaptiveLink::Down && cells_.AnyWithin(points.front(), r_ - h_, kSolid)) return;
        const auto inside = [&](const Polyline& way) {
            return std::all_of(way.begin(), way.end(), [&](P2 p) { return cells_.At(p, kAllowed); });
        };
        lastRemoved_.reset();
        const std::vector<Bore> bores = bores_;
        std::size_t kept = 1;
        double idle = 0;
        const double longest = std::min(s_.stepover, 2 * r_);
        bool widening = false;
        for (int k = 0; k < 100000; ++k) {
            ChannelPatch(c, heading, rho, passes, points);
            const auto room = ChannelMiddle(c, heading, least, most);
            bool widen = room && room->second > rho + h_ / 2;
            // The farthest advance whose loop keeps the engagement.
            const auto loopTo = [&](double advance) -> std::optional<std::pair<Polyline, std::pair<P2, double>>> {
                // Narrower than the channel (from a small bore), the loops
                // first widen round the same middle, then move on.
                auto next = ChannelMiddle(c + heading * (widen ? 0.0 : advance), heading, least, most);
                if (!next) return std::nullopt;
                next->second = std::min(next->second, widen ? rho + advance : rho);
                // (Judged a cell inside: the room is measured to the travel area less a cell.)
                if (!inside(TrochoidLoop(c, next->first, heading, rho - h_, next->second - h_, turn, step_)))
                    return std::nullopt;
                Polyline loop = TrochoidLoop(c, next->first, heading, rho, next->second, turn, step_);
                loop.insert(loop.begin(), points.back());
                // Judged a quarter of the next loop on too: where the loop's
                // end lies wider of its start than the next can keep, none would.
                Polyline judged = loop;
                const Polyline on = TrochoidLoop(next->first, next->first, heading, next->second, next->second, turn, step_);
                judged.insert(judged.end(), on.begin(), on.begin() + static_cast<std::ptrdiff_t>(on.size() / 4));
                if (!LoopKeeps(judged)) return std::nullopt;
                loop.erase(loop.begin());
                return std::pair{std::move(loop), *next};
            };
            const auto farthest = [&](double& advance) {
                auto best = loopTo(longest);
                advance = longest;
                if (!best) {
                    double lo = 0, hi = longest;
                    for (int i = 0; i < 7; ++i) {
                        const double mid = (lo + hi) / 2;
                        if (auto found = loopTo(mid)) best = std::move(found), lo = mid;
                        else hi = mid;
                    }
                    advance = lo;
                }
                return best;
            };
            double advance = 0;
            auto best = farthest(advance);
            // Where the loops cannot widen further, they move on. (A loop that
            // widens a crumb is kept: after one that widened more, its start
            // meets the face the last one's start left that much nearer.)
            if (widen && !best) widen = false, best = farthest(advance);
            if (widening && !widen) widened_.push_back({c, rho});
            widening = widen;
            if (!best || (!widen && advance < FineCell() / 2)) break;
            std::size_t taken = 0;
            for (const P2 p : best->first) taken += Remove(p).first;
            points.insert(points.end(), best->first.begin(), best->first.end());
            if (taken > 0) kept = points.size(), idle = 0;
            else if ((idle += advance) > 2 * r_) break;
            const P2 moved = best->second.first - c;
            // (Loops widening round a middle keep the heading: the middle then
            // moves across the channel as it centres, and turning the heading
            // that way would measure the channel's room askew, along it.)
            if (!widen && poly::Norm(moved) > FineCell() / 2) heading = poly::Unit(heading * 3.0 + poly::Unit(moved));
            c = best->second.first;
            rho = best->second.second;
        }
        channelPatches_.clear();
        // The loops past the last that took material are left out: they
        // bring the tool near no room's bore.
        points.resize(kept);
        bores_ = bores;
        for (Bore& b : bores_)
            for (const P2 p : points) b.nearest = std::min(b.nearest, poly::Dist(b.centre, p));
        if (points.size() < 2) return;
        Append(passes, at, link, std::move(linkWay), std::move(points));
    }

    // A square corner of the tool centre's area: where its loop (the area on
    // its left) turns left by `turn` at `at`, coming along `in` and leaving
    // along `out`, with straight runs of `before` and `after` on either side.
    struct Corner {
        P2 at, in, out;
        double turn = 0, before = 0, after = 0;
        // The radius of the arc the area has there (none at a sharp corner).
        double round = 0;
        // Whether material to clear stands within the tool's reach of it;
        // else only what the run along the walls would take there.
        bool standing = true;
        // Whether a side ends bending away from the area (no corner there).
        bool bentBefore = false, bentAfter = false;
        // How far back along the side it comes in by a loop's lead may start.
        double leadRoom = std::numeric_limits<double>::infinity();
    };

    // The runs of points of a loop turning left one after the other a short
    // way apart (a sharp corner is one point; a round one, its arc): the first
    // point, how many, and the whole turn. None on a loop round all the way.
    // With `sharpApart`, a point turning by kSharpTurn or more a tenth of a
    // tool radius and more from the next is a corner of its own: the two
    // square corners of a channel's end, closer together than a round end's
    // arc points run, each hold what the tool going round the end leaves (a
    // round end leaves nothing). (Nearer, the points are what is left of an
    // arc a little smaller than the tool: one corner.)
    struct LeftTurn {
        std::size_t first, count;
        double total;
    };
    std::vector<LeftTurn> LeftTurns(const Polyline& loop, bool sharpApart) const {
        const std::size_t n = loop.size();
        std::vector<LeftTurn> out;
        if (n < 3) return out;
        // The turn at each point, left positive.
        std::vector<double> turn(n);
        for (std::size_t i = 0; i < n; ++i) {
            const P2 in = poly::Unit(loop[i] - loop[(i + n - 1) % n]), on = poly::Unit(loop[(i + 1) % n] - loop[i]);
            turn[i] = std::atan2(poly::Cross(in, on), poly::Dot(in, on));
        }
        const auto joined = [&](std::size_t i) {
            const double a = turn[i], b = turn[(i + 1) % n];
            const double apart = poly::Dist(loop[i], loop[(i + 1) % n]);
            if (sharpApart && std::max(a, b) >= kSharpTurn && apart > r_ / 10) return false;
            return a > kStraight && b > kStraight && apart < r_ / 2;
        };
        std::size_t first = 0;
        while (first < n && joined((first + n - 1) % n)) ++first;
        if (first == n) return out;
        for (std::size_t m = 0; m < n;) {
            const std::size_t i0 = (first + m) % n;
            std::size_t len = 1;
            while (m + len < n && joined((i0 + len - 1) % n)) ++len;
            m += len;
            if (turn[i0] <= kStraight) continue;
            double total = 0;
            for (std::size_t j = 0; j < len; ++j) total += turn[(i0 + j) % n];
            out.push_back({i0, len, total});
        }
        return out;
    }

    // The round ends of the channels of the tool centre's area (its loops
    // turning back on an arc under half a tool radius): the arcs' points. The
    // tool's edge runs there nearly along the wall beyond, round the sliver
    // the passes leave by it, too thin for the level's raster to tell.
    std::vector<Polyline> RoundEnds() const {
        std::vector<Polyline> out;
        for (const Polyline& loop : travel_.Loops())
            for (const auto [i0, len, total] : LeftTurns(loop, false)) {
                if (total <= kFlatTurn) continue;
                Polyline arc;
                for (std::size_t j = 0; j < len; ++j) arc.push_back(loop[(i0 + j) % loop.size()]);
                if (poly::Dist(arc.front(), arc.back()) < r_) out.push_back(std::move(arc));
            }
        return out;
    }

    // The corners of the area the tool's centre keeps to, sharp or round on
    // an arc under half a tool radius, with material left within the tool's
    // reach of them.
    std::vector<Corner> Corners() const {
        std::vector<Corner> out;
        for (const Polyline& loop : travel_.Loops()) {
            const std::size_t n = loop.size();
            if (n < 3) continue;
            const auto at = [&](std::ptrdiff_t i) {
                const auto m = static_cast<std::ptrdiff_t>(n);
                return loop[static_cast<std::size_t>(((i % m) + m) % m)];
            };
            // How far the loop runs straight from vertex i one way (-1 back, +1 on),
            // and whether it then bends away from the area rather than meeting a
            // corner. A side bending away (a round wall about material standing
            // into the pocket) counts on as far as it stays within `bend` of its
            // tangent: loops along the tangent stay in the area, and leave the
            // run along the walls a sliver no thicker than that.
            const double bend = std::min(s_.stepover, r_) / 4;
            const auto straight = [&](std::ptrdiff_t i, int dir, bool& bent) {
                const P2 o = at(i), u = poly::Unit(at(i + dir) - o);
                double run = 0;
                bent = false;
                for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(n); ++k) {
                    const P2 a = at(i + k * dir), b = at(i + (k + 1) * dir);
                    if (!bent && (poly::Dist(a, b) <= 1e-9 || poly::Dot(poly::Unit(b - a), u) >= std::cos(kStraight))) {
                        run += poly::Dist(a, b);
                        continue;
                    }
                    // (The area lies on the loop's left: away from it is right going on.)
                    const double away = -poly::Cross(u, b - o) * dir, ahead = poly::Dot(b - o, u);
                    if (away < -s_.tolerance / 10 || away > bend || ahead <= run) break;
                    bent = true;
                    run = ahead;
                }
                return run;
            };
            for (const auto [i0, len, total] : LeftTurns(loop, true)) {
                if (total < kCornerTurn || total > kFlatTurn) continue;
                const std::size_t i1 = (i0 + len - 1) % n;
                const auto k0 = static_cast<std::ptrdiff_t>(i0), k1 = static_cast<std::ptrdiff_t>(i1);
                const P2 in = poly::Unit(at(k0) - at(k0 - 1)), on = poly::Unit(at(k1 + 1) - at(k1));
                // Where the sides would meet, and the radius of the arc between them.
                const double s = len == 1 ? 0.0 : poly::Cross(at(k1) - at(k0), on) / poly::Cross(in, on);
                const P2 c = at(k0) + in * s;
                const double round = s / std::tan(total / 2);
                if (!(s >= 0) || round > r_ / 2) continue;
                const bool standing = cells_.AnyWithin((at(k0) + at(k1)) * 0.5, r_ + h_, kTarget);
                // (A sharp corner the passes cleared leaves nothing a run into it meets.)
                if (!standing && round <= 0) continue;
                Corner k{c, in, on, total, 0, 0, round, standing};
                k.before = straight(k0, -1, k.bentBefore) + s;
                k.after = straight(k1, 1, k.bentAfter) + poly::Dist(c, at(k1));
                out.push_back(k);
            }
        }
        return out;
    }

    // The way round a corner on an arc of radius `rho` tangent to both its
    // sides, from where the tool's disc stands clear of the material along
    // the side it comes in by, on along the other: a tool radius before and
    // after the arc, or after one of radius `wider` (the arc before) as far
    // as the sliver between them reaches and a step more; at points at most
    // a step apart. Empty where the sides are too short for the arc.
    Polyline RoundCorner(const Corner& k, double rho, std::optional<double> wider = std::nullopt) const {
        const double slope = std::tan(k.turn / 2), t = rho * slope;
        const double lead = wider ? (*wider - rho) * slope + step_ : r_;
        // (An arc as wide as the shorter side allows leaves it no lead, to a rounding error.)
        const double slack = 1e-9 * (1 + rho);
        if (k.before - t < -slack || k.after - t < -slack) return {};
        const double leadOut = std::clamp(k.after - t, 0.0, lead);
        double leadIn = std::clamp(k.before - t, 0.0, lead);
        while (leadIn + step_ <= std::min(k.before, k.leadRoom) - t &&
               cells_.AnyWithin(k.at - k.in * (t + leadIn), r_ + h_, kTarget))
            leadIn += step_;
        Polyline out;
        const auto line = [&](P2 a, P2 b) {
            const int m = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / step_)));
            for (int j = out.empty() ? 0 : 1; j <= m; ++j) out.push_back(a + (b - a) * (static_cast<double>(j) / m));
        };
        const P2 first = k.at - k.in * t;
        line(k.at - k.in * (t + leadIn), first);
        const P2 centre = first + poly::Left(k.in) * rho;
        const int m = std::max(2, static_cast<int>(std::ceil(k.turn * rho / CornerArcStep(r_))));
        for (int j = 1; j <= m; ++j) out.push_back(centre + poly::Rotate(first - centre, k.turn * j / m));
        line(out.back(), k.at + k.out * (t + leadOut));
        // Every point in the area: an island standing in the corner beside
        // the arc keeps the tool off, and where a side is the start of a
        // round wall (a straight side of the area meeting it at an angle, as
        // an open side does), the arc and the lead out along its tangent
        // would leave the area and cut into that wall.
        for (const P2 p : out)
            if (!cells_.At(p, kAllowed) && !poly::Contains(travel_, p) &&
                poly::BoundaryDistance(travel_, p) > s_.tolerance / 4)
                return {};
        if (!s_.climb) std::reverse(out.begin(), out.end());
        return out;
    }

    // Whether the tool along the way keeps its engagement within the target
    // on the raster, or the level's where the tool's edge leaves it (judged
    // a cell apart, the material as it stands).
    bool Keeps(const MaterialGrid& grid, const Polyline& way) const {
        // The slivers round a corner lie along the tool's edge over a long
        // way: the level's raster reads up to kRasterSlack more there. The
        // corner's finer one, read as far out as the level's (a sliver a
        // hair outside the edge counts, as on a coarser raster), keeps within
        // kFineSlack of 1.1 times the straight cut's engagement, or a tenth
        // of the straight cut's where that is more (see Side).
        const std::size_t coarseMost = EdgeCount(cornerTarget_ - kRasterSlack), fineMost = EdgeCount(cornerLoopTarget_);
        return WalkCells(grid, way, [&](P2 p, P2 u, const MaterialGrid& g) {
            const std::size_t most = &g == &cells_ ? coarseMost : fineMost;
            const double rho = ReadAt(g);
            return g.CountAt(p, u * rho, poly::Left(u) * rho, edge_, kSolid, most) <= most;
        });
    }

    // Walks the way a cell of `grid` at a time, from a cell along each piece
    // to its end: `at` hears each point, the piece's direction and the raster
    // that judges the tool there (`grid`, or the level's where the tool's
    // edge leaves it), and stops the walk by answering false; false then.
    template <class At>
    bool WalkCells(const MaterialGrid& grid, const Polyline& way, At&& at) const {
        const double cell = grid.Cell();
        for (std::size_t i = 1; i < way.size(); ++i) {
            const P2 a = way[i - 1], b = way[i];
            const double len = poly::Dist(a, b);
            if (len < 1e-12) continue;
            const P2 u = (b - a) * (1 / len);
            for (double d = std::min(cell, len);; d = std::min(d + cell, len)) {
                const P2 p = a + u * d;
                const MaterialGrid& g = Reaches(grid, p, r_ + 2 * cell, true) ? grid : cells_;
                if (!at(p, u, g)) return false;
                if (d >= len) break;
            }
        }
        return true;
    }

    // The material within `half` of a corner on a raster finer than the
    // level's, less what the passes so far took: the slivers the arcs round
    // it take near the end are a cell or two of the level's raster thick,
    // too thin for it to tell their engagement.
    MaterialGrid CornerGrid(P2 c, double half, const std::vector<AdaptivePass>& passes) const {
        return FineGrid(c - P2{half, half}, c + P2{half, half}, passes, false, FineCell());
    }

    // The material in the box from `lo` to `hi` on the finer raster, less what
    // the passes took (and their helices and ramps, with `entries`).
    MaterialGrid FineGrid(P2 lo, P2 hi, const std::vector<AdaptivePass>& passes, bool entries, double cell) const {
        MaterialGrid grid(lo.x, lo.y, hi.x, hi.y, cell);
        grid.Paint(solid_, kSolid);
        const auto cut = [&](const Polyline& way) {
            std::optional<P2> before;
            for (const P2 p : way) {
                if (!Reaches(grid, p, r_)) {
                    before.reset();
                    continue;
                }
                grid.RemoveDisc(p, r_, before, 1u << kSolid);
                before = p;
            }
        };
        for (const AdaptivePass& pass : passes) {
            if (entries && pass.entry && !pass.points.empty()) {
                const AdaptiveEntry& e = *pass.entry;
                if (e.kind == AdaptiveEntry::Kind::Helix) cut(HelixWay(e.centre, e.radius));
                if (e.kind == AdaptiveEntry::Kind::Ramp) cut(RampWay(pass.points.front(), e.rampEnd));
            }
            cut(pass.points);
        }
        return grid;
    }

    // The smallest arc round a corner after one of radius `rho`, down to
    // `smallest`, that keeps the engagement on the raster.
    double NextArc(const MaterialGrid& grid, const Corner& k, double rho, double smallest) const {
        const auto keeps = [&](double q) {
            const Polyline w = RoundCorner(k, q, rho);
            return w.size() > 1 && Keeps(grid, w);
        };
        if (keeps(smallest)) return smallest;
        double lo = smallest, hi = rho;
        for (int i = 0; i < 8; ++i) {
            const double mid = (lo + hi) / 2;
            (keeps(mid) ? hi : lo) = mid;
        }
        return hi;
    }

    // Takes what a corner of the area holds in loops round it, each on a
    // smaller arc than the one before, as small as keeps the engagement
    // within the target, down to the arc that leaves no more than the
    // tolerance in the corner (or the area's own arc there). A run straight
    // into the corner meets the ends of what its sides hold across its
    // front. Where even the widest arc takes too much, or no smaller arc
    // keeps the engagement, the rest is left to the run along the walls.
    // Answers whether the corner is known to keep the engagement: the loops
    // went down to that smallest arc, or the run along the walls takes what
    // the passes left there within the loops' aim.
    bool ClearCorner(const Corner& corner, std::vector<AdaptivePass>& passes, std::optional<P2>& at) {
        const Corner k = HalfSides(corner);
        // How far the arc's middle lies from the corner, per unit of radius.
        const double leaves = 1 / std::cos(k.turn / 2) - 1, slope = std::tan(k.turn / 2);
        const double smallest = std::max(0.9 * s_.tolerance / leaves, k.round);
        double rho = std::min(2 * r_, std::min(k.before, k.after) / slope);
        if (!(rho > smallest)) return false;
        // The finer raster once the level's cannot tell: the arcs lie a few
        // of its cells apart at the corner, or it finds no smaller arc, or
        // (at narrow stepovers) it reads the bands the passes left along the
        // sides as more than the loops' aim.
        std::optional<MaterialGrid> fine;
        const auto refine = [&] {
            if (!fine) fine = CornerGrid(k.at, 2 * r_ + 2 * rho * slope + step_, passes);
        };
        // Cleared by the passes but for the sliver along the walls: the run
        // along them takes that round the corner's arc, a thin ring wrapping
        // the tool's front over more of its edge the tighter the arc; loops
        // go round only where that would take more than the loops' engagement.
        if (!k.standing) {
            refine();
            if (Keeps(*fine, AlongWalls(k, k.round))) return true;
        }
        // The first arc: the smallest that keeps the engagement (the largest
        // must, or the corner holds more than loops round it can take).
        const Polyline widest = RoundCorner(k, rho);
        if (widest.size() < 2) return false;
        if (!Keeps(cells_, widest)) {
            refine();
            if (!Keeps(*fine, widest)) {
                ClearBandEnd(corner, *fine, passes, at);
                return false;
            }
        }
        rho = NextArc(fine ? *fine : cells_, k, rho, smallest);
        Polyline way = RoundCorner(k, rho);
        // The loop cut last here: the next is reached back along it, through
        // what it cleared, and on along the side it started from (a way
        // across the corner would graze what is left in it).
        std::optional<Polyline> last;
        for (;;) {
            const std::size_t before = cells_.Count(kTarget);
            Polyline linkWay;
            AdaptiveLink link = AdaptiveLink::Down;
            if (last) {
                linkWay.assign(last->rbegin() + 1, last->rend());
            } else {
                // Onto the side from off it, as part of the cut.
                std::optional<P2> from = OffSide(way, r_ - h_);
                if (from) way.insert(way.begin(), *from);
                link = at ? Link(*at, way.front(), linkWay) : AdaptiveLink::Up;
                // Coming down from above: onto a place whose disc keeps a cell
                // off what stands (a descent grazing the band along the side
                // cuts into it), farther off the side where that is nearer.
                if (link != AdaptiveLink::Down && cells_.AnyWithin(way.front(), r_ + h_, kSolid)) {
                    if (from) way.erase(way.begin());
                    from = OffSide(way, r_ + h_);
                    // Else coming down onto material (what other corners keep
                    // within the tool's reach in a pocket little wider than the
                    // tool): no loops; the run along the walls takes the corner.
                    if (!from || cells_.AnyWithin(*from, r_ + h_, kSolid)) return false;
                    way.insert(way.begin(), *from);
                    linkWay.clear();
                    link = at ? Link(*at, way.front(), linkWay) : AdaptiveLink::Up;
                }
            }
            lastRemoved_.reset();
            for (const P2 p : way) Remove(p);
            if (fine) {
                std::optional<P2> previous;
                for (const P2 p : way) fine->RemoveDisc(p, r_, previous, 1u << kSolid), previous = p;
            }
            if (cells_.Count(kTarget) < before) {
                AdaptivePass pass;
                if (!last && at && !passes.empty()) Round(link, linkWay, *at, passes.back().points, way, 0);
                pass.link = link;
                pass.linkWay = std::move(linkWay);
                last = way;
                pass.points = std::move(way);
                at = pass.points.back();
                passes.push_back(std::move(pass));
            }
            if (rho <= smallest) return true;
            if (rho * leaves < 4 * h_ && rho * slope <= r_) refine();
            double next = NextArc(fine ? *fine : cells_, k, rho, smallest);
            // (Also where the arcs still stand wider than the tool: the first
            // loops can cut nothing, the material lying nearer the corner,
            // and the level's raster then finds no smaller arc that keeps.)
            if (next > 0.97 * rho && !fine) {
                refine();
                next = NextArc(*fine, k, rho, smallest);
            }
            if (next > 0.97 * rho) {
                if (k.round <= 0 && last) refine(), SettleWallArc(k, rho, *fine);
                return false;
            }
            way = RoundCorner(k, next, rho);
            rho = next;
            if (way.size() < 2) return false;
        }
    }

    // A corner at the closed end of a band along a wall across an open side
    // of the material, the side there shorter than the tool's radius (the
    // tool's centre has less room across the band than a loop round the
    // corner needs): a run up that side into the corner and on along the
    // wall takes the band's end across the tool's whole front. The band is
    // taken in layers instead, each a run from the open side up the short
    // side as far as keeps the engagement and on along the wall, past the
    // band's end, the last the run along the walls itself.
    void ClearBandEnd(const Corner& k, MaterialGrid& fine, std::vector<AdaptivePass>& passes, std::optional<P2>& at) {
        const double side = s_.climb ? k.before : k.after, along = s_.climb ? k.after : k.before;
        const P2 up = s_.climb ? k.in : k.out * -1.0, on = s_.climb ? k.out : k.in * -1.0;
        const P2 open = k.at - up * side;
        if (side > r_ || poly::Contains(material_, open) || poly::BoundaryDistance(material_, open) < r_ - s_.tolerance / 2)
            return;
        // The layer a height `s` up the short side, as the tool runs it.
        const auto layer = [&](double s) {
            Polyline way = PointsBetween(open, open + up * s, step_);
            for (const P2 p : PointsBetween(way.back(), way.back() + on * (along + r_), step_)) {
                if (p.x == way.back().x && p.y == way.back().y) continue;
                if (!cells_.At(p, kAllowed) && !poly::Contains(travel_, p)) break;
                way.push_back(p);
            }
            if (!s_.climb) std::reverse(way.begin(), way.end());
            return way;
        };
        for (double reached = 0; reached < side - FineCell();) {
            double s = side;
            if (!Keeps(fine, layer(s))) {
                double lo = reached, hi = side;
                for (int i = 0; i < 8; ++i) {
                    const double mid = (lo + hi) / 2;
                    (Keeps(fine, layer(mid)) ? lo : hi) = mid;
                }
                s = lo;
            }
            if (s - reached < FineCell()) return;
            reached = s;
            Polyline way = layer(s);
            if (way.size() < 2) return;
            Polyline linkWay;
            const AdaptiveLink link = at ? Link(*at, way.front(), linkWay) : AdaptiveLink::Up;
            const std::size_t before = cells_.Count(kTarget);
            lastRemoved_.reset();
            for (const P2 p : way) Remove(p);
            std::optional<P2> previous;
            for (const P2 p : way) fine.RemoveDisc(p, r_, previous, 1u << kSolid), previous = p;
            if (cells_.Count(kTarget) == before) continue;
            Append(passes, at, link, std::move(linkWay), std::move(way));
        }
    }

    // Where a loop onto the side at the start of `way` starts from, as part of
    // its cut: a link straight onto the side would graze what the passes left
    // along it, thinner than a cell. From half a stepover off it, or farther
    // where the tool's disc (of radius `clear`) holds none of that there;
    // square across where the side has no room behind the start (half of a
    // short one). The first that stays in the area where none is clear;
    // none where each would run along a wall the wrong way round.
    std::optional<P2> OffSide(const Polyline& way, double clear) const {
        const P2 u = poly::Unit(way[1] - way[0]), side = poly::Left(u) * TurnOf(false);
        std::optional<P2> from;
        for (const double back : {r_ / 2, 0.0}) {
            for (const double d : {s_.stepover / 2, s_.stepover, 2 * s_.stepover, r_ / 2, r_}) {
                const P2 off = way[0] - u * back + side * d;
                if (!cells_.At(off, kAllowed) || !poly::SegmentInside(travel_, off, way[0])) break;
                // (Across a channel narrower than that, the way onto the side
                // would run along the far wall the wrong way round.)
                const P2 v = poly::Unit(way[0] - off);
                if (!Fits(off, v) || !Fits((off + way[0]) * 0.5, v)) continue;
                if (!from) from = off;
                if (!cells_.AnyWithin(off, clear, kSolid)) return off;
            }
            if (from) break;
        }
        return from;
    }

    // Sides shorter than two tool diameters (a pocket little wider than the
    // tool): the loops round a corner keep to the half of each side next to
    // it, off what the next corner holds (a run into that would take it
    // across the tool's front). Along a longer side they come in by, their
    // lead starts no farther off than its middle: where the passes left a
    // band all along the side, it would start by the next corner, and the
    // way onto it run into that corner's material.
    Corner HalfSides(Corner k) const {
        // (A side ending where the area meets an open side of the material,
        // the tool's disc there only touching it, meets no other corner.)
        const auto open = [&](P2 end) {
            return !poly::Contains(material_, end) && poly::BoundaryDistance(material_, end) >= r_ - s_.tolerance / 2;
        };
        // (Nor one bending away from the area.)
        const bool cornerBefore = !k.bentBefore && !open(k.at - k.in * k.before);
        if (std::min(k.before, k.after) >= 4 * r_) {
            k.leadRoom = cornerBefore ? k.before / 2 : k.before;
            return k;
        }
        if (cornerBefore) k.before /= 2;
        if (!k.bentAfter && !open(k.at + k.out * k.after)) k.after /= 2;
        k.leadRoom = k.before;
        return k;
    }

    // Where the loops stop short of a sharp corner (after one of radius
    // `last`), what they leave lies along the edge of a tool going on into
    // the corner: the smallest arc, down to none, on which the run along the
    // walls takes the corner within the loops' engagement, for that run.
    void SettleWallArc(const Corner& k, double last, const MaterialGrid& grid) {
        const auto keeps = [&](double q) { return Keeps(grid, AlongWalls(k, q)); };
        if (keeps(0)) return;
        double lo = 0, hi = last;
        for (int i = 0; i < 8; ++i) {
            const double mid = (lo + hi) / 2;
            (keeps(mid) ? hi : lo) = mid;
        }
        cornerArcs_.push_back({k.at, hi});
    }

    // Where the loops stop short of a corner (or take none there), the run
    // along the walls takes the rest: judged on the corner's finer raster
    // against 1.1 times the straight cut's engagement, round the arc it takes
    // there. Where it takes more (a channel narrowing to a point, too narrow
    // for loops to go into), the place is kept for the warning.
    void JudgeWallRun(const Corner& corner, const std::vector<AdaptivePass>& passes) {
        const double straight = StraightCutEngagement(std::min(s_.stepover, 2 * r_), r_);
        const Corner k = HalfSides(corner);
        auto arc = std::find_if(cornerArcs_.begin(), cornerArcs_.end(), [&](const AdaptiveCornerArc& a) { return Near(a.at, k.at, 1e-6); });
        // A sharp corner the loops stopped short of with no arc for the run:
        // what they left at its tip is judged too (see AdaptivePlan::cornerArcs).
        if (arc == cornerArcs_.end() && k.round <= 0) arc = cornerArcs_.insert(cornerArcs_.end(), {k.at, 0});
        const double q = arc == cornerArcs_.end() ? k.round : arc->radius;
        if (1.1 * straight >= std::numbers::pi) return;
        const double slope = std::tan(k.turn / 2);
        const MaterialGrid fine = CornerGrid(k.at, 2 * r_ + 2 * q * slope + step_, passes);
        const std::size_t most = EdgeCount(1.1 * straight);
        const bool kept = WalkCells(fine, AlongWalls(k, q), [&](P2 p, P2 u, const MaterialGrid& g) {
            const double rho = ReadAt(g);
            // (Along the sides the way lies on the area's edge; beyond a short side, off it.)
            const bool in = cells_.At(p, kAllowed) || poly::BoundaryDistance(travel_, p) <= s_.tolerance;
            return !in || g.CountAt(p, u * rho, poly::Left(u) * rho, edge_, kSolid, most) <= most;
        });
        if (!kept) overBound_.push_back(k.at);
    }

    // The run along the walls round a corner on an arc of radius q (none: into
    // it), a tool radius along each side, at points at most a step apart.
    Polyline AlongWalls(const Corner& k, double q) const {
        const double t = q * std::tan(k.turn / 2);
        const P2 first = k.at - k.in * t, centre = first + poly::Left(k.in) * q;
        Polyline out;
        const auto line = [&](P2 a, P2 b) {
            const int m = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / step_)));
            for (int j = out.empty() ? 0 : 1; j <= m; ++j) out.push_back(a + (b - a) * (static_cast<double>(j) / m));
        };
        line(first - k.in * r_, first);
        const int m = std::max(2, static_cast<int>(std::ceil(k.turn * q / CornerArcStep(r_))));
        for (int j = 1; j <= m && q > 0; ++j) out.push_back(centre + poly::Rotate(first - centre, k.turn * j / m));
        line(out.back(), k.at + k.out * (t + r_));
        return out;
    }

    // A pass from a place the tool has been, towards the material beside it
    // (`towards`: where it lies, as MaterialFrom says).
    // `meet` hears the points so far and the index of one in the air a step
    // before the tool first takes material.
    AdaptivePass Cut(P2 start, P2 towards, const std::function<void(const Polyline&, std::size_t)>& meet) {
        AdaptivePass pass;
        pass.points = {start};
        if (poly::Norm(towards) < 1e-9) return pass;
        P2 u = FirstHeading(towards, turn_);
        P2 c = start;
        bool cutting = false;
        double air = 0, swing = 0;
        std::size_t lastCut = 0;
        bool met = false;
        const double approachLimit = r_ + 2 * s_.stepover;
        for (int k = 0; k < 2000000; ++k) {
            const auto next = Step(c, u, !cutting);
            if (!next) break;
            // Leaving its start along a wall the wrong way round: no pass from here.
            if (k == 0 && !Fits(start, next->second)) break;
            const double cross = poly::Cross(u, next->second), dot = poly::Dot(u, next->second);
            const double turned = std::atan2(cross, dot);
            c = next->first;
            u = next->second;
            pass.points.push_back(c);
            if (!met && cells_.AnyWithin(c, r_, kSolid)) {
                met = true;
                // A step short of the last place in the air: a link ending
                // there comes no nearer the material than a step.
                meet(pass.points, pass.points.size() - std::min<std::size_t>(3, pass.points.size()));
            }
            const auto [taken, touched] = Remove(c);
            // The pass ends where the tool last touches material.
            if (touched > 0) lastCut = pass.points.size() - 1;
            // A step that takes next to nothing counts as one through the air.
            if (taken > 2) {
                cutting = true;
                air = 0;
            } else {
                air += step_;
                if (air > (cutting ? r_ / 2 : approachLimit)) break;
            }
            // Circling round a crumb of material: the pass has done what it can.
            swing = Engagement(c, u) >= target_ / 2 ? 0.0 : swing + turned;
            if (std::abs(swing) > 2 * std::numbers::pi) break;
        }
        // Up to the last touch of the material, even when the pass took too
        // little to count as cutting: the cells are gone, so the moves stay.
        pass.points.resize(lastCut + 1);
        return pass;
    }

    static constexpr std::uint8_t kDead = 0, kPoor = 1, kFresh = 2;
    // The layers of the cells: the material to clear (what tools at the travel
    // area reach), all the material (for the engagement), the places the
    // tool centre may take, and where its disc holds no material beyond an
    // open side (see the constructor).
    static constexpr int kTarget = 0, kSolid = 1, kAllowed = 2, kAir = 3;
    static constexpr double kMaxToward = std::numbers::pi / 9;
    static constexpr double kApproachTurn = std::numbers::pi / 18;
    static constexpr double kMaxAway = 2 * std::numbers::pi / 3;
    static constexpr double kRasterSlack = 6 * std::numbers::pi / 180;
    static constexpr double kFineSlack = 1.5 * std::numbers::pi / 180;
    static constexpr double kSliverShare = 0.1;
    static constexpr double kPassSlack = 7 * std::numbers::pi / 180;
    static constexpr double kSideSliver = 5 * std::numbers::pi / 180;
    // A loop turning by more than this within a short way has a corner
    // there (by no more than the last: not a slot's round end); its sides
    // run straight while they turn by less than kStraight at each point.
    static constexpr double kCornerTurn = 20 * std::numbers::pi / 180;
    static constexpr double kFlatTurn = 170 * std::numbers::pi / 180;
    static constexpr double kSharpTurn = 60 * std::numbers::pi / 180;
    static constexpr double kStraight = 1 * std::numbers::pi / 180;

    Area travel_;
    AdaptiveSettings s_;
    MaterialGrid cells_;
    // Links keep a couple of cells off the material: a tool grazing what is
    // left along its way would read as cutting.
    ClearWays ways_{cells_, kSolid, kAllowed, s_.toolRadius + s_.linkClearance + 2 * cells_.Cell()};
    // Ways over the material: the tool's centre in its area only.
    ClearWays overWays_{cells_, -1, kAllowed, s_.toolRadius};
    Area target_material_, material_, solid_;
    // The travel area less a cell: where the raster allows the tool's centre.
    Area inner_;
    double r_ = 0, h_ = 0, step_ = 0, target_ = 0, cornerTarget_ = 0, fineCornerTarget_ = 0, cornerLoopTarget_ = 0, rho_ = 0,
           turn_ = 1;
    // Directions of the front half of the tool's edge (cosine and sine from the travel).
    std::vector<P2> edge_;
    // The most samples in material within the target.
    std::size_t targetCount_ = 0;
    std::size_t initial_ = 0;
    std::vector<P2> seeds_;
    // Places passes start from that the tool reaches from beside the material (see Touching).
    std::vector<std::pair<P2, P2>> descents_;
    // The parts entered from beside the material, not yet from within.
    std::vector<bool> touched_;
    std::optional<P2> lastRemoved_;
    double wallSide_ = 0;
    std::size_t nextSeedCalls_ = 0;
    std::vector<std::uint8_t> alive_;
    std::vector<double> distances_;
    std::vector<std::pair<double, std::size_t>> nearest_;
    std::size_t shortPass_ = 0, crumbs_ = 0;
    struct Bore {
        P2 centre;
        double depth = 0;  // how far the walls are from the centre
        // The nearest the tool's centre has come to it.
        double nearest = std::numeric_limits<double>::infinity();
    };
    // The places rooms no pass reached were entered at.
    std::vector<P2> roomsEntered_;
    std::vector<Bore> bores_, boresBefore_;
    // The loops trochoids widened to round their start before moving on.
    std::vector<std::pair<P2, double>> widened_;
    // Where trochoids along channels have started, and which way.
    std::vector<std::pair<P2, P2>> channelsTried_;
    int revived_ = 0;
    std::vector<AdaptiveCornerArc> cornerArcs_;
    // The corners where the run along the walls cuts more than the bound.
    std::vector<P2> overBound_;
    // The material round the round ends on finer rasters (see RoundEnds).
    std::vector<MaterialGrid> patches_;
    // The material ahead of a trochoid along a channel on a finer raster, while it runs.
    std::vector<MaterialGrid> channelPatches_;

public:
    const std::vector<AdaptiveCornerArc>& CornerArcs() const { return cornerArcs_; }
    const std::vector<P2>& OverBound() const { return overBound_; }
};

}  // namespace

double CornerArcStep(double r) { return r / 200; }

double StraightCutEngagement(double width, double r) {
    if (!(r > 0)) return 0;
    return std::acos(std::clamp(1.0 - width / r, -1.0, 1.0));
}

AdaptivePlan PlanAdaptiveClearing(const poly::Area& travel, const poly::Area& material, const poly::Area& standing,
                                  const AdaptiveSettings& s, const std::function<void(double)>& progress) {
    if (travel.Empty() || material.Empty() || !(s.toolRadius > 0) || !(s.stepover > 0)) return {};
    Planner planner(travel, material, standing, s);
    AdaptivePlan plan;
    plan.passes = planner.Run(progress);
    plan.left = planner.Left();
    plan.cornerArcs = planner.CornerArcs();
    plan.overBound = planner.OverBound();
    return plan;
}

}  // namespace kvmw::calc

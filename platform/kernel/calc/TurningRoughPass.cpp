// Turning rough (method 15, pattern 0): clears the stock down to F, the part
// grown by the stock remain plus the reflected insert and holder (the holder
// by its clearance too), in the radial frame.
// The region cleared is (stock containment ∩ 2D containment ∩ the part's
// range) less F's shadow seen from the open side (undercuts the insert cannot
// reach from there are bridged), so every point straight up from F is free.
//
// RoughType 0: levels along X at most DepthStep apart, cuts along Z; 2: levels
// along Z, cuts across X; 3 (and 1): passes along F's boundary grown by
// DepthStep steps, the outermost first. A cut runs from the material to F in
// the cutting direction (both ways in turn with CurMachType 1, zigzag) and
// leaves the wall it ends against (F, or the stock beyond the range) by a 45°
// pull-off of one level at the retract feed (then rapids straight up to the
// clearance level with RetractToClearanceAreaFlg), then rapids back off the
// stock along the level just cleared. MachiningAreaMode 0 cuts level after level, 1 region
// after region. RemoveCuspsFlg follows F's boundary after each level
// (CuspsMachiningOrder 0) or once after all (1).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <map>
#include <optional>
#include <string>

#include "calc/ArcFitting.h"
#include "calc/TurningPasses.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/kernel/mwTurningBore.h"
#include "kavri/win/RecentResults.h"

namespace kvmw::calc::turning {

using poly::Area;
using poly::P2;
using poly::Polyline;

namespace {

constexpr const wchar_t* kTurningRoughJob = L"Turning rough";
// Why the rough leaves stock beyond its allowance. What the insert's own
// edges cannot reach, the part hides or the levels step over is told; what
// the holder keeps the passes off, or passes cut short, is warned of.
constexpr const wchar_t* kCutShort = L"as passes were cut short to keep the tool off stock still uncut";
constexpr const wchar_t* kBetweenLevels = L"between the levels";
constexpr const wchar_t* kHidden = L"as the part stands over it seen from where the passes come in";
constexpr const wchar_t* kByEdges = L"as the insert's edges would meet the part there";
constexpr const wchar_t* kByHolder = L"as the holder would meet the part there";
constexpr const wchar_t* kByEdgesAndHolder = L"as the insert's edges and the holder would meet the part there";
constexpr double kFar = 1000.0;
constexpr double kProbe = 0.05;

// The direction the levels climb (away from the material) and the direction
// the cuts run, in the radial frame.
struct Directions {
    P2 up, progress;
};

Directions RoughDirections(int type, int cuttingSide, int cuttingDirection) {
    if (cuttingSide < 0 || cuttingSide > 2)
        Refuse(L"Turning rough: cutting side {0} is not available; use 0 (outside), 1 (inside) or 2 (face)",
               {cuttingSide});
    const double s = cuttingDirection == 1 ? -1.0 : 1.0;
    const double outward = cuttingSide == 1 ? -1.0 : 1.0;
    if (type == 2) {
        // Levels along Z from the free end, cuts across X into the material.
        if (cuttingSide == 2) return {{0, 1}, {s, 0}};
        return {{0, 1}, {-outward, 0}};
    }
    // Levels along X from the outside (the bore on the inside), cuts along Z.
    if (cuttingSide == 2) return {{1, 0}, {0, -1}};
    return {{outward, 0}, {0, s}};
}

double Along(P2 p, P2 d) { return poly::Dot(p, d); }

double Extreme(const Area& a, P2 d, bool highest) {
    double best = highest ? -1e300 : 1e300;
    for (const Polyline& loop : a.Loops())
        for (P2 p : loop) best = highest ? std::max(best, Along(p, d)) : std::min(best, Along(p, d));
    return best;
}

// The index of the shape of the area holding the point; -1 when none does.
int ShapeOf(const Area& a, P2 p) {
    for (std::size_t i = 0; i < a.shapes.size(); ++i) {
        Area one;
        one.shapes.push_back(a.shapes[i]);
        if (poly::Contains(one, p)) return static_cast<int>(i);
    }
    return -1;
}

// The area of the region and its first moment about the spindle axis
// (the integral of x over it): 2π times the moment is the volume the region
// spins, the radial frame's x being the radius.
struct Spun {
    double area = 0, moment = 0;
};

Spun SpunOf(const Area& a) {
    Spun s;
    for (const Polyline& loop : a.Loops())
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const P2 p = loop[i], q = loop[(i + 1) % loop.size()];
            const double cross = p.x * q.y - q.x * p.y;
            s.area += cross / 2;
            s.moment += (p.x + q.x) * cross / 6;
        }
    return s;
}

// A straight edge of the insert, as offsets from the reference point, with
// its outward normal.
struct InsertEdge {
    P2 a, b, out;
};

// The edges of a cornered insert that do not cut: all but the nose (the
// corner at the reference point) and the two straight edges that meet at it,
// that is the far corners and the back edges. None for a round insert, or
// when no corner of the contour is the nose. The nose's chords stand up to
// `chord` off its arc.
std::vector<InsertEdge> NonCuttingEdges(const Polyline& insert, const Nose& nose, double chord) {
    const std::size_t n = insert.size();
    if (n < 3) return {};
    const double onNoseWithin = 1e-3 + chord;
    auto onNose = [&](std::size_t i) { return poly::Dist(insert[i], nose.centre) <= nose.radius + onNoseWithin; };
    std::size_t first = n;  // a vertex of the nose whose predecessor is not
    for (std::size_t i = 0; i < n && first == n; ++i)
        if (onNose(i) && !onNose((i + n - 1) % n)) first = i;
    if (first == n) return {};
    std::vector<bool> cutting(n, false);  // edge i runs from vertex i to vertex i + 1
    std::size_t last = first;
    while (onNose((last + 1) % n)) {
        cutting[last] = true;
        last = (last + 1) % n;
    }
    // The straight edge on either side of the nose, with any collinear pieces.
    auto direction = [&](std::size_t i) { return poly::Unit(insert[(i + 1) % n] - insert[i]); };
    auto straight = [&](std::size_t i, bool forward) {
        cutting[i] = true;
        for (std::size_t next = forward ? (i + 1) % n : (i + n - 1) % n;
             !cutting[next] && std::abs(poly::Cross(direction(i), direction(next))) < 1e-9;
             next = forward ? (i + 1) % n : (i + n - 1) % n)
            cutting[i = next] = true;
    };
    straight(last, true);
    straight((first + n - 1) % n, false);
    const double turn = poly::SignedArea(insert) > 0 ? -1.0 : 1.0;  // outward of a counter-clockwise loop: right
    std::vector<InsertEdge> edges;
    for (std::size_t i = 0; i < n; ++i) {
        const P2 a = insert[i], b = insert[(i + 1) % n];
        if (cutting[i] || poly::Dist(a, b) < kEps) continue;
        edges.push_back({a, b, poly::Left(poly::Unit(b - a)) * turn});
    }
    return edges;
}

// An arc that takes the place of a cut's chords from points[first] to
// points[last], about `centre` by `sweep` (radians, counter-clockwise in the
// radial frame when above 0).
struct CutArc {
    std::size_t first = 0, last = 0;
    P2 centre;
    double sweep = 0;
    // The arc's point `share` of the way along it from `from`.
    P2 At(P2 from, double share) const { return centre + poly::Rotate(from - centre, sweep * share); }
};

// One cut: its points in cutting order, the level it belongs to, whether it
// is entered from the open side (else from above) and leaves into F; the
// arcs fitted into it, in order.
struct Cut {
    Polyline points;
    std::vector<CutArc> arcs;
    // The cut after its first point, in order: each point no arc stands in
    // for to `onPoint`, each arc to `onArc`.
    template <class OnPoint, class OnArc>
    void Walk(OnPoint&& onPoint, OnArc&& onArc) const {
        std::size_t i = 1;
        for (const CutArc& arc : arcs) {
            for (; i <= arc.first; ++i) onPoint(points[i]);
            onArc(arc);
            i = arc.last + 1;
        }
        for (; i < points.size(); ++i) onPoint(points[i]);
    }
    // The way the cut runs: its points with the arcs as chords within a
    // micron of them.
    Polyline Way() const {
        Polyline out{points.front()};
        Walk([&](P2 p) { out.push_back(p); },
             [&](const CutArc& arc) {
                 AppendArcChords(out, points[arc.first], arc.centre, arc.sweep);
                 out.back() = points[arc.last];
             });
        return out;
    }
    int level = 0;
    int shape = 0;
    bool openStart = false;
    bool endsAtF = false;
    bool cusp = false;
};

class RoughPlanner {
public:
    // A holder that only touches the stock by this much (along the allowance
    // the part's obstacle keeps, or at the end of the range) does not meet it.
    static constexpr double kHolderTouch = 0.002;
    // The least room the holder keeps from the part grown by its allowance.
    static constexpr double kHolderClearance = 0.2;
    RoughPlanner(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report)
        : geo_(geo), report_(report), mp_(geo.GetMachParam()),
          t_(mp_.GetTpCalcMethodsParams().GetTurningTpCalcParams()) {}

    // `barLeft`, where given: what the bar leaves in a bore where it cannot
    // reach (BarLeaves), set once the levels' region is known, so also when
    // the rough is refused after that; no text when it reaches all.
    cadcam::mwToolPath Run(std::wstring* barLeft = nullptr);
    // The stock beyond the limits the levels cut on their way to the area within them.
    const cadcam::mwTurningBeyondLimits& BeyondLimits() const { return beyondLimits_; }

private:
    void Prepare();
    // The rough's directions, F's shadow and the region its reference point
    // clears.
    Directions Regions(int& type);
    // Inside a bore, the stock the insert could cut were the bar not in the
    // way, but cannot as it is: its far side would meet the bore's far wall,
    // or its turret (past the bar's end) would enter the stock. No text when
    // there is none.
    std::wstring BarLeaves(const Directions& d) const;
    std::vector<Cut> Levels(const Directions& d);
    std::vector<Cut> Offsets(const Directions& d);
    // Pieces of F's boundary within the band of levels [low, high] (all when
    // the band is empty), run in the cutting direction.
    std::vector<Cut> CuspPieces(const Directions& d, double low, double high, int level);
    void Orient(Polyline& piece, P2 progress) const {
        if (Along(piece.back() - piece.front(), progress) < 0) std::reverse(piece.begin(), piece.end());
    }
    bool InShadow(P2 p) const { return poly::Contains(shadow_, p); }
    // Keeps the holder, and the insert's edges that do not cut, off the stock
    // the cuts so far leave: the cut, entered down from `above` to `entry`
    // (fed from `reachable`), is shortened where either would meet that stock
    // (false: nothing of it is left), and the report says so. The insert's
    // sweep of what is cut is then taken off the stock.
    // The stock the insert would have cut beyond a stop is left, so a cut
    // stopped is judged again, `again` times at most.
    static constexpr int kJudgedAgain = 3;
    bool KeepToolOffStock(Cut& c, P2 above, P2 reachable, P2 entry, int again = kJudgedAgain);
    // With arc fitting, the runs of the cut's chords that keep to a circle
    // within the arc tolerance become arcs where the arc stands on the safe
    // side of them, judged along the arc itself: out of F, the insert taking
    // no stock the chords leave, the holder off `blocked` (where it would
    // meet the stock the cut leaves) and the insert's edges that do not cut
    // off the stock.
    void FitArcs(Cut& c, const Area& blocked) const;
    // Where the reference point may not go so that the holder, run along
    // `way` (down to the cut and along `cut`, from its entry), keeps off the
    // stock the cut leaves but for a touch (`met`: where it overlaps that
    // stock at all; `byFixture`: where it would overlap the fixture); empty
    // without a holder.
    Area HolderBlocked(const Polyline& way, const Polyline& cut, Area* met, Area* byFixture) const;
    // Where the stock the cuts leave stands beyond the allowance: a line of
    // the report for each piece, saying where, how much and why.
    void ReportStockLeft() const;
    // A rapid keeps this far off the stock the cuts so far leave: it neither
    // touches it nor skims a surface just cut.
    static constexpr double kRapidGap = 0.05;
    // The last point of the way down from `above` to `entry` where the insert
    // is still a rapid's gap off the stock the cuts so far leave, or `entry`
    // when it keeps off all the way: rapids end there, the rest is fed.
    P2 LastClearOnWayDown(P2 above, P2 entry) const {
        constexpr double kSample = 0.1;
        // The stock about the insert's whole way down: the rest of it (the
        // steps the levels leave at the range's ends) lies far from it.
        const Area near = poly::Intersection(material_, poly::BoundingRect(SweptAlong(insert_, Polyline{above, entry}), 1.0));
        const Area left = poly::Offset(near, kRapidGap, kContourTolerance);
        if (left.Empty()) return entry;
        const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(above, entry) / kSample)));
        const auto sample = [&](int i) { return above + (entry - above) * (static_cast<double>(i) / n); };
        // The insert's sweep from `above` only grows on the way down: the
        // first sample it meets the stock at is found by halving, not by
        // stepping down a long way a tenth at a time.
        const auto meets = [&](int i) {
            return !poly::Intersection(left, SweptAlong(insert_, Polyline{above, sample(i)})).Empty();
        };
        if (!meets(n)) return entry;
        int clear = 0, met = n;
        while (met - clear > 1) {
            const int mid = clear + (met - clear) / 2;
            (meets(mid) ? met : clear) = mid;
        }
        return sample(clear);
    }
    // Whether a fed way makes an edge of the insert that does not cut meet
    // the stock the cuts so far leave (more than a touch): an edge that leads
    // a move sweeps what lies ahead of it. One that advances by no more than
    // a touch (sliding along itself, as along a wall it leans like) cannot.
    // Along an arc's short chords (`byDirection`) an edge leads a chord
    // whose direction it faces by more than that touch in a millimetre.
    bool NonCuttingEdgesMeetStock(const Polyline& way, bool byDirection = false) const {
        constexpr double kTouch = 0.01;
        std::vector<Polyline> swept;
        for (std::size_t i = 1; i < way.size(); ++i) {
            const P2 a = way[i - 1], b = way[i];
            const P2 move = byDirection ? poly::Unit(b - a) : b - a;
            for (const InsertEdge& e : nonCutting_)
                if (poly::Dot(e.out, move) > kTouch) swept.push_back({a + e.a, a + e.b, b + e.b, b + e.a});
        }
        if (swept.empty()) return false;
        const Area sweep = poly::UnionOfPolygons(swept);
        const Area near = poly::Intersection(material_, poly::BoundingRect(sweep, 1.0));
        return !poly::Intersection(poly::Offset(near, -kTouch, kContourTolerance), sweep).Empty();
    }
    // Whether the holder, moved along a fed way, meets the stock the cuts so
    // far leave (more than the touch a cut lets it graze by); inside a bore
    // also the far side's stock, towards which it reaches.
    bool HolderMeetsStock(const Polyline& way) const {
        if (holder_.empty()) return false;
        Area swept;
        for (const Polyline& loop : holder_) swept = poly::Union(swept, SweptAlong(loop, way));
        const auto meets = [&](const Area& stock) {
            const Area near = poly::Intersection(stock, poly::BoundingRect(swept, 1.0));
            return !poly::Intersection(poly::Offset(near, -kHolderTouch, kContourTolerance), swept).Empty();
        };
        return meets(material_) || (t_.GetCuttingSide() == 1 && meets(Mirrored(material_, -1.0)));
    }
    // A way down into a cut's start from above that no edge which does not
    // cut leads through the stock left: straight down to a point over the
    // start, then fed to it along the feed direction nearest straight down
    // that keeps those edges behind (parallel to a 95° insert's back edge,
    // which leans over the stock beside it). The point is the lowest within
    // two levels whose way down clears; none when no such way is found.
    std::optional<P2> WayDownClearOfTheBackEdges(P2 s, const Directions& d, double safe) const {
        const P2 down = d.up * -1.0;
        std::optional<P2> feed;
        std::vector<P2> candidates;
        for (const InsertEdge& e : nonCutting_) {
            const P2 along = poly::Unit(e.b - e.a);
            candidates.push_back(along);
            candidates.push_back(along * -1.0);
        }
        double best = 0;
        for (P2 m : candidates) {
            const double cosine = Along(m, down);
            if (cosine <= best + kEps) continue;
            bool behind = true;
            for (const InsertEdge& e : nonCutting_) behind = behind && poly::Dot(e.out, m) <= 1e-9;
            if (behind) best = cosine, feed = m * (1.0 / cosine);
        }
        if (!feed) return std::nullopt;
        constexpr int kTries = 8;
        for (int j = 1; j <= kTries; ++j) {
            const double rise = spacing_ * j / (kTries / 2);
            if (Along(s, d.up) + rise > safe - kEps) break;
            const P2 over = s - *feed * rise;
            if (!ClearOfTheShadowsCore(s, over)) continue;
            const Polyline way{LastClearOnWayDown(over + d.up * (safe - Along(over, d.up)), over), over, s};
            if (!NonCuttingEdgesMeetStock(way)) return over;
        }
        return std::nullopt;
    }
    // Where a lead and the link onto or off it may run (plane frame): off F,
    // touching it allowed, and through the air the cuts before it left,
    // `stock` standing: the lead's insert off that stock but for a touch, the
    // link's a gap away from it (no link skims a surface just cut).
    MoveClear LeadsClearOf(const Area& stock) const {
        constexpr double kTouch = 0.01;
        return [this, touched = poly::Offset(stock, -kTouch, kContourTolerance),
                kept = poly::Offset(stock, kRapidGap, kContourTolerance)](P2 a, P2 b, bool link) {
            const P2 ra = ToRadial(a, side_), rb = ToRadial(b, side_);
            const Area& air = link ? kept : touched;
            return ClearOfTheShadowsCore(ra, rb) &&
                   (air.Empty() || poly::Intersection(air, SweptAlong(insert_, Polyline{ra, rb})).Empty());
        };
    }
    // As Clear, touching F allowed: a way along F's boundary (a back edge
    // sliding down a wall it leans like) keeps out of its core.
    bool ClearOfTheShadowsCore(P2 a, P2 b) const { return KeepsOut(shadowCore_, a, b); }
    // Whether the way from a to b keeps out of F's shadow; a itself may lie
    // on its edge (the end of a cut).
    bool Clear(P2 a, P2 b) const { return KeepsOut(shadow_, a, b); }
    // Whether the way from a to b, sampled every 0.1 mm past a, keeps out of
    // the area.
    static bool KeepsOut(const Area& area, P2 a, P2 b) {
        const int n = std::max(2, static_cast<int>(std::ceil(poly::Dist(a, b) / 0.1)));
        for (int i = 1; i <= n; ++i)
            if (poly::Contains(area, a + (b - a) * (static_cast<double>(i) / n))) return false;
        return true;
    }

    const mwGeoLib& geo_;
    mwGeoLib::mwCollisionsReport& report_;
    const mw5axParams& mp_;
    const mwTurningTpCalcParams& t_;
    double side_ = 1;
    Area part_, grown_, f_, shadow_, stock_, limits_, within_, region_;
    Area unlimited_;  // within_ but for the 2D containment
    Area shadowCore_;  // F's shadow less a hair
    Area farF_;  // inside a bore: F of the bore's far wall
    Area byInsert_;  // F of the insert alone
    Area barTooShort_;  // inside a bore: where the bar's end would be in the stock
    double barLength_ = 0;  // the bar's reach along the axis from the tip
    Polyline insert_;       // kept off the part and the stock: holds the whole insert
    Polyline insertSwept_;  // what the insert takes away: within it
    std::vector<InsertEdge> nonCutting_;  // the insert's edges that must not cut
    std::vector<Polyline> holder_;
    Area material_;  // the stock the cuts written so far leave, and the fixture
    Area fixture_;   // the fixture's section, grown by the safe gap
    bool limited_ = false;
    bool shortened_ = false;  // a pass was cut short to keep the tool off stock still uncut
    double step_ = 1;
    double spacing_ = 1;  // the levels' spacing, at most the step
    std::vector<double> levelHeights_;  // each level's height along up, from the top one's start (0)
    std::optional<std::vector<Polyline>> cuspBoundary_;  // F's boundary the cusp pieces are cut from
    cadcam::mwTurningBeyondLimits beyondLimits_;
};

void RoughPlanner::Prepare() {
    if (const std::wstring why = cadcam::TurningToolInBore(geo_); !why.empty()) Refuse(why);
    auto [side, part] = PartOfDrive(
        geo_, L"Turning rough: there is no outline of the part (drive curves); pick the part or elements to rough to");
    if (geo_.GetStock2dContainment().IsEmpty())
        Refuse(L"Turning rough: there is no stock to rough (Stock2dContainment); give the machining a stock");
    const auto stockCurves = PlaneContours(geo_.GetStock2dContainment(), kContourTolerance);
    side_ = side;
    part_ = std::move(part);
    step_ = t_.GetDepthStep();
    if (!(step_ > 0) || !std::isfinite(step_))
        Refuse(L"Turning rough: the depth step DepthStep must be above 0 mm (it is {0}); give a step between layers",
               {step_});
    grown_ = GrownPart(part_, mp_);
    // The holder runs over the allowance the rough leaves (under a collar,
    // along it): never on it, by the clearance asked or kHolderClearance.
    insert_ = InsertOffsets(geo_, kTurningRoughJob);
    // F as ToolObstacle makes it, the insert's part kept for the report of
    // the stock left.
    byInsert_ = Obstacle(grown_, insert_);
    f_ = poly::Union(byInsert_, HolderObstacle(grown_, geo_, kHolderClearance));
    farF_ = FarWallObstacle(grown_, geo_, kTurningRoughJob);
    insertSwept_ = InsertSweptOffsets(geo_, kTurningRoughJob);
    nonCutting_ = NonCuttingEdges(insert_, InsertNose(geo_, kTurningRoughJob), CutChordTolerance(mp_));
    holder_ = HolderOffsets(geo_);
    stock_ = Mirrored(PlaneArea(geo_.GetStock2dContainment(), kContourTolerance), SideOfCurves(stockCurves));
    if (t_.GetCuttingSide() == 1 && !holder_.empty()) {
        // A bar along the axis reaches from the tip to its end; the tip goes
        // no deeper than leaves that end out of the stock.
        double along = 0, lo = 1e300, hi = -1e300;
        for (const Polyline& loop : holder_)
            for (P2 p : loop) along += p.y, lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        const bool towardsHigh = along > 0;
        barLength_ = towardsHigh ? hi : -lo;
        constexpr double kWide = 1e4;
        const double mouth = towardsHigh ? Extreme(stock_, P2{0, 1}, true) : Extreme(stock_, P2{0, 1}, false);
        const double deepest = towardsHigh ? mouth + kClearance - barLength_ : mouth - kClearance + barLength_;
        const double beyond = towardsHigh ? deepest - kWide : deepest + kWide;
        barTooShort_ = poly::Nest({Polyline{{-kWide, std::min(deepest, beyond)}, {kWide, std::min(deepest, beyond)},
                                            {kWide, std::max(deepest, beyond)}, {-kWide, std::max(deepest, beyond)}}});
    }
    // The stock the machinings before this one left, where given: the
    // holder and the rapids keep off what is still there.
    material_ = stock_;
    if (const Area before = RemainingStock(geo_); !before.Empty()) material_ = poly::Intersection(material_, before);
    // A fixture stands there as stock the cuts never take: the holder, the
    // leads and the rapids keep off it too.
    fixture_ = FixtureSection(geo_);
    if (!fixture_.Empty()) material_ = poly::Union(material_, fixture_);
    within_ = stock_;
    unlimited_ = stock_;
    if (!geo_.Get2dContainmentCurves().IsEmpty()) {
        limits_ = Mirrored(PlaneArea(geo_.Get2dContainmentCurves(), kContourTolerance), side_);
        limited_ = true;
        within_ = poly::Intersection(within_, limits_);
    }
    // Within the part's range: its Z extent on a diameter, its radii on a
    // face; never past the axis.
    constexpr double kWide = 1e4;
    const bool face = t_.GetCuttingSide() == 2;
    const P2 along = face ? P2{1, 0} : P2{0, 1};
    const double lo = Extreme(part_, along, false), hi = Extreme(part_, along, true);
    const Area range = face ? poly::Nest({Polyline{{std::max(0.0, lo), -kWide}, {hi, -kWide}, {hi, kWide},
                                                   {std::max(0.0, lo), kWide}}})
                            : poly::Nest({Polyline{{0, lo}, {kWide, lo}, {kWide, hi}, {0, hi}}});
    within_ = poly::Intersection(within_, range);
    unlimited_ = poly::Intersection(unlimited_, range);
}

std::vector<Cut> RoughPlanner::Levels(const Directions& d) {
    const double top = Extreme(region_, d.up, true), bottom = Extreme(region_, d.up, false);
    const int n = std::max(1, static_cast<int>(std::ceil((top - bottom) / step_ - 1e-9)));
    const double spacing = (top - bottom) / n;
    spacing_ = spacing;
    // Limits inside the stock leave stock beyond them over the region, which
    // the insert takes on its way to the region's levels: it is cut in levels
    // at most the step apart from the stock's surface down to the limit, the
    // last of them at the limit, so no level cuts deeper than the step.
    Area cutArea = region_, openBefore = limits_;
    int above = 0;
    double over = 0;
    if (limited_) {
        const Area beyond = poly::Difference(
            poly::Intersection(poly::Difference(unlimited_, shadow_), Swept(region_, d.up * kFar)), region_);
        const double surface = beyond.Empty() ? top : Extreme(beyond, d.up, true);
        if (surface > top + 1e-3) {
            above = static_cast<int>(std::ceil((surface - top) / step_ - 1e-9));
            over = (surface - top) / above;
            cutArea = poly::Union(region_, beyond);
            openBefore = poly::Union(limits_, Swept(limits_, d.up * kFar));
            spacing_ = std::min(spacing_, over);
            beyondLimits_ = {above, Extreme(beyond, P2{1, 0}, false), Extreme(beyond, P2{1, 0}, true),
                             Extreme(beyond, P2{0, 1}, false), Extreme(beyond, P2{0, 1}, true)};
        }
    }
    const double from = Extreme(cutArea, d.progress, false) - 1.0, to = Extreme(cutArea, d.progress, true) + 1.0;
    std::vector<Cut> cuts;
    levelHeights_.assign(above + n + 1, top + above * over);
    for (int i = 1 - above; i <= n; ++i) {
        // The lowest level a hair above the bottom, so the line meets the region.
        const double h = i <= 0 ? top - i * over : std::max(top - i * spacing, bottom + 1e-3);
        levelHeights_[i + above] = i <= 0 ? h : top - i * spacing;
        const Polyline line{d.up * h + d.progress * from, d.up * h + d.progress * to};
        for (Polyline& piece : poly::ClipInside({line}, cutArea)) {
            if (poly::Length(piece, false) < 1e-6) continue;
            Orient(piece, d.progress);
            Cut c;
            c.level = i + above;
            c.shape = std::max(0, ShapeOf(region_, (piece.front() + piece.back()) * 0.5));
            const P2 before = piece.front() - d.progress * kProbe;
            c.openStart = !InShadow(before) && (!limited_ || poly::Contains(openBefore, before));
            c.endsAtF = InShadow(piece.back() + d.progress * kProbe);
            c.points = {piece.front(), piece.back()};
            cuts.push_back(std::move(c));
        }
    }
    return cuts;
}

std::vector<Cut> RoughPlanner::Offsets(const Directions& d) {
    spacing_ = step_;
    std::vector<std::vector<Polyline>> passes;
    const double reach = Extreme(within_, d.up, true) - Extreme(within_, d.up, false);
    const double across = Extreme(within_, d.progress, true) - Extreme(within_, d.progress, false);
    const int most = static_cast<int>(std::ceil((reach + across) / step_)) + 1;
    for (int k = 0; k <= most; ++k) {
        const Area grown = k > 0 ? poly::Offset(shadow_, k * step_, kContourTolerance) : shadow_;
        std::vector<Polyline> pieces = poly::ClipInside(VisibleBoundary(grown, d.up * -1.0), within_);
        std::vector<Polyline> kept;
        for (Polyline& piece : pieces)
            if (poly::Length(piece, false) >= 1e-6) kept.push_back(std::move(piece));
        if (kept.empty()) {
            if (k > 0) break;
            continue;
        }
        passes.push_back(std::move(kept));
    }
    std::vector<Cut> cuts;
    int level = 0;
    for (auto pass = passes.rbegin(); pass != passes.rend(); ++pass) {
        ++level;
        for (Polyline piece : *pass) {
            Orient(piece, d.progress);
            Cut c;
            c.level = level;
            c.shape = std::max(0, ShapeOf(region_, piece.front()));
            c.openStart = false;
            c.endsAtF = false;
            c.points = poly::Simplify(piece, kContourTolerance, false);
            cuts.push_back(std::move(c));
        }
    }
    return cuts;
}

std::vector<Cut> RoughPlanner::CuspPieces(const Directions& d, double low, double high, int level) {
    // F's boundary as seen from the levels' side: in a bore the far wall's F
    // stands on that side and would hide the wall, so it only takes away the
    // pieces the tool cannot reach.
    // The same for every level: found once.
    if (!cuspBoundary_) {
        const bool bore = !farF_.Empty();
        const Area near = bore ? Swept(f_, d.up * -kFar) : shadow_;
        cuspBoundary_ =
            poly::ClipInside(VisibleBoundary(near, d.up * -1.0), bore ? poly::Difference(within_, farF_) : within_);
    }
    std::vector<Polyline> pieces = *cuspBoundary_;
    if (high > low) {
        constexpr double kWide = 1e4;
        const P2 a = d.up * low, b = d.up * high, w = d.progress * kWide;
        pieces = poly::ClipInside(pieces, poly::Nest({Polyline{a - w, a + w, b + w, b - w}}));
    }
    std::vector<Cut> cuts;
    for (Polyline& piece : pieces) {
        if (poly::Length(piece, false) < 1e-6) continue;
        Orient(piece, d.progress);
        Cut c;
        c.level = level;
        c.cusp = true;
        c.points = poly::Simplify(piece, kContourTolerance, false);
        cuts.push_back(std::move(c));
    }
    std::sort(cuts.begin(), cuts.end(), [&](const Cut& a, const Cut& b) {
        return Along(a.points.front(), d.progress) < Along(b.points.front(), d.progress);
    });
    return cuts;
}

bool RoughPlanner::KeepToolOffStock(Cut& c, P2 above, P2 reachable, P2 entry, int again) {
    Polyline cut{entry};
    cut.insert(cut.end(), c.points.begin(), c.points.end());
    // The way down to the entry, then along the cut.
    Polyline way{above};
    if (poly::Dist(above, reachable) > kEps && poly::Dist(reachable, entry) > kEps) way.push_back(reachable);
    const std::size_t fedFrom = way.size() - 1;  // the index of the way's first fed point
    way.insert(way.end(), cut.begin(), cut.end());
    Area met;        // where the holder overlaps the stock at all
    Area byFixture;  // where it would overlap the fixture
    Area blocked = HolderBlocked(way, cut, &met, &byFixture);
    // Along the way a twentieth of a millimetre at a time: the last point
    // clear of `blocked`, and the last the insert's edges that do not cut
    // reach clear of the stock, ends the cut. Those edges are followed on the
    // fed way only (the rapid above it keeps the whole insert off the stock),
    // on the stretches they lead.
    constexpr double kSample = 0.05;
    std::size_t reached = 0;  // the points of `way` passed clear
    std::optional<P2> last, meet;
    bool byTheHolder = true;
    // The last samples passed, with the points of `way` passed by then: a cut
    // the holder stops ends where the holder is clear of the stock, not
    // within the touch it is let graze along.
    struct Passed {
        P2 at;
        std::size_t reached;
    };
    std::vector<Passed> recent;
    // The way down from above the stock is sampled all along, far from the
    // little the holder may meet: a point off that box is clear.
    P2 blockedLo{1e300, 1e300}, blockedHi{-1e300, -1e300};
    for (const Polyline& loop : blocked.Loops())
        for (P2 q : loop)
            blockedLo = {std::min(blockedLo.x, q.x), std::min(blockedLo.y, q.y)},
            blockedHi = {std::max(blockedHi.x, q.x), std::max(blockedHi.y, q.y)};
    const auto inBlocked = [&](P2 p) {
        return p.x >= blockedLo.x && p.x <= blockedHi.x && p.y >= blockedLo.y && p.y <= blockedHi.y &&
               poly::Contains(blocked, p);
    };
    constexpr std::size_t kBackOff = 10;
    for (std::size_t i = 0; i < way.size() && !meet; ++i) {
        const P2 from = i == 0 ? way[0] : way[i - 1], to = way[i];
        const bool edgesLead = i > fedFrom && NonCuttingEdgesMeetStock({from, to});
        if (blocked.Empty() && !edgesLead) {
            last = to;
            reached = i + 1;
            continue;
        }
        const int n = i == 0 ? 0 : std::max(1, static_cast<int>(std::ceil(poly::Dist(from, to) / kSample)));
        for (int k = i == 0 ? 0 : 1; k <= n; ++k) {
            const P2 p = n == 0 ? to : from + (to - from) * (static_cast<double>(k) / n);
            if (inBlocked(p)) {
                meet = p;
                break;
            }
            if (edgesLead && NonCuttingEdgesMeetStock({from, p})) {
                meet = p;
                byTheHolder = false;
                break;
            }
            last = p;
            recent.push_back({p, i});
            if (recent.size() > kBackOff) recent.erase(recent.begin());
        }
        if (!meet) reached = i + 1;
    }
    if (meet && byTheHolder && last && poly::Contains(met, *last)) {
        for (auto r = recent.rbegin(); r != recent.rend(); ++r)
            if (!poly::Contains(met, r->at)) {
                last = r->at;
                reached = r->reached;
                break;
            }
    }
    auto plane = [this](P2 p) { return ToRadial(p, side_); };
    if (meet) {
        const P2 at = plane(*meet);
        // `way` holds `above`, the fed way's first point, `entry` and the
        // cut's points: a cut met before its first point is reached is left out.
        const std::size_t firstOfCut = fedFrom + 2;
        const bool none = reached <= firstOfCut || !last;
        // The holder stopped by the fixture (not by stock) is told so.
        const bool atFixture = byTheHolder && poly::Contains(poly::Offset(byFixture, kHolderTouch, kContourTolerance), *meet);
        std::wstring text = std::wstring(L"Turning rough: ") +
                            (byTheHolder ? L"the holder" : L"the insert's back edge or far corner") +
                            (atFixture ? L" would meet the fixture" : L" would meet stock still uncut") + L" at X = " +
                            Millimetres(at.x) + L" mm, Z = " + Millimetres(at.y) + L" mm, so pass " +
                            std::to_wstring(c.level);
        if (none) {
            text += L" is left out there";
        } else {
            const P2 end = plane(*last);
            text += L" stops at X = " + Millimetres(end.x) + L" mm, Z = " + Millimetres(end.y) + L" mm";
        }
        shortened_ = true;
        text += atFixture     ? L"; hold the part where the holder passes clear, or use a holder that clears it"
                : byTheHolder ? L"; rough that stock first, or use a holder that clears it"
                              : L"; rough that stock first, or use an insert that clears it";
        Polyline kept;
        if (!none) {
            kept.assign(c.points.begin(), c.points.begin() + static_cast<std::ptrdiff_t>(reached - firstOfCut));
            if (poly::Dist(kept.back(), *last) > kEps) kept.push_back(*last);
        }
        if (kept.size() < 2 || again <= 0) report_.AddCollision(text);
        if (kept.size() < 2) return false;
        c.points = std::move(kept);
        c.endsAtF = false;
        if (again > 0) {
            // Judged again, the shorter cut reports where it stops, or this
            // stop holds.
            const Polyline stopped = c.points;
            if (!KeepToolOffStock(c, above, reachable, entry, again - 1)) return false;
            if (c.points.size() == stopped.size() && poly::Dist(c.points.back(), stopped.back()) < kEps)
                report_.AddCollision(text);
            return true;
        }
    }
    FitArcs(c, blocked);
    cut.assign(1, entry);
    for (P2 p : c.Way()) cut.push_back(p);
    if (!c.arcs.empty() && !holder_.empty()) {
        // Where the arcs leave more of the stock than the chords would, the
        // holder following the cut may meet it: the cut then stays lines.
        Polyline arcWay(way.begin(), way.begin() + static_cast<std::ptrdiff_t>(fedFrom) + 1);
        arcWay.insert(arcWay.end(), cut.begin(), cut.end());
        const Area arcBlocked = HolderBlocked(arcWay, cut, nullptr, nullptr);
        for (std::size_t i = 1; i < arcWay.size() && !c.arcs.empty(); ++i)
            if (!KeepsOut(arcBlocked, arcWay[i - 1], arcWay[i])) c.arcs.clear();
        if (c.arcs.empty()) {
            cut.assign(1, entry);
            cut.insert(cut.end(), c.points.begin(), c.points.end());
        }
    }
    material_ = poly::Difference(material_, SweptAlong(insertSwept_, cut));
    return true;
}

Area RoughPlanner::HolderBlocked(const Polyline& way, const Polyline& cut, Area* met, Area* byFixture) const {
    if (holder_.empty()) return {};
    // Only the stock the holder sweeps along the way matters, with a margin
    // past the touch it is let graze: the levels cut before leave steps at
    // the range's ends that the way passes far from.
    Area swept;
    for (const Polyline& loop : holder_) swept = poly::Union(swept, SweptAlong(loop, way));
    swept = poly::Offset(swept, 10 * kHolderTouch, kContourTolerance);
    // Inside a bore the holder reaches towards the axis and may meet the far
    // side's stock, which the turning stock loses as this side's does.
    const bool inside = t_.GetCuttingSide() == 1;
    const auto bothSides = [inside](const Area& a) { return inside ? poly::Union(a, Mirrored(a, -1.0)) : a; };
    Area reached = poly::Intersection(material_, swept);
    if (inside) reached = poly::Union(reached, Mirrored(poly::Intersection(material_, Mirrored(swept, -1.0)), -1.0));
    const Area left = poly::Difference(reached, bothSides(SweptAlong(insertSwept_, cut)));
    Area blocked;
    for (const Polyline& loop : holder_) blocked = poly::Union(blocked, Obstacle(left, loop));
    if (byFixture)
        if (const Area atFixture = poly::Intersection(fixture_, swept); !atFixture.Empty())
            for (const Polyline& loop : holder_) *byFixture = poly::Union(*byFixture, Obstacle(atFixture, loop));
    if (met) *met = blocked;
    return poly::Offset(blocked, -kHolderTouch, kContourTolerance);
}

void RoughPlanner::FitArcs(Cut& c, const Area& blocked) const {
    // What the arc may take beyond the chords' sweep: the chords' own error.
    constexpr double kTouch = 0.002;
    c.arcs.clear();
    const double tolerance = TurningArcTolerance(mp_);
    if (!(tolerance > 0) || c.points.size() < 4) return;
    std::vector<Point> pts;
    for (P2 p : c.points) pts.push_back(Point(p.x, p.y, 0));
    const auto asCutArc = [&](const FittedArc& a) {
        return CutArc{a.first, a.last, P2{a.center.x(), a.center.y()}, a.axis.z() > 0 ? a.sweep : -a.sweep};
    };
    const auto safe = [&](const FittedArc& fitted) {
        const CutArc arc = asCutArc(fitted);
        const P2 from = c.points[arc.first];
        Polyline way{from};
        AppendArcChords(way, from, arc.centre, arc.sweep);
        for (std::size_t k = 1; k < way.size(); ++k)
            if (poly::Contains(shadowCore_, way[k]) || poly::Contains(blocked, way[k])) return false;
        // The insert along the arc takes no stock the insert along the
        // chords leaves: where the arc bulges into the stock (ahead of a
        // cusp pass running down beside uncut levels) it stays lines.
        const Polyline chords(c.points.begin() + static_cast<std::ptrdiff_t>(arc.first),
                              c.points.begin() + static_cast<std::ptrdiff_t>(arc.last) + 1);
        const Area alongArc = SweptAlong(insertSwept_, way);
        const Area near = poly::Intersection(material_, poly::BoundingRect(alongArc, 0.1));
        const Area deeper = poly::Difference(poly::Intersection(near, alongArc),
                                             poly::Offset(SweptAlong(insertSwept_, chords), kTouch, kContourTolerance));
        if (!poly::Offset(deeper, -kContourTolerance, kContourTolerance).Empty()) return false;
        return !NonCuttingEdgesMeetStock(way, true);
    };
    for (const FittedArc& fitted : FitArcRuns(pts, tolerance, {}, safe)) c.arcs.push_back(asCutArc(fitted));
}

void RoughPlanner::ReportStockLeft() const {
    // Beyond the allowance by more than the levels' own error, thicker than
    // a sliver and more than a little: the nose's fillets in inside corners
    // and what the levels leave on a slope stay below it.
    constexpr double kBeyond = 0.05, kSliver = 0.05, kLeast = 0.5;  // mm, mm, mm²
    Area left = poly::Difference(poly::Intersection(material_, within_),
                                 poly::Offset(grown_, kBeyond, kContourTolerance));
    // Stock with the part between it and the axis is the outside's (and the
    // face's); stock with a free way to the axis, a bore's, the inside's.
    const Area beyondPart = Swept(grown_, P2{kFar, 0});
    left = t_.GetCuttingSide() == 1 ? poly::Difference(left, beyondPart) : poly::Intersection(left, beyondPart);
    left = poly::Offset(poly::Offset(left, -kSliver, kContourTolerance), kSliver, kContourTolerance);
    if (left.Empty()) return;
    const Area& byInsert = byInsert_;
    // Whether the grown part stands beside the piece at Z `z`, across the
    // piece's radii above its foot.
    const auto wallAt = [&](double z, double r0, double r1) {
        for (int k = 1; k <= 4; ++k)
            if (poly::Contains(grown_, P2{r0 + (r1 - r0) * k / 4, z})) return true;
        return false;
    };
    for (const poly::Shape& shape : left.shapes) {
        Area piece;
        piece.shapes.push_back(shape);
        const Spun spun = SpunOf(piece);
        if (spun.area < kLeast) continue;
        double r0 = 1e300, r1 = -1e300, z0 = 1e300, z1 = -1e300;
        for (const Polyline& loop : piece.Loops())
            for (P2 p : loop)
                r0 = std::min(r0, p.x), r1 = std::max(r1, p.x), z0 = std::min(z0, p.y), z1 = std::max(z1, p.y);
        // How thick it stands over the allowance: its farthest point from
        // the grown part, on a grid of a few thousand points at most.
        double most = 0;
        const double cell = std::max(0.1, std::sqrt((r1 - r0) * (z1 - z0) / 4000));
        for (double r = r0 + cell / 2; r < r1; r += cell)
            for (double z = z0 + cell / 2; z < z1; z += cell)
                if (poly::Contains(piece, P2{r, z})) most = std::max(most, poly::BoundaryDistance(grown_, P2{r, z}));
        // Why: the passes could reach it but were cut short or stepped over
        // it; or where the reference point would have to go the insert's
        // edges or the holder meet the part; or the part stands over it
        // seen from where the passes come in.
        const double reached = SpunOf(poly::Intersection(piece, region_)).area;
        const double byTool = SpunOf(poly::Intersection(piece, f_)).area;
        const double byEdges = SpunOf(poly::Intersection(piece, byInsert)).area;
        const wchar_t* why = reached >= spun.area / 2              ? (shortened_ ? kCutShort : kBetweenLevels)
                             : byTool < (spun.area - reached) / 2 ? kHidden
                             : byEdges >= 0.9 * byTool            ? kByEdges
                             : byEdges <= 0.1 * byTool            ? kByHolder
                                                                  : kByEdgesAndHolder;
        constexpr double kBeside = 0.5;
        const bool below = wallAt(z0 - kBeside, r0, r1), above = wallAt(z1 + kBeside, r0, r1);
        std::wstring where;
        if (below && above)
            where = L" in the recess from Z = " + Millimetres(z0) + L" mm to Z = " + Millimetres(z1) + L" mm";
        else if (above)
            where = L" beside the shoulder at Z = " + Millimetres(z1) + L" mm that faces -Z";
        else if (below)
            where = L" beside the shoulder at Z = " + Millimetres(z0) + L" mm that faces +Z";
        const double volume = 2 * std::acos(-1.0) * std::abs(spun.moment);
        report_.AddCollision(L"Turning rough: from Z = " + Millimetres(z0) + L" mm to Z = " + Millimetres(z1) +
                             L" mm, between \u00d8" + Millimetres(2 * r0) + L" mm and \u00d8" +
                             Millimetres(2 * r1) + L" mm, the rough leaves up to " + Millimetres(most) +
                             L" mm beyond the allowance (about " + std::to_wstring(std::lround(volume)) +
                             L" mm\u00b3)" + where + L", " + why + L"; cut it with a tool that reaches there");
    }
}

Directions RoughPlanner::Regions(int& type) {
    type = t_.GetRoughType();
    if (type == 1) type = 3;  // adaptive clearing runs as offsets
    if (type != 0 && type != 2 && type != 3)
        Refuse(L"Turning rough: rough type {0} is not available; use 0 (along Z), 2 (across X) or 3 (offsets)", {type});
    const Directions d = RoughDirections(type, t_.GetCuttingSide(), t_.GetCuttingDirection());
    // The far wall of a bore keeps the tool from coming nearer the axis: no
    // level lies beyond it, yet it casts no shadow back out to the wall; nor
    // does the depth a bar is too short for.
    shadow_ = poly::Union(poly::Union(Swept(f_, d.up * -kFar), farF_), barTooShort_);
    region_ = poly::Difference(within_, shadow_);
    constexpr double kHair = 1e-3;
    shadowCore_ = poly::Offset(shadow_, -kHair, kContourTolerance);
    if (region_.Empty())
        Refuse(L"Turning rough: there is no stock to remove outside the part and its remain; check the stock and the "
               L"limits");
    return d;
}

std::wstring RoughPlanner::BarLeaves(const Directions& d) const {
    if (farF_.Empty() && barTooShort_.Empty()) return {};
    const Area reachable = poly::Difference(within_, Swept(f_, d.up * -kFar));
    const Area left = poly::Difference(poly::Intersection(MinkowskiSum(reachable, insert_), within_),
                                       poly::Union(MinkowskiSum(region_, insert_), grown_));
    double area = 0, r0 = 1e300, r1 = -1e300, z0 = 1e300, z1 = -1e300;
    for (const Polyline& loop : left.Loops()) {
        area += poly::SignedArea(loop);
        for (P2 p : loop) r0 = std::min(r0, p.x), r1 = std::max(r1, p.x), z0 = std::min(z0, p.y), z1 = std::max(z1, p.y);
    }
    // Less than half a square millimetre of the section is the touch of the
    // insert's chords, not stock left.
    constexpr double kLeast = 0.5;
    if (area < kLeast) return {};
    double across = 0;  // how far the tool reaches from the tip towards the axis
    for (P2 p : insert_) across = std::max(across, -p.x);
    for (const Polyline& loop : holder_)
        for (P2 p : loop) across = std::max(across, -p.x);
    const double bore = StockBoreRadius(grown_);
    const Area deep = poly::Intersection(left, barTooShort_);
    std::wstring text = L"Turning rough: in the bore the bar leaves " + Millimetres(std::round(area * 100) / 100) +
                        L" mm\u00b2 of the section uncut from X = " + Millimetres(r0) + L" to " + Millimetres(r1) +
                        L" mm, Z = " + Millimetres(z0) + L" to " + Millimetres(z1) + L" mm: ";
    if (!deep.Empty())
        text += L"it reaches " + Millimetres(barLength_) + L" mm along the axis from the insert's tip, too short to "
                L"go deeper without its end entering the stock; use a bar at least " +
                Millimetres(std::ceil(barLength_ + Extreme(deep, P2{0, 1}, true) - Extreme(deep, P2{0, 1}, false))) +
                L" mm long";
    else
        text += L"it reaches " + Millimetres(across) + L" mm across from the insert's tip towards the axis, so its "
                L"far side would meet the bore's far wall (\u00d8" + Millimetres(2 * bore) + L" mm with the remain); "
                L"use a bar reaching at most " + Millimetres(std::floor(bore * 10) / 10) + L" mm across";
    return text;
}

cadcam::mwToolPath RoughPlanner::Run(std::wstring* barLeft) {
    Prepare();
    const mwTurningLinksParams& links = mp_.GetLinkParams().GetTurningLinksParams();
    const Feeds feeds = FeedsOf(mp_);
    int type = 0;
    const Directions d = Regions(type);
    if (barLeft) *barLeft = BarLeaves(d);

    std::vector<Cut> cuts = type == 3 ? Offsets(d) : Levels(d);
    if (cuts.empty()) Refuse(L"Turning rough: no cut lies within the stock and the limits; check the stock and the limits");
    // Order: level after level (each along the cutting direction), or region
    // after region.
    const bool byRegion = mp_.GetMachiningAreaMode() == 1;
    std::stable_sort(cuts.begin(), cuts.end(), [&](const Cut& a, const Cut& b) {
        if (byRegion && a.shape != b.shape) return a.shape < b.shape;
        if (a.level != b.level) return a.level < b.level;
        return Along(a.points.front(), d.progress) < Along(b.points.front(), d.progress);
    });
    // Cusps: F's boundary between a level and the one above, after the level,
    // or all of it at the end.
    const mwMachiningAreaRoughingParams& area = t_.GetMachiningAreaRoughingParams();
    if (area.GetRemoveCuspsFlg() && type != 3) {
        const double top = Extreme(region_, d.up, true);
        std::vector<Cut> all;
        if (area.GetCuspsMachiningOrder() == 1) {
            all = cuts;
            for (Cut& c : CuspPieces(d, 0, 0, 1 << 20)) all.push_back(std::move(c));
        } else {
            for (std::size_t i = 0; i < cuts.size(); ++i) {
                all.push_back(cuts[i]);
                const bool lastOfLevel = i + 1 == cuts.size() || cuts[i + 1].level != cuts[i].level ||
                                         cuts[i + 1].shape != cuts[i].shape;
                if (!lastOfLevel) continue;
                const int k = cuts[i].level;
                const bool known = k >= 1 && k < static_cast<int>(levelHeights_.size());
                const double high = known ? levelHeights_[k - 1] : top - (k - 1) * spacing_;
                const double low = known ? levelHeights_[k] : top - k * spacing_;
                for (Cut& c : CuspPieces(d, low - 1e-3, high, k)) all.push_back(std::move(c));
            }
        }
        cuts = std::move(all);
    }

    // Rapids run back along the level just cleared to beyond the stock, and
    // across at a level clear of the stock and the part.
    // Inside a bore the links run towards the axis, never past it: at the
    // stock's bore less the clearance (the axis when the stock has none), or
    // nearer the axis where the links ask, short of the bore's far side.
    const bool inside = t_.GetCuttingSide() == 1;
    const double own = inside ? -InsideLinkRadius(stock_, insert_, holder_) : Reach({&part_, &stock_}, {}, d.up) + kClearance;
    // The links, the first approach and the last retract at the levels the
    // links ask for, where they lie beyond the rough's own.
    const double farthest =
        inside ? -InsideNearestLinkRadius(stock_, insert_, holder_) : std::numeric_limits<double>::infinity();
    const LinkLevels asked = LinkLevelsOf(links, d.up, own, own - kClearance, farthest);
    const double safe = asked.links;
    const double approach = std::max(asked.approach, safe), retract = std::max(asked.retract, safe);
    const double open = Extreme(stock_, d.progress, false) - kClearance;
    const bool toClearance = links.GetRetractToClearanceAreaFlg();
    const bool zigzag = mp_.GetCurMachType() == 1;
    auto plane = [this](P2 p) { return ToRadial(p, side_); };
    auto levelOf = [&](P2 p) { return Along(p, d.up); };
    auto at = [&](double level, double along) { return d.up * level + d.progress * along; };
    auto liftedTo = [&](P2 p, double level) { return p + d.up * (level - levelOf(p)); };
    auto lifted = [&](P2 p) { return liftedTo(p, safe); };
    // Inside a bore the levels nearer the axis than the links (a blind bore's
    // floor, where the links keep a bar that reaches across the axis off the
    // far wall) are come to and left along their level from beyond the stock,
    // never across the levels still to cut.
    auto nearerAxis = [&](P2 p) { return inside && levelOf(p) > safe + kEps; };
    auto over = [&](P2 p) { return nearerAxis(p) ? at(levelOf(p), open) : lifted(p); };
    auto headroom = [&](P2 p) { return nearerAxis(p) ? spacing_ : std::min(spacing_, safe - levelOf(p)); };

    const P2 home{links.GetHomePosition().x(), links.GetHomePosition().z()};
    const P2 first = cuts.front().openStart ? at(levelOf(cuts.front().points.front()), open) : cuts.front().points.front();
    // Without a position of the user's: from the approach level above the
    // first cut, back to the retract level there.
    const P2 start = links.GetFirstEntry() == 0 ? home : plane(liftedTo(first, approach));
    const P2 finish = links.GetLastExit() == 1
                          ? P2{links.GetLastExitUserDefinedPosition().x(), links.GetLastExitUserDefinedPosition().z()}
                          : plane(liftedTo(first, retract));

    TurningWriter w(feeds);
    w.KeepSide(side_);
    w.Section(kRapidLinkSection);
    w.Rapid(start);
    w.Rapid(plane(liftedTo(ToRadial(start, side_), approach)));
    bool isFirst = true;
    for (Cut& c : cuts) {
        // The leads about this cut run through the air the cuts before left.
        w.KeepLeadsClear(LeadsClearOf(material_));
        if (zigzag && !c.cusp && c.level % 2 == 0 && type != 3) {
            std::reverse(c.points.begin(), c.points.end());
            c.openStart = false;
            c.endsAtF = false;
        }
        const P2 s = c.points.front();
        if (!isFirst) w.Section(kRapidLinkSection);
        const P2 here = ToRadial(w.Current(), side_);
        // Back along the level just cut to beyond the stock, then up or down
        // there; or up to the clearance level and across.
        if (!isFirst && std::abs(levelOf(here) - safe) > kEps) {
            const P2 back = at(levelOf(here), open);
            if (Clear(here, back)) w.Rapid(plane(back));
            w.Rapid(plane(lifted(ToRadial(w.Current(), side_))));
        }
        P2 entry;
        if (c.openStart) {
            entry = at(levelOf(s), open);
        } else {
            // From above: down the open side of F to one level over the start,
            // back from it along the cut where that is clear, so that the
            // rapid down keeps off a wall the cut starts against.
            const double rise = headroom(s);
            const P2 first = c.points.size() >= 2 ? c.points[1] - s : d.progress;
            const P2 forward = d.progress * (Along(first, d.progress) < -kEps ? -1.0 : 1.0);
            entry = s + (d.up - forward) * rise;
            if (!Clear(s, entry)) entry = s + d.up * rise;
        }
        // Down to the entry at rapid only while the insert keeps off the
        // stock left so far (a level cut short above this one may stand over
        // it): the rest of the way down is fed.
        P2 reachable = LastClearOnWayDown(over(entry), entry);
        if (!c.openStart && !nearerAxis(s) && NonCuttingEdgesMeetStock({reachable, entry, s}))
            if (const std::optional<P2> clear = WayDownClearOfTheBackEdges(s, d, safe)) {
                entry = *clear;
                reachable = LastClearOnWayDown(lifted(entry), entry);
            }
        const P2 above = over(entry);
        if (!KeepToolOffStock(c, above, reachable, entry)) continue;
        if (poly::Dist(reachable, entry) > kEps)
            material_ = poly::Difference(material_, SweptAlong(insert_, Polyline{reachable, entry}));
        if (isFirst) w.Rapid(plane(liftedTo(above, approach)));
        w.Rapid(plane(lifted(above)));
        if (poly::Dist(above, lifted(above)) > kEps) w.Rapid(plane(above));
        w.Rapid(plane(reachable));
        w.Section(kWorkingSection);
        if (poly::Dist(reachable, entry) > kEps) w.Feed(plane(entry), feeds.plunge);
        w.Feed(plane(s), feeds.plunge);
        c.Walk([&](P2 p) { w.Feed(plane(p), feeds.feed); },
               [&](const CutArc& arc) {
                   const P2 through = arc.At(c.points[arc.first], 0.5);
                   w.Arc(plane(through), plane(c.points[arc.last]), plane(arc.centre), feeds.feed);
               });
        // Off the wall before any rapid: a 45° pull-off of one level, up and
        // back along the cut, at the retract feed; straight up where that
        // way back runs into F. The rapids that follow then keep off the
        // material the cut ends against (F, or the stock beyond the range).
        const P2 e = c.points.back();
        const double rise = std::max(kEps, headroom(e));
        const P2 last = c.points.size() >= 2 ? e - c.points[c.points.size() - 2] : d.progress;
        const P2 forward = d.progress * (Along(last, d.progress) < -kEps ? -1.0 : 1.0);
        const auto clear = [this](P2 a, P2 b) {
            return Clear(a, b) && !NonCuttingEdgesMeetStock({a, b}) && !HolderMeetsStock({a, b});
        };
        // Nearer the axis than the links a pull-off towards it would bring the
        // bar's far side nearer the far wall: straight back along the cut.
        if (nearerAxis(e) && clear(e, e - forward * rise))
            w.Feed(plane(e - forward * rise), feeds.retract);
        else
            PullOff(w, e, d.up, forward * -1.0, rise, side_, clear);
        // Pulled straight up (no way back along the cut, as at the end of the
        // range): the scallops of the levels above stand over it, so the way
        // out of the stock is fed too.
        const P2 off = ToRadial(w.Current(), side_);
        if (std::abs(Along(off - e, d.progress)) < kEps && levelOf(off) < safe - kEps)
            w.Feed(plane(lifted(off)), feeds.retract);
        if (toClearance && !nearerAxis(e)) w.Rapid(plane(lifted(ToRadial(w.Current(), side_))));
        isFirst = false;
    }
    ReportStockLeft();
    w.KeepLeadsClear(LeadsClearOf(material_));
    w.Section(kRapidLinkSection);
    const P2 here = ToRadial(w.Current(), side_);
    const P2 back = at(levelOf(here), open);
    if (std::abs(levelOf(here) - safe) > kEps && Clear(here, back)) w.Rapid(plane(back));
    w.Rapid(plane(liftedTo(ToRadial(w.Current(), side_), retract)));
    w.Rapid(plane(liftedTo(ToRadial(finish, side_), retract)));
    w.Rapid(finish);
    return w.Take();
}

}  // namespace

cadcam::mwToolPath Rough(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report) {
    return RoughPlanner(geo, report).Run();
}

}  // namespace kvmw::calc::turning

namespace {

// Whether a job cutting inside has a bore to work in and, `withTool`,
// whether the geometry's tool can work in it: the first refusal.
std::wstring BoreRefusal(const mwGeoLib& geo, const wchar_t* job, bool withTool) {
    namespace t = kvmw::calc::turning;
    using kvmw::calc::poly::P2;
    using kvmw::calc::poly::Polyline;
    const mw5axParams& mp = geo.GetMachParam();
    if (mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().GetCuttingSide() != 1) return {};
    const auto drive = t::PlaneContours(geo.GetDriveCurves(), t::kContourTolerance);
    const auto* tool = dynamic_cast<const cadcam::mwContourTurningTool*>(geo.GetToolInfo().get());
    if (drive.empty()) return {};
    if (withTool && (!tool || tool->GetContour().IsEmpty())) return {};
    const auto outline = t::PartRegion(drive, t::SideOfCurves(drive));
    const auto part = t::GrownPart(outline, mp);
    // The bore: where a line out from the axis first meets the part away
    // from the axis; its narrowest radius, and the ends it opens at.
    double lo = 1e300, hi = -1e300;
    for (const Polyline& loop : outline.Loops())
        for (P2 p : loop) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    constexpr double kFarOut = 1e4, kAtAxis = 1e-3, kSample = 0.25;
    auto boreAt = [&](double z) {
        double r = kFarOut;
        for (const Polyline& piece : kvmw::calc::poly::ClipInside({Polyline{{0, z}, {kFarOut, z}}}, part))
            for (P2 p : piece) r = std::min(r, p.x);
        return r;
    };
    double narrowest = kFarOut;
    const int n = std::max(2, static_cast<int>(std::ceil((hi - lo) / kSample)));
    for (int i = 0; i <= n; ++i) {
        const double r = boreAt(lo + 1e-3 + (hi - lo - 2e-3) * i / n);
        if (r > kAtAxis) narrowest = std::min(narrowest, r);
    }
    if (narrowest >= kFarOut)
        return std::wstring(job) + L": the part has no bore to cut inside; set the cutting side to outside, or pick "
               L"a part with a bore";
    if (!withTool) return {};
    const bool openLow = boreAt(lo + 1e-3) > kAtAxis, openHigh = boreAt(hi - 1e-3) > kAtAxis;

    const Polyline insert = t::InsertSweptOffsets(geo, job);
    const std::vector<Polyline> holder = t::HolderOffsets(geo);
    double tip = -1e300, inner = 1e300, holderOut = -1e300, along = 0;
    std::size_t count = 0;
    for (P2 p : insert) tip = std::max(tip, p.x), inner = std::min(inner, p.x);
    for (const Polyline& loop : holder)
        for (P2 p : loop) holderOut = std::max(holderOut, p.x), inner = std::min(inner, p.x), along += p.y, ++count;
    const std::wstring lead = std::wstring(job) + L": inside the bore (";
    if (count > 0 && holderOut > tip + 0.01)
        return lead + L"\u00d8" + t::Millimetres(2 * narrowest) + L" mm at its narrowest, less the remain) the holder "
               L"stands " + t::Millimetres(holderOut - tip) + L" mm beyond the insert's tip towards the wall, so the "
               L"insert cannot reach the wall; use a boring bar whose working width is at least its width";
    if (tip - inner > 2 * narrowest)
        return lead + L"\u00d8" + t::Millimetres(2 * narrowest) + L" mm at its narrowest, less the remain) the tool "
               L"reaches " + t::Millimetres(tip - inner) + L" mm across from the insert's tip towards the axis, wider "
               L"than the bore, so it cannot enter it; use a boring bar lying along the axis that is narrower than "
               L"the bore";
    // A bar lying along the axis enters from the end it points to.
    const bool towardsHigh = count > 0 && along > 0;
    if (count > 0 && (towardsHigh ? !openHigh : !openLow))
        return lead + L"open at Z " + t::Millimetres(openLow ? lo : hi) + L" mm) the holder lies towards Z " +
               t::Millimetres(towardsHigh ? hi : lo) + L" mm, the bore's closed end, so it cannot enter the bore from "
               L"its open end; use a tool of the other hand";
    return {};
}

}  // namespace

namespace cadcam {

std::wstring TurningToolInBore(const mwGeoLib& geo) { return TurningToolInBore(geo, L"Turning rough"); }

mwTurningRoughReports TurningRoughReports(const mwGeoLib& geo) {
    namespace t = kvmw::calc::turning;
    // The calculation reads nothing but the job, so the same serialised job
    // gets the same reports.
    misc::mwMemoryIOStream job;
    geo.Serialize(job);
    static Kavri::Win::RecentResults<std::vector<std::uint8_t>, mwTurningRoughReports, 8> recent;
    if (std::optional<mwTurningRoughReports> known = recent.Find(job.GetBytes())) return std::move(*known);
    mwTurningRoughReports out;
    mwGeoLib::mwCollisionsReport report(0);
    try {
        t::RoughPlanner planner(geo, report);
        t::KeepCalculatedPath(job.GetBytes(), planner.Run(&out.barLeft));
        out.beyondLimits = planner.BeyondLimits();
        for (const std::wstring& line : report.GetCollisions()) {
            const auto says = [&line](const wchar_t* why) { return line.find(why) != std::wstring::npos; };
            out.stockLeft.push_back({line, !says(t::kByEdges) && !says(t::kHidden) && !says(t::kBetweenLevels)});
        }
    } catch (const misc::mwException& e) {
        // What the calculation refuses, generating reports too; the bar's
        // stock stands when it was found before.
        out.refused = e.GetCompleteErrorMessage();
    }
    recent.Keep(job.TakeBytes(), out);
    return out;
}

std::wstring TurningToolInBore(const mwGeoLib& geo, const wchar_t* job) { return BoreRefusal(geo, job, true); }

std::wstring TurningInsideWithoutBore(const mwGeoLib& geo, const wchar_t* job) { return BoreRefusal(geo, job, false); }

}  // namespace cadcam

// Turning profile (method 15, pattern 2): the nose-compensated outline of the
// part, the boundary of F on the cutting side between the ends of the part's
// range, followed in the cutting direction within the 2D and stock
// containments; with multiple cuts the
// passes lie RoughPassSpacing apart outside it, the outermost first. With
// TurningType 1 only the insert's nose is kept clear of the part; with
// ArcFitFlg arcs are fitted into the passes (FitTurningArcs).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "calc/TurningPasses.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/kernel/mwTurningBore.h"
#include "kavri/win/RecentResults.h"

namespace kvmw::calc::turning {

using poly::Area;
using poly::P2;
using poly::Polyline;

namespace {

// Into the material from the cutting side 0 (outside), 1 (inside), 2 (face),
// in the radial frame.
P2 IntoMaterial(int cuttingSide, const wchar_t* what) {
    switch (cuttingSide) {
        case 0: return {-1, 0};
        case 1: return {1, 0};
        case 2: return {0, -1};
        default:
            Refuse(L"{0}: cutting side {1} is not available; use 0 (outside), 1 (inside) or 2 (face)",
                   {std::wstring(what), cuttingSide});
    }
}

// The way the passes run: cutting direction 1 towards -Z along a diameter
// (towards the axis across a face), 0 the other way.
P2 Progress(int cuttingSide, int direction) {
    const double s = direction == 1 ? -1.0 : 1.0;
    return cuttingSide == 2 ? P2{s, 0} : P2{0, s};
}

// Where a pass is entered from: along the pass from beyond the stock's end
// (the clearance before its start without stock) where that way keeps clear
// of F, else straight from the open side. With the progress reversed: where
// it is left for.
P2 Approach(P2 front, P2 progress, P2 up, const Area* stock, const Area& f) {
    double back = kClearance;
    if (stock) {
        double first = 1e300;
        for (const Polyline& loop : stock->Loops())
            for (P2 p : loop) first = std::min(first, poly::Dot(p, progress));
        back = std::max(back, poly::Dot(front, progress) - first + kClearance);
    }
    const P2 lead = front - progress * back;
    const int n = std::max(2, static_cast<int>(std::ceil(back / 0.1)));
    for (int i = 0; i < n; ++i)
        if (poly::Contains(f, lead + progress * (back * i / n))) return front + up * kClearance;
    return lead;
}

// The last retract rises from where the passes end to its level. Where the
// stock the machinings before left and the passes did not take (a ring a
// rough leaves by the chuck) stands in the way of that rise, the tool first
// goes back the way the last pass came, over what it cut, to where the rise
// is clear: as far as the passes reach, in steps of a millimetre.
void LeaveClearOfStockLeft(TurningWriter& w, const mwGeoLib& geo, const Area& grownPart, const PassEnds& ends, P2 back,
                           const wchar_t* what) {
    if (!w.Placed()) return;
    Area left = poly::Difference(RemainingStock(geo), grownPart);
    if (left.Empty()) return;
    const Polyline insert = InsertSweptOffsets(geo, what);
    double reach = 0;
    const P2 from = ToRadial(w.Current(), ends.side);
    for (Polyline run : w.FedRuns()) {
        for (P2& p : run) p = ToRadial(p, ends.side), reach = std::max(reach, poly::Dot(p - from, back));
        left = poly::Difference(left, SweptAlong(insert, run));
    }
    std::vector<Polyline> tool = HolderOffsets(geo);
    tool.push_back(insert);
    if (!SweepMeets(tool, {from, ends.LiftedTo(from, ends.retract)}, left)) return;
    // Judged from here on against the part too: the way back runs along it.
    left = poly::Union(left, grownPart);
    const auto riseMeets = [&](P2 p) { return SweepMeets(tool, {p, ends.LiftedTo(p, ends.retract)}, left); };
    constexpr double kStep = 1.0;
    for (double d = kStep; d < reach + kStep; d += kStep) {
        const P2 p = from + back * std::min(d, reach);
        if (SweepMeets(tool, {from, p}, left)) return;  // no way back clear either: the rise as it is
        if (!riseMeets(p)) {
            w.Rapid(ToRadial(p, ends.side));
            return;
        }
    }
}

// The pass's steps after its first point: its points with those that lie
// in a line with their neighbours (within a micron) left out. The passes
// keep to F as its chords of the insert's round edges do: they stand off the
// part by no more than the cut tolerance, never into it.
Polyline StepsOf(const Polyline& piece) {
    const Polyline lines = poly::Simplify(piece, kContourTolerance, false);
    return Polyline(lines.begin() + 1, lines.end());
}

// Who writes a segment of a run: the plunge onto the pass, a step of it, or
// the feed out past the stock's end.
constexpr int kPlungeSegment = -1, kOutSegment = -2;

// The steps as written from `from`; `owner` gets the step each segment
// belongs to.
Polyline StepsAsRun(P2 from, const Polyline& steps, std::vector<int>& owner) {
    Polyline run{from};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        run.push_back(steps[k]);
        owner.push_back(static_cast<int>(k));
    }
    return run;
}

}  // namespace

// The containment the passes keep to, in the radial frame: the stock and the
// 2D containment where given; empty when neither is.
Area PassContainment(const mwGeoLib& geo, double side, bool& any) {
    Area out;
    any = false;
    for (const mwCurvArray* curves : {&geo.GetStock2dContainment(), &geo.Get2dContainmentCurves()}) {
        if (curves->IsEmpty()) continue;
        const Area a = Mirrored(PlaneArea(*curves, kContourTolerance), side);
        out = any ? poly::Intersection(out, a) : a;
        any = true;
    }
    return out;
}

// The highest a point of the loops (and of the lines) reaches along `up`.
double Reach(const std::vector<const Area*>& areas, const std::vector<Polyline>& lines, P2 up) {
    double best = -1e300;
    for (const Area* a : areas)
        for (const Polyline& loop : a->Loops())
            for (P2 p : loop) best = std::max(best, poly::Dot(p, up));
    for (const Polyline& l : lines)
        for (P2 p : l) best = std::max(best, poly::Dot(p, up));
    return best;
}

namespace {

// Why a stretch is left: the holder, or the insert's own edges (a corner or
// an undercut the insert does not reach into).
constexpr const wchar_t* kByHolder = L"as the holder would meet the part nearer";
constexpr const wchar_t* kByStockBefore = L"as the holder would meet stock not yet cut there";
constexpr const wchar_t* kByHolderAndStockBefore = L"as the holder would meet the part, and stock not yet cut, nearer";
constexpr const wchar_t* kByEdges = L"as the insert's edges cannot reach nearer";
constexpr const wchar_t* kByFixture = L"as the tool would meet the fixture there";
// Why the passes end short of their end.
constexpr const wchar_t* kStopsForHolder = L"as the holder would meet stock not yet cut beyond it";
constexpr const wchar_t* kByFarWall = L"as the tool would meet the bore's far wall across the axis";

double AreaOf(const Area& area) {
    double sum = 0;
    for (const Polyline& loop : area.Loops()) sum += poly::SignedArea(loop);
    return std::abs(sum);
}

// The insert grown by `room`: what it counts as cut about its sweep, so that
// stock within the written path's tolerance of it is not taken for uncut.
Polyline GrownInsert(const mwGeoLib& geo, double room) {
    Polyline insert = InsertOffsets(geo, L"Turning profile");
    const Area larger = poly::Offset(poly::Nest({insert}), room, kContourTolerance);
    double largest = 0;
    for (const Polyline& loop : larger.Loops())
        if (std::abs(poly::SignedArea(loop)) > largest) largest = std::abs(poly::SignedArea(loop)), insert = loop;
    return insert;
}

// The stock not yet cut as the feed moves are written, in their order: the
// stock as it stands when the machining begins (RemainingStock2d) less the
// grown part and what the insert has swept so far. Told each run of feed
// moves, it finds where the holder, placed along it, first comes into that
// stock (touches of a few microns aside). The insert counts as cut what lies
// within `room` of its sweep, the written path's tolerance about the runs.
// Away from its insert the holder keeps a gap off that stock too: where the
// holder held an earlier pass off the part, the surface that pass left stands
// just as far off the part as the holder keeps, and a holder brought down
// onto it later would rub along it (the insert's chords and the written
// path's tolerance put it into it).
class UncutStock {
public:
    UncutStock(const mwGeoLib& geo, const Area& grownPart, double room)
        : holder_(HolderOffsets(geo)), left_(poly::Difference(RemainingStock(geo), grownPart)) {
        if (left_.Empty() || holder_.empty()) return;
        insert_ = GrownInsert(geo, room);
        reach_ = HolderReach(geo) + kGap + kAbout + 1.0;
        const Area nearInsert =
            poly::Offset(poly::Nest({InsertSweptOffsets(geo, L"Turning profile")}), kNearInsert, kContourTolerance);
        away_ = poly::Offset(poly::Difference(poly::UnionOfPolygons(holder_), nearInsert), kGap, kContourTolerance);
        // With a holder clearance on, the whole holder, by its insert too,
        // keeps that far off the stock not yet cut, as it keeps off the part.
        const double clearance = HolderClearance(geo);
        kept_ = clearance > 0 ? poly::Offset(poly::UnionOfPolygons(holder_), clearance, kContourTolerance).Loops() : holder_;
    }
    // Whether the holder can meet any.
    bool Active() const { return !insert_.empty(); }
    const Area& Left() const { return left_; }
    const Polyline& Insert() const { return insert_; }

    struct Stop {
        std::size_t segment;  // the run's segment it lies on, from its point `segment`
        P2 at;                // the last point clear of the stock
    };
    // The run's sweep taken off the stock. With `stop`, the run ends at the
    // first place the holder would meet what is left, swept up to there;
    // without, every place is noted (Hits) and the run swept whole.
    std::optional<Stop> Run(const Polyline& run, bool stop) {
        if (!Active() || run.size() < 2) return std::nullopt;
        Polyline stretch{run.front()};
        double length = 0;
        P2 clear = run.front();
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            const P2 a = run[i], b = run[i + 1];
            const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(a, b) / kSample)));
            // What the holder can meet along the segment (and the stock about
            // a hit), with a millimetre to spare: on a large bar the whole
            // stock would be taken in at every sample.
            const Area near = poly::Intersection(left_, WindowAbout({a, b}, reach_));
            for (int k = 1; k <= n; ++k) {
                const P2 q = a + (b - a) * (static_cast<double>(k) / n);
                // Against the stock less what the stretch so far swept, but
                // only where the holder meets it before that is taken off.
                if (!Meet(near, q).Empty()) {
                    Polyline here = stretch;
                    here.push_back(q);
                    const Area now = poly::Difference(near, SweptAlong(insert_, here));
                    const Area hit = Meet(now, q);
                    if (!hit.Empty()) {
                        if (stop) {
                            stretch.push_back(clear);
                            Sweep(stretch);
                            return Stop{i, clear};
                        }
                        // The stock about the hit, not the sliver alone: kept
                        // off that, the holder is not brought against the rest
                        // (what the stretch so far has cut is no longer there).
                        hits_ = poly::Union(hits_, poly::Intersection(now, poly::Offset(hit, kAbout, kContourTolerance)));
                    }
                }
                clear = q;
            }
            stretch.push_back(b);
            length += poly::Dist(a, b);
            if (length >= kStretch) Sweep(stretch), stretch = {b}, length = 0;
        }
        Sweep(stretch);
        return std::nullopt;
    }
    // The stock about each place a run without stopping met.
    const Area& Hits() const { return hits_; }

private:
    static constexpr double kTouch = 0.002, kSample = 0.2, kAbout = 0.5, kStretch = 5.0;
    // The holder within kNearInsert of its insert may touch what the insert
    // is cutting (a holder flush with the cutting edge) where no clearance
    // is kept; the rest keeps kGap off the stock. Slivers thinner than kSliver are the boolean's own.
    static constexpr double kNearInsert = 0.1, kGap = 0.01, kSliver = 0.0005;

    // What of `stock` the holder (grown by its clearance) placed at the
    // point holds, touches aside, and what lies within the gap of it away
    // from the insert.
    Area Meet(const Area& stock, P2 at) const {
        Area met;
        for (const Polyline& loop : kept_) {
            Polyline placed = loop;
            for (P2& v : placed) v = v + at;
            met = poly::Union(met, poly::Offset(poly::Intersection(stock, poly::Nest({placed})), -kTouch,
                                                kContourTolerance));
        }
        std::vector<Polyline> away = away_.Loops();
        for (Polyline& loop : away)
            for (P2& v : loop) v = v + at;
        if (!away.empty())
            met = poly::Union(met, poly::Offset(poly::Intersection(stock, poly::Nest(away)), -kSliver, kContourTolerance));
        return met;
    }
    void Sweep(const Polyline& stretch) {
        if (stretch.size() >= 2) left_ = poly::Difference(left_, SweptAlong(insert_, stretch));
    }

    std::vector<Polyline> holder_;
    std::vector<Polyline> kept_;  // the holder grown by its clearance while that is on
    Area left_, hits_, away_;
    Polyline insert_;
    double reach_ = 0;  // how far from the reference point Meet and Hits look
};

// Where the last pass keeps the insert's nose off the grown part: the
// stretches where the nose stands more than `slack` beyond it, as the
// insert's edges or the holder keep it there (off the part, or off the stock
// not yet cut that `held` says it meets), each a line of the report with
// where, how much and why.
void ReportStockLeft(const std::vector<Polyline>& lastPass, const Area& grown, const Area& held, const mwGeoLib& geo,
                     double side, double slack, mwGeoLib::mwCollisionsReport& report) {
    const wchar_t* what = L"Turning profile";
    const Area nose = NoseObstacle(grown, InsertNose(geo, what));
    const Area insert = Obstacle(grown, InsertOffsets(geo, what));
    const Area fixture = FixtureSection(geo);
    const Area byFixture = fixture.Empty() ? Area{} : ToolObstacle(fixture, geo, what);
    constexpr double kSample = 0.25, kOnEdge = 0.01;
    for (const Polyline& piece : lastPass) {
        struct Stretch {
            P2 from, to;
            double most = 0;
            bool holder = false, stockBefore = false, partHolder = false, fixture = false;
        };
        std::vector<Stretch> stretches;
        bool open = false;
        for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
            const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(piece[i], piece[i + 1]) / kSample)));
            for (int k = 0; k < n; ++k) {
                const P2 p = piece[i] + (piece[i + 1] - piece[i]) * (static_cast<double>(k) / n);
                const double off = poly::Contains(nose, p) ? 0.0 : poly::BoundaryDistance(nose, p);
                if (off <= slack) {
                    open = false;
                    continue;
                }
                if (!open) stretches.push_back({p, p, 0, false, false, false, false}), open = true;
                Stretch& s = stretches.back();
                s.to = p;
                s.most = std::max(s.most, off);
                // Off the insert's own reach too: the holder holds it there.
                s.holder = s.holder || poly::BoundaryDistance(insert, p) > kOnEdge;
                const bool byStock = !held.Empty() && poly::BoundaryDistance(held, p) <= kOnEdge;
                s.stockBefore = s.stockBefore || byStock;
                s.partHolder = s.partHolder || (poly::BoundaryDistance(insert, p) > kOnEdge && !byStock);
                s.fixture = s.fixture || (!byFixture.Empty() && (poly::Contains(byFixture, p) ||
                                                                 poly::BoundaryDistance(byFixture, p) <= kOnEdge));
            }
        }
        for (const Stretch& s : stretches)
            report.AddCollision(L"Turning profile: from X = " + Millimetres(side * s.from.x) + L" mm, Z = " +
                                Millimetres(s.from.y) + L" mm to X = " + Millimetres(side * s.to.x) + L" mm, Z = " +
                                Millimetres(s.to.y) + L" mm the finish leaves up to " + Millimetres(s.most) +
                                L" mm beyond the allowance, " +
                                (s.fixture       ? kByFixture
                                 : s.stockBefore ? (s.partHolder ? kByHolderAndStockBefore : kByStockBefore)
                                 : s.holder    ? kByHolder
                                               : kByEdges) +
                                (s.fixture ? L"; hold the part where the tool passes clear of the fixture"
                                           : L"; cut it with a tool that reaches there"));
    }
}

// What the last pass leaves where the tool would meet the bore's far wall
// across the axis: of what the insert would sweep along the whole pass, what
// it does not within `reachable` (the places it may go), beyond the allowance
// and within the stock as it stands (else the containment), in one line of
// the report. Less than a tenth of a square millimetre of the section is
// the nose rolling about the axis, not stock left.
void ReportFarWallLeft(const std::vector<Polyline>& lastPass, const Area& containment, const Area& reachable,
                       const Area& grown, const mwGeoLib& geo, double side, mwGeoLib::mwCollisionsReport& report) {
    const Polyline insert = InsertOffsets(geo, L"Turning profile");
    Area whole, kept;
    for (const Polyline& piece : lastPass)
        if (piece.size() >= 2) whole = poly::Union(whole, SweptAlong(insert, piece));
    for (const Polyline& piece : poly::ClipInside(lastPass, reachable))
        if (piece.size() >= 2) kept = poly::Union(kept, SweptAlong(insert, piece));
    constexpr double kLeast = 0.1;
    const Area before = RemainingStock(geo);
    const Area left =
        poly::Difference(poly::Intersection(whole, before.Empty() ? containment : before), poly::Union(kept, grown));
    if (AreaOf(left) < kLeast) return;
    double most = 0, r0 = 1e300, r1 = -1e300, z0 = 1e300, z1 = -1e300;
    for (const Polyline& loop : left.Loops()) {
        for (P2 p : loop) {
            r0 = std::min(r0, p.x), r1 = std::max(r1, p.x), z0 = std::min(z0, p.y), z1 = std::max(z1, p.y);
            most = std::max(most, poly::BoundaryDistance(grown, p));
        }
    }
    report.AddCollision(L"Turning profile: from X = " + Millimetres(side * r0) + L" mm to X = " + Millimetres(side * r1) +
                        L" mm, Z = " + Millimetres(z0) + L" mm to " + Millimetres(z1) + L" mm the finish leaves up to " +
                        Millimetres(most) + L" mm beyond the allowance, " + kByFarWall +
                        L"; cut it with a tool that reaches less far across from its tip");
}

// Where the passes end short for the holder: from there to the last pass's
// end, how far beyond the allowance the stock still there stands, of what
// the rest of that pass would have swept.
void ReportStop(P2 at, const std::vector<Polyline>& unfinished, const UncutStock& uncut, const Area& grownPart,
                double side, mwGeoLib::mwCollisionsReport& report) {
    Area missed;
    for (const Polyline& piece : unfinished)
        if (piece.size() >= 2) missed = poly::Union(missed, SweptAlong(uncut.Insert(), piece));
    double most = 0;
    for (const Polyline& loop : poly::Intersection(uncut.Left(), missed).Loops())
        for (P2 p : loop)
            if (!poly::Contains(grownPart, p)) most = std::max(most, poly::BoundaryDistance(grownPart, p));
    P2 end = at;
    for (auto piece = unfinished.rbegin(); piece != unfinished.rend(); ++piece)
        if (!piece->empty()) {
            end = piece->back();
            break;
        }
    report.AddCollision(L"Turning profile: the finish stops at X = " + Millimetres(side * at.x) + L" mm, Z = " +
                        Millimetres(at.y) + L" mm, " + kStopsForHolder + L", and leaves up to " + Millimetres(most) +
                        L" mm beyond the allowance from there to X = " + Millimetres(side * end.x) + L" mm, Z = " +
                        Millimetres(end.y) + L" mm; cut it with a tool that reaches there");
}

// The last pass's pieces along F's boundary, within the containment.
std::vector<Polyline> LastPass(const Area& f, P2 into, const Area& containment, bool contained) {
    std::vector<Polyline> pieces = VisibleBoundary(f, into);
    if (contained) pieces = poly::ClipInside(pieces, containment);
    return pieces;
}

// Whether a point of the lines, a tenth of a millimetre apart, lies in the area.
bool Meets(const std::vector<Polyline>& lines, const Area& area) {
    for (const Polyline& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const int n = std::max(1, static_cast<int>(std::ceil(poly::Dist(line[i], line[i + 1]) / 0.1)));
            for (int k = 0; k <= n; ++k)
                if (poly::Contains(area, line[i] + (line[i + 1] - line[i]) * (static_cast<double>(k) / n))) return true;
        }
    return false;
}

// Keeps the holder off the stock as it stands when the machining begins
// (RemainingStock2d), as the pass meets it in its order: along the last pass,
// a few millimetres at a time, the stock still there is that stock less the
// grown part and what the insert has swept so far; where the holder would
// come within a little room of it, F grows (near that stretch) by where the
// reference point may not go for it, and the pass is found again, a few
// times at most. The written pass keeps to F's boundary within its tolerance
// only, so the room is kept from stock away from the insert: what lies
// within the room of the insert's sweep counts as cut (a holder set flush
// with the insert's cutting edge, as it runs up a face, meets nothing).
// Gives the area F grew by (empty when the holder keeps off).
Area HolderOffStockBefore(const mwGeoLib& geo, const Area& grownPart, const Area& containment, bool contained, P2 into,
                          P2 progress, Area& f) {
    const Area remaining = poly::Difference(RemainingStock(geo), grownPart);
    Area held;
    if (remaining.Empty() || HolderOffsets(geo).empty()) return held;
    constexpr double kRoom = 0.05, kStretch = 5.0, kNear = 2.0;
    constexpr int kRounds = 6;
    const Polyline insert = GrownInsert(geo, kRoom + 0.01);
    // What counts of F's growth lies within kNear of a stretch: only the
    // stock within the holder's reach of that band can block it there (a
    // millimetre to spare), and the rest is left out of the sum, which on a
    // large bar would take in the whole stock at every stretch.
    const double reach = HolderReach(geo) + kRoom + kNear + 1.0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Polyline> pass;
        for (Polyline& piece : LastPass(f, into, containment, contained)) {
            if (piece.size() < 2) continue;
            if (poly::Dot(piece.back() - piece.front(), progress) < 0) std::reverse(piece.begin(), piece.end());
            pass.push_back(std::move(piece));
        }
        std::sort(pass.begin(), pass.end(), [&](const Polyline& a, const Polyline& b) {
            return poly::Dot(a.front(), progress) < poly::Dot(b.front(), progress);
        });
        Area swept, grow;
        for (const Polyline& piece : pass) {
            // The piece in stretches of about kStretch along it.
            Polyline stretch{piece.front()};
            double length = 0;
            for (std::size_t i = 1; i < piece.size(); ++i) {
                stretch.push_back(piece[i]);
                length += poly::Dist(piece[i - 1], piece[i]);
                if (length < kStretch && i + 1 < piece.size()) continue;
                swept = poly::Union(swept, SweptAlong(insert, stretch));
                const Area left = poly::Difference(poly::Intersection(remaining, WindowAbout(stretch, reach)), swept);
                if (!left.Empty()) {
                    const Area blocked = poly::Offset(HolderObstacle(left, geo), kRoom, kContourTolerance);
                    if (Meets({stretch}, blocked))
                        grow = poly::Union(grow, poly::Intersection(blocked, poly::Band(stretch, false, kNear,
                                                                                        kContourTolerance)));
                }
                stretch = {piece[i]};
                length = 0;
            }
        }
        // Grown where it already was, the pass stands as it is.
        constexpr double kNothingNew = 1e-4;
        if (grow.Empty() || AreaOf(poly::Difference(grow, f)) < kNothingNew) break;
        held = poly::Union(held, grow);
        f = poly::Union(f, grow);
    }
    return held;
}


// One profile, F grown by `extra`: its feed moves run past the stock not yet
// cut; `hits` gathers the stock about each place the holder would meet it or,
// with `stopAtHolder`, the passes end at the first such place and the report
// says where and what is left.
cadcam::mwToolPath ProfileAttempt(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report, const Area& extra,
                                  bool stopAtHolder, Area& hits);

}  // namespace

// The profile, found again where its written path would still bring the
// holder into stock not yet cut: F grows by where the holder would meet what
// it hit, a few times at most; the last time the passes end where the holder
// would still meet it.
cadcam::mwToolPath Profile(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report) {
    if (const std::wstring why = cadcam::TurningInsideWithoutBore(geo, L"Turning profile"); !why.empty()) Refuse(why);
    if (const std::wstring why = cadcam::TurningToolInBore(geo, L"Turning profile"); !why.empty()) Refuse(why);
    constexpr int kAttempts = 4;
    constexpr double kRoom = 0.02;
    Area extra;
    for (int attempt = 1;; ++attempt) {
        mwGeoLib::mwCollisionsReport own(report.GetFlags());
        Area hits;
        cadcam::mwToolPath path = ProfileAttempt(geo, own, extra, attempt == kAttempts, hits);
        if (hits.Empty()) {
            for (const auto& line : own.GetCollisions()) report.AddCollision(line);
            return path;
        }
        extra = poly::Union(extra, poly::Offset(HolderObstacle(hits, geo), kRoom, kContourTolerance));
    }
}

namespace {

cadcam::mwToolPath ProfileAttempt(const mwGeoLib& geo, mwGeoLib::mwCollisionsReport& report, const Area& extra,
                                  bool stopAtHolder, Area& hits) {
    const wchar_t* what = L"Turning profile";
    const mw5axParams& mp = geo.GetMachParam();
    const mwTurningTpCalcParams& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const mwTurningLinksParams& links = mp.GetLinkParams().GetTurningLinksParams();
    const mwMultiCutsRoughParams& multi = mp.GetMultiCutsRoughParams();
    const Feeds feeds = FeedsOf(mp);

    const auto [side, part] =
        PartOfDrive(geo, L"Turning profile: there is no outline of the part (drive curves); pick the part or elements to profile");
    const P2 into = IntoMaterial(t.GetCuttingSide(), what);
    const P2 up = into * -1.0;
    const P2 progress = Progress(t.GetCuttingSide(), t.GetCuttingDirection());
    // TurningType 1: the nose alone; otherwise the whole insert.
    const int turningType = t.GetTurningType();
    if (turningType < 0 || turningType > 2)
        Refuse(L"Turning profile: turning type {0} is not available; use 1 (the insert's nose) or 2 (the whole insert)",
               {turningType});
    const Area grownPart = GrownPart(part, mp);
    // The finished surface stands up to the cut tolerance off the part: the
    // holder keeps that room from it.
    const Area holderRoom = poly::Offset(grownPart, std::max(0.0, mp.GetCutTolerance()), kContourTolerance);
    Area f = poly::Union(turningType == 1 ? NoseObstacle(grownPart, InsertNose(geo, what))
                                          : Obstacle(grownPart, InsertOffsets(geo, what)),
                         HolderObstacle(holderRoom, geo));
    // Inside a bore the tool keeps off its far wall too: the passes leave out
    // where it would meet it (the far wall's F would hide the near wall from
    // the axis, so it takes pieces away rather than joining F).
    const Area farF = FarWallObstacle(holderRoom, geo, what);
    if (!extra.Empty()) f = poly::Union(f, extra);
    // The insert and the holder keep off the fixture (grown by its safe gap)
    // as off the part: the passes leave out what lies under it.
    if (const Area fixture = FixtureSection(geo); !fixture.Empty()) f = poly::Union(f, ToolObstacle(fixture, geo, what));

    int passes = 1;
    double spacing = 0;
    if (multi.GetMultiCutsFlg()) {
        passes = std::max(0, multi.GetNumberOfRoughCuts()) + 1;
        spacing = multi.GetRoughPassSpacing();
        if (passes > 1 && !(spacing > 0 && std::isfinite(spacing)))
            Refuse(L"Turning profile: the spacing of the passes RoughPassSpacing must be above 0 mm (it is {0}); "
                   L"give a spacing",
                   {spacing});
    }
    bool contained = false;
    Area containment = PassContainment(geo, side, contained);
    // Between the range's ends: within the part's extent along the passes,
    // and on the tool's side of the axis.
    {
        const P2 along = t.GetCuttingSide() == 2 ? P2{1, 0} : P2{0, 1};
        double lo = 1e300, hi = -1e300;
        for (const Polyline& loop : part.Loops())
            for (P2 p : loop) lo = std::min(lo, poly::Dot(p, along)), hi = std::max(hi, poly::Dot(p, along));
        constexpr double kWide = 1e4;
        const Area range = t.GetCuttingSide() == 2
                               ? poly::Nest({Polyline{{std::max(0.0, lo), -kWide}, {hi, -kWide}, {hi, kWide},
                                                      {std::max(0.0, lo), kWide}}})
                               : poly::Nest({Polyline{{0, lo}, {kWide, lo}, {kWide, hi}, {0, hi}}});
        containment = contained ? poly::Intersection(containment, range) : range;
        contained = true;
    }
    // The passes stand off the part by up to the chords of the insert's round
    // edges: stock within that is no stock left.
    const double chord = CutChordTolerance(mp);

    const Area held = poly::Union(HolderOffStockBefore(geo, grownPart, containment, contained, into, progress, f), extra);

    // Each pass: its pieces in the cutting direction, in order along it.
    std::vector<std::vector<Polyline>> cuts;
    for (int k = passes - 1; k >= 0; --k) {
        const Area grown = k > 0 ? poly::Offset(f, k * spacing, kContourTolerance) : f;
        std::vector<Polyline> pieces = VisibleBoundary(grown, into);
        if (contained) pieces = poly::ClipInside(pieces, containment);
        if (!farF.Empty()) {
            // A little room off it, so that the way back from a pass's end is free.
            constexpr double kRoom = 0.02;
            const Area reachable = poly::Difference(containment, poly::Offset(farF, kRoom, kContourTolerance));
            if (k == 0) ReportFarWallLeft(pieces, containment, reachable, grownPart, geo, side, report);
            pieces = poly::ClipInside(pieces, reachable);
        }
        std::vector<Polyline> kept;
        for (Polyline& piece : pieces) {
            if (poly::Length(piece, false) < 1e-6) continue;
            if (poly::Dot(piece.back() - piece.front(), progress) < 0) std::reverse(piece.begin(), piece.end());
            kept.push_back(std::move(piece));
        }
        std::sort(kept.begin(), kept.end(), [&](const Polyline& a, const Polyline& b) {
            return poly::Dot(a.front(), progress) < poly::Dot(b.front(), progress);
        });
        if (!kept.empty()) cuts.push_back(std::move(kept));
    }
    if (cuts.empty())
        Refuse(L"Turning profile: no pass lies within the stock and the limits; check the limits and the stock");
    ReportStockLeft(cuts.back(), grownPart, held, geo, side, std::max(0.02, 1.5 * chord), report);

    // Links run at a level clear of the stock, the part and the passes.
    std::vector<Polyline> all;
    for (const auto& pass : cuts) all.insert(all.end(), pass.begin(), pass.end());
    bool stocked = false;
    const Area stock = PassContainment(geo, side, stocked);
    // Inside a bore the links run along the axis where the whole tool keeps
    // off both walls, not across the axis.
    const bool inside = t.GetCuttingSide() == 1;
    const Area& bore = stocked ? stock : grownPart;
    const double level = inside ? -InsideLinkRadius(bore, InsertOffsets(geo, what), HolderOffsets(geo))
                                : Reach({&part, &stock}, all, up) + kClearance;
    const double farthest = inside ? -InsideNearestLinkRadius(bore, InsertOffsets(geo, what), HolderOffsets(geo))
                                   : std::numeric_limits<double>::infinity();
    const PassEnds ends(links, up, level, side, cuts.front().front().front(), farthest);
    auto lifted = [&ends](P2 p) { return ends.Lifted(p); };
    auto plane = [side](P2 p) { return ToRadial(p, side); };

    TurningWriter w(feeds);
    w.KeepSide(side);
    ends.Open(w);
    // The written path is judged: a room of a micron or two about the sweep.
    UncutStock uncut(geo, grownPart, 0.002);
    std::optional<P2> stoppedAt;       // where the passes end for the holder
    std::vector<Polyline> unfinished;  // of the last pass, from there on
    bool first = true;
    for (std::size_t c = 0; c < cuts.size() && !stoppedAt; ++c)
        for (std::size_t k = 0; k < cuts[c].size() && !stoppedAt; ++k) {
            const Polyline& piece = cuts[c][k];
            if (!first) w.Section(kRapidLinkSection);
            first = false;
            const P2 near = Approach(piece.front(), progress, up, stocked ? &stock : nullptr, f);
            w.Rapid(plane(lifted(ToRadial(w.Current(), side))));
            w.Rapid(plane(lifted(near)));
            w.Rapid(plane(near));
            w.Section(kWorkingSection);
            // Out on past the stock's end where that is clear, so no step of
            // stock is left for the lift to run into; then off the cut, up and
            // back along it, so the rapids keep off the wall it ends against.
            // Without a stock the pass ends where the part's range does: what
            // lies beyond (the bar held in the chuck) is not the pass's to cut.
            const P2 out =
                stocked ? Approach(piece.back(), progress * -1.0, up, &stock, f) : piece.back() + up * kClearance;
            const bool outOnward = poly::Dist(out, piece.back() + up * kClearance) > kEps;
            // The pass as it is written, judged against the stock not yet cut.
            const Polyline steps = StepsOf(piece);
            std::vector<int> owner{kPlungeSegment};
            Polyline run = StepsAsRun(piece.front(), steps, owner);
            run.insert(run.begin(), near);
            if (outOnward) run.push_back(out), owner.push_back(kOutSegment);
            const auto writeStep = [&](P2 to) { w.Feed(plane(to), feeds.feed); };
            if (const auto stop = uncut.Run(run, stopAtHolder)) {
                // As far as the holder keeps off the stock not yet cut, and
                // straight up from there, away from it.
                const int at = owner[stop->segment];
                if (at != kPlungeSegment) {
                    w.Feed(plane(piece.front()), feeds.plunge);
                    const std::size_t whole = at == kOutSegment ? steps.size() : static_cast<std::size_t>(at);
                    for (std::size_t i = 0; i < whole; ++i) writeStep(steps[i]);
                }
                w.Feed(plane(stop->at), at == kPlungeSegment ? feeds.plunge : feeds.feed);
                w.Feed(plane(stop->at + up * RiseShortOfAxis(stop->at, up, kClearance)), feeds.retract);
                stoppedAt = stop->at;
                if (c + 1 == cuts.size()) {
                    Polyline rest{stop->at};
                    rest.insert(rest.end(), run.begin() + static_cast<std::ptrdiff_t>(stop->segment) + 1,
                                run.end() - (outOnward ? 1 : 0));
                    unfinished.push_back(std::move(rest));
                    unfinished.insert(unfinished.end(), cuts[c].begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                      cuts[c].end());
                } else {
                    unfinished = cuts.back();
                }
                break;
            }
            w.Feed(plane(piece.front()), feeds.plunge);
            for (P2 to : steps) writeStep(to);
            if (outOnward) w.Feed(plane(out), feeds.feed);
            // With the nose alone kept clear the lift stays on the line the
            // nose has cut, so the rapid up from it runs where the nose has been.
            if (turningType == 1) {
                w.Feed(plane(out + up * RiseShortOfAxis(out, up, kClearance)), feeds.retract);
                continue;
            }
            PullOff(w, ToRadial(w.Current(), side), up, progress * -1.0, kClearance, side, [&](P2 a, P2 b) {
                for (int i = 1; i <= 16; ++i)
                    if (const P2 p = a + (b - a) * (i / 16.0); poly::Contains(f, p) || poly::Contains(farF, p)) return false;
                return true;
            });
        }
    hits = uncut.Hits();
    if (stoppedAt) ReportStop(*stoppedAt, unfinished, uncut, grownPart, side, report);
    LeaveClearOfStockLeft(w, geo, grownPart, ends, progress * -1.0, what);
    ends.Close(w);
    cadcam::mwToolPath path = w.Take();
    FitTurningArcs(path, mp, side, poly::Union(f, farF));
    return path;
}

}  // namespace

}  // namespace kvmw::calc::turning

namespace cadcam {

std::vector<mwTurningStockLeft> TurningProfileStockLeft(const mwGeoLib& geo) {
    // A machining's checks ask this more than once of the same job (each
    // time the finish is run whole): the calculation reads nothing but the
    // job, so the same serialised job gets the same lines.
    misc::mwMemoryIOStream job;
    geo.Serialize(job);
    static Kavri::Win::RecentResults<std::vector<std::uint8_t>, std::vector<mwTurningStockLeft>, 8> recent;
    if (std::optional<std::vector<mwTurningStockLeft>> known = recent.Find(job.GetBytes())) return std::move(*known);
    mwGeoLib::mwCollisionsReport report(0);
    try {
        kvmw::calc::turning::KeepCalculatedPath(job.GetBytes(), kvmw::calc::turning::Profile(geo, report));
    } catch (const misc::mwException&) {
        recent.Keep(job.TakeBytes(), {});
        return {};  // what the calculation refuses, generating reports
    }
    std::vector<mwTurningStockLeft> out;
    for (const std::wstring& line : report.GetCollisions())
        out.push_back({line, line.find(kvmw::calc::turning::kByHolder) != std::wstring::npos ||
                                 line.find(kvmw::calc::turning::kByStockBefore) != std::wstring::npos ||
                                 line.find(kvmw::calc::turning::kByHolderAndStockBefore) != std::wstring::npos ||
                                 line.find(kvmw::calc::turning::kStopsForHolder) != std::wstring::npos ||
                                 line.find(kvmw::calc::turning::kByFarWall) != std::wstring::npos ||
                                 line.find(kvmw::calc::turning::kByFixture) != std::wstring::npos});
    recent.Keep(job.TakeBytes(), out);
    return out;
}

}  // namespace cadcam

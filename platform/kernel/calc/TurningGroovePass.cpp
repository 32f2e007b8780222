// Turning groove (method 15, pattern 1): the region between the stock (or the
// limits) and F is plunged out at most Stepover apart across the limits, from
// the cutting direction's side, each plunge down to F; radially on a diameter,
// axially on a face. Pecks of PeckingDepth backed off PeckingRetract; with
// backup each plunge leaves off the wall at the backup angle and distance;
// with ProfilePassFlg a finishing pass runs down one wall, along the bottom
// and up the other.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "calc/TurningPasses.h"
#include "kavri/kernel/mwTurningBore.h"

namespace kvmw::calc::turning {

using poly::Area;
using poly::P2;
using poly::Polyline;

namespace {

struct Frame {
    P2 into;    // the plunge direction
    P2 across;  // the direction the plunges follow one another
};

Frame GrooveFrame(int cuttingSide) {
    switch (cuttingSide) {
        case 0: return {{-1, 0}, {0, 1}};
        case 1: return {{1, 0}, {0, 1}};
        case 2: return {{0, -1}, {1, 0}};
        default:
            Refuse(L"Grooving: cutting side {0} is not available; use 0 (outside), 1 (inside) or 2 (face)",
                   {cuttingSide});
    }
}

void Extent(const Polyline& points, P2 along, double& lo, double& hi) {
    lo = 1e300, hi = -1e300;
    for (P2 p : points) lo = std::min(lo, poly::Dot(p, along)), hi = std::max(hi, poly::Dot(p, along));
}

// The allowance left on a groove's walls, across the plunges: the axial one
// on a diameter, the radial one on a face.
double WallRemain(const mw5axParams& mp, const Frame& frame) {
    double radial = mp.GetStockRemain(), axial = radial;
    if (mp.GetStockRemainType() == 1) radial = mp.GetRadialOffset(), axial = mp.GetAxialOffset();
    return std::max(0.0, std::abs(frame.across.y) > 0.5 ? axial : radial);
}

// Where a plunge from `top` along `into` first meets F: the highest point of
// F on that line; none when the line misses F.
bool FirstContact(const Area& f, P2 top, P2 into, double length, P2& contact) {
    const auto inside = poly::ClipInside({Polyline{top, top + into * length}}, f);
    bool found = false;
    double best = 1e300;
    for (const Polyline& piece : inside)
        for (P2 p : piece) {
            const double d = poly::Dot(p - top, into);
            if (d < best) best = d, found = true;
        }
    if (found) contact = top + into * best;
    return found;
}

// The highest point of the stock under the insert's width (`from` to `to`
// across, from the reference point `top`), along -into; none when the insert
// passes beside the stock. The reference point alone may stand just off a
// stock that ends at the insert's side, as it does on a limit on a wall.
bool StockSurface(const Area& stock, P2 top, P2 into, P2 across, double from, double to, double length,
                  double& depth) {
    constexpr int kLines = 8;
    constexpr double kInset = 1e-3;  // off the insert's sides, which may touch a wall
    bool found = false;
    depth = 1e300;
    for (int k = 0; k <= kLines; ++k) {
        const double at = from + kInset + (to - from - 2 * kInset) * k / kLines;
        const P2 line = top + across * at;
        for (const Polyline& piece : poly::ClipInside({Polyline{line, line + into * length}}, stock))
            for (P2 p : piece) depth = std::min(depth, poly::Dot(p - line, into)), found = true;
    }
    return found;
}

// A blade plunges along its length, its front first: one that stands wider
// across the plunge than it reaches along it points across the groove (a
// radial blade on a face, an axial one on a diameter) and would rub its side
// in; one that lies mostly ahead of its reference point (its front edge)
// points away from the material, its holder towards it.
void RefuseBladeNotIntoGroove(const Polyline& insert, const Frame& frame) {
    double i0 = 0, i1 = 0, l0 = 0, l1 = 0;
    Extent(insert, frame.across, i0, i1);
    Extent(insert, frame.into, l0, l1);
    if (i1 - i0 > l1 - l0 + kEps)
        Refuse(L"Grooving: the insert stands " + Millimetres(i1 - i0) + L" mm across the plunge and reaches only " +
               Millimetres(l1 - l0) + L" mm along it, so it points across the groove and cannot plunge into it; use a "
               L"blade that points along the plunge (Direction Axial for a face groove, Radial on a diameter)");
    if (l1 > (l1 - l0) / 2)
        Refuse(L"Grooving: the blade points away from the material it is to groove, its holder towards it; use a blade "
               L"of the other ToolSide");
}

// Where a line out from the axis at `z` first meets the area (radial
// frame); kFarOut when it does not.
constexpr double kFarOut = 1e4;
double FirstRadius(const Area& area, double z) {
    double r = kFarOut;
    for (const Polyline& piece : poly::ClipInside({Polyline{{0, z}, {kFarOut, z}}}, area))
        for (P2 p : piece) r = std::min(r, p.x);
    return r;
}

// An inside groove is reached through the stock's bore, from the end the
// tool's holder lies towards: between that end and the groove (`zFrom`..`zTo`
// along the axis) the stock must be bored (not solid at the axis) and wide
// enough for what the tool reaches from the insert's tip towards the axis.
void RefuseNoWayInThroughTheStock(const Area& stock, const Polyline& insert, const std::vector<Polyline>& holder,
                                  double zFrom, double zTo) {
    double lo = 1e300, hi = -1e300;
    for (const Polyline& loop : stock.Loops())
        for (P2 p : loop) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    if (lo > hi) return;
    double along = 0, tip = -1e300, inner = 1e300;
    std::size_t count = 0;
    for (P2 p : insert) tip = std::max(tip, p.x), inner = std::min(inner, p.x);
    for (const Polyline& loop : holder)
        for (P2 p : loop) along += p.y, ++count, inner = std::min(inner, p.x);
    if (count == 0)
        for (P2 p : insert) along += p.y;
    const bool fromHigh = along >= 0;
    const double a = fromHigh ? std::max(lo, zFrom) : lo, b = fromHigh ? hi : std::min(hi, zTo);
    constexpr double kAtAxis = 1e-3, kSample = 0.25;
    double narrowest = kFarOut, solidAt = 0;
    bool solid = false;
    const int n = std::max(2, static_cast<int>(std::ceil((b - a) / kSample)));
    for (int i = 0; i <= n && b > a; ++i) {
        const double z = a + 1e-3 + (b - a - 2e-3) * i / n;
        const double r = FirstRadius(stock, z);
        if (r <= kAtAxis && !solid) solid = true, solidAt = z;
        if (r > kAtAxis) narrowest = std::min(narrowest, r);
    }
    if (solid)
        Refuse(L"Grooving: the groove is inside a bore, but the stock is solid at the axis at Z " + Millimetres(solidAt) +
               L" mm, between the groove and the end the tool enters from (Z " + Millimetres(fromHigh ? hi : lo) +
               L" mm), so the tool cannot reach the groove; bore the stock first (a turning rough inside) or give the "
               L"stock as it is bored");
    if (narrowest < kFarOut && tip - inner > 2 * narrowest - kClearance)
        Refuse(L"Grooving: inside the stock's bore (\u00d8" + Millimetres(2 * narrowest) + L" mm at its narrowest "
               L"between the groove and the end the tool enters from) the tool reaches " + Millimetres(tip - inner) +
               L" mm across from the insert's tip towards the axis, so it cannot come in to the groove without "
               L"meeting the bore's far wall; bore the stock wider first or use a tool that is narrower across");
}

// What the plunges leave of the groove's stock, off the grown part: where
// the blade cannot reach under a wall that overhangs the groove's mouth. The
// stock within the limits counts, and beside them (within the outline's
// extent across, which reaches under such walls past limits on the mouth,
// and a blade's width) the stock the part overhangs. Empty when that is less
// than half a square millimetre; else the words name its section, its
// volume about the axis and where it lies.
template <class Plunges>
std::wstring GrooveLeft(const Area& stock, const Area& whole, const Area& grown, const Polyline& insert,
                        const Plunges& plunges, const Frame& frame, double e0, double e1) {
    constexpr double kFilm = 0.05, kSmallest = 0.5;
    const auto uncut = [&](Area region) {
        region = poly::Difference(region, grown);
        for (const auto& p : plunges) region = poly::Difference(region, SweptAlong(insert, {p.entry, p.bottom}));
        return poly::Offset(poly::Offset(region, -kFilm, kContourTolerance), kFilm, kContourTolerance);
    };
    std::vector<Polyline> loops = uncut(stock).Loops();
    Polyline points;
    for (const Polyline& loop : stock.Loops()) points.insert(points.end(), loop.begin(), loop.end());
    double d0 = 0, d1 = 0, s0 = 0, s1 = 0;
    Extent(points, frame.into, d0, d1);
    Extent(points, frame.across, s0, s1);
    const P2 up = frame.into * -1.0;
    const auto box = [&](double a0, double a1) {
        const P2 c0 = frame.across * a0 + frame.into * d0, c1 = frame.across * a1 + frame.into * d0;
        const P2 deep = frame.into * (d1 - d0);
        return poly::Nest({Polyline{c0, c1, c1 + deep, c0 + deep}});
    };
    // No farther than a blade's width and a millimetre beside the limits.
    double i0 = 0, i1 = 0;
    Extent(insert, frame.across, i0, i1);
    const double reach = i1 - i0 + 1;
    for (const auto& [a0, a1] : {std::pair{std::max(e0, s0 - reach), s0}, std::pair{s1, std::min(e1, s1 + reach)}}) {
        if (a1 - a0 < kEps) continue;
        for (const Polyline& loop : uncut(poly::Intersection(whole, box(a0, a1))).Loops()) {
            // Under the part: a line up from the piece's middle meets it.
            P2 middle{0, 0};
            for (P2 q : loop) middle = middle + q * (1.0 / static_cast<double>(loop.size()));
            const Area line = poly::Band({middle, middle + up * 1e4}, false, kFilm / 2, kContourTolerance);
            if (poly::SignedArea(loop) > 0 && !poly::Intersection(line, grown).Empty()) loops.push_back(loop);
        }
    }
    // Along the axis and across it on a diameter, the other way round on a face.
    const bool radial = std::abs(frame.across.y) > 0.5;
    double area = 0, moment = 0, lo = 1e300, hi = -1e300, deep = 1e300, high = -1e300;
    for (const Polyline& loop : loops) {
        area += poly::SignedArea(loop);
        // The volume the section spins (Pappus): its area times the way its middle goes round.
        double mx = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const P2 p = loop[i], q = loop[(i + 1) % loop.size()];
            mx += (p.x + q.x) * poly::Cross(p, q) / 6;
        }
        moment += mx;
        for (P2 q : loop) {
            const double along = radial ? q.y : q.x, across = radial ? q.x : q.y;
            lo = std::min(lo, along), hi = std::max(hi, along), deep = std::min(deep, across), high = std::max(high, across);
        }
    }
    if (area < kSmallest) return {};
    const double volume = 2 * std::numbers::pi * std::abs(moment);
    return L"Grooving: the blade cannot reach under the groove's walls where they overhang its mouth: it leaves " +
           Millimetres(std::round(area * 10) / 10) + L" mm\u00b2 of the section uncut (about " +
           Millimetres(std::round(volume)) + L" mm\u00b3 round the axis) between " + (radial ? L"Z " : L"X ") +
           Millimetres(lo) + L" and " + Millimetres(hi) + L" mm, " + (radial ? L"X " : L"Z ") + Millimetres(deep) +
           L" to " + Millimetres(high) + L" mm; cut it with a tool that reaches under the walls";
}

}  // namespace

cadcam::mwToolPath Groove(const mwGeoLib& geo, std::wstring* left) {
    const wchar_t* what = L"Grooving";
    const mw5axParams& mp = geo.GetMachParam();
    const mwTurningTpCalcParams& t = mp.GetTpCalcMethodsParams().GetTurningTpCalcParams();
    const Feeds feeds = FeedsOf(mp);

    const auto [side, part] =
        PartOfDrive(geo, L"Grooving: there is no outline of the part (drive curves); pick the part or elements to groove");
    const Frame frame = GrooveFrame(t.GetCuttingSide());
    const P2 up = frame.into * -1.0;
    if (const std::wstring why = cadcam::TurningToolInBore(geo, what); !why.empty()) Refuse(why);
    const Polyline insert = InsertOffsets(geo, what);
    RefuseBladeNotIntoGroove(insert, frame);
    // Inside a bore the tool keeps off its far wall too.
    const Area grown = GrownPart(part, mp);
    const Area f = poly::Union(ToolObstacle(grown, geo, what), FarWallObstacle(grown, geo, what));
    const double step = t.GetStepover();
    if (!(step > 0 && std::isfinite(step)))
        Refuse(L"Grooving: the step between plunges Stepover must be above 0 mm (it is {0}); give a step", {step});
    const bool pecks = t.GetUsePeckingFlg();
    const double peck = t.GetPeckingDepth();
    if (pecks && !(peck > 0 && std::isfinite(peck)))
        Refuse(L"Grooving: the pecking depth PeckingDepth must be above 0 mm (it is {0}); give a depth", {peck});
    const double peckBack = pecks ? std::max(0.0, t.GetPeckingRetract()) : 0.0;

    // The limits: the whole insert stays across within the outline's extent.
    double e0 = 0, e1 = 0, i0 = 0, i1 = 0;
    Polyline outline;
    for (const Polyline& loop : part.Loops()) outline.insert(outline.end(), loop.begin(), loop.end());
    Extent(outline, frame.across, e0, e1);
    Extent(insert, frame.across, i0, i1);
    const double o0 = e0, o1 = e1;
    if (e1 - i1 < e0 - i0 - kEps)
        Refuse(L"Grooving: the insert, {0} mm across, does not fit between the limits {1} and {2} mm; "
               L"give wider limits or a narrower insert",
               {i1 - i0, e0, e1});

    bool stocked = false;
    const Area stock = PassContainment(geo, side, stocked);
    // The whole stock, not only what lies within the limits: a plunge comes
    // down at rapid only to where the stock begins, however far outside the
    // limits that is, and feeds through it to the groove.
    const Area before = RemainingStock(geo);
    const bool wholeGiven = stocked && !before.Empty();
    const Area whole = wholeGiven ? before : stock;
    // The plunges lie where there is stock of the groove within the limits,
    // the stock less the grown part (a film along a face they share left
    // out): a groove narrower than the step between plunges is still found,
    // and one whose limits lie beyond its walls is plunged from wall to wall.
    double a0 = o0 - i0, a1 = o1 - i1;
    if (stocked) {
        constexpr double kFilm = 0.005;
        const Area grooveStock = poly::Offset(
            poly::Offset(poly::Difference(stock, grown), -kFilm, kContourTolerance), kFilm,
            kContourTolerance);
        Polyline within;
        for (const Polyline& loop : (grooveStock.Empty() ? stock : grooveStock).Loops())
            within.insert(within.end(), loop.begin(), loop.end());
        double c0 = 0, c1 = 0;
        Extent(within, frame.across, c0, c1);
        // Just off the walls the stock ends at, which the insert may touch.
        // Where the groove's stock reaches a limit, the limit is its wall,
        // which keeps the allowance as the floor does (a wall of the grown
        // part keeps it already).
        constexpr double kOffWall = 1e-3;
        Polyline limitPoints;
        for (const Polyline& loop : stock.Loops()) limitPoints.insert(limitPoints.end(), loop.begin(), loop.end());
        double s0 = 0, s1 = 0;
        Extent(limitPoints, frame.across, s0, s1);
        const double wallRemain = std::max(kOffWall, WallRemain(mp, frame));
        a0 = std::max(a0, c0 - i0 + (c0 <= s0 + kEps ? wallRemain : kOffWall));
        a1 = std::min(a1, c1 - i1 - (c1 >= s1 - kEps ? wallRemain : kOffWall));
        if (a1 < a0 - kEps)
            Refuse(L"Grooving: the insert, " + Millimetres(i1 - i0) + L" mm across, does not fit in the stock "
                   L"between the limits, " + Millimetres(c1 - c0) + L" mm across" +
                   (wallRemain > kOffWall ? L" less the allowance of " + Millimetres(wallRemain) + L" mm on its walls"
                                          : std::wstring()) +
                   (wallRemain > kOffWall ? L"; give wider limits, a narrower insert or a smaller allowance"
                                          : L"; give wider limits or a narrower insert"));
        a1 = std::max(a0, a1);
    }
    // Inside a bore the plunges start off its wall where the tool stands over
    // the groove: a blind bore's floor, which reaches the axis farther along,
    // is no level for them.
    double level = Reach({&part, &whole}, {}, up) + kClearance;
    if (t.GetCuttingSide() == 1) {
        double t0 = i0, t1 = i1;  // the tool's extent along the axis, holder too
        for (const Polyline& loop : HolderOffsets(geo)) {
            double h0 = 0, h1 = 0;
            Extent(loop, frame.across, h0, h1);
            t0 = std::min(t0, h0), t1 = std::max(t1, h1);
        }
        constexpr double kWide = 1e4;
        const double z0 = a0 + t0 - kClearance, z1 = a1 + t1 + kClearance;
        const Area band = poly::Nest({Polyline{{-kWide, z0}, {kWide, z0}, {kWide, z1}, {-kWide, z1}}});
        const Area partThere = poly::Intersection(part, band), stockThere = poly::Intersection(whole, band);
        if (!partThere.Empty()) level = Reach({&partThere, &stockThere}, {}, up) + kClearance;
    }
    double bottomReach = 0, topReach = 0;
    Polyline fPoints;
    for (const Polyline& loop : f.Loops()) fPoints.insert(fPoints.end(), loop.begin(), loop.end());
    Extent(fPoints, up, bottomReach, topReach);
    const double length = level - bottomReach + kClearance;
    // The stock within the limits bounds the plunges' depth too: none goes
    // deeper into the groove than the limits reach.
    double limitDepth = 1e300;
    if (stocked) {
        Polyline limitPoints;
        for (const Polyline& loop : stock.Loops()) limitPoints.insert(limitPoints.end(), loop.begin(), loop.end());
        double shallowest = 0;
        if (!limitPoints.empty()) Extent(limitPoints, frame.into, shallowest, limitDepth);
    }

    const bool fromHigh = t.GetCuttingDirection() == 1;
    const P2 progress = frame.across * (fromHigh ? -1.0 : 1.0);

    struct Plunge {
        P2 entry, bottom;
        double air = 0;  // how far below the entry the stock begins (0 without a stock)
    };
    // The plunge at `across`: down at rapid to just above the stock, then
    // fed to F; none where F leaves no stock of the groove above it.
    const auto plungeAt = [&](double across) -> std::optional<Plunge> {
        const P2 top = frame.across * across + up * level;
        P2 bottom;
        if (!FirstContact(f, top, frame.into, length, bottom)) return std::nullopt;
        if (const double over = poly::Dot(bottom, frame.into) - limitDepth; over > 0) bottom = bottom - frame.into * over;
        double surface = 0, begins = 0;  // depths below the top where the groove's and the whole stock begin
        if (stocked && !StockSurface(stock, top, frame.into, frame.across, i0, i1, length, surface)) return std::nullopt;
        const double deepest = poly::Dot(bottom - top, frame.into);
        if (stocked && deepest <= surface + kEps) return std::nullopt;  // no stock above F
        if (stocked && !StockSurface(whole, top, frame.into, frame.across, i0, i1, length, begins)) begins = surface;
        begins = std::min(begins, surface);
        const double entryDepth = stocked ? std::max(0.0, begins - kClearance) : kClearance;
        const double entered = std::min(entryDepth, deepest);
        const double air = stocked ? std::max(0.0, std::min(begins, deepest) - entered) : 0.0;
        return Plunge{top + frame.into * entered, bottom, air};
    };
    // Where the blade cannot plunge at an end of the limits (under a
    // dovetail's overhanging wall, which it would meet on its way down), the
    // plunges start where it first can: found in steps of a quarter of the
    // step between plunges, then to a micron.
    if (a1 - a0 > kEps && (!plungeAt(a0) || !plungeAt(a1))) {
        const double probe = std::max(step / 4, 1e-3);
        const int m = static_cast<int>(std::ceil((a1 - a0) / probe));
        const auto at = [&](int i) { return std::min(a1, a0 + probe * i); };
        int first = 0, last = m;
        while (first <= m && !plungeAt(at(first))) ++first;
        while (last >= first && !plungeAt(at(last))) --last;
        if (first <= last) {
            const auto edge = [&](double blocked, double reached) {
                while (std::abs(reached - blocked) > 1e-3) {
                    const double mid = (blocked + reached) / 2;
                    (plungeAt(mid) ? reached : blocked) = mid;
                }
                return reached;
            };
            const double b0 = first > 0 ? edge(at(first - 1), at(first)) : a0;
            const double b1 = last < m ? edge(at(last + 1), at(last)) : a1;
            a0 = b0, a1 = std::max(b0, b1);
        }
    }
    // Plunge positions, evenly at most the step apart, from the cutting
    // direction's side: direction 1 starts at the +across end.
    const int n = a1 - a0 > kEps ? static_cast<int>(std::ceil((a1 - a0) / step - 1e-9)) : 0;
    std::vector<Plunge> plunges;
    for (int i = 0; i <= n; ++i) {
        const double a = n == 0 ? a0 : a0 + (a1 - a0) * i / n;
        if (const std::optional<Plunge> p = plungeAt(fromHigh ? a0 + a1 - a : a)) plunges.push_back(*p);
    }
    if (t.GetCuttingSide() == 1 && wholeGiven) {
        double zFrom = a0 + i0, zTo = a1 + i1;
        if (!plunges.empty()) {
            zFrom = 1e300, zTo = -1e300;
            for (const Plunge& p : plunges)
                zFrom = std::min(zFrom, poly::Dot(p.bottom, frame.across) + i0),
                zTo = std::max(zTo, poly::Dot(p.bottom, frame.across) + i1);
        }
        RefuseNoWayInThroughTheStock(whole, insert, HolderOffsets(geo), zFrom, zTo);
    }
    if (plunges.empty())
        Refuse(L"Grooving: there is nothing to groove between the limits; check the limits, the stock and the part");
    if (left && stocked) *left = GrooveLeft(stock, whole, grown, insert, plunges, frame, o0, o1);
    // Inside a bore the links may come nearer the axis, short of its far side.
    const double farthest = t.GetCuttingSide() == 1 ? -InsideNearestLinkRadius(whole, insert, HolderOffsets(geo))
                                                    : std::numeric_limits<double>::infinity();
    const PassEnds ends(mp.GetLinkParams().GetTurningLinksParams(), up, level, side, plunges.front().entry, farthest);
    // The holder keeps off the stock the machinings before left, as the
    // plunges cut it one after the other, down from the links' level.
    std::vector<Polyline> ways;
    for (const Plunge& p : plunges) ways.push_back({ends.Lifted(p.entry), p.entry, p.bottom});
    if (const std::wstring why = HolderInStockBefore(geo, ways, side, what, L"plunge"); !why.empty()) Refuse(why);

    auto lifted = [&ends](P2 p) { return ends.Lifted(p); };
    auto plane = [side](P2 p) { return ToRadial(p, side); };

    TurningWriter w(feeds);
    w.KeepSide(side);
    ends.Open(w);
    const mwMachiningAreaBackupParams& backup = t.GetMachiningAreaBackupParams();
    const double backupAngle = backup.GetAngle() * std::numbers::pi / 180.0;
    for (std::size_t i = 0; i < plunges.size(); ++i) {
        const Plunge& p = plunges[i];
        if (i > 0) w.Section(kRapidLinkSection);
        w.Rapid(plane(lifted(ToRadial(w.Current(), side))));
        w.Rapid(plane(lifted(p.entry)));
        w.Rapid(plane(p.entry));
        w.Section(kWorkingSection);
        const double total = poly::Dot(p.bottom - p.entry, frame.into);
        // Onto the stock at the plunge feed, into it at the feed rate.
        double depth = 0;
        while (depth < total - kEps) {
            const double next = pecks ? std::min(total, depth + peck) : total;
            if (depth < p.air - kEps && p.air < next - kEps) w.Feed(plane(p.entry + frame.into * p.air), feeds.plunge);
            w.Feed(plane(p.entry + frame.into * next), depth < p.air - kEps && next <= p.air + kEps ? feeds.plunge : feeds.feed);
            depth = next;
            if (depth < total - kEps && peckBack > 0) {
                // Back off to break the chip, then down the groove to the depth reached.
                w.Feed(plane(p.entry + frame.into * std::max(0.0, depth - peckBack)), feeds.retract);
                w.Feed(plane(p.entry + frame.into * depth), feeds.plunge);
            }
        }
        if (backup.GetBackupFlg() && backup.GetDistance() > kEps) {
            // Off the wall towards the side cut before, where that is clear.
            const P2 away = up * std::cos(backupAngle) + progress * (-std::sin(backupAngle));
            const P2 off = p.bottom + away * backup.GetDistance();
            bool clear = true;
            for (int k = 1; k <= 8 && clear; ++k) clear = !poly::Contains(f, p.bottom + away * (backup.GetDistance() * k / 8));
            if (clear) w.Feed(plane(off), feeds.retract);
        }
        // Straight out to the entry level.
        const P2 at = ToRadial(w.Current(), side);
        w.Feed(plane(at + up * (poly::Dot(p.entry, up) - poly::Dot(at, up))), feeds.retract);
    }

    if (t.GetProfilePassFlg()) {
        // Down one wall, along the bottom, up the other: F's boundary seen from
        // the open side within the plunged width.
        double lo = 1e300, hi = -1e300;
        for (const Plunge& p : plunges)
            lo = std::min(lo, poly::Dot(p.bottom, frame.across)), hi = std::max(hi, poly::Dot(p.bottom, frame.across));
        const double margin = 1e-3;
        const P2 c0 = frame.across * (lo - margin) + up * (bottomReach - 1);
        const P2 c1 = frame.across * (hi + margin) + up * (bottomReach - 1);
        const P2 rise = up * (level - bottomReach + 2);
        const Area band = poly::Nest({Polyline{c0, c1, c1 + rise, c0 + rise}});
        std::vector<Polyline> pieces = poly::ClipInside(VisibleBoundary(f, frame.into), band);
        if (stocked) pieces = poly::ClipInside(pieces, stock);
        for (Polyline& piece : pieces) {
            if (piece.size() < 2) continue;
            if (poly::Dot(piece.back() - piece.front(), progress) < 0) std::reverse(piece.begin(), piece.end());
            w.Section(kRapidLinkSection);
            const P2 near = piece.front() + up * kClearance;
            w.Rapid(plane(lifted(ToRadial(w.Current(), side))));
            w.Rapid(plane(lifted(near)));
            w.Rapid(plane(near));
            w.Section(kWorkingSection);
            w.Feed(plane(piece.front()), feeds.plunge);
            for (std::size_t i = 1; i < piece.size(); ++i) w.Feed(plane(piece[i]), feeds.feed);
            w.Feed(plane(piece.back() + up * kClearance), feeds.retract);
        }
    }
    ends.Close(w);
    return w.Take();
}

}  // namespace kvmw::calc::turning

namespace cadcam {

std::wstring TurningGrooveRefusal(const mwGeoLib& geo, std::wstring* left) {
    try {
        kvmw::calc::turning::Groove(geo, left);
    } catch (const misc::mwException& e) {
        if (left) left->clear();
        if (e.GetErrorCode() == misc::mwErrorCodes::InvalidInput) return e.GetErrorMessage();
    }
    return {};
}

}  // namespace cadcam

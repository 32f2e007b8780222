// Turning thread (method 15, pattern 6): the first drive curve is the thread's
// line on the major diameter (its X sign gives the side), from the start along
// Z over the thread's length. ThreadOrientation 1 cuts an outside thread
// (passes go in towards the axis), 0 an inside one (out from it). Each pass:
// a rapid to RadialClearance off the major diameter and AxialClearance before
// the start, a radial infeed to the pass depth (the same Z for every pass:
// radial infeed) at rapid down to just off the major diameter, where the
// material the thread is cut in ends, and at the plunge feed from there, the
// cut along Z over the length plus Overcut at the feed rate, a
// pull-out to the major diameter over ChamferingAmount, a lift off it at the
// retract feed, and rapids out to the links' level and back along Z. The
// approach, the last retract and the way back run at the levels the links
// ask for (ThreadLinkLevels), at the radial clearance where they ask for
// none. The depths are ThreadDepthsOf's; no pass may reach across the
// spindle axis.
// Given the part as its stock outline, the thread is refused where its
// insert would stand in the part beyond either end of the thread (a shoulder
// without a relief), with the room it needs there.

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>

#include "calc/TurningPasses.h"
#include "kavri/kernel/mwTurningThread.h"

namespace kvmw::calc::turning {

using poly::Area;
using poly::P2;
using poly::Polyline;

namespace {

void RequirePositive(double value, const wchar_t* name) {
    if (!(value > 0) || !std::isfinite(value))
        Refuse(L"Turning thread: {0} must be above 0 (it is {1}); give a value above 0", {std::wstring(name), value});
}

}  // namespace

std::vector<double> ThreadDepthsOf(const mwThreadingPatternTurningParams& p) {
    const double h = p.GetThreadDepth();
    RequirePositive(h, L"ThreadDepth");
    const double allowance = std::max(0.0, p.GetFinishingCutAllowance());
    const double rough = h - allowance;
    if (!(rough > 0))
        Refuse(L"Turning thread: the finishing allowance FinishingCutAllowance {0} mm leaves nothing of the thread depth "
               L"{1} mm to rough; give a smaller allowance",
               {allowance, h});
    std::vector<double> depths;
    // Adds a depth up to the rough depth; a last step shorter than `least`
    // is merged into the one before it.
    auto reach = [&](double next, double least) {
        if (next >= rough - 1e-12) {
            if (!depths.empty() && rough - depths.back() < least - 1e-12) depths.back() = rough;
            else depths.push_back(rough);
            return false;
        }
        depths.push_back(next);
        return true;
    };
    if (p.GetType() == 0) {
        // Equal area: d1·√k, each at least MinCuttingDepth deeper than the last.
        const double first = p.GetDepthOfFirstCut();
        const double least = p.GetMinCuttingDepth();
        RequirePositive(first, L"DepthOfFirstCut");
        RequirePositive(least, L"MinCuttingDepth");
        for (int k = 1;; ++k) {
            double next = first * std::sqrt(static_cast<double>(k));
            if (!depths.empty()) next = std::max(next, depths.back() + least);
            if (!reach(next, least)) break;
        }
    } else if (p.GetEqualDepthMode() == 0) {
        const int cuts = p.GetNumberOfCuts();
        RequirePositive(cuts, L"NumberOfCuts");
        for (int k = 1; k <= cuts; ++k) depths.push_back(rough * k / cuts);
    } else {
        const double spacing = p.GetSpacing();
        RequirePositive(spacing, L"Spacing");
        const int cuts = static_cast<int>(std::ceil(rough / spacing - 1e-9));
        for (int k = 1; k <= cuts; ++k) depths.push_back(rough * k / cuts);
    }
    const int finishing = p.GetNumberOfFinishingCuts();
    RequirePositive(finishing, L"NumberOfFinishingCuts");
    for (int k = 0; k < finishing; ++k) depths.push_back(h);
    return depths;
}

namespace {

// The thread's passes in the radial frame (x the distance from the axis, y
// the Z): where each starts, feeds and ends, worked out once for the path and
// for the room its insert needs.
struct ThreadPasses {
    explicit ThreadPasses(const mwGeoLib& geo);
    // The pass at a depth, from off the thread at the start back to off it
    // at the end: clear, entry, depth, cut, run-out, clear.
    Polyline Pass(double depth) const;
    // The way back from a pass's end to the next one's start, `x` off the axis.
    Polyline Links(double x) const;

    double side = 1, major = 0, dz = 1, into = -1;
    double start = 0, length = 0, end = 0, chamfer = 0, clear = 0, entry = 0, zStart = 0;
    double out = 0;  // where each pass's pull-out at the retract feed ends, off the thread at its end
    double threadFeed = 0;
    // The insert's tip (its V's point, the deepest it reaches into the
    // material) as an offset from the tool's reference point: the passes run
    // the tip along the thread and the path carries the reference point.
    P2 tip;
    std::vector<double> depths;
    // Why an inside thread's links find no room in the bore; empty when they do.
    std::wstring noRoomInBore;
    // Inside a bore, the radii the links may run at: from the nearest the axis
    // where the bar keeps off the bore's far wall to the farthest where the
    // insert keeps off the crests, a little inside each; none where the bore
    // leaves no room or no part shows it.
    std::optional<std::pair<double, double>> boreRoom;

private:
    void FitLinksInBore(const mwGeoLib& geo);
    void KeepOffStockBefore(const mwGeoLib& geo);
};

// The part the thread is cut in (its stock outline) in the radial frame;
// empty without one.
Area ThreadPart(const mwGeoLib& geo) {
    if (geo.GetStock2dContainment().IsEmpty()) return {};
    const auto outline = PlaneContours(geo.GetStock2dContainment(), kContourTolerance);
    return Mirrored(PlaneArea(geo.GetStock2dContainment(), kContourTolerance), SideOfCurves(outline));
}

// Whether the calculation was given the tool's insert (a contour tool).
bool HasInsert(const mwGeoLib& geo) {
    const auto* tool = dynamic_cast<const cadcam::mwContourTurningTool*>(geo.GetToolInfo().get());
    return tool && !tool->GetContour().IsEmpty();
}

// The point of the insert (offsets from the reference point) that reaches
// farthest along `into` (radially, in the radial frame): the V's tip; the
// middle of a flat there. (0, 0) without an insert.
P2 InsertTip(const mwGeoLib& geo, double into) {
    if (!HasInsert(geo)) return {};
    const Polyline insert = InsertSweptOffsets(geo, L"Turning thread");
    double deepest = -1e300;
    for (P2 q : insert) deepest = std::max(deepest, into * q.x);
    double lo = 1e300, hi = -1e300;
    for (P2 q : insert)
        if (into * q.x > deepest - 1e-6) lo = std::min(lo, q.y), hi = std::max(hi, q.y);
    // Rounding's noise is no offset: a tip at the reference point stays there.
    const auto exact = [](double v) { return std::abs(v) < 1e-9 ? 0.0 : v; };
    return {exact(into * deepest), exact((lo + hi) / 2)};
}

// Contours of the tool as offsets from the insert's tip.
Polyline FromTip(Polyline contour, P2 tip) {
    for (P2& q : contour) q = q - tip;
    return contour;
}

// The insert as offsets from its tip.
Polyline ThreadInsert(const mwGeoLib& geo, P2 tip) { return FromTip(InsertSweptOffsets(geo, L"Turning thread"), tip); }

// The insert and the holder's contours as offsets from the insert's tip.
std::vector<Polyline> ToolContours(const mwGeoLib& geo, P2 tip) {
    std::vector<Polyline> tool{ThreadInsert(geo, tip)};
    for (const Polyline& holder : HolderOffsets(geo)) tool.push_back(FromTip(holder, tip));
    return tool;
}

double AreaOf(const Area& area) {
    double sum = 0;
    for (const Polyline& loop : area.Loops()) sum += poly::SignedArea(loop);
    return sum;
}

constexpr double kSpeck = 1e-4;

// A number for a message, without trailing zeros: a room to the hundredth
// rounded up, a place to the thousandth.
std::wstring Trimmed(const wchar_t* format, double v) {
    wchar_t text[64];
    std::swprintf(text, 64, format, std::abs(v) < 5e-4 ? 0.0 : v);
    std::wstring t(text);
    while (t.back() == L'0') t.pop_back();
    if (t.back() == L'.') t.pop_back();
    return t;
}
std::wstring UpToHundredth(double v) { return Trimmed(L"%.2f", std::ceil(v * 100.0 - 1e-6) / 100.0); }
std::wstring Place(double v) { return Trimmed(L"%.3f", v); }

ThreadPasses::ThreadPasses(const mwGeoLib& geo) {
    const mw5axParams& mp = geo.GetMachParam();
    const mwThreadingPatternTurningParams& p =
        mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().GetThreadingPatternParams();
    const auto lines = PlaneContours(geo.GetDriveCurves(), kContourTolerance);
    if (lines.empty() || lines.front().points.size() < 2)
        Refuse(L"Turning thread: there is no thread line (drive curve); give the thread's diameter, start and length");
    const P2 a = lines.front().points.front(), b = lines.front().points.back();
    side = SideOf(a.x);
    major = std::abs(a.x);
    start = a.y;
    length = std::abs(b.y - a.y);
    RequirePositive(length, L"the thread length");
    dz = b.y > a.y ? 1.0 : -1.0;
    const double pitch = p.GetPitch();
    RequirePositive(pitch, L"Pitch");
    RequirePositive(mp.GetSpindleSpeedWithinLimit(), L"SpindleSpeed");
    // The cut runs at the feed rate given: the caller's feed per turn (the
    // pitch, or a lead of several starts) times the speed the spindle turns at.
    threadFeed = mp.GetFeedRate();
    RequirePositive(threadFeed, L"FeedRate");
    depths = ThreadDepthsOf(p);
    // Into the material: towards the axis outside, away from it inside.
    into = p.GetThreadOrientation() == 1 ? -1.0 : 1.0;
    tip = InsertTip(geo, into);
    const double radial = std::max(0.0, p.GetRadialClearance());
    const double axial = std::max(0.0, p.GetAxialClearance());
    end = length + std::max(0.0, p.GetOvercut());
    chamfer = std::clamp(p.GetChamferingAmount(), 0.0, end);
    clear = major - into * radial;
    zStart = a.y - dz * axial;
    // The infeed feeds only the last of the clearance and the pass depth.
    entry = major - into * std::min(radial, kClearance);
    // Inside, the material the thread is cut in ends at its crests, the
    // minor diameter.
    if (into > 0) entry -= depths.back();
    if (into > 0) FitLinksInBore(geo);
    out = major - into * std::min(kClearance, std::abs(clear - major));
    KeepOffStockBefore(geo);
    for (std::size_t k = 0; k < depths.size(); ++k)
        if (into < 0 && depths[k] > major + kEps)
            Refuse(L"Turning thread: pass {0} is {1} mm deep, below the thread's radius {2} mm: it would cut across the "
                   L"spindle axis; give a thread depth below the radius (a smaller pitch or depth)",
                   {static_cast<int>(k + 1), depths[k], major});
}

// The machinings before may have left stock in the thread's way: outside
// over its diameter (a blank a finish did not reach), inside within its
// crests (a bore left narrower). The infeed comes down at rapid only to a
// clearance off that stock under the insert at the start, and the pull-out
// at the end leaves it at the retract feed before the rapids out; inside,
// the links come as near the axis as the infeed, where the bar keeps off the
// bore's far wall there.
void ThreadPasses::KeepOffStockBefore(const mwGeoLib& geo) {
    Area before = RemainingStock(geo);
    if (before.Empty() || !HasInsert(geo) || !noRoomInBore.empty()) return;
    // Beyond the part the thread is cut in, a film such as a finish leaves
    // aside: the insert keeps out of the part by the room it is given there.
    const Area part = ThreadPart(geo);
    if (!part.Empty()) {
        constexpr double kFilm = 0.05;
        before = poly::Offset(poly::Offset(poly::Difference(before, part), -kFilm, kContourTolerance), kFilm,
                              kContourTolerance);
    }
    if (before.Empty()) return;
    const std::vector<Polyline> insert{ThreadInsert(geo, tip)};
    double outermost = 0;
    for (const Polyline& loop : before.Loops())
        for (P2 q : loop) outermost = std::max(outermost, q.x);
    // Away from the material: outwards outside, towards the axis inside.
    const double away = -into;
    // The nearest radius to `from`, away from the material, at which the
    // insert at `z` stands clear of that stock, a clearance off it; inside
    // none when the insert meets it however near the axis.
    const auto offStock = [&](double from, double z) -> std::optional<double> {
        const auto meets = [&](double x) { return SweepMeets(insert, {{x, z}}, before); };
        if (!meets(from)) return from;
        const double to = away > 0 ? std::max(from, outermost + kClearance) : 0.0;
        if (away < 0 && meets(to)) return std::nullopt;
        double lo = from, hi = to;  // met at lo, clear at hi
        while (std::abs(hi - lo) > 1e-3) (meets((lo + hi) / 2) ? lo : hi) = (lo + hi) / 2;
        return away > 0 ? std::min(to, hi + kClearance) : std::max(0.0, hi - kClearance);
    };
    const double zEnd = start + dz * end;
    const std::optional<double> in = offStock(entry, zStart), off = offStock(out, zEnd);
    const auto stockIn = [&](double z) {
        return L"Turning thread: the stock the machinings before left in the bore at Z " + Place(z) +
               L" mm stands in the insert's way however near the axis it comes, so the tool cannot come in to the "
               L"thread; bore the stock to the thread's minor diameter \u00d8" + Place(2 * (major - depths.back())) +
               L" mm first";
    };
    if (!in || !off) {
        noRoomInBore = stockIn(in ? zEnd : zStart);
        return;
    }
    entry = *in, out = *off;
    if (into < 0) return;
    // The links, the approach and the last retract run at `clear`: no farther
    // from the axis than the infeed and the pull-out.
    const double nearest = std::min({clear, entry, out});
    if (nearest >= clear) return;
    if (!part.Empty() && SweepMeets(ToolContours(geo, tip), Links(nearest), Mirrored(poly::Union(part, before), -1.0))) {
        noRoomInBore = L"Turning thread: the stock the machinings before left in the bore keeps the infeed " +
                       Place(major - nearest) + L" mm inside the thread's diameter, where the bar reaches the bore's "
                       L"far wall across the axis; bore the stock to the thread's minor diameter \u00d8" +
                       Place(2 * (major - depths.back())) + L" mm first, or use a boring bar narrower than the bore";
        return;
    }
    clear = nearest;
}

Polyline ThreadPasses::Pass(double depth) const {
    // Outside the passes go in from the major diameter; inside out from the
    // crests (the minor diameter) to the major diameter, the thread's root.
    // Each pulls out over the chamfer to the crests.
    const double crests = into < 0 ? major : major - depths.back();
    const double r = into < 0 ? major - depth : crests + depth;
    const double zEnd = start + dz * end;
    return {{clear, zStart}, {entry, zStart}, {r, zStart}, {r, start + dz * (end - chamfer)}, {crests, zEnd},
            {clear, zEnd}};
}

Polyline ThreadPasses::Links(double x) const {
    const double zEnd = start + dz * end;
    return {{major, zEnd}, {x, zEnd}, {x, zStart}, {major, zStart}};
}

// Halves the span from a radius where `met` holds to one where it does not,
// down to a thousandth: answers the clear end.
template <class Met>
double ClearEndBetween(double metAt, double clearAt, const Met& met) {
    while (std::fabs(clearAt - metAt) > 1e-3) {
        const double mid = (metAt + clearAt) / 2;
        (met(mid) ? metAt : clearAt) = mid;
    }
    return clearAt;
}

// Inside a bore the links run back towards the axis: by the radial clearance,
// but never so far that the bar reaches the bore's far wall (the part, and
// the stock the machinings before left in the bore, mirrored across the
// axis), and far enough that the insert clears the thread's crests. The far
// wall is met the more the nearer the links run to the axis, the near wall
// the farther: each bound is found by halving, for the room the links may be
// asked into as for the radial clearance.
void ThreadPasses::FitLinksInBore(const mwGeoLib& geo) {
    const Area part = ThreadPart(geo);
    if (part.Empty()) return;
    const std::vector<Polyline> tool = ToolContours(geo, tip);
    const Area farWall = Mirrored(poly::Union(part, RemainingStock(geo)), -1.0);
    auto farMet = [&](double x) { return SweepMeets(tool, Links(x), farWall); };
    // Off the crests along the thread (the part's bore: the thread itself is
    // not in the part, so the way out of its groove is not judged).
    const double zEnd = start + dz * end;
    auto nearMet = [&](double x) { return SweepMeets(tool, Polyline{{x, zEnd}, {x, zStart}}, part); };
    constexpr double kRoom = 0.2;
    const double wanted = clear;
    const bool farAtWanted = farMet(wanted), nearAtWanted = nearMet(wanted);
    const bool refit = farAtWanted || nearAtWanted;
    if (farMet(major)) {
        if (refit) {
            // Clear of the part's far wall, the bar meets only the stock left there.
            const bool byStock = !SweepMeets(tool, Links(major), Mirrored(part, -1.0));
            noRoomInBore = L"Turning thread: inside the bore the tool, set for the thread's diameter \u00d8" +
                           Place(2 * major) + L" mm, reaches the far wall across the axis" +
                           (byStock ? L" where the machinings before left the bore narrower" : L"") +
                           L", so it cannot cut the thread; " +
                           (byStock ? L"bore the stock to the thread's minor diameter \u00d8" +
                                          Place(2 * (major - depths.back())) + L" mm first, or use a boring bar "
                                          L"narrower than the bore"
                                    : L"use a boring bar narrower than the bore");
        }
        return;
    }
    // Nearest the axis the bar keeps off the far wall (the axis at most),
    // and farthest from it the insert keeps off the bore's wall.
    const double lo = farAtWanted     ? ClearEndBetween(wanted, major, farMet)
                      : farMet(0.0) ? ClearEndBetween(0.0, major, farMet)
                                    : 0.0;
    if (nearMet(lo)) {
        if (refit)
            noRoomInBore = L"Turning thread: inside the bore the tool finds no way back between the thread (\u00d8" +
                           Place(2 * major) + L" mm) and the bore's far wall: the bar, kept off the far wall, leaves its "
                           L"insert in the wall beside the thread; use a boring bar narrower than the bore";
        return;
    }
    const double bottom = ClearEndBetween(major, lo, nearMet);
    const double room = std::min(kRoom, (bottom - lo) / 2);
    boreRoom = std::pair{lo + room, bottom - room};
    if (!refit) return;
    clear = std::clamp(wanted, lo + room, bottom - room);
    entry = std::max(entry, clear);
}


// The V cuts with its tip, at or near the reference point, and its body on
// the open side of that point, away from the material: outside the thread
// farther from the axis, inside nearer it. A cutter set so that its insert lies on the material's
// side (its V along the shank where the holder stands across the axis)
// would cut the thread with its back, and every judgement of what its
// passes sweep would be of an insert that is not where the cutting edge is.
std::wstring InsertPointsAway(const mwGeoLib& geo, const ThreadPasses& t) {
    if (!HasInsert(geo)) return {};
    const Polyline insert = InsertSweptOffsets(geo, L"Turning thread");
    double area = 0, moment = 0;  // the centroid's distance off the tip, times the area
    for (std::size_t i = 0; i < insert.size(); ++i) {
        const P2 a = insert[i], b = insert[(i + 1) % insert.size()];
        const double cross = poly::Cross(a, b);
        area += cross / 2, moment += (a.x + b.x) * cross / 6;
    }
    if (std::abs(area) < kSpeck || t.into * moment / area <= 0) return {};
    return L"Turning thread: the thread insert, as its cutter is set, lies " + Millimetres(std::abs(moment / area)) +
           (t.into < 0 ? L" mm nearer the axis than its tip" : L" mm farther from the axis than its tip") +
           L", its V pointing away from the material of the " + (t.into < 0 ? L"outside" : L"inside") +
           L" thread, so it would cut with its back; set the cutter so that its V points into the thread (its Angle "
           L"and Direction), or use a cutter of the other kind";
}

// The levels of the approach, the last retract and the links between
// passes: each the links ask for (an absolute radius, or that far off the
// material the thread is cut in: beyond the major diameter outside, towards
// the axis from the crests inside) where they ask for one; the thread's own
// radial clearance where they ask for none (no height: a link at the work
// plane). Outside a level keeps a clearance off the crests; inside a bore it
// stays within the bore's room, no farther out than the infeed starts and
// the pull-out ends (its own clearance where the bore leaves no room).
LinkLevels ThreadLinkLevels(const mwTurningLinksParams& links, const ThreadPasses& t) {
    LinkLevels levels{t.clear, t.clear, t.clear};
    const bool inside = t.into > 0;
    if (inside && !t.boreRoom) return levels;
    const double surface = inside ? t.major - t.depths.back() : t.major;
    const double nearest = inside ? t.boreRoom->first : 0.0;
    const double farthest = inside ? std::min({t.boreRoom->second, t.entry, t.out}) : 0.0;
    if (inside && farthest < nearest) return levels;
    const auto asked = [&](bool wanted, double height, int definition) {
        if (!wanted || !std::isfinite(height) || (definition != 1 && std::abs(height) < kEps)) return t.clear;
        const double level = definition == 1 ? surface - t.into * std::abs(height) : std::abs(height);
        return inside ? std::clamp(level, nearest, farthest) : std::max(level, t.major + kClearance);
    };
    levels.approach = asked(links.GetFirstEntryApproachFlg(), links.GetFirstEntryApproachHeight(),
                            links.GetFirstEntryApproachHeightDefinition());
    levels.retract = asked(links.GetLastExitRetractFlg(), links.GetLastExitRetractHeight(),
                           links.GetLastExitRetractHeightDefinition());
    levels.links = asked(links.GetRetractToClearanceAreaFlg(), links.GetClearancePlaneHeight(),
                         links.GetClearancePlaneHeightDefinition());
    if (inside) return levels;
    // None below where the infeed and the pull-out keep off the stock the
    // machinings before left.
    const double least = std::max(t.entry, t.out);
    for (double* level : {&levels.approach, &levels.retract, &levels.links}) *level = std::max(*level, least);
    return levels;
}

}  // namespace

cadcam::mwToolPath Thread(const mwGeoLib& geo) {
    const std::wstring inPart = cadcam::ThreadInsertInPart(geo).text;
    if (!inPart.empty()) Refuse(inPart);
    const mw5axParams& mp = geo.GetMachParam();
    const mwTurningLinksParams& links = mp.GetLinkParams().GetTurningLinksParams();
    const Feeds feeds = FeedsOf(mp);
    const ThreadPasses t(geo);
    const double side = t.side;
    // Where the tip runs (radial frame) as the reference point the path carries.
    auto plane = [side, &t](P2 radial) { return P2{side * (radial.x - t.tip.x), radial.y - t.tip.y}; };
    const LinkLevels levels = ThreadLinkLevels(links, t);
    // A radius off the thread: the level, or farther from the material.
    auto off = [&](double x, double level) {
        return t.into < 0 ? std::max(std::abs(x), level) : std::min(std::abs(x), level);
    };

    const P2 home{links.GetHomePosition().x(), links.GetHomePosition().z()};
    const P2 approach = plane({levels.approach, t.zStart});
    const P2 begin = links.GetFirstEntry() == 0 ? home : approach;
    const P2 finish = links.GetLastExit() == 1
                          ? P2{links.GetLastExitUserDefinedPosition().x(), links.GetLastExitUserDefinedPosition().z()}
                          : plane({levels.retract, t.zStart});
    const double zEnd = t.start + t.dz * t.end;

    TurningWriter w(feeds);
    w.KeepSide(side);
    w.Section(kRapidLinkSection);
    w.Rapid(begin);
    // Home and the parking points lie off the thread radially first.
    w.Rapid({side * off(begin.x, levels.approach - t.tip.x), begin.y});
    w.Rapid(approach);
    for (std::size_t k = 0; k < t.depths.size(); ++k) {
        const Polyline pass = t.Pass(t.depths[k]);
        w.Rapid(plane(pass[1]));
        w.Section(kWorkingSection);
        w.Feed(plane(pass[2]), feeds.plunge);
        w.Feed(plane(pass[3]), t.threadFeed);
        w.Feed(plane(pass[4]), t.threadFeed);
        // Off the thread at the retract feed, then out to its clearance.
        w.Feed(plane({t.out, zEnd}), feeds.retract);
        w.Section(kRapidLinkSection);
        if (k + 1 == t.depths.size()) break;
        // Back to the start at the links' level.
        w.Rapid(plane({levels.links, zEnd}));
        w.Rapid(plane({levels.links, t.zStart}));
    }
    w.Rapid(plane({levels.retract, zEnd}));
    w.Rapid(plane({levels.retract, t.zStart}));
    w.Rapid({side * off(finish.x, levels.retract - t.tip.x), finish.y});
    w.Rapid(finish);
    return w.Take();
}

}  // namespace kvmw::calc::turning

namespace cadcam {

mwThreadInsertInPart ThreadInsertInPart(const mwGeoLib& geo) {
    namespace t = kvmw::calc::turning;
    namespace poly = kvmw::calc::poly;
    using poly::Area;
    using poly::P2;
    using poly::Polyline;
    const t::ThreadPasses passes(geo);
    if (const std::wstring why = t::InsertPointsAway(geo, passes); !why.empty()) return {why, false, true};
    if (geo.GetStock2dContainment().IsEmpty()) return {};
    if (!passes.noRoomInBore.empty()) return {passes.noRoomInBore, false, true};
    const Area part = t::ThreadPart(geo);
    // The part beyond each end of the thread that stands proud of its crests
    // (a shoulder or collar): the insert may cut the thread and run
    // out through what lies within that diameter, never into this, nor may
    // its holder.
    constexpr double kProud = 0.01, kWide = 1e4;
    const double first = passes.start, last = passes.start + passes.dz * passes.length;
    const double r0 = passes.into < 0 ? passes.major + kProud : 0.0;
    // Inside, the crests lie on the minor diameter: the bore running on beyond
    // the thread is run out through as a shaft is outside.
    const double r1 = passes.into < 0 ? kWide : std::max(0.0, passes.major - passes.depths.back() - kProud);
    auto beyond = [&](double from, double dz) {
        const double z1 = from + dz * kWide;
        return poly::Intersection(part, poly::Nest({Polyline{{r0, from}, {r1, from}, {r1, z1}, {r0, z1}}}));
    };
    const Area proudAtStart = beyond(first, -passes.dz), proudAtEnd = beyond(last, passes.dz);
    if (proudAtStart.Empty() && proudAtEnd.Empty()) return {};
    auto sweptOf = [&](const std::vector<Polyline>& contours) {
        Area swept;
        for (const Polyline& contour : contours)
            for (double depth : passes.depths) swept = poly::Union(swept, t::SweptAlong(contour, passes.Pass(depth)));
        return swept;
    };
    std::vector<Polyline> holders = t::ToolContours(geo, passes.tip);
    const Area insert = sweptOf({holders.front()});
    holders.erase(holders.begin());
    const Area holder = sweptOf(holders);
    constexpr double kDeep = 0.005;
    // The farthest a cure is looked for: the size of any turned part.
    constexpr double kFar = 1000.0;
    // How far the insert reaches into the part beyond an end (`dz` away from
    // the thread): the thread's end moves back by as much to keep it clear.
    auto insertRoom = [&](const Area& proud, double from, double dz) {
        double room = 0;
        for (const Polyline& loop : poly::Intersection(insert, proud).Loops())
            for (P2 p : loop) room = std::max(room, dz * (p.y - from));
        return room;
    };
    // Whether the holder's sweep, moved back along the thread by `back` and
    // off it (away from the material) by `lift`, meets the part beyond an end.
    auto holderMeets = [&](const Area& proud, double dz, double back, double lift) {
        std::vector<Polyline> loops = holder.Loops();
        for (Polyline& loop : loops)
            for (P2& p : loop) p.y -= dz * back, p.x -= passes.into * lift;
        return t::AreaOf(poly::Intersection(poly::Nest(loops), proud)) > t::kSpeck;
    };
    // The least of a move (0 up to `most`) that keeps the holder clear, to the
    // thousandth; above `most` when none does.
    auto leastClear = [](double most, const auto& meets) {
        if (!meets(0.0)) return 0.0;
        if (meets(most)) return 2 * most;
        double lo = 0, hi = most;
        while (hi - lo > 1e-3) ((meets((lo + hi) / 2)) ? lo : hi) = (lo + hi) / 2;
        return hi;
    };
    // How far the thread's end must move back for the holder to keep clear
    // of the part beyond it; above the thread's length when no move does.
    auto holderRoom = [&](const Area& proud, double dz) {
        if (holder.Empty()) return 0.0;
        return leastClear(passes.length, [&](double back) { return holderMeets(proud, dz, back, 0); });
    };
    struct End {
        bool atEnd;
        double z, byInsert, byHolder;
    };
    for (const End e : {End{false, first, insertRoom(proudAtStart, first, -passes.dz), holderRoom(proudAtStart, -passes.dz)},
                        End{true, last, insertRoom(proudAtEnd, last, passes.dz), holderRoom(proudAtEnd, passes.dz)}}) {
        const double room = std::max(e.byInsert, e.byHolder);
        if (room <= kDeep) continue;
        const std::wstring where = std::wstring(e.atEnd ? L"at its end" : L"at its start") + L" (Z " + t::Place(e.z) +
                                   L" mm) ";
        const std::wstring move = e.atEnd ? L"end the thread at least {0} short of it (a negative Overcut "
                                            L"shortens it by as much)"
                                          : L"start the thread at least {0} farther from it (a negative "
                                            L"AxialClearance moves the start on by as much)";
        auto moved = [&](const std::wstring& by) {
            std::wstring text = move;
            return text.replace(text.find(L"{0}"), 3, by);
        };
        if (e.byHolder > passes.length) {
            // What would let this holder by: the part beyond standing farther
            // off the end, or the holder standing farther off the thread.
            const Area& proud = e.atEnd ? proudAtEnd : proudAtStart;
            const double dz = e.atEnd ? passes.dz : -passes.dz;
            const double farther = leastClear(kFar, [&](double back) { return holderMeets(proud, dz, back, 0); });
            const double lift = leastClear(kFar, [&](double up) { return holderMeets(proud, dz, 0, up); });
            std::wstring cure;
            if (farther <= kFar)
                cure = L"it would cut with the part beyond that end of the thread standing " +
                       t::UpToHundredth(farther) + L" mm farther from it (a relief that much longer)";
            if (lift <= kFar)
                cure += (cure.empty() ? L"it would cut with the holder " : L", or with the holder ") +
                        t::UpToHundredth(lift) + L" mm farther off the thread (a HolderExtension that much longer)";
            if (!cure.empty()) cure += L"; else ";
            return {L"Turning thread: " + where + L"the tool's holder would enter the part beyond the thread, as a "
                   L"shoulder stands there within the holder's reach, however short the thread; " + cure +
                   L"use a tool whose holder lies on the thread's other side (the other hand or cutting "
                   L"direction), if the part leaves it room there", e.atEnd};
        }
        if (e.byHolder > e.byInsert + kDeep)
            return {L"Turning thread: " + where + L"the tool's holder would enter the part beyond the thread, as a "
                   L"shoulder stands there within the holder's reach; " + moved(t::UpToHundredth(room) + L" mm") +
                   L", or use a tool whose holder lies on the thread's other side",
                   e.atEnd};
        return {L"Turning thread: " + where + L"the insert would enter the part beyond the thread by " +
               t::UpToHundredth(room) + L" mm, as a shoulder without a relief stands there; " + moved(L"that much") +
               L", or give the part a relief", e.atEnd};
    }
    return {};
}

}  // namespace cadcam

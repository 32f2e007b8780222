// The stock a turning calculation leaves: what was there before less what
// its tool's insert sweeps along the path's feed moves, in the radial frame
// (X the radius, Z along the spindle). A job's later machinings take it as
// the stock their holders keep off.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/TurningPasses.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/kernel/mwTurningBore.h"
#include "kavri/win/RecentResults.h"

namespace kvmw::calc::turning {

using poly::Area;
using poly::P2;
using poly::Polyline;

Area RadialArea(const mwCurvArray& curves) {
    if (curves.IsEmpty()) return {};
    const auto contours = PlaneContours(curves, kContourTolerance);
    return Mirrored(PlaneArea(curves, kContourTolerance), SideOfCurves(contours));
}

Area RemainingStock(const mwGeoLib& geo) { return RadialArea(geo.GetRemainingStock2d()); }

namespace {

// The paths handed out from here are only read (their feed moves swept), so
// they may share their sections with the kept ones.
Kavri::Win::RecentResults<std::vector<std::uint8_t>, cadcam::mwToolPath, 8>& CalculatedPaths() {
    static Kavri::Win::RecentResults<std::vector<std::uint8_t>, cadcam::mwToolPath, 8> paths;
    return paths;
}

}  // namespace

void KeepCalculatedPath(std::vector<std::uint8_t> job, cadcam::mwToolPath path) {
    CalculatedPaths().Keep(std::move(job), std::move(path));
}

Area FixtureSection(const mwGeoLib& geo) { return RadialArea(geo.GetFixtureCurves()); }

double OuterRadiusBetween(const Area& area, double z0, double z1) {
    constexpr double kFar = 1e5;
    const double lo = std::min(z0, z1) - kEps, hi = std::max(z0, z1) + kEps;
    const Area band = poly::Intersection(area, poly::Nest({Polyline{{-kFar, lo}, {kFar, lo}, {kFar, hi}, {-kFar, hi}}}));
    double r = 0;
    for (const Polyline& loop : band.Loops())
        for (P2 q : loop) r = std::max(r, std::abs(q.x));
    return r;
}

mwCurvArray LoopsAsCurves(const Area& area) {
    mwCurvArray out;
    for (const Polyline& loop : area.Loops())
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const P2 a = loop[i], b = loop[(i + 1) % loop.size()];
            if (poly::Dist(a, b) < kEps) continue;
            out.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{ToPoint(a), ToPoint(b)}));
        }
    return out;
}

std::wstring HolderInStockBefore(const mwGeoLib& geo, const std::vector<Polyline>& ways, double side,
                                 const wchar_t* what, const wchar_t* way) {
    const std::vector<Polyline> holder = HolderOffsets(geo);
    const auto* tool = dynamic_cast<const cadcam::mwContourTurningTool*>(geo.GetToolInfo().get());
    Area stock = RemainingStock(geo);
    if (holder.empty() || !tool || tool->GetContour().IsEmpty() || stock.Empty()) return {};
    // Inside a bore the holder reaches towards the axis and may meet the far
    // side's stock, which the pass cuts as it cuts this side's.
    const bool inside = geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams().GetCuttingSide() == 1;
    if (inside) stock = poly::Union(stock, Mirrored(stock, -1.0));
    const Polyline insert = InsertSweptOffsets(geo, what);
    const double clearance = HolderClearance(geo);
    const double reach = HolderReach(geo);
    // A holder that only touches the stock (along the allowance, at the end
    // of the stock) does not meet it.
    constexpr double kTouch = 0.01, kSample = 0.05;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const Polyline& run = ways[i];
        if (run.empty()) continue;
        const Area swept = run.size() >= 2 ? SweptAlong(insert, run) : Area{};
        if (!swept.Empty()) stock = poly::Difference(stock, inside ? poly::Union(swept, Mirrored(swept, -1.0)) : swept);
        Area near = poly::Intersection(stock, WindowAbout(run, reach));
        if (near.Empty()) continue;
        if (clearance > kEps) near = poly::Offset(near, clearance, kContourTolerance);
        Area blocked;
        for (const Polyline& loop : holder) blocked = poly::Union(blocked, Obstacle(near, loop));
        blocked = poly::Offset(blocked, -kTouch, kContourTolerance);
        if (blocked.Empty()) continue;
        for (std::size_t k = 0; k < run.size(); ++k) {
            const P2 from = k == 0 ? run[0] : run[k - 1], to = run[k];
            const int n = k == 0 ? 0 : std::max(1, static_cast<int>(std::ceil(poly::Dist(from, to) / kSample)));
            for (int j = k == 0 ? 0 : 1; j <= n; ++j) {
                const P2 p = n == 0 ? to : from + (to - from) * (static_cast<double>(j) / n);
                if (!poly::Contains(blocked, p)) continue;
                const std::wstring kept =
                    clearance > kEps ? L" (kept " + Millimetres(clearance) + L" mm off it by the holder clearance)" : L"";
                return std::wstring(what) + L": " + kHolderInStockBefore + kept + L" at X = " +
                       Millimetres(side * p.x) + L" mm, Z = " + Millimetres(p.y) + L" mm, on " + way + L" " +
                       std::to_wstring(i + 1) +
                       L", as the machinings before this one left the stock; machine that stock first, or use a "
                       L"holder that clears it" + (clearance > kEps ? L", or a smaller holder clearance" : L"");
            }
        }
    }
    return {};
}

}  // namespace kvmw::calc::turning

namespace cadcam {

namespace {

namespace t = kvmw::calc::turning;
using kvmw::calc::poly::Area;
using kvmw::calc::poly::Polyline;

// The run with each stretch of points along one line (a part-off's pecks,
// in and back out a little over and over) cut down to its first point, the
// two farthest along the line and its last: the insert sweeps the same
// ground, which the sweep's union would otherwise take in once a peck.
Polyline WithoutRetracing(const Polyline& run) {
    using kvmw::calc::poly::P2;
    namespace poly = kvmw::calc::poly;
    // Off the line by less than a thousandth of the geometry's resolution.
    constexpr double kOnLine = 1e-8;
    Polyline out;
    std::size_t i = 0;
    while (i < run.size()) {
        // The stretch from run[i] on along the line to run[i + 1].
        std::size_t j = i + 1;
        if (j < run.size()) {
            const P2 d = poly::Unit(run[j] - run[i]);
            while (j + 1 < run.size() && std::abs(poly::Cross(d, run[j + 1] - run[i])) < kOnLine) ++j;
            std::size_t low = i, high = i;
            for (std::size_t k = i; k <= j; ++k) {
                if (poly::Dot(run[k] - run[i], d) < poly::Dot(run[low] - run[i], d)) low = k;
                if (poly::Dot(run[k] - run[i], d) > poly::Dot(run[high] - run[i], d)) high = k;
            }
            const auto [first, second] = std::minmax(low, high);
            for (std::size_t k : {i, first, second, j})
                if (out.empty() || poly::Dist(out.back(), run[k]) > t::kEps) out.push_back(run[k]);
        } else if (out.empty() || poly::Dist(out.back(), run[i]) > t::kEps) {
            out.push_back(run[i]);
        }
        i = j;
    }
    return out;
}

// What the insert sweeps along the path's runs of feed moves, each from the
// point the tool stood at, in the radial frame. The moves of an arc are its
// chords: between them the way follows the arc within a micron, bulging out
// of them as the tool does.
Area FeedSweep(const mwGeoLib& geo, const mwToolPath& path) {
    using kvmw::calc::poly::P2;
    const Polyline insert = t::InsertSweptOffsets(geo, L"Turning");
    // United at the end: a rough of hundreds of levels has as many runs.
    std::vector<Area> swept;
    Polyline run;
    const auto flush = [&] {
        if (run.size() >= 2) swept.push_back(t::SweptAlong(insert, WithoutRetracing(run)));
        run.clear();
    };
    const auto add = [&](P2 plane) {
        const P2 p{std::abs(plane.x), plane.y};
        if (run.empty() || kvmw::calc::poly::Dist(run.back(), p) > t::kEps) run.push_back(p);
    };
    std::optional<P2> last;  // the tool's place in the plane frame (X signed)
    for (const auto& section : path.GetAllSections())
        for (const auto& fit : section->GetFits()) {
            const auto* helix = dynamic_cast<const mwTPSectionHelixFit*>(fit.get());
            const mwHelix* arc = helix ? helix->GetHelix() : nullptr;
            for (const auto& move : fit->GetMoves()) {
                const auto& at = move->GetPosition();
                const P2 p{at.x(), at.z()};
                if (move->IsRapidMove()) {
                    flush();
                    add(p);
                } else {
                    Polyline chords{p};
                    if (arc && last && std::abs(arc->GetHelixHeight()) < t::kEps) {
                        const P2 centre{arc->GetCenter().x(), arc->GetCenter().z()};
                        const P2 a = *last - centre, b = p - centre;
                        chords.clear();
                        t::AppendArcChords(chords, *last, centre,
                                           std::atan2(kvmw::calc::poly::Cross(a, b), kvmw::calc::poly::Dot(a, b)));
                        chords.back() = p;
                    }
                    for (P2 q : chords) add(q);
                }
                last = p;
            }
        }
    flush();
    return kvmw::calc::poly::UnionOfAreas(swept);
}

mwToolPath Calculated(const mwGeoLib& geo) {
    // A job's check has often just run its calculation, and every machining
    // after it asks for the stock it leaves: each would take the job's whole
    // calculation again.
    misc::mwMemoryIOStream bytes;
    geo.Serialize(bytes);
    if (std::optional<mwToolPath> known = t::CalculatedPaths().Find(bytes.GetBytes())) return std::move(*known);
    mwGeoLib::mwCollisionsReport report(0);
    mwGeoLib job = geo;
    job.SetUpdateHandler(nullptr);
    mwToolPath path = job.CalcToolPath(report);
    t::CalculatedPaths().Keep(bytes.TakeBytes(), path);
    return path;
}

}  // namespace

mwCurvArray TurningStockAfter(const mwGeoLib& geo, const mwCurvArray& before) {
    const Area stock = t::RadialArea(before);
    if (stock.Empty()) return before;
    try {
        return t::LoopsAsCurves(kvmw::calc::poly::Difference(stock, FeedSweep(geo, Calculated(geo))));
    } catch (const misc::mwException&) {
        return before;  // a job the calculation refuses cuts nothing
    }
}

mwTurningStockMet TurningStockMetBeyondPart(const mwGeoLib& geo) {
    mwTurningStockMet out;
    const Area before = t::RemainingStock(geo);
    if (before.Empty() || geo.GetStock2dContainment().IsEmpty()) return out;
    try {
        // A film thinner than a tenth of a millimetre, what a finish's chords
        // and tolerance leave, is no stock.
        constexpr double kFilm = 0.05;
        const Area beyond = kvmw::calc::poly::Offset(
            kvmw::calc::poly::Offset(
                kvmw::calc::poly::Difference(before, t::RadialArea(geo.GetStock2dContainment())), -kFilm,
                t::kContourTolerance),
            kFilm, t::kContourTolerance);
        const Area met = kvmw::calc::poly::Intersection(beyond, FeedSweep(geo, Calculated(geo)));
        double area = 0, zFrom = 1e300, zTo = -1e300, outer = 0;
        for (const Polyline& loop : met.Loops()) {
            area += kvmw::calc::poly::SignedArea(loop);
            for (const auto& p : loop) zFrom = std::min(zFrom, p.y), zTo = std::max(zTo, p.y), outer = std::max(outer, p.x);
        }
        // Less than half a square millimetre, as the corners an insert's
        // edges leave, is no stock to warn of.
        constexpr double kSmallest = 0.5;
        if (std::abs(area) < kSmallest) return out;
        out = {std::abs(area), outer, zFrom, zTo};
    } catch (const misc::mwException&) {
    }
    return out;
}

}  // namespace cadcam

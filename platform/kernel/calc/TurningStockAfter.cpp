// The stock a turning calculation leaves: what was there before less what
// its tool's insert sweeps along the path's feed moves, in the radial frame
// (X the radius, Z along the spindle). A job's later machinings take it as
// the stock their holders keep off.

#include <algorithm>
#include <cmath>

#include "calc/TurningPasses.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwTurningBore.h"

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

}  // namespace kvmw::calc::turning

namespace cadcam {

namespace {

namespace t = kvmw::calc::turning;
using kvmw::calc::poly::Area;
using kvmw::calc::poly::Polyline;

// What the insert sweeps along the path's runs of feed moves, each from the
// point the tool stood at, in the radial frame.
Area FeedSweep(const mwGeoLib& geo, const mwToolPath& path) {
    const Polyline insert = t::InsertOffsets(geo, L"Turning");
    Area swept;
    Polyline run;
    const auto flush = [&] {
        if (run.size() >= 2) swept = kvmw::calc::poly::Union(swept, t::SweptAlong(insert, run));
        run.clear();
    };
    for (const auto& move : path.GetAllMoves()) {
        const auto& at = move->GetPosition();
        const kvmw::calc::poly::P2 p{std::abs(at.x()), at.z()};
        if (move->IsRapidMove()) {
            flush();
            run.push_back(p);
            continue;
        }
        if (run.empty() || kvmw::calc::poly::Dist(run.back(), p) > t::kEps) run.push_back(p);
    }
    flush();
    return swept;
}

mwToolPath Calculated(const mwGeoLib& geo) {
    mwGeoLib::mwCollisionsReport report(0);
    mwGeoLib job = geo;
    job.SetUpdateHandler(nullptr);
    return job.CalcToolPath(report);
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

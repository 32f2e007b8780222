// The stock a turning calculation leaves: what was there before less what
// its tool's insert sweeps along the path's feed moves, in the radial frame
// (X the radius, Z along the spindle). A job's later machinings take it as
// the stock their holders keep off.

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

mwCurvArray TurningStockAfter(const mwGeoLib& geo, const mwCurvArray& before) {
    namespace t = kvmw::calc::turning;
    using kvmw::calc::poly::Area;
    using kvmw::calc::poly::Polyline;
    Area stock = t::RadialArea(before);
    if (stock.Empty()) return before;
    try {
        mwGeoLib::mwCollisionsReport report(0);
        mwGeoLib job = geo;
        job.SetUpdateHandler(nullptr);
        const mwToolPath path = job.CalcToolPath(report);
        const auto drive = t::PlaneContours(geo.GetDriveCurves(), t::kContourTolerance);
        const double side = drive.empty() ? 1.0 : t::SideOfCurves(drive);
        const Polyline insert = t::InsertOffsets(geo, L"Turning");
        // The runs of feed moves, each from the point the tool stood at.
        Area swept;
        Polyline run;
        const auto flush = [&] {
            if (run.size() >= 2) swept = kvmw::calc::poly::Union(swept, t::SweptAlong(insert, run));
            run.clear();
        };
        for (const auto& move : path.GetAllMoves()) {
            const auto p = t::ToRadial(t::ToPlane(move->GetPosition()), side);
            if (move->IsRapidMove()) {
                flush();
                run.push_back(p);
                continue;
            }
            if (run.empty() || kvmw::calc::poly::Dist(run.back(), p) > t::kEps) run.push_back(p);
        }
        flush();
        return t::LoopsAsCurves(kvmw::calc::poly::Difference(stock, swept));
    } catch (const misc::mwException&) {
        return before;  // a job the calculation refuses cuts nothing
    }
}

}  // namespace cadcam

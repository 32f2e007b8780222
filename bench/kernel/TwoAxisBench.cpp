// A whole two-axis pocket calculation: a 100 x 60 mm pocket around four round
// islands, one level, 6 mm flat end mill, stepover 20 % (1.2 mm), offsets from
// the inside out, or adaptive clearing entered by a 4 mm helix; the cut
// tolerance is the argument in µm.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "KernelBenchSupport.h"
#include "kavri/kernel/mwGeoLib.h"

namespace {

using P = cadcam::mwTPoint3d<double>;

mwCurve Segment(P a, P b) { return mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{a, b}); }

mwGeoLib Pocket(double tolerance, int roughType) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(3);
    auto& wf = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.SetPattern(1);
    wf.SetRoughType(roughType);
    wf.SetCuttingSide(1);
    wf.GetMachiningAreaHeightsParams().SetStartHeight(-5);
    wf.GetMachiningAreaHeightsParams().SetEndHeight(-5);
    wf.GetMachiningAreaRoughingParams().SetDepthStep(5);
    mp.SetMaxStepoverDistance(6 * 0.2);
    mp.SetCutTolerance(tolerance);
    mp.SetMachDirForOneWay(2);
    Kavri::Bench::SetFeedsAndClearance(mp, 10);
    mp.GetLinkParams().SetApproachFeedPlaneIncremental(1);
    mp.GetLinkParams().SetRetractFeedPlaneIncremental(1);
    auto& tm = mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    tm.SetRampType(1);
    tm.SetRampLengthPercent(100.0 * 4 / 6);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwEndMill(6, {}, 20, 60, {}, 1)));
    mwCurvArray curves;
    const P c[4] = {P(0, 0, 0), P(100, 0, 0), P(100, 60, 0), P(0, 60, 0)};
    mwCurve outline = Segment(c[0], c[1]);
    for (int i = 1; i < 4; ++i) outline = outline + Segment(c[i], c[(i + 1) % 4]);
    curves.AddCurve(outline);
    for (auto [x, y] : {std::pair{25.0, 15.0}, {75.0, 15.0}, {25.0, 45.0}, {75.0, 45.0}}) {
        const P s(x + 6, y, 0);
        curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTArcCircle<double>{s, s, P(x, y, 0), P(0, 0, 1), 6, 1}));
    }
    geo.SetDriveCurves(curves);
    return geo;
}

void BM_TwoAxisPocket(benchmark::State& state) {
    mwGeoLib geo = Pocket(state.range(0) / 1000.0, 0);
    Kavri::Bench::TimeToolPath(state, geo);
}
BENCHMARK(BM_TwoAxisPocket)->Arg(100)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lengths of the working sections' moves and of all others (links,
// approaches, retracts) of a path, in mm.
void Lengths(const cadcam::mwToolPath& path, double& cut, double& link) {
    cut = link = 0;
    bool placed = false;
    P at;
    // KAVRI_BENCH_MOVES=<file>: the moves, one a line ("W" working, "L" other, then both ends).
    std::FILE* moves = std::getenv("KAVRI_BENCH_MOVES") ? std::fopen(std::getenv("KAVRI_BENCH_MOVES"), "w") : nullptr;
    for (const auto& s : path.GetAllSections()) {
        const bool working = dynamic_cast<const cadcam::mwTPLinkSection*>(s.get()) == nullptr;
        for (const auto& f : s->GetFits())
            for (const auto& m : f->GetMoves()) {
                const P p = m->GetPosition();
                if (placed) (working ? cut : link) += (p - at).Length();
                if (placed && moves)
                    std::fprintf(moves, "%c %.4f %.4f %.4f %.4f %.4f %.4f\n", working ? 'W' : 'L', at.x(), at.y(), at.z(),
                                 p.x(), p.y(), p.z());
                at = p;
                placed = true;
            }
    }
    if (moves) std::fclose(moves);
}

// The adaptive clearing's path, with the lengths of its cut and of the rest.
void TimeAdaptive(benchmark::State& state, mwGeoLib& geo) {
    double cut = 0, link = 0;
    for (auto _ : state) {
        mwGeoLib::mwCollisionsReport report(0);
        const cadcam::mwToolPath path = geo.CalcToolPath(report, false);
        Lengths(path, cut, link);
    }
    state.counters["cut_mm"] = cut;
    state.counters["link_mm"] = link;
}

void BM_TwoAxisAdaptivePocket(benchmark::State& state) {
    mwGeoLib geo = Pocket(state.range(0) / 1000.0, 2);
    TimeAdaptive(state, geo);
}
BENCHMARK(BM_TwoAxisAdaptivePocket)->Arg(100)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same clearing zig-zag: conventional passes as well as climbing ones.
void BM_TwoAxisAdaptivePocketZigZag(benchmark::State& state) {
    mwGeoLib geo = Pocket(state.range(0) / 1000.0, 2);
    geo.GetMachParam().SetCurMachType(1);
    TimeAdaptive(state, geo);
}
BENCHMARK(BM_TwoAxisAdaptivePocketZigZag)->Arg(100)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

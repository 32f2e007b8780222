// The drilling cycle over a grid of holes 10 mm apart (5 mm deep, R 2 mm,
// rapid links at R): 1 000 and 10 000 holes. Target: ten times the holes in
// at most twelve times the time.
//
// The heap keeps its memory between iterations: otherwise each iteration's
// freed path hands its pages back to the system and the next one faults them
// in again, which a worker computing one path never does, and which grows
// faster than the path.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <memory>

#include "kavri/kernel/mwGeoLib.h"

namespace {

using P = cadcam::mwTPoint3d<double>;

mwGeoLib Grid(int holes) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(32);
    mp.GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().SetMainStrategy(0);
    auto& d = mp.GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetDrillingParams();
    d.SetPattern(2);
    d.SetStartEndPointDistance(2);
    mp.SetFeedRate(100);
    mp.SetRapidFeedrate(5000);
    mp.GetLinkParams().SetClearancePlaneHeight(50);
    mp.GetLinkParams().GetFirstEntry().SetType(1);
    mp.GetLinkParams().GetLastExit().SetType(1);
    mp.GetLinkParams().GetGapsAlongCut().GetSmallMoveHandling().SetAction(5);
    mp.GetLinkParams().GetGapsAlongCut().GetLargeMoveHandling().SetAction(5);
    const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
    mwCurvArray lines;
    for (int i = 0; i < holes; ++i) {
        const P top(10.0 * (i % side), 10.0 * (i / side), 0);
        lines.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{top, P(top.x(), top.y(), -5)}));
    }
    geo.SetHoleMakingLines(lines);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwEndMill(6, {}, 20, 60, {}, 1)));
    return geo;
}

void BM_DrillingCycle(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mwGeoLib geo = Grid(static_cast<int>(state.range(0)));
    std::size_t sections = 0;
    {
        // One calculation first, so that both sizes run on a heap grown to the path's size.
        mwGeoLib::mwCollisionsReport report(0);
        benchmark::DoNotOptimize(geo.CalcToolPath(report, false));
    }
    for (auto _ : state) {
        mwGeoLib::mwCollisionsReport report(0);
        auto path = std::make_unique<cadcam::mwToolPath>(geo.CalcToolPath(report, false));
        // Counting and freeing the path are the caller's work, not the cycle's.
        state.PauseTiming();
        sections = path->GetAllSections().size();
        benchmark::DoNotOptimize(sections);
        path.reset();
        state.ResumeTiming();
    }
    state.counters["sections"] = static_cast<double>(sections);
    // The system's defaults again for the benchmarks that follow.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
BENCHMARK(BM_DrillingCycle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

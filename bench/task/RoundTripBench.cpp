// One calculation through the real worker: the calculator starts the worker
// and creates the channel, the kernel object goes over, the kernel computes,
// the records come back, and the worker is ended with the calculator.
#include "engine/task/ToolPathCalculator.h"
#include "kavri/host/Async.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Kavri::Cam;

// `count` separate lines followed at a depth of 1 mm (calculation method 4).
mwGeoLib FollowLines(int count) {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(4);
    auto& e = mp.GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams();
    e.SetPattern(0);
    e.GetFollowCurvesParams().SetCurveDepth(1);
    mp.SetFeedRate(1000);
    mp.SetRapidFeedrate(15000);
    mp.GetLinkParams().SetClearancePlaneHeight(30);
    mwCurvArray curves;
    for (int i = 0; i < count; ++i)
        curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create({i * 3.0, 0, 0}, {i * 3.0, 1, 0})));
    geo.SetDriveCurves(curves);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwEndMill(6, {}, 20, 60, {}, 1)));
    return geo;
}

void BM_CalculationRoundTrip(benchmark::State& state) {
    const mwGeoLib geo = FollowLines(static_cast<int>(state.range(0)));
    ManualAsyncRunner runner;
    auto context = StrategyContext::Create(nullptr, runner);
    std::size_t records = 0;
    for (auto _ : state) {
        MW::ToolPathCalculator calculator;
        auto result = calculator.Calculate(*context, geo);
        if (!result) {
            state.SkipWithError("the calculation failed");
            break;
        }
        records = result->Records.size();
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_CalculationRoundTrip)->Arg(1)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

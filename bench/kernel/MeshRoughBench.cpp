// Layered roughing of the mould example (examples/mould/mould.stl, about
// 13,000 triangles) under a block of stock 5 mm above it: a 12 mm bull-nose
// mill with a 2 mm corner, levels 5 mm apart, offsets at 40 % of the
// diameter, an allowance of 0.5 mm. The argument is the number of threads.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>
#include <tbb/info.h>


#include "KernelBenchSupport.h"
#include "TestData.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

namespace {

using P = cadcam::mwTPoint3d<double>;

cadcam::mwTMesh<double> Box(P lo, P hi) {
    cadcam::mwTMesh<double> m;
    const auto quad = [&m](P a, P b, P c, P d) { m.AddTriangle(a, b, c), m.AddTriangle(a, c, d); };
    const double x0 = lo.x(), y0 = lo.y(), z0 = lo.z(), x1 = hi.x(), y1 = hi.y(), z1 = hi.z();
    quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
    quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
    quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1});
    quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1});
    return m;
}

mwGeoLib Mould() {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(1);
    auto& tm = mp.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams();
    tm.SetPattern(0);
    tm.SetRoughType(0);
    tm.GetMachiningAreaHeightsParams().SetStartHeight(45.5);
    tm.GetMachiningAreaHeightsParams().SetEndHeight(0.5);
    tm.GetMachiningAreaRoughingParams().SetDepthStep(5);
    mp.SetMaxStepoverDistance(4.8);
    mp.SetCutTolerance(0.05);
    mp.SetStockRemain(0.5);
    Kavri::Bench::SetFeedsAndClearance(mp, 55);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwBullMill(12, {}, 30, 60, {}, 2, 1)));
    mwMeshArray part;
    part.AddMesh(Kavri::Bench::ReadStlMesh(Kavri::Testing::SourcePath("examples/mould/mould.stl")));
    geo.SetMachiningSurfaces(part);
    mwMeshArray stock;
    stock.AddMesh(Box({0, 0, 0}, {120, 80, 45}));
    geo.SetStockDefinition(stock);
    return geo;
}

void BM_RoughTheMould(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    mwGeoLib geo = Mould();
    for (auto _ : state) {
        mwGeoLib::mwCollisionsReport report(0);
        benchmark::DoNotOptimize(geo.CalcToolPath(report, false));
    }
}
BENCHMARK(BM_RoughTheMould)->Arg(1)->Arg(tbb::info::default_concurrency())->Unit(benchmark::kMillisecond);

}  // namespace

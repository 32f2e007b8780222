// The drop-cutter over the mould example (examples/mould/mould.stl, 13,234
// triangles, 120 x 80 x 42 mm).
//
// BM_DropBallOnTheMould/<threads>: a ball mill whose diameter is 5 % of the
// part's size, 200 x 200 = 40,000 points over the part's box.
//
// BM_DropOnTheMouldGrid/<tool> and BM_DropOnTheMouldLines/<tool>, one thread,
// as the mould's even-scallop finish drives it: a grid every 1/6 mm over the
// part's box (the finish's distances over the surface), and lines 1 mm apart
// along X sampled every 0.5 mm and refined to a tolerance of 0.01 mm (its
// passes). Tool 0: the finish's ball mill of 8 mm; 1: a bull-nose of 12 mm,
// corner 2 mm; 2: a flat end mill of 10 mm.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <algorithm>
#include <cstdint>

#include "KernelBenchSupport.h"
#include "TestData.h"
#include "calc/DropCutter.h"

namespace {

using kvmw::calc::CutterShape;
using kvmw::calc::DropCutter;
using kvmw::calc::MeshIndex;
using kvmw::calc::Point;
using kvmw::calc::poly::P2;

const MeshIndex& Mould() {
    static const MeshIndex mesh = [] {
        MeshIndex index;
        index.Add(Kavri::Bench::ReadStlMesh(Kavri::Testing::SourcePath("examples/mould/mould.stl")));
        index.Build();
        return index;
    }();
    return mesh;
}

CutterShape ToolOf(std::int64_t kind) {
    switch (kind) {
    case 0: return {4, 4};
    case 1: return {6, 2};
    default: return {5, 0};
    }
}

void BM_DropBallOnTheMould(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    const MeshIndex& mesh = Mould();
    Point lo, hi;
    mesh.Bounds(lo, hi);
    const double size = std::max({hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z()});
    const double radius = 0.05 * size / 2;
    const DropCutter cutter(mesh, {radius, radius}, 0.0);
    std::vector<P2> points;
    constexpr int n = 200;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            points.push_back({lo.x() + (hi.x() - lo.x()) * i / (n - 1), lo.y() + (hi.y() - lo.y()) * j / (n - 1)});
    for (auto _ : state) benchmark::DoNotOptimize(cutter.At(points));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_DropBallOnTheMould)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DropOnTheMouldGrid(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 1);
    const MeshIndex& mesh = Mould();
    Point lo, hi;
    mesh.Bounds(lo, hi);
    const DropCutter cutter(mesh, ToolOf(state.range(0)), 0.0);
    const double h = 1.0 / 6;
    std::vector<P2> points;
    for (double y = lo.y(); y <= hi.y(); y += h)
        for (double x = lo.x(); x <= hi.x(); x += h) points.push_back({x, y});
    for (auto _ : state) benchmark::DoNotOptimize(cutter.At(points));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_DropOnTheMouldGrid)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DropOnTheMouldLines(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 1);
    const MeshIndex& mesh = Mould();
    Point lo, hi;
    mesh.Bounds(lo, hi);
    const DropCutter cutter(mesh, ToolOf(state.range(0)), 0.0);
    std::size_t drops = 0;
    for (auto _ : state) {
        drops = 0;
        for (double y = lo.y(); y <= hi.y(); y += 1)
            drops += cutter.Along({{lo.x(), y}, {hi.x(), y}}, false, 0.5, 0.01).size();
    }
    state.counters["drops"] = static_cast<double>(drops);
}
BENCHMARK(BM_DropOnTheMouldLines)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

// The drop-cutter of a ball mill whose diameter is 5 % of the part's size on
// the mould example (examples/mould/mould.stl): 200 x 200 = 40,000 points over
// the part's box. The argument is the number of threads.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "TestData.h"
#include "calc/DropCutter.h"

namespace {

using kvmw::calc::Point;

kvmw::calc::MeshIndex ReadStl(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[80];
    std::uint32_t count = 0;
    if (!in.read(header, 80) || !in.read(reinterpret_cast<char*>(&count), 4))
        throw std::runtime_error("cannot read " + file.string());
    kvmw::calc::MeshIndex mesh;
    for (std::uint32_t i = 0; i < count; ++i) {
        float v[12];
        char attribute[2];
        if (!in.read(reinterpret_cast<char*>(v), sizeof v) || !in.read(attribute, 2))
            throw std::runtime_error("the triangles of " + file.string() + " end early");
        mesh.Add(Point(v[3], v[4], v[5]), Point(v[6], v[7], v[8]), Point(v[9], v[10], v[11]));
    }
    mesh.Build();
    return mesh;
}

void BM_DropBallOnTheMould(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    static const kvmw::calc::MeshIndex mesh = ReadStl(Kavri::Testing::SourcePath("examples/mould/mould.stl"));
    Point lo, hi;
    mesh.Bounds(lo, hi);
    const double size = std::max({hi.x() - lo.x(), hi.y() - lo.y(), hi.z() - lo.z()});
    const double radius = 0.05 * size / 2;
    const kvmw::calc::DropCutter cutter(mesh, {radius, radius}, 0.0);
    std::vector<kvmw::calc::poly::P2> points;
    constexpr int n = 200;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            points.push_back({lo.x() + (hi.x() - lo.x()) * i / (n - 1), lo.y() + (hi.y() - lo.y()) * j / (n - 1)});
    for (auto _ : state) benchmark::DoNotOptimize(cutter.At(points));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_DropBallOnTheMould)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

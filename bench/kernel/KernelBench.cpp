// Serialisation of a filled kernel object and the method-4 calculators.
#include <benchmark/benchmark.h>

#include "kavri/kernel/mwGeoLib.h"

namespace {

mwMeshArray Grid(int n, double size) {
    cadcam::mwTMesh<double> m(1);
    double d = size / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            auto z = [&](int a, int b) { return 5.0 * std::sin(a * 0.3) * std::cos(b * 0.2); };
            cadcam::mwTPoint3d<double> p00(i * d, j * d, z(i, j)), p10((i + 1) * d, j * d, z(i + 1, j)),
                p01(i * d, (j + 1) * d, z(i, j + 1)), p11((i + 1) * d, (j + 1) * d, z(i + 1, j + 1));
            m.AddTriangle(p00, p10, p11);
            m.AddTriangle(p00, p11, p01);
        }
    mwMeshArray a;
    a.AddMesh(m);
    return a;
}

mwGeoLib Filled(int meshCells) {
    mwGeoLib geo(1);
    geo.GetMachParam().GetTpCalcMethodsParams().SetMethod(4);
    auto& lp = geo.GetMachParam().GetTpCalcMethodsParams().GetExistingToolpathBasedTpCalcParams().GetLink2ToolpathsParams();
    lp.SetLinkTypes(3);
    lp.SetHeight(20);
    lp.SetFirstToolpathEndPosition({1, 1, 0});
    lp.SetSecondToolpathStartPosition({99, 99, 0});
    geo.GetMachParam().SetFeedRate(1000);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwEndMill(10, {}, 20, 60, {}, 1)));
    geo.SetCheckSurfacesForLink2Toolpaths(Grid(meshCells, 100));
    return geo;
}

void BM_SerializeWithChecksum(benchmark::State& state) {
    mwGeoLib geo = Filled(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        misc::mwMemoryIOStream s;
        geo.Serialize(s, true, true);
        misc::mwDataIntegrityUtils::AddChecksum(s);
        benchmark::DoNotOptimize(s.GetDataLength());
    }
}
BENCHMARK(BM_SerializeWithChecksum)->Arg(10)->Arg(100);

void BM_Deserialize(benchmark::State& state) {
    mwGeoLib geo = Filled(static_cast<int>(state.range(0)));
    misc::mwMemoryIOStream s;
    geo.Serialize(s, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(s);
    for (auto _ : state) {
        misc::mwMemoryIOStream in(s.GetBuffer(), s.GetDataLength());
        mwGeoLib back(1);
        back.Deserialize(in, false);
        benchmark::DoNotOptimize(back.GetUnits());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.GetDataLength()));
}
BENCHMARK(BM_Deserialize)->Arg(10)->Arg(100);

void BM_LinkOverMesh(benchmark::State& state) {
    mwGeoLib geo = Filled(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mwGeoLib::mwCollisionsReport report(0);
        auto path = geo.CalcToolPath(report, false);
        benchmark::DoNotOptimize(path.GetMoveCount());
    }
}
BENCHMARK(BM_LinkOverMesh)->Arg(10)->Arg(100)->Arg(300);

}  // namespace

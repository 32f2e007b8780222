// A whole curve-following calculation (method 3, pattern 8) onto the mould
// example's mesh (examples/mould/mould.stl, 13,234 triangles, 120 x 80 x 42 mm)
// as the part check mesh: a zig-zag drive curve of 21 lines across the part,
// 4 mm apart, lying below it, followed on the curve by a 6 mm ball mill that
// rides over the part; two layers 2 mm apart, 0.01 mm cut tolerance. The
// argument is the number of threads.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "TestData.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

namespace {

using P = cadcam::mwTPoint3d<double>;

cadcam::mwTMesh<double> ReadStl(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[80];
    std::uint32_t count = 0;
    if (!in.read(header, 80) || !in.read(reinterpret_cast<char*>(&count), 4))
        throw std::runtime_error("cannot read " + file.string());
    cadcam::mwTMesh<double> mesh;
    for (std::uint32_t i = 0; i < count; ++i) {
        float v[12];
        char attribute[2];
        if (!in.read(reinterpret_cast<char*>(v), sizeof v) || !in.read(attribute, 2))
            throw std::runtime_error("the triangles of " + file.string() + " end early");
        mesh.AddTriangle(P(v[3], v[4], v[5]), P(v[6], v[7], v[8]), P(v[9], v[10], v[11]));
    }
    return mesh;
}

mwGeoLib OverTheMould() {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(3);
    auto& wf = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.SetPattern(8);
    wf.SetCuttingSide(2);
    mp.SetCutTolerance(0.01);
    mp.SetFeedRate(1000);
    mp.SetPlungeFeedRate(300);
    mp.SetRapidFeedrate(10000);
    mp.GetLinkParams().SetClearancePlaneHeight(60);
    mp.GetLinkParams().SetApproachFeedPlaneIncremental(1);
    mp.GetLinkParams().SetRetractFeedPlaneIncremental(1);
    auto& mc = mp.GetMultiCutsRoughParams();
    mc.SetMultiCutsFlg(true), mc.SetNumberOfRoughCuts(1), mc.SetRoughPassSpacing(1);
    auto& dc = mp.GetDepthCutsRoughParams();
    dc.SetDepthCutsFlg(true), dc.SetNumberOfRoughCuts(2), dc.SetRoughPassSpacing(2);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwSphereMill(6, {}, 20, 60, {}, 1)));
    mwMeshArray part;
    part.AddMesh(ReadStl(Kavri::Testing::SourcePath("examples/mould/mould.stl")));
    geo.SetCheckSurfArray1(part);
    mwCurve zigzag;
    for (int i = 0; i <= 20; ++i) {
        const double y = i * 4.0;
        const P a(i % 2 ? 125 : -5, y, -1), b(i % 2 ? -5 : 125, y, -1);
        mwCurve line = mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{a, b});
        zigzag = zigzag.IsEmpty() ? line : zigzag + line;
        if (i < 20) zigzag = zigzag + mwGeos2Nurbs::Convert(geoDef::mwTSegment<double>{b, P(b.x(), y + 4, -1)});
    }
    mwCurvArray curves;
    curves.AddCurve(zigzag);
    geo.SetDriveCurves(curves);
    return geo;
}

void BM_CurveFollowingOverTheMould(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    static mwGeoLib geo = OverTheMould();
    std::size_t moves = 0;
    for (auto _ : state) {
        mwGeoLib::mwCollisionsReport report(0);
        cadcam::mwToolPath path = geo.CalcToolPath(report, false);
        moves = 0;
        for (const auto& s : path.GetAllSections())
            for (const auto& f : s->GetFits()) moves += f->GetMoves().size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_CurveFollowingOverTheMould)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A whole curve-following calculation (method 3, pattern 8) onto the mould
// example's mesh (examples/mould/mould.stl, 13,234 triangles, 120 x 80 x 42 mm)
// as the part check mesh: a zig-zag drive curve of 21 lines across the part,
// 4 mm apart, lying below it, followed on the curve by a 6 mm ball mill that
// rides over the part; two layers 2 mm apart, 0.01 mm cut tolerance. The
// argument is the number of threads.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>


#include "KernelBenchSupport.h"
#include "TestData.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

namespace {

using P = cadcam::mwTPoint3d<double>;

mwGeoLib OverTheMould() {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.GetTpCalcMethodsParams().SetMethod(3);
    auto& wf = mp.GetTpCalcMethodsParams().GetWireframeBasedTpCalcParams();
    wf.SetPattern(8);
    wf.SetCuttingSide(2);
    mp.SetCutTolerance(0.01);
    Kavri::Bench::SetFeedsAndClearance(mp, 60);
    mp.GetLinkParams().SetApproachFeedPlaneIncremental(1);
    mp.GetLinkParams().SetRetractFeedPlaneIncremental(1);
    auto& mc = mp.GetMultiCutsRoughParams();
    mc.SetMultiCutsFlg(true), mc.SetNumberOfRoughCuts(1), mc.SetRoughPassSpacing(1);
    auto& dc = mp.GetDepthCutsRoughParams();
    dc.SetDepthCutsFlg(true), dc.SetNumberOfRoughCuts(2), dc.SetRoughPassSpacing(2);
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwSphereMill(6, {}, 20, 60, {}, 1)));
    mwMeshArray part;
    part.AddMesh(Kavri::Bench::ReadStlMesh(Kavri::Testing::SourcePath("examples/mould/mould.stl")));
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
    Kavri::Bench::TimeToolPath(state, geo);
}
BENCHMARK(BM_CurveFollowingOverTheMould)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "KernelBenchSupport.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace Kavri::Bench {

cadcam::mwTMesh<double> ReadStlMesh(const std::filesystem::path& file) {
    using P = cadcam::mwTPoint3d<double>;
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

void TimeToolPath(benchmark::State& state, mwGeoLib& geo) {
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

void SetFeedsAndClearance(mw5axParams& mp, double clearancePlane) {
    mp.SetFeedRate(1000);
    mp.SetPlungeFeedRate(300);
    mp.SetRapidFeedrate(10000);
    mp.GetLinkParams().SetClearancePlaneHeight(clearancePlane);
}

}  // namespace Kavri::Bench

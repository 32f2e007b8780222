// kavricam generate of a layered rough around a part read from a binary STL
// file of N triangles, each run a process of its own as a user starts it,
// within a 4 GB address-space limit. The part is a wavy block 100 mm square
// and 15 to 25 mm high, closed by walls and a bottom.
#include <benchmark/benchmark.h>

#include "MeshRoughDocument.h"
#include "WavyBlockStl.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Kavri::Bench::WriteRoughDocument;

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

void MeshRough(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("kavri-bench-mesh-rough-" + std::to_string(::getpid()));
    fs::create_directories(folder / "out");
    Kavri::Testing::WriteWavyBlockStl(folder / "mesh.stl", static_cast<int>(std::sqrt(triangles / 2.0)));
    WriteRoughDocument(folder / "rough.kcam.json");
    const std::string command = "cd '" + folder.string() + "' && ulimit -v 4194304 && KAVRICAM_PLUGINS= '" +
                                (BinFolder() / "kavricam").string() +
                                "' generate rough.kcam.json --out out >out.txt 2>err.txt";
    auto children = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return usage;
    };
    const rusage before = children();
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kavricam generate failed; see err.txt in the bench's folder");
            return;
        }
    }
    const rusage after = children();
    const auto seconds = [](const rusage& u) {
        return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    state.counters["triangles"] = triangles;
    state.counters["cpu_s"] = (seconds(after) - seconds(before)) / static_cast<double>(state.iterations());
    // The largest process so far (runs go from the smallest mesh up).
    state.counters["peak_MB"] = static_cast<double>(after.ru_maxrss) / 1024.0;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

BENCHMARK(MeshRough)->Arg(100000)->Arg(300000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

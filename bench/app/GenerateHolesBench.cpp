// kavricam generate on a plate drilled at N points by one machining: reading
// the document, the strategy's checks and conversion, the worker's
// calculation and the stages files, each run a process of its own as a user
// starts it. The holes stand on a 4 mm grid, 2 mm across and 5 mm deep.
#include <benchmark/benchmark.h>

#include "HolesDocument.h"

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
using Kavri::Bench::WriteHolesDocument;

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

void GenerateHoles(benchmark::State& state, bool onePoint) {
    const int holes = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("kavri-bench-holes-" + std::to_string(::getpid()));
    fs::create_directories(folder / "out");
    WriteHolesDocument(folder / "holes.kcam.json", holes, onePoint);
    const std::string command = "cd '" + folder.string() + "' && KAVRICAM_PLUGINS= '" + (BinFolder() / "kavricam").string() +
                                "' generate holes.kcam.json --out out >out.txt 2>err.txt";
    // The processor time of kavricam and its worker, less sensitive than the
    // wall time to other work on the machine.
    auto childSeconds = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    };
    const double cpuBefore = childSeconds();
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kavricam generate failed");
            break;
        }
    }
    std::error_code ec;
    state.counters["holes"] = holes;
    state.counters["cpu_s"] = (childSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["listing_MB"] = static_cast<double>(fs::file_size(folder / "out/drill.stages.txt", ec)) / 1e6;
    fs::remove_all(folder, ec);
}

}  // namespace

BENCHMARK_CAPTURE(GenerateHoles, apart, false)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(GenerateHoles, at_one_point, true)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

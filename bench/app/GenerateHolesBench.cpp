// kavricam generate on a plate drilled at N points by one machining: reading
// the document, the strategy's checks and conversion, the worker's
// calculation and the stages files, each run a process of its own as a user
// starts it. The holes stand on a 4 mm grid, 2 mm across and 5 mm deep.
#include <benchmark/benchmark.h>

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

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// With `onePoint` every hole is drilled at the first point (a point picked
// again and again), the points of the grid standing unused.
void WriteHolesDocument(const fs::path& file, int holes, bool onePoint = false) {
    const int side = static_cast<int>(std::ceil(std::sqrt(holes)));
    const double step = 4, width = side * step + 4;
    std::ofstream out(file);
    out << R"({ "format": "kavricam-job", "version": 1, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [{ "id": "mcs", "kind": "machine", "origin": [0, 0, 20], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] }],
  "bodies": [{ "id": "plate", "box": { "min": [0, 0, 0], "max": [)" << width << ", " << width << R"(, 20] } }],
  "part": { "id": "part", "bodies": ["plate"] }, "stock": { "id": "stock", "bodies": ["plate"] },
  "safetyZones": [{ "id": "clearance", "kind": "plane", "coordinateSystem": "mcs", "position": [)"
        << width / 2 << ", " << width / 2 << R"(, 30], "size": { "length": )" << width + 20 << R"(, "width": )"
        << width + 20 << R"( } }],
  "tools": [{ "id": "drill-2", "logic": "DrillAxialTool",
              "parameters": { "Diameter": 2, "PointAngle": 118, "CuttingLength": 20, "WorkingLength": 30 } }],
  "points": [)";
    for (int i = 0; i < holes; ++i)
        out << (i ? ",\n" : "\n") << R"({ "id": "h)" << i << R"(", "position": [)" << 4 + (i % side) * step << ", "
            << 4 + (i / side) * step << ", 20] }";
    out << R"(],
  "machinings": [{ "id": "drill", "strategy": "062FBE67-1E47-4A9E-A8B9-13FDEABA92A8", "tool": "drill-2",
    "geometry": { "mcs": "mcs", "safetyZone": "clearance" },
    "parameters": { "Strategy/HoleBottom": 1,
      "MachiningRegimes/PlungeSpindleSpeed/Total": { "value": 1500, "unit": "rpm" },
      "MachiningRegimes/PlungeFeedRate/Total": { "value": 80, "unit": "mm/min" },
      "MachiningRegimes/ProcessFeedRate/Total": { "value": 150, "unit": "mm/min" },
      "MachiningRegimes/BottomDepartureFeedRate/Total": { "value": 60, "unit": "mm/min" },
      "MachiningRegimes/FeedRate": { "value": 150, "unit": "mm/min" },
      "Geometry/Holes": [)";
    for (int i = 0; i < holes; ++i)
        out << (i ? ",\n" : "\n") << R"({ "Point": { "object": "h)" << (onePoint ? 0 : i) << R"(" }, "Diameter": 2, "Depth": 5 })";
    out << "] } }] }\n";
}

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

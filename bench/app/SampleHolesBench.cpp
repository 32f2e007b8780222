// kavricam generate of one hole machining on OpenCASCADE's Top, turned so that
// its four Ø8 holes point along +Z with the dome between them: each run a
// process of its own as a user starts it, from reading the document and its
// BREP file through the strategy's checks and conversion (the holes' tops,
// the part's extents, the links' mesh of the part), the worker and the stages.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

fs::path TopFile() {
    const fs::path folder(KAVRI_OCCT_SAMPLES);
    return folder.empty() ? fs::path() : folder / "occ" / "Top.brep";
}

// The four holes, `depth` deep, at the feed rate `feed` (a tap's is its pitch).
std::string HoleMachining(const std::string& id, const std::string& strategy, const std::string& tool, double depth,
                          double feed, const std::string& extra) {
    std::string holes;
    for (int face : {113, 114, 115, 116})
        holes += std::string(holes.empty() ? "" : ", ") + R"({ "Point": { "body": "top", "face": )" +
                 std::to_string(face) + R"( }, "Diameter": 8, "Depth": )" + std::to_string(depth) + " }";
    return R"({ "id": ")" + id + R"(", "strategy": ")" + strategy + R"(", "tool": ")" + tool + R"(",
    "parameters": { "MachiningRegimes/SpindleSpeed": 1000, "MachiningRegimes/FeedRate": )" + std::to_string(feed) + R"(,
      "MachiningRegimes/PlungeSpindleSpeed/Total": 1000, "MachiningRegimes/PlungeFeedRate/Total": 50,
      "MachiningRegimes/ProcessFeedRate/Total": 100, "MachiningRegimes/BottomDepartureFeedRate/Total": 100,
      "AuxiliaryTransformation/MovementLevel/RapidMovementGap": 3, "Strategy/CutTolerance": 0.05)" +
           extra + R"(, "Geometry/Holes": [)" + holes + "] } }";
}

void WriteTopDocument(const fs::path& file) {
    std::ofstream out(file);
    out << R"({ "format": "kavricam-job", "version": 2, "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [{ "id": "mcs", "kind": "machine", "origin": [0, 0, 0], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1] }],
  "bodies": [{ "id": "top", "file": "Top.brep",
               "placement": { "rotate": { "axis": [1, 0, 0], "angle": 90 }, "translate": [0, 0, 113.1713] } }],
  "parts": [{ "id": "part", "bodies": ["top"] }], "stocks": [{ "id": "stock", "bodies": ["top"] }],
  "tools": [
    { "id": "d8", "logic": "DrillAxialTool", "parameters": { "Diameter": 8, "PointAngle": 118, "CuttingLength": 40, "WorkingLength": 60 } },
    { "id": "m8", "logic": "TapAxialTool", "parameters": { "Diameter": 8, "Pitch": 1.25, "CoreDiameter": 6.647,
      "ThreadStandard": "Metric", "ThreadDirection": "Right" } }],
  "machinings": [)"
        << HoleMachining("drill", "062FBE67-1E47-4A9E-A8B9-13FDEABA92A8", "d8", 14.5, 100, R"(, "Strategy/HoleBottom": "Exit")")
        << ",\n"
        << HoleMachining("peck", "062FBE67-1E47-4A9E-A8B9-13FDEABA92A8", "d8", 14.5, 100,
                         R"(, "Strategy/Type": 1, "Strategy/DiveStep": 5)")
        << ",\n"
        << HoleMachining("tap", "6CB6672B-5366-4B85-831C-2BE5549D9BB6", "m8", 10, 1.25, "")
        << "] }\n";
}

void GenerateOnTop(benchmark::State& state, const std::string& machining) {
    const fs::path top = TopFile();
    if (top.empty() || !fs::exists(top)) {
        state.SkipWithError("occt-misc is not installed: no Top.brep");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("kavri-bench-top-" + std::to_string(::getpid()));
    fs::create_directories(folder / "out");
    fs::copy_file(top, folder / "Top.brep", fs::copy_options::overwrite_existing);
    WriteTopDocument(folder / "top.kcam.json");
    const std::string command = "cd '" + folder.string() + "' && KAVRICAM_PLUGINS= '" +
                                (BinFolder() / "kavricam").string() + "' generate top.kcam.json --machining " +
                                machining + " --out out >out.txt 2>err.txt";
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
    if (state.iterations() > 0)
        state.counters["cpu_s"] = (childSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

BENCHMARK_CAPTURE(GenerateOnTop, drill, std::string("drill"))->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(GenerateOnTop, peck, std::string("peck"))->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(GenerateOnTop, tap, std::string("tap"))->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

// The thread-milling task through the real worker: 20 holes of three radial
// passes each, that is 60 thread runs and 19 link runs on one calculator,
// beside one calculation round trip of a single line (the calculator made,
// the worker started, one run, the worker ended). Target: the task's time per
// run under twice that round trip.
#include "FollowLines.h"

#include "engine/parameters/holemaking/ThreadMillingParametersAccessors.h"
#include "engine/strategies/holemaking/ThreadMillingTask.h"
#include "engine/task/ToolPathCalculator.h"
#include "kavri/host/Async.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwTools.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
namespace fs = std::filesystem;

constexpr int kHoles = 20;
constexpr const char* kThreadMilling = "8E7F2C05-D323-4719-9DF0-957030DAABE7";

// Thread milling gets its parameter type; nothing else is asked for.
class Catalog : public IStrategyCatalog {
public:
    const StrategyEntry* Find(const CString& nameOrId) const override {
        if (nameOrId != CString(kThreadMilling)) return nullptr;
        entry_.uid = UniqueIdentifier::FromString(nameOrId.str());
        entry_.parametersType = HoleMaking::HoleThreadMillingParametersAccessor::GetType();
        return &entry_;
    }
    std::vector<CString> GetNames() const override { return {CString(kThreadMilling)}; }

private:
    mutable StrategyEntry entry_;
};

// A 110 x 90 x 20 mm block with 20 M8x1.25 holes, 10 mm deep, on a 5 x 4 grid.
LoadedDocument TwentyHoles(const Catalog& catalog) {
    nlohmann::json points = nlohmann::json::array(), holes = nlohmann::json::array();
    for (int i = 0; i < kHoles; ++i) {
        const std::string id = "h" + std::to_string(i);
        points.push_back({{"id", id}, {"position", {10 + 20 * (i % 5), 15 + 20 * (i / 5), 20}}});
        holes.push_back({{"Point", {{"object", id}}}, {"Diameter", 8}, {"Depth", 10}, {"Pitch", 1.25},
                         {"ThreadHeight", 0.6}});
    }
    const nlohmann::json doc = {
        {"format", "kavricam-job"},
        {"version", 1},
        {"units", {{"length", "mm"}, {"angle", "deg"}}},
        {"bodies", {{{"id", "block"}, {"box", {{"min", {0, 0, 0}}, {"max", {110, 90, 20}}}}}}},
        {"points", points},
        {"part", {{"id", "part"}, {"bodies", {"block"}}}},
        {"tools",
         {{{"id", "mill"}, {"logic", "ThreadMill"},
           {"parameters", {{"Diameter", 6}, {"CuttingLength", 1.5}, {"WorkingLength", 30}, {"CoreDiameter", 4},
                           {"ProfileAngle", 60}, {"ThreadRange", true}, {"RangeKind", 0}}}}}},
        {"machinings",
         {{{"id", "threads"}, {"strategy", kThreadMilling}, {"tool", "mill"},
           {"parameters",
            {{"Geometry/ThreadMillingHoles", holes}, {"Strategy/StepSelectionMethod", 0}, {"Strategy/CutsStep", 3}}}}}}};
    const fs::path file = fs::temp_directory_path() / ("kavricam-bench-threads-" + std::to_string(::getpid()) + ".kcam.json");
    std::ofstream(file) << doc.dump();
    LoadedDocument loaded = LoadDocument(file, {&catalog});
    fs::remove(file);
    return loaded;
}

void BM_ThreadMillingTask(benchmark::State& state) {
    const Catalog catalog;
    LoadedDocument loaded = TwentyHoles(catalog);
    Machining& machining = *loaded.document->GetMachinings().front();
    auto task = HoleMaking::HoleThreadMillingTask::Create(ToolPathTaskContext(machining));
    ManualAsyncRunner runner;
    auto context = StrategyContext::Create(nullptr, runner);
    std::size_t records = 0;
    for (auto _ : state) {
        ToolPathCalculator calculator;
        auto result = task->Calculate(*context, calculator);
        if (!result) {
            state.SkipWithError("the thread-milling task failed");
            break;
        }
        records = result->Records.size();
    }
    const double runs = kHoles * 3 + kHoles - 1;
    state.counters["runs"] = runs;
    state.counters["records"] = static_cast<double>(records);
    // Time per run: the iteration's time divided by the runs.
    state.counters["per_run"] = benchmark::Counter(runs, benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThreadMillingTask)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: a calculator made, one line followed through the worker, the
// worker ended.
void BM_OneLineRoundTrip(benchmark::State& state) {
    mwGeoLib geo = FollowLines(1);
    ManualAsyncRunner runner;
    auto context = StrategyContext::Create(nullptr, runner);
    for (auto _ : state) {
        ToolPathCalculator calculator;
        if (!calculator.Calculate(*context, geo)) {
            state.SkipWithError("the calculation failed");
            break;
        }
    }
}
BENCHMARK(BM_OneLineRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

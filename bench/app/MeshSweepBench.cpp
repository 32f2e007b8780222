// The sweep of the mesh calculations over reliefs made from seeds 1 to 20
// (tests/support/MeshSweep.h): each relief roughed in layers, plunge roughed
// from its bottom section and layer by layer and finished in even-scallop
// offsets through kavricam, judged by `simulate --check` on stock and part and
// by the stock the roughs leave. One benchmark per seed; its counters are the
// notches found (all runs), the runs that failed and the stock left by the
// roughs as a share of its bound (1 = a depth step over the whole plan).
#include <benchmark/benchmark.h>

#include "MeshSweep.h"

#include <algorithm>
#include <string>

namespace {

using namespace Kavri::Testing;

void Sweep(benchmark::State& state) {
    const auto seed = static_cast<unsigned>(state.range(0));
    int notches = 0, failed = 0;
    double worstLeft = 0;
    for (auto _ : state) {
        const SeededRelief relief(seed);
        const ScratchFolder scratch("bench-mesh-sweep", std::to_string(seed));
        WriteMeshSweepJob(scratch, relief);
        for (const MeshSweepRun& run : MeshSweepRuns()) {
            const MeshSweepOutcome o = RunMeshSweep(scratch, relief, run);
            if (!o.failure.empty()) {
                ++failed;
                state.SetLabel(std::string(run.machining) + ": " + o.failure.substr(o.failure.rfind('\n', o.failure.size() - 2) + 1));
                continue;
            }
            notches += o.partNotches + o.stockNotches;
            if (run.rough) worstLeft = std::max(worstLeft, o.left / o.bound);
        }
    }
    state.counters["notches"] = notches;
    state.counters["failed"] = failed;
    state.counters["left"] = worstLeft;
}

}  // namespace

BENCHMARK(Sweep)->DenseRange(1, Kavri::Testing::kMeshSweepSeeds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

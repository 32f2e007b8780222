// The sweep of the two-axis rough over pockets made from seeds as solids
// (tests/support/PocketSolidSweep.h: drafted walls, open sides, islands,
// slots, L and T shapes): each roughed by every pass form through kavricam
// and judged by `simulate --check` on part and stock. One benchmark per
// range of seeds (the first and how many); its counters are the pockets and
// how many broke a rule; what they broke goes to stderr.
#include <benchmark/benchmark.h>

#include "PocketSolidSweep.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace Kavri::Testing;

void Sweep(benchmark::State& state) {
    const auto first = static_cast<unsigned>(state.range(0)), count = static_cast<unsigned>(state.range(1));
    int failing = 0;
    for (auto _ : state) {
        failing = 0;
        for (unsigned seed = first; seed < first + count; ++seed) {
            const ScratchFolder scratch("bench-pocket-solids", std::to_string(seed));
            const std::string verdict = JudgePocketSolid(scratch, seed);
            if (verdict.empty()) continue;
            ++failing;
            std::fprintf(stderr, "%s", verdict.c_str());
        }
    }
    state.counters["pockets"] = count;
    state.counters["failing"] = failing;
}

}  // namespace

// The sweep's pockets in two halves.
constexpr int64_t kHalf = Kavri::Testing::kPocketSolidSweepSeeds / 2;
BENCHMARK(Sweep)
    ->Args({1, kHalf})
    ->Args({kHalf + 1, Kavri::Testing::kPocketSolidSweepSeeds - kHalf})
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

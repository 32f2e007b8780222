// The sweep over pockets made up from seeds (rectangles with square and round
// corners, round islands, slots 1.1 to 2 tool diameters wide, L and T shapes,
// at stepovers of 5, 10 and 20 %): each cleared adaptively and in offsets and
// judged as the calculator tests judge them. Counters: the pockets swept and
// how many broke a rule; what they broke goes to stderr. The arguments are
// the first seed and the number of pockets, so that the 200 can be run in
// parallel pieces.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AdaptiveJudge.h"

namespace {

void BM_GeneratedPocketSweep(benchmark::State& state) {
    const auto first = static_cast<unsigned>(state.range(0)), count = static_cast<unsigned>(state.range(1));
    int failing = 0;
    for (auto _ : state) {
        failing = 0;
        for (unsigned seed = first; seed < first + count; ++seed) {
            const std::string verdict = Calc2D::JudgeGeneratedPocket(seed);
            if (verdict.empty()) continue;
            ++failing;
            std::fprintf(stderr, "%s", verdict.c_str());
        }
    }
    state.counters["pockets"] = count;
    state.counters["failing"] = failing;
}
BENCHMARK(BM_GeneratedPocketSweep)
    ->Args({1, 67})
    ->Args({68, 67})
    ->Args({135, 66})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

// The sweep of the turning machinings over turned parts made from seeds
// (tests/support/TurnedPartSweep.h: shoulders, cones, reliefs, grooves
// outside, inside and on the face, bores, tubes, threads outside and inside),
// each turned, finished, faced, grooved, threaded and parted off through
// kavricam and judged by `simulate --check` on stock and part and by the
// stock each job leaves beyond the part. One benchmark per range of seeds
// (the first and how many); its counters are the parts, the machinings, those
// validate refused, the notches, the parts with a fault and the most stock a
// job left unnamed as a share of its bound; the faults go to stderr.
#include <benchmark/benchmark.h>

#include "TurnedPartSweep.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace Kavri::Testing;

void Sweep(benchmark::State& state) {
    const auto first = static_cast<unsigned>(state.range(0)), count = static_cast<unsigned>(state.range(1));
    int machinings = 0, refused = 0, notches = 0, failing = 0;
    double worst = 0;
    for (auto _ : state) {
        machinings = refused = notches = failing = 0;
        worst = 0;
        for (unsigned seed = first; seed < first + count; ++seed) {
            const ScratchFolder scratch("bench-turned-parts", std::to_string(seed));
            const TurnedPartVerdict v = JudgeTurnedPart(scratch, seed);
            machinings += v.machinings;
            refused += v.refused;
            notches += v.notches;
            worst = std::max(worst, v.worstShare);
            if (v.faults.empty()) continue;
            ++failing;
            std::fprintf(stderr, "%s", v.faults.c_str());
        }
    }
    state.counters["parts"] = count;
    state.counters["machinings"] = machinings;
    state.counters["refused"] = refused;
    state.counters["notches"] = notches;
    state.counters["failing"] = failing;
    state.counters["left"] = worst;
}

}  // namespace

BENCHMARK(Sweep)
    ->ArgsProduct({benchmark::CreateDenseRange(1, Kavri::Testing::kTurnedPartSweepSeeds - 24, 25), {25}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

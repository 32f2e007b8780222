// The sweep over pockets made up from seeds (rectangles with square and round
// corners, round islands, slots 1.1 to 2 tool diameters wide, L and T shapes,
// at stepovers of 5, 10 and 20 %): each cleared adaptively and in offsets and
// judged as the calculator tests judge them. Counters: the pockets swept and
// how many broke a rule; what they broke goes to stderr. The arguments are
// the first seed and the number of pockets, so that the 200 can be run in
// parallel pieces. KAVRI_POCKET_SEEDS (seeds apart by commas) adds a run of
// just those pockets, `BM_GeneratedPocketSweep/seeds`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AdaptiveJudge.h"

namespace {

void Sweep(benchmark::State& state, const std::vector<unsigned>& seeds) {
    int failing = 0;
    for (auto _ : state) {
        failing = 0;
        for (const unsigned seed : seeds) {
            const std::string verdict = Calc2D::JudgeGeneratedPocket(seed);
            if (verdict.empty()) continue;
            ++failing;
            std::fprintf(stderr, "%s", verdict.c_str());
        }
    }
    state.counters["pockets"] = static_cast<double>(seeds.size());
    state.counters["failing"] = failing;
}

void BM_GeneratedPocketSweep(benchmark::State& state) {
    const auto first = static_cast<unsigned>(state.range(0)), count = static_cast<unsigned>(state.range(1));
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed < first + count; ++seed) seeds.push_back(seed);
    Sweep(state, seeds);
}
BENCHMARK(BM_GeneratedPocketSweep)
    ->Args({1, 67})
    ->Args({68, 67})
    ->Args({135, 66})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The sweep over outlines no rectangle makes (random polygons with reflex
// corners, stars, polygon islands, necks between rooms, islands near a wall,
// outlines of arcs, at stepovers of 5 to 40 %), cleared adaptively and judged
// with the engagement measured exactly every 0.1 mm. Counters: the outlines,
// how many broke a rule, and the worst engagement outside channels under 1.1
// tool diameters as a share of its bound. KAVRI_OUTLINE_SEEDS runs just those.
void OutlineSweep(benchmark::State& state, const std::vector<unsigned>& seeds) {
    int failing = 0;
    double worst = 0;
    for (auto _ : state) {
        failing = 0;
        for (const unsigned seed : seeds) {
            double share = 0;
            const std::string verdict = Calc2D::JudgeGeneratedOutline(seed, 0.1, true, &share);
            worst = std::max(worst, share);
            if (verdict.empty()) continue;
            ++failing;
            std::fprintf(stderr, "%s", verdict.c_str());
        }
    }
    state.counters["outlines"] = static_cast<double>(seeds.size());
    state.counters["failing"] = failing;
    state.counters["worst/bound"] = worst;
}

void BM_GeneratedOutlineSweep(benchmark::State& state) {
    const auto first = static_cast<unsigned>(state.range(0)), count = static_cast<unsigned>(state.range(1));
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed < first + count; ++seed) seeds.push_back(seed);
    OutlineSweep(state, seeds);
}
BENCHMARK(BM_GeneratedOutlineSweep)
    ->Args({1, 50})
    ->Args({51, 50})
    ->Args({101, 50})
    ->Args({151, 50})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

std::vector<unsigned> SeedsOf(const char* listed) {
    std::vector<unsigned> seeds;
    std::istringstream in(listed);
    for (std::string one; std::getline(in, one, ',');)
        if (!one.empty()) seeds.push_back(static_cast<unsigned>(std::stoul(one)));
    return seeds;
}

const bool kChosenOutlines = [] {
    const char* listed = std::getenv("KAVRI_OUTLINE_SEEDS");
    if (!listed) return false;
    const std::vector<unsigned> seeds = SeedsOf(listed);
    benchmark::RegisterBenchmark("BM_GeneratedOutlineSweep/seeds", [seeds](benchmark::State& state) { OutlineSweep(state, seeds); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    return true;
}();

const bool kChosenSeeds = [] {
    const char* listed = std::getenv("KAVRI_POCKET_SEEDS");
    if (!listed) return false;
    std::vector<unsigned> seeds;
    std::istringstream in(listed);
    for (std::string one; std::getline(in, one, ',');)
        if (!one.empty()) seeds.push_back(static_cast<unsigned>(std::stoul(one)));
    benchmark::RegisterBenchmark("BM_GeneratedPocketSweep/seeds", [seeds](benchmark::State& state) { Sweep(state, seeds); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    return true;
}();

}  // namespace

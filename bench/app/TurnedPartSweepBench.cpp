// The sweep of the turning machinings over turned parts made from seeds
// (tests/support/TurnedPartSweep.h: shoulders, cones, reliefs, fillets,
// ball ends, grooves outside (square, dovetail, round, on a cone), inside
// and on the face, bores, tubes, threads outside and inside of either hand
// at pitches 0.5 to 4, facing by a round insert),
// each turned, finished, faced, grooved, threaded and parted off through
// kavricam and judged by `simulate --check` on stock and part and by the
// stock each job leaves beyond the part. One benchmark per range of seeds
// (the first and how many); its counters are the parts, the machinings, those
// validate refused, the notches, the parts with a fault and the most stock a
// job left unnamed as a share of its bound; the faults go to stderr.
//
// Times: each machining of the parts validated and generated alone, one
// kavricam run each stopped after a minute, over the seeds' parts and the
// parts drawn by hand (HandDrawnTurnedParts); a line per machining to stderr
// (wall and processor seconds) and a line per kind of machining (median and
// worst by processor time, those over the goals); as counters the slowest
// validate, generate and refusal by processor time (less swayed by other
// work on the machine than wall time), with the slowest wall time of any,
// the medians, and the machinings over 10 s and refusals over 1 s.
#include <benchmark/benchmark.h>

#include "TurnedPartSweep.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// The median of the figures; 0 for none.
double Median(std::vector<double> figures) {
    if (figures.empty()) return 0;
    std::sort(figures.begin(), figures.end());
    const std::size_t n = figures.size();
    return n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
}

// The goals: a machining validated and generated within 10 s of processor,
// a refusal within 1 s.
constexpr double kMachiningGoal = 10, kRefusalGoal = 1;

// The times of one kind of machining (its id: rough-outside, thread-inside …).
struct KindTimes {
    std::vector<double> validate, generate;
    int refused = 0, over = 0, slowRefusals = 0;
};

// The machinings' times of the parts; prints a line per machining and, at
// the end, per kind of machining its count, its median and worst times of
// validate and generate by processor time, those over 10 s and its
// refusals, those over 1 s.
void Time(benchmark::State& state, const std::vector<TurnedPart>& parts) {
    constexpr int kLimit = 60;
    double validate = 0, generate = 0, refusal = 0, wall = 0;
    int machinings = 0, refused = 0, over = 0, overGoal = 0, slowRefusals = 0;
    std::vector<double> validates, generates;
    std::map<std::string, KindTimes> kinds;
    for (auto _ : state) {
        for (const TurnedPart& t : parts) {
            const ScratchFolder scratch("bench-turned-times", std::to_string(t.seed));
            for (const TimedMachining& m : TimeTurnedPart(scratch, t, kLimit)) {
                ++machinings;
                refused += m.refused ? 1 : 0;
                over += m.overLimit ? 1 : 0;
                double& slowest = m.refused ? refusal : validate;
                slowest = std::max(slowest, m.validateCpu);
                generate = std::max(generate, m.generateCpu);
                wall = std::max({wall, m.validate, m.generate});
                KindTimes& kind = kinds[m.id];
                kind.validate.push_back(m.validateCpu);
                validates.push_back(m.validateCpu);
                const bool slow = m.overLimit || std::max(m.validateCpu, m.generateCpu) > kMachiningGoal;
                const bool slowRefusal = m.refused && m.validateCpu > kRefusalGoal;
                kind.over += slow ? 1 : 0;
                overGoal += slow ? 1 : 0;
                kind.slowRefusals += slowRefusal ? 1 : 0;
                slowRefusals += slowRefusal ? 1 : 0;
                if (m.refused) ++kind.refused;
                else generates.push_back(m.generateCpu), kind.generate.push_back(m.generateCpu);
                std::fprintf(stderr, "part %u %s %-15s validate %6.2f s (cpu %6.2f s)  generate %6.2f s (cpu %6.2f s)%s%s\n",
                             t.seed, m.job.c_str(), m.id.c_str(), m.validate, m.validateCpu, m.generate, m.generateCpu,
                             m.refused ? "  refused" : "", m.overLimit ? "  over the limit" : "");
            }
        }
    }
    for (const auto& [id, kind] : kinds) {
        const auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
        std::fprintf(stderr, "kind %-15s %4zu  validate median %5.2f worst %5.2f  generate median %5.2f worst %5.2f  "
                             "over 10 s %d  refused %d, over 1 s %d\n",
                     id.c_str(), kind.validate.size(), Median(kind.validate), worst(kind.validate), Median(kind.generate),
                     worst(kind.generate), kind.over, kind.refused, kind.slowRefusals);
    }
    state.counters["machinings"] = machinings;
    state.counters["refused"] = refused;
    state.counters["overLimit"] = over;
    state.counters["over10s"] = overGoal;
    state.counters["refusalsOver1s"] = slowRefusals;
    state.counters["medianValidate"] = Median(validates);
    state.counters["medianGenerate"] = Median(generates);
    state.counters["slowestValidate"] = validate;
    state.counters["slowestGenerate"] = generate;
    state.counters["slowestRefusal"] = refusal;
    state.counters["slowestWall"] = wall;
}

void TimeSeeds(benchmark::State& state) {
    std::vector<TurnedPart> parts;
    for (auto seed = static_cast<unsigned>(state.range(0)); seed < state.range(0) + state.range(1); ++seed)
        parts.push_back(DrawTurnedPart(seed));
    Time(state, parts);
}

void TimeHandDrawn(benchmark::State& state) { Time(state, HandDrawnTurnedParts()); }

}  // namespace

BENCHMARK(TimeHandDrawn)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(TimeSeeds)
    ->ArgsProduct({benchmark::CreateDenseRange(1, Kavri::Testing::kTurnedPartSweepSeeds - 24, 25), {25}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(Sweep)
    ->ArgsProduct({benchmark::CreateDenseRange(1, Kavri::Testing::kTurnedPartSweepSeeds - 24, 25), {25}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

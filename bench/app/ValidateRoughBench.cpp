// kavricam validate and form on the shaft example's turning rough, each run a
// process of its own as a user starts it. The document read in inches keeps
// its part (the solid's file says millimetres) and takes its bar's numbers as
// inches: a bar Ø1,143 mm and 2.7 m long about the Ø40 shaft, so the rough
// the validator runs to name the stock it leaves clears some 550 levels.
//
// ValidateRough/<0 mm, 1 in>: `kavricam validate --machining rough`.
// FormTypesBackAndForth/<steps>: `kavricam form --machining rough --script`
// typing the turning feed 0.01 and 0.02 in/rev in turn, `steps` times in
// all: every change validates the job again, and a job validated before is
// answered from what its rough reported then.
// ValidateInches/<machining>: `kavricam validate --machining` on the inch
// document for the machinings after the rough: the finish (0), whose holder
// meets the stock the rough left all along the shaft, the part-off (1) and
// the thread (2), each of which first works out the stock every machining
// before it leaves.
#include <benchmark/benchmark.h>

#include "ExampleCopy.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Kavri::Testing::ExampleCopy;

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

double ChildrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Runs `arguments` on the document each iteration; the counter cpu_s is the
// process's processor time per run. A validate that refuses the machining
// exits with 1: `refusing` takes that as an answer.
void RunKavricam(benchmark::State& state, const ExampleCopy& job, const std::string& arguments, bool refusing = false) {
    const fs::path folder = job.File().parent_path();
    const std::string command = "cd '" + folder.string() + "' && KAVRICAM_PLUGINS= '" +
                                (BinFolder() / "kavricam").string() + "' " + arguments + " >out.txt 2>err.txt";
    const double before = ChildrenCpuSeconds();
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) > (refusing ? 1 : 0)) {
            state.SkipWithError(("kavricam failed; see err.txt in " + folder.string()).c_str());
            return;
        }
    }
    state.counters["cpu_s"] = (ChildrenCpuSeconds() - before) / static_cast<double>(state.iterations());
}

void InInches(nlohmann::json& document) { document["units"]["length"] = "in"; }

void ValidateRough(benchmark::State& state) {
    const bool inches = state.range(0) == 1;
    const ExampleCopy shaft("shaft", "kavri-bench-validate-rough-", inches ? InInches : nullptr);
    RunKavricam(state, shaft, "validate shaft.kcam.json --machining rough");
}

void FormTypesBackAndForth(benchmark::State& state) {
    const ExampleCopy shaft("shaft", "kavri-bench-validate-rough-", InInches);
    {
        // The turning feed is on the regimes page, the fourth.
        std::ofstream script(shaft.File().parent_path() / "s.script");
        script << "page 3\n";
        for (int i = 0; i < state.range(0); ++i) script << "type TurnFeed " << (i % 2 == 0 ? "0.01" : "0.02") << "\n";
    }
    RunKavricam(state, shaft, "form shaft.kcam.json --machining rough --script s.script");
    state.counters["steps"] = static_cast<double>(state.range(0));
}

void ValidateInches(benchmark::State& state) {
    constexpr const char* kMachinings[] = {"finish", "part-off", "thread"};
    const std::string machining = kMachinings[state.range(0)];
    state.SetLabel(machining);
    const ExampleCopy shaft("shaft", "kavri-bench-validate-inches-", InInches);
    // The thread read in inches is refused (its diameter and pitch).
    RunKavricam(state, shaft, "validate shaft.kcam.json --machining " + machining, true);
}

}  // namespace

BENCHMARK(ValidateInches)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(ValidateRough)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(FormTypesBackAndForth)->Arg(2)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

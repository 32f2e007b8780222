// kavricam validate and generate of plunge roughs on a relief (seed 1 of the
// mesh sweep, tests/support/MeshSweep.h) whose sections leave the 10 mm tool
// no room in the stock, each run a process of its own as a user starts it:
// both commands refuse the machining, naming the heights that would leave
// the tool room.
//
// NoRoom/<command>/<mode>: command 0 validate, 1 generate; mode 0 from one
// section 2 mm up (inside the relief's 4 mm plate, which fills the stock),
// 1 layer by layer, the layers 1 mm apart from 0.5 to 3.5 mm.
#include <benchmark/benchmark.h>

#include "MeshSweep.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace {

using namespace Kavri::Testing;
using nlohmann::json;

double ChildrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The relief's document holding the one plunge machining, its sections in the plate.
json NoRoomDocument(const SeededRelief& relief, bool eachLayer) {
    json document = MeshSweepDocument(relief.Highest() + 2);
    const std::string id = eachLayer ? "plunge-each" : "plunge-first";
    json kept = json::array();
    for (json m : document["machinings"]) {
        if (m["id"] != id) continue;
        json& p = m["parameters"];
        if (eachLayer)
            p.update({{"Strategy/DepthStep", 1},
                      {"Geometry/MinZ/Numeric", 0.5}, {"Geometry/MinZ/TotalOffset", 0.5}, {"Geometry/MinZ/TotalOffsetMode", false},
                      {"Geometry/MaxZ/Numeric", 3.5}, {"Geometry/MaxZ/TotalOffset", 3.5}, {"Geometry/MaxZ/TotalOffsetMode", false}});
        else
            p.update({{"Geometry/SectionLevel/Numeric", 2}, {"Geometry/SectionLevel/TotalOffset", 2}});
        kept.push_back(m);
    }
    document["machinings"] = kept;
    return document;
}

void NoRoom(benchmark::State& state) {
    const bool generate = state.range(0) == 1, eachLayer = state.range(1) == 1;
    const SeededRelief relief(1);
    const ScratchFolder scratch("bench-plunge-room", eachLayer ? "each" : "first");
    relief.WriteStl(scratch.Folder() / "relief.stl");
    std::ofstream(scratch.Folder() / "job.kcam.json") << NoRoomDocument(relief, eachLayer).dump(1);
    const std::string command = generate ? "generate job.kcam.json --out out" : "validate job.kcam.json";
    const double before = ChildrenCpuSeconds();
    for (auto _ : state) {
        const Outcome run = scratch.Kavricam(command, 600);
        // Refused, naming the heights with room: exit 1 and the refusal's words.
        if (run.exitCode != 1 || (run.out + run.err).find("No plunge layer has a pass") == std::string::npos) {
            state.SkipWithError(("kavricam did not refuse the machining: " + run.out + run.err).c_str());
            return;
        }
    }
    state.counters["cpu_s"] = (ChildrenCpuSeconds() - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(NoRoom)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

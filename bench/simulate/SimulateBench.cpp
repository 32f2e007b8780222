// kavricam simulate as a user runs it, on the verifier benchmark's job (Job.h)
// written as a job document with two stages files, and on the mould example.
// Each run is the whole command in a process of its own, held to the same
// processors as the verifier it is compared with; its wall time, processor
// time and peak memory come from the kernel's accounting of the child.
//
//   bench_simulate                    Google Benchmark cases
//   bench_simulate --report [KAVRICAM] the table of bench/README.md, with this build's
//                                     kavricam or the one named (another build's, to compare)
//   bench_simulate --write DIR        only the document and its stages, in DIR

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../verifier/Job.h"

namespace {

namespace fs = std::filesystem;

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// ------------------------------------------------------------------ the job as a document

std::string Point(const double p[3]) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.4f, %.4f, %.4f]", p[0], p[1], p[2]);
    return text;
}

// One machining's stages: the moves of one tool as feed lines; where a move does
// not start where the last one ended (a new layer) the tool goes there at rapid
// above the block, as the job's G-code does.
void WriteStages(const fs::path& file, const char* id, const char* tool, const std::vector<vbench::Move>& moves) {
    std::ofstream out(file);
    out << "{\n  \"format\": \"kavricam-stages\", \"version\": 1, \"document\": \"job.kcam.json\",\n"
        << "  \"machining\": { \"id\": \"" << id << "\", \"tool\": \"" << tool << "\" },\n"
        << "  \"units\": { \"length\": \"mm\", \"feed\": \"mm/min\", \"spindle\": \"rpm\", \"time\": \"s\" },\n"
        << "  \"stages\": [\n";
    const double* last = nullptr;
    const double above = 60;
    bool first = true;
    for (const auto& m : moves) {
        if (!last || std::abs(last[0] - m.a[0]) + std::abs(last[1] - m.a[1]) + std::abs(last[2] - m.a[2]) > 1e-9) {
            const double over[3] = {m.a[0], m.a[1], above};
            if (first) {
                out << "    { \"kind\": \"MoveFrom3D\", \"point\": " << Point(over) << " },\n";
            } else {
                const double up[3] = {last[0], last[1], above};
                out << "    { \"kind\": \"Rapid\" },\n    { \"kind\": \"Line3D\", \"point\": " << Point(up) << " },\n"
                    << "    { \"kind\": \"Line3D\", \"point\": " << Point(over) << " },\n";
            }
            if (first) out << "    { \"kind\": \"Rapid\" },\n";
            out << "    { \"kind\": \"Line3D\", \"point\": " << Point(m.a) << " },\n"
                << "    { \"kind\": \"Feedrate\", \"mode\": 0, \"feed\": 2000 },\n";
            first = false;
        }
        out << "    { \"kind\": \"Line3D\", \"point\": " << Point(m.b) << " },\n";
        last = m.b;
    }
    const double up[3] = {last[0], last[1], above};
    out << "    { \"kind\": \"Rapid\" },\n    { \"kind\": \"Line3D\", \"point\": " << Point(up) << " }\n  ]\n}\n";
}

// DIR/job.kcam.json and DIR/stages/{roughing,finishing}.stages.json.
void WriteJob(const fs::path& folder) {
    fs::create_directories(folder / "stages");
    std::ofstream doc(folder / "job.kcam.json");
    doc << R"({
  "format": "kavricam-job", "version": 2,
  "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [ { "id": "mcs", "name": "Block corner", "kind": "machine", "origin": [0, 0, 40] } ],
  "bodies": [ { "id": "block", "name": "Block 150 x 100 x 40", "box": { "min": [0, 0, 0], "max": [150, 100, 40] } } ],
  "stocks": [ { "id": "raw", "name": "Block", "bodies": ["block"] } ],
  "tools": [
    { "id": "flat-10", "name": "Flat end mill 10", "logic": "CylinderMill",
      "parameters": { "Diameter": 10, "CuttingLength": 30, "WorkingLength": 50, "Teeth": 3 } },
    { "id": "ball-6", "name": "Ball end mill 6", "logic": "SphereMill",
      "parameters": { "Diameter": 6, "CuttingLength": 20, "WorkingLength": 50, "Teeth": 2 } } ],
  "machinings": [
    { "id": "roughing", "name": "Roughing", "strategy": "F85674DA-7CB1-4186-99B9-F443D38D9500", "tool": "flat-10",
      "geometry": { "stock": "raw", "mcs": "mcs" } },
    { "id": "finishing", "name": "Finishing", "strategy": "F85674DA-7CB1-4186-99B9-F443D38D9500", "tool": "ball-6",
      "geometry": { "stock": "raw", "mcs": "mcs" } } ]
}
)";
    const auto job = vbench::MakeJob();
    std::vector<vbench::Move> rough, finish;
    for (const auto& m : job) (m.tool == 1 ? rough : finish).push_back(m);
    WriteStages(folder / "stages" / "roughing.stages.json", "roughing", "flat-10", rough);
    WriteStages(folder / "stages" / "finishing.stages.json", "finishing", "ball-6", finish);
}

// ------------------------------------------------------------------ one command, measured

struct Run {
    int code = -1;
    double wall = 0, cpu = 0;
    long peakKiB = 0;
};

// The processors the comparison runs on: the first `count` this process may use.
cpu_set_t FirstProcessors(int count) {
    cpu_set_t mine, chosen;
    CPU_ZERO(&chosen);
    sched_getaffinity(0, sizeof mine, &mine);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < count; ++c)
        if (CPU_ISSET(c, &mine)) CPU_SET(c, &chosen), ++taken;
    return chosen;
}

// ARGS run in FOLDER on `threads` processors, its output thrown away unless `keep`.
Run Measure(const std::vector<std::string>& args, const fs::path& folder, int threads, std::string* keep = nullptr) {
    Run r;
    int pipeEnds[2] = {-1, -1};
    if (keep && pipe(pipeEnds) != 0) return r;
    // The child must not write out what this process has buffered.
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const cpu_set_t set = FirstProcessors(threads);
        sched_setaffinity(0, sizeof set, &set);
        if (chdir(folder.c_str()) != 0) _exit(127);
        if (keep) {
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]);
        } else if (std::FILE* null = std::freopen("/dev/null", "w", stdout); !null) {
            _exit(127);
        }
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (keep) {
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) keep->append(buffer, static_cast<std::size_t>(n));
        close(pipeEnds[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
    r.peakKiB = usage.ru_maxrss;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string kavricam;  // the program measured: this build's unless --report names another
std::string Kavricam() { return kavricam.empty() ? (BinFolder() / "kavricam").string() : kavricam; }

// A scratch folder with the job written in it, removed afterwards.
struct JobFolder {
    fs::path path = fs::temp_directory_path() / ("kavricam-bench-simulate-" + std::to_string(getpid()));
    JobFolder() { WriteJob(path); }
    ~JobFolder() { fs::remove_all(path); }
};

// With `out`, the command writes the closed STL of the result; without, it ends
// with the simulated stock (what the verifier's final mesh is compared with).
// With `check`, notches and touches are looked for on the way (`--check`).
Run SimulateJob(const JobFolder& job, const char* accuracy, int threads, bool out = true, bool check = false) {
    std::vector<std::string> args{Kavricam(), "simulate", "job.kcam.json", "--stages", "stages", "--accuracy", accuracy};
    if (out) args.insert(args.end(), {"--out", "result.stl"});
    if (check) args.push_back("--check");
    return Measure(args, job.path, threads);
}

// The verifier alone at 0.1 mm on the same processors: its benchmark's final mesh.
bool VerifierFinal(int threads, double& seconds, double& cpu, long& peakKiB) {
    std::string text;
    const Run r = Measure({(BinFolder() / "bench_verifier").string(), "--child", "verifier", "0.1",
                           std::to_string(threads)},
                          fs::temp_directory_path(), threads, &text);
    char name[64];
    float precision;
    int t;
    double moves, render, rewind, step;
    std::size_t triangles;
    if (r.code != 0 || std::sscanf(text.c_str(), "RESULT %63s %f %d %lf %lf %lf %lf %lf %zu %ld %lf", name, &precision, &t,
                                   &seconds, &moves, &render, &rewind, &step, &triangles, &peakKiB, &cpu) != 11)
        return false;
    return true;
}

// The mould example at the finest accuracy: generated first into a scratch
// folder (not timed), then simulated from its stages, then as a whole command.
// An example's copy with its generated stages (not timed).
fs::path ExampleFolder(const char* example) {
    const fs::path folder =
        fs::temp_directory_path() / ("kavricam-bench-" + std::string(example) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(fs::path(KAVRI_SOURCE_ROOT) / "examples" / example, folder, fs::copy_options::recursive);
    fs::create_directories(folder / "stages");
    Measure({Kavricam(), "generate", std::string(example) + ".kcam.json", "--out", "stages"}, folder, 8);
    return folder;
}

fs::path MouldFolder() { return ExampleFolder("mould"); }

// The plate example (its vice jaws as the fixture) from its stages at the
// default accuracy, plainly or with --check: target, --check within 3x.
Run SimulatePlate(const fs::path& plate, bool check, int threads) {
    std::vector<std::string> args{Kavricam(), "simulate", "plate.kcam.json", "--stages", "stages"};
    if (check) args.push_back("--check");
    return Measure(args, plate, threads);
}

// The mould from its stages at the default accuracy, played plainly or with
// --four-axis (every frame of the job recorded in memory before the play).
Run SimulateMouldPlay(const fs::path& mould, bool fourAxis, int threads) {
    std::vector<std::string> args{Kavricam(), "simulate", "mould.kcam.json", "--stages", "stages", "--accuracy", "1"};
    if (fourAxis) args.push_back("--four-axis");
    return Measure(args, mould, threads);
}

// The pump cover (occt-misc's Pump_TopCover.brep) with its flange profiled
// from a Ø326 ring by the 12 mm end mill, 5 mm a layer: as the file has it,
// its axis along +Y and the machine frame's tool axis with it (`tilted`), or
// turned so that its axis runs along +Z. With `finish`, its whole face is
// finished instead by a 6 mm ball, 1 mm apart, from a ring of the cover's
// height (over 100,000 stages, each a frame of a four-axis play). Its paths are
// generated first (not timed); an empty path when the sample parts are not
// installed.
fs::path CoverFolder(bool tilted, bool finish = false) {
    const fs::path cover = fs::path(KAVRI_OCCT_SAMPLES) / "occ" / "Pump_TopCover.brep";
    if (std::string(KAVRI_OCCT_SAMPLES).empty() || !fs::exists(cover)) return {};
    const fs::path folder = fs::temp_directory_path() /
                            ("kavricam-bench-cover-" + std::string(tilted ? "tilted-" : "upright-") +
                             (finish ? "finish-" : "") + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "stages");
    fs::copy_file(cover, folder / "cover.brep");
    // The flange's underside lies at y 427.1938 about the axis x 81.301, z 0.
    const std::string height = finish ? "140" : "20";
    const std::string bodies = tilted ? R"([ { "id": "cover", "file": "cover.brep" },
    { "id": "ring", "cylinder": { "base": [81.301, 427.1938, 0], "axis": [0, 1, 0], "radius": 163, "height": )" + height + " } } ]"
                                      : R"([ { "id": "cover", "file": "cover.brep", "placement": { "rotate": { "axis": [1, 0, 0], "angle": 90 },
      "translate": [-81.301, 0, -427.1938] } },
    { "id": "ring", "cylinder": { "base": [0, 0, 0], "axis": [0, 0, 1], "radius": 163, "height": )" + height + " } } ]";
    const char* machining = finish ? R"({ "id": "finish", "strategy": "B7007174-9868-47C4-B90A-CBC53E2B0BEE", "tool": "ball6",
    "parameters": { "Geometry/MachiningGeometry": "Mesh", "Strategy/PassForm": "Equidistant", "Strategy/MaxStepover": 1 } })"
                                   : R"({ "id": "profile", "strategy": "F85674DA-7CB1-4186-99B9-F443D38D9500", "tool": "d12",
    "parameters": { "Geometry/SourceGeometry": "Part", "Geometry/SectionLevel/TotalOffsetMode": true,
      "Geometry/SectionLevel/TotalOffset": 20, "Geometry/MinZ/TotalOffsetMode": true, "Geometry/MinZ/TotalOffset": 0,
      "Geometry/CutSide": "Outside", "Strategy/ToleranceParams/CutTolerance": 0.01, "Strategy/StrategyType": "Profile",
      "Strategy/PassForm": "Equidistant", "Strategy/DepthStep": 5 } })";
    const char* frame = tilted ? R"("origin": [81.301, 427.1938, 0], "xAxis": [1, 0, 0], "zAxis": [0, 1, 0])"
                               : R"("origin": [0, 0, 0], "xAxis": [1, 0, 0], "zAxis": [0, 0, 1])";
    std::ofstream(folder / "cover.kcam.json") << R"({ "format": "kavricam-job", "version": 2,
  "units": { "length": "mm", "angle": "deg" },
  "coordinateSystems": [ { "id": "mcs", "kind": "machine", )" << frame << R"( } ],
  "bodies": )" << bodies << R"(,
  "parts": [ { "id": "part", "bodies": ["cover"] } ], "stocks": [ { "id": "stock", "bodies": ["ring"] } ],
  "tools": [ { "id": "d12", "logic": "CylinderMill", "parameters": { "Diameter": 12, "CuttingLength": 30, "WorkingLength": 60 } },
    { "id": "ball6", "logic": "SphereMill", "parameters": { "Diameter": 6, "CuttingLength": 20, "WorkingLength": 60 } } ],
  "machinings": [ )" << machining << R"( ] }
)";
    Measure({Kavricam(), "generate", "cover.kcam.json", "--out", "stages"}, folder, 8);
    return folder;
}

// The cover's profile from its stages at the default accuracy, plainly, with
// --check or with --four-axis.
Run SimulateCover(const fs::path& cover, const char* option, int threads) {
    std::vector<std::string> args{Kavricam(), "simulate", "cover.kcam.json", "--stages", "stages", "--accuracy", "1"};
    if (*option) args.push_back(option);
    return Measure(args, cover, threads);
}

void Print(const char* what, const char* mm, int threads, const Run& r, const char* note = "") {
    std::printf("%-34s %5s %7d | %8.2f %8.2f | %9.1f | %4d %s\n", what, mm, threads, r.wall, r.cpu, r.peakKiB / 1024.0,
                r.code, note);
}

int Report() {
    const int threads = 2;
    std::printf("%-34s %5s %7s | %8s %8s | %9s | %4s\n", "run", "mm", "threads", "wall s", "cpu s", "peak MB", "exit");
    double seconds = 0, cpu = 0;
    long peak = 0;
    if (VerifierFinal(threads, seconds, cpu, peak))
        std::printf("%-34s %5s %7d | %8.2f %8.2f | %9.1f |\n", "verifier, final mesh", "0.1", threads, seconds, cpu,
                    peak / 1024.0);
    {
        JobFolder job;
        Print("simulate job", "0.1", threads, SimulateJob(job, "2", threads));
        const Run plain = SimulateJob(job, "2", threads, false);
        Print("simulate job, no output", "0.1", threads, plain);
        const Run checked = SimulateJob(job, "2", threads, false, true);
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, "%.2fx the run without --check", checked.wall / plain.wall);
        Print("simulate job, --check, no output", "0.1", threads, checked, ratio);
        Print("simulate job", "0.5", threads, SimulateJob(job, "1", threads));
    }
    {
        const fs::path plate = ExampleFolder("plate");
        const Run plain = SimulatePlate(plate, false, threads);
        Print("simulate plate", "0.5", threads, plain);
        const Run checked = SimulatePlate(plate, true, threads);
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, "%.2fx the run without --check", checked.wall / plain.wall);
        Print("simulate plate, --check", "0.5", threads, checked, ratio);
        fs::remove_all(plate);
    }
    const fs::path mould = MouldFolder();
    Print("simulate mould, from stages", "0.1", threads,
          Measure({Kavricam(), "simulate", "mould.kcam.json", "--stages", "stages", "--accuracy", "2"}, mould, threads));
    Print("simulate mould, whole command", "0.1", threads,
          Measure({Kavricam(), "simulate", "mould.kcam.json", "--accuracy", "2"}, mould, threads));
    const Run plain = SimulateMouldPlay(mould, false, threads);
    Print("simulate mould, from stages", "0.5", threads, plain);
    const Run fourAxis = SimulateMouldPlay(mould, true, threads);
    char ratio[96];
    std::snprintf(ratio, sizeof ratio, "%.2fx the plain play's peak memory, %.2fx its time",
                  static_cast<double>(fourAxis.peakKiB) / static_cast<double>(plain.peakKiB), fourAxis.wall / plain.wall);
    Print("simulate mould, --four-axis", "0.5", threads, fourAxis, ratio);
    fs::remove_all(mould);
    const fs::path upright = CoverFolder(false), tilted = CoverFolder(true);
    if (!upright.empty() && !tilted.empty()) {
        const Run along = SimulateCover(upright, "", threads);
        Print("simulate cover, axis +Z", "0.5", threads, along);
        const Run across = SimulateCover(tilted, "", threads);
        std::snprintf(ratio, sizeof ratio, "%.2fx the time along +Z", across.wall / along.wall);
        Print("simulate cover, axis +Y", "0.5", threads, across, ratio);
        const Run checked = SimulateCover(tilted, "--check", threads);
        std::snprintf(ratio, sizeof ratio, "%.2fx the time without --check", checked.wall / across.wall);
        Print("simulate cover, axis +Y, --check", "0.5", threads, checked, ratio);
        const Run frames = SimulateCover(upright, "--four-axis", threads);
        std::snprintf(ratio, sizeof ratio, "%.2fx the plain play's peak memory, %.2fx its time",
                      static_cast<double>(frames.peakKiB) / static_cast<double>(along.peakKiB), frames.wall / along.wall);
        Print("simulate cover, --four-axis", "0.5", threads, frames, ratio);
    }
    for (const fs::path& folder : {upright, tilted})
        if (!folder.empty()) fs::remove_all(folder);
    return 0;
}

// ------------------------------------------------------------------ Google Benchmark cases

void Counters(benchmark::State& state, const Run& r) {
    state.counters["cpu_s"] = r.cpu;
    state.counters["peak_MB"] = static_cast<double>(r.peakKiB) / 1024.0;
    state.counters["exit"] = r.code;
    state.SetIterationTime(r.wall);
}

void BM_SimulateJob(benchmark::State& state) {
    JobFolder job;
    const std::string accuracy = std::to_string(state.range(0));
    for (auto _ : state) Counters(state, SimulateJob(job, accuracy.c_str(), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_SimulateJob)->Args({2, 2})->Args({1, 2})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SimulateJobNoOutput(benchmark::State& state) {
    JobFolder job;
    const std::string accuracy = std::to_string(state.range(0));
    for (auto _ : state) Counters(state, SimulateJob(job, accuracy.c_str(), static_cast<int>(state.range(1)), false));
}
BENCHMARK(BM_SimulateJobNoOutput)->Args({2, 2})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the collision check: target within 3x BM_SimulateJobNoOutput.
void BM_SimulateJobCheck(benchmark::State& state) {
    JobFolder job;
    const std::string accuracy = std::to_string(state.range(0));
    for (auto _ : state)
        Counters(state, SimulateJob(job, accuracy.c_str(), static_cast<int>(state.range(1)), false, true));
}
BENCHMARK(BM_SimulateJobCheck)->Args({2, 2})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference of BM_SimulateJob/2/2: the verifier's own final mesh at the same
// 0.1 mm on the same two processors, in a process of its own (bench_verifier's
// BM_FinalMesh/2/2 is at 0.2 mm; its 0.1 mm case is BM_FinalMesh/1/2).
void BM_VerifierFinalMesh(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Run r;
        double seconds = 0;
        if (!VerifierFinal(threads, seconds, r.cpu, r.peakKiB)) {
            state.SkipWithError("bench_verifier --child gave no result");
            return;
        }
        r.code = 0;
        Counters(state, r);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_VerifierFinalMesh)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SimulateMould(benchmark::State& state) {
    const fs::path mould = MouldFolder();
    for (auto _ : state)
        Counters(state, Measure({Kavricam(), "simulate", "mould.kcam.json", "--stages", "stages", "--accuracy", "2"},
                                mould, 2));
    fs::remove_all(mould);
}
BENCHMARK(BM_SimulateMould)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The plate's play with --check (the time) against the plain one (the counter
// plain_s): target at most 3x.
void BM_SimulatePlateCheck(benchmark::State& state) {
    const fs::path plate = ExampleFolder("plate");
    for (auto _ : state) {
        const Run plain = SimulatePlate(plate, false, 2);
        const Run checked = SimulatePlate(plate, true, 2);
        Counters(state, checked);
        state.counters["plain_s"] = plain.wall;
        state.counters["ratio"] = checked.wall / plain.wall;
    }
    fs::remove_all(plate);
}
BENCHMARK(BM_SimulatePlateCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The four-axis play of the mould against the plain one: target at most 2x its
// peak memory. The time is the four-axis play's; the counters give the plain one's.
void BM_SimulateMouldFourAxis(benchmark::State& state) {
    const fs::path mould = MouldFolder();
    for (auto _ : state) {
        const Run plain = SimulateMouldPlay(mould, false, 2);
        const Run fourAxis = SimulateMouldPlay(mould, true, 2);
        Counters(state, fourAxis);
        state.counters["plain_s"] = plain.wall;
        state.counters["plain_peak_MB"] = static_cast<double>(plain.peakKiB) / 1024.0;
        state.counters["peak_ratio"] = static_cast<double>(fourAxis.peakKiB) / static_cast<double>(plain.peakKiB);
    }
    fs::remove_all(mould);
}
BENCHMARK(BM_SimulateMouldFourAxis)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The cover's profile with the tool along +Y against the same along +Z
// (counter upright_s); the time is the tilted play's.
void BM_SimulateCoverTilted(benchmark::State& state) {
    const fs::path upright = CoverFolder(false), tilted = CoverFolder(true);
    if (upright.empty() || tilted.empty()) {
        state.SkipWithError("occt-misc's Pump_TopCover.brep is not installed");
        return;
    }
    for (auto _ : state) {
        const Run along = SimulateCover(upright, "", 2);
        Counters(state, SimulateCover(tilted, "", 2));
        state.counters["upright_s"] = along.wall;
    }
    fs::remove_all(upright);
    fs::remove_all(tilted);
}
BENCHMARK(BM_SimulateCoverTilted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A cover's four-axis play against its plain one: target at most 2x its peak
// memory. The time is the four-axis play's; the counters give the plain one's.
void CoverFourAxis(benchmark::State& state, const fs::path& cover) {
    if (cover.empty()) {
        state.SkipWithError("occt-misc's Pump_TopCover.brep is not installed");
        return;
    }
    for (auto _ : state) {
        const Run plain = SimulateCover(cover, "", 2);
        const Run fourAxis = SimulateCover(cover, "--four-axis", 2);
        Counters(state, fourAxis);
        state.counters["plain_s"] = plain.wall;
        state.counters["plain_peak_MB"] = static_cast<double>(plain.peakKiB) / 1024.0;
        state.counters["peak_ratio"] = static_cast<double>(fourAxis.peakKiB) / static_cast<double>(plain.peakKiB);
    }
    fs::remove_all(cover);
}

// The cover's profile turned upright.
void BM_SimulateCoverFourAxis(benchmark::State& state) { CoverFourAxis(state, CoverFolder(false)); }
BENCHMARK(BM_SimulateCoverFourAxis)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The cover's finish as the file has it (tool axis +Y): every stage changes the
// stock, and the frames of all of them weigh many stocks.
void BM_SimulateCoverFinishFourAxis(benchmark::State& state) { CoverFourAxis(state, CoverFolder(true, true)); }
BENCHMARK(BM_SimulateCoverFinishFourAxis)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The cover's finish on its raw ring, checked and played plainly one after the
// other on the same processors, along +Y as the file has it (argument 1) or
// turned upright (0). It reports a notch wherever the ball's shank meets the
// ring (over 200,000 events). Target: the check within 3x the plain play. The
// time is the checked play's; `plain_s` and `ratio` compare.
void BM_SimulateCoverFinishCheck(benchmark::State& state) {
    const fs::path cover = CoverFolder(state.range(0) == 1, true);
    if (cover.empty()) {
        state.SkipWithError("occt-misc's Pump_TopCover.brep is not installed");
        return;
    }
    for (auto _ : state) {
        const Run plain = SimulateCover(cover, "", 2);
        const Run checked = SimulateCover(cover, "--check", 2);
        Counters(state, checked);
        state.counters["plain_s"] = plain.wall;
        state.counters["plain_cpu_s"] = plain.cpu;
        state.counters["ratio"] = checked.wall / plain.wall;
    }
    fs::remove_all(cover);
}
BENCHMARK(BM_SimulateCoverFinishCheck)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--report") == 0) {
        if (argc >= 3) kavricam = fs::absolute(argv[2]).string();
        return Report();
    }
    if (argc >= 3 && std::strcmp(argv[1], "--write") == 0) {
        WriteJob(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

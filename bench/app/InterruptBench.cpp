// How long kavricam generate takes from Ctrl-C to its end at its long steps:
// the completion of a path of 100,000 holes, and a mesh rough of about
// 320,000 triangles as its preparation begins to facet the mesh (indexing
// it), while it facets it and while the worker calculates. Each run is a process of its own; SIGINT is sent once
// its error output shows the step's progress line.
#include <benchmark/benchmark.h>

#include "HolesDocument.h"
#include "MeshRoughDocument.h"
#include "WavyBlockStl.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BinFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Interrupted {
    bool sent = false;
    int status = -1;  // the exit status; -1 when ended by a signal
    double seconds = 0;  // from SIGINT to the end
};

// Runs kavricam in `folder` with `args`, SIGINT sent once its error output
// shows `when`.
Interrupted RunAndInterrupt(const fs::path& folder, const std::vector<std::string>& args, const std::string& when) {
    const fs::path errFile = folder / "err.txt";
    fs::remove(errFile);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("KAVRICAM_PLUGINS", "", 1);
        const std::string program = (BinFolder() / "kavricam").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    Interrupted run;
    int status = 0;
    auto sentAt = std::chrono::steady_clock::now();
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (!run.sent && ReadAll(errFile).find(when) != std::string::npos) {
            ::kill(pid, SIGINT);
            run.sent = true;
            sentAt = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sentAt).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void Measure(benchmark::State& state, const fs::path& folder, const std::vector<std::string>& args,
             const std::string& when) {
    for (auto _ : state) {
        const Interrupted run = RunAndInterrupt(folder, args, when);
        if (!run.sent || run.status != 130) {
            state.SkipWithError(run.sent ? "kavricam did not end with status 130 on Ctrl-C; see err.txt"
                                         : "kavricam ended before the step; see err.txt");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}

fs::path Folder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("kavri-bench-interrupt-" + name + "-" + std::to_string(::getpid()));
    fs::create_directories(folder / "out");
    return folder;
}

void HoleCompletion(benchmark::State& state) {
    const fs::path folder = Folder("holes");
    Kavri::Bench::WriteHolesDocument(folder / "holes.kcam.json", 100000);
    Measure(state, folder, {"generate", "holes.kcam.json", "--out", "out"}, "drill: Completing the tool path 1");
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void MeshRough(benchmark::State& state, const std::string& when) {
    const fs::path folder = Folder("mesh");
    Kavri::Testing::WriteWavyBlockStl(folder / "mesh.stl", 400);
    Kavri::Bench::WriteRoughDocument(folder / "rough.kcam.json");
    Measure(state, folder, {"generate", "rough.kcam.json", "--out", "out"}, when);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

BENCHMARK(HoleCompletion)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(MeshRough, preparation_start, std::string("rough: Preparing the calculation 25%"))
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(MeshRough, preparation, std::string("rough: Preparing the calculation 50%"))
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(MeshRough, calculation, std::string("rough: Calculating the tool path"))
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

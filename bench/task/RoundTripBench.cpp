// One calculation through the real worker: the calculator starts the worker
// and creates the channel, the kernel object goes over, the kernel computes,
// the records come back, and the worker is ended with the calculator.
//
// Beside it, what a round trip cannot avoid: starting the worker program and
// waiting for it to end (with an empty command line it leaves at once), and
// copying the request's and the reply's bytes once each. The round trip's
// engine_cpu counter is the calculating thread's processor time per wall time:
// near 1 means the engine's wait keeps a core busy.
#include "FollowLines.h"

#include "engine/task/ToolPathCalculator.h"
#include "engine/task/ipc/MemoryStream.h"
#include "engine/task/ipc/ToolpathData.h"
#include "kavri/host/Async.h"
#include "kavri/host/StrategyContext.h"
#include "kavri/kernel/mwGeoLib.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/kernel/mwTools.h"
#include "worker/ToolPathRecords.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <vector>

extern char** environ;

namespace {
using namespace Kavri::Cam;

double ThreadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_CalculationRoundTrip(benchmark::State& state) {
    const mwGeoLib geo = FollowLines(static_cast<int>(state.range(0)));
    ManualAsyncRunner runner;
    auto context = StrategyContext::Create(nullptr, runner);
    std::size_t records = 0;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        MW::ToolPathCalculator calculator;
        auto result = calculator.Calculate(*context, geo);
        cpu += ThreadCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result) {
            state.SkipWithError("the calculation failed");
            break;
        }
        records = result->Records.size();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["engine_cpu"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_CalculationRoundTrip)->Arg(1)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

// The worker program started with an empty command line and waited for, and
// the request's and the reply's bytes of the same job copied once each.
void BM_EmptyWorkerAndCopy(benchmark::State& state) {
    mwGeoLib geo = FollowLines(static_cast<int>(state.range(0)));
    misc::mwMemoryIOStream request;
    geo.Serialize(request, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(request);
    mwGeoLib::mwCollisionsReport report(0);
    kvio::MemoryStream reply;
    MW::Convert::WriteToolpathData(MW::Convert::BuildRecords(geo.CalcToolPath(report, false)), reply);
    std::vector<std::uint8_t> requestCopy(request.GetDataLength());
    std::vector<std::uint8_t> replyCopy(reply.GetSize());

    const std::string program = MW::ToolPathCalculator::GetDefaultWorkerProgram().string();
    std::vector<char> arg0(program.begin(), program.end());
    arg0.push_back('\0');
    char* argv[] = {arg0.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = -1;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the worker program could not be started");
            break;
        }
        std::memcpy(requestCopy.data(), request.GetBuffer(), requestCopy.size());
        std::memcpy(replyCopy.data(), reply.GetBuffer(), replyCopy.size());
        benchmark::DoNotOptimize(requestCopy.data());
        benchmark::DoNotOptimize(replyCopy.data());
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    state.counters["bytes"] = static_cast<double>(requestCopy.size() + replyCopy.size());
}
BENCHMARK(BM_EmptyWorkerAndCopy)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

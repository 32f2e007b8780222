// A large message across the channel, beside a plain copy of its bytes: the
// worker's end sends a message holding one byte array, the engine's end
// receives it into a message of its own.
#include "ChannelPair.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
using namespace Kavri::Cam;

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 12));
    return bytes;
}

void BM_CopyOfTheBytes(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t> source = Pattern(size);
    std::vector<std::uint8_t> target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_CopyOfTheBytes)->Arg(25 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageAcrossTheChannel(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t> bytes = Pattern(size);
    Ipc::CInterProcessDataContainer message;
    message.SetByteArray(L"Result", const_cast<std::uint8_t*>(bytes.data()), bytes.size(), true, true);
    Ipc::CInterProcessDataContainer received;
    std::uint64_t got = 0;
    {
        ChannelPair channel("bench_channel", message);
        for (auto _ : state) {
            channel.Receive(received);
            const std::uint8_t* data = nullptr;
            received.GetByteArray(L"Result", data, got);
            benchmark::DoNotOptimize(data);
        }
    }
    if (got != size) state.SkipWithError("the message did not arrive whole");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_MessageAcrossTheChannel)->Arg(25 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

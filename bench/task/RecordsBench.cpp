// Move records across the channel: the worker's end writes a "Result" of n
// line records, the engine's end receives the message and reads the records
// back. The message is larger than the 1 MiB queue from about 42,000 records
// on, so it passes in pieces while both ends work.
#include "ChannelPair.h"

#include "engine/task/ipc/Connection.h"
#include "engine/task/ipc/MemoryStream.h"
#include "engine/task/ipc/ToolpathData.h"

#include <benchmark/benchmark.h>

namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Convert;

// The reply message of a path of n lines.
std::unique_ptr<Ipc::CInterProcessDataContainer> ResultOf(std::int64_t n) {
    StageDataList records;
    for (std::int64_t i = 0; i < n; ++i) {
        auto line = std::make_unique<LineData>();
        line->Point = {static_cast<double>(i), 1.0, 2.0};
        records.push_back(std::move(line));
    }
    kvio::MemoryStream stream;
    WriteToolpathData(records, stream);
    const std::uint64_t size = stream.GetSize();
    auto message = std::make_unique<Ipc::CInterProcessDataContainer>();
    message->SetBool(L"Error", false, true);
    message->SetByteArray(L"Result", stream.TakeBuffer(), size, true);
    return message;
}

void BM_RecordsAcrossTheChannel(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const auto reply = ResultOf(n);
    Ipc::CInterProcessDataContainer received;
    std::size_t count = 0;
    {
        ChannelPair channel("bench_records", *reply);
        for (auto _ : state) {
            channel.Receive(received);
            auto data = std::make_shared<ToolpathData>();
            ReadToolpathData(received, L"Result", data);
            count = data->Records.size();
        }
    }
    if (count != static_cast<std::size_t>(n)) state.SkipWithError("records were lost on the way");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * (8 + 25 * n));
}
BENCHMARK(BM_RecordsAcrossTheChannel)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

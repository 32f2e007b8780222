#pragma once
// Process identity and liveness for the channel (in place of the Windows
// process functions the callers use).

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace Kavri::Cam::Ipc {

// GetCurrentProcessId.
std::uint32_t CurrentProcessId();

// True while the process exists and has not ended. A process that has ended
// but not yet been reaped by its parent (a zombie) counts as ended; pid 0 is
// never running.
bool IsProcessRunning(std::uint32_t pid);

// When the process with this id started (to about 10 ms); none when there is
// no such process or its start cannot be read.
std::optional<std::chrono::system_clock::time_point> ProcessStartTime(std::uint32_t pid);

// Where a thread stands with the scheduler: its time on a processor so far,
// its time ready to run but waiting for one (counted when the wait ends), the
// times it was put on a processor, and whether it is ready to run now
// (running or waiting).
struct ThreadSchedule {
    std::chrono::nanoseconds onProcessor{0};
    std::chrono::nanoseconds waited{0};
    std::uint64_t slices = 0;
    bool runnable = false;
};

// The schedule of each thread of the process by thread id; none when there is
// no such process or the system does not keep the figures.
std::optional<std::map<std::uint32_t, ThreadSchedule>> ThreadSchedules(std::uint32_t pid);

}  // namespace Kavri::Cam::Ipc

#include "engine/task/ipc/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace Kavri::Cam::Ipc {

namespace {

// The whole of a small /proc file; none with errno set when it cannot be read.
std::optional<std::string> SmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

// The text of /proc/<pid>/stat after the command name (which may hold blanks
// and parentheses): the state letter and the fields that follow it.
std::optional<std::string> StatFields(std::uint32_t pid) {
    const std::optional<std::string> stat = SmallFile("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return std::nullopt;
    const std::size_t paren = stat->rfind(')');
    if (paren == std::string::npos || paren + 2 >= stat->size()) return std::nullopt;
    return stat->substr(paren + 2);
}

}  // namespace

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool IsProcessRunning(std::uint32_t pid) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT32_MAX)) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    // Z and X have ended; a process whose state cannot be read still counts,
    // unless it has gone meanwhile.
    errno = 0;
    const std::optional<std::string> fields = StatFields(pid);
    if (!fields) return errno != ENOENT;
    const char state = fields->front();
    return state != 'Z' && state != 'X' && state != 'x';
}

std::optional<std::chrono::system_clock::time_point> ProcessStartTime(std::uint32_t pid) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT32_MAX)) return std::nullopt;
    const std::optional<std::string> fields = StatFields(pid);
    if (!fields) return std::nullopt;
    // The start is field 22 of the line, the 20th from the state on, in clock
    // ticks since the system started.
    std::size_t at = 0;
    for (int i = 1; i < 20; ++i) {
        at = fields->find(' ', at);
        if (at == std::string::npos) return std::nullopt;
        ++at;
    }
    const char* first = fields->c_str() + at;
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(first, &end, 10);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (end == first || perSecond <= 0) return std::nullopt;
    timespec now{};
    timespec sinceBoot{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return std::nullopt;
    using std::chrono::nanoseconds;
    const nanoseconds boot((static_cast<long long>(now.tv_sec) - sinceBoot.tv_sec) * 1000000000LL +
                           (now.tv_nsec - sinceBoot.tv_nsec));
    const nanoseconds started(static_cast<long long>(ticks) * (1000000000LL / perSecond));
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(boot + started));
}

std::optional<std::map<std::uint32_t, ThreadSchedule>> ThreadSchedules(std::uint32_t pid) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT32_MAX)) return std::nullopt;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = ::opendir(folder.c_str());
    if (!tasks) return std::nullopt;
    std::map<std::uint32_t, ThreadSchedule> threads;
    bool kept = true;
    while (const dirent* entry = ::readdir(tasks)) {
        char* end = nullptr;
        const unsigned long tid = std::strtoul(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0') continue;
        const std::string thread = folder + "/" + entry->d_name;
        // "time on a processor, time waiting for one, slices", in nanoseconds.
        errno = 0;
        const std::optional<std::string> line = SmallFile(thread + "/schedstat");
        const std::optional<std::string> stat = line ? SmallFile(thread + "/stat") : std::nullopt;
        if (!line || !stat) {
            kept = kept && errno == ENOENT;  // a thread that ended meanwhile
            continue;
        }
        const char* first = line->c_str();
        const unsigned long long onProcessor = std::strtoull(first, &end, 10);
        if (end == first) continue;
        const char* second = end;
        const unsigned long long waited = std::strtoull(second, &end, 10);
        const char* third = end;
        const unsigned long long slices = std::strtoull(third, &end, 10);
        const std::size_t paren = stat->rfind(')');
        if (end == third || paren == std::string::npos || paren + 2 >= stat->size()) continue;
        ThreadSchedule& schedule = threads[static_cast<std::uint32_t>(tid)];
        schedule.onProcessor = std::chrono::nanoseconds(static_cast<long long>(onProcessor));
        schedule.waited = std::chrono::nanoseconds(static_cast<long long>(waited));
        schedule.slices = slices;
        schedule.runnable = (*stat)[paren + 2] == 'R';
    }
    ::closedir(tasks);
    if (!kept || threads.empty()) return std::nullopt;
    return threads;
}

}  // namespace Kavri::Cam::Ipc

#include "kavri/win/Leftovers.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace Kavri::Win {

bool ProcessRuns(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::size_t RemoveStaleLeftovers(const std::filesystem::path& folder, std::string_view prefix) {
    std::size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        long pid = 0;
        std::size_t at = prefix.size();
        for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && at - prefix.size() < 10; ++at)
            pid = pid * 10 + (name[at] - '0');
        const bool digits = at > prefix.size() && (at == name.size() || name[at] < '0' || name[at] > '9');
        if (!digits || pid == ::getpid() || ProcessRuns(pid)) continue;
        std::error_code gone;
        if (std::filesystem::remove_all(entry.path(), gone) > 0 && !gone) ++removed;
    }
    return removed;
}

}  // namespace Kavri::Win

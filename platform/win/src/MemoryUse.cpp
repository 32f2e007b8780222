#include "kavri/win/MemoryUse.h"

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace Kavri::Win {
namespace {

// A count of megabytes with thousands separated: 3,912.
std::string Megabytes(std::uint64_t bytes) {
    std::string digits = std::to_string(bytes >> 20);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits + " MB";
}

// The peak of the process's address space, from /proc; 0 when not known.
std::uint64_t PeakAddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0) {
            std::istringstream in(line.substr(7));
            std::uint64_t kilobytes = 0;
            if (in >> kilobytes) return kilobytes << 10;
        }
    return 0;
}

}  // namespace

std::string MemoryRanOutText(const std::string& when) {
    std::string text = "memory ran out" + (when.empty() ? "" : " " + when);
    if (const std::uint64_t peak = PeakAddressSpace(); peak > 0) text += ": the program held up to " + Megabytes(peak) + " of address space";
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        text += ", its limit being " + Megabytes(static_cast<std::uint64_t>(limit.rlim_cur));
    return text;
}

}  // namespace Kavri::Win

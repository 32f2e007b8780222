#pragma once
// How much memory the process holds, for a message saying that it ran out.

#include <string>

namespace Kavri::Win {

// "memory ran out <when>: the program held up to 3,912 MB of address space,
// its limit being 4,096 MB" (the limit only when one is set); figures from
// the system, left out when it does not give them.
std::string MemoryRanOutText(const std::string& when = "");

}  // namespace Kavri::Win

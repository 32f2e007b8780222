#pragma once
// Files and folders a run names after its process id (PREFIX + PID, maybe
// followed by more), which a run killed outright leaves behind: the next run
// removes those whose process has ended.

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace Kavri::Win {

// Whether a process of this id runs (one of another user's counts).
bool ProcessRuns(long pid);

// Removes each entry of `folder` named `prefix` + a process id (+ anything
// that does not go on with a digit) whose process has ended; answers how
// many. Entries of this process and of running ones are kept, as is anything
// that cannot be removed.
std::size_t RemoveStaleLeftovers(const std::filesystem::path& folder, std::string_view prefix);

}  // namespace Kavri::Win

#pragma once
// Files written whole or not at all: a process killed while writing leaves
// the previous file of that name as it was.

#include <filesystem>
#include <optional>
#include <string>

namespace Kavri::Cam::App {

// Writes the content under a temporary name beside the file, then renames it
// over the file (which replaces a link there, never writes through it). An
// error text naming the file and the reason, or nothing.
std::optional<std::string> WriteWhole(const std::filesystem::path& file, const std::string& content);

}  // namespace Kavri::Cam::App

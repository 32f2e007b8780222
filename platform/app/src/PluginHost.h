#pragma once
// Loads the plug-ins that lie beside the program and lets them register.

#include <filesystem>
#include <optional>
#include <string>

namespace Kavri::Cam::App {

// The plug-ins the host loads, by file name.
inline constexpr const char* kStrategyPlugin = "libKavriCAM.DIRA.so";

// The folder of the running program.
std::filesystem::path ProgramFolder();

// Loads each plug-in from `folder`, checks that it registered a module, and
// lets every plug-in register its commands. An error text naming the plug-in
// and the reason, or nothing when all went well.
std::optional<std::string> LoadPlugins(const std::filesystem::path& folder);

}  // namespace Kavri::Cam::App

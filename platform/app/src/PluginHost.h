#pragma once
// Loads the plug-ins that lie beside the program and lets them register.

#include <filesystem>
#include <optional>
#include <string>

namespace Kavri::Cam::App {

// The plug-ins the host loads, by file name.
inline constexpr const char* kStrategyPlugin = "libKavriCAM.DIRA.so";
// The product-data link, loaded beside the strategy plug-in when it is there.
inline constexpr const char* kPdmPlugin = "libKavriCAM.PDM.so";
// Further plug-ins, by absolute path, separated by colons.
inline constexpr const char* kPluginsVariable = "KAVRICAM_PLUGINS";

// The folder of the running program.
std::filesystem::path ProgramFolder();

// Loads each plug-in from `folder`, then those the environment lists, checks that it registered a module, and
// lets every plug-in register its commands. An error text naming the plug-in
// and the reason, or nothing when all went well.
std::optional<std::string> LoadPlugins(const std::filesystem::path& folder);

}  // namespace Kavri::Cam::App

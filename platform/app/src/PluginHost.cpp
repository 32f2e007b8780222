#include "PluginHost.h"

#include "kavri/host/CommandsExtension.h"
#include "kavri/host/Modules.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

#include <system_error>

namespace Kavri::Cam::App {
namespace {
std::optional<std::string> LoadPlugin(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return "plug-in " + path.string() + " is missing; build the target KavriCAM.DIRA or install the plug-in "
               "beside kavricam";
    size_t modulesBefore = Modules::Instance().GetModules().size();
    // Kept loaded for the life of the process, as the host keeps its plug-ins.
    if (!dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        const char* reason = dlerror();
        return "cannot load plug-in " + path.string() + ": " + (reason ? reason : "unknown reason");
    }
    if (Modules::Instance().GetModules().size() == modulesBefore)
        return "plug-in " + path.string() + " loaded but registered no module; it is not a plug-in of this host";
    return std::nullopt;
}
}  // namespace

std::filesystem::path ProgramFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

std::optional<std::string> LoadPlugins(const std::filesystem::path& folder) {
    if (auto error = LoadPlugin(folder / kStrategyPlugin)) return error;
    std::error_code missing;
    if (std::filesystem::exists(folder / kPdmPlugin, missing))
        if (auto error = LoadPlugin(folder / kPdmPlugin)) return error;
    if (const char* listed = std::getenv(kPluginsVariable)) {
        std::string_view rest = listed;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            if (entry.empty()) continue;
            const std::filesystem::path path(entry);
            if (!path.is_absolute())
                return std::string(kPluginsVariable) + " names " + std::string(entry) +
                       ", which is no absolute path; name each plug-in by its full path";
            if (auto error = LoadPlugin(path)) return error;
        }
    }
    for (Extension::IPluginCallbackExtension* extension : Extension::PluginCallbackExtensions::Instance().GetAll())
        extension->CreateTools();
    return std::nullopt;
}

}  // namespace Kavri::Cam::App

#include "ViewLibrary.h"

#include "PluginHost.h"

#include <dlfcn.h>

#include <mutex>
#include <system_error>

namespace Kavri::Cam::App {

const ViewLibrary* Views(std::string& error) {
    static std::once_flag once;
    static const ViewLibrary* library = nullptr;
    static std::string why;
    std::call_once(once, [] {
        const std::filesystem::path path = ProgramFolder() / kViewLibrary;
        std::error_code missing;
        if (!std::filesystem::exists(path, missing)) {
            why = "the drawing library " + path.string() + " is missing; build the target kavricam_views "
                  "(it needs Coin3D, EGL, OpenGL, libpng or Qt 5 Widgets: scripts/install-deps)";
            return;
        }
        // Kept loaded for the life of the process: what it draws may be
        // destroyed at exit.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            why = "cannot load the drawing library " + path.string() + ": " + (reason ? reason : "unknown reason");
            return;
        }
        using Entry = const ViewLibrary* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, "KavriCamViewLibrary"));
        if (!entry || !(library = entry()))
            why = "the drawing library " + path.string() + " offers no drawing; rebuild it with kavricam";
    });
    if (!library) error = why;
    return library;
}

}  // namespace Kavri::Cam::App

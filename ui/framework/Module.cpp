#include "ui/framework/Module.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/simulation/MwExtructionStrategy.h"
#include "kavri/host/ModulePath.h"
#include "kavri/host/Text.h"
#include "ui/framework/MwPluginCallbackExtension.h"
#include "ui/framework/StrategyUISource.h"

#include <atomic>
#include <filesystem>

namespace Kavri::Cam::MW {
namespace {
constexpr unsigned kProcessDetach = 0;
constexpr unsigned kProcessAttach = 1;

StrategyUISource& TheStrategyUISource() {
    static StrategyUISource source;
    return source;
}

// The command extension lives from load to unload.
std::atomic<Extension::MwPluginCallbackExtension*> commandExtension{nullptr};

// Load and unload of the library: the extension is created first, then the
// library attaches; unloading detaches.
struct LibraryLifetime {
    LibraryLifetime() {
        commandExtension.store(new Extension::MwPluginCallbackExtension());
        DllMainHelper(reinterpret_cast<const void*>(&DllMainHelper), kProcessAttach);
    }
    ~LibraryLifetime() { DllMainHelper(reinterpret_cast<const void*>(&DllMainHelper), kProcessDetach); }
} libraryLifetime;
}  // namespace

IStrategyFactory* Module::GetStrategyFactory() {
    static StrategyFactory factory;
    return &factory;
}

::Kavri::Cam::UI::IStrategyUISource* Module::GetStrategyUISource() { return &TheStrategyUISource(); }

Simulation::IExtructionStrategyFactory* Module::GetExtructionStrategyFactory() {
    static Simulation::MW::ExtructionStrategyFactory factory;
    return &factory;
}

Module& TheModule() {
    static Module module;
    return module;
}

void RegisterModule(const CString& libraryPath) {
    Modules::Instance().Register(&TheModule());
    if (libraryPath.IsEmpty()) return;  // no folder to look in: texts stay untranslated
    std::filesystem::path folder = std::filesystem::path(libraryPath.str() + L"../share/translations").lexically_normal();
    Kavri::I18n::AddDomain(L"kavricam-mw", folder);
}

int DllMainHelper(const void* instance, unsigned reason) {
    if (reason == kProcessAttach) {
        RegisterModule(ModulePath::Get(instance));
    } else if (reason == kProcessDetach) {
        delete commandExtension.exchange(nullptr);
        // The host must not reach a module whose code is gone.
        Modules::Instance().Unregister(&TheModule());
    }
    return 1;
}

}  // namespace Kavri::Cam::MW

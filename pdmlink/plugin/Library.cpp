// Loading and unloading of the link library: the callback extension and the
// module are made and registered when the library loads and go when it
// unloads; the catalogue of texts beside the library is added.

#include "pdmlink/plugin/Commands.h"

#include "kavri/host/ModulePath.h"
#include "kavri/host/Text.h"

#include <filesystem>

namespace Kavri::Cam::Pdm {
namespace {

struct LibraryLifetime {
    LibraryLifetime() {
        extension = new PdmPluginCallbackExtension();
        module = new Module();
        Modules::Instance().Register(module);
        WatchClosingDocuments();
        const CString folder = ModulePath::Get(reinterpret_cast<const void*>(&ForgetDocumentObjects));
        if (!folder.IsEmpty())
            Kavri::I18n::AddDomain(L"kavricam-mw",
                                   std::filesystem::path(folder.str() + L"../share/translations").lexically_normal());
    }
    ~LibraryLifetime() {
        StopWatchingClosingDocuments();
        delete extension;
        Modules::Instance().Unregister(module);
        delete module;
    }
    PdmPluginCallbackExtension* extension = nullptr;
    Module* module = nullptr;
} libraryLifetime;

}  // namespace
}  // namespace Kavri::Cam::Pdm

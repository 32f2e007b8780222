#pragma once
// Loading a document while telling how far its long geometry files have come,
// and stopping when asked.

#include "kavri/host/DocumentLoader.h"

#include <functional>
#include <string>

namespace Kavri::Cam {

struct DocumentReadWatch {
    // How far a STEP file has come: the file as the document names it, the
    // phase ("reading", "transferring") and its percent done.
    std::function<void(const std::string& file, const char* phase, int percent)> progress;
    // Asked while a STEP file is read; true ends the load with a DocumentError.
    std::function<bool()> interrupted;
};

LoadedDocument LoadDocument(const std::filesystem::path& file, const DocumentLoadOptions& options,
                            const DocumentReadWatch& watch);

}  // namespace Kavri::Cam

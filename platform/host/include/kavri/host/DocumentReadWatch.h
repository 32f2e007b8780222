#pragma once
// Loading a document while telling how far it and its long geometry files
// have come, and stopping when asked.

#include "kavri/host/DocumentLoader.h"

#include <functional>
#include <string>

namespace Kavri::Cam {

struct DocumentReadWatch {
    // How far a file has come: the document's file name with the phases
    // "reading" (its text) and "loading" (its values), a STEP or STL file as
    // the document names it with "reading" and "transferring" (to shapes), or
    // a BREP file with "checking" (its counts) and "reading"; and the phase's
    // percent done.
    std::function<void(const std::string& file, const char* phase, int percent)> progress;
    // Asked while the document and its geometry files are read; true ends
    // the load with a DocumentError.
    std::function<bool()> interrupted;
};

LoadedDocument LoadDocument(const std::filesystem::path& file, const DocumentLoadOptions& options,
                            const DocumentReadWatch& watch);

}  // namespace Kavri::Cam

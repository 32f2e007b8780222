#pragma once
// Job documents loaded as the host loads them, with the module's strategies,
// and their machinings by id.

#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {

inline Kavri::Cam::LoadedDocument LoadWithStrategies(const std::filesystem::path& file) {
    const Kavri::Cam::ModuleStrategyCatalog catalog;
    Kavri::Cam::DocumentLoadOptions options;
    options.strategies = &catalog;
    return Kavri::Cam::LoadDocument(file, options);
}

// The machining of this id; null when there is none.
inline Kavri::Cam::Machining* FindMachining(const Kavri::Cam::LoadedDocument& loaded, const std::string& id) {
    for (const auto& m : loaded.document->GetMachinings())
        if (loaded.IdOf(m.get()) == id) return m.get();
    return nullptr;
}

// The same; throws when there is none.
inline Kavri::Cam::Machining& MachiningById(const Kavri::Cam::LoadedDocument& loaded, const std::string& id) {
    if (Kavri::Cam::Machining* machining = FindMachining(loaded, id)) return *machining;
    throw std::runtime_error("no machining " + id);
}

}  // namespace Kavri::Testing

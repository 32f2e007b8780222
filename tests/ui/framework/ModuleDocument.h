#pragma once
// A document of examples/ loaded as the host loads it with this module's
// strategies, its machinings found by the ids the file gives them, and
// points a test adds to it.

#include "TestData.h"

#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/math/Vector.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {

inline Cam::LoadedDocument LoadModuleDocument(const std::filesystem::path& file) {
    const Cam::ModuleStrategyCatalog catalog;
    Cam::DocumentLoadOptions options;
    options.strategies = &catalog;
    return Cam::LoadDocument(file, options);
}

// `example` names a file below the source tree, e.g. "examples/shaft/shaft.kcam.json".
inline Cam::LoadedDocument LoadExample(const char* example) { return LoadModuleDocument(SourcePath(example)); }

// The machining of that id, or null.
inline Cam::Machining* FindMachining(const Cam::LoadedDocument& loaded, const std::string& id) {
    for (const auto& machining : loaded.document->GetMachinings())
        if (loaded.IdOf(machining.get()) == id) return machining.get();
    return nullptr;
}

// The machining of that name (as the host shows it), or null.
inline Cam::Machining* FindMachiningByName(const Cam::LoadedDocument& loaded, const wchar_t* name) {
    for (const auto& machining : loaded.document->GetMachinings())
        if (machining->GetName() == CString(name)) return machining.get();
    return nullptr;
}

// The machining of that name; a test that names a missing one stops here.
inline Cam::Machining& MachiningNamed(const Cam::LoadedDocument& loaded, const wchar_t* name) {
    if (Cam::Machining* machining = FindMachiningByName(loaded, name)) return *machining;
    throw std::runtime_error("no machining " + CString(name).ToUtf8());
}

// The machining of that id; a test that names a missing one stops here.
inline Cam::Machining& MachiningWithId(const Cam::LoadedDocument& loaded, const std::string& id) {
    if (Cam::Machining* machining = FindMachining(loaded, id)) return *machining;
    throw std::runtime_error("no machining " + id);
}

// A point (metres) added to the loaded document under `id`, which names it
// in the scene and the document; `name` is what the host shows.
inline Point2Dto3D& AddPoint(Cam::LoadedDocument& loaded, const std::string& id, const KVM::SSE::Vector3d& position,
                             const CString& name) {
    auto& point = loaded.document->AddObject(std::make_unique<Point2Dto3D>(position), Cam::UidOfDocumentId(id), name);
    loaded.ids[&point] = id;
    loaded.document->SetDocumentId(&point, id);
    return point;
}

}  // namespace Kavri::Testing

#include "engine/framework/EngineModule.h"

#include "kavri/host/ModulePath.h"

namespace Kavri::Cam::MW {
namespace {
// Defined before the entry below, so it is constructed first.
CString EngineModulePath;

// What happens when the library is loaded: remember where it lies.
struct LibraryEntry {
    LibraryEntry() { EngineModulePath = ModulePath::Get(reinterpret_cast<const void*>(&GetEngineModulePath)); }
} libraryEntry;
}  // namespace

CString GetEngineModulePath() { return EngineModulePath; }

}  // namespace Kavri::Cam::MW

#include "ui/framework/ZonesFilter.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CommonGeometries.h"
#include "ui/framework/FormBuilding.h"

namespace Kavri::Cam::MW::UI {
namespace {
// Whether the set's type derives from the given type. The host's
// geometry-set types derive from none (the shared set's type only reuses the
// slots of a machining's set), so the answer is always no.
bool IsOfType(const GeometrySetType&, const GeometrySet&) { return false; }
}  // namespace

ZonesFilter::ZonesFilter(std::function<SafetyZone*()> safetyZone)
    : CSearchFilter(kZonesFilterObjectType), safetyZone_(std::move(safetyZone)) {}

SafetyZone* ZonesFilter::Accept(const GenericObjectInfo& candidate) const {
    // The host's type 308 is the shared set of a zone; its base test is the class.
    auto* shared = dynamic_cast<SharedGeometrySet*>(candidate.object);
    if (!shared) return nullptr;
    const auto type = GeometrySetTypeManager::Instance().FindType(ParseUuidString(kZoneGeometrySetType));
    if (!type || IsOfType(*type, shared->GetGeometrySet())) return nullptr;
    const CommonGeometries::BaseMachiningAccessor accessor(&shared->GetGeometrySet());
    auto* zone = dynamic_cast<SafetyZone*>(accessor.GetMachineSetupAccessor().safetyZone.GetModelObject(true));
    if (!zone || !safetyZone_ || zone != safetyZone_()) return nullptr;
    return zone;
}

}  // namespace Kavri::Cam::MW::UI

#include "ui/framework/ZonesFilter.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Identification.h"
#include "ui/framework/FormBuilding.h"

#include <optional>

namespace Kavri::Cam::MW::UI {
namespace {
// Whether the set's type derives from the given type. The host's
// geometry-set types derive from none (the shared set's type only reuses the
// slots of a machining's set), so the answer is always no.
bool IsOfType(const GeometrySetType&, const GeometrySet&) { return false; }

// The machine-setup slots of the shared set a candidate stands for, or
// nothing when the candidate is no shared zone set. The host's type 308 is
// the shared set of a zone; its base test is the class.
std::optional<CommonGeometries::MachineSetupAccessor> ZoneSlots(const GenericObjectInfo& candidate) {
    auto* shared = dynamic_cast<SharedGeometrySet*>(candidate.object);
    if (!shared) return std::nullopt;
    const auto type = GeometrySetTypeManager::Instance().FindType(ParseUuidString(kZoneGeometrySetType));
    if (!type || IsOfType(*type, shared->GetGeometrySet())) return std::nullopt;
    const CommonGeometries::BaseMachiningAccessor accessor(&shared->GetGeometrySet());
    return accessor.GetMachineSetupAccessor();
}
}  // namespace

ZonesFilter::ZonesFilter(std::function<SafetyZone*()> safetyZone)
    : CSearchFilter(kZonesFilterObjectType), safetyZone_(std::move(safetyZone)) {}

ZonesFilter::ZonesFilter(std::weak_ptr<const void> owner, std::function<SafetyZone*()> safetyZone)
    : CSearchFilter(kZonesFilterObjectType), safetyZone_(std::move(owner), std::move(safetyZone)) {}

SafetyZone* ZonesFilter::Accept(const GenericObjectInfo& candidate) const {
    const auto slots = ZoneSlots(candidate);
    if (!slots) return nullptr;
    auto* zone = dynamic_cast<SafetyZone*>(slots->safetyZone.GetModelObject(true));
    if (!zone || zone != safetyZone_()) return nullptr;
    return zone;
}

MovementZonesFilter::MovementZonesFilter(std::weak_ptr<const void> owner, std::function<MovementZone*()> movementZone)
    : CSearchFilter(kZonesFilterObjectType), movementZone_(std::move(owner), std::move(movementZone)) {}

MovementZone* MovementZonesFilter::Accept(const GenericObjectInfo& candidate) const {
    const auto slots = ZoneSlots(candidate);
    if (!slots) return nullptr;
    auto* zone = dynamic_cast<MovementZone*>(slots->movementZone.GetModelObject(true));
    if (!zone || zone != movementZone_()) return nullptr;
    return zone;
}

SafetyZoneFilter::SafetyZoneFilter(std::weak_ptr<const void> owner, std::function<SafetyZone*()> safetyZone)
    : CSearchFilter(kSafetyZoneObjectType), safetyZone_(std::move(owner), std::move(safetyZone)) {}

bool SafetyZoneFilter::CanSelect(const GenericObjectInfo& candidate) const {
    if (!CSearchFilter::CanSelect(candidate)) return false;
    auto* zone = dynamic_cast<SafetyZone*>(candidate.object);
    return zone && zone == safetyZone_();
}

VertexFilter::VertexFilter() : CSearchFilter(kVertexObjectType) {}

// This host's vertices are identification elements.
bool VertexFilter::CanSelect(const GenericObjectInfo& candidate) const {
    const IdentifyElem* element = candidate.object ? candidate.object->AsIdentify() : nullptr;
    return element && element->GetType() == static_cast<int>(IdentifyType::Vertex);
}

MovementZoneFilter::MovementZoneFilter(std::weak_ptr<const void> owner, std::function<MovementZone*()> movementZone)
    : CSearchFilter(kMovementZoneFilterObjectType), movementZone_(std::move(owner), std::move(movementZone)) {}

// The host's type 312 is the movement zone; its base test is the class (this
// host numbers movement zones with a group type of its own).
bool MovementZoneFilter::CanSelect(const GenericObjectInfo& candidate) const {
    auto* zone = dynamic_cast<MovementZone*>(candidate.object);
    return zone && zone == movementZone_();
}

}  // namespace Kavri::Cam::MW::UI

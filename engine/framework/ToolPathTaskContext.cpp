#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"

namespace Kavri::Cam::MW {
namespace {
// The object a geometry slot selects, when it is of the expected class.
template <class T>
T* SelectedAs(const CommonGeometries::Slot& slot) {
    return dynamic_cast<T*>(slot.GetModelObject(false));
}
}  // namespace

CKvw32Doc* MachiningGetterWrap::GetDocument() const { return machining_ ? machining_->GetDocument() : nullptr; }

Tool* MachiningGetterWrap::GetTool() const {
    return machining_ ? machining_->GetTool().GetReferencedTool() : nullptr;
}

Part* MachiningGetterWrap::GetPart() const {
    if (!machining_) return nullptr;
    return SelectedAs<Part>(CommonGeometries::BasicAccessor(&machining_->GetGeometrySet()).part);
}

Stock* MachiningGetterWrap::GetStock() const {
    if (!machining_) return nullptr;
    return SelectedAs<Stock>(CommonGeometries::BasicAccessor(&machining_->GetGeometrySet()).stock);
}

Fixture* MachiningGetterWrap::GetFixture() const {
    if (!machining_) return nullptr;
    return SelectedAs<Fixture>(CommonGeometries::BasicAccessor(&machining_->GetGeometrySet()).fixture);
}

MCS* MachiningGetterWrap::GetMCS() const {
    if (!machining_) return nullptr;
    return SelectedAs<MCS>(CommonGeometries::MachineSetupAccessor(&machining_->GetGeometrySet()).mcs);
}

SafetyZone* MachiningGetterWrap::GetSafetyZone() const {
    if (!machining_) return nullptr;
    return SelectedAs<SafetyZone>(CommonGeometries::MachineSetupAccessor(&machining_->GetGeometrySet()).safetyZone);
}

MovementZone* MachiningGetterWrap::GetMovementZone() const {
    if (!machining_) return nullptr;
    return SelectedAs<MovementZone>(
        CommonGeometries::MachineSetupAccessor(&machining_->GetGeometrySet()).movementZone);
}

}  // namespace Kavri::Cam::MW

#include "engine/framework/PickedElements.h"

#include "kavri/host/ModelAlgorithms.h"
#include "kavri/kvpk/Info.h"

namespace Kavri::Cam::MW::Picks {

const IdentifyElem* ElementOf(const SelectableObject* object) { return object ? object->AsIdentify() : nullptr; }

std::optional<PlacedEntity> EntityOf(const SelectableObject* object) {
    const IdentifyElem* element = ElementOf(object);
    if (!element) return std::nullopt;
    PlacedEntity entity;
    entity.element = element;
    entity.placement = KVM::SSE::Matrix4d::IDENTITY;
    if (!TopologyInfo(element).GetEntity(false, entity.tag, entity.placement)) return std::nullopt;
    return entity;
}

std::optional<PlacedEntity> EntityOf(const SelectableObject* object, int elementType) {
    const IdentifyElem* element = ElementOf(object);
    if (!element || element->GetType() != elementType) return std::nullopt;
    return EntityOf(object);
}

PK_CLASS_t SurfaceClassOf(int face) {
    const kvpk::FaceInfo info(face);
    return info.IsValid() ? info.GetSurfaceClass() : PK_CLASS_null;
}

PK_BOX_s BoxInFrame(const IdentifyElem& element, const LCSystem& frame) {
    return Kavri::Cam::Algorithms::NABoxCalculator::Get(element, frame);
}

KVM::SSE::Vector3d ToFrame(const LCSystem& frame, const KVM::SSE::Vector3d& global) {
    return frame.GetMapToGlobal().Inverse().TransformPoint(global);
}

KVM::SSE::Vector3d ToGlobal(const LCSystem& frame, const KVM::SSE::Vector3d& local) {
    return frame.GetMapToGlobal().TransformPoint(local);
}

KVM::SSE::Vector3d ToVector(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }

}  // namespace Kavri::Cam::MW::Picks

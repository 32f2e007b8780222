#pragma once
// Shared steps of the hole and tool queries on picked objects: the kernel
// entity of a picked element with the placement of its body, the surface
// class of a face, the box of an element in a frame, and points mapped
// between a frame and global coordinates.

#include "kavri/host/Identification.h"
#include "kavri/host/ModelObject.h"
#include "kavri/math/LCSystem.h"
#include "kavri/pk/pk.h"

#include <optional>

namespace Kavri::Cam::MW::Picks {

// A picked element's kernel entity and the placement of the body instance
// it lies on (row-vector convention).
struct PlacedEntity {
    const IdentifyElem* element = nullptr;
    int tag = PK_ENTITY_null;
    KVM::SSE::Matrix4d placement;
};

// The element of the object (null for a null object or one without element).
const IdentifyElem* ElementOf(const SelectableObject* object);
// The entity and placement of the object's element; nothing without element
// or when the host cannot name its entity.
std::optional<PlacedEntity> EntityOf(const SelectableObject* object);
// The same, only for an element of the given type (IdentifyType as int).
std::optional<PlacedEntity> EntityOf(const SelectableObject* object, int elementType);

// The class of the face's surface (PK_CLASS_null for a bad face, the kernel
// error flushed).
PK_CLASS_t SurfaceClassOf(int face);

// The box of the element in the frame's coordinates, metres.
PK_BOX_s BoxInFrame(const IdentifyElem& element, const LCSystem& frame);

// Global coordinates into the frame's and back (general inverse of the
// frame's map-to-global matrix).
KVM::SSE::Vector3d ToFrame(const LCSystem& frame, const KVM::SSE::Vector3d& global);
KVM::SSE::Vector3d ToGlobal(const LCSystem& frame, const KVM::SSE::Vector3d& local);

KVM::SSE::Vector3d ToVector(const PK_VECTOR_t& v);

}  // namespace Kavri::Cam::MW::Picks

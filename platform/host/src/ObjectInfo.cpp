#include "kavri/host/ObjectInfo.h"

#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"

#include "KernelHelpers.h"

namespace Kavri::Cam {
namespace {

// A sheet body copied from a face.
PK_BODY_t SheetOfFace(PK_FACE_t face) {
    PK_FACE_make_sheet_bodies_o_t options;
    PK_TOPOL_track_r_t tracking{};
    int n = 0;
    PK_BODY_t* bodies = nullptr;
    PK_BODY_t sheet = PK_ENTITY_null;
    if (PK_FACE_make_sheet_bodies(1, &face, &options, &tracking, &n, &bodies) == PK_ERROR_no_errors && n > 0) {
        sheet = bodies[0];
        if (n > 1) PK_ENTITY_delete(n - 1, bodies + 1);
    } else {
        Kernel::Flush();
    }
    PK_MEMORY_free(bodies);
    PK_TOPOL_track_r_f(&tracking);
    return sheet;
}

// A wire body copied from edges.
PK_BODY_t WireOfEdges(int n, const PK_EDGE_t* edges) {
    PK_EDGE_make_wire_body_o_t options;
    PK_BODY_t wire = PK_ENTITY_null;
    PK_TOPOL_track_r_t tracking{};
    if (n <= 0 || PK_EDGE_make_wire_body(n, edges, &options, &wire, &tracking) != PK_ERROR_no_errors) {
        Kernel::Flush();
        wire = PK_ENTITY_null;
    }
    PK_TOPOL_track_r_f(&tracking);
    return wire;
}

PK_BODY_t WireOfLoop(PK_LOOP_t loop) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    if (PK_LOOP_ask_edges(loop, &n, &edges) != PK_ERROR_no_errors) {
        Kernel::Flush();
        return PK_ENTITY_null;
    }
    const PK_BODY_t wire = WireOfEdges(n, edges);
    PK_MEMORY_free(edges);
    return wire;
}

PK_BODY_t CopyOf(PK_ENTITY_t entity) {
    PK_ENTITY_t copy = PK_ENTITY_null;
    if (entity == PK_ENTITY_null) return PK_ENTITY_null;
    if (PK_ENTITY_copy(entity, &copy) != PK_ERROR_no_errors) {
        Kernel::Flush();
        return PK_ENTITY_null;
    }
    return copy;
}

// A body made for a picked element, in the element's body coordinates.
PK_BODY_t BodyOfElement(const IdentifyElem& element) {
    switch (element.GetIdentifyType()) {
        case IdentifyType::Face: return SheetOfFace(element.GetEntityTag());
        case IdentifyType::Edge: {
            const PK_EDGE_t edge = element.GetEntityTag();
            return WireOfEdges(1, &edge);
        }
        case IdentifyType::Loop: return WireOfLoop(element.GetEntityTag());
        case IdentifyType::Vertex: return PK_ENTITY_null;
    }
    return PK_ENTITY_null;
}

}  // namespace

void BodyRepresentationKey::Update(CKvw32Doc&, const SelectableObject* object) {
    positions_.clear();
    const auto* scene = object ? object->AsSelScnObj() : nullptr;
    if (!scene) return;
    const int count = static_cast<int>(scene->Solids().size());
    for (int i = 0; i < count; ++i) positions_.push_back(i);
}

GenericObjectKey::GenericObjectKey(SelectableObject* object_) : object(object_) {}

SelScnObj* GenericObjectKey::GetGeometryOwner() const {
    if (!object) return nullptr;
    if (auto* element = dynamic_cast<AddSelScnObj*>(object)) return &element->GetOwnerObject();
    return object->AsSelScnObj();
}

bool GenericObjectKey::SameElement(const GenericObjectKey& other) const {
    return object == other.object && value == other.value && key == other.key && ownerId == other.ownerId;
}

std::shared_ptr<IEnumerable<GeometricBody*>> GenericObjectInfo::GetBodies() const {
    std::vector<GeometricBody*> bodies;
    if (auto* scene = object ? object->AsSelScnObj() : nullptr) bodies = scene->Solids();
    return std::make_shared<VectorSequence<GeometricBody*>>(std::move(bodies));
}

namespace GeometryHelper {

std::shared_ptr<IEnumerable<PKBodyInfo>> GetBodyInfosEnum(const GenericObjectInfo& info) {
    if (!info.object) return nullptr;
    std::vector<PKBodyInfo> infos;
    const uint64_t owner = info.object->GetObjectID().GetValue();
    if (auto* element = dynamic_cast<const AddSelScnObj*>(info.object)) {
        const PK_BODY_t made = BodyOfElement(*element->AsIdentify());
        if (made != PK_ENTITY_null) infos.push_back({Kernel::Share(made), element->GetOwnerBody()->GetTransform(), owner});
    } else if (auto* profile = dynamic_cast<const Profile2Dto3D*>(info.object)) {
        const PK_BODY_t copy = CopyOf(profile->GetSheet());
        if (copy != PK_ENTITY_null) infos.push_back({Kernel::Share(copy), KVM::SSE::Matrix4d::IDENTITY, owner});
    } else if (auto* path = dynamic_cast<const Path2Dto3D*>(info.object)) {
        KVM::SSE::Matrix4d placement;
        const PK_BODY_t copy = CopyOf(path->GetWireBody(placement));
        if (copy != PK_ENTITY_null) infos.push_back({Kernel::Share(copy), placement, owner});
    } else if (auto* scene = info.object->AsSelScnObj()) {
        for (GeometricBody* body : scene->Solids())
            infos.push_back({body->GetBody(), body->GetTransform(), body->GetOwner() ? body->GetOwner()->GetObjectID().GetValue() : owner});
    }
    if (infos.empty()) return nullptr;
    return std::make_shared<VectorSequence<PKBodyInfo>>(std::move(infos));
}

}  // namespace GeometryHelper

}  // namespace Kavri::Cam

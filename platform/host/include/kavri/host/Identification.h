#pragma once
// Picked topological elements of bodies: the identification element that
// names a face, loop, edge or vertex of one body instance, the picked object
// that carries it, and the query for its kernel entity and placement.

#include "kavri/host/GeometricBody.h"

// Kinds of identification elements.
enum class IdentifyType : int { Vertex = 0, Edge = 1, Loop = 2, Face = 3 };
const char* IdentifyTypeName(IdentifyType type);

// One element of a body: its kind, the body instance and the element's index
// among the body's elements of that kind (kernel order).
class IdentifyElem {
public:
    IdentifyElem(IdentifyType type, const GeometricBody* body, int index, PK_ENTITY_t entity)
        : type_(type), body_(body), index_(index), entity_(entity) {}

    int GetType() const { return static_cast<int>(type_); }
    IdentifyType GetIdentifyType() const { return type_; }
    const GeometricBody* GetBody() const { return body_; }
    int GetIndex() const { return index_; }
    PK_ENTITY_t GetEntityTag() const { return entity_; }

private:
    IdentifyType type_;
    const GeometricBody* body_;
    int index_;
    PK_ENTITY_t entity_;
};

// The kernel entity of an identification element and the placement of the
// body instance it lies on. The flag of GetEntity selects nothing here:
// every element names one entity of one placed body.
class TopologyInfo {
public:
    explicit TopologyInfo(const IdentifyElem* element) : element_(element) {}

    // The element's tag, 0 without element.
    int GetEntity(bool flag) const;
    // The tag and the body's placement; false without element or body.
    bool GetEntity(bool flag, int& tag, KVM::SSE::Matrix4d& placement) const;

private:
    const IdentifyElem* element_;
};

// A picked element of a body (group type 174). Faces are picked as SelFace.
class AddSelScnObj : public SelScnObj {
public:
    AddSelScnObj(CKVBodyRepresentation& owner, GeometricBody& body, IdentifyType type, int index,
                 PK_ENTITY_t entity);

    int GetGroupType() const override { return GR_TopologyElement; }
    IdentifyElem* AsIdentify() override { return &element_; }
    const IdentifyElem* AsIdentify() const override { return &element_; }
    void GetParents(CParentsArray& parents) const override;
    std::vector<GeometricBody*> GetSolids() const override;
    bool GetBox(double box[6], bool exact) const override;

    // The element's kernel tag.
    int GetEntity() const { return element_.GetEntityTag(); }
    // The body instance the element lies on.
    const GeometricBody* GetOwnerBody() const { return &body_; }
    // The body object the element was picked on.
    CKVBodyRepresentation& GetOwnerObject() const { return owner_; }

private:
    CKVBodyRepresentation& owner_;
    GeometricBody& body_;
    IdentifyElem element_;
};

class SelFace : public AddSelScnObj {
public:
    SelFace(CKVBodyRepresentation& owner, GeometricBody& body, int index, PK_FACE_t face)
        : AddSelScnObj(owner, body, IdentifyType::Face, index, face) {}
};

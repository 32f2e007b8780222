#pragma once
// A kernel body of the model placed in space, and the body objects that
// carry them (imported solids and inline primitives).

#include "kavri/host/DataOnTopol.h"
#include "kavri/host/ModelObject.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

#include <memory>
#include <optional>
#include <vector>

// Body types of the host. Sheets and faceted bodies carry no machining
// allowance; wires and point sets are no part geometry.
enum class BodyType : int { None = 0, Wire = 1, Points = 2, Sheet = 4, Faceted = 5, Solid = 9 };
const char* BodyTypeName(BodyType type);
// The type of a kernel body (Solid for solids, Sheet for sheets ...).
BodyType BodyTypeOfKernelBody(PK_BODY_t body);

class CKVExplodeContext;
class TIdToIdAlloc;

// One kernel body with the placement of its instance: the matrix maps the
// body's own coordinates to global ones (row-vector convention). The body is
// shared by every copy of the holder and deleted with the last one.
class GeometricBody {
public:
    GeometricBody(kvpk::SharedEntityPtr body, const KVM::SSE::Matrix4d& placement, BodyType type,
                  const CKVObject* owner);
    ~GeometricBody();
    GeometricBody(const GeometricBody&) = delete;
    GeometricBody& operator=(const GeometricBody&) = delete;

    BodyType GetBodyType() const { return type_; }
    int GetBodyTypeCode() const { return static_cast<int>(type_); }
    const kvpk::SharedEntityPtr& GetBody() const { return body_; }
    PK_BODY_t GetBodyTag() const;
    const KVM::SSE::Matrix4d& GetTransform() const { return placement_; }
    // The object the body belongs to.
    const CKVObject* GetOwner() const { return owner_; }

    // The body tag and a kernel transform of the placement (0 for the
    // identity); the transform is owned by this body. False without body.
    bool GetInstance(int* body, int* transf, const CKVExplodeContext* context) const;
    // The body tag and the placement matrix; false without body.
    bool getInstance(int* body, KVM::SSE::Matrix4d* placement, TIdToIdAlloc* ids,
                     const CKVExplodeContext* context) const;
    // Shares the body into `body` and copies the placement; false without body.
    bool getInstanceAux(kvpk::SharedEntityPtr& body, KVM::SSE::Matrix4d& placement) const;
    // The instance identifier (the body's kernel tag), 0 without body. The
    // matrix and the flag select nothing: one body has one instance here.
    int GetInstance(const KVM::SSE::Matrix4d&) const { return GetBodyTag(); }
    int GetInstance(bool) const { return GetBodyTag(); }

    // The data laid on the body's faces, in the order it was laid; the flag
    // selects nothing here.
    const std::vector<Kavri::DataOnTopol::TopolDataEntry>& DataOnTopols(int flag = 0) const;
    // Lays one data item on a face (joining the face's entry when it has one).
    void AddDataOnTopol(const VariantTopologyId& topology, Kavri::DataOnTopol::TopolDataItem item);
    // The host's state bits of the body; IsBodyFlagSet asks for all the bits given.
    uint32_t GetBodyFlags() const { return bodyFlags_; }
    void SetBodyFlags(uint32_t flags) { bodyFlags_ = flags; }
    bool IsBodyFlagSet(uint32_t flags) const { return (bodyFlags_ & flags) == flags; }
    // The body this one was made from (not owned), or null.
    GeometricBody* GetParentBody() const { return parent_; }
    void SetParentBody(GeometricBody* parent) { parent_ = parent; }

private:
    kvpk::SharedEntityPtr body_;
    KVM::SSE::Matrix4d placement_;
    BodyType type_;
    const CKVObject* owner_;
    mutable PK_TRANSF_t transf_ = PK_ENTITY_null;
    std::vector<Kavri::DataOnTopol::TopolDataEntry> dataOnTopols_;
    uint32_t bodyFlags_ = 0;
    GeometricBody* parent_ = nullptr;
};

// The kind of body representation asked for (0: the exact bodies).
using BodyShapeRepType = int;

// A model object made of kernel bodies: a solid read from a file or built
// from an inline primitive. Group type 29 (273 for bodies read from files).
// It is the top operation of the features laid on it (threads, holes).
class CKVBodyRepresentation : public SelScnObj, public Operation3DBase {
public:
    explicit CKVBodyRepresentation(bool imported) : imported_(imported) {}

    int GetGroupType() const override { return imported_ ? GR_ImportedBody : GR_Body; }
    // The bodies are read or built whole: the object is its own top operation.
    Operation3DBase* GetTopOperation(bool) override { return this; }
    std::vector<GeometricBody*> GetSolids() const override;
    bool GetBox(double box[6], bool exact) const override;

    // Takes the body; its owner becomes this object. The type is the kernel
    // body's unless given (faceted bodies read from triangles).
    GeometricBody& AddBody(kvpk::SharedEntityPtr body, const KVM::SSE::Matrix4d& placement,
                           std::optional<BodyType> type = std::nullopt);
    int GetBodyCount() const { return static_cast<int>(bodies_.size()); }
    GeometricBody* GetBody(int index) const;

private:
    bool imported_;
    std::vector<std::unique_ptr<GeometricBody>> bodies_;
};

namespace kv3d {

class GeometricBodyContainer {
public:
    explicit GeometricBodyContainer(std::vector<GeometricBody*> bodies) : bodies_(std::move(bodies)) {}
    unsigned GetNumOfBodies() const { return static_cast<unsigned>(bodies_.size()); }
    // Null past the end.
    GeometricBody* GetBody(unsigned index) const { return index < bodies_.size() ? bodies_[index] : nullptr; }
    auto begin() const { return bodies_.begin(); }
    auto end() const { return bodies_.end(); }

private:
    std::vector<GeometricBody*> bodies_;
};

}  // namespace kv3d

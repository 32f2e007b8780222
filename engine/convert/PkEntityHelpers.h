#pragma once
// Small kernel steps that the conversion and the geometry queries share:
// copying an entity into an owning holder, moving a body by a transform, the
// edges of a body, and a line entity. Kernel errors are flushed and give the
// empty answer each function names.

#include "kavri/kvpk/Entity.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace Kavri::Cam::MW {

// A copy of the entity made by the kernel, owned by the holder; an empty
// holder when the kernel refuses.
kvpk::UniqueEntityPtr<int> CopyPkEntity(int entity);

// Moves the body in place by the transform (a tracked transformation, the
// plain one when the kernel refuses the tracked one). A null transform does
// nothing and succeeds. Answers whether the body was moved.
bool TransformPkBody(kvpk::UniqueEntityPtr<int>& body, PK_TRANSF_t transf, double tolerance);
bool TransformPkBody(int body, PK_TRANSF_t transf, double tolerance);

// The edges of a body in kernel order, in a kernel array freed with the
// holder; empty (count 0) when the kernel refuses.
class AskBodyEdges {
public:
    explicit AskBodyEdges(PK_BODY_t body);
    ~AskBodyEdges();
    AskBodyEdges(const AskBodyEdges&) = delete;
    AskBodyEdges& operator=(const AskBodyEdges&) = delete;

    int Count() const { return count_; }
    const PK_EDGE_t* Edges() const { return edges_; }
    const PK_EDGE_t* begin() const { return edges_; }
    const PK_EDGE_t* end() const { return edges_ ? edges_ + count_ : edges_; }

private:
    int count_ = 0;
    PK_EDGE_t* edges_ = nullptr;
};

// A line entity through the location along the axis (owned by the caller);
// the null tag when the kernel refuses it.
PK_LINE_t CreatePkLine(const KVM::SSE::Vector3d& location, const KVM::SSE::Vector3d& axis);

}  // namespace Kavri::Cam::MW

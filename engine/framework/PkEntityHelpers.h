#pragma once
// Small kernel steps that the conversion and the geometry queries share:
// copying an entity into an owning holder, copying a body and moving the copy
// by a placement, moving a body by a transform or a matrix, a guard of kernel
// memory, the edges of a body, a line entity, and the operations that make a
// B-curve of a curve and put out a face as a trimmed B-surface. Kernel errors
// are flushed and give the empty answer each function names.

#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace Kavri::Cam::MW {

// The tolerance the kernel is given to move a body by a transform.
inline constexpr double kPkTransformTolerance = 1e-6;

// Clears the kernel's last error, so that the next call reports its own.
void FlushPkError();

// A copy of the entity made by the kernel, owned by the holder; an empty
// holder when the kernel refuses.
kvpk::UniqueEntityPtr<int> CopyPkEntity(int entity);

// A copy of the body moved by the placement (null: where it is), owned by
// the holder; empty when the kernel refuses the copy or the move (a copy that
// could not be moved is deleted, never answered in the wrong place).
kvpk::UniqueEntityPtr<int> CopyAndTransformPkBody(int body, const KVM::SSE::Matrix4d* placement, double tolerance);

// Moves the body in place by the transform: the tracked transformation, and
// the plain one when the tracked one refuses a transform that is no
// similarity (code 37). A null transform does nothing and succeeds. Answers
// whether the body was moved.
bool TransformPkBody(kvpk::UniqueEntityPtr<int>& body, PK_TRANSF_t transf, double tolerance);
bool TransformPkBody(int body, PK_TRANSF_t transf, double tolerance);
// The same with a host placement matrix (null: no motion). A matrix the
// kernel cannot make a transform of leaves the body unmoved: false.
bool TransformPkBodyByMatrix(int body, const KVM::SSE::Matrix4d* matrix, double tolerance);

// Frees one kernel array when it goes out of scope.
class PkMemoryGuard {
public:
    explicit PkMemoryGuard(void* memory = nullptr) : memory_(memory) {}
    ~PkMemoryGuard();
    PkMemoryGuard(const PkMemoryGuard&) = delete;
    PkMemoryGuard& operator=(const PkMemoryGuard&) = delete;
    void Reset(void* memory) { memory_ = memory; }

private:
    void* memory_;
};

// The curve between the interval's ends as a new B-curve
// (PK_CURVE_make_bcurve_2); the B-curve is deleted on Clear unless taken.
struct MakeBCurveData {
    PK_TOPOL_track_r_t tracking{0, nullptr};
    int status = PK_bcurve_status_unset_c;
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    double achievedTolerance = 0.0;
    int fitResult = PK_bcurve_fit_unset_c;
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    bool hasRun = false;
    PK_CURVE_make_bcurve_o_t options;
};
void ClearData(MakeBCurveData& data);

class MakeBCurve : public kvpk::Operation<MakeBCurveData> {
public:
    MakeBCurve();
    ~MakeBCurve() override = default;
    bool Run(PK_CURVE_t curve, PK_INTERVAL_t interval);
};

// A face's surface as a B-surface with its trimming curves in parameter
// space (PK_FACE_output_surf_trimmed); the surface, the curves and the
// arrays are freed on Clear.
struct FaceOutputSurfTrimmedData {
    PK_TOPOL_track_r_t tracking{0, nullptr};
    PK_SURF_t surface = PK_ENTITY_null;
    PK_LOGICAL_t sense = PK_LOGICAL_true;
    PK_TRIM_DATA_t trimData{0, nullptr, nullptr, nullptr, nullptr};
    PK_GEOM_array_t geometry{0, nullptr, nullptr};
    int* topols = nullptr;
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    bool hasRun = false;
    PK_FACE_output_surf_trimmed_o_t options;
};
void ClearData(FaceOutputSurfTrimmedData& data);

class FaceOutputSurfTrimmed : public kvpk::Operation<FaceOutputSurfTrimmedData> {
public:
    FaceOutputSurfTrimmed();
    ~FaceOutputSurfTrimmed() override = default;
    bool Run(PK_FACE_t face);
};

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

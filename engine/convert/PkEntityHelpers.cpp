#include "engine/convert/PkEntityHelpers.h"

#include "kavri/kvpk/Error.h"

namespace Kavri::Cam::MW {

namespace {
void Flush() { kvpk::concurrency::Manager::flushLastError(true); }
}  // namespace

kvpk::UniqueEntityPtr<int> CopyPkEntity(int entity) {
    const PK_ENTITY_copy_o_t options;
    PK_ENTITY_t copy = PK_ENTITY_null;
    PK_ENTITY_track_r_t tracking{0, nullptr};
    if (PK_ENTITY_copy_2(entity, &options, &copy, &tracking) != PK_ERROR_no_errors) {
        Flush();
        return {};
    }
    PK_ENTITY_track_r_f(&tracking);
    return kvpk::UniqueEntityPtr<int>(copy);
}

bool TransformPkBody(int body, PK_TRANSF_t transf, double tolerance) {
    if (transf == PK_ENTITY_null) return true;
    const PK_BODY_transform_o_t options;
    PK_TOPOL_track_r_t tracking{0, nullptr};
    PK_TOPOL_local_r_t local{PK_local_status_not_checked_c, 0, nullptr};
    if (PK_BODY_transform_2(body, transf, tolerance, &options, &tracking, &local) == PK_ERROR_no_errors) {
        PK_TOPOL_track_r_f(&tracking);
        PK_TOPOL_local_r_f(&local);
        return true;
    }
    Flush();
    // Transforms that are no similarity are refused by the tracked call only.
    if (PK_BODY_transform(body, transf, tolerance) == PK_ERROR_no_errors) return true;
    Flush();
    return false;
}

bool TransformPkBody(kvpk::UniqueEntityPtr<int>& body, PK_TRANSF_t transf, double tolerance) {
    return TransformPkBody(body.get(), transf, tolerance);
}

AskBodyEdges::AskBodyEdges(PK_BODY_t body) {
    if (PK_BODY_ask_edges(body, &count_, &edges_) != PK_ERROR_no_errors) {
        Flush();
        count_ = 0;
        edges_ = nullptr;
    }
}

AskBodyEdges::~AskBodyEdges() { PK_MEMORY_free(edges_); }

PK_LINE_t CreatePkLine(const KVM::SSE::Vector3d& location, const KVM::SSE::Vector3d& axis) {
    PK_LINE_sf_t sf{};
    sf.basis_set.location = {{location.x, location.y, location.z}};
    sf.basis_set.axis = {{axis.x, axis.y, axis.z}};
    PK_LINE_t line = PK_ENTITY_null;
    if (PK_LINE_create(&sf, &line) != PK_ERROR_no_errors) {
        Flush();
        return PK_ENTITY_null;
    }
    return line;
}

}  // namespace Kavri::Cam::MW

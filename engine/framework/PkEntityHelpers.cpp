#include "engine/framework/PkEntityHelpers.h"

#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Transf.h"

#include <vector>

namespace Kavri::Cam::MW {

void FlushPkError() { kvpk::concurrency::Manager::flushLastError(true); }

kvpk::UniqueEntityPtr<int> CopyPkEntity(int entity) {
    PK_ENTITY_copy_o_t options;
    options.o_t_version = 2;
    options.copy_attributes = PK_LOGICAL_true;
    options.copy_groups = PK_LOGICAL_true;
    options.partner = nullptr;
    options.tracking_level = 0;
    PK_ENTITY_t copy = PK_ENTITY_null;
    PK_ENTITY_track_r_t tracking{0, nullptr};
    if (PK_ENTITY_copy_2(entity, &options, &copy, &tracking) != PK_ERROR_no_errors) {
        FlushPkError();
        return {};
    }
    PK_ENTITY_track_r_f(&tracking);
    return kvpk::UniqueEntityPtr<int>(copy);
}

bool TransformPkBody(int body, PK_TRANSF_t transf, double tolerance) {
    if (transf == PK_ENTITY_null) return true;
    PK_BODY_transform_o_t options;
    options.o_t_version = 3;
    options.want_local_check = PK_LOGICAL_true;
    options.update_tolerances = 18340;
    options.repair_mode = 24330;
    options.fence_mode = 27070;
    PK_TOPOL_track_r_t tracking{0, nullptr};
    PK_TOPOL_local_r_t local{PK_local_status_not_checked_c, 0, nullptr};
    const PK_ERROR_code_t error = PK_BODY_transform_2(body, transf, tolerance, &options, &tracking, &local);
    if (error == PK_ERROR_no_errors) {
        // A moved body that fails the local check still counts as moved.
        if (local.status != PK_local_status_ok_c && local.status != PK_local_status_not_checked_c) FlushPkError();
        if (PK_TOPOL_track_r_f(&tracking) != PK_ERROR_no_errors) FlushPkError();
        if (PK_TOPOL_local_r_f(&local) != PK_ERROR_no_errors) FlushPkError();
        return true;
    }
    FlushPkError();
    // Only a transform that is no similarity is left to the plain call.
    if (error != PK_ERROR_transf_not_similarity) return false;
    if (PK_BODY_transform(body, transf, tolerance) == PK_ERROR_no_errors) return true;
    FlushPkError();
    return false;
}

bool TransformPkBodyByMatrix(int body, const KVM::SSE::Matrix4d* matrix, double tolerance) {
    if (!matrix) return true;
    const kvpk::Transf transf(matrix, true);
    if (transf.GetPkTransfPtr() == PK_ENTITY_null) return false;
    return TransformPkBody(body, transf.GetPkTransfPtr(), tolerance);
}

kvpk::UniqueEntityPtr<int> CopyAndTransformPkBody(int body, const KVM::SSE::Matrix4d* placement, double tolerance) {
    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(body);
    if (copy && !TransformPkBodyByMatrix(copy.get(), placement, tolerance)) copy.reset();
    return copy;
}

PkMemoryGuard::~PkMemoryGuard() {
    if (memory_ && PK_MEMORY_free(memory_) != PK_ERROR_no_errors) FlushPkError();
}

bool TransformPkBody(kvpk::UniqueEntityPtr<int>& body, PK_TRANSF_t transf, double tolerance) {
    return TransformPkBody(body.get(), transf, tolerance);
}

AskBodyEdges::AskBodyEdges(PK_BODY_t body) {
    if (PK_BODY_ask_edges(body, &count_, &edges_) != PK_ERROR_no_errors) {
        FlushPkError();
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
        FlushPkError();
        return PK_ENTITY_null;
    }
    return line;
}

// ---- Operations ---------------------------------------------------------------

namespace {
void Free(void* memory) {
    if (memory && PK_MEMORY_free(memory) != PK_ERROR_no_errors) FlushPkError();
}
void Delete(int count, const int* tags) {
    if (count <= 0 || !tags) return;
    std::vector<int> live(tags, tags + count);
    kvpk::DeleteEntities(count, live.data());
}
}  // namespace

void ClearData(MakeBCurveData& data) {
    if (PK_TOPOL_track_r_f(&data.tracking) != PK_ERROR_no_errors) FlushPkError();
    if (data.bcurve != PK_ENTITY_null) Delete(1, &data.bcurve);
    data.status = PK_bcurve_status_unset_c;
    data.bcurve = PK_ENTITY_null;
    data.achievedTolerance = 0.0;
    data.fitResult = PK_bcurve_fit_unset_c;
}

MakeBCurve::MakeBCurve() {
    options.o_t_version = 2;
    options.tolerance = 1e-5;
    options.have_degree = PK_LOGICAL_false;
    options.degree = 3;
    options.continuity = 23610;
    options.fit_method = 23150;
    options.want_periodic = PK_LOGICAL_false;
    options.want_closed = PK_LOGICAL_false;
    options.parameterisation = 25580;
}

bool MakeBCurve::Run(PK_CURVE_t curve, PK_INTERVAL_t interval) {
    return RunCall([&] {
        return PK_CURVE_make_bcurve_2(curve, interval, &options, &status, &bcurve, &achievedTolerance, &fitResult);
    });
}

void ClearData(FaceOutputSurfTrimmedData& data) {
    if (PK_TOPOL_track_r_f(&data.tracking) != PK_ERROR_no_errors) FlushPkError();
    if (data.surface != PK_ENTITY_null) {
        PK_LOGICAL_t alive = PK_LOGICAL_false;
        if (PK_ENTITY_is(data.surface, &alive) != PK_ERROR_no_errors) FlushPkError();
        if (alive) Delete(1, &data.surface);
    }
    Delete(data.trimData.n_spcurves, data.trimData.spcurves);
    Delete(data.geometry.n_geoms, data.geometry.geoms);
    Free(data.trimData.spcurves);
    Free(data.trimData.intervals);
    Free(data.trimData.trim_loop);
    Free(data.trimData.trim_set);
    Free(data.geometry.geoms);
    Free(data.geometry.intervals);
    Free(data.topols);
    data.surface = PK_ENTITY_null;
    data.sense = PK_LOGICAL_true;
    data.trimData = PK_TRIM_DATA_t{0, nullptr, nullptr, nullptr, nullptr};
    data.geometry = PK_GEOM_array_t{0, nullptr, nullptr};
    data.topols = nullptr;
}

FaceOutputSurfTrimmed::FaceOutputSurfTrimmed() {
    options.o_t_version = 1;
    options.trim_surface = 13903;
    options.want_geoms = PK_LOGICAL_false;
    options.want_topols = PK_LOGICAL_false;
    options.curve_tolerance = 1e-6;
    options.extend = PK_LOGICAL_false;
    options.curve_output = 13907;
    options.surface_tolerance = 1e-4;
    options.surface_output = 13910;
    options.want_3d_curves = PK_LOGICAL_false;
    options.reserved = PK_LOGICAL_false;
}

bool FaceOutputSurfTrimmed::Run(PK_FACE_t face) {
    return RunCall([&] {
        return PK_FACE_output_surf_trimmed(face, &options, &surface, &sense, &trimData, &geometry, &topols);
    });
}

}  // namespace Kavri::Cam::MW

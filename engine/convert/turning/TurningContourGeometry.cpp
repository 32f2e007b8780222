#include "engine/convert/turning/TurningContourGeometry.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/convert/turning/TurningKernelSteps.h"
#include "engine/framework/NumericTolerance.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/AutoBodyArray.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Query.h"

#include <algorithm>
#include <cmath>

namespace kvpk {

bool BodyMakeCurvesOutline::Run(int n, const PK_BODY_t* bodies, const PK_TRANSF_t* transforms,
                                const KVM::SSE::Vector3d& direction) {
    if (count) Clear();
    const PK_VECTOR1_t d{{direction.x, direction.y, direction.z}};
    error = PK_BODY_make_curves_outline(n, bodies, transforms, d, &options, &count, &curves, &intervals, &topolIndex,
                                        &topols, &isSilhouette, &achievedTolerance);
    if (error != PK_ERROR_no_errors) {
        concurrency::Manager::flushLastError(true);
        return false;
    }
    return true;
}

void BodyMakeCurvesOutline::Clear() {
    // The curves are the kernel's new entities: a wire made of them holds
    // copies, so they go with the record.
    if (curves && count > 0) {
        for (int i = 0; i < count; ++i)
            if (curves[i]) PK_ENTITY_delete(1, &curves[i]);
    }
    for (void* array : {static_cast<void*>(curves), static_cast<void*>(intervals), static_cast<void*>(topolIndex),
                        static_cast<void*>(topols), static_cast<void*>(isSilhouette)})
        PK_MEMORY_free(array);
    curves = nullptr, intervals = nullptr, topolIndex = nullptr, topols = nullptr, isSilhouette = nullptr;
    error = PK_ERROR_no_errors;
    count = 0;
}

bool CurveProject::Run(int nCurves, const PK_CURVE_t* curves, const PK_INTERVAL_t* intervals, int nTargets,
                       const PK_ENTITY_t* targets) {
    if (hasRun) Clear();
    error = PK_CURVE_project(nCurves, curves, intervals, nTargets, targets, &options, &results, &tracking);
    hasRun = true;
    if (error != PK_ERROR_no_errors) {
        concurrency::Manager::flushLastError(true);
        return false;
    }
    return true;
}

void CurveProject::Clear() {
    if (!hasRun || error != PK_ERROR_no_errors) return;
    for (int i = 0; i < results.n_results; ++i)
        if (PK_ENTITY_t e = results.results[i].entity) {
            PK_LOGICAL_t alive = PK_LOGICAL_false;
            if (PK_ENTITY_is(e, &alive) == PK_ERROR_no_errors && alive) PK_ENTITY_delete(1, &e);
        }
    PK_ENTITY_track_r_f(&tracking);
    PK_CURVE_project_r_f(&results);
    results = {0, nullptr};
    error = PK_ERROR_no_errors;
    hasRun = false;
}

}  // namespace kvpk

namespace Kavri::Cam::MW::Turning {
namespace {
using KVM::SSE::Vector3d;

}  // namespace

kvpk::UniqueEntityPtr<int> MakeWireFromCurves(const std::vector<int>& curves,
                                              const std::vector<PK_INTERVAL_t>& intervals, WirePreset preset) {
    if (curves.size() != intervals.size()) return {};
    kvpk::CurveMakeWire join;
    join.options.o_t_version = 3;
    join.options.tolerance = 1e-6;
    join.options.allow_disjoint = preset == WirePreset::A ? PK_LOGICAL_true : PK_LOGICAL_false;
    join.options.allow_general = PK_LOGICAL_false;
    join.options.check = PK_LOGICAL_false;
    join.options.want_edges = PK_LOGICAL_false;
    join.options.want_indices = PK_LOGICAL_false;
    join.options.orientation = preset == WirePreset::A ? PK_wire_orient_as_curves_c : PK_wire_orient_head_to_tail_c;
    if (!join.Run(curves, intervals)) return {};
    return kvpk::UniqueEntityPtr<int>(join.TakeBody());
}

kvpk::UniqueEntityPtr<int> MakePolylineWire(const std::vector<Vector3d>& points) {
    AutoBodyArray lines;
    std::vector<PK_INTERVAL_t> intervals;
    for (std::size_t i = 1; i < points.size(); ++i) {
        Vector3d d = points[i] - points[i - 1];
        const double length = d.Length();
        if (std::abs(d.x) <= kTol && std::abs(d.y) <= kTol && std::abs(d.z) <= kTol) continue;
        if (length > KVM::SSE::kFloatEpsilon) d = d * (1.0 / length);
        const int line = CreatePkLine(points[i - 1], d);
        if (!line) return {};
        lines.push_back(line);
        PK_INTERVAL_t interval{{0, 0}};
        if (PK_CURVE_find_vector_interval(line, PkVector(points[i - 1]), PkVector(points[i]), &interval) !=
            PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            return {};
        }
        intervals.push_back(interval);
    }
    // The lines are copied into the wire; the array deletes them.
    return MakeWireFromCurves(lines.Tags(), intervals, WirePreset::B);
}

bool MakeSheetFromWires(const std::vector<int>& wires, const KV3D::Axis& plane, std::vector<int>& sheets) {
    const Vector3d n = plane.direction;
    Vector3d reference = n;
    for (const Vector3d axis : {Vector3d{1, 0, 0}, Vector3d{0, 1, 0}, Vector3d{0, 0, 1}}) {
        const Vector3d r = n.Cross(axis);
        if (r.Length() > KVM::SSE::kFloatEpsilon) {
            reference = r * (1.0 / r.Length());
            break;
        }
    }
    kvpk::UniqueEntityPtr<int> surface = CreatePkPlane(plane.location, n, reference);
    if (!surface) return false;
    AutoBodyArray copies;
    for (int wire : wires) copies.push_back(wire ? CopyPkEntity(wire).release() : 0);
    std::vector<PK_LOGICAL_t> flags(copies.size(), PK_LOGICAL_true);
    PK_BODY_t sheet = 0;
    if (KV_PK_SHEET_make_from_wires(static_cast<int>(copies.size()), copies.data(), flags.data(), nullptr,
                                    surface.get(), PK_LOGICAL_true, &sheet, 0, nullptr, PK_LOGICAL_true,
                                    nullptr) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        if (sheet) PK_ENTITY_delete(1, &sheet);
        return false;
    }
    kvpk::UniqueEntityPtr<int> made(sheet);
    kvpk::BodyDisjoin split;
    if (!split.Run(made.get())) return false;
    std::vector<int> pieces = split.Bodies();
    made.release();  // the sheet is the first of its pieces
    for (int piece : pieces) copies.ReleaseTag(piece);
    sheets = std::move(pieces);
    return true;
}

bool MakeBodiesOutline(const KV3D::Axis& view, const std::vector<int>& bodies, const std::vector<int>& transforms,
                       std::vector<int>& outlines) {
    std::vector<int> regular, regularTransforms;
    AutoBodyArray result;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const int transform = i < transforms.size() ? transforms[i] : 0;
        if (kvpk::BodyOutline::IsDegenerateSheet(bodies[i], transform, view.direction)) {
            if (auto edgeOn = kvpk::BodyOutline::RunDegenerateSheet(bodies[i], transform, view))
                result.push_back(edgeOn.release());
        } else {
            regular.push_back(bodies[i]);
            regularTransforms.push_back(transform);
        }
    }
    if (!regular.empty()) {
        kvpk::BodyMakeCurvesOutline outline;
        outline.options.projection = 22171;
        outline.options.eye = PkVector(view.location);
        outline.options.project_to_plane = PK_LOGICAL_true;
        if (!outline.Run(static_cast<int>(regular.size()), regular.data(), regularTransforms.data(), view.direction) ||
            outline.count == 0)
            return false;
        std::vector<int> curves(outline.curves, outline.curves + outline.count);
        std::vector<PK_INTERVAL_t> intervals(outline.intervals, outline.intervals + outline.count);
        kvpk::UniqueEntityPtr<int> wire = MakeWireFromCurves(curves, intervals, WirePreset::A);
        if (!wire) return false;
        kvpk::BodyDisjoin split;
        if (!split.Run(wire.get())) return false;
        std::vector<int> pieces = split.Bodies();
        wire.release();  // the wire is the first of its pieces
        AutoBodyArray own(pieces);
        // Edges seen edge on inside the silhouette (the rims of steps) end
        // inside other outline curves, so the pieces do not close. The bodies
        // the turning outlines are made of are turned about an axis in the
        // view's plane, whose outline is their section by that plane: that is
        // taken then.
        bool closed = true;
        for (int piece : pieces) {
            kvpk::WireAccessor accessor(piece);
            Vector3d s, e;
            unsigned char isClosed = 0;
            if (!accessor.AskEnds(s, e, isClosed) || !isClosed || accessor.GetInfo().branched) closed = false;
        }
        if (!closed) {
            Vector3d reference = view.direction.Cross({1, 0, 0});
            if (reference.Length() <= KVM::SSE::kFloatEpsilon) reference = view.direction.Cross({0, 1, 0});
            const LCSystem plane = LCSystem::FromOriginZX(view.location, view.direction, reference);
            kvpk::UniqueEntityPtr<int> section(
                Algorithms::GetSectedBodiesOutline(regular, regularTransforms, plane, 1e-6));
            kvpk::BodyDisjoin loops;
            if (section && loops.Run(section.get())) {
                own.DeleteAll();
                pieces = loops.Bodies();
                section.release();
                own.Append(pieces);
            }
        }
        result.Append(own.ReleaseAll());
    }
    outlines = result.ReleaseAll();
    return true;
}

}  // namespace Kavri::Cam::MW::Turning

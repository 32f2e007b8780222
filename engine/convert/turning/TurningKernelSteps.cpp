#include "engine/convert/turning/TurningKernelSteps.h"

#include "engine/framework/PkEntityHelpers.h"

#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"

namespace Kavri::Cam::MW {

kvpk::UniqueEntityPtr<int> JoinCurvesToWire(const std::vector<int>& curves, const std::vector<PK_INTERVAL_t>& intervals,
                                            int orientation, bool allowDisjoint) {
    if (curves.empty() || curves.size() != intervals.size()) return {};
    kvpk::CurveMakeWire join;
    join.options.o_t_version = 3;
    join.options.tolerance = 1e-6;
    join.options.allow_disjoint = allowDisjoint ? PK_LOGICAL_true : PK_LOGICAL_false;
    join.options.allow_general = PK_LOGICAL_false;
    join.options.check = PK_LOGICAL_false;
    join.options.want_edges = PK_LOGICAL_false;
    join.options.want_indices = PK_LOGICAL_false;
    join.options.orientation = orientation;
    if (!join.Run(curves, intervals)) return {};
    return kvpk::UniqueEntityPtr<int>(join.TakeBody());
}

void AskEdgeCurves(int body, std::vector<int>& curves, std::vector<PK_INTERVAL_t>& intervals) {
    const AskBodyEdges edges(body);
    for (PK_EDGE_t edge : edges) {
        PK_CURVE_t curve = 0;
        PK_CLASS_t klass = 0;
        PK_VECTOR_t ends[2];
        PK_INTERVAL_t interval{{0, 0}};
        PK_LOGICAL_t sense = PK_LOGICAL_true;
        if (PK_EDGE_ask_geometry(edge, PK_LOGICAL_true, &curve, &klass, ends, &interval, &sense) != PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            curve = 0;
            interval = {{0, 0}};
        }
        curves.push_back(curve);
        intervals.push_back(interval);
    }
}

kvpk::UniqueEntityPtr<int> CreatePkPlane(const PK_PLANE_sf_t& plane) {
    PK_PLANE_t tag = 0;
    if (PK_PLANE_create(&plane, &tag) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        if (tag) PK_ENTITY_delete(1, &tag);
        return {};
    }
    return kvpk::UniqueEntityPtr<int>(tag);
}

kvpk::UniqueEntityPtr<int> CreatePkPlane(const KVM::SSE::Vector3d& location, const KVM::SSE::Vector3d& normal,
                                         const KVM::SSE::Vector3d& reference) {
    PK_PLANE_sf_t plane{};
    plane.basis_set.location = PkVector(location);
    plane.basis_set.axis = PkVector(normal);
    plane.basis_set.ref_direction = PkVector(reference);
    return CreatePkPlane(plane);
}

bool SectionBodyBySurface(int body, int surface, std::vector<int>& front, std::vector<int>& back) {
    kvpk::UniqueEntityPtr<int> copy = CopyPkEntity(body);
    if (!copy) return false;
    kvpk::BodySectionWithSurf section;
    section.options.o_t_version = 5;
    section.options.section_mode = 18202;
    section.options.reserved = 0;
    section.options.want_section_edges = PK_LOGICAL_false;
    section.options.merge_faces = PK_LOGICAL_false;
    section.options.check = PK_LOGICAL_false;
    section.options.fence = 21811;
    section.options.tolerance = 1e-5;
    section.options.max_gap = 0.0;
    section.options.reserved2 = 0;
    section.options.result_type = 26620;
    if (!section.Run(copy.get(), surface)) return false;  // the copy is deleted with its holder
    copy.release();  // consumed by the section: its pieces are the results
    for (int piece : section.TakeFront()) front.push_back(piece);
    for (int piece : section.TakeBack()) back.push_back(piece);
    return true;
}

}  // namespace Kavri::Cam::MW

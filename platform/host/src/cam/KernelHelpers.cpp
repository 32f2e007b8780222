#include "KernelHelpers.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/LogDiagnostics.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Transf.h"
#include "kavri/win/CString.h"

#include <cmath>

namespace Kavri::Cam::Kernel {
namespace {

// The modeller's own messages go to the host's diagnostic log, at the level
// the host gives reasons of failures.
const bool g_modellerMessagesLogged = [] {
    kvpk::SetModellerMessageSink([](int, const std::string& text) {
        const CString line("modeller: " + text);
        KVLog_WriteW(3, line.GetString(), line.GetLength());
    });
    return true;
}();

using KVM::SSE::Vector3d;

PK_VECTOR_t Vec(const Vector3d& v) { return {{v.x, v.y, v.z}}; }

Vector3d InPlane(const LCSystem& plane, const KVM::SSE::Vector2d& p) {
    return plane.GetOrigin() + plane.GetXAxis() * p.x + plane.GetYAxis() * p.y;
}

// One curve with its interval for a segment; false for a segment of no length.
bool SegmentCurve(const Geometry2D::ICurveSegment& segment, const LCSystem& plane, PK_CURVE_t& curve,
                  PK_INTERVAL_t& interval) {
    const Vector3d start = InPlane(plane, segment.GetStart());
    if (segment.GetKind() == Geometry2D::SegmentKind::Line) {
        Vector3d d = InPlane(plane, segment.GetEnd()) - start;
        const double length = d.Length();
        if (length < 1e-9) return false;
        PK_LINE_sf_t line{{Vec(start), Vec(d / length)}};
        if (PK_LINE_create(&line, &curve) != PK_ERROR_no_errors) {
            Flush();
            return false;
        }
        interval = {{0.0, length}};
        return true;
    }
    const auto& arc = static_cast<const Geometry2D::Arc&>(segment);
    const double radius = arc.GetRadius();
    const double sweep = arc.GetSweep();
    if (radius < 1e-9 || std::abs(sweep) < 1e-12) return false;
    const Vector3d center = InPlane(plane, arc.GetCenter());
    Vector3d axis = plane.GetZAxis().Normalized();
    if (sweep < 0.0) axis = -axis;  // the circle runs the arc's way
    const Vector3d ref = (start - center) / radius;
    PK_CIRCLE_sf_t circle{{Vec(center), Vec(axis), Vec(ref)}, radius};
    if (PK_CIRCLE_create(&circle, &curve) != PK_ERROR_no_errors) {
        Flush();
        return false;
    }
    interval = {{0.0, std::abs(sweep)}};
    return true;
}

}  // namespace

void Flush() { kvpk::concurrency::Manager::flushLastError(false); }

kvpk::SharedEntityPtr Share(int tag) { return kvpk::SharedEntityPtr(tag, kvpk::kEntityOwned); }

int TagOf(const kvpk::SharedEntityPtr& entity) { return entity.GetEntity(); }

PK_TRANSF_t MakeTransf(const KVM::SSE::Matrix4d& m) { return kvpk::Transf::Convert(m); }

std::optional<std::array<double, 6>> PlacedBox(PK_ENTITY_t entity, const KVM::SSE::Matrix4d& placement) {
    if (entity == PK_ENTITY_null) return std::nullopt;
    PK_BOX_t box{};
    if (placement.IsIdentity(1e-12)) {
        if (PK_TOPOL_find_box(entity, &box) != PK_ERROR_no_errors) {
            Flush();
            return std::nullopt;
        }
    } else {
        // A non-aligned box with its axes fixed to the global ones is the
        // exact global box of the moved entity.
        const PK_TRANSF_t transf = MakeTransf(placement);
        PK_TOPOL_find_nabox_o_t options;
        options.have_axes = PK_LOGICAL_true;
        options.axes = {{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}};
        PK_NABOX_sf_t nabox{};
        const PK_ERROR_code_t error = PK_TOPOL_find_nabox(1, &entity, &transf, &options, &nabox);
        if (transf != PK_ENTITY_null) PK_ENTITY_delete(1, &transf);
        if (error != PK_ERROR_no_errors) {
            Flush();
            return std::nullopt;
        }
        box = nabox.box;
    }
    return std::array<double, 6>{box.coord[0], box.coord[1], box.coord[2], box.coord[3], box.coord[4], box.coord[5]};
}

void Merge(std::optional<std::array<double, 6>>& box, const std::array<double, 6>& other) {
    if (!box) {
        box = other;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        (*box)[i] = std::min((*box)[i], other[i]);
        (*box)[i + 3] = std::max((*box)[i + 3], other[i + 3]);
    }
}

PK_BODY_t MakeWire(const Geometry2D::Curve& curve, const LCSystem& plane) {
    std::vector<PK_CURVE_t> curves;
    std::vector<PK_INTERVAL_t> intervals;
    for (const auto& segment : curve) {
        PK_CURVE_t c = PK_ENTITY_null;
        PK_INTERVAL_t interval{};
        if (SegmentCurve(*segment, plane, c, interval)) {
            curves.push_back(c);
            intervals.push_back(interval);
        }
    }
    PK_BODY_t wire = PK_ENTITY_null;
    if (!curves.empty()) {
        PK_CURVE_make_wire_body_o_t options;
        options.tolerance = Algorithms::kCurveJoinTolerance;
        options.allow_disjoint = PK_LOGICAL_false;
        options.orientation = PK_wire_orient_head_to_tail_c;
        int nEdges = 0;
        PK_EDGE_t* edges = nullptr;
        int* indices = nullptr;
        if (PK_CURVE_make_wire_body_2(static_cast<int>(curves.size()), curves.data(), intervals.data(), &options,
                                      &wire, &nEdges, &edges, &indices) != PK_ERROR_no_errors) {
            Flush();
            wire = PK_ENTITY_null;
        }
        PK_MEMORY_free(edges);
        PK_MEMORY_free(indices);
        // The wire copied the curves; ours go.
        PK_ENTITY_delete(static_cast<int>(curves.size()), curves.data());
    }
    return wire;
}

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
        Flush();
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
        Flush();
        wire = PK_ENTITY_null;
    }
    PK_TOPOL_track_r_f(&tracking);
    return wire;
}

PK_BODY_t WireOfLoop(PK_LOOP_t loop) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    if (PK_LOOP_ask_edges(loop, &n, &edges) != PK_ERROR_no_errors) {
        Flush();
        return PK_ENTITY_null;
    }
    const PK_BODY_t wire = WireOfEdges(n, edges);
    PK_MEMORY_free(edges);
    return wire;
}

}  // namespace

PK_ENTITY_t CopyOf(PK_ENTITY_t entity) {
    PK_ENTITY_t copy = PK_ENTITY_null;
    if (entity == PK_ENTITY_null) return PK_ENTITY_null;
    if (PK_ENTITY_copy(entity, &copy) != PK_ERROR_no_errors) {
        Flush();
        return PK_ENTITY_null;
    }
    return copy;
}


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

}  // namespace Kavri::Cam::Kernel

#include "kavri/scene/PickFilters.h"

#include "kavri/host/Document.h"
#include "kavri/host/Geometry2D.h"
#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/Tool.h"
#include "kavri/host/Units.h"
#include "kavri/kvpk/Error.h"
#include "kavri/pk/pk.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace Kavri::Cam::Pemlo {
namespace {
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

constexpr double kAngle = 1e-6;   // radians
constexpr double kLength = 1e-6;  // metres
constexpr double kToolClearance = 1e-8;  // metres a thread mill must be narrower than its hole

// Kernel calls answer codes; a failure only means "not this shape".
struct Flush {
    ~Flush() { kvpk::concurrency::Manager::flushLastError(false); }
};

Vector3d V(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }

bool Parallel(const Vector3d& a, const Vector3d& b) {
    const double la = a.Length(), lb = b.Length();
    return la > 0 && lb > 0 && a.Cross(b).Length() <= la * lb * kAngle;
}

bool Perpendicular(const Vector3d& a, const Vector3d& b) {
    const double la = a.Length(), lb = b.Length();
    return la > 0 && lb > 0 && std::abs(a.Dot(b)) <= la * lb * kAngle;
}

// Mode 0: the normal along the axis; 1: the plane holds the axis direction.
bool NormalMatches(const Vector3d& normal, const Vector3d& axis, int mode) {
    return mode == 1 ? Perpendicular(normal, axis) : Parallel(normal, axis);
}

bool ClosedStateMatches(bool closed, int state) {
    return state == ClosedOnly ? closed : state == OpenOnly ? !closed : true;
}

std::string Flag(bool b) { return b ? "true" : "false"; }

std::string ToolName(const Kavri::Cam::Tool* tool) { return tool ? tool->GetName().ToUtf8() : std::string("none"); }

std::string SideName(const std::optional<ThreadSide>& side) {
    return side ? std::to_string(static_cast<int>(*side)) : std::string("none");
}

// A picked element of a body, or null.
const AddSelScnObj* Element(SelectableObject& object, IdentifyType type) {
    auto* element = dynamic_cast<const AddSelScnObj*>(&object);
    return element && element->AsIdentify()->GetIdentifyType() == type ? element : nullptr;
}

const Matrix4d& Placement(const AddSelScnObj& element) { return element.GetOwnerBody()->GetTransform(); }

// A face's surface in global coordinates.
struct Surface {
    PK_CLASS_t klass = PK_CLASS_null;
    Vector3d location;
    Vector3d axis;  // the plane's normal, the cylinder's or cone's axis (a cone widens along it)
    double radius = 0.0;
    double semiAngle = 0.0;
};

std::optional<Surface> SurfaceOf(const AddSelScnObj& face) {
    Flush flush;
    PK_SURF_t surf = PK_ENTITY_null;
    if (PK_FACE_ask_surf(face.GetEntity(), &surf) != PK_ERROR_no_errors) return std::nullopt;
    Surface s;
    if (PK_SURF_ask_class(surf, &s.klass) != PK_ERROR_no_errors) return std::nullopt;
    PK_AXIS2_sf_t basis{};
    if (s.klass == PK_CLASS_plane) {
        PK_PLANE_sf_t sf{};
        if (PK_PLANE_ask(surf, &sf) != PK_ERROR_no_errors) return std::nullopt;
        basis = sf.basis_set;
    } else if (s.klass == PK_CLASS_cyl) {
        PK_CYL_sf_t sf{};
        if (PK_CYL_ask(surf, &sf) != PK_ERROR_no_errors) return std::nullopt;
        basis = sf.basis_set;
        s.radius = sf.radius;
    } else if (s.klass == PK_CLASS_cone) {
        PK_CONE_sf_t sf{};
        if (PK_CONE_ask(surf, &sf) != PK_ERROR_no_errors) return std::nullopt;
        basis = sf.basis_set;
        s.radius = sf.radius;
        s.semiAngle = sf.semi_angle;
    } else {
        return s;
    }
    const Matrix4d& m = Placement(face);
    s.location = m.TransformPoint(V(basis.location));
    s.axis = m.TransformVector(V(basis.axis)).Normalized();
    return s;
}

// The face's outward normal (out of the material) at an inner point, global.
bool InnerPointAndNormal(const AddSelScnObj& face, Vector3d& point, Vector3d& normal) {
    Flush flush;
    PK_VECTOR_t p{}, n{};
    PK_UV_t uv{};
    if (PK_FACE_find_interior_vec(face.GetEntity(), &p, &uv) != PK_ERROR_no_errors) return false;
    if (PK_FACE_eval_normal(face.GetEntity(), uv, &p, &n) != PK_ERROR_no_errors) return false;
    const Matrix4d& m = Placement(face);
    point = m.TransformPoint(V(p));
    normal = m.TransformVector(V(n)).Normalized();
    return true;
}

// Whether the material lies outside the round surface (a hole's wall).
bool IsConcave(const AddSelScnObj& face, const Surface& s) {
    Vector3d p, n;
    if (!InnerPointAndNormal(face, p, n)) return false;
    const Vector3d d = p - s.location;
    const Vector3d radial = d - s.axis * d.Dot(s.axis);
    return n.Dot(radial) < 0;
}

// Whether the face goes all round its axis (its angle parameter spans a turn).
bool IsFullTurn(const AddSelScnObj& face) {
    Flush flush;
    PK_UVBOX_t box{};
    if (PK_FACE_find_uvbox(face.GetEntity(), &box) != PK_ERROR_no_errors) return false;
    return box.param[2] - box.param[0] >= 2 * std::numbers::pi - kAngle;
}

std::vector<Vector3d> FaceVertices(const AddSelScnObj& face) {
    Flush flush;
    std::vector<Vector3d> points;
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    if (PK_FACE_ask_vertices(face.GetEntity(), &n, &vertices) != PK_ERROR_no_errors) return points;
    for (int i = 0; i < n; ++i) {
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t sf{};
        if (PK_VERTEX_ask_point(vertices[i], &point) == PK_ERROR_no_errors && PK_POINT_ask(point, &sf) == PK_ERROR_no_errors)
            points.push_back(Placement(face).TransformPoint(V(sf.position)));
    }
    PK_MEMORY_free(vertices);
    return points;
}

// A number parameter of the tool in the given unit, when it has one.
std::optional<double> ToolValue(const Kavri::Cam::Tool* tool, const wchar_t* name, const kvtypes::Unit* unit) {
    if (!tool) return std::nullopt;
    for (const auto& entry : tool->GetParameters().GetEntries()) {
        if (!entry.descriptor || entry.descriptor->GetSystemName() != name) continue;
        const Kavri::Cam::BaseValue* value = tool->GetParameters().GetValueOrDefaultSafe(*entry.descriptor);
        if (const auto* d = dynamic_cast<const Kavri::Cam::DoubleValue*>(value))
            return d->HasUnit() ? d->GetValueAs(unit) : d->GetValue();
        if (const auto* i = dynamic_cast<const Kavri::Cam::IntValue*>(value)) return static_cast<double>(i->GetValue());
    }
    return std::nullopt;
}

std::optional<double> ToolLength(const Kavri::Cam::Tool* tool, const wchar_t* name) {
    return ToolValue(tool, name, KVUnits::Meter.GetUnit());
}

bool IsTap(const Kavri::Cam::Tool* tool) {
    return tool && dynamic_cast<const Kavri::Cam::Tools2::TapAxialToolLogic*>(tool->GetLogic()) != nullptr;
}

bool IsThreadMill(const Kavri::Cam::Tool* tool) {
    return tool && dynamic_cast<const Kavri::Cam::Tools2::ThreadMillLogic*>(tool->GetLogic()) != nullptr;
}

// The diameter the tool cuts, metres: its logic's answer, else its Diameter member.
std::optional<double> CuttingDiameter(const Kavri::Cam::Tool* tool) {
    if (!tool) return std::nullopt;
    if (const auto* logic = dynamic_cast<const Kavri::Cam::Tools2::ToolLogicBase*>(tool->GetLogic()))
        return logic->GetCuttingDiameter(tool->GetParameters());
    return ToolLength(tool, L"Diameter");
}

// An edge's curve in global coordinates, and whether it closes on itself.
struct EdgeCurve {
    PK_CLASS_t klass = PK_CLASS_null;
    Vector3d location;
    Vector3d axis;  // the line's direction, the circle's normal
    bool closed = false;
};

std::optional<EdgeCurve> EdgeCurveOf(const AddSelScnObj& edge) {
    Flush flush;
    PK_CURVE_t curve = PK_ENTITY_null;
    EdgeCurve c;
    PK_VECTOR_t ends[2]{};
    PK_INTERVAL_t interval{};
    PK_LOGICAL_t sense = PK_LOGICAL_true;
    if (PK_EDGE_ask_geometry(edge.GetEntity(), PK_LOGICAL_false, &curve, &c.klass, ends, &interval, &sense) !=
        PK_ERROR_no_errors)
        return std::nullopt;
    const Matrix4d& m = Placement(edge);
    PK_VERTEX_t vertices[2] = {PK_ENTITY_null, PK_ENTITY_null};
    if (PK_EDGE_ask_vertices(edge.GetEntity(), vertices) == PK_ERROR_no_errors)
        c.closed = vertices[0] == vertices[1] || (V(ends[0]) - V(ends[1])).Length() <= kLength;
    if (c.klass == PK_CLASS_line) {
        PK_LINE_sf_t sf{};
        if (PK_LINE_ask(curve, &sf) != PK_ERROR_no_errors) return std::nullopt;
        c.location = m.TransformPoint(V(sf.basis_set.location));
        c.axis = m.TransformVector(V(sf.basis_set.axis)).Normalized();
    } else if (c.klass == PK_CLASS_circle) {
        PK_CIRCLE_sf_t sf{};
        if (PK_CIRCLE_ask(curve, &sf) != PK_ERROR_no_errors) return std::nullopt;
        c.location = m.TransformPoint(V(sf.basis_set.location));
        c.axis = m.TransformVector(V(sf.basis_set.axis)).Normalized();
    }
    return c;
}

// The face a loop bounds, as an element of the same body object.
const AddSelScnObj* FaceOfLoop(const AddSelScnObj& loop) {
    Flush flush;
    PK_FACE_t face = PK_ENTITY_null;
    if (PK_LOOP_ask_face(loop.GetEntity(), &face) != PK_ERROR_no_errors) return nullptr;
    CKvw32Doc* document = loop.GetDocumentPtr();
    if (!document) return nullptr;
    CKVBodyRepresentation& owner = loop.GetOwnerObject();
    const int count = document->CountElements(owner, IdentifyType::Face);
    for (int i = 0; i < count; ++i)
        if (AddSelScnObj* f = document->GetElement(owner, IdentifyType::Face, i);
            f && f->GetEntity() == face && f->GetOwnerBody() == loop.GetOwnerBody())
            return f;
    return nullptr;
}

std::vector<AddSelScnObj*> FacesOfEdge(const AddSelScnObj& edge) {
    Flush flush;
    std::vector<AddSelScnObj*> faces;
    int n = 0;
    PK_FACE_t* tags = nullptr;
    if (PK_EDGE_ask_faces(edge.GetEntity(), &n, &tags) != PK_ERROR_no_errors) return faces;
    CKvw32Doc* document = edge.GetDocumentPtr();
    CKVBodyRepresentation& owner = edge.GetOwnerObject();
    const int count = document ? document->CountElements(owner, IdentifyType::Face) : 0;
    for (int i = 0; i < count; ++i)
        if (AddSelScnObj* f = document->GetElement(owner, IdentifyType::Face, i);
            f && f->GetOwnerBody() == edge.GetOwnerBody() && std::find(tags, tags + n, f->GetEntity()) != tags + n)
            faces.push_back(f);
    PK_MEMORY_free(tags);
    return faces;
}

bool PlaneOf(SelectableObject& object, LCSystem& plane, bool& closed) {
    if (auto* path = dynamic_cast<const Path2Dto3D*>(&object)) {
        closed = path->GetPath3D().IsClosed();
        return path->GetPath3D().GetPlane(GM_PlaneSystem, plane, false);
    }
    if (auto* profile = dynamic_cast<const Profile2Dto3D*>(&object)) {
        closed = profile->GetCurves().AllClosed();
        plane = profile->GetCurves().GetPlane();
        return true;
    }
    return false;
}

// One closed curve made of arcs about one centre with one radius.
bool IsCircle(const Kavri::Cam::Geometry2D::Curve& curve) {
    if (curve.IsEmpty()) return false;
    const auto* first = dynamic_cast<const Kavri::Cam::Geometry2D::Arc*>(&curve.GetAt(0));
    if (!first) return false;
    double sweep = 0.0;
    for (const auto& segment : curve) {
        const auto* arc = dynamic_cast<const Kavri::Cam::Geometry2D::Arc*>(segment.get());
        if (!arc || (arc->GetCenter() - first->GetCenter()).Length() > 1e-9 ||
            std::abs(arc->GetRadius() - first->GetRadius()) > 1e-9)
            return false;
        sweep += std::abs(arc->GetSweep());
    }
    return std::abs(sweep - 2 * std::numbers::pi) <= 1e-6;
}

bool FaceParallel(const AddSelScnObj& face, const Vector3d& axis) {
    const auto s = SurfaceOf(face);
    if (!s) return false;
    if (s->klass == PK_CLASS_plane) return Perpendicular(s->axis, axis);
    if (s->klass == PK_CLASS_cyl || s->klass == PK_CLASS_cone) return Parallel(s->axis, axis);
    return false;
}

// The sheet bodies of a body object all lie in one plane: its normal.
std::optional<Vector3d> FlatNormal(const CKVBodyRepresentation& body) {
    Flush flush;
    std::optional<Vector3d> normal;
    Vector3d origin;
    for (int b = 0; b < body.GetBodyCount(); ++b) {
        const GeometricBody* g = body.GetBody(b);
        if (!g || g->GetBodyType() != BodyType::Sheet) return std::nullopt;
        int n = 0;
        PK_FACE_t* faces = nullptr;
        if (PK_BODY_ask_faces(g->GetBodyTag(), &n, &faces) != PK_ERROR_no_errors) return std::nullopt;
        bool flat = n > 0;
        for (int i = 0; i < n && flat; ++i) {
            PK_SURF_t surf = PK_ENTITY_null;
            PK_CLASS_t klass = PK_CLASS_null;
            PK_PLANE_sf_t sf{};
            flat = PK_FACE_ask_surf(faces[i], &surf) == PK_ERROR_no_errors &&
                   PK_SURF_ask_class(surf, &klass) == PK_ERROR_no_errors && klass == PK_CLASS_plane &&
                   PK_PLANE_ask(surf, &sf) == PK_ERROR_no_errors;
            if (!flat) break;
            const Vector3d nrm = g->GetTransform().TransformVector(V(sf.basis_set.axis)).Normalized();
            const Vector3d at = g->GetTransform().TransformPoint(V(sf.basis_set.location));
            if (!normal) {
                normal = nrm;
                origin = at;
            } else {
                flat = Parallel(*normal, nrm) && std::abs((at - origin).Dot(*normal)) <= kLength;
            }
        }
        PK_MEMORY_free(faces);
        if (!flat) return std::nullopt;
    }
    return normal;
}
}  // namespace

// --- the base ---

bool ShapeFilter::CanSelect(const Kavri::Cam::GenericObjectInfo& candidate) const {
    return candidate.object && Accepts(*candidate.object);
}

SelectableObject* ShapeFilter::CanSelect(SelectableObject& object) const { return Accepts(object) ? &object : nullptr; }

// --- round faces ---

CylinderFaceFilterWithAxisCheck::CylinderFaceFilterWithAxisCheck(bool partial, const LCSystem& frame,
                                                                 Kavri::Cam::Tool* tool, std::optional<ThreadSide> side)
    : ShapeFilter(GR_TopologyElement, "CylinderFaceFilterWithAxisCheck(" + Flag(partial) + ", tool " + ToolName(tool) +
                                          ", side " + SideName(side) + ")"),
      partial_(partial), frame_(frame), tool_(tool), side_(side) {}

bool CylinderFaceFilterWithAxisCheck::Accepts(SelectableObject& object) const {
    const AddSelScnObj* face = Element(object, IdentifyType::Face);
    if (!face) return false;
    const auto s = SurfaceOf(*face);
    if (!s || s->klass != PK_CLASS_cyl || !Parallel(s->axis, frame_.GetZAxis())) return false;
    if (!partial_ && !IsFullTurn(*face)) return false;
    const bool hole = IsConcave(*face, *s);
    if (side_ && hole != (*side_ == ThreadSide::Internal)) return false;
    if (hole && tool_) {
        // A tap goes into the hole its core fits; a thread mill, circling
        // inside, must be narrower than the hole; any other tool must fit.
        if (IsTap(tool_)) {
            const std::optional<double> core = ToolLength(tool_, L"CoreDiameter");
            if (core && *core > 2 * s->radius + kLength) return false;
        } else if (const std::optional<double> d = CuttingDiameter(tool_)) {
            if (IsThreadMill(tool_) ? 2 * s->radius - *d <= kToolClearance : *d > 2 * s->radius + kLength) return false;
        }
    }
    return true;
}

ConeFaceFilterWithAxisCheck::ConeFaceFilterWithAxisCheck(bool partial, const LCSystem& frame, Kavri::Cam::Tool* tool,
                                                         int mode)
    : ShapeFilter(GR_TopologyElement, "ConeFaceFilterWithAxisCheck(" + Flag(partial) + ", tool " + ToolName(tool) +
                                          ", mode " + std::to_string(mode) + ")"),
      partial_(partial), frame_(frame), tool_(tool), mode_(mode) {}

bool ConeFaceFilterWithAxisCheck::Accepts(SelectableObject& object) const {
    const AddSelScnObj* face = Element(object, IdentifyType::Face);
    if (!face) return false;
    const auto s = SurfaceOf(*face);
    if (!s || s->klass != PK_CLASS_cone || !Parallel(s->axis, frame_.GetZAxis())) return false;
    if (!partial_ && !IsFullTurn(*face)) return false;
    const int kinds = (mode_ & 7) ? (mode_ & 7) : 3;
    const bool concave = IsConcave(*face, *s);
    const bool upwards = s->axis.Dot(frame_.GetZAxis()) > 0;
    // The apex where the cone closes; a drill point reaches it.
    const Vector3d apex = s->location - s->axis * (s->radius / std::tan(s->semiAngle));
    const std::vector<Vector3d> vertices = FaceVertices(*face);
    double lowest = 1e300, highest = -1e300, widest = 0.0;
    bool reachesApex = false;
    for (const Vector3d& v : vertices) {
        const double along = (v - apex).Dot(s->axis);
        lowest = std::min(lowest, along);
        highest = std::max(highest, along);
        widest = std::max(widest, along * std::tan(s->semiAngle));
        reachesApex = reachesApex || (v - apex).Length() <= kLength;
    }
    if (vertices.empty()) return false;
    bool kind = false;
    if ((kinds & 1) && concave && upwards && reachesApex) kind = true;
    if ((kinds & 2) && concave && upwards && !reachesApex) kind = true;
    if ((kinds & 4) && !concave) kind = true;
    if (!kind) return false;
    if ((mode_ & 8) && tool_)
        if (const auto d = ToolLength(tool_, L"Diameter"); d && 2 * widest > *d + kLength) return false;
    if ((mode_ & 16) && IsTap(tool_)) {
        // A tap enters a cone whose mouth is at least as wide as its core.
        if (const auto core = ToolLength(tool_, L"CoreDiameter"); core && 2 * widest < *core - kLength) return false;
    } else if ((mode_ & 16) && tool_) {
        std::optional<double> angle = ToolValue(tool_, L"PointAngle", KVUnits::Degree.GetUnit());
        if (!angle) angle = ToolValue(tool_, L"TipAngle", KVUnits::Degree.GetUnit());
        if (angle && std::abs(2 * s->semiAngle * 180.0 / std::numbers::pi - *angle) > 0.5) return false;
    }
    if ((mode_ & 32) && tool_)
        if (const auto length = ToolLength(tool_, L"CuttingLength"); length && highest - lowest > *length + kLength)
            return false;
    return true;
}

ConeFaceForThreadingFilter::ConeFaceForThreadingFilter(bool partial, const LCSystem& frame, std::optional<ThreadSide> side)
    : ShapeFilter(GR_TopologyElement, "ConeFaceForThreadingFilter(" + Flag(partial) + ", side " + SideName(side) + ")"),
      partial_(partial), frame_(frame), side_(side) {}

bool ConeFaceForThreadingFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* face = Element(object, IdentifyType::Face);
    if (!face) return false;
    const auto s = SurfaceOf(*face);
    if (!s || s->klass != PK_CLASS_cone || !Parallel(s->axis, frame_.GetZAxis())) return false;
    if (!partial_ && !IsFullTurn(*face)) return false;
    return !side_ || IsConcave(*face, *s) == (*side_ == ThreadSide::Internal);
}

// --- planes ---

PlaneFaceFilter::PlaneFaceFilter(bool flag) : ShapeFilter(GR_TopologyElement, "PlaneFaceFilter(" + Flag(flag) + ")") {}

bool PlaneFaceFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* face = Element(object, IdentifyType::Face);
    const auto s = face ? SurfaceOf(*face) : std::nullopt;
    return s && s->klass == PK_CLASS_plane;
}

PlaneFaceWithNormalCheckFilter::PlaneFaceWithNormalCheckFilter(bool flag, const LCSystem& frame, int mode, bool flag2)
    : ShapeFilter(GR_TopologyElement, "PlaneFaceWithNormalCheckFilter(" + Flag(flag) + ", mode " + std::to_string(mode) +
                                          ", " + Flag(flag2) + ")"),
      frame_(frame), mode_(mode) {}

bool PlaneFaceWithNormalCheckFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* face = Element(object, IdentifyType::Face);
    const auto s = face ? SurfaceOf(*face) : std::nullopt;
    return s && s->klass == PK_CLASS_plane && NormalMatches(s->axis, frame_.GetZAxis(), mode_);
}

PlaneProfile3DWithNormalCheckFilter::PlaneProfile3DWithNormalCheckFilter(const LCSystem& frame, int mode)
    : ShapeFilter(GR_Profile3D, "PlaneProfile3DWithNormalCheckFilter(mode " + std::to_string(mode) + ")"),
      frame_(frame), mode_(mode) {}

PlaneProfile3DWithNormalCheckFilter::PlaneProfile3DWithNormalCheckFilter(const LCSystem& frame, int mode, int closedState,
                                                                         const char* name)
    : ShapeFilter(GR_Profile3D, std::string(name) + "(mode " + std::to_string(mode) + ", closed state " +
                                    std::to_string(closedState) + ")"),
      frame_(frame), mode_(mode), closedState_(closedState) {}

bool PlaneProfile3DWithNormalCheckFilter::Accepts(SelectableObject& object) const {
    if (!dynamic_cast<const Profile2Dto3D*>(&object)) return false;
    LCSystem plane;
    bool closed = false;
    return PlaneOf(object, plane, closed) && closed && ClosedStateMatches(closed, closedState_) &&
           NormalMatches(plane.GetZAxis(), frame_.GetZAxis(), mode_);
}

PlaneProfile3DWithNormalCheckForThreadingFilter::PlaneProfile3DWithNormalCheckForThreadingFilter(const LCSystem& frame,
                                                                                                 int mode, int closedState)
    : PlaneProfile3DWithNormalCheckFilter(frame, mode, closedState, "PlaneProfile3DWithNormalCheckForThreadingFilter") {}

PlanePathWithNormalCheckFilter::PlanePathWithNormalCheckFilter(const LCSystem& frame, int mode, int closedState,
                                                               const char* name)
    : ShapeFilter(GR_Path3D, std::string(name ? name : "PlanePathWithNormalCheckFilter") + "(mode " +
                                 std::to_string(mode) + ", closed state " + std::to_string(closedState) + ")"),
      frame_(frame), mode_(mode), closedState_(closedState) {}

bool PlanePathWithNormalCheckFilter::Accepts(SelectableObject& object) const {
    if (!dynamic_cast<const Path2Dto3D*>(&object)) return false;
    LCSystem plane;
    bool closed = false;
    return PlaneOf(object, plane, closed) && ClosedStateMatches(closed, closedState_) &&
           NormalMatches(plane.GetZAxis(), frame_.GetZAxis(), mode_);
}

PlanePathWithNormalCheckForThreadingFilter::PlanePathWithNormalCheckForThreadingFilter(const LCSystem& frame, int mode,
                                                                                       int closedState)
    : PlanePathWithNormalCheckFilter(frame, mode, closedState, "PlanePathWithNormalCheckForThreadingFilter") {}

ClosedPlanePathWithNormalCheckFilter::ClosedPlanePathWithNormalCheckFilter(bool, const LCSystem& frame)
    : PlanePathWithNormalCheckFilter(frame, 0, ClosedOnly, "ClosedPlanePathWithNormalCheckFilter") {}

// --- closed shapes ---

ClosedPath3DFilter::ClosedPath3DFilter(bool closed)
    : ShapeFilter(GR_Path3D, "ClosedPath3DFilter(" + Flag(closed) + ")"), closed_(closed) {}

bool ClosedPath3DFilter::Accepts(SelectableObject& object) const {
    auto* path = dynamic_cast<const Path2Dto3D*>(&object);
    return path && (!closed_ || path->GetPath3D().IsClosed());
}

ClosedProfile3DFilter::ClosedProfile3DFilter(bool closed)
    : ShapeFilter(GR_Profile3D, "ClosedProfile3DFilter(" + Flag(closed) + ")"), closed_(closed) {}

bool ClosedProfile3DFilter::Accepts(SelectableObject& object) const {
    auto* profile = dynamic_cast<const Profile2Dto3D*>(&object);
    return profile && (!closed_ || profile->GetCurves().AllClosed());
}

ClosedEdgeFilter::ClosedEdgeFilter(bool closed)
    : ShapeFilter(GR_TopologyElement, "ClosedEdgeFilter(" + Flag(closed) + ")"), closed_(closed) {}

bool ClosedEdgeFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* edge = Element(object, IdentifyType::Edge);
    if (!edge) return false;
    const auto c = EdgeCurveOf(*edge);
    return c && (!closed_ || c->closed);
}

LoopOutInCheckFilter::LoopOutInCheckFilter(int loopType)
    : ShapeFilter(GR_TopologyElement, "LoopOutInCheckFilter(" + std::to_string(loopType) + ")"), loopType_(loopType) {}

bool LoopOutInCheckFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* loop = Element(object, IdentifyType::Loop);
    if (!loop) return false;
    Flush flush;
    PK_LOOP_type_t type = PK_LOOP_type_unclear_c;
    if (PK_LOOP_ask_type(loop->GetEntity(), &type) != PK_ERROR_no_errors) return false;
    if (loopType_ == 1) return type == PK_LOOP_type_outer_c || type == PK_LOOP_type_likely_outer_c;
    if (loopType_ == 2) return type == PK_LOOP_type_inner_c || type == PK_LOOP_type_likely_inner_c;
    return false;
}

LoopWithNormalCheckFilter::LoopWithNormalCheckFilter(const LCSystem& frame)
    : FrameShapeFilter(GR_TopologyElement, "LoopWithNormalCheckFilter", frame) {}

bool LoopWithNormalCheckFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* loop = Element(object, IdentifyType::Loop);
    const AddSelScnObj* face = loop ? FaceOfLoop(*loop) : nullptr;
    const auto s = face ? SurfaceOf(*face) : std::nullopt;
    return s && s->klass == PK_CLASS_plane && Parallel(s->axis, frame_.GetZAxis());
}

// --- not parallel to an axis ---

NotParallelAxisCheckFilter::NotParallelAxisCheckFilter(Kind kind, const Vector3d& axis, int closedState, const char* name)
    : ShapeFilter(kind == Kind::Profile ? GR_Profile3D : kind == Kind::Path ? GR_Path3D : GR_TopologyElement,
                  std::string(name) + "(closed state " + std::to_string(closedState) + ")"),
      kind_(kind), axis_(axis), closedState_(closedState) {}

bool NotParallelAxisCheckFilter::Accepts(SelectableObject& object) const {
    switch (kind_) {
        case Kind::Profile:
        case Kind::Path: {
            const bool wanted = kind_ == Kind::Profile ? dynamic_cast<const Profile2Dto3D*>(&object) != nullptr
                                                       : dynamic_cast<const Path2Dto3D*>(&object) != nullptr;
            LCSystem plane;
            bool closed = false;
            return wanted && PlaneOf(object, plane, closed) && ClosedStateMatches(closed, closedState_) &&
                   !Perpendicular(plane.GetZAxis(), axis_);
        }
        case Kind::Face: {
            const AddSelScnObj* face = Element(object, IdentifyType::Face);
            return face && SurfaceOf(*face) && !FaceParallel(*face, axis_);
        }
        case Kind::Edge: {
            const AddSelScnObj* edge = Element(object, IdentifyType::Edge);
            const auto c = edge ? EdgeCurveOf(*edge) : std::nullopt;
            if (!c) return false;
            if (c->klass == PK_CLASS_line) return !Parallel(c->axis, axis_);
            if (c->klass == PK_CLASS_circle) return !Perpendicular(c->axis, axis_);
            return true;
        }
        case Kind::Loop: {
            const AddSelScnObj* loop = Element(object, IdentifyType::Loop);
            const AddSelScnObj* face = loop ? FaceOfLoop(*loop) : nullptr;
            return face && SurfaceOf(*face) && !FaceParallel(*face, axis_);
        }
    }
    return false;
}

ProfileNotParallelAxisCheckFilter::ProfileNotParallelAxisCheckFilter(const Vector3d& axis, int closedState, bool)
    : NotParallelAxisCheckFilter(Kind::Profile, axis, closedState, "ProfileNotParallelAxisCheckFilter") {}
PathNotParallelAxisCheckFilter::PathNotParallelAxisCheckFilter(const Vector3d& axis, int closedState, bool)
    : NotParallelAxisCheckFilter(Kind::Path, axis, closedState, "PathNotParallelAxisCheckFilter") {}
FaceNotParallelAxisCheckFilter::FaceNotParallelAxisCheckFilter(const Vector3d& axis, bool)
    : NotParallelAxisCheckFilter(Kind::Face, axis, AnyClosedState, "FaceNotParallelAxisCheckFilter") {}
EdgeNotParallelAxisCheckFilter::EdgeNotParallelAxisCheckFilter(const Vector3d& axis, bool)
    : NotParallelAxisCheckFilter(Kind::Edge, axis, AnyClosedState, "EdgeNotParallelAxisCheckFilter") {}
LoopNotParallelAxisCheckFilter::LoopNotParallelAxisCheckFilter(const Vector3d& axis, bool)
    : NotParallelAxisCheckFilter(Kind::Loop, axis, AnyClosedState, "LoopNotParallelAxisCheckFilter") {}

// --- circles ---

CirclePlaneEdgeWithNormalCheckFilter::CirclePlaneEdgeWithNormalCheckFilter(const LCSystem& frame)
    : FrameShapeFilter(GR_TopologyElement, "CirclePlaneEdgeWithNormalCheckFilter", frame) {}

bool CirclePlaneEdgeWithNormalCheckFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* edge = Element(object, IdentifyType::Edge);
    const auto c = edge ? EdgeCurveOf(*edge) : std::nullopt;
    return c && c->klass == PK_CLASS_circle && Parallel(c->axis, frame_.GetZAxis());
}

CirclePlanePathWithNormalCheckFilter::CirclePlanePathWithNormalCheckFilter(const LCSystem& frame)
    : FrameShapeFilter(GR_Path3D, "CirclePlanePathWithNormalCheckFilter", frame) {}

bool CirclePlanePathWithNormalCheckFilter::Accepts(SelectableObject& object) const {
    auto* path = dynamic_cast<const Path2Dto3D*>(&object);
    LCSystem plane;
    bool closed = false;
    return path && IsCircle(path->GetCurve()) && PlaneOf(object, plane, closed) && Parallel(plane.GetZAxis(), frame_.GetZAxis());
}

CirclePlaneProfileWithNormalCheckFilter::CirclePlaneProfileWithNormalCheckFilter(const LCSystem& frame)
    : FrameShapeFilter(GR_Profile3D, "CirclePlaneProfileWithNormalCheckFilter", frame) {}

bool CirclePlaneProfileWithNormalCheckFilter::Accepts(SelectableObject& object) const {
    auto* profile = dynamic_cast<const Profile2Dto3D*>(&object);
    if (!profile || profile->GetCurves().GetCurves().size() != 1 || !IsCircle(profile->GetCurves().GetCurves().front()))
        return false;
    return Parallel(profile->GetCurves().GetPlane().GetZAxis(), frame_.GetZAxis());
}

CirclePlaneEdgeForThreadingFilter::CirclePlaneEdgeForThreadingFilter(std::shared_ptr<CSearchFilter> checker,
                                                                     const LCSystem& frame, int mode, int closedState)
    : ShapeFilter(GR_TopologyElement, "CirclePlaneEdgeForThreadingFilter(" +
                                          (checker ? checker->Describe() : std::string("none")) + ", mode " +
                                          std::to_string(mode) + ", closed state " + std::to_string(closedState) + ")"),
      checker_(std::move(checker)), frame_(frame), mode_(mode), closedState_(closedState) {}

bool CirclePlaneEdgeForThreadingFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* edge = Element(object, IdentifyType::Edge);
    const auto c = edge ? EdgeCurveOf(*edge) : std::nullopt;
    if (!c || c->klass != PK_CLASS_circle || !NormalMatches(c->axis, frame_.GetZAxis(), mode_) ||
        !ClosedStateMatches(c->closed, closedState_) || !checker_)
        return false;
    for (AddSelScnObj* face : FacesOfEdge(*edge))
        if (checker_->CanSelect(Kavri::Cam::GenericObjectInfo(face))) return true;
    return false;
}

// --- straight edges ---

PlaneLineEdgeFilter::PlaneLineEdgeFilter(const LCSystem& frame, int mode, int closedState, const char* name)
    : ShapeFilter(GR_TopologyElement, std::string(name) + "(mode " + std::to_string(mode) + ", closed state " +
                                          std::to_string(closedState) + ")"),
      frame_(frame), mode_(mode), closedState_(closedState) {}

bool PlaneLineEdgeFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* edge = Element(object, IdentifyType::Edge);
    const auto c = edge ? EdgeCurveOf(*edge) : std::nullopt;
    if (!c || c->klass != PK_CLASS_line || !ClosedStateMatches(c->closed, closedState_)) return false;
    const Vector3d z = frame_.GetZAxis();
    if (mode_ == 1) {
        // Coplanar with the Z axis line: parallel to it, or meeting it.
        const Vector3d across = c->axis.Cross(z);
        if (across.Length() <= kAngle) return true;
        return std::abs((c->location - frame_.GetOrigin()).Dot(across.Normalized())) <= kLength;
    }
    return Perpendicular(c->axis, z);
}

PlaneLineEdgeWithNormalCheckFilter::PlaneLineEdgeWithNormalCheckFilter(const LCSystem& frame, int mode, int closedState)
    : PlaneLineEdgeFilter(frame, mode, closedState, "PlaneLineEdgeWithNormalCheckFilter") {}

// --- body objects ---

SolidBodyRepFilter::SolidBodyRepFilter() : ShapeFilter(GR_Body, "SolidBodyRepFilter") {}

bool SolidBodyRepFilter::Accepts(SelectableObject& object) const {
    auto* body = dynamic_cast<const CKVBodyRepresentation*>(&object);
    if (!body || body->GetBodyCount() == 0) return false;
    for (int i = 0; i < body->GetBodyCount(); ++i)
        if (!body->GetBody(i) || body->GetBody(i)->GetBodyType() != BodyType::Solid) return false;
    return true;
}

FlatBodyRepFilter::FlatBodyRepFilter(const LCSystem& frame, int mode)
    : ShapeFilter(GR_Body, "FlatBodyRepFilter(mode " + std::to_string(mode) + ")"), frame_(frame), mode_(mode) {}

bool FlatBodyRepFilter::Accepts(SelectableObject& object) const {
    auto* body = dynamic_cast<const CKVBodyRepresentation*>(&object);
    if (!body || body->GetBodyCount() == 0) return false;
    const auto normal = FlatNormal(*body);
    return normal && NormalMatches(*normal, frame_.GetZAxis(), mode_);
}

EdgeOnProfileOrPathFilter::EdgeOnProfileOrPathFilter(std::shared_ptr<CSearchFilter> inner)
    : ShapeFilter(GR_TopologyElement, "EdgeOnProfileOrPathFilter(" + (inner ? inner->Describe() : std::string("none")) + ")"),
      inner_(std::move(inner)) {}

bool EdgeOnProfileOrPathFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* edge = Element(object, IdentifyType::Edge);
    return edge && inner_ && inner_->CanSelect(Kavri::Cam::GenericObjectInfo(&edge->GetOwnerObject()));
}

// --- points ---

PointCheckFilter::PointCheckFilter(const LCSystem& frame) : FrameShapeFilter(GR_Point3D, "PointCheckFilter", frame) {}

bool PointCheckFilter::Accepts(SelectableObject& object) const {
    auto* point = dynamic_cast<const Point2Dto3D*>(&object);
    return point && (point->GetPoint() - frame_.ProjectOnZAxis(point->GetPoint())).Length() >= kLength;
}

VertexCoordCheckFilter::VertexCoordCheckFilter(const LCSystem& frame)
    : FrameShapeFilter(GR_TopologyElement, "VertexCoordCheckFilter", frame) {}

bool VertexCoordCheckFilter::Accepts(SelectableObject& object) const {
    const AddSelScnObj* vertex = Element(object, IdentifyType::Vertex);
    double box[6];
    if (!vertex || !vertex->GetBox(box, true)) return false;
    const Vector3d p{box[0], box[1], box[2]};
    return (p - frame_.ProjectOnZAxis(p)).Length() >= kLength;
}

// --- threads ---

namespace {

std::string DirectionName(const std::optional<Kavri::Cam::Tools2::ThreadDirection>& direction) {
    return direction ? std::to_string(static_cast<int>(*direction)) : std::string("none");
}

std::string AngleName(const std::optional<int>& angle) { return angle ? std::to_string(*angle) : std::string("none"); }

// The first face of a thread feature, as the document's picked face.
const AddSelScnObj* FirstFace(const ThreadFeatureBase& feature) {
    const auto& faces = feature.GetThreadProp().GetFaces();
    return faces.empty() ? nullptr : dynamic_cast<const AddSelScnObj*>(Reference3D2D::GetObjectByPointer(&faces.front()));
}

// Whether the thread on the face is cut into a hole's wall; false for a
// face that is no round surface.
bool IsInternalThread(const AddSelScnObj& face) {
    const auto s = SurfaceOf(face);
    return s && (s->klass == PK_CLASS_cyl || s->klass == PK_CLASS_cone) && IsConcave(face, *s);
}

// Whether an internal thread on the face takes the tool: a tap by its core,
// another tool by a cutting diameter narrower than the wall. External
// threads and faces that are no cylinder take every tool.
bool ThreadTakesTool(const AddSelScnObj& face, const Kavri::Cam::Tool* tool) {
    if (!tool || !IsInternalThread(face)) return true;
    const auto s = SurfaceOf(face);
    if (!s || s->klass != PK_CLASS_cyl) return true;
    if (IsTap(tool)) {
        const std::optional<double> core = ToolLength(tool, L"CoreDiameter");
        return !core || *core <= 2 * s->radius + kLength;
    }
    const std::optional<double> d = CuttingDiameter(tool);
    return !d || 2 * s->radius - *d > kToolClearance;
}

bool DirectionMatches(const ThreadFeatureBase& feature, const std::optional<Kavri::Cam::Tools2::ThreadDirection>& direction) {
    return !direction || feature.GetThreadProp().GetDirection() == static_cast<int>(*direction);
}

}  // namespace

ThreadWithParamsFilter::ThreadWithParamsFilter(Kavri::Cam::Tool* tool, std::optional<ThreadSide> side,
                                               std::optional<Kavri::Cam::Tools2::ThreadDirection> direction,
                                               std::optional<int> angle)
    : ShapeFilter(GR_ThreadOperation, "ThreadWithParamsFilter(tool " + ToolName(tool) + ", side " + SideName(side) +
                                          ", direction " + DirectionName(direction) + ", angle " + AngleName(angle) + ")"),
      tool_(tool), side_(side), direction_(direction) {}

bool ThreadWithParamsFilter::Accepts(SelectableObject& object) const {
    const auto* thread = dynamic_cast<const CKVThreadOper*>(&object);
    if (!thread || !DirectionMatches(*thread, direction_)) return false;
    const AddSelScnObj* face = FirstFace(*thread);
    if (!face) return false;
    if (side_ && IsInternalThread(*face) != (*side_ == ThreadSide::Internal)) return false;
    return ThreadTakesTool(*face, tool_);
}

ThreadHoleWithParamsFilter::ThreadHoleWithParamsFilter(Kavri::Cam::Tool* tool, const ThreadHolesMap& holes,
                                                       std::optional<Kavri::Cam::Tools2::ThreadDirection> direction,
                                                       std::optional<int> angle)
    : ShapeFilter(GR_Hole3D, "ThreadHoleWithParamsFilter(tool " + ToolName(tool) + ", " + std::to_string(holes.size()) +
                                 " threaded holes, direction " + DirectionName(direction) + ", angle " +
                                 AngleName(angle) + ")"),
      tool_(tool), holes_(holes), direction_(direction) {}

bool ThreadHoleWithParamsFilter::Accepts(SelectableObject& object) const {
    // A hole of the map that lies on the body object the map names.
    auto known = [this](const Hole3D& hole) {
        const auto it = holes_.find(hole.GetObjectID());
        return it != holes_.end() && it->second == hole.GetBodyRepresentation().GetObjectID();
    };
    const Hole3D* hole = dynamic_cast<const Hole3D*>(&object);
    const AddSelScnObj* face = nullptr;
    if (hole) {
        face = FirstFace(*hole);
    } else if ((face = Element(object, IdentifyType::Face)) != nullptr) {
        // A face is taken for the hole whose thread it carries.
        CKvw32Doc* document = face->GetOwnerObject().GetDocumentPtr();
        const int tag = face->GetEntity();
        for (const Hole3D* candidate : document ? document->GetObjectsOf<Hole3D>() : std::vector<Hole3D*>{}) {
            const auto& tags = candidate->GetFaceTags();
            if (&candidate->GetSolid() == face->GetOwnerBody() && std::find(tags.begin(), tags.end(), tag) != tags.end())
                hole = candidate;
        }
    }
    return hole && face && known(*hole) && DirectionMatches(*hole, direction_) && ThreadTakesTool(*face, tool_);
}

HoleFilterWithAxisCheck::HoleFilterWithAxisCheck(const LCSystem& frame)
    : ShapeFilter(GR_Body, "HoleFilterWithAxisCheck") {
    (void)frame;
}

}  // namespace Kavri::Cam::Pemlo

// Countersink sizes from the tool's cone, face diameters, and the diameter,
// depth and validity of counterbore picks.

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsTools.h"

#include "engine/framework/KernelQueryRecords.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/framework/PickedElements.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Info.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW {

using namespace Kavri::Cam::Tools2;
using KVM::SSE::AreParallel;
using KVM::SSE::Vector3d;

namespace {

double InRadians(const DoubleParameterAccessor& member) { return member.GetValueAs(KVUnits::Radian); }

// The point of a point-like pick in global coordinates: a picked vertex, else
// a point object.
std::optional<Vector3d> PointOf(SelectableObject* object) {
    if (Vector3d vertex; ConverterFunctions::GetVertexPoint(object, vertex)) return vertex;
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(object)) return point->GetPoint();
    return std::nullopt;
}

bool IsPointLike(const SelectableObject* object) {
    const IdentifyElem* element = Picks::ElementOf(object);
    return (element && element->GetType() == static_cast<int>(IdentifyType::Vertex)) ||
           dynamic_cast<const Point2Dto3D*>(object);
}

bool IsWorkplane(const SelectableObject* object) { return dynamic_cast<const EuclideanWorkplane*>(object); }

struct Plane {
    Vector3d point;
    Vector3d normal;
};

// The plane of a planar face, else of a workplane.
std::optional<Plane> PlaneOf(SelectableObject* object, const LCSystem& frame) {
    Plane plane;
    if (GetFacePlane(object, frame, plane.point, plane.normal)) return plane;
    if (GetWorkplanePlane(object, plane.point, plane.normal)) return plane;
    return std::nullopt;
}

// The foot of the perpendicular from the point to the plane (the point itself
// for a plane without normal).
Vector3d FootOnPlane(const Plane& plane, const Vector3d& point) {
    const double n2 = plane.normal.LengthSquared();
    if (n2 == 0.0) return point;
    return point - plane.normal * ((point - plane.point).Dot(plane.normal) / n2);
}

// The foot of the perpendicular from the point to the line.
Vector3d FootOnLine(const Vector3d& linePoint, const Vector3d& direction, const Vector3d& point) {
    const double d2 = direction.LengthSquared();
    if (d2 == 0.0) return linePoint;
    return linePoint + direction * ((point - linePoint).Dot(direction) / d2);
}

// Corner radius and pilot diameter of a counterbore tool; a tool of another
// kind has neither.
struct CounterboreTool {
    double cornerRadius = 0.0;
    double pilotDiameter = 0.0;
};

CounterboreTool CounterboreToolOf(Tool* tool) {
    const auto counterbore = ToolAccessorOf<CounterboreAxialToolParametersAccessor>(tool);
    if (!counterbore) return {};
    return {InMetres(counterbore->CornerRadius), InMetres(counterbore->PilotDiameter)};
}

bool Contains(const kvpk::AskFacesAdjacent& faces, int face) {
    return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// Whether the floor face meets the wall face directly, or through a toroidal
// fillet no larger than the tool's corner radius.
bool FloorMeetsWall(int wall, int floor, double cornerRadius) {
    const kvpk::AskFacesAdjacent aroundWall(wall);
    if (Contains(aroundWall, floor)) return true;
    for (const int neighbour : aroundWall) {
        const kvpk::AskFacesAdjacent aroundNeighbour(neighbour);
        if (!Contains(aroundNeighbour, floor)) continue;
        const kvpk::FaceInfo fillet(neighbour);
        if (!fillet.IsValid() || fillet.GetSurfaceClass() != PK_CLASS_torus) continue;
        PK_TORUS_sf_t torus{};
        if (PK_TORUS_ask(fillet.GetSurface(), &torus) != PK_ERROR_no_errors) {
            kvpk::concurrency::Manager::flushLastError(true);
            continue;
        }
        if (torus.minor_radius - cornerRadius < kTol) return true;
    }
    return false;
}

// The circles among the edges of the face's loops, in the body's own
// coordinates.
std::vector<PK_CIRCLE_sf_s> CirclesOfFace(int face) {
    std::vector<PK_CIRCLE_sf_s> circles;
    const kvpk::AskFaceLoops loops(face);
    for (const PK_LOOP_t loop : loops) {
        const kvpk::AskLoopEdges edges(&loop);
        for (const PK_EDGE_t edge : edges) {
            const kvpk::AskEdgeGeometry geometry(edge, false);
            if (geometry.curveClass != PK_CLASS_circle) continue;
            PK_CIRCLE_sf_s circle{};
            if (Kavri::Cam::Algorithms::CircleGeometryHelper::GetCircleParams(geometry.curve, circle))
                circles.push_back(circle);
        }
    }
    return circles;
}
}  // namespace

bool GetFacePlane(SelectableObject* object, const LCSystem&, Vector3d& point, Vector3d& normal) {
    if (!IsPlanarFace(object)) return false;
    const IdentifyElem* element = Picks::ElementOf(object);
    int tag = PK_ENTITY_null;
    KVM::SSE::Matrix4d placement = KVM::SSE::Matrix4d::IDENTITY;
    if (!TopologyInfo(element).GetEntity(true, tag, placement)) return false;
    const kvpk::FaceInfo info(tag);
    if (!info.IsValid() || info.GetSurfaceClass() != PK_CLASS_plane) return false;
    PK_PLANE_sf_t plane{};
    if (PK_PLANE_ask(info.GetSurface(), &plane) != PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        plane = PK_PLANE_sf_t{};
    }
    point = placement.TransformPoint(Picks::ToVector(plane.basis_set.location));
    normal = placement.TransformVector(Picks::ToVector(plane.basis_set.axis));
    return true;
}

bool GetWorkplanePlane(SelectableObject* object, Vector3d& origin, Vector3d& normal) {
    const auto* workplane = dynamic_cast<const EuclideanWorkplane*>(object);
    if (!workplane) return false;
    const LCSystem& plane = workplane->GetCommonWorkplanesProp().GetPlane3D();
    origin = plane.GetOrigin();
    normal = plane.GetZAxis();
    return true;
}

bool HasCoaxialCircles(SelectableObject* face, const Vector3d& point, double diameter, const Vector3d& direction) {
    if (!IsPlanarFace(face)) return false;
    if (diameter - 0.0 < kTol) return true;
    const auto entity = Picks::EntityOf(face);
    if (!entity) return false;
    int circles = 0;
    for (const PK_CIRCLE_sf_s& circle : CirclesOfFace(entity->tag)) {
        const Vector3d centre = entity->placement.TransformPoint(Picks::ToVector(circle.basis_set.location));
        // Counts when not narrower than the pilot and centred on the line.
        if (2.0 * circle.radius - diameter <= -kTol || !AreParallel(point - centre, direction)) continue;
        if (++circles > 1) return true;
    }
    return false;
}

namespace ConverterFunctions {

DoubleValue GetCountersinkHoleDepth(DoubleValue diameter, Tool* tool) {
    if (!tool) return Metres(0.0);
    const double Dh = diameter.GetValueAs(KVUnits::Meter);
    if (const auto countersink = ToolAccessorOf<CountersinkAxialToolParametersAccessor>(tool)) {
        const double dt = InMetres(countersink->TipDiameter);
        if (dt - Dh > -kTol) return Metres(0.0);
        return Metres((Dh - dt) / (2.0 * std::tan(InRadians(countersink->Angle) / 2.0)));
    }
    if (const auto drill = ToolAccessorOf<DrillAxialToolParametersAccessor>(tool))
        return Metres(Dh / (2.0 * std::tan(InRadians(drill->PointAngle) / 2.0)));
    if (const auto chamfer = ToolAccessorOf<ChamferMillParametersAccessor>(tool)) {
        const double d0 = InMetres(chamfer->TipDiameter);
        if (d0 - Dh > -kTol) return Metres(0.0);
        return Metres((Dh - d0) / (2.0 * std::tan(InRadians(chamfer->ChamferAngle))));
    }
    return Metres(0.0);
}

DoubleValue GetCountersinkHoleDiameter(DoubleValue depth, Tool* tool) {
    if (!tool) return Metres(0.0);
    const double h = depth.GetValueAs(KVUnits::Meter);
    if (const auto countersink = ToolAccessorOf<CountersinkAxialToolParametersAccessor>(tool))
        return Metres(std::tan(InRadians(countersink->Angle) / 2.0) * 2.0 * h + InMetres(countersink->TipDiameter));
    if (const auto drill = ToolAccessorOf<DrillAxialToolParametersAccessor>(tool))
        return Metres(std::tan(InRadians(drill->PointAngle) / 2.0) * 2.0 * h);
    if (const auto chamfer = ToolAccessorOf<ChamferMillParametersAccessor>(tool))
        return Metres(std::tan(InRadians(chamfer->ChamferAngle)) * 2.0 * h + InMetres(chamfer->TipDiameter));
    return Metres(0.0);
}

DoubleValue GetFaceDiameter(const SelectableObject* face, const Vector3d& direction, bool largest) {
    if (!face) return Metres(0.0);
    const DoubleValue cylinder = GetCylinderDiameter(face);
    if (cylinder.IsValueGreater(Metres(0.0))) return cylinder;
    const auto entity = Picks::EntityOf(face);
    if (!entity || Picks::SurfaceClassOf(entity->tag) != PK_CLASS_plane) return Metres(0.0);
    const kvpk::FaceInfo info(entity->tag);

    double best = cylinder.GetValueAs(KVUnits::Meter);
    for (const PK_CIRCLE_sf_s& circle : CirclesOfFace(entity->tag)) {
        // The face is asked in its body's own coordinates; its normal is
        // then placed like the body before it is compared.
        const auto uv = info.GetUV(Picks::ToVector(circle.basis_set.location), std::nullopt);
        if (!uv) continue;
        KV3D::Axis normal;
        if (!info.GetNormal(*uv, normal)) continue;
        if (!AreParallel(entity->placement.TransformVector(normal.direction), direction)) continue;
        const double c = 2.0 * circle.radius;
        if (largest) {
            if (c > best) best = c;
        } else if (c > 0.0 && (c < best || best == 0.0)) {
            best = c;
        }
    }
    return Metres(best);
}

std::pair<DoubleValue, DoubleValue> GetCounterboreHoleParams(SelectableObject* first, SelectableObject* second,
                                                             const LCSystem& frame) {
    DoubleValue diameter = Metres(0.0);
    DoubleValue depth = Metres(0.0);
    if (!first) return {diameter, depth};

    if (IsPointLike(first)) {
        const auto p1 = PointOf(first);
        if (second && IsPointLike(second)) {
            const auto p2 = PointOf(second);
            if (p1 && p2) depth = Metres((*p1 - *p2).Length());
        } else if (second && (IsPlanarFace(second) || IsWorkplane(second))) {
            const auto plane = PlaneOf(second, frame);
            if (p1 && plane) depth = Metres((*p1 - FootOnPlane(*plane, *p1)).Length());
        }
    } else if (IsCylindricalFace(first)) {
        Vector3d top, axis;
        DoubleValue cylinderDiameter = Metres(0.0);
        DoubleValue cylinderHeight = Metres(0.0);
        const bool measured = GetFaceParams(first, PK_CLASS_cyl, frame, top, axis, cylinderDiameter, cylinderHeight);
        if (!second) {
            diameter = cylinderDiameter;
            depth = cylinderHeight;
        } else if (IsPointLike(second)) {
            const auto q = PointOf(second);
            if (measured && q) {
                depth = Metres((top - FootOnLine(top, axis, *q)).Length());
                diameter = cylinderDiameter;
            }
        } else if (IsPlanarFace(second) || IsWorkplane(second)) {
            const auto plane = PlaneOf(second, frame);
            const Vector3d& zf = frame.GetZAxis();
            if (measured && plane && zf.Length() > 0.0) {
                depth = Metres(std::abs((plane->point - top).Dot(zf)) / zf.Length());
                diameter = cylinderDiameter;
            }
        }
    }
    return {diameter, depth};
}

bool IsCounterboreHoleValid(SelectableObject* first, SelectableObject* second, const LCSystem& frame, Tool* tool) {
    if (!first || !tool) return false;
    const CounterboreTool counterbore = CounterboreToolOf(tool);
    const Vector3d& zf = frame.GetZAxis();

    if (IsPointLike(first)) {
        const auto p1 = PointOf(first);
        if (!p1) return false;
        if (!second) return true;
        if (const auto p2 = PointOf(second)) return (*p1 - *p2).Cross(zf).Length() < kTol;
        const auto plane = PlaneOf(second, frame);
        if (!plane) return false;
        if ((*p1 - FootOnPlane(*plane, *p1)).Dot(zf) <= -kTol) return false;
        if (!IsPlanarFace(second)) return true;
        if (counterbore.pilotDiameter - 0.0 <= kTol) return true;
        return HasCoaxialCircles(second, *p1, counterbore.pilotDiameter, zf);
    }

    if (!IsCylindricalFace(first)) return false;
    Vector3d top, axis;
    DoubleValue diameter = Metres(0.0);
    DoubleValue height = Metres(0.0);
    if (!GetFaceParams(first, PK_CLASS_cyl, frame, top, axis, diameter, height)) return false;
    if (!second) return true;
    if (const auto q = PointOf(second)) return Picks::ToFrame(frame, *q).z - Picks::ToFrame(frame, top).z < -kTol;
    const auto plane = PlaneOf(second, frame);
    if (!plane) return false;
    if ((top - FootOnPlane(*plane, top)).Dot(zf) <= -kTol) return false;
    if (IsWorkplane(second)) return true;
    if (!IsPlanarFace(second)) return false;
    if (counterbore.pilotDiameter - 0.0 <= kTol) return false;
    if (!HasCoaxialCircles(second, top, counterbore.pilotDiameter, zf)) return false;

    const auto wall = Picks::EntityOf(first);
    const auto floor = Picks::EntityOf(second);
    if (!wall || !floor) return false;
    return FloorMeetsWall(wall->tag, floor->tag, counterbore.cornerRadius);
}

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW

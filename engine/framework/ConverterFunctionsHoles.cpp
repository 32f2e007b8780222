// Hole faces: diameters, angles, the top of a face along the frame's Z and
// how far a hole reaches into its solid.

#include "engine/framework/ConverterFunctionsHoles.h"

#include "engine/framework/HoleSurfaces.h"
#include "engine/framework/PickedElements.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Identification.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/kvpk/Info.h"

#include <algorithm>
#include <cmath>

namespace Kavri::Cam::MW {

using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

namespace {

// The face tag of a picked face, as the kernel holds it (no placement): a
// picked face gives its own tag, another object the tag of its face element.
int FaceTagOf(const SelectableObject* object) {
    if (!object) return PK_ENTITY_null;
    if (const auto* face = dynamic_cast<const SelFace*>(object)) return face->GetEntity();
    const IdentifyElem* element = object->AsIdentify();
    if (!element || element->GetType() != static_cast<int>(IdentifyType::Face)) return PK_ENTITY_null;
    return TopologyInfo(element).GetEntity(false);
}

bool IsFaceOfClass(SelectableObject* object, PK_CLASS_t surfaceClass) {
    const auto face = Picks::EntityOf(object, static_cast<int>(IdentifyType::Face));
    return face && Picks::SurfaceClassOf(face->tag) == surfaceClass;
}

// Rounds to the nearest hundredth, halves away from zero.
double ToHundredths(double value) { return std::round(value * 100.0) / 100.0; }

double RadiansToDegrees(double radians) {
    return kvtypes::Unit::Convert(radians, KVUnits::Radian, KVUnits::Degree);
}

// The box of a taper object in the frame, for the diagonal rule.
PK_BOX_s TaperBox(const SelectableObject* object, const LCSystem& frame) {
    PK_BOX_s box{{0, 0, 0, 0, 0, 0}};
    if (!object) return box;
    if (const auto* path = dynamic_cast<const Path2Dto3D*>(object))
        return Kavri::Cam::Algorithms::NABoxCalculator::Get(*path, frame);
    if (const auto* profile = dynamic_cast<const Profile2Dto3D*>(object))
        return Kavri::Cam::Algorithms::NABoxCalculator::Get(*profile, frame);
    if (const IdentifyElem* element = object->AsIdentify())
        return Kavri::Cam::Algorithms::NABoxCalculator::Get(*element, frame);
    return box;
}

// The body tags and transform tags of the solid's bodies, position by position.
void CollectSolidBodies(const SelScnObj& solid, std::vector<int>& bodies, std::vector<int>& transforms) {
    const kv3d::GeometricBodyContainer container = kv3d::SolidProp::GetGeometricBodies(solid, 0);
    for (unsigned i = 0; i < container.GetNumOfBodies(); ++i) {
        const GeometricBody* body = container.GetBody(i);
        int tag = PK_ENTITY_null;
        int transform = PK_ENTITY_null;
        if (body && body->GetInstance(&tag, &transform, nullptr)) {
            bodies.push_back(tag);
            transforms.push_back(transform);
        }
    }
}

}  // namespace

bool IsCylindricalFace(SelectableObject* object) { return IsFaceOfClass(object, PK_CLASS_cyl); }

bool IsPlanarFace(SelectableObject* object) { return IsFaceOfClass(object, PK_CLASS_plane); }

namespace ConverterFunctions {

DoubleValue GetCylinderDiameter(const SelectableObject* object) {
    const int face = FaceTagOf(object);
    if (face == PK_ENTITY_null) return DoubleValue(0.0, KVUnits::Meter);
    const kvpk::FaceInfo info(face);
    if (!info.IsValid() || info.GetSurfaceClass() != PK_CLASS_cyl) return DoubleValue(0.0, KVUnits::Meter);
    return DoubleValue(2.0 * Holes::ReadAxisSurface(info.GetSurface(), PK_CLASS_cyl).radius, KVUnits::Meter);
}

DoubleValue GetConeHalfAngle(const SelectableObject* object) {
    const int face = FaceTagOf(object);
    if (face == PK_ENTITY_null) return DoubleValue(0.0, KVUnits::Radian);
    const kvpk::FaceInfo info(face);
    if (!info.IsValid() || info.GetSurfaceClass() != PK_CLASS_cone) return DoubleValue(0.0, KVUnits::Radian);
    return DoubleValue(Holes::ReadAxisSurface(info.GetSurface(), PK_CLASS_cone).semiAngle, KVUnits::Radian);
}

DoubleValue GetConicalAngle(const SelectableObject* object, const LCSystem& frame) {
    const IdentifyElem* element = Picks::ElementOf(object);
    const bool isPathOrProfile =
        dynamic_cast<const Path2Dto3D*>(object) || dynamic_cast<const Profile2Dto3D*>(object);
    if (!isPathOrProfile && element && element->GetType() == static_cast<int>(IdentifyType::Face)) {
        const auto face = Picks::EntityOf(object);
        if (!face || Picks::SurfaceClassOf(face->tag) != PK_CLASS_cone) return DoubleValue(0.0, KVUnits::Degree);
        return DoubleValue(ToHundredths(RadiansToDegrees(GetConeHalfAngle(object).GetValue())), KVUnits::Degree);
    }
    const PK_BOX_s box = TaperBox(object, frame);
    const Vector3d diagonal(box.coord[0] - box.coord[3], box.coord[1] - box.coord[4], box.coord[2] - box.coord[5]);
    const double length = diagonal.Length();
    // A point or an empty box has no direction to measure.
    if (length == 0.0) return DoubleValue(0.0, KVUnits::Degree);
    const double cosine = std::clamp(diagonal.z / length, -1.0, 1.0);
    return DoubleValue(ToHundredths(RadiansToDegrees(std::acos(cosine))), KVUnits::Degree);
}

bool GetFaceParams(SelectableObject* face, int surfaceClass, const LCSystem& frame, Vector3d& point, Vector3d& axis,
                   DoubleValue& diameter, DoubleValue& depth) {
    const auto entity = Picks::EntityOf(face);
    if (!entity) return false;
    const kvpk::FaceInfo info(entity->tag);
    if (!info.IsValid() || info.GetSurfaceClass() != surfaceClass) return false;

    const PK_BOX_s box = Picks::BoxInFrame(*entity->element, frame);
    Vector3d location;
    if (surfaceClass == PK_CLASS_cyl || surfaceClass == PK_CLASS_cone) {
        const Holes::AxisSurface surface = Holes::ReadAxisSurface(info.GetSurface(), surfaceClass);
        location = surface.location;
        axis = entity->placement.TransformVector(surface.axis);
        diameter.SetValue(2.0 * surface.radius);
    }
    depth.SetValue(std::abs(box.coord[5] - box.coord[2]));

    Vector3d top = Picks::ToFrame(frame, entity->placement.TransformPoint(location));
    top.z = box.coord[5];
    point = Picks::ToGlobal(frame, top);
    return true;
}

std::optional<DoubleValue> IsHoleDeadEnd(const SelScnObj* solid, SelectableObject* face, const LCSystem& frame) {
    if (!solid || !face) return std::nullopt;
    const auto hole = Holes::HoleAxisOf(face, frame);
    if (!hole) return std::nullopt;

    std::vector<int> bodies;
    std::vector<int> transforms;
    CollectSolidBodies(*solid, bodies, transforms);

    std::vector<Kavri::GeomFixes::RayAndBodyIntersect::Result> hits;
    Kavri::GeomFixes::RayAndBodyIntersect(hole->top, hole->inward).Get(bodies, transforms, hits);
    if (hits.empty()) return std::nullopt;
    return DoubleValue(std::sqrt(hits.front().squaredDistance), KVUnits::Meter);
}

std::optional<DoubleValue> GetPickedCircleDiameter(SelectableObject* object, bool cone) {
    namespace Circles = Algorithms::CircleGeometryHelper;
    if (!object) return std::nullopt;
    std::optional<PK_CIRCLE_sf_s> circle;
    if (const auto* path = dynamic_cast<const Path2Dto3D*>(object)) {
        KVM::SSE::Matrix4d placement;
        const int wire = path->GetWireBody(placement);
        if (wire) circle = Circles::GetWireCircleParams(wire, placement);
    } else if (const auto* profile = dynamic_cast<const Profile2Dto3D*>(object)) {
        const auto& wires = profile->GetCurves().GetWires();
        if (wires.size() == 1) circle = Circles::GetWireCircleParams(wires.front());
    } else if (const IdentifyElem* element = object->AsIdentify()) {
        int tag = 0;
        KVM::SSE::Matrix4d placement;
        if (TopologyInfo(element).GetEntity(!cone, tag, placement))
            circle = cone ? Circles::GetConeCircleParams(tag).first : Circles::GetEdgeCircleParams(tag);
    }
    // Only the radius is read: a placement moves, never scales.
    if (!circle) return std::nullopt;
    return DoubleValue(2.0 * circle->radius, KVUnits::Meter);
}

}  // namespace ConverterFunctions
}  // namespace Kavri::Cam::MW

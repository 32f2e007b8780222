// The inclined plane of a picked object, for movement levels given by a plane.

#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"

#include "engine/framework/KernelQueryRecords.h"
#include "engine/framework/NumericTolerance.h"
#include "engine/framework/PickedElements.h"

#include "kavri/kvpk/Info.h"

namespace Kavri::Cam::MW::ConverterFunctions {

using KVM::SSE::AreParallel;
using KVM::SSE::kFloatEpsilon;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;

namespace {

constexpr int kPlaneZoneType = static_cast<int>(SafetyZoneType::Plane);

struct PlaneOfPick {
    Vector3d normal;
    Vector3d point;
};

// A picked planar face: the surface normal at the middle of its parameter
// box, placed like the face's body.
std::optional<PlaneOfPick> PlanarFacePlane(const Picks::PlacedEntity& face) {
    const kvpk::FaceInfo info(face.tag);
    if (!info.IsValid() || info.GetSurfaceClass() != PK_CLASS_plane) return std::nullopt;
    const auto box = info.GetUVBox();
    KV3D::Axis normal;
    if (!info.GetNormal({(box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0}, normal)) return std::nullopt;
    return PlaneOfPick{face.placement.TransformVector(normal.direction), face.placement.TransformPoint(normal.location)};
}

// A picked straight or curved edge: the chord from its start to its end as
// the normal, through the chord's middle; none for a chord along the MCS's Z.
std::optional<PlaneOfPick> EdgePlane(const Picks::PlacedEntity& edge, const MCS* mcs) {
    const kvpk::AskEdgeGeometry geometry(edge.tag, true);
    const Vector3d start = edge.placement.TransformPoint(Picks::ToVector(geometry.ends[0]));
    const Vector3d end = edge.placement.TransformPoint(Picks::ToVector(geometry.ends[1]));
    const Vector3d chord = end - start;
    const Vector3d& zm = GetLcs(mcs).GetZAxis();
    if (chord.Length() < kFloatEpsilon || zm.Length() < kFloatEpsilon || AreParallel(chord, zm)) return std::nullopt;
    return PlaneOfPick{chord, (start + end) / 2.0};
}

std::optional<PlaneOfPick> PlaneOf(SelectableObject* object, const MCS* mcs) {
    if (const auto* profile = dynamic_cast<const Profile2Dto3D*>(object)) {
        PlaneOfPick plane;
        bool found = false;
        if (!profile->GetProfile().GetDirection(GM_PlaneNormal, plane.normal, &plane.point, &found, true) || !found)
            return std::nullopt;
        return plane;
    }
    if (const auto* workplane = dynamic_cast<const EuclideanWorkplane*>(object)) {
        const LCSystem& system = workplane->GetCommonWorkplanesProp().GetPlane3D();
        return PlaneOfPick{system.GetZAxis(), system.GetOrigin()};
    }
    if (const auto* zone = dynamic_cast<const SafetyZone*>(object)) {
        if (zone->GetType() != kPlaneZoneType) return std::nullopt;
        const LCSystem system = zone->GetGeomLCS(false);
        return PlaneOfPick{system.GetZAxis(), system.GetOrigin()};
    }
    const auto entity = Picks::EntityOf(object);
    if (!entity) return std::nullopt;
    switch (static_cast<IdentifyType>(entity->element->GetType())) {
        case IdentifyType::Face: return PlanarFacePlane(*entity);
        case IdentifyType::Edge: return EdgePlane(*entity, mcs);
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::pair<Vector3d, Vector3d>> GetNotZNormal(SelectableObject* object, const MCS* mcs) {
    if (!object) return std::nullopt;
    auto plane = PlaneOf(object, mcs);
    if (!plane) return std::nullopt;

    if (mcs) {
        const LCSystem& system = GetLcs(mcs);
        plane->point = system.GetMapToGlobal().Inverse().TransformPoint(plane->point);
        LCSystem rotation = system;
        rotation.SetOrigin(Vector3d::NIL);
        plane->normal = rotation.GetMapToGlobal().Inverse().TransformVector(plane->normal);
    }
    Vector3d& normal = plane->normal;
    if (normal.Length() > kFloatEpsilon) normal /= normal.Length();
    if (normal.Length() < kFloatEpsilon || AreParallel(normal, Vector3d::VZ)) return std::nullopt;
    if (normal.Dot(Vector3d::VZ) < -kTol) normal = -normal;
    return std::pair{normal, plane->point};
}

}  // namespace Kavri::Cam::MW::ConverterFunctions

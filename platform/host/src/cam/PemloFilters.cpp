#include "kavri/host/PemloFilters.h"

#include "kavri/host/Identification.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kvpk/Info.h"
#include "kavri/pk/pk.h"

#include <cmath>

namespace Kavri::Cam::Pemlo {
namespace {
using KVM::SSE::Vector3d;
using Kavri::Thread::Specifications::ThreadSide;

constexpr double kParallel = 1e-6;  // angular tolerance of the axis check
constexpr double kLength = 1e-8;    // metres

Vector3d ToVector(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }
}  // namespace

CylinderFaceFilterWithAxisCheck::CylinderFaceFilterWithAxisCheck(bool anyAxis, const LCSystem& frame, const Tool* tool,
                                                                 std::optional<ThreadSide> side)
    : anyAxis_(anyAxis), frame_(frame), side_(side) {
    if (tool)
        if (const auto* logic = dynamic_cast<const Tools2::ToolLogicBase*>(tool->GetLogic()))
            toolDiameter_ = logic->GetCuttingDiameter(tool->GetParameters());
}

SelectableObject* CylinderFaceFilterWithAxisCheck::CanSelect(SelectableObject* object) const {
    const IdentifyElem* element = object ? object->AsIdentify() : nullptr;
    if (!element || element->GetIdentifyType() != IdentifyType::Face) return nullptr;
    int tag = 0;
    KVM::SSE::Matrix4d placement;
    if (!TopologyInfo(element).GetEntity(false, tag, placement)) return nullptr;
    const kvpk::FaceInfo face(tag);
    if (!face.IsValid() || face.GetSurfaceClass() != PK_CLASS_cyl) return nullptr;
    PK_CYL_sf_t cylinder{};
    if (PK_CYL_ask(face.GetSurface(), &cylinder) != PK_ERROR_no_errors) return nullptr;

    const Vector3d axis = placement.TransformVector(ToVector(cylinder.basis_set.axis)).Normalized();
    const Vector3d location = placement.TransformPoint(ToVector(cylinder.basis_set.location));
    if (!anyAxis_ && std::abs(axis.Dot(frame_.GetZAxis().Normalized())) < 1.0 - kParallel) return nullptr;
    if (!side_) return object;

    // Which way the face looks at a point of it: towards the axis for a hole.
    const auto box = face.GetUVBox();
    const KVM::SSE::Vector2d middle{(box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0};
    KV3D::Axis normal;
    if (!face.GetNormal(middle, normal)) return nullptr;
    const Vector3d at = placement.TransformPoint(normal.location);
    const Vector3d looks = placement.TransformVector(normal.direction);
    Vector3d outward = at - location;
    outward = outward - axis * outward.Dot(axis);  // from the axis to the point, across it
    const bool hole = looks.Dot(outward) < 0.0;
    if (*side_ == ThreadSide::Internal)
        return hole && 2.0 * cylinder.radius - toolDiameter_ > kLength ? object : nullptr;
    return hole ? nullptr : object;
}

}  // namespace Kavri::Cam::Pemlo

// The cone and circle filters of picked hole features.

#include "kavri/host/PemloFilters.h"

#include "kavri/geometry/Algorithms.h"
#include "kavri/host/Identification.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/kvpk/Info.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam::Pemlo {
namespace {
using KVM::SSE::Vector3d;
namespace Circles = Algorithms::CircleGeometryHelper;

constexpr double kParallel = 1e-6;
constexpr double kLength = 1e-8;  // metres

Vector3d ToVector(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }

bool AlongZ(const Vector3d& axis, const LCSystem& frame) {
    return std::abs(axis.Normalized().Dot(frame.GetZAxis().Normalized())) >= 1.0 - kParallel;
}

// The picked entity of a face or an edge, with its placement.
bool PickedEntity(SelectableObject* object, IdentifyType type, int& tag, KVM::SSE::Matrix4d& placement) {
    const IdentifyElem* element = object ? object->AsIdentify() : nullptr;
    if (!element || element->GetIdentifyType() != type) return false;
    return TopologyInfo(element).GetEntity(type != IdentifyType::Face, tag, placement);
}

std::optional<PK_CIRCLE_sf_s> Placed(std::optional<PK_CIRCLE_sf_s> circle, const KVM::SSE::Matrix4d& placement) {
    if (!circle) return circle;
    const Vector3d c = placement.TransformPoint(ToVector(circle->basis_set.location));
    const Vector3d a = placement.TransformVector(ToVector(circle->basis_set.axis)).Normalized();
    for (int i = 0; i < 3; ++i) {
        circle->basis_set.location.coord[i] = c[i];
        circle->basis_set.axis.coord[i] = a[i];
    }
    return circle;
}

double Radians(const DoubleParameterAccessor& angle) { return angle.GetValueAs(KVUnits::Radian); }

// The tool's tip and full diameters, and the depth at which its cone reaches
// a diameter (metres); none for a tool without a cone.
struct ToolCone {
    double tip = 0.0;
    double diameter = 0.0;
    double halfAngle = 0.0;  // between the cone's side and the axis
    std::optional<double> workingLength;
    double DepthAt(double d) const { return halfAngle > 1e-9 ? std::max(0.0, d - tip) / 2.0 / std::tan(halfAngle) : 0.0; }
};

std::optional<ToolCone> ConeOf(const Tool* tool) {
    if (!tool) return std::nullopt;
    Tool& t = const_cast<Tool&>(*tool);
    const auto type = t.GetParameters().GetType();
    const auto is = [&type](const auto& accessorType) { return type && accessorType && type->GetUID() == accessorType->GetUID(); };
    const auto m = KVUnits::Meter;
    ToolCone cone;
    if (is(Tools2::CountersinkAxialToolParametersAccessor::GetType())) {
        auto a = Tools2::CountersinkAxialToolLogic::GetParameters(t);
        cone = {a.TipDiameter.GetValueAs(m), a.Diameter.GetValueAs(m), Radians(a.Angle) / 2.0, a.WorkingLength.GetValueAs(m)};
    } else if (is(Tools2::DrillAxialToolParametersAccessor::GetType())) {
        auto a = Tools2::DrillAxialToolLogic::GetParameters(t);
        cone = {0.0, a.Diameter.GetValueAs(m), Radians(a.PointAngle) / 2.0, a.WorkingLength.GetValueAs(m)};
    } else if (is(Tools2::ChamferMillParametersAccessor::GetType())) {
        auto a = Tools2::ChamferMillLogic::GetParameters(t);
        const double angle = Radians(a.ChamferAngle), r = a.CornerRadius.GetValueAs(m);
        const double tip = a.TipDiameter.GetValueAs(m) + 2.0 * r * std::tan((std::numbers::pi / 2 - angle) / 2.0) * std::sin(angle);
        cone = {tip, a.Diameter.GetValueAs(m), angle, a.WorkingLength.GetValueAs(m)};
    } else {
        return std::nullopt;
    }
    return cone;
}
}  // namespace

ConeFaceFilterWithAxisCheck::ConeFaceFilterWithAxisCheck(bool anyAxis, const LCSystem& frame, const Tool* tool, int mode)
    : anyAxis_(anyAxis), frame_(frame), tool_(tool), mode_(mode) {}

SelectableObject* ConeFaceFilterWithAxisCheck::CanSelect(SelectableObject* object) const {
    int tag = 0;
    KVM::SSE::Matrix4d placement;
    if (!PickedEntity(object, IdentifyType::Face, tag, placement)) return nullptr;
    const kvpk::FaceInfo face(tag);
    if (!face.IsValid() || face.GetSurfaceClass() != PK_CLASS_cone) return nullptr;
    PK_CONE_sf_t surface{};
    if (PK_CONE_ask(face.GetSurface(), &surface) != PK_ERROR_no_errors) return nullptr;
    const Vector3d axis = placement.TransformVector(ToVector(surface.basis_set.axis));
    if (!anyAxis_ && !AlongZ(axis, frame_)) return nullptr;
    if (mode_ != 8 && mode_ != 32) return object;

    const auto cone = ConeOf(tool_);
    if (!cone) return object;
    const auto [wide, narrow] = Circles::GetConeCircleParams(tag);
    if (!wide) return nullptr;
    const double wideDiameter = 2.0 * wide->radius;
    if (mode_ == 8) {
        const double narrowDiameter = narrow ? 2.0 * narrow->radius : 0.0;
        return cone->tip - narrowDiameter < kLength && cone->diameter - wideDiameter > -kLength ? object : nullptr;
    }
    if (!cone->workingLength) return object;
    return cone->DepthAt(wideDiameter) - *cone->workingLength < kLength ? object : nullptr;
}

std::optional<PK_CIRCLE_sf_s> GetPathCircleParams(SelectableObject* object) {
    const auto* path = dynamic_cast<const Path2Dto3D*>(object);
    if (!path) return std::nullopt;
    KVM::SSE::Matrix4d placement;
    const int wire = path->GetWireBody(placement);
    if (!wire) return std::nullopt;
    return Circles::GetWireCircleParams(wire, placement);
}

std::optional<PK_CIRCLE_sf_s> GetEdgeCircleParams(SelectableObject* object) {
    int tag = 0;
    KVM::SSE::Matrix4d placement;
    if (!PickedEntity(object, IdentifyType::Edge, tag, placement)) return std::nullopt;
    return Placed(Circles::GetEdgeCircleParams(tag), placement);
}

std::optional<PK_CIRCLE_sf_s> GetProfileCircleParams(SelectableObject* object) {
    const auto* profile = dynamic_cast<const Profile2Dto3D*>(object);
    if (!profile) return std::nullopt;
    const std::vector<PK_BODY_t>& wires = profile->GetCurves().GetWires();
    if (wires.size() != 1) return std::nullopt;
    return Circles::GetWireCircleParams(wires.front());
}

std::pair<std::optional<PK_CIRCLE_sf_s>, std::optional<PK_CIRCLE_sf_s>> GetConeCircleParams(SelectableObject* object) {
    int tag = 0;
    KVM::SSE::Matrix4d placement;
    if (!PickedEntity(object, IdentifyType::Face, tag, placement)) return {};
    const auto [wide, narrow] = Circles::GetConeCircleParams(tag);
    return {Placed(wide, placement), Placed(narrow, placement)};
}

namespace {
SelectableObject* IfSquareToZ(SelectableObject* object, const std::optional<PK_CIRCLE_sf_s>& circle, const LCSystem& frame) {
    return circle && AlongZ(ToVector(circle->basis_set.axis), frame) ? object : nullptr;
}
}  // namespace

SelectableObject* CirclePlanePathWithNormalCheckFilter::CanSelect(SelectableObject* object) const {
    return IfSquareToZ(object, GetPathCircleParams(object), frame_);
}

SelectableObject* CirclePlaneEdgeWithNormalCheckFilter::CanSelect(SelectableObject* object) const {
    return IfSquareToZ(object, GetEdgeCircleParams(object), frame_);
}

SelectableObject* CirclePlaneProfileWithNormalCheckFilter::CanSelect(SelectableObject* object) const {
    return IfSquareToZ(object, GetProfileCircleParams(object), frame_);
}

}  // namespace Kavri::Cam::Pemlo

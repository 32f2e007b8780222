#include "ToolBodies.h"

#include "kavri/geometry/Solids.h"
#include "kavri/host/GeometricBody.h"

#include "KernelHelpers.h"

#include <cmath>
#include <numbers>

namespace Kavri::Cam {
namespace {

using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

// Arcs become chords no longer than 5 degrees of turn.
constexpr double kArcStep = std::numbers::pi / 36.0;

void AppendPoint(std::vector<Vector3d>& polygon, const Vector2d& p) {
    const Vector3d q(p.x, 0.0, p.y);  // radius along X, height along Z
    if (polygon.empty() || !(polygon.back() - q).IsEqual(Vector3d::NIL, 1e-12)) polygon.push_back(q);
}

// The profile as a polygon in the XZ plane, closed along the axis.
std::vector<Vector3d> PolygonOf(const Geometry2D::Curve& profile) {
    std::vector<Vector3d> polygon;
    for (const auto& segment : profile) {
        AppendPoint(polygon, segment->GetStart());
        if (segment->GetKind() == Geometry2D::SegmentKind::Arc) {
            const auto& arc = static_cast<const Geometry2D::Arc&>(*segment);
            const Vector2d c = arc.GetCenter();
            const double r = arc.GetRadius();
            const double from = std::atan2(arc.GetStart().y - c.y, arc.GetStart().x - c.x);
            const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(arc.GetSweep()) / kArcStep)));
            for (int i = 1; i < steps; ++i) {
                const double a = from + arc.GetSweep() * i / steps;
                AppendPoint(polygon, c + Vector2d(std::cos(a), std::sin(a)) * r);
            }
        }
        AppendPoint(polygon, segment->GetEnd());
    }
    if (polygon.size() > 1 && (polygon.front() - polygon.back()).IsEqual(Vector3d::NIL, 1e-12)) polygon.pop_back();
    return polygon;
}

}  // namespace

bool FillRevolvedBodies(ToolGeometryRequest& request, const Geometry2D::Curve& profile) {
    const auto polygon = PolygonOf(profile);
    if (polygon.size() < 3) return false;
    const PK_BODY_t body = Kavri::Geometry::MakeRevolved(polygon, Vector3d::NIL, Vector3d::VZ, 2.0 * std::numbers::pi);
    if (body == PK_ENTITY_null) {
        Kernel::Flush();
        return false;
    }
    request.bodies.push_back(std::make_unique<GeometricBody>(Kernel::Share(body), KVM::SSE::Matrix4d::IDENTITY,
                                                             BodyType::Solid, nullptr));
    return true;
}

}  // namespace Kavri::Cam

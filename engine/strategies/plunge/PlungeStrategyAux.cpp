#include "engine/strategies/plunge/PlungeStrategyAux.h"

#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/host/CamObjects.h"

#include <algorithm>

namespace Kavri::Cam::MW::Plunge {

namespace {

using KVM::SSE::Vector3d;

// The single-precision epsilon: the axis test is as coarse as the host's.
constexpr double kFloatEpsilon = 1.1920928955078125e-7;

bool IsBodyKind(ElemTypes kind) { return kind >= ElemTypes::Body && kind <= ElemTypes::Picture117; }

// Whether the normal lies along the axis, either way.
bool FacesAlongAxis(const Vector3d& normal, const Vector3d& axis) {
    const double n = normal.Length();
    if (n < 1e-8) return false;
    const double a = axis.Length();
    if (n < kFloatEpsilon || a < kFloatEpsilon) return true;
    const Vector3d cross = normal.Cross(axis);
    const double limit = kFloatEpsilon * n * a;
    return std::abs(cross.x) < limit && std::abs(cross.y) < limit && std::abs(cross.z) < limit;
}

}  // namespace

std::vector<CamGeometryWrap> PlungeStrategyAux::GetGeometriesFromPart(Part* part, MCS* mcs) {
    if (!part) return {};
    const Vector3d axis = ConverterFunctions::GetLcs(mcs).GetZAxis();
    std::vector<CamGeometryWrap> geometries = CamGeometryWrap::Create(*part);
    std::erase_if(geometries, [&axis](const CamGeometryWrap& geometry) {
        if (IsBodyKind(geometry.GetType())) return false;
        const std::optional<Vector3d> normal = geometry.GetNormal();
        return normal && !FacesAlongAxis(*normal, axis);
    });
    return geometries;
}

}  // namespace Kavri::Cam::MW::Plunge

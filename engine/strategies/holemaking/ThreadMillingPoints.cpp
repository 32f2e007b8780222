#include "engine/strategies/holemaking/ThreadMillingPoints.h"

#include <cmath>

namespace Kavri::Cam::MW::HoleMaking {

namespace {
// A system of unit axes has a determinant of +-1; one this close to 0 has
// axes that are (nearly) parallel, and its inverse would be mostly noise.
constexpr double kSingularDeterminant = 1e-9;
}  // namespace

std::optional<KVM::SSE::Matrix4d> MapFromGlobal(const LCSystem& lcs) {
    const KVM::SSE::Matrix4d toGlobal = ConverterFunctions::GetMapToGlobal(lcs);
    const double det = toGlobal.Determinant();
    if (!std::isfinite(det) || std::abs(det) < kSingularDeterminant) return std::nullopt;
    bool inverted = true;
    KVM::SSE::Matrix4d inverse = toGlobal.Inverse(&inverted);
    if (!inverted) return std::nullopt;
    return inverse;
}

const wchar_t* SingularSystemMessage() {
    return L"The machining's coordinate system is singular: its axes do not span space. Give the coordinate "
           L"system three independent axes.";
}

std::optional<KVM::SSE::Vector3d> HoleStartIn(SelectableObject* object, const LCSystem& lcs) {
    if (!object) return std::nullopt;
    const auto fromGlobal = MapFromGlobal(lcs);
    if (!fromGlobal) return std::nullopt;
    const auto point = HoleMakingConverter::GetFromPoint(object, lcs);
    if (!point) return std::nullopt;
    return fromGlobal->TransformPoint(*point);
}

std::optional<DoubleValue> MovementLevelZ(int entryExitType, const KVM::SSE::Vector3d& hole,
                                          AuxiliaryMovementLevelParametersAccessor& level, CKvw32Doc& document,
                                          const MCS* mcs, SafetyZone* zone) {
    switch (entryExitType) {
        case 3:  // StartEndPoint
            return DoubleValue(hole.z + level.RapidMovementGap.GetValue().GetValueAs(KVUnits::Meter), KVUnits::Meter);
        case 4:  // ClearancePlane
            return DoubleValue(hole.z + level.SafetyMovementGap.GetValue().GetValueAs(KVUnits::Meter),
                               KVUnits::Meter);
        case 5: {  // ClearanceArea
            const auto plane = HoleMakingConverter::GetNotZNormal(&level, document, mcs, zone);
            if (!plane || (plane->first.z > -1e-8 && plane->first.z < 1e-8)) return level.Z.GetValue();
            const auto& [n, q] = *plane;
            return DoubleValue(q.z - (n.x * (hole.x - q.x) + n.y * (hole.y - q.y)) / n.z, KVUnits::Meter);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace Kavri::Cam::MW::HoleMaking

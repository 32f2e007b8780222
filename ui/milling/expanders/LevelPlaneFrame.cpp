#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "kavri/host/Units.h"
#include "ui/milling/GeneralMarkupsMovementLevel.h"

namespace Kavri::Cam::MW::UI::Milling {

namespace {

using KVM::SSE::Vector3d;
using KVM::SSE::kFloatEpsilon;

// Divides by the length only when the length exceeds the float epsilon.
Vector3d Normalised(Vector3d v) {
    v.Normalize();
    return v;
}

// Every component of n x Z below the float epsilon times the two lengths.
bool AlongZ(const Vector3d& n) {
    const Vector3d c = n.Cross(Vector3d::VZ);
    const double limit = kFloatEpsilon * n.Length() * Vector3d::VZ.Length();
    return std::abs(c.x) < limit && std::abs(c.y) < limit && std::abs(c.z) < limit;
}

// A direction of the machining's frame in global coordinates.
Vector3d DirectionToGlobal(const LCSystem& frame, const Vector3d& d) {
    return frame.GetXAxis() * d.x + frame.GetYAxis() * d.y + frame.GetZAxis() * d.z;
}

}  // namespace

std::optional<LCSystem> LevelPlaneFrame(MW::Milling::AuxiliaryMovementLevelParametersAccessor& level,
                                        SafetyZone* safetyZone, CKvw32Doc* document, MCS* mcs) {
    constexpr int kPlane = 0;
    if (level.SafetyZoneMode.GetValue() != kPlane) return std::nullopt;

    SelectableObject* object = nullptr;
    if (level.InheritedZ.GetValue())
        object = safetyZone;
    else if (document)
        object = level.Element.GetObjectInfo(*document).object;

    Vector3d n;
    Vector3d p;
    if (object) {
        const auto plane = ConverterFunctions::GetNotZNormal(object, mcs);
        if (!plane) return std::nullopt;
        n = plane->first;
        p = plane->second;
    } else {
        auto& o = *level.Orientation.Get();
        n = Normalised(Vector3d(o.Rzx.GetValue().GetValue(), o.Rzy.GetValue().GetValue(), o.Rzz.GetValue().GetValue()));
        if (n.Length() < kFloatEpsilon || AlongZ(n)) return std::nullopt;
        if (n.Dot(Vector3d::VZ) < -1e-8) n = -n;
        const auto metres = KVUnits::Meter.GetUnit();
        p = Vector3d(level.X.GetValueAs(metres), level.Y.GetValueAs(metres), level.Z.GetValueAs(metres));
    }

    n = Normalised(n);
    const Vector3d x = Normalised(Vector3d::VX.Cross(n));
    const Vector3d y = Normalised(n.Cross(x));
    // The plane is known in the machining's frame; the elements are measured in global coordinates.
    const LCSystem& frame = ConverterFunctions::GetLcs(mcs);
    return LCSystem(frame.LocalToGlobal(p), DirectionToGlobal(frame, x), DirectionToGlobal(frame, y),
                    DirectionToGlobal(frame, n));
}

}  // namespace Kavri::Cam::MW::UI::Milling

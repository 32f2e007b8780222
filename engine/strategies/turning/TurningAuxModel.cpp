#include "engine/strategies/turning/TurningAuxModel.h"

#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/host/SketchObjects.h"

#include <cmath>

namespace Kavri::Cam::MW::Turning {

VariantValue GetElementCoordinate(SelectableObject* object, int axis, const LCSystem& lcs) {
    if (!object) return {};
    KVM::SSE::Vector3d p;
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(object))
        p = point->GetPoint();
    else if (!ConverterFunctions::GetVertexPoint(object, p))
        return {};
    const auto toLocal = InverseMapToGlobal(lcs);
    if (!toLocal) return {};
    KVM::SSE::Vector3d local = toLocal->TransformPoint(p);
    local.x *= 2.0;
    return DoubleValue(local[axis] * 1000.0, KVUnits::Millimeter);
}

KVM::SSE::Vector3d GetSafetyZonePosition(const SafetyZone& zone, const MCS* mcs) {
    KVM::SSE::Vector3d p = zone.GetGeomLCS(false).GetOrigin();
    KVM::SSE::Vector3d position;
    bool complete = true;
    for (int a = 0; a < 3 && complete; ++a) {
        kvaux::RealParameter value;
        complete = zone.GetBaseProp().GetVarPosition(static_cast<kvmath::CartesianCoord>(a), value);
        if (complete) position[a] = value.GetValueAs(KVUnits::Meter);
    }
    if (complete) p = position;
    const auto toLocal = InverseMapToGlobal(ConverterFunctions::GetLcs(mcs));
    return toLocal ? toLocal->TransformPoint(p) : p;
}

}  // namespace Kavri::Cam::MW::Turning

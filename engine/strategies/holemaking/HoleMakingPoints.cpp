#include "engine/strategies/holemaking/HoleMakingPoints.h"

#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/strategies/holemaking/ThreadMillingPoints.h"
#include "kavri/host/Units.h"

namespace Kavri::Cam::MW::HoleMaking {

SingularSystemError::SingularSystemError() : std::domain_error(CString(SingularSystemMessage()).ToUtf8()) {}

KVM::SSE::Vector3d ToLocalPoint(const KVM::SSE::Vector3d& point, const MCS* mcs) {
    if (!mcs) return point;
    const auto fromGlobal = MapFromGlobal(mcs->GetLCSystem());
    if (!fromGlobal) throw SingularSystemError();
    return fromGlobal->TransformPoint(point);
}

VariantValue GetElementCoordinate(SelectableObject* element, int axis, const LCSystem& system, DoubleValue fallback) {
    if (!element) return fallback;
    KVM::SSE::Vector3d p;
    if (const auto* point = dynamic_cast<const Point2Dto3D*>(element)) {
        p = point->GetPoint();
    } else if (element->AsIdentify() && ConverterFunctions::GetVertexPoint(element, p)) {
        // the vertex's point
    } else if (const auto* zone = dynamic_cast<const SafetyZone*>(element)) {
        KVM::SSE::Vector3d position;
        bool complete = true;
        for (int a = 0; a < 3 && complete; ++a) {
            kvaux::RealParameter value;
            complete = zone->GetBaseProp().GetVarPosition(static_cast<kvmath::CartesianCoord>(a), value);
            if (complete) position[a] = GetRealParameterValueAs(value, KVUnits::Meter.GetUnit());
        }
        p = complete ? position : zone->GetGeomLCS(false).GetOrigin();
    } else {
        return {};
    }
    const auto fromGlobal = MapFromGlobal(system);
    if (!fromGlobal) return {};
    return DoubleValue(fromGlobal->TransformPoint(p)[axis], KVUnits::Meter.GetUnit());
}

double GetRealParameterValueAs(const kvaux::RealParameter& value, const kvtypes::Unit* target) {
    return value.GetValueAs(target);
}

std::optional<DoubleValue> GetLeadInOutMaxHeight(AggregateParameterAccessorT<AuxiliaryLeadInOutParametersAccessor> leads) {
    auto& group = *leads.Get();
    const bool in = group.LeadInUse.GetValue();
    const bool out = group.LeadOutUse.GetValue();
    if (!in && !out) return std::nullopt;
    const DoubleValue zero(0.0, KVUnits::Meter.GetUnit());
    const DoubleValue inHeight = in ? group.LeadInHeight.GetValue() : zero;
    const DoubleValue outHeight = out ? group.LeadOutHeight.GetValue() : zero;
    return inHeight.IsValueGreater(outHeight) ? inHeight : outHeight;
}

}  // namespace Kavri::Cam::MW::HoleMaking

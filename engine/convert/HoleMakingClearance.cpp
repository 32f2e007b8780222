// The clearance of the hole-making strategies from their movement level.

#include "engine/convert/HoleMakingConverter.h"
#include "engine/convert/LinkParametersConverter.h"

#include "engine/parameters/shared/AuxiliaryMovementLevelParametersAccessor.h"
#include "kavri/host/UsedValue.h"

namespace Kavri::Cam::MW {

LinkParametersConverter& LinkParametersConverter::SetHoleMakingClearance(AuxiliaryMovementLevelParametersAccessor* group) {
    mwLinkParams& links = Links();
    links.SetClearanceType(0);
    DoubleValue zero(0.0, KVUnits::Millimeter);
    zero.SetFromSource(true);
    links.SetApproachFeedPlaneIncremental(0.0);
    SetExitFeedDistance(zero);
    SetAirMoveSafetyDistance(zero);

    std::optional<std::pair<KVM::SSE::Vector3d, KVM::SSE::Vector3d>> plane;
    if (CKvw32Doc* document = GetContext().GetDocument())
        plane = HoleMakingConverter::GetNotZNormal(group, *document, GetContext().GetMCS(),
                                                   GetContext().GetSafetyZone());
    if (plane && (plane->first.z <= -1e-8 || plane->first.z >= 1e-8)) {
        const auto& [normal, point] = *plane;
        links.SetClearanceAxis(3);
        links.SetConnectToClearanceAlongToolAxisFlag(true);
        SetPlaneCustomDirection(point, normal);
        links.SetClearancePlaneHeightDefinition(1);
        SetClearancePlaneHeight(DoubleValue(normal.Dot(point), KVUnits::Meter));
        links.SetAngleStepForRapidMoves(360.0);
    } else {
        links.SetClearanceAxis(2);
        links.SetClearancePlaneHeightDefinition(1);
        SetClearancePlaneHeight(UsedDoubleValue(GetContext().GetMachining(), group->Z));
    }
    switch (group->SafetyMovementType.GetValue()) {
    case 0:  // direct
        links.SetIncrementalClearanceMode(1);
        break;
    case 1:  // horizontal
        links.SetIncrementalClearanceMode(0);
        break;
    default:
        break;
    }
    SetRetractPlaneIncremental(DoubleValue(0.0, KVUnits::Meter));
    return *this;
}

}  // namespace Kavri::Cam::MW

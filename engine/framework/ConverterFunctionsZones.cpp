#include "engine/framework/ConverterFunctionsZones.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/host/ModelAlgorithms.h"

namespace Kavri::Cam::MW::ConverterFunctions {

namespace {


// The system the zone places its height in: the MCS, moved to a point the
// zone refers to or replaced by a workplane it refers to (turned to face the
// MCS's Z direction); the last such reference decides.
LCSystem ZoneFrame(const SafetyZone& zone, const LCSystem& mcs) {
    LCSystem frame = mcs;
    for (const GenericObjectInfo& reference : zone.GetReferencedObjects()) {
        if (const auto* point = dynamic_cast<const Point2Dto3D*>(reference.object)) {
            frame.SetOrigin(point->GetPoint());
        } else if (const auto* workplane = dynamic_cast<const EuclideanWorkplane*>(reference.object)) {
            frame = workplane->GetCommonWorkplanesProp().GetLCSystem();
            if (frame.GetZAxis().Dot(mcs.GetZAxis()) < -1e-8) {
                frame.xAxis = -frame.xAxis;
                frame.zAxis = -frame.zAxis;
            }
        }
    }
    return frame;
}

}  // namespace

DoubleValue GetGapSizeSafetyZone(const Part* part, const Stock* stock, const SafetyZone* zone, const MCS* mcs) {
    if (!part && !stock) return Metres(0.0);
    LCSystem frame = GetLcs(mcs);
    double height = 0.0;
    if (zone) {
        frame = ZoneFrame(*zone, frame);
        // The zone's height in the same frame as the stock's top.
        height = frame.GlobalToLocal(zone->GetGeomLCS(true).GetOrigin()).z;
    }
    const PK_BOX_s top = stock ? Algorithms::NABoxCalculator::Get(*stock, frame)
                               : Algorithms::NABoxCalculator::Get(*part, frame);
    const double stockTop = top.coord[5];
    return Metres(height - stockTop > 1e-8 ? height : stockTop);
}

DoubleValue GetGapSizeSafetyZone(const MachiningGetterWrap& machining) {
    return GetGapSizeSafetyZone(machining.GetPart(), machining.GetStock(), machining.GetSafetyZone(),
                                machining.GetMCS());
}

DoubleValue GetDistanceBetweenSafetyZoneAndZAxis(const SafetyZone* zone, const MCS* mcs) {
    if (!zone) return Metres(0.0);
    const LCSystem& frame = GetLcs(mcs);
    for (const GenericObjectInfo& reference : zone->GetReferencedObjects()) {
        KVM::SSE::Vector3d point;
        if (const auto* p = dynamic_cast<const Point2Dto3D*>(reference.object))
            point = p->GetPoint();
        else if (const auto* workplane = dynamic_cast<const EuclideanWorkplane*>(reference.object))
            point = workplane->GetCommonWorkplanesProp().GetLCSystem().GetOrigin();
        else
            continue;
        return Metres((point - frame.ProjectOnZAxis(point)).Length());
    }
    return Metres(0.0);
}

DoubleValue GetFixtureSafeGap(const Fixture* fixture) {
    return fixture ? fixture->GetSafetyDistance() : Metres(0.0);
}

}  // namespace Kavri::Cam::MW::ConverterFunctions

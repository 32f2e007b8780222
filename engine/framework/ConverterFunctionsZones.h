#pragma once
// Clearance values from a machining's safety zone and fixture: the safety
// height above the stock, the distance of the zone's reference from the MCS
// Z axis and the fixture's safety distance. Lengths are DoubleValue in
// metres; a null MCS pointer stands for the global system.

#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Values.h"

namespace Kavri::Cam::MW::ConverterFunctions {

// The height of the safety zone or the top of the stock (of the part without
// stock), whichever is higher, both measured in the MCS (or in the system of
// a point or workplane the zone refers to). 0 m without part and stock.
DoubleValue GetGapSizeSafetyZone(const Part* part, const Stock* stock, const SafetyZone* zone, const MCS* mcs);
DoubleValue GetGapSizeSafetyZone(const MachiningGetterWrap& machining);

// The distance from the MCS Z axis of the first point or workplane origin the
// zone refers to; 0 m without zone or such a reference.
DoubleValue GetDistanceBetweenSafetyZoneAndZAxis(const SafetyZone* zone, const MCS* mcs);

// The fixture's safety distance, 0 m without fixture.
DoubleValue GetFixtureSafeGap(const Fixture* fixture);

}  // namespace Kavri::Cam::MW::ConverterFunctions

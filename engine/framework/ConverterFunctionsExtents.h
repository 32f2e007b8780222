#pragma once
// How far the model reaches in a machining's machine coordinate system: one
// coordinate of the part, stock, fixture or safety zone box, the highest of
// several with allowances, the Z range of a union of boxes and the radial
// range about the Z axis. Lengths are DoubleValue in metres; a null MCS
// pointer stands for the global system.

#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/Values.h"
#include "kavri/math/LCSystem.h"

#include <optional>
#include <utility>
#include <vector>

namespace Kavri::Cam::MW::ConverterFunctions {

DoubleValue GetMinX(const Part& part, const MCS* mcs);
DoubleValue GetMinX(const Stock& stock, const MCS* mcs);
DoubleValue GetMinX(const Fixture& fixture, const MCS* mcs);
DoubleValue GetMinX(const SafetyZone& zone, const MCS* mcs);
DoubleValue GetMaxX(const Part& part, const MCS* mcs);
DoubleValue GetMaxX(const Stock& stock, const MCS* mcs);
DoubleValue GetMaxX(const Fixture& fixture, const MCS* mcs);
DoubleValue GetMaxX(const SafetyZone& zone, const MCS* mcs);
DoubleValue GetMinY(const Stock& stock, const MCS* mcs);
DoubleValue GetMaxY(const Stock& stock, const MCS* mcs);
DoubleValue GetMinZ(const Part& part, const MCS* mcs);
DoubleValue GetMinZ(const Stock& stock, const MCS* mcs);
DoubleValue GetMinZ(const Fixture& fixture, const MCS* mcs);
DoubleValue GetMinZ(const SafetyZone& zone, const MCS* mcs);
DoubleValue GetMaxZ(const Part& part, const MCS* mcs);
DoubleValue GetMaxZ(const Stock& stock, const MCS* mcs);
DoubleValue GetMaxZ(const Fixture& fixture, const MCS* mcs);
DoubleValue GetMaxZ(const SafetyZone& zone, const MCS* mcs);
// Bodies with their transform tags (a shorter transform list counts as none
// for the rest).
DoubleValue GetMinZ(const std::vector<int>& bodies, const std::vector<int>& transforms, const MCS* mcs);
DoubleValue GetMaxZ(const std::vector<int>& bodies, const std::vector<int>& transforms, const MCS* mcs);

// The highest top of the objects present: the part's, the stock's plus its
// allowance, the safety zone's and the fixture's plus its allowance. A later
// one wins only when it is more than 1e-8 m higher; 0 m when none is given.
DoubleValue GetMaxZFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs, const DoubleValue& stockAllowance, const DoubleValue& fixtureAllowance);
DoubleValue GetMaxZFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs);
// The machining's objects; the safety zone only when withSafetyZone is set.
DoubleValue GetMaxZFromGeometry(const MachiningGetterWrap& machining, bool withSafetyZone,
                                const DoubleValue& stockAllowance, const DoubleValue& fixtureAllowance);
// The same with the largest X.
DoubleValue GetMaxXFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs, const DoubleValue& stockAllowance, const DoubleValue& fixtureAllowance);
DoubleValue GetMaxXFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs);

// The lowest and highest Z of the union of the part's box, the stock's box
// (widened in Z by the allowance) and the selected objects' boxes.
std::pair<DoubleValue, DoubleValue> GetMinMaxZFromGeometry(const Part* part, const Stock* stock,
                                                           std::vector<SelectableObject*> objects,
                                                           const LCSystem& frame,
                                                           std::optional<DoubleValue> stockAllowance);

// The smallest and largest distance of the object from the MCS Z axis; the
// smallest is 0 when both are equal.
std::pair<DoubleValue, DoubleValue> GetZAxisRadiusRange(const Part& part, const MCS* mcs);
std::pair<DoubleValue, DoubleValue> GetZAxisRadiusRange(const Stock& stock, const MCS* mcs);

}  // namespace Kavri::Cam::MW::ConverterFunctions

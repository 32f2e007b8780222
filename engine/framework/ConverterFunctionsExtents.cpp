#include "engine/framework/ConverterFunctionsExtents.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/host/ModelAlgorithms.h"

#include <algorithm>

namespace Kavri::Cam::MW::ConverterFunctions {

namespace {

enum Component : size_t { MinX = 0, MinY = 1, MinZ = 2, MaxX = 3, MaxY = 4, MaxZ = 5 };


template <class Object>
DoubleValue Extent(const Object& object, const MCS* mcs, Component component) {
    return Metres(Algorithms::NABoxCalculator::Get(object, GetLcs(mcs)).coord[component]);
}

DoubleValue Extent(const SafetyZone& zone, const MCS* mcs, Component component) {
    return Metres(GetNABox(&zone, GetLcs(mcs)).coord[component]);
}

DoubleValue Extent(const std::vector<int>& bodies, const std::vector<int>& transforms, const MCS* mcs,
                   Component component) {
    return Metres(Algorithms::NABoxCalculator::Get(bodies, transforms, GetLcs(mcs)).coord[component]);
}

// The highest candidate, in the order part, stock, safety zone, fixture; a
// later one must be more than 1e-8 m higher to win.
DoubleValue Highest(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                    const MCS* mcs, const DoubleValue& stockAllowance, const DoubleValue& fixtureAllowance,
                    Component component) {
    std::vector<DoubleValue> candidates;
    if (part) candidates.push_back(Extent(*part, mcs, component));
    if (stock) candidates.push_back(Extent(*stock, mcs, component) + stockAllowance);
    if (zone) candidates.push_back(Extent(*zone, mcs, component));
    if (fixture) candidates.push_back(Extent(*fixture, mcs, component) + fixtureAllowance);
    if (candidates.empty()) return Metres(0.0);
    const DoubleValue* best = &candidates.front();
    for (const DoubleValue& candidate : candidates)
        if (candidate.GetValueAs(KVUnits::Meter) - best->GetValueAs(KVUnits::Meter) > 1e-8) best = &candidate;
    return *best;
}

// Adds the box to the running union; a union without extent takes the box
// whole, an inverted box is left out.
void AddBox(PK_BOX_s& running, const PK_BOX_s& box) {
    double largest = running.coord[3] - running.coord[0];
    for (size_t a = 1; a < 3; ++a) largest = std::max(largest, running.coord[a + 3] - running.coord[a]);
    if (largest > -1e-8 && largest < 1e-8) {
        running = box;
        return;
    }
    for (size_t a = 0; a < 3; ++a)
        if (box.coord[a] - box.coord[a + 3] >= 1e-9) return;
    for (size_t a = 0; a < 3; ++a) {
        running.coord[a] = std::min(running.coord[a], box.coord[a]);
        running.coord[a + 3] = std::max(running.coord[a + 3], box.coord[a + 3]);
    }
}

template <class Object>
std::pair<DoubleValue, DoubleValue> RadiusRange(const Object& object, const MCS* mcs) {
    DoubleValue smallest = Algorithms::GetMinRadiusOnZAxis(object, mcs);
    const DoubleValue largest = Algorithms::GetMaxRadiusOnZAxis(object, mcs);
    if (largest.IsValueEqual(smallest, 1e-8)) smallest.SetValue(0.0);
    return {smallest, largest};
}

const DoubleValue kNoAllowance = Metres(0.0);

}  // namespace

DoubleValue GetMinX(const Part& part, const MCS* mcs) { return Extent(part, mcs, MinX); }
DoubleValue GetMinX(const Stock& stock, const MCS* mcs) { return Extent(stock, mcs, MinX); }
DoubleValue GetMinX(const Fixture& fixture, const MCS* mcs) { return Extent(fixture, mcs, MinX); }
DoubleValue GetMinX(const SafetyZone& zone, const MCS* mcs) { return Extent(zone, mcs, MinX); }
DoubleValue GetMaxX(const Part& part, const MCS* mcs) { return Extent(part, mcs, MaxX); }
DoubleValue GetMaxX(const Stock& stock, const MCS* mcs) { return Extent(stock, mcs, MaxX); }
DoubleValue GetMaxX(const Fixture& fixture, const MCS* mcs) { return Extent(fixture, mcs, MaxX); }
DoubleValue GetMaxX(const SafetyZone& zone, const MCS* mcs) { return Extent(zone, mcs, MaxX); }
DoubleValue GetMinY(const Stock& stock, const MCS* mcs) { return Extent(stock, mcs, MinY); }
DoubleValue GetMaxY(const Stock& stock, const MCS* mcs) { return Extent(stock, mcs, MaxY); }
DoubleValue GetMinZ(const Part& part, const MCS* mcs) { return Extent(part, mcs, MinZ); }
DoubleValue GetMinZ(const Stock& stock, const MCS* mcs) { return Extent(stock, mcs, MinZ); }
DoubleValue GetMinZ(const Fixture& fixture, const MCS* mcs) { return Extent(fixture, mcs, MinZ); }
DoubleValue GetMinZ(const SafetyZone& zone, const MCS* mcs) { return Extent(zone, mcs, MinZ); }
DoubleValue GetMaxZ(const Part& part, const MCS* mcs) { return Extent(part, mcs, MaxZ); }
DoubleValue GetMaxZ(const Stock& stock, const MCS* mcs) { return Extent(stock, mcs, MaxZ); }
DoubleValue GetMaxZ(const Fixture& fixture, const MCS* mcs) { return Extent(fixture, mcs, MaxZ); }
DoubleValue GetMaxZ(const SafetyZone& zone, const MCS* mcs) { return Extent(zone, mcs, MaxZ); }

DoubleValue GetMinZ(const std::vector<int>& bodies, const std::vector<int>& transforms, const MCS* mcs) {
    return Extent(bodies, transforms, mcs, MinZ);
}

DoubleValue GetMaxZ(const std::vector<int>& bodies, const std::vector<int>& transforms, const MCS* mcs) {
    return Extent(bodies, transforms, mcs, MaxZ);
}

DoubleValue GetMaxZFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs, const DoubleValue& stockAllowance, const DoubleValue& fixtureAllowance) {
    return Highest(part, stock, fixture, zone, mcs, stockAllowance, fixtureAllowance, MaxZ);
}

DoubleValue GetMaxZFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs) {
    return GetMaxZFromGeometry(part, stock, fixture, zone, mcs, kNoAllowance, kNoAllowance);
}

DoubleValue GetMaxZFromGeometry(const MachiningGetterWrap& machining, bool withSafetyZone,
                                const DoubleValue& stockAllowance, const DoubleValue& fixtureAllowance) {
    return GetMaxZFromGeometry(machining.GetPart(), machining.GetStock(), machining.GetFixture(),
                               withSafetyZone ? machining.GetSafetyZone() : nullptr, machining.GetMCS(),
                               stockAllowance, fixtureAllowance);
}

DoubleValue GetMaxXFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs, const DoubleValue& stockAllowance, const DoubleValue& fixtureAllowance) {
    return Highest(part, stock, fixture, zone, mcs, stockAllowance, fixtureAllowance, MaxX);
}

DoubleValue GetMaxXFromGeometry(const Part* part, const Stock* stock, const Fixture* fixture, const SafetyZone* zone,
                                const MCS* mcs) {
    return GetMaxXFromGeometry(part, stock, fixture, zone, mcs, kNoAllowance, kNoAllowance);
}

std::pair<DoubleValue, DoubleValue> GetMinMaxZFromGeometry(const Part* part, const Stock* stock,
                                                           std::vector<SelectableObject*> objects,
                                                           const LCSystem& frame,
                                                           std::optional<DoubleValue> stockAllowance) {
    PK_BOX_s running{{0, 0, 0, 0, 0, 0}};
    if (part) AddBox(running, Algorithms::NABoxCalculator::Get(*part, frame));
    if (stock) {
        PK_BOX_s box = Algorithms::NABoxCalculator::Get(*stock, frame);
        if (stockAllowance) {
            const double allowance = stockAllowance->GetValueAs(KVUnits::Meter);
            box.coord[MinZ] -= allowance;
            box.coord[MaxZ] += allowance;
        }
        AddBox(running, box);
    }
    for (SelectableObject* object : objects) AddBox(running, GetNABox(object, frame));
    return {Metres(running.coord[MinZ]), Metres(running.coord[MaxZ])};
}

std::pair<DoubleValue, DoubleValue> GetZAxisRadiusRange(const Part& part, const MCS* mcs) {
    return RadiusRange(part, mcs);
}

std::pair<DoubleValue, DoubleValue> GetZAxisRadiusRange(const Stock& stock, const MCS* mcs) {
    return RadiusRange(stock, mcs);
}

}  // namespace Kavri::Cam::MW::ConverterFunctions

#pragma once
// Typed access to the model objects a machining's geometry set selects:
// part, stock, fixture, machine coordinate system, safety and movement zone.

#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Machining.h"

namespace Kavri::Cam::MW {

class DirectGeometryAccessor : public CommonGeometries::BaseMachiningAccessor {
public:
    // Over the machining's own geometry set, which outlives the accessor.
    explicit DirectGeometryAccessor(GeometrySet* geometrySet) : BaseMachiningAccessor(geometrySet) {}

    // The selected object of the kind, or null when there is none or it is of
    // another class. The flag is passed on to the geometry set.
    Part* GetPart(bool flag) const { return dynamic_cast<Part*>(basic_.part.GetModelObject(flag)); }
    Stock* GetStock(bool flag) const { return dynamic_cast<Stock*>(basic_.stock.GetModelObject(flag)); }
    Fixture* GetFixture(bool flag) const { return dynamic_cast<Fixture*>(basic_.fixture.GetModelObject(flag)); }
    MCS* GetMCS(bool flag) const { return dynamic_cast<MCS*>(setup_.mcs.GetModelObject(flag)); }
    SafetyZone* GetSafetyZone(bool flag) const {
        return dynamic_cast<SafetyZone*>(setup_.safetyZone.GetModelObject(flag));
    }
    MovementZone* GetMovementZone(bool flag) const {
        return dynamic_cast<MovementZone*>(setup_.movementZone.GetModelObject(flag));
    }
};

// The strategy's top-level group over the machining that a usage checker or a
// default getter was made for, as the strategy's GetParameters builds it.
template <class Strategy, class Owner>
auto GetStrategyParameters(const Owner& owner) {
    return Strategy::GetParameters(owner.GetMachining());
}

}  // namespace Kavri::Cam::MW

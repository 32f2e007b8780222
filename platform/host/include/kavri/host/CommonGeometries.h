#pragma once
// The six geometry kinds a machining's geometry set selects (part, stock,
// fixture, machine coordinate system, safety zone, movement zone): their
// identifiers, the geometry-set type that holds one model reference per
// kind, and the accessors that name, per kind, the set to ask and the kind.

#include "kavri/host/Machining.h"

#include <memory>

namespace Kavri::Cam::CommonGeometries {

const UniqueIdentifier& PartKind();
const UniqueIdentifier& StockKind();
const UniqueIdentifier& FixtureKind();
const UniqueIdentifier& McsKind();
const UniqueIdentifier& SafetyZoneKind();
const UniqueIdentifier& MovementZoneKind();

// A geometry set type with one model-reference parameter per kind (the
// parameter's identifier is the kind's identifier; its system name is
// "Part", "Stock", "Fixture", "MCS", "SafetyZone" or "MovementZone").
std::shared_ptr<const ParametersType> GetGeometrySetType();

// One slot: the geometry set to ask and the kind to ask it for.
struct Slot {
    GeometrySet* set = nullptr;
    UniqueIdentifier kind;

    SelectableObject* GetModelObject(bool flag) const { return set ? set->GetModelObject(kind, flag) : nullptr; }
};

class BasicAccessor {
public:
    explicit BasicAccessor(GeometrySet* set);
    Slot part;
    Slot stock;
    Slot fixture;
};

class MachineSetupAccessor {
public:
    explicit MachineSetupAccessor(GeometrySet* set);
    Slot mcs;
    Slot safetyZone;
    Slot movementZone;
};

// Base of the typed accessors over a machining's geometry set.
class BaseMachiningAccessor {
public:
    explicit BaseMachiningAccessor(GeometrySet* set) : owner_(set), basic_(set), setup_(set) {}

    const GeometrySet* GetOwner() const { return owner_; }
    const BasicAccessor& GetBasicAccessor() const { return basic_; }
    const MachineSetupAccessor& GetMachineSetupAccessor() const { return setup_; }

protected:
    GeometrySet* owner_;
    BasicAccessor basic_;
    MachineSetupAccessor setup_;
};

}  // namespace Kavri::Cam::CommonGeometries

#pragma once
// The context of one calculation: the machining and the units the calculation
// kernel is fed in. Built from the machining the host hands over, moved into
// the task and the validator, passed to every converter.

#include "kavri/host/Machining.h"
#include "kavri/host/UnitSystems.h"
#include "kavri/host/Units.h"

#include <memory>

class CKvw32Doc;

namespace Kavri::Cam {
class Tool;
class Part;
class Stock;
class Fixture;
class MCS;
class SafetyZone;
class MovementZone;
}  // namespace Kavri::Cam

namespace Kavri::Cam::MW {

class PreparationWatch;

// Typed access to what belongs to a machining; every getter answers null when
// the wrapper holds no machining, and a slot that selects an object of another
// class answers null as well.
class MachiningGetterWrap {
public:
    explicit MachiningGetterWrap(Machining* machining) : machining_(machining) {}

    Machining* GetMachining() const { return machining_; }
    CKvw32Doc* GetDocument() const;
    // The tool the machining's tool reference resolves to (may itself be null).
    Tool* GetTool() const;
    Part* GetPart() const;
    Stock* GetStock() const;
    Fixture* GetFixture() const;
    MCS* GetMCS() const;
    SafetyZone* GetSafetyZone() const;
    MovementZone* GetMovementZone() const;

private:
    Machining* machining_;
};

class ToolPathTaskContext : public MachiningGetterWrap {
public:
    explicit ToolPathTaskContext(Machining& machining) : ToolPathTaskContext(&machining) {}
    // A context for no machining: its getters answer null.
    explicit ToolPathTaskContext(Machining* machining) : MachiningGetterWrap(machining) {}

    const kvtypes::UnitAccessor& LinearUnits() const { return *linearUnits_; }
    const kvtypes::UnitAccessor& AngularUnits() const { return *angularUnits_; }
    const KVUnitSystem& Units() const { return *unitSystem_; }

    // The step a generation request's checks and conversion report to; none
    // (null) outside a generation. Copies of the context share it.
    PreparationWatch* GetPreparation() const { return preparation_.get(); }
    void SetPreparation(std::shared_ptr<PreparationWatch> watch) { preparation_ = std::move(watch); }

private:
    std::shared_ptr<PreparationWatch> preparation_;
    const kvtypes::UnitAccessor* linearUnits_ = &KVUnits::Millimeter;
    const kvtypes::UnitAccessor* angularUnits_ = &KVUnits::Degree;
    const KVUnitSystem* unitSystem_ = &CamUnitSystems::Mw;
};

}  // namespace Kavri::Cam::MW

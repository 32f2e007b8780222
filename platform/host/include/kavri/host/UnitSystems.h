#pragma once
// A unit system: the unit in which each kind of quantity is expressed.

#include "kavri/host/Units.h"

namespace Kavri::Cam {

class KVUnitSystem {
public:
    constexpr KVUnitSystem(kvtypes::UnitAccessor length, kvtypes::UnitAccessor angle, kvtypes::UnitAccessor time,
                           kvtypes::UnitAccessor linearSpeed, kvtypes::UnitAccessor angularSpeed)
        : length_(length), angle_(angle), time_(time), linearSpeed_(linearSpeed), angularSpeed_(angularSpeed) {}

    const kvtypes::Unit* GetUnit(kvtypes::UnitType type) const;

private:
    kvtypes::UnitAccessor length_;
    kvtypes::UnitAccessor angle_;
    kvtypes::UnitAccessor time_;
    kvtypes::UnitAccessor linearSpeed_;
    kvtypes::UnitAccessor angularSpeed_;
};

namespace CamUnitSystems {
// What the calculation kernel is fed: millimetres, degrees, seconds,
// millimetres per minute, revolutions per minute.
inline constexpr KVUnitSystem Mw{KVUnits::Millimeter, KVUnits::Degree, KVUnits::Second, KVUnits::MillimeterPerMinute,
                                 KVUnits::RevolutionsPerMinute};
}  // namespace CamUnitSystems

}  // namespace Kavri::Cam

#include "kavri/host/UnitSystems.h"

namespace Kavri::Cam {

const kvtypes::Unit* KVUnitSystem::GetUnit(kvtypes::UnitType type) const {
    switch (type) {
        case kvtypes::UnitType::Length: return length_.GetUnit();
        case kvtypes::UnitType::Angle: return angle_.GetUnit();
        case kvtypes::UnitType::Time: return time_.GetUnit();
        case kvtypes::UnitType::LinearSpeed: return linearSpeed_.GetUnit();
        case kvtypes::UnitType::AngularSpeed: return angularSpeed_.GetUnit();
        case kvtypes::UnitType::Mass: return nullptr;
    }
    return nullptr;
}

}  // namespace Kavri::Cam

#pragma once
// The movement levels of a turning machining: the level X (a diameter; the
// face strategy reads it as an axial position) and its inheritance, the
// rapid and safety gaps with their kind (a position or a distance from the
// machined diameter), and the safety zone with its display.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/MovementLevelParameterParts.h"
#include "engine/parameters/turning/TurningEnums.h"

namespace Kavri::Cam::MW::Turning {

// Whether X is inherited, and the rapid and safety gaps with their kind.
struct TurningMovementGapsParameters {
    BoolParameterAccessor InheritedX;
    DoubleParameterAccessor RapidMovementGap;
    DoubleParameterAccessor SafetyMovementGap;
    IntParameterAccessor RapidMovementType;  // Enums::MovementCoordType
    IntParameterAccessor SafetyMovementType;  // Enums::MovementCoordType

protected:
    explicit TurningMovementGapsParameters(DescriptorBinder& b)
        : InheritedX(b.Next<BoolParameterAccessor>(L"InheritedX")),
          RapidMovementGap(b.Next<DoubleParameterAccessor>(L"RapidMovementGap")),
          SafetyMovementGap(b.Next<DoubleParameterAccessor>(L"SafetyMovementGap")),
          RapidMovementType(b.Next<IntParameterAccessor>(L"RapidMovementType")),
          SafetyMovementType(b.Next<IntParameterAccessor>(L"SafetyMovementType")) {}
};

struct AuxiliaryMovementLevelParametersAccessor
    : MovementLevelHeadParameters, TurningMovementGapsParameters, SafetyZoneLookParameters {
    Parameters* m_parameters;

    explicit AuxiliaryMovementLevelParametersAccessor(Parameters* p)
        : AuxiliaryMovementLevelParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryMovementLevelParametersAccessor(DescriptorBinder&& b)
        : MovementLevelHeadParameters(b),
          TurningMovementGapsParameters(b),
          SafetyZoneLookParameters(b),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::Turning

#pragma once
// The movement level and safety zone of a hole machining: the element giving
// the level, the zone's use, orientation and form (plane or point) with its
// position, the rapid and safety gaps, how the tool reaches the safety level
// and how the zone is drawn.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/MovementLevelParameterParts.h"

namespace Kavri::Cam::MW {

// Whether Z follows the holes, the rapid and safety gaps, and how the tool
// reaches the safety level.
struct HoleMovementGapsParameters {
    BoolParameterAccessor InheritedZ;
    DoubleParameterAccessor RapidMovementGap;
    DoubleParameterAccessor SafetyMovementGap;
    IntParameterAccessor SafetyMovementType;  // AuxiliarySafetyMovementType

protected:
    explicit HoleMovementGapsParameters(DescriptorBinder& b)
        : InheritedZ(b.Next<BoolParameterAccessor>(L"InheritedZ")),
          RapidMovementGap(b.Next<DoubleParameterAccessor>(L"RapidMovementGap")),
          SafetyMovementGap(b.Next<DoubleParameterAccessor>(L"SafetyMovementGap")),
          SafetyMovementType(b.Next<IntParameterAccessor>(L"SafetyMovementType")) {}
};

struct AuxiliaryMovementLevelParametersAccessor
    : MovementLevelHeadParameters, HoleMovementGapsParameters, SafetyZoneLookParameters {
    Parameters* m_parameters;

    explicit AuxiliaryMovementLevelParametersAccessor(Parameters* p)
        : AuxiliaryMovementLevelParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryMovementLevelParametersAccessor(DescriptorBinder&& b)
        : MovementLevelHeadParameters(b),
          HoleMovementGapsParameters(b),
          SafetyZoneLookParameters(b),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

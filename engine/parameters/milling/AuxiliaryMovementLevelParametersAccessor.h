#pragma once
// The level of a milling path's auxiliary movements: a safety element,
// whether and how a safety zone is used and drawn, the zone's orientation, a
// point with an inherited Z, and the working, rapid and safety gaps.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/MovementLevelParameterParts.h"
#include "engine/parameters/milling/MillingEnums.h"

namespace Kavri::Cam::MW::Milling {

// Whether Z is inherited, and the working, rapid, safety and zone gaps.
struct MillingMovementGapsParameters {
    BoolParameterAccessor InheritedZ;
    IntParameterAccessor WorkingMovementGap;  // Milling::WorkingMovementGap
    DoubleParameterAccessor RapidMovementGap;
    DoubleParameterAccessor SafetyMovementGap;
    DoubleParameterAccessor SafetyZoneGap;

protected:
    explicit MillingMovementGapsParameters(DescriptorBinder& b)
        : InheritedZ(b.Next<BoolParameterAccessor>(L"InheritedZ")),
          WorkingMovementGap(b.Next<IntParameterAccessor>(L"WorkingMovementGap")),
          RapidMovementGap(b.Next<DoubleParameterAccessor>(L"RapidMovementGap")),
          SafetyMovementGap(b.Next<DoubleParameterAccessor>(L"SafetyMovementGap")),
          SafetyZoneGap(b.Next<DoubleParameterAccessor>(L"SafetyZoneGap")) {}
};

struct AuxiliaryMovementLevelParametersAccessor
    : MovementLevelHeadParameters, MillingMovementGapsParameters, SafetyZoneLookParameters {
    Parameters* m_parameters;

    explicit AuxiliaryMovementLevelParametersAccessor(Parameters* p)
        : AuxiliaryMovementLevelParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryMovementLevelParametersAccessor(DescriptorBinder&& b)
        : MovementLevelHeadParameters(b),
          MillingMovementGapsParameters(b),
          SafetyZoneLookParameters(b),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW::Milling

#pragma once
// The movement level and safety zone of a hole machining: the element giving
// the level, the zone's use, orientation and form (plane or point) with its
// position, the rapid and safety gaps, how the tool reaches the safety level
// and how the zone is drawn.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/AuxiliaryOrientationParametersAccessor.h"

namespace Kavri::Cam::MW {

struct AuxiliaryMovementLevelParametersAccessor {
    ModelRefParameterAccessor Element;
    BoolParameterAccessor SafetyZoneUse;
    AggregateParameterAccessorT<AuxiliaryOrientationParametersAccessor> Orientation;
    IntParameterAccessor SafetyZoneMode;  // AuxiliarySafetyZoneMode
    DoubleParameterAccessor X;
    DoubleParameterAccessor Y;
    DoubleParameterAccessor Z;
    BoolParameterAccessor InheritedZ;
    DoubleParameterAccessor RapidMovementGap;
    DoubleParameterAccessor SafetyMovementGap;
    IntParameterAccessor SafetyMovementType;  // AuxiliarySafetyMovementType
    DoubleParameterAccessor SafetyZoneSize;
    IntParameterAccessor SafetyZoneColor;
    IntParameterAccessor SafetyZoneSymbol;  // PointSymbol
    DoubleParameterAccessor SafetyZoneTransparent;
    DoubleParameterAccessor SafetyZoneLength;
    DoubleParameterAccessor SafetyZoneWidth;
    Parameters* m_parameters;

    explicit AuxiliaryMovementLevelParametersAccessor(Parameters* p)
        : AuxiliaryMovementLevelParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryMovementLevelParametersAccessor(DescriptorBinder&& b)
        : Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          SafetyZoneUse(b.Next<BoolParameterAccessor>(L"SafetyZoneUse")),
          Orientation(b.Next<AggregateParameterAccessorT<AuxiliaryOrientationParametersAccessor>>(L"Orientation")),
          SafetyZoneMode(b.Next<IntParameterAccessor>(L"SafetyZoneMode")),
          X(b.Next<DoubleParameterAccessor>(L"X")),
          Y(b.Next<DoubleParameterAccessor>(L"Y")),
          Z(b.Next<DoubleParameterAccessor>(L"Z")),
          InheritedZ(b.Next<BoolParameterAccessor>(L"InheritedZ")),
          RapidMovementGap(b.Next<DoubleParameterAccessor>(L"RapidMovementGap")),
          SafetyMovementGap(b.Next<DoubleParameterAccessor>(L"SafetyMovementGap")),
          SafetyMovementType(b.Next<IntParameterAccessor>(L"SafetyMovementType")),
          SafetyZoneSize(b.Next<DoubleParameterAccessor>(L"SafetyZoneSize")),
          SafetyZoneColor(b.Next<IntParameterAccessor>(L"SafetyZoneColor")),
          SafetyZoneSymbol(b.Next<IntParameterAccessor>(L"SafetyZoneSymbol")),
          SafetyZoneTransparent(b.Next<DoubleParameterAccessor>(L"SafetyZoneTransparent")),
          SafetyZoneLength(b.Next<DoubleParameterAccessor>(L"SafetyZoneLength")),
          SafetyZoneWidth(b.Next<DoubleParameterAccessor>(L"SafetyZoneWidth")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

#pragma once
// The members every movement-level group of the hole-making, milling and
// turning sets opens and closes with, in table order. A group derives from
// the head, its own middle and the look, in that order, and binds each from
// the one DescriptorBinder.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/AuxiliaryOrientationParametersAccessor.h"

namespace Kavri::Cam::MW {

// The safety element, the zone's use, orientation and form (plane or point)
// with the point's coordinates.
struct MovementLevelHeadParameters {
    ModelRefParameterAccessor Element;
    BoolParameterAccessor SafetyZoneUse;
    AggregateParameterAccessorT<AuxiliaryOrientationParametersAccessor> Orientation;
    IntParameterAccessor SafetyZoneMode;  // AuxiliarySafetyZoneMode
    DoubleParameterAccessor X;
    DoubleParameterAccessor Y;
    DoubleParameterAccessor Z;

protected:
    explicit MovementLevelHeadParameters(DescriptorBinder& b)
        : Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          SafetyZoneUse(b.Next<BoolParameterAccessor>(L"SafetyZoneUse")),
          Orientation(b.Next<AggregateParameterAccessorT<AuxiliaryOrientationParametersAccessor>>(L"Orientation")),
          SafetyZoneMode(b.Next<IntParameterAccessor>(L"SafetyZoneMode")),
          X(b.Next<DoubleParameterAccessor>(L"X")),
          Y(b.Next<DoubleParameterAccessor>(L"Y")),
          Z(b.Next<DoubleParameterAccessor>(L"Z")) {}
};

// How the safety zone is drawn.
struct SafetyZoneLookParameters {
    DoubleParameterAccessor SafetyZoneSize;
    IntParameterAccessor SafetyZoneColor;
    IntParameterAccessor SafetyZoneSymbol;  // PointSymbol
    DoubleParameterAccessor SafetyZoneTransparent;
    DoubleParameterAccessor SafetyZoneLength;
    DoubleParameterAccessor SafetyZoneWidth;

protected:
    explicit SafetyZoneLookParameters(DescriptorBinder& b)
        : SafetyZoneSize(b.Next<DoubleParameterAccessor>(L"SafetyZoneSize")),
          SafetyZoneColor(b.Next<IntParameterAccessor>(L"SafetyZoneColor")),
          SafetyZoneSymbol(b.Next<IntParameterAccessor>(L"SafetyZoneSymbol")),
          SafetyZoneTransparent(b.Next<DoubleParameterAccessor>(L"SafetyZoneTransparent")),
          SafetyZoneLength(b.Next<DoubleParameterAccessor>(L"SafetyZoneLength")),
          SafetyZoneWidth(b.Next<DoubleParameterAccessor>(L"SafetyZoneWidth")) {}
};

}  // namespace Kavri::Cam::MW

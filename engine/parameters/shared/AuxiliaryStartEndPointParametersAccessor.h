#pragma once
// A machining's optional user start and end points: for each whether it is
// used, the model element defining it, the use of the movement zone, its
// coordinates and how it is drawn; the end point may also be taken as the start.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct AuxiliaryStartEndPointParametersAccessor {
    BoolParameterAccessor StartUse;
    ModelRefParameterAccessor StartElement;
    BoolParameterAccessor StartMovementZoneUse;
    DoubleParameterAccessor StartX;
    DoubleParameterAccessor StartY;
    DoubleParameterAccessor StartZ;
    DoubleParameterAccessor StartPointSize;
    IntParameterAccessor StartPointColor;
    IntParameterAccessor StartPointSymbol;  // PointSymbol
    BoolParameterAccessor EndUse;
    ModelRefParameterAccessor EndElement;
    BoolParameterAccessor EndMovementZoneUse;
    DoubleParameterAccessor EndX;
    DoubleParameterAccessor EndY;
    DoubleParameterAccessor EndZ;
    BoolParameterAccessor AsStart;
    DoubleParameterAccessor EndPointSize;
    IntParameterAccessor EndPointColor;
    IntParameterAccessor EndPointSymbol;  // PointSymbol
    Parameters* m_parameters;

    explicit AuxiliaryStartEndPointParametersAccessor(Parameters* p)
        : AuxiliaryStartEndPointParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryStartEndPointParametersAccessor(DescriptorBinder&& b)
        : StartUse(b.Next<BoolParameterAccessor>(L"StartUse")),
          StartElement(b.Next<ModelRefParameterAccessor>(L"StartElement")),
          StartMovementZoneUse(b.Next<BoolParameterAccessor>(L"StartMovementZoneUse")),
          StartX(b.Next<DoubleParameterAccessor>(L"StartX")),
          StartY(b.Next<DoubleParameterAccessor>(L"StartY")),
          StartZ(b.Next<DoubleParameterAccessor>(L"StartZ")),
          StartPointSize(b.Next<DoubleParameterAccessor>(L"StartPointSize")),
          StartPointColor(b.Next<IntParameterAccessor>(L"StartPointColor")),
          StartPointSymbol(b.Next<IntParameterAccessor>(L"StartPointSymbol")),
          EndUse(b.Next<BoolParameterAccessor>(L"EndUse")),
          EndElement(b.Next<ModelRefParameterAccessor>(L"EndElement")),
          EndMovementZoneUse(b.Next<BoolParameterAccessor>(L"EndMovementZoneUse")),
          EndX(b.Next<DoubleParameterAccessor>(L"EndX")),
          EndY(b.Next<DoubleParameterAccessor>(L"EndY")),
          EndZ(b.Next<DoubleParameterAccessor>(L"EndZ")),
          AsStart(b.Next<BoolParameterAccessor>(L"AsStart")),
          EndPointSize(b.Next<DoubleParameterAccessor>(L"EndPointSize")),
          EndPointColor(b.Next<IntParameterAccessor>(L"EndPointColor")),
          EndPointSymbol(b.Next<IntParameterAccessor>(L"EndPointSymbol")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

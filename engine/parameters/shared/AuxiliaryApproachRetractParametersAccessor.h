#pragma once
// How a hole machining is entered first and left last: the kind of the first
// entry and last exit and, for each, an optional user position (a model
// element or X, Y, Z with per-axis inheritance), the order in which the axes
// are travelled to it and how the position is drawn.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct AuxiliaryApproachRetractParametersAccessor {
    IntParameterAccessor FirstEntry;  // EntryExitType: StartEndPoint 3, ClearancePlane 4, ClearanceArea 5
    BoolParameterAccessor StartPosUse;
    ModelRefParameterAccessor StartPosElement;
    DoubleParameterAccessor StartPosX;
    DoubleParameterAccessor StartPosY;
    DoubleParameterAccessor StartPosZ;
    BoolParameterAccessor InheritedStartPosX;
    BoolParameterAccessor InheritedStartPosY;
    BoolParameterAccessor InheritedStartPosZ;
    IntParameterAccessor StartMovementSequence;  // MovementSequenceType
    DoubleParameterAccessor StartPosSize;
    IntParameterAccessor StartPosColor;
    IntParameterAccessor StartPosSymbol;  // PointSymbol
    IntParameterAccessor LastExit;        // EntryExitType: AsEntry 0, StartEndPoint 3, ClearancePlane 4, ClearanceArea 5
    BoolParameterAccessor EndPosUse;
    ModelRefParameterAccessor EndPosElement;
    DoubleParameterAccessor EndPosX;
    DoubleParameterAccessor EndPosY;
    DoubleParameterAccessor EndPosZ;
    BoolParameterAccessor InheritedEndPosX;
    BoolParameterAccessor InheritedEndPosY;
    BoolParameterAccessor InheritedEndPosZ;
    IntParameterAccessor EndMovementSequence;  // MovementSequenceType
    DoubleParameterAccessor EndPosSize;
    IntParameterAccessor EndPosColor;
    IntParameterAccessor EndPosSymbol;  // PointSymbol
    Parameters* m_parameters;

    explicit AuxiliaryApproachRetractParametersAccessor(Parameters* p)
        : AuxiliaryApproachRetractParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryApproachRetractParametersAccessor(DescriptorBinder&& b)
        : FirstEntry(b.Next<IntParameterAccessor>(L"FirstEntry")),
          StartPosUse(b.Next<BoolParameterAccessor>(L"StartPosUse")),
          StartPosElement(b.Next<ModelRefParameterAccessor>(L"StartPosElement")),
          StartPosX(b.Next<DoubleParameterAccessor>(L"StartPosX")),
          StartPosY(b.Next<DoubleParameterAccessor>(L"StartPosY")),
          StartPosZ(b.Next<DoubleParameterAccessor>(L"StartPosZ")),
          InheritedStartPosX(b.Next<BoolParameterAccessor>(L"InheritedStartPosX")),
          InheritedStartPosY(b.Next<BoolParameterAccessor>(L"InheritedStartPosY")),
          InheritedStartPosZ(b.Next<BoolParameterAccessor>(L"InheritedStartPosZ")),
          StartMovementSequence(b.Next<IntParameterAccessor>(L"StartMovementSequence")),
          StartPosSize(b.Next<DoubleParameterAccessor>(L"StartPosSize")),
          StartPosColor(b.Next<IntParameterAccessor>(L"StartPosColor")),
          StartPosSymbol(b.Next<IntParameterAccessor>(L"StartPosSymbol")),
          LastExit(b.Next<IntParameterAccessor>(L"LastExit")),
          EndPosUse(b.Next<BoolParameterAccessor>(L"EndPosUse")),
          EndPosElement(b.Next<ModelRefParameterAccessor>(L"EndPosElement")),
          EndPosX(b.Next<DoubleParameterAccessor>(L"EndPosX")),
          EndPosY(b.Next<DoubleParameterAccessor>(L"EndPosY")),
          EndPosZ(b.Next<DoubleParameterAccessor>(L"EndPosZ")),
          InheritedEndPosX(b.Next<BoolParameterAccessor>(L"InheritedEndPosX")),
          InheritedEndPosY(b.Next<BoolParameterAccessor>(L"InheritedEndPosY")),
          InheritedEndPosZ(b.Next<BoolParameterAccessor>(L"InheritedEndPosZ")),
          EndMovementSequence(b.Next<IntParameterAccessor>(L"EndMovementSequence")),
          EndPosSize(b.Next<DoubleParameterAccessor>(L"EndPosSize")),
          EndPosColor(b.Next<IntParameterAccessor>(L"EndPosColor")),
          EndPosSymbol(b.Next<IntParameterAccessor>(L"EndPosSymbol")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

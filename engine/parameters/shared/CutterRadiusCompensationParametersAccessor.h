#pragma once
// The cutter-compensation choice of a strategy: the compensation type, the
// side the tool is offset to and the offset.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct CutterRadiusCompensationParametersAccessor {
    IntParameterAccessor CutterRadiusCompensationType;  // Default 0, FullDiameter 1, Wear 2, Off 3
    IntParameterAccessor OffsetSide;                    // offered: Left 0, Right 1
    DoubleParameterAccessor Offset;
    Parameters* m_parameters;

    explicit CutterRadiusCompensationParametersAccessor(Parameters* p)
        : CutterRadiusCompensationParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit CutterRadiusCompensationParametersAccessor(DescriptorBinder&& b)
        : CutterRadiusCompensationType(b.Next<IntParameterAccessor>(L"CutterRadiusCompensationType")),
          OffsetSide(b.Next<IntParameterAccessor>(L"OffsetSide")),
          Offset(b.Next<DoubleParameterAccessor>(L"Offset")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

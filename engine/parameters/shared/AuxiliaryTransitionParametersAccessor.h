#pragma once
// How a hole machining moves between holes and between areas: the kind and
// movement of each transition and the minimum distance between areas.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct AuxiliaryTransitionParametersAccessor {
    IntParameterAccessor HoleTransitionType;     // AuxiliaryTransitionType
    IntParameterAccessor HoleMovementType;       // AuxiliaryTransitionMovementType: Line 0, Spline 1
    IntParameterAccessor AreaTransitionType;     // AuxiliaryTransitionType
    IntParameterAccessor AreaMovementType;       // AuxiliaryTransitionMovementType: Line 0, Spline 1
    IntParameterAccessor AreaMinDistanceParams;  // AuxiliaryTransitionMinDistanceParams
    DoubleParameterAccessor AreaMinDistancePercent;
    DoubleParameterAccessor AreaMinDistanceValue;
    Parameters* m_parameters;

    explicit AuxiliaryTransitionParametersAccessor(Parameters* p)
        : AuxiliaryTransitionParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryTransitionParametersAccessor(DescriptorBinder&& b)
        : HoleTransitionType(b.Next<IntParameterAccessor>(L"HoleTransitionType")),
          HoleMovementType(b.Next<IntParameterAccessor>(L"HoleMovementType")),
          AreaTransitionType(b.Next<IntParameterAccessor>(L"AreaTransitionType")),
          AreaMovementType(b.Next<IntParameterAccessor>(L"AreaMovementType")),
          AreaMinDistanceParams(b.Next<IntParameterAccessor>(L"AreaMinDistanceParams")),
          AreaMinDistancePercent(b.Next<DoubleParameterAccessor>(L"AreaMinDistancePercent")),
          AreaMinDistanceValue(b.Next<DoubleParameterAccessor>(L"AreaMinDistanceValue")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

#pragma once
// One element that the path must machine or avoid, with its allowances.
// Item type of the BoundingElements list of the rough geometry group.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct BoundingElementParametersAccessor {
    ModelRefParameterAccessor Element;
    IntParameterAccessor WayProcessing;  // Processing 0, Avoid 1
    IntParameterAccessor AllowanceType;  // Global 0, RadialAxial 1
    DoubleParameterAccessor Common;
    DoubleParameterAccessor Radial;
    DoubleParameterAccessor Axial;
    Parameters* m_parameters;

    explicit BoundingElementParametersAccessor(Parameters* p)
        : BoundingElementParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit BoundingElementParametersAccessor(DescriptorBinder&& b)
        : Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          WayProcessing(b.Next<IntParameterAccessor>(L"WayProcessing")),
          AllowanceType(b.Next<IntParameterAccessor>(L"AllowanceType")),
          Common(b.Next<DoubleParameterAccessor>(L"Common")),
          Radial(b.Next<DoubleParameterAccessor>(L"Radial")),
          Axial(b.Next<DoubleParameterAccessor>(L"Axial")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

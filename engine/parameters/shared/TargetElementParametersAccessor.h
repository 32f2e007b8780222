#pragma once
// One element to be machined: the element, a reverse flag, a joining flag
// (chains the element to the one before it) and its own start points.

#include "engine/parameters/ParameterGroup.h"
#include "engine/parameters/shared/StartPointParametersAccessor.h"

namespace Kavri::Cam::MW {

struct TargetElementParametersAccessor {
    ModelRefParameterAccessor Element;
    BoolParameterAccessor Reverse;
    BoolParameterAccessor Joining;
    AggregateCollectionParameterAccessorT<StartPointParametersAccessor> StartPoints;
    Parameters* m_parameters;

    explicit TargetElementParametersAccessor(Parameters* p)
        : TargetElementParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit TargetElementParametersAccessor(DescriptorBinder&& b)
        : Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          Reverse(b.Next<BoolParameterAccessor>(L"Reverse")),
          Joining(b.Next<BoolParameterAccessor>(L"Joining")),
          StartPoints(b.Next<AggregateCollectionParameterAccessorT<StartPointParametersAccessor>>(L"StartPoints")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

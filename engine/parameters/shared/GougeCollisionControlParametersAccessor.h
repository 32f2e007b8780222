#pragma once
// The two switches for gouge checking and collision control. The geometry
// groups of the strategies take them over (directly or through GeometryBase).

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct GougeCollisionControlParametersAccessor {
    BoolParameterAccessor GougeCheck;
    BoolParameterAccessor CollisionControl;
    Parameters* m_parameters;

    explicit GougeCollisionControlParametersAccessor(Parameters* p)
        : GougeCollisionControlParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit GougeCollisionControlParametersAccessor(DescriptorBinder&& b)
        : GougeCheck(b.Next<BoolParameterAccessor>(L"GougeCheck")),
          CollisionControl(b.Next<BoolParameterAccessor>(L"CollisionControl")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

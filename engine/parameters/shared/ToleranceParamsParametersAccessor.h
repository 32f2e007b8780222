#pragma once
// The path tolerances of a strategy: arc interpolation, arc fitting and cut
// tolerance (the two tolerances are plain numbers).

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct ToleranceParamsParametersAccessor {
    BoolParameterAccessor ArcInterpolation;
    DoubleParameterAccessor ArcFitTolerance;
    DoubleParameterAccessor CutTolerance;
    Parameters* m_parameters;

    explicit ToleranceParamsParametersAccessor(Parameters* p)
        : ToleranceParamsParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit ToleranceParamsParametersAccessor(DescriptorBinder&& b)
        : ArcInterpolation(b.Next<BoolParameterAccessor>(L"ArcInterpolation")),
          ArcFitTolerance(b.Next<DoubleParameterAccessor>(L"ArcFitTolerance")),
          CutTolerance(b.Next<DoubleParameterAccessor>(L"CutTolerance")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

#pragma once
// An orientation kept as a 3 by 3 matrix, row by row (Rxx ... Rzz). The
// movement-level groups nest it; their users read the third row as the
// direction of the safety zone.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct AuxiliaryOrientationParametersAccessor {
    DoubleParameterAccessor Rxx;
    DoubleParameterAccessor Rxy;
    DoubleParameterAccessor Rxz;
    DoubleParameterAccessor Ryx;
    DoubleParameterAccessor Ryy;
    DoubleParameterAccessor Ryz;
    DoubleParameterAccessor Rzx;
    DoubleParameterAccessor Rzy;
    DoubleParameterAccessor Rzz;
    Parameters* m_parameters;

    explicit AuxiliaryOrientationParametersAccessor(Parameters* p)
        : AuxiliaryOrientationParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AuxiliaryOrientationParametersAccessor(DescriptorBinder&& b)
        : Rxx(b.Next<DoubleParameterAccessor>(L"Rxx")),
          Rxy(b.Next<DoubleParameterAccessor>(L"Rxy")),
          Rxz(b.Next<DoubleParameterAccessor>(L"Rxz")),
          Ryx(b.Next<DoubleParameterAccessor>(L"Ryx")),
          Ryy(b.Next<DoubleParameterAccessor>(L"Ryy")),
          Ryz(b.Next<DoubleParameterAccessor>(L"Ryz")),
          Rzx(b.Next<DoubleParameterAccessor>(L"Rzx")),
          Rzy(b.Next<DoubleParameterAccessor>(L"Rzy")),
          Rzz(b.Next<DoubleParameterAccessor>(L"Rzz")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

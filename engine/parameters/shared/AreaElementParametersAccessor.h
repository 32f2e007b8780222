#pragma once
// One element of a machining area: the element, whether the common border
// settings apply, its own border position and offset. Item type of the
// AreaElements lists of the milling geometry groups.

#include "engine/parameters/ParameterGroup.h"

namespace Kavri::Cam::MW {

struct AreaElementParametersAccessor {
    ModelRefParameterAccessor Element;
    BoolParameterAccessor IsCommon;
    IntParameterAccessor Border;  // Border list: Beyond 0, Upon 1, Inside 2
    DoubleParameterAccessor Offset;
    Parameters* m_parameters;

    explicit AreaElementParametersAccessor(Parameters* p) : AreaElementParametersAccessor(DescriptorBinder(p, Holder())) {}
    KAVRI_PARAMETER_GROUP_STATICS
private:
    explicit AreaElementParametersAccessor(DescriptorBinder&& b)
        : Element(b.Next<ModelRefParameterAccessor>(L"Element")),
          IsCommon(b.Next<BoolParameterAccessor>(L"IsCommon")),
          Border(b.Next<IntParameterAccessor>(L"Border")),
          Offset(b.Next<DoubleParameterAccessor>(L"Offset")),
          m_parameters(b.Finish()) {}
};

}  // namespace Kavri::Cam::MW

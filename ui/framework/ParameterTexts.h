#pragma once
// The texts a parameter's descriptor gives a control: its name and its
// description; empty for a parameter without descriptor.

#include "kavri/host/ParameterAccessors.h"

namespace Kavri::Cam::MW::UI {

inline CString DescriptorName(const BaseParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    return descriptor ? descriptor->GetName() : CString();
}

inline CString DescriptorHint(const BaseParameterAccessor& parameter) {
    const auto& descriptor = parameter.GetParameterDescriptor();
    return descriptor ? descriptor->GetDescription() : CString();
}

}  // namespace Kavri::Cam::MW::UI

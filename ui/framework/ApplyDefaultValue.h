#pragma once
// Switches a number parameter between taken from its source (the strategy's
// default written, shown as the input's default, the input disabled) and an
// own value (the current value kept, the input enabled).

#include "kavri/forms/Controls.h"
#include "kavri/host/ParameterAccessors.h"

namespace Kavri::Cam::MW {
class DefaultValueGetter;
}

namespace Kavri::Cam::MW::UI {

struct ApplyDefaultValue {
    const bool* useDefault;
    DefaultValueGetter* getter;

    // When the getter has no number for the parameter, the current value is
    // kept as the inherited one.
    void operator()(const DoubleParameterAccessor& parameter, kvpf::NumericInputControl* input) const;
};

}  // namespace Kavri::Cam::MW::UI

#pragma once
// Showing a number in a bound input that is not the parameter's own: a
// rounded or computed display the parameter must not take over.

#include "kavri/forms/Controls.h"
#include "kavri/host/ParameterAccessors.h"

namespace Kavri::Cam::MW::UI {

// Shows the value in a bound input and leaves the parameter as it was: the
// input's own change would otherwise write it.
void ShowWithoutWriting(kvpf::NumericInputControl* input, const DoubleParameterAccessor& parameter,
                        const DoubleValue& value);

}  // namespace Kavri::Cam::MW::UI

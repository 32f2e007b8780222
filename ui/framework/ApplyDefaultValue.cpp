#include "ui/framework/ApplyDefaultValue.h"

#include "engine/framework/DefaultValueGetter.h"

namespace Kavri::Cam::MW::UI {

void ApplyDefaultValue::operator()(const DoubleParameterAccessor& parameter, kvpf::NumericInputControl* input) const {
    const bool inherit = *useDefault;
    DoubleValue value = parameter.GetValue();
    if (inherit && getter) {
        const VariantValue computed = (*getter)(parameter);
        if (computed.IsValid() && computed.HoldsDouble()) value = computed.AsDoubleValue();
    }
    value.SetFromSource(inherit);
    parameter.SetValue(value);
    if (inherit) input->SetDefaultValue(value);
    input->SetEnabled(!inherit);
}

}  // namespace Kavri::Cam::MW::UI

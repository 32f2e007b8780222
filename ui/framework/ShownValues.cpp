#include "ui/framework/ShownValues.h"

#include <memory>

namespace Kavri::Cam::MW::UI {

void ShowWithoutWriting(kvpf::NumericInputControl* input, const DoubleParameterAccessor& parameter,
                        const DoubleValue& value) {
    const BaseValue* stored = parameter.GetStoredValue();
    const std::unique_ptr<BaseValue> saved = stored ? stored->Copy() : nullptr;
    input->SetValue(value);
    if (saved)
        parameter.SetBaseValue(*saved);
    else
        parameter.ResetValue();
}

}  // namespace Kavri::Cam::MW::UI

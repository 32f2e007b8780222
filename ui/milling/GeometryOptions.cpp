#include "ui/milling/GeometryOptions.h"

#include "kavri/host/Units.h"

namespace Kavri::Cam::MW::UI::Milling {

StockControls AddStockInputs(Cam::UI::StrategyFormBuilder& options, const BoolParameterAccessor& useStock,
                             const DoubleParameterAccessor& allowedExpansion, const std::function<void()>& onChanged) {
    StockControls c;
    c.useStock = options.AddCheckBox(useStock);
    c.useStock->OnCheckedChanged() += [onChanged](bool) { onChanged(); };
    c.allowedExpansion = options.AddNumericInput(allowedExpansion);
    c.allowedExpansion->SetAllowVariable(true);
    c.allowedExpansion->OnValueChanged() += [onChanged](double) { onChanged(); };
    return c;
}

kvpf::NumericInputControl* AddSafeGapInput(Cam::UI::StrategyFormBuilder& options, const DoubleParameterAccessor& safeGap,
                                           std::function<DoubleValue()> byDefault, const std::function<void()>& onChanged) {
    kvpf::NumericInputControl* input = options.AddNumericInput(safeGap, std::move(byDefault));
    input->SetAllowVariable(true);
    input->SetMin(DoubleValue(0.0, KVUnits::Millimeter));
    input->OnValueChanged() += [onChanged](double) { onChanged(); };
    return input;
}

}  // namespace Kavri::Cam::MW::UI::Milling

#pragma once
// Inputs the option groups of the milling geometry pages share: whether the
// stock bounds the path and how far the path may go beyond it, and the gap
// kept to the fixture.

#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ParameterAccessors.h"

#include <functional>

namespace Kavri::Cam::MW::UI::Milling {

struct StockControls {
    kvpf::ToggleControl* useStock = nullptr;
    kvpf::NumericInputControl* allowedExpansion = nullptr;
};

// The stock's check box and its allowed expansion (variables allowed); a
// change of either calls `onChanged`.
StockControls AddStockInputs(Cam::UI::StrategyFormBuilder& options, const BoolParameterAccessor& useStock,
                             const DoubleParameterAccessor& allowedExpansion, const std::function<void()>& onChanged);

// The safe gap: variables allowed, not below 0 mm, its inherited value from
// `byDefault` (none: the parameter's default); a change calls `onChanged`.
kvpf::NumericInputControl* AddSafeGapInput(Cam::UI::StrategyFormBuilder& options, const DoubleParameterAccessor& safeGap,
                                           std::function<DoubleValue()> byDefault, const std::function<void()>& onChanged);

}  // namespace Kavri::Cam::MW::UI::Milling

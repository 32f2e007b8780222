#pragma once
// The allowance of a milling geometry page: the allowance type and three
// offsets (global, axial, radial) either follow the strategy's defaults (the
// lock: the type's value is marked as taken from its source, the inputs are
// disabled and show the inherited mark) or hold the user's own values.
// The lock lives in the model; everything shown is derived from it.

#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ParameterAccessors.h"

#include <functional>

namespace Kavri::Cam::MW {
class DefaultValueGetter;
}

namespace Kavri::Cam::MW::UI::Milling {

struct AllowanceParameters {
    IntParameterAccessor type;
    DoubleParameterAccessor global;
    DoubleParameterAccessor axial;
    DoubleParameterAccessor radial;
};

struct AllowanceControls {
    kvpf::SelectControl* type = nullptr;
    kvpf::NumericInputControl* global = nullptr;
    kvpf::NumericInputControl* axial = nullptr;
    kvpf::NumericInputControl* radial = nullptr;
    kvpf::ButtonControl* lockButton = nullptr;
};

// The allowance type's select and the three offsets' inputs (variables
// allowed) added to a page's offset group; any change calls `onChanged`.
// The lock button is the page's own.
AllowanceControls AddAllowanceInputs(Cam::UI::StrategyFormBuilder& offsets, const IntParameterAccessor& type,
                                     const DoubleParameterAccessor& global, const DoubleParameterAccessor& axial,
                                     const DoubleParameterAccessor& radial, const std::function<void()>& onChanged);

// Whether the allowance type's stored value is taken from its source.
bool IsAllowanceFromSource(const IntParameterAccessor& type);

// Sets the lock. From source: the type and the offsets take the getter's
// defaults (an offset the getter has no number for keeps its value) and their
// inputs are disabled; else the current values become own values and the
// inputs are enabled. The offsets' inputs raise no events meanwhile.
void SetAllowanceFromSource(bool fromSource, const AllowanceParameters& parameters, const AllowanceControls& controls,
                            DefaultValueGetter& getter);

// The inherited mark (" " and the translated "Inherited") after the current
// type item and the offsets while locked, and the fix or clear hint.
void UpdateAllowanceTexts(const AllowanceParameters& parameters, const AllowanceControls& controls);

// One input's share of it: the inherited mark in place of the number while
// inherited, and the fix or clear hint.
void ShowInheritedMark(kvpf::NumericInputControl* input, bool inherited);

}  // namespace Kavri::Cam::MW::UI::Milling

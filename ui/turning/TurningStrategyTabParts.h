#pragma once
// Values the turning strategy pages compute and show: counts of equal steps
// through a depth, numbers shown to two decimals while the parameter keeps
// its own, and a cut-tolerance maximum that lowers a larger value.

#include "engine/parameters/turning/TurningMachiningFitsParametersAccessor.h"
#include "kavri/forms/Controls.h"
#include "kavri/forms/StrategyForm.h"
#include "kavri/forms/StrategyFormBuilder.h"
#include "kavri/host/ParameterAccessors.h"

#include <optional>

namespace Kavri::Cam::MW::UI {
class IStrategyFormTab;
}

namespace Kavri::Cam::MW::Turning {

// Within 1e-8 of 0.
inline bool NearZero(double value) { return value < 1e-8 && value > -1e-8; }

// round(v·100)/100.
double RoundToHundredths(double value);

// How many steps of `step` cover `total`: ⌈total/step − 1e-9⌉, so that a
// step made as total/n gives n back; at least 1, at most the int range.
// Nothing for a step that divides nothing (0, negative or not finite).
std::optional<int> StepsThrough(double total, double step);

// `total`/`count`, nothing for a count below 1.
std::optional<double> StepFor(double total, int count);

// Shows the parameter's value rounded to hundredths of a millimetre.
void ShowRoundedMm(kvpf::NumericInputControl* input, const DoubleParameterAccessor& parameter);

// The input's maximum becomes `limitMm` and a shown value above it by more
// than 1e-8 is lowered to it.
void LimitMaximum(kvpf::NumericInputControl* input, double limitMm);

// The tilt angle and fixed-trace-point controls of the turning base group,
// built in a strategy page and shown outside it.
struct TurningBaseControls {
    kvpf::NumericInputControl* tilt = nullptr;
    kvpf::ToggleControl* fixTracePoint = nullptr;

    // `builder` builds in the strategy group; the check box asks the tab for
    // a model update when it changes.
    void Build(Cam::UI::StrategyFormBuilder& builder,
               AggregateParameterAccessorT<TurningStrategyBaseParametersAccessor>& group, UI::IStrategyFormTab& tab);
    // Moves both out of the page, the tilt angle first.
    void MoveTo(Cam::UI::ExternalControlsContext& context);
};

}  // namespace Kavri::Cam::MW::Turning

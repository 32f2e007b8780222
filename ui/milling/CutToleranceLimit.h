#pragma once
// The largest cut tolerance a milling strategy page accepts: a tenth of the
// tool's radius widened by the allowance in use.

#include "kavri/forms/Controls.h"

namespace Kavri::Cam::MW::UI {
class StrategyForm;
}

namespace Kavri::Cam::MW::UI::Milling {

// (|offset| + diameter / 2) / 10, both in millimetres. Above 1e-8 mm it
// becomes the input's maximum and a larger value is lowered to it; otherwise
// (no tool and no allowance) the input's maximum returns to the one it was
// built with.
double LimitCutTolerance(kvpf::NumericInputControl* input, const StrategyForm& form, double offsetMm, double diameterMm);

// The input's maximum back to the one it was built with (none when it was
// built without).
void RestoreBuiltMaximum(kvpf::NumericInputControl* input, const StrategyForm& form);

}  // namespace Kavri::Cam::MW::UI::Milling

#pragma once
// The largest cut tolerance a milling strategy page accepts: a tenth of the
// tool's radius widened by the allowance in use.

#include "kavri/forms/Controls.h"
#include "kavri/host/Units.h"

namespace Kavri::Cam::MW::UI {
class StrategyForm;
}

namespace Kavri::Cam::MW::UI::Milling {

// (|offset| + diameter / 2) / 10, both in millimetres. Above 1e-8 mm it
// becomes the input's maximum and a larger value is lowered to it; otherwise
// (no tool and no allowance) the input's maximum returns to the one it was
// built with.
double LimitCutTolerance(kvpf::NumericInputControl* input, const StrategyForm& form, double offsetMm, double diameterMm);

// The allowance that widens the tool's radius, in millimetres: the global
// offset where the strategy's checker uses it, else the radial offset where
// it uses that, else none. `Geometry` holds GlobalOffset and RadialOffset.
template <class Checker, class Geometry>
double WideningAllowanceMm(Checker& checker, Geometry& geometry) {
    if (checker(geometry.GlobalOffset)) return geometry.GlobalOffset.GetValueAs(KVUnits::Millimeter);
    if (checker(geometry.RadialOffset)) return geometry.RadialOffset.GetValueAs(KVUnits::Millimeter);
    return 0.0;
}

// The input's maximum back to the one it was built with (none when it was
// built without).
void RestoreBuiltMaximum(kvpf::NumericInputControl* input, const StrategyForm& form);

}  // namespace Kavri::Cam::MW::UI::Milling

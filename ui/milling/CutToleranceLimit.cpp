#include "ui/milling/CutToleranceLimit.h"

#include "kavri/host/Units.h"
#include "ui/framework/StrategyForm.h"

#include <cmath>

namespace Kavri::Cam::MW::UI::Milling {

double LimitCutTolerance(kvpf::NumericInputControl* input, const StrategyForm& form, double offsetMm, double diameterMm) {
    constexpr double kEps = 1e-8;
    const kvtypes::Unit* mm = KVUnits::Millimeter;
    const double limit = (std::fabs(offsetMm) + 0.5 * diameterMm) * 0.1;
    if (limit > kEps) {
        input->SetMax(DoubleValue(limit, mm));
        if (input->GetAuxParameter().GetValueAs(mm) - limit > kEps) input->SetValue(DoubleValue(limit, mm));
        return limit;
    }
    RestoreBuiltMaximum(input, form);
    return limit;
}

void RestoreBuiltMaximum(kvpf::NumericInputControl* input, const StrategyForm& form) {
    const kvpf::RangeWithUnit built = form.GetDefaultRangeFor(input);
    kvpf::RangeWithUnit range = input->GetRange();
    range.max = built.max && built.unit && range.unit ? kvtypes::Unit::Convert(*built.max, built.unit, range.unit) : built.max;
    input->SetRange(range);
}

}  // namespace Kavri::Cam::MW::UI::Milling

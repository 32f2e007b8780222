#include "engine/strategies/turning/SpindleLimit.h"

#include "kavri/host/Text.h"

namespace Kavri::Cam::MW::Turning {
namespace {
double Rpm(const DoubleParameterAccessor& speed) { return speed.GetValue().GetValueAs(KVUnits::RevolutionsPerMinute); }
}  // namespace

double CutSpindleSpeed(const TurningMachiningFitsParametersAccessor& fits) {
    const double speed = Rpm(fits.SpindleSpeed), limit = Rpm(fits.SpindleSpeedLimit);
    return limit > 0.0 && speed > limit ? limit : speed;
}

bool TakeSpindleSpeedWithinLimit(ValueFromSourceContext& context, const TurningMachiningFitsParametersAccessor& fits) {
    BaseValue* value = context.GetValue();
    DoubleValue* number = value ? value->AsDouble() : nullptr;
    if (!number || !context.IsForParameter(fits.SpindleSpeed)) return false;
    const double cut = CutSpindleSpeed(fits);
    if (cut == Rpm(fits.SpindleSpeed)) return false;
    number->SetValueAs(cut, KVUnits::RevolutionsPerMinute.GetUnit());
    context.SetSource(ValueSource::Strategy);
    return true;
}

void WarnOfSpindleLimit(Auxiliary::BaseValidityChecker& checker, TurningMachiningFitsParametersAccessor& fits) {
    const double speed = Rpm(fits.SpindleSpeed), cut = CutSpindleSpeed(fits);
    if (cut == speed) return;
    auto scope = checker.ForceAssertedParameter(fits.SpindleSpeed);
    auto warning = checker.Warning();
    checker.ExpectTrue(false, FormatString(L"SpindleSpeed %g rev/min lies above SpindleSpeedLimit %g rev/min: the "
                                           L"spindle turns at %g rev/min, the speed the path is cut at; "
                                           L"lower the speed to the limit or raise the limit",
                                           speed, cut, cut));
}

}  // namespace Kavri::Cam::MW::Turning

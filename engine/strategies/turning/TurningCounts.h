#pragma once
// The count and the step of a depth cut in equal steps, computed from each
// other as the turning strategies work them out and their pages show them.

#include "engine/framework/ValueFromSourceContext.h"
#include "engine/framework/VariantValue.h"
#include "kavri/host/Units.h"

#include <functional>
#include <optional>

namespace Kavri::Cam::MW::Turning {

// How many steps of `step` cover `total`: the quotient rounded up, where a
// quotient a hair above a whole number (the step came from total / n) counts
// as that number. Nothing when the quotient is not finite or the count is
// below 1; a count beyond the int range is held at its largest value.
std::optional<int> CountOfSteps(double total, double step);

// The step of `count` equal steps over `total`, unrounded; nothing for a count
// below 1 or a step that is not a finite positive number.
std::optional<double> StepOfCount(double total, int count);

// The getter's answer for `parameter` in millimetres; nothing where it gives
// no number.
template <class Getter>
std::optional<double> AnswerInMm(Getter& getter, const DoubleParameterAccessor& parameter) {
    const VariantValue answer = getter(parameter);
    if (!answer.IsValid() || !answer.HoldsDouble()) return std::nullopt;
    return answer.AsDoubleValue().GetValueAs(KVUnits::Millimeter);
}

// A strategy's derived step for a depth it measures and the count of steps
// over it: a request for `totalDepth` gets the measured depth to 0.01 mm, one
// for `count` the steps of `stepMm` over the depth used (the measured one, or
// the held one where nothing is measured). False for any other request, and
// where neither follows (the held numbers stand).
bool TakeMeasuredDepthAndCount(ValueFromSourceContext& context, const DoubleParameterAccessor& totalDepth,
                               const IntParameterAccessor& count,
                               const std::function<std::optional<double>()>& measuredDepthMm,
                               const std::function<double()>& stepMm);

}  // namespace Kavri::Cam::MW::Turning

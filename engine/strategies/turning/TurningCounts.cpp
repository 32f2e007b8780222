#include "engine/strategies/turning/TurningCounts.h"

#include "engine/parameters/shared/LayerSlicing.h"

#include <cmath>
#include <limits>

namespace Kavri::Cam::MW::Turning {

namespace {
// total / (total / n) may come out as n plus a few ulps; the allowance keeps
// it at n without merging real fractions of a step.
constexpr double kCountAllowance = 1e-9;
}  // namespace

std::optional<int> CountOfSteps(double total, double step) {
    const double quotient = total / step;
    if (!std::isfinite(quotient)) return std::nullopt;
    const double count = std::ceil(quotient - kCountAllowance);
    if (count < 1.0) return std::nullopt;
    if (count >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(count);
}

std::optional<double> StepOfCount(double total, int count) {
    if (count < 1) return std::nullopt;
    const double step = total / count;
    if (!std::isfinite(step) || step <= 0.0) return std::nullopt;
    return step;
}

bool TakeMeasuredDepthAndCount(ValueFromSourceContext& context, const DoubleParameterAccessor& totalDepth,
                               const IntParameterAccessor& count,
                               const std::function<std::optional<double>()>& measuredDepthMm,
                               const std::function<double()>& stepMm) {
    BaseValue* value = context.GetValue();
    if (!value) return false;
    const auto measured = [&]() -> std::optional<double> {
        const std::optional<double> depth = measuredDepthMm();
        return depth ? std::optional<double>(RoundTotalDepthMm(*depth)) : std::nullopt;
    };
    if (value->AsDouble() && context.IsForParameter(totalDepth)) {
        const std::optional<double> depth = measured();
        if (!depth) return false;
        value->AsDouble()->SetValueAs(*depth, KVUnits::Millimeter.GetUnit());
        return true;
    }
    if (value->AsInt() && context.IsForParameter(count)) {
        const double depth = measured().value_or(totalDepth.GetValueAs(KVUnits::Millimeter));
        const std::optional<int> steps = CountOfSteps(depth, stepMm());
        if (!steps) return false;
        value->AsInt()->SetValue(*steps);
        return true;
    }
    return false;
}

}  // namespace Kavri::Cam::MW::Turning

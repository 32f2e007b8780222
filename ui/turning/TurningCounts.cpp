#include "ui/turning/TurningCounts.h"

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

}  // namespace Kavri::Cam::MW::Turning

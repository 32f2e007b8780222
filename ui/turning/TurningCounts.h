#pragma once
// The count and the step of a depth cut in equal steps, computed from each
// other as the turning strategy pages show them.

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

}  // namespace Kavri::Cam::MW::Turning

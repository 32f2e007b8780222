#pragma once
// Cutting levels between a start and an end height.

#include <vector>

namespace kvmw::calc {

// The levels from the highest down, at most `step` apart, the last at `bottom`:
// bottom + i * step for i = n-1 .. 0, n = ceil((top - bottom) / step), so that a
// range of 10 with a step of 3 gives 9, 6, 3 and 0 above the bottom. One level at
// the bottom when top and bottom meet. Raises misc::mwException (InvalidInput)
// when the bottom lies above the top, or the step is not above 0 while they differ.
std::vector<double> LevelHeights(double top, double bottom, double step);

// The levels of `count` equal steps from top to bottom (count >= 1).
std::vector<double> LevelHeightsByCount(double top, double bottom, int count);

}  // namespace kvmw::calc

#pragma once
// The difference below which the engine takes two of its numbers (lengths in
// metres or millimetres, angles, counts of steps) as equal.

#include <cmath>

namespace Kavri::Cam::MW {

inline constexpr double kTol = 1e-8;

inline bool Near(double a, double b) { return std::abs(a - b) < kTol; }

}  // namespace Kavri::Cam::MW

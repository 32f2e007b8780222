#pragma once
// Numbers as a form shows them to a person.

#include "kavri/win/CString.h"

namespace kvpf {

// Rounded to the decimals of `precision` (0.01: two), or to four without one
// (precision 0); rounding noise shows as 0, and a small number that four
// decimals would hide keeps its significant digits.
CString DisplayNumber(double value, double precision);

}  // namespace kvpf

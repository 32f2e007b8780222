#pragma once

#include "kavri/win/CString.h"

namespace Kavri::Cam::MW {

// The value with the given number of decimals ("%.4f" for 4). With trimming,
// the zeros after the decimal point and then a bare point are removed: 12.5
// for 12.50000, 3 for 3.0000, -0 for -0.0000 (the sign is kept). A text
// without a decimal point is never trimmed, so 100 with 0 decimals stays 100.
CString FormatDouble(double value, int decimals, bool trim);

}  // namespace Kavri::Cam::MW

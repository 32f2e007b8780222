#pragma once
// Numbers as the host lists them in text: at most four decimals, trailing
// zeros dropped, no negative zero.

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

namespace Kavri::Cam {

inline std::string DecimalText(double v) {
    if (std::abs(v) < 5e-5) v = 0.0;
    std::ostringstream s;
    s << std::fixed << std::setprecision(4) << v;
    std::string text = s.str();
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

}  // namespace Kavri::Cam

#include "kavri/forms/NumberDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace kvpf {

CString DisplayNumber(double value, double precision) {
    constexpr int kDefaultDecimals = 4;
    const int decimals = precision > 0.0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(precision) - 1e-9)), 0, 12)
                                         : kDefaultDecimals;
    if (std::abs(value) < 1e-12) value = 0.0;
    char buffer[64];
    if (value != 0.0 && std::abs(value) < 0.5 * std::pow(10.0, -decimals) && precision <= 0.0) {
        std::snprintf(buffer, sizeof buffer, "%.4g", value);
        return CString(buffer);
    }
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") return CString("0");
    return CString(text.c_str());
}

}  // namespace kvpf

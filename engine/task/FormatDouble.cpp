#include "engine/task/FormatDouble.h"

#include <algorithm>

namespace Kavri::Cam::MW {

CString FormatDouble(double value, int decimals, bool trim) {
    const CString format = FormatString(L"%%.%df", std::max(decimals, 0));
    CString text = FormatString(format.GetString(), value);
    if (!trim || text.Find(L'.') < 0) return text;
    std::wstring digits = text.str();
    while (!digits.empty() && digits.back() == L'0') digits.pop_back();
    while (!digits.empty() && digits.back() == L'.') digits.pop_back();
    return CString(std::move(digits));
}

}  // namespace Kavri::Cam::MW

#pragma once

#include "kavri/win/CString.h"

#include <string_view>

namespace Kavri::Cam::MW {

// The display text of a translation key in the host's current language; an
// unknown key comes back as given.
CString TranslateKey(std::wstring_view key);

}  // namespace Kavri::Cam::MW

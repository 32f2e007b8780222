#pragma once

#include "kavri/win/CString.h"

#include <string_view>

namespace Kavri::Cam::MW {

// The display text of a translation key in the host's current language; an
// unknown key comes back as given.
CString TranslateKey(std::wstring_view key);
// A message's printf format: the key's translation where it takes the same
// arguments as `text`, `text` otherwise (an unknown key included).
CString TranslatedFormat(const wchar_t* key, const wchar_t* text);

}  // namespace Kavri::Cam::MW

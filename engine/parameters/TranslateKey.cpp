#include "engine/parameters/TranslateKey.h"

#include "kavri/host/Text.h"

namespace Kavri::Cam::MW {

CString TranslateKey(std::wstring_view key) { return Kavri::I18n::Translate(key); }

CString TranslatedFormat(const wchar_t* key, const wchar_t* text) {
    const CString translated = TranslateKey(key);
    if (translated == CString(key)) return CString(text);
    return CheckedFormat(CString(text), translated);
}

}  // namespace Kavri::Cam::MW

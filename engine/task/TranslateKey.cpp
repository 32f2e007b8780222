#include "engine/task/TranslateKey.h"

#include "kavri/host/Text.h"

namespace Kavri::Cam::MW {

CString TranslateKey(std::wstring_view key) { return Kavri::I18n::Translate(key); }

}  // namespace Kavri::Cam::MW

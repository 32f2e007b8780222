#pragma once
// Text helpers of the host: translation through catalogues and string lists.

#include "kavri/win/CString.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Kavri::I18n {

// Loads the catalogue of `domain` for the current language from
// `<folder>/<language>/<domain>.tsv` (UTF-8 lines "key<TAB>text"; '#' starts a
// comment). A missing file is no error: its keys stay untranslated. Answers
// whether a catalogue was found.
bool AddDomain(const std::wstring& domain, const std::filesystem::path& folder);
// Switches the language ("en" by default, or the KAVRI_LANG environment
// variable) and reloads every added domain.
void SetLanguage(const std::string& language);
std::string GetLanguage();
// Drops every domain (tests).
void ClearDomains();

// The text of `key` in the current language; an unknown key comes back as given.
CString Translate(std::wstring_view key);

}  // namespace Kavri::I18n

namespace Kavri {

// Splits at every occurrence of `separator`; empty parts are kept.
std::vector<CString> SplitString(const CString& text, const CString& separator);
CString JoinStrings(const std::vector<CString>& parts, const CString& separator);

// True when `translated`, used as a printf format, takes the same conversions
// in the same order as `original`, so that it may be given the same arguments.
bool FormatsAgree(std::wstring_view original, std::wstring_view translated);
// `translated` when it agrees with `original`, else `original`.
CString CheckedFormat(const CString& original, const CString& translated);

}  // namespace Kavri

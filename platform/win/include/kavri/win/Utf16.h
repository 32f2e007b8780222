#pragma once
// Text encodings at the byte boundaries: UTF-16LE where the Windows side
// stored wide text, UTF-8 for logs, JSON and the command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kavri::Win {

// Wide (UTF-32) text to UTF-16 code units; characters above U+FFFF become surrogate pairs.
std::u16string ToUtf16(std::wstring_view text);
// UTF-16 code units to wide text; an unpaired surrogate becomes U+FFFD.
std::wstring FromUtf16(std::u16string_view units);

// UTF-16LE bytes, two per code unit, no byte-order mark and no terminator.
std::vector<uint8_t> EncodeUtf16Le(std::wstring_view text);
// Decodes UTF-16LE bytes; an odd byte count is refused (empty optional).
std::optional<std::wstring> DecodeUtf16Le(const uint8_t* bytes, size_t size);

std::string ToUtf8(std::wstring_view text);
// Invalid sequences become U+FFFD.
std::wstring FromUtf8(std::string_view text);

}  // namespace Kavri::Win

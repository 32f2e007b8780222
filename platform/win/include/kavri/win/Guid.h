#pragma once
// The Windows GUID layout: 16 bytes whose first group is a little-endian 32-bit
// number, the second and third little-endian 16-bit numbers, and whose last
// eight bytes stand in text order. Text is "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kavri::Win {

using GuidBytes = std::array<uint8_t, 16>;

// Upper-case text without braces.
std::wstring GuidToString(const GuidBytes& bytes);
// Accepts upper or lower case, with or without surrounding braces; anything
// else gives an empty optional.
std::optional<GuidBytes> GuidFromString(std::wstring_view text);
// Four 32-bit words stored little-endian one after another.
GuidBytes GuidFromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);

namespace Detail {
constexpr int UuidHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace Detail

// The bytes in the GUID layout (first group a little-endian 32-bit number,
// the next two little-endian 16-bit numbers, the last eight bytes in text
// order). Throws std::invalid_argument for a wrong length or a missing dash,
// for 38 characters without both braces, and for a character that is no
// hexadecimal digit.
constexpr GuidBytes ParseUuidString(std::string_view text) {
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}')
            throw std::invalid_argument("missing opening and/or closing brace");
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        throw std::invalid_argument(
            "a string of the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX or {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} "
            "is expected");
    // Byte positions of the 16 digit pairs in text order.
    constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    GuidBytes bytes{};
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (pos == 8 || pos == 13 || pos == 18 || pos == 23) ++pos;
        const int hi = Detail::UuidHexValue(text[pos]);
        const int lo = Detail::UuidHexValue(text[pos + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("non-hex-digit character");
        bytes[static_cast<size_t>(kTextOrder[i])] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return bytes;
}

}  // namespace Kavri::Win

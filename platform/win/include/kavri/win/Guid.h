#pragma once
// The Windows GUID layout: 16 bytes whose first group is a little-endian 32-bit
// number, the second and third little-endian 16-bit numbers, and whose last
// eight bytes stand in text order. Text is "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".

#include <array>
#include <cstdint>
#include <optional>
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

}  // namespace Kavri::Win

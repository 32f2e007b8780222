#pragma once
// 16-byte identifier of strategies, parameters, parameter types and tool logics,
// stored in the Windows GUID layout and compared byte for byte.

#include "kavri/win/Guid.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kavri::Cam {

struct UniqueIdentifier {
    std::array<uint8_t, 16> bytes{};

    static const UniqueIdentifier Null;

    // GUID text ("6FC33699-69FB-4C42-9E21-BBD2BD67E909", braces optional).
    // Malformed text throws std::invalid_argument naming the text.
    static UniqueIdentifier FromString(std::wstring_view text);
    static std::optional<UniqueIdentifier> TryFromString(std::wstring_view text);
    // Four 32-bit words stored little-endian one after another.
    static UniqueIdentifier FromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);

    std::wstring ToString() const;
    bool IsNull() const { return *this == Null; }

    friend bool operator==(const UniqueIdentifier&, const UniqueIdentifier&) = default;
    friend std::strong_ordering operator<=>(const UniqueIdentifier&, const UniqueIdentifier&) = default;
};

inline const UniqueIdentifier UniqueIdentifier::Null{};

}  // namespace Kavri::Cam

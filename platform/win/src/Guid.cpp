#include "kavri/win/Guid.h"

#include <cwchar>

namespace Kavri::Win {
namespace {
// Byte positions of the 32 hex digits in text order.
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}
}  // namespace

std::wstring GuidToString(const GuidBytes& bytes) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back(L'-');
        uint8_t b = bytes[static_cast<size_t>(kTextOrder[i])];
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return text;
}

std::optional<GuidBytes> GuidFromString(std::wstring_view text) {
    if (text.size() == 38 && text.front() == L'{' && text.back() == L'}') text = text.substr(1, 36);
    if (text.size() != 36) return std::nullopt;
    GuidBytes bytes{};
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (text[pos] != L'-') return std::nullopt;
            ++pos;
        }
        int hi = HexValue(text[pos]), lo = HexValue(text[pos + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[static_cast<size_t>(kTextOrder[i])] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return bytes;
}

GuidBytes GuidFromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    GuidBytes bytes{};
    const uint32_t words[4] = {w0, w1, w2, w3};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) bytes[static_cast<size_t>(w * 4 + b)] = static_cast<uint8_t>(words[w] >> (8 * b));
    return bytes;
}

}  // namespace Kavri::Win

#include "kavri/pdm/Core.h"

#include "kavri/win/Utf16.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace Kavri::Tarsk::Model {

namespace {
int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Text positions of the 16 bytes, most significant digit first, in the
// order the text shows them; the first three groups are little-endian numbers.
constexpr int kTextOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
}  // namespace

std::optional<Guid> Guid::TryParse(std::wstring_view text) {
    if (text.size() != 36) return std::nullopt;
    if (text[8] != L'-' || text[13] != L'-' || text[18] != L'-' || text[23] != L'-') return std::nullopt;
    Guid guid;
    size_t pos = 0;
    for (int i = 0; i < 16; ++i) {
        if (pos == 8 || pos == 13 || pos == 18 || pos == 23) ++pos;
        const int hi = HexDigit(text[pos]);
        const int lo = HexDigit(text[pos + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        guid.bytes[kTextOrder[i]] = static_cast<uint8_t>(hi * 16 + lo);
        pos += 2;
    }
    return guid;
}

Guid Guid::Parse(std::wstring_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw PdmException("'" + Win::ToUtf8(text.substr(0, 64)) +
                       "' is no GUID; write 36 characters: 8-4-4-4-12 hexadecimal digits joined by hyphens");
}

Guid Guid::NewGuid() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    Guid guid;
    for (int i = 0; i < 16; i += 8) {
        const uint64_t r = engine();
        for (int k = 0; k < 8; ++k) guid.bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    guid.bytes[7] = static_cast<uint8_t>((guid.bytes[7] & 0x0f) | 0x40);  // version 4
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3f) | 0x80);  // variant 1
    if (guid.IsEmpty()) guid.bytes[0] = 1;
    return guid;
}

std::wstring Guid::ToString() const {
    static const wchar_t* digits = L"0123456789abcdef";
    std::wstring text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += L'-';
        const uint8_t b = bytes[kTextOrder[i]];
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string Guid::ToUtf8() const { return Win::ToUtf8(ToString()); }

const char* ParameterKindName(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::Text: return "text";
        case ParameterKind::Double: return "double";
        case ParameterKind::Integer: return "integer";
        case ParameterKind::Boolean: return "boolean";
    }
    return "unknown";
}

ParameterKind KindOf(const Value& value) { return static_cast<ParameterKind>(value.index()); }

std::string FormatDouble(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    if (text.empty() || text.front() == '+') return std::nullopt;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {
std::optional<int32_t> WholeInt32(double value) {
    if (!std::isfinite(value) || value != std::floor(value)) return std::nullopt;
    if (value < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        value > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// The converted value is built inside the optional rather than moved into it: a moved
// temporary variant draws a false maybe-uninitialized warning from instrumented builds.
template <class T>
std::optional<Value> Converted(T&& v) {
    return std::optional<Value>(std::in_place, std::forward<T>(v));
}
}  // namespace

std::optional<Value> ConvertValue(const Value& value, ParameterKind kind) {
    if (const double* d = std::get_if<double>(&value); d && !std::isfinite(*d)) return std::nullopt;
    if (KindOf(value) == kind) return value;
    switch (kind) {
        case ParameterKind::Text: return Converted(ValueToString(value));
        case ParameterKind::Double:
            if (const auto* i = std::get_if<int32_t>(&value)) return Converted(static_cast<double>(*i));
            if (const auto* t = std::get_if<std::wstring>(&value)) {
                if (auto d = ParseDouble(Win::ToUtf8(*t))) return Converted(*d);
            }
            return std::nullopt;
        case ParameterKind::Integer:
            if (const auto* d = std::get_if<double>(&value)) {
                if (auto i = WholeInt32(*d)) return Converted(*i);
            }
            if (const auto* t = std::get_if<std::wstring>(&value)) {
                if (auto i = ParseInt32(Win::ToUtf8(*t))) return Converted(*i);
            }
            return std::nullopt;
        case ParameterKind::Boolean:
            if (const auto* i = std::get_if<int32_t>(&value)) {
                if (*i == 0 || *i == 1) return Converted(*i == 1);
            }
            if (const auto* t = std::get_if<std::wstring>(&value)) {
                if (*t == L"true" || *t == L"1") return Converted(true);
                if (*t == L"false" || *t == L"0") return Converted(false);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

std::wstring ValueToString(const Value& value) {
    if (const auto* t = std::get_if<std::wstring>(&value)) return *t;
    if (const auto* d = std::get_if<double>(&value)) return Win::FromUtf8(FormatDouble(*d));
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_wstring(*i);
    return std::get<bool>(value) ? L"true" : L"false";
}

}  // namespace Kavri::Tarsk::Model

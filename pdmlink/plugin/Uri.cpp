#include "pdmlink/plugin/Uri.h"

#include "kavri/pdm/Connection.h"

#include <climits>
#include <cwctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kavri::Cam::Pdm {
namespace {

constexpr std::wstring_view kScheme = L"tarsk";
constexpr std::wstring_view kPath = L"/OpenReferenceWindow/";

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Appends the code points of strict UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF); false for anything else.
bool AppendUtf8(const std::vector<unsigned char>& bytes, std::wstring& out) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = bytes[i];
        uint32_t cp = 0;
        size_t extra = 0;
        uint32_t minimum = 0;
        if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1Fu, extra = 1, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0Fu, extra = 2, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07u, extra = 3, minimum = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char c = bytes[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(static_cast<wchar_t>(cp));
        i += extra + 1;
    }
    return true;
}

// Percent-decodes one component; empty when an escape is malformed. Escaped
// bytes that are no UTF-8 raise a conversion error: the text is no link this
// system wrote, and a caller must not take a part of it for one.
std::wstring Decode(std::wstring_view text) {
    std::wstring out;
    std::vector<unsigned char> bytes;
    auto flush = [&] {
        if (!AppendUtf8(bytes, out))
            throw std::range_error(
                "the link holds escaped bytes that are not UTF-8 text; link the object to its product-data object again");
        bytes.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%') {
            if (i + 2 >= text.size()) return {};
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return {};
            bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
            i += 2;
            continue;
        }
        if (!bytes.empty()) flush();
        out.push_back(text[i]);
    }
    if (!bytes.empty()) flush();
    return out;
}

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

// A whole base-10 integer as the standard conversion reads it: leading white
// space and a sign accepted, every character used, within 32 bits.
std::optional<int> ParseWholeInt(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

Uri::Uri(std::wstring_view text) {
    size_t pos = 0;
    const size_t n = text.size();

    // Scheme, lower-cased character by character.
    while (pos < n && text[pos] != L':' && text[pos] != L'?' && text[pos] != L'#' && text[pos] != L'/')
        scheme_.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[pos++]))));
    if (pos == n || text[pos] != L':') return;
    if (++pos == n || text[pos] != L'/') return;
    if (++pos == n) return;

    if (text[pos] != L'/') {
        if (scheme_ != L"file") {
            scheme_.clear();
            return;
        }
        --pos;  // no authority: the path begins with the single slash
    } else {
        ++pos;
        const size_t start = pos;
        size_t hostStart = start;
        const size_t mark = text.find_first_of(L"@/", start);
        if (mark != std::wstring_view::npos && text[mark] == L'@') {
            const std::wstring_view info = text.substr(start, mark - start);
            const size_t colon = info.find(L':');
            userName_ = std::wstring(info.substr(0, colon));
            if (colon != std::wstring_view::npos) password_ = std::wstring(info.substr(colon + 1));
            hostStart = mark + 1;
        }
        size_t hostEnd = text.find(L'/', hostStart);
        if (hostEnd == std::wstring_view::npos) hostEnd = n;

        pos = hostStart;
        while (pos < hostEnd && text[pos] != L':') {
            if (text[pos] == L'[') {
                while (pos < hostEnd && text[pos] != L']') host_.push_back(text[pos++]);
                if (pos < hostEnd) host_.push_back(text[pos++]);
                continue;
            }
            host_.push_back(text[pos++]);
        }
        if (pos < hostEnd && text[pos] == L':') {
            const auto port = ParseWholeInt(text.substr(pos + 1, hostEnd - pos - 1));
            if (port && *port >= 1 && *port <= 65535) port_ = static_cast<uint16_t>(*port);
        }
        pos = hostEnd;
    }

    size_t end = text.find_first_of(L"?#", pos);
    if (end == std::wstring_view::npos) end = n;
    path_ = Decode(text.substr(pos, end - pos));
    pos = end;
    if (pos < n && text[pos] == L'?') {
        end = text.find(L'#', pos + 1);
        if (end == std::wstring_view::npos) end = n;
        query_ = Decode(text.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    if (pos < n && text[pos] == L'#') fragment_ = Decode(text.substr(pos + 1));
}

void Uri::FindQueryParameters(const std::wstring_view* names, std::optional<std::wstring>* values,
                              size_t count) const {
    auto plusToSpace = [](std::wstring_view part) {
        std::wstring s(part);
        for (wchar_t& c : s)
            if (c == L'+') c = L' ';
        return s;
    };
    const std::wstring_view q = query_;
    size_t pos = 0;
    while (pos < q.size()) {
        size_t nameEnd = q.find_first_of(L"=&", pos);
        if (nameEnd == std::wstring_view::npos) nameEnd = q.size();
        const std::wstring name = plusToSpace(q.substr(pos, nameEnd - pos));
        std::wstring value;
        pos = nameEnd;
        if (pos < q.size() && q[pos] == L'=') {
            size_t valueEnd = q.find(L'&', pos + 1);
            if (valueEnd == std::wstring_view::npos) valueEnd = q.size();
            value = plusToSpace(q.substr(pos + 1, valueEnd - pos - 1));
            pos = valueEnd;
        }
        if (pos < q.size()) ++pos;  // the '&' that ended the name or the value
        for (size_t i = 0; i < count; ++i) {
            if (names[i] == name) {
                values[i] = std::move(value);
                break;
            }
        }
    }
}

std::wstring GetUriFromObjectId(int referenceId, int objectId, std::wstring_view server) {
    std::wstring uri(kScheme);
    uri += L"://";
    uri += server;
    uri += kPath;
    uri += L"?refId=" + std::to_wstring(referenceId) + L"&objId=" + std::to_wstring(objectId);
    return uri;
}

std::wstring getPdmUri(const Kavri::Tarsk::Model::ReferenceObjectPtr& object) {
    if (!object) return {};
    const auto reference = object->Reference();
    if (!reference) return {};
    const auto connection = reference->Connection();
    if (!connection.IsOpen()) return {};
    const auto group = reference->ParameterGroup();
    const auto referenceGroup = group ? group->ReferenceGroup() : nullptr;
    const int referenceId = referenceGroup ? referenceGroup->Id() : reference->Id();
    return GetUriFromObjectId(referenceId, object->Id(), connection.ConnectionParameters().GetServerAddress());
}

std::optional<std::pair<int, int>> GetObjectIdFromUri(std::wstring_view text) {
    const Uri uri(text);
    if (uri.GetScheme() != kScheme || uri.GetPath() != kPath) return std::nullopt;
    const auto [refId, objId] = uri.GetQueryParameters(L"refId", L"objId");
    if (!refId || !objId) return std::nullopt;
    const auto reference = ParseWholeInt(*refId);
    const auto object = ParseWholeInt(*objId);
    if (!reference || !object) return std::nullopt;
    return std::pair{*reference, *object};
}

}  // namespace Kavri::Cam::Pdm

#include "kavri/win/PrintableText.h"

#include <cstdio>

namespace Kavri::Win {
namespace {

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char code[12];
    std::snprintf(code, sizeof code, format, value);
    out += code;
}

// The code point of the UTF-8 sequence at text[at] and its length; length 0
// for a byte that starts no valid sequence (an overlong form, a surrogate, a
// stray continuation byte, a sequence cut short).
char32_t Decode(std::string_view text, size_t at, size_t& length) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
        length = 1;
        return c;
    }
    length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        length = 0;
        return 0;
    }
    char32_t code = length == 2 ? c & 0x1Fu : length == 3 ? c & 0x0Fu : c & 0x07u;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        length = 0;
    return code;
}

std::string Escaped(std::string_view text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        const char32_t code = Decode(text, i, length);
        if (length == 0) {
            AppendEscape(out, "\\x%02x", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (code == '\n' && keepLineFeeds) out += '\n';
        else if (code == '\n') out += "\\n";
        else if (code == '\t') out += "\\t";
        else if (code == '\r') out += "\\r";
        else if (IsEscapedCharacter(code)) AppendEscape(out, "\\u%04x", static_cast<unsigned>(code));
        else out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

bool IsEscapedCharacter(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) ||
           code == 0x061C ||                     // Arabic letter mark
           code == 0x180E ||                     // Mongolian vowel separator
           (code >= 0x200B && code <= 0x200F) || // zero-width space, joiners, LRM, RLM
           (code >= 0x2028 && code <= 0x202E) || // line and paragraph separators, embeddings, overrides
           (code >= 0x2060 && code <= 0x206F) || // word joiner, invisible operators, isolates
           code == 0xFEFF;                       // zero-width no-break space (byte-order mark)
}

std::string PrintableText(std::string_view text) { return Escaped(text, false); }

std::string PrintableLines(std::string_view text) { return Escaped(text, true); }

}  // namespace Kavri::Win

#include "ReadableText.h"

#include <cctype>
#include <string_view>

namespace Kavri::Cam::App {

std::string NameWords(const std::string& name) {
    const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    std::string words;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        const bool startsWord = i > 0 && upper(c) &&
                                (!upper(name[i - 1]) || (i + 1 < name.size() && lower(name[i + 1])));
        if (c == '_') c = ' ';
        if (startsWord) {
            words += ' ';
            // A capitalised word is lowered; an abbreviation keeps its capitals.
            if (!(i + 1 < name.size() && upper(name[i + 1]))) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        words += c;
    }
    return words;
}

std::string ReadableText(std::string text) {
    static constexpr std::string_view kKey = "KavriCAM:";
    static constexpr std::string_view kProgress = "KavriCAM:Progress.";
    const auto keyChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'; };
    for (size_t at; (at = text.find(kKey)) != std::string::npos;) {
        size_t end = at + kKey.size();
        while (end < text.size() && keyChar(text[end])) ++end;
        while (end > at + kKey.size() && (text[end - 1] == '.' || text[end - 1] == '-')) --end;  // the sentence's stop
        const std::string key = text.substr(at, end - at);
        std::string readable;
        if (key.starts_with(kProgress) && key.find('.', kProgress.size()) != std::string::npos) {
            const size_t dot = key.find('.', kProgress.size());
            std::string kind = key.substr(kProgress.size(), dot - kProgress.size());
            for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            readable = kind + " " + key.substr(dot + 1);
        } else {
            size_t last = key.rfind('.');
            std::string name = last == std::string::npos ? key.substr(kKey.size()) : key.substr(last + 1);
            // "...Name.Hint" and the like name the part before them.
            if ((name == "Hint" || name == "Caption" || name == "Label") && last != std::string::npos) {
                const size_t before = key.rfind('.', last - 1);
                if (before != std::string::npos && before > kKey.size()) name = key.substr(before + 1, last - before - 1);
            }
            readable = NameWords(name);
        }
        if (readable.empty()) readable = "?";
        text.replace(at, end - at, readable);
    }
    return text;
}

}  // namespace Kavri::Cam::App

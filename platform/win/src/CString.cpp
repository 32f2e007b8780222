#include "kavri/win/CString.h"

#include "kavri/win/Utf16.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

CString::CString(const char* utf8) : text_(utf8 ? Kavri::Win::FromUtf8(utf8) : std::wstring()) {}
CString::CString(std::string_view utf8) : text_(Kavri::Win::FromUtf8(utf8)) {}

std::string CString::ToUtf8() const { return Kavri::Win::ToUtf8(text_); }

int CString::Compare(const wchar_t* other) const {
    int r = text_.compare(other ? other : L"");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const wchar_t* other) const {
    std::wstring a = text_, b = other ? other : L"";
    for (auto& c : a) c = static_cast<wchar_t>(std::towlower(c));
    for (auto& c : b) c = static_cast<wchar_t>(std::towlower(c));
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void CString::FormatV(const wchar_t* format, va_list args) {
    if (!format) { text_.clear(); return; }
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buffer.size()) {
            text_.assign(buffer.data(), static_cast<size_t>(n));
            return;
        }
        // vswprintf reports -1 both for a short buffer and for a bad format;
        // stop growing at a size no message reaches.
        if (buffer.size() >= (1u << 24)) { text_.clear(); return; }
        buffer.resize(buffer.size() * 4);
    }
}

void CString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    text_ += tail.text_;
}

CString FormatString(const wchar_t* format, ...) {
    CString result;
    va_list args;
    va_start(args, format);
    result.FormatV(format, args);
    va_end(args);
    return result;
}

int CString::Find(wchar_t ch, int start) const {
    if (start < 0 || static_cast<size_t>(start) > text_.size()) return -1;
    auto p = text_.find(ch, static_cast<size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const wchar_t* sub, int start) const {
    if (!sub || start < 0 || static_cast<size_t>(start) > text_.size()) return -1;
    auto p = text_.find(sub, static_cast<size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(wchar_t ch) const {
    auto p = text_.rfind(ch);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(const wchar_t* from, const wchar_t* to) {
    if (!from || !*from) return 0;
    std::wstring f(from), t(to ? to : L"");
    int count = 0;
    size_t pos = 0;
    while ((pos = text_.find(f, pos)) != std::wstring::npos) {
        text_.replace(pos, f.size(), t);
        pos += t.size();
        ++count;
    }
    return count;
}

int CString::Replace(wchar_t from, wchar_t to) {
    int count = 0;
    for (auto& c : text_) if (c == from) { c = to; ++count; }
    return count;
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(text_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(text_.substr(text_.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(text_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString& CString::TrimLeft() {
    auto it = std::find_if(text_.begin(), text_.end(), [](wchar_t c) { return !std::iswspace(c); });
    text_.erase(text_.begin(), it);
    return *this;
}

CString& CString::TrimRight() {
    while (!text_.empty() && std::iswspace(text_.back())) text_.pop_back();
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::MakeUpper() {
    for (auto& c : text_) c = static_cast<wchar_t>(std::towupper(c));
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : text_) c = static_cast<wchar_t>(std::towlower(c));
    return *this;
}

#pragma once
// A wide string with the members of the Windows string class that the modules
// use. On Linux wchar_t is UTF-32; conversions to bytes go through Utf16.h.

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : text_(text ? text : L"") {}
    CString(const wchar_t* text, int length) : text_(text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring()) {}
    CString(std::wstring text) : text_(std::move(text)) {}
    CString(std::wstring_view text) : text_(text) {}
    // Narrow text is taken as UTF-8.
    explicit CString(const char* utf8);
    explicit CString(std::string_view utf8);
    CString(wchar_t ch, int repeat) : text_(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    const wchar_t* GetString() const { return text_.c_str(); }
    operator const wchar_t*() const { return text_.c_str(); }
    operator std::wstring_view() const { return text_; }
    const std::wstring& str() const { return text_; }
    std::string ToUtf8() const;

    wchar_t GetAt(int index) const { return text_.at(static_cast<size_t>(index)); }
    void SetAt(int index, wchar_t ch) { text_.at(static_cast<size_t>(index)) = ch; }
    wchar_t operator[](int index) const { return GetAt(index); }

    CString& operator=(const wchar_t* text) { text_ = text ? text : L""; return *this; }
    CString& operator+=(const CString& other) { text_ += other.text_; return *this; }
    CString& operator+=(const wchar_t* other) { if (other) text_ += other; return *this; }
    CString& operator+=(wchar_t ch) { text_ += ch; return *this; }
    void Append(const CString& other) { text_ += other.text_; }
    void AppendChar(wchar_t ch) { text_ += ch; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.text_ + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? std::wstring(a) : std::wstring()) + b.text_); }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a.text_ + b); }

    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.text_ == (b ? b : L""); }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.text_.compare(b.text_) <=> 0; }

    int Compare(const wchar_t* other) const;
    int CompareNoCase(const wchar_t* other) const;

    // Wide printf formats ("%ls %ls %.4f %ls"); %s takes a narrow string as in the C library.
    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormat(const wchar_t* format, ...);

    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int Replace(const wchar_t* from, const wchar_t* to);
    int Replace(wchar_t from, wchar_t to);
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& MakeUpper();
    CString& MakeLower();

private:
    std::wstring text_;
};

// Formats into a new string; the same conversions as CString::Format.
CString FormatString(const wchar_t* format, ...);

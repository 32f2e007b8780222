#pragma once
// The kernel's exception: an error code, a message
// template with typed arguments, and the stack of the exceptions it wraps.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "kavri/kernel/mwDefs.h"

namespace misc {

// One typed argument of a message template. The kinds are the wire kinds of the
// "ErrorStack" byte form: 0 double, 1 signed and 2 unsigned 8-byte
// integer, 3 text.
struct mwExceptionArgument {
    enum Kind : std::uint32_t { Double = 0, Int = 1, UInt = 2, String = 3 };

    mwExceptionArgument() = default;
    mwExceptionArgument(double v) : kind(Double), d(v) {}
    mwExceptionArgument(int v) : kind(Int), i(v) {}
    mwExceptionArgument(long v) : kind(Int), i(v) {}
    mwExceptionArgument(long long v) : kind(Int), i(v) {}
    mwExceptionArgument(unsigned v) : kind(UInt), u(v) {}
    mwExceptionArgument(unsigned long v) : kind(UInt), u(v) {}
    mwExceptionArgument(unsigned long long v) : kind(UInt), u(v) {}
    mwExceptionArgument(const mwstring& v) : kind(String), s(v) {}
    mwExceptionArgument(const wchar_t* v) : kind(String), s(v ? v : L"") {}

    Kind kind = Int;
    double d = 0.0;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    mwstring s;

    friend bool operator==(const mwExceptionArgument&, const mwExceptionArgument&) = default;
};

// One entry of the exception stack: the code, the message template and its arguments.
struct mwExceptionStackEntry {
    std::int32_t code = 0;
    mwstring messageTemplate;
    std::vector<mwExceptionArgument> arguments;

    friend bool operator==(const mwExceptionStackEntry&, const mwExceptionStackEntry&) = default;
};

using mwExceptionStack = std::vector<mwExceptionStackEntry>;

// Formats message templates: "{N}" is replaced by argument N (0-based), "{{" and
// "}}" stand for single braces. Doubles are written with up to 10 significant
// digits, integers in decimal, texts as they are. A placeholder whose index has no
// argument, or that is malformed, stays in the text unchanged.
class mwMessageFormat {
public:
    static mwstring Format(const mwstring& messageTemplate, const std::vector<mwExceptionArgument>& arguments);
};

class mwException : public std::exception {
public:
    // Code and plain message (no arguments); a previous exception, when given, is
    // kept below this one in the stack.
    mwException(int code, const mwstring& message, const mwException* previous = nullptr);
    // Narrow message taken as UTF-8.
    mwException(int code, const char* message, const mwException* previous = nullptr);
    mwException(int code, const mwstring& messageTemplate, std::vector<mwExceptionArgument> arguments,
                const mwException* previous = nullptr);

    int GetErrorCode() const { return stack_.front().code; }
    // This exception's own message, formatted.
    mwstring GetErrorMessage() const;
    // The formatted messages of the whole stack, this exception's first, one line each.
    mwstring GetCompleteErrorMessage() const;
    // The stack with codes, templates and arguments, this exception's entry first.
    const mwExceptionStack& GetExceptionStackWithArguments() const { return stack_; }

    // UTF-8 of the complete message.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    void BuildWhat();

    mwExceptionStack stack_;
    std::string what_;
};

// The "ErrorStack" byte form (little-endian): u32 entries; per entry
// u32 code, u32 length + UTF-8 template, u32 argument count, per argument u32 kind
// and its value (f64; 8-byte integer; u32 length + UTF-8).
std::vector<std::uint8_t> EncodeExceptionStack(const mwExceptionStack& stack);
// Reads the byte form back. Bounds are checked; a stack whose bytes run short or
// that claims more entries or arguments than its bytes can hold raises mwException.
mwExceptionStack DecodeExceptionStack(const std::uint8_t* bytes, std::size_t size);

namespace detail {
// The kernel's null-pointer exception (code 1, "Null pointer: <what>").
[[noreturn]] void ThrowNullPointerException(const char* what = nullptr);
}  // namespace detail

}  // namespace misc

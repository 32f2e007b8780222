#include "kavri/kernel/mwException.h"

#include <cstdio>
#include <cstring>

#include "kavri/win/Utf16.h"

namespace misc {

namespace {
mwstring FormatArgument(const mwExceptionArgument& a) {
    switch (a.kind) {
        case mwExceptionArgument::Double: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.10g", a.d);
            return Kavri::Win::FromUtf8(buf);
        }
        case mwExceptionArgument::Int: return std::to_wstring(a.i);
        case mwExceptionArgument::UInt: return std::to_wstring(a.u);
        case mwExceptionArgument::String: return a.s;
    }
    return {};
}
}  // namespace

mwstring mwMessageFormat::Format(const mwstring& t, const std::vector<mwExceptionArgument>& args) {
    mwstring out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        wchar_t c = t[i];
        if (c == L'{' && i + 1 < t.size() && t[i + 1] == L'{') { out += L'{'; ++i; continue; }
        if (c == L'}' && i + 1 < t.size() && t[i + 1] == L'}') { out += L'}'; ++i; continue; }
        if (c == L'{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < t.size() && t[j] >= L'0' && t[j] <= L'9' && j - i <= 9) {
                index = index * 10 + static_cast<size_t>(t[j] - L'0');
                digits = true;
                ++j;
            }
            if (digits && j < t.size() && t[j] == L'}' && index < args.size()) {
                out += FormatArgument(args[index]);
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

mwException::mwException(int code, const mwstring& message, const mwException* previous)
    : mwException(code, message, {}, previous) {}

mwException::mwException(int code, const char* message, const mwException* previous)
    : mwException(code, Kavri::Win::FromUtf8(message ? message : ""), {}, previous) {}

mwException::mwException(int code, const mwstring& messageTemplate, std::vector<mwExceptionArgument> arguments,
                         const mwException* previous) {
    stack_.push_back(mwExceptionStackEntry{code, messageTemplate, std::move(arguments)});
    if (previous)
        stack_.insert(stack_.end(), previous->stack_.begin(), previous->stack_.end());
    BuildWhat();
}

mwstring mwException::GetErrorMessage() const {
    return mwMessageFormat::Format(stack_.front().messageTemplate, stack_.front().arguments);
}

mwstring mwException::GetCompleteErrorMessage() const {
    mwstring out;
    for (size_t i = 0; i < stack_.size(); ++i) {
        if (i) out += L'\n';
        out += mwMessageFormat::Format(stack_[i].messageTemplate, stack_[i].arguments);
    }
    return out;
}

void mwException::BuildWhat() { what_ = Kavri::Win::ToUtf8(GetCompleteErrorMessage()); }

namespace {
void PutU32LittleEndian(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64LittleEndian(std::vector<std::uint8_t>& b, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutText(std::vector<std::uint8_t>& b, const mwstring& s) {
    std::string u = Kavri::Win::ToUtf8(s);
    PutU32LittleEndian(b, static_cast<std::uint32_t>(u.size()));
    b.insert(b.end(), u.begin(), u.end());
}

struct StackReader {
    const std::uint8_t* p;
    size_t n;
    size_t pos = 0;
    void Need(size_t k, const char* what) {
        if (n - pos < k)
            throw mwException(0, mwstring(L"Exception stack: bytes run short while reading ") +
                                     Kavri::Win::FromUtf8(what) + L" at offset " + std::to_wstring(pos));
    }
    std::uint32_t U32(const char* what) {
        Need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(p[pos + i]) << (8 * i);
        pos += 4;
        return v;
    }
    std::uint64_t U64(const char* what) {
        Need(8, what);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(p[pos + i]) << (8 * i);
        pos += 8;
        return v;
    }
    mwstring Text(const char* what) {
        std::uint32_t len = U32(what);
        Need(len, what);
        std::string u(reinterpret_cast<const char*>(p + pos), len);
        pos += len;
        return Kavri::Win::FromUtf8(u);
    }
    size_t Left() const { return n - pos; }
};
}  // namespace

std::vector<std::uint8_t> EncodeExceptionStack(const mwExceptionStack& stack) {
    std::vector<std::uint8_t> b;
    PutU32LittleEndian(b, static_cast<std::uint32_t>(stack.size()));
    for (const auto& e : stack) {
        PutU32LittleEndian(b, static_cast<std::uint32_t>(e.code));
        PutText(b, e.messageTemplate);
        PutU32LittleEndian(b, static_cast<std::uint32_t>(e.arguments.size()));
        for (const auto& a : e.arguments) {
            PutU32LittleEndian(b, a.kind);
            switch (a.kind) {
                case mwExceptionArgument::Double: {
                    std::uint64_t bits;
                    std::memcpy(&bits, &a.d, 8);
                    PutU64LittleEndian(b, bits);
                    break;
                }
                case mwExceptionArgument::Int: PutU64LittleEndian(b, static_cast<std::uint64_t>(a.i)); break;
                case mwExceptionArgument::UInt: PutU64LittleEndian(b, a.u); break;
                case mwExceptionArgument::String: PutText(b, a.s); break;
            }
        }
    }
    return b;
}

mwExceptionStack DecodeExceptionStack(const std::uint8_t* bytes, std::size_t size) {
    StackReader r{bytes, bytes ? size : 0};
    mwExceptionStack out;
    std::uint32_t count = r.U32("the entry count");
    // An entry takes at least 12 bytes (code, template length, argument count).
    if (count > r.Left() / 12)
        throw mwException(0, L"Exception stack: entry count " + std::to_wstring(count) + L" exceeds the bytes given");
    out.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        mwExceptionStackEntry e;
        e.code = static_cast<std::int32_t>(r.U32("an entry code"));
        e.messageTemplate = r.Text("a message template");
        std::uint32_t argc = r.U32("an argument count");
        if (argc > r.Left() / 4)
            throw mwException(0, L"Exception stack: argument count " + std::to_wstring(argc) + L" exceeds the bytes given");
        for (std::uint32_t a = 0; a < argc; ++a) {
            mwExceptionArgument arg;
            std::uint32_t kind = r.U32("an argument kind");
            switch (kind) {
                case 0: {
                    std::uint64_t bits = r.U64("a double argument");
                    std::memcpy(&arg.d, &bits, 8);
                    arg.kind = mwExceptionArgument::Double;
                    break;
                }
                case 1: arg.kind = mwExceptionArgument::Int; arg.i = static_cast<std::int64_t>(r.U64("an integer argument")); break;
                case 2: arg.kind = mwExceptionArgument::UInt; arg.u = r.U64("an integer argument"); break;
                case 3: arg.kind = mwExceptionArgument::String; arg.s = r.Text("a text argument"); break;
                default: arg.kind = static_cast<mwExceptionArgument::Kind>(kind); break;  // carries nothing
            }
            e.arguments.push_back(std::move(arg));
        }
        out.push_back(std::move(e));
    }
    return out;
}

namespace detail {
void ThrowNullPointerException(const char* what) {
    std::string m = "Null pointer";
    if (what && *what) m += std::string(": ") + what;
    throw mwException(1, m.c_str());
}
}  // namespace detail

}  // namespace misc

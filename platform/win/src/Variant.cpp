#include "kavri/win/Variant.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "kavri/win/Utf16.h"

namespace {
// Layout of a BSTR allocation: u32 byte length, the bytes, then two zero bytes
// (a terminator for an even length; for an odd one the last unit is still closed).
constexpr std::size_t kPrefix = sizeof(std::uint32_t);
constexpr std::size_t kTerminator = sizeof(OLECHAR);

unsigned char* Base(BSTR text) { return reinterpret_cast<unsigned char*>(text) - kPrefix; }
}  // namespace

void VariantInit(VARIANT* v) {
    if (!v) return;
    std::memset(static_cast<void*>(v), 0, sizeof(VARIANT));
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_INVALIDARG;
    if ((v->vt & VT_BYREF) == 0 && (v->vt & VT_ARRAY) == 0) {
        switch (v->vt & VT_TYPEMASK) {
        case VT_BSTR:
            SysFreeString(v->bstrVal);
            break;
        case VT_UNKNOWN:
            if (v->punkVal) v->punkVal->Release();
            break;
        case VT_DISPATCH:
            if (v->pdispVal) v->pdispVal->Release();
            break;
        default:
            break;
        }
    }
    VariantInit(v);
    return S_OK;
}

BSTR SysAllocStringByteLen(const char* source, UINT len) {
    const std::size_t total = kPrefix + static_cast<std::size_t>(len) + kTerminator;
    auto* base = static_cast<unsigned char*>(std::malloc(total));
    if (!base) return nullptr;
    const std::uint32_t length = len;
    std::memcpy(base, &length, kPrefix);
    if (source)
        std::memcpy(base + kPrefix, source, len);
    else
        std::memset(base + kPrefix, 0, len);
    std::memset(base + kPrefix + len, 0, kTerminator);
    return reinterpret_cast<BSTR>(base + kPrefix);
}

BSTR SysAllocStringLen(const OLECHAR* source, UINT len) {
    if (len > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) return nullptr;
    return SysAllocStringByteLen(reinterpret_cast<const char*>(source), len * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocString(const OLECHAR* source) {
    if (!source) return nullptr;
    std::size_t n = 0;
    while (source[n] != 0) ++n;
    if (n > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) return nullptr;
    return SysAllocStringLen(source, static_cast<UINT>(n));
}

UINT SysStringByteLen(BSTR text) {
    if (!text) return 0;
    std::uint32_t length = 0;
    std::memcpy(&length, Base(text), kPrefix);
    return length;
}

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / static_cast<UINT>(sizeof(OLECHAR)); }

void SysFreeString(BSTR text) {
    if (text) std::free(Base(text));
}

namespace Kavri::Win {

BSTR AllocBstr(std::wstring_view text) {
    const std::u16string units = ToUtf16(text);
    if (units.size() > std::numeric_limits<UINT>::max() / sizeof(OLECHAR)) return nullptr;
    return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

std::wstring BstrToWString(BSTR text) {
    if (!text) return std::wstring();
    return FromUtf16(std::u16string_view(text, SysStringLen(text)));
}

}  // namespace Kavri::Win

#pragma once
// The OLE Automation VARIANT and BSTR of the Windows platform, in the small
// form the modules use: a VARIANT is a type code and an 8-byte value; a BSTR is
// a UTF-16 string (char16_t, so that its bytes are those of Windows) preceded
// by a 32-bit byte length and followed by a terminator, allocated on the C heap.
// SAFEARRAY values are not supported: nothing creates them, and VariantClear
// leaves a VT_ARRAY pointer alone.

#include <cstdint>
#include <string>
#include <string_view>

using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using HRESULT = std::int32_t;
using SCODE = std::int32_t;
using DATE = double;
using UINT = unsigned int;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VECTOR = 0x1000,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

// The reference-counted object behind VT_UNKNOWN and VT_DISPATCH values.
struct IUnknown {
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IUnknown() = default;
};
struct IDispatch : IUnknown {
protected:
    ~IDispatch() = default;
};
struct SAFEARRAY;  // opaque; see above

// Currency: a 64-bit integer in units of 1/10000, also seen as two 32-bit halves.
union CY {
    struct {
        std::uint32_t Lo;
        std::int32_t Hi;
    };
    std::int64_t int64;
};

struct VARIANT {
    VARTYPE vt;
    std::uint16_t wReserved1;
    std::uint16_t wReserved2;
    std::uint16_t wReserved3;
    union {
        std::int64_t llVal;
        std::uint64_t ullVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int8_t cVal;
        std::uint8_t bVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        void* byref;
    };
};
using VARIANTARG = VARIANT;

// VT_EMPTY with a zero value.
void VariantInit(VARIANT* v);
// Releases what the value owns (a BSTR, a reference of VT_UNKNOWN or
// VT_DISPATCH; nothing for VT_BYREF), then VT_EMPTY with a zero value.
HRESULT VariantClear(VARIANT* v);

// A new BSTR of len bytes copied from source, or left zero when source is null;
// null when the allocation fails. Release with SysFreeString.
BSTR SysAllocStringByteLen(const char* source, UINT len);
// A new BSTR of len code units copied from source (zero when source is null).
BSTR SysAllocStringLen(const OLECHAR* source, UINT len);
// A new BSTR copied from a zero-terminated string; null for a null source.
BSTR SysAllocString(const OLECHAR* source);
// The byte length stored before the string; 0 for a null BSTR.
UINT SysStringByteLen(BSTR text);
// The length in code units (byte length / 2); 0 for a null BSTR.
UINT SysStringLen(BSTR text);
// Releases a BSTR; a null BSTR is ignored.
void SysFreeString(BSTR text);

namespace Kavri::Win {
// Wide (UTF-32) text as a new BSTR of UTF-16 code units.
BSTR AllocBstr(std::wstring_view text);
// A BSTR's whole-code-unit content as wide text (an odd trailing byte is dropped).
std::wstring BstrToWString(BSTR text);
}  // namespace Kavri::Win

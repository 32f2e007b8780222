#include "engine/task/ipc/InterProcessData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kavri/win/MfcExceptions.h"
#include "kavri/win/Variant.h"
#include "TestBytes.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::Ipc;
using KavriTest::ByteVector;

namespace {

ByteVector VariantBytes(const VARIANT& value) {
    CInterProcessVariantData item;
    std::memcpy(static_cast<void*>(&item.GetValue()), &value, sizeof value);
    ByteVector bytes = KavriTest::Serialize(item);
    VariantInit(&item.GetValue());  // the caller keeps ownership
    return bytes;
}

void ReadVariant(CInterProcessVariantData& item, const ByteVector& bytes) {
    kvio::MemoryStream s(static_cast<const void*>(bytes.data()), bytes.size());
    item.Read(s);
}

}  // namespace

TEST(Bstr, AllocationAndLengths) {
    BSTR s = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringByteLen(s), 3u);
    EXPECT_EQ(SysStringLen(s), 1u);
    EXPECT_EQ(std::memcmp(s, "abc", 3), 0);
    SysFreeString(s);
    BSTR w = Kavri::Win::AllocBstr(L"h\u00E9\U0001F600");
    EXPECT_EQ(SysStringLen(w), 4u);
    EXPECT_EQ(w[4], 0);
    EXPECT_EQ(Kavri::Win::BstrToWString(w), L"h\u00E9\U0001F600");
    SysFreeString(w);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    BSTR z = SysAllocStringByteLen(nullptr, 4);
    EXPECT_EQ(z[0], 0);
    SysFreeString(z);
}

TEST(VariantForm, ScalarCodes) {
    struct Case {
        VARTYPE vt;
        std::uint64_t bits;
        ByteVector expected;
    };
    const Case cases[] = {
        {VT_I2, 0xFFFE, {2, 0, 0xFE, 0xFF}},
        {VT_BOOL, 0xFFFF, {11, 0, 0xFF, 0xFF}},
        {VT_UI2, 0x1234, {18, 0, 0x34, 0x12}},
        {VT_I4, 0x01020304, {3, 0, 4, 3, 2, 1}},
        {VT_ERROR, 0x80004005, {10, 0, 0x05, 0x40, 0x00, 0x80}},
        {VT_UI4, 7, {19, 0, 7, 0, 0, 0}},
        {VT_R4, 0x3F800000, {4, 0, 0, 0, 0x80, 0x3F}},
        {VT_R8, 0x3FF0000000000000, {5, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {VT_DATE, 0x40E5F54000000000, {7, 0, 0, 0, 0, 0, 0x40, 0xF5, 0xE5, 0x40}},
        {VT_CY, 0x0000000100002710, {6, 0, 0x10, 0x27, 0, 0, 1, 0, 0, 0}},
        {VT_I1, 0xFF, {16, 0, 0xFF}},
        {VT_UI1, 0x7F, {17, 0, 0x7F}},
        {VT_I8, 0x8000000000000001, {20, 0, 1, 0, 0, 0, 0, 0, 0, 0x80}},
        {VT_UI8, 2, {21, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {VT_EMPTY, 0, {0, 0}},
        {VT_NULL, 0, {1, 0}},
        {VT_DISPATCH, 0, {9, 0}},
        {VT_VARIANT, 0, {12, 0}},
        {VT_UNKNOWN, 0, {13, 0}},
        {VT_DECIMAL, 0, {14, 0}},
        {15, 0, {15, 0}},
        {VT_INT, 5, {22, 0}},
        {static_cast<VARTYPE>(VT_ARRAY | VT_I4), 0, {3, 0x20}},
        {static_cast<VARTYPE>(VT_BYREF | VT_I4), 0, {3, 0x40}},
    };
    for (const auto& c : cases) {
        VARIANT v;
        VariantInit(&v);
        v.vt = c.vt;
        v.ullVal = c.bits;
        EXPECT_EQ(VariantBytes(v), c.expected) << "vt " << c.vt;
        CInterProcessVariantData back;
        ReadVariant(back, c.expected);
        EXPECT_EQ(back.GetValue().vt, c.vt);
        // Codes with value bytes read back their bits; the others keep zero bits.
        const std::size_t valueBytes = c.expected.size() - 2;
        const std::uint64_t mask = valueBytes == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * valueBytes)) - 1;
        EXPECT_EQ(back.GetValue().ullVal, c.bits & mask) << "vt " << c.vt;
        EXPECT_EQ(KavriTest::Serialize(back), c.expected);
        if (valueBytes == 0) {
            EXPECT_EQ(back.GetValue().ullVal, 0u);
        }
    }
}

TEST(VariantForm, Bstr) {
    CInterProcessVariantData item;
    item.GetValue().vt = VT_BSTR;
    item.GetValue().bstrVal = Kavri::Win::AllocBstr(L"Hi");
    const ByteVector expected = {8, 0, 4, 0, 0, 0, 'H', 0, 'i', 0};
    EXPECT_EQ(KavriTest::Serialize(item), expected);
    EXPECT_EQ(item.GetSizeHint(), 8u);

    CInterProcessVariantData back;
    back.GetValue().vt = VT_BSTR;  // a held string is released before reading
    back.GetValue().bstrVal = Kavri::Win::AllocBstr(L"old");
    ReadVariant(back, expected);
    ASSERT_EQ(back.GetValue().vt, VT_BSTR);
    EXPECT_EQ(SysStringByteLen(back.GetValue().bstrVal), 4u);
    EXPECT_EQ(Kavri::Win::BstrToWString(back.GetValue().bstrVal), L"Hi");
}

TEST(VariantForm, NullBstrIsAZeroLength) {
    CInterProcessVariantData item;
    item.GetValue().vt = VT_BSTR;
    item.GetValue().bstrVal = nullptr;
    const ByteVector expected = {8, 0, 0, 0, 0, 0};
    EXPECT_EQ(KavriTest::Serialize(item), expected);
    CInterProcessVariantData back;
    ReadVariant(back, expected);
    EXPECT_EQ(back.GetValue().vt, VT_BSTR);
    EXPECT_EQ(back.GetValue().bstrVal, nullptr);
}

TEST(VariantForm, TruncatedValuesAreRefused) {
    const ByteVector inputs[] = {
        {},
        {3},
        {3, 0, 1, 2},
        {8, 0, 4, 0, 0},
        {8, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0},  // 4 GiB announced, 2 bytes there
        {8, 0, 4, 0, 0, 0, 'H', 0, 'i'},
    };
    for (const auto& bytes : inputs) {
        CInterProcessVariantData back;
        EXPECT_THROW(ReadVariant(back, bytes), CArchiveException) << bytes.size();
    }
}

TEST(VariantForm, InsideAContainer) {
    CInterProcessDataContainer c;
    auto item = std::dynamic_pointer_cast<CInterProcessVariantData>(c.GetOrCreateData(L"V", kTypeVariant));
    ASSERT_NE(item, nullptr);
    item->GetValue().vt = VT_I4;
    item->GetValue().lVal = -2;
    const ByteVector bytes = KavriTest::Serialize(c);
    EXPECT_EQ(bytes, ByteVector({1, 0, 0, 0, 11, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'V', 0, 3, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    CInterProcessDataContainer back;
    kvio::MemoryStream s(static_cast<const void*>(bytes.data()), bytes.size());
    back.Read(s);
    auto read = std::dynamic_pointer_cast<CInterProcessVariantData>(back.FindData(L"V"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetValue().lVal, -2);
}

}  // namespace KAVRI_UNIT_ID

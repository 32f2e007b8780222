#include "engine/task/ipc/InterProcessData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/task/ipc/ByteIo.h"
#include "kavri/win/MfcExceptions.h"
#include "TestBytes.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::Ipc;
using KavriTest::ByteVector;

namespace {

ByteVector ArchiveBytes(const std::u16string& units) {
    kvio::MemoryStream s;
    Bytes::WriteArchiveString(s, units);
    return KavriTest::StreamBytes(s);
}

std::u16string ReadArchive(const ByteVector& bytes) {
    kvio::MemoryStream s(static_cast<const void*>(bytes.data()), bytes.size());
    return Bytes::ReadArchiveStringUnits(s);
}

void ReadContainer(CInterProcessDataContainer& c, const ByteVector& bytes) {
    kvio::MemoryStream s(static_cast<const void*>(bytes.data()), bytes.size());
    c.Read(s);
}

std::string ErrorOf(const ByteVector& bytes) {
    CInterProcessDataContainer c;
    try {
        ReadContainer(c, bytes);
    } catch (const CArchiveException& e) {
        return e.what();
    }
    return "accepted";
}

}  // namespace

TEST(InterProcessContainer, EmptyContainerIsFourZeroBytes) {
    CInterProcessDataContainer c;
    EXPECT_EQ(KavriTest::Serialize(c), ByteVector({0, 0, 0, 0}));
    CInterProcessDataContainer back;
    back.SetBool(L"x", true, true);
    ReadContainer(back, {0, 0, 0, 0});
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_EQ(c.GetSizeHint(), 1024u);
}

TEST(InterProcessContainer, EmptyMessageGivesEmptyContainer) {
    CInterProcessDataContainer c;
    c.SetBool(L"x", true, true);
    ReadContainer(c, {});
    EXPECT_TRUE(c.IsEmpty());
}

TEST(InterProcessContainer, BoolItemGoldenBytes) {
    CInterProcessDataContainer c;
    ASSERT_TRUE(c.SetBool(L"A", true, true));
    const ByteVector expected = {0x01, 0, 0, 0, 0x01, 0, 0, 0, 0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00, 0x01};
    EXPECT_EQ(KavriTest::Serialize(c), expected);
    CInterProcessDataContainer back;
    ReadContainer(back, expected);
    bool value = false;
    ASSERT_TRUE(back.GetBool(L"A", value));
    EXPECT_TRUE(value);
    ByteVector seven = expected;
    seven.back() = 7;
    ReadContainer(back, seven);
    value = false;
    EXPECT_TRUE(back.GetBool(L"A", value) && value);
}

TEST(InterProcessContainer, ItemsInOrdinalNameOrder) {
    CInterProcessDataContainer c;
    c.SetBool(L"b", false, true);
    c.SetBool(L"a", false, true);
    c.SetBool(L"B", false, true);
    const ByteVector bytes = KavriTest::Serialize(c);
    ASSERT_EQ(bytes.size(), 4u + 3 * 11);
    EXPECT_EQ(bytes[4 + 8], 'B');
    EXPECT_EQ(bytes[4 + 11 + 8], 'a');
    EXPECT_EQ(bytes[4 + 22 + 8], 'b');
}

TEST(InterProcessContainer, OrdinalOrderUsesUtf16CodeUnits) {
    // U+10000 is D800 DC00 in UTF-16 and sorts before U+E000 there (not in UTF-32).
    CInterProcessDataContainer c;
    c.SetBool(std::wstring(1, static_cast<wchar_t>(0xE000)).c_str(), false, true);
    c.SetBool(std::wstring(1, static_cast<wchar_t>(0x10000)).c_str(), false, true);
    const ByteVector bytes = KavriTest::Serialize(c);
    EXPECT_EQ(bytes[4 + 7], 0x02);  // two code units
    EXPECT_EQ(bytes[4 + 9], 0xD8);  // D800 first
}

TEST(ArchiveString, LengthForms) {
    EXPECT_EQ(ArchiveBytes(u""), ByteVector({0x00}));
    EXPECT_EQ(ArchiveBytes(u"A"), ByteVector({0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00}));

    struct Case {
        std::size_t length;
        ByteVector prefix;
    };
    const Case cases[] = {
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        std::u16string text(c.length, u'x');
        text.back() = u'\u00E9';
        const ByteVector bytes = ArchiveBytes(text);
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.length) << c.length;
        EXPECT_EQ(ByteVector(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        EXPECT_EQ(bytes[bytes.size() - 2], 0xE9);
        EXPECT_EQ(ReadArchive(bytes), text) << c.length;
    }
}

TEST(ArchiveString, StringItemUsesUtf16AndAHintOfEight) {
    CInterProcessDataContainer c;
    const CString text(L"\u00C4x\U0001F600");
    ASSERT_TRUE(c.SetString(L"S", text, true));
    EXPECT_EQ(c.FindData(L"S")->GetSizeHint(), 8u);
    const ByteVector bytes = KavriTest::Serialize(c);
    // count, type 9, name "S", then FF FE FF 04 and four code units
    ByteVector expected = {1, 0, 0, 0, 9, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'S', 0, 0xFF, 0xFE, 0xFF, 4,
                           0xC4, 0x00, 'x', 0x00, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(bytes, expected);
    CInterProcessDataContainer back;
    ReadContainer(back, bytes);
    CString read;
    ASSERT_TRUE(back.GetString(L"S", read));
    EXPECT_EQ(read, text);
}

TEST(ArchiveString, MalformedFormsAreRefused) {
    auto refused = [](const ByteVector& bytes, int cause) {
        try {
            ReadArchive(bytes);
            return false;
        } catch (const CArchiveException& e) {
            return e.m_cause == cause;
        }
    };
    EXPECT_TRUE(refused({0x03, 'a', 'b', 'c'}, CArchiveException::genericException));      // single-byte length
    EXPECT_TRUE(refused({0xFF, 0xFF, 0xFE, 0x01, 'a', 0}, CArchiveException::genericException));  // bad marker
    EXPECT_TRUE(refused({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::genericException));
    EXPECT_TRUE(refused({0xFF, 0xFE, 0xFF, 0x02, 'a', 0}, CArchiveException::endOfFile));  // 1 of 2 units
    EXPECT_TRUE(refused({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F}, CArchiveException::endOfFile));
    EXPECT_TRUE(refused({0xFF, 0xFE}, CArchiveException::endOfFile));
    EXPECT_TRUE(refused({}, CArchiveException::endOfFile));
    EXPECT_EQ(ReadArchive({0xFF, 0xFE, 0xFF, 0x00}), u"");  // length 0 in the long form
}

TEST(InterProcessContainer, TypedAccess) {
    CInterProcessDataContainer c;
    EXPECT_TRUE(c.SetLong(L"L", -5, true));
    std::int32_t i = 42;
    EXPECT_FALSE(c.GetInt(L"L", i));
    EXPECT_EQ(i, 42);
    long l = 0;
    EXPECT_TRUE(c.GetLong(L"L", l));
    EXPECT_EQ(l, -5);
    EXPECT_TRUE(c.SetString(L"S", L"text", true));
    EXPECT_FALSE(c.SetInt(L"S", 1, true));
    CString s;
    EXPECT_TRUE(c.GetString(L"S", s));
    EXPECT_EQ(s, L"text");
    EXPECT_FALSE(c.SetInt(L"missing", 1, false));
    EXPECT_EQ(c.FindData(L"missing"), nullptr);
    EXPECT_TRUE(c.SetInt(L"I", 1, true));
    EXPECT_TRUE(c.SetInt(L"I", 2, false));
    EXPECT_TRUE(c.GetInt(L"I", i));
    EXPECT_EQ(i, 2);
    EXPECT_EQ(c.GetOrCreateData(L"new", 13), nullptr);
    EXPECT_EQ(c.GetOrCreateData(L"I", kTypeString)->GetTypeId(), kTypeInt);
    for (std::uint32_t id = 1; id <= 12; ++id) {
        auto item = c.CreateData(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetTypeId(), id);
        EXPECT_EQ(item->GetOwner(), &c);
    }
    EXPECT_EQ(c.CreateData(0), nullptr);
    EXPECT_EQ(c.CreateData(13), nullptr);
}

TEST(InterProcessContainer, AllScalarTypesRoundTrip) {
    CInterProcessDataContainer c;
    c.SetBool(L"b", true, true);
    c.SetInt(L"i", -7, true);
    c.SetUInt(L"u", 4000000000u, true);
    c.SetLong(L"l", -9, true);
    c.SetULong(L"ul", 9, true);
    c.SetInt64(L"i64", -(std::int64_t{1} << 40), true);
    c.SetUInt64(L"u64", std::uint64_t{1} << 63, true);
    c.SetDouble(L"d", 0.125, true);
    auto nested = std::dynamic_pointer_cast<CInterProcessDataContainer>(c.GetOrCreateData(L"n", kTypeContainer));
    ASSERT_NE(nested, nullptr);
    nested->SetInt(L"inner", 5, true);
    EXPECT_EQ(c.GetSizeHint(), 1024u + 1 + 4 + 4 + 4 + 4 + 8 + 8 + 8 + (1024 + 4));
    const ByteVector bytes = KavriTest::Serialize(c);
    CInterProcessDataContainer back;
    ReadContainer(back, bytes);
    EXPECT_EQ(KavriTest::Serialize(back), bytes);
    std::uint64_t u64 = 0;
    EXPECT_TRUE(back.GetUInt64(L"u64", u64));
    EXPECT_EQ(u64, std::uint64_t{1} << 63);
    double d = 0;
    EXPECT_TRUE(back.GetDouble(L"d", d));
    EXPECT_EQ(d, 0.125);
    auto backNested = std::dynamic_pointer_cast<CInterProcessDataContainer>(back.FindData(L"n"));
    ASSERT_NE(backNested, nullptr);
    std::int32_t inner = 0;
    EXPECT_TRUE(backNested->GetInt(L"inner", inner));
    EXPECT_EQ(inner, 5);
}

TEST(InterProcessContainer, FirstItemOfANameWins) {
    ByteVector bytes = {2, 0, 0, 0};
    KavriTest::Append(bytes, {2, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'x', 0, 1, 0, 0, 0});
    KavriTest::Append(bytes, {2, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, 'x', 0, 2, 0, 0, 0});
    CInterProcessDataContainer c;
    ReadContainer(c, bytes);
    std::int32_t value = 0;
    EXPECT_TRUE(c.GetInt(L"x", value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(c.GetCount(), 1u);
}

TEST(InterProcessContainer, ByteArrays) {
    CInterProcessDataContainer c;
    std::uint8_t source[3] = {7, 8, 9};
    ASSERT_TRUE(c.SetByteArray(L"data", source, 3, true, true));
    source[0] = 0;
    std::uint8_t* borrowed = nullptr;
    std::uint64_t size = 0;
    ASSERT_TRUE(c.GetByteArray(L"data", &borrowed, &size, false));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(borrowed[0], 7);
    std::uint8_t* copy = nullptr;
    ASSERT_TRUE(c.GetByteArray(L"data", &copy, &size, true));
    ASSERT_NE(copy, borrowed);
    EXPECT_EQ(copy[2], 9);
    std::free(copy);
    EXPECT_EQ(c.FindData(L"data")->GetSizeHint(), 3u);
    EXPECT_EQ(KavriTest::Serialize(c), ByteVector({1, 0, 0, 0, 10, 0, 0, 0, 0xFF, 0xFE, 0xFF, 4, 'd', 0, 'a', 0, 't', 0,
                                                   'a', 0, 3, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}));
    // Handing over a malloc'd buffer.
    auto* owned = static_cast<std::uint8_t*>(std::malloc(2));
    owned[0] = 1;
    owned[1] = 2;
    ASSERT_TRUE(c.SetByteArray(L"data", owned, 2, false, false));
    ASSERT_TRUE(c.GetByteArray(L"data", &borrowed, &size, false));
    EXPECT_EQ(borrowed, owned);
    EXPECT_FALSE(c.SetByteArray(L"other", kvio::HeapBytes(), 0, false));
    c.SetInt(L"int", 1, true);
    kvio::HeapBytes keep(static_cast<std::uint8_t*>(std::malloc(1)));
    EXPECT_FALSE(c.SetByteArray(L"int", std::move(keep), 1, true));
    EXPECT_TRUE(keep);  // not taken
    // Empty array: copy of size 0 leaves the caller's pointer alone.
    c.SetByteArray(L"empty", nullptr, 0, true, true);
    std::uint8_t* untouched = source;
    EXPECT_TRUE(c.GetByteArray(L"empty", &untouched, &size, true));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(untouched, source);
}

TEST(InterProcessContainer, MalformedMessagesAreRefused) {
    // Unknown type ids.
    EXPECT_NE(ErrorOf({1, 0, 0, 0, 13, 0, 0, 0, 0, 0}).find("unknown item type id 13"), std::string::npos);
    EXPECT_NE(ErrorOf({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}).find("unknown item type id 0"), std::string::npos);
    // Truncated: a count with no items, a short count, a cut payload.
    EXPECT_NE(ErrorOf({1, 0, 0, 0}).find("item count 1 does not fit"), std::string::npos);
    EXPECT_NE(ErrorOf({1, 0}).find("truncated"), std::string::npos);
    EXPECT_NE(ErrorOf({1, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0}).find("item \"\" (type 2)"), std::string::npos);
    // A count far beyond the bytes is refused before anything is read.
    EXPECT_NE(ErrorOf({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 1}).find("does not fit"), std::string::npos);
    // A byte array announcing more bytes than follow.
    ByteVector bytes = {1, 0, 0, 0, 10, 0, 0, 0, 0};
    KavriTest::AppendScalar<std::uint64_t>(bytes, std::uint64_t{1} << 62);
    bytes.push_back(1);
    const std::string e = ErrorOf(bytes);
    EXPECT_NE(e.find("byte array of 4611686018427387904 bytes, only 1 left"), std::string::npos) << e;
    // A name in single-byte form.
    EXPECT_NE(ErrorOf({1, 0, 0, 0, 1, 0, 0, 0, 1, 'A', 1}).find("not in the UTF-16 archive form"), std::string::npos);
    // Nesting deeper than the limit.
    ByteVector deep;
    for (int i = 0; i < 40; ++i) KavriTest::Append(deep, {1, 0, 0, 0, 12, 0, 0, 0, 0});
    KavriTest::Append(deep, {0, 0, 0, 0});
    EXPECT_NE(ErrorOf(deep).find("nested deeper"), std::string::npos);
}

TEST(InterProcessContainer, EveryTruncationOfAGoodMessageIsRefused) {
    CInterProcessDataContainer c;
    c.SetString(L"ErrorMessage", L"boom", true);
    c.SetUInt(L"ProgressTotalObjectCount", 5, true);
    std::uint8_t payload[5] = {1, 2, 3, 4, 5};
    c.SetByteArray(L"Result", payload, 5, true, true);
    const ByteVector bytes = KavriTest::Serialize(c);
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        const std::string e = ErrorOf(ByteVector(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        EXPECT_NE(e, "accepted") << n;
    }
    EXPECT_EQ(ErrorOf(bytes), "accepted");
}

}  // namespace KAVRI_UNIT_ID

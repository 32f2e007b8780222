#include "kavri/win/Utf16.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Win;

TEST(Utf16, LittleEndianBytesRoundTrip) {
    std::wstring text = L"A\u00E9\U0001F600";
    auto bytes = EncodeUtf16Le(text);
    std::vector<uint8_t> expected{0x41, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(bytes, expected);
    auto back = DecodeUtf16Le(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
}

TEST(Utf16, BadInputIsRefusedOrReplaced) {
    uint8_t odd[3] = {0x41, 0x00, 0x42};
    EXPECT_FALSE(DecodeUtf16Le(odd, 3));
    uint8_t lone[2] = {0x00, 0xD8};  // unpaired high surrogate
    EXPECT_EQ(*DecodeUtf16Le(lone, 2), std::wstring(1, wchar_t(0xFFFD)));
    EXPECT_EQ(FromUtf8("\xC3\x28"), std::wstring(L"\uFFFD("));
    EXPECT_EQ(FromUtf8("\xE2\x82"), std::wstring(L"\uFFFD\uFFFD"));
}

TEST(Utf16, Utf8RoundTrip) {
    std::wstring text = L"mm/min \u00B0 \u2265 \U0001F527";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

}  // namespace KAVRI_UNIT_ID

#include "kavri/win/Guid.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Win;

TEST(Guid, TextToWindowsLayoutBytes) {
    auto bytes = GuidFromString(L"{6FC33699-69FB-4C42-9E21-BBD2BD67E909}");
    ASSERT_TRUE(bytes);
    GuidBytes expected{0x99, 0x36, 0xC3, 0x6F, 0xFB, 0x69, 0x42, 0x4C,
                       0x9E, 0x21, 0xBB, 0xD2, 0xBD, 0x67, 0xE9, 0x09};
    EXPECT_EQ(*bytes, expected);
    EXPECT_EQ(GuidToString(*bytes), L"6FC33699-69FB-4C42-9E21-BBD2BD67E909");
}

TEST(Guid, FourLittleEndianWords) {
    auto bytes = GuidFromWords(0xAA4A82DD, 0x4D0CE695, 0xAFE064B6, 0x4786699C);
    EXPECT_EQ(GuidToString(bytes), L"AA4A82DD-E695-4D0C-B664-E0AF9C698647");
    EXPECT_EQ(GuidFromString(L"aa4a82dd-e695-4d0c-b664-e0af9c698647"), bytes);
}

TEST(Guid, RefusesMalformedText) {
    for (const wchar_t* bad : {L"", L"6FC33699-69FB-4C42-9E21-BBD2BD67E90", L"6FC33699X69FB-4C42-9E21-BBD2BD67E909",
                               L"6FC33699-69FB-4C42-9E21-BBD2BD67E9G9", L"{6FC33699-69FB-4C42-9E21-BBD2BD67E909"}) {
        EXPECT_FALSE(GuidFromString(bad)) << std::wstring(bad).size();
    }
}

}  // namespace KAVRI_UNIT_ID

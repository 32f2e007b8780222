// Named texts of host objects: names are checked, texts are bounded and kept
// exactly.

#include "kavri/host/TextAttributes.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

namespace {
using Kavri::Cam::TextAttributes;

TEST(TextAttributes, NamesAreCheckedAndTextsKeptExactly) {
    TextAttributes attributes;
    for (const std::wstring& name : {std::wstring(L"uri"), std::wstring(L"holder_elem_0_uri"), std::wstring(64, L'a')})
        EXPECT_TRUE(attributes.Set(name, L"x")) << std::string(name.begin(), name.end());
    for (const std::wstring& name : {std::wstring(), std::wstring(65, L'a'), std::wstring(L"a b"), std::wstring(L"uri-2"),
                                     std::wstring(L"ür"), std::wstring(L"a\nb"), std::wstring(L"a/b")})
        EXPECT_FALSE(attributes.Set(name, L"x")) << std::string(name.begin(), name.end());

    const std::wstring awkward = L"say \"it's\"\nline 2\t\U0001F527 \\ end";
    ASSERT_TRUE(attributes.Set(L"uri", awkward));
    EXPECT_EQ(attributes.Get(L"uri"), awkward);
    EXPECT_TRUE(attributes.Set(L"big", std::wstring(TextAttributes::kMaxTextLength, L'x')));
    EXPECT_FALSE(attributes.Set(L"big", std::wstring(TextAttributes::kMaxTextLength + 1, L'y')));
    EXPECT_EQ(attributes.Get(L"big").front(), L'x') << "a refused text changes nothing";

    EXPECT_TRUE(attributes.Delete(L"uri"));
    EXPECT_FALSE(attributes.Delete(L"uri"));
    EXPECT_EQ(attributes.Get(L"uri"), L"");
    EXPECT_FALSE(attributes.Has(L"uri"));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

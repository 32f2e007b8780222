#include <gtest/gtest.h>

#include "kavri/kernel/mwException.h"

namespace KAVRI_UNIT_ID {

namespace {

TEST(KernelException, CodeMessageAndStack) {
    misc::mwException inner(7, L"inner {0} at {1}", {std::wstring(L"part"), 2.5});
    misc::mwException outer(-5, L"outer", &inner);
    EXPECT_EQ(outer.GetErrorCode(), -5);
    EXPECT_EQ(outer.GetErrorMessage(), L"outer");
    EXPECT_EQ(outer.GetCompleteErrorMessage(), L"outer\ninner part at 2.5");
    ASSERT_EQ(outer.GetExceptionStackWithArguments().size(), 2u);
    EXPECT_EQ(outer.GetExceptionStackWithArguments()[1].code, 7);
    EXPECT_STREQ(outer.what(), "outer\ninner part at 2.5");
}

TEST(KernelException, MessageFormat) {
    using misc::mwMessageFormat;
    EXPECT_EQ(mwMessageFormat::Format(L"{0} of {1}", {3, 5u}), L"3 of 5");
    EXPECT_EQ(mwMessageFormat::Format(L"{{0}} {2} {x}", {1}), L"{0} {2} {x}");
    EXPECT_EQ(mwMessageFormat::Format(L"value {0}", {0.1}), L"value 0.1");
    EXPECT_EQ(mwMessageFormat::Format(L"", {}), L"");
}

TEST(KernelException, StackBytesRoundTrip) {
    misc::mwException inner(2, L"a {0}", {std::wstring(L"ü")});
    misc::mwException e(3, L"b {0} {1} {2}", {-4, 5ull, 1.5}, &inner);
    auto bytes = misc::EncodeExceptionStack(e.GetExceptionStackWithArguments());
    auto back = misc::DecodeExceptionStack(bytes.data(), bytes.size());
    EXPECT_EQ(back, e.GetExceptionStackWithArguments());
}

TEST(KernelException, StackBytesAreBounded) {
    std::vector<std::uint8_t> bytes{0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_THROW(misc::DecodeExceptionStack(bytes.data(), bytes.size()), misc::mwException);
    misc::mwException e(3, L"template");
    auto good = misc::EncodeExceptionStack(e.GetExceptionStackWithArguments());
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(misc::DecodeExceptionStack(good.data(), n), misc::mwException) << n;
}

TEST(KernelException, NullPointer) {
    try {
        misc::detail::ThrowNullPointerException("x");
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), 1);
        EXPECT_EQ(e.GetErrorMessage(), L"Null pointer: x");
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

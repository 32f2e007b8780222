#include "kavri/win/CString.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

TEST(CString, ConstructCompareConcatenate) {
    CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(CString(static_cast<const wchar_t*>(nullptr)).GetLength(), 0);

    CString a(L"Lead");
    CString b = a + L"In" + CString(L"Out");
    EXPECT_EQ(b, L"LeadInOut");
    EXPECT_EQ(b.GetLength(), 9);
    EXPECT_TRUE(a < b);
    a += L'!';
    EXPECT_EQ(a, L"Lead!");
    EXPECT_EQ(CString(L"abc").CompareNoCase(L"ABC"), 0);
    EXPECT_EQ(CString("Ä metre").GetLength(), 7);  // narrow text is UTF-8
}

TEST(CString, FormatsWideConversions) {
    CString s;
    s.Format(L"%ls %ls %.4f %ls", L"Depth", L" > ", 12.5, L"mm");
    EXPECT_EQ(s, L"Depth  >  12.5000 mm");
    s.AppendFormat(L" (%d)", 7);
    EXPECT_EQ(s, L"Depth  >  12.5000 mm (7)");

    // Longer than the first buffer: the result grows instead of truncating.
    std::wstring longText(5000, L'x');
    s.Format(L"[%ls]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
}

TEST(CString, SearchAndSlice) {
    CString s(L"  KavriCAM:MW.Enums.Axis.X  ");
    s.Trim();
    EXPECT_EQ(s.Find(L"MW"), 9);
    EXPECT_EQ(s.ReverseFind(L'.'), 22);
    EXPECT_EQ(s.Right(1), L"X");
    EXPECT_EQ(s.Left(5), L"Kavri");
    EXPECT_EQ(s.Mid(9, 2), L"MW");
    EXPECT_EQ(s.Mid(100), L"");
    EXPECT_EQ(s.Replace(L".", L"/"), 3);
    EXPECT_EQ(s, L"KavriCAM:MW/Enums/Axis/X");
}

}  // namespace KAVRI_UNIT_ID

#include "kavri/host/Text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace KAVRI_UNIT_ID {

TEST(Translate, CataloguesAndUnknownKeys) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("kavri-i18n-" + std::to_string(::getpid()));
    fs::create_directories(dir / "de");
    std::ofstream(dir / "de" / "kavricam-mw.tsv") << "# test\nKavriCAM:MW.Enums.Axis.X\tX-Achse\n";

    Kavri::I18n::ClearDomains();
    Kavri::I18n::SetLanguage("de");
    EXPECT_TRUE(Kavri::I18n::AddDomain(L"kavricam-mw", dir));
    EXPECT_EQ(Kavri::I18n::Translate(L"KavriCAM:MW.Enums.Axis.X"), L"X-Achse");
    EXPECT_EQ(Kavri::I18n::Translate(L"KavriCAM:MW.Enums.Axis.Y"), L"KavriCAM:MW.Enums.Axis.Y");
    Kavri::I18n::SetLanguage("en");  // no catalogue: keys come back
    EXPECT_EQ(Kavri::I18n::Translate(L"KavriCAM:MW.Enums.Axis.X"), L"KavriCAM:MW.Enums.Axis.X");
    Kavri::I18n::ClearDomains();
    fs::remove_all(dir);
}

TEST(Text, SplitAndJoin) {
    auto parts = Kavri::SplitString(CString(L"a..b."), CString(L"."));
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[1], L"");
    EXPECT_EQ(Kavri::JoinStrings(parts, CString(L"/")), L"a//b/");
}

TEST(Text, TranslatedFormatsMustTakeTheSameArguments) {
    const CString original(L"%ls %ls %.4f %ls");
    EXPECT_EQ(Kavri::CheckedFormat(original, CString(L"%ls: %ls %.2f %ls")), L"%ls: %ls %.2f %ls");
    for (const wchar_t* bad : {L"%ls %ls %ls %ls", L"%ls %ls %.4f", L"%ls %ls %.4f %ls %d", L"%s %s %f %s", L"%ls %ls %.4"})
        EXPECT_EQ(Kavri::CheckedFormat(original, CString(bad)), original) << CString(bad).ToUtf8();
    EXPECT_TRUE(Kavri::FormatsAgree(L"100%% of %d", L"%d: 100%%"));
}

}  // namespace KAVRI_UNIT_ID

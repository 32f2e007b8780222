#include "kavri/host/Xml.h"

#include <gtest/gtest.h>

#include <clocale>

namespace KAVRI_UNIT_ID {

using namespace kvaux::xml;

TEST(Xml, LoadsReadsAndRefusesMalformedText) {
    Document doc;
    ASSERT_TRUE(doc.LoadXml(L"<Root><Objects><A Object=\"x\" n=\"1\"/><B/><A Object=\"y\"/></Objects></Root>"));
    Node objects = doc.GetRoot().GetChild(L"Objects");
    ASSERT_TRUE(objects);
    EXPECT_EQ(objects.GetChildren().size(), 3u);
    auto as = objects.GetChildren(L"A");
    ASSERT_EQ(as.size(), 2u);
    EXPECT_EQ(as[1].GetAttribute(L"Object"), L"y");
    EXPECT_FALSE(as[1].GetAttribute(L"object"));  // exact case
    EXPECT_FALSE(objects.GetChild(L"objects"));
    EXPECT_FALSE(Node().GetChild(L"A"));

    EXPECT_FALSE(doc.LoadXml(L"<Root><Open></Root>"));
    EXPECT_FALSE(doc.GetRoot());
    EXPECT_FALSE(doc.LoadXml(L""));
}

TEST(Xml, WritesEscapedUnicodeTextAndCopiesSubtrees) {
    Document doc;
    Node root = doc.AddRoot(L"Root");
    EXPECT_EQ(doc.AddRoot(L"Other").Raw(), root.Raw());  // one document element
    Node value = root.AddChild(L"Value");
    value.SetAttribute(L"name", L"<&\"'> Größe ✓");
    value.SetText(L"a<b & c");

    Document reread;
    ASSERT_TRUE(reread.LoadXml(*root.GetXml()));
    Node back = reread.GetRoot().GetChild(L"Value");
    EXPECT_EQ(back.GetAttribute(L"name"), L"<&\"'> Größe ✓");
    EXPECT_EQ(back.GetText(), L"a<b & c");

    // A subtree copied from another document stays whole after its source is gone.
    {
        Document source;
        source.LoadXml(L"<R><Item id=\"1\"><Leaf>t</Leaf></Item></R>");
        root.CloneTree(source.GetRoot().GetChild(L"Item"));
    }
    EXPECT_EQ(root.GetChild(L"Item").GetChild(L"Leaf").GetText(), L"t");
    EXPECT_FALSE(Node().GetXml());
}

// Every character XML 1.0 holds comes back exactly, those that would act on
// a terminal or change on reading written as references; the others are refused.
TEST(Xml, ValuesComeBackExactlyAndWhatXmlCannotHoldIsRefused) {
    const std::wstring exact = L"a\r\nb\tc\x7f\x9b" L"d\x202e\x200b e";
    Document doc;
    Node value = doc.AddRoot(L"Root").AddChild(L"Value");
    ASSERT_TRUE(value.SetAttribute(L"name", exact));
    ASSERT_TRUE(value.SetText(exact));
    const std::wstring text = doc.GetXml();
    for (wchar_t raw : {L'\r', L'\x7f', L'\x9b', L'\x202e', L'\x200b'}) EXPECT_EQ(text.find(raw), std::wstring::npos) << int(raw);
    Document reread;
    ASSERT_TRUE(reread.LoadXml(text));
    EXPECT_EQ(reread.GetRoot().GetChild(L"Value").GetText(), exact);
    EXPECT_EQ(reread.GetRoot().GetChild(L"Value").GetAttribute(L"name"), exact);

    for (const std::wstring& refused : {std::wstring(L"esc\x1b["), std::wstring(L"bell\x07"), std::wstring(L"nul", 4),
                                        std::wstring(L"\xfffe"), std::wstring(L"\xd800")}) {
        EXPECT_FALSE(value.SetText(refused));
        EXPECT_FALSE(value.SetAttribute(L"name", refused));
        EXPECT_TRUE(FirstUncarried(refused));
    }
    EXPECT_EQ(value.GetText(), exact) << "a refused value changes nothing";
    EXPECT_EQ(FirstUncarried(L"ok\x1b"), 2u);
}

TEST(Xml, FixedNumbersIgnoreTheUserLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // decimal comma where installed
    struct Case { double value; const wchar_t* text; };
    for (Case c : {Case{12.5, L"12.500000"}, Case{0.0000004, L"0.000000"}, Case{-1.0000005, L"-1.000001"},
                   Case{1e20, L"100000000000000000000.000000"}, Case{0.0, L"0.000000"}})
        EXPECT_EQ(FormatFixed(c.value), c.text) << c.value;
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace KAVRI_UNIT_ID

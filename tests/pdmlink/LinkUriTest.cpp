#include "pdmlink/plugin/Guids.h"
#include "pdmlink/plugin/Uri.h"

#include "kavri/pdm/Store.h"
#include "kavri/win/UuidString.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::Pdm;
using IdPair = std::optional<std::pair<int, int>>;

namespace {

struct LinkCase {
    const wchar_t* text;
    IdPair ids;
};

// What the link reader makes of texts a CAM object may carry.
TEST(LinkUri, ReadsIdsOnlyFromWellFormedLinks) {
    const LinkCase cases[] = {
        {L"tarsk://srv:8080/OpenReferenceWindow/?refId=12&objId=345", std::pair{12, 345}},
        {L"TARSK://srv:8080/OpenReferenceWindow/?refId=12&objId=345", std::pair{12, 345}},
        {L"TaRsK://srv/OpenReferenceWindow/?refId=1&objId=2", std::pair{1, 2}},
        {L"tarsk://srv:8080/openreferencewindow/?refId=12&objId=345", std::nullopt},
        {L"tarsk://srv/OpenReferenceWindow?refId=1&objId=2", std::nullopt},
        {L"http://srv/OpenReferenceWindow/?refId=1&objId=2", std::nullopt},
        {L"tarsk://srv/OpenReferenceWindow/?objId=2&refId=1", std::pair{1, 2}},
        {L"tarsk://srv/OpenReferenceWindow/?refId=1&refId=7&objId=2", std::pair{7, 2}},
        {L"tarsk://srv/OpenReferenceWindow/?refId=12ab&objId=2", std::nullopt},
        {L"tarsk://srv/OpenReferenceWindow/?refId=&objId=2", std::nullopt},
        {L"tarsk://srv/OpenReferenceWindow/?refId=-5&objId=2", std::pair{-5, 2}},
        {L"tarsk://srv/OpenReferenceWindow/?refId=2147483648&objId=2", std::nullopt},
        {L"tarsk://srv/OpenReferenceWindow/?refId=-2147483648&objId=2147483647", std::pair{INT32_MIN, INT32_MAX}},
        {L"tarsk://srv/OpenReferenceWindow/?refId=1", std::nullopt},
        {L"tarsk://srv/OpenReferenceWindow/", std::nullopt},
        // An escaped ampersand is decoded before the query is split.
        {L"tarsk://srv/OpenReferenceWindow/?refId=3%26objId=4", std::pair{3, 4}},
        // A value ending in "%2" makes the whole query empty.
        {L"tarsk://srv/OpenReferenceWindow/?refId=3&objId=4%2", std::nullopt},
        {L"tarsk://srv/OpenReferenceWindow/?refId=3&objId=4%zz", std::nullopt},
        {L"tarsk://srv/OpenReference%57indow/?refId=3&objId=4", std::pair{3, 4}},
        {L"tarsk://user:pw@[::1]:7400/OpenReferenceWindow/?refId=3&objId=4#top", std::pair{3, 4}},
        {L"", std::nullopt},
        {L"tarsk:", std::nullopt},
        {L"tarsk:/OpenReferenceWindow/?refId=1&objId=2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GetObjectIdFromUri(c.text), c.ids) << std::wstring(c.text).c_str();
}

// Escaped bytes that are no UTF-8 are no link text this system wrote: the
// reader raises a conversion error instead of reading around them, whichever
// component holds them.
TEST(LinkUri, EscapesThatAreNoUtf8RaiseAConversionError) {
    for (const wchar_t* text : {L"tarsk://srv/OpenReferenceWindow/?refId=3&objId=4&x=%C3%28",
                                L"tarsk://srv/OpenReferenceWindow/?refId=3&objId=4&x=%FF",
                                L"tarsk://srv/OpenReferenceWindow/?refId=3&objId=4&x=%C0%AF",
                                L"tarsk://srv/Open%ED%A0%80/?refId=3&objId=4", L"tarsk://srv/p#%E2%82"}) {
        EXPECT_THROW(GetObjectIdFromUri(text), std::range_error) << std::wstring(text).size();
        EXPECT_THROW(Uri{text}, std::range_error);
    }
    // A malformed escape still only empties its component.
    EXPECT_EQ(Uri(L"tarsk://srv/p?q=%FF%2").GetQuery(), L"");
}

// The scheme is lower-cased by the character classes of the current locale,
// not by the ASCII rule alone.
TEST(LinkUri, SchemeIsLowerCasedByTheLocale) {
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    const std::wstring scheme = Uri(L"T\u00c4RSK://srv/p").GetScheme();
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_EQ(scheme, L"t\u00e4rsk");
}

TEST(LinkUri, WrittenLinksReadBack) {
    const std::wstring link = GetUriFromObjectId(7, 42, L"pdm.shop.example:7400");
    EXPECT_EQ(link, L"tarsk://pdm.shop.example:7400/OpenReferenceWindow/?refId=7&objId=42");
    EXPECT_EQ(GetObjectIdFromUri(link), (std::pair{7, 42}));
    EXPECT_EQ(GetObjectIdFromUri(GetUriFromObjectId(-3, 0, L"[::1]")), (std::pair{-3, 0}));
    EXPECT_EQ(getPdmUri(nullptr), L"");
}

// The link of an object of a store names the server address, the reference
// (the catalogue id) and the object.
TEST(LinkUri, ProductDataObjectsGiveTheirLink) {
    std::ifstream file(Kavri::Testing::SourcePath("examples/pdm/catalogue.pdm.json"), std::ios::binary);
    std::ostringstream fixture;
    fixture << file.rdbuf();
    namespace Model = Kavri::Tarsk::Model;
    const auto connection = Model::CreateStoreInMemory(fixture.str());
    const auto reference =
        connection.ReferenceCatalog().Find(Model::Guid::Parse(L"a1b2c3d4-0002-4a00-8000-000000000001"))->CreateReference();
    const auto object = reference->Find(Model::Guid::Parse(L"e0000000-0000-4000-8000-000000000012"));
    ASSERT_TRUE(object);
    const std::wstring link = getPdmUri(object);
    EXPECT_EQ(link, L"tarsk://pdm.shop.example:7400/OpenReferenceWindow/?refId=" + std::to_wstring(reference->Id()) +
                        L"&objId=" + std::to_wstring(object->Id()));
    EXPECT_EQ(GetObjectIdFromUri(link), (std::pair{reference->Id(), object->Id()}));
}

struct PartsCase {
    const wchar_t* text;
    const wchar_t* scheme;
    const wchar_t* host;
    uint16_t port;
    const wchar_t* path;
};

// The parts the parser finds: ports, scheme rules and bracketed hosts.
TEST(LinkUri, ParsesPorts_Schemes_AndHosts) {
    const PartsCase cases[] = {
        {L"tarsk://srv:0/p", L"tarsk", L"srv", 0, L"/p"},
        {L"tarsk://srv:65536/p", L"tarsk", L"srv", 0, L"/p"},
        {L"tarsk://srv:65535/p", L"tarsk", L"srv", 65535, L"/p"},
        {L"tarsk://srv:http/p", L"tarsk", L"srv", 0, L"/p"},
        {L"tarsk://srv: 80/p", L"tarsk", L"srv", 80, L"/p"},
        {L"tarsk://srv:80 /p", L"tarsk", L"srv", 0, L"/p"},
        {L"tarsk://[fe80::1]:8080/p", L"tarsk", L"[fe80::1]", 8080, L"/p"},
        {L"mailto:word", L"mailto", L"", 0, L""},
        {L"file:/etc/x", L"file", L"", 0, L"/etc/x"},
        {L"FILE:/a%20b", L"file", L"", 0, L"/a b"},
        {L"file:/", L"file", L"", 0, L""},
        {L"tarsk:/OpenReferenceWindow/", L"", L"", 0, L""},
        {L"tarsk://a@b@c/p", L"tarsk", L"b@c", 0, L"/p"},
        {L"tarsk://srv", L"tarsk", L"srv", 0, L""},
    };
    for (const auto& c : cases) {
        const Uri uri(c.text);
        SCOPED_TRACE(testing::Message() << std::wstring(c.text).size() << " chars, case " << (&c - cases));
        EXPECT_EQ(uri.GetScheme(), c.scheme);
        EXPECT_EQ(uri.GetHost(), c.host);
        EXPECT_EQ(uri.GetPort(), c.port);
        EXPECT_EQ(uri.GetPath(), c.path);
    }
}

TEST(LinkUri, SplitsUserInformation_AndDecodesEveryComponent) {
    const Uri withPassword(L"tarsk://ann:s%3Ae@h/p%C3%A9?q=%F0%9F%94%A7+x#f%2A");
    EXPECT_EQ(withPassword.GetUserName(), L"ann");
    ASSERT_TRUE(withPassword.GetPassword());
    EXPECT_EQ(*withPassword.GetPassword(), L"s%3Ae");  // user information is kept as written
    EXPECT_EQ(withPassword.GetPath(), L"/p\u00e9");
    // A code point above U+FFFF is one wide character; '+' stays in the query
    // and becomes a space only in parameter values.
    EXPECT_EQ(withPassword.GetQuery(), L"q=\U0001F527+x");
    EXPECT_EQ(withPassword.GetQueryParameters(L"q")[0], std::optional<std::wstring>(L"\U0001F527 x"));
    EXPECT_EQ(withPassword.GetFragment(), L"f*");

    const Uri noPassword(L"tarsk://ann@h/p");
    EXPECT_EQ(noPassword.GetUserName(), L"ann");
    EXPECT_FALSE(noPassword.GetPassword());
    const Uri emptyPassword(L"tarsk://ann:@h/p");
    EXPECT_EQ(emptyPassword.GetPassword(), std::optional<std::wstring>(L""));
}

TEST(LinkUri, QueryParametersKeepTheirOrder_AndMissingNamesStayEmpty) {
    const Uri uri(L"tarsk://h/p?a=1&&=e&b&c=x=y&a+b=2");
    const auto [a, b, c, empty, spaced, missing] =
        uri.GetQueryParameters(L"a", L"b", L"c", L"", L"a b", L"z");
    EXPECT_EQ(a, std::optional<std::wstring>(L"1"));
    EXPECT_EQ(b, std::optional<std::wstring>(L""));
    EXPECT_EQ(c, std::optional<std::wstring>(L"x=y"));
    EXPECT_EQ(empty, std::optional<std::wstring>(L"e"));
    EXPECT_EQ(spaced, std::optional<std::wstring>(L"2"));
    EXPECT_FALSE(missing);
}

TEST(GuidText, ReadsEitherCase_AndRefusesOtherLengthsAndCharacters) {
    const GUID lower = ToGuid(L"6fc33699-69fb-4c42-9e21-bbd2bd67e909");
    const GUID upper = ToGuid(L"6FC33699-69FB-4C42-9E21-BBD2BD67E909");
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(lower.Data1, 0x6fc33699u);
    EXPECT_EQ(lower.Data2, 0x69fb);
    EXPECT_EQ(lower.Data3, 0x4c42);
    EXPECT_EQ(lower.Data4[0], 0x9e);
    EXPECT_EQ(lower.Data4[7], 0x09);
    EXPECT_EQ(ToNetGuid(lower).ToString(), L"6fc33699-69fb-4c42-9e21-bbd2bd67e909");
    EXPECT_EQ(ToNetGuid(L"6FC33699-69FB-4C42-9E21-BBD2BD67E909"), ToNetGuid(lower));

    // Separators are not looked at.
    EXPECT_EQ(ToGuid(L"6fc33699x69fbx4c42x9e21xbbd2bd67e909"), lower);

    for (const wchar_t* bad : {L"", L"6fc33699", L"6fc33699-69fb-4c42-9e21-bbd2bd67e90",
                               L"{6fc33699-69fb-4c42-9e21-bbd2bd67e909}"}) {
        try {
            ToGuid(bad);
            ADD_FAILURE() << "accepted " << std::wstring(bad).size() << " characters";
        } catch (const std::domain_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(std::wstring(bad).size())), std::string::npos)
                << e.what();
        }
    }
    try {
        ToGuid(L"6fc33699-69fb-4c42-9e21-bbd2bd67e9g9");
        ADD_FAILURE() << "accepted a non-hex digit";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "invalid character in GUID");
    }
}

TEST(GuidText, KeysGiveTheSystemsLowerCaseText) {
    constexpr GuidKey key{0xAA4A82DD, 0xE695, 0x4D0C, {0xB6, 0x64, 0xE0, 0xAF, 0x9C, 0x69, 0x86, 0x47}};
    EXPECT_EQ(key.ToNetString(), L"aa4a82dd-e695-4d0c-b664-e0af9c698647");
    EXPECT_EQ(key.ToNetGuid(), ToNetGuid(L"AA4A82DD-E695-4D0C-B664-E0AF9C698647"));
    EXPECT_EQ(Kavri::ToNetString(std::wstring_view()), L"");
    EXPECT_EQ(Kavri::ToStlString(L"x\U0001F527"), L"x\U0001F527");
}

TEST(UuidString, ParsesAtCompileTime_AndNamesWhatIsWrong) {
    constexpr auto bytes = Kavri::Win::ParseUuidString("{6FC33699-69fb-4C42-9E21-BBD2BD67E909}");
    static_assert(bytes[0] == 0x99 && bytes[3] == 0x6F && bytes[4] == 0xFB && bytes[8] == 0x9E && bytes[15] == 0x09);
    EXPECT_EQ(Kavri::Win::GuidToString(Kavri::Win::ParseUuidString("6fc33699-69fb-4c42-9e21-bbd2bd67e909")),
              L"6FC33699-69FB-4C42-9E21-BBD2BD67E909");

    const std::string form =
        "a string of the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX or {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} is expected";
    const std::pair<const char*, std::string> cases[] = {
        {"", form},
        {"6fc33699-69fb-4c42-9e21-bbd2bd67e90", form},
        {"6fc33699-69fb-4c42-9e21-bbd2bd67e9090", form},
        {"6fc33699_69fb-4c42-9e21-bbd2bd67e909", form},
        {"6fc33699-69fb-4c42-9e21bbbd2bd67e909", form},
        {"(6fc33699-69fb-4c42-9e21-bbd2bd67e909)", "missing opening and/or closing brace"},
        {"{6fc33699-69fb-4c42-9e21-bbd2bd67e909)", "missing opening and/or closing brace"},
        {"6fc33699-69fb-4c42-9e21-bbd2bd67e9g9", "non-hex-digit character"},
        {"{6fc33699-69fb-4c42-9e21-bbd2bd67e9 9}", "non-hex-digit character"},
    };
    for (const auto& [text, message] : cases) {
        try {
            Kavri::Win::ParseUuidString(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), message) << text;
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

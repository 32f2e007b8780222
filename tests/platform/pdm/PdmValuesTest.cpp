// Identifiers, value conversions and server addresses.

#include "kavri/pdm/Store.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Tarsk::Model;

TEST(PdmGuid, TextIsCanonicalAndOnlyTheCanonicalLengthParses) {
    const Guid guid = Guid::Parse(L"6FC33699-69FB-4C42-9E21-BBD2BD67E909");
    EXPECT_EQ(guid.ToString(), L"6fc33699-69fb-4c42-9e21-bbd2bd67e909");
    EXPECT_EQ(guid.bytes[0], 0x99);  // first group little-endian, as the Windows layout
    EXPECT_EQ(guid.bytes[8], 0x9e);
    EXPECT_EQ(Guid::Parse(guid.ToString()), guid);
    for (const wchar_t* bad : {L"", L"{6fc33699-69fb-4c42-9e21-bbd2bd67e909}", L"6fc33699-69fb-4c42-9e21-bbd2bd67e90",
                               L"6fc33699x69fb-4c42-9e21-bbd2bd67e909", L"6fc33699-69fb-4c42-9e21-bbd2bd67e90g"}) {
        EXPECT_FALSE(Guid::TryParse(bad)) << bad;
        EXPECT_THROW(Guid::Parse(bad), PdmException);
    }
    const Guid made = Guid::NewGuid();
    EXPECT_NE(made, Guid::NewGuid());
    EXPECT_EQ(made.ToString()[14], L'4');
}

TEST(PdmValues, KindsConvertOnlyWhereTheValueSurvives) {
    struct Case {
        Value from;
        ParameterKind to;
        std::optional<Value> expected;
    };
    const Case cases[] = {
        {Value(std::wstring(L"12.5")), ParameterKind::Double, Value(12.5)},
        {Value(std::wstring(L"12,5")), ParameterKind::Double, std::nullopt},
        {Value(std::wstring(L" 12")), ParameterKind::Integer, std::nullopt},
        {Value(std::wstring(L"12")), ParameterKind::Integer, Value(int32_t{12})},
        {Value(std::wstring(L"4294967296")), ParameterKind::Integer, std::nullopt},
        {Value(3.0), ParameterKind::Integer, Value(int32_t{3})},
        {Value(3.5), ParameterKind::Integer, std::nullopt},
        {Value(3e10), ParameterKind::Integer, std::nullopt},
        {Value(int32_t{7}), ParameterKind::Double, Value(7.0)},
        {Value(int32_t{1}), ParameterKind::Boolean, Value(true)},
        {Value(int32_t{2}), ParameterKind::Boolean, std::nullopt},
        {Value(true), ParameterKind::Integer, std::nullopt},
        {Value(true), ParameterKind::Text, Value(std::wstring(L"true"))},
        {Value(std::wstring(L"false")), ParameterKind::Boolean, Value(false)},
        {Value(0.1), ParameterKind::Text, Value(std::wstring(L"0.1"))},
        {Value(std::numeric_limits<double>::infinity()), ParameterKind::Double, std::nullopt},
        {Value(std::wstring(L"nan")), ParameterKind::Double, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertValue(c.from, c.to), c.expected) << ValueToString(c.from) << " to " << ParameterKindName(c.to);
}

// A decimal comma in the C and C++ locales changes nothing: numbers never go
// through the locale.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(PdmValues, NumbersAreAlikeUnderADecimalCommaLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    EXPECT_EQ(FormatDouble(1234.5), "1234.5");
    EXPECT_EQ(ParseDouble("0.25"), 0.25);
    EXPECT_FALSE(ParseDouble("0,25"));
    EXPECT_EQ(ValueToString(Value(2.5)), L"2.5");
    EXPECT_EQ(ConvertValue(Value(std::wstring(L"1e-3")), ParameterKind::Double), Value(0.001));
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
}

TEST(PdmServer, AddressesAreHostAndPortOnly) {
    for (const char* good : {"localhost", "pdm.shop.example:7400", "10.0.0.7", "10.0.0.7:1", "[::1]", "[fe80::1]:65535", "a-b.c"})
        EXPECT_TRUE(IsServerAddress(good)) << good;
    for (const char* bad : {"", "pdm/shop", "pdm?x", "pdm#x", "user@pdm", "pdm shop", "pdm:0", "pdm:65536", "pdm:", "pdm:http",
                            "[::1", "[zz]:80", "300.1.1.1", "-pdm", "pdm..shop", "[::1]x"})
        EXPECT_FALSE(IsServerAddress(bad)) << bad;
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

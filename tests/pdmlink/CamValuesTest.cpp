#include "RulesFixture.h"

#include "pdmlink/exchange/CamValues.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace Kavri::Testing::PdmLink {
namespace KAVRI_UNIT_ID {

namespace {

using Kavri::Cam::BaseValue;
using Kavri::Cam::BoolValue;
using Kavri::Cam::DoubleValue;
using Kavri::Cam::IntValue;
using Kavri::Cam::StringValue;

TEST(CamValueEquality, NumbersAcrossUnitsAndWithout) {
    const kvtypes::Unit* m = KVUnits::Meter;
    const kvtypes::Unit* mm = KVUnits::Millimeter;
    const kvtypes::Unit* deg = KVUnits::Degree;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        DoubleValue a, b;
        bool equal;
    };
    const Case cases[] = {
        {DoubleValue(0.01, m), DoubleValue(10, mm), true},
        {DoubleValue(0.01, m), DoubleValue(10.000000000001, mm), true},
        {DoubleValue(0.01, m), DoubleValue(10.0001, mm), false},
        {DoubleValue(0.01, m), DoubleValue(0.01, deg), false},  // another unit type, same number
        {DoubleValue(10, mm), DoubleValue(10), false},           // with and without unit
        // The tolerance holds without units too; only the comparator's rows
        // without units ask for exact equality.
        {DoubleValue(0.3), DoubleValue(0.30000000000000004), true},
        {DoubleValue(0.0), DoubleValue(1e-300), false},
        {DoubleValue(0.0, mm), DoubleValue(-0.0, m), true},
        {DoubleValue(inf), DoubleValue(inf), true},
        {DoubleValue(std::nan("")), DoubleValue(std::nan("")), false},
        {DoubleValue(-5, mm), DoubleValue(5, mm), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEqualCamBaseValue(&c.a, &c.b), c.equal) << c.a.GetValue() << " / " << c.b.GetValue();
        EXPECT_EQ(IsEqualCamBaseValue(&c.b, &c.a), c.equal) << "reversed " << c.a.GetValue();
    }
}

TEST(CamValueEquality, NullsAndOtherKinds) {
    IntValue one(1);
    BoolValue yes(true);
    StringValue text(L"T1");
    StringValue same(L"T1");
    DoubleValue number(1.0);
    EXPECT_TRUE(IsEqualCamBaseValue(nullptr, nullptr));
    EXPECT_FALSE(IsEqualCamBaseValue(&one, nullptr));
    EXPECT_FALSE(IsEqualCamBaseValue(nullptr, &one));
    EXPECT_FALSE(IsEqualCamBaseValue(&one, &number));  // kinds never mix
    EXPECT_FALSE(IsEqualCamBaseValue(&one, &yes));
    EXPECT_TRUE(IsEqualCamBaseValue(&text, &same));
    StringValue other(L"t1");
    EXPECT_FALSE(IsEqualCamBaseValue(&text, &other));
}

TEST(CamValueText, ByKindInTheCLocale) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal comma must not leak in
    BoolValue yes(true), no(false);
    IntValue count(-42);
    StringValue name(L"Fräser <6>");
    DoubleValue withUnit(0.0025, KVUnits::Meter);
    DoubleValue bare(0.0025);
    EXPECT_EQ(FromCamBaseValue(&yes), L"1");
    EXPECT_EQ(FromCamBaseValue(&no), L"0");
    EXPECT_EQ(FromCamBaseValue(&count), L"-42");
    EXPECT_EQ(FromCamBaseValue(&name), L"Fräser <6>");
    EXPECT_EQ(FromCamBaseValue(&withUnit), L"0.002500 m");
    EXPECT_EQ(FromCamBaseValue(&bare), L"0.002500");
    EXPECT_EQ(FromCamBaseValue(nullptr), L"");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(PdmUnits, MatchedByIdentity) {
    EXPECT_EQ(FromPdmUnit(nullptr), nullptr);
    ConnectedStore store;
    const kvtypes::Unit* mm = KVUnits::Millimeter;
    EXPECT_EQ(FromPdmUnit(store.connection.ReferenceCatalog().FindUnit(G(L"8f1e0a00-5a6b-4c7d-9e8f-000000000002"))), mm);
    const kvtypes::Unit* deg = KVUnits::Degree;
    EXPECT_EQ(FromPdmUnit(store.connection.ReferenceCatalog().FindUnit(G(L"8f1e0a00-5a6b-4c7d-9e8f-000000000006"))), deg);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Testing::PdmLink

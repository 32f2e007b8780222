#include "kavri/host/Values.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;

TEST(Units, ConvertWithinTypeAndRefuseAcrossTypes) {
    EXPECT_DOUBLE_EQ(kvtypes::Unit::Convert(12.5, KVUnits::Millimeter, KVUnits::Meter), 0.0125);
    EXPECT_DOUBLE_EQ(kvtypes::Unit::Convert(1.0, KVUnits::Inch, KVUnits::Millimeter), 25.4);
    EXPECT_DOUBLE_EQ(kvtypes::Unit::Convert(180.0, KVUnits::Degree, KVUnits::Radian), 3.141592653589793);
    EXPECT_DOUBLE_EQ(kvtypes::Unit::Convert(100.0, KVUnits::MeterPerMinute, KVUnits::MillimeterPerMinute), 100000.0);
    EXPECT_THROW(kvtypes::Unit::Convert(1.0, KVUnits::Millimeter, KVUnits::Degree), std::invalid_argument);
    EXPECT_EQ(kvtypes::Unit::Find(L"mm/min"), KVUnits::MillimeterPerMinute.GetUnit());
    EXPECT_EQ(kvtypes::Unit::Find(L"furlong"), nullptr);
}

TEST(DoubleValue, KeepsUnitAndFromSourceMarkThroughCopiesAndUnitChanges) {
    DoubleValue v(2.0, KVUnits::Millimeter);
    v.SetFromSource(true);

    auto copy = v.Copy();
    ASSERT_NE(copy->AsDouble(), nullptr);
    EXPECT_TRUE(copy->AsDouble()->IsFromSource());
    EXPECT_EQ(copy->AsDouble()->GetUnit(), KVUnits::Millimeter.GetUnit());

    v.ConvertToUnit(KVUnits::Meter);
    EXPECT_DOUBLE_EQ(v.GetValue(), 0.002);
    EXPECT_TRUE(v.IsFromSource());
    EXPECT_NE(v.GetStrategy(), nullptr);
    EXPECT_DOUBLE_EQ(v.GetValueAs(KVUnits::Millimeter), 2.0);

    DoubleValue plain(5.0);
    plain.TakeValue(DoubleValue(3.0, KVUnits::Degree));
    EXPECT_FALSE(plain.IsFromSource());
    EXPECT_EQ(plain.GetStrategy(), nullptr);
    EXPECT_EQ(plain.GetUnit(), KVUnits::Degree.GetUnit());
}

TEST(DoubleValue, ComparisonsAndArithmeticConvertUnits) {
    DoubleValue mm(10.0, KVUnits::Millimeter);
    DoubleValue m(0.01, KVUnits::Meter);
    EXPECT_TRUE(mm.IsValueEqual(m, 1e-12));
    EXPECT_TRUE(mm.IsEqualTo(m) || mm.IsValueEqual(m, 1e-12));
    EXPECT_TRUE(DoubleValue(0.011, KVUnits::Meter).IsValueGreater(mm));
    EXPECT_TRUE(mm.IsValueLess(DoubleValue(1.0, KVUnits::Inch)));
    EXPECT_TRUE(mm.IsValueGreaterEqual(DoubleValue(0.0100000001, KVUnits::Meter), 1e-6));
    EXPECT_FALSE(mm.IsValueGreater(DoubleValue(0.0100000001, KVUnits::Meter)));
    EXPECT_THROW(mm.IsValueLess(DoubleValue(1.0, KVUnits::Degree)), std::invalid_argument);

    DoubleValue sum = mm + m;
    EXPECT_EQ(sum.GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_DOUBLE_EQ(sum.GetValue(), 20.0);
    EXPECT_DOUBLE_EQ((m - mm).GetValue(), 0.0);
    EXPECT_DOUBLE_EQ((DoubleValue(-3.0, KVUnits::Millimeter).GetAbs()).GetValue(), 3.0);
}

TEST(Values, KindsAnswerTheirOwnFormOnly) {
    IntValue i(4, true);
    EXPECT_TRUE(i.IsFromSource());
    EXPECT_EQ(i.AsInt(), &i);
    EXPECT_EQ(i.AsDouble(), nullptr);
    EXPECT_EQ(i.AsAggregate(), nullptr);
    EXPECT_FALSE(i.IsEqualTo(DoubleValue(4.0)));
    EXPECT_TRUE(i.IsEqualTo(IntValue(4)));

    CollectionValue list;
    list.Add(std::make_unique<IntValue>(1));
    list.Add(std::make_unique<StringValue>(CString(L"x")));
    CollectionValue copy(list);
    copy.GetAt(0)->AsInt()->SetValue(9);
    EXPECT_EQ(list.GetAt(0)->AsInt()->GetValue(), 1);  // deep copy
    EXPECT_EQ(list.GetAt(5), nullptr);
    list.InsertAt(1, std::make_unique<BoolValue>(true));
    EXPECT_NE(list.GetAt(1)->AsBool(), nullptr);
    EXPECT_FALSE(list.RemoveAt(7));
}

}  // namespace KAVRI_UNIT_ID

// What a numeric input shows: numbers the code wrote at the input's
// precision, free of rounding noise, while the value keeps every digit.

#include "kavri/forms/Controls.h"
#include "kavri/forms/Dump.h"
#include "kavri/host/Units.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

namespace {
std::string Display(const kvpf::NumericInputControl& input) {
    return kvpf::DumpControl(input).value("display", std::string("(none)"));
}
}  // namespace

TEST(NumberDisplay, CodeWrittenNumbersShowAtThePrecision) {
    const struct {
        double value;
        double precision;
        const char* shown;
    } cases[] = {
        {2.775557562e-14, 0.0, "0"},
        {41.90116003, 0.0, "41.9012"},
        {-0.00001, 0.0, "-1e-05"},  // a real small number is not rounded away
        {1234567890123.45, 0.0, "1234567890123.45"},
        {60.0000000001, 1.0, "60"},
        {0.123456, 0.001, "0.123"},
        {0.00002, 1e-5, "0.00002"},
        {-1e-13, 0.01, "0"},
    };
    for (const auto& c : cases) {
        auto input = kvpf::NumericInputControl::Create(L"Value");
        input->SetPrecision(c.precision);
        input->SetValue(c.value, nullptr);
        EXPECT_EQ(Display(*input), c.shown) << c.value << " at " << c.precision;
    }
}

TEST(NumberDisplay, TheValueKeepsEveryDigitAndATextWithAUnitStaysAsTyped) {
    auto input = kvpf::NumericInputControl::Create(L"Value");
    input->SetUnit(KVUnits::Millimeter);
    input->SetPrecision(1.0);
    input->UserType(L"41.90116003");
    EXPECT_EQ(Display(*input), "42");
    EXPECT_DOUBLE_EQ(*input->GetEffectiveValue(), 41.90116003);
    input->UserType(L"0.0419 m");
    EXPECT_EQ(Display(*input), "0.0419 m");
    EXPECT_DOUBLE_EQ(*input->GetEffectiveValue(), 41.9);
}

}  // namespace KAVRI_UNIT_ID

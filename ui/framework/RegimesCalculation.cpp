#include "ui/framework/RegimesCalculation.h"

#include <cmath>

namespace Kavri::Cam::MW::UI {
namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kMinDiameter = 1e-6;  // millimetres
}  // namespace

double RoundToHundredths(double x) { return std::round(x * 100.0) / 100.0; }

std::optional<double> SpindleSpeedFromCuttingSpeed(const DoubleValue& cuttingSpeed, const DoubleValue& diameter,
                                                   DiameterLimit limit) {
    const double vc = cuttingSpeed.GetValueAs(KVUnits::MillimeterPerMinute);
    const double d = diameter.GetValueAs(KVUnits::Millimeter);
    const bool none = limit == DiameterLimit::AboveLimit ? std::fabs(d) <= kMinDiameter : std::fabs(d) < kMinDiameter;
    if (none) return std::nullopt;
    return vc / (d * kPi);
}

double FeedFromTeeth(int teeth, double feedPerTooth, const DoubleValue& spindleSpeed) {
    return RoundToHundredths(static_cast<double>(teeth) * feedPerTooth *
                             spindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute));
}

double FeedFromRevolution(double feedPerRevolution, const DoubleValue& spindleSpeed) {
    return RoundToHundredths(feedPerRevolution * spindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute));
}

void WriteSpindleSpeed(const DoubleParameterAccessor& parameter, double revolutionsPerMinute) {
    parameter.SetValueAs(revolutionsPerMinute, KVUnits::RevolutionsPerMinute);
}

void WriteFeed(const DoubleParameterAccessor& parameter, double millimetresPerMinute) {
    parameter.SetValueAs(millimetresPerMinute, KVUnits::MillimeterPerMinute);
}

DoubleValue SpindleSpeedValue(double revolutionsPerMinute) {
    return DoubleValue(revolutionsPerMinute, KVUnits::RevolutionsPerMinute);
}

DoubleValue FeedValue(double millimetresPerMinute) { return DoubleValue(millimetresPerMinute, KVUnits::MillimeterPerMinute); }

void CalculateSpindleSpeed(const DoubleParameterAccessor& cuttingSpeed, const DoubleParameterAccessor& diameter,
                           const DoubleParameterAccessor& spindleSpeed) {
    const auto n = SpindleSpeedFromCuttingSpeed(cuttingSpeed.GetValue(), diameter.GetValue(), DiameterLimit::AboveLimit);
    if (n) WriteSpindleSpeed(spindleSpeed, RoundToHundredths(*n));
}

}  // namespace Kavri::Cam::MW::UI

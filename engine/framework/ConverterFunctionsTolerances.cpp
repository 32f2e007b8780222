#include "engine/framework/ConverterFunctionsTolerances.h"

#include <algorithm>
#include <array>

namespace Kavri::Cam::MW::ConverterFunctions {

namespace {

constexpr int kQualities = 5;

// Faceting tolerances by quality and degree, metres.
constexpr std::array<std::array<double, 4>, kQualities> kFacet = {{
    {0.000005, 0.00001, 0.0001, 0.001},
    {0.00001, 0.00005, 0.0005, 0.005},
    {0.00005, 0.0001, 0.001, 0.01},
    {0.0001, 0.0005, 0.005, 0.05},
    {0.0005, 0.001, 0.01, 0.1},
}};

// Milling and turning tolerances by quality: degrees 0-1, then degrees 2-3.
constexpr std::array<std::array<double, 2>, kQualities> kMilling = {{
    {0.000001, 0.00001},
    {0.000001, 0.00001},
    {0.00001, 0.0001},
    {0.0001, 0.001},
    {0.0005, 0.001},
}};
constexpr std::array<std::array<double, 2>, kQualities> kTurning = {{
    {0.000001, 0.00001},
    {0.00001, 0.00005},
    {0.00005, 0.0001},
    {0.0001, 0.0005},
    {0.0005, 0.001},
}};

constexpr unsigned char kFacetAngle = 15;

}  // namespace

DoubleValue GetToleranceValue(ToleranceType type, GeometryQuality quality, ToleranceDegree degree) {
    const int q = static_cast<int>(quality);
    const int d = static_cast<int>(degree);
    if (q < 0 || q >= kQualities) return DoubleValue(0.0);
    const auto q_index = static_cast<size_t>(q);
    const size_t step = d > 1 ? 1 : 0;
    switch (type) {
    case ToleranceType::FacetChord:
    case ToleranceType::FacetPlane:
        return DoubleValue(kFacet[q_index][static_cast<size_t>(std::clamp(d, 0, 3))], KVUnits::Meter);
    case ToleranceType::Milling:
        return DoubleValue(kMilling[q_index][step], KVUnits::Meter);
    case ToleranceType::Turning:
        return DoubleValue(kTurning[q_index][step], KVUnits::Meter);
    }
    return DoubleValue(0.0);
}

FacetParams GetFacetParams(GeometryQuality quality, ToleranceDegree degree) {
    const double chord =
        GetToleranceValue(ToleranceType::FacetChord, quality, degree).GetValueAs(KVUnits::Millimeter);
    const double plane =
        GetToleranceValue(ToleranceType::FacetPlane, quality, degree).GetValueAs(KVUnits::Millimeter);
    return FacetParams(chord, kFacetAngle, plane, kFacetAngle, FacetParamType_Default);
}

FacetParams GetFacetParams() { return FacetParams(10.0, kFacetAngle, 10.0, kFacetAngle, FacetParamType_Default); }

}  // namespace Kavri::Cam::MW::ConverterFunctions

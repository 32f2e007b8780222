// The tolerance table and the faceting settings made from it.

#include "engine/framework/ConverterFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
namespace CF = Kavri::Cam::MW::ConverterFunctions;

namespace {

double Tolerance(int type, int quality, int degree) {
    const DoubleValue value = CF::GetToleranceValue(static_cast<ToleranceType>(type),
                                                    static_cast<GeometryQuality>(quality),
                                                    static_cast<ToleranceDegree>(degree));
    EXPECT_EQ(value.GetUnit(), KVUnits::Meter.GetUnit());
    return value.GetValue();
}

}  // namespace

TEST(ConverterTolerances, TheTableByTypeQualityAndDegree) {
    const double facet[5][4] = {{0.000005, 0.00001, 0.0001, 0.001},
                                {0.00001, 0.00005, 0.0005, 0.005},
                                {0.00005, 0.0001, 0.001, 0.01},
                                {0.0001, 0.0005, 0.005, 0.05},
                                {0.0005, 0.001, 0.01, 0.1}};
    const double milling[5][2] = {{0.000001, 0.00001}, {0.000001, 0.00001}, {0.00001, 0.0001}, {0.0001, 0.001},
                                  {0.0005, 0.001}};
    const double turning[5][2] = {{0.000001, 0.00001}, {0.00001, 0.00005}, {0.00005, 0.0001}, {0.0001, 0.0005},
                                  {0.0005, 0.001}};
    for (int q = 0; q < 5; ++q)
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(testing::Message() << "quality " << q << ", degree " << d);
            EXPECT_EQ(Tolerance(0, q, d), facet[q][d]);
            EXPECT_EQ(Tolerance(1, q, d), facet[q][d]);
            EXPECT_EQ(Tolerance(2, q, d), milling[q][d > 1 ? 1 : 0]);
            EXPECT_EQ(Tolerance(3, q, d), turning[q][d > 1 ? 1 : 0]);
        }
}

TEST(ConverterTolerances, OutsideTheTableIsZeroWithoutUnit) {
    for (auto [type, quality] : {std::pair{4, 2}, {-1, 2}, {2, 5}, {0, -1}}) {
        const DoubleValue value = CF::GetToleranceValue(static_cast<ToleranceType>(type),
                                                        static_cast<GeometryQuality>(quality), ToleranceDegree::Finest);
        EXPECT_EQ(value.GetValue(), 0.0) << type << " " << quality;
        EXPECT_FALSE(value.HasUnit()) << type << " " << quality;
    }
}

TEST(ConverterTolerances, FacetSettingsInMillimetresAndDegrees) {
    const FacetParams standard = CF::GetFacetParams(GeometryQuality::Standard, ToleranceDegree::Finest);
    EXPECT_NEAR(standard.GetCurveChordTolerance(), 0.05, 1e-12);
    EXPECT_NEAR(standard.GetSurfacePlaneTolerance(), 0.05, 1e-12);
    EXPECT_NEAR(standard.GetCurveChordToleranceToMeter(), 0.00005, 1e-15);
    EXPECT_EQ(standard.GetCurveChordAngle(), 15);
    EXPECT_EQ(standard.GetSurfacePlaneAngle(), 15);
    EXPECT_NEAR(standard.GetSurfacePlaneAngleToRadian(), 15 * std::numbers::pi / 180, 1e-15);
    EXPECT_EQ(standard.GetType(), FacetParamType_Default);
    const FacetParams coarse = CF::GetFacetParams(GeometryQuality::VeryLow, ToleranceDegree::Coarsest);
    EXPECT_NEAR(coarse.GetCurveChordTolerance(), 100, 1e-9);

    const FacetParams fixed = CF::GetFacetParams();
    EXPECT_EQ(fixed.GetCurveChordTolerance(), 10.0);
    EXPECT_EQ(fixed.GetSurfacePlaneTolerance(), 10.0);
    EXPECT_EQ(fixed.GetCurveChordAngle(), 15);
}

}  // namespace KAVRI_UNIT_ID

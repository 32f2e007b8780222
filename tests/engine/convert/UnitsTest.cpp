#include "ConvertFixture.h"

#include "engine/convert/BasicMwConverter.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

void ExpectPoint(const cadcam::mwTPoint3d<double>& p, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(p.x(), x);
    EXPECT_DOUBLE_EQ(p.y(), y);
    EXPECT_DOUBLE_EQ(p.z(), z);
}

TEST(UnitConversion, PointsScaleBetweenMetresAndMillimetresDirectionsDoNot) {
    ExpectPoint(ToMwPoint({1, 2, 3}), 1000, 2000, 3000);
    ExpectPoint(ToMwVector({0.6, 0, -0.8}), 0.6, 0, -0.8);
    const Vector3d back = FromMwPoint({1000, 0, -5});
    EXPECT_DOUBLE_EQ(back.x, 1.0);
    EXPECT_DOUBLE_EQ(back.y, 0.0);
    EXPECT_DOUBLE_EQ(back.z, -0.005);
}

TEST(UnitConversion, CoordinateSystemScalesTheOriginOnly) {
    // Axes are handed on as they are: neither scaled nor normalised.
    const LCSystem system({0.1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const cadcam::mwCoordinateSystem mw = ToMW(system);
    ExpectPoint(mw.GetOrigin(), 100, 0, 0);
    ExpectPoint(mw.GetXAxis(), 2, 0, 0);
    ExpectPoint(mw.GetYAxis(), 0, 1, 0);
    ExpectPoint(mw.GetZAxis(), 0, 0, 1);

    const cadcam::mwCoordinateSystem shifted = ToMw(system, [](const Vector3d& p) { return p + Vector3d(1, 1, 1); });
    ExpectPoint(shifted.GetOrigin(), 1.1, 1, 1);
    ExpectPoint(shifted.GetXAxis(), 2, 0, 0);
    ExpectPoint(ToMw(system, Vector3dConverter()).GetOrigin(), 100, 0, 0);
}

TEST(UnitConversion, AnEmptyConverterMeansMetresToMillimetres) {
    EXPECT_DOUBLE_EQ(ToMw(0.25, DoubleConverter()), 250.0);
    EXPECT_DOUBLE_EQ(ToMw(0.25, [](double x) { return x * 3.0; }), 0.75);
    const cadcam::mwTPoint2d<double> p = ToMw(Vector2d(0.001, -0.002), Vector2dConverter());
    EXPECT_DOUBLE_EQ(p.x(), 1.0);
    EXPECT_DOUBLE_EQ(p.y(), -2.0);
    ExpectPoint(ToMw(Vector3d(0.001, 0, 0.5), Vector3dConverter()), 1, 0, 500);
    ExpectPoint(ToMw(Vector3d(1, 2, 3), [](const Vector3d& v) { return v * 2.0; }), 2, 4, 6);
}

TEST(UnitConversion, RoundingConverterSnapsToTheHundredthMicrometreFirst) {
    const KVMath::GeomCnv& round = RoundUomToMw();
    EXPECT_NEAR(round(0.0123456789), 12.34568, 1e-12);
    EXPECT_NEAR(round(0.5e-8), 0.00001, 1e-15);    // half away from zero
    EXPECT_NEAR(round(-0.5e-8), -0.00001, 1e-15);
    EXPECT_NEAR(round(0.4e-8), 0.0, 1e-15);
    const Vector3d p = round(Vector3d(0.0123456789, 0.001, 0));
    EXPECT_NEAR(p.x, 12.34568, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    EXPECT_EQ(&RoundUomToMw(), &round);

    EXPECT_DOUBLE_EQ(GetMetersToMillimeters().GetFactor(), 1000.0);
    EXPECT_DOUBLE_EQ(GetMetersToMillimeters()(Vector2d(0.5, 1)).y, 1000.0);
}

TEST(UnitConversion, UnitFactorIsOneWhenAUnitIsMissing) {
    EXPECT_EQ(GetUnitFactor(nullptr, KVUnits::Millimeter), 1.0);
    EXPECT_EQ(GetUnitFactor(KVUnits::Meter, nullptr), 1.0);
    EXPECT_DOUBLE_EQ(GetUnitFactor(KVUnits::Meter, KVUnits::Millimeter), 1000.0);
    EXPECT_DOUBLE_EQ(GetUnitFactor(KVUnits::Radian, KVUnits::Degree), 180.0 / std::numbers::pi);
}

TEST(BasicConverter, BindsTheContextAndTheKernelObject) {
    Testing::Conversion c("mill");
    const BasicMwConverter converter(c.context, c.geoLib);
    EXPECT_EQ(&converter.GetContext(), &c.context);
    EXPECT_EQ(&converter.GetGeoLib(), &c.geoLib);
    EXPECT_EQ(&converter.GetMachParam(), &c.geoLib.GetMachParam());
    EXPECT_EQ(converter.GetLengthUnit().GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_EQ(converter.GetAngleUnit().GetUnit(), KVUnits::Degree.GetUnit());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

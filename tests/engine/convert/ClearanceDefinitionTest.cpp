#include "ConvertFixture.h"

#include "engine/convert/ClearanceDefinition.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::FromSource;
using Testing::Job;
using Testing::Mm;

const double kHalfRoot2 = std::sqrt(0.5);

// The mill machining's geometry in its turned MCS: part top 18 mm, stock top
// 23 mm, clamp top 37.3412 mm.
ClearanceDefinition MillGeometry() {
    return ClearanceDefinition()
        .SetMCS(&Job().Get<MCS>("mcs"))
        .SetPart(&Job().Get<Part>("part"))
        .SetStock(&Job().Get<Stock>("stock"))
        .SetFixture(&Job().Get<Fixture>("clamp"))
        .SetSafetyZone(&Job().Get<SafetyZone>("tilted-plane"));
}

double InMm(const DoubleValue& value) { return value.GetValueAs(KVUnits::Millimeter); }

TEST(ClearanceDefinition, DefaultsToTheGapModeWithoutLowerBound) {
    const ClearanceDefinition d;
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.mcs, nullptr);
    EXPECT_EQ(d.safetyZone, nullptr);
    EXPECT_TRUE(std::isinf(d.minimalHeight.GetValue()) && d.minimalHeight.GetValue() < 0);
    EXPECT_EQ(d.minimalHeight.GetUnit(), KVUnits::Meter.GetUnit());
    EXPECT_EQ(d.gapSize.GetValue(), 0.0);
    EXPECT_FALSE(d.gapSize.IsFromSource());
}

TEST(ClearanceDefinition, HeightsRoundUpToTheHundredthOfAMillimetre) {
    const std::pair<double, double> cases[] = {
        {12.341, 12.35}, {-5.678, -5.67}, {42.0, 42.0}, {7.001, 7.01}, {42.3412, 42.35},
        // On the grid, give or take the error of a value read from metres.
        {0.0011 * 1000.0, 1.1}, {1.1000004, 1.1}, {1.1000011, 1.11},
    };
    for (const auto& [height, expected] : cases) EXPECT_DOUBLE_EQ(RoundUpToHundredth(height), expected) << height;
}

TEST(ClearanceDefinition, GapAboveTheGeometryInTheMcs) {
    EXPECT_DOUBLE_EQ(InMm(GetClearanceAboveGeometry(MillGeometry().SetGapSize(Mm(5)))), 42.35);

    // Without the clamp the stock is highest (23 mm).
    ClearanceDefinition d = MillGeometry().SetFixture(nullptr).SetGapSize(Mm(19));
    EXPECT_DOUBLE_EQ(InMm(GetClearanceAboveGeometry(d)), 42.0);

    // No geometry at all: the gap itself, 1.1 mm read from metres stays 1.1 mm.
    const DoubleValue h = GetClearanceAboveGeometry(ClearanceDefinition().SetGapSize(DoubleValue(0.0011, KVUnits::Meter)));
    EXPECT_EQ(h.GetUnit(), KVUnits::Millimeter.GetUnit());
    EXPECT_DOUBLE_EQ(h.GetValue(), 1.1);
}

TEST(ClearanceDefinition, ClearancePlaneHeightIsTheUsersOrTheGeometrysBoundedBelow) {
    EXPECT_DOUBLE_EQ(InMm(GetClearancePlaneHeight(MillGeometry().SetClearancePlaneHeight(Mm(50.007)))), 50.007);

    // Taken from the source: the stock's top (23 mm) plus its allowance.
    ClearanceDefinition d = MillGeometry()
                                .SetFixture(nullptr)
                                .SetClearancePlaneHeight(FromSource(Mm(100)))
                                .SetStockAllowance(Mm(7));
    EXPECT_NEAR(InMm(GetClearancePlaneHeight(d)), 30.0, 1e-9);
    EXPECT_FALSE(GetClearancePlaneHeight(d).IsFromSource());
    EXPECT_DOUBLE_EQ(InMm(GetClearancePlaneHeight(d.SetMinimalHeight(Mm(45)))), 45.0);
    EXPECT_NEAR(InMm(GetClearancePlaneHeight(d.SetMinimalHeight(Mm(25)))), 30.0, 1e-9);

    // The clamp with its own allowance is highest.
    d.SetFixture(&Job().Get<Fixture>("clamp")).SetFixtureAllowance(Mm(1)).SetMinimalHeight(Mm(0));
    EXPECT_NEAR(InMm(GetClearancePlaneHeight(d)), 38.3412, 1e-9);
}

TEST(ClearanceDefinition, SafetyZoneHeightInTheMcs) {
    // The zone's origin is 100 mm above the MCS's.
    EXPECT_DOUBLE_EQ(InMm(GetSafetyZoneClearance(MillGeometry().SetGapSize(FromSource(Mm(3))))), 100.0);
    EXPECT_DOUBLE_EQ(InMm(GetSafetyZoneClearance(MillGeometry().SetGapSize(Mm(7.001)))), 7.01);
    // Without an MCS the zone's global height.
    EXPECT_DOUBLE_EQ(InMm(GetSafetyZoneClearance(MillGeometry().SetMCS(nullptr).SetGapSize(FromSource(Mm(3))))), 102.0);
    // Without a zone the origin counts as the zone's.
    EXPECT_DOUBLE_EQ(InMm(GetSafetyZoneClearance(MillGeometry().SetSafetyZone(nullptr).SetGapSize(FromSource(Mm(3))))),
                     -2.0);
}

TEST(ClearanceDefinition, TiltedZoneDirectionIsTurnedUpwardsInTheMcs) {
    // The zone's Z axis points down: (-1, 0, -1) / sqrt 2 globally, which is
    // (0, 1, -1) / sqrt 2 in the MCS turned a quarter about Z.
    DoubleValue height = Mm(42);
    const auto axis = GetSafetyZoneDirection(MillGeometry().SetGapSize(Mm(5)), height);
    ASSERT_TRUE(axis);
    EXPECT_NEAR(axis->x, 0.0, 1e-12);
    EXPECT_NEAR(axis->y, -kHalfRoot2, 1e-12);
    EXPECT_NEAR(axis->z, kHalfRoot2, 1e-12);
    EXPECT_EQ(height.GetValue(), 42.0) << "a user gap leaves the height alone";

    // Taken from the source: the zone origin (25, -40, 100) mm in the MCS, along the axis.
    const auto fromSource = GetSafetyZoneDirection(MillGeometry().SetGapSize(FromSource(Mm(5))), height);
    ASSERT_TRUE(fromSource);
    EXPECT_NEAR(height.GetValueAs(KVUnits::Meter), kHalfRoot2 * (0.040 + 0.100), 1e-12);

    const auto global = GetSafetyZoneDirection(MillGeometry().SetMCS(nullptr), height);
    ASSERT_TRUE(global);
    EXPECT_NEAR(global->x, kHalfRoot2, 1e-12);
    EXPECT_NEAR(global->z, kHalfRoot2, 1e-12);
}

TEST(ClearanceDefinition, NoDirectionWithoutAPlaneZone) {
    DoubleValue height = Mm(42);
    EXPECT_FALSE(GetSafetyZoneDirection(MillGeometry().SetSafetyZone(&Job().Get<SafetyZone>("point"))
                                            .SetGapSize(FromSource(Mm(5))),
                                        height));
    EXPECT_FALSE(GetSafetyZoneDirection(MillGeometry().SetSafetyZone(nullptr).SetGapSize(FromSource(Mm(5))), height));
    EXPECT_EQ(height.GetValue(), 42.0);
    EXPECT_EQ(height.GetUnit(), KVUnits::Millimeter.GetUnit());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

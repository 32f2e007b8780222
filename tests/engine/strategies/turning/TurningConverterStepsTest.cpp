// The cut-off and face conversion steps that give the kernel its numbers:
// the face's drive line, the cut tolerance bound, the blade's tilt and the
// cut-off home position with its approach and retract heights.
#include <gtest/gtest.h>

#include "engine/strategies/turning/CutOffConverter.h"
#include "engine/strategies/turning/FaceConverter.h"
#include "kavri/kernel/mwGeoLib.h"

namespace {
using namespace Kavri::Cam::MW::Turning;

TEST(FaceConversionSteps, DriveLineRunsFromTheInsideToTheOutsideRadius) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        mwGeoLib geo;
        SetFaceDriveCurve(geo, 0.0, 0.060, 0.020, mirrored);
        ASSERT_EQ(geo.GetDriveCurves().Size(), 1u);
        const mwCurve& line = geo.GetDriveCurves().GetCurve(0);
        const double s = mirrored ? -1 : 1;
        const auto a = line.GetStartPoint(), b = line.GetEndPoint();
        EXPECT_NEAR(a.x(), s * 10, 1e-9);
        EXPECT_NEAR(b.x(), s * 30, 1e-9);
        EXPECT_NEAR(a.z(), 0, 1e-9);
        EXPECT_NEAR(b.y(), 0, 1e-9);
    }
}

TEST(FaceConversionSteps, CutToleranceIsBoundByATenthOfTheCornerRadius) {
    struct Case {
        double tolerance, radius, expected;
    };
    for (const Case& c : {Case{0.05, 0.4, 0.04}, Case{0.01, 0.4, 0.01}, Case{0.05, 0.0, 0.05}}) {
        EXPECT_NEAR(FaceCutTolerance(c.tolerance, c.radius), c.expected, 1e-12) << c.tolerance << " " << c.radius;
    }
}

TEST(CutOffConversionSteps, TiltBySideAndDirection) {
    struct Case {
        int side, direction;
        double expected;
    };
    for (const Case& c : {Case{1, 1, 90}, Case{2, 1, 90}, Case{1, 3, 85}, Case{2, 2, 85}, Case{1, 2, 95}, Case{0, 0, 85}})
        EXPECT_DOUBLE_EQ(CutOffTiltAngle(c.side, c.direction, 5), c.expected) << c.side << " " << c.direction;
}

TEST(CutOffConversionSteps, HomeAndHeightsFollowTheTrackingPoint) {
    struct Case {
        double trackingX, homeX, height;
    };
    // Home radius 25 mm, corner radius 0.4 mm.
    for (const Case& c : {Case{0, 25.4, 25.4}, Case{-1, 25.8, 25.4}, Case{1, 25, 25}}) {
        SCOPED_TRACE(c.trackingX);
        mwGeoLib geo;
        SetCutOffHomePosition(geo, 25, -60, 0.4, c.trackingX);
        const auto& links = geo.GetMachParam().GetLinkParams().GetTurningLinksParams();
        EXPECT_NEAR(links.GetHomePosition().x(), c.homeX, 1e-12);
        EXPECT_NEAR(links.GetHomePosition().z(), -60, 1e-12);
        EXPECT_TRUE(links.GetFirstEntryApproachFlg() && links.GetLastExitRetractFlg());
        EXPECT_NEAR(links.GetFirstEntryApproachHeight(), c.height, 1e-12);
        EXPECT_NEAR(links.GetLastExitRetractHeight(), c.height, 1e-12);
    }
}

}  // namespace

#include "kavri/host/Geometry2D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::Geometry2D;
using KVM::SSE::Vector2d;

TEST(Geometry2D, ArcBoundsReachTheAxesTheArcPasses) {
    const struct {
        bool clockwise;
        double upper, left;
    } cases[] = {
        {false, 1.0, 0.0},   // (1,0) to (0,1) the short way: its bounds are its ends
        {true, 1.0, -1.0},   // the long way round passes -X and -Y
    };
    for (const auto& c : cases) {
        Curve curve;
        curve.AddArc({0, 0}, {1, 0}, {0, 1}, c.clockwise);
        const KVRect r = curve.GetBoundRect();
        EXPECT_DOUBLE_EQ(r.upper, c.upper);
        EXPECT_DOUBLE_EQ(r.left, c.left);
        EXPECT_DOUBLE_EQ(r.lower, c.clockwise ? -1.0 : 0.0);
    }
}

TEST(Geometry2D, ArcSweepSignAndMirroring) {
    const Arc ccw({0, 0}, {1, 0}, {0, 1}, false);
    const Arc cw({0, 0}, {1, 0}, {0, 1}, true);
    EXPECT_NEAR(ccw.GetSweep(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(cw.GetSweep(), -3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(Arc({0, 0}, {1, 0}, {1, 0}, false).GetSweep(), 2 * std::numbers::pi, 1e-12);
    EXPECT_EQ(Arc({0, 0}, {0, 0}, {0, 0}, true).GetSweep(), 0.0);

    // Mirroring X turns the arc's direction round; the bounds follow the points.
    Curve curve;
    curve.AddArc({0, 0}, {1, 0}, {0, 1}, false);
    KVM::SSE::Matrix3d mirror;
    mirror(0, 0) = -1;
    curve *= mirror;
    const auto& arc = static_cast<const Arc&>(curve.GetAt(0));
    EXPECT_TRUE(arc.IsClockwise());
    EXPECT_EQ(arc.GetStart(), Vector2d(-1, 0));
    EXPECT_DOUBLE_EQ(curve.GetBoundRect().left, -1.0);
}

}  // namespace KAVRI_UNIT_ID

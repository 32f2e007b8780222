#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "KernelFixtures.h"
#include "kavri/kernel/mwCurve.h"
#include "kavri/kernel/mwException.h"

namespace KAVRI_UNIT_ID {

namespace {
using P = cadcam::mwTPoint3d<double>;

using KernelTests::Line;
mwCurve Arc(P s, P e, P c, P n, int dir = 1) {
    return mwGeos2Nurbs::Convert(geoDef::mwTArcCircleFactory<double>::Create(s, e, c, n, (s - c).Length(), dir));
}

TEST(KernelCurve, LineEvaluates) {
    mwCurve l = Line({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(l.GetDegree(), 1);
    EXPECT_NEAR((l.EvaluatePoint(0.5) - P(5, 0, 0)).Length(), 0, 1e-12);
    EXPECT_EQ(l.GetEndPoint(), P(10, 0, 0));
}

TEST(KernelCurve, ArcStaysOnItsCircle) {
    mwCurve a = Arc({10, 0, 0}, {-10, 0, 0}, {0, 0, 0}, {0, 0, 1});  // half circle through +Y
    for (int i = 0; i <= 20; ++i) {
        P p = a.EvaluatePoint(a.GetStartParameter() + (a.GetEndParameter() - a.GetStartParameter()) * i / 20.0);
        EXPECT_NEAR(p.Length(), 10, 1e-9);
        EXPECT_GE(p.y(), -1e-9);
    }
    mwCurve cw = Arc({10, 0, 0}, {-10, 0, 0}, {0, 0, 0}, {0, 0, 1}, -1);  // through -Y
    P mid = cw.EvaluatePoint((cw.GetStartParameter() + cw.GetEndParameter()) / 2);
    EXPECT_NEAR(mid.y(), -10, 1e-9);
    mwCurve full = Arc({5, 0, 0}, {5, 0, 0}, {0, 0, 0}, {0, 0, 1});
    EXPECT_NEAR((full.GetEndPoint() - P(5, 0, 0)).Length(), 0, 1e-9);
    EXPECT_NEAR((full.EvaluatePoint((full.GetStartParameter() + full.GetEndParameter()) / 2) - P(-5, 0, 0)).Length(), 0, 1e-9);
}

TEST(KernelCurve, ReverseAndConcatenate) {
    mwCurve l = Line({0, 0, 0}, {10, 0, 0});
    l.Reverse();
    EXPECT_EQ(l.GetStartPoint(), P(10, 0, 0));
    mwCurve a = Line({0, 0, 0}, {10, 0, 0});
    mwCurve b = Arc({10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 0, 1});
    mwCurve j = a + b;
    EXPECT_EQ(j.GetDegree(), 2);
    EXPECT_NEAR((j.GetStartPoint() - P(0, 0, 0)).Length(), 0, 1e-12);
    EXPECT_NEAR((j.GetEndPoint() - P(0, 10, 0)).Length(), 0, 1e-9);
    // The line part stays straight after the degree was raised.
    EXPECT_NEAR(j.EvaluatePoint(0.5).y(), 0, 1e-12);
    // A gap is bridged by a straight piece.
    mwCurve g = Line({0, 0, 0}, {1, 0, 0}) + Line({2, 0, 0}, {3, 0, 0});
    EXPECT_NEAR((g.GetEndPoint() - P(3, 0, 0)).Length(), 0, 1e-12);
    EXPECT_EQ(g.ToBezierPieces().size(), 3u);
}

TEST(KernelCurve, ElevationKeepsTheShape) {
    mwCurve a = Arc({10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 0, 1});
    mwCurve e = a;
    e.ElevateDegree();
    EXPECT_EQ(e.GetDegree(), 3);
    for (int i = 0; i <= 10; ++i) {
        double t = i / 10.0;
        EXPECT_NEAR(e.EvaluatePoint(t).Length(), 10, 1e-9);
    }
}

TEST(KernelCurve, InvalidCurvesAreRefused) {
    EXPECT_THROW(mwCurve({{0, 0, 0, 1}, {1, 0, 0, 1}}, 1, {0, 1}), misc::mwException);
    EXPECT_THROW(mwCurve({{0, 0, 0, 1}, {1, 0, 0, 1}}, 1, {0, 0, 1, 0.5}), misc::mwException);
    EXPECT_THROW(mwCurve({{0, 0, 0, 0}, {1, 0, 0, 1}}, 1, {0, 0, 1, 1}), misc::mwException);
    mwCurvArray arr;
    EXPECT_THROW(arr.GetCurve(0), misc::mwException);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The rules of the threading pages that need no form: the pitch a cutter
// reaches, the side, cutting direction and tilt a cutter dictates, counts of
// equal steps, the conical select's item, and the thread segment with the
// cone's frame.

#include "ui/turning/TurningStrategyTabParts.h"
#include "ui/turning/threading/ThreadingRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::Turning;
using KVM::SSE::Vector3d;

namespace {

ThreadCutterData Cutter(double orientation, int hand, int side) {
    ThreadCutterData cutter;
    cutter.orientation = orientation;
    cutter.hand = hand;
    cutter.toolSide = side;
    return cutter;
}

TEST(ThreadingRules, PitchMaximumFromProfileAngleAndDepth) {
    struct Case {
        int angle;
        double depth;
        double maximum;
    };
    // 60° rounds to 1.05 rad first: floor(2·1.0·tan(0.525)·100)/100.
    for (const Case c : {Case{60, 1.0, 1.15}, Case{60, 1.5, 1.73}, Case{55, 1.0, 1.04}, Case{60, 0.0, 0.0}, Case{0, 1.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.angle << "° depth " << c.depth);
        EXPECT_NEAR(PitchMaximum(c.angle, c.depth), c.maximum, 1e-12);
    }
}

TEST(ThreadingRules, CutterAcrossTheShankFixesTheCuttingDirection) {
    struct Case {
        int hand, strategyType, threadDirection;
        std::optional<int> direction;
    };
    const Case cases[] = {
        {1, kThreadOutside, 0, 0},  {-1, kThreadOutside, 0, 1}, {-1, kThreadOutside, 1, 0}, {1, kThreadOutside, 1, 1},
        {-1, kThreadInside, 0, 0},  {1, kThreadInside, 0, 1},   {1, kThreadInside, 1, 0},   {-1, kThreadInside, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hand " << c.hand << " type " << c.strategyType << " dir " << c.threadDirection);
        EXPECT_EQ(FixedCuttingDirection(Cutter(90.0, c.hand, 1), c.strategyType, c.threadDirection), c.direction);
    }
    EXPECT_EQ(FixedCuttingDirection(Cutter(0.0, 1, 1), kThreadOutside, 0), std::nullopt) << "a cutter along its shank leaves the choice";
    EXPECT_EQ(FixedCuttingDirection(std::nullopt, kThreadOutside, 0), std::nullopt) << "no thread cutter";
}

TEST(ThreadingRules, CuttingSideSignAndTilt) {
    struct Case {
        double orientation;
        int hand, side, strategyType, threadDirection, cuttingDirection;
        int sign, tilt;
    };
    const Case cases[] = {
        // Inside: the hand and the side decide the sign; no tilt.
        {0.0, 1, 1, kThreadInside, 0, 0, -1, 0},
        {0.0, -1, 2, kThreadInside, 0, 0, -1, 0},
        {0.0, 1, 2, kThreadInside, 0, 0, 1, 0},
        // Outside, across the shank: the hand and the side; no tilt.
        {90.0, 1, 2, kThreadOutside, 0, 0, -1, 0},
        {90.0, -1, 1, kThreadOutside, 0, 1, -1, 0},
        {90.0, 1, 1, kThreadOutside, 0, 0, 1, 0},
        // Outside, along the shank: the side, hand of thread and cutting direction.
        {0.0, 1, 1, kThreadOutside, 0, 0, 1, 1},
        {0.0, 1, 1, kThreadOutside, 0, 1, -1, -1},
        {0.0, 1, 2, kThreadOutside, 0, 0, -1, -1},
        {0.0, 1, 2, kThreadOutside, 0, 1, 1, 1},
        {0.0, 1, 1, kThreadOutside, 1, 1, 1, 1},
        {0.0, 1, 1, kThreadOutside, 1, 0, -1, -1},
        {0.0, 1, 2, kThreadOutside, 1, 0, 1, 1},
        // Any other orientation: neither.
        {45.0, 1, 1, kThreadOutside, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "o " << c.orientation << " hand " << c.hand << " side " << c.side << " type "
                                        << c.strategyType << " dir " << c.threadDirection << " cd " << c.cuttingDirection);
        const ThreadCutterData cutter = Cutter(c.orientation, c.hand, c.side);
        EXPECT_EQ(CuttingSideSign(cutter, c.strategyType, c.threadDirection, c.cuttingDirection), c.sign);
        EXPECT_EQ(TiltSign(cutter, c.strategyType, c.threadDirection, c.cuttingDirection), c.tilt);
    }
    EXPECT_EQ(CuttingSideSign(std::nullopt, kThreadInside, 0, 0), 1);
    EXPECT_EQ(TiltSign(std::nullopt, kThreadOutside, 0, 0), 0);
}

TEST(ThreadingRules, StepsThroughADepthRoundTripTheirCount) {
    for (const double total : {1.2, 10.0, 0.7, 3.3, 123.456})
        for (int n = 1; n <= 60; ++n) {
            const std::optional<double> step = StepFor(total, n);
            ASSERT_TRUE(step);
            EXPECT_EQ(StepsThrough(total, *step), n) << total << " in " << n;
        }
    struct Case {
        double total, step;
        std::optional<int> count;
    };
    const Case cases[] = {
        {1.2, 0.25, 5},  {10.0, 3.0, 4},  {10.0, 2.5, 4},         {0.0, 1.0, 1},
        {1.0, 0.0, std::nullopt},        {1.0, -1.0, std::nullopt}, {1.0, 1e-300, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(StepsThrough(c.total, c.step), c.count) << c.total << " / " << c.step;
    EXPECT_EQ(StepFor(10.0, 0), std::nullopt);
}

TEST(ThreadingRules, ConeAngleChoosesTheConicalItem) {
    EXPECT_EQ(ConicalItemForAngle(1.79), 0);
    EXPECT_EQ(ConicalItemForAngle(178.21), 1);
    EXPECT_EQ(ConicalItemForAngle(1.8), std::nullopt);
    EXPECT_EQ(ConicalItemForAngle(1.79 + 2e-8), std::nullopt);
}

// The MCS turned a quarter about Y: local Z runs along model -X, local X along
// model +Z, origin at (0, 0, 100) mm.
LCSystem TurnedSystem() { return LCSystem({0.0, 0.0, 0.1}, {0.0, 0.0, 1.0}, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}); }

void ExpectOrthonormal(const LCSystem& frame) {
    const Vector3d axes[] = {frame.GetXAxis(), frame.GetYAxis(), frame.GetZAxis()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(axes[i].Length(), 1.0, 1e-12);
        for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(axes[i].Dot(axes[j]), 0.0, 1e-12);
        EXPECT_FALSE(std::isnan(axes[i].x) || std::isnan(axes[i].y) || std::isnan(axes[i].z));
    }
}

TEST(ThreadingRules, ThreadSegmentEndsInATurnedSystem) {
    const LCSystem lcs = TurnedSystem();
    // Ø20 starting 5 mm along the axis, 25 long, cut towards -Z (Right).
    const ThreadSegmentEnds right = ThreadSegment(lcs, 20.0, 5.0, 25.0, 1, 1);
    EXPECT_TRUE(right.start.IsEqual({-5.0, 0.0, 110.0}, 1e-9)) << right.start.x << " " << right.start.z;
    EXPECT_TRUE(right.end.IsEqual({20.0, 0.0, 110.0}, 1e-9)) << right.end.x << " " << right.end.z;
    // Left runs towards +Z, and the negative sign takes the other side of the axis.
    const ThreadSegmentEnds left = ThreadSegment(lcs, 20.0, 5.0, 25.0, -1, 0);
    EXPECT_TRUE(left.start.IsEqual({-5.0, 0.0, 90.0}, 1e-9));
    EXPECT_TRUE(left.end.IsEqual({-30.0, 0.0, 90.0}, 1e-9));
}

TEST(ThreadingRules, ConeFrameIsOrthonormalAtTheMidpoint) {
    const LCSystem lcs = TurnedSystem();
    const ThreadSegmentEnds segment = ThreadSegment(lcs, 20.0, 5.0, 25.0, 1, 1);
    const LCSystem frame = ConeFrame(segment, lcs);
    ExpectOrthonormal(frame);
    EXPECT_TRUE(frame.GetOrigin().IsEqual((segment.start + segment.end) / 2000.0, 1e-12));

    const LCSystem straight = ConeFrame(ThreadSegment(LCSystem::GLOBAL, 20.0, -3.0, 25.0, 1, 0), LCSystem::GLOBAL);
    ExpectOrthonormal(straight);
    EXPECT_TRUE(straight.GetOrigin().IsEqual({0.01, 0.0, 0.0095}, 1e-12));

    // A thread of no length (from a radial edge) turns nothing and makes no NaN.
    const LCSystem none = ConeFrame(ThreadSegment(lcs, 20.0, 5.0, 0.0, 1, 1), lcs);
    ExpectOrthonormal(none);
    EXPECT_TRUE(none.GetXAxis().IsEqual(lcs.GetXAxis(), 0.0));
    EXPECT_TRUE(none.GetZAxis().IsEqual(lcs.GetZAxis(), 0.0));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

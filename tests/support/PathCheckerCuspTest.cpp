// The path checker's scallop measure and slope band on small generated paths:
// straight passes of a ball over a plane, level or tilted.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PathChecker.h"

namespace KAVRI_UNIT_ID {

namespace {

using namespace Kavri::Testing;

constexpr double kR = 3.0;

// Passes of a ball resting on the plane z = tan(tilt) * y, along X, `spacing`
// apart across the slope in the plane's own measure, one after the other.
StageList PassesOnPlane(double tiltDeg, double spacing, int count) {
    const double t = tiltDeg * std::numbers::pi / 180;
    StageList path;
    bool first = true;
    for (int k = 0; k < count; ++k) {
        // The contact k * spacing up the slope; the ball's centre lies r from it along the normal.
        const double cy = k * spacing * std::cos(t), cz = k * spacing * std::sin(t);
        const double y = cy - kR * std::sin(t), z = cz + kR * std::cos(t) - kR;
        for (double x : {0.0, 40.0}) {
            CheckStage s;
            s.kind = first ? "MoveFrom3D" : "Line3D";
            s.point = {k % 2 ? 40.0 - x : x, y, z};
            path.stages.push_back(s);
            first = false;
        }
    }
    return path;
}

Mesh Plane(double tiltDeg) {
    const double k = std::tan(tiltDeg * std::numbers::pi / 180);
    Mesh m;
    m.AddTriangle({-10, -10, -10 * k}, {50, -10, -10 * k}, {50, 40, 40 * k});
    m.AddTriangle({-10, -10, -10 * k}, {50, 40, 40 * k}, {-10, 40, 40 * k});
    return m;
}

TEST(PathCheckerScallop, MeasuresTheRidgeBetweenBallPassesAlongTheNormal) {
    for (double tilt : {0.0, 35.0}) {
        const double s = 1.5, t = tilt * std::numbers::pi / 180;
        const StageList path = PassesOnPlane(tilt, s, 4);
        const double expected = kR - std::sqrt(kR * kR - s * s / 4);
        // Between the second and third pass, and on the second.
        const P3 n{0, -std::sin(t), std::cos(t)};
        const auto at = [&](double along) { return P3{20, along * std::cos(t), along * std::sin(t)}; };
        const auto h = ScallopHeights(path, kR, 0.0, {{at(1.5 * s), n}, {at(s), n}, {at(20 * s), n}});
        EXPECT_NEAR(h[0], expected, 2e-3) << tilt;
        EXPECT_NEAR(h[1], 0.0, 1e-6) << tilt;
        EXPECT_TRUE(std::isinf(h[2])) << tilt;

        CheckOptions o;
        o.tool = ToolShape::Ball(2 * kR);
        o.tolerance = 0.002;
        o.scallopPoints = {{at(1.5 * s), n}, {at(2.5 * s), n}};
        o.maxScallop = expected;
        EXPECT_TRUE(CheckPath(path, o).empty()) << DescribeFaults(CheckPath(path, o));
        o.maxScallop = expected / 2;
        const auto faults = CheckPath(path, o);
        ASSERT_EQ(faults.size(), 1u) << tilt;
        EXPECT_EQ(faults[0].kind, PathFault::Kind::Scallop);
        EXPECT_NEAR(faults[0].amount, expected / 2, 3e-3);
    }
}

TEST(PathCheckerBand, FlagsCutsWhereTheSlopeUnderTheBallLeavesTheBand) {
    const Mesh plane = Plane(30);
    const StageList path = PassesOnPlane(30, 1.0, 3);
    struct Case {
        SlopeBand band;
        bool fault;
    };
    for (const Case& c : {Case{{0, 20}, true}, Case{{25, 40}, false}, Case{{40, 25}, false}, Case{{25, 40, true}, true},
                          Case{{35, 60, true}, false}}) {
        CheckOptions o;
        o.tool = ToolShape::Ball(2 * kR);
        o.part = &plane;
        o.slopeBand = c.band;
        const auto faults = CheckPath(path, o);
        EXPECT_EQ(!faults.empty(), c.fault) << c.band.from << " " << c.band.to << "\n" << DescribeFaults(faults);
        for (const auto& f : faults) EXPECT_EQ(f.kind, PathFault::Kind::OutsideBand);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The two-axis calculator (method 3) judged by the path checker: pockets with
// islands, profiles of closed and open contours, cycloid slots, levels and refusals.
#include <gtest/gtest.h>

#include "Fixtures2D.h"
#include "PathChecker2D.h"

namespace {
using namespace Calc2D;
using namespace Kavri::Testing;

TEST(TwoAxisRough, PocketAroundIslandsIsClearedClimbingWithinTheWalls) {
    Inputs s;
    s.pattern = 1;
    mwGeoLib geo = Make(s, PocketWithIslands());
    const auto path = Calc(geo);
    TwoAxisCheckOptions o;
    o.area = PocketRegion();
    o.toolRadius = 3;
    o.tolerance = 0.03;
    o.top = 0;
    o.bottom = -5;
    o.maxStepDown = 2.5;
    o.clearanceHeight = 10;
    const auto faults = CheckTwoAxisPath(Stages(path), o);
    EXPECT_TRUE(faults.empty()) << faults.size() << "\n" << DescribeTwoAxisFaults(faults).substr(0, 3000);
}

}  // namespace

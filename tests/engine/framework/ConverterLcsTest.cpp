// Coordinate systems of the geometry queries.

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KAVRI_UNIT_ID {

namespace CF = Kavri::Cam::MW::ConverterFunctions;
using KVM::SSE::Vector3d;

TEST(ConverterLcs, NullMcsIsGlobalAndAnMcsGivesItsOwnSystemByReference) {
    EXPECT_EQ(&CF::GetLcs(nullptr), &LCSystem::GLOBAL);

    const LCSystem system({0.1, 0.2, 0.3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const Kavri::Cam::MCS mcs(system);
    EXPECT_EQ(&CF::GetLcs(&mcs), &CF::GetLcs(&mcs));
    EXPECT_EQ(&CF::GetLcs(&mcs), &mcs.GetLCSystem());

    const auto map = CF::GetMapToGlobal(system);
    const Vector3d p = map.TransformPoint({1, 0, 0});
    EXPECT_TRUE(p.IsEqual({0.1, 1.2, 0.3}, 1e-12)) << p;
}

TEST(ConverterLcs, SystemOfABoxGetsAUnitYAxisFromZCrossX) {
    kvpk::UniqueEntityPtr<int> box(Kavri::Geometry::MakeBox({0, 0, 0}, 0.1, 0.04, 0.02));
    LCSystem out;
    ASSERT_TRUE(CF::GetLCSystem({box.get()}, out));
    EXPECT_NEAR(out.zAxis.Length(), 1.0, 1e-9);
    EXPECT_NEAR(out.yAxis.Length(), 1.0, 1e-9);
    EXPECT_TRUE(out.yAxis.IsEqual(out.zAxis.Cross(out.xAxis).Normalized(), 1e-12));
    // The basis sits in the box: within the block's extents.
    EXPECT_GE(out.origin.x, -1e-9);
    EXPECT_LE(out.origin.x, 0.1 + 1e-9);
}

TEST(ConverterLcs, RejectedTagsLeaveTheSystemUntouchedAndTheErrorFlushed) {
    LCSystem out({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const LCSystem before = out;
    EXPECT_FALSE(CF::GetLCSystem({987654}, out));
    EXPECT_EQ(out, before);
    EXPECT_EQ(kvpk::concurrency::Manager::PeekLastError().code, PK_ERROR_no_errors);
}

}  // namespace KAVRI_UNIT_ID

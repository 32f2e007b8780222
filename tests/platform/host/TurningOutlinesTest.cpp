// The owning tag list, ranges, projection on a line, and the outlines of
// turning: spun outlines (whole turn and at a fixed angle), growth and the
// cut back to the turning half plane.

#include "kavri/geometry/Algorithms.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/AutoBodyArray.h"
#include "kavri/host/RangeWithUnit.h"
#include "kavri/host/TurningOutlines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using KVM::SSE::Matrix4d;
using KVM::SSE::Vector3d;
namespace WOC = Kavri::Cam::Algorithms::WireOutlineCalculator;

namespace {
bool Alive(int tag) {
    PK_LOGICAL_t alive = PK_LOGICAL_false;
    return PK_ENTITY_is(tag, &alive) == PK_ERROR_no_errors && alive;
}

PK_BOX_s Box(int body, const LCSystem& system = LCSystem::GLOBAL) {
    return Algorithms::NABoxCalculator::Get({body}, {}, system);
}

std::shared_ptr<IEnumerable<PKBodyInfo>> Infos(std::vector<std::pair<int, Matrix4d>> bodies) {
    std::vector<PKBodyInfo> infos;
    for (auto& [tag, placement] : bodies) infos.push_back({kvpk::SharedEntityPtr(tag), placement, 0});
    return std::make_shared<VectorSequence<PKBodyInfo>>(std::move(infos));
}

// A two-step turned part on the Z axis: radius 20 mm up to 30 mm, 10 mm up to 60 mm.
int SteppedShaft() {
    return Kavri::Geometry::MakeRevolved(
        {{0, 0, 0}, {0.02, 0, 0}, {0.02, 0, 0.03}, {0.01, 0, 0.03}, {0.01, 0, 0.06}, {0, 0, 0.06}}, {0, 0, 0},
        {0, 0, 1}, 2 * M_PI);
}
}  // namespace

TEST(AutoBodyArray, DeletesWhatItStillListsAndKeepsWhatWasHandedOut) {
    const int a = Kavri::Geometry::MakeBox({0, 0, 0}, 1, 1, 1);
    const int b = Kavri::Geometry::MakeBox({2, 0, 0}, 1, 1, 1);
    const int c = Kavri::Geometry::MakeBox({4, 0, 0}, 1, 1, 1);
    {
        AutoBodyArray array;
        array.push_back(a);
        array.push_back(0);  // an empty slot keeps parallel lists aligned
        array.push_back(b);
        array.push_back(b);  // listed twice, deleted once
        array.push_back(c);
        EXPECT_EQ(array.size(), 5u);
        EXPECT_EQ(array.Release(4), c);
        EXPECT_EQ(array[4], 0);
        EXPECT_EQ(array.Release(99), 0);
    }
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(b));
    EXPECT_TRUE(Alive(c));
    {
        AutoBodyArray array({c});
        AutoBodyArray moved(std::move(array));
        EXPECT_TRUE(array.empty());
        EXPECT_EQ(moved.ReleaseAll(), std::vector<int>{c});
        EXPECT_TRUE(moved.empty());
    }
    EXPECT_TRUE(Alive(c));
    PK_ENTITY_delete(1, &c);
}

TEST(RangeWithUnit, ReadsItsEndsInAnyLengthUnitAndKeepsTheirOrder) {
    const kvaux::RangeWithUnit range(80.0, 20.0, KVUnits::Millimeter);
    EXPECT_DOUBLE_EQ(range.GetMinAs(KVUnits::Meter), 0.08);
    EXPECT_DOUBLE_EQ(range.GetMaxAs(KVUnits::Meter), 0.02);
    EXPECT_DOUBLE_EQ(range.GetMax(), 20.0);
    Vector3d foot;
    proj_pt_to_line({0, 0, 1}, {0, 0, 2}, {3, 4, 5}, foot);
    EXPECT_EQ(foot, Vector3d(0, 0, 5));
    proj_pt_to_line({1, 1, 1}, {0, 0, 0}, {3, 4, 5}, foot);
    EXPECT_EQ(foot, Vector3d(1, 1, 1));
}

TEST(TurningOutlines, SpunOutlineIsTheHalfSectionInTheSystem) {
    const int shaft = SteppedShaft();
    // The shaft moved 0.1 m along X and the system's axis on it, turned so
    // that its radial axis is global Y.
    const Matrix4d shift = Matrix4d::Translation({0.1, 0, 0});
    const LCSystem system({0.1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const auto wire = WOC::GetSpun(Infos({{shaft, shift}}), system, false, DoubleValue(0.0, KVUnits::Degree),
                                   DoubleValue(0.1, KVUnits::Millimeter));
    ASSERT_TRUE(wire);
    const PK_BOX_s box = Box(wire.get(), system);
    EXPECT_NEAR(box.coord[0], 0.0, 1e-7);
    EXPECT_NEAR(box.coord[3], 0.02, 1e-6);
    EXPECT_NEAR(box.coord[1], 0.0, 1e-9);
    EXPECT_NEAR(box.coord[4], 0.0, 1e-9);
    EXPECT_NEAR(box.coord[2], 0.0, 1e-7);
    EXPECT_NEAR(box.coord[5], 0.06, 1e-7);
    EXPECT_FALSE(WOC::GetSpun(Infos({}), system, false, DoubleValue(0.0), DoubleValue(1e-4)));
}

TEST(TurningOutlines, AFixedAngleGivesTheSectionAtThatAngle) {
    // A block beside the axis: x from 10 to 30 mm, y from -5 to 5 mm.
    const int block = Kavri::Geometry::MakeBox({0.01, -0.005, 0}, 0.02, 0.01, 0.04);
    const auto infos = Infos({{block, Matrix4d::IDENTITY}});
    const auto swept = WOC::GetSpun(infos, LCSystem::GLOBAL, false, DoubleValue(0.0, KVUnits::Degree), DoubleValue(1e-4));
    const auto atZero = WOC::GetSpun(infos, LCSystem::GLOBAL, true, DoubleValue(0.0, KVUnits::Degree), DoubleValue(1e-4));
    const auto atRight = WOC::GetSpun(infos, LCSystem::GLOBAL, true, DoubleValue(90.0, KVUnits::Degree), DoubleValue(1e-4));
    ASSERT_TRUE(swept && atZero);
    // The swept outline reaches past the block's face towards its far corner
    // (sampled turns); the section at 0 only to its face.
    EXPECT_GE(Box(swept.get()).coord[3], 0.03 - 1e-7);
    EXPECT_LE(Box(swept.get()).coord[3], std::hypot(0.03, 0.005) + 1e-7);
    EXPECT_NEAR(Box(atZero.get()).coord[0], 0.01, 1e-7);
    EXPECT_NEAR(Box(atZero.get()).coord[3], 0.03, 1e-7);
    EXPECT_NEAR(Box(atZero.get()).coord[4], 0.0, 1e-9);
    EXPECT_FALSE(atRight) << "the half plane at 90 degrees misses the block";
}

TEST(TurningOutlines, CutByLcsKeepsTheRadialSideAndExpandGrows) {
    // A rectangle across the axis: x from -10 to 20 mm, z from 0 to 40 mm.
    const int rectangle = Kavri::Geometry::MakePolylineWire(
        {{-0.01, 0, 0}, {0.02, 0, 0}, {0.02, 0, 0.04}, {-0.01, 0, 0.04}, {-0.01, 0, 0}});
    const auto cut = WOC::CutByLcs(rectangle, LCSystem::GLOBAL);
    ASSERT_TRUE(cut);
    PK_BOX_s box = Box(cut.get());
    EXPECT_NEAR(box.coord[0], 0.0, 1e-9);
    EXPECT_NEAR(box.coord[3], 0.02, 1e-9);
    EXPECT_NEAR(box.coord[5], 0.04, 1e-9);
    EXPECT_TRUE(Alive(rectangle)) << "the given wire is kept";

    const auto grown = WOC::Expand(cut.get(), DoubleValue(2.0, KVUnits::Millimeter));
    ASSERT_TRUE(grown);
    box = Box(grown.get());
    EXPECT_NEAR(box.coord[0], -0.002, 1e-7);
    EXPECT_NEAR(box.coord[3], 0.022, 1e-7);

    // Wholly on the other side of the axis: nothing.
    const int behind = Kavri::Geometry::MakePolylineWire(
        {{-0.03, 0, 0}, {-0.02, 0, 0}, {-0.02, 0, 0.01}, {-0.03, 0, 0.01}, {-0.03, 0, 0}});
    EXPECT_FALSE(WOC::CutByLcs(behind, LCSystem::GLOBAL));
    PK_ENTITY_delete(1, &rectangle);
    PK_ENTITY_delete(1, &behind);
}

}  // namespace KAVRI_UNIT_ID

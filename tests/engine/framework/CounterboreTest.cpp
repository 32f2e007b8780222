#include "HoleFixtures.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/geometry/Solids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Tools2;
using namespace holetest;

namespace {

std::unique_ptr<Tool> Counterbore(double pilotDiameter, double cornerRadius) {
    return NewTool<CounterboreAxialToolLogic>([&](auto& c) {
        SetMm(c.Diameter, 12);
        SetMm(c.PilotDiameter, pilotDiameter);
        SetMm(c.CornerRadius, cornerRadius);
    });
}

class Counterbores : public ::testing::TestWithParam<NamedFrame> {};

TEST(Countersinks, DepthAndDiameterFollowTheToolsCone) {
    auto countersink = NewTool<CountersinkAxialToolLogic>([](auto& t) {
        SetDeg(t.Angle, 90);
        SetMm(t.TipDiameter, 2);
    });
    auto drill = NewTool<DrillAxialToolLogic>([](auto& t) { SetDeg(t.PointAngle, 90); });
    auto chamfer = NewTool<ChamferMillLogic>([](auto& t) {
        SetMm(t.TipDiameter, 2);
        SetDeg(t.ChamferAngle, 45);
    });
    auto mill = NewTool<CylinderMillLogic>();

    const struct {
        const char* name;
        Tool* tool;
        double diameter, depth;  // mm: the depth at which the tool cuts the diameter
    } cases[] = {
        {"countersink", countersink.get(), 10.0, 4.0},
        {"drill", drill.get(), 10.0, 5.0},
        {"chamfer mill", chamfer.get(), 10.0, 4.0},
    };
    for (const auto& c : cases) {
        const DoubleValue depth = CF::GetCountersinkHoleDepth(DoubleValue(c.diameter, KVUnits::Millimeter), c.tool);
        EXPECT_EQ(depth.GetUnit(), KVUnits::Meter.GetUnit()) << c.name;
        EXPECT_NEAR(InMm(depth), c.depth, 1e-9) << c.name;
        EXPECT_NEAR(InMm(CF::GetCountersinkHoleDiameter(DoubleValue(c.depth / 1000, KVUnits::Meter), c.tool)),
                    c.diameter, 1e-9)
            << c.name;
    }
    // Not wider than the tip: nothing to sink. Other tools: nothing.
    for (double diameter : {2.0, 1.0}) {
        EXPECT_EQ(CF::GetCountersinkHoleDepth(DoubleValue(diameter, KVUnits::Millimeter), countersink.get()).GetValue(), 0.0);
        EXPECT_EQ(CF::GetCountersinkHoleDepth(DoubleValue(diameter, KVUnits::Millimeter), chamfer.get()).GetValue(), 0.0);
    }
    for (Tool* other : {mill.get(), static_cast<Tool*>(nullptr)}) {
        EXPECT_EQ(CF::GetCountersinkHoleDepth(DoubleValue(0.01, KVUnits::Meter), other).GetValue(), 0.0);
        EXPECT_EQ(CF::GetCountersinkHoleDiameter(DoubleValue(0.004, KVUnits::Meter), other).GetValue(), 0.0);
    }
}

TEST_P(Counterbores, FaceDiameterOfCylindersAndOfCircleEdgesSquareToTheDirection) {
    HoleJob job(GetParam().frame);
    auto& block = job.AddSolid(CounterboreBlock());
    SelectableObject* wall = job.Face(block, PK_CLASS_cyl, mm(6));
    SelectableObject* floor = job.PlaneAt(block, mm(13));
    SelectableObject* top = job.PlaneAt(block, mm(20));
    const KVM::SSE::Vector3d z = job.Frame().GetZAxis();
    const KVM::SSE::Vector3d tilted = job.DirectionToGlobal({0.3, 0, 1});

    const struct {
        const char* name;
        const SelectableObject* face;
        KVM::SSE::Vector3d direction;
        double largest, smallest;  // mm
    } cases[] = {
        {"cylinder, any direction", wall, job.Frame().GetXAxis(), 12.0, 12.0},
        {"floor annulus", floor, z, 12.0, 6.0},
        {"floor annulus, seen from below", floor, -z, 12.0, 6.0},
        {"floor, direction tilted", floor, tilted, 0.0, 0.0},
        {"top with the bore's rim", top, z, 12.0, 12.0},
        {"no face", nullptr, z, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(InMm(CF::GetFaceDiameter(c.face, c.direction, true)), c.largest, 1e-9) << c.name;
        EXPECT_NEAR(InMm(CF::GetFaceDiameter(c.face, c.direction, false)), c.smallest, 1e-9) << c.name;
    }
}

TEST_P(Counterbores, DiameterAndDepthFromThePicks) {
    HoleJob job(GetParam().frame);
    auto& block = job.AddSolid(CounterboreBlock());
    auto& small = job.AddSolid(Kavri::Geometry::MakeBox({0, 0, 0}, mm(10), mm(10), mm(5)));
    SelectableObject* wall = job.Face(block, PK_CLASS_cyl, mm(6));
    SelectableObject* floor = job.PlaneAt(block, mm(13));
    SelectableObject* tiltedPlane = &job.AddWorkplane(mm(25, 17, 13), {1, 0, 2});
    SelectableObject* top = &job.AddPoint(mm(20, 20, 20));
    SelectableObject* besideAxis = &job.AddPoint(mm(25, 20, 13));

    const struct {
        const char* name;
        SelectableObject *first, *second;
        double diameter, depth;  // mm
    } cases[] = {
        {"two vertices", job.VertexAt(small, mm(0, 0, 0)), job.VertexAt(small, mm(0, 0, 5)), 0.0, 5.0},
        {"point and floor", top, floor, 0.0, 7.0},
        {"point alone", top, nullptr, 0.0, 0.0},
        {"cylinder alone", wall, nullptr, 12.0, 7.0},
        {"cylinder and tilted workplane", wall, tiltedPlane, 12.0, 7.0},
        {"cylinder and floor", wall, floor, 12.0, 7.0},
        {"cylinder and a point beside its axis", wall, besideAxis, 12.0, 7.0},
        {"floor first", floor, wall, 0.0, 0.0},
        {"nothing", nullptr, wall, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto [diameter, depth] = CF::GetCounterboreHoleParams(c.first, c.second, job.Frame());
        EXPECT_NEAR(InMm(diameter), c.diameter, 1e-9) << c.name;
        EXPECT_NEAR(InMm(depth), c.depth, 1e-9) << c.name;
    }
}

TEST_P(Counterbores, PicksAreCheckedAgainstTheTool) {
    HoleJob job(GetParam().frame);
    auto& block = job.AddSolid(CounterboreBlock());
    auto& twin = job.AddSolid(CounterboreBlock());
    auto& filleted = job.AddSolid(FilletedCounterboreBlock());
    SelectableObject* wall = job.Face(block, PK_CLASS_cyl, mm(6));
    SelectableObject* floor = job.PlaneAt(block, mm(13));
    SelectableObject* twinFloor = job.PlaneAt(twin, mm(13));
    SelectableObject* filletedWall = job.Face(filleted, PK_CLASS_cyl, mm(6));
    SelectableObject* filletedFloor = job.PlaneAt(filleted, mm(13));
    SelectableObject* above = &job.AddPoint(mm(20, 20, 25));
    SelectableObject* onAxisBelow = &job.AddPoint(mm(20, 20, 10));
    SelectableObject* sideways = &job.AddPoint(mm(21, 20, 10));
    SelectableObject* inBore = &job.AddPoint(mm(20, 20, 15));
    SelectableObject* workplane = &job.AddWorkplane(mm(0, 0, 13), {0, 0, 1});

    auto pilot6 = Counterbore(6, 1);
    auto pilot7 = Counterbore(7, 1);
    auto noPilot = Counterbore(0, 1);
    auto sharp = Counterbore(6, 0.5);
    auto drill = NewTool<DrillAxialToolLogic>();

    const struct {
        const char* name;
        SelectableObject *first, *second;
        Tool* tool;
        bool valid;
    } cases[] = {
        {"point alone", above, nullptr, pilot6.get(), true},
        {"two points on one axis", above, onAxisBelow, pilot6.get(), true},
        {"two points 1 mm apart sideways", above, sideways, pilot6.get(), false},
        {"point above the floor, pilot fits", above, floor, pilot6.get(), true},
        {"point above the floor, pilot too wide", above, floor, pilot7.get(), false},
        {"point below the floor", onAxisBelow, floor, pilot6.get(), false},
        {"point above a workplane", above, workplane, pilot7.get(), true},
        {"point above the floor, no pilot", above, floor, noPilot.get(), true},
        {"cylinder alone", wall, nullptr, pilot6.get(), true},
        {"cylinder and a point above it", wall, above, pilot6.get(), false},
        {"cylinder and a point inside it", wall, inBore, pilot6.get(), true},
        {"cylinder and its floor", wall, floor, pilot6.get(), true},
        {"cylinder and its floor, no pilot", wall, floor, noPilot.get(), false},
        {"cylinder and a workplane", wall, workplane, noPilot.get(), true},
        {"cylinder and another body's floor", wall, twinFloor, pilot6.get(), false},
        {"cylinder, fillet within the corner radius", filletedWall, filletedFloor, pilot6.get(), true},
        {"cylinder, fillet larger than the corner radius", filletedWall, filletedFloor, sharp.get(), false},
        // A tool of another kind has no pilot.
        {"drill: point above the floor", above, floor, drill.get(), true},
        {"drill: cylinder and its floor", wall, floor, drill.get(), false},
        {"floor first", floor, wall, pilot6.get(), false},
        {"no tool", above, floor, nullptr, false},
        {"nothing", nullptr, floor, pilot6.get(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CF::IsCounterboreHoleValid(c.first, c.second, job.Frame(), c.tool), c.valid) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Frames, Counterbores, ::testing::ValuesIn(Frames()),
                         [](const auto& info) { return info.param.name; });

}  // namespace

}  // namespace KAVRI_UNIT_ID

#include "HoleFixtures.h"

#include "engine/framework/ConverterFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Tools2;
using namespace holetest;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;


std::unique_ptr<Tool> Drill(double diameter, double pointAngle, double workingLength) {
    return NewTool<DrillAxialToolLogic>([&](auto& d) {
        SetMm(d.Diameter, diameter);
        SetDeg(d.PointAngle, pointAngle);
        SetMm(d.WorkingLength, workingLength);
    });
}

// The length of a drill's point.
double PointLength(double diameter, double pointAngle) { return diameter / (2 * std::tan(pointAngle / 2 * kDegree)); }

class HoleDepths : public ::testing::TestWithParam<NamedFrame> {};

// A face and tool and the depth (mm) the query gives for them.
struct DepthCase {
    const char* name;
    const SelectableObject* face;
    Tool* tool;
    double depth;
};

TEST_P(HoleDepths, CenteringStopsWhereACuttingConeTouchesTheRim) {
    HoleJob job(GetParam().frame);
    auto& block = job.AddSolid(ThroughHoleBlock());  // face 8 mm wide, 20 mm high
    SelectableObject* wall = job.Face(block, PK_CLASS_cyl, mm(4));

    auto pointTouches = Drill(10, 118, 60);
    auto flatEnd = Drill(10, 180, 60);
    auto sameShort = Drill(8, 118, 15);
    auto sameLong = Drill(8, 118, 60);
    auto centering = NewTool<CenteringAxialToolLogic>([](auto& c) {
        SetMm(c.Diameter, 10);
        SetMm(c.TipDiameter, 4);
        SetDeg(c.TipAngle, 118);
        SetDeg(c.BodyAngle, 90);
        SetMm(c.WorkingLength, 15);
    });
    auto mill = NewTool<CylinderMillLogic>([](auto& m) { SetMm(m.Diameter, 10); });

    const DepthCase cases[] = {
        {"point on the rim", wall, pointTouches.get(), 4.0 / std::tan(59 * kDegree)},  // 2.4035
        {"flat end on the rim", wall, flatEnd.get(), 0.0},
        {"as wide as the face, short", wall, sameShort.get(), 15.0},
        {"as wide as the face, long", wall, sameLong.get(), 20.0},
        {"body cone on the rim", wall, centering.get(), 15.0 - 1.0},
        {"no centering tool or drill", wall, mill.get(), 0.0},
        {"no tool", wall, nullptr, 0.0},
        {"no face", nullptr, pointTouches.get(), 0.0},
    };
    for (const auto& c : cases) {
        const DoubleValue depth = CF::GetCenteringCylHoleDepth(c.face, job.Frame(), c.tool);
        EXPECT_EQ(depth.GetUnit(), KVUnits::Meter.GetUnit()) << c.name;
        EXPECT_NEAR(InMm(depth), c.depth, 1e-6) << c.name;
    }
    EXPECT_NEAR(CF::GetCenteringCylHoleDepth(wall, job.Frame(), pointTouches.get()).GetValue(), 0.0024035, 1e-7);
}

TEST_P(HoleDepths, DrillingDepthIsBoundByWorkingLengthAndFaceHeight) {
    HoleJob job(GetParam().frame);
    auto& through = job.AddSolid(ThroughHoleBlock());    // 8 mm wide, 20 mm high
    auto& countersunk = job.AddSolid(CountersinkBlock());  // cone 16 mm wide, 4 mm high, 45 degrees
    SelectableObject* wall = job.Face(through, PK_CLASS_cyl, mm(4));
    SelectableObject* cone = job.Face(countersunk, PK_CLASS_cone);

    auto same = Drill(8, 118, 60);
    auto flatEnd = Drill(10, 180, 60);
    auto narrowShort = Drill(6, 118, 15);
    auto narrowLong = Drill(6, 118, 60);
    auto wide = Drill(10, 118, 60);
    auto mill = NewTool<CylinderMillLogic>([](auto& m) { SetMm(m.Diameter, 6); });

    const DepthCase cases[] = {
        {"point as wide as the face", wall, same.get(), PointLength(8, 118)},
        {"flat end wider than the face", wall, flatEnd.get(), 0.0},
        {"narrower, working length", wall, narrowShort.get(), 15.0},
        {"narrower, face height", wall, narrowLong.get(), 20.0},
        {"cone meets the drill's diameter", cone, wide.get(), 3.0},
        {"no drill", wall, mill.get(), 0.0},
        {"no drill, face without width", job.FaceWithoutWidth(through), mill.get(), 0.0},
        {"no tool", wall, nullptr, 0.0},
        {"no face", nullptr, same.get(), 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(InMm(CF::GetDrillingDepthForCylHole(c.face, job.Frame(), c.tool)), c.depth, 1e-6) << c.name;
    }
}

TEST_P(HoleDepths, ConicHolesGiveDepthAndDiameter) {
    HoleJob job(GetParam().frame);
    auto& countersunk = job.AddSolid(CountersinkBlock());
    auto& undercut = job.AddSolid(UndercutBlock(false));
    auto& blindUndercut = job.AddSolid(UndercutBlock(true));
    auto* part = &job.Doc().AddObject(std::make_unique<Part>(), Kavri::Cam::UniqueIdentifier::FromWords(7, 7, 7, 7), L"part");
    part->AddReferencedObject(&countersunk);
    part->AddReferencedObject(&blindUndercut);

    SelectableObject* sink = job.Face(countersunk, PK_CLASS_cone);
    SelectableObject* wall = job.Face(countersunk, PK_CLASS_cyl, mm(4));
    SelectableObject* under = job.Face(undercut, PK_CLASS_cone);
    SelectableObject* blindUnder = job.Face(blindUndercut, PK_CLASS_cone);
    auto drill10 = Drill(10, 118, 60);
    auto drill8 = Drill(8, 118, 60);
    auto drill6 = Drill(6, 118, 60);
    auto sphere = NewTool<SphereMillLogic>([](auto& m) { SetMm(m.Diameter, 6); });

    const double slope = std::tan(10 * kDegree);
    const double undercutTop = 2 * (3 + slope);  // the small diameter, at the top

    const struct {
        const char* name;
        SelectableObject* face;
        Tool* tool;
        const Part* part;
        std::optional<std::pair<double, double>> expected;  // depth, diameter in mm
    } cases[] = {
        // Opening upwards, open below: down to where the cone is as wide as
        // the drill, plus the drill's point.
        {"countersink", sink, drill10.get(), part, std::pair{3.0 + PointLength(10, 118), 16.0}},
        // Opening downwards: a drill wider than the top cannot pass.
        {"undercut, drill wider than its top", under, drill8.get(), part, std::pair{0.0, undercutTop}},
        {"blind undercut, no part to end in", blindUnder, drill6.get(), nullptr, std::pair{12.0 + PointLength(6, 118), undercutTop}},
        {"blind undercut ending at the face's bottom", blindUnder, drill6.get(), part, std::nullopt},
        {"tool without entrance angle", sink, sphere.get(), part, std::nullopt},
        {"cylinder face", wall, drill10.get(), part, std::nullopt},
        {"no tool", sink, nullptr, part, std::nullopt},
        {"no face", nullptr, drill10.get(), part, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = CF::GetDrillingParamsForConicHole(c.face, job.Frame(), c.tool, c.part);
        ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.name;
        if (!result) continue;
        EXPECT_NEAR(InMm(result->first), c.expected->first, 1e-6) << c.name;
        EXPECT_NEAR(InMm(result->second), c.expected->second, 1e-6) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, HoleDepths, ::testing::ValuesIn(Frames()),
                         [](const auto& info) { return info.param.name; });

}  // namespace

}  // namespace KAVRI_UNIT_ID

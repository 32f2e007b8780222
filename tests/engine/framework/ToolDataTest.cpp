#include "HoleFixtures.h"

#include "engine/framework/ConverterFunctions.h"

#include "kavri/host/Machining.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Tools2;
using namespace holetest;

namespace {

std::unique_ptr<Tool> M8Tap() {
    return NewTool<TapAxialToolLogic>([](TapAxialToolParametersAccessor& t) {
        SetMm(t.Diameter, 8);
        SetMm(t.Pitch, 1.25);
        SetMm(t.EntryLength, 2);
        SetMm(t.ChamferLength, 0.5);
        SetMm(t.ConicDepthAllowance, 0.3);
        SetMm(t.Length, 30);
        SetDeg(t.EntryAngle, 60);
        t.ThreadFactor.SetValue(DoubleValue(0.6));
        t.ThreadStandard.SetValue(static_cast<int>(ThreadStandard::MetricFine));
        t.ThreadDirection.SetValue(static_cast<int>(ThreadDirection::Left));
    });
}

// A logic that describes only the side and direction of its tools.
class SidedLogic : public IToolLogic {
public:
    SidedLogic() : IToolLogic(UniqueIdentifier::FromWords(0x51DE, 0, 0, 1)) {}
    ToolLogicInfo GetInfo() const override { return {}; }
    std::shared_ptr<const ParametersType> GetParametersType() const override { return nullptr; }
    bool FillGeometry(ToolGeometryRequest& request) const override {
        request.geometrySide = static_cast<ToolGeometrySide>(3);
        request.geometryDirection = static_cast<ToolGeometryDirection>(1);
        return request.partMask == 384 && request.side == 2;
    }
};

}  // namespace

TEST(ToolData, MillingDiameterAndStepoverComeFromTheMachiningsTool) {
    auto mill = NewTool<CylinderMillLogic>([](auto& m) { SetMm(m.Diameter, 10); });
    Machining withTool;
    withTool.SetToolReference(std::make_unique<DirectToolReference>(mill.get()));
    Machining withoutTool;

    bool found = false;
    EXPECT_NEAR(InMm(CF::GetMillingToolDiameter(&withTool, found)), 10.0, 1e-9);
    EXPECT_TRUE(found);
    EXPECT_NEAR(InMm(CF::GetMaxStepover(&withTool)), 4.0, 1e-9);

    for (const Machining* machining : {static_cast<const Machining*>(&withoutTool), static_cast<const Machining*>(nullptr)}) {
        found = true;
        EXPECT_EQ(CF::GetMillingToolDiameter(machining, found).GetValue(), 0.0);
        EXPECT_FALSE(found);
        EXPECT_EQ(CF::GetMaxStepover(machining).GetValue(), 0.0);
    }
}

TEST(ToolData, ThreadDataIsReadFromTapsOnly) {
    auto tap = M8Tap();
    EXPECT_NEAR(InMm(*CF::GetTapThreadDiameter(tap.get())), 8.0, 1e-9);
    EXPECT_NEAR(InMm(CF::GetTapThreadPitch(tap.get())), 1.25, 1e-9);
    EXPECT_EQ(CF::GetTapThreadStandard(tap.get()), ThreadStandard::MetricFine);
    EXPECT_EQ(CF::GetTapThreadDirection(tap.get()), ThreadDirection::Left);
    EXPECT_NEAR(InMm(CF::GetTapEntrancePart(tap.get())), 2.5, 1e-9);

    // A drill has members at the tap's positions; none of them is thread data.
    auto drill = NewTool<DrillAxialToolLogic>([](auto& d) { SetMm(d.Diameter, 8); });
    for (Tool* other : {drill.get(), static_cast<Tool*>(nullptr)}) {
        EXPECT_FALSE(CF::GetTapThreadDiameter(other));
        EXPECT_FALSE(CF::GetTapThreadStandard(other));
        EXPECT_FALSE(CF::GetTapThreadDirection(other));
        const DoubleValue pitch = CF::GetTapThreadPitch(other);
        EXPECT_EQ(pitch.GetValue(), 0.0);
        EXPECT_EQ(pitch.GetUnit(), KVUnits::Millimeter.GetUnit());
        EXPECT_EQ(CF::GetTapEntrancePart(other).GetValue(), 0.0);
    }
}

TEST(ToolData, EntranceAngleAndWorkingLengthByToolKind) {
    auto countersink = NewTool<CountersinkAxialToolLogic>([](auto& t) {
        SetDeg(t.Angle, 90);
        SetMm(t.WorkingLength, 31);
    });
    auto drill = NewTool<DrillAxialToolLogic>([](auto& t) {
        SetDeg(t.PointAngle, 118);
        SetMm(t.WorkingLength, 55);
    });
    auto centering = NewTool<CenteringAxialToolLogic>([](auto& t) { SetMm(t.WorkingLength, 22); });
    auto chamfer = NewTool<ChamferMillLogic>([](auto& t) { SetMm(t.WorkingLength, 33); });
    auto cylinder = NewTool<CylinderMillLogic>([](auto& t) { SetMm(t.WorkingLength, 45); });
    auto sphere = NewTool<SphereMillLogic>([](auto& t) { SetMm(t.WorkingLength, 44); });
    auto tap = M8Tap();
    auto bare = std::make_unique<Tool>();

    const struct {
        const char* name;
        Tool* tool;
        std::optional<double> angle;   // degrees
        std::optional<double> length;  // millimetres
    } cases[] = {
        {"countersink", countersink.get(), 90.0, 31.0},
        {"tap", tap.get(), 120.0, 30.0},  // length from its logic
        {"drill", drill.get(), 118.0, 55.0},
        {"centering", centering.get(), std::nullopt, 22.0},
        {"chamfer mill", chamfer.get(), std::nullopt, 33.0},
        {"cylinder mill", cylinder.get(), 0.0, 45.0},   // length from its logic
        {"sphere mill", sphere.get(), std::nullopt, 44.0},
        {"tool without logic", bare.get(), std::nullopt, std::nullopt},
        {"no tool", nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto angle = CF::GetToolEnteracneAngle(c.tool);
        ASSERT_EQ(angle.has_value(), c.angle.has_value()) << c.name;
        if (angle) {
            EXPECT_NEAR(angle->GetValueAs(KVUnits::Degree), *c.angle, 1e-9) << c.name;
        }
        const auto length = CF::GetToolWorkingLength(c.tool);
        ASSERT_EQ(length.has_value(), c.length.has_value()) << c.name;
        if (length) {
            EXPECT_EQ(length->GetUnit(), KVUnits::Meter.GetUnit()) << c.name;
            EXPECT_NEAR(InMm(*length), *c.length, 1e-9) << c.name;
        }
    }
}

TEST(ToolData, GeometrySideAndDirectionAreWhatTheLogicReports) {
    auto sided = std::make_unique<Tool>();
    sided->SetLogic(std::make_shared<SidedLogic>());
    auto mill = NewTool<CylinderMillLogic>();  // declines: milling tools have no side
    auto bare = std::make_unique<Tool>();

    EXPECT_EQ(CF::GetGeometryParamTool(sided.get()), std::pair(static_cast<ToolGeometrySide>(3), static_cast<ToolGeometryDirection>(1)));
    for (Tool* tool : {mill.get(), bare.get(), static_cast<Tool*>(nullptr)})
        EXPECT_EQ(CF::GetGeometryParamTool(tool), std::pair(ToolGeometrySideNone, ToolGeometryDirectionNone));
}

TEST(ToolData, ThreadInfoOfFacesIsEmptyWithoutThreadFeatures) {
    HoleJob job(GlobalFrame());
    auto& block = job.AddSolid(ThroughHoleBlock());
    SelectableObject* wall = job.Face(block, PK_CLASS_cyl, mm(4));
    EXPECT_FALSE(CF::GetThreadInfoEx(wall->AsIdentify()));
    EXPECT_FALSE(CF::GetThreadInfoEx(block.GetBody(0), static_cast<AddSelScnObj*>(wall)->GetEntity()));
}

class TapDepth : public ::testing::TestWithParam<NamedFrame> {};

// A tap in the countersink: its allowances plus the depth at which its entry
// taper (half-angle 60 degrees) narrows from the face's width to the thread
// diameter less the thread's depth.
TEST_P(TapDepth, TapReachesIntoAConicFaceByItsTaper) {
    HoleJob job(GetParam().frame);
    auto& block = job.AddSolid(CountersinkBlock());
    SelectableObject* cone = job.Face(block, PK_CLASS_cone);
    auto tap = M8Tap();

    const double taper = (16.0 - 8.0 + 2 * 1.25 * 0.6) / (2 * std::tan(60.0 * std::numbers::pi / 180.0));
    const auto depth = CF::GetTapMaxDepthForConicHoles(tap.get(), job.Frame(), cone);
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->GetUnit(), KVUnits::Meter.GetUnit());
    EXPECT_NEAR(InMm(*depth), 0.5 + 0.3 + taper, 1e-6);

    // Nothing to measure, a tool that is no tap, a face without width along
    // the frame's X, and entry angles outside (0, 90) degrees.
    auto drill = NewTool<DrillAxialToolLogic>();
    SelectableObject* side = job.FaceWithoutWidth(block);
    EXPECT_FALSE(CF::GetTapMaxDepthForConicHoles(nullptr, job.Frame(), cone));
    EXPECT_FALSE(CF::GetTapMaxDepthForConicHoles(tap.get(), job.Frame(), nullptr));
    EXPECT_FALSE(CF::GetTapMaxDepthForConicHoles(tap.get(), job.Frame(), &job.AddPoint(mm(1, 2, 3))));
    EXPECT_FALSE(CF::GetTapMaxDepthForConicHoles(drill.get(), job.Frame(), cone));
    EXPECT_FALSE(CF::GetTapMaxDepthForConicHoles(tap.get(), job.Frame(), side));
    for (double angle : {0.0, 90.0}) {
        SetDeg(TapAxialToolLogic::GetParameters(*tap).EntryAngle, angle);
        EXPECT_FALSE(CF::GetTapMaxDepthForConicHoles(tap.get(), job.Frame(), cone)) << angle;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, TapDepth, ::testing::ValuesIn(Frames()),
                         [](const auto& info) { return info.param.name; });

}  // namespace KAVRI_UNIT_ID

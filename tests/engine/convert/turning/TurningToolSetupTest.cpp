// The turning tool against the spindle direction: the three predicates, the
// kernel's cutting side, the tilt and reference point, the spindle direction
// a tool implies and the one-to-one turning parameters.

#include "TurningTestSupport.h"

#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ToolPathTaskContext.h"

#include "kavri/host/ToolLogics.h"
#include "kavri/host/TurningToolContour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {
using Testing::MakeTurningTool;
using Testing::Shaft;
using Testing::ToolOfMachining;
constexpr auto CW = RotationDirection::Clockwise;
constexpr auto CCW = RotationDirection::CounterClockwise;

DoubleValue Deg(double v) { return DoubleValue(v, KVUnits::Degree); }

struct ToolSetup {
    explicit ToolSetup(Tool* tool) : scope(Shaft().Rough(), tool), context(Shaft().Rough()) {}
    ToolOfMachining scope;
    ToolPathTaskContext context;
    mwGeoLib geoLib{1};
    TurningConverter converter{context, geoLib};
    mwTurningTpCalcParams& Turning() { return geoLib.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams(); }
};

TEST(TurningToolPredicates, FollowTheSideAndDirectionTable) {
    // side, direction; IsClockwiseAndRight CW/CCW; IsDirectionRelevant CW/CCW; IsReflectTool.
    const struct {
        int side, direction;
        bool rightCw, rightCcw, relevantCw, relevantCcw, reflect;
    } rows[] = {
        {1, 2, false, true, false, true, false}, {1, 1, true, false, false, true, true},
        {2, 2, false, true, true, false, true},  {2, 3, true, false, true, false, false},
        {0, 2, false, true, true, false, false}, {0, 1, true, false, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "side " << row.side << " direction " << row.direction);
        auto tool = MakeTurningTool(row.side, row.direction);
        EXPECT_EQ(TurningConverter::IsClockwiseAndRight(*tool, CW), row.rightCw);
        EXPECT_EQ(TurningConverter::IsClockwiseAndRight(*tool, CCW), row.rightCcw);
        EXPECT_EQ(TurningConverter::IsDirectionRelevant(*tool, CW), row.relevantCw);
        EXPECT_EQ(TurningConverter::IsDirectionRelevant(*tool, CCW), row.relevantCcw);
        EXPECT_EQ(TurningConverter::IsReflectTool(*tool), row.reflect);
        // The mirror condition is the negation of IsDirectionRelevant.
        EXPECT_EQ(TurningConverter::IsMirrored(tool.get(), CW), !row.relevantCw);
    }
    // No tool: side 0, so clockwise does not mirror and counter-clockwise does.
    EXPECT_FALSE(TurningConverter::IsMirrored(nullptr, CW));
    EXPECT_TRUE(TurningConverter::IsMirrored(nullptr, CCW));
}

TEST(TurningToolSetup, CuttingSideFromTheNearestCornerTurnedByTheAngle) {
    auto tool = MakeTurningTool(1, 2);
    const KVM::SSE::Vector2d corner = TurningConverter::GetToolCornerCenter(tool.get(), Deg(0));
    ASSERT_GT(std::abs(corner.x), 1e-6) << "a radial tool's corner lies off its tip radially";
    const double s = corner.x > 0 ? 1.0 : -1.0;
    {
        ToolSetup setup(tool.get());
        setup.converter.SetCuttingSide(tool.get(), CCW, Deg(0));  // relevant: sign +1
        EXPECT_EQ(setup.Turning().GetCuttingSide(), s > 0 ? 0 : 1);
        setup.converter.SetCuttingSide(tool.get(), CW, Deg(0));  // sign -1
        EXPECT_EQ(setup.Turning().GetCuttingSide(), s > 0 ? 1 : 0);
        EXPECT_EQ(setup.Turning().GetExtendProfileToStock(), 0.0);
    }
    // Turned so that the corner's centre lies on the axis: the front, and
    // the profile extended to the stock.
    const double onAxis = std::atan2(-corner.x, corner.y) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(TurningConverter::GetToolCornerCenter(tool.get(), Deg(onAxis)).x, 0.0, 1e-12);
    ToolSetup setup(tool.get());
    setup.converter.SetCuttingSide(tool.get(), CCW, Deg(onAxis));
    EXPECT_EQ(setup.Turning().GetCuttingSide(), 2);
    EXPECT_EQ(setup.Turning().GetExtendProfileToStock(), 2.0);
}

TEST(TurningToolSetup, TiltIsNinetyLessOrMoreTheToolTiltAndTheReferencePointFollowsTheMode) {
    auto right = MakeTurningTool(1, 2);
    const struct {
        RotationDirection r;
        double tilt;
        bool threading;
        double kernelTilt;
    } cases[] = {
        {CCW, 10, false, 80}, {CW, 10, false, 100}, {CW, 10, true, 80}, {CCW, 0, false, 90}, {CW, 0, false, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << (c.r == CW ? " clockwise" : " counter-clockwise")
                                        << (c.threading ? " threading" : ""));
        ToolSetup setup(right.get());
        if (c.threading)
            setup.converter.SetThreadingToolReferencePoint(right.get(), c.r, Deg(c.tilt), false);
        else
            setup.converter.SetToolReferencePoint(right.get(), c.r, Deg(c.tilt), false);
        EXPECT_DOUBLE_EQ(setup.Turning().GetToolTiltAngle(), c.kernelTilt);
        EXPECT_EQ(setup.Turning().GetReferencePoint(), 2);
        EXPECT_EQ(setup.Turning().GetReferencePointDefinitionMode(), 0);
        EXPECT_TRUE(setup.geoLib.GetToolInfo()) << "the tool was handed over";
    }

    // Mode set: the tracking point mirrored through its corner centre, less
    // the export origin, whatever the tilt.
    ToolOfMachining scope(Shaft().Rough(), right.get());
    Machining& m = Shaft().Rough();
    const auto t = m.GetToolTrackingPoint(), c = m.GetToolTrackingPointCenter();
    const auto o = GetExportOrigin(*right);
    const KVM::SSE::Vector3d fixed = TurningConverter::GetToolReferencePoint(m, CCW, Deg(30), true);
    EXPECT_NEAR(fixed.x, 2 * c.x - t.x - o.x, 1e-12);
    // Counter-clockwise with a radial tool is clockwise-and-right: z turns over.
    EXPECT_NEAR(fixed.z, -(2 * c.y - t.y - o.y), 1e-12);
    const KVM::SSE::Vector3d again = TurningConverter::GetToolReferencePoint(m, CCW, Deg(0), true);
    EXPECT_NEAR((fixed - again).Length(), 0.0, 1e-12);
    // Mode clear with a relevant direction: the tracking point turned a quarter.
    const KVM::SSE::Vector3d turned = TurningConverter::GetToolReferencePoint(m, CCW, Deg(30), false);
    EXPECT_NEAR(turned.x, -(t.y - o.y), 1e-12);
    EXPECT_NEAR(turned.z, -(t.x - o.x), 1e-12);
}

TEST(TurningToolSetup, OnlyTurningToolsAreSetUp) {
    auto mill = std::make_unique<Tool>();
    mill->SetLogic(std::make_shared<Tools2::CylinderMillLogic>());
    ToolSetup setup(mill.get());
    setup.Turning().SetCuttingSide(3);
    setup.converter.SetCuttingSide(mill.get(), CCW, Deg(0)).SetToolReferencePoint(mill.get(), CCW, Deg(5), true);
    EXPECT_EQ(setup.Turning().GetCuttingSide(), 3);
    EXPECT_EQ(setup.Turning().GetToolTiltAngle(), 0.0);
    EXPECT_FALSE(setup.geoLib.GetToolInfo());

    EXPECT_EQ(TurningConverter::GetToolSpindleDirection(nullptr), 0);
    EXPECT_EQ(TurningConverter::GetToolSpindleDirection(MakeTurningTool(1, 2).get()), 1);
    EXPECT_EQ(TurningConverter::GetToolSpindleDirection(MakeTurningTool(2, 2).get()), 0);
}

TEST(TurningToolSetup, SettersWriteTheKernelInItsUnitsAndRefuseANegativeCutCount) {
    ToolSetup setup(nullptr);
    setup.converter.SetBackupAngle(DoubleValue(std::numbers::pi / 4, KVUnits::Radian))
        .SetBackupDistance(DoubleValue(0.002, KVUnits::Meter))
        .SetBackupFlg(true)
        .SetHolderClearance(DoubleValue(1.5, KVUnits::Millimeter))
        .SetHolderClearanceFlg(true)
        .SetMultiCutsRoughFlg(true)
        .SetNumberOfRoughCuts(IntValue(7))
        .SetRoughPassSpacing(DoubleValue(0.0005, KVUnits::Meter))
        .SetPeckingDepth(DoubleValue(3, KVUnits::Millimeter))
        .SetPeckingRetract(DoubleValue(0.5, KVUnits::Millimeter))
        .SetUsePeckingFlg(true)
        .SetStepover(DoubleValue(0.001, KVUnits::Meter));
    auto& turning = setup.Turning();
    EXPECT_NEAR(turning.GetMachiningAreaBackupParams().GetAngle(), 45.0, 1e-12);
    EXPECT_NEAR(turning.GetMachiningAreaBackupParams().GetDistance(), 2.0, 1e-12);
    EXPECT_TRUE(turning.GetMachiningAreaBackupParams().GetBackupFlg());
    EXPECT_DOUBLE_EQ(turning.GetHolderClearance(), 1.5);
    EXPECT_TRUE(turning.GetHolderClearanceFlg());
    auto& multi = setup.geoLib.GetMachParam().GetMultiCutsRoughParams();
    EXPECT_TRUE(multi.GetMultiCutsFlg());
    EXPECT_EQ(multi.GetNumberOfRoughCuts(), 7);
    EXPECT_NEAR(multi.GetRoughPassSpacing(), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(turning.GetPeckingDepth(), 3.0);
    EXPECT_DOUBLE_EQ(turning.GetPeckingRetract(), 0.5);
    EXPECT_TRUE(turning.GetUsePeckingFlg());
    EXPECT_NEAR(turning.GetStepover(), 1.0, 1e-12);

    try {
        setup.converter.SetNumberOfRoughCuts(IntValue(-1));
        FAIL() << "a negative count was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
    }
    EXPECT_EQ(multi.GetNumberOfRoughCuts(), 7) << "a refused count leaves the last one";
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

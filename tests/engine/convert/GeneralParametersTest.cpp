#include "ConvertFixture.h"

#include "engine/convert/GeneralParametersConverter.h"
#include "engine/convert/HeightParamsConverter.h"

#include "kavri/kernel/mwTools.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace Kavri::Cam::MW {
namespace KAVRI_UNIT_ID {

namespace {

using Testing::Conversion;
using Testing::Mm;

Tool* ToolOf(const std::string& machining) { return Testing::Job().GetMachining(machining).GetTool().GetReferencedTool(); }

struct OperationFlags {
    bool inUse, a, b, shank, holder;
    friend bool operator==(const OperationFlags&, const OperationFlags&) = default;
    friend std::ostream& operator<<(std::ostream& os, const OperationFlags& f) {
        return os << "in-use " << f.inUse << ", A " << f.a << ", B " << f.b << ", shank " << f.shank << ", holder "
                  << f.holder;
    }
};

OperationFlags FlagsOf(const mwCollCtrlOpParams& op) {
    return {op.GetInUseFlg(), op.GetToolPartFlgA(), op.GetToolPartFlgB(), op.GetShankFlg(), op.GetHolderOrExtensionFlg()};
}

TEST(GeneralParameters, CutToleranceOnlyAboveTheHundredthMicrometre) {
    struct Case {
        DoubleValue tolerance;
        double expected;  // the kernel's default 0.01 when not written
    } cases[] = {
        {Mm(0.00001), 0.00001},
        {DoubleValue(0.001, KVUnits::Meter), 1.0},
        {Mm(0.0), 0.01},
        {Mm(1e-9), 0.01},
        {Mm(-0.5), 0.01},
        {Mm(std::numeric_limits<double>::quiet_NaN()), 0.01},
    };
    for (const Case& test : cases) {
        Conversion c("mill");
        GeneralParametersConverter(c.context, c.geoLib).SetCutTolerance(test.tolerance);
        EXPECT_DOUBLE_EQ(c.Params().GetCutTolerance(), test.expected) << test.tolerance.GetValue();
    }
}

TEST(GeneralParameters, ModesMapToKernelNumbersAndUnknownModesWriteNothing) {
    struct Case {
        int mode;
        bool flag;
        int oneWay;       // -1: untouched
    } oneWay[] = {{0, true, 1}, {0, false, 2}, {1, true, 0}, {1, false, 3}, {2, true, -1}, {-1, false, -1}};
    for (const Case& test : oneWay) {
        Conversion c("mill");
        c.Params().SetMachDirForOneWay(-1);
        GeneralParametersConverter(c.context, c.geoLib).SetOneWayDirection(test.mode, test.flag);
        EXPECT_EQ(c.Params().GetMachDirForOneWay(), test.oneWay) << test.mode << " " << test.flag;
    }

    const std::pair<int, int> runTool[] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {5, -1}, {-1, -1}};
    for (const auto& [mode, expected] : runTool) {
        Conversion c("mill");
        c.Params().GetToolAxisControlParams().SetRunTool(-1);
        GeneralParametersConverter(c.context, c.geoLib).SetToolContactPoint(mode);
        EXPECT_EQ(c.Params().GetToolAxisControlParams().GetRunTool(), expected) << mode;
    }

    const std::pair<int, int> area[] = {{0, 0}, {1, 1}, {2, -1}};
    for (const auto& [mode, expected] : area) {
        Conversion c("mill");
        c.Params().SetMachiningAreaMode(-1);
        GeneralParametersConverter(c.context, c.geoLib).SetMachiningAreaMode(mode);
        EXPECT_EQ(c.Params().GetMachiningAreaMode(), expected) << mode;
    }
}

TEST(GeneralParameters, ContactPointModeFourTakesTheToolTrackingPoint) {
    Conversion c("turn-right");
    GeneralParametersConverter(c.context, c.geoLib).SetToolContactPoint(4);
    const KVM::SSE::Vector2d tracking = c.context.GetMachining()->GetToolTrackingPoint(KVUnits::Millimeter);
    ASSERT_GT(tracking.Length(), 1e-6) << "the turning cutter's tracking point should be off its origin";
    const mwAxisDefinition& axis = c.Params().GetToolAxisControlParams().GetContactPointAndOrientation();
    EXPECT_DOUBLE_EQ(axis.GetBasePoint().x(), tracking.x);
    EXPECT_DOUBLE_EQ(axis.GetBasePoint().y(), tracking.y);
    EXPECT_DOUBLE_EQ(axis.GetBasePoint().z(), 0.0);
    EXPECT_EQ(axis.GetDirection(), cadcam::mwTPoint3d<double>(1, 0, 0));
}

TEST(GeneralParameters, CollisionToolPartsOfTheFixtureOperation) {
    // The fixture operation checks every part the tool has.
    Conversion withParts("mill");
    GeneralParametersConverter(withParts.context, withParts.geoLib).SetCollisionToolParts(1, false, false, true, ToolOf("mill"));
    EXPECT_EQ(FlagsOf(withParts.Params().GetCollisionControlOperations()[1]), (OperationFlags{true, true, true, true, true}));
    EXPECT_FALSE(withParts.Params().GetExtendToolToInfinityFlg());
    for (const auto& op : withParts.Params().GetCollisionControlOperations()) EXPECT_FALSE(op.GetExtendToolToInfinityFlg());

    Conversion plain("turn-right");
    GeneralParametersConverter(plain.context, plain.geoLib).SetCollisionToolParts(1, false, false, true, ToolOf("turn-right"));
    EXPECT_EQ(FlagsOf(plain.Params().GetCollisionControlOperations()[1]), (OperationFlags{true, true, true, false, false}));
}

TEST(GeneralParameters, ExtendRequestReachesEveryOperationWithoutAskingTheTool) {
    Conversion c("mill");
    GeneralParametersConverter(c.context, c.geoLib).SetCollisionToolParts(0, true, false, false, ToolOf("mill"));
    EXPECT_TRUE(c.Params().GetExtendToolToInfinityFlg());
    for (const auto& op : c.Params().GetCollisionControlOperations()) EXPECT_TRUE(op.GetExtendToolToInfinityFlg());
    EXPECT_EQ(FlagsOf(c.Params().GetCollisionControlOperations()[0]), (OperationFlags{true, true, false, false, false}));
}

TEST(GeneralParameters, OperationIndexOutsideTheArrayWritesNothing) {
    for (int index : {4, -1, 1000}) {
        Conversion c("mill");
        const auto before = c.Params().GetCollisionControlOperations();
        GeneralParametersConverter(c.context, c.geoLib)
            .SetCollisionToolParts(index, false, true, true, ToolOf("mill"))
            .SetCollisionCheckFlags(index, true, true, true)
            .SetCollisionAvoidanceMode(index, 1);
        const auto& after = c.Params().GetCollisionControlOperations();
        ASSERT_EQ(after.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(FlagsOf(after[i]), FlagsOf(before[i])) << index;
        for (const auto& op : after) {
            EXPECT_FALSE(op.GetCheckFlg1());
            EXPECT_EQ(op.GetAvoidanceStrategy(), 0);
        }
        // The parts request still extends the tool on the operations that exist.
        EXPECT_TRUE(c.Params().GetExtendToolToInfinityFlg());
    }

    Conversion empty("mill");
    empty.Params().GetCollisionControlOperations().clear();
    GeneralParametersConverter(empty.context, empty.geoLib)
        .SetCollisionToolParts(0, true, true, true, ToolOf("mill"))
        .SetCollisionCheckFlags(0, true, true, true)
        .SetCollisionAvoidanceMode(0, 0);
    EXPECT_TRUE(empty.Params().GetCollisionControlOperations().empty());
    EXPECT_TRUE(empty.Params().GetExtendToolToInfinityFlg());
}

TEST(GeneralParameters, CheckFlagsAndAvoidanceModes) {
    Conversion c("mill");
    GeneralParametersConverter(c.context, c.geoLib)
        .SetCollisionCheckFlags(2, true, false, false)
        .SetCollisionAvoidanceMode(2, 0)
        .SetCollisionCheckFlags(3, false, true, false)
        .SetCollisionAvoidanceMode(3, 1)
        .SetCollisionAvoidanceMode(1, 2);
    const auto& ops = c.Params().GetCollisionControlOperations();
    // f3 and f1 go to the first two flags, f2 to the last.
    EXPECT_FALSE(ops[2].GetCheckFlg1());
    EXPECT_TRUE(ops[2].GetCheckFlg2());
    EXPECT_FALSE(ops[2].GetCheckFlg3());
    EXPECT_TRUE(ops[3].GetCheckFlg3());
    EXPECT_EQ(ops[2].GetAvoidanceStrategy(), 0);
    EXPECT_EQ(ops[2].GetAvoidanceMode0Value(), 16);
    EXPECT_EQ(ops[3].GetAvoidanceStrategy(), 3);
    EXPECT_EQ(ops[3].GetAvoidanceMode0Value(), 0);
    EXPECT_EQ(ops[1].GetAvoidanceStrategy(), 0);
    EXPECT_EQ(ops[1].GetAvoidanceMode0Value(), 0);
}

TEST(GeneralParameters, ValuesReachTheKernelInItsUnits) {
    Conversion c("mill");
    GeneralParametersConverter(c.context, c.geoLib)
        .SetClimbStepoverPercentage(40.0)
        .SetConventionalStepoverPercentage(60.0)
        .SetClosedOffset(true)
        .SetParallelMachiningAngle(DoubleValue(std::numbers::pi / 2, KVUnits::Radian))
        .SetMaxStepover(DoubleValue(0.004, KVUnits::Meter))
        .SetStockDefinitionTolerance(Mm(0.05))
        .SetStockCheckFlag(true)
        .SetCurrentMachiningType(1)
        .SetRadialAxialStockRemain(DoubleValue(0.0003, KVUnits::Meter), Mm(0.2));
    const mw5axParams& p = c.Params();
    EXPECT_EQ(p.GetClimbStepoverAsMaxStepoverPercentage(), 40.0);
    EXPECT_EQ(p.GetConventionalStepoverAsMaxStepoverPercentage(), 60.0);
    EXPECT_TRUE(p.GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetClosedOffsetFlg());
    EXPECT_DOUBLE_EQ(p.GetParallelMachAngleInYX(), 90.0);
    EXPECT_DOUBLE_EQ(p.GetMaxStepoverDistance(), 4.0);
    EXPECT_EQ(p.GetCollCtrlOpStockParams().GetStockOffsetMode(), 1);
    EXPECT_DOUBLE_EQ(p.GetCollCtrlOpStockParams().GetStockDefTolerance(), 0.05);
    EXPECT_TRUE(p.GetCollCtrlOpStockParams().GetStockCheckFlg());
    EXPECT_EQ(p.GetCurMachType(), 1);
    EXPECT_EQ(p.GetStockRemainType(), 1);
    EXPECT_DOUBLE_EQ(p.GetRadialOffset(), 0.3);
    EXPECT_DOUBLE_EQ(p.GetAxialOffset(), 0.2);

    GeneralParametersConverter(c.context, c.geoLib).SetStockRemain(DoubleValue(0.0005, KVUnits::Meter));
    EXPECT_EQ(p.GetStockRemainType(), 0);
    EXPECT_DOUBLE_EQ(p.GetStockRemain(), 0.5);
}

TEST(GeneralParameters, ToolInfoIsTheKernelToolAndItsContactSegment) {
    Conversion c("mill");
    misc::mwAutoPointer<cadcam::mwTool> tool(new cadcam::mwEndMill(10, {}, 22, 45, {}, 1));
    GeneralParametersConverter(c.context, c.geoLib).SetToolInfo(tool);
    EXPECT_EQ(c.geoLib.GetToolInfo(), tool);
    EXPECT_TRUE(c.Params().GetToolAxisControlParams().GetDefaultContactPointProfileSegmentFlg());
    EXPECT_DOUBLE_EQ(c.Params().GetToolAxisControlParams().GetDefaultContactPointProfileSegmentDiameter(), 10.0);
}

TEST(HeightParams, KindOneWritesTheWireframeHeightsAnyOtherTheTriangleMeshOnes) {
    for (int kind : {0, 1, 7}) {
        Conversion c("mill");
        HeightParamsConverter(c.context, c.geoLib, kind)
            .SetStartHeight(DoubleValue(0.03, KVUnits::Meter))
            .SetEndHeight(Mm(-4))
            .SetHeightsType(true);
        auto& methods = c.Params().GetTpCalcMethodsParams();
        const auto& written = kind == 1 ? methods.GetWireframeBasedTpCalcParams().GetMachiningAreaHeightsParams()
                                        : methods.GetTriangleMeshBasedTpCalcParams().GetMachiningAreaHeightsParams();
        const auto& other = kind == 1 ? methods.GetTriangleMeshBasedTpCalcParams().GetMachiningAreaHeightsParams()
                                      : methods.GetWireframeBasedTpCalcParams().GetMachiningAreaHeightsParams();
        EXPECT_DOUBLE_EQ(written.GetStartHeight(), 30.0) << kind;
        EXPECT_DOUBLE_EQ(written.GetEndHeight(), -4.0) << kind;
        EXPECT_EQ(written.GetHeightsType(), 1) << kind;
        EXPECT_EQ(other.GetStartHeight(), 0.0) << kind;
        EXPECT_EQ(other.GetHeightsType(), 0) << kind;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

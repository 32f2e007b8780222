// The cut-off and face conversion steps that give the kernel its numbers:
// the face's drive line, the cut tolerance bound, the blade's tilt and the
// cut-off home position with its approach and retract heights; and the whole
// cut-off conversion of the shaft's part-off machining.
#include <gtest/gtest.h>

#include "engine/strategies/turning/CutOffConverter.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/CornerTolerance.h"
#include "engine/strategies/turning/FaceConverter.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/TurningTools.h"
#include "kavri/kernel/mwGeoLib.h"
#include "TestData.h"

#include <memory>
#include <string>

namespace KAVRI_UNIT_ID {

namespace {
using namespace Kavri::Cam::MW::Turning;

TEST(FaceConversionSteps, DriveLineRunsFromTheInsideToTheOutsideRadius) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        mwGeoLib geo;
        SetFaceDriveCurve(geo, 0.0, 0.060, 0.020, mirrored);
        ASSERT_EQ(geo.GetDriveCurves().Size(), 1u);
        const mwCurve& line = geo.GetDriveCurves().GetCurve(0);
        const double s = mirrored ? -1 : 1;
        const auto a = line.GetStartPoint(), b = line.GetEndPoint();
        EXPECT_NEAR(a.x(), s * 10, 1e-9);
        EXPECT_NEAR(b.x(), s * 30, 1e-9);
        EXPECT_NEAR(a.z(), 0, 1e-9);
        EXPECT_NEAR(b.y(), 0, 1e-9);
    }
}

TEST(FaceConversionSteps, CutToleranceIsBoundByATenthOfTheCornerRadius) {
    struct Case {
        double tolerance, radius, expected;
    };
    for (const Case& c : {Case{0.05, 0.4, 0.04}, Case{0.01, 0.4, 0.01}, Case{0.05, 0.0, 0.05}}) {
        EXPECT_NEAR(FaceCutTolerance(c.tolerance, c.radius), c.expected, 1e-12) << c.tolerance << " " << c.radius;
    }
}

TEST(CutOffConversionSteps, TiltBySideAndDirection) {
    struct Case {
        int side, direction;
        double expected;
    };
    for (const Case& c : {Case{1, 1, 90}, Case{2, 1, 90}, Case{1, 3, 85}, Case{2, 2, 85}, Case{1, 2, 95}, Case{0, 0, 85}})
        EXPECT_DOUBLE_EQ(CutOffTiltAngle(c.side, c.direction, 5), c.expected) << c.side << " " << c.direction;
}

TEST(CutOffConversionSteps, HomeAndHeightsFollowTheTrackingPoint) {
    struct Case {
        double trackingX, homeX, height;
    };
    // Home radius 25 mm, corner radius 0.4 mm.
    for (const Case& c : {Case{0, 25.4, 25.4}, Case{-1, 25.8, 25.4}, Case{1, 25, 25}}) {
        SCOPED_TRACE(c.trackingX);
        mwGeoLib geo;
        SetCutOffHomePosition(geo, 25, -60, 0.4, c.trackingX);
        const auto& links = geo.GetMachParam().GetLinkParams().GetTurningLinksParams();
        EXPECT_NEAR(links.GetHomePosition().x(), c.homeX, 1e-12);
        EXPECT_NEAR(links.GetHomePosition().z(), -60, 1e-12);
        EXPECT_TRUE(links.GetFirstEntryApproachFlg() && links.GetLastExitRetractFlg());
        EXPECT_NEAR(links.GetFirstEntryApproachHeight(), c.height, 1e-12);
        EXPECT_NEAR(links.GetLastExitRetractHeight(), c.height, 1e-12);
    }
}

}  // namespace

// The cut-off conversion of the shaft job's part-off machining: the numbers the
// kernel receives from the machining's own values and tool.
namespace {
using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;

struct PartOff {
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"));
    Machining* machining = nullptr;
    std::unique_ptr<Tool> blade;
    PartOff() {
        for (const auto& m : loaded.document->GetMachinings())
            if (loaded.IdOf(m.get()) == "part-off") machining = m.get();
        if (machining->GetParameters().GetType() != CutOffParametersAccessor::GetType())
            machining->GetParameters().SetType(CutOffParametersAccessor::GetType());
        auto root = Root();
        auto& g = *root.Geometry.Get();
        g.SourceGeometry.SetValue(0);
        g.UseStock.SetValue(false);
        Length(g.OuterDiameter, 50.0);
        Length(g.InsideDiameter, 8.0);
        Length(g.Axis, -10.0);  // 10 mm below the shaft's end
        g.AxialOffset.SetValue(DoubleValue(0.5, KVUnits::Millimeter));
        Blade(1, 2, 0.0);
    }
    ~PartOff() { machining->SetToolReference(std::make_unique<DirectToolReference>(nullptr)); }
    CutOffParametersAccessor Root() { return CutOffParametersAccessor(&machining->GetParameters()); }
    static void Length(AggregateParameterAccessorT<CompoundModelRefParametersAccessor>& group, double mm) {
        group->Numeric.SetValue(DoubleValue(mm, KVUnits::Millimeter));
        group->TotalOffsetMode.SetValue(false);
    }
    // A part-off blade with a 0.4 mm corner of the side, direction and plane angle.
    void Blade(int side, int direction, double planeAngle) {
        blade = std::make_unique<Tool>();
        blade->SetLogic(std::make_shared<ToolLogics::GrooveTurningCutter>());
        auto p = ToolLogics::GrooveTurningCutter::GetParameters(*blade);
        p.ToolSide.SetValue(side);
        p.Direction.SetValue(direction);
        p.PlaneAngle.SetValue(DoubleValue(planeAngle, KVUnits::Degree));
        p.InsertLength.SetValue(DoubleValue(26.0, KVUnits::Millimeter));
        p.FirstRadius.SetValue(DoubleValue(0.4, KVUnits::Millimeter));
        p.SecondRadius.SetValue(DoubleValue(0.4, KVUnits::Millimeter));
        machining->SetToolReference(std::make_unique<DirectToolReference>(blade.get()));
    }
    mwGeoLib Convert() {
        mwGeoLib geo;
        ToolPathTaskContext context(*machining);
        EXPECT_TRUE(CutOffConverter::ConvertOptions(context, geo));
        return geo;
    }
};

const mwTurningTpCalcParams& TurningOf(const mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetTurningTpCalcParams();
}
}  // namespace

TEST(CutOffConversion, PositionExitAndSignedRemainFromTheMachining) {
    PartOff job;
    {
        const mwGeoLib geo = job.Convert();
        // Outer radius 25 plus the 0.4 mm corner: the tracking point lies on the tip.
        EXPECT_NEAR(TurningOf(geo).GetCutoffPosition().x(), 25.4, 1e-6);
        EXPECT_NEAR(TurningOf(geo).GetCutoffPosition().z(), -10.0, 1e-6);
        EXPECT_NEAR(TurningOf(geo).GetExitExtension(), -4.0, 1e-9);
        EXPECT_NEAR(geo.GetMachParam().GetStockRemain(), 0.5, 1e-9) << "the cut below the end leaves towards it";
    }
    PartOff::Length(job.Root().Geometry->Axis, 10.0);  // beyond the end
    EXPECT_NEAR(job.Convert().GetMachParam().GetStockRemain(), -0.5, 1e-9);
}

TEST(CutOffConversion, TiltWrittenFromTheBladeSideAndDirection) {
    struct Case {
        int side, direction;
        double tilt;
    };
    // 7 degrees of plane angle: 90, 90 - 7 or 90 + 7.
    for (const Case& c : {Case{1, 1, 90}, Case{2, 1, 90}, Case{1, 3, 83}, Case{2, 2, 83}, Case{1, 2, 97}}) {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.direction));
        PartOff job;
        job.Blade(c.side, c.direction, 7.0);
        job.Convert();
        EXPECT_NEAR(job.Root().Strategy->TurningParams->TiltAngle.GetValue().GetValueAs(KVUnits::Degree), c.tilt, 1e-9);
    }
}

// The face conversion of the shaft job's face machining: passes, stepover and
// material side as the kernel receives them.
TEST(FaceConversion, PassesStepoverAndMaterialSideFromTheMachining) {
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"));
    Machining* face = nullptr;
    for (const auto& m : loaded.document->GetMachinings())
        if (loaded.IdOf(m.get()) == "face") face = m.get();
    ASSERT_NE(face, nullptr);
    if (face->GetParameters().GetType() != FaceParametersAccessor::GetType())
        face->GetParameters().SetType(FaceParametersAccessor::GetType());
    struct Case {
        int passes;
        bool useStock;
        int materialSide;
        bool multi;
        double stepover;
        int roughCuts, kernelSide;
    };
    // Three passes 2 mm apart: two rough cuts; one pass takes the total depth
    // with the stock in use, else the plain 1.
    for (const Case& c : {Case{3, true, 0, true, 2.0, 2, 0}, Case{1, true, 1, false, 5.0, 0, 2},
                          Case{1, false, 2, false, 1.0, 0, 1}}) {
        SCOPED_TRACE(c.passes);
        FaceParametersAccessor root(&face->GetParameters());
        root.Strategy->MultiPassesNumber.SetValue(c.passes);
        root.Strategy->StepBetweenPasses.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
        root.Strategy->TotalDepth.SetValue(DoubleValue(5.0, KVUnits::Millimeter));
        root.Geometry->UseStock.SetValue(c.useStock);
        root.Geometry->MaterialSide.SetValue(c.materialSide);
        mwGeoLib geo;
        ToolPathTaskContext context(*face);
        ASSERT_TRUE(FaceConverter::ConvertOptions(context, geo));
        const auto& multi = geo.GetMachParam().GetMultiCutsRoughParams();
        EXPECT_EQ(multi.GetMultiCutsFlg(), c.multi);
        EXPECT_NEAR(TurningOf(geo).GetStepover(), c.stepover, 1e-9);
        EXPECT_EQ(multi.GetNumberOfRoughCuts(), c.roughCuts);
        if (c.multi) {
            EXPECT_NEAR(multi.GetRoughPassSpacing(), 2.0, 1e-9);
        }
        EXPECT_EQ(TurningOf(geo).GetMaterialSide(), c.kernelSide);
    }
}

}  // namespace KAVRI_UNIT_ID

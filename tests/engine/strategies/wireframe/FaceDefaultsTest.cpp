// Values a face milling machining takes from the model: tool-driven
// tolerance and stepover, and the layers between the material's top and the
// driving plane, including stored layer values of 0.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/strategies/wireframe/FaceDefaultGetter.h"
#include "engine/strategies/wireframe/FaceStrategy.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
class FaceDefaults : public TwoAxisScene {
protected:
    FaceDefaults() { machining.GetParameters().SetType(FaceParametersAccessor::GetType(), true); }
    FaceParametersAccessor Face() { return FaceStrategy::GetParameters(machining); }
    VariantValue Ask(const BaseParameterAccessor& parameter) {
        return WireframeFaceDefaultGetter(machining).GetDefaultValue(parameter);
    }
    // A part whose top is at `topMm`, the driving plane stored at `planeMm`.
    void PartAndPlane(double topMm, double planeMm) {
        SetPart({&Block("part", {0, 0, 0}, {80, 60, topMm})});
        auto g = Face();
        g.Geometry->DrivingPlane->Numeric.SetValue(Mm(planeMm));
        g.Geometry->DrivingPlane->TotalOffsetMode.SetValue(false);
        g.Geometry->GlobalOffset.SetValue(Mm(0.0));
    }
};

TEST_F(FaceDefaults, ToleranceAndStepoverFollowTheTool) {
    auto s = *Face().Strategy.Get();
    EXPECT_DOUBLE_EQ(Ask(s.CutTolerance).AsDoubleValue().GetValue(), 0.1) << "no tool: the stored value";
    SetTool(10.0);
    EXPECT_DOUBLE_EQ(Ask(s.CutTolerance).AsDoubleValue().GetValue(), 0.1) << "finer than D/20 stays";
    s.CutTolerance.SetValue(DoubleValue(1.0));
    EXPECT_DOUBLE_EQ(InMm(Ask(s.CutTolerance).AsDoubleValue()), 0.5);
    EXPECT_DOUBLE_EQ(InMm(Ask(s.MaxStepover).AsDoubleValue()), 4.0);
}

TEST_F(FaceDefaults, LayersSpanTheMaterialAboveThePlane) {
    PartAndPlane(50.0, 40.0);
    auto s = *Face().Strategy.Get();
    EXPECT_NEAR(InMm(Ask(s.TotalDepth).AsDoubleValue()), 10.0, 1e-9);
    s.DepthStep.SetValue(Mm(3.0));
    EXPECT_EQ(Ask(s.LayersNumber).AsIntValue().GetValue(), 4);
    s.LayersNumber.SetValue(4);
    EXPECT_NEAR(InMm(Ask(s.DepthStep).AsDoubleValue()), 2.5, 1e-9);

    // Stored zeros answer themselves instead of dividing by them.
    s.LayersNumber.SetValue(0);
    EXPECT_DOUBLE_EQ(InMm(Ask(s.DepthStep).AsDoubleValue()), 3.0);
    s.LayersNumber.SetValue(4);
    s.DepthStep.SetValue(Mm(0.0));
    EXPECT_EQ(Ask(s.LayersNumber).AsIntValue().GetValue(), 4);
}

TEST_F(FaceDefaults, NoMaterialAboveThePlaneKeepsTheStoredLayers) {
    struct Case {
        double step;
        int layers;
        double total;
    };
    PartAndPlane(50.0, 50.0);
    auto s = *Face().Strategy.Get();
    for (const Case& c : {Case{5.0, 1, 5.0}, Case{0.333, 3, 1.0}}) {
        s.DepthStep.SetValue(Mm(c.step));
        s.LayersNumber.SetValue(c.layers);
        EXPECT_DOUBLE_EQ(InMm(Ask(s.TotalDepth).AsDoubleValue()), c.total);
        EXPECT_DOUBLE_EQ(InMm(Ask(s.DepthStep).AsDoubleValue()), c.step);
        EXPECT_EQ(Ask(s.LayersNumber).AsIntValue().GetValue(), c.layers);
    }
    // The stock is asked for but there is none: no material either.
    Face().Geometry->UseStock.SetValue(true);
    Face().Geometry->DrivingPlane->Numeric.SetValue(Mm(10.0));
    EXPECT_DOUBLE_EQ(InMm(Ask(s.TotalDepth).AsDoubleValue()), 1.0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

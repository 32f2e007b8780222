// The values a two-axis profile machining takes from the model, and the
// heights and elements its geometry queries give.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/framework/ConverterFunctions.h"
#include "engine/strategies/wireframe/TwoAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/TwoAxisProfileEnums.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"

#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;
using KVM::SSE::Vector3d;

namespace {
using Params = TwoAxisProfileParametersAccessor;

class TwoAxisDefaults : public TwoAxisScene {
protected:
    VariantValue Default(const std::function<BaseParameterAccessor(Params&)>& member) {
        auto r = Root();
        return TwoAxisProfileDefaultGetter(machining)(member(r));
    }
    double DefaultMm(const std::function<BaseParameterAccessor(Params&)>& member) {
        return InMm(Default(member).AsDoubleValue());
    }
};

TEST_F(TwoAxisDefaults, ToolSizesGiveCycloidStepoverAndTolerance) {
    SetTool(10.0);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Strategy->CycloidRadius; }), 5.0);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Strategy->CycloidWidth; }), 10.0);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Strategy->CycloidStep; }), 1.0);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Strategy->MaxStepoverDistance; }), 4.0);
    // Shown in the unit the parameter holds.
    Root().Strategy->CycloidWidth.SetValue(DoubleValue(0.0, KVUnits::Meter.GetUnit()));
    const DoubleValue width = Default([](Params& r) { return r.Strategy->CycloidWidth; }).AsDoubleValue();
    EXPECT_EQ(width.GetUnit(), KVUnits::Meter.GetUnit());
    EXPECT_DOUBLE_EQ(width.GetValue(), 0.01);

    // A tenth of radius plus global offset: a coarser tolerance comes down to it.
    struct Case {
        double offsetMm, currentTolerance, expected;
    };
    for (const Case& c : {Case{0.5, 0.1, 0.1}, Case{0.5, 1.0, 0.55}, Case{-0.5, 1.0, 0.55}, Case{0.0, 0.5, 0.5}}) {
        SCOPED_TRACE(c.currentTolerance);
        Root().Geometry->GlobalOffset.SetValue(Mm(c.offsetMm));
        Root().Strategy->ToleranceParams->CutTolerance.SetValue(c.currentTolerance);
        const DoubleValue t = Default([](Params& r) { return r.Strategy->ToleranceParams->CutTolerance; }).AsDoubleValue();
        EXPECT_NEAR(t.GetValue(), c.expected, 1e-12);
    }
}

TEST_F(TwoAxisDefaults, AllowancesComeFromThePartOrStayAsTheyAre) {
    Root().Geometry->GlobalOffset.SetValue(Mm(0.3));
    Root().Geometry->PartAllowance.SetValue(1);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->GlobalOffset; }), 0.3) << "no part";
    EXPECT_EQ(Default([](Params& r) { return r.Geometry->PartAllowance; }).AsIntValue().GetValue(), 1);

    Part& part = SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20})});
    part.GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::AxialRadial(Mm(0.2), Mm(0.7)));
    const IntValue kind = Default([](Params& r) { return r.Geometry->PartAllowance; }).AsIntValue();
    EXPECT_EQ(kind.GetValue(), 1);
    EXPECT_TRUE(kind.IsFromSource());
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->AxialOffset; }), 0.2);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->RadialOffset; }), 0.7);
}

TEST_F(TwoAxisDefaults, LevelsLinksAndTheRest) {
    SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20})});
    SetStock(&Block("raw", {-1, -1, 0}, {101, 61, 25}));
    // The bottom of the machined elements, for the group and both its numbers.
    PickElements({&Block("boss", {10, 10, 12}, {20, 20, 30})});
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->SectionLevel; }), 12.0);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->SectionLevel->TotalOffset; }), 12.0);
    // Height limits: a rough clears the stock whenever there is one, whatever UseStock holds; a
    // profile keeps to the section level and the top of the picked body.
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->MaxZ; }), 25.0);
    Root().Strategy->StrategyType.SetValue(static_cast<int>(TwoAxisStrategyType::Profile));
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->MinZ->Numeric; }), 12.0);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->MaxZ; }), 30.0);
    // Links: the clearance plane over stock and part; the gap as declared.
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.AuxiliaryTransformations->LinksParameters->ClearancePlaneHeight; }), 25.0);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.AuxiliaryTransformations->LinksParameters->GapSize; }), 10.0);
    EXPECT_DOUBLE_EQ(Default([](Params& r) { return r.AuxiliaryTransformations->LeadInOut->AxialLeadIn->MinCuttingWidth; })
                         .AsDoubleValue()
                         .GetValue(),
                     20.0);
    // A parameter no getter knows: the number 0.
    const VariantValue unknown = Default([](Params& r) { return r.Geometry->CommonBorderOffset; });
    ASSERT_TRUE(unknown.IsValid());
    EXPECT_EQ(unknown.AsDoubleValue().GetValue(), 0.0);
    EXPECT_FALSE(unknown.AsDoubleValue().HasUnit());
}

TEST_F(TwoAxisDefaults, MinMaxZFromStockOrElements) {
    // No stock used and nothing machined.
    auto [low, high] = TwoAxisProfileStrategyAux::GetMinMaxZ(machining);
    EXPECT_EQ(low.GetValue(), 0.0);
    EXPECT_EQ(high.GetValue(), 0.0);

    // The stock widened by the distance cut beyond it.
    SetStock(&Block("raw", {0, 0, 0}, {100, 60, 50}));
    Root().Geometry->UseStock.SetValue(true);
    Root().Geometry->GoingBeyondStock.SetValue(Mm(2.0));
    std::tie(low, high) = TwoAxisProfileStrategyAux::GetMinMaxZ(machining);
    EXPECT_NEAR(InMm(low), -2.0, 1e-9);
    EXPECT_NEAR(InMm(high), 52.0, 1e-9);

    // Flat picked sheets reach up to the part's top.
    Root().Geometry->UseStock.SetValue(false);
    Root().Strategy->StrategyType.SetValue(static_cast<int>(TwoAxisStrategyType::Profile));
    SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20})});
    auto& sheet = AddBody(doc, "floor", Kavri::Geometry::MakePlanarSheet({{0, 0, 0.005}, {0.05, 0, 0.005}, {0.05, 0.03, 0.005}}));
    PickElements({&sheet});
    std::vector<CamGeometryWrap> targets = TwoAxisProfileStrategyAux::GetTargetElements(machining);
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_EQ(static_cast<int>(targets[0].GetType()), 1) << "a sheet body";
    Root().Geometry->SectionLevel->Numeric.SetValue(Mm(5.0));
    Root().Geometry->SectionLevel->TotalOffsetMode.SetValue(false);
    std::tie(low, high) = TwoAxisProfileStrategyAux::GetMinMaxZ(machining);
    EXPECT_NEAR(InMm(low), 5.0, 1e-9);
    EXPECT_NEAR(InMm(high), 20.0, 1e-9);
}

TEST_F(TwoAxisDefaults, MinMaxZFromParametersTakesNumbersOrTheModel) {
    SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20})});
    auto g = Root().Geometry;
    g->SectionLevel->Numeric.SetValue(Mm(4.0));
    g->SectionLevel->TotalOffsetMode.SetValue(false);
    g->MaxZ->Numeric.SetValue(Mm(40.0));
    g->MaxZ->TotalOffsetMode.SetValue(false);
    // MinZ is still taken from the model: the section level.
    auto [low, high] = TwoAxisProfileStrategyAux::GetMinMaxZFromParameters(machining);
    EXPECT_NEAR(InMm(low), 4.0, 1e-9);
    EXPECT_NEAR(InMm(high), 40.0, 1e-9);
}

TEST_F(TwoAxisDefaults, TargetsArePickedElementsOrThePartLessTheExcluded) {
    Part& part = SetPart({&Block("plate", {0, 0, 0}, {100, 60, 20}), &Block("boss", {10, 10, 20}, {20, 20, 30})});
    std::vector<CamGeometryWrap> all = TwoAxisProfileStrategyAux::GetTargetElements(machining);
    ASSERT_EQ(all.size(), 2u);
    Root().Geometry->ExcludedGeometries.SetValue(CString(L"x;") + GetObjectIdString(all[0].GetInfo()));
    std::vector<CamGeometryWrap> left = TwoAxisProfileStrategyAux::GetTargetElements(machining);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].GetInfo().SameElement(all[1].GetInfo()));

    PickElements({part.GetReferencedObjects()[0].object});
    EXPECT_EQ(TwoAxisProfileStrategyAux::GetTargetElements(machining).size(), 1u);
    EXPECT_TRUE(TwoAxisProfileStrategyAux::GetGeometriesFromPart(nullptr, nullptr).empty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

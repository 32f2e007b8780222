// The face form's strategy page: passes and step computed from each other,
// the depth shown, the tolerance under the corner radius, the tilt's
// default; and the material side of its geometry page. Over examples/shaft.

#include "TestNames.h"
#include "TurningZoneFormFixture.h"

#include "engine/framework/ConverterFunctionsExtents.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/Units.h"
#include "engine/strategies/turning/TurningCounts.h"
#include "kavri/host/UsedValue.h"

#include <cmath>
#include <limits>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
using namespace Kavri::Testing;

namespace {

TEST(TurningStepCounts, AStepOfTheDepthOverNStepsCountsNSteps) {
    for (double total : {15.0, 1.1, 0.07})
        for (int n = 1; n <= 60; ++n) {
            SCOPED_TRACE(std::to_string(total) + " mm in " + std::to_string(n));
            EXPECT_EQ(CountOfSteps(total, total / n), n);
        }
    EXPECT_EQ(CountOfSteps(10.0, 3.0), 4);
    EXPECT_EQ(CountOfSteps(10.0, 1e-12), std::numeric_limits<int>::max()) << "clamped, not overflowed";
    struct Case {
        const char* name;
        double total, step;
    } none[] = {{"no depth", 0.0, 2.0}, {"no step", 10.0, 0.0}, {"not a number", 0.0, 0.0}, {"negative", -5.0, 2.0}};
    for (const Case& c : none) EXPECT_FALSE(CountOfSteps(c.total, c.step).has_value()) << c.name;
}

class FacePage : public TurningZoneForm {
protected:
    void SetUp() override {
        TurningZoneForm::SetUp();
        Open("face");
        p = std::make_unique<FaceParametersAccessor>(FaceStrategy::GetParameters(*machining));
        p->Geometry->UseStock.SetValue(true);
        host->GetForm()->SelectHeaderPage(1);
    }
    FaceStrategyTab& Page() { return Tab<FaceStrategyTab>(1); }
    FaceStrategyParametersAccessor& S() { return *p->Strategy.Get(); }
    // The face so far from the stock's end that the depth to face off is `depth` mm.
    void SetDepth(double depth) {
        const DirectGeometryAccessor geometry(&machining->GetGeometrySet());
        const double end = ConverterFunctions::GetMaxZ(*geometry.GetStock(true), geometry.GetMCS(true)).GetValueAs(KVUnits::Millimeter) +
                           p->Geometry->LimitsOffset.GetValueAs(KVUnits::Millimeter);
        p->Geometry->Axis->Numeric.SetValue(DoubleValue(end - depth, KVUnits::Millimeter));
        host->GetForm()->UpdateModel();
    }
    std::unique_ptr<FaceParametersAccessor> p;
};

TEST_F(FacePage, PassesAndStepFollowEachOther) {
    SetDepth(10.0);
    ASSERT_NEAR(Mm(S().TotalDepth), 10.0, kMm);
    Page().GetPassesNumberInput()->UserType(CString(L"5"));
    EXPECT_NEAR(Mm(S().StepBetweenPasses), 2.0, kMm);
    EXPECT_EQ(S().MultiPassesNumber.GetValue(), 5) << "the step written back counts the same passes";
    Page().GetStepBetweenPassesInput()->UserType(CString(L"3"));
    EXPECT_EQ(S().MultiPassesNumber.GetValue(), 4);
    EXPECT_EQ(Page().GetPassesNumberInput()->GetValue(), 4.0);

    // 15 mm in 13 passes: the step divides back to 13, not 14.
    SetDepth(15.0);
    Page().GetPassesNumberInput()->UserType(CString(L"13"));
    EXPECT_EQ(S().MultiPassesNumber.GetValue(), 13);
    host->GetForm()->UpdateDialog();
    EXPECT_EQ(S().MultiPassesNumber.GetValue(), 13);

    // One pass: no step to show.
    Page().GetPassesNumberInput()->UserType(CString(L"1"));
    EXPECT_FALSE(Page().GetStepBetweenPassesInput()->IsVisible());
}

TEST_F(FacePage, TheStepIsWrittenInItsOwnUnitWhateverTheInputsShow) {
    SetDepth(10.0);
    Page().GetTotalDepthInput()->SetUnit(KVUnits::Inch);
    Page().GetStepBetweenPassesInput()->SetUnit(KVUnits::Inch);
    Page().GetPassesNumberInput()->UserType(CString(L"4"));
    EXPECT_NEAR(Mm(S().StepBetweenPasses), 2.5, kMm);
    EXPECT_EQ(S().MultiPassesNumber.GetValue(), 4);
}

TEST_F(FacePage, NoPassesOrNoDepthStoreNothing) {
    SetDepth(10.0);
    Page().GetPassesNumberInput()->UserType(CString(L"4"));
    ASSERT_NEAR(Mm(S().StepBetweenPasses), 2.5, kMm);
    // A variable can make the count 0: the step stays, nothing infinite is written.
    S().MultiPassesNumber.SetValue(0);
    Page().UpdateStepFromPasses();
    EXPECT_NEAR(Mm(S().StepBetweenPasses), 2.5, kMm);

    SetDepth(0.0);
    S().MultiPassesNumber.SetValue(4);
    Page().GetStepBetweenPassesInput()->UserType(CString(L"3"));
    EXPECT_EQ(S().MultiPassesNumber.GetValue(), 4);
    Page().GetPassesNumberInput()->UserType(CString(L"2"));
    EXPECT_NEAR(Mm(S().StepBetweenPasses), 3.0, kMm);
}

TEST_F(FacePage, TheDepthShowsTwoDecimalsAndCannotBeTyped) {
    for (auto [depth, shown] : {std::pair{12.125, 12.13}, {12.344, 12.34}}) {
        SetDepth(depth);
        EXPECT_NEAR(Page().GetTotalDepthInput()->GetAuxParameter().GetValueAs(KVUnits::Millimeter), shown, kMm) << depth;
    }
    EXPECT_THROW(Page().GetTotalDepthInput()->UserType(CString(L"5")), kvpf::UserActionError);
    p->Geometry->UseStock.SetValue(false);
    host->GetForm()->UpdateModel();
    EXPECT_FALSE(Page().GetTotalDepthInput()->IsVisible());
}

TEST_F(FacePage, TheCornerRadiusLimitsTheTolerance) {
    kvpf::NumericInputControl* tolerance = Page().GetCutToleranceInput();
    S().CutTolerance.SetValue(DoubleValue(0.5, KVUnits::Millimeter));
    host->GetForm()->UpdateModel();
    ASSERT_TRUE(tolerance->GetRange().max.has_value());
    EXPECT_NEAR(kvtypes::Unit::Convert(*tolerance->GetRange().max, tolerance->GetRange().unit, KVUnits::Millimeter), 0.08, kMm)
        << "a tenth of the 0.8 mm corner";
    // The pass keeps to the tenth: the page shows it, the number held stays.
    EXPECT_NEAR(tolerance->GetAuxParameter().GetValueAs(KVUnits::Millimeter), 0.08, kMm);
    EXPECT_NEAR(ResolvedDoubleValue(*machining, S().CutTolerance).GetValue(), 0.08, kMm);

    // Without a tool the builder's maximum comes back: none, not the 10 mm of the build.
    SetTool(nullptr);
    host->GetForm()->UpdateModel();
    EXPECT_FALSE(tolerance->GetRange().max.has_value());
}

TEST_F(FacePage, TheTiltDefaultFollowsTheMaterialSide) {
    host->GetForm()->SelectHeaderPage(0);
    auto& geometry = Tab<FaceGeometryTab>(0);
    ASSERT_NE(geometry.materialSideSelect, nullptr);
    geometry.materialSideSelect->UserSelect(geometry.materialSideSelect->FindIndexByCustomId(2));
    EXPECT_EQ(p->Geometry->MaterialSide.GetValue(), 2);
    const auto tilt = Page().GetTiltAngleInput()->GetDefaultValue();
    ASSERT_TRUE(tilt.has_value());
    EXPECT_NEAR(tilt->GetValueAs(KVUnits::Degree), 180.0, 1e-9);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

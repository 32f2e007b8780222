// The strategy page of the groove form over examples/shaft's groove: the
// layers and the step between grooves computed from each other, what the
// strategy type hides and clears, and the limits that follow the step.

#include "TestNames.h"
#include "GroovePageFixture.h"
#include "TestData.h"

#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "ui/milling/DepthLayersLock.h"
#include "engine/strategies/turning/TurningCounts.h"
#include "ui/turning/forms/GroovePages.h"
#include "ui/turning/forms/TurningStrategyUIs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {

const kvtypes::Unit* Mm() { return KVUnits::Millimeter; }

DoubleValue Fixed(double millimetres) {
    DoubleValue value(millimetres, Mm());
    value.SetFromSource(false);
    return value;
}

// ------------------------------------------------------------ counts

TEST(GrooveCounts, TheStepOfNLayersCountsBackToN) {
    for (double total : {2.0, 10.0, 15.0})
        for (int n = 1; n <= 60; ++n) {
            const std::optional<double> step = StepOfCount(total, n);
            ASSERT_TRUE(step) << total << " / " << n;
            EXPECT_EQ(CountOfSteps(total, *step), n) << total << " mm in " << n;
        }
}

TEST(GrooveCounts, NumbersThatGiveNoCountGiveNothingAndHugeCountsAreHeld) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double total, step;
        std::optional<int> count;
    } cases[] = {
        {10.0, 3.0, 4},
        {10.0, 10.0 / 3.0, 3},
        {10.0, 3.33, 4},  // a rounded step really needs one more
        {0.0, 2.0, std::nullopt},
        {10.0, 0.0, std::nullopt},
        {10.0, -2.0, std::nullopt},
        {10.0, inf, std::nullopt},
        {nan, 1.0, std::nullopt},
        {1e300, 1e-300, std::nullopt},  // an infinite quotient
        {1e12, 1e-3, std::numeric_limits<int>::max()},
        {1e6, 1e-6, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(CountOfSteps(c.total, c.step), c.count) << c.total << " / " << c.step;

    EXPECT_EQ(StepOfCount(10.0, 0), std::nullopt);
    EXPECT_EQ(StepOfCount(10.0, -3), std::nullopt);
    EXPECT_EQ(StepOfCount(0.0, 3), std::nullopt);
    EXPECT_DOUBLE_EQ(*StepOfCount(10.0, 3), 10.0 / 3.0);
}

// ------------------------------------------------------------ the page

class GrooveStrategyPage : public Kavri::Testing::GroovePageFixture<GrooveStrategyTab, 1> {
protected:
    GrooveStrategyPage() : GroovePageFixture("strategy") {}
    GrooveStrategyParametersAccessor& S() { return *Parameters().Strategy.Get(); }
    kvpf::BaseControl& Control(const std::string& name) { return user->Find(name); }
    void Refresh() { host->GetForm()->UpdateDialog(); }
};

TEST_F(GrooveStrategyPage, ProfileClearsTheLocalExitThenChipBreakingAndHidesTheGrooveControls) {
    Open();
    S().LoclalExit.SetValue(true);
    Refresh();
    std::vector<std::string> cleared;
    for (const char* name : {"LoclalExit", "ChipBreaking"})
        dynamic_cast<kvpf::ToggleControl&>(Control(name)).OnCheckedChanged() += [&cleared, name](bool on) {
            if (!on) cleared.push_back(name);
        };

    // Grooves again clears nothing.
    user->Select("StrategyType", "#0");
    EXPECT_TRUE(S().LoclalExit.GetValue());
    EXPECT_TRUE(S().ChipBreaking.GetValue());

    user->Select("StrategyType", "#1");
    EXPECT_EQ(cleared, (std::vector<std::string>{"LoclalExit", "ChipBreaking"}));
    EXPECT_FALSE(S().LoclalExit.GetValue());
    EXPECT_FALSE(S().ChipBreaking.GetValue());
    for (const char* name : {"TotalDepth", "LayersNumber", "StepBetweenGrooves", "ChipBreaking", "DiveStep", "ReboundValue",
                             "LoclalExit", "OffsetFromWall", "ExitAngle"})
        EXPECT_FALSE(Control(name).IsVisible()) << name;
    EXPECT_TRUE(Control("Reverse").IsVisible());
    EXPECT_TRUE(Control("CutTolerance").IsVisible());
}

TEST_F(GrooveStrategyPage, ChipBreakingAndTheLocalExitShowTheirOwnInputs) {
    Open();
    const struct {
        bool chips, exit;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        S().ChipBreaking.SetValue(c.chips);
        S().LoclalExit.SetValue(c.exit);
        Refresh();
        EXPECT_EQ(Control("DiveStep").IsVisible(), c.chips);
        EXPECT_EQ(Control("ReboundValue").IsVisible(), c.chips);
        EXPECT_EQ(Control("OffsetFromWall").IsVisible(), c.exit);
        EXPECT_EQ(Control("ExitAngle").IsVisible(), c.exit);
    }
}

// The step of n layers is stored as divided: rounded to 0.01 mm, counting it
// back over the depth could give one layer more (2 / 0.33 needs 7).
TEST_F(GrooveStrategyPage, LayersGiveTheUnroundedStepAndThatStepCountsBackToTheSameLayers) {
    GrooveStrategyTab& page = Open();
    host->GetForm()->SelectHeaderPage(1);
    const double depth = S().TotalDepth.GetValueAs(Mm());
    ASSERT_GT(depth, 0.0);
    for (int layers : {6, 7, 13, 3}) {
        SCOPED_TRACE(layers);
        user->Type("LayersNumber", std::to_string(layers));
        const DoubleValue step = S().StepBetweenGrooves.GetValue();
        EXPECT_FALSE(step.IsFromSource());
        EXPECT_NEAR(step.GetValueAs(Mm()), depth / layers, 1e-12);
        Refresh();
        EXPECT_EQ(S().LayersNumber.GetValue(), layers);
        EXPECT_NEAR(page.GetLayersNumberInput()->GetValue(), layers, 1e-12);
    }

    // The step drives the layers: rounded up.
    user->Type("StepBetweenGrooves", "0.3");
    EXPECT_EQ(S().LayersNumber.GetValue(), static_cast<int>(std::ceil(depth / 0.3 - 1e-9)));
}

TEST_F(GrooveStrategyPage, CountsThatTheNumbersDoNotGiveStoreNothing) {
    GrooveStrategyTab& page = Open();
    S().StepBetweenGrooves.SetValue(Fixed(0.5));
    Refresh();
    const int layers = S().LayersNumber.GetValue();

    // No layers: the step stays (the quotient would be infinite).
    S().LayersNumber.SetValue(0);
    page.UpdateStepFromLayers();
    EXPECT_DOUBLE_EQ(S().StepBetweenGrooves.GetValueAs(Mm()), 0.5);

    // A step of nothing: the layers stay (not one layer).
    S().LayersNumber.SetValue(layers);
    S().StepBetweenGrooves.SetValue(Fixed(0.0));
    Refresh();
    EXPECT_EQ(S().LayersNumber.GetValue(), layers);
}

TEST_F(GrooveStrategyPage, TheTotalDepthShowsTheModelsDepthToTwoDecimals) {
    EXPECT_DOUBLE_EQ(MW::RoundTotalDepthMm(12.125), 12.13);
    GrooveStrategyTab& page = Open();
    GrooveDefaultGetter getter(*machining);
    const double depth = getter(S().TotalDepth).AsDoubleValue().GetValueAs(Mm());
    EXPECT_DOUBLE_EQ(page.GetTotalDepthInput()->GetValue(), MW::RoundTotalDepthMm(depth));
    EXPECT_DOUBLE_EQ(S().TotalDepth.GetValueAs(Mm()), MW::RoundTotalDepthMm(depth));
}

TEST_F(GrooveStrategyPage, TheWallOffsetIsHalfTheStepAndStaysBelowIt) {
    GrooveStrategyTab& page = Open();
    S().StepBetweenGrooves.SetValue(Fixed(4.0));
    Refresh();
    kvpf::NumericInputControl* wall = page.GetWallOffsetInput();
    ASSERT_TRUE(wall->GetDefaultValue());
    EXPECT_NEAR(wall->GetDefaultValue()->GetValueAs(Mm()), 2.0, 1e-12);
    ASSERT_TRUE(wall->GetRange().max);
    EXPECT_NEAR(kvtypes::Unit::Convert(*wall->GetRange().max, wall->GetRange().unit, Mm()), 3.999999, 1e-12);
}

TEST_F(GrooveStrategyPage, APageChangeHoldsTheCutToleranceBelowTheStepWhileAToolCutsIt) {
    GrooveStrategyTab& page = Open();
    S().StepBetweenGrooves.SetValue(Fixed(0.5));
    S().CutTolerance.SetValue(DoubleValue(0.8, Mm()));
    Refresh();
    host->GetForm()->SelectHeaderPage(1);
    kvpf::NumericInputControl* tolerance = page.GetCutToleranceInput();
    ASSERT_TRUE(tolerance->GetRange().max);
    EXPECT_NEAR(kvtypes::Unit::Convert(*tolerance->GetRange().max, tolerance->GetRange().unit, Mm()), 0.5, 1e-12);
    EXPECT_NEAR(S().CutTolerance.GetValueAs(Mm()), 0.5, 1e-12);

    // Without a tool the maximum is the one the page was built with (none).
    machining->SetToolReference(std::make_unique<DirectToolReference>());
    host->GetForm()->SelectHeaderPage(0);
    EXPECT_FALSE(tolerance->GetRange().max);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

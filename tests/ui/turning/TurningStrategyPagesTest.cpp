// The strategy pages of the turning profile and rough forms on test forms
// over the finish (R0.4 cutter) and rough machinings of examples/shaft.

#include "TestNames.h"
#include "TurningTestForm.h"

#include "kavri/host/TurningTools.h"
#include "ui/turning/profile/ProfileStrategyTab.h"
#include "ui/turning/rough/RoughStrategyTab.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {

const kvtypes::Unit* Mm() { return KVUnits::Millimeter; }

class TurningStrategyPages : public Kavri::Testing::TurningTestForm {
protected:
    ProfileStrategyTab& OpenProfile() {
        Open<ProfileStrategyTab>(Named("finish"), {L"Strategy"});
        return Page<ProfileStrategyTab>(0);
    }
    RoughStrategyTab& OpenRough() {
        Open<RoughStrategyTab>(Named("rough"), {L"Strategy"});
        return Page<RoughStrategyTab>(0);
    }
    void Update() { host->GetForm()->UpdateDialog(); }
    static double Shown(const kvpf::NumericInputControl* input) { return input->GetAuxParameter().GetValueAs(Mm()); }
};

TEST_F(TurningStrategyPages, TiltAndTracePointStandOutsideThePages) {
    const auto names = [this] {
        std::vector<std::string> out;
        for (const auto& control : host->GetForm()->GetSecondaryExternalControls()->GetChildren())
            out.push_back(control->GetName().ToUtf8());
        return out;
    };
    const std::vector<std::string> expected = {"TiltAngle", "FixTracePoint"};
    OpenProfile();
    EXPECT_EQ(names(), expected);
    EXPECT_TRUE(Page<ProfileStrategyTab>(0).GetBaseControls().tilt->IsEnabled());
    OpenRough();
    EXPECT_EQ(names(), expected);
}

// A tenth of the corner radius: 0.04 mm for R0.4.
TEST_F(TurningStrategyPages, ProfileCutToleranceWithinATenthOfTheCornerRadius) {
    ProfileStrategyTab& tab = OpenProfile();
    auto p = ProfileStrategy::GetParameters(host->GetMachining());
    kvpf::NumericInputControl* tolerance = tab.GetCutToleranceInput();
    EXPECT_NEAR(*tolerance->GetRange().max, 0.04, 1e-12);
    struct Case {
        double typed, kept;
    };
    for (const Case c : {Case{0.05, 0.04}, Case{0.04000000001, 0.04000000001}, Case{0.03, 0.03}}) {
        p.Strategy->CutTolerance.SetValue(DoubleValue(c.typed, Mm()));
        tolerance->LoadFromBinding();
        tab.updateToleranceLimit();
        EXPECT_NEAR(Shown(tolerance), c.kept, 1e-13) << c.typed;
    }
    // No tool: the maximum the page was built with.
    host->GetMachining().SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    tab.ReactToHeaderSelectIndexChanged(0, nullptr);
    EXPECT_NEAR(*tolerance->GetRange().max, 10.0, 1e-12);
}

TEST_F(TurningStrategyPages, RoughCutToleranceBelowTheStep) {
    RoughStrategyTab& tab = OpenRough();
    auto p = RoughStrategy::GetParameters(host->GetMachining());
    kvpf::NumericInputControl* tolerance = tab.GetCutToleranceInput();
    p.Strategy->StepBetweenLayers.SetValue(DoubleValue(0.5, Mm()));
    p.Strategy->CutTolerance.SetValue(DoubleValue(0.6, Mm()));
    tolerance->LoadFromBinding();
    tab.updateToleranceLimit();
    EXPECT_NEAR(*tolerance->GetRange().max, 0.49, 1e-12);
    EXPECT_NEAR(Shown(tolerance), 0.49, 1e-12);

    p.Strategy->StepBetweenLayers.SetValue(DoubleValue(0.005, Mm()));
    tab.updateToleranceLimit();
    EXPECT_NEAR(*tolerance->GetRange().max, 0.49, 1e-12) << "a step below 0.01 mm leaves the limit";
}

// The total depth is the one the bar and the part give (the bar of radius
// 22.5 mm runs past the part's end face down to the axis), whatever the
// document stores. The step keeps the exact share of the depth: 7 layers of
// 22.5 mm stay 7 (a step rounded to 3.21 would give 8 back).
TEST_F(TurningStrategyPages, RoughLayersAndStepFollowEachOtherThroughTheModelsDepth) {
    RoughStrategyTab& tab = OpenRough();
    user->Page(0);
    auto p = RoughStrategy::GetParameters(host->GetMachining());
    p.Strategy->TotalDepth.SetValue(DoubleValue(10.0, Mm()));
    Update();
    EXPECT_NEAR(Shown(tab.GetTotalDepthInput()), 22.5, 1e-9);

    user->Type(*tab.GetLayersInput(), "3");
    EXPECT_NEAR(p.Strategy->StepBetweenLayers.GetValueAs(Mm()), 7.5, 1e-9);
    Update();
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 3);

    user->Type(*tab.GetLayersInput(), "7");
    EXPECT_NEAR(Shown(tab.GetStepInput()), 3.21, 1e-12);
    Update();
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 7);

    user->Type(*tab.GetStepInput(), "4");
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 6);
}

TEST_F(TurningStrategyPages, RoughZigzagOffersOnlyTheFirstCuspType) {
    RoughStrategyTab& tab = OpenRough();
    auto p = RoughStrategy::GetParameters(host->GetMachining());
    kvpf::SelectControl* cusps = tab.GetCuspTypeSelect();
    const auto secondShown = [cusps] { return cusps->GetItem(cusps->FindIndexByCustomId(1)).visible; };

    p.Strategy->RemoveCusps.SetValue(false);
    p.Strategy->RemoveCuspsType.SetValue(1);
    tab.applyCuspTypeRule(true);
    EXPECT_FALSE(secondShown());
    EXPECT_EQ(p.Strategy->RemoveCuspsType.GetValue(), 0);

    tab.applyCuspTypeRule(false);
    EXPECT_TRUE(secondShown());
    p.Strategy->RemoveCusps.SetValue(true);
    p.Strategy->RemoveCuspsType.SetValue(1);
    tab.applyCuspTypeRule(true);
    EXPECT_FALSE(secondShown());
    EXPECT_EQ(p.Strategy->RemoveCuspsType.GetValue(), 1) << "removed cusps keep their type";
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

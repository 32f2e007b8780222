// The thread-milling strategy page on the plate's thread-milling machining:
// the axial passes of a multi-turn mill, multiple passes refused beside
// several axial passes, the automatic method forced for a two-turn mill over
// threads of one depth, and the cut tolerance capped by the tool.

#include "ThreadMillingForm.h"

#include "ui/framework/FormBuilding.h"

namespace KAVRI_UNIT_ID {

using namespace ThreadMillingTesting;

namespace {

constexpr int kUser = static_cast<int>(AxialPassesMethods::User);
constexpr int kAuto = static_cast<int>(AxialPassesMethods::Auto);
constexpr int kLeftoverPart = static_cast<int>(StepSelectionMethod::LeftoverPart);
constexpr int kCuts = static_cast<int>(StepSelectionMethod::Cuts);

bool IsInherited(const BaseParameterAccessor& parameter) {
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}

class ThreadMillingStrategy : public ThreadMillingForm {
protected:
    // Every thread of the list that deep.
    void SetDepths(Machining& machining, std::vector<double> depthsMm) {
        auto holes = Parameters(machining).Geometry->ThreadMillingHoles;
        holes.RemoveAll();
        for (double depth : depthsMm) {
            holes.AddNew();
            holes.GetAt(holes.GetCount() - 1)->Depth.SetValue(DoubleValue(depth, KVUnits::Millimeter));
        }
    }
    bool LeftoverPartOffered() {
        kvpf::SelectControl* select = Strategy().GetStepMethodSelect();
        return select->GetItem(select->FindIndexByCustomId(kLeftoverPart)).visible;
    }
};

TEST_F(ThreadMillingStrategy, TheAxialPassesInputShowsForAMultiTurnMillWithTheLockSetAndTheUsersMethod) {
    struct Case {
        const char* what;
        bool multiTurn;
        bool setAxialPasses;
        int method;
        bool methodShown;
        bool inputShown;
    };
    const Case cases[] = {
        {"multi-turn, locked, user", true, true, kUser, true, true},
        {"multi-turn, locked, auto", true, true, kAuto, true, false},
        {"multi-turn, lock released", true, false, kUser, true, false},
        {"single-turn", false, true, kUser, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Machining& machining = Threads();
        if (c.multiTurn) MakeMultiTurn(machining, 1.25, 3);
        auto s = Parameters(machining).Strategy;
        s->SetAxialPasses.SetValue(c.setAxialPasses);
        s->AxialPassesMethod.SetValue(c.method);
        Open(machining);
        HoleThreadMillingStrategyTab& page = Strategy();
        EXPECT_EQ(page.GetAxialMethodSelect()->IsVisible(), c.methodShown);
        EXPECT_EQ(page.GetAxialMethodSelect()->IsLocked(), c.setAxialPasses);
        EXPECT_EQ(page.GetAxialPassesInput()->IsVisible(), c.inputShown);
        host->Close();
        host.reset();
    }
}

TEST_F(ThreadMillingStrategy, ReleasingTheMethodsLockSwitchesTheAxialPassesOff) {
    Machining& machining = Threads();
    MakeMultiTurn(machining, 1.25, 3);
    Parameters(machining).Strategy->AxialPassesMethod.SetValue(kUser);
    Open(machining);
    Form().SelectHeaderPage(1);
    Strategy().GetAxialMethodSelect()->UserToggleLock();
    EXPECT_FALSE(Parameters(machining).Strategy->SetAxialPasses.GetValue());
    EXPECT_FALSE(Strategy().GetAxialPassesInput()->IsVisible());
}

TEST_F(ThreadMillingStrategy, FiveAxialPassesRefuseMultiplePassesAndTheLeftoverPartStep) {
    Machining& machining = Threads();
    MakeMultiTurn(machining, 1.25, 3);
    auto s = Parameters(machining).Strategy;
    s->AxialPassesMethod.SetValue(kUser);
    s->AxialPasses.SetBaseValue(IntValue(5, false));
    s->MultiPasses.SetValue(true);
    s->StepSelectionMethod.SetValue(kLeftoverPart);
    Open(machining);
    HoleThreadMillingStrategyTab& page = Strategy();
    EXPECT_FALSE(page.GetMultiPassesToggle()->IsEnabled());
    EXPECT_FALSE(page.GetMultiPassesToggle()->IsChecked());
    EXPECT_FALSE(s->MultiPasses.GetValue());
    EXPECT_EQ(page.GetMultiPassesToggle()->GetHintText(),
              MW::UI::TranslateKey(L"KavriCAM:HoleThreadMillingStrategyTab.HoleThreadMillingStrategyTab.MultiPassesDisabled.Hint"));
    EXPECT_FALSE(LeftoverPartOffered());
    EXPECT_EQ(s->StepSelectionMethod.GetValue(), kCuts);

    // One pass: both come back.
    Form().SelectHeaderPage(1);
    page.GetAxialPassesInput()->UserType(L"1");
    EXPECT_TRUE(page.GetMultiPassesToggle()->IsEnabled());
    EXPECT_TRUE(LeftoverPartOffered());
    EXPECT_EQ(s->AxialPasses.GetValue(), 1);
    EXPECT_FALSE(IsInherited(s->AxialPasses));
}

TEST_F(ThreadMillingStrategy, ATwoTurnMillOverThreadsOfOneDepthForcesTheAutomaticMethodWithAWarning) {
    struct Case {
        const char* what;
        int turns;
        std::vector<double> depths;
        bool warned;
    };
    const Case cases[] = {
        {"two turns, three 8 mm threads", 2, {8, 8, 8}, true},
        {"two turns, 8 and 10 mm", 2, {8, 10}, false},
        {"three turns, one depth", 3, {8, 8, 8}, false},
        {"two turns, no threads", 2, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Machining& machining = Threads();
        MakeMultiTurn(machining, 1.25, c.turns);
        SetDepths(machining, c.depths);
        Parameters(machining).Strategy->AxialPassesMethod.SetValue(kUser);
        EXPECT_EQ(HoleThreadMillingStrategyTab::HoleDepthsEqualForTwoTurnTool(machining), c.warned);
        Open(machining);
        Form().SelectHeaderPage(1);
        kvpf::SelectControl* method = Strategy().GetAxialMethodSelect();
        const CString warning =
            MW::UI::TranslateKey(L"KavriCAM:HoleThreadMillingStrategyTab.HoleThreadMillingStrategyTab.AxialPassesMethodWarn.Hint");
        EXPECT_EQ(method->GetHintText() == warning, c.warned);
        EXPECT_EQ(method->GetCustomId(), c.warned ? kAuto : kUser);
        EXPECT_EQ(method->GetLockBehavior(), c.warned ? 8 : 2);
        if (!c.warned) {
            EXPECT_EQ(method->GetHintText(),
                      Parameters(machining).Strategy->AxialPassesMethod.GetParameterDescriptor()->GetDescription());
        }
        host->Close();
        host.reset();
    }
}

TEST_F(ThreadMillingStrategy, TheCutToleranceIsCappedAtATwentiethOfTheToolsDiameter) {
    Machining& machining = Threads();
    Parameters(machining).Strategy->CutTolerance.SetValue(0.5);
    Open(machining);  // the plate's thread mill is 6 mm across
    kvpf::NumericInputControl* tolerance = Strategy().GetCutToleranceInput();
    EXPECT_NEAR(*tolerance->GetRange().max, 0.3, 1e-9);
    EXPECT_NEAR(tolerance->GetValue(), 0.3, 1e-9);
    EXPECT_NEAR(Parameters(machining).Strategy->CutTolerance.GetValue().GetValue(), 0.3, 1e-9);

    // No path takes it: the input is shown, not editable.
    EXPECT_FALSE(tolerance->IsEnabled());

    // No page (-1) changes nothing.
    Mill(machining).Diameter.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
    Form().SelectHeaderPage(-1);
    EXPECT_NEAR(*tolerance->GetRange().max, 0.3, 1e-9);
    Form().SelectHeaderPage(1);
    EXPECT_NEAR(*tolerance->GetRange().max, 0.1, 1e-9);
    EXPECT_NEAR(tolerance->GetValue(), 0.1, 1e-9);
}

TEST_F(ThreadMillingStrategy, TheCalculationButtonShowsWithThreadsAndTwoClicksReturnTheAxialPassesToTheirState) {
    Machining& machining = Threads();
    MakeMultiTurn(machining, 1.25, 3);
    Parameters(machining).Strategy->AxialPassesMethod.SetValue(kUser);
    Open(machining);
    Form().SelectHeaderPage(1);  // opening the page computes the inherited number
    HoleThreadMillingStrategyTab& page = Strategy();
    kvpf::NumericInputControl* passes = page.GetAxialPassesInput();
    const int button = page.GetCalculationButton();
    ASSERT_GE(button, 0);
    EXPECT_TRUE(passes->IsAdditionalButtonVisible(button));

    auto s = Parameters(machining).Strategy;
    ASSERT_TRUE(IsInherited(s->AxialPasses));
    const int computed = s->AxialPasses.GetValue();
    EXPECT_GE(computed, 1);
    EXPECT_FALSE(passes->HasOwnValue());
    EXPECT_DOUBLE_EQ(passes->GetValue(), computed);

    passes->UserClickAdditionalButton(button);
    EXPECT_FALSE(IsInherited(s->AxialPasses));
    EXPECT_EQ(s->AxialPasses.GetValue(), computed);
    passes->UserClickAdditionalButton(button);
    EXPECT_TRUE(IsInherited(s->AxialPasses));
    EXPECT_EQ(s->AxialPasses.GetValue(), computed);
    EXPECT_FALSE(passes->HasOwnValue());

    // Without threads there is nothing to compute from.
    Parameters(machining).Geometry->ThreadMillingHoles.RemoveAll();
    Refresh();
    EXPECT_FALSE(passes->IsAdditionalButtonVisible(button));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

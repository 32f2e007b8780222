// The hole cutting-regimes page and the geometry pages' fixture and gouge
// check boxes, on test forms over the machinings of examples/plate.

#include "TestNames.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/FixtureToggleControl.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/GougeCollisionControl.h"
#include "ui/holemaking/HoleMachiningRegimesTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace HostUI = Kavri::Cam::UI;

namespace {

constexpr const wchar_t* kDrilling = L"Drill the through holes";
constexpr const wchar_t* kThreadMilling = L"Mill the M8x1.25 threads";
constexpr const wchar_t* kTapping = L"Tap M8";

using Kavri::Testing::FindControl;
using Kavri::Testing::LambdaUI;


class HoleForms : public ::testing::Test {
protected:
    void SetUp() override {
        host.reset();
        loaded = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
    }
    Machining& Named(const wchar_t* name) { return Kavri::Testing::MachiningNamed(loaded, name); }
    // Opens a form of the one page `T`.
    template <class T>
    T& OpenPage(Machining& machining) {
        T* made = nullptr;
        T& tab = Kavri::Testing::OpenSinglePage(ui, made, L"Page", host, *loaded.document, machining);
        page = tab.GetPageFrame();
        return tab;
    }
    template <class S>
    HoleMachiningRegimesTab<S>& Open(Machining& machining) {
        return OpenPage<HoleMachiningRegimesTab<S>>(machining);
    }
    size_t Notifications() const { return host->GetContext().GetNotifications().size(); }
    // 20 m/min over a 10 mm diameter at 0.1 mm a turn: 636.62 rpm, 63.66 mm/min.
    template <class Regimes>
    static void CutTwentyMetresOverTenMillimetres(Regimes& r) {
        r.CuttingSpeed.SetValue(DoubleValue(20.0, KVUnits::MeterPerMinute));
        r.Diameter.SetValue(DoubleValue(10.0, KVUnits::Millimeter));
        r.TurnFeed.SetValue(DoubleValue(0.1));
    }
    static void ClickButtonOf(kvpf::NumericInputControl* input, const wchar_t* id) {
        const int index = input->FindAdditionalButton(id);
        ASSERT_GE(index, 0);
        input->UserClickAdditionalButton(index);
    }

    LoadedDocument loaded;
    LambdaUI ui{L"HoleTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
    kvpf::BaseControl* page = nullptr;
};

// ---------------------------------------------------------------- calculations

TEST_F(HoleForms, DrillingDerivesSpindleSpeedAndFeedPerRevolution) {
    Machining& machining = Named(kDrilling);
    auto& tab = Open<HoleDrillingStrategy>(machining);
    auto p = HoleDrillingStrategy::GetParameters(machining);
    auto& r = *p.MachiningRegimes.Get();
    CutTwentyMetresOverTenMillimetres(r);
    r.FeedRate.SetValue(DoubleValue(10.0, KVUnits::InchPerMinute));

    ClickButtonOf(tab.GetSpindleSpeedInput(), L"!SpindleSpeedCalcButton");
    EXPECT_NEAR(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 636.62, 1e-9);
    ClickButtonOf(tab.GetFeedRateInput(), L"!FeedRateCalcButton");
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 63.66, 1e-9) << "millimetres per minute, whatever unit the feed had";
    EXPECT_NEAR(tab.GetFeedRateInput()->GetAuxParameter().GetValueAs(KVUnits::MillimeterPerMinute), 63.66, 1e-9);

    // No diameter: the speed stays. No feed per revolution: the feed becomes
    // 0, matching its fields, and validation reports it.
    r.Diameter.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
    r.TurnFeed.SetValue(DoubleValue(0.0));
    ClickButtonOf(tab.GetSpindleSpeedInput(), L"!SpindleSpeedCalcButton");
    ClickButtonOf(tab.GetFeedRateInput(), L"!FeedRateCalcButton");
    EXPECT_NEAR(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 636.62, 1e-9);
    EXPECT_EQ(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 0.0);
}

TEST_F(HoleForms, ThreadMillingFeedsByTeethAndFeedPerTooth) {
    Machining& machining = Named(kThreadMilling);
    auto& tab = Open<HoleThreadMillingStrategy>(machining);
    auto p = HoleThreadMillingStrategy::GetParameters(machining);
    auto& r = *p.MachiningRegimes.Get();
    r.TeethNum.SetValue(4);
    r.TeethFeedRate.SetValue(DoubleValue(0.05));
    r.TurnFeed.SetValue(DoubleValue(0.3));  // not the thread mill's
    r.SpindleSpeed.SetValue(DoubleValue(1000.0, KVUnits::RevolutionsPerMinute));
    ClickButtonOf(tab.GetFeedRateInput(), L"!FeedRateCalcButton");
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 200.0, 1e-9);
    const int button = tab.GetFeedRateInput()->FindAdditionalButton(L"!FeedRateCalcButton");
    EXPECT_EQ(tab.GetFeedRateInput()->GetAdditionalButton(button).toolTip,
              MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.ThreadMiling.FeedRateCalcButton.Hint"));
}

TEST_F(HoleForms, PlungeButtonsWriteTheAbsoluteValueAndKeepPercentageMode) {
    Machining& machining = Named(kDrilling);
    auto& tab = Open<HoleDrillingStrategy>(machining);
    auto p = HoleDrillingStrategy::GetParameters(machining);
    auto& r = *p.MachiningRegimes.Get();
    auto& spindle = *r.PlungeSpindleSpeed.Get();
    spindle.Percentage.SetValue(DoubleValue(25.0));
    spindle.IsTotal.SetValue(false);
    auto& feed = *r.PlungeFeedRate.Get();
    feed.IsTotal.SetValue(false);
    CutTwentyMetresOverTenMillimetres(r);

    const size_t before = Notifications();
    tab.GetPlungeSpeedButton()->UserClick();
    EXPECT_NEAR(spindle.Total.GetValue().GetValueAs(KVUnits::RevolutionsPerMinute), 636.62, 1e-9);
    EXPECT_FALSE(spindle.IsTotal.GetValue());
    EXPECT_EQ(Notifications() - before, 2u) << "the pair's change and the button each tell the form";

    // The plunge feed multiplies by the stored absolute speed, not by the percentage.
    tab.GetPlungeFeedRateButton()->UserClick();
    EXPECT_NEAR(feed.Total.GetValue().GetValueAs(KVUnits::MillimeterPerMinute), 63.66, 1e-9);
    EXPECT_FALSE(feed.IsTotal.GetValue());
}

TEST_F(HoleForms, PageTextsAndThePlungeButtonsInAThirdColumn) {
    Machining& machining = Named(kDrilling);
    auto& tab = Open<HoleDrillingStrategy>(machining);
    const std::pair<const wchar_t*, const wchar_t*> expanders[] = {
        {L"!CalculationExpander", L"KavriCAM:MW.HoleMakingMachiningFitsForm.CalcParams.Hint"},
        {L"!MainExpander", L"KavriCAM:MW.HoleMakingMachiningFitsForm.MainParams.Hint"},
        {L"!AuxillaryExpander", L"KavriCAM:MW.HoleMakingMachiningFitsForm.AuxParams.Hint"}};
    for (const auto& [name, hint] : expanders) {
        ASSERT_NE(FindControl(page, name), nullptr);
        EXPECT_EQ(FindControl(page, name)->GetHintText(), MW::UI::TranslateKey(hint));
    }
    EXPECT_EQ(tab.GetFeedRateInput()->GetLabel(), MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.FeedRate"));
    const int button = tab.GetFeedRateInput()->FindAdditionalButton(L"!FeedRateCalcButton");
    EXPECT_EQ(tab.GetFeedRateInput()->GetAdditionalButton(button).toolTip,
              MW::UI::TranslateKey(L"KavriCAM:MW.HoleMakingMachiningFitsForm.FeedRateCalcButton.Hint"));
    const std::pair<kvpf::GridControl*, kvpf::ButtonControl*> pairs[] = {
        {tab.GetPlungeSpindleSpeedMarkup().GetGrid(), tab.GetPlungeSpeedButton()},
        {tab.GetPlungeFeedRateMarkup().GetGrid(), tab.GetPlungeFeedRateButton()}};
    for (const auto& [grid, calculate] : pairs) {
        ASSERT_EQ(grid->GetColumnCount(), 3);
        EXPECT_EQ(grid->Cell(0, 2).GetContent(), calculate);
        EXPECT_EQ(grid->GetWidthRatio().at(2), 0.0);
    }
}

// ---------------------------------------------------------------- what shows

struct HoleRow {
    const wchar_t* control;
    const wchar_t* within;
    std::function<const BaseParameterAccessor*(HoleMakingMachiningFitsParametersAccessor&)> member;
};

const std::vector<HoleRow>& HoleRows() {
    using R = HoleMakingMachiningFitsParametersAccessor;
    static const std::vector<HoleRow> rows = {
        {L"TeethNum", nullptr, [](R& r) { return &r.TeethNum; }},
        {L"TeethFeedRate", nullptr, [](R& r) { return &r.TeethFeedRate; }},
        {L"TurnFeed", nullptr, [](R& r) { return &r.TurnFeed; }},
        {L"PlungeSpindleSpeed", nullptr, [](R& r) { return &r.PlungeSpindleSpeed; }},
        {L"PlungeFeedRate", nullptr, [](R& r) { return &r.PlungeFeedRate; }},
        {L"ProcessFeedRate", nullptr, [](R& r) { return &r.ProcessFeedRate; }},
        {L"BottomDepartureFeedRate", nullptr, [](R& r) { return &r.BottomDepartureFeedRate; }},
        {L"ApproachFeedRateGrid", nullptr, [](R& r) { return &r.ApproachFeedRate; }},
        {L"IsRapidMode", L"ApproachFeedRateGrid", [](R& r) { return &r.IsRapidApproachFeedRate; }},
        {L"RetractFeedRateGrid", nullptr, [](R& r) { return &r.RetractFeedRate; }},
        {L"IsRapidMode", L"RetractFeedRateGrid", [](R& r) { return &r.IsRapidRetractFeedRate; }},
    };
    return rows;
}

class HoleVisibility : public HoleForms {
protected:
    // Each row shows exactly while the strategy's checker uses its member;
    // answers the rows as "1"/"0".
    template <class S>
    std::string Check(const wchar_t* name) {
        Machining& machining = Named(name);
        Open<S>(machining);
        auto p = S::GetParameters(machining);
        auto& r = *p.MachiningRegimes.Get();
        HoleMachiningRegimesChecker<S> checker(machining);
        std::string shown;
        for (const HoleRow& row : HoleRows()) {
            kvpf::BaseControl* control = FindControl(row.within ? FindControl(page, row.within) : page, row.control);
            EXPECT_NE(control, nullptr) << CString(row.control).ToUtf8();
            if (!control) continue;
            // A rapid-or-feed row shows while the row is in use; its feed input
            // is enabled only while the feed is, not under the rapid mode.
            EXPECT_EQ(control->IsVisible(), checker.CheckRow(*row.member(r))) << CString(name).ToUtf8() << ": "
                                                                              << CString(row.control).ToUtf8();
            const std::wstring grid(row.control);
            if (!row.within && grid.ends_with(L"Grid") && control->IsVisible()) {
                kvpf::BaseControl* feed = FindControl(control, grid.substr(0, grid.size() - 4));
                EXPECT_NE(feed, nullptr);
                if (!feed) continue;
                EXPECT_EQ(feed->IsEnabled(), checker(*row.member(r))) << CString(name).ToUtf8() << ": "
                                                                      << CString(row.control).ToUtf8();
            }
            shown += control->IsVisible() ? '1' : '0';
        }
        host->Close();
        return shown;
    }
};

TEST_F(HoleVisibility, EachHoleStrategyShowsTheRowsItsCheckerUses) {
    Check<HoleCenteringStrategy>(L"Centre all holes");
    Check<HoleCountersinkStrategy>(L"Countersink the M6 hole");
    Check<HoleCounterboreStrategy>(L"Counterbore for the M6 socket head");
    Check<HoleReamingStrategy>(L"Ream the 8 mm holes");
    const std::string drilling = Check<HoleDrillingStrategy>(kDrilling);
    const std::string threads = Check<HoleThreadMillingStrategy>(kThreadMilling);
    const std::string tapping = Check<HoleThreadTappingStrategy>(kTapping);
    // Rows: teeth, per tooth, per turn, plunge speed, plunge feed, process,
    // bottom, approach, its rapid, retract, its rapid.
    EXPECT_EQ(drilling.substr(0, 6), "101111");
    EXPECT_EQ(threads, "11001101010") << "an internal thread: approach and retract without rapid";
    EXPECT_EQ(tapping.substr(0, 7), "0010000") << "no teeth, plunge, process or bottom rows";
}

TEST_F(HoleForms, WithoutToolTheCalculationRowsAndButtonsHide) {
    Machining& machining = Named(kThreadMilling);
    machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    auto& tab = Open<HoleThreadMillingStrategy>(machining);
    EXPECT_FALSE(tab.GetCalculationExpander()->IsVisible());
    EXPECT_FALSE(tab.GetTeethNumInput()->IsVisible());
    EXPECT_FALSE(tab.GetTeethFeedRateInput()->IsVisible());
    EXPECT_FALSE(tab.GetTurnFeedInput()->IsVisible());
    EXPECT_FALSE(tab.GetPlungeSpeedButton()->IsVisible());
    EXPECT_FALSE(tab.GetPlungeFeedRateButton()->IsVisible());
    for (const auto& [input, id] : {std::pair{tab.GetSpindleSpeedInput(), L"!SpindleSpeedCalcButton"},
                                    std::pair{tab.GetFeedRateInput(), L"!FeedRateCalcButton"}})
        EXPECT_FALSE(input->IsAdditionalButtonVisible(input->FindAdditionalButton(id)));
}

TEST_F(HoleForms, TappingTakesItsFeedPerRevolutionFromTheTap) {
    Machining& machining = Named(kTapping);
    auto p = HoleThreadTappingStrategy::GetParameters(machining);
    p.MachiningRegimes->TurnFeed.SetValue(DoubleValue(2.0));  // an own value
    auto& tab = Open<HoleThreadTappingStrategy>(machining);
    EXPECT_FALSE(tab.GetTurnFeedInput()->IsEnabled());
    EXPECT_TRUE(tab.GetTurnFeedInput()->IsVisible());
    EXPECT_TRUE(p.MachiningRegimes->TurnFeed.GetValue().IsFromSource());
}

TEST_F(HoleForms, AnInternalThreadsApproachAndRetractCannotBeRapid) {
    Machining& machining = Named(kThreadMilling);
    auto p = HoleThreadMillingStrategy::GetParameters(machining);
    p.MachiningRegimes->IsRapidApproachFeedRate.SetValue(true);
    p.MachiningRegimes->IsRapidRetractFeedRate.SetValue(true);
    auto& tab = Open<HoleThreadMillingStrategy>(machining);
    EXPECT_FALSE(p.MachiningRegimes->IsRapidApproachFeedRate.GetValue());
    EXPECT_FALSE(p.MachiningRegimes->IsRapidRetractFeedRate.GetValue());
    EXPECT_FALSE(tab.GetApproachFeedRateMarkup().GetFeedInput()->IsLockable());
}

TEST_F(HoleForms, AnExternalThreadsApproachAndRetractOfferTheRapid) {
    Machining& machining = Named(kThreadMilling);
    auto p = HoleThreadMillingStrategy::GetParameters(machining);
    p.Geometry->ThreadMillingStrategy.SetValue(1);
    p.MachiningRegimes->IsRapidApproachFeedRate.SetValue(true);
    auto& tab = Open<HoleThreadMillingStrategy>(machining);
    EXPECT_TRUE(p.MachiningRegimes->IsRapidApproachFeedRate.GetValue());
    EXPECT_FALSE(p.MachiningRegimes->IsRapidRetractFeedRate.GetValue());
    for (RapidOrFeedRateMarkup* row : {&tab.GetApproachFeedRateMarkup(), &tab.GetRetractFeedRateMarkup()}) {
        EXPECT_TRUE(row->GetGrid()->IsVisible());
        EXPECT_TRUE(row->GetFeedInput()->IsLockable());
        EXPECT_TRUE(row->GetRapidText()->IsVisible());
    }
}

// ---------------------------------------------------------------- fixture and gouge boxes

class GeometryBoxesTab : public MW::UI::TStrategyFormTab<HoleDrillingStrategy> {
public:
    using TStrategyFormTab::TStrategyFormTab;
    void BuildUI(HostUI::StrategyFormBuilder&& builder) override {
        auto p = GetParametersAccessor();
        HostUI::StrategyFormBuilder inGeometry = builder.CreateSubBuilder({&p.Geometry});
        gouge = std::make_shared<GougeCollisionControl<HoleDrillingStrategy>>(p.Geometry->GougeCheck,
                                                                              p.Geometry->CollisionControl, inGeometry,
                                                                              GetContext());
        fixture = std::make_shared<FixtureToggleControl<HoleDrillingStrategy>>(p.Geometry->UseFixture, inGeometry,
                                                                               GetContext(), this);
    }
    void UpdateDialog() override {}
    void UpdateModel() override { ++modelUpdates; }

    std::shared_ptr<GougeCollisionControl<HoleDrillingStrategy>> gouge;
    std::shared_ptr<FixtureToggleControl<HoleDrillingStrategy>> fixture;
    int modelUpdates = 0;
};

TEST_F(HoleForms, FixtureAndGougeBoxesExplainWhatIsMissing) {
    struct Case {
        const char* what;
        bool tool, part, fixture;
        const char* fixtureHint;  // null: enabled with the description
        const char* gougeHint;
    };
    const Case cases[] = {
        {"all there", true, true, true, nullptr, nullptr},
        {"no tool", false, true, true, "KavriCAM:RequiredTool", "KavriCAM:RequiredTool"},
        {"no fixture", true, true, false, "KavriCAM:RequiredFixture", nullptr},
        {"no part", true, false, true, nullptr, "KavriCAM:RequiredPart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Machining& machining = Named(kDrilling);
        if (!c.tool) machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
        if (!c.part) machining.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr);
        if (!c.fixture) machining.GetGeometrySet().SetModelObject(CommonGeometries::FixtureKind(), nullptr);
        auto p = HoleDrillingStrategy::GetParameters(machining);
        for (const BoolParameterAccessor* box : {&p.Geometry->GougeCheck, &p.Geometry->CollisionControl, &p.Geometry->UseFixture})
            box->SetValue(true);
        auto& tab = OpenPage<GeometryBoxesTab>(machining);
        tab.gouge->Update();
        tab.fixture->Update(true);

        kvpf::ToggleControl* fixtureBox = tab.fixture->GetCheckBox();
        EXPECT_EQ(fixtureBox->IsEnabled(), c.fixtureHint == nullptr);
        EXPECT_TRUE(p.Geometry->UseFixture.GetValue()) << "a disabled box keeps its state";
        const CString expectedHint =
            c.fixtureHint ? MW::UI::TranslateKey(CString(c.fixtureHint).str())
                          : HostUI::StrategyFormBuilder::PrepareHint(p.Geometry->UseFixture.GetParameterDescriptor()->GetDescription());
        EXPECT_EQ(fixtureBox->GetHintText(), expectedHint);
        for (kvpf::ToggleControl* box : {tab.gouge->GetGougeCheckBox(), tab.gouge->GetCollisionCheckBox()}) {
            EXPECT_EQ(box->IsEnabled(), c.gougeHint == nullptr);
            EXPECT_TRUE(box->IsChecked()) << "a disabled box keeps its state";
            if (c.gougeHint) {
                EXPECT_EQ(box->GetHintText(), MW::UI::TranslateKey(CString(c.gougeHint).str()));
            }
        }
        host->Close();
    }
}

TEST_F(HoleForms, AHiddenFixtureBoxKeepsItsStateAndATickAsksForAModelUpdate) {
    Machining& machining = Named(kDrilling);
    auto p = HoleDrillingStrategy::GetParameters(machining);
    p.Geometry->UseFixture.SetValue(true);
    auto& tab = OpenPage<GeometryBoxesTab>(machining);
    tab.fixture->Update(false);
    EXPECT_FALSE(tab.fixture->GetCheckBox()->IsVisible());
    EXPECT_TRUE(tab.fixture->GetCheckBox()->IsChecked());

    tab.fixture->Update(true);
    const int before = tab.modelUpdates;
    tab.fixture->GetCheckBox()->SetChecked(false);
    EXPECT_EQ(tab.modelUpdates - before, 1);
    EXPECT_FALSE(p.Geometry->UseFixture.GetValue());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The cutting-regimes page of the turning forms, on test forms over the
// machinings of examples/shaft.

#include "TestNames.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/convert/MachiningRegimesConverter.h"
#include "engine/convert/turning/TurningConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/MachiningReferences.h"
#include "engine/strategies/turning/RoughChecker.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/TurningTools.h"
#include "ui/framework/FormBuilding.h"
#include "ui/turning/regimes/TurningMachiningRegimesTab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace HostUI = Kavri::Cam::UI;

namespace {

using Kavri::Testing::LambdaUI;

class TurningRegimes : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/shaft/shaft.kcam.json");
    }
    Machining& Named(const char* id) {
        return Kavri::Testing::MachiningWithId(loaded, id);
    }
    template <class S>
    TurningMachiningRegimesTab<S>& Open(Machining& machining) {
        TurningMachiningRegimesTab<S>* made = nullptr;
        ui.addTabs = [&made](MW::UI::StrategyForm& form) {
            auto tab = std::make_unique<TurningMachiningRegimesTab<S>>(&form, L"MachiningRegimes", form.GetCtx());
            made = tab.get();
            form.AddTab(std::move(tab));
        };
        host = std::make_unique<HostUI::FormHost>(*loaded.document, machining, ui);
        host->Open();
        return *made;
    }
    template <class S>
    static TurningMachiningFitsParametersAccessor& Regimes(typename MW::UI::StrategyFormTraits<S>::ParametersAccessor& p) {
        return *p.MachiningRegimes.Get();
    }
    Tool* ToolNamed(const std::string& id) const {
        for (const auto& [object, name] : loaded.ids)
            if (name == id) return static_cast<Tool*>(const_cast<void*>(object));
        return nullptr;
    }
    static void Click(kvpf::NumericInputControl* input, const wchar_t* id) {
        const int index = input->FindAdditionalButton(id);
        ASSERT_GE(index, 0);
        input->UserClickAdditionalButton(index);
    }

    LoadedDocument loaded;
    LambdaUI ui{L"TurningTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
};

// ---------------------------------------------------------------- derived regimes

template <class S>
void DerivesSpeedAndFeed(TurningRegimes& fixture, TurningMachiningRegimesTab<S>& tab, Machining& machining) {
    auto p = S::GetParameters(machining);
    auto& r = *p.MachiningRegimes.Get();
    r.CuttingSpeed.SetValue(DoubleValue(100.0, KVUnits::MeterPerMinute));
    r.ProcessingDiameter.SetValue(DoubleValue(50.0, KVUnits::Millimeter));
    r.TurnFeed.SetValue(DoubleValue(0.1));
    // A feed held in inches per minute is still written as millimetres per minute.
    r.FeedRate.SetValue(DoubleValue(10.0, KVUnits::InchPerMinute));
    tab.UpdateDialog();

    tab.GetSpindleSpeedInput()->UserClickAdditionalButton(tab.GetSpindleSpeedInput()->FindAdditionalButton(L"SpindleSpeedBtn"));
    EXPECT_NEAR(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 636.62, 1e-9);
    tab.GetFeedRateInput()->UserClickAdditionalButton(0);
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 63.66, 1e-6);
    (void)fixture;
}

TEST_F(TurningRegimes, SpindleSpeedAndFeedFollowTheCuttingData) {
    {
        Machining& m = Named("part-off");
        DerivesSpeedAndFeed(*this, Open<CutOffStrategy>(m), m);
    }
    {
        Machining& m = Named("face");
        DerivesSpeedAndFeed(*this, Open<FaceStrategy>(m), m);
    }
    {
        Machining& m = Named("groove");
        DerivesSpeedAndFeed(*this, Open<GrooveStrategy>(m), m);
    }
}

// A diameter of (nearly) 0 divides nothing: the button is disabled with the
// error hint and the speed stays, on every strategy.
TEST_F(TurningRegimes, ZeroDiameterDisablesTheSpindleButton) {
    struct Case {
        double diameter;
        bool enabled;
    };
    for (const Case c : {Case{0.0, false}, Case{1e-9, false}, Case{1e-8, true}, Case{50.0, true}}) {
        Machining& m = Named("groove");
        auto& tab = Open<GrooveStrategy>(m);
        auto p = GrooveStrategy::GetParameters(m);
        auto& r = *p.MachiningRegimes.Get();
        r.ProcessingDiameter.SetValue(DoubleValue(c.diameter, KVUnits::Millimeter));
        tab.UpdateDialog();
        kvpf::NumericInputControl* speed = tab.GetSpindleSpeedInput();
        const int button = speed->FindAdditionalButton(L"SpindleSpeedBtn");
        EXPECT_EQ(speed->IsAdditionalButtonEnabled(button), c.enabled) << c.diameter;
        EXPECT_EQ(speed->GetAdditionalButton(button).toolTip,
                  MW::UI::TranslateKey(c.enabled ? L"KavriCAM:MW.Parameters.MachiningFitsBase.SpindleSpeedButton.Hint"
                                                 : L"KavriCAM:MW.Parameters.MachiningFitsBase.SpindleSpeedError.Hint"));
    }

    // Cut-off: the same guard (its button would divide by zero otherwise).
    Machining& m = Named("part-off");
    auto& tab = Open<CutOffStrategy>(m);
    auto p = CutOffStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    r.SpindleSpeed.SetValue(DoubleValue(500.0, KVUnits::RevolutionsPerMinute));
    r.ProcessingDiameter.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
    tab.UpdateDialog();
    const int button = tab.GetSpindleSpeedInput()->FindAdditionalButton(L"SpindleSpeedBtn");
    EXPECT_FALSE(tab.GetSpindleSpeedInput()->IsAdditionalButtonEnabled(button));
    tab.CalculateSpindleSpeed();
    EXPECT_DOUBLE_EQ(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 500.0);
    EXPECT_TRUE(std::isfinite(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute)));
}

// ---------------------------------------------------------------- feed rows

TEST_F(TurningRegimes, OpeningShowsTheStoredModes) {
    Machining& m = Named("face");
    auto& tab = Open<FaceStrategy>(m);
    auto p = FaceStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    // A new machining: both feeds as percentages, the rapid feed accelerated.
    ASSERT_EQ(r.PlungeFeedRatePar.GetValue(), 1);
    ASSERT_EQ(r.ProcessFeedRatePar.GetValue(), 1);
    ASSERT_EQ(r.RapidFeedFlg.GetValue(), 0);
    for (const auto* row : {&tab.GetPlungeRow(), &tab.GetProcessRow()}) {
        EXPECT_TRUE(row->percentToggle->IsLocked());
        EXPECT_FALSE(row->valueToggle->IsLocked());
        EXPECT_TRUE(row->percent->IsEnabled());
        EXPECT_FALSE(row->value->IsEnabled());
    }
    EXPECT_TRUE(tab.GetAcceleratedToggle()->IsLocked());
    EXPECT_FALSE(tab.GetRapidValueToggle()->IsLocked());
    EXPECT_FALSE(tab.GetRapidFeedInput()->IsEnabled());
}

TEST_F(TurningRegimes, TogglesChooseTheMode) {
    Machining& m = Named("part-off");
    auto& tab = Open<CutOffStrategy>(m);
    auto p = CutOffStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    const auto& plunge = tab.GetPlungeRow();

    // The locked toggle stays locked and nothing changes.
    plunge.percentToggle->UserToggleLock();
    EXPECT_TRUE(plunge.percentToggle->IsLocked());
    EXPECT_EQ(r.PlungeFeedRatePar.GetValue(), 1);
    EXPECT_TRUE(plunge.percent->IsEnabled());

    // The other one switches mode, parameter and inputs.
    plunge.valueToggle->UserToggleLock();
    EXPECT_TRUE(plunge.valueToggle->IsLocked());
    EXPECT_FALSE(plunge.percentToggle->IsLocked());
    EXPECT_EQ(r.PlungeFeedRatePar.GetValue(), 0);
    EXPECT_TRUE(plunge.value->IsEnabled());
    EXPECT_FALSE(plunge.percent->IsEnabled());

    tab.GetRapidValueToggle()->UserToggleLock();
    EXPECT_EQ(r.RapidFeedFlg.GetValue(), 1);
    EXPECT_TRUE(tab.GetRapidFeedInput()->IsEnabled());
    EXPECT_FALSE(tab.GetAcceleratedToggle()->IsLocked());
}

TEST_F(TurningRegimes, FeedRowsFollowTheFeedRate) {
    Machining& m = Named("part-off");
    auto& tab = Open<CutOffStrategy>(m);
    auto p = CutOffStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    const auto& plunge = tab.GetPlungeRow();
    const auto& process = tab.GetProcessRow();

    // Percent mode: 50 % of a new feed rate of 200.
    plunge.percent->UserType(L"50");
    tab.GetFeedRateInput()->UserType(L"200");
    EXPECT_NEAR(r.PlungeFeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 100.0, 1e-9);
    EXPECT_NEAR(plunge.value->GetValue(), 100.0, 1e-9);

    // Process percent edited to 30 with a feed rate of 100.
    tab.GetFeedRateInput()->UserType(L"100");
    process.percent->UserType(L"30");
    EXPECT_NEAR(r.ProcessFeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 30.0, 1e-9);

    // Value mode: 80 with a feed rate changed to 200 is 40 %.
    plunge.valueToggle->UserToggleLock();
    plunge.value->UserType(L"80");
    tab.GetFeedRateInput()->UserType(L"200");
    EXPECT_NEAR(r.PlungeFeedRatePercent.GetValue().GetValue(), 40.0, 1e-9);
    EXPECT_NEAR(plunge.percent->GetValue(), 40.0, 1e-9);
}

// A feed rate of 0 (a variable can give one) leaves the percentages as they
// are instead of storing inf or NaN.
TEST_F(TurningRegimes, ZeroFeedRateStoresNoInfinity) {
    Machining& m = Named("part-off");
    auto& tab = Open<CutOffStrategy>(m);
    auto p = CutOffStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    const auto& plunge = tab.GetPlungeRow();
    plunge.valueToggle->UserToggleLock();
    plunge.percent->SetValue(25.0);
    const double before = r.PlungeFeedRatePercent.GetValue().GetValue();

    r.FeedRate.SetValue(DoubleValue(0.0, KVUnits::MillimeterPerMinute));
    plunge.value->UserType(L"80");
    EXPECT_DOUBLE_EQ(r.PlungeFeedRatePercent.GetValue().GetValue(), before);
    tab.GetFeedRateInput()->SetValue(0.0);
    EXPECT_TRUE(std::isfinite(r.PlungeFeedRatePercent.GetValue().GetValue()));
    EXPECT_TRUE(std::isfinite(r.ProcessFeedRatePercent.GetValue().GetValue()));
}

// ---------------------------------------------------------------- spindle direction

TEST_F(TurningRegimes, CutOffShowsTheToolsDirection) {
    Machining& m = Named("part-off");
    auto& tab = Open<CutOffStrategy>(m);
    Tool* tool = ToolOf(m);
    ASSERT_NE(tool, nullptr);
    tab.UpdateDialog();
    const bool ccw = TurningConverter::IsDirectionRelevant(*tool, RotationDirection::CounterClockwise);
    EXPECT_EQ(tab.GetSpindleDirectionSelect()->GetCustomId(), ccw ? 1 : 0);
    EXPECT_FALSE(tab.GetSpindleDirectionSelect()->IsEnabled());
}

TEST_F(TurningRegimes, FaceDirectionButtonHintFollowsTheSource) {
    Machining& m = Named("face");
    auto& tab = Open<FaceStrategy>(m);
    kvpf::SelectControl* select = tab.GetSpindleDirectionSelect();
    const int fixed = select->FindAdditionalButton(L"Fixed");
    ASSERT_GE(fixed, 0);
    EXPECT_TRUE(select->IsEnabled());

    auto p = FaceStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    IntValue fromSource = r.SpindleDirection.GetIntValue();
    fromSource.SetFromSource(true);
    r.SpindleDirection.GetParameters()->SetValue(r.SpindleDirection.GetParameterDescriptor(), fromSource);
    tab.UpdateDialog();
    EXPECT_EQ(select->GetAdditionalButton(fixed).toolTip,
              MW::UI::TranslateKey(L"KavriCAM:MW.Turning.RoughMachiningFits.FixValueButton.Hint"));

    r.SpindleDirection.SetValue(1);
    tab.UpdateDialog();
    EXPECT_EQ(select->GetAdditionalButton(fixed).toolTip,
              MW::UI::TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint"));
}

// ---------------------------------------------------------------- profile, rough, threading

TEST_F(TurningRegimes, ProfileAndRoughDeriveSpeedFeedAndRows) {
    for (const char* id : {"finish", "rough"}) {
        SCOPED_TRACE(id);
        Machining& m = Named(id);
        auto run = [&](auto& tab, auto& r) {
            r.CuttingSpeed.SetValue(DoubleValue(100.0, KVUnits::MeterPerMinute));
            r.ProcessingDiameter.SetValue(DoubleValue(100.0, KVUnits::Millimeter));
            r.TurnFeed.SetValue(DoubleValue(0.2));
            tab.UpdateDialog();
            Click(tab.GetSpindleSpeedInput(), L"SpindleSpeedBtn");
            EXPECT_NEAR(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 318.31, 1e-9);
            tab.GetFeedRateInput()->UserClickAdditionalButton(0);
            EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 63.66, 1e-9);

            // Percent mode at 50 %: a feed rate of 300 gives 150; value mode at
            // 60 with 300 gives 20 %.
            const auto& plunge = tab.GetPlungeRow();
            tab.GetFeedRateInput()->UserType(L"100");
            plunge.percent->UserType(L"50");
            tab.GetFeedRateInput()->UserType(L"300");
            EXPECT_NEAR(r.PlungeFeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 150.0, 1e-9);
            plunge.valueToggle->UserToggleLock();
            plunge.value->UserType(L"60");
            EXPECT_NEAR(r.PlungeFeedRatePercent.GetValue().GetValue(), 20.0, 1e-9);
        };
        if (std::string(id) == "finish") {
            auto& tab = Open<ProfileStrategy>(m);
            auto p = ProfileStrategy::GetParameters(m);
            run(tab, *p.MachiningRegimes.Get());
            EXPECT_EQ(tab.GetTransferFeedInput(), nullptr);
            EXPECT_TRUE(tab.GetSpindleDirectionSelect()->IsEnabled());
        } else {
            auto& tab = Open<RoughStrategy>(m);
            auto p = RoughStrategy::GetParameters(m);
            run(tab, *p.MachiningRegimes.Get());
            ASSERT_NE(tab.GetTransferFeedInput(), nullptr);
            EXPECT_TRUE(tab.GetSpindleDirectionSelect()->IsEnabled());
        }
    }
}

// The rough page shows the transfer feed exactly while the strategy uses it,
// and writes it into the rough group's own member.
TEST_F(TurningRegimes, RoughTransferFeedFollowsItsUse) {
    Machining& m = Named("rough");
    auto& tab = Open<RoughStrategy>(m);
    auto p = RoughStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    tab.UpdateDialog();
    const bool used = RoughChecker(m)(BaseParameterAccessor(r.TransferFeedRate));
    EXPECT_EQ(tab.GetTransferFeedInput()->IsVisible(), used);
    if (used) {
        tab.GetTransferFeedInput()->UserType(L"1234");
        EXPECT_NEAR(r.TransferFeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 1234.0, 1e-9);
    }
}

// Threading: the feed rate is derived only; the spindle speed and the feed
// per revolution bring it and the feed rows along.
TEST_F(TurningRegimes, ThreadingFeedFollowsSpeedAndRevolution) {
    Machining& m = Named("thread");
    auto& tab = Open<ThreadingStrategy>(m);
    auto p = ThreadingStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    EXPECT_FALSE(tab.GetFeedRateInput()->IsEnabled());
    EXPECT_EQ(tab.GetFeedRateInput()->GetAdditionalButtonCount(), 0);
    EXPECT_FALSE(tab.GetSpindleDirectionSelect()->IsEnabled());

    r.TurnFeed.SetValue(DoubleValue(1.5));
    tab.UpdateDialog();
    ASSERT_TRUE(tab.GetPlungeRow().percentToggle->IsLocked());
    tab.GetPlungeRow().percent->UserType(L"50");
    tab.GetSpindleSpeedInput()->UserType(L"400");
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 600.0, 1e-9);
    EXPECT_NEAR(r.PlungeFeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 300.0, 1e-9);

    tab.GetTurnFeedInput()->UserType(L"2");
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 800.0, 1e-9);

    // A spindle speed of 0 gives a feed rate of 0, written like any other.
    r.SpindleSpeed.SetValue(DoubleValue(0.0, KVUnits::RevolutionsPerMinute));
    tab.GetTurnFeedInput()->UserType(L"3");
    EXPECT_EQ(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 0.0);
}

// Above its limit the spindle turns at the limit: the input says so after the
// typed speed, and a thread's feed rate follows the speed cut.
TEST_F(TurningRegimes, ASpindleSpeedAboveItsLimitShowsTheSpeedCut) {
    Machining& m = Named("thread");
    auto& tab = Open<ThreadingStrategy>(m);
    auto p = ThreadingStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    r.TurnFeed.SetValue(DoubleValue(1.5));
    r.SpindleSpeedLimit.SetValue(DoubleValue(1511.0, KVUnits::RevolutionsPerMinute));
    tab.UpdateDialog();
    tab.GetSpindleSpeedInput()->UserType(L"2600");
    tab.UpdateDialog();
    EXPECT_NEAR(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), 2600.0, 1e-9);
    EXPECT_EQ(tab.GetSpindleSpeedInput()->GetCustomStringValue().ToUtf8(), " (turns at 1511 rev/min, the spindle speed limit)");
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 1.5 * 1511.0, 1e-9);
    tab.GetSpindleSpeedInput()->UserType(L"1200");
    tab.UpdateDialog();
    EXPECT_TRUE(tab.GetSpindleSpeedInput()->GetCustomStringValue().IsEmpty());
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 1800.0, 1e-9);
}

// In an inch document the thread's feed per turn shows its pitch in inches per
// turn; a typed one is kept as a plain number of millimetres per turn, which
// the feed rate follows.
TEST_F(TurningRegimes, InAnInchDocumentTheThreadFeedPerTurnShowsInInchesPerTurn) {
    loaded.document->SetLinearUnit(KVUnits::Inch.GetUnit());
    Machining& m = Named("thread");
    auto p = ThreadingStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    p.Geometry->Pitch.SetValue(DoubleValue(0.0625, KVUnits::Inch));
    auto& tab = Open<ThreadingStrategy>(m);
    kvpf::NumericInputControl* feed = tab.GetTurnFeedInput();
    ASSERT_TRUE(r.TurnFeed.GetValue().IsFromSource());
    EXPECT_EQ(feed->GetUnit(), KVUnits::Inch.GetUnit());
    EXPECT_EQ(feed->GetFakeUnit(), CString(L"in/rev"));
    EXPECT_NEAR(feed->GetValue(), 0.0625, 1e-12);

    tab.GetSpindleSpeedInput()->UserType(L"400");
    feed->UserType(L"0.1");
    EXPECT_FALSE(r.TurnFeed.GetValue().HasUnit());
    EXPECT_NEAR(r.TurnFeed.GetValue().GetValue(), 2.54, 1e-12);
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 1016.0, 1e-9);
}

TEST(ThreadCutterSpindleDirection, ByThreadAndCutter) {
    struct Case {
        bool cutter;
        bool inside;
        int toolDirection;
        double angle;
        int threadDirection, cuttingDirection;
        int expected;  // with 7 as the current index
    };
    const Case cases[] = {
        {false, false, 3, 90, 0, 0, 1},  // no thread cutter: counter-clockwise
        {true, true, 3, 90, 0, 0, 0},   {true, true, 2, 0, 0, 0, 1},   {true, true, 1, 90, 0, 0, 7},
        {true, false, 3, 90, 0, 0, 1},  {true, false, 2, 90, 0, 0, 0}, {true, false, 1, 90, 0, 0, 7},
        {true, false, 3, 0, 1, 0, 0},   {true, false, 3, 0, 0, 1, 0},  {true, false, 3, 0, 1, 1, 1},
        {true, false, 3, 0, 0, 0, 1},   {true, false, 3, 45, 1, 0, 7},
        {true, false, 3, 90 + 1e-9, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ThreadCutterDirectionInput in;
        in.threadCutter = c.cutter;
        in.insideThread = c.inside;
        in.toolDirection = c.toolDirection;
        in.orientationDeg = c.angle;
        in.threadDirection = c.threadDirection;
        in.cuttingDirection = c.cuttingDirection;
        EXPECT_EQ(ThreadCutterSpindleDirection(in, 7), c.expected)
            << c.cutter << c.inside << " dir " << c.toolDirection << " angle " << c.angle;
    }
}

// The page reads an orientation only from a thread cutter: with another tool
// the direction is the no-cutter one, and the stored value follows the select.
TEST_F(TurningRegimes, ThreadingDirectionComesOnlyFromAThreadCutter) {
    Machining& m = Named("thread");
    auto p = ThreadingStrategy::GetParameters(m);
    auto& r = *p.MachiningRegimes.Get();
    Tool* cutter = ToolNamed("thread-60");
    ASSERT_NE(cutter, nullptr);
    ToolLogics::ThreadTurningCutter::GetParameters(*cutter).Angle.SetValue(DoubleValue(90.0, KVUnits::Degree));
    p.Strategy->StrategyType.SetValue(1);
    auto& tab = Open<ThreadingStrategy>(m);
    tab.UpdateDialog();
    ThreadCutterDirectionInput in;
    in.threadCutter = true;
    in.toolDirection = static_cast<int>(ConverterFunctions::GetGeometryParamTool(cutter).second);
    in.orientationDeg = 90.0;
    const int expected = ThreadCutterSpindleDirection(in, 0);
    // The page shows the direction the path runs at, taken from the cutter's
    // side; the stored one places the cutter's reference point.
    EXPECT_EQ(tab.GetSpindleDirectionSelect()->GetCustomId(), GetTurningSpindleDirection(cutter));
    EXPECT_EQ(r.SpindleDirection.GetValue(), expected);

    // A rhombic turning tool in its place has no orientation to read.
    m.SetToolReference(std::make_unique<DirectToolReference>(ToolNamed("rhombic-80")));
    r.SpindleDirection.SetValue(0);
    tab.UpdateDialog();
    EXPECT_EQ(tab.GetSpindleDirectionSelect()->GetCustomId(), 1);
    EXPECT_EQ(r.SpindleDirection.GetValue(), 1);
    EXPECT_TRUE(tab.GetSpindleSpeedInput()->IsAdditionalButtonVisible(
        tab.GetSpindleSpeedInput()->FindAdditionalButton(L"SpindleSpeedBtn")));

    m.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    r.SpindleDirection.SetValue(0);
    tab.UpdateDialog();
    EXPECT_EQ(r.SpindleDirection.GetValue(), 1);
    EXPECT_FALSE(tab.GetSpindleSpeedInput()->IsAdditionalButtonVisible(
        tab.GetSpindleSpeedInput()->FindAdditionalButton(L"SpindleSpeedBtn")));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

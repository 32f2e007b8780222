// The milling cutting-regimes page on a test form over the machinings of
// the mould and milling examples: one layout for every milling strategy,
// visibility by each strategy's regime checker, the calculate buttons and
// what they write, and the number switch between inherited and own value.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/ApplyDefaultValue.h"
#include "ui/framework/RegimesCalculation.h"
#include "ui/milling/MillingMachiningRegimesTab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using Milling::MillingMachiningFitsParametersAccessor;
using Milling::MillingMachiningRegimesTab;

namespace HostUI = Kavri::Cam::UI;

namespace {

constexpr const wchar_t* kPlunge = L"Plunge rough the mould's bosses from one section";
constexpr const wchar_t* kRough = L"Rough the mould in offsets";
constexpr const wchar_t* kCusp = L"Finish the mould in offset passes of even scallop";
constexpr const wchar_t* kPocket = L"Rough the pocket in offsets";
constexpr const wchar_t* kFace = L"Face the top from the stock";

using Kavri::Testing::FindControl;
using Kavri::Testing::LambdaUI;


// Every control of the page as "kind name" in tree order.
std::vector<std::string> Layout(kvpf::BaseControl* page) {
    std::vector<std::string> out;
    page->Visit([&](kvpf::BaseControl& c) {
        out.push_back(std::string(c.GetKindName()) + " " + c.GetName().ToUtf8());
        return true;
    });
    return out;
}

class MillingRegimes : public ::testing::Test {
protected:
    void Load(const char* example) {
        host.reset();
        loaded = Kavri::Testing::LoadExample(example);
    }
    Machining& Named(const wchar_t* name) { return Kavri::Testing::MachiningNamed(loaded, name); }

    template <class S>
    MillingMachiningRegimesTab<S>& Open(Machining& machining) {
        MillingMachiningRegimesTab<S>* made = nullptr;
        auto& tab = Kavri::Testing::OpenSinglePage(ui, made, L"MachiningRegimes", host, *loaded.document, machining);
        page = tab.GetPageFrame();
        return tab;
    }

    kvpf::BaseControl* Control(const std::wstring& name) { return FindControl(page, name); }
    size_t Notifications() const { return host->GetContext().GetNotifications().size(); }

    static MillingMachiningFitsParametersAccessor& Regimes(auto& accessor) { return *accessor.MachiningRegimes.Get(); }

    LoadedDocument loaded;
    LambdaUI ui{L"RegimesTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
    kvpf::BaseControl* page = nullptr;
};

// ---------------------------------------------------------------- layout and visibility

// Which controls the checker shows: a control with several members shows
// while any of them is in use.
struct ShownBy {
    const wchar_t* control;
    const wchar_t* within;  // a grid to look in, for names used twice
    std::function<std::vector<const BaseParameterAccessor*>(MillingMachiningFitsParametersAccessor&)> members;
};

const std::vector<ShownBy>& VisibilityTable() {
    using R = MillingMachiningFitsParametersAccessor;
    static const std::vector<ShownBy> table = {
        {L"FeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.FeedRate}; }},
        {L"ClimbFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.ClimbFeedRate}; }},
        {L"ConventionalFeedRate", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.ConventionalFeedRate}; }},
        {L"!AdaptiveParamsFrame", nullptr,
         [](R& r) {
             return std::vector<const BaseParameterAccessor*>{&r.IsAdaptiveLinkFeedRate, &r.MinAdaptiveFeedRate,
                                                              &r.MaxAdaptiveFeedRate, &r.AdaptiveLinkFeedRate};
         }},
        {L"IsAdaptiveLinkFeedRate", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.IsAdaptiveLinkFeedRate}; }},
        {L"MinAdaptiveFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.MinAdaptiveFeedRate}; }},
        {L"MaxAdaptiveFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.MaxAdaptiveFeedRate}; }},
        {L"AdaptiveLinkFeedRate", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.AdaptiveLinkFeedRate}; }},
        {L"!RegimesOptimizationFrame", nullptr,
         [](R& r) {
             return std::vector<const BaseParameterAccessor*>{&r.UseMinAngularFeedRate, &r.MinAngularFeedRate, &r.ZPosFeedRate,
                                                              &r.ZNegFeedRate};
         }},
        {L"UseMinAngularFeedRate", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.UseMinAngularFeedRate}; }},
        {L"MinAngularFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.MinAngularFeedRate}; }},
        {L"ZPosFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.ZPosFeedRate}; }},
        {L"ZNegFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.ZNegFeedRate}; }},
        {L"!ApproachAndRetractFrame", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.ApproachFeedRate, &r.CompoundRetractFeedRate}; }},
        {L"ApproachFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.ApproachFeedRate}; }},
        {L"RetractFeedRate", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.CompoundRetractFeedRate}; }},
        {L"IsBottomStaticText", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.CompoundRetractFeedRate.Get()->UseLeadOutFeedRate}; }},
        {L"!PlungeAndLeadOutFrame", nullptr,
         [](R& r) {
             return std::vector<const BaseParameterAccessor*>{&r.PlungeSpindleSpeed, &r.PlungeFeedRate,
                                                              &r.PlungeAndLeadOutFeedRate, &r.LeadOutFeedRate};
         }},
        {L"PlungeSpindleSpeed", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.PlungeSpindleSpeed}; }},
        {L"PlungeFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.PlungeFeedRate}; }},
        {L"PlungeAndLeadOutFeedRate", nullptr,
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.PlungeAndLeadOutFeedRate}; }},
        {L"LeadOutFeedRate", nullptr, [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.LeadOutFeedRate}; }},
        {L"IsRapidStaticText", L"LeadOutFeedRate",
         [](R& r) { return std::vector<const BaseParameterAccessor*>{&r.IsRapidLeadOutFeedRate}; }},
    };
    return table;
}

class Visibility : public MillingRegimes {
protected:
    // Opens the page on the machining; each control of the table shows
    // exactly while the strategy's checker uses one of its members. Answers
    // the page's layout and which of the table's controls show.
    template <class S>
    std::pair<std::vector<std::string>, std::string> Check(const wchar_t* machiningName) {
        Machining& machining = Named(machiningName);
        Open<S>(machining);
        auto accessor = S::GetParameters(machining);
        MillingMachiningFitsParametersAccessor& r = Regimes(accessor);
        Milling::MillingMachiningRegimesChecker<S> checker(machining);
        std::string shown;
        for (const ShownBy& row : VisibilityTable()) {
            kvpf::BaseControl* scope = row.within ? Control(row.within) : page;
            kvpf::BaseControl* control = FindControl(scope, row.control);
            EXPECT_NE(control, nullptr) << CString(row.control).ToUtf8();
            if (!control) continue;
            bool used = false;
            for (const BaseParameterAccessor* member : row.members(r)) used = used || checker(*member);
            EXPECT_EQ(control->IsVisible(), used) << CString(machiningName).ToUtf8() << ": " << CString(row.control).ToUtf8();
            shown += control->IsVisible() ? '1' : '0';
        }
        auto layout = Layout(page);
        host->Close();
        return {layout, shown};
    }
};

TEST_F(Visibility, EveryMillingStrategyHasOneLayoutAndShowsWhatItsCheckerUses) {
    Load("examples/mould/mould.kcam.json");
    const auto plunge = Check<Plunge::PlungeStrategy>(kPlunge);
    const auto rough = Check<TriangleBased::RoughStrategy>(kRough);
    const auto cusp = Check<TriangleBased::ConstantCuspStrategy>(kCusp);
    Load("examples/milling/milling.kcam.json");
    const auto pocket = Check<Wireframe::TwoAxisProfileStrategy>(kPocket);
    const auto face = Check<Wireframe::FaceStrategy>(kFace);
    // No example cuts a three-axis profile: one joins the milling document with its first tool.
    {
        auto made = std::make_unique<Machining>();
        made->SetName(L"Three-axis profile");
        made->GetParameters().SetType(Wireframe::ThreeAxisProfileParametersAccessor::GetType(), false);
        made->SetStrategy(Wireframe::ThreeAxisProfileStrategy::UID, std::make_unique<Wireframe::ThreeAxisProfileStrategy>());
        made->SetToolReference(std::make_unique<DirectToolReference>(loaded.document->GetTools().front().get()));
        loaded.document->AddMachining(std::move(made));
    }
    const auto profile = Check<Wireframe::ThreeAxisProfileStrategy>(L"Three-axis profile");

    for (const auto* other : {&rough, &cusp, &pocket, &face, &profile}) EXPECT_EQ(other->first, plunge.first);
    // The checkers differ, and so do the pages: plunge alone feeds its retract at the bottom.
    EXPECT_NE(plunge.second, rough.second);
    EXPECT_NE(pocket.second, face.second);
    const size_t bottom = 16;  // IsBottomStaticText in the table
    EXPECT_EQ(plunge.second[bottom], '1');
    EXPECT_EQ(rough.second[bottom], '0');
}

TEST_F(MillingRegimes, WithoutToolTheCalculationExpanderAndAllFiveButtonsAreHidden) {
    Load("examples/mould/mould.kcam.json");
    for (const bool withTool : {true, false}) {
        Machining& machining = Named(kPlunge);
        if (!withTool) machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
        auto& tab = Open<Plunge::PlungeStrategy>(machining);
        EXPECT_EQ(tab.GetCalculationExpander()->IsVisible(), withTool);
        EXPECT_EQ(tab.GetPlungeSpeedCalcButton()->IsVisible(), withTool);
        const std::pair<kvpf::NumericInputControl*, const wchar_t*> buttons[] = {
            {tab.GetSpindleSpeedInput(), L"!SpindleSpeedCalcButton"},
            {tab.GetFeedRateInput(), L"!FeedRateCalcButton"},
            {tab.GetClimbFeedRateInput(), L"!ClimbFeedRateCalcButton"},
            {tab.GetConventionalFeedRateInput(), L"!ConventionalFeedRateCalcButton"}};
        for (const auto& [input, id] : buttons) {
            const int index = input->FindAdditionalButton(id);
            ASSERT_GE(index, 0) << CString(id).ToUtf8();
            EXPECT_EQ(input->IsAdditionalButtonVisible(index), withTool) << CString(id).ToUtf8();
        }
        host->Close();
    }
}

TEST_F(MillingRegimes, InputsKeepTheirLimitsAndThePlungeButtonTakesTheColumnAfterThePair) {
    struct Limit {
        const wchar_t* input;
        double min;
        std::optional<double> max;
        bool enabled;
    };
    const Limit limits[] = {
        {L"TeethNum", 0.0, std::nullopt, false},         {L"Diameter", 1e-6, std::nullopt, false},
        {L"MinAdaptiveFeedRate", 5.0, 90.0, true},       {L"MaxAdaptiveFeedRate", 5.0, std::nullopt, true},
        {L"MinAngularFeedRate", 1.0, 99.0, true},        {L"ZPosFeedRate", 1.0, 200.0, true},
        {L"ZNegFeedRate", 1.0, 200.0, true},             {L"TeethFeedRate", 1e-6, std::nullopt, true},
    };
    Load("examples/mould/mould.kcam.json");
    Machining& machining = Named(kRough);
    auto p = TriangleBased::RoughStrategy::GetParameters(machining);
    Regimes(p).IsAdaptiveLinkFeedRate.SetValue(true);
    Regimes(p).UseMinAngularFeedRate.SetValue(true);
    auto& tab = Open<TriangleBased::RoughStrategy>(machining);
    for (const Limit& limit : limits) {
        SCOPED_TRACE(CString(limit.input).ToUtf8());
        auto* input = dynamic_cast<kvpf::NumericInputControl*>(Control(limit.input));
        ASSERT_NE(input, nullptr);
        const kvpf::RangeWithUnit& range = input->GetRange();
        const double min = range.unit && input->GetUnit() ? kvtypes::Unit::Convert(*range.min, range.unit, input->GetUnit())
                                                          : *range.min;
        EXPECT_NEAR(min, limit.min, 1e-12);
        EXPECT_EQ(range.max.has_value(), limit.max.has_value());
        if (limit.max && range.max) {
            EXPECT_DOUBLE_EQ(*range.max, *limit.max);
        }
        EXPECT_EQ(input->IsEnabled(), limit.enabled);
    }
    auto* grid = dynamic_cast<kvpf::GridControl*>(Control(L"PlungeSpindleSpeed"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetColumnCount(), 3);
    EXPECT_EQ(grid->Cell(0, 2).GetContent(), tab.GetPlungeSpeedCalcButton());
    EXPECT_EQ(grid->GetWidthRatio().at(2), 0.0);
}

// ---------------------------------------------------------------- spindle speeds

TEST_F(MillingRegimes, SpindleButtonsDeriveTheSpeedFromCuttingSpeedAndDiameter) {
    struct Case {
        double cuttingSpeed;  // m/min
        double diameter;      // mm
        std::optional<double> spindle;
    };
    const Case cases[] = {
        {0.5, 5.0, 31.83},
        {20.0, 10.0, 636.62},
        {0.5, 0.0, std::nullopt},
        {0.5, 1e-6, std::nullopt},
    };
    Load("examples/milling/milling.kcam.json");
    Machining& machining = Named(kPocket);
    Wireframe::TwoAxisProfileStrategy::GetParameters(machining).Strategy->StrategyType.SetValue(0);
    auto& tab = Open<Wireframe::TwoAxisProfileStrategy>(machining);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cuttingSpeed) + " m/min, " + std::to_string(c.diameter) + " mm");
        auto p = Wireframe::TwoAxisProfileStrategy::GetParameters(machining);
        auto& r = Regimes(p);
        r.CuttingSpeed.SetValue(DoubleValue(c.cuttingSpeed, KVUnits::MeterPerMinute));
        r.Diameter.SetValue(DoubleValue(c.diameter, KVUnits::Millimeter));
        r.SpindleSpeed.SetValue(DoubleValue(1000.0, KVUnits::RevolutionsPerMinute));

        kvpf::NumericInputControl* speed = tab.GetSpindleSpeedInput();
        speed->UserClickAdditionalButton(speed->FindAdditionalButton(L"!SpindleSpeedCalcButton"));
        EXPECT_NEAR(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute), c.spindle.value_or(1000.0), 1e-9);
        EXPECT_NEAR(speed->GetValue(), c.spindle.value_or(1000.0), 1e-9) << "the form shows the stored speed";
    }
    // A rough ramps at a spindle speed of its own: the plunge speed and its button are offered.
    EXPECT_TRUE(tab.GetPlungeSpeedCalcButton()->IsShown());
}

// ---------------------------------------------------------------- feeds

TEST_F(MillingRegimes, FeedButtonsWriteTeethTimesFeedPerToothTimesSpindleInMillimetresPerMinute) {
    Load("examples/mould/mould.kcam.json");
    Machining& machining = Named(kPlunge);
    auto& tab = Open<Plunge::PlungeStrategy>(machining);
    using Handler = void (MillingMachiningRegimesTab<Plunge::PlungeStrategy>::*)();
    const std::pair<DoubleParameterAccessor MillingMachiningFitsParametersAccessor::*, Handler> buttons[] = {
        {&MillingMachiningFitsParametersAccessor::FeedRate, &MillingMachiningRegimesTab<Plunge::PlungeStrategy>::CalculateFeedRate},
        {&MillingMachiningFitsParametersAccessor::ClimbFeedRate,
         &MillingMachiningRegimesTab<Plunge::PlungeStrategy>::CalculateClimbFeedRate},
        {&MillingMachiningFitsParametersAccessor::ConventionalFeedRate,
         &MillingMachiningRegimesTab<Plunge::PlungeStrategy>::CalculateConventionalFeedRate},
    };
    for (const auto& [member, handler] : buttons) {
        auto p = Plunge::PlungeStrategy::GetParameters(machining);
        auto& r = Regimes(p);
        r.TeethNum.SetValue(4);
        r.TeethFeedRate.SetValue(DoubleValue(0.05));
        r.SpindleSpeed.SetValue(DoubleValue(1000.0, KVUnits::RevolutionsPerMinute));
        // An inch document holds feeds in inches per minute: 200 mm/min stays 200 mm/min.
        (r.*member).SetValue(DoubleValue(10.0, KVUnits::InchPerMinute));
        (tab.*handler)();
        EXPECT_NEAR((r.*member).GetValueAs(KVUnits::MillimeterPerMinute), 200.0, 1e-9);
    }
    // The feed button on the page runs the same calculation and refreshes the form.
    auto p = Plunge::PlungeStrategy::GetParameters(machining);
    auto& r = Regimes(p);
    r.FeedRate.SetValue(DoubleValue(50.0, KVUnits::MillimeterPerMinute));
    kvpf::NumericInputControl* feed = tab.GetFeedRateInput();
    feed->UserClickAdditionalButton(feed->FindAdditionalButton(L"!FeedRateCalcButton"));
    EXPECT_NEAR(r.FeedRate.GetValueAs(KVUnits::MillimeterPerMinute), 200.0, 1e-9);
    EXPECT_NEAR(feed->GetValue(), 200.0, 1e-9) << "the form shows the new feed";
}

// No guard: a zero factor writes a feed of 0 into all three, so that no feed
// is left that no longer matches the fields it comes from.
TEST_F(MillingRegimes, AZeroFactorWritesAZeroFeed) {
    struct Case {
        int teeth;
        double feedPerTooth;
        double spindle;
    };
    const Case cases[] = {{0, 0.05, 1000.0}, {4, 0.0, 1000.0}, {4, 0.05, 0.0}};
    Load("examples/mould/mould.kcam.json");
    Machining& machining = Named(kPlunge);
    auto& tab = Open<Plunge::PlungeStrategy>(machining);
    for (const Case& c : cases) {
        auto p = Plunge::PlungeStrategy::GetParameters(machining);
        auto& r = Regimes(p);
        r.TeethNum.SetValue(c.teeth);
        r.TeethFeedRate.SetValue(DoubleValue(c.feedPerTooth));
        r.SpindleSpeed.SetValue(DoubleValue(c.spindle, KVUnits::RevolutionsPerMinute));
        for (auto member : {&MillingMachiningFitsParametersAccessor::ClimbFeedRate,
                            &MillingMachiningFitsParametersAccessor::ConventionalFeedRate})
            (r.*member).SetValue(DoubleValue(321.0, KVUnits::MillimeterPerMinute));
        r.FeedRate.SetValue(DoubleValue(321.0, KVUnits::MillimeterPerMinute));
        tab.CalculateFeedRate();
        tab.CalculateClimbFeedRate();
        tab.CalculateConventionalFeedRate();
        for (const DoubleParameterAccessor* feed : {&r.FeedRate, &r.ClimbFeedRate, &r.ConventionalFeedRate})
            EXPECT_EQ(feed->GetValueAs(KVUnits::MillimeterPerMinute), 0.0)
                << c.teeth << " x " << c.feedPerTooth << " x " << c.spindle;
    }
}

// ---------------------------------------------------------------- hints and enabled inputs

TEST_F(MillingRegimes, PercentagesPointToTheClimbFeedWhileItIsInUseAndAdaptiveLimitsFollowTheirSwitch) {
    Load("examples/milling/milling.kcam.json");
    Machining& machining = Named(kPocket);
    auto p = Wireframe::TwoAxisProfileStrategy::GetParameters(machining);
    auto& tab = Open<Wireframe::TwoAxisProfileStrategy>(machining);
    const auto approachHint = [this] {
        return FindControl(Control(L"ApproachFeedRate"), L"Percentage")->GetHintText().ToUtf8();
    };
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(approachHint(), ".Hint")) << approachHint();

    p.Strategy->StrategyType.SetValue(0);
    p.Strategy->PassForm.SetValue(4);  // adaptive
    p.Strategy->Zigzag.SetValue(true);
    Regimes(p).IsAdaptiveLinkFeedRate.SetValue(false);
    tab.UpdateDialogOrModel(false);
    EXPECT_TRUE(endsWith(approachHint(), ".AltHint")) << approachHint();
    EXPECT_TRUE(tab.GetClimbFeedRateInput()->IsVisible());
    EXPECT_FALSE(tab.GetFeedRateInput()->IsVisible());

    auto* minAdaptive = Control(L"MinAdaptiveFeedRate");
    EXPECT_FALSE(minAdaptive->IsEnabled());
    Regimes(p).IsAdaptiveLinkFeedRate.SetValue(true);
    tab.UpdateDialogOrModel(false);
    EXPECT_TRUE(minAdaptive->IsEnabled());
    EXPECT_TRUE(Control(L"MaxAdaptiveFeedRate")->IsEnabled());
}

// ---------------------------------------------------------------- inherited numbers

class FixedGetter : public DefaultValueGetter {
public:
    FixedGetter(Machining& machining, VariantValue value) : DefaultValueGetter(machining), value_(std::move(value)) {}
    VariantValue GetDefaultValue(BaseParameterAccessor) override { return value_; }

private:
    VariantValue value_;
};

TEST_F(MillingRegimes, ApplyDefaultValueSwitchesBetweenTheStrategyDefaultAndTheOwnValue) {
    Load("examples/mould/mould.kcam.json");
    Machining& machining = Named(kPlunge);
    auto p = Plunge::PlungeStrategy::GetParameters(machining);
    const DoubleParameterAccessor& offset = p.Geometry->GlobalOffset;
    auto input = kvpf::NumericInputControl::Create(L"GlobalOffset");
    offset.SetValue(DoubleValue(0.0042, KVUnits::Meter));

    struct Case {
        bool inherit;
        VariantValue answer;
        double expectedMm;
    };
    const Case cases[] = {
        {true, VariantValue(DoubleValue(1.5, KVUnits::Millimeter)), 1.5},
        {false, VariantValue(DoubleValue(9.0, KVUnits::Millimeter)), 1.5},  // own value kept
        {true, VariantValue(), 1.5},                                          // no answer: kept, yet inherited
        {true, VariantValue(IntValue(3)), 1.5},                               // not a number: kept
    };
    for (const Case& c : cases) {
        FixedGetter getter(machining, c.answer);
        const bool flag = c.inherit;
        MW::UI::ApplyDefaultValue{&flag, &getter}(offset, input.get());
        const DoubleValue stored = offset.GetValue();
        EXPECT_NEAR(stored.GetValueAs(KVUnits::Millimeter), c.expectedMm, 1e-12);
        EXPECT_EQ(stored.IsFromSource(), c.inherit);
        EXPECT_EQ(input->IsEnabled(), !c.inherit);
        if (c.inherit) {
            ASSERT_TRUE(input->GetDefaultValue());
            EXPECT_NEAR(input->GetDefaultValue()->GetValueAs(KVUnits::Millimeter), c.expectedMm, 1e-12);
        }
    }

    // The plunge strategy's own getter answers the offset it computes.
    Plunge::PlungeDefaultGetter plungeGetter(machining);
    const bool inherit = true;
    MW::UI::ApplyDefaultValue{&inherit, &plungeGetter}(offset, input.get());
    const VariantValue expected = plungeGetter(offset);
    ASSERT_TRUE(expected.IsValid());
    EXPECT_NEAR(offset.GetValue().GetValueAs(KVUnits::Millimeter), expected.AsDoubleValue().GetValueAs(KVUnits::Millimeter),
                1e-12);
}

// ---------------------------------------------------------------- shared calculation

TEST(RegimesCalculation, RoundsHalvesAwayFromZeroAndGuardsNothing) {
    EXPECT_DOUBLE_EQ(MW::UI::RoundToHundredths(0.125), 0.13);
    EXPECT_DOUBLE_EQ(MW::UI::RoundToHundredths(-0.125), -0.13);
    const DoubleValue rpm(1000.0, KVUnits::RevolutionsPerMinute);
    EXPECT_EQ(MW::UI::FeedFromRevolution(0.000001, rpm), 0.0) << "0.001 mm/min rounds to 0";
    EXPECT_DOUBLE_EQ(MW::UI::FeedFromTeeth(-4, 0.05, rpm), -200.0);
    EXPECT_DOUBLE_EQ(MW::UI::FeedFromRevolution(0.1, DoubleValue(636.62, KVUnits::RevolutionsPerMinute)), 63.66);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

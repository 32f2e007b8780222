#include "ConvertFixture.h"
#include "ConvertTestGroups.h"

#include "engine/convert/MachiningRegimesConverter.h"

#include "kavri/kernel/mwArchive.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

namespace Kavri::Cam::MW {
namespace Testing {
template <Milling::RegimeColumn Column>
struct ColumnStrategy {};
}  // namespace Testing

template <Milling::RegimeColumn Column>
struct Milling::MillingStrategyTraits<Testing::ColumnStrategy<Column>> {
    static constexpr RegimeColumn kRegimeColumn = Column;
};

namespace KAVRI_UNIT_ID {

namespace {

// The plunge and two-axis profile columns route their plunge and lead-out feeds their own way.
template <Milling::RegimeColumn Column>
constexpr MillingRegimesRoute RouteOf = MillingRegimesRouteOf<Testing::ColumnStrategy<Column>>();
static_assert(RouteOf<Milling::RegimeColumn::Plunge> == MillingRegimesRoute::Plunge);
static_assert(RouteOf<Milling::RegimeColumn::TwoAxisProfile> == MillingRegimesRoute::TwoAxisProfile);
static_assert(RouteOf<Milling::RegimeColumn::ConstantCusp> == MillingRegimesRoute::Common);
static_assert(RouteOf<Milling::RegimeColumn::FaceOrThreeAxisProfile> == MillingRegimesRoute::Common);
static_assert(RouteOf<Milling::RegimeColumn::Rough> == MillingRegimesRoute::Common);

using Testing::Conversion;
using Testing::Job;
using Testing::TestMillingStrategy;

DoubleValue MPerMin(double value) { return DoubleValue(value, KVUnits::MeterPerMinute); }
DoubleValue Rpm(double value) { return DoubleValue(value, KVUnits::RevolutionsPerMinute); }

// A regimes checker that answers from a table of system names.
struct TableChecker {
    static inline std::set<std::wstring> inUse;
    explicit TableChecker(Machining&) {}
    bool Check(const BaseParameterAccessor& parameter) const {
        return inUse.contains(parameter.GetParameterDescriptor()->GetSystemName().str());
    }
};

template <MillingRegimesRoute Route>
void Convert(Conversion& c, std::set<std::wstring> inUse) {
    TableChecker::inUse = std::move(inUse);
    ASSERT_TRUE((MachiningRegimesConverter::ConvertMillingRegimes<TestMillingStrategy, TableChecker, Route>(
        c.context, c.geoLib)));
}

// The mill machining with the test milling group and every regime value set.
Testing::TestMillingFitsParametersAccessor& Regimes(Testing::TestMillingParametersAccessor& top, int strategyType = 1) {
    top.Strategy.Get()->StrategyType.SetValue(strategyType);
    auto& f = *top.MachiningRegimes.Get();
    f.SpindleSpeed.SetValue(Rpm(2400));
    f.SpindleDirection.SetValue(1);
    f.RapidFeedRate.SetValue(MPerMin(8));
    f.FeedRate.SetValue(MPerMin(0.5));
    f.ClimbFeedRate.SetValue(MPerMin(0.6));
    f.ConventionalFeedRate.SetValue(MPerMin(0.4));
    f.AdaptiveLinkFeedRate.Get()->Total.SetValue(MPerMin(2));
    f.IsAdaptiveLinkFeedRate.SetValue(true);
    f.MinAdaptiveFeedRate.SetValue(DoubleValue(30));
    f.MaxAdaptiveFeedRate.SetValue(DoubleValue(150));
    f.UseMinAngularFeedRate.SetValue(true);
    f.MinAngularFeedRate.SetValue(DoubleValue(40));
    f.ZPosFeedRate.SetValue(DoubleValue(120));
    f.ZNegFeedRate.SetValue(DoubleValue(60));
    f.ApproachFeedRate.Get()->Total.SetValue(MPerMin(0.3));
    f.CompoundRetractFeedRate.Get()->IsRapidRetractFeedRate.SetValue(true);
    f.CompoundRetractFeedRate.Get()->RetractFeedRate.Get()->Total.SetValue(MPerMin(0.7));
    f.PlungeSpindleSpeed.Get()->Total.SetValue(Rpm(1800));
    f.PlungeSpindleSpeed.Get()->Percentage.SetValue(DoubleValue(75));
    f.PlungeFeedRate.Get()->Total.SetValue(MPerMin(0.2));
    f.PlungeFeedRate.Get()->Percentage.SetValue(DoubleValue(45));
    f.PlungeAndLeadOutFeedRate.Get()->Total.SetValue(MPerMin(0.25));
    f.LeadOutFeedRate.Get()->Total.SetValue(MPerMin(0.9));
    f.LeadOutFeedRate.Get()->Percentage.SetValue(DoubleValue(65));
    return f;
}

TEST(Regimes, SpindleAndFeedsInKernelUnits) {
    Conversion c("mill");
    MachiningRegimesConverter(c.context, c.geoLib)
        .SetSpindleSpeed(Rpm(3000))
        .SetRapidFeedRate(MPerMin(12))
        .SetRetractFeedRate(DoubleValue(0.001 * 60, KVUnits::MeterPerMinute))
        .SetConventionalFeedRate(MPerMin(0.4))
        .SetFeedRate(MPerMin(0.5))
        .SetRapidRetract(true)
        .SetLeadInFeedRatePercentage(DoubleValue(45))
        .SetLeadOutFeedRatePercentage(DoubleValue(65));
    const mw5axParams& p = c.Params();
    EXPECT_DOUBLE_EQ(p.GetSpindleSpeed(), 3000);
    EXPECT_DOUBLE_EQ(p.GetRapidFeedrate(), 12000);
    EXPECT_DOUBLE_EQ(p.GetRetractFeedRate(), 60);
    EXPECT_DOUBLE_EQ(p.GetConventionalFeedRate(), 400);
    EXPECT_DOUBLE_EQ(p.GetFeedRate(), 500);
    EXPECT_TRUE(p.GetRapidRetractFlg());
    EXPECT_EQ(p.GetLinkParams().GetLeadInDefaultParams().GetFeedRatePercent(), 45);
    EXPECT_EQ(p.GetLinkParams().GetLeadOutDefaultParams().GetFeedRatePercent(), 65);

    for (const auto& [direction, expected] : {std::pair{0, 0}, {1, 1}, {2, 1}, {-1, 1}}) {
        MachiningRegimesConverter(c.context, c.geoLib).SetSpindleDirection(direction);
        EXPECT_EQ(c.Params().GetSpindleDirection(), expected) << direction;
    }
}

TEST(Regimes, MillingWritesOnlyWhatTheCheckerFindsInUse) {
    Conversion c("mill");
    auto top = TestMillingStrategy::Bind(*c.context.GetMachining());
    Regimes(top);
    Convert<MillingRegimesRoute::Common>(c, {});
    const mw5axParams& p = c.Params();
    // Spindle and rapid feed are written whatever the checker says.
    EXPECT_DOUBLE_EQ(p.GetSpindleSpeed(), 2400);
    EXPECT_EQ(p.GetSpindleDirection(), 1);
    EXPECT_DOUBLE_EQ(p.GetRapidFeedrate(), 8000);
    const mw5axParams untouched;
    EXPECT_EQ(kvmw::ToJsonText(p.GetLinkParams()), kvmw::ToJsonText(untouched.GetLinkParams()));
    EXPECT_EQ(p.GetFeedRate(), untouched.GetFeedRate());
    EXPECT_EQ(p.GetPlungeFeedRate(), untouched.GetPlungeFeedRate());
    EXPECT_EQ(p.GetRetractFeedRate(), untouched.GetRetractFeedRate());
    EXPECT_FALSE(p.GetRapidRetractFlg());
    EXPECT_FALSE(p.GetRampSpindleSpeedFlg());
}

TEST(Regimes, MillingRowsInOrder) {
    Conversion c("mill");
    auto top = TestMillingStrategy::Bind(*c.context.GetMachining());
    Regimes(top);
    Convert<MillingRegimesRoute::Common>(
        c, {L"FeedRate", L"ClimbFeedRate", L"ConventionalFeedRate", L"AdaptiveLinkFeedRate", L"IsAdaptiveLinkFeedRate",
            L"MinAdaptiveFeedRate", L"MaxAdaptiveFeedRate", L"UseMinAngularFeedRate", L"MinAngularFeedRate",
            L"ZPosFeedRate", L"ZNegFeedRate", L"ApproachFeedRate", L"CompoundRetractFeedRate",
            L"IsRapidRetractFeedRate", L"RetractFeedRate", L"PlungeSpindleSpeed", L"PlungeFeedRate", L"LeadOutFeedRate"});
    const mw5axParams& p = c.Params();
    EXPECT_DOUBLE_EQ(p.GetFeedRate(), 600) << "the climb feed replaces the feed";
    EXPECT_DOUBLE_EQ(p.GetConventionalFeedRate(), 400);
    EXPECT_DOUBLE_EQ(p.GetAdaptiveLinkFeedRate(), 2000);
    EXPECT_TRUE(p.GetAdaptiveFeedRateFlg());
    EXPECT_EQ(p.GetMinFeedRateAsFeedRatePercentage(), 30);
    EXPECT_EQ(p.GetMaxFeedRateAsFeedRatePercentage(), 150);
    EXPECT_TRUE(p.GetCornerFeedRateReductionFlg());
    EXPECT_EQ(p.GetCornerMinFeedRatePercentage(), 40);
    EXPECT_EQ(p.GetUpFeedRatePercentage(), 120);
    EXPECT_EQ(p.GetDownFeedRatePercentage(), 60);
    EXPECT_DOUBLE_EQ(p.GetPlungeFeedRate(), 300);
    EXPECT_TRUE(p.GetRapidRetractFlg());
    EXPECT_DOUBLE_EQ(p.GetRetractFeedRate(), 700);
    EXPECT_TRUE(p.GetRampSpindleSpeedFlg());
    EXPECT_EQ(p.GetRampSpindleSpeed(), 1800);
    EXPECT_EQ(p.GetLinkParams().GetLeadInDefaultParams().GetFeedRatePercent(), 45);
    EXPECT_EQ(p.GetLinkParams().GetLeadOutDefaultParams().GetFeedRatePercent(), 65);

    // The plunge-and-lead-out feed comes after the approach feed.
    Convert<MillingRegimesRoute::Common>(c, {L"ApproachFeedRate", L"PlungeAndLeadOutFeedRate"});
    EXPECT_DOUBLE_EQ(p.GetPlungeFeedRate(), 250);
}

TEST(Regimes, RampSpindleSpeedOnlyForAPercentageOtherThanAHundred) {
    const std::pair<double, bool> cases[] = {{100, false}, {100 + 5e-9, false}, {99.99, true}, {100.5, true}};
    for (const auto& [percentage, ramp] : cases) {
        Conversion c("mill");
        auto top = TestMillingStrategy::Bind(*c.context.GetMachining());
        Regimes(top).PlungeSpindleSpeed.Get()->Percentage.SetValue(DoubleValue(percentage));
        Convert<MillingRegimesRoute::Common>(c, {L"PlungeSpindleSpeed"});
        EXPECT_EQ(c.Params().GetRampSpindleSpeedFlg(), ramp) << percentage;
        EXPECT_EQ(c.Params().GetRampSpindleSpeed(), ramp ? 1800 : 0) << percentage;
    }
}

TEST(Regimes, RetractRowsAskTheCheckerEachAndOnlyWithTheirGroupInUse) {
    Conversion c("mill");
    auto top = TestMillingStrategy::Bind(*c.context.GetMachining());
    Regimes(top);
    Convert<MillingRegimesRoute::Common>(c, {L"IsRapidRetractFeedRate", L"RetractFeedRate"});
    EXPECT_FALSE(c.Params().GetRapidRetractFlg());
    Convert<MillingRegimesRoute::Common>(c, {L"CompoundRetractFeedRate", L"RetractFeedRate"});
    EXPECT_FALSE(c.Params().GetRapidRetractFlg());
    EXPECT_DOUBLE_EQ(c.Params().GetRetractFeedRate(), 700);
}

TEST(Regimes, ATwoAxisRoughWithoutRetractGroupLeavesAtRapidByItsLeadOutSwitch) {
    struct Case {
        const char* name;
        int strategyType;
        std::set<std::wstring> inUse;
        bool rapid;
    } cases[] = {
        {"rough", 0, {L"IsRapidLeadOutFeedRate", L"LeadOutFeedRate"}, true},
        {"rough with a retract group", 0,
         {L"IsRapidLeadOutFeedRate", L"CompoundRetractFeedRate", L"IsRapidRetractFeedRate"}, false},
        {"profile", 1, {L"IsRapidLeadOutFeedRate", L"LeadOutFeedRate"}, false},
        {"switch out of use", 0, {L"LeadOutFeedRate"}, false},
    };
    for (const Case& test : cases) {
        Conversion c("mill");
        auto top = TestMillingStrategy::Bind(*c.context.GetMachining());
        auto& f = Regimes(top, test.strategyType);
        f.IsRapidLeadOutFeedRate.SetValue(true);
        f.CompoundRetractFeedRate.Get()->IsRapidRetractFeedRate.SetValue(false);
        Convert<MillingRegimesRoute::TwoAxisProfile>(c, test.inUse);
        EXPECT_EQ(c.Params().GetRapidRetractFlg(), test.rapid) << test.name;
    }
}

TEST(Regimes, PlungeAndTwoAxisProfileRouteTheirPlungeAndLeadOutFeeds) {
    const std::set<std::wstring> used = {L"CompoundRetractFeedRate", L"RetractFeedRate", L"PlungeFeedRate",
                                         L"LeadOutFeedRate"};
    struct Case {
        const char* name;
        void (*convert)(Conversion&, std::set<std::wstring>);
        int strategyType;
        double plungeFeed, retractFeed, leadInPercent, leadOutPercent;
    } cases[] = {
        {"common", &Convert<MillingRegimesRoute::Common>, 1, 0, 700, 45, 65},
        {"plunge", &Convert<MillingRegimesRoute::Plunge>, 1, 0, 900, 45, 100},
        {"two-axis profile", &Convert<MillingRegimesRoute::TwoAxisProfile>, 1, 0, 700, 45, 100},
        {"two-axis rough", &Convert<MillingRegimesRoute::TwoAxisProfile>, 0, 200, 900, 100, 100},
        // The rough-or-profile choice counts only for the two-axis profile.
        {"common, rough choice", &Convert<MillingRegimesRoute::Common>, 0, 0, 700, 45, 65},
    };
    for (const Case& test : cases) {
        Conversion c("mill");
        auto top = TestMillingStrategy::Bind(*c.context.GetMachining());
        Regimes(top, test.strategyType);
        test.convert(c, used);
        const mw5axParams& p = c.Params();
        EXPECT_DOUBLE_EQ(p.GetPlungeFeedRate(), test.plungeFeed) << test.name;
        EXPECT_DOUBLE_EQ(p.GetRetractFeedRate(), test.retractFeed) << test.name;
        EXPECT_EQ(p.GetLinkParams().GetLeadInDefaultParams().GetFeedRatePercent(), test.leadInPercent) << test.name;
        EXPECT_EQ(p.GetLinkParams().GetLeadOutDefaultParams().GetFeedRatePercent(), test.leadOutPercent) << test.name;
    }
}

TEST(Regimes, TurningRegimeIsWrittenWhole) {
    Parameters set(Testing::TestTurningFitsParametersAccessor::GetType());
    Testing::TestTurningFitsParametersAccessor fits(&set);
    fits.SpindleSpeed.SetValue(Rpm(900));
    fits.FeedRate.SetValue(MPerMin(0.15));
    fits.PlungeFeedRate.SetValue(MPerMin(0.05));
    fits.ProcessFeedRate.SetValue(MPerMin(0.08));
    fits.SpindleSpeedLimit.SetValue(Rpm(2500));
    fits.RapidFeedRate.SetValue(MPerMin(6));
    fits.RapidFeed.SetValue(MPerMin(3));

    struct Case {
        const char* machining;
        int rapidFeedFlg;
        int spindleDirection;
        bool rapidRetract;
        double linkFeed;
    } cases[] = {
        {"turn-left", 0, 0, true, 0},
        {"turn-right", 1, 1, false, 3000},
        {"bare", 7, 0, false, 3000},  // no tool: direction 0
    };
    for (const Case& test : cases) {
        Conversion c(test.machining);
        c.Params().SetSpindleDirection(5);
        fits.RapidFeedFlg.SetValue(test.rapidFeedFlg);
        MachiningRegimesConverter(c.context, c.geoLib)
            .SetTurningRegimes(&fits, c.context.GetMachining()->GetTool().GetReferencedTool());
        const mw5axParams& p = c.Params();
        EXPECT_DOUBLE_EQ(p.GetSpindleSpeed(), 900) << test.machining;
        EXPECT_DOUBLE_EQ(p.GetFeedRate(), 150) << test.machining;
        EXPECT_DOUBLE_EQ(p.GetPlungeFeedRate(), 50) << test.machining;
        EXPECT_DOUBLE_EQ(p.GetRetractFeedRate(), 80) << test.machining;
        EXPECT_DOUBLE_EQ(p.GetMaxSpindleSpeed(), 2500) << test.machining;
        EXPECT_DOUBLE_EQ(p.GetRapidFeedrate(), 6000) << test.machining;
        EXPECT_EQ(p.GetSpindleDirection(), test.spindleDirection) << test.machining;
        EXPECT_EQ(p.GetRapidRetractFlg(), test.rapidRetract) << test.machining;
        EXPECT_DOUBLE_EQ(p.GetLinkFeedRate(), test.linkFeed) << test.machining;
    }

    Conversion c("turn-right");
    const MachiningRegimesConverter::TurningSetter setter(c.context, c.geoLib, fits.SpindleSpeed.GetValue());
    EXPECT_DOUBLE_EQ(setter.GetSpindleSpeed().GetValueAs(KVUnits::RevolutionsPerMinute), 900);
    EXPECT_EQ(kvmw::ToJsonText(c.Params()), kvmw::ToJsonText(mw5axParams())) << "the turning setter writes nothing";
}

TEST(Regimes, TurningSpindleDirectionFollowsTheToolsHand) {
    EXPECT_EQ(GetTurningSpindleDirection(Job().GetMachining("turn-left").GetTool().GetReferencedTool()), 0);
    EXPECT_EQ(GetTurningSpindleDirection(Job().GetMachining("turn-right").GetTool().GetReferencedTool()), 1);
    EXPECT_EQ(GetTurningSpindleDirection(nullptr), 0);
    Tool noLogic;
    EXPECT_EQ(GetTurningSpindleDirection(&noLogic), 0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace Kavri::Cam::MW

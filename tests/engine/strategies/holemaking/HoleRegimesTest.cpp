// The hole strategies' cutting regime: which members are in use per strategy,
// values from the tool and from base values, validation and conversion.

#include "TestNames.h"
#include "HoleTestScene.h"

#include "engine/strategies/holemaking/HoleMachiningRegimesChecker.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"

#include <gtest/gtest.h>

#include <map>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {
using C = HoleRegimeColumn;
using M = HoleRegimeMember;

struct FixedControls : HoleRegimeControls {
    bool tool = true;
    int bottom = 0, type = 0, thread = 0;
    bool HasTool() override { return tool; }
    int HoleBottom() override { return bottom; }
    int DrillingType() override { return type; }
    int ThreadMillingStrategy() override { return thread; }
};

// One row of the rules: the answer per column, in the order centering,
// counterbore, countersink, drilling, reaming, thread milling, thread tapping.
struct Row {
    M member;
    const char* answers;  // 1 in use, 0 not
};
}  // namespace

TEST(HoleRegimeRules, AnswerPerStrategyAndControl) {
    const C columns[] = {C::Centering, C::Counterbore, C::Countersink, C::Drilling, C::Reaming, C::ThreadMilling,
                         C::ThreadTapping};
    struct Case {
        const char* what;
        FixedControls controls;
        std::vector<Row> rows;
    };
    const FixedControls base;
    FixedControls noTool = base;
    noTool.tool = false;
    FixedControls exitFull = base;
    exitFull.bottom = 1, exitFull.type = 2, exitFull.thread = 1;
    FixedControls odd = base;
    odd.bottom = 7, odd.thread = 5;
    const Case cases[] = {
        {"with a tool, Specified bottom, Common drilling, internal thread", base,
         {{M::Diameter, "1111111"}, {M::TeethNum, "1111110"}, {M::CuttingSpeed, "1111111"}, {M::TeethFeedRate, "0000010"},
          {M::TurnFeed, "1111101"}, {M::PlungeSpindleSpeed, "1111100"}, {M::PlungeFeedRate, "1111110"},
          {M::ProcessFeedRate, "1111110"}, {M::BottomDepartureFeedRate, "0000000"}, {M::ApproachFeedRate, "0000010"},
          {M::RetractFeedRate, "1111110"}, {M::IsRapidApproachFeedRate, "1111101"}, {M::IsRapidRetractFeedRate, "1111101"}}},
        {"without a tool", noTool,
         {{M::Diameter, "0000000"}, {M::TeethNum, "0000000"}, {M::CuttingSpeed, "0000000"}, {M::TeethFeedRate, "0000000"},
          {M::TurnFeed, "0000000"}, {M::PlungeFeedRate, "1111110"}}},
        {"Exit bottom, FullOutput drilling, external thread", exitFull,
         {{M::BottomDepartureFeedRate, "1101100"}, {M::ApproachFeedRate, "0001010"}, {M::RetractFeedRate, "1111110"},
          {M::IsRapidApproachFeedRate, "1111111"}, {M::IsRapidRetractFeedRate, "1111111"}}},
        {"values outside the lists", odd,
         {{M::BottomDepartureFeedRate, "0000000"}, {M::ApproachFeedRate, "0000010"}, {M::RetractFeedRate, "1111110"},
          {M::IsRapidApproachFeedRate, "1111111"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Row& row : c.rows)
            for (int i = 0; i < 7; ++i) {
                FixedControls controls = c.controls;
                EXPECT_EQ(IsHoleRegimeMemberInUse(row.member, columns[i], controls), row.answers[i] == '1')
                    << "member " << static_cast<int>(row.member) << ", column " << i;
            }
    }
}

TEST(HoleRegimeChecker, JudgesOnlyTheRegimeMembersOfItsOwnMachining) {
    HoleScene scene, other;
    auto mine = scene.Type<HoleThreadMillingStrategy>();
    auto theirs = other.Type<HoleThreadMillingStrategy>();
    HoleMachiningRegimesChecker<HoleThreadMillingStrategy> checker(scene.machining);
    auto& r = *mine.MachiningRegimes.Get();

    EXPECT_FALSE(checker(r.TurnFeed));  // never for thread milling
    EXPECT_FALSE(checker(r.Diameter));  // no tool
    EXPECT_TRUE(checker(theirs.MachiningRegimes->TurnFeed));
    EXPECT_TRUE(checker(r.PlungeFeedRate->Total));
    EXPECT_TRUE(checker(r.SpindleSpeed));
    EXPECT_TRUE(checker(mine.Strategy->CutsStep));
    scene.SetThreadMill(0);
    EXPECT_TRUE(checker(r.Diameter));
    EXPECT_TRUE(checker(r.TeethFeedRate));

    // The thread kind switches the rapid modes: fed inside, either outside.
    EXPECT_TRUE(checker(r.ApproachFeedRate));
    EXPECT_FALSE(checker(r.IsRapidRetractFeedRate));
    mine.Geometry->ThreadMillingStrategy.SetValue(1);
    EXPECT_TRUE(checker(r.IsRapidApproachFeedRate));
    EXPECT_TRUE(checker(r.RetractFeedRate));
    r.IsRapidRetractFeedRate.SetValue(true);
    EXPECT_FALSE(checker(r.RetractFeedRate));
    EXPECT_TRUE(checker.CheckRow(r.RetractFeedRate));

    // The drilling family reads its bottom and type.
    HoleScene drilling;
    auto d = drilling.Type<TestDrilling>();
    HoleMachiningRegimesChecker<TestDrilling> drill(drilling.machining);
    EXPECT_FALSE(drill.CheckRow(d.MachiningRegimes->ApproachFeedRate));
    d.Strategy->Type.SetValue(2);
    EXPECT_TRUE(drill.CheckRow(d.MachiningRegimes->ApproachFeedRate));
    // A feed is out of use while its row's rapid mode is chosen; the row stays.
    for (auto [feed, rapid] : {std::pair{&d.MachiningRegimes->ApproachFeedRate, &d.MachiningRegimes->IsRapidApproachFeedRate},
                               std::pair{&d.MachiningRegimes->RetractFeedRate, &d.MachiningRegimes->IsRapidRetractFeedRate}}) {
        rapid->SetValue(true);
        EXPECT_FALSE(drill(*feed));
        EXPECT_TRUE(drill.CheckRow(*feed));
        rapid->SetValue(false);
        EXPECT_TRUE(drill(*feed));
    }
    EXPECT_FALSE(drill(d.MachiningRegimes->BottomDepartureFeedRate));
    d.Strategy->HoleBottom.SetValue(1);
    EXPECT_TRUE(drill(d.MachiningRegimes->BottomDepartureFeedRate));
}

namespace {
template <class S>
bool Regenerate(HoleScene& scene, std::initializer_list<const BaseParameterAccessor*> path, BaseValue& value) {
    ParameterFullId id;
    for (const BaseParameterAccessor* accessor : path) id.push_back({accessor->GetParameterUID(), -1});
    StrategyRegenerateContext strategyContext(&scene.machining);
    ValueFromSourceRegenerateContext valueContext(&scene.machining.GetParameters(), id, &value);
    ValueFromSourceContext context(strategyContext, valueContext);
    return HoleMachiningRegimesChecker<S>::HandleFromSourceParameterValue(context);
}
DoubleValue Feed(double v) { return DoubleValue(v, KVUnits::MillimeterPerMinute.GetUnit()); }
DoubleValue FeedPerSecond(double v) { return DoubleValue(v, kvtypes::Unit::Find(L"mm/s")); }
}  // namespace

TEST(HoleRegimeFromSource, TotalsAndPercentagesFollowTheirBaseInTheValuesUnit) {
    HoleScene scene;
    auto p = scene.Type<TestCentering>();
    auto& r = *p.MachiningRegimes.Get();
    auto& plunge = *r.PlungeFeedRate.Get();
    r.FeedRate.SetValue(Feed(200));
    plunge.Percentage.SetValue(50.0);

    DoubleValue total = Feed(-1);
    ASSERT_TRUE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeFeedRate, &plunge.Total}, total));
    EXPECT_DOUBLE_EQ(total.GetValue(), 100.0);
    // A value held in another unit gets the same speed in that unit.
    if (const kvtypes::Unit* perSecond = kvtypes::Unit::Find(L"mm/s")) {
        DoubleValue seconds = FeedPerSecond(0);
        ASSERT_TRUE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeFeedRate, &plunge.Total}, seconds));
        EXPECT_NEAR(seconds.GetValueAs(KVUnits::MillimeterPerMinute.GetUnit()), 100.0, 1e-9);
        EXPECT_EQ(seconds.GetUnit(), perSecond);
    }

    plunge.Total.SetValue(Feed(150));
    DoubleValue percentage(0.0);
    ASSERT_TRUE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeFeedRate, &plunge.Percentage}, percentage));
    EXPECT_DOUBLE_EQ(percentage.GetValue(), 75.0);

    // A zero base keeps the percentage (and still answers); the total becomes 0.
    r.FeedRate.SetValue(Feed(0));
    percentage.SetValue(33.0);
    ASSERT_TRUE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeFeedRate, &plunge.Percentage}, percentage));
    EXPECT_DOUBLE_EQ(percentage.GetValue(), 33.0);
    ASSERT_TRUE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeFeedRate, &plunge.Total}, total));
    EXPECT_DOUBLE_EQ(total.GetValue(), 0.0);

    // The spindle group's base is the spindle speed.
    auto& spindle = *r.PlungeSpindleSpeed.Get();
    r.SpindleSpeed.SetValue(DoubleValue(2000, KVUnits::RevolutionsPerMinute.GetUnit()));
    spindle.Percentage.SetValue(25.0);
    DoubleValue rpm(0, KVUnits::RevolutionsPerMinute.GetUnit());
    ASSERT_TRUE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeSpindleSpeed, &spindle.Total}, rpm));
    EXPECT_DOUBLE_EQ(rpm.GetValue(), 500.0);

    // Not handled: the switch of a group, the bases, a value of another kind.
    IntValue wrongKind(0);
    EXPECT_FALSE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeFeedRate, &plunge.Total}, wrongKind));
    BoolValue flag(false);
    EXPECT_FALSE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.PlungeFeedRate, &plunge.IsTotal}, flag));
    DoubleValue base = Feed(1);
    EXPECT_FALSE(Regenerate<TestCentering>(scene, {&p.MachiningRegimes, &r.FeedRate}, base));
}

TEST(HoleRegimeFromSource, DiameterTeethAndTurnFeedFromTheTool) {
    HoleScene scene;
    auto p = scene.Type<TestTapping>();
    auto& r = *p.MachiningRegimes.Get();
    const auto regenerate = [&](const BaseParameterAccessor& member, BaseValue& value) {
        return Regenerate<TestTapping>(scene, {&p.MachiningRegimes, &member}, value);
    };
    DoubleValue diameter(3.0, KVUnits::Meter.GetUnit());
    IntValue teeth(5);
    DoubleValue turn(0.4);
    ASSERT_TRUE(regenerate(r.Diameter, diameter));
    EXPECT_DOUBLE_EQ(diameter.GetValue(), 0.0);
    ASSERT_TRUE(regenerate(r.TeethNum, teeth));
    EXPECT_EQ(teeth.GetValue(), 5);
    ASSERT_TRUE(regenerate(r.TurnFeed, turn));
    EXPECT_DOUBLE_EQ(turn.GetValue(), 0.4);

    scene.SetMill(12, 3);
    ASSERT_TRUE(regenerate(r.Diameter, diameter));
    EXPECT_DOUBLE_EQ(diameter.GetValue(), 0.012);  // metres, as the value holds them
    ASSERT_TRUE(regenerate(r.TeethNum, teeth));
    EXPECT_EQ(teeth.GetValue(), 3);
    ASSERT_TRUE(regenerate(r.TurnFeed, turn));  // a mill is no tap: kept
    EXPECT_DOUBLE_EQ(turn.GetValue(), 0.4);

    auto tap = std::make_unique<Tool>();
    tap->SetLogic(std::make_shared<Tools2::TapAxialToolLogic>());
    Tools2::TapAxialToolLogic::GetParameters(*tap).Pitch.SetValueAs(1.25, KVUnits::Millimeter);
    scene.SetTool(std::move(tap));
    ASSERT_TRUE(regenerate(r.TurnFeed, turn));
    EXPECT_DOUBLE_EQ(turn.GetValue(), 1.25);

    // Only thread tapping takes the turn feed from the tool.
    HoleScene other;
    auto q = other.Type<TestCentering>();
    DoubleValue kept(0.4);
    EXPECT_FALSE(Regenerate<TestCentering>(other, {&q.MachiningRegimes, &q.MachiningRegimes->TurnFeed}, kept));
}

namespace {
// "path: text" of each message, the parameter keys shortened to their system names.
std::vector<std::string> Messages(const Auxiliary::BaseValidityChecker& checker) {
    std::map<std::wstring, std::string> names;
    for (auto type : {HoleMakingMachiningFitsParametersAccessor::GetType(), HoleThreadMillingParametersAccessor::GetType(),
                      TestHoleParametersAccessor::GetType()})
        for (const auto& d : type->GetDescriptors()) names.emplace(d->GetUID().ToString(), d->GetSystemName().ToUtf8());
    std::vector<std::string> texts;
    for (const auto& message : checker.GetMessages()) {
        std::string text;
        for (const auto& element : message.path) text += names[element.id.ToString()] + "/";
        std::string said = message.text.ToUtf8();
        for (const std::string prefix : {"KavriCAM:MW.Parameters.MachiningFitsBase.", "KavriCAM:MW.HoleMaking.HoleMakingMachiningFits.",
                                         "KavriCAM:MW.Parameters.SpeedOrPercentage.", "KavriCAM:MW.Parameters.AngularSpeedOrPercentage."})
            for (size_t at; (at = said.find(prefix)) != std::string::npos;) said.erase(at, prefix.size());
        texts.push_back(text + ": " + said);
    }
    return texts;
}
}  // namespace

TEST(HoleRegimeValidation, ChecksTheValuesInUse) {
    HoleScene scene;
    auto p = scene.Type<TestTapping>();
    auto& r = *p.MachiningRegimes.Get();
    r.SpindleSpeed.SetValue(DoubleValue(0, KVUnits::RevolutionsPerMinute.GetUnit()));
    r.FeedRate.SetValue(DoubleValue(0, KVUnits::MillimeterPerMinute.GetUnit()));
    r.TurnFeed.SetValue(DoubleValue(0.0));
    r.PlungeFeedRate->Percentage.SetValue(0.0);
    Auxiliary::BaseValidityChecker checker;
    // Thread tapping without a tool: only the general regime counts; a tap's
    // feed rate is a feed per revolution and its text says so.
    EXPECT_FALSE(HoleMachiningRegimesChecker<TestTapping>::Validate(checker, MachiningGetterWrap(&scene.machining)));
    const std::string perRevolution =
        Kavri::I18n::Translate(L"KavriCAM:MW.HoleMakingMachiningFitsForm.MillimetersPerRevolution").ToUtf8();
    EXPECT_EQ(Messages(checker),
              (std::vector<std::string>{": SpindleSpeed > 0 rev/min", ": FeedRate > 0 " + perRevolution}));

    // Centering with a tool and an exit bottom: the turn feed, the plunge
    // spindle speed (against 0 rpm) and the speed groups under their path.
    HoleScene centering;
    auto c = centering.Type<TestCentering>();
    centering.SetMill(10, 2);
    auto& cr = *c.MachiningRegimes.Get();
    c.Strategy->HoleBottom.SetValue(1);
    cr.TurnFeed.SetValue(DoubleValue(0.0));
    cr.PlungeSpindleSpeed->Total.SetValue(DoubleValue(0, KVUnits::RevolutionsPerMinute.GetUnit()));
    cr.PlungeSpindleSpeed->Percentage.SetValue(10.0);
    cr.PlungeFeedRate->Total.SetValue(Feed(10));
    cr.PlungeFeedRate->Percentage.SetValue(0.0);
    cr.ProcessFeedRate->Total.SetValue(Feed(10));
    cr.BottomDepartureFeedRate->Total.SetValue(Feed(1e-9));
    cr.BottomDepartureFeedRate->Percentage.SetValue(5.0);
    Auxiliary::BaseValidityChecker second;
    EXPECT_FALSE(HoleMachiningRegimesChecker<TestCentering>::Validate(second, MachiningGetterWrap(&centering.machining)));
    const std::vector<std::string> expected{
        ": TurnFeed > 0", ": Total > 0 rev/min", "MachiningRegimes/PlungeFeedRate/: Percentage > 0",
        "MachiningRegimes/BottomDepartureFeedRate/: Total > 0 mm/min, by more than 1e-08 mm/min (a nearer value counts as equal)"};
    EXPECT_EQ(Messages(second), expected);
    EXPECT_TRUE(second.GetParametersPath().empty());

    Auxiliary::BaseValidityChecker none;
    EXPECT_FALSE(HoleMachiningRegimesChecker<TestCentering>::Validate(none, MachiningGetterWrap(nullptr)));
    EXPECT_TRUE(none.GetMessages().empty());
}

namespace {
struct Written {
    mwHoleMakingFeedsParams feeds;
    mw5axParams general;
    double leadIn = 0, leadOut = 0;
};
template <class S>
Written ConvertRegimes(HoleScene& scene, mwHoleMakingSharedParams& (*set)(mwGeoLib&)) {
    ToolPathTaskContext context(scene.machining);
    mwGeoLib geoLib(1);
    EXPECT_TRUE(HoleMachiningRegimesChecker<S>::ConvertMachiningRegimes(context, geoLib));
    auto& links = geoLib.GetMachParam().GetLinkParams();
    return {set(geoLib).GetFeedsParams(), geoLib.GetMachParam(), links.GetLeadInDefaultParams().GetFeedRatePercent(),
            links.GetLeadOutDefaultParams().GetFeedRatePercent()};
}
mwHoleMakingBasedTpCalcParams& Holes(mwGeoLib& g) { return g.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams(); }
mwHoleMakingSharedParams& DrillingSet(mwGeoLib& g) { return Holes(g).GetDrillingParams(); }
mwHoleMakingSharedParams& TappingSet(mwGeoLib& g) { return Holes(g).GetThreadTappingParams(); }
mwHoleMakingSharedParams& ThreadMillingSet(mwGeoLib& g) { return Holes(g).GetThreadMillingParams(); }
}  // namespace

TEST(HoleRegimeConversion, FlagsModesAndFeedsPerStrategy) {
    {
        SCOPED_TRACE("drilling with full output and rapid defaults");
        HoleScene scene;
        auto p = scene.Type<TestDrilling>();
        p.Strategy->Type.SetValue(2);
        p.MachiningRegimes->FeedRate.SetValue(Feed(120));
        p.MachiningRegimes->SpindleSpeed.SetValue(DoubleValue(1500, KVUnits::RevolutionsPerMinute.GetUnit()));
        const Written w = ConvertRegimes<TestDrilling>(scene, &DrillingSet);
        EXPECT_TRUE(w.feeds.GetApproachFlg());
        EXPECT_TRUE(w.feeds.GetRetractFlg());
        EXPECT_EQ(w.feeds.GetApproachMode(), 1);
        EXPECT_EQ(w.feeds.GetRetractMode(), 1);
        EXPECT_DOUBLE_EQ(w.feeds.GetApproachFeedRate(), 0.0);  // rapid: no feed written
        EXPECT_DOUBLE_EQ(w.general.GetFeedRate(), 120);
        EXPECT_DOUBLE_EQ(w.general.GetPlungeFeedRate(), 120);
        EXPECT_DOUBLE_EQ(w.general.GetSpindleSpeed(), 1500);
        EXPECT_DOUBLE_EQ(w.general.GetRetractFeedRate(), 0.0);
    }
    {
        SCOPED_TRACE("centering with an exit bottom and a fed retract");
        HoleScene scene;
        auto p = scene.Type<TestCentering>();
        p.Strategy->HoleBottom.SetValue(1);
        p.MachiningRegimes->BottomDepartureFeedRate->Total.SetValue(Feed(40));
        p.MachiningRegimes->IsRapidRetractFeedRate.SetValue(false);
        p.MachiningRegimes->RetractFeedRate.SetValue(DoubleValue(0.5, kvtypes::Unit::Find(L"m/min")));
        const Written w = ConvertRegimes<TestCentering>(scene, &DrillingSet);
        EXPECT_FALSE(w.feeds.GetApproachFlg());
        EXPECT_TRUE(w.general.GetRapidApproachFlg());  // down to R at rapid, as the default asks
        EXPECT_EQ(w.feeds.GetRetractMode(), 0);
        EXPECT_DOUBLE_EQ(w.feeds.GetRetractFeedRate(), 500);  // converted to mm/min
        EXPECT_DOUBLE_EQ(w.general.GetPlungeFeedRate(), 40);
    }
    {
        SCOPED_TRACE("common drilling with the rapid approach off");
        HoleScene scene;
        auto p = scene.Type<TestDrilling>();
        p.MachiningRegimes->IsRapidApproachFeedRate.SetValue(false);
        const Written w = ConvertRegimes<TestDrilling>(scene, &DrillingSet);
        EXPECT_FALSE(w.feeds.GetApproachFlg());
        EXPECT_FALSE(w.general.GetRapidApproachFlg());
    }
    {
        SCOPED_TRACE("thread tapping: its feed rate is per turn");
        HoleScene scene;
        auto p = scene.Type<TestTapping>();
        p.MachiningRegimes->FeedRate.SetValue(DoubleValue(1.25));
        p.MachiningRegimes->SpindleSpeed.SetValue(DoubleValue(400, KVUnits::RevolutionsPerMinute.GetUnit()));
        const Written w = ConvertRegimes<TestTapping>(scene, &TappingSet);
        EXPECT_FALSE(w.feeds.GetApproachFlg());
        EXPECT_FALSE(w.feeds.GetRetractFlg());
        EXPECT_TRUE(w.general.GetRapidApproachFlg());
        // 1.25 mm a turn at 400 rpm, per minute wherever the calculation takes a feed.
        EXPECT_DOUBLE_EQ(w.general.GetFeedRate(), 500);
        EXPECT_DOUBLE_EQ(w.general.GetPlungeFeedRate(), 500);
        EXPECT_DOUBLE_EQ(w.general.GetRetractFeedRate(), 500);
    }
    {
        SCOPED_TRACE("thread milling, internal then external, with its own defaults");
        HoleScene scene;
        auto p = scene.Type<HoleThreadMillingStrategy>();
        auto& r = *p.MachiningRegimes.Get();
        r.ApproachFeedRate.SetValue(Feed(300));
        r.RetractFeedRate.SetValue(Feed(350));
        r.PlungeFeedRate->Percentage.SetValue(40.0);
        r.ProcessFeedRate->Percentage.SetValue(60.0);
        Written w = ConvertRegimes<HoleThreadMillingStrategy>(scene, &ThreadMillingSet);
        EXPECT_TRUE(w.feeds.GetApproachFlg());
        EXPECT_EQ(w.feeds.GetApproachMode(), 0);
        EXPECT_DOUBLE_EQ(w.feeds.GetApproachFeedRate(), 300);
        EXPECT_DOUBLE_EQ(w.feeds.GetRetractFeedRate(), 350);
        EXPECT_DOUBLE_EQ(w.general.GetRetractFeedRate(), 500);  // the feed rate, 500 mm/min by default
        EXPECT_DOUBLE_EQ(w.leadIn, 40);
        EXPECT_DOUBLE_EQ(w.leadOut, 60);

        // An internal thread's rapid switches are out of use: still fed.
        r.IsRapidApproachFeedRate.SetValue(true);
        r.IsRapidRetractFeedRate.SetValue(true);
        w = ConvertRegimes<HoleThreadMillingStrategy>(scene, &ThreadMillingSet);
        EXPECT_EQ(w.feeds.GetApproachMode(), 0);
        EXPECT_EQ(w.feeds.GetRetractMode(), 0);
        EXPECT_DOUBLE_EQ(w.feeds.GetApproachFeedRate(), 300);
        EXPECT_DOUBLE_EQ(w.feeds.GetRetractFeedRate(), 350);

        // An external one's run at rapid where switched so, else at their feed.
        p.Geometry->ThreadMillingStrategy.SetValue(1);
        r.IsRapidRetractFeedRate.SetValue(false);
        w = ConvertRegimes<HoleThreadMillingStrategy>(scene, &ThreadMillingSet);
        EXPECT_TRUE(w.feeds.GetApproachFlg());
        EXPECT_TRUE(w.feeds.GetRetractFlg());
        EXPECT_EQ(w.feeds.GetApproachMode(), 1);
        EXPECT_DOUBLE_EQ(w.feeds.GetApproachFeedRate(), 0.0);
        EXPECT_EQ(w.feeds.GetRetractMode(), 0);
        EXPECT_DOUBLE_EQ(w.feeds.GetRetractFeedRate(), 350);
    }
}

}  // namespace KAVRI_UNIT_ID

// The milling regime checks over the six test strategies: which regime
// parameters are in use, the validation of the values in use, and the
// values taken from the tool or a reference feed.

#include "TestNames.h"
#include "MillingTestStrategies.h"

#include "engine/framework/MillingMachiningRegimesChecker.h"
#include "kavri/host/Document.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Milling;

namespace {

using Regimes = MillingMachiningFitsParametersAccessor;

// The regime members in the order of the expectation strings below.
BaseParameterAccessor MemberAt(Regimes& r, size_t i) {
    const std::vector<std::function<BaseParameterAccessor()>> members = {
        [&] { return r.CuttingSpeed; }, [&] { return r.SpindleSpeed; }, [&] { return r.SpindleDirection; },
        [&] { return r.FeedRate; }, [&] { return r.RapidFeedRate; },
        [&] { return r.Diameter; }, [&] { return r.TeethNum; }, [&] { return r.TeethFeedRate; },
        [&] { return r.ClimbFeedRate; }, [&] { return r.ConventionalFeedRate; },
        [&] { return r.IsAdaptiveLinkFeedRate; }, [&] { return r.MinAdaptiveFeedRate; },
        [&] { return r.MaxAdaptiveFeedRate; }, [&] { return r.AdaptiveLinkFeedRate; },
        [&] { return r.UseMinAngularFeedRate; },
        [&] { return r.MinAngularFeedRate; }, [&] { return r.ZPosFeedRate; }, [&] { return r.ZNegFeedRate; },
        [&] { return r.IsRapidApproachFeedRate; }, [&] { return r.ApproachFeedRate; },
        [&] { return r.CompoundRetractFeedRate; }, [&] { return r.PlungeSpindleSpeed; }, [&] { return r.PlungeFeedRate; },
        [&] { return r.PlungeAndLeadOutFeedRate; }, [&] { return r.IsRapidLeadOutFeedRate; },
        [&] { return r.LeadOutFeedRate; }, [&] { return r.CompoundRetractFeedRate->IsRapidRetractFeedRate; },
        [&] { return r.CompoundRetractFeedRate->UseLeadOutFeedRate; },
        [&] { return r.CompoundRetractFeedRate->RetractFeedRate; },
    };
    return members.at(i)();
}
constexpr size_t kMembers = 29;

// The controlling values a case sets (those the strategy has).
struct Controls {
    int passForm = 1;
    bool zigzag = false;
    int subStrategy = 0;
    int sourceGeometry = 0;
    // The adaptive link and corner switches of the regime; with both on, the
    // rules that read them show whether they count.
    bool switches = true;
};

void SetControls(TestConstantCuspParametersAccessor& p, const Controls& c) {
    p.Geometry->SourceGeometry.SetValue(c.sourceGeometry);
    p.Strategy->PassForm.SetValue(c.passForm);
}
void SetControls(TestFaceParametersAccessor&, const Controls&) {}
void SetControls(TestThreeAxisProfileParametersAccessor&, const Controls&) {}
void SetControls(TestPlungeParametersAccessor& p, const Controls& c) {
    p.Strategy->PassForm.SetValue(c.passForm);
    p.Strategy->Strategy.SetValue(c.subStrategy);
}
void SetControls(TestRoughParametersAccessor& p, const Controls& c) {
    p.Strategy->Strategies.SetValue(c.subStrategy);
    p.Strategy->PassForm.SetValue(c.passForm);
    p.Strategy->ZigZag.SetValue(c.zigzag);
}
void SetControls(TestTwoAxisProfileParametersAccessor& p, const Controls& c) {
    p.Strategy->StrategyType.SetValue(c.subStrategy);
    p.Strategy->PassForm.SetValue(c.passForm);
    p.Strategy->Zigzag.SetValue(c.zigzag);
}

std::unique_ptr<Tool> Mill(double diameterMm, int teeth) {
    auto tool = std::make_unique<Tool>();
    tool->SetLogic(std::make_shared<Tools2::CylinderMillLogic>());
    auto mill = Tools2::CylinderMillLogic::GetParameters(*tool);
    mill.Diameter.SetValueAs(diameterMm, KVUnits::Millimeter.GetUnit());
    mill.Teeth.SetValue(teeth);
    return tool;
}

// One of the six instances, driven through plain functions.
struct Instance {
    const char* name;
    void (*type)(Machining&);
    void (*set)(Machining&, const Controls&);
    std::string (*answers)(Machining&);
    bool (*validate)(Auxiliary::BaseValidityChecker&, Machining&);
};

template <class S>
Instance Make(const char* name) {
    return {name, &TypeFor<S>,
            [](Machining& m, const Controls& c) {
                auto p = S::GetParameters(m);
                SetControls(p, c);
                p.MachiningRegimes->IsAdaptiveLinkFeedRate.SetValue(c.switches);
                p.MachiningRegimes->UseMinAngularFeedRate.SetValue(c.switches);
            },
            [](Machining& m) {
                MillingMachiningRegimesChecker<S> checker(m);
                auto p = S::GetParameters(m);
                std::string answers;
                for (size_t i = 0; i < kMembers; ++i) {
                    if (i > 0 && i % 5 == 0) answers += ' ';
                    answers += checker(MemberAt(*p.MachiningRegimes.Get(), i)) ? 'Y' : 'N';
                }
                return answers;
            },
            [](Auxiliary::BaseValidityChecker& checker, Machining& m) {
                return MillingMachiningRegimesChecker<S>::Validate(checker, MachiningGetterWrap(&m));
            }};
}

const Instance kConstantCusp = Make<TestConstantCuspStrategy>("constant cusp");
const Instance kFace = Make<TestFaceStrategy>("face");
const Instance kPlunge = Make<TestPlungeStrategy>("plunge");
const Instance kRough = Make<TestRoughStrategy>("rough");
const Instance kThreeAxis = Make<TestThreeAxisProfileStrategy>("three-axis profile");
const Instance kTwoAxis = Make<TestTwoAxisProfileStrategy>("two-axis profile");

constexpr int kEquidistant = 1, kSpiral = 2, kAdaptive = 4, kCycloid = 5;
constexpr int kUserDefined = 2, kProfile = 1, kConstantZ = 1, kFlatlands = 2;

class RegimeChecks : public ::testing::Test {
protected:
    RegimeChecks() : mill(Mill(10.0, 4)) { machining.SetDocument(&doc); }
    void Prepare(const Instance& instance, const Controls& controls, bool withTool) {
        instance.type(machining);
        instance.set(machining, controls);
        machining.SetToolReference(std::make_unique<DirectToolReference>(withTool ? mill.get() : nullptr));
    }
    Regimes& RegimesOf() {
        regimes_.emplace(*Root().MachiningRegimes.Get());
        return *regimes_;
    }
    CKvw32Doc doc;
    Machining machining;
    std::unique_ptr<Tool> mill;

private:
    // The top-level group of whichever test strategy typed the machining; all
    // six hold the regime group third.
    struct AnyRoot {
        Nested<Regimes> MachiningRegimes;
    };
    AnyRoot Root() {
        const auto& d = machining.GetParameters().GetType()->GetDescriptors()[2];
        return AnyRoot{Nested<Regimes>(&machining.GetParameters(), d)};
    }
    std::optional<Regimes> regimes_;
};

TEST_F(RegimeChecks, RuleMatrixOverTheSixStrategiesAndTheirControllingValues) {
    // Y: in use. Members: cutting and spindle speed, direction, feed, rapid |
    // diameter, teeth, feed per tooth, climb, conventional | adaptive link
    // switch, min and max adaptive, adaptive link feed, corner switch | corner
    // feed, up and down feeds, rapid approach, approach | retract group,
    // plunge spindle, plunge, plunge and lead-out, rapid lead-out | lead-out,
    // and the retract group's rapid switch, lead-out switch and feed.
    struct Case {
        const Instance* instance;
        Controls controls;
        bool tool;
        const char* expected;
    };
    const Case cases[] = {
        {&kConstantCusp, {.passForm = kEquidistant, .sourceGeometry = 0}, true, "YYYYY YYYNN NNNNY YYYNY YNYNN YYNY"},
        {&kConstantCusp, {.passForm = kEquidistant, .sourceGeometry = kUserDefined}, false, "NYYYY NNNNN NNNNN NNNNY YNYNN YYNY"},
        {&kFace, {}, true, "YYYYY YYYNN NNNNN NNNNY YNYNN YYNY"},
        {&kThreeAxis, {}, true, "YYYYY YYYNN NNNNN NNNNY YNYNN YYNY"},
        {&kThreeAxis, {}, false, "NYYYY NNNNN NNNNN NNNNY YNYNN YYNY"},
        {&kPlunge, {.passForm = kAdaptive, .subStrategy = 0}, true, "YYYYY YYYNN NNNNN NNNNY YNNNN YYYN"},
        {&kRough, {.passForm = kAdaptive, .zigzag = true, .subStrategy = 0}, true, "YYYNY YYYYY YYYYN NNNNN YYNYN NYNY"},
        {&kRough, {.passForm = kAdaptive, .zigzag = false, .subStrategy = 0}, true, "YYYYY YYYNN YYYYN NNNNN YYNYN NYNY"},
        {&kRough, {.passForm = kSpiral, .subStrategy = 0}, true, "YYYYY YYYNN YYNNN NNNNN YYNYN NYNY"},
        {&kRough, {.passForm = kCycloid, .zigzag = true, .subStrategy = kConstantZ}, true, "YYYYY YYYNN NNNNN NNNNY YNNNN NYNY"},
        {&kRough, {.passForm = kSpiral, .subStrategy = kFlatlands}, true, "YYYYY YYYNN NNNNY YNNNY YNYNN YYNY"},
        {&kTwoAxis, {.passForm = kEquidistant, .subStrategy = 0}, true, "YYYYY YYYNN NNNNN NNNNN NYYNY YYNY"},
        {&kTwoAxis, {.passForm = kCycloid, .subStrategy = 0}, true, "YYYYY YYYNN YYNNN NNNNN YYNNY NYNY"},
        {&kTwoAxis, {.passForm = kAdaptive, .zigzag = true, .subStrategy = kProfile}, true, "YYYNY YYYYY NNNYN NNNNY YNYNN NYNY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instance->name) + " expecting " + c.expected);
        Prepare(*c.instance, c.controls, c.tool);
        EXPECT_EQ(c.instance->answers(machining), c.expected);
    }
}

TEST_F(RegimeChecks, SwitchesCountOnlyWhileInUseAndSet) {
    // Rough, rough sub-strategy, adaptive pass: the adaptive limits follow the switch.
    Prepare(kRough, {.passForm = kAdaptive, .subStrategy = 0, .switches = false}, true);
    EXPECT_EQ(kRough.answers(machining).substr(12, 5), "YNNYN");
    // Constant cusp from the part: the corner feed follows its switch.
    Prepare(kConstantCusp, {.sourceGeometry = 0, .switches = false}, true);
    EXPECT_EQ(kConstantCusp.answers(machining).substr(18, 1), "N");
    Prepare(kConstantCusp, {.sourceGeometry = 0}, true);
    EXPECT_EQ(kConstantCusp.answers(machining).substr(18, 1), "Y");
}

TEST_F(RegimeChecks, OtherParametersAndOtherMachiningsAreInUse) {
    Prepare(kFace, {}, true);
    Machining other;
    TypeFor<TestFaceStrategy>(other);
    MillingMachiningRegimesChecker<TestFaceStrategy> checker(machining);
    auto mine = TestFaceStrategy::GetParameters(machining);
    auto theirs = TestFaceStrategy::GetParameters(other);
    // Not in use here, yet the same descriptor of another machining is not recognised.
    EXPECT_FALSE(checker(mine.MachiningRegimes->ClimbFeedRate));
    EXPECT_TRUE(checker(theirs.MachiningRegimes->ClimbFeedRate));
    // The members of the speed groups and parameters outside the regime.
    EXPECT_TRUE(checker(mine.MachiningRegimes->ApproachFeedRate->Total));
    EXPECT_TRUE(checker(mine.MachiningRegimes->PlungeSpindleSpeed->IsTotal));
    EXPECT_TRUE(checker(mine.Strategy->DepthStep));
    EXPECT_TRUE(checker(mine.AuxiliaryTransformation->MovementLevel->Z));
}

TEST(GetToolTeethNumber, TakesTheLogicsNumberOrTwo) {
    EXPECT_EQ(GetToolTeethNumber(*Mill(10, 4)).GetValue(), 4);
    EXPECT_EQ(GetToolTeethNumber(*Mill(10, 0)).GetValue(), 2);
    Tool bare;  // no logic
    EXPECT_EQ(GetToolTeethNumber(bare).GetValue(), 2);
}

// A message as "path: text", the groups of the path and the parameters of
// the text named by their system names (no catalogue is loaded, so a text
// names a parameter by its key).
std::string Describe(const Auxiliary::ValidityMessage& message) {
    std::map<std::wstring, std::string> names;
    for (auto type : {TestRoughParametersAccessor::GetType(), TestFaceParametersAccessor::GetType(), Regimes::GetType(),
                      RetractFeedRateWrapperParametersAccessor::GetType()})
        for (const auto& d : type->GetDescriptors()) names.emplace(d->GetUID().ToString(), d->GetSystemName().ToUtf8());
    std::string text;
    for (const auto& element : message.path) text += names[element.id.ToString()] + "/";
    std::string said = message.text.ToUtf8();
    for (const std::string prefix : {"KavriCAM:MW.Parameters.MachiningFitsBase.", "KavriCAM:MW.Milling.MillingMachiningFits.",
                                     "KavriCAM:MW.Parameters.SpeedOrPercentage."})
        for (size_t at; (at = said.find(prefix)) != std::string::npos;) said.erase(at, prefix.size());
    return text + ": " + said;
}

std::vector<std::string> Messages(const Auxiliary::BaseValidityChecker& checker) {
    std::vector<std::string> texts;
    for (const auto& message : checker.GetMessages()) texts.push_back(Describe(message));
    return texts;
}

TEST_F(RegimeChecks, ValidationChecksTheValuesInUseAgainstTheirLimits) {
    using Texts = std::vector<std::string>;
    struct Case {
        const char* what;
        const Instance* instance;
        Controls controls;
        bool tool;
        std::function<void(Regimes&)> set;
        Texts expected;
    };
    const auto feed = [](double mmPerMin) { return DoubleValue(mmPerMin, KVUnits::MillimeterPerMinute.GetUnit()); };
    const Case cases[] = {
        {"defaults", &kRough, {.passForm = kAdaptive}, true, [](Regimes&) {}, {}},
        {"zero feed", &kFace, {}, true, [&](Regimes& r) { r.FeedRate.SetValue(feed(0)); }, {": FeedRate > 0 mm/min"}},
        {"feed below the tolerance", &kFace, {}, true, [&](Regimes& r) { r.FeedRate.SetValue(feed(1e-9)); },
         {": FeedRate > 0 mm/min, by more than 1e-08 mm/min (a nearer value counts as equal)"}},
        {"feed above the tolerance", &kFace, {}, true, [&](Regimes& r) { r.FeedRate.SetValue(feed(2e-8)); }, {}},
        {"no tool, no cutting speed or tooth feed", &kFace, {}, false,
         [&](Regimes& r) {
             r.CuttingSpeed.SetValue(feed(0));
             r.TeethFeedRate.SetValue(DoubleValue(0.0));
         },
         {}},
        {"cutting speed and tooth feed with a tool", &kFace, {}, true,
         [&](Regimes& r) {
             r.CuttingSpeed.SetValue(feed(0));
             r.TeethFeedRate.SetValue(DoubleValue(0.0));
         },
         {": CuttingSpeed > 0 mm/min", ": TeethFeedRate > 0"}},
        {"adaptive bounds hold", &kRough, {.passForm = kAdaptive}, true,
         [](Regimes& r) {
             r.MinAdaptiveFeedRate.SetValue(5.0);
             r.MaxAdaptiveFeedRate.SetValue(90.0);
         },
         {}},
        {"adaptive minimum below 5", &kRough, {.passForm = kAdaptive}, true,
         [](Regimes& r) { r.MinAdaptiveFeedRate.SetValue(4.99); }, {": MinAdaptiveFeedRate ≥ 5"}},
        {"adaptive minimum above 90", &kTwoAxis, {.passForm = kAdaptive}, true,
         [](Regimes& r) { r.MinAdaptiveFeedRate.SetValue(90.01); }, {": MinAdaptiveFeedRate ≤ 90"}},
        {"minimum over maximum", &kRough, {.passForm = kAdaptive}, true,
         [](Regimes& r) {
             r.MinAdaptiveFeedRate.SetValue(50.0);
             r.MaxAdaptiveFeedRate.SetValue(40.0);
         },
         {": MinAdaptiveFeedRate ≤ MaxAdaptiveFeedRate", ": MaxAdaptiveFeedRate ≥ MinAdaptiveFeedRate"}},
        {"maximum not in use", &kRough, {.passForm = kSpiral}, true,
         [](Regimes& r) {
             r.MinAdaptiveFeedRate.SetValue(50.0);
             r.MaxAdaptiveFeedRate.SetValue(40.0);
         },
         {}},
        {"corner and vertical feeds", &kConstantCusp, {.sourceGeometry = 0}, true,
         [](Regimes& r) {
             r.MinAngularFeedRate.SetValue(99.5);
             r.ZPosFeedRate.SetValue(200.5);
             r.ZNegFeedRate.SetValue(0.5);
         },
         {": MinAngularFeedRate ≤ 99", ": ZPosFeedRate ≤ 200", ": ZNegFeedRate ≥ 1"}},
        {"corner and vertical feeds at their bounds", &kConstantCusp, {.sourceGeometry = 0}, true,
         [](Regimes& r) {
             r.MinAngularFeedRate.SetValue(99.0);
             r.ZPosFeedRate.SetValue(200.0);
         },
         {}},
        {"a percentage counts whatever IsTotal says", &kFace, {}, true,
         [](Regimes& r) {
             r.ApproachFeedRate->IsTotal.SetValue(true);
             r.ApproachFeedRate->Percentage.SetValue(0.0);
         },
         {"MachiningRegimes/ApproachFeedRate/: Percentage > 0"}},
        {"retract feed of the face", &kFace, {}, true,
         [&](Regimes& r) { r.CompoundRetractFeedRate->RetractFeedRate->Total.SetValue(feed(0)); },
         {"MachiningRegimes/CompoundRetractFeedRate/RetractFeedRate/: Total > 0 mm/min"}},
        {"retract feed of the plunge", &kPlunge, {}, true,
         [&](Regimes& r) { r.CompoundRetractFeedRate->RetractFeedRate->Total.SetValue(feed(0)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(*c.instance, c.controls, c.tool);
        c.set(RegimesOf());
        Auxiliary::BaseValidityChecker checker;
        EXPECT_EQ(c.instance->validate(checker, machining), c.expected.empty());
        EXPECT_EQ(Messages(checker), c.expected);
        EXPECT_TRUE(checker.GetParametersPath().empty());
    }
}

TEST_F(RegimeChecks, ValidationNeedsAMachiningInADocument) {
    Auxiliary::BaseValidityChecker checker;
    EXPECT_FALSE(MillingMachiningRegimesChecker<TestFaceStrategy>::Validate(checker, MachiningGetterWrap(nullptr)));
    Machining loose;
    TypeFor<TestFaceStrategy>(loose);
    TestFaceStrategy::GetParameters(loose).MachiningRegimes->FeedRate.SetValue(0.0);
    EXPECT_FALSE(MillingMachiningRegimesChecker<TestFaceStrategy>::Validate(checker, MachiningGetterWrap(&loose)));
    EXPECT_TRUE(checker.GetMessages().empty());
}

// Regenerates `value` for the parameter at the end of the accessor path.
template <class S>
bool Regenerate(Machining* machining, Parameters* parameters, std::initializer_list<const BaseParameterAccessor*> path,
                BaseValue& value) {
    ParameterFullId id;
    for (const BaseParameterAccessor* accessor : path) id.push_back({accessor->GetParameterUID(), -1});
    StrategyRegenerateContext strategyContext(machining);
    ValueFromSourceRegenerateContext valueContext(parameters, id, &value);
    ValueFromSourceContext context(strategyContext, valueContext);
    return MillingMachiningRegimesChecker<S>::HandleFromSourceParameterValue(context);
}

DoubleValue Feed(double mmPerMin) { return DoubleValue(mmPerMin, KVUnits::MillimeterPerMinute.GetUnit()); }

TEST_F(RegimeChecks, SpeedGroupsTakeTotalOrPercentageFromTheReferenceFeed) {
    using S = TestRoughStrategy;
    struct Case {
        const char* what;
        Controls controls;
        double feed, climb;         // mm/min
        double total, percentage;   // of the approach feed
        bool askTotal;
        double expected;            // the filled number
    };
    const Case cases[] = {
        {"total from the feed rate", {.passForm = kSpiral}, 1000, 300, 0, 50, true, 500},
        {"percentage from the feed rate", {.passForm = kSpiral}, 1000, 300, 500, 0, false, 50},
        {"percentage of a zero feed stays", {.passForm = kSpiral}, 0, 300, 500, 33, false, 33},
        {"adaptive zigzag refers to the climb feed", {.passForm = kAdaptive, .zigzag = true, .subStrategy = kConstantZ},
         1000, 400, 0, 50, true, 200},
        {"adaptive one way refers to the feed rate", {.passForm = kAdaptive, .zigzag = false, .subStrategy = kConstantZ},
         1000, 400, 0, 50, true, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(kRough, c.controls, true);
        auto p = S::GetParameters(machining);
        auto& r = *p.MachiningRegimes.Get();
        r.FeedRate.SetValue(Feed(c.feed));
        r.ClimbFeedRate.SetValue(Feed(c.climb));
        auto& approach = *r.ApproachFeedRate.Get();
        approach.Total.SetValue(Feed(c.total));
        approach.Percentage.SetValue(c.percentage);
        DoubleValue value = c.askTotal ? Feed(-1) : DoubleValue(c.percentage);
        EXPECT_TRUE(Regenerate<S>(&machining, &machining.GetParameters(),
                                  {&p.MachiningRegimes, &r.ApproachFeedRate, c.askTotal ? &approach.Total : &approach.Percentage},
                                  value));
        EXPECT_NEAR(value.GetValue(), c.expected, 1e-9);
    }
}

TEST_F(RegimeChecks, PlungeSpindleSpeedFollowsTheSpindleSpeed) {
    using S = TestRoughStrategy;
    Prepare(kRough, {}, true);
    auto p = S::GetParameters(machining);
    auto& r = *p.MachiningRegimes.Get();
    auto& plunge = *r.PlungeSpindleSpeed.Get();
    // A new regime holds 0 rev/min taken from source; the spindle speed at 100 % makes it 1000.
    DoubleValue total = plunge.Total.GetValue();
    EXPECT_DOUBLE_EQ(total.GetValue(), 0.0);
    EXPECT_TRUE(total.IsFromSource());
    ASSERT_TRUE(Regenerate<S>(&machining, &machining.GetParameters(), {&p.MachiningRegimes, &r.PlungeSpindleSpeed, &plunge.Total},
                              total));
    EXPECT_DOUBLE_EQ(total.GetValueAs(KVUnits::RevolutionsPerMinute.GetUnit()), 1000.0);

    plunge.Percentage.SetValue(80.0);
    ASSERT_TRUE(Regenerate<S>(&machining, &machining.GetParameters(), {&p.MachiningRegimes, &r.PlungeSpindleSpeed, &plunge.Total},
                              total));
    EXPECT_DOUBLE_EQ(total.GetValueAs(KVUnits::RevolutionsPerMinute.GetUnit()), 800.0);

    plunge.Total.SetValue(DoubleValue(250.0, KVUnits::RevolutionsPerMinute.GetUnit()));
    DoubleValue percentage(0.0);
    ASSERT_TRUE(Regenerate<S>(&machining, &machining.GetParameters(),
                              {&p.MachiningRegimes, &r.PlungeSpindleSpeed, &plunge.Percentage}, percentage));
    EXPECT_DOUBLE_EQ(percentage.GetValue(), 25.0);
}

TEST_F(RegimeChecks, DiameterAndTeethComeFromTheTool) {
    using S = TestFaceStrategy;
    Prepare(kFace, {}, true);
    auto p = S::GetParameters(machining);
    auto& r = *p.MachiningRegimes.Get();
    const auto regenerate = [&](const BaseParameterAccessor& member, BaseValue& value) {
        return Regenerate<S>(&machining, &machining.GetParameters(), {&p.MachiningRegimes, &member}, value);
    };

    DoubleValue inMm(0.0, KVUnits::Millimeter.GetUnit());
    ASSERT_TRUE(regenerate(r.Diameter, inMm));
    EXPECT_DOUBLE_EQ(inMm.GetValue(), 10.0);
    // A value held in metres gets metres, not a number of millimetres.
    DoubleValue inM(0.0, KVUnits::Meter.GetUnit());
    ASSERT_TRUE(regenerate(r.Diameter, inM));
    EXPECT_DOUBLE_EQ(inM.GetValue(), 0.01);
    IntValue teeth(7);
    ASSERT_TRUE(regenerate(r.TeethNum, teeth));
    EXPECT_EQ(teeth.GetValue(), 4);

    // A tool that states no teeth gives 2.
    auto plain = Mill(6.0, 0);
    machining.SetToolReference(std::make_unique<DirectToolReference>(plain.get()));
    ASSERT_TRUE(regenerate(r.TeethNum, teeth));
    EXPECT_EQ(teeth.GetValue(), 2);

    // Without a tool: diameter 0, the teeth number left as it is.
    machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    teeth.SetValue(5);
    ASSERT_TRUE(regenerate(r.TeethNum, teeth));
    EXPECT_EQ(teeth.GetValue(), 5);
    ASSERT_TRUE(regenerate(r.Diameter, inMm));
    EXPECT_DOUBLE_EQ(inMm.GetValue(), 0.0);

    // A value of the wrong kind, another regime parameter, another set, no machining: not handled.
    EXPECT_FALSE(regenerate(r.Diameter, teeth));
    EXPECT_FALSE(regenerate(r.CuttingSpeed, inMm));
    // The diameter's identifier asked inside another group of the set.
    EXPECT_FALSE(Regenerate<S>(&machining, &machining.GetParameters(), {&p.MachiningRegimes, &r.ApproachFeedRate, &r.Diameter},
                               inMm));
    EXPECT_FALSE(Regenerate<S>(nullptr, &machining.GetParameters(), {&p.MachiningRegimes, &r.Diameter}, inMm));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

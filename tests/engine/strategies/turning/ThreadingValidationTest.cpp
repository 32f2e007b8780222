// The threading validator's rules, one row each: a value just past the bound
// gives exactly that rule's text, the bound itself (or a hair inside a strict
// one) gives none of it.

#include "TestNames.h"
#include "TurningScene.h"

#include "engine/strategies/turning/ThreadingChecker.h"
#include "engine/strategies/turning/ThreadingStrategy.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/ValidityChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;

namespace {

using Root = ThreadingParametersAccessor;
using Set = std::function<void(Root&, double)>;

DoubleValue In(double v, const kvtypes::Unit* unit) { return unit ? DoubleValue(v, unit) : DoubleValue(v); }
const kvtypes::Unit* const kMm = KVUnits::Millimeter.GetUnit();
const kvtypes::Unit* const kDeg = KVUnits::Degree.GetUnit();
const kvtypes::Unit* const kFeed = KVUnits::MillimeterPerMinute.GetUnit();

// Setters of one parameter of a group, the number taken in `unit` (none: bare).
template <class Member>
Set Geometry(Member member, const kvtypes::Unit* unit) {
    return [member, unit](Root& r, double v) { ((*r.Geometry.Get()).*member).SetValue(In(v, unit)); };
}
template <class Member>
Set Strategy(Member member, const kvtypes::Unit* unit) {
    return [member, unit](Root& r, double v) { ((*r.Strategy.Get()).*member).SetValue(In(v, unit)); };
}
template <class Member>
Set StrategyCount(Member member) {
    return [member](Root& r, double v) { ((*r.Strategy.Get()).*member).SetValue(static_cast<int>(v)); };
}
template <class Member>
Set Regimes(Member member, const kvtypes::Unit* unit) {
    return [member, unit](Root& r, double v) { ((*r.MachiningRegimes.Get()).*member).SetValue(In(v, unit)); };
}

// A thread every rule accepts: M20 x 1.5, 1 mm deep, 20 mm long.
struct ValidThread : TurningScene {
    ValidThread() {
        machining.GetParameters().SetType(ThreadingParametersAccessor::GetType());
        Root r = Parameters();
        auto& g = *r.Geometry.Get();
        g.Diameter.SetValue(In(20, kMm));
        g.ThreadLength.SetValue(In(20, kMm));
        g.Pitch.SetValue(In(1.5, kMm));
        g.ThreadDepth.SetValue(In(1, kMm));
        auto& s = *r.Strategy.Get();
        s.DepthOfFirstCut.SetValue(In(0.25, kMm));
        s.MinCuttingDepth.SetValue(In(0.05, kMm));
        s.FinishingCutAllowance.SetValue(In(0.05, kMm));
        s.NumberOfFinishingCuts.SetValue(1);
        s.MultiPassesNumber.SetValue(1);
        s.MaxStepover.SetValue(In(1, kMm));
        s.AxialClearance.SetValue(In(0, kMm));
        s.Overcut.SetValue(In(0, kMm));
        s.ChamferingAmount.SetValue(In(1, kMm));
        s.TurningParams->TiltAngle.SetValue(In(0, kDeg));
        auto& f = *r.MachiningRegimes.Get();
        f.ProcessingDiameter.SetValue(In(20, kMm));
        f.CuttingSpeed.SetValue(In(100, KVUnits::MeterPerMinute.GetUnit()));
        f.TurnFeed.SetValue(In(1.5, nullptr));
        f.SpindleSpeed.SetValue(In(500, KVUnits::RevolutionsPerMinute.GetUnit()));
        for (DoubleParameterAccessor* feed : {&f.FeedRate, &f.PlungeFeedRate, &f.ProcessFeedRate, &f.RapidFeed, &f.RapidFeedRate})
            feed->SetValue(In(750, kFeed));
        f.PlungeFeedRatePercent.SetValue(In(50, nullptr));
        f.ProcessFeedRatePercent.SetValue(In(50, nullptr));
    }
    Root Parameters() { return GetThreadingParameters(machining); }
    std::vector<std::string> Validate(bool& valid) {
        Auxiliary::BaseValidityChecker checker;
        valid = ThreadingValidator{ToolPathTaskContext(machining)}.Validate(checker);
        std::vector<std::string> texts;
        for (const auto& message : checker.GetMessages()) texts.push_back(message.text.ToUtf8());
        return texts;
    }
};

// Whether the automatic text is `expected` after the parameter's display
// name ("...Group.Name > 0 mm" for "Name > 0 mm").
bool Names(const std::string& text, const std::string& expected) {
    return text.size() > expected.size() && text.compare(text.size() - expected.size(), expected.size(), expected) == 0 &&
           text[text.size() - expected.size() - 1] == '.';
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += "\n  " + text;
    return all;
}

TEST(ThreadingValidation, TheValidThreadPasses) {
    ValidThread scene;
    bool valid = false;
    const auto texts = scene.Validate(valid);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(texts.empty()) << Joined(texts);
}

// The thread is cut straight whatever the conical switch, which tells only
// whether the cone's side counts.
TEST(ThreadingUsage, TheConicalSwitchIsOutOfUseAndGovernsTheSide) {
    ValidThread scene;
    Root r = scene.Parameters();
    auto& g = *r.Geometry.Get();
    ThreadingChecker checker(scene.machining);
    for (bool conical : {false, true}) {
        g.UseConicalThread.SetValue(conical);
        EXPECT_FALSE(checker(g.UseConicalThread));
        EXPECT_EQ(checker(g.ConicalThread), conical);
    }
}

TEST(ThreadingValidation, EachRuleReportsItsOwnText) {
    using G = ThreadingGeometryParametersAccessor;
    using S = ThreadingStrategyParametersAccessor;
    using F = TurningMachiningFitsParametersAccessor;
    const Set tilt = [](Root& r, double v) { r.Strategy->TurningParams->TiltAngle.SetValue(In(v, kDeg)); };
    struct Rule {
        int number;
        Set set;
        double bad, good;  // past the bound; at it (or just inside a strict one)
        const char* text;
    };
    const Rule rules[] = {
        {1, Geometry(&G::Diameter, kMm), 2, 2.001, "Diameter > 2 mm"},
        {2, Geometry(&G::Diameter, kMm), 1000, 999.999, "Diameter < 1000 mm"},
        {3, Geometry(&G::ThreadLength, kMm), 0, 0.001, "ThreadLength > 0 mm"},
        {4, Geometry(&G::ThreadLength, kMm), 1000, 999.999, "ThreadLength < 1000 mm"},
        {5, Geometry(&G::Pitch, kMm), 0.009, 0.01, "Pitch \u2265 0.01 mm"},
        {6, Geometry(&G::Pitch, kMm), 30.5, 30, "Pitch \u2264 30 mm"},
        {7, Geometry(&G::ThreadDepth, kMm), 0.009, 0.01, "ThreadDepth \u2265 0.01 mm"},
        {8, Strategy(&S::DepthOfFirstCut, kMm), 0, 0.2, "DepthOfFirstCut > 0 mm"},
        {9, Strategy(&S::DepthOfFirstCut, kMm), 5.001, 5, "DepthOfFirstCut \u2264 5 mm"},
        {10, Strategy(&S::DepthOfFirstCut, kMm), 0.1, 0.10001, "DepthOfFirstCut > 0.1 mm"},
        {11, Strategy(&S::DepthOfFirstCut, kMm), 1, 0.99999, "DepthOfFirstCut < 1 mm"},
        {12, Strategy(&S::MinCuttingDepth, kMm), 0, 0.01, "MinCuttingDepth > 0 mm"},
        {13, Strategy(&S::MinCuttingDepth, kMm), 5.001, 5, "MinCuttingDepth \u2264 5 mm"},
        {14, Strategy(&S::MinCuttingDepth, kMm), 0.2, 0.19999, "MinCuttingDepth < 0.2 mm"},
        {15, StrategyCount(&S::NumberOfFinishingCuts), 0, 1, "NumberOfFinishingCuts \u2265 1"},
        {16, StrategyCount(&S::NumberOfFinishingCuts), 21, 20, "NumberOfFinishingCuts \u2264 20"},
        {17, Strategy(&S::FinishingCutAllowance, kMm), 0, 0.01, "FinishingCutAllowance > 0 mm"},
        {18, Strategy(&S::FinishingCutAllowance, kMm), 5.001, 5, "FinishingCutAllowance \u2264 5 mm"},
        {19, Strategy(&S::FinishingCutAllowance, kMm), 0.2, 0.19999, "FinishingCutAllowance < 0.2 mm"},
        {20, StrategyCount(&S::MultiPassesNumber), 0, 1, "MultiPassesNumber \u2265 1"},
        {21, Strategy(&S::MaxStepover, kMm), 0, 0.001, "MaxStepover > 0 mm"},
        {22, Strategy(&S::AxialClearance, kMm), 500.001, 500, "AxialClearance \u2264 500 mm"},
        {23, Strategy(&S::AxialClearance, kMm), -500.001, -500, "AxialClearance \u2265 -500 mm"},
        {24, Strategy(&S::Overcut, kMm), 500.001, 500, "Overcut \u2264 500 mm"},
        {25, Strategy(&S::Overcut, kMm), -500.001, -500, "Overcut \u2265 -500 mm"},
        {26, Strategy(&S::ChamferingAmount, kMm), 0, 0.001, "ChamferingAmount > 0 mm"},
        {27, Strategy(&S::ChamferingAmount, kMm), 20, 19.999, "ChamferingAmount < 20 mm"},
        {28, tilt, -360.001, -360, "TiltAngle \u2265 -360 \u00b0"},
        {29, tilt, 360.001, 360, "TiltAngle \u2264 360 \u00b0"},
        {30, Regimes(&F::ProcessingDiameter, kMm), -0.001, 0, "ProcessingDiameter \u2265 0 mm"},
        {31, Regimes(&F::CuttingSpeed, KVUnits::MeterPerMinute.GetUnit()), 0, 0.001, "CuttingSpeed > 0 mm/min"},
        {32, Regimes(&F::TurnFeed, nullptr), 0, 0.001, "TurnFeed > 0"},
        {33, Regimes(&F::SpindleSpeed, KVUnits::RevolutionsPerMinute.GetUnit()), 0, 0.001, "SpindleSpeed > 0 rev/min"},
        {34, Regimes(&F::FeedRate, kFeed), 0, 0.001, "FeedRate > 0 mm/min"},
        {35, Regimes(&F::PlungeFeedRate, kFeed), 0, 0.001, "PlungeFeedRate > 0 mm/min"},
        {36, Regimes(&F::PlungeFeedRatePercent, nullptr), 0, 0.001, "PlungeFeedRatePercent > 0"},
        {37, Regimes(&F::ProcessFeedRate, kFeed), 0, 0.001, "ProcessFeedRate > 0 mm/min"},
        {38, Regimes(&F::ProcessFeedRatePercent, nullptr), 0, 0.001, "ProcessFeedRatePercent > 0"},
        {39, Regimes(&F::RapidFeed, kFeed), 0, 0.001, "RapidFeed > 0 mm/min"},
        {40, Regimes(&F::RapidFeedRate, kFeed), 0, 0.001, "RapidFeedRate > 0 mm/min"},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(testing::Message() << "rule " << rule.number << ": " << rule.text);
        for (const bool past : {true, false}) {
            ValidThread scene;
            Root r = scene.Parameters();
            rule.set(r, past ? rule.bad : rule.good);
            bool valid = past;
            const auto texts = scene.Validate(valid);
            const bool reported = std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
                return Names(text, rule.text);
            });
            EXPECT_EQ(reported, past) << (past ? "past the bound" : "at the bound") << Joined(texts);
            if (past) {
                EXPECT_FALSE(valid);
            }
        }
    }
}

// The insert cuts its own angle, no deeper than its Depth, and only the
// pitches of its range, or without one those its V reaches at that depth:
// 2 × 1.5 × tan(30°) gives 1.73 mm for the default 60° insert 1.5 mm deep.
TEST(ThreadingValidation, AnInsertThatCannotCutTheThreadsDepthOrPitchIsRefused) {
    struct Case {
        const char* what;
        double insertDepth;
        bool range;
        double pitch, threadDepth;
        const char* refusal;  // none: accepted
        int threadAngle = 60;  // the default insert's
    };
    const Case cases[] = {
        {"M20x1.5 by the default insert", 1.5, false, 1.5, 0.812, nullptr},
        {"M20x1.5 by a shallow insert", 0.5, false, 1.5, 0.812,
         "The thread is 0.812 mm deep, deeper than its insert cuts (the insert's Depth 0.500 mm); use a thread insert "
         "of Depth 0.812 mm or more"},
        {"M32x3 by the default insert, too deep", 1.5, false, 3, 1.624, "deeper than its insert cuts"},
        {"pitch 3 past the V's reach", 2.0, false, 3, 1.624,
         "The thread's pitch 3.000 mm is above the 2.31 mm its insert reaches: a 60\u00b0 profile at the insert's "
         "Depth 2.000 mm is no wider"},
        {"pitch 1.73 at the V's reach", 1.5, false, 1.73, 0.9, nullptr},
        {"pitch 0.5 in the V's reach", 1.5, false, 0.5, 0.271, nullptr},
        {"pitch 0.5 below the range", 1.5, true, 0.5, 0.271,
         "The thread's pitch 0.500 mm is not one its insert is made for: MinPitch 1.000 to MaxPitch 2.000 mm"},
        {"pitch 2 at the range's end", 1.5, true, 2, 1.0, nullptr},
        {"pitch 2.5 past the range", 2.0, true, 2.5, 1.353, "is not one its insert is made for"},
        {"a 55-degree thread by the 60-degree insert", 1.5, false, 1.5, 0.96,
         "The thread's profile angle is 55\u00b0, its insert's 60\u00b0: the insert cuts its own profile; give the "
         "thread the insert's 60\u00b0, or use a thread insert of 55\u00b0",
         55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValidThread scene;
        auto tool = std::make_unique<Tool>();
        tool->SetLogic(std::make_shared<ToolLogics::ThreadTurningCutter>());
        auto cutter = ToolLogics::ThreadTurningCutter::GetParameters(*tool);
        cutter.Depth.SetValue(In(c.insertDepth, kMm));
        cutter.PitchRange.SetValue(c.range);
        scene.SetTool(tool.get());
        Root r = scene.Parameters();
        r.Geometry->Pitch.SetValue(In(c.pitch, kMm));
        r.Geometry->ThreadDepth.SetValue(In(c.threadDepth, kMm));
        r.Geometry->ThreadProfileAngle.SetValue(c.threadAngle);
        bool valid = false;
        const auto texts = scene.Validate(valid);
        const auto has = [&](const char* part) {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const std::string& text) { return text.find(part) != std::string::npos; });
        };
        if (!c.refusal) {
            EXPECT_FALSE(has("its insert")) << Joined(texts);
            continue;
        }
        EXPECT_FALSE(valid);
        EXPECT_TRUE(has(c.refusal)) << Joined(texts);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

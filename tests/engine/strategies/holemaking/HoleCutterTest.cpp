// Centering, countersink and counterbore: which parameters are in use, the
// values their own parameters take from the tool, their strategy records,
// their validation and the holes their conversion hands to the kernel.

#include "TestNames.h"
#include "HoleTestScene.h"

#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleCutterConversion.h"
#include "engine/strategies/holemaking/HoleCutterValidators.h"
#include "engine/strategies/holemaking/HoleMakingPoints.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {
const Auxiliary::ValidityMessage* Find(const Auxiliary::BaseValidityChecker& checker, const std::string& part) {
    for (const auto& m : checker.GetMessages())
        if (m.text.ToUtf8().find(part) != std::string::npos) return &m;
    return nullptr;
}

// Regime totals above zero, so that only the checks under test fail.
template <class Root>
void FillRegimes(Root& root) {
    auto& r = *root.MachiningRegimes.Get();
    r.PlungeSpindleSpeed->Total.SetValue(DoubleValue(500, KVUnits::RevolutionsPerMinute.GetUnit()));
    r.PlungeFeedRate->Total.SetValue(DoubleValue(100, KVUnits::MillimeterPerMinute.GetUnit()));
    r.ProcessFeedRate->Total.SetValue(DoubleValue(100, KVUnits::MillimeterPerMinute.GetUnit()));
}

size_t KernelHoleLines(HoleScene& scene, bool (*convert)(ToolPathTaskContext&, mwGeoLib&)) {
    mwGeoLib geo(1);
    ToolPathTaskContext context(scene.machining);
    EXPECT_TRUE(convert(context, geo));
    return geo.GetHoleMakingLines().GetCurves().size();
}
}  // namespace

TEST(HoleCutterCheckers, InUseRules) {
    HoleScene scene;
    auto c = scene.Type<HoleCenteringStrategy>();
    HoleCenteringChecker centering(scene.machining);
    auto& strategy = *c.Strategy.Get();
    EXPECT_FALSE(centering.Check(strategy.ExitValue));
    strategy.HoleBottom.SetValue(1);
    EXPECT_TRUE(centering.Check(strategy.ExitValue));
    strategy.HoleBottom.SetValue(7);  // outside the list: not Exit
    EXPECT_FALSE(centering.Check(strategy.ExitValue));
    EXPECT_FALSE(centering.Check(strategy.TotalHoleDepth));
    strategy.HoleDepth.SetValue(1);
    EXPECT_TRUE(centering.Check(strategy.TotalHoleDepth));
    EXPECT_TRUE(centering.Check(c.Geometry->SafeGap));
    c.Geometry->UseFixture.SetValue(false);
    EXPECT_FALSE(centering.Check(c.Geometry->SafeGap));
    EXPECT_TRUE(centering.Check(strategy.PauseTime));
    EXPECT_TRUE(centering.Check(c.MachiningRegimes->ProcessFeedRate->Total));

    // The same parameter of another set is always in use.
    Parameters other(HoleCenteringStrategyParametersAccessor::GetType());
    EXPECT_TRUE(centering.Check(HoleCenteringStrategyParametersAccessor(&other).ExitValue));

    HoleScene sink;
    auto s = sink.Type<HoleCountersinkStrategy>();
    HoleCountersinkChecker countersink(sink.machining);
    EXPECT_FALSE(countersink.Check(s.Strategy->TotalHoleDepth));
    s.Strategy->HoleDepth.SetValue(1);
    EXPECT_TRUE(countersink.Check(s.Strategy->TotalHoleDepth));

    // A movement's shape only with a plain movement between the holes.
    auto& t = *c.AuxiliaryTransformation->Transition.Get();
    for (int transition : {2, 3, 4, 5}) {
        t.HoleTransitionType.SetValue(transition);
        t.AreaTransitionType.SetValue(transition == 2 ? 3 : 2);
        EXPECT_EQ(centering.Check(t.HoleMovementType), transition == 2) << transition;
        EXPECT_EQ(centering.Check(t.AreaMovementType), transition != 2) << transition;
    }
}

// An axial tool's leads run straight along the axis: of the lead group the
// switches and heights are in use, the entry part only where it lengthens the
// leads (reaming, tapping), no shape.
TEST(HoleCutterCheckers, LeadsUseTheirSwitchesAndHeightsOnly) {
    const auto expectLeads = [](auto checker, auto& leads, bool entryPart) {
        for (const BaseParameterAccessor* used : std::initializer_list<const BaseParameterAccessor*>{
                 &leads.LeadInUse, &leads.LeadInHeight, &leads.LeadOutUse, &leads.LeadOutHeight})
            EXPECT_TRUE(checker(*used));
        for (const BaseParameterAccessor* shape : std::initializer_list<const BaseParameterAccessor*>{
                 &leads.LeadInType, &leads.LeadInMovementParams, &leads.LeadInWidth, &leads.LeadInArcSweep,
                 &leads.LeadInTanExtValue, &leads.LeadInFlip, &leads.LeadOutLength, &leads.LeadOutArcDiameterPercent})
            EXPECT_FALSE(checker(*shape));
        EXPECT_EQ(checker(leads.LeadInUseToolEntryPart), entryPart);
        EXPECT_EQ(checker(leads.LeadOutUseToolEntryPart), entryPart);
    };
    {
        HoleScene scene;
        auto p = scene.Type<HoleCenteringStrategy>();
        expectLeads(HoleCenteringChecker(scene.machining), *p.AuxiliaryTransformation->LeadInOut.Get(), false);
    }
    {
        HoleScene scene;
        auto p = scene.Type<HoleCounterboreStrategy>();
        expectLeads(HoleCounterboreChecker(scene.machining), *p.AuxiliaryTransformation->LeadInOut.Get(), false);
    }
    {
        HoleScene scene;
        auto p = scene.Type<HoleReamingStrategy>();
        expectLeads(HoleReamingChecker(scene.machining), *p.AuxiliaryTransformation->LeadInOut.Get(), true);
    }
}

// Whether a start or end position is taken from the model, and whether the
// movement zone gives a start or end point, count only while the position or
// the point is used.
TEST(HoleCutterCheckers, InheritanceAndZoneUseFollowTheirPositionsUse) {
    HoleScene scene;
    auto p = scene.Type<HoleCenteringStrategy>();
    HoleCenteringChecker checker(scene.machining);
    auto& approach = *p.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get();
    auto& points = *p.AuxiliaryTransformation->EntryAndExit->StartEndPoint.Get();
    for (bool use : {false, true}) {
        approach.StartPosUse.SetValue(use);
        approach.EndPosUse.SetValue(!use);
        points.StartUse.SetValue(use);
        points.EndUse.SetValue(!use);
        EXPECT_EQ(checker(approach.InheritedStartPosX), use);
        EXPECT_EQ(checker(approach.InheritedStartPosZ), use);
        EXPECT_EQ(checker(approach.InheritedEndPosY), !use);
        EXPECT_EQ(checker(points.StartMovementZoneUse), use);
        EXPECT_EQ(checker(points.EndMovementZoneUse), !use);
        EXPECT_EQ(checker(points.AsStart), !use);
        EXPECT_TRUE(checker(approach.StartPosUse));
    }

    // The level's height follows the safety zone only while inherited; its own
    // plane (point and orientation) counts only while it is not.
    auto& level = *p.AuxiliaryTransformation->MovementLevel.Get();
    for (bool inherited : {true, false}) {
        level.InheritedZ.SetValue(inherited);
        EXPECT_EQ(checker(level.SafetyZoneUse), inherited);
        EXPECT_EQ(checker(level.X), !inherited);
        EXPECT_EQ(checker(level.Orientation->Rzy), !inherited);
        EXPECT_TRUE(checker(level.Z));
    }
}

TEST(HoleCutterDefaults, ValuesFromTheTool) {
    {
        SCOPED_TRACE("centering exit: a centring tool's working length");
        HoleScene scene;
        auto p = scene.Type<HoleCenteringStrategy>();
        HoleCenteringDefaultGetter getter(scene.machining);
        auto& exit = p.Strategy->ExitValue;
        EXPECT_DOUBLE_EQ(InMm(getter(exit).AsDoubleValue()), 0.0);
        SetToolOf<Tools2::CenteringAxialToolLogic>(scene, [](auto t) { t.WorkingLength.SetValue(Mm(12)); });
        const DoubleValue value = getter(exit).AsDoubleValue();
        EXPECT_DOUBLE_EQ(InMm(value), 12.0);
        EXPECT_EQ(value.GetUnit(), exit.GetValue().GetUnit());
        SetToolOf<Tools2::DrillAxialToolLogic>(scene, [](auto t) { t.WorkingLength.SetValue(Mm(12)); });
        EXPECT_DOUBLE_EQ(InMm(getter(exit).AsDoubleValue()), 0.0);
    }
    {
        SCOPED_TRACE("countersink depth: the smaller of 1 mm and the working length");
        HoleScene scene;
        auto p = scene.Type<HoleCountersinkStrategy>();
        HoleCountersinkDefaultGetter getter(scene.machining);
        EXPECT_DOUBLE_EQ(InMm(getter(p.Strategy->TotalHoleDepth).AsDoubleValue()), 1.0);
        for (auto [length, expected] : {std::pair{0.5, 0.5}, {20.0, 1.0}}) {
            SetToolOf<Tools2::CountersinkAxialToolLogic>(scene, [length](auto t) { t.WorkingLength.SetValue(Mm(length)); });
            EXPECT_DOUBLE_EQ(InMm(getter(p.Strategy->TotalHoleDepth).AsDoubleValue()), expected);
        }
    }
    {
        SCOPED_TRACE("counterbore regime totals");
        HoleScene scene;
        auto p = scene.Type<HoleCounterboreStrategy>();
        HoleCounterboreDefaultGetter getter(scene.machining);
        auto& r = *p.MachiningRegimes.Get();
        r.SpindleSpeed.SetValue(DoubleValue(1000, KVUnits::RevolutionsPerMinute.GetUnit()));
        r.PlungeSpindleSpeed->Percentage.SetValue(DoubleValue(50));
        EXPECT_DOUBLE_EQ(getter(r.PlungeSpindleSpeed->Total).AsDoubleValue().GetValueAs(KVUnits::RevolutionsPerMinute.GetUnit()),
                         500.0);
        r.FeedRate.SetValue(DoubleValue(0.25, kvtypes::Unit::Find(L"m/min")));
        EXPECT_DOUBLE_EQ(getter(r.ProcessFeedRate->Total).AsDoubleValue().GetValueAs(KVUnits::MillimeterPerMinute.GetUnit()),
                         250.0);
        // Anything else goes to the hole auxiliary defaults; an unknown parameter gets no value.
        Parameters other(HoleCounterboreStrategyParametersAccessor::GetType());
        EXPECT_FALSE(getter(HoleCounterboreStrategyParametersAccessor(&other).ExitValue).IsValid());
    }
}

TEST(HoleCutterStrategies, InformationRecords) {
    struct Case {
        StrategyInfo info;
        UniqueIdentifier uid;
        const wchar_t* resource;
        std::vector<UniqueIdentifier> tools;
    };
    const Case cases[] = {
        {HoleCenteringStrategy().GetInfo(), HoleCenteringStrategy::UID, L"KavriCAM/MwHoleCenteringMachining",
         {Tools2::DrillAxialToolLogic::UID, Tools2::CenteringAxialToolLogic::UID}},
        {HoleCountersinkStrategy().GetInfo(), HoleCountersinkStrategy::UID, L"KavriCAM/MwHoleCountersinkMachining",
         {Tools2::CountersinkAxialToolLogic::UID, Tools2::DrillAxialToolLogic::UID, Tools2::ChamferMillLogic::UID}},
        {HoleCounterboreStrategy().GetInfo(), HoleCounterboreStrategy::UID, L"KavriCAM/MwHoleCounterboreMachining",
         {Tools2::CounterboreAxialToolLogic::UID}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.info.Uid, c.uid);
        EXPECT_EQ(c.info.Category, 3u);
        EXPECT_EQ(c.info.IconPath, c.resource);
        ASSERT_EQ(c.info.PreferredTools.size(), c.tools.size());
        for (size_t i = 0; i < c.tools.size(); ++i) EXPECT_EQ(c.info.PreferredTools[i].ToolLogic, c.tools[i]);
    }
    EXPECT_EQ(HoleCountersinkStrategy().GetCommandId(), 42);
    EXPECT_EQ(HoleCounterboreStrategy().GetParametersType(), HoleCounterboreParametersAccessor::GetType());
}

TEST(HoleCutterStrategies, NoToolNoTask) {
    HoleScene scene;
    scene.Type<HoleCenteringStrategy>();
    EXPECT_EQ(HoleCenteringStrategy().CreateTask(ToolPathTaskContext(scene.machining)), nullptr);
    mwGeoLib geo(1);
    ToolPathTaskContext context(scene.machining);
    EXPECT_FALSE(ConvertHoleCutterOptions<HoleCenteringStrategy>(context, geo));
    EXPECT_EQ(geo.GetMachParam().GetTpCalcMethodsParams().GetMethod(), mwGeoLib(1).GetMachParam().GetTpCalcMethodsParams().GetMethod());
}

TEST(HoleCutterValidation, CenteringHolesAndStrategyPage) {
    HoleScene scene;
    auto p = scene.Type<HoleCenteringStrategy>();
    auto& holes = p.Geometry->Holes;
    scene.AddHole(holes, &scene.AddPoint("a", {10, 10, 0}));
    scene.AddHole(holes, &scene.AddPoint("b", {30, 10, 0}), 10, -1);
    scene.AddHole(holes, nullptr, 10, -1);  // unresolved: skipped
    p.Strategy->CutTolerance.SetValue(DoubleValue(0.5));

    Auxiliary::BaseValidityChecker checker;
    EXPECT_FALSE(HoleCenteringValidator(ToolPathTaskContext(scene.machining)).Validate(checker));
    const auto texts = Texts(checker);
    EXPECT_TRUE(Has(texts, "Hole 2: the depth should be \u2265 0 mm")) << ::testing::PrintToString(texts);
    EXPECT_FALSE(Has(texts, "Hole 1:"));
    EXPECT_FALSE(Has(texts, "Hole 3:"));
    EXPECT_FALSE(Has(texts, "KavriCAM:Tools.Radius"));  // no tool: no radius rule
    EXPECT_TRUE(checker.GetParametersPath().empty());

    scene.SetMill(6);
    Auxiliary::BaseValidityChecker withTool;
    HoleCenteringValidator(ToolPathTaskContext(scene.machining)).Validate(withTool);
    // A 6 mm mill: the limit is a tenth of its radius, given as the number.
    EXPECT_TRUE(Has(Texts(withTool), "\u2264 0.3000 mm (0.1 *")) << ::testing::PrintToString(Texts(withTool));

    Auxiliary::BaseValidityChecker none;
    EXPECT_FALSE(HoleCenteringValidator(ToolPathTaskContext(nullptr)).Validate(none));
    EXPECT_TRUE(none.GetMessages().empty());
}

// The counterbore's body cuts the counterbore: a body wider than it would
// cut its wall, refused as a drill wider than its hole is.
TEST(HoleCutterValidation, CounterboreWiderThanItsHoleIsRefused) {
    HoleScene scene;
    auto p = scene.Type<HoleCounterboreStrategy>();
    FillRegimes(p);
    SetToolOf<Tools2::CounterboreAxialToolLogic>(scene, [](auto t) { t.Diameter.SetValue(Mm(6)); });
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("a", {10, 10, 0}), 5, 4);
    Auxiliary::BaseValidityChecker checker;
    EXPECT_FALSE(HoleCounterboreValidator(ToolPathTaskContext(scene.machining)).Validate(checker));
    const Auxiliary::ValidityMessage* wide = Find(
        checker, "Hole 1: the tool's diameter 6.0000 mm is larger than the hole's diameter 5.0000 mm, so it would cut "
                 "the hole's wall; use a tool no wider than the hole");
    ASSERT_NE(wide, nullptr) << ::testing::PrintToString(Texts(checker));
    EXPECT_EQ(wide->level, Auxiliary::AssertionLevel::Error);

    p.Geometry->Holes.GetAt(0)->Diameter.SetValue(Mm(6));
    Auxiliary::BaseValidityChecker fits;
    EXPECT_TRUE(HoleCounterboreValidator(ToolPathTaskContext(scene.machining)).Validate(fits))
        << ::testing::PrintToString(Texts(fits));

    p.Geometry->Holes.GetAt(0)->Diameter.SetValue(Mm(-1));
    Auxiliary::BaseValidityChecker negative;
    EXPECT_FALSE(HoleCounterboreValidator(ToolPathTaskContext(scene.machining)).Validate(negative));
    EXPECT_TRUE(Has(Texts(negative), "Hole 1: the diameter should be > 0 mm"));
    EXPECT_FALSE(Has(Texts(negative), "6.0000"));
}

TEST(HoleCutterValidation, CountersinkAgainstTheToolsCone) {
    HoleScene scene;
    auto p = scene.Type<HoleCountersinkStrategy>();
    SetToolOf<Tools2::CountersinkAxialToolLogic>(scene, [](auto t) {
        t.Diameter.SetValue(Mm(16));
        t.TipDiameter.SetValue(Mm(2));
        t.Angle.SetValueAs(90, KVUnits::Degree);
        t.WorkingLength.SetValue(Mm(30));
    });
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("a", {10, 10, 0}), 10, 4);
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("b", {30, 10, 0}), 10, 4.1);
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("c", {50, 10, 0}), 1, 0.1);  // narrower than the tip
    Auxiliary::BaseValidityChecker checker;
    EXPECT_FALSE(HoleCountersinkValidator(ToolPathTaskContext(scene.machining)).Validate(checker));
    const auto texts = Texts(checker);
    EXPECT_TRUE(Has(texts, "Hole 2: the depth should be \u2264 4.0000 mm")) << ::testing::PrintToString(texts);
    EXPECT_FALSE(Has(texts, "Hole 1: the depth"));
    const Auxiliary::ValidityMessage* tip = Find(checker, "Hole 3: the tool's tip is wider");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->level, Auxiliary::AssertionLevel::Warning);

    for (auto [tolerance, fails] : {std::pair{1.5, true}, {0.00005, true}, {0.5, false}}) {
        HoleScene s;
        auto q = s.Type<HoleCountersinkStrategy>();
        FillRegimes(q);
        s.AddHole(q.Geometry->Holes, &s.AddPoint("a", {10, 10, 0}));
        q.Strategy->CutTolerance.SetValue(DoubleValue(tolerance));
        Auxiliary::BaseValidityChecker c;
        EXPECT_EQ(HoleCountersinkValidator(ToolPathTaskContext(s.machining)).Validate(c), !fails) << tolerance;
    }
}

TEST(HoleCutterConversion, CountersinkLeavesOutWhatTheToolCannotMachine) {
    HoleScene scene;
    auto p = scene.Type<HoleCountersinkStrategy>();
    SetToolOf<Tools2::CountersinkAxialToolLogic>(scene, [](auto t) {
        t.Diameter.SetValue(Mm(16));
        t.TipDiameter.SetValue(Mm(6));
        t.Angle.SetValueAs(90, KVUnits::Degree);
        t.WorkingLength.SetValue(Mm(20));
    });
    struct Hole {
        double diameter, depth;
        bool taken;
    };
    const Hole table[] = {{5.9999, 1, true}, {5.9, 1, false}, {8, 20.00005, true}, {8, 20.001, false}};
    for (size_t i = 0; i < std::size(table); ++i)
        scene.AddHole(p.Geometry->Holes, &scene.AddPoint("h" + std::to_string(i), {10.0 + 20 * i, 10, 0}),
                      table[i].diameter, table[i].depth);
    EXPECT_EQ(KernelHoleLines(scene, &ConvertHoleCutterOptions<HoleCountersinkStrategy>), 2u);
    // With a common depth the working length no longer leaves a hole out.
    p.Strategy->HoleDepth.SetValue(1);
    EXPECT_EQ(KernelHoleLines(scene, &ConvertHoleCutterOptions<HoleCountersinkStrategy>), 3u);

    const auto [wide, tip] = [] {
        HoleScene s;
        Tool& t = SetToolOf<Tools2::ChamferMillLogic>(s, [](auto c) {
            c.TipDiameter.SetValue(Mm(4));
            c.CornerRadius.SetValue(Mm(0));
            c.ChamferAngle.SetValueAs(30, KVUnits::Degree);
            c.Diameter.SetValue(Mm(12));
        });
        return CountersinkToolDiameters(&t);
    }();
    EXPECT_DOUBLE_EQ(wide, 12.0);
    EXPECT_DOUBLE_EQ(tip, 4.0);
}

TEST(HoleCutterConversion, CycleSettingsAndASingularFrame) {
    HoleScene scene;
    auto p = scene.Type<HoleCenteringStrategy>();
    SetToolOf<Tools2::CenteringAxialToolLogic>(scene, [](auto t) {
        t.Diameter.SetValue(Mm(10));
        t.TipDiameter.SetValue(Mm(4));
        t.WorkingLength.SetValue(Mm(12));
    });
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("a", {10, 10, 0}), 8, 3);
    p.Strategy->HoleBottom.SetValue(1);
    p.Strategy->HoleDepth.SetValue(1);
    p.Strategy->TotalHoleDepth.SetValue(Mm(2));
    {
        mwGeoLib geo(1);
        ToolPathTaskContext context(scene.machining);
        ASSERT_TRUE(ConvertHoleCutterOptions<HoleCenteringStrategy>(context, geo));
        const auto& drilling = geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetDrillingParams();
        EXPECT_EQ(geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams().GetMainStrategy(), 0);
        EXPECT_EQ(drilling.GetPattern(), 2);
        EXPECT_TRUE(drilling.GetBreakthroughFlg());
        EXPECT_DOUBLE_EQ(drilling.GetBreakthroughDistance(), 12.0);  // the exit from the centring tool
        EXPECT_TRUE(drilling.GetUseCustomDepthForLinesFlg());
        EXPECT_DOUBLE_EQ(drilling.GetDepth(), 2.0);
        EXPECT_EQ(geo.GetHoleMakingLines().GetCurves().size(), 1u);
    }
    // A machine frame whose axes span no volume places no hole.
    scene.SetMcs(LCSystem({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    mwGeoLib geo(1);
    ToolPathTaskContext context(scene.machining);
    EXPECT_THROW(ConvertHoleCutterOptions<HoleCenteringStrategy>(context, geo), SingularSystemError);
    Auxiliary::BaseValidityChecker checker;
    EXPECT_FALSE(HoleCenteringValidator(ToolPathTaskContext(scene.machining)).Validate(checker));
}

TEST(HoleCutterStrategies, ValuesFromTheModel) {
    // Regenerates a member of the strategy group (hole -1) or of the first hole.
    const auto regenerate = [](const IStrategy& strategy, HoleScene& scene, const AggregateParameterAccessor& group,
                               const BaseParameterAccessor* list, const BaseParameterAccessor& member, BaseValue& value) {
        ParameterFullId id{{group.GetParameterUID(), -1}};
        if (list) id.push_back({list->GetParameterUID(), 0});
        id.push_back({member.GetParameterUID(), -1});
        StrategyRegenerateContext strategyContext(&scene.machining);
        ValueFromSourceRegenerateContext valueContext(&scene.machining.GetParameters(), id, &value);
        return strategy.RegenerateValueFromSource(strategyContext, valueContext);
    };
    {
        SCOPED_TRACE("centering: the exit from the centring tool, a hole's start from its point");
        HoleScene scene;
        auto p = scene.Type<HoleCenteringStrategy>();
        SetToolOf<Tools2::CenteringAxialToolLogic>(scene, [](auto t) { t.WorkingLength.SetValue(Mm(12)); });
        const HoleCenteringStrategy strategy;
        DoubleValue exit = Mm(0);
        ASSERT_TRUE(regenerate(strategy, scene, p.Strategy, nullptr, p.Strategy->ExitValue, exit));
        EXPECT_DOUBLE_EQ(InMm(exit), 12.0);

        scene.SetMcs(LCSystem({0, 0, 0.005}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
        scene.AddHole(p.Geometry->Holes, &scene.AddPoint("p", {3, 4, 20}));
        DoubleValue z = Mm(0);
        ASSERT_TRUE(regenerate(strategy, scene, p.Geometry, &p.Geometry->Holes, p.Geometry->Holes.GetAt(0)->FromZ, z));
        EXPECT_NEAR(InMm(z), 15.0, 1e-9);
        p.Geometry->Holes.GetAt(0)->Point.SetValue(ModelReference());
        EXPECT_FALSE(regenerate(strategy, scene, p.Geometry, &p.Geometry->Holes, p.Geometry->Holes.GetAt(0)->FromZ, z));
    }
    {
        SCOPED_TRACE("the total depth is the countersink's alone");
        HoleScene sink;
        auto s = sink.Type<HoleCountersinkStrategy>();
        DoubleValue depth = Mm(0);
        ASSERT_TRUE(regenerate(HoleCountersinkStrategy(), sink, s.Strategy, nullptr, s.Strategy->TotalHoleDepth, depth));
        EXPECT_DOUBLE_EQ(InMm(depth), 1.0);
        HoleScene bore;
        auto b = bore.Type<HoleCounterboreStrategy>();
        DoubleValue total = Mm(7);
        EXPECT_FALSE(regenerate(HoleCounterboreStrategy(), bore, b.Strategy, nullptr, b.Strategy->TotalHoleDepth, total));
        EXPECT_DOUBLE_EQ(InMm(total), 7.0);
    }
}

}  // namespace KAVRI_UNIT_ID

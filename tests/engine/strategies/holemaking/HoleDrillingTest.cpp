// Drilling, reaming and thread tapping: which parameters are in use, the
// values taken from the tool, the tap's feed and speed exchange with the host,
// what the conversion hands to the kernel and what the validators report.

#include "TestNames.h"
#include "HoleTestScene.h"

#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/holemaking/HoleCutterCheckers.h"
#include "engine/strategies/holemaking/HoleCutterConversion.h"
#include "engine/strategies/holemaking/HoleDrillingStrategies.h"
#include "engine/strategies/holemaking/HoleDrillingValidators.h"
#include "engine/strategies/holemaking/HoleCutterStrategies.h"
#include "engine/strategies/holemaking/HoleCutterValidators.h"
#include "engine/strategies/holemaking/HoleThreadMillingStrategy.h"
#include "engine/strategies/holemaking/HoleThreadMillingValidator.h"
#include "kavri/geometry/Solids.h"
#include "kavri/host/Identification.h"
#include "kavri/host/Text.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {
Tool& SetTap(HoleScene& scene, double pitch = 1.25, double diameter = 8) {
    return SetToolOf<Tools2::TapAxialToolLogic>(scene, [&](auto t) {
        t.Diameter.SetValue(Mm(diameter));
        t.Pitch.SetValue(Mm(pitch));
        t.EntryLength.SetValue(Mm(2));
        t.ChamferLength.SetValue(Mm(0.5));
    });
}

// A tap's feed per turn.
template <class Root>
void TapFeed(Root& p, double feed) {
    p.MachiningRegimes->FeedRate.SetValue(DoubleValue(feed));
}

template <class Root>
void FillRegimes(Root& root) {
    auto& r = *root.MachiningRegimes.Get();
    for (auto* total : {&r.PlungeFeedRate->Total, &r.ProcessFeedRate->Total, &r.BottomDepartureFeedRate->Total})
        total->SetValue(DoubleValue(100, KVUnits::MillimeterPerMinute.GetUnit()));
    r.PlungeSpindleSpeed->Total.SetValue(DoubleValue(500, KVUnits::RevolutionsPerMinute.GetUnit()));
}

// The texts a validation reports; its verdict in `valid`.
template <class Validator>
std::vector<std::string> Validated(HoleScene& scene, bool* valid = nullptr) {
    Auxiliary::BaseValidityChecker checker;
    const bool v = Validator(ToolPathTaskContext(scene.machining)).Validate(checker);
    if (valid) *valid = v;
    return Texts(checker);
}

mwHoleMakingBasedTpCalcParams& Holes(mwGeoLib& geo) {
    return geo.GetMachParam().GetTpCalcMethodsParams().GetHoleMakingBasedTpCalcParams();
}

template <class Strategy>
mwGeoLib Converted(HoleScene& scene) {
    mwGeoLib geo(1);
    ToolPathTaskContext context(scene.machining);
    EXPECT_TRUE(ConvertHoleCutterOptions<Strategy>(context, geo));
    return geo;
}

// A 40 x 40 x 20 mm block with a flat-bottomed hole of 10 mm, 10 mm deep, and
// a drilled blind hole of 10 mm whose 118 degree point starts 8 mm down; the
// faces of the two hole walls and of the point.
struct Block {
    CKVBodyRepresentation* body = nullptr;
    SelectableObject* blindWall = nullptr;
    SelectableObject* point = nullptr;
};
Block MakeBlock(HoleScene& scene) {
    using Kavri::Geometry::MakeBox;
    using Kavri::Geometry::MakeCone;
    using Kavri::Geometry::MakeCylinder;
    const double pointHeight = 0.005 / std::tan(59.0 * std::numbers::pi / 180.0);
    int block = MakeBox({0, 0, 0}, 0.04, 0.04, 0.02);
    block = Kavri::Geometry::Subtract(
        block, {MakeCylinder({0.01, 0.01, 0.01}, {0, 0, 1}, 0.005, 0.011),
                MakeCylinder({0.03, 0.03, 0.012}, {0, 0, 1}, 0.005, 0.009),
                MakeCone({0.03, 0.03, 0.012 - pointHeight}, {0, 0, 1}, 0.0, 0.005, pointHeight)});
    Block b;
    b.body = &AddBody(scene.doc, "block", block);
    for (int i = 0; AddSelScnObj* face = scene.doc.GetElement(*b.body, IdentifyType::Face, i); ++i) {
        double box[6];
        if (!face->GetBox(box, true)) continue;
        const bool wide = std::abs(box[3] - box[0] - 0.01) < 1e-6;
        if (wide && box[0] < 0.02 && std::abs(box[2] - 0.01) < 1e-6 && box[5] - box[2] > 0.005) b.blindWall = face;
        if (wide && box[0] > 0.02 && box[5] < 0.0121) b.point = face;
    }
    scene.SetPart(b.body);
    return b;
}
}  // namespace

TEST(DrillingFamilyCheckers, InUseRules) {
    HoleScene scene;
    auto d = scene.Type<HoleDrillingStrategy>();
    HoleDrillingChecker drilling(scene.machining);
    auto& s = *d.Strategy.Get();
    for (auto [type, pecking] : {std::pair{0, false}, {1, true}, {2, true}}) {
        s.Type.SetValue(type);
        EXPECT_EQ(drilling.Check(s.DiveStep), pecking) << type;
        EXPECT_EQ(drilling.Check(s.MinimumDistance), pecking) << type;
    }
    EXPECT_FALSE(drilling.Check(s.ExitValue));
    s.HoleBottom.SetValue(1);
    EXPECT_TRUE(drilling.Check(s.ExitValue));
    EXPECT_TRUE(drilling.Check(s.PauseTime));

    HoleScene ream;
    auto r = ream.Type<HoleReamingStrategy>();
    EXPECT_TRUE(HoleReamingChecker(ream.machining).Check(r.Strategy->Repeats));
    HoleScene tap;
    auto t = tap.Type<HoleThreadTappingStrategy>();
    HoleThreadTappingChecker tapping(tap.machining);
    EXPECT_TRUE(tapping.Check(t.Geometry->ThreadPitch));
    // The thread's standard and direction are the tap's own.
    EXPECT_FALSE(tapping.Check(t.Geometry->ThreadStandard));
    EXPECT_FALSE(tapping.Check(t.Geometry->ThreadDirection));
    t.Geometry->UseFixture.SetValue(false);
    EXPECT_FALSE(tapping.Check(t.Geometry->SafeGap));
}

TEST(DrillingFamilyDefaults, ValuesFromTheTool) {
    {
        SCOPED_TRACE("drilling exit: the drill's point height, in the value's unit");
        HoleScene scene;
        auto p = scene.Type<HoleDrillingStrategy>();
        p.Strategy->ExitValue.SetValue(DoubleValue(0.0, KVUnits::Meter.GetUnit()));
        HoleDrillingDefaultGetter getter(scene.machining);
        EXPECT_DOUBLE_EQ(getter(p.Strategy->ExitValue).AsDoubleValue().GetValue(), 0.0);
        SetToolOf<Tools2::DrillAxialToolLogic>(scene, [](auto t) {
            t.Diameter.SetValue(Mm(6));
            t.PointAngle.SetValueAs(90, KVUnits::Degree);
        });
        const DoubleValue exit = getter(p.Strategy->ExitValue).AsDoubleValue();
        EXPECT_EQ(exit.GetUnit(), KVUnits::Meter.GetUnit());
        EXPECT_NEAR(exit.GetValue(), 0.003, 1e-12);
    }
    {
        SCOPED_TRACE("reaming: the entry part of a reamer only; the process feed from the feed");
        HoleScene scene;
        auto p = scene.Type<HoleReamingStrategy>();
        HoleReamingDefaultGetter getter(scene.machining);
        SetToolOf<Tools2::DrillAxialToolLogic>(scene, [](auto t) { t.Diameter.SetValue(Mm(8)); });
        EXPECT_DOUBLE_EQ(InMm(getter(p.Strategy->ExitValue).AsDoubleValue()), 0.0);
        SetToolOf<Tools2::ReamerAxialToolLogic>(scene, [](auto t) { t.EntryLength.SetValue(Mm(0.7)); });
        EXPECT_DOUBLE_EQ(InMm(getter(p.Strategy->ExitValue).AsDoubleValue()), 0.7);
        auto& r = *p.MachiningRegimes.Get();
        r.FeedRate.SetValue(DoubleValue(0.08, kvtypes::Unit::Find(L"m/min")));
        EXPECT_DOUBLE_EQ(
            getter(r.ProcessFeedRate->Total).AsDoubleValue().GetValueAs(KVUnits::MillimeterPerMinute.GetUnit()), 80.0);
    }
    {
        SCOPED_TRACE("tapping: the pitch, the entrance and the thread step");
        HoleScene scene;
        auto p = scene.Type<HoleThreadTappingStrategy>();
        HoleThreadTappingDefaultGetter getter(scene.machining);
        auto& r = *p.MachiningRegimes.Get();
        const DoubleValue none = getter(r.FeedRate).AsDoubleValue();
        EXPECT_DOUBLE_EQ(none.GetValue(), 5.0);
        EXPECT_FALSE(none.HasUnit());
        SetTap(scene, 1.5);
        EXPECT_DOUBLE_EQ(InMm(getter(p.Geometry->ThreadPitch).AsDoubleValue()), 1.5);
        EXPECT_DOUBLE_EQ(InMm(getter(p.Strategy->ExitValue).AsDoubleValue()), 2.5);
        SetTap(scene, 1.25);
        for (const DoubleParameterAccessor* feed : {&r.FeedRate, &r.PlungeFeedRate->Total}) {
            const DoubleValue step = getter(*feed).AsDoubleValue();
            EXPECT_DOUBLE_EQ(step.GetValue(), 1.25);
            EXPECT_FALSE(step.HasUnit());
        }
        EXPECT_DOUBLE_EQ(HoleThreadTappingStrategy::GetThreadStepDefValue(nullptr).GetValue(), 5.0);
    }
}

TEST(ThreadTappingStrategy, FeedAndSpeedExchangeWithTheHost) {
    HoleScene scene;
    auto p = scene.Type<HoleThreadTappingStrategy>();
    auto& r = *p.MachiningRegimes.Get();
    r.FeedRate.SetValue(DoubleValue(1.25));
    r.SpindleSpeed.SetValue(DoubleValue(400, KVUnits::RevolutionsPerMinute.GetUnit()));
    const HoleThreadTappingStrategy strategy;
    EXPECT_EQ(strategy.fakeFeedrateUnit(), Kavri::I18n::Translate(L"KavriCAM:MW.Turning.RoughMachiningFits.MillimetersPerRevolution"));

    StrategyDataContext rapidOnly;
    rapidOnly.Machining = &scene.machining;
    rapidOnly.Flags = StrategyDataFlags::RapidFeedRate;
    ASSERT_TRUE(strategy.GetData(rapidOnly));
    ASSERT_TRUE(rapidOnly.FeedRate && rapidOnly.SpindleSpeed && rapidOnly.RapidFeedRate);
    EXPECT_DOUBLE_EQ(rapidOnly.FeedRate->Parameter.GetValue(), 1.25);
    EXPECT_DOUBLE_EQ(rapidOnly.SpindleSpeed->Parameter.GetValue(), 400);
    StrategyDataContext turning;
    turning.Machining = &scene.machining;
    turning.Flags = StrategyDataFlags::Turning;
    EXPECT_FALSE(strategy.GetData(turning));
    EXPECT_FALSE(turning.FeedRate);

    // Bits 2 and 4 with both values: only the feed is written.
    StrategyDataContext both;
    both.Machining = &scene.machining;
    both.Flags = StrategyDataFlags::SpindleSpeed | StrategyDataFlags::FeedRate;
    both.FeedRate.emplace(kvaux::RealParameter(1.5, L""), CString());
    both.SpindleSpeed.emplace(kvaux::RealParameter(900, L"rpm"), CString());
    ASSERT_TRUE(strategy.SetData(both));
    EXPECT_DOUBLE_EQ(r.FeedRate.GetValue().GetValue(), 1.5);
    EXPECT_DOUBLE_EQ(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute.GetUnit()), 400);
    // Bit 4 without a feed value falls through to the spindle speed.
    both.FeedRate.reset();
    ASSERT_TRUE(strategy.SetData(both));
    EXPECT_DOUBLE_EQ(r.SpindleSpeed.GetValueAs(KVUnits::RevolutionsPerMinute.GetUnit()), 900);
    both.Flags = StrategyDataFlags::RapidFeedRate;
    EXPECT_FALSE(strategy.SetData(both));
    StrategyDataContext nothing;
    nothing.Flags = StrategyDataFlags::FeedRate;
    EXPECT_FALSE(strategy.GetData(nothing));
    EXPECT_FALSE(strategy.SetData(nothing));
}

TEST(DrillingFamilyStrategies, RecordsAndNoToolNoTask) {
    struct Case {
        StrategyInfo info;
        int command;
        const wchar_t* resource;
        std::vector<UniqueIdentifier> tools;
    };
    const Case cases[] = {
        {HoleDrillingStrategy().GetInfo(), HoleDrillingStrategy().GetCommandId(), L"KavriCAM/MwHoleDrillingMachining",
         {Tools2::DrillAxialToolLogic::UID, Tools2::CylinderMillLogic::UID}},
        {HoleReamingStrategy().GetInfo(), HoleReamingStrategy().GetCommandId(), L"KavriCAM/MwHoleReamingMachining",
         {Tools2::ReamerAxialToolLogic::UID}},
        {HoleThreadTappingStrategy().GetInfo(), HoleThreadTappingStrategy().GetCommandId(),
         L"KavriCAM/MwHoleThreadTappingMachining", {Tools2::TapAxialToolLogic::UID}},
    };
    const int commands[] = {35, 39, 40};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.command, commands[i]);
        EXPECT_EQ(c.info.Category, 3u);
        EXPECT_EQ(c.info.IconPath, c.resource);
        ASSERT_EQ(c.info.PreferredTools.size(), c.tools.size());
        for (size_t k = 0; k < c.tools.size(); ++k) EXPECT_EQ(c.info.PreferredTools[k].ToolLogic, c.tools[k]);
    }
    HoleScene scene;
    scene.Type<HoleThreadTappingStrategy>();
    EXPECT_EQ(HoleThreadTappingStrategy().CreateTask(ToolPathTaskContext(scene.machining)), nullptr);
}

TEST(DrillingFamilyConversion, CycleOfEachStrategy) {
    HoleScene scene;
    auto p = scene.Type<HoleDrillingStrategy>();
    SetToolOf<Tools2::DrillAxialToolLogic>(scene, [](auto t) { t.Diameter.SetValue(Mm(8)); });
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("a", {10, 10, 0}), 8, 20);
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("narrow", {30, 10, 0}), 6, 20);
    struct Case {
        int type;
        bool peck, full;
        double peckDepth;
    };
    for (const Case& c : {Case{0, false, false, 0.0}, Case{1, true, false, 7.0}, Case{2, true, true, 7.0}}) {
        p.Strategy->Type.SetValue(c.type);
        p.Strategy->DiveStep.SetValue(Mm(7));
        mwGeoLib geo = Converted<HoleDrillingStrategy>(scene);
        const auto& drilling = Holes(geo).GetDrillingParams();
        EXPECT_EQ(Holes(geo).GetMainStrategy(), 0);
        EXPECT_EQ(drilling.GetPeckDrillFlg(), c.peck) << c.type;
        EXPECT_EQ(drilling.GetFullRetractFlg(), c.full) << c.type;
        EXPECT_DOUBLE_EQ(drilling.GetPeckDepth(), c.peckDepth) << c.type;
        EXPECT_EQ(geo.GetHoleMakingLines().GetCurves().size(), 1u) << "the hole narrower than the drill is left out";
    }

    HoleScene ream;
    auto r = ream.Type<HoleReamingStrategy>();
    SetToolOf<Tools2::ReamerAxialToolLogic>(ream, [](auto t) { t.Diameter.SetValue(Mm(8)); });
    ream.AddHole(r.Geometry->Holes, &ream.AddPoint("a", {10, 10, 0}), 8, 20);
    for (auto [repeats, flag, number] : {std::tuple{3, true, 3}, std::tuple{1, false, 0}, std::tuple{0, false, 0}}) {
        r.Strategy->Repeats.SetValue(repeats);
        mwGeoLib geo = Converted<HoleReamingStrategy>(ream);
        EXPECT_EQ(Holes(geo).GetMainStrategy(), 2);
        EXPECT_EQ(Holes(geo).GetReamingParams().GetPattern(), 2);
        EXPECT_EQ(Holes(geo).GetReamingParams().GetRepeatFlg(), flag) << repeats;
        EXPECT_EQ(Holes(geo).GetReamingParams().GetRepeatNumber(), number) << repeats;
    }

    HoleScene tap;
    auto t = tap.Type<HoleThreadTappingStrategy>();
    SetTap(tap);
    tap.AddHole(t.Geometry->Holes, &tap.AddPoint("a", {10, 10, 0}), 6.8, 10);  // narrower than the tap, kept
    tap.AddHole(t.Geometry->Holes, &tap.AddPoint("b", {30, 10, 0}), 6.8, 0);   // no depth, left out
    mwGeoLib geo = Converted<HoleThreadTappingStrategy>(tap);
    EXPECT_EQ(Holes(geo).GetMainStrategy(), 1);
    EXPECT_EQ(Holes(geo).GetThreadTappingParams().GetPattern(), 2);
    EXPECT_EQ(geo.GetHoleMakingLines().GetCurves().size(), 1u);
}

TEST(DrillingFamilyValidation, StrategyPageNumbers) {
    {
        SCOPED_TRACE("a peck depth of 0 never reaches the bottom");
        HoleScene scene;
        auto p = scene.Type<HoleDrillingStrategy>();
        FillRegimes(p);
        scene.AddHole(p.Geometry->Holes, &scene.AddPoint("a", {10, 10, 0}));
        p.Strategy->DiveStep.SetValue(Mm(0));
        bool valid = false;
        Validated<HoleDrillingValidator>(scene, &valid);
        EXPECT_TRUE(valid) << "not pecking: not in use";
        p.Strategy->Type.SetValue(1);
        Validated<HoleDrillingValidator>(scene, &valid);
        EXPECT_FALSE(valid);
    }
    {
        SCOPED_TRACE("reaming repeats at least once");
        HoleScene scene;
        auto p = scene.Type<HoleReamingStrategy>();
        FillRegimes(p);
        scene.AddHole(p.Geometry->Holes, &scene.AddPoint("a", {10, 10, 0}));
        for (auto [repeats, ok] : {std::pair{0, false}, {1, true}}) {
            p.Strategy->Repeats.SetValue(repeats);
            bool valid = !ok;
            Validated<HoleReamingValidator>(scene, &valid);
            EXPECT_EQ(valid, ok) << repeats;
        }
    }
    {
        SCOPED_TRACE("the cut tolerance: at least 0.0001, at most a tenth of the tool's radius");
        for (auto [tolerance, ok] : {std::pair{0.00009, false}, {0.6, false}, {0.5, true}}) {
            HoleScene scene;
            auto p = scene.Type<HoleThreadTappingStrategy>();
            FillRegimes(p);
            SetTap(scene, 1.25, 10);
            TapFeed(p, 1.25);
            scene.AddHole(p.Geometry->Holes, &scene.AddPoint("a", {10, 10, 0}));
            p.Strategy->CutTolerance.SetValue(DoubleValue(tolerance));
            bool valid = !ok;
            const auto texts = Validated<HoleThreadTappingValidator>(scene, &valid);
            EXPECT_EQ(valid, ok) << tolerance << ::testing::PrintToString(texts);
            // The limit itself, not only the rule it comes from.
            if (tolerance > 0.5) {
                EXPECT_TRUE(Has(texts, "\u2264 0.5000 mm")) << ::testing::PrintToString(texts);
            }
        }
    }
}

TEST(DrillingFamilyValidation, HolesAgainstTheTool) {
    {
        SCOPED_TRACE("a drill point as wide as the drill");
        HoleScene scene;
        auto p = scene.Type<HoleDrillingStrategy>();
        FillRegimes(p);
        const Block block = MakeBlock(scene);
        ASSERT_NE(block.point, nullptr);
        SetToolOf<Tools2::DrillAxialToolLogic>(scene, [](auto t) {
            t.Diameter.SetValue(Mm(10));
            t.PointAngle.SetValueAs(118, KVUnits::Degree);
        });
        p.Geometry->Holes.AddNew();
        p.Geometry->Holes.GetAt(0)->Point.SetValue(scene.Ref(block.point));
        for (auto [diameter, fails] : {std::pair{10.0, true}, {10.001, false}}) {
            p.Geometry->Holes.GetAt(0)->Diameter.SetValue(Mm(diameter));
            p.Geometry->Holes.GetAt(0)->Depth.SetValue(Mm(2));
            const auto texts = (Validated<HoleDrillingValidator>(scene));
            EXPECT_EQ(Has(texts, "Hole 1: the tool is not narrower"), fails) << diameter << ::testing::PrintToString(texts);
            EXPECT_FALSE(Has(texts, "The picked object is no hole")) << ::testing::PrintToString(texts);
        }
        // Reaming takes cylinders only.
        HoleScene ream;
        auto r = ream.Type<HoleReamingStrategy>();
        FillRegimes(r);
        const Block reamed = MakeBlock(ream);
        ream.AddHole(r.Geometry->Holes, reamed.point, 10, 2);
        ream.AddHole(r.Geometry->Holes, reamed.blindWall, 10, 2);
        const auto texts = (Validated<HoleReamingValidator>(ream));
        EXPECT_TRUE(Has(texts, "The picked object is no hole")) << ::testing::PrintToString(texts);
    }
    {
        SCOPED_TRACE("a tool a little wider than a cylindrical hole would leave it out");
        auto check = [](auto strategyTag, auto validatorTag) {
            using Strategy = typename decltype(strategyTag)::type;
            using Validator = typename decltype(validatorTag)::type;
            HoleScene scene;
            auto p = scene.Type<Strategy>();
            FillRegimes(p);
            const Block block = MakeBlock(scene);
            ASSERT_NE(block.blindWall, nullptr);
            SetToolOf<Tools2::DrillAxialToolLogic>(scene, [](auto t) { t.Diameter.SetValue(Mm(10)); });
            scene.AddHole(p.Geometry->Holes, block.blindWall, 10, 5);
            for (auto [diameter, fails] : {std::pair{9.999, true}, {10.0, false}}) {
                p.Geometry->Holes.GetAt(0)->Diameter.SetValue(Mm(diameter));
                const auto texts = Validated<Validator>(scene);
                EXPECT_EQ(Has(texts, "Hole 1: the tool's diameter 10.0000 mm is larger than the hole's diameter 9.9990 mm"),
                          fails)
                    << diameter << ::testing::PrintToString(texts);
            }
        };
        check(std::type_identity<HoleDrillingStrategy>{}, std::type_identity<HoleDrillingValidator>{});
        check(std::type_identity<HoleReamingStrategy>{}, std::type_identity<HoleReamingValidator>{});
    }
    {
        SCOPED_TRACE("a blind hole 10 mm deep taps 10 mm, not 10.001");
        HoleScene scene;
        auto p = scene.Type<HoleThreadTappingStrategy>();
        FillRegimes(p);
        const Block block = MakeBlock(scene);
        ASSERT_NE(block.blindWall, nullptr);
        SetTap(scene, 1.25, 10);
        TapFeed(p, 1.25);
        scene.AddHole(p.Geometry->Holes, block.blindWall, 10, 10);
        for (auto [depth, ok] : {std::pair{10.0, true}, {10.001, false}}) {
            p.Geometry->Holes.GetAt(0)->Depth.SetValue(Mm(depth));
            bool valid = !ok;
            const auto texts = (Validated<HoleThreadTappingValidator>(scene, &valid));
            EXPECT_EQ(valid, ok) << depth << ::testing::PrintToString(texts);
            EXPECT_EQ(Has(texts, "The picked object is no hole"), !ok) << depth;
        }
    }
}

namespace {
// The texts of validating one hole at a point on a block, `diameter` wide and
// `depth` deep, with the tool `setTool` sets and the strategy page `prepare`
// fills; the verdict in `valid`.
template <class Strategy, class Validator, class SetTool, class Prepare>
std::vector<std::string> OneHole(SetTool setTool, double diameter, double depth, Prepare prepare, bool* valid) {
    HoleScene scene;
    auto p = scene.Type<Strategy>();
    FillRegimes(p);
    scene.SetPart(&scene.Block("block", {0, 0, 0}, {40, 40, 20}));
    scene.AddHole(p.Geometry->Holes, &scene.AddPoint("hole", {20, 20, 20}), diameter, depth);
    setTool(scene);
    prepare(p);
    return Validated<Validator>(scene, valid);
}

void Drill(HoleScene& scene, double cutting, double working) {
    SetToolOf<Tools2::DrillAxialToolLogic>(scene, [&](auto t) {
        t.Diameter.SetValue(Mm(8));
        t.CuttingLength.SetValue(Mm(cutting));
        t.WorkingLength.SetValue(Mm(working));
    });
}

// An M8 tap whose shank is `shank` wide; its core is 6.647 mm.
void TapM8(HoleScene& scene, double shank, double pitch = 1.25) {
    SetToolOf<Tools2::TapAxialToolLogic>(scene, [&](auto t) {
        t.Diameter.SetValue(Mm(8));
        t.Pitch.SetValue(Mm(pitch));
        t.CoreDiameter.SetValue(Mm(6.647));
        t.ShankDiameter.SetValue(Mm(shank));
        t.CuttingLength.SetValue(Mm(20));
        t.Length.SetValue(Mm(60));
    });
}

}  // namespace

// A hole deeper than the tool reaches: its flutes (the cutting length) or,
// where shorter or where the tool's shank follows it in (a tap's shank
// narrower than its core, a counterbore's body), its working length. The tip's
// way on below the depth (the exit through the bottom, a pilot ahead) counts.
TEST(DrillingFamilyValidation, DepthsBeyondTheToolsReachAreRefused) {
    const auto none = [](auto&) {};
    const auto exit3 = [](auto& p) {
        p.Strategy->HoleBottom.SetValue(1);
        p.Strategy->ExitValue.SetValue(Mm(3));
    };
    struct Case {
        const char* what;
        std::function<std::vector<std::string>(bool*)> run;
        const char* refusal;  // empty: the depth passes
    };
    const Case cases[] = {
        {"a drill to its flutes' end",
         [&](bool* v) { return OneHole<HoleDrillingStrategy, HoleDrillingValidator>([](auto& s) { Drill(s, 40, 60); }, 8, 40, none, v); },
         ""},
        {"a drill beyond its flutes",
         [&](bool* v) { return OneHole<HoleDrillingStrategy, HoleDrillingValidator>([](auto& s) { Drill(s, 40, 60); }, 8, 45, none, v); },
         "Hole 1: the depth 45.0000 mm is more than the tool's cutting length 40.0000 mm; use a tool that reaches "
         "that deep or a smaller depth"},
        {"a drill out of a holder that leaves less than its flutes",
         [&](bool* v) { return OneHole<HoleDrillingStrategy, HoleDrillingValidator>([](auto& s) { Drill(s, 40, 30); }, 8, 35, none, v); },
         "Hole 1: the depth 35.0000 mm is more than the tool's working length 30.0000 mm"},
        {"a drill whose exit runs beyond its flutes",
         [&](bool* v) { return OneHole<HoleDrillingStrategy, HoleDrillingValidator>([](auto& s) { Drill(s, 40, 60); }, 8, 38, exit3, v); },
         "Hole 1: the depth 38.0000 mm and the 3.0000 mm the tool's tip runs on below it are more than the tool's "
         "cutting length 40.0000 mm"},
        {"a reamer beyond its flutes",
         [&](bool* v) {
             return OneHole<HoleReamingStrategy, HoleReamingValidator>(
                 [](auto& s) {
                     SetToolOf<Tools2::ReamerAxialToolLogic>(s, [](auto t) {
                         t.Diameter.SetValue(Mm(8));
                         t.CuttingLength.SetValue(Mm(30));
                         t.WorkingLength.SetValue(Mm(50));
                     });
                 },
                 8, 31, none, v);
         },
         "Hole 1: the depth 31.0000 mm is more than the tool's cutting length 30.0000 mm"},
        {"a tap on a shank narrower than its core",
         [&](bool* v) {
             return OneHole<HoleThreadTappingStrategy, HoleThreadTappingValidator>([](auto& s) { TapM8(s, 6); }, 8, 30,
                                                                                   [](auto& p) { TapFeed(p, 1.25); }, v);
         },
         ""},
        {"a tap on a shank as wide as its thread",
         [&](bool* v) {
             return OneHole<HoleThreadTappingStrategy, HoleThreadTappingValidator>([](auto& s) { TapM8(s, 8); }, 8, 30,
                                                                                   [](auto& p) { TapFeed(p, 1.25); }, v);
         },
         "Hole 1: the depth 30.0000 mm is more than the tool's cutting length 20.0000 mm"},
        {"a counterbore whose pilot runs beyond its working length",
         [&](bool* v) {
             return OneHole<HoleCounterboreStrategy, HoleCounterboreValidator>(
                 [](auto& s) {
                     SetToolOf<Tools2::CounterboreAxialToolLogic>(s, [](auto t) {
                         t.Diameter.SetValue(Mm(8));
                         t.WorkingLength.SetValue(Mm(40));
                         t.PilotDiameter.SetValue(Mm(5));
                         t.PilotLength.SetValue(Mm(4));
                     });
                 },
                 8, 37, none, v);
         },
         "Hole 1: the depth 37.0000 mm and the 4.0000 mm the tool's tip runs on below it are more than the tool's "
         "working length 40.0000 mm"},
    };
    for (const Case& c : cases) {
        bool valid = false;
        const auto texts = c.run(&valid);
        const std::string refusal = c.refusal;
        if (refusal.empty()) {
            EXPECT_TRUE(valid) << c.what << ::testing::PrintToString(texts);
            EXPECT_FALSE(Has(texts, "more than the tool's")) << c.what << ::testing::PrintToString(texts);
        } else {
            EXPECT_FALSE(valid) << c.what;
            EXPECT_TRUE(Has(texts, refusal)) << c.what << ::testing::PrintToString(texts);
        }
    }

    // The common depth, when in use, is checked in place of the holes'.
    bool valid = true;
    const auto common = OneHole<HoleThreadTappingStrategy, HoleThreadTappingValidator>(
        [](auto& s) { TapM8(s, 8); }, 8, 10,
        [](auto& p) {
            TapFeed(p, 1.25);
            p.Strategy->HoleDepth.SetValue(1);
            p.Strategy->TotalHoleDepth.SetValue(Mm(25));
        },
        &valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(Has(common, "TotalHoleDepth 25.0000 mm is more than the tool's cutting length 20.0000 mm"))
        << ::testing::PrintToString(common);
    EXPECT_FALSE(Has(common, "Hole 1: the depth")) << ::testing::PrintToString(common);
}

// A tool that cannot machine its hole is refused, each kind with the
// parameter and the limit: a tap into a hole narrower than its core, a tap fed
// other than its pitch per turn, a thread mill that cannot circle in the hole
// (for that reason, not as a pick that is no hole).
TEST(DrillingFamilyValidation, ToolsThatDoNotFitTheirHoleAreRefused) {
    for (auto [diameter, refused] : {std::pair{6.0, true}, {6.647, false}, {6.8, false}, {8.0, false}}) {
        bool valid = !refused;
        const auto texts = OneHole<HoleThreadTappingStrategy, HoleThreadTappingValidator>(
            [](auto& s) { TapM8(s, 6); }, diameter, 10, [](auto& p) { TapFeed(p, 1.25); }, &valid);
        EXPECT_EQ(valid, !refused) << diameter << ::testing::PrintToString(texts);
        EXPECT_EQ(Has(texts, "Hole 1: the hole's diameter 6.0000 mm is smaller than the tap's core diameter 6.6470 mm, "
                             "so the tap cannot enter it"),
                  refused)
            << diameter << ::testing::PrintToString(texts);
    }

    for (auto [feed, refused] : {std::pair{10.0, true}, {1.25, false}}) {
        bool valid = !refused;
        const auto texts = OneHole<HoleThreadTappingStrategy, HoleThreadTappingValidator>(
            [](auto& s) { TapM8(s, 6); }, 8, 10, [&](auto& p) { TapFeed(p, feed); }, &valid);
        EXPECT_EQ(valid, !refused) << feed << ::testing::PrintToString(texts);
        EXPECT_EQ(Has(texts, "10.0000"), refused) << feed;
        EXPECT_EQ(Has(texts, "is not the tap's pitch 1.2500 mm: a tap advances one pitch per turn"), refused)
            << feed << ::testing::PrintToString(texts);
    }

    // An M8 tap's teeth stand 0.6765 mm over its core of 6.647: a pitch whose
    // profile (Pitch × ThreadFactor 0.6134) is more than twice that, or
    // leaves no core, is no pitch of it, fed as it says or not.
    for (auto [pitch, refused] : {std::pair{1.25, false}, {2.0, false}, {2.5, true}, {10.0, true}}) {
        bool valid = !refused;
        const auto texts = OneHole<HoleThreadTappingStrategy, HoleThreadTappingValidator>(
            [&](auto& s) { TapM8(s, 6, pitch); }, 8, 10, [&](auto& p) { TapFeed(p, pitch); }, &valid);
        EXPECT_EQ(valid, !refused) << pitch << ::testing::PrintToString(texts);
        EXPECT_EQ(Has(texts, "which its diameter 8.0000 mm and core diameter 6.6470 mm cannot hold; give the tap its "
                             "real pitch"),
                  refused)
            << pitch << ::testing::PrintToString(texts);
    }
    {
        bool valid = true;
        const auto texts = OneHole<HoleThreadTappingStrategy, HoleThreadTappingValidator>(
            [](auto& s) { TapM8(s, 6, 10); }, 8, 10, [](auto& p) { TapFeed(p, 10); }, &valid);
        EXPECT_TRUE(Has(texts, "the tap's pitch 10.0000 mm makes a profile 6.1340 mm deep")) << ::testing::PrintToString(texts);
    }

    // A 16 mm thread mill picked for the 10 mm blind hole.
    HoleScene scene;
    auto p = scene.Type<HoleThreadMillingStrategy>();
    const Block block = MakeBlock(scene);
    ASSERT_NE(block.blindWall, nullptr);
    scene.SetThreadMill(0, 16);
    scene.AddHole(p.Geometry->ThreadMillingHoles, block.blindWall, 10, 8);
    p.Geometry->ThreadMillingHoles.GetAt(0)->ThreadHeight.SetValue(Mm(0.8));
    p.Geometry->ThreadMillingHoles.GetAt(0)->Pitch.SetValue(Mm(1.5));
    bool valid = true;
    const auto texts = Validated<HoleThreadMillingValidator>(scene, &valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(Has(texts, "Hole 1: the tool's diameter 16.0000 mm leaves it no room to circle in the hole's diameter "
                           "10.0000 mm; use a thread mill narrower than the hole"))
        << ::testing::PrintToString(texts);
    EXPECT_FALSE(Has(texts, "The picked object is no hole")) << ::testing::PrintToString(texts);
    // The same hole with a 6 mm mill passes the pick.
    scene.SetThreadMill(0, 6);
    const auto fits = Validated<HoleThreadMillingValidator>(scene);
    EXPECT_FALSE(Has(fits, "no room to circle")) << ::testing::PrintToString(fits);
    EXPECT_FALSE(Has(fits, "The picked object is no hole")) << ::testing::PrintToString(fits);
}

// A hole of no width is no hole: a diameter of 0 is refused like a negative
// one by every strategy of the family, any width above 0 passes this check.
TEST(DrillingFamilyValidation, AHoleOfNoWidthIsRefused) {
    const std::string refused = "Hole 1: the diameter should be > 0 mm";
    const auto texts = [](auto strategy, auto validator, double diameter) {
        using Strategy = typename decltype(strategy)::type;
        using Validator = typename decltype(validator)::type;
        HoleScene scene;
        auto p = scene.Type<Strategy>();
        FillRegimes(p);
        scene.AddHole(p.Geometry->Holes, MakeBlock(scene).point, diameter, 2);
        return Validated<Validator>(scene);
    };
    for (const double diameter : {-1.0, 0.0, 0.01}) {
        SCOPED_TRACE(diameter);
        const bool fails = diameter <= 0;
        EXPECT_EQ(Has(texts(std::type_identity<HoleDrillingStrategy>{}, std::type_identity<HoleDrillingValidator>{},
                            diameter), refused), fails);
        EXPECT_EQ(Has(texts(std::type_identity<HoleReamingStrategy>{}, std::type_identity<HoleReamingValidator>{},
                            diameter), refused), fails);
        EXPECT_EQ(Has(texts(std::type_identity<HoleThreadTappingStrategy>{},
                            std::type_identity<HoleThreadTappingValidator>{}, diameter), refused), fails);
    }
}

// A conical hole against the tap's entry: the narrowest hole the entry taper
// enters, D - 2 P k - 2 L tan(a), and the blind hole's depth, both reported at
// the information level only, and only for an entry half-angle strictly
// between 0 and 90 degrees.
TEST(ThreadTappingValidation, AConicalHoleAgainstTheTapsEntry) {
    struct Case {
        const char* name;
        bool tool;
        double entryAngle;     // degrees
        double diameterDelta;  // mm beyond the narrowest hole the entry enters
        double depthDelta;     // mm beyond the blind hole's depth
        bool narrow, deep;     // the information reported
    };
    const Case cases[] = {
        {"as wide and as deep as allowed", true, 30, 0, 0, false, false},
        {"narrower than the entry", true, 30, -0.001, 0, true, false},
        {"deeper than the blind hole", true, 30, 0, 0.001, false, true},
        {"an entry along the axis checks nothing", true, 0, -1, 1, false, false},
        {"an entry across the axis checks nothing", true, 90, -1, 1, false, false},
        {"no tool checks nothing", false, 30, -1, 1, false, false},
    };
    const auto fixed4 = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", v);
        return std::string(text);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoleScene scene;
        auto p = scene.Type<HoleThreadTappingStrategy>();
        FillRegimes(p);
        const Block block = MakeBlock(scene);
        ASSERT_NE(block.point, nullptr);
        // D 8, P 1.25, k 0.5, L 2.
        Tool& tap = SetTap(scene, 1.25, 8);
        TapFeed(p, 1.25);
        auto t = Tools2::TapAxialToolLogic::GetParameters(tap);
        t.ThreadFactor.SetValue(DoubleValue(0.5));
        t.EntryAngle.SetValue(DoubleValue(c.entryAngle, KVUnits::Degree.GetUnit()));
        t.CoreDiameter.SetValue(Mm(6));
        // The narrowest hole for the 30 degree entry (a hole 1 mm narrower is
        // too narrow for an entry along the axis as well).
        const double narrowest = 8 - 2 * 1.25 * 0.5 - 2 * 2 * std::tan(std::numbers::pi / 6);
        const auto end = ConverterFunctions::IsHoleDeadEnd(
            DirectGeometryAccessor(&scene.machining.GetGeometrySet()).GetPart(true), block.point, LCSystem::GLOBAL);
        ASSERT_TRUE(end) << "the drill point ends a blind hole";
        const double deepest = InMm(*end);
        scene.AddHole(p.Geometry->Holes, block.point, narrowest + c.diameterDelta, deepest + c.depthDelta);
        if (!c.tool) scene.machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));

        Auxiliary::BaseValidityChecker checker;
        HoleThreadTappingValidator(ToolPathTaskContext(scene.machining)).Validate(checker);
        const std::string narrowText = "Hole 1: the diameter should be \u2265 " + fixed4(narrowest) + " mm";
        const std::string deepText = "Hole 1: the depth should be \u2264 " + fixed4(deepest) + " mm";
        bool narrow = false, deep = false;
        for (const auto& message : checker.GetMessages()) {
            const std::string text = message.text.ToUtf8();
            if (text == narrowText || text == deepText)
                EXPECT_EQ(message.level, Auxiliary::AssertionLevel::Information) << text;
            else
                ADD_FAILURE() << "unexpected: " << text;
            narrow = narrow || text == narrowText;
            deep = deep || text == deepText;
        }
        EXPECT_EQ(narrow, c.narrow) << narrowText;
        EXPECT_EQ(deep, c.deep) << deepText;
        EXPECT_TRUE(checker.IsValid()) << "information only";
    }
}

}  // namespace KAVRI_UNIT_ID

// The plunge strategy's rules on a machining: which parameters are in use,
// the values taken from the model and the tool, the layers of a height range,
// the widening of area elements, the validator's messages, and the strategy's
// identity and refusals.

#include "TestNames.h"
#include "MachiningScene.h"

#include "engine/framework/StrategyFactory.h"
#include "engine/strategies/plunge/PlungeChecker.h"
#include "engine/strategies/plunge/PlungeConversion.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeSectionInfo.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeValidator.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/ValidityChecker.h"

#include <gtest/gtest.h>

#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Plunge;

namespace {
const kvtypes::Unit* const kMm = KVUnits::Millimeter.GetUnit();

class PlungeRules : public Testing::MachiningScene {
protected:
    PlungeRules() { machining.GetParameters().SetType(PlungeParametersAccessor::GetType(), true); }
    PlungeParametersAccessor Root() { return PlungeStrategy::GetParameters(machining); }
    // Typed height limits (in the machine frame) stand for the model's range.
    void SetRange(double bottomMm, double topMm) {
        auto root = Root();
        for (auto [group, value] : {std::pair{root.Geometry->MinZ.Get(), bottomMm}, std::pair{root.Geometry->MaxZ.Get(), topMm}}) {
            group->TotalOffsetMode.SetValue(false);
            group->Numeric.SetValue(DoubleValue(value, kMm));
        }
    }
    VariantValue Default(const BaseParameterAccessor& p) { return PlungeDefaultGetter(machining).GetDefaultValue(p); }
    double DefaultMm(const BaseParameterAccessor& p) { return Default(p).AsDoubleValue().GetValueAs(kMm); }
    std::vector<CString> Messages() {
        Auxiliary::BaseValidityChecker checker;
        PlungeValidator(ToolPathTaskContext(machining)).Validate(checker);
        std::vector<CString> texts;
        for (const auto& m : checker.GetMessages()) texts.push_back(m.text);
        return texts;
    }
    bool Says(const std::vector<CString>& texts, const wchar_t* part) {
        for (const CString& t : texts)
            if (t.Find(part) >= 0) return true;
        return false;
    }
};

std::string Name(const BaseParameterAccessor& p) { return p.GetParameterDescriptor()->GetSystemName().ToUtf8(); }

// Every layer is cut at the section level unless each takes its own section
// of contours the source offers: of the part's as of picked elements.
TEST_F(PlungeRules, TheSectionLevelIsInUseWhereverTheLayersShareOnePlane) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    PlungeChecker checker(machining);
    g.ContourControlMode.SetValue(1);
    EXPECT_TRUE(checker(g.SectionLevel)) << "each layer, but no part to take contours from";
    SetPart({&Block("part", {0, 0, 0}, {50, 50, 25})});
    EXPECT_FALSE(checker(g.SectionLevel)) << "each layer's own section of the part";
    g.ContourControlMode.SetValue(0);
    EXPECT_TRUE(checker(g.SectionLevel)) << "the part's section at the level";
}

TEST_F(PlungeRules, UsageFollowsSourceStrategyPassFormAndSwitches) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& links = *root.AuxiliaryTransformation->Links->LinksParameters.Get();
    auto& leads = *root.AuxiliaryTransformation->LeadInOut.Get();
    auto& entryExit = *root.AuxiliaryTransformation->EntryAndExit.Get();
    auto& transition = *root.AuxiliaryTransformation->Transition.Get();
    PlungeChecker checker(machining);
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<const BaseParameterAccessor*> on, off;
    } cases[] = {
        // The task links its layers by the layer transition; nothing reads the layer's movement.
        {"part source, global allowance", [&] {},
         {&g.PartAllowance, &g.GlobalOffset, &g.PreliminarilyDrillingPoints, &g.MaxStepover, &s.PassForm, &s.Zigzag,
          &g.SectionLevel, &transition.LayerTransitionType},
         {&g.Elements, &g.GeometryQuality, &g.RadialOffset, &g.AxialOffset, &g.CutSide,
          &s.ClimbStepoverPercentage, &g.AxisProjection, &transition.LayerMovementType}},
        {"part source, radial and axial allowances", [&] { g.PartAllowance.SetValue(1); },
         {&g.RadialOffset, &g.AxialOffset}, {&g.GlobalOffset}},
        {"user-defined source, one section", [&] { g.SourceGeometry.SetValue(2); },
         {&g.Elements, &g.GeometryQuality, &g.RadialOffset, &g.SectionLevel},
         {&g.PartAllowance, &g.GlobalOffset, &g.AxialOffset}},
        // Each layer's own section needs contours to take: with none picked the layers share the level.
        {"user-defined source, each layer, no contours", [&] { g.ContourControlMode.SetValue(1); }, {&g.SectionLevel}, {}},
        {"profile", [&] { s.Strategy.SetValue(1); }, {&g.CutSide},
         {&s.PassForm, &s.Zigzag, &g.PreliminarilyDrillingPoints, &g.MaxStepover, &s.ClimbStepoverPercentage}},
        {"adaptive without zigzag", [&] { s.Strategy.SetValue(0), s.PassForm.SetValue(4); }, {&s.Zigzag},
         {&s.ClimbStepoverPercentage, &s.ConventionalStepoverPercentage}},
        {"adaptive zigzag", [&] { s.Zigzag.SetValue(true); },
         {&s.ClimbStepoverPercentage, &s.ConventionalStepoverPercentage}, {}},
        {"spiral", [&] { s.PassForm.SetValue(2); }, {}, {&s.Zigzag, &s.ClimbStepoverPercentage}},
        {"switches off", [&] {
             g.UseStock.SetValue(false), g.UseFixture.SetValue(false), g.CommonBorder.SetValue(1);
             links.SafeTransitionDefinition.SetValue(1);
         },
         {&s.LayersNumber, &root.MachiningRegimes->FeedRate},
         {&g.StockAllowedExpansion, &g.SafeGap, &g.CommonBorderOffset, &links.GapSize}},
        {"switches on", [&] {
             g.UseStock.SetValue(true), g.UseFixture.SetValue(true), g.CommonBorder.SetValue(2);
             links.SafeTransitionDefinition.SetValue(2);
         },
         {&g.StockAllowedExpansion, &g.SafeGap, &g.CommonBorderOffset}, {&links.GapSize, &links.MaxTransitionDistance}},
        // Nothing to take contours from: no part, no elements.
        {"no geometry", [&] {}, {}, {&g.ContourControlMode}},
        // A limit's typed total counts only while its mode picks it.
        {"limits by their numbers", [&] {
             g.MaxZ->TotalOffsetMode.SetValue(false), g.MinZ->TotalOffsetMode.SetValue(false);
             g.SectionLevel->TotalOffsetMode.SetValue(false);
         },
         {&g.MaxZ->Numeric, &g.MaxZ->TotalOffsetMode, &g.SectionLevel->Numeric},
         {&g.MaxZ->TotalOffset, &g.MinZ->TotalOffset, &g.SectionLevel->TotalOffset}},
        {"limits by their totals", [&] {
             g.MaxZ->TotalOffsetMode.SetValue(true), g.MinZ->TotalOffsetMode.SetValue(true);
             g.SectionLevel->TotalOffsetMode.SetValue(true);
         },
         {&g.MaxZ->TotalOffset, &g.MinZ->TotalOffset, &g.SectionLevel->TotalOffset}, {}},
        {"limits by typed totals", [&] {
             g.MaxZ->TotalOffset.SetValue(DoubleValue(0.04, KVUnits::Meter.GetUnit()));
             g.MinZ->TotalOffset.SetValue(DoubleValue(0.01, KVUnits::Meter.GetUnit()));
         },
         {&g.MaxZ->TotalOffset}, {&g.MaxZ->Numeric, &g.MinZ->Numeric}},
        // The completion takes the lead pair's lengths, nothing else of it.
        {"lead pair", [&] { leads.LeadIn->Type.SetValue(4); }, {&leads.LeadIn->Length, &leads.LeadOut->Length},
         {&leads.LeadIn->Type, &leads.LeadIn->DirectionAngle, &leads.LeadOut->ArcSweep, &entryExit.UseRampOnEntry,
          &entryExit.UseRampOnExit}},
    };
    for (const Case& c : cases) {
        c.set();
        for (const auto* p : c.on) EXPECT_TRUE(checker(*p)) << c.what << ": " << Name(*p);
        for (const auto* p : c.off) EXPECT_FALSE(checker(*p)) << c.what << ": " << Name(*p);
    }
    // A copy of the set is another set: its parameters match no rule.
    Parameters copy(machining.GetParameters());
    PlungeParametersAccessor other(&copy);
    EXPECT_TRUE(checker(other.Geometry->SafeGap));
}

TEST_F(PlungeRules, DepthLayersStepAndToleranceFromTheRangeAndTheTool) {
    auto root = Root();
    auto& s = *root.Strategy.Get();
    struct Case {
        double top, depth;
    } depths[] = {{10.004, 10.0}, {10.006, 10.01}};
    for (const Case& c : depths) {
        SetRange(0, c.top);
        EXPECT_DOUBLE_EQ(DefaultMm(s.TotalDepth), c.depth) << c.top;
    }
    SetRange(0, 10);
    s.LayersNumber.SetValue(4);
    EXPECT_DOUBLE_EQ(DefaultMm(s.DepthStep), 2.5);
    s.LayersNumber.SetValue(0);
    EXPECT_DOUBLE_EQ(DefaultMm(s.DepthStep), 0.0) << "no layers give no step, which the layers refuse";
    for (const auto& [step, layers] : std::vector<std::pair<double, int>>{{3, 4}, {2.5, 4}, {0, 1}, {-1, 1}}) {
        s.DepthStep.SetValue(DoubleValue(step, kMm));
        EXPECT_EQ(Default(s.LayersNumber).AsIntValue().GetValue(), layers) << step;
    }

    s.CutTolerance.SetValue(DoubleValue(0.1, kMm));
    SetTool(10);
    EXPECT_NEAR(DefaultMm(s.CutTolerance), 0.1, 1e-12);
    EXPECT_NEAR(DefaultMm(s.StepAlongTrajectory), 0.5, 1e-12);
    SetTool(1);
    EXPECT_NEAR(DefaultMm(s.CutTolerance), 0.05, 1e-12);

    // Every pre-drilled point's diameter is the tool's.
    auto& points = root.Geometry->PreliminarilyDrillingPoints;
    points.AddNew();
    points.AddNew();
    auto second = points.GetAt(1);
    ASSERT_TRUE(second);
    EXPECT_DOUBLE_EQ(DefaultMm(second->Diameter), 1.0);
    EXPECT_TRUE(second->Diameter.GetValue().IsFromSource());
    // What no rule knows reads 0.
    EXPECT_DOUBLE_EQ(Default(s.ToolPointContact).AsDoubleValue().GetValue(), 0.0);
}

TEST(PlungeSections, LayersOfARange) {
    struct Case {
        double lower, upper, step;
        uint64_t layers;
        double plane3, plane4;  // mm above the lower bound
    } cases[] = {
        {0.0, 0.010, 0.0025, 4, 7.5, 10.0},
        {0.0, 0.010, 0.003, 4, 9.0, 10.0},       // the top plane clamped to the upper bound
        {0.001, 0.001 + 0.009012, 0.003, 3, 9.0, 9.0},  // a quotient of 3.004 rounds down
        {0.022, 0.022 + 2e-8, 0.006, 1, 2e-5, 2e-5},    // a range under a hundredth of a step is one layer
    };
    for (const Case& c : cases) {
        const PlungeSectionInfo info = PlungeSectionInfo::FromRange(c.lower, c.upper, c.step);
        EXPECT_TRUE(info.error.IsEmpty());
        EXPECT_EQ(info.layerCount, c.layers) << c.step;
        EXPECT_NEAR((info.GetLayerLcs(3).GetOrigin().z - c.lower) * 1000, c.plane3, 1e-9) << c.step;
        EXPECT_NEAR((info.GetLayerLcs(4).GetOrigin().z - c.lower) * 1000, std::min(c.plane4, (c.upper - c.lower) * 1000),
                    1e-9);
        EXPECT_EQ(info.GetLayerLcs(99).GetOrigin().z, info.GetLayerLcs(info.layerCount).GetOrigin().z);
    }
    // Steps and ranges that give no sensible count are refused with a reason.
    for (const auto& [lower, upper, step] : std::vector<std::tuple<double, double, double>>{
             {0, 0.01, 0}, {0, 0.01, -0.001}, {0.01, 0, 0.001}, {0.01, 0.01, 0.001}, {0, 0.01, 1e-9}, {0, 0.01, std::nan("")}}) {
        const PlungeSectionInfo info = PlungeSectionInfo::FromRange(lower, upper, step);
        EXPECT_EQ(info.layerCount, 0u) << step;
        EXPECT_FALSE(info.error.IsEmpty()) << step;
    }
}

TEST(PlungeAreas, ElementBorderAgainstTheCommonBorder) {
    const double o = 2, c = 3, r = 5;
    // Rows: the element's border (beyond, upon, inside, other); columns: the common one.
    const double expected[4][4] = {{o - c, o + r, o + c + r, o},
                                   {c + r, 0, -(c + r), -(c + r)},
                                   {-o - (c + r), -o - r, -o + c, -o},
                                   {0, 0, 0, 0}};
    for (int border = 0; border < 4; ++border)
        for (int common = 0; common < 4; ++common)
            EXPECT_DOUBLE_EQ(AreaBorderExpansion(border, common, o, c, r), expected[border][common])
                << border << " " << common;
    EXPECT_DOUBLE_EQ(AreaBorderExpansion(0, 0, 3, 3, r), 0.0);
}

TEST_F(PlungeRules, ValidatorReportsEveryFailure) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    SetTool(10);
    // Rough without stock, a negative hole diameter on the second point, a
    // safe gap of -1 (reported under the geometry path and again outside it).
    auto& points = g.PreliminarilyDrillingPoints;
    points.AddNew();
    points.AddNew();
    points.GetAt(1)->Diameter.SetValue(DoubleValue(-1, kMm));
    g.SafeGap.SetValue(DoubleValue(-1, kMm));
    s.LayersNumber.SetValue(0);
    const std::vector<CString> texts = Messages();
    EXPECT_TRUE(Says(texts, L"needs a stock")) << texts.size();
    EXPECT_TRUE(Says(texts, L"Hole 2: the diameter should be \u2265 0.0000 mm"));
    EXPECT_FALSE(Says(texts, L"Hole 1"));
    int gaps = 0;
    for (const CString& t : texts) gaps += t.Find(L"SafeGap") >= 0 || t.Find(L"PlungeGeometry.SafeGap") >= 0;
    EXPECT_EQ(gaps, 2);

    // Profile needs no stock.
    s.Strategy.SetValue(1);
    EXPECT_FALSE(Says(Messages(), L"needs a stock"));
}

TEST_F(PlungeRules, StrategyIdentityAndNoTaskWithoutToolOrLayers) {
    std::unique_ptr<IStrategy> strategy(StrategyFactory().CreateStrategy(PlungeStrategy::UID));
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->GetCommandId(), 31);
    const StrategyInfo info = strategy->GetInfo();
    EXPECT_EQ(info.Category, 1u);
    EXPECT_EQ(info.IconPath, CString(L"KavriCAM/MwPlungerMachining"));
    ASSERT_EQ(info.PreferredTools.size(), 7u);
    EXPECT_EQ(info.PreferredTools.back().ToolLogic, Tools2::DrillAxialToolLogic::UID);

    const PlungeStrategy plunge;
    EXPECT_EQ(plunge.CreateTask(ToolPathTaskContext(machining)), nullptr) << "no tool";
    SetTool(10);
    SetRange(0, 10);
    auto root = Root();
    root.Strategy->CalculateByDepth.SetValue(true);
    root.Strategy->DepthStep.SetValue(DoubleValue(1e-6, kMm));
    EXPECT_EQ(plunge.CreateTask(ToolPathTaskContext(machining)), nullptr) << "ten million layers";
    root.Strategy->DepthStep.SetValue(DoubleValue(2.5, kMm));
    EXPECT_NE(plunge.CreateTask(ToolPathTaskContext(machining)), nullptr);
    // Rough without stock became Profile before the layers were prepared.
    EXPECT_EQ(root.Strategy->Strategy.GetValue(), 1);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

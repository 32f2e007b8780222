// Which three-axis profile parameters are in use, the values the model gives
// them, and the checks before a calculation, cases as tables.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/strategies/wireframe/ThreeAxisProfileChecker.h"
#include "engine/strategies/wireframe/ThreeAxisProfileDefaultGetter.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"
#include "engine/strategies/wireframe/ThreeAxisProfileValidator.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/StrategyContexts.h"
#include "kavri/kernel/mwGeoLib.h"

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
using Texts = std::vector<std::string>;
using Params = ThreeAxisProfileParametersAccessor;

class ThreeAxisScene : public TwoAxisScene {
protected:
    ThreeAxisScene() { machining.GetParameters().SetType(Params::GetType(), true); }
    Params Three() { return ThreeAxisProfileStrategy::GetParameters(machining); }
    bool InUse(const BaseParameterAccessor& parameter) { return ThreeAxisProfileChecker(machining)(parameter); }
    VariantValue Default(const std::function<BaseParameterAccessor(Params&)>& member) {
        auto r = Three();
        return ThreeAxisProfileDefaultGetter(machining)(member(r));
    }
    double DefaultMm(const std::function<BaseParameterAccessor(Params&)>& member) {
        return InMm(Default(member).AsDoubleValue());
    }
    Texts Validate() { return ValidationTexts<ThreeAxisProfileValidator>(" ,)|"); }
};

TEST_F(ThreeAxisScene, AllowancesFollowTheSideAndTheAllowanceType) {
    auto g = Three().Geometry;
    struct Case {
        int side, allowance;
        bool partAllowance, global, axial, radial;
    };
    const Case cases[] = {
        {2, 0, false, false, true, false}, {2, 1, false, false, true, false},  // centre: the height only
        {0, 0, true, true, false, false},  {0, 1, true, false, true, true},
        {4, 1, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << ", allowance " << c.allowance);
        g->MachiningSide.SetValue(c.side);
        g->PartAllowance.SetValue(c.allowance);
        EXPECT_EQ(InUse(g->PartAllowance), c.partAllowance);
        EXPECT_EQ(InUse(g->GlobalOffset), c.global);
        EXPECT_EQ(InUse(g->AxialOffset), c.axial);
        EXPECT_EQ(InUse(g->RadialOffset), c.radial);
    }
}

TEST_F(ThreeAxisScene, UsageOfOrdersDirectionToleranceGapAndFixture) {
    auto root = Three();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& links = *root.ProfileAuxiliaryTransformation->LinksParameters.Get();

    EXPECT_FALSE(InUse(s.OrderPasses));
    EXPECT_FALSE(InUse(s.OrderSlices));
    s.LayersNumber.SetValue(2);
    EXPECT_TRUE(InUse(s.OrderPasses) && InUse(s.OrderSlices));
    s.LayersNumber.SetValue(1);
    s.MultiPassesNumber.SetValue(2);
    EXPECT_TRUE(InUse(s.OrderPasses) && InUse(s.OrderSlices));

    EXPECT_TRUE(InUse(g.ProcessingDirection));
    g.SourceGeometry.SetValue(2);
    EXPECT_FALSE(InUse(g.ProcessingDirection));

    s.ArcInterpolation.SetValue(false);
    EXPECT_FALSE(InUse(s.ArcFitTolerance));
    EXPECT_TRUE(InUse(s.CutTolerance) && InUse(s.ArcInterpolation));
    s.ArcInterpolation.SetValue(true);
    EXPECT_TRUE(InUse(s.ArcFitTolerance));

    // Nor is the links group, whatever the safe transition.
    for (int definition : {0, 1, 2}) {
        links.SafeTransitionDefinition.SetValue(definition);
        EXPECT_FALSE(InUse(links.GapSize) || InUse(links.ClearancePlaneHeight) || InUse(links.SafeTransitionDefinition) ||
                     InUse(links.RetractPlaneIncremental) || InUse(links.MaxTransitionDistance))
            << definition;
    }

    // No link kind of the transition types is converted.
    auto& types = *root.ProfileAuxiliaryTransformation->TransitionTypes.Get();
    EXPECT_FALSE(InUse(types.LinksBetweenLayers->PassLinkType));
    EXPECT_FALSE(InUse(types.AdaptiveStratagyTransition->AdaptiveLinkLength));

    g.UseFixture.SetValue(false);
    EXPECT_FALSE(InUse(g.SafeGap));
    // The same member of another machining's set names no rule.
    Machining& other = doc.AddMachining(std::make_unique<Machining>());
    other.GetParameters().SetType(Params::GetType(), true);
    EXPECT_TRUE(InUse(ThreeAxisProfileStrategy::GetParameters(other).Geometry->SafeGap));
}

// The curve's leads come from the lead group: the lead pair and the entry's
// ramp switch reach no calculation, whatever their type.
TEST_F(ThreeAxisScene, TheLeadPairAndTheRampOnEntryAreReadByNothing) {
    auto root = Three();
    auto leads = root.ProfileAuxiliaryTransformation->LeadInOut;
    auto& in = *leads->LeadIn.Get();
    for (int type : {0, 4, 8}) {
        SCOPED_TRACE(type);
        in.Type.SetValue(type);
        const std::vector<const BaseParameterAccessor*> members = {
            &in.Type, &in.Length, &in.DirectionAngle, &in.ArcSweep, &in.HeightOfScrew, &leads->LeadOut->InclinationAngle};
        for (const BaseParameterAccessor* member : members)
            EXPECT_FALSE(InUse(*member));
    }
    EXPECT_FALSE(InUse(root.ProfileAuxiliaryTransformation->EntryAndExit->UseRampOnEntry));
    EXPECT_FALSE(InUse(root.ProfileAuxiliaryTransformation->EntryAndExit->UseRampOnExit));
}

TEST_F(ThreeAxisScene, AllowancesWithoutAPartAreTheDeclaredOnes) {
    auto g = Three().Geometry;
    g->PartAllowance.SetValue(1);
    g->GlobalOffset.SetValue(Mm(3.0));
    g->AxialOffset.SetValue(Mm(4.0));
    g->RadialOffset.SetValue(Mm(5.0));
    const IntValue kind = Default([](Params& r) { return r.Geometry->PartAllowance; }).AsIntValue();
    EXPECT_EQ(kind.GetValue(), 0);
    EXPECT_TRUE(kind.IsFromSource());
    EXPECT_EQ(DefaultMm([](Params& r) { return r.Geometry->GlobalOffset; }), 0.0);
    EXPECT_EQ(DefaultMm([](Params& r) { return r.Geometry->AxialOffset; }), 0.0);
    EXPECT_EQ(DefaultMm([](Params& r) { return r.Geometry->RadialOffset; }), 0.0);
}

TEST_F(ThreeAxisScene, AxialAllowanceOfACentredToolIsTheGlobalOne) {
    Part& part = SetPart({&Block("part", {0, 0, 0}, {80, 60, 40})});
    auto g = Three().Geometry;
    struct Case {
        PartAllowanceData data;
        int side;
        double axial;
    };
    const Case cases[] = {
        {PartAllowanceData::Common(Mm(0.2)), 2, 0.2}, {PartAllowanceData::Common(Mm(0.2)), 0, 0.0},
        {PartAllowanceData::Common(Mm(0.2)), 3, 0.0}, {PartAllowanceData::AxialRadial(Mm(0.1), Mm(0.3)), 2, 0.1},
        {PartAllowanceData::AxialRadial(Mm(0.1), Mm(0.3)), 1, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << ", type " << c.data.GetType());
        part.GetAllowanceProp().SetGlobalAllowanceData(c.data);
        g->MachiningSide.SetValue(c.side);
        EXPECT_NEAR(DefaultMm([](Params& r) { return r.Geometry->AxialOffset; }), c.axial, 1e-12);
        const IntValue kind = Default([](Params& r) { return r.Geometry->PartAllowance; }).AsIntValue();
        EXPECT_EQ(kind.GetValue(), c.data.GetType());
        EXPECT_TRUE(kind.IsFromSource());
    }
    EXPECT_NEAR(DefaultMm([](Params& r) { return r.Geometry->RadialOffset; }), 0.3, 1e-12);
}

TEST_F(ThreeAxisScene, SafeGapToleranceAndLinkHeights) {
    auto root = Three();
    auto& g = *root.Geometry.Get();
    auto& links = *root.ProfileAuxiliaryTransformation->LinksParameters.Get();
    g.SafeGap.SetValue(DoubleValue(0.0, KVUnits::Meter.GetUnit()));
    const DoubleValue none = Default([](Params& r) { return r.Geometry->SafeGap; }).AsDoubleValue();
    EXPECT_EQ(none.GetUnit(), KVUnits::Meter.GetUnit());
    EXPECT_EQ(none.GetValue(), 0.0);

    SetPart({&Block("part", {0, 0, 0}, {80, 60, 40})});
    SetStock(&Block("raw", {0, 0, 0}, {80, 60, 45}));
    Fixture& fixture = Select(CommonGeometries::FixtureKind(), "vice", std::make_unique<Fixture>(),
                              {&Block("vice", {-20, 0, 0}, {0, 60, 30})});
    fixture.SetSafetyDistance(Mm(2.0));
    g.UseFixture.SetValue(false);
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.Geometry->SafeGap; }), 2.0) << "whatever UseFixture says";
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.ProfileAuxiliaryTransformation->LinksParameters->ClearancePlaneHeight; }),
                     45.0);
    for (int definition : {0, 1}) {
        links.SafeTransitionDefinition.SetValue(definition);
        EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.ProfileAuxiliaryTransformation->LinksParameters->GapSize; }),
                         45.0)
            << definition;
    }
    links.SafeTransitionDefinition.SetValue(2);
    const double declared = InMm(*links.GapSize.GetParameterDescriptor()->GetDefaultValue()->AsDouble());
    EXPECT_DOUBLE_EQ(DefaultMm([](Params& r) { return r.ProfileAuxiliaryTransformation->LinksParameters->GapSize; }),
                     declared)
        << "no safety zone";

    // A tenth of radius plus radial offset: a coarser tolerance comes down to it.
    SetTool(10.0);
    g.GlobalOffset.SetValue(Mm(3.0));
    g.RadialOffset.SetValue(Mm(0.5));
    for (auto [stored, expected] : {std::pair{0.1, 0.1}, {1.0, 0.55}}) {
        root.Strategy->CutTolerance.SetValue(stored);
        EXPECT_NEAR(Default([](Params& r) { return r.Strategy->CutTolerance; }).AsDoubleValue().GetValue(), expected,
                    1e-12);
    }
    // Members of the lead groups are the auxiliary getter's; unknown ones are 0.
    EXPECT_TRUE(Default([](Params& r) { return r.ProfileAuxiliaryTransformation->ExtLeadInOut->LeadOutHeight; }).IsValid());
    EXPECT_EQ(Default([](Params& r) { return r.Strategy->MaxStepover; }).AsDoubleValue().GetValue(), 0.0);
}

TEST_F(ThreeAxisScene, RequirementsAndTheirLimits) {
    const auto deg = [](double v) { return DoubleValue(v, KVUnits::Degree.GetUnit()); };
    struct Case {
        const char* what;
        bool tool;
        std::function<void(Params&)> set;
        Texts expected;
    };
    const Case cases[] = {
        {"a new machining", true, [](Params&) {}, {}},
        {"no stepover", true, [](Params& r) { r.Strategy->MaxStepover.SetValue(Mm(0.0)); }, {"MaxStepover > 0 mm"}},
        {"stepover at the tool's width", true, [](Params& r) { r.Strategy->MaxStepover.SetValue(Mm(10.0)); }, {}},
        {"stepover wider than the tool", true, [](Params& r) { r.Strategy->MaxStepover.SetValue(Mm(12.0)); },
         {"MaxStepover ≤ 10 mm"}},
        {"stepover past its bound without tool", false, [](Params& r) { r.Strategy->MaxStepover.SetValue(Mm(100000.1)); },
         {"MaxStepover ≤ 100000 mm"}},
        {"no passes, no layers, no depth step", true,
         [](Params& r) {
             r.Strategy->MultiPassesNumber.SetValue(0);
             r.Strategy->LayersNumber.SetValue(0);
             r.Strategy->DepthStep.SetValue(Mm(0.0));
         },
         {"MultiPassesNumber ≥ 1", "LayersNumber ≥ 1", "DepthStep > 0 mm"}},
        {"arc fitting too fine though unused", true,
         [](Params& r) {
             r.Strategy->ArcInterpolation.SetValue(false);
             r.Strategy->ArcFitTolerance.SetValue(0.05);
         },
         {"ArcFitTolerance ≥ 0.1"}},
        {"tolerance of a tenth of the radius", true, [](Params& r) { r.Strategy->CutTolerance.SetValue(0.5); }, {}},
        {"tolerance over a tenth of the radius", true, [](Params& r) { r.Strategy->CutTolerance.SetValue(0.6); },
         {"CutTolerance < 0.1 * (Radius + |RadialOffset|)"}},
        {"radial offset in use widens the limit", true,
         [](Params& r) {
             r.Geometry->PartAllowance.SetValue(1);
             r.Geometry->RadialOffset.SetValue(Mm(-2.0));
             r.Strategy->CutTolerance.SetValue(0.7);
         },
         {}},
        {"coarse tolerance without tool", false, [](Params& r) { r.Strategy->CutTolerance.SetValue(5.0); }, {}},
        // The links group reaches no path: its gap is in use nowhere.
        {"no gap on the automatic plane", true,
         [](Params& r) { r.ProfileAuxiliaryTransformation->LinksParameters->GapSize.SetValue(Mm(0.0)); }, {}},
        {"leads at and past their limits", true,
         [&](Params& r) {
             r.ProfileAuxiliaryTransformation->LeadInOut->LeadIn->InclinationAngle.SetValue(deg(90.0));
             r.ProfileAuxiliaryTransformation->LeadInOut->LeadIn->DirectionAngle.SetValue(deg(360.0));
             r.ProfileAuxiliaryTransformation->LeadInOut->LeadOut->InclinationAngle.SetValue(deg(90.5));
             r.ProfileAuxiliaryTransformation->LeadInOut->LeadOut->ArcDiameterAsToolPercent.SetValue(0.0);
         },
         {"ArcDiameterAsToolPercent > 0", "InclinationAngle ≤ 90 °"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machining.GetParameters().SetType(Params::GetType(), true);
        if (c.tool) SetTool(10.0);
        else machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
        auto r = Three();
        c.set(r);
        // The scene has no part: there is nothing to follow, which comes first.
        Texts expected = c.expected;
        expected.insert(expected.begin(),
                        "The part holds no curve or edge to follow: choose the edges or curves to follow as the geometry.");
        EXPECT_EQ(Validate(), expected);
    }
}

// ---- The strategy's values from the model and the milling templates over it --

class ThreeAxisStrategyScene : public ThreeAxisScene {
protected:
    // Regenerates `value` through the host's slot for the member at the path.
    bool Regenerate(std::initializer_list<const BaseParameterAccessor*> path, BaseValue& value) {
        return MachiningScene::Regenerate(strategy, path, value);
    }
    ThreeAxisProfileStrategy strategy;
};

TEST_F(ThreeAxisStrategyScene, ValuesFromTheModel) {
    SetTool(10.0);
    SetPart({&Block("part", {0, 0, 0}, {80, 60, 40})});
    auto r = Three();
    auto& aux = *r.ProfileAuxiliaryTransformation.Get();
    auto& links = *aux.LinksParameters.Get();
    DoubleValue gap = Mm(0.0);
    ASSERT_TRUE(Regenerate({&r.ProfileAuxiliaryTransformation, &aux.LinksParameters, &links.GapSize}, gap));
    EXPECT_DOUBLE_EQ(InMm(gap), 40.0);
    // A lead point of the auxiliary groups is listed too.
    auto& leads = *aux.ExtLeadInOut.Get();
    DoubleValue z = Mm(-1.0);
    EXPECT_TRUE(Regenerate({&r.ProfileAuxiliaryTransformation, &aux.ExtLeadInOut, &leads.LargeAreaLeadOut,
                            &leads.LargeAreaLeadOut->Z},
                           z));
    // The regime's members go to the regime handling: the tool's diameter.
    DoubleValue diameter = Mm(0.0);
    ASSERT_TRUE(Regenerate({&r.MachiningRegimes, &r.MachiningRegimes->Diameter}, diameter));
    EXPECT_DOUBLE_EQ(InMm(diameter), 10.0);
    // The allowances are not listed, and a value of another kind matches nothing.
    DoubleValue offset = Mm(3.0);
    EXPECT_FALSE(Regenerate({&r.Geometry, &r.Geometry->GlobalOffset}, offset));
    IntValue notDouble(0);
    EXPECT_FALSE(Regenerate({&r.ProfileAuxiliaryTransformation, &aux.LinksParameters, &links.GapSize}, notDouble));
}

TEST_F(ThreeAxisStrategyScene, RegimeRulesAsForFacing) {
    SetTool(10.0);
    auto r = Three();
    auto& regimes = *r.MachiningRegimes.Get();
    regimes.IsAdaptiveLinkFeedRate.SetValue(true);
    regimes.UseMinAngularFeedRate.SetValue(true);
    const std::vector<BaseParameterAccessor> members = {
        regimes.CuttingSpeed, regimes.SpindleSpeed, regimes.SpindleDirection, regimes.FeedRate, regimes.RapidFeedRate,
        regimes.Diameter, regimes.TeethNum, regimes.TeethFeedRate, regimes.ClimbFeedRate, regimes.ConventionalFeedRate,
        regimes.IsAdaptiveLinkFeedRate, regimes.MinAdaptiveFeedRate, regimes.MaxAdaptiveFeedRate,
        regimes.AdaptiveLinkFeedRate, regimes.UseMinAngularFeedRate, regimes.MinAngularFeedRate, regimes.ZPosFeedRate,
        regimes.ZNegFeedRate, regimes.IsRapidApproachFeedRate, regimes.ApproachFeedRate, regimes.CompoundRetractFeedRate,
        regimes.PlungeSpindleSpeed, regimes.PlungeFeedRate, regimes.PlungeAndLeadOutFeedRate,
        regimes.IsRapidLeadOutFeedRate, regimes.LeadOutFeedRate, regimes.CompoundRetractFeedRate->IsRapidRetractFeedRate,
        regimes.CompoundRetractFeedRate->UseLeadOutFeedRate, regimes.CompoundRetractFeedRate->RetractFeedRate};
    Milling::MillingMachiningRegimesChecker<ThreeAxisProfileStrategy> checker(machining);
    std::string answers;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0 && i % 5 == 0) answers += ' ';
        answers += checker(members[i]) ? 'Y' : 'N';
    }
    // The face and three-axis profile column of the milling regime table.
    EXPECT_EQ(answers, "YYYYY YYYNN NNNNN NNNNY YNYNN YYNY");

    regimes.SpindleSpeed.SetValue(DoubleValue(2400.0, KVUnits::RevolutionsPerMinute.GetUnit()));
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib;
    ASSERT_TRUE(MachiningRegimesConverter::ConvertMillingRegimes<ThreeAxisProfileStrategy>(context, geoLib));
    EXPECT_DOUBLE_EQ(geoLib.GetMachParam().GetSpindleSpeed(), 2400.0);
}

TEST_F(ThreeAxisStrategyScene, MovementLevelFromThePartTopOrOverTheLayers) {
    SetPart({&Block("part", {0, 0, 0}, {100, 60, 20})});
    auto r = Three();
    r.Geometry->PartAllowance.SetValue(1);
    r.Geometry->UseFixture.SetValue(false);
    auto& level = *r.ProfileAuxiliaryTransformation->MovementLevel.Get();
    level.SafetyMovementGap.SetValue(Mm(1.0));
    level.SafetyZoneGap.SetValue(Mm(0.0));
    EXPECT_DOUBLE_EQ(InMm(ThreeAxisProfileDefaultGetter(machining)(level.Z).AsDoubleValue()), 21.0);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

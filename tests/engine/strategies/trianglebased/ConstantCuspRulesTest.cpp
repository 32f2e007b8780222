// The constant-cusp strategy's rules on a machining: which parameters are in
// use in each machining geometry, the values taken from the part and the tool,
// the tool logics offered, the upgrade of old sets, the validator's strict
// bounds and no task without a tool.

#include "TestNames.h"
#include "MachiningScene.h"

#include "engine/strategies/trianglebased/ConstantCuspChecker.h"
#include "engine/strategies/trianglebased/ConstantCuspConverter.h"
#include "engine/strategies/trianglebased/ConstantCuspDefaultGetter.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategyAux.h"
#include "engine/strategies/trianglebased/ConstantCuspValidator.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/ValidityChecker.h"
#include "kavri/kernel/mwGeoLib.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::TriangleBased;

namespace {
const kvtypes::Unit* const kMm = KVUnits::Millimeter.GetUnit();

std::string NameOf(const BaseParameterAccessor& p) { return CString(p.GetParameterDescriptor()->GetSystemName()).ToUtf8(); }

class ConstantCuspRules : public Testing::MachiningScene {
protected:
    ConstantCuspRules() { machining.GetParameters().SetType(ConstantCuspParametersAccessor::GetType(), true); }
    ConstantCuspParametersAccessor Root() { return ConstantCuspStrategy::GetParameters(machining); }
    double DefaultMm(const BaseParameterAccessor& p) {
        return ConstantCuspDefaultGetter(machining).GetDefaultValue(p).AsDoubleValue().GetValueAs(kMm);
    }
    void ExpectUse(const std::vector<const BaseParameterAccessor*>& on, const std::vector<const BaseParameterAccessor*>& off) {
        ConstantCuspChecker checker(machining);
        for (const BaseParameterAccessor* p : on) EXPECT_TRUE(checker(*p)) << NameOf(*p);
        for (const BaseParameterAccessor* p : off) EXPECT_FALSE(checker(*p)) << NameOf(*p);
    }
};

TEST_F(ConstantCuspRules, UsageFollowsTheMachiningGeometryAndPassForm) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();

    g.MachiningGeometry.SetValue(1);  // UV curves
    ExpectUse({&g.AxisProjection, &g.ControlGeometry, &g.ControlGeometryMode, &g.GlobalOffset, &s.OrderPasses, &s.Layers, &s.MaxStepover,
               &s.MachiningAngleInYX, &g.UseStock, &g.MachiningGeometry, &s.ToolPointContact},
              {&s.StrategyImprove, &s.PassForm, &s.MultiPassesNumber, &g.MaxZ, &g.MinZ, &g.MachiningBoundary, &g.PartAllowance, &g.PointContact,
               &g.CommonBorder, &g.CommonBorderOffset, &g.BoundaryOffset, &g.AxialOffset, &g.RadialOffset,
               &s.DirectionPasses, &s.MultiPassesOnFullWidthCut, &s.ProcessSteepRegion, &s.MinStep, &s.PassExtension,
               &s.DetectionThresholdDistance, &s.DepthStep, &g.GeometryQuality, &g.DirectionArea});
    g.UseFixture.SetValue(true);
    ExpectUse({&g.GeometryQuality, &g.SafeGap}, {});

    g.MachiningGeometry.SetValue(2);  // Angles
    ExpectUse({&s.MultiPassesNumber, &g.MaxZ, &g.PartAllowance, &s.InitialMachiningPosition},
              {&s.MaxStepover, &s.Reverse, &s.ZigZag, &s.PassForm, &g.ControlGeometryMode, &s.ToolPointContact});
    s.MultiPassesNumber.SetValue(3);
    ExpectUse({&s.MaxStepover, &s.ZigZag}, {});

    g.MachiningGeometry.SetValue(0);  // Mesh, parallel passes
    s.PassForm.SetValue(0);
    ExpectUse({&s.DirectionPasses, &s.MultiPassesOnFullWidthCut, &s.ProcessSteepRegion, &s.MachiningAngleInYX,
               &s.OrderPasses, &s.Layers, &s.PassExtension, &s.DetectionThresholdDistance},
              {&s.InitialMachiningPosition, &s.Reverse, &s.ZigZag, &s.CutSide, &s.PassesNumberMode,
               &s.GroupingSurfaces, &s.OrderSlices, &s.DepthStep, &s.MinStep, &s.StrategyImprove, &s.ToolPointContact});
    s.ProcessSteepRegion.SetValue(true);
    ExpectUse({&s.StrategyImprove}, {});
    s.Layers->LayersNumber.SetValue(2);
    s.MultiPassesOnFullWidthCut.SetValue(true);
    s.StrategyImprove.SetValue(2);
    ExpectUse({&s.OrderSlices, &s.DepthStep, &s.MinStep}, {&s.PassExtension});

    // Offset passes: the side pass counts follow the mode and the side.
    s.PassForm.SetValue(1);
    s.PassesNumberMode.SetValue(1);
    const struct {
        int side;
        bool outside, inside;
    } sides[] = {{0, false, true}, {1, true, false}, {2, true, true}};
    for (const auto& c : sides) {
        s.CutSide.SetValue(c.side);
        ConstantCuspChecker checker(machining);
        EXPECT_EQ(checker(s.PassesNumberOutside), c.outside) << c.side;
        EXPECT_EQ(checker(s.PassesNumberInside), c.inside) << c.side;
    }
    s.PassesNumberMode.SetValue(0);
    ExpectUse({&s.CutSide, &s.ZigZag, &s.Reverse}, {&s.PassesNumberOutside, &s.PassesNumberInside});

    // The regime members count as the regime conversion counts them: the
    // feed rate, never the climb and conventional feeds of adaptive zig-zag.
    s.ZigZag.SetValue(true);
    ExpectUse({&root.MachiningRegimes->FeedRate},
              {&root.MachiningRegimes->ClimbFeedRate, &root.MachiningRegimes->ConventionalFeedRate,
               &root.MachiningRegimes->AdaptiveLinkFeedRate});
}

// The passes enter and leave by the lead group's leads: the lead pair and the
// ramp switches reach no calculation, whatever the pair's type.
TEST_F(ConstantCuspRules, TheLeadPairAndTheRampSwitchesAreReadByNothing) {
    auto root = Root();
    auto& lead = *root.AuxiliaryTransformation->LeadInOut->LeadIn.Get();
    auto& entryExit = *root.AuxiliaryTransformation->EntryAndExit.Get();
    for (int type : {8, 4}) {
        lead.Type.SetValue(type);
        ExpectUse({}, {&lead.Type, &lead.HeightOfScrew, &lead.InclinationAngle, &lead.ArcSweep, &lead.Length,
                       &lead.DirectionAngle, &entryExit.UseRampOnEntry, &entryExit.UseRampOnExit});
    }
}

// The lead slots between layers are written only for layered passes
// (parallel passes on the mesh, the UV curves); a lead's inherited height only
// places a lead of the user's point.
TEST_F(ConstantCuspRules, TheLeadsBetweenLayersAreInUseWithLayeredPassesAlone) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& leads = *root.AuxiliaryTransformation->ExtLeadInOut.Get();
    const std::vector<const BaseParameterAccessor*> betweenLayers{
        &leads.IsBetweenLayersLeadIn, &leads.BetweenLayersLeadInType, &leads.IsBetweenLayersGroupLeadOut,
        &leads.BetweenLayersGroupLeadOutType};
    const std::vector<const BaseParameterAccessor*> otherSlots{&leads.IsBetweenGroupsLeadIn, &leads.SmallAreaLeadOutType,
                                                               &leads.IsLargeAreaLeadIn, &leads.FirstLeadInType};
    const struct {
        int geometry, form;
        bool layered;
    } cases[] = {{0, 0, true}, {0, 1, false}, {0, 2, false}, {2, 1, false}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.geometry) + " " + std::to_string(c.form));
        g.MachiningGeometry.SetValue(c.geometry);
        s.PassForm.SetValue(c.form);
        ExpectUse(c.layered ? betweenLayers : otherSlots, c.layered ? std::vector<const BaseParameterAccessor*>{} : betweenLayers);
        ExpectUse(otherSlots, {});
    }
    ExpectUse({}, {&leads.FirstLeadInInheritedZ, &leads.LastLeadOutInheritedZ});
    leads.FirstLeadInType.SetValue(static_cast<int>(Kavri::Cam::MW::Milling::LeadInTypes::User));
    ExpectUse({&leads.FirstLeadInInheritedZ}, {&leads.LastLeadOutInheritedZ});
}

// The transition members are in use as the link handling sends them: the
// links between layers on the raster alone, a movement only on the work
// plane, a gap's percent or value by its mode; the adaptive links, the plain
// and the layer and area pairs and the extended gaps never.
TEST_F(ConstantCuspRules, TheTransitionMembersAreInUseAsTheLinksSendThem) {
    auto root = Root();
    auto& s = *root.Strategy.Get();
    auto& t = *root.AuxiliaryTransformation->Transition.Get();
    const std::vector<const BaseParameterAccessor*> never{
        &t.TransitionType, &t.MovementType, &t.AdaptiveGap, &t.AdaptiveMinDistancePercent, &t.LayerTransitionType,
        &t.AreaTransitionType, &t.LayerOutGroupMinDistanceParams, &t.OutGroupExtMinDistanceValue,
        &t.AreaLargeExtMinDistanceParams};
    s.PassForm.SetValue(1);
    t.AreaSmallTransitionType.SetValue(3);
    std::vector<const BaseParameterAccessor*> off = never;
    for (const BaseParameterAccessor* p : {static_cast<const BaseParameterAccessor*>(&t.LayerInGroupTransitionType),
                                           static_cast<const BaseParameterAccessor*>(&t.LayerOutGroupExtMinDistanceValue),
                                           static_cast<const BaseParameterAccessor*>(&t.AreaSmallMovementType),
                                           static_cast<const BaseParameterAccessor*>(&t.OutGroupMinDistanceValue)})
        off.push_back(p);
    ExpectUse({&t.InGroupTransitionType, &t.InGroupMovementType, &t.OutGroupMinDistanceParams,
               &t.OutGroupMinDistancePercent, &t.AreaSmallTransitionType, &t.AreaLargeMinDistanceValue},
              off);

    s.PassForm.SetValue(0);
    t.OutGroupMinDistanceParams.SetValue(1);
    t.AreaSmallTransitionType.SetValue(2);
    ExpectUse({&t.LayerInGroupTransitionType, &t.LayerOutGroupExtMinDistanceValue, &t.AreaSmallMovementType,
               &t.OutGroupMinDistanceValue},
              {&t.OutGroupMinDistancePercent});
    ExpectUse({}, never);
}

TEST_F(ConstantCuspRules, AllowancesFromThePartAndTheCutToleranceLimit) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    auto& tolerance = root.Strategy->CutTolerance;
    // No part: the descriptor defaults; no tool and no offset: no limit.
    EXPECT_EQ(ConstantCuspDefaultGetter(machining).GetDefaultValue(g.PartAllowance).AsIntValue().GetValue(), 0);
    tolerance.SetValueAs(1.0, kMm);
    EXPECT_DOUBLE_EQ(DefaultMm(tolerance), 1.0);
    // 10 mm tool, radial allowance 0.3 mm in use: 0.1 * (0.3 + 5) = 0.53 mm.
    SetTool(10);
    g.PartAllowance.SetValue(1);
    g.RadialOffset.SetValue(DoubleValue(0.3, kMm));
    EXPECT_NEAR(DefaultMm(tolerance), 0.53, 1e-12);
    tolerance.SetValueAs(0.4, kMm);
    EXPECT_NEAR(DefaultMm(tolerance), 0.4, 1e-12);

    // Separate allowances on the part: the global offset is the larger one,
    // the radial one when both are equal.
    Part& part = Testing::AddObject(doc, "part", std::make_unique<Part>());
    machining.GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), &part);
    const struct {
        double axial, radial, expected;
    } cases[] = {{0.2, 0.5, 0.5}, {0.5, 0.2, 0.5}, {0.3, 0.3, 0.3}};
    for (const auto& c : cases) {
        part.GetAllowanceProp().SetGlobalAllowanceData(
            PartAllowanceData::AxialRadial(DoubleValue(c.axial, kMm), DoubleValue(c.radial, kMm)));
        EXPECT_NEAR(DefaultMm(g.GlobalOffset), c.expected, 1e-12) << c.axial << " " << c.radial;
    }
    // A common allowance, or PartAllowance out of use (UV curves): the common one.
    part.GetAllowanceProp().SetGlobalAllowanceData(PartAllowanceData::Common(DoubleValue(0.1, kMm)));
    EXPECT_NEAR(DefaultMm(g.GlobalOffset), 0.1, 1e-12);
}

TEST_F(ConstantCuspRules, NoTargetsIsNoHeightRange) {
    const auto [bottom, top] = ConstantCuspStrategyAux::GetMinMaxZ(machining);
    EXPECT_EQ(bottom.GetValueAs(KVUnits::Meter), 0.0);
    EXPECT_EQ(top.GetValueAs(KVUnits::Meter), 0.0);
    auto root = Root();
    EXPECT_DOUBLE_EQ(DefaultMm(root.Geometry->MaxZ->Numeric), 0.0);
}

TEST_F(ConstantCuspRules, WithoutAPartTheUserAllowanceWidensTheHeights) {
    // The allowance type stays taken from the model; with no part there is no
    // local allowance to defer to, so the user's 0.5 mm lifts both heights.
    SetTool(10);
    auto root = Root();
    root.Geometry->GlobalOffset.SetValue(DoubleValue(0.5, kMm));
    ASSERT_TRUE(root.Geometry->PartAllowance.GetIntValue().IsFromSource());
    ToolPathTaskContext context(machining);
    mwGeoLib geoLib(1);
    ASSERT_TRUE(ConstantCuspConverter::ConvertOptions(context, geoLib));
    const auto& heights =
        geoLib.GetMachParam().GetTpCalcMethodsParams().GetTriangleMeshBasedTpCalcParams().GetMachiningAreaHeightsParams();
    EXPECT_NEAR(heights.GetEndHeight(), -0.5, 1e-9);
    EXPECT_NEAR(heights.GetStartHeight(), 0.5, 1e-9);
    EXPECT_NEAR(geoLib.GetMachParam().GetStockRemain(), 0.5, 1e-9);
}

TEST_F(ConstantCuspRules, ShapedMillsOnlyForUvCurvesAndNoTaskWithoutATool) {
    ConstantCuspStrategy strategy;
    const auto all = strategy.GetInfo().PreferredTools;
    ASSERT_EQ(all.size(), 7u);
    EXPECT_TRUE(all.back().ToolLogic == Tools2::ShapedMillLogic::UID);
    for (int geometry : {0, 2}) {
        Root().Geometry->MachiningGeometry.SetValue(geometry);
        const auto tools = strategy.GetInfoForMachining(machining).PreferredTools;
        ASSERT_EQ(tools.size(), 6u) << geometry;
        for (const auto& entry : tools) EXPECT_FALSE(entry.ToolLogic == Tools2::ShapedMillLogic::UID);
    }
    Root().Geometry->MachiningGeometry.SetValue(1);
    EXPECT_EQ(strategy.GetInfoForMachining(machining).PreferredTools.size(), 7u);

    EXPECT_EQ(strategy.CreateTask(ToolPathTaskContext(&machining)), nullptr);
}

TEST(ConstantCuspMigration, OldPickedReferencesBecomeTargetElements) {
    const auto current = ConstantCuspParametersAccessor::GetType();
    const auto typeAs = [&](const UniqueIdentifier& id, uint32_t version) {
        return std::make_shared<ParametersType>(current->GetName(), id, version, current->GetDescriptors());
    };
    auto former = std::make_shared<ParameterDescriptor>();
    former->SetUID(UniqueIdentifier::FromString(L"EF6E4025-C51C-4594-86E6-FC34F87D065F"));
    former->SetSystemName(CString(L"Elements"));
    const auto reference = [](int n) {
        return ModelReference{UniqueIdentifier::FromString(L"11111111-2222-3333-4444-55555555555" + std::to_wstring(n)),
                              0, -1};
    };
    const UniqueIdentifier other = UniqueIdentifier::FromString(L"00000000-0000-0000-0000-0000000000AB");
    const struct {
        const char* what;
        UniqueIdentifier id;
        uint32_t version;
        size_t elements;
    } cases[] = {{"version 133", current->GetUID(), 133, 3},
                 {"version 134 is only re-typed", current->GetUID(), 134, 0},
                 {"another type is only re-typed", other, 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters set(typeAs(c.id, c.version));
        Parameters old;
        CollectionValue list;
        for (int n = 1; n <= 3; ++n) list.Add(std::make_unique<ModelRefValue>(reference(n)));
        list.Add(std::make_unique<BoolValue>(true));  // not a reference: skipped
        old.SetValue(former, list);
        set.SetValue(current->FindDescriptorByName(L"Geometry"), AggregateValue(old));
        ConstantCuspStrategy().RegisterParameters(set);
        EXPECT_EQ(set.GetType(), current);
        ConstantCuspParametersAccessor typed(&set);
        std::vector<std::shared_ptr<TargetElementParametersAccessor>> items;
        if (auto collection = typed.Geometry->Elements.GetCollection())
            for (const auto& item : collection) items.push_back(item);
        ASSERT_EQ(items.size(), c.elements);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->Element.GetValue(), reference(static_cast<int>(i) + 1));
            EXPECT_FALSE(items[i]->Reverse.GetValue());
        }
    }
}

TEST_F(ConstantCuspRules, ValidatorBoundsTheGapStrictlyAndOnlyWhenUsed) {
    auto root = Root();
    auto& links = *root.AuxiliaryTransformation->Links->LinksParameters.Get();
    auto& g = *root.Geometry.Get();
    const auto failsOn = [&](const BaseParameterAccessor& p) {
        Auxiliary::BaseValidityChecker checker;
        ConstantCuspValidator(ToolPathTaskContext(&machining)).Validate(checker);
        for (const auto& m : checker.GetMessages())
            for (const UniqueIdentifier& id : m.parameters)
                if (id == p.GetParameterUID()) return true;
        return false;
    };
    // The links group reaches no path: its gap is in use nowhere, so no bound on it is told.
    links.GapSize.SetValue(DoubleValue(100000.0, kMm));
    EXPECT_FALSE(failsOn(links.GapSize));

    // Limit angles are bounded only while the band is switched on.
    g.FirstLimitAngle.SetValue(DoubleValue(120.0, KVUnits::Degree.GetUnit()));
    EXPECT_FALSE(failsOn(g.FirstLimitAngle));
    g.UseLimitAngle.SetValue(true);
    EXPECT_TRUE(failsOn(g.FirstLimitAngle));
}

// A checker that, as a generation's, drops failures of parameters out of use.
class UsageValidityChecker : public Auxiliary::BaseValidityChecker {
public:
    explicit UsageValidityChecker(Machining& machining) : usage_(machining) {}
    bool IsParameterUsed(const BaseParameterAccessor& parameter) override { return usage_(parameter); }

private:
    ConstantCuspChecker usage_;
};

TEST_F(ConstantCuspRules, ChoicesTheCalculationDoesNotComputeAreErrorsOnTheirParameters) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    // The parameters the "not computed" errors name.
    const auto refused = [&] {
        UsageValidityChecker checker(machining);
        ConstantCuspValidator(ToolPathTaskContext(&machining)).Validate(checker);
        std::vector<UniqueIdentifier> ids;
        for (const auto& m : checker.GetMessages())
            if (m.level == Auxiliary::AssertionLevel::Error && m.text.Find(L"not computed") >= 0 &&
                m.text.Find(L"; ") >= 0)
                ids.insert(ids.end(), m.parameters.begin(), m.parameters.end());
        return ids;
    };
    const struct {
        const char* name;
        std::function<void()> set;
        const BaseParameterAccessor* parameter;  // null: nothing refused
    } cases[] = {
        {"defaults", [] {}, nullptr},
        {"UV curves", [&] { g.MachiningGeometry.SetValue(1); }, &g.MachiningGeometry},
        {"steep regions of parallel passes",
         [&] { g.MachiningGeometry.SetValue(0), s.PassForm.SetValue(0), s.ProcessSteepRegion.SetValue(true); },
         &s.ProcessSteepRegion},
        {"steep regions out of use with offsets", [&] { s.PassForm.SetValue(1); }, nullptr},
        {"side passes set by the user", [&] { s.PassesNumberMode.SetValue(1); }, &s.PassesNumberMode},
        {"one pass along the slopes", [&] { s.PassesNumberMode.SetValue(0), g.MachiningGeometry.SetValue(2); }, nullptr},
        {"several passes along the slopes", [&] { s.MultiPassesNumber.SetValue(3); }, &s.MultiPassesNumber},
        // Layers are out of use with offset passes: whatever they hold is not refused.
        {"layers down to a depth with offsets",
         [&] {
             s.MultiPassesNumber.SetValue(1), g.MachiningGeometry.SetValue(0), s.PassForm.SetValue(1);
             s.Layers->LayersNumber.SetValue(3), s.Layers->TotalDepth.SetValue(DoubleValue(4.0, kMm));
         },
         nullptr},
        {"layers of parallel passes down to a depth", [&] { s.PassForm.SetValue(0), s.ProcessSteepRegion.SetValue(false); }, &s.Layers->TotalDepth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const auto ids = refused();
        if (!c.parameter) {
            EXPECT_TRUE(ids.empty());
        } else {
            ASSERT_EQ(ids.size(), 1u);
            EXPECT_EQ(ids.front(), c.parameter->GetParameterUID());
        }
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The rough strategy's rules on a machining: which parameters are in use,
// the values taken from the tool, the cut tolerance limit, the tool logics
// offered per sub-strategy, and no task without a tool.

#include "TestNames.h"
#include "MachiningScene.h"

#include "engine/strategies/trianglebased/RoughChecker.h"
#include "engine/strategies/trianglebased/RoughDefaultGetter.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "engine/framework/ToolPathTaskContext.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/ToolLogics.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::TriangleBased;

namespace {
const kvtypes::Unit* const kMm = KVUnits::Millimeter.GetUnit();

class RoughRules : public Testing::MachiningScene {
protected:
    RoughRules() { machining.GetParameters().SetType(RoughParametersAccessor::GetType(), true); }
    RoughParametersAccessor Root() { return RoughStrategy::GetParameters(machining); }
    double DefaultMm(const BaseParameterAccessor& p) {
        return RoughDefaultGetter(machining).GetDefaultValue(p).AsDoubleValue().GetValueAs(kMm);
    }
};

TEST_F(RoughRules, CycloidAndFlatlandsTakeTheirParametersOutOfUse) {
    auto root = Root();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    RoughChecker checker(machining);
    s.PassForm.SetValue(5);
    for (const BaseParameterAccessor* off : std::vector<const BaseParameterAccessor*>{&g.PartAllowance, &g.AxialOffset,
                                              &g.GlobalOffset, &s.MaxStepover, &g.SafeGap})
        EXPECT_FALSE(checker(*off)) << CString(off->GetParameterDescriptor()->GetSystemName()).ToUtf8();
    for (const BaseParameterAccessor* on : std::vector<const BaseParameterAccessor*>{&g.RadialOffset, &s.RadiusCycloid,
                                             &s.WidthCycloid, &s.MaxStepoverCycloid})
        EXPECT_TRUE(checker(*on)) << CString(on->GetParameterDescriptor()->GetSystemName()).ToUtf8();

    s.PassForm.SetValue(1);
    s.Strategies.SetValue(2);
    EXPECT_FALSE(checker(g.UseStock));
    EXPECT_FALSE(checker(g.StockAllowedExpansion));
    EXPECT_FALSE(checker(s.TotalDepth));
    EXPECT_FALSE(checker(s.MachiningPriority));
    EXPECT_FALSE(checker(g.DirectionArea));
    EXPECT_TRUE(checker(s.Strategies));
}

// The transition members are in use as the link handling sends them for the
// sub-strategy and pass form: offsets of the rough their links within and
// between groups, the gap between them, between layers and areas; adaptive
// roughing its adaptive links; constant Z also those between layers and
// areas by size, a trochoidal one only the kind between layers.
TEST_F(RoughRules, TheTransitionMembersAreInUseAsTheLinksSendThem) {
    auto root = Root();
    auto& s = *root.Strategy.Get();
    auto& t = *root.AuxiliaryTransformation->Transition.Get();
    const auto expect = [&](std::vector<const BaseParameterAccessor*> on, std::vector<const BaseParameterAccessor*> off) {
        RoughChecker checker(machining);
        for (const BaseParameterAccessor* p : on) EXPECT_TRUE(checker(*p)) << CString(p->GetParameterDescriptor()->GetSystemName()).ToUtf8();
        for (const BaseParameterAccessor* p : off) EXPECT_FALSE(checker(*p)) << CString(p->GetParameterDescriptor()->GetSystemName()).ToUtf8();
    };
    s.Strategies.SetValue(0);
    s.PassForm.SetValue(1);
    t.LayerTransitionType.SetValue(3);
    expect({&t.InGroupTransitionType, &t.InGroupMovementType, &t.OutGroupMinDistanceParams, &t.OutGroupMinDistancePercent,
            &t.LayerTransitionType, &t.AreaTransitionType},
           {&t.LayerMovementType, &t.OutGroupMinDistanceValue, &t.TransitionType, &t.AdaptiveGap, &t.LayerInGroupTransitionType,
            &t.AreaSmallTransitionType, &t.AreaLargeMinDistanceValue, &t.AreaLargeExtMinDistanceParams,
            &t.AdaptiveMinDistanceParams});
    s.PassForm.SetValue(0);
    expect({&t.InGroupTransitionType}, {&t.OutGroupMinDistanceParams});
    s.PassForm.SetValue(4);
    expect({&t.TransitionType, &t.AdaptiveGap, &t.AdaptiveMinDistancePercent, &t.LayerTransitionType},
           {&t.MovementType, &t.AdaptiveMinDistanceParams, &t.AdaptiveMinDistanceValue, &t.InGroupTransitionType});
    s.Strategies.SetValue(1);
    s.PassForm.SetValue(1);
    expect({&t.InGroupTransitionType, &t.OutGroupMinDistancePercent, &t.LayerInGroupTransitionType,
            &t.LayerOutGroupMinDistancePercent, &t.AreaSmallTransitionType, &t.AreaLargeMinDistanceValue},
           {&t.LayerTransitionType, &t.AreaTransitionType, &t.TransitionType});
    s.PassForm.SetValue(5);
    expect({&t.LayerTransitionType}, {&t.LayerMovementType, &t.InGroupTransitionType, &t.LayerInGroupTransitionType});
}

// The adaptive links' feed is in use wherever a rough or flat lands clears
// adaptively, zig-zag or not; the climbing and conventional feeds and
// stepovers only zig-zag.
TEST_F(RoughRules, TheAdaptiveLinkFeedIsInUseWithAdaptivePassesEitherWayRound) {
    auto root = Root();
    auto& s = *root.Strategy.Get();
    auto& regimes = *root.MachiningRegimes.Get();
    struct Row {
        int strategies, form;
        bool zigzag, linkFeed, climbFeed;
    };
    for (const Row& row : {Row{0, 4, false, true, false}, Row{0, 4, true, true, true}, Row{2, 4, false, true, false},
                           Row{0, 1, false, false, false}, Row{1, 4, false, false, false}}) {
        s.Strategies.SetValue(row.strategies);
        s.PassForm.SetValue(row.form);
        s.ZigZag.SetValue(row.zigzag);
        RoughChecker checker(machining);
        SCOPED_TRACE(testing::Message() << "strategies " << row.strategies << ", pass form " << row.form << ", zig-zag " << row.zigzag);
        EXPECT_EQ(checker(regimes.AdaptiveLinkFeedRate), row.linkFeed);
        EXPECT_EQ(checker(regimes.ClimbFeedRate), row.climbFeed);
    }
}

TEST_F(RoughRules, LengthsFromTheToolAndTheCutToleranceLimit) {
    auto root = Root();
    auto& s = *root.Strategy.Get();
    EXPECT_DOUBLE_EQ(DefaultMm(s.RadiusCycloid), 0.0);  // no tool
    SetTool(10);
    EXPECT_DOUBLE_EQ(DefaultMm(s.RadiusCycloid), 5.0);
    EXPECT_DOUBLE_EQ(DefaultMm(s.WidthCycloid), 10.0);
    EXPECT_DOUBLE_EQ(DefaultMm(s.MaxStepoverCycloid), 1.0);
    EXPECT_DOUBLE_EQ(DefaultMm(s.MaxStepover), 4.0);

    // Constant Z with a 0.5 mm allowance: 0.1 * (0.5 + 5) = 0.55 mm.
    s.Strategies.SetValue(1);
    root.Geometry->GlobalOffset.SetValueAs(0.5, kMm);
    auto& tolerance = s.ToleranceParams->CutTolerance;
    tolerance.SetValueAs(1.0, kMm);
    EXPECT_NEAR(DefaultMm(tolerance), 0.55, 1e-12);
    tolerance.SetValueAs(0.5, kMm);
    EXPECT_NEAR(DefaultMm(tolerance), 0.5, 1e-12);
    // Rough: the stock expansion (0 here) stands for the allowance.
    s.Strategies.SetValue(0);
    tolerance.SetValueAs(1.0, kMm);
    EXPECT_NEAR(DefaultMm(tolerance), 0.5, 1e-12);
}

TEST_F(RoughRules, ShapedMillsOnlyForRoughAndNoTaskWithoutATool) {
    RoughStrategy strategy;
    EXPECT_EQ(strategy.GetInfoForMachining(machining).PreferredTools.size(), 7u);
    Root().Strategy->Strategies.SetValue(3);
    const auto tools = strategy.GetInfoForMachining(machining).PreferredTools;
    ASSERT_EQ(tools.size(), 6u);
    for (const auto& entry : tools) EXPECT_FALSE(entry.ToolLogic == Tools2::ShapedMillLogic::UID);

    EXPECT_EQ(strategy.CreateTask(ToolPathTaskContext(&machining)), nullptr);
}

}  // namespace

TEST(RoughMigration, OldReverseOrderAndStockSourceOfEarlierVersions) {
    const auto current = RoughParametersAccessor::GetType();
    const auto typeAs = [&](const UniqueIdentifier& id, uint32_t version) {
        return std::make_shared<ParametersType>(current->GetName(), id, version, current->GetDescriptors());
    };
    // The strategy group's former integer switch of the cutting order.
    auto former = std::make_shared<ParameterDescriptor>();
    former->SetUID(UniqueIdentifier::FromString(L"E7D61CFA-7211-4539-B391-1A9F9ED9B37B"));
    former->SetSystemName(CString(L"ReverseOrder"));
    const UniqueIdentifier other = UniqueIdentifier::FromString(L"00000000-0000-0000-0000-0000000000AB");
    const struct {
        const char* what;
        UniqueIdentifier id;
        uint32_t version;
        std::optional<int> oldReverse;
        int storedSource;
        bool reverse;
        int source;
    } cases[] = {
        {"version 130, old switch 2", current->GetUID(), 130, 2, 0, true, 0},
        {"version 130, old switch 0", current->GetUID(), 130, 0, 0, false, 0},
        {"version 133 from the stock becomes picked elements", current->GetUID(), 133, std::nullopt, 1, false, 2},
        {"version 131 ignores the old switch", current->GetUID(), 131, 2, 0, false, 0},
        {"version 134 keeps its values", current->GetUID(), 134, std::nullopt, 1, false, 1},
        {"another type is only re-typed", other, 100, 2, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters set(typeAs(c.id, c.version));
        if (c.oldReverse) {
            Parameters strategy;
            strategy.SetValue(former, IntValue(*c.oldReverse));
            set.SetValue(current->FindDescriptorByName(L"Strategy"), AggregateValue(strategy));
        }
        RoughParametersAccessor(&set).Geometry->SourceGeometry.SetValue(c.storedSource);
        RoughStrategy().RegisterParameters(set);
        EXPECT_EQ(set.GetType(), current);
        RoughParametersAccessor typed(&set);
        EXPECT_EQ(typed.Strategy->ReverseCuttingOrder.GetValue(), c.reverse);
        EXPECT_EQ(typed.Geometry->SourceGeometry.GetValue(), c.source);
    }
}

}  // namespace KAVRI_UNIT_ID

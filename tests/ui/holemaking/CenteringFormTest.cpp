// The centering form's geometry and strategy pages over the plate's
// "Centre all holes"; the cut-tolerance limit of the three cutter forms.

#include "HoleCutterForms.h"

#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"

namespace HoleCutterTests {
namespace KAVRI_UNIT_ID {

namespace {

// hole-1's wall: 8 mm across at (10, 10), through the 20 mm plate.
constexpr Box kHole1Wall{6, 6, 0, 14, 14, 20};

double DepthOfRow(Machining& machining, int row) {
    auto p = HoleCenteringStrategy::GetParameters(machining);
    return p.Geometry.Get()->Holes.GetAt(row)->Depth.GetValueAs(KVUnits::Millimeter);
}

TEST_F(HoleCutterForm, CenteringSafeGapShowsWithTheFixtureInUse) {
    Machining& machining = Named(kCentering);
    Open(machining);
    auto& geometry = Tab<HoleCenteringGeometryTab>(0);
    ASSERT_TRUE(geometry.GetFixtureControl()->GetCheckBox()->IsChecked());
    EXPECT_TRUE(geometry.GetSafeGapInput()->IsVisible());
    // The vice's safety distance is what the input shows until a gap is typed.
    EXPECT_NEAR(geometry.GetSafeGapInput()->GetValue(), 2.0, 1e-9);
    user->Check("Geometry/UseFixture", false);
    EXPECT_FALSE(geometry.GetSafeGapInput()->IsVisible());
    user->Check("Geometry/UseFixture", true);
    EXPECT_TRUE(geometry.GetSafeGapInput()->IsVisible());
}

TEST_F(HoleCutterForm, CenteringStrategySelectsShowTheirInputs) {
    Machining& machining = Named(kCentering);
    Open(machining);
    auto& strategy = Tab<HoleCenteringStrategyTab>(1);
    user->Page(1);
    EXPECT_FALSE(strategy.GetTotalDepthInput()->IsVisible());
    EXPECT_FALSE(strategy.GetExitValueInput()->IsVisible());
    struct Step {
        const char* select;
        int index;
        bool total, exit;
    };
    const Step steps[] = {{"HoleDepth", 1, true, false}, {"HoleBottom", 1, true, true}, {"HoleDepth", 0, false, true},
                          {"HoleBottom", 0, false, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.select) + " " + std::to_string(s.index));
        user->Select(std::string("Strategy/") + s.select, "#" + std::to_string(s.index));
        EXPECT_EQ(strategy.GetTotalDepthInput()->IsVisible(), s.total);
        EXPECT_EQ(strategy.GetExitValueInput()->IsVisible(), s.exit);
    }
    EXPECT_TRUE(strategy.GetPauseInput()->IsVisible());
    EXPECT_TRUE(strategy.GetCutToleranceInput()->IsVisible());
}

TEST_F(HoleCutterForm, CenteringPickOfAHoleWallWritesTheToolsCenteringDepth) {
    Machining& machining = Named(kCentering);
    Open(machining);
    auto& geometry = Tab<HoleCenteringGeometryTab>(0);
    SelectableObject* wall = Face(kHole1Wall);
    const DoubleValue expected = ConverterFunctions::GetCenteringCylHoleDepth(
        wall, ConverterFunctions::GetLcs(DirectGeometryAccessor(&machining.GetGeometrySet()).GetMCS(true)),
        machining.GetTool().GetReferencedTool());
    ASSERT_GT(expected.GetValueAs(KVUnits::Millimeter), 0.0) << "the centre drill enters the 8 mm hole";
    ASSERT_LT(std::abs(expected.GetValueAs(KVUnits::Millimeter) - 2.0), 20.0);

    // A pick while the list's Point select is active adds a row for it.
    user->Focus("Geometry/Holes/Point");
    EXPECT_EQ(Filters(), (std::vector<std::string>{"CylinderFaceFilterWithAxisCheck", "ConeFaceFilterWithAxisCheck",
                                                    "type 23", "type 107"}));
    ASSERT_TRUE(Form().Pick(GenericObjectInfo(wall)));
    ASSERT_EQ(geometry.GetHoleList()->GetSelectedRow(), 6);
    EXPECT_NEAR(DepthOfRow(machining, 6), expected.GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_NEAR(DepthOfRow(machining, 0), 2.0, 1e-9) << "other rows stay";

    // Removing the object only tells the context; the depth stays.
    const size_t before = Notifications();
    user->Remove("Geometry/Holes/Point", 0);
    EXPECT_GT(Notifications(), before);
    EXPECT_NEAR(DepthOfRow(machining, 6), expected.GetValueAs(KVUnits::Millimeter), 1e-9);
}

TEST_F(HoleCutterForm, CenteringPickWithoutToolLeavesTheDepth) {
    Machining& machining = Named(kCentering);
    NoTool(machining);
    Open(machining);
    user->Focus("Geometry/Holes/Point");
    ASSERT_TRUE(Form().Pick(GenericObjectInfo(Face(kHole1Wall))));
    EXPECT_NEAR(DepthOfRow(machining, 6), 0.0, 1e-9) << "the new row keeps its default";
}

// The tolerance's maximum is a twentieth of the tool's diameter on every
// header page change; a value above it comes down to it.
TEST_F(HoleCutterForm, CutToleranceIsLimitedByTheToolOnEveryPageChange) {
    struct Case {
        const char* machining;
        double toolDiameter;
        double limit;
    };
    const Case cases[] = {{kCentering, 10.0, 0.5}, {kCounterbore, 12.0, 0.6}, {kCountersink, 16.0, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machining);
        Machining& machining = Named(c.machining);
        SetToolValue(ToolOf(machining), L"Diameter", DoubleValue(c.toolDiameter, KVUnits::Millimeter));
        Open(machining);
        kvpf::NumericInputControl* input = nullptr;
        if (auto* centering = dynamic_cast<HoleCenteringStrategyTab*>(Form().GetTabs()[1].get()))
            input = centering->GetCutToleranceInput();
        else if (auto* counterbore = dynamic_cast<HoleCounterboreStrategyTab*>(Form().GetTabs()[1].get()))
            input = counterbore->GetCutToleranceInput();
        else
            input = Tab<HoleCountersinkStrategyTab>(1).GetCutToleranceInput();
        user->Page(1);
        ASSERT_TRUE(input->GetRange().max.has_value());
        EXPECT_NEAR(*input->GetRange().max, c.limit, 1e-12);

        input->SetValue(c.limit + 0.1);
        Form().SelectHeaderPage(-1);
        EXPECT_NEAR(input->GetValue(), c.limit + 0.1, 1e-12) << "no page, no limit";
        user->Page(0);
        EXPECT_NEAR(input->GetValue(), c.limit, 1e-12) << "any page, the Geometry page too";
        input->SetValue(c.limit + 1e-10);
        user->Page(3);
        EXPECT_NEAR(input->GetValue(), c.limit + 1e-10, 1e-13) << "within 1e-8 it stays";
        input->SetValue(0.3 * c.limit);
        user->Page(1);
        EXPECT_NEAR(input->GetValue(), 0.3 * c.limit, 1e-12);
    }
}

TEST_F(HoleCutterForm, CutToleranceWithoutToolKeepsTheBuiltRangeAndHidesTheContactPoint) {
    Machining& machining = Named(kCentering);
    NoTool(machining);
    Open(machining);
    auto& strategy = Tab<HoleCenteringStrategyTab>(1);
    user->Page(1);
    ASSERT_TRUE(strategy.GetCutToleranceInput()->GetRange().max.has_value());
    EXPECT_NEAR(*strategy.GetCutToleranceInput()->GetRange().max, 1.0, 1e-12);
    EXPECT_FALSE(strategy.GetTrackingPointControl()->expander->IsVisible());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace HoleCutterTests

namespace HoleCutterTests {
namespace KAVRI_UNIT_ID {

namespace {
TEST(HoleCutterGoldens, CenteringPagesMatchTheGoldenFiles) { ExpectFormPagesMatchGoldens("hole-centering", kCentering); }
}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace HoleCutterTests

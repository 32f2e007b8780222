// The countersink form's geometry and strategy pages over the plate's
// "Countersink the M6 hole" with its 90 degree countersink of 16 mm (2 mm tip).

#include "HoleCutterForms.h"

namespace HoleCutterTests {
namespace KAVRI_UNIT_ID {

namespace {

// The countersink's cone at (25, 20): 12 mm wide at the plate's top.
constexpr Box kSinkCone{19, 14, 17.3, 31, 26, 20};

struct Row {
    double diameter, depth;
};
Row RowOf(Machining& machining, int row) {
    auto p = HoleCountersinkStrategy::GetParameters(machining);
    auto hole = p.Geometry.Get()->Holes.GetAt(row);
    return {hole->Diameter.GetValueAs(KVUnits::Millimeter), hole->Depth.GetValueAs(KVUnits::Millimeter)};
}

size_t DialogUpdates(const HostUI::BaseStrategyForm& form, size_t from) {
    size_t count = 0;
    const auto& log = form.GetEventLog();
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].what == "UpdateDialog") ++count;
    return count;
}

TEST_F(HoleCutterForm, CountersinkDiameterAndDepthFollowEachOtherThroughTheToolsCone) {
    Machining& machining = Named(kCountersink);
    Open(machining);
    auto& geometry = Tab<HoleCountersinkGeometryTab>(0);
    struct Step {
        int column;
        const char* typed;
        Row expected;
    };
    // Depth = (D - 2 mm tip) / 2 / tan 45 degrees, and back; the tip alone cuts at no depth.
    const Step steps[] = {{2, "14", {14.0, 6.0}}, {3, "3", {8.0, 3.0}}, {2, "1", {1.0, 0.0}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("column ") + std::to_string(s.column) + " " + s.typed);
        const size_t logged = Form().GetEventLog().size();
        user->Cell("Geometry/Holes", 0, s.column, s.typed);
        const Row row = RowOf(machining, 0);
        EXPECT_NEAR(row.diameter, s.expected.diameter, 1e-9);
        EXPECT_NEAR(row.depth, s.expected.depth, 1e-9);
        EXPECT_GE(DialogUpdates(Form(), logged), 1u);
    }
    EXPECT_EQ(geometry.GetHoleList()->GetCellText(0, 3), CString(L"0 mm"));
}

TEST_F(HoleCutterForm, CountersinkWithoutToolTypesEachSizeAlone) {
    Machining& machining = Named(kCountersink);
    NoTool(machining);
    Open(machining);
    user->Cell("Geometry/Holes", 0, 2, "14");
    const Row row = RowOf(machining, 0);
    EXPECT_NEAR(row.diameter, 14.0, 1e-9);
    EXPECT_NEAR(row.depth, 5.0, 1e-9);
}

TEST_F(HoleCutterForm, CountersinkPickOfTheConeGivesItsWideRim) {
    Machining& machining = Named(kCountersink);
    Open(machining);
    user->Cell("Geometry/Holes", 0, 2, "8");
    user->Focus("Geometry/Holes/Point");
    // Cone and circle filters, then points and workplanes, whatever cell is current.
    EXPECT_EQ(Filters(), (std::vector<std::string>{"ConeFaceFilterWithAxisCheck", "CirclePlanePathWithNormalCheckFilter",
                                                    "CirclePlaneEdgeWithNormalCheckFilter",
                                                    "CirclePlaneProfileWithNormalCheckFilter", "type 23", "type 107"}));
    ASSERT_TRUE(Form().Pick(GenericObjectInfo(Face(kSinkCone))));  // a new row
    const Row row = RowOf(machining, 1);
    EXPECT_NEAR(row.diameter, 12.0, 1e-6);
    EXPECT_NEAR(row.depth, 5.0, 1e-6) << "the depth follows the picked diameter";

    // Removing the pick only tells the context.
    const size_t before = Notifications();
    user->Remove("Geometry/Holes/Point", 0);
    EXPECT_GT(Notifications(), before);
    EXPECT_NEAR(RowOf(machining, 1).diameter, 12.0, 1e-6);
}

TEST_F(HoleCutterForm, CountersinkPickOfAPointTakesTheToolsDiameterOnlyWhenWider) {
    Machining& machining = Named(kCountersink);
    Open(machining);
    auto& geometry = Tab<HoleCountersinkGeometryTab>(0);
    // At the default depth of 0 the tool cuts its 2 mm tip: wider than the new row's 0.
    user->Focus("Geometry/Holes/Point");
    ASSERT_TRUE(Form().Pick(GenericObjectInfo(Object("hole-1"))));
    EXPECT_NEAR(RowOf(machining, 1).diameter, 2.0, 1e-9);
    // A row already wider keeps its diameter.
    user->Cell("Geometry/Holes", 1, 2, "9");
    geometry.UpdateSelectedHole();
    EXPECT_NEAR(RowOf(machining, 1).diameter, 9.0, 1e-9);
}

TEST_F(HoleCutterForm, CountersinkTotalDepthIsInheritedAndKeptWithinTheToolsWorkingLength) {
    struct Case {
        const char* what;
        std::function<void(Machining&)> tool;
        double max;
    };
    const Case cases[] = {
        {"working length 40 mm",
         [](Machining& m) { SetToolValue(ToolOf(m), L"WorkingLength", DoubleValue(40.0, KVUnits::Millimeter)); }, 40.0},
        {"no tool", [](Machining& m) { NoTool(m); }, 100000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Machining& machining = Named(kCountersink);
        c.tool(machining);
        Open(machining);
        auto& strategy = Tab<HoleCountersinkStrategyTab>(1);
        user->Page(1);
        EXPECT_EQ(strategy.GetHoleBottomSelect(), nullptr);
        EXPECT_FALSE(strategy.GetTotalDepthInput()->IsVisible());
        user->Select("Strategy/HoleDepth", "#1");
        ASSERT_TRUE(strategy.GetTotalDepthInput()->IsVisible());
        ASSERT_TRUE(strategy.GetTotalDepthInput()->GetRange().max.has_value());
        EXPECT_NEAR(*strategy.GetTotalDepthInput()->GetRange().max, c.max, 1e-9);
        EXPECT_EQ(strategy.GetTrackingPointControl()->expander->IsVisible(), c.max < 1000.0);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace HoleCutterTests

namespace HoleCutterTests {
namespace KAVRI_UNIT_ID {

namespace {
TEST(HoleCutterGoldens, CountersinkPagesMatchTheGoldenFiles) { ExpectFormPagesMatchGoldens("hole-countersink", kCountersink); }
}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace HoleCutterTests

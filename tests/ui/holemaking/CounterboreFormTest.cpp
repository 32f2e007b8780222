// The counterbore form's geometry and strategy pages over the plate's
// "Counterbore for the M6 socket head" (11 mm, 6 mm deep at (95, 20)).

#include "HoleCutterForms.h"

namespace HoleCutterTests {
namespace KAVRI_UNIT_ID {

namespace {

// The counterbore's wall and floor: 11 mm across, 6 mm below the plate's top.
constexpr Box kCounterboreWall{89.5, 14.5, 14, 100.5, 25.5, 20};
constexpr Box kCounterboreFloor{89.5, 14.5, 14, 100.5, 25.5, 14};

struct Row {
    double diameter, depth;
};
Row RowOf(Machining& machining, int row) {
    auto p = HoleCounterboreStrategy::GetParameters(machining);
    auto hole = p.Geometry.Get()->Holes.GetAt(row);
    return {hole->Diameter.GetValueAs(KVUnits::Millimeter), hole->Depth.GetValueAs(KVUnits::Millimeter)};
}

TEST_F(HoleCutterForm, CounterboreAPointThenAPlaneFillDiameterAndDepth) {
    Machining& machining = Named(kCounterbore);
    Open(machining);
    user->Row("Geometry/Holes", 0);  // the page offers filters for a row of the list
    user->Focus("Geometry/Holes");
    EXPECT_EQ(Filters(), (std::vector<std::string>{"type 23", "type 107", "CylinderFaceFilterWithAxisCheck"}))
        << "the Point column takes hole walls";
    ASSERT_TRUE(Form().Pick(GenericObjectInfo(Face(kCounterboreWall))));  // a new row
    EXPECT_NEAR(RowOf(machining, 1).diameter, 11.0, 1e-6) << "the wall alone gives the diameter";

    user->Focus("Geometry/Holes/PairObject");
    EXPECT_EQ(Filters(), (std::vector<std::string>{"type 23", "type 107", "PlaneFaceFilter"}))
        << "the PairObject column takes planes";
    ASSERT_TRUE(Form().Pick(GenericObjectInfo(Face(kCounterboreFloor))));
    const Row row = RowOf(machining, 1);
    EXPECT_NEAR(row.diameter, 11.0, 1e-6);
    EXPECT_NEAR(row.depth, 6.0, 1e-6);

    // A size cell current: the selector gets no filters.
    user->Cell("Geometry/Holes", 1, 4, "6");
    Form().RunUpdateSelectionFilters();
    EXPECT_TRUE(Filters().empty());

    // Removing the plane recomputes from the wall alone, which gives no
    // depth, and tells the context.
    const size_t before = Notifications();
    user->Remove("Geometry/Holes/PairObject", 0);
    EXPECT_GT(Notifications(), before);
    EXPECT_NEAR(RowOf(machining, 1).diameter, 11.0, 1e-6);
    EXPECT_NEAR(RowOf(machining, 1).depth, 6.0, 1e-6);
}

TEST_F(HoleCutterForm, CounterboreStrategyPageOfANewMachining) {
    Machining& machining = Named(kCounterbore);
    Open(machining);
    auto& strategy = Tab<HoleCounterboreStrategyTab>(1);
    auto& geometry = Tab<HoleCounterboreGeometryTab>(0);
    user->Page(1);
    EXPECT_FALSE(strategy.GetTotalDepthInput()->IsVisible());
    EXPECT_FALSE(strategy.GetExitValueInput()->IsVisible());
    user->Select("Strategy/HoleDepth", "#1");
    ASSERT_TRUE(strategy.GetTotalDepthInput()->IsVisible());
    EXPECT_NEAR(strategy.GetTotalDepthInput()->GetValue(), 5.0, 1e-9);
    user->Select("Strategy/HoleBottom", "#1");
    ASSERT_TRUE(strategy.GetExitValueInput()->IsVisible());
    EXPECT_NEAR(strategy.GetExitValueInput()->GetValue(), 0.0, 1e-12);

    user->Page(0);
    user->Check("Geometry/UseFixture", false);
    EXPECT_FALSE(geometry.GetSafeGapInput()->IsVisible());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace HoleCutterTests

namespace HoleCutterTests {
namespace KAVRI_UNIT_ID {

namespace {
TEST(HoleCutterGoldens, CounterborePagesMatchTheGoldenFiles) { ExpectFormPagesMatchGoldens("hole-counterbore", kCounterbore); }
}  // namespace

}  // namespace KAVRI_UNIT_ID
}  // namespace HoleCutterTests

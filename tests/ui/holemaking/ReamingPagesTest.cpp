// The reaming form's geometry and strategy pages over examples/plate: what
// reaming does otherwise than drilling (walls only, no cycle type outside
// the pages, repeats of at least one, a safe gap without bound).

#include "TestNames.h"
#include "HolePageFixture.h"

#include "ui/holemaking/forms/ReamingPages.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {

// The same faces as the drilling page's test: a through-hole wall and a drill-point cone.
constexpr const char* kThroughHoleWall = "plate:face:6";
constexpr const char* kDrillPointCone = "plate:face:28";

class ReamingPages : public Kavri::Testing::HolePageFixture {
protected:
    HoleReamingGeometryTab& Geometry() const { return Page<HoleReamingGeometryTab>(0); }
    HoleReamingStrategyTab& Strategy() const { return Page<HoleReamingStrategyTab>(1); }
    HoleReamingParametersAccessor Parameters() const { return HoleReamingStrategy::GetParameters(host->GetMachining()); }
};

TEST_F(ReamingPages, AWallFillsItsRowAndAConeChangesNothing) {
    Open(Named("Ream the 8 mm holes"));
    user->Focus(*Geometry().GetHoleList());
    ASSERT_TRUE(user->Pick(kThroughHoleWall));
    auto p = Parameters();
    const int last = p.Geometry->Holes.GetCount() - 1;
    EXPECT_NEAR(p.Geometry->Holes.GetAt(last)->Diameter.GetValue().GetValueAs(KVUnits::Millimeter), 8.0, 1e-6);
    EXPECT_NEAR(p.Geometry->Holes.GetAt(last)->Depth.GetValue().GetValueAs(KVUnits::Millimeter), 20.0, 1e-6);

    // The scene refuses the cone; a row holding one anyway is left as it is.
    EXPECT_FALSE(user->Pick(kDrillPointCone));
    auto row = p.Geometry->Holes.GetAt(0);
    SelectableObject* cone = scene->Resolve(kDrillPointCone);
    ASSERT_NE(cone, nullptr);
    user->Row(*Geometry().GetHoleList(), 0);
    auto* point = dynamic_cast<kvpf::ObjectSelectControl*>(Geometry().GetHoleList()->GetEditor(0));
    ASSERT_NE(point, nullptr);
    point->SetSingleObject(GenericObjectInfo(cone));
    ASSERT_NE(row->Point.GetObjectInfo(*loaded.document).object, nullptr);
    Geometry().UpdateSelectedHole();
    EXPECT_NEAR(row->Diameter.GetValue().GetValueAs(KVUnits::Millimeter), 8.0, 1e-9);
    EXPECT_NEAR(row->Depth.GetValue().GetValueAs(KVUnits::Millimeter), 20.0, 1e-9);
}

TEST_F(ReamingPages, NoControlOutsideThePagesRepeatsFromOneAndASafeGapWithoutBound) {
    Open(Named("Ream the 8 mm holes"));
    EXPECT_TRUE(Form().GetExternalControls()->GetChildren().empty());
    EXPECT_EQ(Strategy().GetRepeatsInput()->GetRange().min, 1.0);
    EXPECT_NEAR(Strategy().GetRepeatsInput()->GetValue(), 2.0, 1e-12) << "the plate's reaming repeats twice";
    EXPECT_FALSE(Geometry().GetSafeGapInput()->GetRange().min.has_value());

    user->Check(*Geometry().GetFixtureControl()->GetCheckBox(), true);
    EXPECT_TRUE(Geometry().GetSafeGapInput()->IsVisible());
    user->Page(1);
    user->SelectIndex(*Strategy().GetHoleDepthSelect(), Strategy().GetHoleDepthSelect()->FindIndexByCustomId(0));
    user->SelectIndex(*Strategy().GetHoleBottomSelect(), Strategy().GetHoleBottomSelect()->FindIndexByCustomId(0));
    EXPECT_FALSE(Strategy().GetTotalDepthInput()->IsVisible());
    EXPECT_FALSE(Strategy().GetExitValueInput()->IsVisible());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

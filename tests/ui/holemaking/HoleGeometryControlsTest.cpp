// What the hole forms' geometry pages share: the fixture, gouge and collision
// boxes as the drilling page carries them, and the highest hole start over
// the plate's drilling holes.

#include "TestNames.h"
#include "HolePageFixture.h"

#include "engine/framework/MachiningReferences.h"
#include "ui/framework/FormBuilding.h"
#include "ui/holemaking/HoleGeometryControls.h"
#include "ui/holemaking/forms/DrillingPages.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace {

class HoleGeometryControls : public Kavri::Testing::HolePageFixture {};

// A form opened before its tool is set must not lose the user's checks: the
// boxes are disabled, not cleared, and come back ticked once the tool is
// there and the Geometry page is shown again. Other pages leave them alone.
TEST_F(HoleGeometryControls, BoxesWithoutAToolKeepTheirValuesAndOnlyTheGeometryPageLooksAgain) {
    Machining& machining = Named("Drill the through holes");
    Tool* tool = ToolOf(machining);
    ASSERT_NE(tool, nullptr);
    auto p = HoleDrillingStrategy::GetParameters(machining);
    const std::vector<const BoolParameterAccessor*> values{&p.Geometry->GougeCheck, &p.Geometry->CollisionControl,
                                                           &p.Geometry->UseFixture};
    for (const BoolParameterAccessor* value : values) value->SetValue(true);
    machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));

    Open(machining);
    auto& page = Page<HoleDrillingGeometryTab>(0);
    const std::vector<kvpf::ToggleControl*> boxes{page.GetGougeControl()->GetGougeCheckBox(),
                                                  page.GetGougeControl()->GetCollisionCheckBox(),
                                                  page.GetFixtureControl()->GetCheckBox()};
    const CString requiredTool = MW::UI::TranslateKey(L"KavriCAM:RequiredTool");
    for (kvpf::ToggleControl* box : boxes) {
        SCOPED_TRACE(box->GetName().ToUtf8());
        EXPECT_FALSE(box->IsEnabled());
        EXPECT_TRUE(box->IsChecked());
        EXPECT_EQ(box->GetHintText(), requiredTool);
    }
    for (const BoolParameterAccessor* value : values) EXPECT_TRUE(value->GetValue()) << "a disabled box keeps its value";

    machining.SetToolReference(std::make_unique<DirectToolReference>(tool));
    for (int index : {1, 2, 3}) {
        user->Page(index);
        for (kvpf::ToggleControl* box : boxes) EXPECT_FALSE(box->IsEnabled()) << "page " << index;
    }
    user->Page(0);
    for (kvpf::ToggleControl* box : boxes) {
        EXPECT_TRUE(box->IsEnabled()) << box->GetName().ToUtf8();
        EXPECT_TRUE(box->IsChecked()) << box->GetName().ToUtf8();
    }
    for (const BoolParameterAccessor* value : values) EXPECT_TRUE(value->GetValue());
}

// The plate's drilling holes are points at Z 20 mm, Y 10 and 70 mm.
TEST_F(HoleGeometryControls, TheHighestHoleStartIsTakenInTheMachineFrame) {
    Machining& machining = Named("Drill the through holes");
    auto p = HoleDrillingStrategy::GetParameters(machining);
    auto& holes = p.Geometry->Holes;
    CKvw32Doc& document = *loaded.document;

    const MCS above(LCSystem({0, 0, 0.050}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    // Z along global Y: the holes' heights are their Y.
    const MCS sideways(LCSystem({0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    // Two equal axes span no volume: the frame cannot be inverted.
    const MCS singular(LCSystem({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    struct Case {
        const char* what;
        const MCS* mcs;
        std::optional<double> metres;
    };
    const Case cases[] = {
        {"global frame", nullptr, 0.020},
        {"every hole below the origin", &above, -0.030},
        {"the greatest of the heights", &sideways, 0.070},
        {"a singular frame gives nothing, not NaN", &singular, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto height = GetMaxHoleStartHeight(c.mcs, holes.GetCollection(), document);
        ASSERT_EQ(height.has_value(), c.metres.has_value()) << c.what;
        if (c.metres) {
            EXPECT_NEAR(height->GetValueAs(KVUnits::Meter), *c.metres, 1e-12) << c.what;
        }
    }

    // Rows that reference nothing give nothing.
    holes.RemoveAll();
    holes.AddNew();
    EXPECT_FALSE(GetMaxHoleStartHeight(nullptr, holes.GetCollection(), document));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

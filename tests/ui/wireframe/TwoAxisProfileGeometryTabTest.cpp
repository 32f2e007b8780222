// The two-axis profile geometry page in its form over the milling
// example's two-axis machinings: the ordered start points, the section level
// and the Z limits from the model, the section plane's drop, exclusions that
// outlive a missing part, the gouge and collision boxes, the stock rules of a
// page change, the offered qualities and the pick filters.

#include "TwoAxisPageFixture.h"

#include "engine/strategies/wireframe/TwoAxisProfileStrategyAux.h"

#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Testing;
using MW::Wireframe::TwoAxisProfileGeometryTab;

namespace {

constexpr int kPart = 0, kUserDefined = 2;
constexpr int kRough = 0, kProfile = 1;
constexpr int kEquidistant = 1, kCycloid = 5;
constexpr int kMinimizeLinkLength = 0, kUserDefinedStartPoint = 3;

class TwoAxisGeometryPage : public TwoAxisPages {
protected:
    TwoAxisProfileGeometryTab& Tab() { return *geometry; }

    // The document ids of the stored start points, in order.
    std::vector<std::string> StartPointIds() {
        auto p = Parameters();
        std::vector<std::string> ids;
        for (int i = 0; i < p.Geometry->StartPoints.GetCount(); ++i) {
            const GenericObjectInfo info = p.Geometry->StartPoints.GetAt(i)->AsModelRef()->GetValue(*loaded.document);
            ids.push_back(info.object ? loaded.ids.at(info.object) : std::string("?"));
        }
        return ids;
    }
};

// ---------------------------------------------------------------- start points

// The block moves as a whole and keeps its selection; the bounds are those of
// the block's first and last rows in the list, whatever order the user
// selected the rows in.
TEST_F(TwoAxisGeometryPage, StartPointsMoveAsABlockWithinTheList) {
    struct Case {
        std::vector<int> selected;
        const char* button;
        std::vector<std::string> order;
        std::vector<int> selectedAfter;
    };
    const std::vector<std::string> stored{"start-right", "start-back", "start-left"};
    const Case cases[] = {
        {{0, 1}, "MoveDown", {"start-left", "start-right", "start-back"}, {1, 2}},
        {{0, 1}, "MoveUp", stored, {0, 1}},
        {{2}, "MoveUp", {"start-right", "start-left", "start-back"}, {1}},
        // Selected last row first: the block still starts at row 0 and ends at row 2.
        {{2, 0}, "MoveUp", stored, {2, 0}},
        {{2, 0}, "MoveDown", stored, {2, 0}},
        {{}, "MoveDown", stored, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.selected.size()) + " rows");
        Load("outline-start-points");
        Open();
        ASSERT_EQ(StartPointIds(), stored);
        ASSERT_TRUE(Tab().startPointsSelect->IsVisible());
        Tab().startPointsSelect->UserSelectRows(c.selected);
        Run(std::string("click StartPoints/") + c.button);
        EXPECT_EQ(StartPointIds(), c.order);
        EXPECT_EQ(Tab().startPointsSelect->GetSelectedRows(), c.selectedAfter);
        EXPECT_EQ(Tab().startPointsSelect->GetObjectCount(), 3) << "the list shows the model";
    }
}

// Another way of linking the paths hides the ordered points; choosing start
// points again brings them back as they were.
TEST_F(TwoAxisGeometryPage, HidingTheStartPointsKeepsThem) {
    Load("outline-start-points");
    Open();
    Tab().pathsConnectionSelect->UserSelect(Tab().pathsConnectionSelect->FindIndexByCustomId(kMinimizeLinkLength));
    EXPECT_FALSE(Tab().startPointsSelect->IsVisible());
    EXPECT_EQ(StartPointIds().size(), 3u);
    Tab().pathsConnectionSelect->UserSelect(Tab().pathsConnectionSelect->FindIndexByCustomId(kUserDefinedStartPoint));
    EXPECT_TRUE(Tab().startPointsSelect->IsVisible());
    EXPECT_EQ(StartPointIds(), (std::vector<std::string>{"start-right", "start-back", "start-left"}));
    EXPECT_EQ(Tab().startPointsSelect->GetObjectCount(), 3);
}

// ---------------------------------------------------------------- levels

// Both left to the model, with the bottom limit bound to the step's floor
// (5 mm below the frame's origin) since the last refresh: the section level
// starts from the measured bottom, not from the bottom limit's value, which
// is less its face's offset.
TEST_F(TwoAxisGeometryPage, TheSectionLevelFollowsTheMeasuredBottomWhateverTheBottomLimitIsBoundTo) {
    Load("outline");
    {
        auto p = Parameters();
        auto& g = *p.Geometry.Get();
        DoubleValue inherited(0.0, KVUnits::Millimeter);
        inherited.SetFromSource(true);
        g.MinZ->Numeric.SetBaseValue(inherited);
        g.SectionLevel->Numeric.SetBaseValue(inherited);
    }
    Open();
    SelectableObject* floor = scene->Resolve("block:face:3");
    ASSERT_NE(floor, nullptr);
    Tab().minZMarkup->GetModel().SetObject(floor->AsSelScnObj());
    const MCS* mcs = MW::DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true);
    ASSERT_NEAR(Tab().minZMarkup->GetModel().GetFixedOffsetFromGeometry(mcs).GetValueAs(KVUnits::Millimeter), -5.0, 1e-9);
    const double bottom = MW::Wireframe::TwoAxisProfileStrategyAux::GetMinMaxZ(*machining).first.GetValueAs(KVUnits::Millimeter);
    Tab().UpdateDialog();
    auto p = Parameters();
    EXPECT_NEAR(p.Geometry->SectionLevel->Numeric.GetValueAs(KVUnits::Millimeter), bottom, 1e-9);
    EXPECT_TRUE(p.Geometry->SectionLevel->Numeric.GetValue().IsFromSource());
}

// The frame's origin 2 mm below the step's floor (face 3, 25 mm up): the
// plane dropped 5 mm up the frame onto that face stores 3 mm over the face.
TEST_F(TwoAxisGeometryPage, APlaneDroppedOnAFaceStoresItsHeightOverTheFace) {
    Load("outline", [](nlohmann::json& document) { document["coordinateSystems"][0]["origin"] = {0, 0, 23}; });
    Open();
    ASSERT_NE(Tab().planeManip, nullptr);
    Run("drag level1 to 85 50 28 onto block:face:3");
    auto p = Parameters();
    EXPECT_FALSE(p.Geometry->SectionLevel->Geometry.GetValue().IsEmpty());
    EXPECT_NEAR(p.Geometry->SectionLevel->Numeric.GetValueAs(KVUnits::Millimeter), 3.0, 1e-9);
    EXPECT_FALSE(p.Geometry->SectionLevel->Numeric.GetValue().IsFromSource());
}

// ---------------------------------------------------------------- part and checks

// A part missing for a moment leaves the user's exclusions as they were; the
// page turns to picked elements and says why the part cannot be chosen.
TEST_F(TwoAxisGeometryPage, AMissingPartKeepsTheExclusions) {
    Load("outline");
    {
        auto p = Parameters();
        p.Geometry->SourceGeometry.SetValue(kPart);
        p.Geometry->ExcludedGeometries.SetValue(CString(L"7;9"));
    }
    RemovePart();
    Open();
    Refresh();
    auto p = Parameters();
    EXPECT_EQ(Text(p.Geometry->ExcludedGeometries.GetValue()), "7;9");
    EXPECT_EQ(p.Geometry->SourceGeometry.GetValue(), kUserDefined);
    const auto& item = Tab().sourceGeometrySelect->GetItem(Tab().sourceGeometrySelect->FindIndexByCustomId(kPart));
    EXPECT_FALSE(item.enabled);
    EXPECT_EQ(Text(item.hint), Key(L"KavriCAM:RequiredPart"));
    EXPECT_FALSE(Tab().copyPartGeometryButton->IsEnabled());
}

TEST_F(TwoAxisGeometryPage, CopyingThePartTwiceHoldsEachGeometryOnce) {
    Load("outline");
    Open();
    {
        auto p = Parameters();
        p.Geometry->Elements.RemoveAll();
    }
    Tab().copyPartGeometryButton->UserClick();
    auto p = Parameters();
    const int once = p.Geometry->Elements.GetCount();
    ASSERT_GT(once, 0);
    Tab().copyPartGeometryButton->UserClick();
    EXPECT_EQ(Parameters().Geometry->Elements.GetCount(), once);
    EXPECT_EQ(Tab().elementsSelect->GetObjectCount(), once);
}

// Without a tool, or with nothing the checks can look at, the boxes are
// disabled with the reason; what the user chose stays in the machining.
TEST_F(TwoAxisGeometryPage, GougeAndCollisionBoxesKeepTheirValuesWhileUnusable) {
    struct Case {
        const char* name;
        bool removeTool;
        int source;
        const wchar_t* hint;
    };
    const Case cases[] = {
        {"no tool", true, kPart, L"KavriCAM:RequiredTool"},
        {"picked wire only", false, kUserDefined, L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("outline");
        {
            auto p = Parameters();
            p.Geometry->GougeCheck.SetValue(true);
            p.Geometry->CollisionControl.SetValue(true);
            p.Geometry->SourceGeometry.SetValue(c.source);
            if (c.source == kUserDefined) p.Geometry->ExcludedGeometries.SetValue(CString());
        }
        if (c.removeTool) RemoveTool();
        Open();
        if (c.source == kUserDefined) {
            // The part's own faces count too: exclude them all.
            std::vector<CString> ids;
            for (const GenericObjectInfo& info : MW::CamGeometryWrap::ToObjectInfo(MW::Wireframe::TwoAxisProfileStrategyAux::GetGeometriesFromPart(
                     ThePart(), MW::DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true))))
                ids.push_back(MW::GetObjectIdString(info));
            Parameters().Geometry->ExcludedGeometries.SetValue(Kavri::JoinStrings(ids, CString(L";")));
        }
        Run("page 1\npage 0");
        for (kvpf::ToggleControl* box :
             {Tab().gougeCollisionControl->GetGougeCheckBox(), Tab().gougeCollisionControl->GetCollisionCheckBox()}) {
            EXPECT_FALSE(box->IsEnabled());
            EXPECT_EQ(Text(box->GetHintText()), Key(c.hint));
        }
        auto p = Parameters();
        EXPECT_TRUE(p.Geometry->GougeCheck.GetValue());
        EXPECT_TRUE(p.Geometry->CollisionControl.GetValue());
    }
}

// Passes cut from the part's own section keep off it whatever the gouge box
// holds: the box is disabled there (kept as it is), the collision box not.
TEST_F(TwoAxisGeometryPage, TheGougeBoxIsDisabledWhereThePartGivesTheContours) {
    for (const int source : {kPart, kUserDefined}) {
        SCOPED_TRACE(source);
        Load("outline");
        {
            auto p = Parameters();
            p.Geometry->GougeCheck.SetValue(true);
            p.Geometry->SourceGeometry.SetValue(source);
        }
        Open();
        Run("page 1\npage 0");
        EXPECT_EQ(Tab().gougeCollisionControl->GetGougeCheckBox()->IsEnabled(), source == kUserDefined);
        EXPECT_TRUE(Tab().gougeCollisionControl->GetCollisionCheckBox()->IsEnabled());
        EXPECT_TRUE(Parameters().Geometry->GougeCheck.GetValue());
    }
}

// On every page change: roughing takes the stock, unchangeable; a profile,
// its cycloid loops too (their start height follows the switch), lets the
// user choose.
TEST_F(TwoAxisGeometryPage, APageChangeSetsTheStockUseByStrategy) {
    struct Case {
        int type;
        int passForm;
        bool useStockBefore;
        bool enabled;
        bool useStockAfter;
    };
    const Case cases[] = {
        {kRough, kEquidistant, false, false, true},
        {kProfile, kCycloid, true, true, true},
        {kProfile, kCycloid, false, true, false},
        {kProfile, kEquidistant, false, true, false},
        {kProfile, kEquidistant, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.passForm));
        Load("outline");
        {
            auto p = Parameters();
            p.Strategy->StrategyType.SetValue(c.type);
            p.Strategy->PassForm.SetValue(c.passForm);
            p.Geometry->UseStock.SetValue(c.useStockBefore);
        }
        Open();
        Run("page 0");
        EXPECT_EQ(Tab().useStockCheck->IsEnabled(), c.enabled);
        EXPECT_EQ(Parameters().Geometry->UseStock.GetValue(), c.useStockAfter);
        EXPECT_EQ(Tab().useStockCheck->IsChecked(), c.useStockAfter);
    }
}

TEST_F(TwoAxisGeometryPage, GeometryQualityOffersHighStandardAndLow) {
    Load("outline");
    Open();
    std::vector<int> offered;
    for (const kvpf::SelectItem& item : Tab().geometryQualitySelect->GetItems())
        if (item.visible) offered.push_back(item.customId);
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3}));
}

// ---------------------------------------------------------------- pick filters

TEST_F(TwoAxisGeometryPage, EachSelectTakesItsOwnKindsOfPick) {
    Load("outline-start-points");
    Open();
    auto log = [this](kvpf::ObjectSelectControl* active) {
        CFilterOrSet filters;
        Tab().UpdateSelectionFilters(active, filters);
        return filters.GetCallLog();
    };
    const std::vector<std::string> elements = log(Tab().elementsSelect);
    ASSERT_EQ(elements.size(), 7u);
    EXPECT_EQ(elements[0], "Clear");
    EXPECT_NE(elements[1].find("336"), std::string::npos);
    EXPECT_NE(elements[2].find("117"), std::string::npos);
    for (size_t i = 3; i < elements.size(); ++i) EXPECT_EQ(elements[i].rfind("AddFilter ", 0), 0u) << elements[i];

    const std::vector<std::string> points = log(Tab().startPointsSelect);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NE(points[0].find("23"), std::string::npos);
    EXPECT_NE(points[1].find("107"), std::string::npos);

    const std::vector<std::string> level = log(Tab().sectionLevelMarkup->GetGeometrySelect());
    EXPECT_EQ(level.size(), 8u);
    EXPECT_EQ(log(Tab().minZMarkup->GetGeometrySelect()), level);

    auto* areaEditor = dynamic_cast<kvpf::ObjectSelectControl*>(Tab().areaElements.list->GetEditor(0));
    ASSERT_NE(areaEditor, nullptr);
    const std::vector<std::string> area = log(areaEditor);
    ASSERT_EQ(area.size(), 5u);
    EXPECT_EQ(area[0], "SetMode 4");

    // Another way of linking the paths: the list is hidden and takes no pick.
    Tab().pathsConnectionSelect->UserSelect(Tab().pathsConnectionSelect->FindIndexByCustomId(kMinimizeLinkLength));
    EXPECT_TRUE(log(Tab().startPointsSelect).empty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The three-axis profile geometry page over the milling example's machining
// of an open edge and a closed outline: the sides an open element rules out,
// the arrows that flip a row's direction and move its open wires' handles,
// start points in millimetres whatever the document's unit, handles shown on
// the geometry page only, the joining cells, what outlives a missing part or
// tool, and the pick filters.

#include "FilterCalls.h"
#include "ThreeAxisProfileFixture.h"

#include "kavri/forms/Filters.h"
#include "kavri/host/Text.h"
#include "kavri/scene/PickFilters.h"

#include <variant>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Testing;
using nlohmann::json;

namespace {

constexpr int kPart = 0, kUserDefined = 2;
constexpr int kLeft = 0, kOutside = 3, kInside = 4;

json ElementRef(const std::string& object) { return {{"Element", {{"object", object}}}}; }
json EdgeRef(int edge) { return {{"Element", {{"body", "block"}, {"edge", edge}}}}; }

class ThreeAxisGeometryPage : public ThreeAxisProfilePage {
protected:
    const kvpf::SelectItem& SideItem(int id) {
        kvpf::SelectControl* select = geometry->machiningSideSelect;
        return select->GetItem(select->FindIndexByCustomId(id));
    }
};

TEST_F(ThreeAxisGeometryPage, AnOpenElementRulesOutOutsideAndInside) {
    LoadMilling();
    Parameters().Geometry->MachiningSide.SetValue(kInside);
    Open();
    const std::string closedOnly = Key(L"KavriCAM:MW.GeometryTab.EnableOnlyForClosed");
    for (int id : {kOutside, kInside}) {
        EXPECT_FALSE(SideItem(id).enabled) << id;
        EXPECT_EQ(SideItem(id).hint.ToUtf8(), closedOnly) << id;
    }
    EXPECT_EQ(Parameters().Geometry->MachiningSide.GetValue(), kLeft);

    // The part's geometry counts as closed.
    user->Select("SourceGeometry", "#0");
    for (int id : {kOutside, kInside}) EXPECT_TRUE(SideItem(id).enabled) << id;
    EXPECT_NE(SideItem(kOutside).hint.ToUtf8(), closedOnly);
}

TEST_F(ThreeAxisGeometryPage, AnArrowClickFlipsItsRowAndMovesTheOpenWiresHandle) {
    // Two edges of the block's top joined into one run, then the outline.
    const MillingCopy copy([](json& document) {
        json elements = json::array({EdgeRef(6), EdgeRef(7), ElementRef("block-outline")});
        elements[1]["Joining"] = true;
        MachiningOf(document, "edge-and-outline")["parameters"]["Geometry/Elements"] = elements;
    });
    Load(copy.File());
    Open();
    EXPECT_TRUE(geometry->targetArrowManips.empty()) << "no row selected, no arrows";
    user->Row("Elements", 2);
    EXPECT_EQ(geometry->targetArrowManips.size(), 3u) << "an arrow on every element";
    EXPECT_TRUE(geometry->wireManips.empty()) << "the outline lies in no run";
    user->Row("Elements", 1);
    EXPECT_EQ(geometry->targetArrowManips.size(), 3u);
    EXPECT_EQ(geometry->wireManips.size(), 1u) << "the run of the two edges";

    const auto entries = MarkerEntries();
    ASSERT_EQ(entries.size(), 3u);
    const mnp3d::PointOnPathManip* open = nullptr;
    for (const auto* entry : entries)
        if (entry->element == 0) open = entry->marker.get();
    ASSERT_NE(open, nullptr);
    EXPECT_DOUBLE_EQ(open->GetDynamicPosition(), 0.0);
    int listEvents = 0;
    geometry->elementsList->OnCellChanged() += [&](int, int) { ++listEvents; };

    const KVM::SSE::Vector3d before = geometry->targetArrowManips.at(0)[0]->GetDirection();
    user->ClickHandle(geometry->targetArrowManips.at(0)[0]->GetName());
    EXPECT_TRUE(Parameters().Geometry->Elements.GetAt(0)->Reverse.GetValue());
    const KVM::SSE::Vector3d after = geometry->targetArrowManips.at(0)[0]->GetDirection();
    EXPECT_NEAR(after.x, -before.x, 1e-12);
    EXPECT_NEAR(open->GetDynamicPosition(), 160.0, 1e-9) << "the edge's end";
    EXPECT_EQ(geometry->elementsList->GetCellCheck(0, MW::Wireframe::threeAxisReverseColumn), kvpf::CheckState::Checked);
    EXPECT_EQ(listEvents, 0);
    // A refresh of the list keeps the reversed handle at the end.
    geometry->OnElementsUpdated();
    EXPECT_NEAR(open->GetDynamicPosition(), 160.0, 1e-9);

    user->ClickHandle(geometry->targetArrowManips.at(0)[0]->GetName());
    EXPECT_FALSE(Parameters().Geometry->Elements.GetAt(0)->Reverse.GetValue());
    EXPECT_DOUBLE_EQ(open->GetDynamicPosition(), 0.0);
}

TEST_F(ThreeAxisGeometryPage, StartPointsAreMillimetresAlongTheWireInAnyDocumentUnit) {
    struct Case {
        const char* unit;
        double metre;  // one metre in the document's unit
    } cases[] = {{"mm", 1000.0}, {"in", 1.0 / 0.0254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const MillingCopy copy([&](json& document) {
            document["units"]["length"] = c.unit;
            const double end = 0.125 * c.metre;
            document["paths"].push_back({{"id", "bar"}, {"name", "A bar of 125 mm"}, {"plane", "top"},
                                         {"curve", {{"polyline", json::array({{0, -10}, {end, -10}})}}}});
            MachiningOf(document, "edge-and-outline")["parameters"]["Geometry/Elements"] =
                json::array({ElementRef("bar"), ElementRef("block-outline")});
        });
        Load(copy.File());
        Open();
        ASSERT_EQ(StartPoints(0).size(), 1u);
        EXPECT_NEAR(StartPoints(0)[0], 125.0, 1e-9);
        EXPECT_EQ(StartPoints(1), std::vector<double>{0.0}) << "a closed wire starts at 0";
        host->Close();
        host.reset();
    }
}

TEST_F(ThreeAxisGeometryPage, HandlesAreShownOnTheGeometryPageOnly) {
    LoadMilling();
    Open();
    auto shown = [&] {
        std::vector<bool> visible;
        for (const auto* entry : MarkerEntries()) visible.push_back(entry->marker->IsVisible());
        return visible;
    };
    ASSERT_EQ(MarkerEntries().size(), 2u);
    EXPECT_EQ(shown(), std::vector<bool>({true, true}));
    user->Page(1);
    EXPECT_EQ(shown(), std::vector<bool>({false, false}));
    // A refresh on another page leaves them hidden.
    Refresh();
    EXPECT_EQ(shown(), std::vector<bool>({false, false}));
    user->Page(0);
    EXPECT_EQ(shown(), std::vector<bool>({true, true}));
    user->Select("SourceGeometry", "#0");
    EXPECT_EQ(shown(), std::vector<bool>({false, false}));
}

TEST_F(ThreeAxisGeometryPage, HandlesOfferNoTranslateToPoint) {
    LoadMilling();
    Open();
    const std::wstring item = Kavri::I18n::Translate(L"Manipulators.PointOnPath.PopupMenu.TranslateToPoint.Full").str();
    ASSERT_FALSE(MarkerEntries().empty());
    for (const auto* entry : MarkerEntries()) {
        const mnp3d::PopupMenu& menu = entry->marker->GetPositionElem()->GetPopupMenu();
        EXPECT_EQ(menu.GetItemCount(), 2);
        for (int i = 0; i < menu.GetItemCount(); ++i) EXPECT_NE(menu.GetItemText(i), item);
    }
}

TEST_F(ThreeAxisGeometryPage, OnlyAnEdgeAfterAnEdgeJoinsTheRowBefore) {
    const MillingCopy copy([](json& document) {
        json elements = json::array({EdgeRef(6), EdgeRef(7), ElementRef("block-outline"), EdgeRef(8)});
        elements[2]["Joining"] = true;
        MachiningOf(document, "edge-and-outline")["parameters"]["Geometry/Elements"] = elements;
    });
    Load(copy.File());
    Open();
    kvpf::SimpleListControl* list = geometry->elementsList;
    const int joining = MW::Wireframe::threeAxisJoiningColumn;
    const bool editable[] = {false, true, false, false};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(list->IsCellEditable(row, joining), editable[row]) << row;
    EXPECT_EQ(list->GetCellCheck(2, joining), kvpf::CheckState::Unchecked);
    EXPECT_FALSE(Parameters().Geometry->Elements.GetAt(2)->Joining.GetValue()) << "the stored flag follows the cell";
}

TEST_F(ThreeAxisGeometryPage, WithoutAPartTheExclusionsStayAndPickedElementsTakeOver) {
    LoadMilling();
    {
        auto p = Parameters();
        p.Geometry->SourceGeometry.SetValue(kPart);
        p.Geometry->ExcludedGeometries.SetValue(CString(L"12;13"));
    }
    RemovePart();
    Open();
    auto p = Parameters();
    EXPECT_EQ(p.Geometry->ExcludedGeometries.GetValue().ToUtf8(), "12;13");
    EXPECT_EQ(p.Geometry->SourceGeometry.GetValue(), kUserDefined);
    const kvpf::SelectItem& item = geometry->sourceGeometrySelect->GetItem(geometry->sourceGeometrySelect->FindIndexByCustomId(kPart));
    EXPECT_FALSE(item.enabled);
    EXPECT_EQ(item.hint.ToUtf8(), Key(L"KavriCAM:RequiredPart"));
    EXPECT_TRUE(geometry->elementsList->IsVisible());
}

TEST_F(ThreeAxisGeometryPage, GougeAndCollisionBoxesWaitForTheToolKeepingTheirValues) {
    LoadMilling();
    {
        auto p = Parameters();
        p.Geometry->GougeCheck.SetValue(true);
        p.Geometry->CollisionControl.SetValue(true);
    }
    Open();
    kvpf::ToggleControl* boxes[] = {geometry->gougeCollisionControl->GetGougeCheckBox(),
                                    geometry->gougeCollisionControl->GetCollisionCheckBox()};
    for (kvpf::ToggleControl* box : boxes) EXPECT_TRUE(box->IsEnabled());
    SetTool(nullptr);
    geometry->UpdateGougeCollisionState();
    Refresh();
    for (kvpf::ToggleControl* box : boxes) {
        EXPECT_FALSE(box->IsEnabled());
        EXPECT_EQ(box->GetHintText().ToUtf8(), Key(L"KavriCAM:RequiredTool"));
    }
    auto p = Parameters();
    EXPECT_TRUE(p.Geometry->GougeCheck.GetValue());
    EXPECT_TRUE(p.Geometry->CollisionControl.GetValue());
}

// ---------------------------------------------------------------- pick filters

using Kavri::Testing::FilterCalls;

TEST_F(ThreeAxisGeometryPage, EachSelectAddsItsFiltersWhileItTakesThePicks) {
    LoadMilling();
    Open();
    using namespace Kavri::Cam::Pemlo;
    const KVM::SSE::Vector3d z{0, 0, 1};
    auto* elementsEditor = dynamic_cast<kvpf::ObjectSelectControl*>(geometry->elementsList->GetEditor(0));
    ASSERT_NE(elementsEditor, nullptr);
    struct Case {
        const char* name;
        kvpf::ObjectSelectControl* select;
        bool active;
        std::vector<std::string> calls;
    } cases[] = {
        {"elements", elementsEditor, true,
         FilterCalls({std::make_shared<ProfileNotParallelAxisCheckFilter>(z, 0, true),
                std::make_shared<PathNotParallelAxisCheckFilter>(z, 0, true),
                std::make_shared<FaceNotParallelAxisCheckFilter>(z, true),
                std::make_shared<EdgeNotParallelAxisCheckFilter>(z, true),
                std::make_shared<LoopNotParallelAxisCheckFilter>(z, true)})},
        {"area", geometry->areaElementsSelect, true,
         FilterCalls({"SetMode 4", MW::UI::MakeTypeFilter(22), MW::UI::MakeTypeFilter(25),
                std::make_shared<ClosedProfile3DFilter>(true), std::make_shared<ClosedPath3DFilter>(true)})},
        {"area, not taking the picks", geometry->areaElementsSelect, false, {}},
        {"the part's select", geometry->partGeometrySelect, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->GetForm()->ActivateObjectSelect(c.active ? c.select : nullptr);
        CFilterOrSet filters;
        geometry->UpdateSelectionFilters(c.select, filters);
        EXPECT_EQ(filters.GetCallLog(), c.calls);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The constant-cusp geometry page on a test form over the constant-cusp
// machinings of examples/mould: the pick filters of each select, the start
// points the markers write (padded to the wire's slot, every row of the
// dragged object, open wires by their length in any length unit), the
// label's text, the kinds the tool and the picks allow, exclusions and check
// boxes that outlive a missing part or tool, and a scripted scenario against
// a golden file of each step.

#include "FilterCalls.h"
#include "FormSteps.h"
#include "ExampleCopy.h"
#include "TestData.h"
#include "TestFiles.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspParametersAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/scene/DocumentScene.h"
#include "kavri/scene/PickFilters.h"
#include "ui/framework/FormBuilding.h"
#include "ui/milling/StartPointMarkers.h"
#include "ui/trianglebased/ConstantCuspGeometryTab.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <variant>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using nlohmann::json;
using TriangleBased::ConstantCuspGeometryTab;
namespace HostUI = Kavri::Cam::UI;
namespace Markers = Kavri::Cam::MW::UI::Milling;

namespace {

constexpr int kMesh = 0, kUVCurves = 1, kAngles = 2;
constexpr int kPart = 0, kUserDefined = 2;

using Kavri::Testing::ReadFile;

std::string Key(const wchar_t* key) { return MW::UI::TranslateKey(key).ToUtf8(); }

class LambdaUI : public HostUI::IStrategyUI {
public:
    ConstantCuspGeometryTab* tab = nullptr;
    std::shared_ptr<HostUI::BaseStrategyForm> CreateForm(std::shared_ptr<HostUI::IStrategyFormContext> context) override {
        auto form = std::make_shared<MW::UI::StrategyForm>(context, L"ConstantCuspGeometryTestForm");
        auto page = std::make_unique<ConstantCuspGeometryTab>(form.get(), L"Geometry", form->GetCtx());
        tab = page.get();
        form->AddTab(std::move(page));
        return form;
    }
};

// The mould's job, changed by the test and written beside the mould's solid.
class Job : public Kavri::Testing::ExampleCopy {
public:
    explicit Job(const std::function<void(json&)>& change = {}) : ExampleCopy("mould", "kavri-cusp-geometry-", change) {}
};

using Kavri::Testing::MachiningOf;

class ConstantCuspGeometryPage : public ::testing::Test {
protected:
    void TearDown() override {
        if (host) host->Close();
    }

    void Load(const std::filesystem::path& file, const std::string& id = "finish-cusp-uv") {
        loaded = Kavri::Testing::LoadModuleDocument(file);
        machining = Kavri::Testing::FindMachining(loaded, id);
        ASSERT_NE(machining, nullptr) << id;
    }
    void LoadMould(const std::string& id = "finish-cusp-uv") {
        Load(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"), id);
    }

    ConstantCuspGeometryTab& Open() {
        Kavri::Testing::OpenOverScene(loaded, *machining, ui, scene, host, user);
        return *ui.tab;
    }

    TriangleBased::ConstantCuspParametersAccessor Parameters() {
        return TriangleBased::ConstantCuspParametersAccessor(&machining->GetParameters());
    }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr); }
    void RemoveTool() { machining->SetToolReference(std::make_unique<DirectToolReference>(nullptr)); }

    std::vector<double> StartPoints(int row) {
        auto p = Parameters();
        std::vector<double> values;
        if (const auto entry = p.Geometry->ControlGeometry.GetAt(row))
            for (int j = 0; j < entry->StartPoints.GetCount(); ++j)
                values.push_back(entry->StartPoints.GetAt(j)->Value.GetValueAs(KVUnits::Millimeter));
        return values;
    }
    // The markers of the page, by their name in the scene.
    std::vector<const Markers::StartPointMarkers::Entry*> MarkerEntries() {
        std::vector<const Markers::StartPointMarkers::Entry*> out;
        for (const auto& [key, entries] : ui.tab->startPointManips->GetEntries())
            for (const auto& entry : entries) out.push_back(&entry);
        return out;
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    LambdaUI ui;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene;
    std::unique_ptr<HostUI::FormHost> host;
    std::unique_ptr<HostUI::ScriptedUser> user;
};

// ---------------------------------------------------------------- start points

TEST(ConstantCuspStartPoints, AWireBeyondTheStoredStartPointsKeepsItsSlot) {
    Kavri::Cam::Parameters set(TargetElementParametersAccessor::GetType());
    TargetElementParametersAccessor row(&set);
    Markers::SetStartPointValue(row, 2, DoubleValue(7.0, KVUnits::Millimeter));
    ASSERT_EQ(row.StartPoints.GetCount(), 3);
    EXPECT_DOUBLE_EQ(row.StartPoints.GetAt(0)->Value.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_DOUBLE_EQ(row.StartPoints.GetAt(1)->Value.GetValueAs(KVUnits::Millimeter), 0.0);
    EXPECT_DOUBLE_EQ(row.StartPoints.GetAt(2)->Value.GetValueAs(KVUnits::Millimeter), 7.0);
    // A stored slot is written over, the others stay.
    Markers::SetStartPointValue(row, 0, DoubleValue(0.5, KVUnits::Meter));
    EXPECT_EQ(row.StartPoints.GetCount(), 3);
    EXPECT_DOUBLE_EQ(row.StartPoints.GetAt(0)->Value.GetValueAs(KVUnits::Millimeter), 500.0);
    EXPECT_DOUBLE_EQ(row.StartPoints.GetAt(2)->Value.GetValueAs(KVUnits::Millimeter), 7.0);
}

TEST_F(ConstantCuspGeometryPage, MarkersStoreOpenWiresByLengthAndClosedOnesFromZeroOnce) {
    LoadMould();
    Open();
    // Open curve first (125 mm long), then the closed one, which had no start point.
    EXPECT_EQ(StartPoints(0), std::vector<double>{125.0});
    EXPECT_EQ(StartPoints(1), std::vector<double>{0.0});
    const auto entries = MarkerEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0]->closed);
    EXPECT_TRUE(entries[1]->closed);
    // The open wire's handle stays at its start; only the closed one can be dragged.
    EXPECT_DOUBLE_EQ(entries[0]->marker->GetDynamicPosition(), 0.0);
    EXPECT_FALSE(entries[0]->marker->GetPositionElem()->IsDraggable());
    EXPECT_TRUE(entries[1]->marker->GetPositionElem()->IsDraggable());

    // Another refresh makes no marker and writes nothing.
    const size_t manips = scene->GetManips().size();
    ui.tab->UpdateDialog();
    EXPECT_EQ(scene->GetManips().size(), manips);
    EXPECT_EQ(MarkerEntries()[1]->marker, entries[1]->marker);
    EXPECT_EQ(StartPoints(1), std::vector<double>{0.0});
}

TEST_F(ConstantCuspGeometryPage, ReversingAnOpenWireMovesItsHandleToTheEndAndBack) {
    LoadMould();
    ConstantCuspGeometryTab& tab = Open();
    const mnp3d::PointOnPathManip* open = MarkerEntries()[0]->marker.get();
    tab.ToggleControlElementReverse(0);
    EXPECT_TRUE(Parameters().Geometry->ControlGeometry.GetAt(0)->Reverse.GetValue());
    EXPECT_DOUBLE_EQ(open->GetDynamicPosition(), 125.0);
    // The list's refresh keeps the reversed handle at the end.
    tab.OnControlGeometryUpdated();
    EXPECT_DOUBLE_EQ(open->GetDynamicPosition(), 125.0);
    tab.ToggleControlElementReverse(0);
    EXPECT_FALSE(Parameters().Geometry->ControlGeometry.GetAt(0)->Reverse.GetValue());
    EXPECT_DOUBLE_EQ(open->GetDynamicPosition(), 0.0);
    tab.OnControlGeometryUpdated();
    EXPECT_DOUBLE_EQ(open->GetDynamicPosition(), 0.0);
}

TEST_F(ConstantCuspGeometryPage, AnOpenWireStoresItsLengthInMillimetresInAnInchDocument) {
    const Job job([](json& document) {
        document["units"]["length"] = "in";
        // 0.125 m in inches; the solids keep their size, the raw block shrinks to inches.
        document["paths"] = json::array({{{"id", "cusp-open-curve"},
                                          {"name", "Open control curve"},
                                          {"curve", {{"polyline", json::array({{0, 0}, {0.125 / 0.0254, 0}})}}}}});
        document.erase("profiles");
        json& cusp = MachiningOf(document, "finish-cusp-uv");
        cusp["parameters"]["Geometry/ControlGeometry"] = json::array({{{"Element", "cusp-open-curve"}}});
    });
    Load(job.File());
    Open();
    ASSERT_EQ(StartPoints(0).size(), 1u);
    EXPECT_NEAR(StartPoints(0)[0], 125.0, 1e-9);
}

TEST(ConstantCuspStartPoints, TheLabelShowsThePointInTheMachiningFrameInTheDocumentUnit) {
    CKvw32Doc mm;
    mm.SetLinearUnit(KVUnits::Millimeter.GetUnit());
    CKvw32Doc inch;
    inch.SetLinearUnit(KVUnits::Inch.GetUnit());
    const MCS turned(LCSystem({0.01, 0.02, 0.03}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
    struct Case {
        const char* name;
        const CKvw32Doc* document;
        const MCS* mcs;
        KVM::SSE::Vector3d point;
        const char* text;
    } cases[] = {
        {"mm, global frame", &mm, nullptr, {0.06, 0, 0}, "X=60.00\nY=0.00\nZ=0.00"},
        {"inch, global frame", &inch, nullptr, {0.0254, 0.0508, -0.0127}, "X=1.00\nY=2.00\nZ=-0.50"},
        {"mm, turned frame", &mm, &turned, {0.06, 0.02, 0.03}, "X=0.00\nY=-50.00\nZ=0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Markers::StartPointLabelText(c.point, c.mcs, *c.document).ToUtf8(), c.text) << c.name;
}

// ---------------------------------------------------------------- pick filters

using Kavri::Testing::FilterCalls;

std::shared_ptr<CSearchFilter> Type(int code) { return MW::UI::MakeTypeFilter(code); }

TEST_F(ConstantCuspGeometryPage, EachSelectAddsItsFiltersInOrder) {
    LoadMould();
    ConstantCuspGeometryTab& tab = Open();
    using namespace Kavri::Cam::Pemlo;
    auto closedPath = [](bool closed) { return std::make_shared<ClosedPath3DFilter>(closed); };
    auto closedProfile = [](bool closed) { return std::make_shared<ClosedProfile3DFilter>(closed); };
    auto editorOf = [](kvpf::SimpleListControl* list) { return dynamic_cast<kvpf::ObjectSelectControl*>(list->GetEditor(0)); };
    // The set's filters so far, combined; the page drops the answer.
    const std::string combined =
        "Combine " + CFilterAndSet({std::make_shared<ClosedEdgeFilter>(false), closedPath(false), closedProfile(false)})
                         .Describe();
    const std::vector<std::string> limitTypes =
        FilterCalls({Type(107), Type(115), Type(166), Type(25), Type(24), Type(23), Type(70), Type(97)});
    struct Case {
        const char* name;
        int machiningGeometry;
        int controlMode;
        std::function<kvpf::ObjectSelectControl*()> active;
        std::vector<std::string> calls;
    } cases[] = {
        {"elements, mesh", kMesh, 0, [&] { return editorOf(tab.elementsList); },
         FilterCalls({"Clear", Type(336), Type(117), Type(25), Type(22), Type(309), closedPath(true), closedProfile(true)})},
        {"elements, UV curves", kUVCurves, 0, [&] { return editorOf(tab.elementsList); },
         FilterCalls({"SetMode 4", Type(25), Type(22), Type(309), closedPath(true), closedProfile(true)})},
        {"control, auto", kUVCurves, 0, [&] { return editorOf(tab.controlGeometryList); },
         FilterCalls({"SetMode 4", Type(166), Type(70), Type(24), Type(25), Type(22)})},
        {"control, perpendicular curve", kUVCurves, 1, [&] { return editorOf(tab.controlGeometryList); },
         FilterCalls({std::make_shared<ClosedEdgeFilter>(false), closedPath(false), closedProfile(false), combined})},
        {"control, parallel curve", kUVCurves, 2, [&] { return editorOf(tab.controlGeometryList); },
         FilterCalls({Type(166), Type(70), Type(25), Type(24), std::make_shared<LoopOutInCheckFilter>(1)})},
        {"control, between curves", kUVCurves, 4, [&] { return editorOf(tab.controlGeometryList); },
         FilterCalls({Type(166), Type(70), Type(25), Type(24), std::make_shared<LoopOutInCheckFilter>(1)})},
        {"control, parallel surface", kUVCurves, 3, [&] { return editorOf(tab.controlGeometryList); },
         FilterCalls({"SetMode 4", Type(25), closedProfile(true)})},
        {"control, between surfaces", kUVCurves, 5, [&] { return editorOf(tab.controlGeometryList); },
         FilterCalls({"SetMode 4", Type(25), closedProfile(true), closedPath(true)})},
        {"control, unknown mode", kUVCurves, 9, [&] { return editorOf(tab.controlGeometryList); }, {}},
        {"area elements", kMesh, 0, [&] { return editorOf(tab.areaElements.list); },
         FilterCalls({"SetMode 4", Type(25), Type(22), closedPath(true), closedProfile(true)})},
        {"top limit", kMesh, 0, [&] { return tab.maxZMarkup->GetGeometrySelect(); }, limitTypes},
        {"bottom limit", kMesh, 0, [&] { return tab.minZMarkup->GetGeometrySelect(); }, limitTypes},
        {"bottom limit switched off", kMesh, 0,
         [&] {
             tab.minZMarkup->GetMainControl()->SetVisible(false);
             return tab.minZMarkup->GetGeometrySelect();
         },
         {}},
        {"the part's select", kMesh, 0, [&] { return tab.partGeometrySelect; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto p = Parameters();
            p.Geometry->MachiningGeometry.SetValue(c.machiningGeometry);
            p.Geometry->ControlGeometryMode.SetValue(c.controlMode);
        }
        tab.UpdateDialog();
        kvpf::ObjectSelectControl* active = c.active();
        ASSERT_NE(active, nullptr);
        CFilterOrSet filters;
        tab.UpdateSelectionFilters(active, filters);
        EXPECT_EQ(filters.GetCallLog(), c.calls);
    }
}

// ---------------------------------------------------------------- refresh checks

TEST_F(ConstantCuspGeometryPage, PickedVolumesRuleOutUVCurvesUnlessThePartIsTheSource) {
    LoadMould("finish-cusp-offsets");
    ConstantCuspGeometryTab& tab = Open();
    {
        auto p = Parameters();
        p.Geometry->SourceGeometry.SetValue(kUserDefined);
        Kavri::Cam::Parameters row(TargetElementParametersAccessor::GetType());
        TargetElementParametersAccessor element(&row);
        auto* mould = dynamic_cast<SelectableObject*>(loaded.document->FindObject(UidOfDocumentId("mould")));
        ASSERT_NE(mould, nullptr);
        element.Element.SetValue(loaded.document->ReferenceOf(mould));
        p.Geometry->Elements.Add(AggregateValue(std::move(row)));
    }
    tab.UpdateDialog();
    const auto item = [&](int id) { return tab.machiningGeometrySelect->GetItem(tab.machiningGeometrySelect->FindIndexByCustomId(id)); };
    EXPECT_FALSE(item(kUVCurves).enabled);
    EXPECT_EQ(item(kUVCurves).hint.ToUtf8(), Key(L"KavriCAM:NotSupportVolumeBody"));
    EXPECT_TRUE(item(kMesh).enabled);
    Parameters().Geometry->SourceGeometry.SetValue(kPart);
    tab.UpdateDialog();
    EXPECT_TRUE(item(kUVCurves).enabled);
}

TEST_F(ConstantCuspGeometryPage, ARefreshWithoutAPartKeepsTheExcludedGeometries) {
    LoadMould("finish-cusp-offsets");
    ConstantCuspGeometryTab& tab = Open();
    Parameters().Geometry->ExcludedGeometries.SetValue(CString(L"12;13"));
    RemovePart();
    tab.UpdateDialog();
    EXPECT_EQ(Parameters().Geometry->ExcludedGeometries.GetValue().ToUtf8(), "12;13");
    // The part's source is not offered without a part.
    const int index = tab.sourceGeometrySelect->FindIndexByCustomId(kPart);
    EXPECT_FALSE(tab.sourceGeometrySelect->GetItem(index).enabled);
    EXPECT_EQ(tab.sourceGeometrySelect->GetItem(index).hint.ToUtf8(), Key(L"KavriCAM:RequiredPart"));
}

TEST_F(ConstantCuspGeometryPage, GougeAndCollisionBoxesWaitForTargetsAndToolKeepingTheirValues) {
    LoadMould("finish-cusp-offsets");
    ConstantCuspGeometryTab& tab = Open();
    {
        auto p = Parameters();
        p.Geometry->GougeCheck.SetValue(true);
        p.Geometry->CollisionControl.SetValue(true);
    }
    kvpf::ToggleControl* boxes[] = {tab.gougeCollisionControl->GetGougeCheckBox(),
                                    tab.gougeCollisionControl->GetCollisionCheckBox()};
    auto expectState = [&](bool enabled, const std::string& hint) {
        for (kvpf::ToggleControl* box : boxes) {
            EXPECT_EQ(box->IsEnabled(), enabled);
            if (!hint.empty()) {
                EXPECT_EQ(box->GetHintText().ToUtf8(), hint);
            }
        }
        auto p = Parameters();
        EXPECT_TRUE(p.Geometry->GougeCheck.GetValue());
        EXPECT_TRUE(p.Geometry->CollisionControl.GetValue());
    };
    tab.UpdateGougeCollisionState();
    expectState(true, "");

    RemoveTool();
    tab.UpdateGougeCollisionState();
    expectState(false, Key(L"KavriCAM:RequiredTool"));

    RemovePart();
    tab.UpdateGougeCollisionState();
    expectState(false, Key(L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint"));
}

TEST_F(ConstantCuspGeometryPage, ThePartDialogExcludesGeometryAfterItsClickReturned) {
    LoadMould("finish-cusp-offsets");
    ConstantCuspGeometryTab& tab = Open();
    tab.partButton->UserClick();
    ASSERT_NE(tab.partInfoDialog, nullptr);
    EXPECT_TRUE(tab.partInfoDialog->IsColumnIncludeUsed()) << "the source is the part";
    // The click's accessors are gone; the dialog writes through its own.
    kvpf::SimpleListControl* rows = tab.partInfoDialog->GetList();
    int geometry = -1;
    for (int row = 0; row < rows->GetRowCount() && geometry < 0; ++row)
        if (rows->GetCellCheck(row, HostUI::PartInfoDialog::kIncludeColumn)) geometry = row;
    ASSERT_GE(geometry, 0);
    rows->UserEditCell(geometry, HostUI::PartInfoDialog::kIncludeColumn, CString(L"off"));
    EXPECT_FALSE(Parameters().Geometry->ExcludedGeometries.GetValue().IsEmpty());
    // The mould is the part's one geometry: nothing of it is left to machine.
    EXPECT_EQ(tab.partGeometryButton->GetHintText().ToUtf8(), Key(L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint"));
    host->GetForm()->SuspendCommand();
    EXPECT_EQ(tab.partInfoDialog, nullptr);
}

// ---------------------------------------------------------------- scripted scenario

// What the scenario watches: the machining-geometry items, the geometry
// lists' directions and start points, the markers and arrows in the scene.
// Rounded to 1e-6, without the sign of a zero.
double Round(double value) { return std::round(value * 1e6) / 1e6 + 0.0; }

json State(ConstantCuspGeometryTab& tab, Machining& machining, const Kavri::Scene::DocumentScene& scene) {
    json state;
    TriangleBased::ConstantCuspParametersAccessor p(&machining.GetParameters());
    state["MachiningGeometry"] = p.Geometry->MachiningGeometry.GetValue();
    for (const kvpf::SelectItem& item : tab.machiningGeometrySelect->GetItems())
        state["items"].push_back({{"id", item.customId}, {"enabled", item.enabled}});
    state["Elements"] = json::array();
    for (int i = 0; i < p.Geometry->Elements.GetCount(); ++i)
        state["Elements"].push_back({{"Reverse", p.Geometry->Elements.GetAt(i)->Reverse.GetValue()}});
    state["ControlGeometry"] = json::array();
    for (int i = 0; i < p.Geometry->ControlGeometry.GetCount(); ++i) {
        const auto row = p.Geometry->ControlGeometry.GetAt(i);
        json starts = json::array();
        for (int j = 0; j < row->StartPoints.GetCount(); ++j)
            starts.push_back(Round(row->StartPoints.GetAt(j)->Value.GetValueAs(KVUnits::Millimeter)));
        state["ControlGeometry"].push_back({{"Reverse", row->Reverse.GetValue()}, {"StartPoints", starts}});
    }
    state["scene"] = json::array();
    for (const mnp3d::Manip* manip : scene.GetManips()) {
        json entry{{"name", manip->GetName()}, {"visible", manip->IsVisible()}};
        if (const auto* path = dynamic_cast<const mnp3d::PointOnPathManip*>(manip)) {
            entry["position"] = Round(path->GetDynamicPosition());
            entry["closed"] = path->IsWireClosed();
        } else if (const auto* arrow = dynamic_cast<const mnp3d::TranslationManip*>(manip)) {
            const KVM::SSE::Vector3d d = arrow->GetDirection();
            entry["direction"] = {Round(d.x), Round(d.y), Round(d.z)};
        } else {
            continue;
        }
        state["scene"].push_back(entry);
    }
    return state;
}

TEST_F(ConstantCuspGeometryPage, AScriptOnTheUVCurvesMachiningWithAShapedMill) {
    const Job job([](json& document) {
        document["tools"].push_back({{"id", "shaped-10"}, {"name", "Shaped mill 10"}, {"logic", "ShapedMill"},
                                     {"parameters", {{"Diameter", 10}}}});
        json& cusp = MachiningOf(document, "finish-cusp-uv");
        cusp["tool"] = "shaped-10";
        cusp["parameters"]["Geometry/MachiningGeometry"] = "Mesh";
    });
    Load(job.File());
    ConstantCuspGeometryTab& tab = Open();
    json actual;
    actual["opened"] = State(tab, *machining, *scene);
    actual["steps"] = json::array();
    const std::string script = ReadFile(Kavri::Testing::SourcePath("tests/ui/data/constant-cusp-geometry.script"));
    for (const HostUI::ScriptedUser::Step& step : HostUI::ScriptedUser::Parse(script, "constant-cusp-geometry.script")) {
        user->RunStep(step);
        actual["steps"].push_back({{"step", step.Text()}, {"state", State(tab, *machining, *scene)}});
    }

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/constant-cusp-geometry-steps.json")));

    // What the golden file pins, said plainly: the shaped mill forced UV
    // curves and ruled out the two other kinds; the closed curve listed twice
    // took the dragged start in both rows; two clicks restored the face's direction.
    auto p = Parameters();
    EXPECT_EQ(p.Geometry->MachiningGeometry.GetValue(), kUVCurves);
    for (int id : {kMesh, kAngles}) {
        const kvpf::SelectItem& item = tab.machiningGeometrySelect->GetItem(tab.machiningGeometrySelect->FindIndexByCustomId(id));
        EXPECT_FALSE(item.enabled);
        EXPECT_EQ(item.hint.ToUtf8(), Key(L"KavriCAM:NotSupportShapedMill"));
    }
    ASSERT_EQ(p.Geometry->ControlGeometry.GetCount(), 3);
    EXPECT_EQ(StartPoints(1), std::vector<double>{37.5});
    EXPECT_EQ(StartPoints(2), std::vector<double>{37.5});
    EXPECT_FALSE(p.Geometry->Elements.GetAt(0)->Reverse.GetValue());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

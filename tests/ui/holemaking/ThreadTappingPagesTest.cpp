// The thread-tapping form over the plate's tapping machining: the geometry
// page's thread controls, pick filters and picks (threaded holes, threads,
// walls and cones, depths cut at a blind hole's end), the strategy page's
// inputs and cut tolerance, and what the auxiliary pages make of the tap's
// entry, the leads and the holes.

#include "HolePageFixture.h"

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/holemaking/HoleGeometryControls.h"
#include "ui/holemaking/forms/HoleFormPages.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

namespace {

using namespace Kavri::Cam;
namespace HostUI = Kavri::Cam::UI;
using namespace Kavri::Cam::MW::HoleMaking;
using Kavri::Testing::HolePageFixture;

constexpr const char* kTapping = "Tap M8";
constexpr int kBlindWall = 11;    // 6.8 mm, 12 mm deep, a drill point below (the M8 thread's face)
constexpr int kThroughWall = 6;   // 8 mm through the 20 mm plate
constexpr double kBlindEnd = 14.0429;  // the drill point's tip below the plate's top

double Mm(const DoubleValue& value) { return value.GetValueAs(KVUnits::Millimeter); }

class ThreadTappingPages : public HolePageFixture {
protected:
    Machining& Tapping() { return Named(kTapping); }
    HoleThreadTappingParametersAccessor Parameters() { return HoleThreadTappingStrategy::GetParameters(Tapping()); }
    HoleThreadTappingGeometryTab& Geometry() { return Page<HoleThreadTappingGeometryTab>(0); }
    HoleThreadTappingStrategyTab& Strategy() { return Page<HoleThreadTappingStrategyTab>(1); }
    MW::UI::ProxyTab& AuxiliaryTabs() {
        auto& page = Page<MW::UI::ProxyTab>(2);
        return dynamic_cast<MW::UI::ProxyTab&>(*page.GetSubTabs()[0].tab);
    }
    HoleThreadTappingLeadInOutExpander& Leads() {
        return dynamic_cast<HoleThreadTappingLeadInOutExpander&>(*AuxiliaryTabs().GetSubTabs()[2].tab);
    }
    HoleThreadTappingEntryExitExpander& EntryExit() {
        return dynamic_cast<HoleThreadTappingEntryExitExpander&>(*AuxiliaryTabs().GetSubTabs()[1].tab);
    }
    HoleThreadTappingMovementLevelExpander& Level() {
        auto& page = Page<MW::UI::ProxyTab>(2);
        auto& expander = dynamic_cast<MW::UI::ProxyTab&>(*page.GetSubTabs()[1].tab);
        return dynamic_cast<HoleThreadTappingMovementLevelExpander&>(*expander.GetSubTabs()[0].tab);
    }
    void Refresh() { host->GetForm()->UpdateDialog(); }

    Tool& Tap() { return *Tapping().GetTool().GetReferencedTool(); }
    Tools2::TapAxialToolParametersAccessor TapParameters() { return Tools2::TapAxialToolParametersAccessor(&Tap().GetParameters()); }
    void SetTapEntry(double entranceMm, double sharpMm) {
        TapParameters().EntryLength.SetValue(DoubleValue(entranceMm, KVUnits::Millimeter));
        TapParameters().ChamferLength.SetValue(DoubleValue(sharpMm, KVUnits::Millimeter));
    }
    void UseTool(const std::string& name) {
        Tool* found = nullptr;
        for (const auto& tool : loaded.document->GetTools())
            if (tool->GetName().ToUtf8() == name) found = tool.get();
        Tapping().SetToolReference(std::make_unique<DirectToolReference>(found));
    }
    void WithoutTool() { Tapping().SetToolReference(std::make_unique<DirectToolReference>(nullptr)); }

    CKVBodyRepresentation& Plate() {
        return dynamic_cast<CKVBodyRepresentation&>(*loaded.document->FindObject(UidOfDocumentId("plate")));
    }
    SelectableObject* PlateFace(int index) { return loaded.document->GetElement(Plate(), IdentifyType::Face, index); }
    // A thread feature of the plate over the faces, laid as the document's own threads are.
    CKVThreadOper& AddThread(const std::vector<int>& faceIndices, int standard) {
        std::vector<int> tags;
        std::vector<Reference3D2D> references;
        GeometricBody* solid = nullptr;
        for (int index : faceIndices) {
            auto* face = loaded.document->GetElement(Plate(), IdentifyType::Face, index);
            solid = const_cast<GeometricBody*>(face->GetOwnerBody());
            tags.push_back(face->GetEntity());
            references.emplace_back(loaded.document.get(), ModelReference{Plate().GetUID(), ModelElementKind::Face, index});
        }
        auto& thread = loaded.document->AddObject(std::make_unique<CKVThreadOper>(Plate(), *solid, tags),
                                                  UidOfDocumentId("test-thread"), L"Test thread");
        Kavri::Thread::Specifications::ThreadInfoEx info;
        info.diameter = 0.008;
        info.pitch = 0.00125;
        info.length = 0.010;
        info.standard = standard;
        thread.SetThreadProp(ThreadFeatureBase::ThreadProp(info, std::move(references)));
        LayThreadData(thread);
        return thread;
    }
    // Puts the object into the row's Point, selects the row and runs the page's pick.
    void PickInto(int row, const SelectableObject* object) {
        auto p = Parameters();
        p.Geometry->Holes.GetAt(row)->Point.SetValue(loaded.document->ReferenceOf(object));
        Geometry().GetHoleList()->SetSelectedRow(row);
        Geometry().ApplyPickedHole();
    }
    struct Row {
        std::string point;
        double diameter;
        double depth;
    };
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        auto p = Parameters();
        auto& holes = p.Geometry->Holes;
        for (int i = 0; i < holes.GetCount(); ++i) {
            auto hole = holes.GetAt(i);
            SelectableObject* object = hole->Point.GetObjectInfo(*loaded.document).object;
            rows.push_back({object ? object->GetName().ToUtf8() : std::string(), Mm(hole->Diameter.GetValue()),
                            Mm(hole->Depth.GetValue())});
        }
        return rows;
    }
    std::string FaceName(int index) { return PlateFace(index)->GetName().ToUtf8(); }
    kvpf::NumericInputControl* Editor(int index) {
        return dynamic_cast<kvpf::NumericInputControl*>(Geometry().GetHoleList()->GetEditor(index));
    }
};

// ------------------------------------------------------------------- geometry

TEST_F(ThreadTappingPages, TheThreadControlsShowTheTapsThreadReadOnlyAndStoreIt) {
    TapParameters().ThreadDirection.SetValue(1);
    TapParameters().ThreadStandard.SetValue(1);
    Open(Tapping());
    HoleThreadTappingGeometryTab& page = Geometry();
    for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
             page.GetThreadStandardSelect(), page.GetThreadPitchInput(), page.GetThreadDirectionSelect()}) {
        EXPECT_TRUE(control->IsVisible());
        EXPECT_FALSE(control->IsEnabled());
    }
    EXPECT_EQ(page.GetThreadDirectionSelect()->GetCustomId(), 1);
    EXPECT_EQ(page.GetThreadStandardSelect()->GetCustomId(), 1);
    // The bound selects store what they show: the machining's thread is the tap's.
    EXPECT_EQ(Parameters().Geometry->ThreadDirection.GetValue(), 1);
    EXPECT_EQ(Parameters().Geometry->ThreadStandard.GetValue(), 1);
    EXPECT_NEAR(page.GetThreadPitchInput()->GetValue(), 1.25, 1e-9);

    WithoutTool();
    Refresh();
    for (kvpf::BaseControl* control : std::initializer_list<kvpf::BaseControl*>{
             page.GetThreadStandardSelect(), page.GetThreadPitchInput(), page.GetThreadDirectionSelect()})
        EXPECT_FALSE(control->IsVisible());
}

TEST_F(ThreadTappingPages, OnlyTheHoleListGetsTheSixPickFilters) {
    Open(Tapping());
    HoleThreadTappingGeometryTab& page = Geometry();
    auto* point = dynamic_cast<kvpf::ObjectSelectControl*>(page.GetHoleList()->GetEditor(0));
    ASSERT_NE(point, nullptr);
    CFilterOrSet filters;
    page.UpdateSelectionFilters(point, filters);
    std::vector<std::string> kinds;
    for (const auto& filter : filters.GetFilters()) kinds.push_back(filter->Describe());
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds[0].rfind("ConeFaceFilterWithAxisCheck(false, tool Tap M8, mode 3)", 0), 0u);
    EXPECT_EQ(kinds[1].rfind("CylinderFaceFilterWithAxisCheck(false, tool Tap M8, side 2)", 0), 0u);
    EXPECT_EQ(kinds[2].rfind("ThreadWithParamsFilter(tool Tap M8, side none", 0), 0u);
    EXPECT_EQ(kinds[3].rfind("ThreadHoleWithParamsFilter(tool Tap M8, 1 threaded holes", 0), 0u);
    EXPECT_EQ(kinds[4], "type 23");
    EXPECT_EQ(kinds[5], "type 107");

    CFilterOrSet none;
    page.UpdateSelectionFilters(nullptr, none);
    auto other = kvpf::ObjectSelectControl::Create(L"Other");
    page.UpdateSelectionFilters(other.get(), none);
    EXPECT_TRUE(none.GetFilters().empty());
}

TEST_F(ThreadTappingPages, AThreadOverThreeFacesFillsItsRowAndInsertsTwoAfterIt) {
    CKVThreadOper& thread = AddThread({24, kThroughWall, 9}, 0);
    Open(Tapping());
    PickInto(0, &thread);
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].point, FaceName(24));
    EXPECT_EQ(rows[1].point, FaceName(kThroughWall));
    EXPECT_EQ(rows[2].point, FaceName(9));
    EXPECT_EQ(rows[3].point, "thread-2") << "the row after the picked one moved down";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rows[i].diameter, 8.0, 1e-9);
        EXPECT_NEAR(rows[i].depth, 10.0, 1e-9);
    }
}

TEST_F(ThreadTappingPages, AConicalStandardTakesHowDeepTheTapReachesInTheCone) {
    CKVThreadOper& thread = AddThread({kThroughWall}, 4);
    Open(Tapping());
    const LCSystem& lcs =
        MW::ConverterFunctions::GetLcs(MW::DirectGeometryAccessor(&Tapping().GetGeometrySet()).GetMCS(true));
    const auto reach = MW::ConverterFunctions::GetTapMaxDepthForConicHoles(&Tap(), lcs, PlateFace(kThroughWall));
    ASSERT_TRUE(reach);
    PickInto(0, &thread);
    EXPECT_NEAR(Rows()[0].depth, Mm(*reach), 1e-9);
    EXPECT_GT(std::abs(Rows()[0].depth - 10.0), 1e-3) << "not the thread's length";

    // A tap whose entry has no angle reaches no depth: the depth stays 0.
    TapParameters().EntryAngle.SetValue(DoubleValue(0.0, KVUnits::Degree));
    PickInto(0, &thread);
    EXPECT_NEAR(Rows()[0].depth, 0.0, 1e-9);
}

TEST_F(ThreadTappingPages, AWallGivesItsHeightAndTheTapsEntryCutAtABlindHolesEnd) {
    struct Case {
        int face;
        double entrance, sharp;
        double diameter, depth;
    };
    const Case cases[] = {
        {kBlindWall, 2.0, 1.0, 6.8, kBlindEnd},  // 15 mm would pass the drill point's tip
        {kBlindWall, 1.0, 0.5, 6.8, 13.5},       // within the blind hole
        {kThroughWall, 2.0, 1.0, 8.0, 23.0},     // a through hole limits nothing
    };
    Open(Tapping());
    for (const Case& c : cases) {
        SCOPED_TRACE("face " + std::to_string(c.face) + ", entry " + std::to_string(c.entrance + c.sharp));
        SetTapEntry(c.entrance, c.sharp);
        PickInto(1, PlateFace(c.face));
        EXPECT_NEAR(Editor(1)->GetValue(), c.diameter, 1e-9);
        EXPECT_NEAR(Editor(2)->GetValue(), c.depth, 1e-4);
        EXPECT_NEAR(Rows()[1].depth, c.depth, 1e-4) << "the editor stores the row's depth";
    }
}

TEST_F(ThreadTappingPages, TheInsertionRowDoesNothing) {
    Open(Tapping());
    const std::vector<Row> before = Rows();
    Geometry().GetHoleList()->SetSelectedRow(static_cast<int>(before.size()));
    Geometry().ApplyPickedHole();
    ASSERT_EQ(Rows().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Rows()[i].point, before[i].point);
        EXPECT_EQ(Rows()[i].depth, before[i].depth);
    }
}

// A context that counts the faces the page turns into model objects.
class CountingContext : public HostUI::StrategyFormContext {
public:
    using StrategyFormContext::StrategyFormContext;
    SelectableObject* RegisterObject(const TempTopolObject& object) override {
        ++registered;
        return StrategyFormContext::RegisterObject(object);
    }
    int registered = 0;
};
class CountingUI : public HostUI::IStrategyUI {
public:
    explicit CountingUI(HostUI::IStrategyUI& real) : real_(real) {}
    std::shared_ptr<HostUI::BaseStrategyForm> CreateForm(std::shared_ptr<HostUI::IStrategyFormContext> host) override {
        context = std::make_shared<CountingContext>(host->GetDocument(), host->GetMachining());
        return real_.CreateForm(context);
    }
    std::shared_ptr<CountingContext> context;

private:
    HostUI::IStrategyUI& real_;
};

TEST_F(ThreadTappingPages, WithoutAToolThreadsWriteNothingAndAWallStillShowsItsSize) {
    CKVThreadOper& threeFaces = AddThread({24, kThroughWall, 9}, 0);
    WithoutTool();
    CountingUI ui(*source.GetStrategyUI(Tapping().GetStrategyId()));
    host = std::make_unique<HostUI::FormHost>(*loaded.document, Tapping(), ui);
    host->Open();
    auto& page = dynamic_cast<HoleThreadTappingGeometryTab&>(*Form().GetTabs()[0]);

    for (const SelectableObject* thread : {static_cast<const SelectableObject*>(&threeFaces),
                                           dynamic_cast<const SelectableObject*>(loaded.document->FindObject(UidOfDocumentId("m8-hole")))}) {
        auto p = Parameters();
        p.Geometry->Holes.GetAt(0)->Point.SetValue(loaded.document->ReferenceOf(thread));
        page.GetHoleList()->SetSelectedRow(0);
        page.ApplyPickedHole();
        EXPECT_EQ(Rows().size(), 2u);
        EXPECT_NEAR(Rows()[0].depth, 10.0, 1e-9) << "the row keeps its values";
    }
    EXPECT_EQ(ui.context->registered, 0) << "no face is made a model object for rows that are not written";

    // A wall: its diameter and its height along Z, nothing added, nothing cut.
    auto p = Parameters();
    p.Geometry->Holes.GetAt(1)->Point.SetValue(loaded.document->ReferenceOf(PlateFace(kBlindWall)));
    page.GetHoleList()->SetSelectedRow(1);
    page.ApplyPickedHole();
    auto* diameter = dynamic_cast<kvpf::NumericInputControl*>(page.GetHoleList()->GetEditor(1));
    auto* depth = dynamic_cast<kvpf::NumericInputControl*>(page.GetHoleList()->GetEditor(2));
    EXPECT_NEAR(diameter->GetValue(), 6.8, 1e-9);
    EXPECT_NEAR(depth->GetValue(), 12.0, 1e-9);
    host->Close();
    host.reset();
}

// A drill put into a tapping machining has no tap's entry: the wall's depth
// is its height, and the lead pages offer no entry boxes.
TEST_F(ThreadTappingPages, ADrillInATappingMachiningCountsNoEntry) {
    UseTool("Drill 6.8 for M8");
    Open(Tapping());
    PickInto(1, PlateFace(kThroughWall));
    EXPECT_NEAR(Editor(2)->GetValue(), 20.0, 1e-9);
    user->Page(2);
    Form().SelectHeaderPage(2);
    Leads().setActive(true);
    EXPECT_FALSE(Leads().getLeadIn().entryPart->IsVisible());
    EXPECT_FALSE(Leads().getLeadOut().entryPart->IsVisible());
    EXPECT_EQ(Mm(Leads().getToolEntrancePart()), 0.0);
    EXPECT_EQ(Mm(Leads().getToolSharpPart()), 0.0);
}

// Entry i of the face list goes to the selected row plus i: an entry without
// face writes nothing but keeps its place, so the next face lands one further.
TEST_F(ThreadTappingPages, AnEmptyFaceEntryStillAdvancesTheTargetRow) {
    Open(Tapping());
    Geometry().GetHoleList()->SetSelectedRow(0);
    const DoubleValue diameter(8.0, KVUnits::Millimeter), length(10.0, KVUnits::Millimeter);
    ASSERT_TRUE(Geometry().ApplyThreadFaces({PlateFace(24), nullptr, PlateFace(9)}, diameter, length, 0));
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].point, FaceName(24));
    EXPECT_EQ(rows[1].point, "thread-2");
    EXPECT_EQ(rows[2].point, FaceName(9)) << "entry 2 goes to row 2";

    // An empty first entry leaves the selected row as it was.
    Geometry().GetHoleList()->SetSelectedRow(1);
    ASSERT_TRUE(Geometry().ApplyThreadFaces({nullptr, PlateFace(kThroughWall)}, diameter, length, 0));
    rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].point, "thread-2");
    EXPECT_EQ(rows[2].point, FaceName(kThroughWall));
    EXPECT_EQ(rows[3].point, FaceName(9));

    EXPECT_FALSE(Geometry().ApplyThreadFaces({nullptr}, diameter, length, 0));
    EXPECT_FALSE(Geometry().ApplyThreadFaces({}, diameter, length, 0));
    EXPECT_EQ(Rows().size(), 4u);
}

// A getter without an answer (no tool, no tap) leaves the stored value shown.
TEST(ThreadTappingDefaults, AnUnansweredDefaultKeepsTheStoredValue) {
    class SilentGetter : public MW::DefaultValueGetter {
    public:
        using DefaultValueGetter::DefaultValueGetter;
        MW::VariantValue GetDefaultValue(BaseParameterAccessor) override { return {}; }
    };
    Machining machining;
    auto p = HoleThreadTappingStrategy::GetParameters(machining);
    p.Geometry->ThreadPitch.SetValue(DoubleValue(1.5, KVUnits::Millimeter));
    SilentGetter getter(machining);
    const DoubleValue shown = DefaultOrStoredLength(getter, p.Geometry->ThreadPitch);
    EXPECT_NEAR(Mm(shown), 1.5, 1e-12);
}

// ------------------------------------------------------------------- strategy

TEST_F(ThreadTappingPages, TheDepthAndBottomChoicesShowTheirInputs) {
    Open(Tapping());
    user->Page(1);
    HoleThreadTappingStrategyTab& page = Strategy();
    EXPECT_FALSE(page.GetTotalDepthInput()->IsVisible());
    EXPECT_FALSE(page.GetExitValueInput()->IsVisible());
    user->Select("HoleDepth", "#1");
    EXPECT_TRUE(page.GetTotalDepthInput()->IsVisible());
    user->Select("HoleBottom", "#1");
    EXPECT_TRUE(page.GetExitValueInput()->IsVisible());
    // The exit the tap gives: its entrance part.
    EXPECT_NEAR(page.GetExitValueInput()->GetValue(), 2.5, 1e-9);
    user->Select("HoleDepth", "#0");
    user->Select("HoleBottom", "#0");
    EXPECT_FALSE(page.GetTotalDepthInput()->IsVisible());
    EXPECT_FALSE(page.GetExitValueInput()->IsVisible());
    EXPECT_TRUE(page.GetTrackingPointControl() != nullptr);
}

TEST_F(ThreadTappingPages, TheToolCapsTheCutTolerance) {
    TapParameters().Diameter.SetValue(DoubleValue(10.0, KVUnits::Millimeter));
    Parameters().Strategy->CutTolerance.SetValue(DoubleValue(0.8));
    Open(Tapping());  // on the Geometry page
    kvpf::NumericInputControl* tolerance = Strategy().GetCutToleranceInput();
    EXPECT_NEAR(tolerance->GetRange().max.value(), 0.5, 1e-9) << "a twentieth of 10 mm";
    EXPECT_NEAR(tolerance->GetValue(), 0.5, 1e-9) << "0.8 is lowered to it";

    TapParameters().Diameter.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
    Form().SelectHeaderPage(-1);
    EXPECT_NEAR(tolerance->GetRange().max.value(), 0.5, 1e-9) << "no page: nothing changes";
    Form().SelectHeaderPage(1);
    EXPECT_NEAR(tolerance->GetRange().max.value(), Form().GetDefaultRangeFor(tolerance).max.value(), 1e-9);
    EXPECT_NEAR(tolerance->GetValue(), 0.5, 1e-9) << "the value stays";
}

// ------------------------------------------------------------------- auxiliary

TEST_F(ThreadTappingPages, TheLeadBoxesFollowTheTapsEntranceAndSharpParts) {
    const std::wstring keys = L"KavriCAM:MW.HoleMaking.ThreadTapping.HoleThreadTappingLeadInBase.";
    struct Case {
        double entrance, sharp;
        const wchar_t* part;  // null: the boxes are hidden
    };
    const Case cases[] = {{2.0, 0.0, L"EntrancePart"},
                          {2.0, 1.0, L"EntranceWithSharpPart"},
                          {0.0, 1.0, L"OnlySharpPart"},
                          {1e-9 * 1000.0 * 0.5, 0.0, nullptr}};  // 5e-7 mm: below 1e-8 m
    Open(Tapping());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part ? CString(c.part).ToUtf8() : "none");
        SetTapEntry(c.entrance, c.sharp);
        Leads().setActive(false);
        Leads().setActive(true);
        const auto& in = Leads().getLeadIn();
        const auto& out = Leads().getLeadOut();
        EXPECT_EQ(in.entryPart->IsVisible(), c.part != nullptr);
        EXPECT_EQ(out.entryPart->IsVisible(), c.part != nullptr);
        if (!c.part) continue;
        EXPECT_EQ(in.entryPart->GetLabel(), MW::UI::TranslateKey(keys + L"LeadInUse" + c.part));
        EXPECT_EQ(out.entryPart->GetHintText(), MW::UI::TranslateKey(keys + L"LeadOutUse" + c.part + L".Hint"));
    }
}

TEST_F(ThreadTappingPages, ALeadHeightShowsTheTapsShareWhileItsBoxIsSet) {
    SetTapEntry(2.0, 0.0);
    auto leads = Parameters().AuxiliaryTransformation->LeadInOut;
    leads->LeadInUse.SetValue(true);
    leads->LeadInHeight.SetValue(DoubleValue(3.0, KVUnits::Millimeter));
    leads->LeadInUseToolEntryPart.SetValue(true);
    Open(Tapping());
    user->Page(2);
    user->Page("!Tab", 2);
    ASSERT_TRUE(Leads().isActive());
    kvpf::NumericInputControl* height = Leads().getLeadIn().height;
    EXPECT_TRUE(height->IsManyValues());
    EXPECT_EQ(height->GetManyValuesText(), CString(L"5.00 (3.00 + 2.00)"));

    user->Check("LeadInUseToolEntryPart", false);
    EXPECT_FALSE(height->IsManyValues());
    EXPECT_NEAR(height->GetValue(), 3.0, 1e-9);
}

TEST_F(ThreadTappingPages, TheMovementLevelKnowsTheLeadsAndTheHoles) {
    auto leads = Parameters().AuxiliaryTransformation->LeadInOut;
    leads->LeadInUse.SetValue(true);
    leads->LeadInHeight.SetValue(DoubleValue(4.0, KVUnits::Millimeter));
    leads->LeadOutUse.SetValue(false);
    Open(Tapping());
    ASSERT_TRUE(Level().getLeadInOutHeight());
    EXPECT_NEAR(Mm(*Level().getLeadInOutHeight()), 4.0, 1e-9);
    leads->LeadInUse.SetValue(false);
    EXPECT_FALSE(Level().getLeadInOutHeight());

    EXPECT_TRUE(EntryExit().getDefaultStartX());
    Parameters().Geometry->Holes.RemoveAll();
    EXPECT_FALSE(EntryExit().getDefaultStartX());
    EXPECT_FALSE(EntryExit().getDefaultEndY());
    EXPECT_FALSE(EntryExit().getDefaultStartZ(3));
    EXPECT_FALSE(Level().getHolesTopZ());
}

// A level above both holes that tilts below one of them warns beside Z.
TEST_F(ThreadTappingPages, ATiltedLevelBelowAHoleWarns) {
    auto& set = Tapping().GetGeometrySet();
    for (auto kind : {CommonGeometries::SafetyZoneKind(), CommonGeometries::PartKind(), CommonGeometries::FixtureKind()})
        set.SetModelObject(kind, nullptr);
    Open(Tapping());
    user->Page(2);
    user->Type("MovementLevel/Z", "10");
    const auto& warning = Level().controls().zWarning;
    EXPECT_FALSE(warning->IsVisible());
    auto level = Parameters().AuxiliaryTransformation->MovementLevel;
    auto& o = *level->Orientation.Get();
    const double a = 45.0 * std::numbers::pi / 180.0;
    const double rows[9] = {std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a)};
    const DoubleParameterAccessor* members[9] = {&o.Rxx, &o.Rxy, &o.Rxz, &o.Ryx, &o.Ryy, &o.Ryz, &o.Rzx, &o.Rzy, &o.Rzz};
    for (int i = 0; i < 9; ++i) members[i]->SetValue(rows[i]);
    Refresh();
    EXPECT_TRUE(warning->IsVisible());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The thread-milling geometry page on the plate's thread-milling machining:
// the strategy select's lock by the thread list, pitch and threads per inch
// by the tool, the profile angle's warning, the pick filters, and the rows a
// picked hole wall or thread fills.

#include "ThreadMillingForm.h"

#include "engine/framework/ConverterFunctionsHoles.h"
#include "kavri/host/Document.h"
#include "ui/framework/FormBuilding.h"
#include "kavri/scene/PickFilters.h"

#include <cmath>
#include <optional>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace ThreadMillingTesting;

namespace {

constexpr double kTolerance = 1e-6;

double Mm(const DoubleValue& value) { return value.GetValueAs(KVUnits::Millimeter); }

bool IsInherited(const BaseParameterAccessor& parameter) {
    const auto* value = dynamic_cast<const CalculatedValue*>(parameter.GetValueOrDefault());
    return value && value->IsFromSource();
}

class ThreadMillingGeometry : public ThreadMillingForm {
protected:
    // The wall of the 6.8 mm hole at x 30, y 40: a face of the plate whose
    // diameter is 6.8 mm.
    CKVBodyRepresentation& Plate() {
        auto* plate = dynamic_cast<CKVBodyRepresentation*>(loaded.document->FindObject(UidOfDocumentId("plate")));
        if (!plate) throw std::runtime_error("the document has no plate body");
        return *plate;
    }
    SelectableObject* PlateFace(int index) { return loaded.document->GetElement(Plate(), IdentifyType::Face, index); }
    // The wall of a 6.8 mm hole: a face of the plate whose diameter is 6.8 mm.
    SelectableObject* TappedHoleWall() {
        const Pemlo::CylinderFaceFilterWithAxisCheck wall(false, LCSystem::GLOBAL, nullptr, std::nullopt);
        for (int i = 0; SelectableObject* face = PlateFace(i); ++i)
            if (wall.CanSelect(*face) && std::abs(Mm(MW::ConverterFunctions::GetCylinderDiameter(face)) - 6.8) < 1e-3)
                return face;
        throw std::runtime_error("the plate has no 6.8 mm hole wall");
    }
    std::vector<std::string> FilterNames() {
        std::vector<std::string> names;
        for (const auto& filter : Form().GetFilterSet().GetFilters()) names.push_back(filter->Describe());
        return names;
    }
};

// ------------------------------------------------------------ strategy select

TEST_F(ThreadMillingGeometry, TheStrategySelectIsLockedWhileThreadsAreListedFromTheMomentTheFormOpens) {
    Open(Threads());
    HoleThreadMillingGeometryTab& page = Geometry();
    // Two threads listed: Internal or External cannot be switched.
    EXPECT_FALSE(page.GetStrategySelect()->IsEnabled());

    // A refresh after the list was emptied elsewhere frees it again.
    Parameters(Threads()).Geometry->ThreadMillingHoles.RemoveAll();
    Refresh();
    EXPECT_TRUE(page.GetStrategySelect()->IsEnabled());
    Parameters(Threads()).Geometry->ThreadMillingHoles.AddNew();
    Refresh();
    EXPECT_FALSE(page.GetStrategySelect()->IsEnabled());
}

TEST_F(ThreadMillingGeometry, RemovingTheLastThreadInTheListFreesTheStrategySelect) {
    Open(Threads());
    kvpf::SimpleListControl* list = Geometry().GetHoleList();
    ASSERT_EQ(list->GetRowCount(), 2);
    list->UserSelectRow(1);
    list->UserStandardButton(kvpf::ListStandardButton::Remove);
    EXPECT_FALSE(Geometry().GetStrategySelect()->IsEnabled());
    list->UserSelectRow(0);
    list->UserStandardButton(kvpf::ListStandardButton::Remove);
    EXPECT_TRUE(Geometry().GetStrategySelect()->IsEnabled());
}

// ------------------------------------------------------------ pitch and TPI by the tool

TEST_F(ThreadMillingGeometry, AMultiTurnMillDictatesPitchAndTpiAtEveryRefresh) {
    Machining& machining = Threads();
    MakeMultiTurn(machining, 1.5, 4);
    Open(machining);
    HoleThreadMillingGeometryTab& page = Geometry();
    EXPECT_FALSE(page.GetPitchInput()->IsEnabled());
    EXPECT_FALSE(page.GetTpiInput()->IsEnabled());
    EXPECT_EQ(page.GetPitchInput()->GetHintText(),
              MW::UI::TranslateKey(L"KavriCAM:MW.HoleMaking.ThreadMilling.HoleThreadMillingGeometry.ThreadPitch.HintForMultiTurnTool"));
    EXPECT_FALSE(page.GetHoleList()->IsColumnVisible(page.GetPitchColumn()));
    EXPECT_FALSE(page.GetHoleList()->IsColumnVisible(page.GetTpiColumn()));

    // The document typed 1.25 mm; the tool's 1.5 mm takes over, and again
    // after a value is typed behind the page's back.
    auto g = Parameters(machining).Geometry;
    EXPECT_TRUE(IsInherited(g->ThreadPitch));
    EXPECT_NEAR(Mm(g->ThreadPitch.GetValue()), 1.5, kTolerance);
    g->ThreadPitch.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
    Refresh();
    EXPECT_TRUE(IsInherited(g->ThreadPitch));
    EXPECT_NEAR(page.GetPitchInput()->GetAuxParameter().GetValueAs(KVUnits::Millimeter), 1.5, kTolerance);
}

TEST_F(ThreadMillingGeometry, ASingleTurnMillBoundsThePitchOrTheTpiItsRangeNames) {
    struct Case {
        const char* what;
        bool range;
        int rangeKind;
        bool pitchColumn;
        bool tpiColumn;
    };
    const Case cases[] = {
        {"pitch range", true, 0, true, false},
        {"TPI range", true, 1, false, true},
        {"no range", false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Machining& machining = Threads();
        auto mill = Mill(machining);
        mill.ThreadRange.SetValue(c.range);
        mill.RangeKind.SetValue(c.rangeKind);
        mill.MinTPI.SetValue(DoubleValue(12.0));
        mill.MaxTPI.SetValue(DoubleValue(28.0));
        Open(machining);
        HoleThreadMillingGeometryTab& page = Geometry();
        EXPECT_TRUE(page.GetPitchInput()->IsEnabled());
        EXPECT_EQ(page.GetHoleList()->IsColumnVisible(page.GetPitchColumn()), c.pitchColumn);
        EXPECT_EQ(page.GetHoleList()->IsColumnVisible(page.GetTpiColumn()), c.tpiColumn);
        EXPECT_EQ(page.GetPitchInput()->IsVisible(), c.pitchColumn);
        EXPECT_EQ(page.GetTpiInput()->IsVisible(), c.tpiColumn);
        const kvpf::RangeWithUnit pitch = page.GetPitchInput()->GetRange();
        const kvpf::RangeWithUnit tpi = page.GetTpiInput()->GetRange();
        if (c.range && c.rangeKind == 0) {
            // The plate's mill cuts 0.5 to 2 mm.
            EXPECT_NEAR(kvtypes::Unit::Convert(*pitch.min, pitch.unit, KVUnits::Millimeter), 0.5, kTolerance);
            EXPECT_NEAR(kvtypes::Unit::Convert(*pitch.max, pitch.unit, KVUnits::Millimeter), 2.0, kTolerance);
        } else if (c.range) {
            EXPECT_DOUBLE_EQ(*tpi.min, 12.0);
            EXPECT_DOUBLE_EQ(*tpi.max, 28.0);
        } else {
            EXPECT_DOUBLE_EQ(*tpi.min, 1e-6);
            EXPECT_DOUBLE_EQ(*tpi.max, 100000.0);
        }
        host->Close();
        host.reset();
    }
}

TEST_F(ThreadMillingGeometry, ChangingTheToolsRangeFlagTakesPitchFromTheToolOnceThenATypedPitchStays) {
    Machining& machining = Threads();
    Open(machining);
    auto g = Parameters(machining).Geometry;
    // The document's 1.25 mm is typed and the mill's range flag unchanged: it stays.
    EXPECT_FALSE(IsInherited(g->ThreadPitch));
    EXPECT_NEAR(Mm(g->ThreadPitch.GetValue()), 1.25, kTolerance);

    Mill(machining).ThreadRange.SetValue(false);
    Refresh();
    EXPECT_TRUE(IsInherited(g->ThreadPitch));

    g->ThreadPitch.SetValue(DoubleValue(1.75, KVUnits::Millimeter));
    Refresh();
    EXPECT_FALSE(IsInherited(g->ThreadPitch));
    EXPECT_NEAR(Mm(g->ThreadPitch.GetValue()), 1.75, kTolerance);
}

TEST_F(ThreadMillingGeometry, OnlyAProfileAngleNoStandardThreadHasIsWarnedAbout) {
    struct Case {
        double angle;
        bool warned;
    };
    for (const Case c : {Case{60, false}, Case{55, false}, Case{30, false}, Case{45, true}, Case{60.0001, true}}) {
        SCOPED_TRACE(c.angle);
        SetUp();
        Machining& machining = Threads();
        Mill(machining).ProfileAngle.SetValue(DoubleValue(c.angle, KVUnits::Degree));
        Open(machining);
        EXPECT_NEAR(Geometry().GetProfileAngleInput()->GetValue(), c.angle, 1e-9);
        EXPECT_EQ(Geometry().GetInvalidAngleSign()->IsVisible(), c.warned);
        host->Close();
        host.reset();
    }
}

TEST_F(ThreadMillingGeometry, WithoutAThreadMillNoAngleNoWarningAndNoThreadColumns) {
    Machining& machining = Threads();
    Tool* endMill = nullptr;
    for (const auto& tool : loaded.document->GetTools())
        if (tool->GetName() == CString(L"End mill 10")) endMill = tool.get();
    ASSERT_NE(endMill, nullptr);
    machining.SetToolReference(std::make_unique<DirectToolReference>(endMill));
    Open(machining);
    HoleThreadMillingGeometryTab& page = Geometry();
    EXPECT_TRUE(page.GetProfileAngleGrid()->IsVisible());
    EXPECT_DOUBLE_EQ(page.GetProfileAngleInput()->GetValue(), 0.0);
    EXPECT_FALSE(page.GetInvalidAngleSign()->IsVisible());
    EXPECT_FALSE(page.GetHoleList()->IsColumnVisible(page.GetPitchColumn()));
    EXPECT_FALSE(page.GetHoleList()->IsColumnVisible(page.GetTpiColumn()));
}

// ------------------------------------------------------------ pick filters

TEST_F(ThreadMillingGeometry, TheThreadListOffersWallsThreadsPointsAndForInternalThreadsThreadedHoles) {
    struct Case {
        const wchar_t* machining;
        bool threadedHoles;
    };
    for (const Case c : {Case{kThreads, true}, Case{kBossThread, false}}) {
        SCOPED_TRACE(CString(c.machining).ToUtf8());
        SetUp();
        Open(Named(c.machining));
        Geometry().GetHoleList()->UserFocus();
        const std::vector<std::string> names = FilterNames();
        ASSERT_EQ(names.size(), c.threadedHoles ? 5u : 4u);
        const std::string side = c.threadedHoles ? "side 2" : "side 1";  // internal, external
        EXPECT_NE(names[0].find("CylinderFaceFilterWithAxisCheck"), std::string::npos) << names[0];
        EXPECT_NE(names[0].find(side), std::string::npos) << names[0];
        EXPECT_NE(names[1].find("ThreadWithParamsFilter"), std::string::npos) << names[1];
        if (c.threadedHoles) {
            EXPECT_NE(names[4].find("ThreadHoleWithParamsFilter"), std::string::npos) << names[4];
        }
        host->Close();
        host.reset();
    }
}

// ------------------------------------------------------------ rows from picks

TEST_F(ThreadMillingGeometry, APickedHoleWallFillsItsRowAndTakesThreadsPerInchAsAPlainCount) {
    Machining& machining = Threads();
    auto mill = Mill(machining);
    // A mill bounded in threads per inch, so that the row takes a count.
    mill.RangeKind.SetValue(1);
    mill.MinTPI.SetValue(DoubleValue(20.0));
    mill.MaxTPI.SetValue(DoubleValue(28.0));
    Open(machining);
    kvpf::SimpleListControl* list = Geometry().GetHoleList();
    list->UserFocus();
    std::string why;
    ASSERT_TRUE(Form().Pick(GenericObjectInfo(TappedHoleWall()), &why)) << why;

    auto holes = Parameters(machining).Geometry->ThreadMillingHoles;
    ASSERT_EQ(holes.GetCount(), 3);
    auto row = holes.GetAt(2);
    EXPECT_NEAR(Mm(row->Diameter.GetValue()), 6.8, 1e-6);
    EXPECT_NEAR(Mm(row->Depth.GetValue()), 12.0, 1e-6);  // the blind tapping hole's wall
    // The TPI is the tool's 20, stored and shown as a count, not a length.
    EXPECT_TRUE(IsInherited(row->TPI));
    EXPECT_DOUBLE_EQ(row->TPI.GetValue().GetValue(), 20.0);
    EXPECT_FALSE(row->TPI.GetValue().HasUnit());
    auto* tpiEditor = dynamic_cast<kvpf::NumericInputControl*>(list->GetEditor(4));
    ASSERT_NE(tpiEditor, nullptr);
    EXPECT_EQ(tpiEditor->GetUnit(), nullptr);
    EXPECT_DOUBLE_EQ(tpiEditor->GetValue(), 20.0);
    // Pitch and height come from the page's values and are marked inherited.
    EXPECT_TRUE(IsInherited(row->Pitch));
    EXPECT_TRUE(IsInherited(row->ThreadHeight));
}

// A thread's faces as the page gets them from a picked thread feature.
ThreadFaceSource ThreadOf(std::vector<SelectableObject*> faces, double diameterMm, double lengthMm, double pitchMm) {
    ThreadFaceSource source;
    source.faces = std::move(faces);
    source.isThreadFeature = true;
    source.diameter = DoubleValue(diameterMm, KVUnits::Millimeter);
    source.length = DoubleValue(lengthMm, KVUnits::Millimeter);
    source.pitch = DoubleValue(pitchMm, KVUnits::Millimeter);
    return source;
}

TEST_F(ThreadMillingGeometry, AThreadOverThreeFacesFillsTheSelectedRowAndInsertsOneRowPerFurtherFace) {
    Machining& machining = Threads();
    auto holes = Parameters(machining).Geometry->ThreadMillingHoles;
    holes.AddNew();
    holes.AddNew();  // rows 2 and 3; the thread goes into row 2
    Open(machining);
    HoleThreadMillingGeometryTab& page = Geometry();
    page.GetHoleList()->UserSelectRow(2);
    CKvw32Doc& document = *loaded.document;
    std::vector<SelectableObject*> faces;
    for (int i = 0; i < 3; ++i) faces.push_back(PlateFace(i));

    ASSERT_TRUE(page.ApplyThreadFaces(ThreadOf(faces, 8.0, 10.0, 1.25)));
    ASSERT_EQ(holes.GetCount(), 6);
    EXPECT_EQ(page.GetHoleList()->GetRowCount(), 6);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto row = holes.GetAt(2 + i);
        EXPECT_EQ(row->Point.GetObjectInfo(document).object, faces[static_cast<size_t>(i)]);
        EXPECT_NEAR(Mm(row->Diameter.GetValue()), 8.0, kTolerance);
        EXPECT_NEAR(Mm(row->Depth.GetValue()), 10.0, kTolerance);
        EXPECT_NEAR(Mm(row->Pitch.GetValue()), 1.25, kTolerance);
        EXPECT_FALSE(IsInherited(row->Pitch));
        EXPECT_DOUBLE_EQ(row->TPI.GetValue().GetValue(), 20.0);  // 25.4 / 1.25 = 20.32
        EXPECT_NEAR(Mm(row->ThreadHeight.GetValue()), 0.6766, 1e-4);  // 60 degrees
    }
    // The row that was third before follows the thread.
    EXPECT_TRUE(holes.GetAt(5)->Point.GetValue().IsEmpty());
}

TEST_F(ThreadMillingGeometry, FacesThatDidNotResolveWriteNoRowAndTheNextFaceTakesTheirPlace) {
    Machining& machining = Threads();
    Open(machining);
    HoleThreadMillingGeometryTab& page = Geometry();
    page.GetHoleList()->UserSelectRow(0);
    CKvw32Doc& document = *loaded.document;
    SelectableObject* a = PlateFace(0);
    SelectableObject* b = PlateFace(1);

    ASSERT_TRUE(page.ApplyThreadFaces(ThreadOf({nullptr, a, nullptr, b}, 8.0, 10.0, 1.25)));
    auto holes = Parameters(machining).Geometry->ThreadMillingHoles;
    ASSERT_EQ(holes.GetCount(), 3);
    EXPECT_EQ(holes.GetAt(0)->Point.GetObjectInfo(document).object, a);
    EXPECT_EQ(holes.GetAt(1)->Point.GetObjectInfo(document).object, b);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(holes.GetAt(i)->Point.GetValue().IsEmpty()) << i;

    // Nothing resolved: nothing written.
    EXPECT_FALSE(page.ApplyThreadFaces(ThreadOf({nullptr}, 8.0, 10.0, 1.25)));
    EXPECT_FALSE(page.ApplyThreadFaces(ThreadOf({}, 8.0, 10.0, 1.25)));
    EXPECT_EQ(holes.GetCount(), 3);
}

TEST_F(ThreadMillingGeometry, ThreadsPerInchAndHeightFollowThePitchAndTheShownAngle) {
    struct Case {
        double angle;
        double pitchMm;
        double tpi;
        double heightMm;
    };
    const Case cases[] = {
        {60, 1.25, 20, 1.25 * 0.541265877},
        {55, 25.4 / 19, 19, 25.4 / 19 * 0.640327},
        {30, 1.5, 17, 0.75 + 0.15},  // a pitch on a bound counts to the lower range
        {45, 2.0, 13, 0.0},          // 12.7 rounds to 13; no height for that angle
        {60, 0.0, 0, 0.0},           // no pitch: no threads per inch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " " + std::to_string(c.pitchMm));
        SetUp();
        Machining& machining = Threads();
        Mill(machining).ProfileAngle.SetValue(DoubleValue(c.angle, KVUnits::Degree));
        Open(machining);
        Geometry().GetHoleList()->UserSelectRow(1);
        ASSERT_TRUE(Geometry().ApplyThreadFaces(ThreadOf({PlateFace(0)}, 8.0, 10.0, c.pitchMm)));
        auto row = Parameters(machining).Geometry->ThreadMillingHoles.GetAt(1);
        EXPECT_DOUBLE_EQ(row->TPI.GetValue().GetValue(), c.tpi);
        EXPECT_NEAR(Mm(row->ThreadHeight.GetValue()), c.heightMm, 1e-9);
        host->Close();
        host.reset();
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

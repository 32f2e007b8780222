// The rough geometry page on a test form over the rough machinings of
// examples/mould: the deferred element list, copying and expanding the part,
// repeated picks, the part-information dialog, exclusions that outlive a
// missing part, the part buttons, the gouge and collision boxes, the wall
// lock, the area and bounding lists with their group headers, the Z limits,
// the pick filters, the box before the manipulators exist and the page change.

#include "TestData.h"

#include "tests/ui/framework/MouldPageTest.h"
#include "tests/ui/framework/PageTexts.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "engine/strategies/trianglebased/RoughStrategyAux.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Text.h"
#include "ui/framework/FormBuilding.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/trianglebased/RoughGeometryTab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using TriangleBased::RoughGeometryTab;
namespace HostUI = Kavri::Cam::UI;
namespace Shared = Kavri::Cam::MW::UI::Milling;

namespace {

constexpr int kPart = 0, kUserDefined = 2;
constexpr int kBeyond = 0, kUpon = 1, kInside = 2;
constexpr int kGlobal = 0, kRadialAxial = 1;

using Kavri::Testing::LambdaUI;

using namespace Kavri::Testing::PageTexts;

class RoughGeometryPage : public Kavri::Testing::MouldPageTest<RoughGeometryTab> {
protected:
    RoughGeometryPage() : MouldPageTest(L"RoughGeometryTestForm", L"RoughGeometry", "rough-offsets") {}

    void Refresh() { host->GetForm()->UpdateDialog(); }

    TriangleBased::RoughParametersAccessor Parameters() { return TriangleBased::RoughStrategy::GetParameters(*machining); }
    static TriangleBased::RoughGeometryParametersAccessor& Geometry(TriangleBased::RoughParametersAccessor& p) {
        return *p.Geometry.Get();
    }
    void RemoveTool() { machining->SetToolReference(std::make_unique<DirectToolReference>(nullptr)); }
    std::vector<GenericObjectInfo> PartGeometries() {
        return CamGeometryWrap::ToObjectInfo(TriangleBased::RoughStrategyAux::GetGeometriesFromPart(ThePart()));
    }
    void ExcludeWholePart() {
        std::vector<CString> ids;
        for (const GenericObjectInfo& info : PartGeometries()) ids.push_back(GetObjectIdString(info));
        auto p = Parameters();
        Geometry(p).ExcludedGeometries.SetValue(Kavri::JoinStrings(ids, CString(L";")));
    }
    std::vector<ModelReference> ElementReferences() {
        auto p = Parameters();
        std::vector<ModelReference> out;
        for (int i = 0; i < Geometry(p).Elements.GetCount(); ++i)
            out.push_back(Geometry(p).Elements.GetAt(i)->AsModelRef()->GetReference());
        return out;
    }
};

// ---------------------------------------------------------------- the element list

TEST_F(RoughGeometryPage, UserDefinedActivatesTheElementListAfterTwentyMilliseconds) {
    RoughGeometryTab& tab = Open();
    HostUI::ScriptedUser user(*host);
    user.Run("select SourceGeometry #2\nwait 19");
    EXPECT_TRUE(tab.elementsSelect->IsVisible()) << "the refresh shows it at once";
    EXPECT_NE(host->GetForm()->GetActiveObjectSelect(), tab.elementsSelect);
    user.Run("wait 1");
    EXPECT_EQ(host->GetForm()->GetActiveObjectSelect(), tab.elementsSelect);

    user.Run("select SourceGeometry #0");
    EXPECT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 0u) << "back to the part posts nothing";
}

// The pending action outlives the form: it must touch nothing once the form
// or the list began to go (a sanitizer build catches a dangling capture).
TEST_F(RoughGeometryPage, TheActivationDoesNothingOnceTheFormWent) {
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "about to be destroyed");
        RoughGeometryTab& tab = Open();
        tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kUserDefined));
        ASSERT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 1u);
        auto form = host->GetForm();
        if (close)
            host->Close();
        else
            form->PreDestroy();
        kvpf::UiDispatcher::Instance().AdvanceAndRun(20);
        if (!close) {
            EXPECT_EQ(form->GetActiveObjectSelect(), nullptr);
        }
        EXPECT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 0u);
        host.reset();
        auto p = Parameters();
        Geometry(p).SourceGeometry.SetValue(kPart);
    }
}

TEST_F(RoughGeometryPage, CopyingThePartTwiceHoldsEachGeometryOnce) {
    RoughGeometryTab& tab = Open();
    tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kUserDefined));
    const int geometries = static_cast<int>(PartGeometries().size());
    ASSERT_GT(geometries, 0);
    tab.copyPartGeometryButton->UserClick();
    const std::vector<ModelReference> once = ElementReferences();
    EXPECT_EQ(static_cast<int>(once.size()), geometries);
    tab.copyPartGeometryButton->UserClick();
    EXPECT_EQ(ElementReferences(), once);
    EXPECT_EQ(tab.elementsSelect->GetObjectCount(), geometries) << "the list shows the model";
}

// A whole part picked last stands for its geometries; one picked earlier stays.
TEST_F(RoughGeometryPage, APartPickedLastIsReplacedByItsGeometries) {
    RoughGeometryTab& tab = Open();
    auto p = Parameters();
    auto& g = Geometry(p);
    g.SourceGeometry.SetValue(kUserDefined);
    const ModelReference part = loaded.document->ReferenceOf(ThePart());
    ASSERT_FALSE(part.IsEmpty());
    g.Elements.Add(ModelRefValue(part));
    Refresh();
    const int geometries = static_cast<int>(PartGeometries().size());
    const std::vector<ModelReference> expanded = ElementReferences();
    EXPECT_EQ(static_cast<int>(expanded.size()), geometries);
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), part), 0);
    EXPECT_EQ(tab.elementsSelect->GetObjectCount(), geometries);

    g.Elements.RemoveAll();
    g.Elements.Add(ModelRefValue(part));
    g.Elements.Add(ModelRefValue(expanded.front()));
    Refresh();
    EXPECT_EQ(ElementReferences(), (std::vector<ModelReference>{part, expanded.front()}));
}

// Repeated picks are the picks of one object with one full chain: faces at
// the same index of two bodies, and references that resolve to nothing,
// stay apart.
TEST_F(RoughGeometryPage, OnlyPicksOfTheSameObjectAreDropped) {
    RoughGeometryTab& tab = Open();
    auto p = Parameters();
    auto& g = Geometry(p);
    g.SourceGeometry.SetValue(kUserDefined);
    CKvw32Doc& document = *loaded.document;
    const ModelReference body = document.ReferenceOf(PartGeometries().front().object);
    ModelReference faceOfA{body.object, ModelElementKind::Face, 0}, faceOfB{};
    for (CKVBodyRepresentation* other : document.GetObjectsOf<CKVBodyRepresentation>())
        if (other->GetUID() != body.object) faceOfB = {other->GetUID(), ModelElementKind::Face, 0};
    ASSERT_FALSE(faceOfB.IsEmpty());
    const ModelReference missingA{UniqueIdentifier::FromString(L"11111111-2222-3333-4444-555555555555"), 0, -1};
    const ModelReference missingB{UniqueIdentifier::FromString(L"66666666-7777-8888-9999-000000000000"), 0, -1};
    for (const ModelReference& r : {faceOfA, missingA, faceOfB, missingB, faceOfA, missingA, faceOfB})
        g.Elements.Add(ModelRefValue(r));
    tab.RemoveDuplicateElements();
    EXPECT_EQ(ElementReferences(), (std::vector<ModelReference>{faceOfA, missingA, faceOfB, missingB}));
}

// The same over target-element rows: the rows that stay keep their direction,
// joining and start points.
TEST_F(RoughGeometryPage, RowsThatStayKeepTheirDirectionJoiningAndStartPoints) {
    Use("finish-cusp-offsets");
    auto p = TriangleBased::ConstantCuspStrategy::GetParameters(*machining);
    auto& rows = p.Geometry->Elements;
    rows.RemoveAll();
    CKvw32Doc& document = *loaded.document;
    const ModelReference body = document.ReferenceOf(PartGeometries().front().object);
    const ModelReference faces[] = {{body.object, ModelElementKind::Face, 0}, {body.object, ModelElementKind::Face, 1}};
    struct Row {
        int face;
        bool reverse, joining;
        int startPoints;
    } const written[] = {{0, false, false, 0}, {1, true, true, 2}, {0, true, false, 1}, {1, false, false, 0}};
    for (const Row& r : written) {
        rows.AddNew();
        auto row = rows.GetAt(rows.GetCount() - 1);
        row->Element.SetValue(faces[r.face]);
        row->Reverse.SetValue(r.reverse);
        row->Joining.SetValue(r.joining);
        for (int i = 0; i < r.startPoints; ++i) row->StartPoints.AddNew();
    }
    EXPECT_TRUE(Shared::RemoveDuplicateElements(rows, document));
    ASSERT_EQ(rows.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto row = rows.GetAt(i);
        EXPECT_EQ(row->Element.GetValue(), faces[written[i].face]);
        EXPECT_EQ(row->Reverse.GetValue(), written[i].reverse);
        EXPECT_EQ(row->Joining.GetValue(), written[i].joining);
        EXPECT_EQ(row->StartPoints.GetCount(), written[i].startPoints);
    }
}

// ---------------------------------------------------------------- the part

// The dialog is edited long after the click's handler returned: its edits
// still land in the machining and refresh the page.
TEST_F(RoughGeometryPage, APartDialogEditAfterTheClickLandsInTheExclusions) {
    RoughGeometryTab& tab = Open();
    tab.partGeometryButton->UserClick();
    ASSERT_NE(tab.partInfoDialog, nullptr);
    EXPECT_TRUE(tab.partInfoDialog->IsOpen());
    const std::vector<GenericObjectInfo> geometries = PartGeometries();
    ASSERT_FALSE(geometries.empty());
    const std::string first = Text(GetObjectIdString(geometries.front()));

    kvpf::UiDispatcher::Instance().AdvanceAndRun(100);
    tab.partInfoDialog->GetList()->UserEditCell(0, HostUI::PartInfoDialog::kIncludeColumn, CString(L"off"));
    auto p = Parameters();
    EXPECT_EQ(Text(Geometry(p).ExcludedGeometries.GetValue()), first);

    // Everything excluded: the element button says so, the boxes have no target.
    for (int row = 1; row < tab.partInfoDialog->GetList()->GetRowCount(); ++row)
        tab.partInfoDialog->GetList()->UserEditCell(row, HostUI::PartInfoDialog::kIncludeColumn, CString(L"off"));
    EXPECT_EQ(Text(tab.partGeometryButton->GetHintText()), Key(L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint"));
    EXPECT_EQ(IconOf(tab.partGeometryButton), 4348);
    EXPECT_FALSE(tab.partGeometryButton->IsLocked());
    EXPECT_EQ(Text(tab.gougeCollisionControl->GetGougeCheckBox()->GetHintText()),
              Key(L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint"));

    host->GetForm()->SuspendCommand();
    EXPECT_EQ(tab.partInfoDialog, nullptr);
}

TEST_F(RoughGeometryPage, TheAllowanceButtonOffersTheIncludeColumnForThePartOnly) {
    RoughGeometryTab& tab = Open();
    tab.partButton->UserClick();
    ASSERT_NE(tab.partInfoDialog, nullptr);
    EXPECT_TRUE(tab.partInfoDialog->IsColumnIncludeUsed());

    // Picked elements lock the button: a click opens nothing new.
    host->GetForm()->SuspendCommand();
    tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kUserDefined));
    ASSERT_TRUE(tab.partButton->IsLocked());
    tab.partButton->UserClick();
    EXPECT_EQ(tab.partInfoDialog, nullptr);
}

TEST_F(RoughGeometryPage, TheAllowanceButtonTellsWhichAllowanceTheRoughTakes) {
    struct Case {
        const char* machining;
        int source;
        bool localAllowances;
        const wchar_t* hint;
        int icon;
        bool locked;
    } const cases[] = {
        {"rough-offsets", kPart, false, L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobal.Hint", 1235, false},
        {"rough-offsets", kUserDefined, true, L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalOnly.Hint", 4152, true},
        {"rough-offsets", kPart, true, L"KavriCAM:MW.Parameters.GeometryBase.AllowanceLocal.Hint", 4152, false},
        {"rough-cycloid", kPart, true, L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalForced.Hint", 4152, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(CString(c.hint)));
        SetUp();
        Use(c.machining);
        if (c.localAllowances) ThePart()->GetAllowanceProp().SetLocalAllowanceData(0, PartAllowanceData());
        auto p = Parameters();
        Geometry(p).SourceGeometry.SetValue(c.source);
        RoughGeometryTab& tab = Open();
        EXPECT_EQ(Text(tab.partButton->GetHintText()), Key(c.hint));
        EXPECT_EQ(IconOf(tab.partButton), c.icon);
        EXPECT_EQ(tab.partButton->IsLocked(), c.locked);
        host.reset();
    }
}

// A part missing for a moment keeps the user's exclusions; the page turns
// to picked elements and says what is missing.
TEST_F(RoughGeometryPage, WithoutAPartTheExclusionsStayAndThePartSourceGoes) {
    RoughGeometryTab& tab = Open();
    auto p = Parameters();
    auto& g = Geometry(p);
    g.ExcludedGeometries.SetValue(CString(L"17;42_3"));
    RemovePart();
    Refresh();
    tab.UpdateModel();
    tab.ReactToHeaderSelectIndexChanged(0, nullptr);
    EXPECT_EQ(Text(g.ExcludedGeometries.GetValue()), "17;42_3");
    EXPECT_EQ(g.SourceGeometry.GetValue(), kUserDefined);
    EXPECT_EQ(tab.sourceGeometrySelect->GetCustomId(), kUserDefined);
    const auto& partItem = tab.sourceGeometrySelect->GetItem(tab.sourceGeometrySelect->FindIndexByCustomId(kPart));
    EXPECT_FALSE(partItem.enabled);
    EXPECT_EQ(Text(partItem.hint), Key(L"KavriCAM:RequiredPart"));
    EXPECT_FALSE(tab.allowanceGeometrySelect->IsVisible());
    EXPECT_FALSE(tab.lockButton->IsVisible());
    EXPECT_FALSE(tab.copyPartGeometryButton->IsEnabled());
}

// ---------------------------------------------------------------- gouge and collision

// Without a tool or a target the boxes are disabled with the reason; the
// checks the user chose stay, and come back usable with the tool.
TEST_F(RoughGeometryPage, GougeAndCollisionBoxesExplainWhatIsMissingAndKeepTheirValues) {
    struct Case {
        const char* name;
        bool tool;
        int source;
        bool excludeWholePart;
        const wchar_t* hint;  // null: enabled
    } const cases[] = {
        {"tool and part", true, kPart, false, nullptr},
        {"no tool", false, kPart, false, L"KavriCAM:RequiredTool"},
        {"part all excluded", true, kPart, true, L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint"},
        {"no tool, no target", false, kPart, true, L"KavriCAM:MW.Parameters.GeometryBase.TargetGeometryEmpty.Hint"},
        {"picked elements keep the part", true, kUserDefined, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto p = Parameters();
        auto& g = Geometry(p);
        g.GougeCheck.SetValue(true);
        g.CollisionControl.SetValue(true);
        g.SourceGeometry.SetValue(c.source);
        if (c.excludeWholePart) ExcludeWholePart();
        if (!c.tool) RemoveTool();
        RoughGeometryTab& tab = Open();
        tab.ReactToHeaderSelectIndexChanged(0, nullptr);
        for (kvpf::ToggleControl* box :
             {tab.gougeCollisionControl->GetGougeCheckBox(), tab.gougeCollisionControl->GetCollisionCheckBox()}) {
            EXPECT_EQ(box->IsEnabled(), c.hint == nullptr) << box->GetPath();
            if (c.hint) {
                EXPECT_EQ(Text(box->GetHintText()), Key(c.hint)) << box->GetPath();
            }
        }
        EXPECT_TRUE(g.GougeCheck.GetValue());
        EXPECT_TRUE(g.CollisionControl.GetValue());
        host.reset();
    }
}

// ---------------------------------------------------------------- wall type

TEST_F(RoughGeometryPage, UnlockingTheWallTypeTakesItFromTheModelAndKeepsItsValue) {
    RoughGeometryTab& tab = Open();
    EXPECT_FALSE(tab.filterWallsGroup->IsVisible()) << "the Rough sub-strategy has no wall type";
    auto p = Parameters();
    p.Strategy->Strategies.SetValue(static_cast<int>(TriangleBased::RoughStrategies::ConstantZ));
    Refresh();
    ASSERT_TRUE(tab.filterWallsGroup->IsVisible());
    auto& walls = Geometry(p).FilterWalls;
    ASSERT_TRUE(walls.GetIntValue().IsFromSource());
    EXPECT_FALSE(tab.filterWallsText->IsLocked());
    EXPECT_FALSE(tab.filterWallsSelect->IsVisible());
    EXPECT_EQ(tab.filterWallsText->GetText(), CString(walls.GetParameterDescriptor()->GetName()));

    tab.filterWallsText->UserToggleLock();
    EXPECT_TRUE(tab.filterWallsSelect->IsVisible());
    EXPECT_FALSE(walls.GetIntValue().IsFromSource());
    tab.filterWallsSelect->UserSelect(tab.filterWallsSelect->FindIndexByCustomId(1));
    tab.filterWallsText->UserToggleLock();
    EXPECT_FALSE(tab.filterWallsSelect->IsVisible());
    EXPECT_TRUE(walls.GetIntValue().IsFromSource());
    EXPECT_EQ(walls.GetValue(), 1);
}

// ---------------------------------------------------------------- area and bounding lists

TEST_F(RoughGeometryPage, AreaCellsFollowTheCommonBorderAndThePointContact) {
    struct Row {
        bool common;
        int border, commonBorder;
        bool borderEditable, offsetEditable, dash;
    } const rows[] = {
        {false, kUpon, kBeyond, true, false, true},
        {false, kInside, kBeyond, true, true, false},
        {true, kBeyond, kUpon, false, false, true},
        {true, kBeyond, kInside, false, false, false},
    };
    RoughGeometryTab& tab = Open();
    auto p = Parameters();
    auto& g = Geometry(p);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.common) + " " + std::to_string(r.border) + " " + std::to_string(r.commonBorder));
        g.AreaElements.RemoveAll();
        g.AreaElements.AddNew();
        auto element = g.AreaElements.GetAt(0);
        element->IsCommon.SetValue(r.common);
        element->Border.SetValue(r.border);
        g.CommonBorder.SetValue(r.commonBorder);
        Refresh();
        ASSERT_EQ(tab.areaElements.list->GetRowCount(), 1);
        EXPECT_EQ(tab.areaElements.list->IsCellEditable(0, tab.areaElements.borderColumn), r.borderEditable);
        EXPECT_EQ(tab.areaElements.list->IsCellEditable(0, tab.areaElements.offsetColumn), r.offsetEditable);
        EXPECT_EQ(tab.areaElements.list->GetCellText(0, tab.areaElements.offsetColumn) == CString(L"-"), r.dash);
    }
    for (int contact : {1, 0}) {
        g.PointContact.SetValue(contact);
        Refresh();
        for (int column : {tab.areaElements.commonColumn, tab.areaElements.borderColumn, tab.areaElements.offsetColumn})
            EXPECT_EQ(tab.areaElements.list->IsColumnVisible(column), contact == 0) << column;
    }
}

TEST_F(RoughGeometryPage, TheCommonBorderReachesCommonRowsAndItsOffsetOnlyOffTheContour) {
    RoughGeometryTab& tab = Open();
    auto p = Parameters();
    auto& g = Geometry(p);
    for (bool common : {true, false}) {
        g.AreaElements.AddNew();
        auto element = g.AreaElements.GetAt(g.AreaElements.GetCount() - 1);
        element->IsCommon.SetValue(common);
        element->Border.SetValue(kBeyond);
        element->Offset.SetValue(DoubleValue(5.0, KVUnits::Millimeter));
    }
    g.CommonBorderOffset.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
    Refresh();
    tab.areaElements.commonBorderSelect->UserSelect(tab.areaElements.commonBorderSelect->FindIndexByCustomId(kInside));
    EXPECT_EQ(g.AreaElements.GetAt(0)->Border.GetValue(), kInside);
    EXPECT_DOUBLE_EQ(g.AreaElements.GetAt(0)->Offset.GetValueAs(KVUnits::Millimeter), 2.0);
    EXPECT_EQ(g.AreaElements.GetAt(1)->Border.GetValue(), kBeyond) << "not common";
    EXPECT_DOUBLE_EQ(g.AreaElements.GetAt(1)->Offset.GetValueAs(KVUnits::Millimeter), 5.0);

    g.CommonBorderOffset.SetValue(DoubleValue(3.0, KVUnits::Millimeter));
    tab.areaElements.commonBorderSelect->UserSelect(tab.areaElements.commonBorderSelect->FindIndexByCustomId(kUpon));
    EXPECT_EQ(g.AreaElements.GetAt(0)->Border.GetValue(), kUpon);
    EXPECT_DOUBLE_EQ(g.AreaElements.GetAt(0)->Offset.GetValueAs(KVUnits::Millimeter), 2.0) << "on the contour it stays";
    EXPECT_EQ(tab.areaElements.list->GetCellText(0, tab.areaElements.offsetColumn), CString(L"-"));
}

// Rows show their allowance in millimetres whatever unit it was written in;
// the cycloid pass form has no allowance columns and leaves the cells alone.
TEST_F(RoughGeometryPage, BoundingRowsShowTheirAllowanceKind) {
    auto addRow = [this](int type) {
        auto p = Parameters();
        auto& rows = Geometry(p).BoundingElements;
        rows.AddNew();
        auto row = rows.GetAt(rows.GetCount() - 1);
        row->AllowanceType.SetValue(type);
        row->Common.SetValue(DoubleValue(0.0015, KVUnits::Meter));
        row->Axial.SetValue(DoubleValue(0.25, KVUnits::Millimeter));
        row->Radial.SetValue(DoubleValue(0.0005, KVUnits::Meter));
    };
    addRow(kGlobal);
    addRow(kRadialAxial);
    RoughGeometryTab& tab = Open();
    auto* list = tab.boundingElementsList;
    auto cells = [&](int row) {
        return std::vector<std::string>{Text(list->GetCellText(row, tab.boundingCommonColumn)),
                                        Text(list->GetCellText(row, tab.boundingAxialColumn)),
                                        Text(list->GetCellText(row, tab.boundingRadialColumn))};
    };
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(cells(0), (std::vector<std::string>{"1.5", "-", "-"}));
    EXPECT_EQ(cells(1), (std::vector<std::string>{"-", "0.25", "0.5"}));
    EXPECT_TRUE(list->IsCellEditable(0, tab.boundingCommonColumn));
    EXPECT_FALSE(list->IsCellEditable(0, tab.boundingAxialColumn));
    EXPECT_FALSE(list->IsCellEditable(1, tab.boundingCommonColumn));
    EXPECT_TRUE(list->IsCellEditable(1, tab.boundingRadialColumn));
    EXPECT_FALSE(HostUI::ListStrategyFormBuilder::IsGroupingDisabled());

    host.reset();
    Use("rough-cycloid");
    addRow(kRadialAxial);
    RoughGeometryTab& cycloid = Open();
    EXPECT_FALSE(cycloid.areaGroup->IsVisible());
    for (int column : {cycloid.boundingAllowanceTypeColumn, cycloid.boundingCommonColumn, cycloid.boundingAxialColumn,
                       cycloid.boundingRadialColumn})
        EXPECT_FALSE(cycloid.boundingElementsList->IsColumnVisible(column)) << column;
    EXPECT_TRUE(HostUI::ListStrategyFormBuilder::IsGroupingDisabled());
    EXPECT_NE(Text(cycloid.boundingElementsList->GetCellText(0, cycloid.boundingCommonColumn)), "-");
    // Under the cycloid the rough takes a radial allowance only.
    EXPECT_FALSE(cycloid.partAllowanceSelect->IsVisible());
    EXPECT_FALSE(cycloid.globalOffsetInput->IsVisible());
    EXPECT_FALSE(cycloid.axialOffsetInput->IsVisible());
    EXPECT_TRUE(cycloid.radialOffsetInput->IsVisible());
    HostUI::ListStrategyFormBuilder::SetGroupingDisabled(false);
}

// The headers are printf formats from the translations; a translation that
// takes other arguments falls back to the built-in format.
TEST_F(RoughGeometryPage, BoundingGroupHeadersFormatTheAllowance) {
    RoughGeometryTab& tab = Open();
    auto p = Parameters();
    auto& rows = Geometry(p).BoundingElements;
    for (int type : {kGlobal, kRadialAxial}) {
        rows.AddNew();
        auto row = rows.GetAt(rows.GetCount() - 1);
        row->AllowanceType.SetValue(type);
        row->Common.SetValue(DoubleValue(1.5, KVUnits::Millimeter));
        row->Axial.SetValue(DoubleValue(0.25, KVUnits::Millimeter));
        row->Radial.SetValue(DoubleValue(0.5, KVUnits::Millimeter));
    }
    auto header = [&](int i) { return Text(tab.GetBoundingElementGroupText(*rows.GetAt(i))); };
    const auto& names = *rows.GetAt(0)->AllowanceType.GetParameterDescriptor()->GetEnumValues();
    const std::string global = Text(names.FindByValue(kGlobal)->GetDisplayName());
    const std::string radialAxial = Text(names.FindByValue(kRadialAxial)->GetDisplayName());
    EXPECT_EQ(header(0), global + ": 1.5 mm");
    EXPECT_EQ(header(1), radialAxial + ": axial 0.25 mm, radial 0.5 mm");

    // A catalogue whose formats ask for other arguments than the page gives.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kavri-rough-headers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "xx");
    std::ofstream(folder / "xx" / "rough-test.tsv")
        << "KavriCAM:MW.BoundingElementParametersAccessor.Group.Common.Format\t%s %d %s %s\n"
        << "KavriCAM:MW.BoundingElementParametersAccessor.Group.AxialRadial.Format\t%ls %g\n";
    const std::string language = Kavri::I18n::GetLanguage();
    Kavri::I18n::AddDomain(L"rough-test", folder);
    Kavri::I18n::SetLanguage("xx");
    const std::string fallbackGlobal = header(0), fallbackRadialAxial = header(1);
    Kavri::I18n::SetLanguage(language);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(fallbackGlobal, global + ": 1.5 mm");
    EXPECT_EQ(fallbackRadialAxial, radialAxial + ": 0.25 mm, 0.5 mm");
}

// ---------------------------------------------------------------- Z limits

TEST_F(RoughGeometryPage, InheritedZLimitsFollowTheModelAndFixedOnesStay) {
    auto p = Parameters();
    auto& g = Geometry(p);
    const auto [bottom, top] = TriangleBased::RoughStrategyAux::GetMinMaxZ(*machining);
    RoughGeometryTab& tab = Open();
    ASSERT_TRUE(g.MaxZ->Numeric.GetValue().IsFromSource());
    EXPECT_NEAR(g.MaxZ->Numeric.GetValueAs(KVUnits::Millimeter), top.GetValueAs(KVUnits::Millimeter), 1e-9);
    EXPECT_NEAR(g.MinZ->Numeric.GetValueAs(KVUnits::Millimeter), bottom.GetValueAs(KVUnits::Millimeter), 1e-9);

    g.MaxZ->Numeric.SetValue(DoubleValue(7.0, KVUnits::Millimeter));
    Refresh();
    EXPECT_DOUBLE_EQ(g.MaxZ->Numeric.GetValueAs(KVUnits::Millimeter), 7.0);
    EXPECT_TRUE(tab.maxZMarkup->GetMainControl()->IsVisible());
}

// The host may refresh the page and change its header page before it asks
// for the manipulators: nothing touches the box before it exists.
TEST_F(RoughGeometryPage, TheBoxIsLeftAloneUntilTheManipulatorsExist) {
    RoughGeometryTab& tab = Open();
    ASSERT_NE(tab.boxManipDriver, nullptr);
    auto* box = tab.boxManipDriver->GetManipulator();
    EXPECT_FALSE(box->IsVisible());
    tab.maxZMarkup->GetValueInput()->UserFocus();
    EXPECT_TRUE(box->IsVisible());
    tab.geometryQualitySelect->UserFocus();
    EXPECT_FALSE(box->IsVisible());
    tab.minZMarkup->GetGeometrySelect()->UserFocus();
    tab.ReactToHeaderSelectIndexChanged(1, nullptr);
    EXPECT_FALSE(box->IsVisible());

    tab.boxManipDriver.reset();
    auto p = Parameters();
    Geometry(p).SourceGeometry.SetValue(kUserDefined);
    Refresh();
    tab.copyPartGeometryButton->UserClick();
    tab.ReactToHeaderSelectIndexChanged(0, nullptr);
    tab.ReactToHeaderSelectIndexChanged(-1, nullptr);
    tab.maxZMarkup->GetValueInput()->UserFocus();
    EXPECT_EQ(tab.boxManipDriver, nullptr);
}

// ---------------------------------------------------------------- page change

TEST_F(RoughGeometryPage, WithoutStockTheStockIsNotUsed) {
    auto p = Parameters();
    Geometry(p).UseStock.SetValue(true);
    RemoveStock();
    RoughGeometryTab& tab = Open();
    tab.ReactToHeaderSelectIndexChanged(2, nullptr);
    EXPECT_FALSE(Geometry(p).UseStock.GetValue());
    EXPECT_FALSE(tab.useStockCheck->IsChecked());
    EXPECT_FALSE(tab.useStockCheck->IsEnabled());
    EXPECT_EQ(Text(tab.useStockCheck->GetHintText()), Key(L"KavriCAM:RequiredStock"));
}

// ---------------------------------------------------------------- pick filters

TEST_F(RoughGeometryPage, EachKindOfActiveSelectGetsItsFilters) {
    RoughGeometryTab& tab = Open();
    auto editor = [](kvpf::SimpleListControl* list) { return dynamic_cast<kvpf::ObjectSelectControl*>(list->GetEditor(0)); };
    auto log = [&tab](kvpf::ObjectSelectControl* active) {
        CFilterOrSet filters;
        tab.UpdateSelectionFilters(active, filters);
        return filters.GetCallLog();
    };
    using Log = std::vector<std::string>;
    const Log limits{"AddFilter type 107", "AddFilter type 115", "AddFilter type 166", "AddFilter type 25",
                     "AddFilter type 24",  "AddFilter type 23",  "AddFilter type 70",  "AddFilter type 97"};
    EXPECT_EQ(log(tab.maxZMarkup->GetGeometrySelect()), limits);
    EXPECT_EQ(log(tab.minZMarkup->GetGeometrySelect()), limits);
    EXPECT_EQ(log(tab.elementsSelect), Log{}) << "hidden while the source is the part";
    EXPECT_EQ(log(tab.partGeometrySelect), Log{});
    EXPECT_EQ(log(nullptr), Log{});

    auto p = Parameters();
    Geometry(p).SourceGeometry.SetValue(kUserDefined);
    Refresh();
    const Log elements = log(tab.elementsSelect);
    ASSERT_EQ(elements.size(), 8u);
    EXPECT_EQ(Log(elements.begin(), elements.begin() + 6),
              (Log{"Clear", "AddFilter type 336", "AddFilter type 117", "AddFilter type 25", "AddFilter type 22",
                   "AddFilter type 309"}));
    EXPECT_NE(elements[6].find("ClosedPlanePathWithNormalCheck"), std::string::npos) << elements[6];
    EXPECT_NE(elements[7].find("ClosedProfile3D"), std::string::npos) << elements[7];

    const Log bounding = log(editor(tab.boundingElementsList));
    ASSERT_EQ(bounding.size(), 7u);
    EXPECT_EQ(Log(bounding.begin(), bounding.begin() + 5),
              (Log{"Clear", "AddFilter type 336", "AddFilter type 117", "AddFilter type 25", "AddFilter type 22"}));
    EXPECT_NE(bounding[5].find("ClosedProfile3D"), std::string::npos) << bounding[5];
    EXPECT_NE(bounding[6].find("ClosedPlanePathWithNormalCheck"), std::string::npos) << bounding[6];

    const Log area = log(editor(tab.areaElements.list));
    ASSERT_EQ(area.size(), 5u);
    EXPECT_EQ(Log(area.begin(), area.begin() + 3), (Log{"SetMode 4", "AddFilter type 25", "AddFilter type 22"}));
    EXPECT_NE(area[3].find("ClosedPath3D"), std::string::npos) << area[3];
    EXPECT_NE(area[4].find("ClosedProfile3D"), std::string::npos) << area[4];
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

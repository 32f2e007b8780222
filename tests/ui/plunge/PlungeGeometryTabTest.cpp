// The plunge geometry page on a test form over the plunge machinings of
// examples/mould: the part buttons, the allowance lock, the stock check box,
// the section plane in the turned frame, the pick filters, the area-element
// cells, the deferred reveal of the element list, copying the part and
// dropping repeated picks, and exclusions that outlive a missing part.

#include "TestData.h"

#include "tests/ui/framework/MouldPageTest.h"
#include "tests/ui/framework/PageTexts.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "engine/strategies/plunge/PlungeStrategyAux.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Text.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/MarkupOperations.h"
#include "ui/milling/ElementListOperations.h"
#include "ui/milling/PartButtonStates.h"
#include "ui/plunge/PlungeGeometryTab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using Plunge::PlungeGeometryTab;
namespace HostUI = Kavri::Cam::UI;
namespace Shared = Kavri::Cam::MW::UI::Milling;

namespace {

constexpr int kPart = 0, kUserDefined = 2;
constexpr int kRough = 0, kProfile = 1;
constexpr int kBeyond = 0, kUpon = 1, kInside = 2;

using Kavri::Testing::LambdaUI;

using namespace Kavri::Testing::PageTexts;

class PlungeGeometryPage : public Kavri::Testing::MouldPageTest<PlungeGeometryTab> {
protected:
    PlungeGeometryPage() : MouldPageTest(L"PlungeGeometryTestForm", L"Geometry", "plunge-rough") {}

    Plunge::PlungeParametersAccessor Parameters() { return Plunge::PlungeStrategy::GetParameters(*machining); }
    Plunge::PlungeGeometryParametersAccessor& Geometry(Plunge::PlungeParametersAccessor& p) { return *p.Geometry.Get(); }
    MCS* TheMCS() { return DirectGeometryAccessor(&machining->GetGeometrySet()).GetMCS(true); }
    std::vector<GenericObjectInfo> PartGeometries() {
        return CamGeometryWrap::ToObjectInfo(Plunge::PlungeStrategyAux::GetGeometriesFromPart(ThePart(), TheMCS()));
    }
};

// ---------------------------------------------------------------- part buttons

TEST(PlungePartButtons, TheElementButtonNamesWhatIsLeftOfThePart) {
    struct Case {
        int count, bodyLike;
        bool hadGeometry;
        const wchar_t* key;
        int icon;
        bool locked;
    } cases[] = {
        {3, 1, true, L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.ElementBtnDiff.Hint", 4152, false},
        {2, 2, true, L"KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.ElementBtnMultiple.Hint", 4152, false},
        {0, 0, false, L"KavriCAM:MW.TriangeBased.Rough.ElementBtnEmpty.Hint", 4348, true},
        {0, 0, true, L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint", 4348, false},
        {1, 1, true, L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint", 4360, false},
        {2, 0, true, L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint", 4360, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(CString(c.key)) + " " + std::to_string(c.count) + "/" + std::to_string(c.bodyLike));
        const Shared::PartButtonState state = Shared::ElementButtonState(c.count, c.bodyLike, c.hadGeometry);
        EXPECT_EQ(std::wstring(state.hintKey), std::wstring(c.key));
        EXPECT_EQ(state.icon, c.icon);
        EXPECT_EQ(state.locked, c.locked);
    }
}

TEST_F(PlungeGeometryPage, EverythingExcludedLeavesTheElementButtonUnlockedWithTheNotSelectedHint) {
    PlungeGeometryTab& tab = Open();
    EXPECT_EQ(Text(tab.partInfoButton->GetHintText()), Key(L"KavriCAM:MW.TriangeBased.Rough.ElementBtn.Hint"));
    EXPECT_EQ(IconOf(tab.partInfoButton), 4360);

    std::vector<CString> ids;
    for (const GenericObjectInfo& info : PartGeometries()) ids.push_back(GetObjectIdString(info));
    ASSERT_FALSE(ids.empty());
    auto p = Parameters();
    Geometry(p).ExcludedGeometries.SetValue(Kavri::JoinStrings(ids, CString(L";")));
    host->GetForm()->UpdateDialog();
    EXPECT_EQ(Text(tab.partInfoButton->GetHintText()), Key(L"KavriCAM:MW.TriangeBased.Rough.ElementBtnNotSelected.Hint"));
    EXPECT_EQ(IconOf(tab.partInfoButton), 4348);
    EXPECT_FALSE(tab.partInfoButton->IsLocked());
    EXPECT_TRUE(tab.copyPartGeometryButton->IsEnabled()) << "the part still has geometry to copy";
}

TEST_F(PlungeGeometryPage, TheAllowanceButtonTellsGlobalFromLocalAllowances) {
    PlungeGeometryTab& tab = Open();
    EXPECT_EQ(Text(tab.allowancePartButton->GetHintText()), Key(L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobal.Hint"));
    EXPECT_EQ(IconOf(tab.allowancePartButton), 1235);
    EXPECT_FALSE(tab.allowancePartButton->IsLocked());

    ThePart()->GetAllowanceProp().SetLocalAllowanceData(0, PartAllowanceData());
    host->GetForm()->UpdateDialog();
    EXPECT_EQ(Text(tab.allowancePartButton->GetHintText()),
              Key(L"KavriCAM:MW.Parameters.GeometryBase.AllowanceGlobalForced.Hint"));
    EXPECT_EQ(IconOf(tab.allowancePartButton), 4152);

    const Shared::PartButtonState empty = Shared::AllowancePartButtonState(*ThePart(), true);
    EXPECT_EQ(std::wstring(empty.hintKey), L"KavriCAM:MW.Parameters.GeometryBase.PartEmpty.Hint");
    EXPECT_EQ(empty.icon, 4348);
    EXPECT_TRUE(empty.locked);
}

// Without a part the dialog buttons open nothing, and a refresh keeps the
// exclusions (ids of no geometry match nothing).
TEST_F(PlungeGeometryPage, AMissingPartKeepsTheExclusionsAndOpensNoDialog) {
    PlungeGeometryTab& tab = Open();
    auto p = Parameters();
    Geometry(p).ExcludedGeometries.SetValue(CString(L"17;42"));
    RemovePart();
    host->GetForm()->UpdateDialog();
    tab.UpdateModel();
    EXPECT_EQ(Text(Geometry(p).ExcludedGeometries.GetValue()), "17;42");
    EXPECT_FALSE(tab.allowanceGeometrySelect->IsVisible());
    EXPECT_FALSE(tab.sourceGeometrySelect->GetItem(tab.sourceGeometrySelect->FindIndexByCustomId(kPart)).enabled);

    tab.partInfoButton->UserClick();
    EXPECT_EQ(tab.partInfoDialog, nullptr);
}

TEST_F(PlungeGeometryPage, ThePartInfoDialogReplacesItselfAndClosesWithTheCommand) {
    PlungeGeometryTab& tab = Open();
    tab.partInfoButton->UserClick();
    ASSERT_NE(tab.partInfoDialog, nullptr);
    EXPECT_TRUE(tab.partInfoDialog->IsOpen());
    const auto first = tab.partInfoDialog;
    tab.allowancePartButton->UserClick();
    EXPECT_NE(tab.partInfoDialog, first);
    EXPECT_TRUE(tab.partInfoDialog->IsColumnIncludeUsed()) << "the source is the part";
    host->GetForm()->SuspendCommand();
    EXPECT_EQ(tab.partInfoDialog, nullptr);
}

// ---------------------------------------------------------------- allowance lock

TEST_F(PlungeGeometryPage, TheLockButtonFlipsBetweenInheritedAndOwnAllowances) {
    PlungeGeometryTab& tab = Open();
    auto p = Parameters();
    auto& g = Geometry(p);
    const std::string mark = " " + Key(L"KavriCAM:parameters.Inherited");
    ASSERT_TRUE(g.PartAllowance.GetIntValue().IsFromSource());

    struct Expect {
        bool inherited;
        int icon;
        const wchar_t* hint;
    };
    for (const Expect e : {Expect{true, MW::UI::kInheritedIcon, L"KavriCAM:MW.Parameters.GeometryBase.FixValueButton.Hint"},
                           Expect{false, MW::UI::kNotInheritedIcon, L"KavriCAM:MW.Parameters.GeometryBase.ClearValueButton.Hint"},
                           Expect{true, MW::UI::kInheritedIcon, L"KavriCAM:MW.Parameters.GeometryBase.FixValueButton.Hint"}}) {
        SCOPED_TRACE(e.inherited ? "inherited" : "own");
        EXPECT_EQ(g.PartAllowance.GetIntValue().IsFromSource(), e.inherited);
        EXPECT_EQ(IconOf(tab.allowanceLockButton), e.icon);
        EXPECT_EQ(tab.partAllowanceSelect->IsEnabled(), !e.inherited);
        EXPECT_EQ(tab.allowancePartButton->IsVisible(), e.inherited);
        const auto& item = tab.partAllowanceSelect->GetItem(tab.partAllowanceSelect->GetIndex());
        EXPECT_EQ(Text(item.text).ends_with(mark), e.inherited) << Text(item.text);
        EXPECT_EQ(Text(tab.partAllowanceSelect->GetHintText()), Key(e.hint));
        for (auto* input : {tab.globalOffsetInput, tab.axialOffsetInput, tab.radialOffsetInput}) {
            EXPECT_EQ(input->IsEnabled(), !e.inherited) << input->GetPath();
            EXPECT_EQ(Text(input->GetCustomStringValue()), e.inherited ? mark : "") << input->GetPath();
            EXPECT_EQ(Text(input->GetHintText()), Key(e.hint));
        }
        EXPECT_EQ(g.GlobalOffset.GetValue().IsFromSource(), e.inherited);
        tab.allowanceLockButton->UserClick();
    }
}

// ---------------------------------------------------------------- stock

TEST_F(PlungeGeometryPage, UseStockFollowsTheStockAndTheStrategy) {
    struct Case {
        bool stock;
        int strategy;
        bool enabled, checked;
        bool requiredHint;
    } cases[] = {
        {true, kRough, false, true, false},
        {true, kProfile, true, false, false},
        {false, kRough, false, false, true},
    };
    PlungeGeometryTab& tab = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stock) + " " + std::to_string(c.strategy));
        auto p = Parameters();
        p.Strategy->Strategy.SetValue(c.strategy);
        Geometry(p).UseStock.SetValue(false);
        if (!c.stock) RemoveStock();
        host->GetForm()->UpdateDialog();
        EXPECT_EQ(tab.useStockToggle->IsEnabled(), c.enabled);
        EXPECT_EQ(tab.useStockToggle->IsChecked(), c.checked);
        EXPECT_EQ(Geometry(p).UseStock.GetValue(), c.checked) << "the box writes its parameter";
        if (c.requiredHint) EXPECT_EQ(Text(tab.useStockToggle->GetHintText()), Key(L"KavriCAM:RequiredStock"));
        else EXPECT_NE(Text(tab.useStockToggle->GetHintText()), Key(L"KavriCAM:RequiredStock"));
    }
    // A page change without a stock clears the box.
    auto p = Parameters();
    Geometry(p).UseStock.SetValue(true);
    host->GetForm()->UpdateDialog();
    ASSERT_TRUE(tab.useStockToggle->IsChecked());
    tab.ReactToHeaderSelectIndexChanged(0, nullptr);
    EXPECT_FALSE(tab.useStockToggle->IsChecked());
    EXPECT_FALSE(Geometry(p).UseStock.GetValue());
}

// ---------------------------------------------------------------- section plane

class PlungeSectionPlane : public PlungeGeometryPage {
protected:
    void SetUp() override {
        PlungeGeometryPage::SetUp();
        Use("plunge-turned");
    }
    // The plane's expected sizes over a box in the turned frame.
    static std::pair<double, double> Sizes(const PK_BOX_s& local) {
        const double w = local.coord[3] - local.coord[0], h = local.coord[4] - local.coord[1];
        const double m = std::max(w, h);
        return {w + m / 4, h + m / 4};
    }
    void ExpectPlane(const PK_BOX_s& global, const PK_BOX_s& local) {
        const auto* plane = tab_->sectionPlaneManipulator.get();
        ASSERT_NE(plane, nullptr);
        const auto [x, y] = Sizes(local);
        EXPECT_NEAR(plane->GetSizeX(), x, 1e-9);
        EXPECT_NEAR(plane->GetSizeY(), y, 1e-9);
        // Under the box's centre, in the frame's XY plane (the frame's origin lies at Z 0).
        const KVM::SSE::Vector3d origin = plane->GetBasis().GetTranslation();
        EXPECT_NEAR(origin.x, (global.coord[0] + global.coord[3]) / 2, 1e-9);
        EXPECT_NEAR(origin.y, (global.coord[1] + global.coord[4]) / 2, 1e-9);
        EXPECT_NEAR(origin.z, 0.0, 1e-9);
    }
    const LCSystem& Turned() { return ConverterFunctions::GetLcs(TheMCS()); }
};

TEST_F(PlungeSectionPlane, TheStockSizesThePlaneAQuarterWiderInTheTurnedFrame) {
    Open();
    Stock* stock = DirectGeometryAccessor(&machining->GetGeometrySet()).GetStock(true);
    ASSERT_NE(stock, nullptr);
    // The 120 x 80 mm block turned by 30 degrees: 143.92 x 129.28 mm.
    const PK_BOX_s local = Algorithms::NABoxCalculator::Get(*stock, Turned());
    EXPECT_NEAR(local.coord[3] - local.coord[0], 0.120 * std::cos(M_PI / 6) + 0.080 * 0.5, 1e-6);
    ExpectPlane(Algorithms::NABoxCalculator::Get(*stock, ConverterFunctions::GetLcs(nullptr)), local);
    EXPECT_TRUE(tab_->sectionPlaneManipulator->IsVisible());
}

TEST_F(PlungeSectionPlane, WithoutStockThePartOrTheElementsSizeIt) {
    RemoveStock();
    Open();
    std::vector<CamGeometryWrap> geometries = Plunge::PlungeStrategyAux::GetGeometriesFromPart(ThePart(), TheMCS());
    ExpectPlane(ConverterFunctions::GetBoundBox(geometries, nullptr), ConverterFunctions::GetBoundBox(geometries, TheMCS()));

    // Picked elements: their boxes.
    auto p = Parameters();
    auto& g = Geometry(p);
    g.SourceGeometry.SetValue(kUserDefined);
    const GenericObjectInfo picked = PartGeometries().front();
    ModelRefValue reference;
    reference.SetValue(picked);
    g.Elements.Add(reference);
    host->GetForm()->UpdateDialog();
    const std::vector<GenericObjectInfo> objects{picked};
    ExpectPlane(ConverterFunctions::GetBoundBox(objects, nullptr, nullptr),
                ConverterFunctions::GetBoundBox(objects, TheMCS(), nullptr));
}

TEST_F(PlungeSectionPlane, NothingToMeasureKeepsThePartSizesButZeroesTheElementSizes) {
    PlungeGeometryTab& tab = Open();
    const double before = tab.sectionPlaneManipulator->GetSizeX();
    ASSERT_GT(before, 0.1);
    RemoveStock();
    RemovePart();
    host->GetForm()->UpdateDialog();
    EXPECT_DOUBLE_EQ(tab.sectionPlaneManipulator->GetSizeX(), before) << "source Part";
    auto p = Parameters();
    Geometry(p).SourceGeometry.SetValue(kUserDefined);
    host->GetForm()->UpdateDialog();
    EXPECT_DOUBLE_EQ(tab.sectionPlaneManipulator->GetSizeX(), 0.0) << "source UserDefined, no element";
    EXPECT_DOUBLE_EQ(tab.sectionPlaneManipulator->GetSizeY(), 0.0);
}

TEST_F(PlungeSectionPlane, LeavingThePageHidesBothManipulatorsAndTheZLimitsShowTheBox) {
    PlungeGeometryTab& tab = Open();
    ASSERT_NE(tab.limitsBoxDriver, nullptr);
    auto* box = tab.limitsBoxDriver->GetManipulator();
    EXPECT_FALSE(box->IsVisible());
    tab.maxZMarkup->GetValueInput()->UserFocus();
    EXPECT_TRUE(box->IsVisible());
    tab.sourceGeometrySelect->UserFocus();
    EXPECT_FALSE(box->IsVisible());
    tab.minZMarkup->GetValueInput()->UserFocus();
    tab.ReactToHeaderSelectIndexChanged(-1, nullptr);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(tab.sectionPlaneManipulator->IsVisible());
}

// ---------------------------------------------------------------- pick filters

TEST_F(PlungeGeometryPage, EachKindOfActiveSelectGetsItsFilters) {
    PlungeGeometryTab& tab = Open();
    auto p = Parameters();
    Geometry(p).SourceGeometry.SetValue(kUserDefined);
    host->GetForm()->UpdateDialog();
    auto editor = [](kvpf::SimpleListControl* list) { return dynamic_cast<kvpf::ObjectSelectControl*>(list->GetEditor(0)); };
    struct Case {
        const char* name;
        kvpf::ObjectSelectControl* active;
        std::vector<std::string> log;  // the leading entries
        size_t entries;
    } cases[] = {
        {"elements", tab.elementsSelect, {"Clear", "AddFilter type 117", "AddFilter type 336"}, 7},
        {"drilling points", editor(tab.drillingPointsList), {"AddFilter type 23", "AddFilter type 107"}, 2},
        {"a Z limit",
         tab.maxZMarkup->GetGeometrySelect(),
         {"AddFilter type 107", "AddFilter type 115", "AddFilter type 166", "AddFilter type 25", "AddFilter type 24",
          "AddFilter type 23", "AddFilter type 70", "AddFilter type 97"},
         8},
        {"area elements", editor(tab.areaElements.list), {"SetMode 4", "AddFilter type 22", "AddFilter type 25"}, 5},
        {"the part's view", tab.partGeometrySelect, {}, 0},
        {"none", nullptr, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.log.empty()) {
            ASSERT_NE(c.active, nullptr);
        }
        CFilterOrSet filters;
        tab.UpdateSelectionFilters(c.active, filters);
        const auto& log = filters.GetCallLog();
        ASSERT_EQ(log.size(), c.entries) << (log.empty() ? "" : log.back());
        EXPECT_TRUE(std::equal(c.log.begin(), c.log.end(), log.begin()));
    }
}

// ---------------------------------------------------------------- area elements

TEST_F(PlungeGeometryPage, AreaCellsFollowTheCommonBorder) {
    struct Row {
        bool common;
        int border;
        int commonBorder;
        bool borderEditable, offsetEditable, dash;
    } rows[] = {
        {false, kUpon, kBeyond, true, false, true},
        {false, kInside, kBeyond, true, true, false},
        {true, kBeyond, kUpon, false, false, true},
        {true, kBeyond, kInside, false, false, false},
    };
    PlungeGeometryTab& tab = Open();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.common) + " " + std::to_string(r.border) + " " + std::to_string(r.commonBorder));
        auto p = Parameters();
        auto& g = Geometry(p);
        g.AreaElements.RemoveAll();
        g.AreaElements.Add(AggregateValue(Kavri::Cam::Parameters(AreaElementParametersAccessor::GetType())));
        auto element = g.AreaElements.GetAt(0);
        element->IsCommon.SetValue(r.common);
        element->Border.SetValue(r.border);
        g.CommonBorder.SetValue(r.commonBorder);
        host->GetForm()->UpdateDialog();
        ASSERT_EQ(tab.areaElements.list->GetRowCount(), 1);
        EXPECT_EQ(tab.areaElements.list->IsCellEditable(0, tab.areaElements.borderColumn), r.borderEditable);
        EXPECT_EQ(tab.areaElements.list->IsCellEditable(0, tab.areaElements.offsetColumn), r.offsetEditable);
        EXPECT_EQ(tab.areaElements.list->GetCellText(0, tab.areaElements.offsetColumn) == CString(L"-"), r.dash);
    }
}

TEST_F(PlungeGeometryPage, TheCommonBorderReachesCommonElementsAndItsOffsetOnlyOffTheContour) {
    PlungeGeometryTab& tab = Open();
    auto p = Parameters();
    auto& g = Geometry(p);
    for (bool common : {true, false}) {
        g.AreaElements.Add(AggregateValue(Kavri::Cam::Parameters(AreaElementParametersAccessor::GetType())));
        auto element = g.AreaElements.GetAt(g.AreaElements.GetCount() - 1);
        element->IsCommon.SetValue(common);
        element->Border.SetValue(kBeyond);
        element->Offset.SetValue(DoubleValue(5.0, KVUnits::Millimeter));
    }
    g.CommonBorderOffset.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
    host->GetForm()->UpdateDialog();

    // CommonBorder starts on the contour (Upon).
    tab.areaElements.commonBorderSelect->UserSelect(tab.areaElements.commonBorderSelect->FindIndexByCustomId(kInside));
    EXPECT_EQ(g.AreaElements.GetAt(0)->Border.GetValue(), kInside);
    EXPECT_DOUBLE_EQ(g.AreaElements.GetAt(0)->Offset.GetValueAs(KVUnits::Millimeter), 2.0);
    EXPECT_EQ(g.AreaElements.GetAt(1)->Border.GetValue(), kBeyond) << "not common";
    EXPECT_DOUBLE_EQ(g.AreaElements.GetAt(1)->Offset.GetValueAs(KVUnits::Millimeter), 5.0);

    g.CommonBorderOffset.SetValue(DoubleValue(3.0, KVUnits::Millimeter));
    tab.areaElements.commonBorderSelect->UserSelect(tab.areaElements.commonBorderSelect->FindIndexByCustomId(kUpon));
    EXPECT_EQ(g.AreaElements.GetAt(0)->Border.GetValue(), kUpon);
    EXPECT_DOUBLE_EQ(g.AreaElements.GetAt(0)->Offset.GetValueAs(KVUnits::Millimeter), 2.0) << "on the contour no offset";
    EXPECT_EQ(tab.areaElements.list->GetCellText(0, tab.areaElements.offsetColumn), CString(L"-"));
}

// Columns count from 1, editors from 0: the Diameter column's editor is
// drillingDiameterColumn - 1, and it offers the selected point's default.
TEST_F(PlungeGeometryPage, TheDiameterEditorOffersTheSelectedPointsDefault) {
    PlungeGeometryTab& tab = Open();
    auto* diameter = dynamic_cast<kvpf::NumericInputControl*>(tab.drillingPointsList->GetEditor(tab.drillingDiameterColumn - 1));
    ASSERT_NE(diameter, nullptr);
    EXPECT_EQ(Text(diameter->GetName()), "Diameter");

    auto p = Parameters();
    auto& points = Geometry(p).PreliminarilyDrillingPoints;
    points.Add(AggregateValue(Kavri::Cam::Parameters(Plunge::DrillingPointParametersAccessor::GetType())));
    host->GetForm()->UpdateDialog();
    tab.drillingPointsList->UserSelectRow(0);
    Plunge::PlungeDefaultGetter getter(*machining);
    const VariantValue expected = getter(points.GetAt(0)->Diameter);
    ASSERT_TRUE(expected.IsValid());
    ASSERT_TRUE(diameter->GetDefaultValue().has_value());
    EXPECT_NEAR(diameter->GetDefaultValue()->GetValueAs(KVUnits::Millimeter),
                expected.AsDoubleValue().GetValueAs(KVUnits::Millimeter), 1e-9);
}

// ---------------------------------------------------------------- the element list

TEST_F(PlungeGeometryPage, UserDefinedActivatesTheElementListTwentyMillisecondsLater) {
    PlungeGeometryTab& tab = Open();
    auto& dispatcher = kvpf::UiDispatcher::Instance();
    tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kUserDefined));
    EXPECT_TRUE(tab.elementsSelect->IsVisible());
    EXPECT_NE(host->GetForm()->GetActiveObjectSelect(), tab.elementsSelect);
    dispatcher.AdvanceAndRun(19);
    EXPECT_NE(host->GetForm()->GetActiveObjectSelect(), tab.elementsSelect);
    dispatcher.AdvanceAndRun(1);
    EXPECT_EQ(host->GetForm()->GetActiveObjectSelect(), tab.elementsSelect);

    // Back to the part posts nothing.
    tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kPart));
    EXPECT_EQ(dispatcher.GetWaitingCount(), 0u);
}

TEST_F(PlungeGeometryPage, TheRevealDoesNothingOnceTheFormBeganToGo) {
    for (bool closeForm : {false, true}) {
        SCOPED_TRACE(closeForm ? "closed" : "pre-destroyed");
        PlungeGeometryTab& tab = Open();
        tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kUserDefined));
        ASSERT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 1u);
        auto form = host->GetForm();
        if (closeForm) {
            host->Close();
        } else {
            form->PreDestroy();
        }
        kvpf::UiDispatcher::Instance().AdvanceAndRun(20);
        if (!closeForm) {
            EXPECT_EQ(form->GetActiveObjectSelect(), nullptr);
        }
        EXPECT_EQ(kvpf::UiDispatcher::Instance().GetWaitingCount(), 0u);
        host.reset();
        auto p = Parameters();
        Geometry(p).SourceGeometry.SetValue(kPart);
    }
}

TEST_F(PlungeGeometryPage, CopyingThePartTwiceHoldsEachObjectOnce) {
    PlungeGeometryTab& tab = Open();
    tab.sourceGeometrySelect->UserSelect(tab.sourceGeometrySelect->FindIndexByCustomId(kUserDefined));
    const size_t parts = PartGeometries().size();
    ASSERT_GT(parts, 0u);
    tab.copyPartGeometryButton->UserClick();
    tab.copyPartGeometryButton->UserClick();
    auto p = Parameters();
    EXPECT_EQ(Geometry(p).Elements.GetCount(), static_cast<int>(parts));
    EXPECT_EQ(tab.elementsSelect->GetObjectCount(), static_cast<int>(parts)) << "the list shows the model";
}

// Repeated picks are told apart by the object they name and their full
// chain: references that resolve to nothing are kept apart by what they
// store, and elements of two bodies at the same index stay two picks.
TEST_F(PlungeGeometryPage, DuplicatesAreThePicksOfOneObjectOnly) {
    auto p = Parameters();
    auto& elements = Geometry(p).Elements;
    CKvw32Doc& document = *loaded.document;
    const GenericObjectInfo part = PartGeometries().front();
    const ModelReference partRef = document.ReferenceOf(part.object);
    const ModelReference missingA{UniqueIdentifier::FromString(L"11111111-2222-3333-4444-555555555555"), 0, -1};
    const ModelReference missingB{UniqueIdentifier::FromString(L"66666666-7777-8888-9999-000000000000"), 0, -1};
    ModelReference faceOfA = partRef, faceOfB{};
    faceOfA.elementKind = ModelElementKind::Face;
    faceOfA.elementIndex = 0;
    for (CKVBodyRepresentation* body : document.GetObjectsOf<CKVBodyRepresentation>())
        if (body->GetUID() != partRef.object) faceOfB = {body->GetUID(), ModelElementKind::Face, 0};
    ASSERT_FALSE(faceOfB.IsEmpty());

    for (const ModelReference& r : {partRef, missingA, faceOfA, missingB, partRef, faceOfB, missingA, faceOfA})
        elements.Add(ModelRefValue(r));
    EXPECT_TRUE(Shared::RemoveDuplicateElements(elements, document));
    std::vector<ModelReference> kept;
    for (int i = 0; i < elements.GetCount(); ++i) kept.push_back(elements.GetAt(i)->AsModelRef()->GetReference());
    EXPECT_EQ(kept, (std::vector<ModelReference>{partRef, missingA, faceOfA, missingB, faceOfB}));
    EXPECT_FALSE(Shared::RemoveDuplicateElements(elements, document));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

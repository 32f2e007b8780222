// The hole strategies' forms over the machinings of examples/plate: names,
// header pages and the auxiliary page's tree; the expanders' inherited
// positions; the golden dumps of `kavricam form` (tests/ui/data/hole-*.json,
// KAVRI_UPDATE_GOLDEN=1 rewrites them).

#include "TestNames.h"
#include "FormDumps.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/holemaking/forms/HoleFormPages.h"
#include "ui/holemaking/forms/HoleStrategyUIs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::HoleMaking;

namespace HostUI = Kavri::Cam::UI;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string U(const CString& text) { return text.ToUtf8(); }

class HoleFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
    }
    Machining& Named(const std::string& name) {
        for (const auto& machining : loaded.document->GetMachinings())
            if (U(machining->GetName()) == name) return *machining;
        throw std::runtime_error("no machining " + name);
    }
    // Opens the machining's form through the strategy-UI lookup.
    MW::UI::StrategyForm& Open(Machining& machining) {
        HostUI::IStrategyUI* ui = source.GetStrategyUI(machining.GetStrategyId());
        if (!ui) throw std::runtime_error("no form for " + U(machining.GetName()));
        host = std::make_unique<HostUI::FormHost>(*loaded.document, machining, *ui);
        host->Open();
        return dynamic_cast<MW::UI::StrategyForm&>(*host->GetForm());
    }

    LoadedDocument loaded;
    StrategyUISource source;
    std::unique_ptr<HostUI::FormHost> host;
};

// ------------------------------------------------------------ form assembly

TEST_F(HoleFormsTest, EachHoleFormHasItsNameTheDrillingLocalizationIdAndTheFourPagesInHeaderOrder) {
    struct Case {
        const char* machining;
        const char* name;
    };
    const Case cases[] = {
        {"Drill the through holes", "KavriCAM:HoleDrillingStrategyForm"},
        {"Centre all holes", "HoleCenteringStrategyForm"},
        {"Counterbore for the M6 socket head", "HoleCounterboreStrategyForm"},
        {"Countersink the M6 hole", "HoleCountersinkStrategyForm"},
        {"Mill the M8x1.25 threads", "HoleThreadMillingStrategyForm"},
        {"Ream the 8 mm holes", "KavriCAM:HoleReamingStrategyForm"},
        {"Tap M8", "KavriCAM:HoleThreadTappingStrategyForm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machining);
        MW::UI::StrategyForm& form = Open(Named(c.machining));
        EXPECT_EQ(U(form.GetName()), c.name);
        EXPECT_EQ(U(form.GetCustomLocalizationID()), "KavriCAM:HoleDrillingStrategyForm");

        struct Page {
            const char* id;
            const char* caption;
            const char* image;
        };
        const Page pages[] = {
            {"Geometry", "Geometry", "file:KavriCAM/Geometry.svg"},
            {"Strategy", "Strategy", "file:CamMachiningTabParameters.svg"},
            {"AuxiliaryTransformation", "Auxiliary transformation", "file:KavriCAM/AdditionalTransform.svg"},
            {"MachiningRegimes", "Cutting regimes", "file:KavriCAM/MachiningModes.svg"},
        };
        const HostUI::IStrategyFormContext& context = host->GetContext();
        ASSERT_EQ(context.GetHeaderSelectItemCount(), 4);
        for (int i = 0; i < 4; ++i) {
            const HostUI::IHeaderSelectItem& item = *context.GetHeaderSelectItem(i);
            EXPECT_EQ(U(item.GetName()), std::string(pages[i].id) + "Header");
            EXPECT_EQ(U(item.GetText()), pages[i].caption);
            EXPECT_EQ(U(item.GetSecondText()), pages[i].caption);
            EXPECT_EQ(item.GetImage().GetKey(), pages[i].image);
            EXPECT_EQ(U(form.GetTabs()[static_cast<size_t>(i)]->GetTabId()), pages[i].id);
        }
    }
}

TEST_F(HoleFormsTest, AuxiliaryPageHoldsFourExpandersInATabControlAndTheMovementLevelBelow) {
    MW::UI::StrategyForm& form = Open(Named("Centre all holes"));
    auto& page = dynamic_cast<MW::UI::MultiFormTab&>(*form.GetTabs()[2]);
    ASSERT_EQ(page.GetSubTabs().size(), 2u);
    auto& tabs = dynamic_cast<MW::UI::TabFormTab&>(*page.GetSubTabs()[0].tab);
    auto& level = dynamic_cast<MW::UI::ExpanderFormTab&>(*page.GetSubTabs()[1].tab);
    EXPECT_EQ(U(tabs.GetTabId()), "!Tab");
    EXPECT_EQ(U(level.GetTabId()), "MovementLevel");
    std::vector<std::string> ids;
    for (const auto& entry : tabs.GetSubTabs()) ids.push_back(U(entry.tab->GetTabId()));
    EXPECT_EQ(ids, (std::vector<std::string>{"StartAndEnd", "EntryAndExit", "LeadInOut", "Transformation"}));
    ASSERT_EQ(level.GetSubTabs().size(), 1u);
    EXPECT_EQ(U(level.GetSubTabs()[0].tab->GetTabId()), "MovementLevel");

    // The containers are the named groups of the page, all shown.
    EXPECT_EQ(U(page.GetSubTabs()[0].container->GetName()), "!!Tab");
    EXPECT_EQ(U(page.GetSubTabs()[1].container->GetName()), "!MovementLevel");
    EXPECT_EQ(U(tabs.GetTabControl()->GetName()), "!Tab");
    EXPECT_EQ(U(level.GetExpander()->GetName()), "MovementLevel");
    for (const auto* entries : {&page.GetSubTabs(), &tabs.GetSubTabs(), &level.GetSubTabs()})
        for (const auto& entry : *entries) EXPECT_TRUE(entry.container->IsVisible()) << U(entry.container->GetName());
}

TEST_F(HoleFormsTest, TwoOpenFormsShareTheUIObjectButNotTheirPages) {
    Machining& drilling = Named("Drill the through holes");
    HostUI::IStrategyUI* ui = source.GetStrategyUI(drilling.GetStrategyId());
    EXPECT_EQ(ui, source.GetStrategyUI(Named("Drill the tapping holes").GetStrategyId()));
    HostUI::FormHost first(*loaded.document, drilling, *ui);
    HostUI::FormHost second(*loaded.document, Named("Drill the tapping holes"), *ui);
    first.Open();
    second.Open();
    auto& a = dynamic_cast<MW::UI::StrategyForm&>(*first.GetForm());
    auto& b = dynamic_cast<MW::UI::StrategyForm&>(*second.GetForm());
    EXPECT_NE(a.GetTabs()[3].get(), b.GetTabs()[3].get());
    EXPECT_NE(a.GetTabs()[3]->GetPageFrame(), b.GetTabs()[3]->GetPageFrame());
}

// ------------------------------------------------------- inherited positions

// The auxiliary page's sub-pages of an open hole form.
MW::UI::ProxyTab& AuxiliaryTabs(MW::UI::StrategyForm& form) {
    auto& page = dynamic_cast<MW::UI::ProxyTab&>(*form.GetTabs()[2]);
    return dynamic_cast<MW::UI::ProxyTab&>(*page.GetSubTabs()[0].tab);
}
template <class E>
E& EntryExit(MW::UI::StrategyForm& form) {
    return dynamic_cast<E&>(*AuxiliaryTabs(form).GetSubTabs()[1].tab);
}
template <class E>
E& MovementLevel(MW::UI::StrategyForm& form) {
    auto& page = dynamic_cast<MW::UI::ProxyTab&>(*form.GetTabs()[2]);
    auto& expander = dynamic_cast<MW::UI::ProxyTab&>(*page.GetSubTabs()[1].tab);
    return dynamic_cast<E&>(*expander.GetSubTabs()[0].tab);
}

constexpr int kAsEntry = 0, kStartEndPoint = 3, kClearancePlane = 4, kClearanceArea = 5;

TEST_F(HoleFormsTest, EntryAndExitInheritTheFirstAndLastHoleAndAZByKind) {
    Machining& machining = Named("Drill the through holes");
    auto& expander = EntryExit<HoleDrillingEntryExitExpander>(Open(machining));
    // The getters read the parameters when asked: a level of the user's at 30 mm.
    auto p = HoleDrillingStrategy::GetParameters(machining);
    auto& level = *p.AuxiliaryTransformation.Get()->MovementLevel.Get();
    level.RapidMovementGap.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
    level.SafetyMovementGap.SetValue(DoubleValue(10.0, KVUnits::Millimeter));
    level.SafetyZoneUse.SetValue(false);
    level.Element.SetValue(ModelReference());
    level.InheritedZ.SetValue(false);
    level.SafetyZoneMode.SetValue(0);
    level.X.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
    level.Y.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
    level.Z.SetValue(DoubleValue(30.0, KVUnits::Millimeter));

    // hole-1 (10, 10) first, hole-4 (110, 70) last, both on the plate's top, Z 0 in the machining's frame.
    struct Case {
        const char* what;
        std::optional<double> actual;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"start X", expander.getDefaultStartX(), 0.010},
        {"start Y", expander.getDefaultStartY(), 0.010},
        {"end X", expander.getDefaultEndX(), 0.110},
        {"end Y", expander.getDefaultEndY(), 0.070},
        {"start Z over a start point", expander.getDefaultStartZ(kStartEndPoint), 0.002},
        {"start Z at the clearance plane", expander.getDefaultStartZ(kClearancePlane), 0.010},
        {"end Z over a start point", expander.getDefaultEndZ(kStartEndPoint), 0.002},
        {"end Z at a level plane", expander.getDefaultEndZ(kClearanceArea), 0.030},
        {"Z as entry has no rule", expander.getDefaultEndZ(kAsEntry), std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.actual.has_value(), c.expected.has_value()) << c.what;
        if (c.expected) {
            EXPECT_NEAR(*c.actual, *c.expected, 1e-9) << c.what;
        }
    }

    // A level plane tilted about X by 45 degrees rises by the hole's Y.
    auto& orientation = *level.Orientation.Get();
    orientation.Rzx.SetValue(DoubleValue(0.0));
    orientation.Rzy.SetValue(DoubleValue(-std::sqrt(0.5)));
    orientation.Rzz.SetValue(DoubleValue(std::sqrt(0.5)));
    EXPECT_NEAR(expander.getDefaultStartZ(kClearanceArea).value(), 0.040, 1e-9);
    EXPECT_NEAR(expander.getDefaultEndZ(kClearanceArea).value(), 0.100, 1e-9);
}

TEST_F(HoleFormsTest, ThreadMillingInheritsFromItsThreadListAndOneHoleIsBothFirstAndLast) {
    auto& milling = EntryExit<HoleThreadMillingEntryExitExpander>(Open(Named("Mill the M8x1.25 threads")));
    EXPECT_NEAR(milling.getDefaultStartX().value(), 0.030, 1e-9);
    EXPECT_NEAR(milling.getDefaultEndX().value(), 0.090, 1e-9);

    // The inclined hole lies at the origin of its own frame.
    auto& inclined = EntryExit<HoleCenteringEntryExitExpander>(Open(Named("Centre the inclined hole")));
    for (auto value : {inclined.getDefaultStartX(), inclined.getDefaultEndX(), inclined.getDefaultStartY(),
                       inclined.getDefaultEndY()})
        EXPECT_NEAR(value.value(), 0.0, 1e-9);
}

TEST_F(HoleFormsTest, WithoutHolesNothingIsInherited) {
    Machining& machining = Named("Centre all holes");
    HoleCenteringStrategy::GetParameters(machining).Geometry.Get()->Holes.RemoveAll();
    auto& expander = EntryExit<HoleCenteringEntryExitExpander>(Open(machining));
    EXPECT_FALSE(expander.getDefaultStartX());
    EXPECT_FALSE(expander.getDefaultEndY());
    EXPECT_FALSE(expander.getDefaultStartZ(kStartEndPoint));
}

TEST_F(HoleFormsTest, ALevelPlaneTiltedBelowAHoleIsTooLow) {
    // The level at 50 mm over the frame's origin, tilted about X so that it
    // falls towards +Y: at 45 degrees it passes below the holes at Y 70, at
    // 30 degrees above every hole.
    for (const auto& [degrees, tooLow] : {std::pair{45.0, true}, std::pair{30.0, false}}) {
        SCOPED_TRACE(degrees);
        Machining& machining = Named("Drill the through holes");
        auto p = HoleDrillingStrategy::GetParameters(machining);
        auto& level = *p.AuxiliaryTransformation.Get()->MovementLevel.Get();
        level.InheritedZ.SetValue(false);
        level.SafetyZoneUse.SetValue(false);
        level.SafetyZoneMode.SetValue(0);
        level.X.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
        level.Y.SetValue(DoubleValue(0.0, KVUnits::Millimeter));
        level.Z.SetValue(DoubleValue(50.0, KVUnits::Millimeter));
        const double a = degrees * std::numbers::pi / 180.0;
        auto& orientation = *level.Orientation.Get();
        orientation.Rzx.SetValue(DoubleValue(0.0));
        orientation.Rzy.SetValue(DoubleValue(std::sin(a)));
        orientation.Rzz.SetValue(DoubleValue(std::cos(a)));
        MW::UI::StrategyForm& form = Open(machining);
        form.UpdateDialog();
        EXPECT_EQ(MovementLevel<HoleDrillingMovementLevelExpander>(form).isLevelTooLow(), tooLow);
    }
}

TEST_F(HoleFormsTest, StartAndEndExpanderWalksToTheStrategysPointGroupAndItsAccessorOutlivesTheWalk) {
    Machining& machining = Named("Ream the 8 mm holes");
    MW::UI::StrategyForm& form = Open(machining);
    auto& expander = dynamic_cast<HoleReamingStartEndExpander&>(*AuxiliaryTabs(form).GetSubTabs()[0].tab);
    auto accessor = expander.GetParametersAccessor();
    const MW::UI::AggregateAccessorList first = expander.GetAggregateAccessors(accessor);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first, expander.GetAggregateAccessors(accessor)) << "the second walk finds the same groups";

    auto points = expander.getStartEndAccessor();
    points.Get()->StartX.SetValue(DoubleValue(12.5, KVUnits::Millimeter));
    auto stored = HoleReamingStrategy::GetParameters(machining).AuxiliaryTransformation.Get()->EntryAndExit.Get()->StartEndPoint;
    EXPECT_NEAR(stored.Get()->StartX.GetValue().GetValueAs(KVUnits::Millimeter), 12.5, 1e-9);
    EXPECT_NEAR(expander.modelToInputX(0.0125), 0.0125, 0.0) << "hole forms show X as stored";

    // Every markup of the page lives on header page 2.
    const auto& tabs = AuxiliaryTabs(form).GetSubTabs();
    EXPECT_EQ(expander.getHeaderPageIndex(), 2);
    EXPECT_EQ(dynamic_cast<HoleReamingEntryExitExpander&>(*tabs[1].tab).getHeaderPageIndex(), 2);
    EXPECT_EQ(dynamic_cast<HoleReamingLeadInOutExpander&>(*tabs[2].tab).getHeaderPageIndex(), 2);
    EXPECT_EQ(dynamic_cast<HoleReamingTransitionExpander&>(*tabs[3].tab).getHeaderPageIndex(), 2);
    EXPECT_EQ(MovementLevel<HoleReamingMovementLevelExpander>(form).getHeaderPageIndex(), 2);
}

TEST_F(HoleFormsTest, TheEntryPageShowsTheInheritedStartAndFollowsTheEntryKind) {
    Machining& machining = Named("Drill the through holes");
    auto p = HoleDrillingStrategy::GetParameters(machining);
    auto& level = *p.AuxiliaryTransformation.Get()->MovementLevel.Get();
    level.RapidMovementGap.SetValue(DoubleValue(2.0, KVUnits::Millimeter));
    level.SafetyMovementGap.SetValue(DoubleValue(10.0, KVUnits::Millimeter));
    auto& approach = *p.AuxiliaryTransformation.Get()->EntryAndExit.Get()->ApproachRetract.Get();
    approach.FirstEntry.SetValue(kStartEndPoint);
    approach.StartPosUse.SetValue(false);
    MW::UI::StrategyForm& form = Open(machining);
    auto& expander = EntryExit<HoleDrillingEntryExitExpander>(form);
    HostUI::ScriptedUser user(*host);
    user.Page(2);
    user.Page(*dynamic_cast<MW::UI::TabFormTab&>(AuxiliaryTabs(form)).GetTabControl(), 1);
    const auto& inputs = expander.getStart().inputs;
    const auto shown = [&](int axis) { return inputs[static_cast<size_t>(axis)]->GetEffectiveValue().value_or(-1.0); };
    EXPECT_NEAR(shown(0), 10.0, 1e-9);
    EXPECT_NEAR(shown(1), 10.0, 1e-9);
    EXPECT_NEAR(shown(2), 2.0, 1e-9);

    const int clearancePlane = [&] {
        const auto& items = expander.getStart().kind->GetItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].customId == kClearancePlane) return static_cast<int>(i);
        return -1;
    }();
    ASSERT_GE(clearancePlane, 0);
    expander.getStart().kind->UserSelect(clearancePlane);
    EXPECT_NEAR(shown(2), 10.0, 1e-9) << "raised by the safety gap less the rapid gap";
}

// ------------------------------------------------------------ lead-in pages

TEST_F(HoleFormsTest, EachStrategyAdaptsTheLeadInPageOnceItIsShown) {
    struct Case {
        const char* machining;
        bool lineOnly;            // the type selects offer the line only
        bool tangentGrid;         // the tangent-extension grids are shown
        const char* height;       // the lead-in height's composite text, "" for its own value
        bool entryPartBoxes;      // the entry-part boxes are shown
    };
    const Case cases[] = {
        {"Drill the through holes", true, false, "", false},
        {"Centre all holes", true, false, "", false},
        // The counterbore's pilot of 4 mm joins the default 2 mm height.
        {"Counterbore for the M6 socket head", true, false, "6.00 (2.00 + 4.00)", false},
        // The reamer's entry part of 0.5 mm offers the boxes; none is set.
        {"Ream the 8 mm holes", true, false, "", true},
        {"Mill the M8x1.25 threads", false, false, "", false},
        {"Mill the M24x1.5 thread on the boss", false, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machining);
        MW::UI::StrategyForm& form = Open(Named(c.machining));
        HostUI::ScriptedUser user(*host);
        user.Page(2);
        auto& tabs = dynamic_cast<MW::UI::TabFormTab&>(AuxiliaryTabs(form));
        user.Page(*tabs.GetTabControl(), 2);
        auto& lead = dynamic_cast<MW::UI::HoleMaking::LeadInOutMarkup&>(*tabs.GetSubTabs()[2].tab);
        ASSERT_TRUE(lead.isActive());
        const auto& in = lead.getLeadIn();
        bool helicalShown = false;
        for (const kvpf::SelectItem& item : in.type->GetItems())
            helicalShown = helicalShown || (item.customId == MW::UI::HoleMaking::LeadInOutMarkup::kHelical && item.visible);
        EXPECT_EQ(!helicalShown, c.lineOnly);
        EXPECT_EQ(in.tanExtGrid->IsVisible(), c.tangentGrid);
        EXPECT_EQ(in.height->IsManyValues() ? U(in.height->GetManyValuesText()) : std::string(), c.height);
        EXPECT_EQ(in.entryPart->IsVisible(), c.entryPartBoxes);
    }
}

TEST_F(HoleFormsTest, TheCounterboresLeadKeepsItsEntryPartAcrossSwitchingTheLeadOffAndOn) {
    Machining& machining = Named("Counterbore for the M6 socket head");
    MW::UI::StrategyForm& form = Open(machining);
    HostUI::ScriptedUser user(*host);
    user.Page(2);
    user.Page(*dynamic_cast<MW::UI::TabFormTab&>(AuxiliaryTabs(form)).GetTabControl(), 2);
    auto& lead = dynamic_cast<HoleCounterboreLeadInOutExpander&>(*AuxiliaryTabs(form).GetSubTabs()[2].tab);
    const auto useEntryPart = [&] {
        return HoleCounterboreStrategy::GetParameters(machining)
            .AuxiliaryTransformation.Get()->LeadInOut.Get()->LeadInUseToolEntryPart.GetValue();
    };
    ASSERT_TRUE(useEntryPart());
    lead.getLeadIn().frame->UserSetChecked(false);
    lead.getLeadIn().frame->UserSetChecked(true);
    EXPECT_TRUE(useEntryPart()) << "the height still counts the pilot";
    EXPECT_TRUE(lead.getLeadIn().entryPart->IsChecked());
}

// ---------------------------------------------------------- thread tapping

TEST_F(HoleFormsTest, ThreadTappingExpandersAndRegimesPage) {
    Machining& machining = Named("Tap M8");
    MW::UI::StrategyForm& form = Open(machining);
    const auto& tabs = AuxiliaryTabs(form).GetSubTabs();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_NE(dynamic_cast<HoleThreadTappingStartEndExpander*>(tabs[0].tab.get()), nullptr);
    EXPECT_NE(dynamic_cast<HoleThreadTappingLeadInOutExpander*>(tabs[2].tab.get()), nullptr);
    EXPECT_NE(dynamic_cast<HoleThreadTappingTransitionExpander*>(tabs[3].tab.get()), nullptr);
    auto& entryExit = EntryExit<HoleThreadTappingEntryExitExpander>(form);
    EXPECT_NEAR(entryExit.getDefaultStartX().value(), 0.030, 1e-9);  // thread-1
    EXPECT_NEAR(entryExit.getDefaultEndX().value(), 0.090, 1e-9);    // thread-2
    MovementLevel<HoleThreadTappingMovementLevelExpander>(form);

    // The tap's feed per turn comes from the tool: shown, not typed.
    auto& regimes = dynamic_cast<HoleMachiningRegimesTab<HoleThreadTappingStrategy>&>(*form.GetTabs()[3]);
    EXPECT_FALSE(regimes.GetTurnFeedInput()->IsEnabled());
    auto parameters = HoleThreadTappingStrategy::GetParameters(machining);
    const auto& turnFeed = parameters.MachiningRegimes.Get()->TurnFeed;
    const auto* stored = dynamic_cast<const CalculatedValue*>(turnFeed.GetValueOrDefault());
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->IsFromSource());
}

// ------------------------------------------------------------- golden dumps

using Kavri::Testing::ControlRows;
using Kavri::Testing::ControlTree;
using Kavri::Testing::FindNamedControl;
using Kavri::Testing::ReadFile;

// What the golden file keeps of a form dump: the form's name and header
// pages, and the selected page: the auxiliary page's tree down to each
// expander's own controls, or the regimes page's rows.
json Reduce(const json& dump, int page) {
    const json& form = dump["form"];
    json reduced;
    reduced["form"] = form["form"];
    reduced["headerPage"] = form["headerPage"];
    reduced["headerPages"] = form["headerPages"];
    if (page == 2) {
        const json* frame = FindNamedControl(form["pages"], "AuxiliaryTransformation");
        reduced["auxiliary"] = frame ? ControlTree(*frame, 4) : json(nullptr);
    } else {
        const json* frame = FindNamedControl(form["pages"], "MachiningRegimes");
        json rows = json::object();
        if (frame) ControlRows(*frame, "", rows);
        reduced["regimes"] = rows;
    }
    return reduced;
}

TEST_F(HoleFormsTest, FormCommandDumpsMatchTheGoldenFiles) {
#ifndef KAVRI_KAVRICAM
    GTEST_SKIP() << "the host application is not built here";
#else
    const fs::path folder = fs::temp_directory_path() / ("kavricam-hole-forms-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const bool update = std::getenv("KAVRI_UPDATE_GOLDEN") != nullptr;
    const std::string document = Kavri::Testing::SourcePath("examples/plate/plate.kcam.json").string();
    struct Case {
        const char* golden;
        const char* machining;
    };
    const Case cases[] = {
        {"hole-drilling", "Drill the through holes"},
        {"hole-centering", "Centre all holes"},
        {"hole-thread-milling", "Mill the M8x1.25 threads"},
    };
    for (const Case& c : cases) {
        json actual;
        for (int page : {2, 3}) {
            SCOPED_TRACE(std::string(c.machining) + ", page " + std::to_string(page));
            json dump;
            std::string errors;
            ASSERT_TRUE(Kavri::Testing::RunFormCommand(KAVRI_KAVRICAM, document, c.machining, page, folder, dump, errors)) << errors;
            actual["page" + std::to_string(page)] = Reduce(dump, page);
        }
        const fs::path golden = Kavri::Testing::SourcePath(std::string("tests/ui/data/") + c.golden + ".json");
        if (update) std::ofstream(golden) << actual.dump(1) << '\n';
        ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; KAVRI_UPDATE_GOLDEN=1 writes it";
        const json expected = json::parse(ReadFile(golden));
        for (const char* page : {"page2", "page3"}) EXPECT_EQ(expected[page], actual[page]) << c.golden << " " << page;
    }
    fs::remove_all(folder);
#endif
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

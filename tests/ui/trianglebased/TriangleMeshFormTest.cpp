// The rough and constant-cusp forms as the host opens them over the mould's
// machinings: header pages 0 to 3 against golden files
// (tests/ui/data/rough-page-N.json, constant-cusp-page-N.json;
// KAVRI_UPDATE_GOLDEN=1 rewrites them), the auxiliary page's tree, and the
// entry and exit types each strategy offers.

#include "FormDumps.h"
#include "TestData.h"
#include "TestFiles.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "kavri/forms/Dump.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/milling/expanders/MillingExpanders.h"
#include "ui/trianglebased/TriangleMeshUIs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using nlohmann::json;

namespace {

using Kavri::Testing::ReadFile;

using Kavri::Testing::DropCaptions;

struct FormCase {
    const char* golden;  // file name prefix
    const char* machining;
    UI::IStrategyUI* (*ui)();
    const char* strategyPage;
    const char* auxiliaryPage;
    std::vector<std::string> pageIds;
    std::vector<std::string> subPages;
};

const std::vector<FormCase>& Forms() {
    static const std::vector<FormCase> forms{
        {"rough", "rough-offsets", &MW::TriangleBased::GetRoughUI, "RoughStrategy", "RoughAuxiliaryTransformation",
         {"RoughGeometry", "RoughStrategy", "RoughAuxiliaryTransformation", "RoughMachiningFits"},
         {"StartAndEnd", "Approach", "Transformation", "RoughApproachExit"}},
        {"constant-cusp", "finish-cusp-offsets", &MW::TriangleBased::GetConstantCuspUI, "Strategy",
         "AuxiliaryTransformations", {"Geometry", "Strategy", "AuxiliaryTransformations", "MachiningRegimes"},
         {"StartAndEnd", "ApproachRetract", "Transformation", "LeadInOut"}},
    };
    return forms;
}

class TriangleMeshForm : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadModuleDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"));
    }
    Machining& ById(const std::string& id) { return Kavri::Testing::MachiningWithId(loaded, id); }

    LoadedDocument loaded;
};

TEST_F(TriangleMeshForm, TheLookupAnswersEachStrategyItsOwnUI) {
    MW::StrategyUISource source;
    EXPECT_EQ(source.GetStrategyUI(MW::TriangleBased::RoughStrategy::UID), MW::TriangleBased::GetRoughUI());
    EXPECT_EQ(source.GetStrategyUI(MW::TriangleBased::ConstantCuspStrategy::UID), MW::TriangleBased::GetConstantCuspUI());
    EXPECT_NE(MW::TriangleBased::GetRoughUI(), MW::TriangleBased::GetConstantCuspUI());
    EXPECT_EQ(UI::FormHost::FindStrategyUI(ById("rough-cycloid")), MW::TriangleBased::GetRoughUI());
    EXPECT_EQ(UI::FormHost::FindStrategyUI(ById("finish-cusp-angles")), MW::TriangleBased::GetConstantCuspUI());
}

TEST_F(TriangleMeshForm, PagesZeroToThreeShowWhatTheGoldenFilesSay) {
    for (const FormCase& c : Forms()) {
        for (int page = 0; page < 4; ++page) {
            UI::FormHost host(*loaded.document, ById(c.machining), *c.ui());
            host.Open();
            host.GetForm()->SelectHeaderPage(page);
            const json form = UI::DumpForm(*host.GetForm());
            json actual{{"form", form["form"]}, {"headerPages", form["headerPages"]}, {"headerPage", form["headerPage"]}};
            for (const json& frame : form["pages"]["children"]) {
                if (frame.value("name", "") == c.strategyPage && page == 1) {
                    json strategy = frame;
                    DropCaptions(strategy);
                    json external = form["external"];
                    DropCaptions(external);
                    actual["strategyPage"] = strategy;
                    actual["external"] = external;
                } else {
                    actual["pages"].push_back(Kavri::Testing::FormOutline(frame, c.auxiliaryPage));
                }
            }
            host.Close();

            const auto golden = Kavri::Testing::SourcePath(std::string("tests/ui/data/") + c.golden + "-page-" +
                                                           std::to_string(page) + ".json");
            if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
            EXPECT_EQ(json::parse(ReadFile(golden)), actual) << c.golden << " page " << page;
        }
    }
}

TEST_F(TriangleMeshForm, TheAuxiliaryPageHoldsFourTabbedPagesAndTheMovementLevelBelow) {
    for (const FormCase& c : Forms()) {
        UI::FormHost host(*loaded.document, ById(c.machining), *c.ui());
        host.Open();
        auto* form = dynamic_cast<MW::UI::StrategyForm*>(host.GetForm());
        ASSERT_NE(form, nullptr);
        std::vector<std::string> ids;
        for (const auto& tab : form->GetTabs()) ids.push_back(tab->GetTabId().ToUtf8());
        EXPECT_EQ(ids, c.pageIds) << c.golden;

        auto* auxiliary = dynamic_cast<MW::UI::MultiFormTab*>(form->GetTabs()[2].get());
        ASSERT_NE(auxiliary, nullptr);
        ASSERT_EQ(auxiliary->GetSubTabs().size(), 2u);
        auto* tabs = dynamic_cast<MW::UI::TabFormTab*>(auxiliary->GetSubTabs()[0].tab.get());
        auto* levels = dynamic_cast<MW::UI::ExpanderFormTab*>(auxiliary->GetSubTabs()[1].tab.get());
        ASSERT_TRUE(tabs && levels);
        EXPECT_EQ(tabs->GetTabId().ToUtf8(), "!Tab");
        std::vector<std::string> pages;
        for (const auto& entry : tabs->GetSubTabs()) {
            pages.push_back(entry.tab->GetTabId().ToUtf8());
            EXPECT_TRUE(entry.predicate && entry.predicate(*entry.tab)) << "every tabbed page is always shown";
        }
        EXPECT_EQ(pages, c.subPages);
        ASSERT_EQ(levels->GetSubTabs().size(), 1u);
        EXPECT_EQ(levels->GetTabId().ToUtf8(), "MovementLevel");
        EXPECT_EQ(levels->GetSubTabs()[0].tab->GetTabId().ToUtf8(), "MovementLevel");
        host.Close();
    }
}

// The approach page of an open form, found among the tabbed pages.
template <class Expander>
Expander& ApproachPage(UI::FormHost& host) {
    auto* form = dynamic_cast<MW::UI::StrategyForm*>(host.GetForm());
    auto* auxiliary = dynamic_cast<MW::UI::MultiFormTab*>(form->GetTabs()[2].get());
    auto* tabs = dynamic_cast<MW::UI::TabFormTab*>(auxiliary->GetSubTabs()[0].tab.get());
    auto* page = dynamic_cast<Expander*>(tabs->GetSubTabs()[1].tab.get());
    if (!page) throw std::runtime_error("no approach page");
    return *page;
}

bool Offered(kvpf::SelectControl* select, int id) {
    const int index = select->FindIndexByCustomId(id);
    return index >= 0 && select->GetItem(index).visible;
}

constexpr int kAuto = 1;
constexpr int kStartEndPoint = 3;
constexpr int kClearancePlane = 4;
constexpr int kNone = 10;

TEST_F(TriangleMeshForm, RoughOffersNoEntryOrExitOnlyToItsLayeredStrategiesAndNeverTheClearancePlane) {
    struct Case {
        int strategies;
        bool none;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        Machining& machining = ById("rough-offsets");
        auto p = MW::TriangleBased::RoughStrategy::GetParameters(machining);
        p.Strategy->Strategies.SetValue(c.strategies);
        auto& approach = *p.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get();
        approach.FirstEntry.SetValue(kNone);
        approach.LastExit.SetValue(kNone);
        UI::FormHost host(*loaded.document, machining, *MW::TriangleBased::GetRoughUI());
        host.Open();
        auto& page = ApproachPage<MW::Milling::RoughEntryExitExpander>(host);
        for (kvpf::SelectControl* select : {page.getFirstEntrySelect(), page.getLastExitSelect()}) {
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(Offered(select, kNone), c.none) << c.strategies;
            EXPECT_FALSE(Offered(select, kClearancePlane)) << c.strategies;
            EXPECT_EQ(select->GetCustomId(), c.none ? kNone : kAuto) << c.strategies;
        }
        // A stored None that is not offered is written back as Auto.
        EXPECT_EQ(approach.FirstEntry.GetValue(), c.none ? kNone : kAuto) << c.strategies;
        EXPECT_EQ(approach.LastExit.GetValue(), c.none ? kNone : kAuto) << c.strategies;
        host.Close();
    }
}

TEST_F(TriangleMeshForm, ConstantCuspStartsFromItsPointWhereAnAutomaticEntryOrExitWasStored) {
    Machining& machining = ById("finish-cusp-offsets");
    auto p = MW::TriangleBased::ConstantCuspStrategy::GetParameters(machining);
    auto& approach = *p.AuxiliaryTransformation->EntryAndExit->ApproachRetract.Get();
    approach.FirstEntry.SetValue(kAuto);
    approach.LastExit.SetValue(kClearancePlane);
    UI::FormHost host(*loaded.document, machining, *MW::TriangleBased::GetConstantCuspUI());
    host.Open();
    auto& page = ApproachPage<MW::Milling::ConstantCuspEntryExitExpander>(host);
    for (kvpf::SelectControl* select : {page.getFirstEntrySelect(), page.getLastExitSelect()}) {
        ASSERT_NE(select, nullptr);
        EXPECT_FALSE(Offered(select, kAuto));
        EXPECT_FALSE(Offered(select, kClearancePlane));
        EXPECT_TRUE(Offered(select, kStartEndPoint));
        EXPECT_EQ(select->GetCustomId(), kStartEndPoint);
    }
    // The held Auto stays (the strategy makes the start-and-end point of it); the clearance plane is replaced.
    EXPECT_EQ(approach.FirstEntry.GetValue(), kAuto);
    EXPECT_EQ(approach.LastExit.GetValue(), kStartEndPoint);
    host.Close();
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

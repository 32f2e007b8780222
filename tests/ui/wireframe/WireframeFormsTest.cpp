// The face, three-axis and two-axis profile forms over the machinings of
// examples/milling: names, header pages and their texts, the entry and exit
// types each strategy offers, and the golden dumps of `kavricam form`
// (tests/ui/data/wireframe-<machining>-page-N.json; KAVRI_UPDATE_GOLDEN=1
// rewrites them).

#include "GoldenFiles.h"
#include "FormDumps.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "engine/strategies/wireframe/FaceStrategy.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategy.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/milling/expanders/MillingExpanders.h"
#include "ui/wireframe/WireframeUIs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
namespace HostUI = Kavri::Cam::UI;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct FormCase {
    const char* machining;
    HostUI::IStrategyUI* (*ui)();
    const char* name;
    std::vector<std::string> pageIds;
};

const std::vector<FormCase>& Forms() {
    static const std::vector<FormCase> forms{
        {"face-stock", &Wireframe::GetFaceUI, "KavriCAM:WireframeThreeAxisProfileStrategyForm",
         {"Geometry", "Strategy", "AuxiliaryTransformations", "MachiningRegimes"}},
        {"slope-edge", &Wireframe::GetThreeAxisProfileUI, "KavriCAM:WireframeThreeAxisProfileStrategyForm",
         {"Geometry", "Strategy", "AuxiliaryTransformations", "MachiningRegimes"}},
        {"outline", &Wireframe::GetTwoAxisProfileUI, "KavriCAM:WireframeTwoAxisProfileStrategyForm",
         {"Geometry", "Strategy", "AuxiliaryTransformation", "MachiningRegimes"}},
    };
    return forms;
}

class WireframeForms : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadModuleDocument(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json"));
    }
    Machining& ById(const std::string& id) { return Kavri::Testing::MachiningWithId(loaded, id); }
    MW::UI::StrategyForm& Open(const std::string& id) {
        Machining& machining = ById(id);
        HostUI::IStrategyUI* ui = source.GetStrategyUI(machining.GetStrategyId());
        if (!ui) throw std::runtime_error("no form for " + id);
        host = std::make_unique<HostUI::FormHost>(*loaded.document, machining, *ui);
        host->Open();
        return dynamic_cast<MW::UI::StrategyForm&>(*host->GetForm());
    }

    LoadedDocument loaded;
    StrategyUISource source;
    std::unique_ptr<HostUI::FormHost> host;
};

TEST_F(WireframeForms, EachStrategyOpensItsFormWithFourPagesAndBothHeaderTexts) {
    for (const FormCase& c : Forms()) {
        SCOPED_TRACE(c.machining);
        EXPECT_EQ(source.GetStrategyUI(ById(c.machining).GetStrategyId()), c.ui());
        MW::UI::StrategyForm& form = Open(c.machining);
        EXPECT_EQ(form.GetName().ToUtf8(), c.name);
        ASSERT_EQ(form.GetTabs().size(), 4u);
        for (int index = 0; index < 4; ++index) {
            EXPECT_EQ(form.GetTabs()[index]->GetTabId().ToUtf8(), c.pageIds[index]);
            const HostUI::IHeaderSelectItem* item = host->GetContext().GetHeaderSelectItem(index);
            ASSERT_NE(item, nullptr);
            const std::string key = std::string(c.name) + "." + c.pageIds[index];
            EXPECT_EQ(item->GetText().ToUtf8(), MW::UI::TranslateKey(CString(key.c_str())).ToUtf8());
            EXPECT_EQ(item->GetSecondText().ToUtf8(), item->GetText().ToUtf8());
        }
        host->Close();
    }
    EXPECT_NE(Wireframe::GetFaceUI(), Wireframe::GetThreeAxisProfileUI());
}

// ---- entry and exit types -----------------------------------------------------

constexpr int kAuto = 1;
constexpr int kStartEndPoint = 3;
constexpr int kClearancePlane = 4;
constexpr int kNone = 10;

bool Offered(kvpf::SelectControl* select, int id) {
    const int index = select->FindIndexByCustomId(id);
    return index >= 0 && select->GetItem(index).visible;
}

template <class Expander>
Expander& ApproachPage(MW::UI::StrategyForm& form) {
    auto* auxiliary = dynamic_cast<MW::UI::MultiFormTab*>(form.GetTabs()[2].get());
    auto* tabs = dynamic_cast<MW::UI::TabFormTab*>(auxiliary->GetSubTabs()[0].tab.get());
    auto* page = dynamic_cast<Expander*>(tabs->GetSubTabs()[1].tab.get());
    if (!page) throw std::runtime_error("no approach page");
    return *page;
}

struct EntryCase {
    const char* machining;
    int strategyType;  // two-axis "StrategyType", -1 for the others
    int stored;        // first entry and last exit as stored
    bool autoOffered, clearanceOffered, noneOffered;
    int shown;  // what both selects show, and the machining then holds unless it held Auto
};

template <class Expander>
void CheckEntryExit(MW::UI::StrategyForm& form, const EntryCase& c) {
    auto& page = ApproachPage<Expander>(form);
    for (kvpf::SelectControl* select : {page.getFirstEntrySelect(), page.getLastExitSelect()}) {
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(Offered(select, kAuto), c.autoOffered);
        EXPECT_EQ(Offered(select, kClearancePlane), c.clearanceOffered);
        EXPECT_EQ(Offered(select, kNone), c.noneOffered);
        EXPECT_TRUE(Offered(select, kStartEndPoint));
        EXPECT_EQ(select->GetCustomId(), c.shown);
    }
    // A held Auto stays: the strategy makes the start-and-end point of it.
    const int held = c.stored == kAuto ? kAuto : c.shown;
    auto group = page.getApproachRetractAccessor();
    EXPECT_EQ(group->FirstEntry.GetValue(), held);
    EXPECT_EQ(group->LastExit.GetValue(), held);
}

TEST_F(WireframeForms, EachStrategyOffersItsOwnEntryAndExitTypes) {
    const EntryCase cases[] = {
        // Face: neither Auto nor the clearance plane; both become the start-and-end point.
        {"face-stock", -1, kAuto, false, false, true, kStartEndPoint},
        {"face-stock", -1, kClearancePlane, false, false, true, kStartEndPoint},
        // Three-axis profile: no Auto; the clearance plane stays.
        {"slope-edge", -1, kAuto, false, true, true, kStartEndPoint},
        {"slope-edge", -1, kClearancePlane, false, true, true, kClearancePlane},
        // Two-axis profile: None only for a profile.
        {"outline", 0, kNone, false, false, false, kStartEndPoint},
        {"outline", 0, kAuto, false, false, false, kStartEndPoint},
        {"outline", 1, kNone, false, false, true, kNone},
        {"outline", 1, kClearancePlane, false, false, true, kStartEndPoint},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.machining) + " type " + std::to_string(c.strategyType) + " stored " +
                     std::to_string(c.stored));
        Machining& machining = ById(c.machining);
        auto writeEntry = [&](auto& aux) {
            auto& approach = *aux->EntryAndExit->ApproachRetract.Get();
            approach.FirstEntry.SetValue(c.stored);
            approach.LastExit.SetValue(c.stored);
        };
        if (std::string(c.machining) == "face-stock") {
            auto p = Wireframe::FaceStrategy::GetParameters(machining);
            writeEntry(p.AuxiliaryTransformation);
            CheckEntryExit<Milling::FaceEntryExitExpander>(Open(c.machining), c);
        } else if (std::string(c.machining) == "slope-edge") {
            auto p = Wireframe::ThreeAxisProfileStrategy::GetParameters(machining);
            writeEntry(p.ProfileAuxiliaryTransformation);
            CheckEntryExit<Milling::ThreeAxisEntryExitExpander>(Open(c.machining), c);
        } else {
            auto p = Wireframe::TwoAxisProfileStrategy::GetParameters(machining);
            p.Strategy->StrategyType.SetValue(c.strategyType);
            writeEntry(p.AuxiliaryTransformations);
            CheckEntryExit<Milling::TwoAxisEntryExitExpander>(Open(c.machining), c);
        }
        host->Close();
    }
}

// ---- golden dumps of the form command ---------------------------------------------

// A page's named controls as rows, with the items a select hides (by custom
// id): the item adjustments of the auxiliary pages show there.
void PageRows(const json& control, const std::string& parent, json& rows) {
    const std::string path = parent + "/" + control.value("name", "(" + control.value("kind", "") + ")");
    if (control.contains("name")) {
        json row = Kavri::Testing::ControlIdentity(control);
        row.erase("name");
        row.erase("label");
        for (const char* key : {"display", "unit", "locked", "index", "checked", "readOnly"})
            if (control.contains(key)) row[key] = control[key];
        if (control.contains("items")) {
            json hidden = json::array();
            const json& items = control["items"];
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].value("hidden", false)) hidden.push_back(items[i].contains("id") ? items[i]["id"] : json(i));
            if (!hidden.empty()) row["hiddenItems"] = hidden;
        }
        rows[path] = row;
    }
    if (control.contains("children"))
        for (const json& child : control["children"]) PageRows(child, path, rows);
}

TEST_F(WireframeForms, FormCommandDumpsMatchTheGoldenFiles) {
#ifndef KAVRI_KAVRICAM
    GTEST_SKIP() << "the host application is not built here";
#else
    const fs::path folder = fs::temp_directory_path() / ("kavricam-wireframe-forms-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string document = Kavri::Testing::SourcePath("examples/milling/milling.kcam.json").string();
    for (const FormCase& c : Forms()) {
        for (int page : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(c.machining) + ", page " + std::to_string(page));
            json dump;
            std::string errors;
            ASSERT_TRUE(Kavri::Testing::RunFormCommand(KAVRI_KAVRICAM, document, c.machining, page, folder, dump, errors))
                << errors;
            const json& form = dump["form"];
            json actual;
            actual["form"] = form["form"];
            actual["headerPage"] = form["headerPage"];
            actual["headerPages"] = form["headerPages"];
            const json* frame = Kavri::Testing::FindNamedControl(form["pages"], c.pageIds[page]);
            json rows = json::object();
            if (frame) PageRows(*frame, "", rows);
            actual["page"] = rows;
            if (page == 2 && frame) actual["tree"] = Kavri::Testing::ControlTree(*frame, 4);

            const fs::path golden = Kavri::Testing::SourcePath(std::string("tests/ui/data/wireframe-") + c.machining +
                                                               "-page-" + std::to_string(page) + ".json");
            Kavri::Testing::ExpectGoldenJson(actual, golden);
        }
    }
    fs::remove_all(folder);
#endif
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

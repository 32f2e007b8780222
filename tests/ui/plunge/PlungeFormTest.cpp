// The plunge form over the mould's plunge machinings as the host opens it:
// header pages 0 to 3 with their ids, texts and icons, the auxiliary page's
// tree and the strategy page's controls, and a script played on the rough in
// the turned frame, against golden files (tests/ui/data/plunge-*.json;
// KAVRI_UPDATE_GOLDEN=1 rewrites them).

#include "FormDumps.h"
#include "FormSteps.h"
#include "TestData.h"
#include "TestFiles.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "kavri/forms/Dump.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentWriter.h"
#include "kavri/host/ParametersJson.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/plunge/PlungeUI.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using nlohmann::json;

namespace {

using Kavri::Testing::ReadFile;

using Kavri::Testing::DropCaptions;

using Flat = std::map<std::string, json>;

// Every control of the strategy page and of the external controls, by its
// path of names, without its children or captions.
void FlattenControls(const json& control, const std::string& parent, bool below, Flat& out) {
    const std::string name = control.value("name", "(" + control.value("kind", "") + ")");
    const std::string path = parent + "/" + name;
    below = below || name == "Strategy" || name == "!ExternalControls";
    if (below) {
        json own = control;
        own.erase("children");
        DropCaptions(own);
        out[path] = own;
    }
    if (control.contains("children"))
        for (const json& child : control["children"]) FlattenControls(child, path, below, out);
}

class PlungeForm : public ::testing::Test {
protected:
    void Load() {
        loaded = Kavri::Testing::LoadModuleDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"));
    }
    Machining& ById(const std::string& id) { return Kavri::Testing::MachiningWithId(loaded, id); }

    LoadedDocument loaded;
};

TEST_F(PlungeForm, TheLookupAnswersThePlungeUIForThePlungeStrategyOnly) {
    MW::StrategyUISource source;
    EXPECT_EQ(source.GetStrategyUI(MW::Plunge::PlungeStrategy::UID), MW::Plunge::GetPlungeUI());
    EXPECT_EQ(MW::Plunge::GetPlungeUI(), MW::Plunge::GetPlungeUI());
    Load();
    EXPECT_EQ(UI::FormHost::FindStrategyUI(ById("plunge-rough")), MW::Plunge::GetPlungeUI());
}

TEST_F(PlungeForm, PagesZeroToThreeShowWhatTheGoldenFilesSay) {
    Load();
    Machining& machining = ById("plunge-rough");
    for (int page = 0; page < 4; ++page) {
        UI::FormHost host(*loaded.document, machining, *MW::Plunge::GetPlungeUI());
        host.Open();
        host.GetForm()->SelectHeaderPage(page);
        const json form = UI::DumpForm(*host.GetForm());
        json actual{{"form", form["form"]}, {"headerPages", form["headerPages"]}, {"headerPage", form["headerPage"]}};
        for (const json& frame : form["pages"]["children"]) {
            if (frame.value("name", "") == "Strategy" && page == 1) {
                json strategy = frame;
                DropCaptions(strategy);
                json external = form["external"];
                DropCaptions(external);
                actual["strategyPage"] = strategy;
                actual["external"] = external;
            } else {
                actual["pages"].push_back(Kavri::Testing::FormOutline(frame, "AuxiliaryTransformation"));
            }
        }
        host.Close();

        const auto golden = Kavri::Testing::SourcePath("tests/ui/data/plunge-page-" + std::to_string(page) + ".json");
        if (std::getenv("KAVRI_UPDATE_GOLDEN")) std::ofstream(golden) << actual.dump(1) << '\n';
        EXPECT_EQ(json::parse(ReadFile(golden)), actual) << "page " << page;
    }
}

TEST_F(PlungeForm, AScriptOnTheTurnedFrameDrivesTheLayersAndTheSavedJobKeepsThem) {
    // A copy of the job, so that the edited job can be saved beside its files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kavri-plunge-turned-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* file : {"mould.kcam.json", "mould.step"})
        std::filesystem::copy_file(Kavri::Testing::SourcePath(std::string("examples/mould/") + file), folder / file,
                                   std::filesystem::copy_options::overwrite_existing);
    loaded = Kavri::Testing::LoadModuleDocument(folder / "mould.kcam.json");
    Machining& machining = ById("plunge-turned");
    UI::FormHost host(*loaded.document, machining, *MW::Plunge::GetPlungeUI());
    host.Open();
    UI::ScriptedUser user(host);
    auto state = [&] {
        Flat out;
        const json form = UI::DumpForm(*host.GetForm());
        FlattenControls(form["pages"], "", false, out);
        FlattenControls(form["external"], "", false, out);
        const DocParametersJsonSerializer serializer(loaded.document.get(), ParametersJsonSerializer::Full);
        // The values of the strategy group by their path.
        Kavri::Testing::FlattenParameters(json::parse(serializer.ToJson(machining.GetParameters())),
                                          [](const std::string& path) { return path.rfind("/Strategy/", 0) == 0; },
                                          out);
        return out;
    };
    const json actual =
        Kavri::Testing::PlayScriptChanges(user, Kavri::Testing::SourcePath("tests/ui/data/plunge-turned.script"), state);
    host.Close();

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/plunge-turned-steps.json")));

    // The edited layers, and the tool's height out of its chuck, come back
    // from the saved job.
    auto p = MW::Plunge::PlungeStrategy::GetParameters(machining);
    EXPECT_TRUE(p.Strategy->CalculateByDepth.GetValue());
    EXPECT_DOUBLE_EQ(p.Strategy->DepthStep.GetValueAs(KVUnits::Millimeter), 4.0);
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 6);  // ceil(23 / 4)
    SaveDocument(*loaded.document, folder / "mould.kcam.json");
    LoadedDocument again = Kavri::Testing::LoadModuleDocument(folder / "mould.kcam.json");
    std::filesystem::remove_all(folder);
    Machining* reloaded = Kavri::Testing::FindMachining(again, "plunge-turned");
    ASSERT_NE(reloaded, nullptr);
    auto q = MW::Plunge::PlungeStrategy::GetParameters(*reloaded);
    EXPECT_TRUE(q.Strategy->CalculateByDepth.GetValue());
    EXPECT_DOUBLE_EQ(q.Strategy->DepthStep.GetValueAs(KVUnits::Millimeter), 4.0);
    ASSERT_NE(reloaded->GetTool().GetReferencedTool(), nullptr);
    EXPECT_NEAR(reloaded->GetTool().GetReferencedTool()->GetAssemblyProp().GetToolHeight().GetValueAs(KVUnits::Millimeter),
                50.0, 1e-9);
}

TEST_F(PlungeForm, TheAuxiliaryPageHoldsTheTabbedPagesInOrderAndTheMovementLevelsTwiceNamed) {
    Load();
    UI::FormHost host(*loaded.document, ById("plunge-rough"), *MW::Plunge::GetPlungeUI());
    host.Open();
    auto* form = dynamic_cast<MW::UI::StrategyForm*>(host.GetForm());
    ASSERT_NE(form, nullptr);
    std::vector<std::string> ids;
    for (const auto& tab : form->GetTabs()) ids.push_back(tab->GetTabId().ToUtf8());
    EXPECT_EQ(ids, (std::vector<std::string>{"Geometry", "Strategy", "AuxiliaryTransformation", "MachiningFits"}));

    auto* auxiliary = dynamic_cast<MW::UI::MultiFormTab*>(form->GetTabs()[2].get());
    ASSERT_NE(auxiliary, nullptr);
    ASSERT_EQ(auxiliary->GetSubTabs().size(), 2u);
    auto* tabs = dynamic_cast<MW::UI::TabFormTab*>(auxiliary->GetSubTabs()[0].tab.get());
    auto* levels = dynamic_cast<MW::UI::ExpanderFormTab*>(auxiliary->GetSubTabs()[1].tab.get());
    ASSERT_TRUE(tabs && levels);
    std::vector<std::string> pages;
    for (const auto& entry : tabs->GetSubTabs()) pages.push_back(entry.tab->GetTabId().ToUtf8());
    EXPECT_EQ(pages, (std::vector<std::string>{"StartAndEnd", "Approach", "Transformation", "ApproachExit"}));
    EXPECT_EQ(tabs->GetTabId().ToUtf8(), "!Tab");
    ASSERT_EQ(levels->GetSubTabs().size(), 1u);
    EXPECT_EQ(levels->GetTabId().ToUtf8(), "MovementLevel");
    EXPECT_EQ(levels->GetSubTabs()[0].tab->GetTabId().ToUtf8(), "MovementLevel");

    // A second form is a form of its own.
    UI::FormHost other(*loaded.document, ById("plunge-rough"), *MW::Plunge::GetPlungeUI());
    other.Open();
    EXPECT_NE(other.GetForm(), host.GetForm());
    EXPECT_NE(dynamic_cast<MW::UI::StrategyForm*>(other.GetForm())->GetTabs()[1], form->GetTabs()[1]);
    other.Close();
    host.Close();
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

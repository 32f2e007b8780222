// The turning forms over the machinings of examples/shaft:
// names, header pages and the auxiliary page's tree, and the golden dumps of
// `kavricam form` (tests/ui/data/turning-<machining>-page-<n>.json,
// KAVRI_UPDATE_GOLDEN=1 rewrites them).

#include "GoldenFiles.h"
#include "FormDumps.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/framework/StrategyUISource.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
namespace HostUI = Kavri::Cam::UI;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kMachinings[] = {"part-off", "face", "groove", "finish", "rough", "thread"};

class TurningForms : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/shaft/shaft.kcam.json");
    }
    MW::UI::StrategyForm& Open(const std::string& id) {
        Machining* machining = Kavri::Testing::FindMachining(loaded, id);
        if (!machining) throw std::runtime_error("no machining " + id);
        HostUI::IStrategyUI* ui = source.GetStrategyUI(machining->GetStrategyId());
        if (!ui) throw std::runtime_error("no form for " + id);
        host = std::make_unique<HostUI::FormHost>(*loaded.document, *machining, *ui);
        host->Open();
        return dynamic_cast<MW::UI::StrategyForm&>(*host->GetForm());
    }

    LoadedDocument loaded;
    StrategyUISource source;
    std::unique_ptr<HostUI::FormHost> host;
};

TEST_F(TurningForms, EachFormHasTheSharedNameAndFourPagesInHeaderOrder) {
    for (const char* id : kMachinings) {
        SCOPED_TRACE(id);
        MW::UI::StrategyForm& form = Open(id);
        EXPECT_EQ(form.GetName().ToUtf8(), "KavriCAM:TurningRoughStrategyForm");
        const char* const pages[] = {"Geometry", "Strategy", "AuxiliaryTransformation", "MachiningRegimes"};
        const wchar_t* const keys[] = {L"Geometry", L"Strategy", L"AuxiliaryTransformation", L"MachiningRegimes"};
        ASSERT_EQ(form.GetTabs().size(), 4u);
        for (int index = 0; index < 4; ++index) {
            EXPECT_EQ(form.GetTabs()[index]->GetTabId().ToUtf8(), pages[index]);
            const HostUI::IHeaderSelectItem* item = host->GetContext().GetHeaderSelectItem(index);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetPageIndex(), index);
            const CString key = CString(L"KavriCAM:TurningRoughStrategyForm.") + keys[index];
            EXPECT_EQ(item->GetText().ToUtf8(), MW::UI::TranslateKey(key).ToUtf8());
            EXPECT_EQ(item->GetSecondText().ToUtf8(), item->GetText().ToUtf8());
        }
        host->Close();
    }
}

TEST_F(TurningForms, FormCommandDumpsMatchTheGoldenFiles) {
#ifndef KAVRI_KAVRICAM
    GTEST_SKIP() << "the host application is not built here";
#else
    const fs::path folder = fs::temp_directory_path() / ("kavricam-turning-forms-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string document = Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json").string();
    for (const char* id : kMachinings) {
        for (int page : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(id) + ", page " + std::to_string(page));
            json dump;
            std::string errors;
            ASSERT_TRUE(Kavri::Testing::RunFormCommand(KAVRI_KAVRICAM, document, id, page, folder, dump, errors)) << errors;
            const json& form = dump["form"];
            json actual;
            actual["form"] = form["form"];
            actual["headerPage"] = form["headerPage"];
            actual["headerPages"] = form["headerPages"];
            if (page == 2) {
                const json* frame = Kavri::Testing::FindNamedControl(form["pages"], "AuxiliaryTransformation");
                actual["auxiliary"] = frame ? Kavri::Testing::ControlTree(*frame, 4) : json(nullptr);
            } else {
                // The page's own controls as rows; the strategy page also
                // shows some among the form's external controls.
                const char* const frames[] = {"Geometry", "Strategy", "", "MachiningRegimes"};
                const json* frame = Kavri::Testing::FindNamedControl(form["pages"], frames[page]);
                json rows = json::object();
                if (frame) Kavri::Testing::ControlRows(*frame, "", rows);
                actual["rows"] = rows;
                if (page == 1)
                    for (const char* outside : {"external", "secondaryExternal"}) {
                        json rows = json::object();
                        if (form.contains(outside)) Kavri::Testing::ControlRows(form[outside], "", rows);
                        actual[outside] = rows;
                    }
            }
            const fs::path golden = Kavri::Testing::SourcePath(std::string("tests/ui/data/turning-") + id + "-page-" +
                                                               std::to_string(page) + ".json");
            Kavri::Testing::ExpectGoldenJson(actual, golden);
        }
    }
    fs::remove_all(folder);
#endif
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

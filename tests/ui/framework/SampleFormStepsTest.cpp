// The sample form plug-in over the plate's pocket machining, played step by
// step: the golden file holds the opened form's controls, then for every
// script step the controls and parameters that step changed
// (tests/ui/data/sample-form-steps.json; KAVRI_UPDATE_GOLDEN=1 rewrites it).

#include "FormSteps.h"
#include "TestData.h"
#include "TestFiles.h"

#include "kavri/forms/Dump.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParametersJson.h"
#include "kavri/host/StrategyCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>

#include <fstream>
#include <map>
#include <sstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using nlohmann::json;

namespace {

constexpr const char* kGolden = "tests/ui/data/sample-form-steps.json";

using Kavri::Testing::ReadFile;

// Every control by its path of names, without its children.
void FlattenControls(const json& control, const std::string& parent, std::map<std::string, json>& out) {
    const std::string path = parent + "/" + control.value("name", "(" + control.value("kind", "") + ")");
    json own = control;
    own.erase("children");
    out[path] = own;
    if (control.contains("children"))
        for (const json& child : control["children"]) FlattenControls(child, path, out);
}

class SampleFormSteps : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The plug-in joins the module registry when it is loaded.
        plugin = ::dlopen(KAVRI_FORM_SAMPLE_PLUGIN, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(plugin, nullptr) << ::dlerror();
    }

    std::map<std::string, json> Controls(const UI::BaseStrategyForm& form) const {
        std::map<std::string, json> out;
        const json dump = UI::DumpForm(form);
        for (const char* tree : {"pages", "external"})
            if (dump.contains(tree)) FlattenControls(dump[tree], "", out);
        out["(header)"] = json{{"page", dump["headerPage"]}, {"pages", dump["headerPages"]}};
        return out;
    }
    std::map<std::string, json> ParametersOf(CKvw32Doc& document, const Machining& machining) const {
        std::map<std::string, json> out;
        const DocParametersJsonSerializer serializer(&document, ParametersJsonSerializer::Full);
        Kavri::Testing::FlattenParameters(json::parse(serializer.ToJson(machining.GetParameters())),
                                          [](const std::string&) { return true; }, out);
        return out;
    }

    static void* plugin;
};

void* SampleFormSteps::plugin = nullptr;

TEST_F(SampleFormSteps, EveryStepOfTheScriptChangesWhatTheGoldenFileSays) {
    const ModuleStrategyCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/plate/plate.kcam.json"), options);
    Machining* pocket = nullptr;
    for (const auto& machining : loaded.document->GetMachinings())
        if (machining->GetName() == CString(L"Mill the pocket")) pocket = machining.get();
    ASSERT_NE(pocket, nullptr);
    UI::IStrategyUI* ui = UI::FormHost::FindStrategyUI(*pocket);
    ASSERT_NE(ui, nullptr) << "the sample plug-in lends the two-axis profile its form";

    UI::FormHost host(*loaded.document, *pocket, *ui);
    host.Open();
    UI::ScriptedUser user(host);
    json actual;
    auto controls = Controls(*host.GetForm());
    auto parameters = ParametersOf(*loaded.document, *pocket);
    actual["opened"] = controls;
    actual["steps"] = json::array();
    const std::string script = ReadFile(Kavri::Testing::SourcePath("tests/ui/data/sample-form.script"));
    for (const UI::ScriptedUser::Step& step : UI::ScriptedUser::Parse(script, "sample-form.script")) {
        user.RunStep(step);
        auto nowControls = Controls(*host.GetForm());
        auto nowParameters = ParametersOf(*loaded.document, *pocket);
        actual["steps"].push_back(json{{"step", step.Text()},
                                       {"controls", Kavri::Testing::StateChanges(controls, nowControls)},
                                       {"parameters", Kavri::Testing::StateChanges(parameters, nowParameters)}});
        controls = std::move(nowControls);
        parameters = std::move(nowParameters);
    }
    host.Close();

    ASSERT_NO_FATAL_FAILURE(Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath(kGolden)));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The sample plug-in's plunge form over the mould's plunge rough, played step
// by step with the document's scene as the manipulator host: the golden file
// holds, after opening and after every script step, what changed on the
// auxiliary pages, in the approach-and-retract parameters and among the
// scene's manipulators (tests/ui/data/approach-retract-steps.json;
// KAVRI_UPDATE_GOLDEN=1 rewrites it).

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
#include "kavri/scene/DocumentScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace Kavri::Cam;
using nlohmann::json;

namespace {

using Kavri::Testing::ReadFile;

using Flat = std::map<std::string, json>;

// Captions and hints come from the catalogues, which grow apart from this
// page: the golden file keeps what the page decides (values, states, icons).
void DropCaptions(json& control) {
    control.erase("hint");
    control.erase("label");
    if (control.contains("items"))
        for (json& item : control["items"]) item.erase("text");
}

// Every control of the auxiliary page (by its path of names), without its children.
void FlattenControls(const json& control, const std::string& parent, bool below, Flat& out) {
    const std::string name = control.value("name", "(" + control.value("kind", "") + ")");
    const std::string path = parent + "/" + name;
    below = below || name == "AuxiliaryTransformation";
    if (below) {
        json own = control;
        own.erase("children");
        DropCaptions(own);
        out[path] = own;
    }
    if (control.contains("children"))
        for (const json& child : control["children"]) FlattenControls(child, path, below, out);
}

// The parameters of the approach-and-retract group by name.
void FlattenParameters(const json& set, const std::string& parent, Flat& out) {
    for (const json& parameter : set.value("parameters", json::array())) {
        const std::string path = parent + "/" + parameter.value("name", "?");
        const json& value = parameter["value"];
        if (value.is_object() && value.contains("parameters")) {
            FlattenParameters(value, path, out);
            continue;
        }
        if (path.find("/ApproachRetract/") == std::string::npos) continue;
        json own = parameter;
        own.erase("id");
        own.erase("name");
        out[path] = own;
    }
}

TEST(MillingFormSteps, TheApproachPageChangesWhatTheGoldenFileSays) {
    void* plugin = ::dlopen(KAVRI_FORM_SAMPLE_PLUGIN, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(plugin, nullptr) << ::dlerror();
    const ModuleStrategyCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"), options);
    Machining* machining = nullptr;
    for (const auto& m : loaded.document->GetMachinings())
        if (loaded.ids[m.get()] == "plunge-rough") machining = m.get();
    ASSERT_NE(machining, nullptr);
    // The sample plug-in's module, the one registered last, lends the plunge
    // strategy its form; the host asks it first.
    const auto modules = Modules::Instance().GetModules();
    ASSERT_FALSE(modules.empty());
    UI::IStrategyUISource* source = modules.back()->GetStrategyUISource();
    UI::IStrategyUI* ui = source ? source->GetStrategyUI(machining->GetStrategyId()) : nullptr;
    ASSERT_NE(ui, nullptr) << "the sample plug-in lends the plunge strategy its form";
    ASSERT_EQ(ui, UI::FormHost::FindStrategyUI(*machining));

    Kavri::Scene::DocumentScene scene(*loaded.document, &loaded);
    UI::FormHost host(*loaded.document, *machining, *ui);
    host.SetManipulatorContext(&scene);
    host.Open();
    UI::ScriptedUser user(host);
    scene.SetForm(host.GetForm());
    scene.Connect(user);

    auto state = [&] {
        Flat out;
        const json form = UI::DumpForm(*host.GetForm());
        FlattenControls(form["pages"], "", false, out);
        const DocParametersJsonSerializer serializer(loaded.document.get(), ParametersJsonSerializer::Full);
        FlattenParameters(json::parse(serializer.ToJson(machining->GetParameters())), "", out);
        const json shown = scene.Dump();
        for (const json& manip : shown.value("manipulators", json::array()))
            out["scene/" + manip.value("name", "?")] = manip;
        return out;
    };
    const json actual =
        Kavri::Testing::PlayScriptChanges(user, Kavri::Testing::SourcePath("tests/ui/data/approach-retract.script"), state);
    host.Close();

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/approach-retract-steps.json")));
}

}  // namespace

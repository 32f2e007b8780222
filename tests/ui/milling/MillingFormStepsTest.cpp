// The sample plug-in's plunge form over the mould's plunge rough, played step
// by step with the document's scene as the manipulator host: the golden file
// holds, after opening and after every script step, what changed on the
// auxiliary pages, in the approach-and-retract parameters and among the
// scene's manipulators (tests/ui/data/approach-retract-steps.json;
// KAVRI_UPDATE_GOLDEN=1 rewrites it).

#include "FormSteps.h"
#include "TestData.h"
#include "TestFiles.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/PlayedFormState.h"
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

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using nlohmann::json;

namespace {

TEST(MillingFormSteps, TheApproachPageChangesWhatTheGoldenFileSays) {
    void* plugin = ::dlopen(KAVRI_FORM_SAMPLE_PLUGIN, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(plugin, nullptr) << ::dlerror();
    LoadedDocument loaded = Kavri::Testing::LoadExample("examples/mould/mould.kcam.json");
    Machining* machining = Kavri::Testing::FindMachining(loaded, "plunge-rough");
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
        return Kavri::Testing::PlayedFormState(*host.GetForm(), {"AuxiliaryTransformation"}, loaded, *machining,
                                               Kavri::Testing::InGroups({"/ApproachRetract/"}), scene);
    };
    const json actual =
        Kavri::Testing::PlayScriptChanges(user, Kavri::Testing::SourcePath("tests/ui/data/approach-retract.script"), state);
    host.Close();

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/approach-retract-steps.json")));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

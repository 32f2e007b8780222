// Scripts played on the shaft's turning forms
// (tests/ui/data/turning-<machining>.script): what each step changed among the
// controls of the geometry, strategy and regimes pages, the geometry, strategy
// and regimes parameters and the scene's manipulators
// (tests/ui/data/turning-<machining>-steps.json; KAVRI_UPDATE_GOLDEN=1 rewrites them).

#include "FormDumps.h"
#include "FormSteps.h"
#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "kavri/forms/Dump.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/ParametersJson.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/StrategyUISource.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using nlohmann::json;
namespace HostUI = Kavri::Cam::UI;
using Kavri::Testing::FlatState;

namespace {

class TurningFormSteps : public ::testing::TestWithParam<const char*> {};

TEST_P(TurningFormSteps, TheScriptChangesWhatTheGoldenFileSays) {
    const std::string id = GetParam();
    kvpf::UiDispatcher::Instance().Reset();
    LoadedDocument loaded = Kavri::Testing::LoadExample("examples/shaft/shaft.kcam.json");
    Machining* machining = Kavri::Testing::FindMachining(loaded, id);
    ASSERT_NE(machining, nullptr);
    MW::StrategyUISource source;
    HostUI::IStrategyUI* ui = source.GetStrategyUI(machining->GetStrategyId());
    ASSERT_NE(ui, nullptr);

    std::unique_ptr<Kavri::Scene::DocumentScene> scene;
    std::unique_ptr<HostUI::FormHost> host;
    std::unique_ptr<HostUI::ScriptedUser> user;
    Kavri::Testing::OpenOverScene(loaded, *machining, *ui, scene, host, user);

    auto state = [&] {
        FlatState out;
        const json form = HostUI::DumpForm(*host->GetForm());
        Kavri::Testing::FlattenControlsBelow(form["pages"], {"Geometry", "Strategy", "MachiningRegimes"}, out);
        Kavri::Testing::FlattenControlsBelow(form["secondaryExternal"], {"!SecondaryExternalControls"}, out);
        const DocParametersJsonSerializer serializer(loaded.document.get(), ParametersJsonSerializer::Full);
        Kavri::Testing::FlattenParameters(
            json::parse(serializer.ToJson(machining->GetParameters())),
            [](const std::string& path) { return path.rfind("/Geometry/", 0) == 0 || path.rfind("/Strategy/", 0) == 0 ||
                       path.rfind("/MachiningRegimes/", 0) == 0;
            }, out);
        for (const json& manip : scene->Dump().value("manipulators", json::array()))
            out["scene/" + manip.value("name", "?")] = manip;
        return out;
    };

    const json actual =
        Kavri::Testing::PlayScriptChanges(*user, Kavri::Testing::SourcePath("tests/ui/data/turning-" + id + ".script"), state);
    host->Close();
    kvpf::UiDispatcher::Instance().Reset();

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/turning-" + id + "-steps.json")));
}

INSTANTIATE_TEST_SUITE_P(Shaft, TurningFormSteps, ::testing::Values("part-off", "face", "finish", "thread"),
                         [](const auto& info) {
                             std::string id = info.param;
                             if (id == "part-off") return std::string("PartOff");
                             id[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
                             return id;
                         });

}  // namespace

}  // namespace KAVRI_UNIT_ID

// The auxiliary page of a cut-off form over the shaft's part-off, assembled
// as the turning forms assemble it (start and end, entry and exit, leads and
// transitions in a tab control, the movement level in an expander, header
// page 2), played step by step with the document's scene as the manipulator
// host. The golden file holds, after opening and after every step of
// tests/ui/data/turning-aux.script, what changed on the auxiliary page, in
// the approach-and-retract and movement-level parameters and among the
// scene's manipulators (tests/ui/data/turning-aux-steps.json;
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
#include "ui/framework/EmptyFormTab.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ProxyTab.h"
#include "ui/turning/expanders/TurningExpanders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Turning;
using nlohmann::json;

namespace HostUI = Kavri::Cam::UI;

namespace {

using Kavri::Testing::ReadFile;

using Flat = std::map<std::string, json>;

// Every control below the auxiliary page by its path of names, without its
// children, captions and hints (the catalogues grow apart from this page).
void FlattenControls(const json& control, const std::string& parent, bool below, Flat& out) {
    const std::string name = control.value("name", "(" + control.value("kind", "") + ")");
    const std::string path = parent + "/" + name;
    below = below || name == "AuxiliaryTransformation";
    if (below) {
        json own = control;
        own.erase("children");
        own.erase("hint");
        own.erase("label");
        if (own.contains("items"))
            for (json& item : own["items"]) item.erase("text");
        out[path] = own;
    }
    if (control.contains("children"))
        for (const json& child : control["children"]) FlattenControls(child, path, below, out);
}

// The parameters of the approach-and-retract and movement-level groups by name.
void FlattenParameters(const json& set, const std::string& parent, Flat& out) {
    for (const json& parameter : set.value("parameters", json::array())) {
        const std::string path = parent + "/" + parameter.value("name", "?");
        const json& value = parameter["value"];
        if (value.is_object() && value.contains("parameters")) {
            FlattenParameters(value, path, out);
            continue;
        }
        if (path.find("/ApproachRetract/") == std::string::npos && path.find("/MovementLevel/") == std::string::npos) continue;
        json own = parameter;
        own.erase("id");
        own.erase("name");
        out[path] = own;
    }
}

// The cut-off's four header pages with only the auxiliary one written.
class AuxiliaryOnlyUI : public HostUI::IStrategyUI {
public:
    std::shared_ptr<HostUI::BaseStrategyForm> CreateForm(std::shared_ptr<HostUI::IStrategyFormContext> context) override {
        using namespace Kavri::Cam::MW::UI;
        auto form = std::make_shared<StrategyForm>(context, L"KavriCAM:TurningRoughStrategyForm");
        auto* ctx = form->GetCtx();
        form->AddTab(std::make_unique<EmptyFormTab<CutOffStrategy>>(form.get(), L"Geometry", ctx));
        form->AddTab(std::make_unique<EmptyFormTab<CutOffStrategy>>(form.get(), L"Strategy", ctx));
        auto auxiliary = std::make_unique<MultiFormTab>(form.get(), L"AuxiliaryTransformation");
        auto& tabs = auxiliary->SubTab<TabFormTab>(L"!Tab", {});
        tabs.SubTab<CutOffStartEndExpander>(L"StartAndEnd", &ReturnTrue, ctx);
        tabs.SubTab<CutOffEntryExitExpander>(L"EntryAndExit", &ReturnTrue, ctx);
        tabs.SubTab<CutOffLeadInOutExpander>(L"LeadInOut", &ReturnTrue, ctx);
        tabs.SubTab<CutOffTransitionExpander>(L"Transformation", &ReturnTrue, ctx);
        auxiliary->SubTab<ExpanderFormTab>(L"MovementLevel", {})
            .SubTab<CutOffMovementLevelExpander>(L"MovementLevel", &ReturnTrue, ctx);
        form->AddTab(std::move(auxiliary));
        form->AddTab(std::make_unique<EmptyFormTab<CutOffStrategy>>(form.get(), L"MachiningRegimes", ctx));
        return form;
    }
};

TEST(TurningAuxSteps, TheAuxiliaryPageChangesWhatTheGoldenFileSays) {
    const ModuleStrategyCatalog catalog;
    DocumentLoadOptions options;
    options.strategies = &catalog;
    LoadedDocument loaded = LoadDocument(Kavri::Testing::SourcePath("examples/shaft/shaft.kcam.json"), options);
    Machining* machining = nullptr;
    for (const auto& m : loaded.document->GetMachinings())
        if (loaded.IdOf(m.get()) == "part-off") machining = m.get();
    ASSERT_NE(machining, nullptr);

    AuxiliaryOnlyUI ui;
    Kavri::Scene::DocumentScene scene(*loaded.document, &loaded);
    HostUI::FormHost host(*loaded.document, *machining, ui);
    host.SetManipulatorContext(&scene);
    host.Open();
    HostUI::ScriptedUser user(host);
    scene.SetForm(host.GetForm());
    scene.Connect(user);

    auto state = [&] {
        Flat out;
        const json form = HostUI::DumpForm(*host.GetForm());
        FlattenControls(form["pages"], "", false, out);
        const DocParametersJsonSerializer serializer(loaded.document.get(), ParametersJsonSerializer::Full);
        FlattenParameters(json::parse(serializer.ToJson(machining->GetParameters())), "", out);
        const json shown = scene.Dump();
        for (const json& manip : shown.value("manipulators", json::array()))
            out["scene/" + manip.value("name", "?")] = manip;
        return out;
    };
    const json actual =
        Kavri::Testing::PlayScriptChanges(user, Kavri::Testing::SourcePath("tests/ui/data/turning-aux.script"), state);
    host.Close();

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/turning-aux-steps.json")));
}

}  // namespace

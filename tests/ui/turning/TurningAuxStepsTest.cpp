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

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/PlayedFormState.h"
#include "tests/ui/framework/SceneForm.h"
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

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::Turning;
using nlohmann::json;

namespace HostUI = Kavri::Cam::UI;

namespace {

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
    LoadedDocument loaded = Kavri::Testing::LoadExample("examples/shaft/shaft.kcam.json");
    Machining* machining = Kavri::Testing::FindMachining(loaded, "part-off");
    ASSERT_NE(machining, nullptr);

    AuxiliaryOnlyUI ui;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene;
    std::unique_ptr<HostUI::FormHost> host;
    std::unique_ptr<HostUI::ScriptedUser> user;
    Kavri::Testing::OpenOverScene(loaded, *machining, ui, scene, host, user);

    auto state = [&] {
        return Kavri::Testing::PlayedFormState(*host->GetForm(), {"AuxiliaryTransformation"}, loaded, *machining,
                                               Kavri::Testing::InGroups({"/ApproachRetract/", "/MovementLevel/"}), *scene);
    };
    const json actual =
        Kavri::Testing::PlayScriptChanges(*user, Kavri::Testing::SourcePath("tests/ui/data/turning-aux.script"), state);
    host->Close();

    ASSERT_NO_FATAL_FAILURE(
        Kavri::Testing::ExpectGoldenSteps(actual, Kavri::Testing::SourcePath("tests/ui/data/turning-aux-steps.json")));
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

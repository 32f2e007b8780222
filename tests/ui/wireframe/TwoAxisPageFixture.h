#pragma once
// The two-axis profile form (as the host opens it) over a machining of the
// milling example (or of a variant of it written beside its solid), with the
// document's scene for drags and a scripted user.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "engine/framework/DirectGeometryAccessor.h"
#include "engine/strategies/wireframe/TwoAxisProfileStrategy.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Text.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/StrategyForm.h"
#include "ui/wireframe/WireframeUIs.h"
#include "ui/wireframe/twoaxis/TwoAxisProfileGeometryTab.h"
#include "ui/wireframe/twoaxis/TwoAxisProfileStrategyTab.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace Kavri::Cam::Testing {

class TwoAxisPages : public ::testing::Test {
protected:
    void SetUp() override { kvpf::UiDispatcher::Instance().Reset(); }
    void TearDown() override {
        Close();
        kvpf::UiDispatcher::Instance().Reset();
    }

    // The example's machining of that id; `patch` edits the document first.
    void Load(const std::string& id, const std::function<void(nlohmann::json&)>& patch = {}) {
        namespace fs = std::filesystem;
        Close();
        const fs::path example = Kavri::Testing::SourcePath("examples/milling/milling.kcam.json");
        if (patch) {
            const fs::path folder = fs::temp_directory_path() / ("kavri-two-axis-pages-" + std::to_string(::getpid()));
            fs::create_directories(folder);
            fs::copy_file(Kavri::Testing::SourcePath("examples/milling/milling.step"), folder / "milling.step",
                          fs::copy_options::overwrite_existing);
            nlohmann::json document = nlohmann::json::parse(std::ifstream(example));
            patch(document);
            std::ofstream(folder / "milling.kcam.json") << document.dump(1);
            loaded = Kavri::Testing::LoadModuleDocument(folder / "milling.kcam.json");
            fs::remove_all(folder);
        } else {
            loaded = Kavri::Testing::LoadModuleDocument(example);
        }
        machining = Kavri::Testing::FindMachining(loaded, id);
        ASSERT_NE(machining, nullptr) << id;
    }
    void Open() {
        Kavri::Testing::OpenOverScene(loaded, *machining, ui, scene, host, user);
        geometry = Kavri::Testing::FindPage<MW::Wireframe::TwoAxisProfileGeometryTab>(*host);
        strategy = Kavri::Testing::FindPage<MW::Wireframe::TwoAxisProfileStrategyTab>(*host);
        ASSERT_NE(geometry, nullptr);
        ASSERT_NE(strategy, nullptr);
    }
    void Close() {
        geometry = nullptr;
        strategy = nullptr;
        user.reset();
        if (host) host->Close();
        host.reset();
        scene.reset();
    }
    void Refresh() { host->GetForm()->UpdateDialog(); }
    void Run(const std::string& script) { user->Run(script); }

    MW::Wireframe::TwoAxisProfileParametersAccessor Parameters() {
        return MW::Wireframe::TwoAxisProfileStrategy::GetParameters(*machining);
    }
    Part* ThePart() { return MW::DirectGeometryAccessor(&machining->GetGeometrySet()).GetPart(true); }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr); }
    void RemoveStock() { machining->GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr); }
    void RemoveTool() { machining->SetToolReference(std::make_unique<DirectToolReference>(nullptr)); }

    static std::string Text(const CString& text) { return text.ToUtf8(); }
    static std::string Key(const wchar_t* key) { return Text(MW::UI::TranslateKey(key)); }
    static bool Shown(const kvpf::SelectControl* select, int id) {
        const int index = select->FindIndexByCustomId(id);
        return index >= 0 && select->GetItem(index).visible;
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    MW::Wireframe::TwoAxisProfileUI ui;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene;
    std::unique_ptr<UI::FormHost> host;
    std::unique_ptr<UI::ScriptedUser> user;
    MW::Wireframe::TwoAxisProfileGeometryTab* geometry = nullptr;
    MW::Wireframe::TwoAxisProfileStrategyTab* strategy = nullptr;
};

}  // namespace Kavri::Cam::Testing

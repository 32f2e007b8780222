#pragma once
// The three-axis profile form (as the host opens it) over a machining of examples/milling (or of a
// changed copy of it), with the scene and a scripted user: what the
// three-axis page tests share.

#include "ExampleCopy.h"
#include "TestData.h"
#include "TestFiles.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "engine/strategies/wireframe/ThreeAxisProfileParametersAccessor.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Tool.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/FormBuilding.h"
#include "ui/framework/ParameterTexts.h"
#include "ui/framework/StrategyForm.h"
#include "ui/wireframe/WireframeUIs.h"
#include "ui/wireframe/threeaxis/ThreeAxisProfileGeometryTab.h"
#include "ui/wireframe/threeaxis/ThreeAxisProfileStrategyTab.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Kavri::Cam::Testing {

using Kavri::Testing::ReadFile;

inline std::string Key(const wchar_t* key) { return MW::UI::TranslateKey(key).ToUtf8(); }

inline DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }

// The milling example, changed by the test, in a folder of its own beside its solid.
class MillingCopy : public Kavri::Testing::ExampleCopy {
public:
    explicit MillingCopy(const std::function<void(nlohmann::json&)>& change = {})
        : ExampleCopy("milling", "kavri-three-axis-", change) {}
};

using Kavri::Testing::MachiningOf;

class ThreeAxisProfilePage : public ::testing::Test {
protected:
    void TearDown() override {
        if (host) host->Close();
    }

    void Load(const std::filesystem::path& file, const std::string& id = "edge-and-outline") {
        loaded = Kavri::Testing::LoadModuleDocument(file);
        machining = Kavri::Testing::FindMachining(loaded, id);
        ASSERT_NE(machining, nullptr) << id;
    }
    void LoadMilling(const std::string& id = "edge-and-outline") {
        Load(Kavri::Testing::SourcePath("examples/milling/milling.kcam.json"), id);
    }

    void Open() {
        Kavri::Testing::OpenOverScene(loaded, *machining, ui, scene, host, user);
        geometry = Kavri::Testing::FindPage<MW::Wireframe::ThreeAxisProfileGeometryTab>(*host);
        strategy = Kavri::Testing::FindPage<MW::Wireframe::ThreeAxisProfileStrategyTab>(*host);
        ASSERT_NE(geometry, nullptr);
        ASSERT_NE(strategy, nullptr);
    }

    MW::Wireframe::ThreeAxisProfileParametersAccessor Parameters() {
        return MW::Wireframe::ThreeAxisProfileParametersAccessor(&machining->GetParameters());
    }
    void SetTool(Tool* tool) { machining->SetToolReference(std::make_unique<DirectToolReference>(tool)); }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(CommonGeometries::PartKind(), nullptr); }
    void Refresh() { geometry->UpdateDialogOrModel(false); }

    std::vector<double> StartPoints(int row) {
        auto p = Parameters();
        std::vector<double> values;
        if (const auto entry = p.Geometry->Elements.GetAt(row))
            for (int j = 0; j < entry->StartPoints.GetCount(); ++j)
                values.push_back(entry->StartPoints.GetAt(j)->Value.GetValueAs(KVUnits::Millimeter));
        return values;
    }
    std::vector<const MW::UI::Milling::StartPointMarkers::Entry*> MarkerEntries() {
        std::vector<const MW::UI::Milling::StartPointMarkers::Entry*> out;
        if (geometry->startPointManips)
            for (const auto& [key, entries] : geometry->startPointManips->GetEntries())
                for (const auto& entry : entries) out.push_back(&entry);
        return out;
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    MW::Wireframe::ThreeAxisProfileUI ui;
    std::unique_ptr<Kavri::Scene::DocumentScene> scene;
    std::unique_ptr<UI::FormHost> host;
    std::unique_ptr<UI::ScriptedUser> user;
    MW::Wireframe::ThreeAxisProfileGeometryTab* geometry = nullptr;
    MW::Wireframe::ThreeAxisProfileStrategyTab* strategy = nullptr;
};

}  // namespace Kavri::Cam::Testing

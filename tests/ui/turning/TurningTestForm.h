#pragma once
// A test form over a machining of examples/shaft: the pages the test hands
// in, in header order, opened as the host opens a form, over the document's
// scene, with a scripted user who picks by scene name ("shaft:face:12").

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "tests/ui/framework/TestForms.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/StrategyForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {

class TurningTestForm : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = LoadExample("examples/shaft/shaft.kcam.json");
    }
    void TearDown() override {
        user.reset();
        if (host) host->Close();
    }

    Cam::Machining& Named(const std::string& id) {
        return MachiningWithId(loaded, id);
    }
    Cam::Tool* ToolNamed(const std::string& id) const {
        for (const auto& [object, name] : loaded.ids)
            if (name == id) return static_cast<Cam::Tool*>(const_cast<void*>(object));
        throw std::runtime_error("no tool " + id);
    }

    // Opens a form of the pages T..., each with the id given, in that order.
    template <class... T>
    void Open(Cam::Machining& machining, std::vector<const wchar_t*> ids) {
        user.reset();
        if (host) host->Close();
        ui.addTabs = [ids](Cam::MW::UI::StrategyForm& form) {
            size_t i = 0;
            (form.AddTab(std::make_unique<T>(&form, ids.at(i++), form.GetCtx())), ...);
        };
        OpenOverScene(loaded, machining, ui, scene, host, user);
    }
    Cam::MW::UI::StrategyForm& Form() const { return dynamic_cast<Cam::MW::UI::StrategyForm&>(*host->GetForm()); }
    template <class T>
    T& Page(int index) const {
        return dynamic_cast<T&>(*Form().GetTabs()[static_cast<size_t>(index)]);
    }

    Cam::LoadedDocument loaded;
    LambdaUI ui{L"TurningTestForm"};
    std::unique_ptr<Scene::DocumentScene> scene;
    std::unique_ptr<Cam::UI::FormHost> host;
    std::unique_ptr<Cam::UI::ScriptedUser> user;
};

}  // namespace Kavri::Testing

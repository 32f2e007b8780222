#pragma once
// A hole form over a machining of examples/plate, opened as the host opens
// it (through the strategy-UI lookup) over the document's scene, with a
// scripted user at it who picks elements by their scene names ("plate:face:6").

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/SceneForm.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/scene/DocumentScene.h"
#include "ui/framework/StrategyForm.h"
#include "ui/framework/StrategyUISource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {

class HolePageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = LoadExample("examples/plate/plate.kcam.json");
    }
    void TearDown() override {
        user.reset();
        if (host) host->Close();
    }

    Cam::Machining& Named(const std::string& name) {
        for (const auto& machining : loaded.document->GetMachinings())
            if (machining->GetName().ToUtf8() == name) return *machining;
        throw std::runtime_error("no machining " + name);
    }

    Cam::MW::UI::StrategyForm& Open(Cam::Machining& machining) {
        user.reset();
        if (host) host->Close();
        Cam::UI::IStrategyUI* ui = source.GetStrategyUI(machining.GetStrategyId());
        if (!ui) throw std::runtime_error("no form for " + machining.GetName().ToUtf8());
        OpenOverScene(loaded, machining, *ui, scene, host, user);
        return Form();
    }
    Cam::MW::UI::StrategyForm& Form() const { return dynamic_cast<Cam::MW::UI::StrategyForm&>(*host->GetForm()); }

    // The form's page at a header index as the page class T.
    template <class T>
    T& Page(int index) const {
        return dynamic_cast<T&>(*Form().GetTabs()[static_cast<size_t>(index)]);
    }

    Cam::LoadedDocument loaded;
    Cam::MW::StrategyUISource source;
    std::unique_ptr<Scene::DocumentScene> scene;
    std::unique_ptr<Cam::UI::FormHost> host;
    std::unique_ptr<Cam::UI::ScriptedUser> user;
};

}  // namespace Kavri::Testing

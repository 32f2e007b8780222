#pragma once
// The groove form over examples/shaft's groove, opened as the host opens it,
// with one of its pages (`Tab`, header page `index`) at hand and a scripted
// user on the form.

#include "tests/ui/framework/ModuleDocument.h"
#include "engine/parameters/turning/GrooveParametersAccessor.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/ScriptedUser.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "ui/framework/StrategyForm.h"
#include "ui/turning/forms/TurningStrategyUIs.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {

template <class Tab, size_t index>
class GroovePageFixture : public ::testing::Test {
protected:
    // `page` names the page in the error of a form without it.
    explicit GroovePageFixture(const char* page) : page_(page) {}

    void SetUp() override {
        loaded = LoadExample("examples/shaft/shaft.kcam.json");
        machining = FindMachining(loaded, "groove");
        ASSERT_NE(machining, nullptr);
    }
    void TearDown() override {
        if (host) host->Close();
    }
    Tab& Open() {
        host = std::make_unique<Cam::UI::FormHost>(*loaded.document, *machining, *Cam::MW::Turning::GetTurningGrooveUI());
        host->Open();
        auto& form = dynamic_cast<Cam::MW::UI::StrategyForm&>(*host->GetForm());
        tab = dynamic_cast<Tab*>(form.GetTabs().at(index).get());
        if (!tab) throw std::runtime_error(std::string("the groove form has no ") + page_ + " tab");
        user = std::make_unique<Cam::UI::ScriptedUser>(*host);
        return *tab;
    }
    // Fresh accessors of the machining's parameters.
    Cam::MW::Turning::GrooveParametersAccessor& Parameters() {
        parameters = std::make_unique<Cam::MW::Turning::GrooveParametersAccessor>(&machining->GetParameters());
        return *parameters;
    }

    Cam::LoadedDocument loaded;
    Cam::Machining* machining = nullptr;
    std::unique_ptr<Cam::UI::FormHost> host;
    std::unique_ptr<Cam::UI::ScriptedUser> user;
    std::unique_ptr<Cam::MW::Turning::GrooveParametersAccessor> parameters;
    Tab* tab = nullptr;

private:
    const char* page_;
};

}  // namespace Kavri::Testing

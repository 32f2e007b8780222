#pragma once
// A test form holding one strategy page over a machining of the mould, and
// what the strategy page tests of the triangle-mesh forms share.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Tool.h"
#include "ui/framework/StrategyForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Kavri::Cam::Testing {

inline void SetToolValue(Tool& tool, const wchar_t* name, const BaseValue& value) {
    tool.GetParameters().SetValue(tool.GetParameters().GetType()->FindDescriptorByName(name), value);
}

inline DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }

using Kavri::Testing::LambdaUI;

// `Tab` on a form of its own over the mould's machining of a given id.
template <class Tab>
class StrategyPageTest : public ::testing::Test {
protected:
    void TearDown() override { Close(); }

    void Load(const std::string& id) {
        Close();
        loaded = Kavri::Testing::LoadModuleDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"));
        machining = Kavri::Testing::FindMachining(loaded, id);
        ASSERT_NE(machining, nullptr) << id;
    }
    void Close() {
        if (host) host->Close();
        host.reset();
    }
    Tab& Open() {
        return Kavri::Testing::OpenSinglePage(ui, tab_, L"Strategy", host, *loaded.document, *machining);
    }
    // What the form does when the user opens the strategy page.
    void ShowStrategyPage() { tab_->ReactToHeaderSelectIndexChanged(1, nullptr); }
    void UpdateDialog() { tab_->UpdateDialogOrModel(false); }

    Tool* MachiningTool() { return machining->GetTool().GetReferencedTool(); }
    void SetTool(Tool* tool) { machining->SetToolReference(std::make_unique<DirectToolReference>(tool)); }

    static std::string TipOf(kvpf::NumericInputControl* input) { return input->GetAdditionalButton(0).toolTip.ToUtf8(); }
    static bool WarningShown(kvpf::NumericInputControl* input) { return input->IsAdditionalButtonVisible(0); }
    static const kvpf::SelectItem& Item(const kvpf::SelectControl* select, int id) {
        return select->GetItem(select->FindIndexByCustomId(id));
    }
    static bool Shown(const kvpf::SelectControl* select, int id) {
        const int index = select->FindIndexByCustomId(id);
        return index >= 0 && select->GetItem(index).visible;
    }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    LambdaUI ui{L"StrategyPageTestForm"};
    std::unique_ptr<UI::FormHost> host;
    Tab* tab_ = nullptr;
};

}  // namespace Kavri::Cam::Testing

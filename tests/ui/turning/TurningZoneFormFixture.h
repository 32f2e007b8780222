#pragma once
// The cut-off and face forms opened over the machinings of examples/shaft,
// with what the tests of their pages reach for.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "kavri/forms/FormHost.h"
#include "kavri/forms/UiDispatcher.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Units.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/turning/forms/CutOffPages.h"
#include "ui/turning/forms/FacePages.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Kavri::Testing {

// Lengths compared in millimetres, to a nanometre.
inline constexpr double kMm = 1e-9;
inline double Mm(const Cam::DoubleParameterAccessor& p) { return p.GetValueAs(KVUnits::Millimeter); }

class TurningZoneForm : public ::testing::Test {
protected:
    void SetUp() override {
        kvpf::UiDispatcher::Instance().Reset();
        loaded = LoadExample("examples/shaft/shaft.kcam.json");
    }
    void TearDown() override {
        if (host) host->Close();
        kvpf::UiDispatcher::Instance().Reset();
    }

    Cam::Machining& MachiningById(const std::string& id) {
        return MachiningWithId(loaded, id);
    }
    Cam::Tool* ToolById(const std::string& id) {
        for (const auto& tool : loaded.document->GetTools())
            if (loaded.IdOf(tool.get()) == id) return tool.get();
        throw std::runtime_error("no tool " + id);
    }
    // Opens the machining's own form; the tab of that page, cast.
    Cam::MW::UI::StrategyForm& Open(const std::string& id) {
        machining = &MachiningById(id);
        Cam::UI::IStrategyUI* ui = source.GetStrategyUI(machining->GetStrategyId());
        if (!ui) throw std::runtime_error("no form for " + id);
        host = std::make_unique<Cam::UI::FormHost>(*loaded.document, *machining, *ui);
        host->Open();
        return dynamic_cast<Cam::MW::UI::StrategyForm&>(*host->GetForm());
    }
    template <class T>
    T& Tab(int index) {
        auto& form = dynamic_cast<Cam::MW::UI::StrategyForm&>(*host->GetForm());
        return dynamic_cast<T&>(*form.GetTabs().at(index));
    }
    void SetTool(Cam::Tool* tool) { machining->SetToolReference(std::make_unique<Cam::DirectToolReference>(tool)); }
    void RemovePart() { machining->GetGeometrySet().SetModelObject(Cam::CommonGeometries::PartKind(), nullptr); }

    Cam::LoadedDocument loaded;
    Cam::MW::StrategyUISource source;
    std::unique_ptr<Cam::UI::FormHost> host;
    Cam::Machining* machining = nullptr;
};

}  // namespace Kavri::Testing

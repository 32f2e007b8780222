#pragma once
// The plate's thread-milling machining opened in its form as the host opens
// it, with its tool at hand to be turned into other thread mills.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "ui/framework/StrategyUISource.h"
#include "ui/holemaking/forms/ThreadMillingPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ThreadMillingTesting {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW::HoleMaking;

inline constexpr const wchar_t* kThreads = L"Mill the M8x1.25 threads";
inline constexpr const wchar_t* kBossThread = L"Mill the M24x1.5 thread on the boss";

class ThreadMillingForm : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadExample("examples/plate/plate.kcam.json");
    }
    void TearDown() override {
        if (host) host->Close();
    }

    Machining& Named(const wchar_t* name) { return Kavri::Testing::MachiningNamed(loaded, name); }
    Machining& Threads() { return Named(kThreads); }
    HoleThreadMillingParametersAccessor Parameters(Machining& machining) {
        return HoleThreadMillingStrategy::GetParameters(machining);
    }
    // The machining's thread mill, to be changed before the form opens or before a refresh.
    Tools2::ThreadMillParametersAccessor Mill(Machining& machining) {
        Tool* tool = machining.GetTool().GetReferencedTool();
        if (!tool) throw std::runtime_error("the machining has no tool");
        return Tools2::ThreadMillLogic::GetParameters(*tool);
    }
    // A multi-turn mill of that pitch and number of turns.
    void MakeMultiTurn(Machining& machining, double pitchMm, int turns) {
        auto mill = Mill(machining);
        mill.TurnKind.SetValue(1);
        mill.PitchKind.SetValue(0);
        mill.Pitch.SetValue(DoubleValue(pitchMm, KVUnits::Millimeter));
        mill.Teeth.SetValue(turns);
    }

    void Open(Machining& machining) {
        UI::IStrategyUI* ui = source.GetStrategyUI(machining.GetStrategyId());
        if (!ui) throw std::runtime_error("no form for the thread-milling strategy");
        host = std::make_unique<UI::FormHost>(*loaded.document, machining, *ui);
        host->Open();
    }
    MW::UI::StrategyForm& Form() { return dynamic_cast<MW::UI::StrategyForm&>(*host->GetForm()); }
    HoleThreadMillingGeometryTab& Geometry() {
        return dynamic_cast<HoleThreadMillingGeometryTab&>(*Form().GetTabs().at(0));
    }
    HoleThreadMillingStrategyTab& Strategy() {
        return dynamic_cast<HoleThreadMillingStrategyTab&>(*Form().GetTabs().at(1));
    }
    void Refresh() { host->GetForm()->UpdateDialog(); }

    LoadedDocument loaded;
    MW::StrategyUISource source;
    std::unique_ptr<UI::FormHost> host;
};

}  // namespace ThreadMillingTesting

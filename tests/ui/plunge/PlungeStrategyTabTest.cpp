// The plunge strategy page on a test form over the mould's plunge rough: the
// layer lock pair, the limits that follow the tool (tolerance, step along the
// trajectory), the stock rule of roughing and the tool-length warnings.

#include "TestData.h"

#include "tests/ui/framework/ModuleDocument.h"
#include "tests/ui/framework/TestForms.h"
#include "engine/strategies/plunge/PlungeDefaultGetter.h"
#include "engine/strategies/plunge/PlungeStrategy.h"
#include "kavri/forms/FormHost.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DocumentLoader.h"
#include "kavri/host/Machining.h"
#include "kavri/host/StrategyCatalog.h"
#include "kavri/host/Text.h"
#include "kavri/host/Tool.h"
#include "ui/plunge/PlungeStrategyTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using Plunge::PlungeStrategyTab;

namespace HostUI = Kavri::Cam::UI;

namespace {

constexpr const wchar_t* kRoughName = L"Plunge rough the mould's bosses from one section";

void SetToolValue(Tool& tool, const wchar_t* name, const BaseValue& value) {
    tool.GetParameters().SetValue(tool.GetParameters().GetType()->FindDescriptorByName(name), value);
}

using Kavri::Testing::LambdaUI;

class PlungeStrategyPage : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = Kavri::Testing::LoadModuleDocument(Kavri::Testing::SourcePath("examples/mould/mould.kcam.json"));
        for (const auto& m : loaded.document->GetMachinings())
            if (m->GetName() == CString(kRoughName)) machining = m.get();
        ASSERT_NE(machining, nullptr);
    }
    void TearDown() override {
        if (host) host->Close();
    }

    PlungeStrategyTab& Open() {
        return Kavri::Testing::OpenSinglePage(ui, tab_, L"Strategy", host, *loaded.document, *machining);
    }

    Plunge::PlungeParametersAccessor Parameters() { return Plunge::PlungeStrategy::GetParameters(*machining); }
    Tool* MachiningTool() { return machining->GetTool().GetReferencedTool(); }
    void SetTool(Tool* tool) { machining->SetToolReference(std::make_unique<DirectToolReference>(tool)); }

    static std::string TipOf(kvpf::NumericInputControl* input) { return input->GetAdditionalButton(0).toolTip.ToUtf8(); }
    static bool WarningShown(kvpf::NumericInputControl* input) { return input->IsAdditionalButtonVisible(0); }

    LoadedDocument loaded;
    Machining* machining = nullptr;
    LambdaUI ui{L"PlungeStrategyTestForm"};
    std::unique_ptr<HostUI::FormHost> host;
    PlungeStrategyTab* tab_ = nullptr;
};

// ---------------------------------------------------------------- layers

TEST_F(PlungeStrategyPage, TheLayerLockOfEitherInputEndsWithThatInputDrivingInBothDirections) {
    PlungeStrategyTab& tab = Open();
    auto p = Parameters();
    kvpf::NumericInputControl* layers = tab.GetLayersNumberInput();
    kvpf::NumericInputControl* step = tab.GetDepthStepInput();
    // The rough is driven by its depth step of 6 mm over 23 mm: 4 layers.
    ASSERT_TRUE(p.Strategy->CalculateByDepth.GetValue());
    EXPECT_TRUE(step->IsLocked());
    EXPECT_FALSE(layers->IsLocked());
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 4);
    EXPECT_DOUBLE_EQ(tab.GetTotalDepthInput()->GetValue(), 23.0);

    // Clicking the layer count's lock, and clicking it once more: each time
    // the count drives and the step follows from it.
    for (int click = 0; click < 2; ++click) {
        layers->UserToggleLock();
        EXPECT_TRUE(layers->IsLocked()) << click;
        EXPECT_FALSE(step->IsLocked()) << click;
        EXPECT_FALSE(p.Strategy->CalculateByDepth.GetValue()) << click;
        EXPECT_NEAR(p.Strategy->DepthStep.GetValueAs(KVUnits::Millimeter), 23.0 / 4, 1e-9) << click;
        EXPECT_NEAR(step->GetValue(), 23.0 / 4, 1e-9) << "the dialog shows the new step";
    }
    // Back to the step, both ways: nothing is recomputed until the next update.
    for (int click = 0; click < 2; ++click) {
        step->UserToggleLock();
        EXPECT_TRUE(step->IsLocked()) << click;
        EXPECT_FALSE(layers->IsLocked()) << click;
        EXPECT_TRUE(p.Strategy->CalculateByDepth.GetValue()) << click;
    }
}

TEST_F(PlungeStrategyPage, ANewDepthStepGivesTheLayerCountThatCoversTheDepth) {
    PlungeStrategyTab& tab = Open();
    auto p = Parameters();
    tab.GetDepthStepInput()->UserType(L"5");
    EXPECT_DOUBLE_EQ(p.Strategy->DepthStep.GetValueAs(KVUnits::Millimeter), 5.0);
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 5);  // ceil(23 / 5)
    EXPECT_DOUBLE_EQ(tab.GetLayersNumberInput()->GetValue(), 5.0);

    // Driven by the count, a new count gives the step.
    tab.GetLayersNumberInput()->UserToggleLock();
    tab.GetLayersNumberInput()->UserType(L"10");
    EXPECT_NEAR(p.Strategy->DepthStep.GetValueAs(KVUnits::Millimeter), 2.3, 1e-9);
    EXPECT_NEAR(tab.GetDepthStepInput()->GetValue(), 2.3, 1e-9);
}

// ---------------------------------------------------------------- limits that follow the tool

TEST_F(PlungeStrategyPage, TheCutToleranceIsLimitedToATenthOfTheOffsetToolRadius) {
    struct Case {
        const char* what;
        int partAllowance;  // 0 global, 1 radial and axial
        double globalOffset, radialOffset, tolerance;
        bool withTool;
        double max, shown;
    };
    const Case cases[] = {
        {"global -2, tool 10, 0.8 is cut to 0.7", 0, -2.0, 3.0, 0.8, true, 0.7, 0.7},
        {"global -2, tool 10, 0.5 stays", 0, -2.0, 3.0, 0.5, true, 0.7, 0.5},
        {"radial 3 in use, tool 10", 1, -2.0, 3.0, 0.5, true, 0.8, 0.5},
        {"no tool: a tenth of the offset", 0, -2.0, 0.0, 0.5, false, 0.2, 0.2},
        {"no tool, no offset: the page's own maximum", 0, 0.0, 0.0, 0.5, false, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        SetUp();
        auto p = Parameters();
        p.Geometry->PartAllowance.SetValue(c.partAllowance);
        p.Geometry->GlobalOffset.SetValue(DoubleValue(c.globalOffset, KVUnits::Millimeter));
        p.Geometry->RadialOffset.SetValue(DoubleValue(c.radialOffset, KVUnits::Millimeter));
        p.Strategy->CutTolerance.SetValue(DoubleValue(c.tolerance, KVUnits::Millimeter));
        if (!c.withTool) SetTool(nullptr);
        PlungeStrategyTab& tab = Open();
        kvpf::NumericInputControl* input = tab.GetCutToleranceInput();
        ASSERT_TRUE(input->GetRange().max.has_value()) << c.what;
        EXPECT_NEAR(kvtypes::Unit::Convert(*input->GetRange().max, input->GetRange().unit, KVUnits::Millimeter), c.max, 1e-9)
            << c.what;
        EXPECT_NEAR(p.Strategy->CutTolerance.GetValueAs(KVUnits::Millimeter), c.shown, 1e-9) << c.what;
        host->Close();
        host.reset();
    }
}

TEST_F(PlungeStrategyPage, TheStepAlongTheTrajectoryIsLimitedToHalfTheToolAndUnlimitedWithoutTool) {
    for (const bool withTool : {true, false}) {
        SetUp();
        if (!withTool) SetTool(nullptr);
        PlungeStrategyTab& tab = Open();
        const kvpf::RangeWithUnit& range = tab.GetStepAlongTrajectoryInput()->GetRange();
        ASSERT_TRUE(range.min.has_value());
        EXPECT_DOUBLE_EQ(*range.min, 0.0);
        if (withTool) {
            ASSERT_TRUE(range.max.has_value());
            EXPECT_NEAR(kvtypes::Unit::Convert(*range.max, range.unit, KVUnits::Millimeter), 5.0, 1e-9);
        } else {
            // [0, 0] would refuse every step the user types.
            EXPECT_FALSE(range.max.has_value());
            tab.GetStepAlongTrajectoryInput()->UserType(L"3");
            EXPECT_DOUBLE_EQ(Parameters().Strategy->StepAlongTrajectory.GetValueAs(KVUnits::Millimeter), 3.0);
            EXPECT_EQ(tab.GetStepAlongTrajectoryInput()->GetErrorText(), CString());
        }
        host->Close();
        host.reset();
    }
}

// ---------------------------------------------------------------- stock rule

TEST_F(PlungeStrategyPage, RoughingNeedsAStockAndFallsBackToProfilingWithoutOne) {
    {
        PlungeStrategyTab& tab = Open();
        kvpf::SelectControl* select = tab.GetStrategySelect();
        const kvpf::SelectItem& rough = select->GetItem(select->FindIndexByCustomId(0));
        EXPECT_TRUE(rough.enabled);
        EXPECT_NE(rough.hint, Kavri::I18n::Translate(L"KavriCAM:RequiredStock"));
        EXPECT_EQ(Parameters().Strategy->Strategy.GetValue(), 0);
        host->Close();
        host.reset();
    }
    // Profiling, then roughing again: roughing turns the stock use on.
    {
        auto p = Parameters();
        p.Geometry->UseStock.SetValue(false);
        PlungeStrategyTab& tab = Open();
        tab.GetStrategySelect()->UserSelect(tab.GetStrategySelect()->FindIndexByCustomId(1));
        EXPECT_FALSE(p.Geometry->UseStock.GetValue()) << "profiling leaves the stock use";
        tab.GetStrategySelect()->UserSelect(tab.GetStrategySelect()->FindIndexByCustomId(0));
        EXPECT_TRUE(p.Geometry->UseStock.GetValue());
        host->Close();
        host.reset();
    }
    machining->GetGeometrySet().SetModelObject(CommonGeometries::StockKind(), nullptr);
    PlungeStrategyTab& tab = Open();
    kvpf::SelectControl* select = tab.GetStrategySelect();
    const kvpf::SelectItem& rough = select->GetItem(select->FindIndexByCustomId(0));
    EXPECT_FALSE(rough.enabled);
    EXPECT_EQ(rough.hint, Kavri::I18n::Translate(L"KavriCAM:RequiredStock"));
    EXPECT_EQ(select->GetCustomId(), 1);
    EXPECT_EQ(Parameters().Strategy->Strategy.GetValue(), 1);
}

// ---------------------------------------------------------------- tool warnings

TEST_F(PlungeStrategyPage, WarningsNameWhatOfTheToolIsTooShort) {
    // The mould's 10 mm mill works to 60 mm; the rough cuts 23 mm deep.
    struct Case {
        const char* what;
        std::function<void(Tool&, Plunge::PlungeParametersAccessor&)> set;
        std::vector<std::string> totalLines;  // parts of the total depth's tooltip; empty: hidden
        std::vector<std::string> stepLines;
    };
    const auto holder = [](Tool& tool) {
        tool.GetHolderProp().Set(Geometry2D::Curve::Polyline({{0.0, 0.0}, {0.02, 0.0}, {0.02, 0.05}, {0.0, 0.05}}),
                                 kvaux::RealParameter(0.05, L"m"));
    };
    const Case cases[] = {
        {"a tool long enough", [](Tool&, auto&) {}, {}, {}},
        {"no holder: no height line however deep",
         [](Tool& tool, auto&) { tool.GetAssemblyProp().SetToolHeight(kvaux::RealParameter(5, L"mm")); }, {}, {}},
        {"holder, 20 mm out of it",
         [&](Tool& tool, auto&) {
             holder(tool);
             tool.GetAssemblyProp().SetToolHeight(kvaux::RealParameter(20, L"mm"));
         },
         {"height out of the holder, 20.00 mm", "may collide"},
         {}},
        {"holder, 30 mm out of it", [&](Tool& tool, auto&) {
             holder(tool);
             tool.GetAssemblyProp().SetToolHeight(kvaux::RealParameter(30, L"mm"));
         }, {}, {}},
        {"a tool of 20 mm and a step of 25 mm",
         [](Tool& tool, auto& p) {
             SetToolValue(tool, L"WorkingLength", DoubleValue(20.0, KVUnits::Millimeter));
             p.Strategy->DepthStep.SetValue(DoubleValue(25.0, KVUnits::Millimeter));
         },
         {"tool's length, 20.00 mm", "may collide"},
         {"working length, 20.00 mm", "may collide"}},
        {"a used length of 15 mm in force",
         [](Tool& tool, auto&) {
             SetToolValue(tool, L"UsedLength", DoubleValue(15.0, KVUnits::Millimeter));
             SetToolValue(tool, L"LengthMode", IntValue(1));
         },
         {"used length, 15.00 mm"},
         {}},
        {"a used length of 15 mm not in force",
         [](Tool& tool, auto&) { SetToolValue(tool, L"UsedLength", DoubleValue(15.0, KVUnits::Millimeter)); },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SetUp();
        auto p = Parameters();
        c.set(*MachiningTool(), p);
        PlungeStrategyTab& tab = Open();
        const std::pair<kvpf::NumericInputControl*, std::vector<std::string>> warnings[] = {
            {tab.GetTotalDepthInput(), c.totalLines}, {tab.GetDepthStepInput(), c.stepLines}};
        for (const auto& [input, lines] : warnings) {
            EXPECT_EQ(WarningShown(input), !lines.empty()) << c.what << ": " << TipOf(input);
            for (const std::string& line : lines) EXPECT_NE(TipOf(input).find(line), std::string::npos) << c.what << ": " << TipOf(input);
            if (lines.empty()) {
                EXPECT_EQ(TipOf(input), "") << c.what;
            }
        }
        host->Close();
        host.reset();
    }
}

TEST_F(PlungeStrategyPage, LengthsTheToolDoesNotTellGiveNoWarningAndNoToolNone) {
    // A tool of no kind answers no length: nothing to compare the depths with.
    Tool unknown;
    SetTool(&unknown);
    {
        PlungeStrategyTab& tab = Open();
        EXPECT_FALSE(WarningShown(tab.GetTotalDepthInput())) << TipOf(tab.GetTotalDepthInput());
        EXPECT_FALSE(WarningShown(tab.GetDepthStepInput())) << TipOf(tab.GetDepthStepInput());
        EXPECT_TRUE(tab.GetTrackingPointControl()->expander->IsVisible());
        host->Close();
        host.reset();
    }
    SetTool(nullptr);
    PlungeStrategyTab& tab = Open();
    EXPECT_FALSE(WarningShown(tab.GetTotalDepthInput()));
    EXPECT_FALSE(WarningShown(tab.GetDepthStepInput()));
    EXPECT_FALSE(tab.GetTrackingPointControl()->expander->IsVisible());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

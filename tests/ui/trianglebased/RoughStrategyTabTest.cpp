// The rough strategy page on a test form over the mould's rough machinings:
// the total depth from the Z limits, the layer pair, Flatlands, the pass
// forms per sub-strategy, the adaptive passes' lead-in, the limits and
// warnings that follow the tool, and a shaped mill.

#include "StrategyPageFixture.h"

#include "engine/strategies/trianglebased/RoughStrategy.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"
#include "ui/trianglebased/RoughStrategyTab.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::Testing;
using TriangleBased::RoughStrategyTab;

namespace {

constexpr int kRough = 0, kConstantZ = 1, kFlatlands = 2, kComplex = 3;
constexpr int kParallel = 0, kEquidistant = 1, kSpiral = 2, kAdaptive = 4, kCycloid = 5;

class RoughStrategyPage : public StrategyPageTest<RoughStrategyTab> {
protected:
    void SetUp() override { Load("rough-offsets"); }

    TriangleBased::RoughParametersAccessor Parameters() { return TriangleBased::RoughStrategy::GetParameters(*machining); }
    // The Z limits the user set: nothing of the model reaches above 100 mm.
    void SetZLimits(double bottomMm, double topMm) {
        auto p = Parameters();
        p.Geometry->UseStock.SetValue(false);
        p.Geometry->MaxZ->Numeric.SetValue(Mm(topMm));
        p.Geometry->MaxZ->TotalOffset.SetValue(Mm(topMm));
        p.Geometry->MinZ->Numeric.SetValue(Mm(bottomMm));
        p.Geometry->MinZ->TotalOffset.SetValue(Mm(bottomMm));
    }
};

// ---------------------------------------------------------------- total depth and layers

TEST_F(RoughStrategyPage, TheTotalDepthIsTheZRangeToAHundredthOfAMillimetre) {
    SetZLimits(87.654, 100.0);
    RoughStrategyTab& tab = Open();
    ShowStrategyPage();
    auto p = Parameters();
    EXPECT_DOUBLE_EQ(p.Strategy->TotalDepth.GetValueAs(KVUnits::Millimeter), 12.35);
    EXPECT_DOUBLE_EQ(tab.GetTotalDepthInput()->GetValue(), 12.35);
    // Driven by the 5 mm step of the machining: three layers cover it.
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 3);
}

TEST_F(RoughStrategyPage, TheLockedInputOfThePairDrivesTheOther) {
    SetZLimits(90.0, 100.0);
    RoughStrategyTab& tab = Open();
    ShowStrategyPage();
    auto p = Parameters();
    kvpf::NumericInputControl* layers = tab.GetLayersNumberInput();
    kvpf::NumericInputControl* step = tab.GetDepthStepInput();
    ASSERT_TRUE(step->IsLocked());
    EXPECT_FALSE(layers->IsLocked());

    layers->UserToggleLock();
    EXPECT_TRUE(layers->IsLocked());
    EXPECT_FALSE(step->IsLocked());
    EXPECT_FALSE(p.Strategy->CalculateByDepth.GetValue());
    layers->UserType(L"3");
    EXPECT_NEAR(p.Strategy->DepthStep.GetValueAs(KVUnits::Millimeter), 10.0 / 3, 1e-9);
    EXPECT_NEAR(step->GetValue(), 10.0 / 3, 1e-9);

    step->UserToggleLock();
    EXPECT_TRUE(p.Strategy->CalculateByDepth.GetValue());
    EXPECT_TRUE(step->IsLocked());
    EXPECT_FALSE(layers->IsLocked());
    step->UserType(L"3");
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 4);
    EXPECT_DOUBLE_EQ(layers->GetValue(), 4.0);
    // A step deeper than the whole range still cuts one layer.
    step->UserType(L"25");
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 1);
}

TEST_F(RoughStrategyPage, FlatlandsCutsOneLayerWithoutLocksAndLeavesNoSpiral) {
    auto p = Parameters();
    p.Strategy->PassForm.SetValue(kSpiral);
    p.Strategy->LayersNumber.SetValue(5);
    RoughStrategyTab& tab = Open();
    ShowStrategyPage();
    kvpf::SelectControl* strategies = tab.GetStrategySelect();
    strategies->UserSelect(strategies->FindIndexByCustomId(kFlatlands));
    EXPECT_EQ(p.Strategy->PassForm.GetValue(), kEquidistant);
    EXPECT_EQ(tab.GetPassFormSelect()->GetCustomId(), kEquidistant);
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 1);
    EXPECT_FALSE(tab.GetLayersNumberInput()->IsLockable());
    EXPECT_FALSE(tab.GetDepthStepInput()->IsLockable());
    // Frozen: a new step changes no layer count.
    const double total = p.Strategy->TotalDepth.GetValueAs(KVUnits::Millimeter);
    tab.GetDepthStepInput()->UserType(L"1");
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 1) << total;

    strategies->UserSelect(strategies->FindIndexByCustomId(kConstantZ));
    EXPECT_TRUE(tab.GetLayersNumberInput()->IsLockable());
    EXPECT_TRUE(tab.GetDepthStepInput()->IsLockable());
    EXPECT_EQ(p.Strategy->LayersNumber.GetValue(), 1) << "kept until the next recomputation";
}

// ---------------------------------------------------------------- pass forms

TEST_F(RoughStrategyPage, EachSubStrategyOffersItsPassForms) {
    struct Case {
        int strategies;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {kRough, {kParallel, kEquidistant, kSpiral, kAdaptive}},
        {kConstantZ, {kEquidistant, kSpiral, kCycloid}},
        {kFlatlands, {kParallel, kEquidistant, kAdaptive}},
        {kComplex, {kParallel, kEquidistant, kSpiral}},
    };
    for (const Case& c : cases) {
        Load("rough-offsets");
        Parameters().Strategy->PassForm.SetValue(kCycloid);
        Parameters().Strategy->Strategies.SetValue(c.strategies);
        RoughStrategyTab& tab = Open();
        std::vector<int> offered;
        for (int id : {kParallel, kEquidistant, kSpiral, kAdaptive, kCycloid})
            if (Shown(tab.GetPassFormSelect(), id)) offered.push_back(id);
        EXPECT_EQ(offered, c.offered) << c.strategies;
        // A form the sub-strategy does not offer falls back to offsets.
        const int expected = c.strategies == kConstantZ ? kCycloid : kEquidistant;
        EXPECT_EQ(Parameters().Strategy->PassForm.GetValue(), expected) << c.strategies;
    }
}

TEST_F(RoughStrategyPage, AdaptivePassesEnterByHelixWhereAZigzagOrProfileEntryWasSet) {
    // Lead-in types: Line 1, Helix 2, ZigZag 3, Profile 4.
    const std::pair<int, int> cases[] = {{3, 2}, {4, 2}, {1, 1}, {2, 2}};
    for (const auto& [before, after] : cases) {
        Load("rough-offsets");
        auto p = Parameters();
        const IntParameterAccessor& leadIn = p.AuxiliaryTransformation->LeadInOut->AxialLeadIn->LeadInType;
        leadIn.SetValue(before);
        RoughStrategyTab& tab = Open();
        tab.GetPassFormSelect()->UserSelect(tab.GetPassFormSelect()->FindIndexByCustomId(kAdaptive));
        EXPECT_EQ(p.Strategy->PassForm.GetValue(), kAdaptive);
        EXPECT_EQ(leadIn.GetValue(), after) << before;
    }
}

// ---------------------------------------------------------------- the tool

TEST_F(RoughStrategyPage, TheCutToleranceIsCappedByTheToolAndTheAllowanceOfTheSubStrategy) {
    // The cycloid machining: constant Z with the 10 mm mill.
    struct Case {
        int strategies;
        double globalOffset;
        double stockExpansion;
        double cap;
    };
    const Case cases[] = {
        {kConstantZ, 0.5, 0.0, 0.55},
        {kRough, 0.5, 1.5, 0.65},  // roughing leaves the stock's expansion instead
        {kRough, 0.5, 0.0, 0.5},
    };
    for (const Case& c : cases) {
        Load("rough-cycloid");
        auto p = Parameters();
        p.Strategy->Strategies.SetValue(c.strategies);
        p.Strategy->PassForm.SetValue(kEquidistant);  // cycloids take the radial allowance
        p.Geometry->PartAllowance.SetValue(0);
        p.Geometry->GlobalOffset.SetValue(Mm(c.globalOffset));
        p.Geometry->StockAllowedExpansion.SetValue(Mm(c.stockExpansion));
        p.Strategy->ToleranceParams->CutTolerance.SetValue(Mm(1.0));
        RoughStrategyTab& tab = Open();
        ShowStrategyPage();
        kvpf::NumericInputControl* tolerance = tab.GetCutToleranceInput();
        ASSERT_TRUE(tolerance->GetRange().max.has_value());
        EXPECT_NEAR(*tolerance->GetRange().max, c.cap, 1e-9) << c.strategies;
        EXPECT_NEAR(p.Strategy->ToleranceParams->CutTolerance.GetValueAs(KVUnits::Millimeter), c.cap, 1e-9);
        // The stepovers are limited to the tool's diameter.
        EXPECT_NEAR(*tab.GetMaxStepoverInput()->GetRange().max, 10.0, 1e-9);
        EXPECT_NEAR(*tab.GetSpacingInput()->GetRange().max, 10.0, 1e-9);
    }
    // Without a tool the stepover keeps a generous maximum and the spacing its own.
    Load("rough-cycloid");
    SetTool(nullptr);
    RoughStrategyTab& tab = Open();
    ShowStrategyPage();
    EXPECT_NEAR(*tab.GetMaxStepoverInput()->GetRange().max, 100000.0, 1e-6);
    EXPECT_FALSE(tab.GetSpacingInput()->GetRange().max.has_value());
    EXPECT_FALSE(WarningShown(tab.GetTotalDepthInput()));
    EXPECT_FALSE(WarningShown(tab.GetDepthStepInput()));
}

TEST_F(RoughStrategyPage, ADepthStepBeyondTheWorkLengthWarnsAndOneEqualToItDoesNot) {
    const std::pair<double, bool> cases[] = {{12.0, true}, {10.0, false}, {9.5, false}};
    for (const auto& [depthStep, warns] : cases) {
        Load("rough-offsets");
        SetToolValue(*MachiningTool(), L"WorkingLength", Mm(10.0));
        auto p = Parameters();
        p.Strategy->DepthStep.SetValue(Mm(depthStep));
        RoughStrategyTab& tab = Open();
        ShowStrategyPage();
        kvpf::NumericInputControl* step = tab.GetDepthStepInput();
        EXPECT_EQ(WarningShown(step), warns) << depthStep << ": " << TipOf(step);
        if (warns) {
            const std::string expected =
                FormatString(Kavri::I18n::Translate(L"KavriCAM:MW.Parameters.DepthStepGreaterToolWorkLength").GetString(), 10.0)
                    .ToUtf8() +
                "\n" + Kavri::I18n::Translate(L"KavriCAM:MW.Parameters.CollisionsPossible").ToUtf8();
            EXPECT_EQ(TipOf(step), expected);
        }
    }
}

// The used length counts only while the tool's length mode puts it in force:
// every end mill tells a mode, and one of 0 leaves the used length unset.
TEST_F(RoughStrategyPage, AUsedLengthWarnsOnlyWhileItIsInForce) {
    for (const auto& [mode, warns] : {std::pair{0, false}, std::pair{1, true}}) {
        Load("rough-offsets");
        SetZLimits(70.0, 100.0);
        SetToolValue(*MachiningTool(), L"UsedLength", Mm(15.0));
        SetToolValue(*MachiningTool(), L"LengthMode", IntValue(mode));
        RoughStrategyTab& tab = Open();
        ShowStrategyPage();
        const std::string tip = TipOf(tab.GetTotalDepthInput());
        EXPECT_EQ(tip.find("used length, 15.00 mm") != std::string::npos, warns) << "length mode " << mode << ": " << tip;
    }
}

TEST_F(RoughStrategyPage, AWarningFormatTakingOtherArgumentsFallsBackToTheBuiltInText) {
    SetToolValue(*MachiningTool(), L"WorkingLength", Mm(10.0));
    Parameters().Strategy->DepthStep.SetValue(Mm(12.0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kavri-rough-warnings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "xx");
    std::ofstream(folder / "xx" / "rough-strategy-test.tsv")
        << "KavriCAM:MW.Parameters.DepthStepGreaterToolWorkLength\t%s deeper than %d\n"
        << "KavriCAM:MW.Parameters.CollisionsPossible\tMind the holder.\n";
    const std::string language = Kavri::I18n::GetLanguage();
    Kavri::I18n::AddDomain(L"rough-strategy-test", folder);
    Kavri::I18n::SetLanguage("xx");
    RoughStrategyTab& tab = Open();
    ShowStrategyPage();
    const std::string tip = TipOf(tab.GetDepthStepInput());
    Close();
    Kavri::I18n::SetLanguage(language);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(tip, "The depth step is greater than the tool's working length, 10.00 mm\nMind the holder.");
}

TEST_F(RoughStrategyPage, AShapedMillLeavesOnlyRoughing) {
    Tool shaped;
    shaped.SetLogic(std::make_shared<Tools2::ShapedMillLogic>());
    SetTool(&shaped);
    RoughStrategyTab& tab = Open();
    kvpf::SelectControl* strategies = tab.GetStrategySelect();
    const CString reason = Kavri::I18n::Translate(L"KavriCAM:NotSupportShapedMill");
    EXPECT_TRUE(strategies->GetItem(strategies->FindIndexByCustomId(kRough)).enabled);
    for (int id : {kConstantZ, kFlatlands, kComplex}) {
        const kvpf::SelectItem& item = strategies->GetItem(strategies->FindIndexByCustomId(id));
        EXPECT_FALSE(item.enabled) << id;
        EXPECT_EQ(item.hint, reason) << id;
    }
    Close();
    SetTool(nullptr);
    RoughStrategyTab& without = Open();
    for (int id : {kConstantZ, kFlatlands, kComplex}) {
        const kvpf::SelectItem& item = without.GetStrategySelect()->GetItem(without.GetStrategySelect()->FindIndexByCustomId(id));
        EXPECT_TRUE(item.enabled) << id;
        EXPECT_NE(item.hint, reason) << id;
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

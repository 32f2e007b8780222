// The three-axis profile strategy page over the milling example: one pass on
// the centre line, the stepover and cut tolerance capped by the tool (and
// the radial offset), the depth step's warning.

#include "ThreeAxisProfileFixture.h"

#include "kavri/host/Text.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Testing;

namespace {

constexpr int kLeft = 0, kCenter = 2;

class ThreeAxisStrategyPage : public ThreeAxisProfilePage {
protected:
    Tool* MachiningTool() { return machining->GetTool().GetReferencedTool(); }
    static void SetToolValue(Tool& tool, const wchar_t* name, const BaseValue& value) {
        tool.GetParameters().SetValue(tool.GetParameters().GetType()->FindDescriptorByName(name), value);
    }
    static std::optional<double> Max(kvpf::NumericInputControl* input) { return input->GetRange().max; }
    // The allowance as the user's own: radial and axial offsets of their own value.
    void FixRadialAxialAllowance(double radialMm) {
        auto p = Parameters();
        IntValue type(1);
        type.SetFromSource(false);
        p.Geometry->PartAllowance.SetBaseValue(type);
        p.Geometry->RadialOffset.SetValue(Mm(radialMm));
    }
};

TEST_F(ThreeAxisStrategyPage, OnTheCentreLineThePassesAreOneAndSayWhy) {
    LoadMilling("slope-edge");
    Open();
    auto& tab = *strategy;
    EXPECT_TRUE(tab.multiPassesNumberInput->IsEnabled());
    EXPECT_EQ(Parameters().Strategy->MultiPassesNumber.GetValue(), 2);

    user->Select("MachiningSide", "#2");
    ASSERT_EQ(Parameters().Geometry->MachiningSide.GetValue(), kCenter);
    const std::string why = Key(L"KavriCAM:WireframeThreeAxisProfileStrategyForm.PassesNotAvailableForCenter");
    for (kvpf::NumericInputControl* input : {tab.multiPassesNumberInput, tab.maxStepoverInput}) {
        EXPECT_FALSE(input->IsEnabled());
        EXPECT_DOUBLE_EQ(input->GetValue(), 1.0);
        EXPECT_EQ(input->GetHintText().ToUtf8(), why);
    }
    EXPECT_EQ(Parameters().Strategy->MultiPassesNumber.GetValue(), 1);

    user->Select("MachiningSide", "#0");
    ASSERT_EQ(Parameters().Geometry->MachiningSide.GetValue(), kLeft);
    auto p = Parameters();
    EXPECT_TRUE(tab.multiPassesNumberInput->IsEnabled());
    EXPECT_TRUE(tab.maxStepoverInput->IsEnabled());
    EXPECT_EQ(tab.multiPassesNumberInput->GetHintText(), MW::UI::DescriptorHint(p.Strategy->MultiPassesNumber));
    EXPECT_EQ(tab.maxStepoverInput->GetHintText(), MW::UI::DescriptorHint(p.Strategy->MaxStepover));
}

TEST_F(ThreeAxisStrategyPage, TheCutToleranceIsCappedByTheToolRadiusAndTheRadialOffset) {
    struct Case {
        const char* name;
        bool tool;  // the example's 10 mm end mill
        double radialOffset;
        double stored;
        double cap;
        double kept;
    } cases[] = {
        {"10 mm tool, no offset", true, 0.0, 0.6, 0.5, 0.5},
        {"10 mm tool, 1 mm offset", true, 1.0, 0.6, 0.6, 0.6},
        {"a hair above the cap stays", true, 0.0, 0.5 + 1e-9, 0.5, 0.5 + 1e-9},
        // Nothing to cap by: the input's own maximum.
        {"no tool, no offset", false, 0.0, 0.6, 1.0, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMilling("slope-edge");
        if (!c.tool) SetTool(nullptr);
        FixRadialAxialAllowance(c.radialOffset);
        Parameters().Strategy->CutTolerance.SetValue(Mm(c.stored));
        Open();
        user->Page(1);
        ASSERT_TRUE(Max(strategy->cutToleranceInput).has_value());
        EXPECT_NEAR(*Max(strategy->cutToleranceInput), c.cap, 1e-12);
        EXPECT_NEAR(Parameters().Strategy->CutTolerance.GetValueAs(KVUnits::Millimeter), c.kept, 1e-12);
        host->Close();
        host.reset();
    }
}

TEST_F(ThreeAxisStrategyPage, TheStepoverIsCappedByTheToolDiameterInTheStoredUnit) {
    LoadMilling("slope-edge");
    SetToolValue(*MachiningTool(), L"Diameter", Mm(12.0));
    Parameters().Strategy->MaxStepover.SetValue(DoubleValue(0.1, KVUnits::Inch));
    Open();
    const kvpf::RangeWithUnit& range = strategy->maxStepoverInput->GetRange();
    ASSERT_TRUE(range.max.has_value());
    EXPECT_NEAR(kvtypes::Unit::Convert(*range.max, range.unit, KVUnits::Millimeter), 12.0, 1e-9);
    host->Close();
    host.reset();

    LoadMilling("slope-edge");
    SetTool(nullptr);
    Open();
    const kvpf::RangeWithUnit& free = strategy->maxStepoverInput->GetRange();
    EXPECT_NEAR(kvtypes::Unit::Convert(*free.max, free.unit, KVUnits::Millimeter), 100000.0, 1e-6);
    EXPECT_FALSE(strategy->toolPointContactControl->expander->IsVisible());
}

TEST_F(ThreeAxisStrategyPage, ADepthStepBeyondTheWorkLengthWarnsWithThatLength) {
    for (const auto& [step, warns] : {std::pair{60.0, true}, std::pair{50.0, false}}) {
        LoadMilling("slope-edge");
        Parameters().Strategy->DepthStep.SetValue(Mm(step));
        Open();
        kvpf::NumericInputControl* input = strategy->depthStepInput;
        const std::string tip = input->GetAdditionalButton(0).toolTip.ToUtf8();
        EXPECT_EQ(input->IsAdditionalButtonVisible(0), warns) << step << ": " << tip;
        if (warns) {
            EXPECT_NE(tip.find("50.00 mm"), std::string::npos) << tip;
            EXPECT_NE(tip.find(Key(L"KavriCAM:MW.Parameters.CollisionsPossible")), std::string::npos) << tip;
        }
        host->Close();
        host.reset();
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

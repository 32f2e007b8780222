// The two-axis profile strategy page in its form over the milling
// example's two-axis machinings: rough or profile with the stock, the pass
// forms each offers and what choosing them sets, the cycloid check, the
// machining priorities, the cutter compensation blocks and the layer pair.

#include "TwoAxisPageFixture.h"

#include "ui/framework/ParameterTexts.h"

#include <limits>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::Testing;
using MW::Wireframe::TwoAxisProfileStrategyTab;

namespace {

constexpr int kRough = 0, kProfile = 1;
constexpr int kParallelPasses = 0, kEquidistant = 1, kSpiral = 2, kAdaptive = 4, kCycloid = 5;
constexpr int kLevels = 0, kRegions = 1, kPasses = 2;
constexpr int kRampLine = 1, kRampHelix = 2;

DoubleValue Mm(double value) { return DoubleValue(value, KVUnits::Millimeter); }

class TwoAxisStrategyPage : public TwoAxisPages {
protected:
    TwoAxisProfileStrategyTab& Tab() { return *strategy; }

    // The Z range set by the user: from `bottom` up to the frame's origin, in mm.
    void SetDepthRange(double bottom) {
        auto p = Parameters();
        auto& g = *p.Geometry.Get();
        p.Strategy->StrategyType.SetValue(kProfile);
        g.UseStock.SetValue(false);
        g.MaxZ->Geometry.SetValue(ModelReference());
        g.MaxZ->Numeric.SetValue(Mm(0));
        g.MinZ->Geometry.SetValue(ModelReference());
        g.MinZ->Numeric.SetValue(Mm(bottom));
    }

    std::string WidthError() { return Text(Tab().GetCycloidWidthInput()->GetErrorText()); }
    std::string RadiusError() { return Text(Tab().GetCycloidRadiusInput()->GetErrorText()); }
};

// A machining without stock cannot be roughed: opening a page turns it to
// profiling, and the rough item says why it is not offered.
TEST_F(TwoAxisStrategyPage, RoughWithoutStockBecomesProfile) {
    Load("pocket-offsets");
    RemoveStock();
    ASSERT_EQ(Parameters().Strategy->StrategyType.GetValue(), kRough);
    Open();
    Run("page 1");
    EXPECT_EQ(Parameters().Strategy->StrategyType.GetValue(), kProfile);
    kvpf::SelectControl* type = Tab().GetStrategyTypeSelect();
    EXPECT_EQ(type->GetCustomId(), kProfile);
    const auto& rough = type->GetItem(type->FindIndexByCustomId(kRough));
    EXPECT_FALSE(rough.enabled);
    EXPECT_EQ(Text(rough.hint), Key(L"KavriCAM:RequiredStock"));
}

// The width must be at least twice the radius; both inputs say so while it is
// not, and neither once the pass form is no longer cycloid.
TEST_F(TwoAxisStrategyPage, TheCycloidCheckMarksBothInputsUntilThePassFormChanges) {
    Load("slot");
    Open();
    Run("page 1");
    auto p = Parameters();
    // The catalogue has no prefix for generated messages.
    const std::string prefix;
    const std::string radius = Text(MW::UI::DescriptorName(p.Strategy->CycloidRadius));
    const std::string width = Text(MW::UI::DescriptorName(p.Strategy->CycloidWidth));

    Run("type CycloidRadius 2\ntype CycloidWidth 4");
    Tab().UpdateModel();
    EXPECT_EQ(WidthError(), "");
    EXPECT_EQ(RadiusError(), "");

    Run("type CycloidWidth 3.9");
    Tab().UpdateModel();
    EXPECT_EQ(WidthError(), prefix + width + " \u2265 2 * " + radius);
    EXPECT_EQ(RadiusError(), prefix + radius + " \u2264 " + width + " / 2");

    Run("select PassForm #" + std::to_string(kEquidistant));
    Tab().UpdateModel();
    EXPECT_EQ(WidthError(), "");
    EXPECT_EQ(RadiusError(), "");

    // Left without a change of the select (the form then clears no error
    // texts of its own): the page clears them.
    Run("select PassForm #" + std::to_string(kCycloid));
    Tab().UpdateModel();
    ASSERT_NE(WidthError(), "");
    Parameters().Strategy->PassForm.SetValue(kEquidistant);
    Tab().UpdateModel();
    EXPECT_EQ(WidthError(), "");
    EXPECT_EQ(RadiusError(), "");
}

// Profile: no parallel or adaptive passes, cycloid loops offered, the stock
// left out; rough: spiral passes entering along a line.
TEST_F(TwoAxisStrategyPage, ChoosingTheStrategyTypeSetsItsPassForm) {
    Load("pocket-adaptive");
    Open();
    Run("page 1\nselect StrategyType #" + std::to_string(kProfile));
    kvpf::SelectControl* passForm = Tab().GetPassFormSelect();
    auto p = Parameters();
    EXPECT_EQ(p.Strategy->PassForm.GetValue(), kEquidistant);
    EXPECT_FALSE(Shown(passForm, kParallelPasses));
    EXPECT_FALSE(Shown(passForm, kAdaptive));
    EXPECT_TRUE(Shown(passForm, kCycloid));
    EXPECT_FALSE(p.Geometry->UseStock.GetValue());

    p.AuxiliaryTransformations->LeadInOut->AxialLeadIn->LeadInType.SetValue(kRampHelix);
    Run("select StrategyType #" + std::to_string(kRough));
    EXPECT_EQ(p.Strategy->PassForm.GetValue(), kSpiral);
    EXPECT_EQ(p.AuxiliaryTransformations->LeadInOut->AxialLeadIn->LeadInType.GetValue(), kRampLine);
    EXPECT_TRUE(Shown(passForm, kAdaptive));
    EXPECT_FALSE(Shown(passForm, kCycloid));
}

// Adaptive passes entering along a line enter straight down; a helix is left alone.
TEST_F(TwoAxisStrategyPage, AdaptivePassesEnteringAlongALineEnterStraightDown) {
    for (int ramp : {kRampLine, kRampHelix}) {
        SCOPED_TRACE(ramp);
        Load("pocket-offsets");
        auto p = Parameters();
        auto& axial = *p.AuxiliaryTransformations->LeadInOut->AxialLeadIn.Get();
        axial.LeadInType.SetValue(ramp);
        axial.LeadInAngle.SetValue(DoubleValue(15.0, KVUnits::Degree));
        Open();
        Run("page 1\nselect PassForm #" + std::to_string(kAdaptive));
        EXPECT_NEAR(axial.LeadInAngle.GetValueAs(KVUnits::Degree), ramp == kRampLine ? 90.0 : 15.0, 1e-9);
    }
}

// Several passes are ordered by passes, not by regions; a stored Regions then
// falls back to the default, Levels.
TEST_F(TwoAxisStrategyPage, SeveralPassesOfferPassesInPlaceOfRegions) {
    Load("outline");
    {
        auto p = Parameters();
        p.Strategy->PassForm.SetValue(kEquidistant);
        p.Strategy->NumOfPasses.SetValue(3);
        p.Strategy->MachiningPriority.SetValue(kRegions);
    }
    Open();
    Run("page 1");
    kvpf::SelectControl* priority = Tab().GetMachiningPrioritySelect();
    EXPECT_TRUE(Shown(priority, kPasses));
    EXPECT_FALSE(Shown(priority, kRegions));
    EXPECT_EQ(Parameters().Strategy->MachiningPriority.GetValue(), kLevels);
}

// The compensation frame never shows; the expander shows for profiling
// without cycloid loops, and never offers wear compensation.
TEST_F(TwoAxisStrategyPage, TheCompensationExpanderShowsForPlainProfilingOnly) {
    struct Case {
        const char* id;
        bool expander;
    };
    for (const Case& c : {Case{"outline", true}, Case{"slot", false}, Case{"pocket-offsets", false}}) {
        SCOPED_TRACE(c.id);
        Load(c.id);
        Open();
        Run("page 1");
        EXPECT_FALSE(Tab().GetCompensationFrame()->GetContainer()->IsVisible());
        EXPECT_EQ(Tab().GetCompensationExpander()->GetContainer()->IsVisible(), c.expander);
        EXPECT_FALSE(Shown(Tab().GetCompensationExpander()->GetTypeSelect(), 2));
    }
}

// The depth step drives: the layers cover the total depth, rounded up; a
// step too fine to count stops at the largest number of layers.
TEST_F(TwoAxisStrategyPage, TheDepthStepGivesTheLayersWithinTheirRange) {
    struct Case {
        double bottom;
        const char* step;
        int layers;
    };
    const Case cases[] = {
        {-10, "3", 4},
        {-10, "2.5", 4},
        {-2200, "0.000001", std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Load("outline");
        SetDepthRange(c.bottom);
        Parameters().Strategy->CalculateByDepth.SetValue(true);
        Open();
        Run("page 1");
        EXPECT_NEAR(Parameters().Strategy->TotalDepth.GetValueAs(KVUnits::Millimeter), -c.bottom, 1e-9);
        Run(std::string("type DepthStep ") + c.step);
        EXPECT_EQ(Parameters().Strategy->LayersNumber.GetValue(), c.layers);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

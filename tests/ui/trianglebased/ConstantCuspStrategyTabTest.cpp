// The constant-cusp strategy page on a test form over the mould's
// constant-cusp machinings: pass forms and start positions per machining
// geometry, the contact points a tool supports on curves, the cut tolerance,
// the layer step warning and the grouping surfaces' pick filters.

#include "StrategyPageFixture.h"

#include "engine/strategies/trianglebased/ConstantCuspStrategy.h"
#include "kavri/forms/Filters.h"
#include "kavri/host/Text.h"
#include "kavri/host/ToolLogics.h"
#include "ui/trianglebased/ConstantCuspStrategyTab.h"

#include <algorithm>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam;
using namespace Kavri::Cam::MW;
using namespace Kavri::Cam::Testing;
using TriangleBased::ConstantCuspStrategyTab;

namespace {

constexpr int kMesh = 0, kUVCurves = 1, kAngles = 2;
constexpr int kParallel = 0, kEquidistant = 1, kSpiral = 2;
constexpr int kInside = 0, kOutside = 1, kTop = 2, kBottom = 3, kAutoPosition = 4;
constexpr int kContactAuto = 0, kContactCenter = 1, kContactFace = 2, kContactRadius = 3, kContactUser = 4;

class ConstantCuspStrategyPage : public StrategyPageTest<ConstantCuspStrategyTab> {
protected:
    void SetUp() override { Load("finish-cusp-offsets"); }
    TriangleBased::ConstantCuspParametersAccessor Parameters() {
        return TriangleBased::ConstantCuspStrategy::GetParameters(*machining);
    }
};

TEST_F(ConstantCuspStrategyPage, OnlyAMeshOffersOffsetAndSpiralPasses) {
    for (int geometry : {kMesh, kUVCurves, kAngles}) {
        Load("finish-cusp-offsets");
        Parameters().Geometry->MachiningGeometry.SetValue(geometry);
        Parameters().Strategy->PassForm.SetValue(kSpiral);
        ConstantCuspStrategyTab& tab = Open();
        ShowStrategyPage();
        const bool mesh = geometry == kMesh;
        EXPECT_EQ(Parameters().Strategy->PassForm.GetValue(), mesh ? kSpiral : kParallel) << geometry;
        EXPECT_EQ(Item(tab.GetPassFormSelect(), kEquidistant).enabled, mesh) << geometry;
        EXPECT_EQ(Item(tab.GetPassFormSelect(), kSpiral).enabled, mesh) << geometry;
    }
}

TEST_F(ConstantCuspStrategyPage, StartPositionsFollowTheGeometryAndTheNumberOfPasses) {
    struct Case {
        int geometry;
        int passes;
        int stored;
        std::vector<int> shown;
        int selected;
    };
    const Case cases[] = {
        // The number of passes counts on angles only: one pass has no sides.
        {kAngles, 1, kInside, {kAutoPosition, kTop, kBottom}, kAutoPosition},
        {kAngles, 2, kInside, {kAutoPosition, kInside, kOutside, kTop, kBottom}, kInside},
        {kMesh, 1, kOutside, {kAutoPosition, kInside, kOutside, kTop, kBottom}, kOutside},
        {kUVCurves, 2, kTop, {kAutoPosition, kInside, kOutside}, kAutoPosition},
    };
    for (const Case& c : cases) {
        Load("finish-cusp-offsets");
        auto p = Parameters();
        p.Geometry->MachiningGeometry.SetValue(c.geometry);
        p.Strategy->MultiPassesNumber.SetValue(c.passes);
        p.Strategy->InitialMachiningPosition.SetValue(c.stored);
        ConstantCuspStrategyTab& tab = Open();
        ShowStrategyPage();
        kvpf::SelectControl* select = tab.GetInitialPositionSelect();
        std::vector<int> shown;
        for (const kvpf::SelectItem& item : select->GetItems())
            if (item.visible) shown.push_back(item.customId);
        EXPECT_EQ(shown, c.shown) << c.geometry << "/" << c.passes << ": Auto heads the list";
        EXPECT_EQ(p.Strategy->InitialMachiningPosition.GetValue(), c.selected) << c.geometry << "/" << c.passes;
    }
}

TEST_F(ConstantCuspStrategyPage, OnCurvesTheContactPointMovesDownToOneTheToolSupports) {
    struct Case {
        const char* tool;
        std::shared_ptr<IToolLogic> logic;
        int stored;
        std::vector<int> disabled;
        int selected;
    };
    const Case cases[] = {
        {"shaped", std::make_shared<Tools2::ShapedMillLogic>(), kContactRadius,
         {kContactAuto, kContactCenter, kContactFace, kContactRadius}, kContactUser},
        {"sphere", std::make_shared<Tools2::SphereMillLogic>(), kContactFace, {kContactFace}, kContactCenter},
        {"lollipop", std::make_shared<Tools2::LolipopMillLogic>(), kContactRadius, {kContactFace}, kContactRadius},
        {"end mill", std::make_shared<Tools2::CylinderMillLogic>(), kContactFace, {}, kContactFace},
    };
    const CString reason = Kavri::I18n::Translate(L"KavriCAM:NotSupportForCurrentTool");
    for (const Case& c : cases) {
        Load("finish-cusp-offsets");
        Tool tool;
        tool.SetLogic(c.logic);
        SetTool(&tool);
        auto p = Parameters();
        p.Geometry->MachiningGeometry.SetValue(kUVCurves);
        p.Strategy->ToolPointContact.SetValue(c.stored);
        ConstantCuspStrategyTab& tab = Open();
        const auto& block = *tab.GetTrackingPointControl();
        EXPECT_TRUE(block.select->IsEnabled()) << c.tool;
        EXPECT_FALSE(block.hint->IsVisible()) << c.tool;
        for (int id : {kContactAuto, kContactCenter, kContactFace, kContactRadius}) {
            const bool disabled = std::find(c.disabled.begin(), c.disabled.end(), id) != c.disabled.end();
            EXPECT_EQ(Item(block.select, id).enabled, !disabled) << c.tool << " " << id;
            EXPECT_EQ(Item(block.select, id).hint, disabled ? reason : CString()) << c.tool << " " << id;
        }
        EXPECT_EQ(p.Strategy->ToolPointContact.GetValue(), c.selected) << c.tool;
        Close();
    }
}

TEST_F(ConstantCuspStrategyPage, OnAMeshTheContactPointReturnsToAutoOnEveryUpdate) {
    auto p = Parameters();
    ASSERT_EQ(p.Geometry->MachiningGeometry.GetValue(), kMesh);
    p.Strategy->ToolPointContact.SetValue(kContactCenter);
    ConstantCuspStrategyTab& tab = Open();
    const auto& block = *tab.GetTrackingPointControl();
    EXPECT_EQ(p.Strategy->ToolPointContact.GetValue(), kContactAuto);
    EXPECT_FALSE(block.select->IsEnabled());
    EXPECT_TRUE(block.hint->IsVisible());
    p.Strategy->ToolPointContact.SetValue(kContactUser);
    UpdateDialog();
    EXPECT_EQ(p.Strategy->ToolPointContact.GetValue(), kContactAuto);
    Close();
    // Without a tool the block is hidden and the choice left alone.
    SetTool(nullptr);
    p.Strategy->ToolPointContact.SetValue(kContactCenter);
    ConstantCuspStrategyTab& without = Open();
    EXPECT_FALSE(without.GetTrackingPointControl()->expander->IsVisible());
    EXPECT_EQ(p.Strategy->ToolPointContact.GetValue(), kContactCenter);
    EXPECT_FALSE(WarningShown(without.GetLayersDepthStepInput()));
}

TEST_F(ConstantCuspStrategyPage, TheCutToleranceIsCappedByTheToolAndTheAllowance) {
    // The ball mill of 8 mm and a global allowance of 0.5 mm: (0.5 + 4) / 10.
    auto p = Parameters();
    p.Geometry->GlobalOffset.SetValue(Mm(0.5));
    p.Strategy->CutTolerance.SetValue(Mm(1.0));
    ConstantCuspStrategyTab& tab = Open();
    ShowStrategyPage();
    ASSERT_TRUE(tab.GetCutToleranceInput()->GetRange().max.has_value());
    EXPECT_NEAR(*tab.GetCutToleranceInput()->GetRange().max, 0.45, 1e-9);
    EXPECT_NEAR(p.Strategy->CutTolerance.GetValueAs(KVUnits::Millimeter), 0.45, 1e-9);
}

TEST_F(ConstantCuspStrategyPage, ALayerStepBeyondTheWorkLengthWarnsAndOneEqualToItDoesNot) {
    for (const auto& [step, warns] : {std::pair{12.0, true}, std::pair{10.0, false}}) {
        Load("finish-cusp-offsets");
        SetToolValue(*MachiningTool(), L"WorkingLength", Mm(10.0));
        Parameters().Strategy->Layers->DepthStep.SetValue(Mm(step));
        ConstantCuspStrategyTab& tab = Open();
        kvpf::NumericInputControl* input = tab.GetLayersDepthStepInput();
        EXPECT_EQ(WarningShown(input), warns) << step << ": " << TipOf(input);
        if (warns) {
            EXPECT_NE(TipOf(input).find("10.00 mm"), std::string::npos) << TipOf(input);
        }
    }
}

TEST_F(ConstantCuspStrategyPage, TheGroupingSurfacesTakeSurfacesFacesAndClosedPaths) {
    ConstantCuspStrategyTab& tab = Open();
    CFilterOrSet filters;
    tab.UpdateSelectionFilters(tab.GetGroupingSurfacesSelect(), filters);
    EXPECT_EQ(filters.GetMode(), 4);
    EXPECT_EQ(filters.GetFilters().size(), 4u);
    CFilterOrSet other;
    tab.UpdateSelectionFilters(nullptr, other);
    EXPECT_TRUE(other.IsEmpty());
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

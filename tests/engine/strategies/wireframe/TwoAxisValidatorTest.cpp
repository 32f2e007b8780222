// The checks of a two-axis profile machining before a calculation: each
// requirement with its limits and its message, cases as a table.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/strategies/wireframe/TwoAxisProfileValidator.h"

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
using Params = TwoAxisProfileParametersAccessor;
using Texts = std::vector<std::string>;

// The messages without the key prefixes of the names (no catalogue is loaded,
// so a name is its key).
Texts Messages(const Auxiliary::BaseValidityChecker& checker) {
    Texts texts;
    for (const auto& message : checker.GetMessages()) {
        std::string said = message.text.ToUtf8();
        for (const std::string prefix :
             {"KavriCAM:MW.Wireframe.TwoAxisProfileStrategy.", "KavriCAM:MW.Wireframe.TwoAxisProfileGeometry.",
              "KavriCAM:MW.Parameters.LayersStrategy.", "KavriCAM:MW.Parameters.ToleranceParams.",
              "KavriCAM:MW.Parameters.CutterRadiusCompensation.", "KavriCAM:MW.Parameters.AxialLeadIn.",
              "KavriCAM:MW.Parameters.LeadInOutBase.", "KavriCAM:MW.Milling.AxialLeadIn.",
              "KavriCAM:MW.Milling.LeadInOutBase.", "KavriCAM:MW.Parameters.GeometryBase."})
            for (size_t at; (at = said.find(prefix)) != std::string::npos;) said.erase(at, prefix.size());
        texts.push_back(said);
    }
    return texts;
}

class TwoAxisValidation : public TwoAxisScene {
protected:
    Texts Validate() {
        Auxiliary::BaseValidityChecker checker;
        TwoAxisProfileValidator validator{ToolPathTaskContext(machining)};
        const bool valid = validator.Validate(checker);
        EXPECT_EQ(valid, checker.GetMessages().empty());
        EXPECT_TRUE(checker.GetParametersPath().empty());
        return Messages(checker);
    }
};

TEST_F(TwoAxisValidation, RequirementsAndTheirLimits) {
    constexpr int kAdaptive = 4, kCycloid = 5, kParallel = 0, kProfile = 1;
    struct Case {
        const char* what;
        bool tool;
        std::function<void(Params&)> set;
        Texts expected;
    };
    const Case cases[] = {
        {"a new machining", true, [](Params&) {}, {}},
        {"machining angle at its limit", true,
         [](Params& r) {
             r.Strategy->PassForm.SetValue(kParallel);
             r.Strategy->MachiningAngle.SetValue(DoubleValue(180.0, KVUnits::Degree.GetUnit()));
         },
         {}},
        {"machining angle past its limit", true,
         [](Params& r) {
             r.Strategy->PassForm.SetValue(kParallel);
             r.Strategy->MachiningAngle.SetValue(DoubleValue(180.0000001, KVUnits::Degree.GetUnit()));
         },
         {"MachiningAngle ≤ 180 °"}},
        {"stepover of the tool's diameter", true, [](Params& r) { r.Strategy->MaxStepoverDistance.SetValue(Mm(10.0)); }, {}},
        {"stepover over the tool's diameter", true, [](Params& r) { r.Strategy->MaxStepoverDistance.SetValue(Mm(10.1)); },
         {"MaxStepoverDistance ≤ 10 mm"}},
        {"stepover without tool", false, [](Params& r) { r.Strategy->MaxStepoverDistance.SetValue(Mm(500.0)); }, {}},
        {"cycloid width twice the radius", true,
         [](Params& r) {
             r.Strategy->PassForm.SetValue(kCycloid);
             r.Strategy->CycloidRadius.SetValue(Mm(3.0));
             r.Strategy->CycloidWidth.SetValue(Mm(6.0));
         },
         {}},
        {"cycloid width under twice the radius", true,
         [](Params& r) {
             r.Strategy->PassForm.SetValue(kCycloid);
             r.Strategy->CycloidRadius.SetValue(Mm(3.0));
             r.Strategy->CycloidWidth.SetValue(Mm(5.0));
         },
         {"CycloidWidth ≥ 2 * CycloidRadius", "CycloidRadius ≤ CycloidWidth / 2"}},
        {"cycloid sizes from a 10 mm tool", true, [](Params& r) { r.Strategy->PassForm.SetValue(kCycloid); }, {}},
        {"cycloid radius from the tool, width too small", true,
         [](Params& r) {
             r.Strategy->PassForm.SetValue(kCycloid);
             r.Strategy->CycloidWidth.SetValue(Mm(8.0));
         },
         {"CycloidWidth ≥ 2 * CycloidRadius", "CycloidRadius ≤ CycloidWidth / 2"}},
        {"stepovers of an adaptive zigzag", true,
         [](Params& r) {
             r.Strategy->PassForm.SetValue(kAdaptive);
             r.Strategy->Zigzag.SetValue(true);
             r.Strategy->ClimbStepover.SetValue(100.0);
             r.Strategy->ConventionalStepover.SetValue(0.0);
         },
         {"ConventionalStepover > 0"}},
        {"layers, depth step and passes", true,
         [](Params& r) {
             r.Strategy->LayersNumber.SetValue(0);
             r.Strategy->DepthStep.SetValue(Mm(0.0));
             r.Strategy->NumOfPasses.SetValue(0);
         },
         {"LayersNumber ≥ 1", "DepthStep > 0 mm", "NumOfPasses ≥ 1"}},
        {"coarse tolerance with a tool", true, [](Params& r) { r.Strategy->ToleranceParams->CutTolerance.SetValue(1.0); },
         {"CutTolerance < 0.1 * (tool radius + GlobalOffset)"}},
        {"coarse tolerance without tool", false,
         [](Params& r) { r.Strategy->ToleranceParams->CutTolerance.SetValue(1.0); }, {}},
        {"additional pass wider than the tool", true,
         [](Params& r) {
             r.Strategy->StrategyType.SetValue(kProfile);
             r.Strategy->AdditionalProfilePassStepOver.SetValue(Mm(12.0));
         },
         {"AdditionalProfilePassStepOver ≤ 10 mm"}},
        {"ramp widths equal", true,
         [](Params& r) {
             auto& axial = *r.AuxiliaryTransformations->LeadInOut->AxialLeadIn.Get();
             axial.MinCuttingWidth.SetValue(80.0);
         },
         {"MinCuttingWidth < MaxCuttingWidth"}},
        {"leads out of range", true,
         [](Params& r) {
             r.AuxiliaryTransformations->LeadInOut->LeadIn->DirectionAngle.SetValue(DoubleValue(361.0, KVUnits::Degree.GetUnit()));
             r.AuxiliaryTransformations->LeadInOut->LeadOut->InclinationAngle.SetValue(DoubleValue(-91.0, KVUnits::Degree.GetUnit()));
         },
         {"DirectionAngle ≤ 360 °", "InclinationAngle ≥ -90 °"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machining.GetParameters().SetType(TwoAxisProfileParametersAccessor::GetType(), true);
        if (c.tool) SetTool(10.0);
        else machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
        auto r = Root();
        c.set(r);
        EXPECT_EQ(Validate(), c.expected);
    }
}

TEST_F(TwoAxisValidation, SectionLevelWithinTheSolidsAndBelowTheStockTop) {
    SetTool(10.0);
    PickElements({&Block("boss", {0, 0, 0}, {20, 20, 20})});
    auto level = Root().Geometry->SectionLevel;
    level->TotalOffsetMode.SetValue(false);
    const std::string top = "The section level must lie below the top of the machined geometry, 20 mm.";
    const std::string bottom = "The section level must not lie below the bottom of the machined geometry, 0 mm.";
    struct Case {
        double levelMm;
        Texts expected;
    };
    // Each failure is told once for the number and once for the total offset.
    for (const Case& c : {Case{0.0, {}}, Case{19.9, {}}, Case{20.0, {top, top}}, Case{-0.1, {bottom, bottom}}}) {
        SCOPED_TRACE(c.levelMm);
        level->Numeric.SetValue(Mm(c.levelMm));
        EXPECT_EQ(Validate(), c.expected);
    }

    // Cutting beyond a stock: the level must lie strictly below its top.
    SetStock(&Block("raw", {0, 0, 0}, {20, 20, 10}));
    Root().Geometry->UseStock.SetValue(true);
    const std::string stock =
        "The section level must lie below the top of the stock. Lower the section level or do not use the stock.";
    level->Numeric.SetValue(Mm(10.0));
    EXPECT_EQ(Validate(), (Texts{stock}));
    level->Numeric.SetValue(Mm(9.0));
    EXPECT_EQ(Validate(), Texts{});
}

TEST_F(TwoAxisValidation, UpperLimitBelowTheLowerOne) {
    SetTool(10.0);
    PickElements({&Block("boss", {0, 0, 0}, {20, 20, 20})});
    auto g = Root().Geometry;
    g->SectionLevel->TotalOffsetMode.SetValue(false);
    g->SectionLevel->Numeric.SetValue(Mm(10.0));
    g->MaxZ->TotalOffsetMode.SetValue(false);
    g->MaxZ->Numeric.SetValue(Mm(5.0));
    g->MaxZ->TotalOffset.SetValue(Mm(5.0));
    // The lower limit is taken from the model: the section level. Both
    // members of each limit are named.
    EXPECT_EQ(Validate(), (Texts{"MaxZ >= MinZ (10 mm)", "MaxZ >= MinZ (10 mm)", "MinZ <= MaxZ (5 mm)",
                                 "MinZ <= MaxZ (5 mm)"}));
    g->MaxZ->Numeric.SetValue(Mm(15.0));
    g->MaxZ->TotalOffset.SetValue(Mm(15.0));
    EXPECT_EQ(Validate(), Texts{});
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

// Which face milling parameters are in use, and the checks of a face milling
// machining before a calculation, cases as tables.

#include "TestNames.h"
#include "TwoAxisScene.h"

#include "engine/strategies/wireframe/FaceChecker.h"
#include "engine/strategies/wireframe/FaceStrategy.h"
#include "engine/strategies/wireframe/FaceValidator.h"

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Wireframe;

namespace {
using Texts = std::vector<std::string>;

class FaceScene : public TwoAxisScene {
protected:
    FaceScene() { machining.GetParameters().SetType(FaceParametersAccessor::GetType(), true); }
    FaceParametersAccessor Face() { return FaceStrategy::GetParameters(machining); }
    bool InUse(const BaseParameterAccessor& parameter) { return FaceChecker(machining)(parameter); }
    void Pick(const SelectableObject& object) {
        auto g = Face().Geometry;
        g->SourceGeometry.SetValue(2);
        g->Elements.Add(ModelRefValue(doc.ReferenceOf(&object)));
    }
    void Plane(double mm) {
        auto g = Face().Geometry;
        g->DrivingPlane->Numeric.SetValue(Mm(mm));
        g->DrivingPlane->TotalOffsetMode.SetValue(false);
        g->GlobalOffset.SetValue(Mm(0.0));
    }

    Texts Validate() { return ValidationTexts<FaceValidator>(" ,"); }
};

TEST_F(FaceScene, UsageFollowsTheOtherValues) {
    auto root = Face();
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& links = *root.AuxiliaryTransformation->LinksParameters.Get();
    EXPECT_TRUE(InUse(g.ShapeBorder));
    EXPECT_TRUE(InUse(s.ZigZag));
    // The upper limit places the movement level; nothing reads the lower one.
    EXPECT_TRUE(InUse(g.MaxZ));
    EXPECT_FALSE(InUse(g.MinZ));

    EXPECT_FALSE(InUse(g.StockAllowedExpansion));
    g.UseStock.SetValue(true);
    EXPECT_TRUE(InUse(g.StockAllowedExpansion));
    g.UseFixture.SetValue(false);
    EXPECT_FALSE(InUse(g.SafeGap));
    g.UseFixture.SetValue(true);
    EXPECT_TRUE(InUse(g.SafeGap));

    s.AutomaticOrientation.SetValue(true);
    EXPECT_FALSE(InUse(s.MachiningAngleInYX));
    s.AutomaticOrientation.SetValue(false);
    EXPECT_TRUE(InUse(s.MachiningAngleInYX));

    // The conversion reads neither the transition types nor the links group,
    // whatever the safe transition, nor the home positions and the first and
    // last links.
    for (int definition : {0, 1, 2}) {
        links.SafeTransitionDefinition.SetValue(definition);
        EXPECT_FALSE(InUse(links.GapSize) || InUse(links.ClearancePlaneHeight)) << definition;
    }
    auto& types = *root.AuxiliaryTransformation->TransitionTypes.Get();
    EXPECT_FALSE(InUse(types.LinksBetweenLines->PassLinkType));
    EXPECT_FALSE(InUse(types.AdaptiveStratagyTransition->AdaptiveLinkLength));
    EXPECT_FALSE(InUse(links.MaxTransitionDistance) || InUse(links.RetractPlaneIncremental) ||
                 InUse(links.SafeTransitionDefinition));
    auto& entryExit = *root.AuxiliaryTransformation->EntryAndExit.Get();
    EXPECT_FALSE(InUse(entryExit.StartFromHomePosition) || InUse(entryExit.FirstEntryLink) ||
                 InUse(entryExit.LastExitLink) || InUse(entryExit.ReturnToHomePosition));
    EXPECT_TRUE(InUse(entryExit.ApproachRetract->FirstEntry));

    // The level's own orientation tilts the plane (no safety zone here), and
    // the plane point counts once it is tilted; a point level takes neither.
    // Face passes take no working gap.
    auto& level = *root.AuxiliaryTransformation->MovementLevel.Get();
    auto& orientation = *level.Orientation.Get();
    EXPECT_FALSE(InUse(level.WorkingMovementGap));
    EXPECT_TRUE(InUse(orientation.Rzy));
    EXPECT_FALSE(InUse(level.X) || InUse(level.Y));
    orientation.Rzy.SetValue(DoubleValue(0.5));
    EXPECT_TRUE(InUse(level.X) && InUse(level.Y));
    level.SafetyZoneMode.SetValue(1);
    EXPECT_FALSE(InUse(level.X) || InUse(orientation.Rzy));

    // The same member of another machining's set names no rule.
    Machining& other = doc.AddMachining(std::make_unique<Machining>());
    other.GetParameters().SetType(FaceParametersAccessor::GetType(), true);
    g.UseFixture.SetValue(false);
    EXPECT_TRUE(InUse(FaceStrategy::GetParameters(other).Geometry->SafeGap));
}

TEST_F(FaceScene, GeometryQualityNeedsFacetedGeometry) {
    auto g = Face().Geometry;
    for (int source : {0, 1}) {
        g->SourceGeometry.SetValue(source);
        EXPECT_TRUE(InUse(g->GeometryQuality)) << source;
    }
    g->SourceGeometry.SetValue(2);
    g->UseFixture.SetValue(false);
    EXPECT_FALSE(InUse(g->GeometryQuality)) << "nothing picked, no part";
    g->UseFixture.SetValue(true);
    EXPECT_TRUE(InUse(g->GeometryQuality));
    g->UseFixture.SetValue(false);
    Pick(Block("boss", {0, 0, 0}, {10, 10, 10}));
    EXPECT_TRUE(InUse(g->GeometryQuality));
}

TEST_F(FaceScene, LayersByDepthNeedMaterialAboveThePlane) {
    auto root = Face();
    auto& s = *root.Strategy.Get();
    EXPECT_FALSE(InUse(s.CalculateByDepth)) << "no part";
    SetPart({&Block("part", {0, 0, 0}, {80, 60, 50})});
    Plane(50.0);
    EXPECT_FALSE(InUse(s.CalculateByDepth)) << "top on the plane";
    Plane(40.0);
    EXPECT_TRUE(InUse(s.CalculateByDepth));
    root.Geometry->UseStock.SetValue(true);
    EXPECT_FALSE(InUse(s.CalculateByDepth)) << "the stock is asked for, there is none";
    SetStock(&Block("raw", {0, 0, 0}, {80, 60, 30}));
    root.Geometry->StockAllowedExpansion.SetValue(Mm(12.0));
    EXPECT_TRUE(InUse(s.CalculateByDepth)) << "stock top 30 + 12 above 40";
}

TEST_F(FaceScene, RequirementsAndTheirLimits) {
    using Root = FaceParametersAccessor;
    struct Case {
        const char* what;
        bool tool;
        std::function<void(Root&)> set;
        Texts expected;
    };
    const auto deg = [](double v) { return DoubleValue(v, KVUnits::Degree.GetUnit()); };
    const Case cases[] = {
        {"a new machining", true, [](Root&) {}, {}},
        {"negative safe gap", true, [](Root& r) { r.Geometry->SafeGap.SetValue(Mm(-0.001)); }, {"SafeGap ≥ 0 mm"}},
        {"angle at its limit", true, [&](Root& r) { r.Strategy->MachiningAngleInYX.SetValue(deg(180.0)); }, {}},
        {"angle past its limit", true, [&](Root& r) { r.Strategy->MachiningAngleInYX.SetValue(deg(180.5)); },
         {"MachiningAngleInYX ≤ 180 °"}},
        {"no layers, no depth step", true,
         [](Root& r) {
             r.Strategy->LayersNumber.SetValue(0);
             r.Strategy->DepthStep.SetValue(Mm(0.0));
         },
         {"LayersNumber > 0", "DepthStep > 0 mm"}},
        {"stepover wider than the tool", true, [](Root& r) { r.Strategy->MaxStepover.SetValue(Mm(12.0)); },
         {"MaxStepover ≤ 10 mm"}},
        {"wide stepover without tool", false, [](Root& r) { r.Strategy->MaxStepover.SetValue(Mm(12.0)); }, {}},
        {"tolerance too fine", true, [](Root& r) { r.Strategy->CutTolerance.SetValue(DoubleValue(0.00005)); },
         {"CutTolerance ≥ 0.0001"}},
        {"tolerance of a tenth of the radius", true, [](Root& r) { r.Strategy->CutTolerance.SetValue(DoubleValue(0.5)); },
         {}},
        {"tolerance over a tenth of the radius", true,
         [](Root& r) { r.Strategy->CutTolerance.SetValue(DoubleValue(0.6)); }, {"CutTolerance < 0.1 * Radius"}},
        {"coarse tolerance without tool", false, [](Root& r) { r.Strategy->CutTolerance.SetValue(DoubleValue(0.6)); },
         {}},
        // The links group reaches no path: its gap is in use nowhere.
        {"no gap on the automatic plane", true,
         [](Root& r) { r.AuxiliaryTransformation->LinksParameters->GapSize.SetValue(Mm(0.0)); }, {}},
        {"lead-in steep, lead-out not checked", true,
         [&](Root& r) {
             r.AuxiliaryTransformation->LeadInOut->LeadIn->InclinationAngle.SetValue(deg(90.0));
             r.AuxiliaryTransformation->LeadInOut->LeadOut->InclinationAngle.SetValue(deg(90.0));
         },
         {"InclinationAngle < 90 °"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machining.GetParameters().SetType(FaceParametersAccessor::GetType(), true);
        if (c.tool) SetTool(10.0);
        else machining.SetToolReference(std::make_unique<DirectToolReference>(nullptr));
        auto r = Face();
        c.set(r);
        EXPECT_EQ(Validate(), c.expected);
    }
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

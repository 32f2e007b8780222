// The cut-off form's strategy page (plunges, limits below the step, the
// blade's tilt) and the geometry page it shares with the face form (pick
// filters, the part gone), over examples/shaft.

#include "TestNames.h"
#include "TurningZoneFormFixture.h"

#include "kavri/forms/Filters.h"
#include "kavri/host/TurningTools.h"
#include "kavri/host/Units.h"
#include "ui/framework/FormBuilding.h"

#include <functional>
#include <string>
#include <vector>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
using namespace Kavri::Testing;

namespace {
double MaxMm(const kvpf::NumericInputControl* input) {
    const auto& range = input->GetRange();
    return range.max ? kvtypes::Unit::Convert(*range.max, range.unit, KVUnits::Millimeter) : -1.0;
}

// ------------------------------------------------------------ the tilt

TEST_F(TurningZoneForm, TheTiltFollowsAGrooveBladeBySideAndDirection) {
    Tool* blade = ToolById("part-off-3");
    auto parameters = ToolLogics::GrooveTurningCutter::GetParameters(*blade);
    parameters.PlaneAngle.SetValue(DoubleValue(30.0, KVUnits::Degree));
    struct Case {
        int direction, side;
        double tilt;
    } cases[] = {{1, 1, 90.0}, {1, 2, 90.0}, {3, 1, 60.0}, {3, 2, 120.0}, {2, 1, 120.0}, {2, 2, 60.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction) + ", side " + std::to_string(c.side));
        parameters.Direction.SetValue(c.direction);
        parameters.ToolSide.SetValue(c.side);
        EXPECT_NEAR(ShownCutOffTilt(blade), c.tilt, 1e-9);
    }
    EXPECT_NEAR(ShownCutOffTilt(nullptr), 90.0, 1e-9);
    EXPECT_NEAR(ShownCutOffTilt(ToolById("rhombic-80")), 90.0, 1e-9) << "only a groove blade has an angle";
}

TEST_F(TurningZoneForm, TheCutOffPageShowsTheTiltItCannotEditAndLendsItOut) {
    Open("part-off");
    auto& tab = Tab<CutOffStrategyTab>(1);
    EXPECT_FALSE(tab.GetTiltAngleInput()->IsEnabled());
    EXPECT_NEAR(tab.GetTiltAngleInput()->GetAuxParameter().GetValueAs(KVUnits::Degree),
                ShownCutOffTilt(ToolById("part-off-3")), 1e-9);
    SetTool(nullptr);
    host->GetForm()->UpdateDialog();
    EXPECT_NEAR(tab.GetTiltAngleInput()->GetAuxParameter().GetValueAs(KVUnits::Degree), 90.0, 1e-9);

    // The tilt and the trace point stand among the secondary controls, in that order.
    const auto& secondary = host->GetForm()->GetSecondaryExternalControls()->GetChildren();
    ASSERT_EQ(secondary.size(), 2u);
    EXPECT_EQ(secondary[0].get(), tab.GetTiltAngleInput());
    EXPECT_EQ(secondary[1].get(), tab.GetFixTracePointCheck());
}

// ------------------------------------------------------------ the step's limits

TEST_F(TurningZoneForm, TheRetractAndTheToleranceStayBelowThePlungeStep) {
    Open("part-off");
    auto& tab = Tab<CutOffStrategyTab>(1);
    auto p = CutOffStrategy::GetParameters(*machining);
    auto& s = *p.Strategy.Get();
    struct Case {
        const char* name;
        double step, retract, tolerance;
        double retractAfter, retractMax, toleranceAfter, toleranceMax;
    } cases[] = {
        {"step 2", 2.0, 3.0, 0.5, 2.0, 2.0, 0.5, 1.99},
        {"step 0.5", 0.5, 0.2, 0.8, 0.2, 0.5, 0.49, 0.49},
        // 0.01 mm leaves no room below the step: the last maximum stays.
        {"step 0.01", 0.01, 0.2, 0.3, 0.01, 0.01, 0.3, 0.49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.StepPlunge.SetValue(DoubleValue(c.step, KVUnits::Millimeter));
        s.Retract.SetValue(DoubleValue(c.retract, KVUnits::Millimeter));
        s.CutTolerance.SetValue(DoubleValue(c.tolerance, KVUnits::Millimeter));
        host->GetForm()->UpdateModel();
        EXPECT_NEAR(Mm(s.Retract), c.retractAfter, kMm);
        EXPECT_NEAR(MaxMm(tab.GetRetractInput()), c.retractMax, kMm);
        EXPECT_NEAR(Mm(s.CutTolerance), c.toleranceAfter, kMm);
        EXPECT_NEAR(MaxMm(tab.GetCutToleranceInput()), c.toleranceMax, kMm);
    }

    // One plunge: step and retract hidden, the limits as they were.
    host->GetForm()->SelectHeaderPage(1);
    tab.GetMultipleCutsCheck()->UserSetChecked(false);
    EXPECT_FALSE(tab.GetStepPlungeInput()->IsVisible());
    EXPECT_FALSE(tab.GetRetractInput()->IsVisible());
    s.StepPlunge.SetValue(DoubleValue(5.0, KVUnits::Millimeter));
    host->GetForm()->UpdateModel();
    EXPECT_NEAR(MaxMm(tab.GetCutToleranceInput()), 0.49, kMm);
    tab.GetMultipleCutsCheck()->UserSetChecked(true);
    EXPECT_TRUE(tab.GetRetractInput()->IsVisible());
    EXPECT_NEAR(MaxMm(tab.GetCutToleranceInput()), 4.99, kMm);
}

// ------------------------------------------------------------ geometry page

// The filters' descriptions up to their parameters.
std::vector<std::string> FilterKinds(const CFilterOrSet& filters) {
    std::vector<std::string> out;
    for (const auto& filter : filters.GetFilters()) {
        const std::string text = filter->Describe();
        out.push_back(text.substr(0, text.find('(')));
    }
    return out;
}

template <class S>
void ExpectFilterOrders(TurningZoneGeometryTab<S>& tab, Machining& machining) {
    auto p = S::GetParameters(machining);
    p.Geometry->SourceGeometry.SetValue(kSourceUserDefined);
    tab.GetForm()->UpdateDialog();
    CFilterOrSet filters;
    filters.AddFilter(MW::UI::MakeTypeFilter(1));  // what another select left
    tab.UpdateSelectionFilters(tab.elementSelect, filters);
    EXPECT_EQ(filters.GetCallLog().at(1), "Clear");
    EXPECT_EQ(FilterKinds(filters), (std::vector<std::string>{"type 336", "type 117", "PlaneProfile3DWithNormalCheckFilter",
                                                              "PlaneFaceWithNormalCheckFilter", "PlanePathWithNormalCheckFilter",
                                                              "PlaneLineEdgeFilter"}));
    EXPECT_EQ(filters.GetFilters()[2]->Describe(), "PlaneProfile3DWithNormalCheckFilter(mode 1)");
    EXPECT_EQ(filters.GetFilters()[4]->Describe(), "PlanePathWithNormalCheckFilter(mode 1, closed state 1)");

    for (const auto& markup : {tab.axisMarkup, tab.outerDiameterMarkup, tab.insideDiameterMarkup}) {
        CFilterOrSet limits;
        tab.UpdateSelectionFilters(markup->GetGeometrySelect(), limits);
        EXPECT_EQ(FilterKinds(limits), (std::vector<std::string>{"type 107", "type 115", "type 166", "type 25", "type 24",
                                                                 "type 23", "type 70", "type 97"}));
    }
    // The element selector hidden (the part is the source) adds nothing.
    p.Geometry->SourceGeometry.SetValue(kSourcePart);
    tab.GetForm()->UpdateDialog();
    CFilterOrSet none;
    tab.UpdateSelectionFilters(tab.elementSelect, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(TurningZoneForm, TheGeometrySelectsPickWhatTheZoneIsMeasuredOn) {
    Open("part-off");
    ExpectFilterOrders(Tab<CutOffGeometryTab>(0), *machining);
    host->Close();
    Open("face");
    ExpectFilterOrders(Tab<FaceGeometryTab>(0), *machining);
}

// Without a part the page keeps the user's exclusions (a part read again
// still leaves them out) and turns to user-defined geometry on a page change.
template <class S>
void ExpectExclusionsKeptWithoutPart(TurningZoneGeometryTab<S>& tab, Machining& machining,
                                     const std::function<void()>& removePart) {
    auto p = S::GetParameters(machining);
    p.Geometry->ExcludedGeometries.SetValue(CString(L"17;23"));
    removePart();
    tab.GetForm()->UpdateDialog();
    tab.GetForm()->UpdateModel();
    EXPECT_EQ(p.Geometry->ExcludedGeometries.GetValue().ToUtf8(), "17;23");
    tab.GetForm()->SelectHeaderPage(1);
    EXPECT_EQ(p.Geometry->SourceGeometry.GetValue(), kSourceUserDefined);
    EXPECT_FALSE(p.Geometry->AxialOffset.GetValue().IsFromSource());
    EXPECT_EQ(p.Geometry->ExcludedGeometries.GetValue().ToUtf8(), "17;23");
    EXPECT_FALSE(tab.allowanceGeometrySelect->IsVisible());
    EXPECT_FALSE(tab.lockButton->IsVisible());
}

TEST_F(TurningZoneForm, WithoutAPartTheExclusionsStay) {
    Open("part-off");
    ExpectExclusionsKeptWithoutPart(Tab<CutOffGeometryTab>(0), *machining, [this] { RemovePart(); });
    host->Close();
    Open("face");
    ExpectExclusionsKeptWithoutPart(Tab<FaceGeometryTab>(0), *machining, [this] { RemovePart(); });
}

}  // namespace

}  // namespace KAVRI_UNIT_ID

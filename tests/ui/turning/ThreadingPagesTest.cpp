// The threading form's geometry and strategy pages on a test form over the
// thread machining of examples/shaft (a Ø20 thread on the shaft's end, cut
// with a 60° thread cutter 1.5 deep).

#include "TestNames.h"
#include "TurningTestForm.h"

#include "engine/strategies/turning/ThreadingDefaultGetter.h"
#include "kavri/host/TurningTools.h"
#include "ui/framework/FormBuilding.h"
#include "ui/turning/threading/ThreadingGeometryTab.h"
#include "ui/turning/threading/ThreadingStrategyTab.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::TestNames::Turning;
using Kavri::Cam::MW::Manipulators::ConeManipulator;
using Kavri::Cam::MW::Manipulators::LineSegmentManip;

namespace {

constexpr const char* kCylinder20 = "shaft:face:12";
const kvtypes::Unit* Mm() { return KVUnits::Millimeter; }

class ThreadingPages : public Kavri::Testing::TurningTestForm {
protected:
    void OpenThread() { Open<ThreadingGeometryTab, ThreadingStrategyTab>(Named("thread"), {L"Geometry", L"Strategy"}); }
    ThreadingGeometryTab& Geometry() const { return Page<ThreadingGeometryTab>(0); }
    ThreadingStrategyTab& Strategy() const { return Page<ThreadingStrategyTab>(1); }
    // The strategy page, shown as the user would open it.
    ThreadingStrategyTab& ShowStrategy() {
        user->Page(1);
        return Strategy();
    }
    ThreadingParametersAccessor Parameters() const { return ThreadingStrategy::GetParameters(host->GetMachining()); }
    ToolLogics::ThreadCutterParametersAccessor Cutter() const {
        return ToolLogics::ThreadTurningCutter::GetParameters(*ToolNamed("thread-60"));
    }
    void Mount(const char* tool) {
        host->GetMachining().SetToolReference(std::make_unique<DirectToolReference>(tool ? ToolNamed(tool) : nullptr));
    }
    void Update() { host->GetForm()->UpdateDialog(); }
    double PitchMaximum() const { return *Geometry().GetPitchInput()->GetRange().max; }
    double Effective(const DoubleParameterAccessor& parameter) const {
        ThreadingDefaultGetter getter(host->GetMachining());
        return getter.GetValue(parameter).GetValueAs(Mm());
    }
};

// ---------------------------------------------------------------- geometry page

TEST_F(ThreadingPages, PickedCylinderGivesTheThreadAndTheCutterBoundsThePitch) {
    OpenThread();
    ThreadingGeometryTab& tab = Geometry();
    EXPECT_NEAR(PitchMaximum(), 1.73, 1e-12) << "60°, cutter depth 1.5";
    EXPECT_EQ(Parameters().Geometry->ThreadProfileAngle.GetValue(), 60);
    EXPECT_FALSE(tab.GetProfileAngleInput()->IsEnabled());

    user->Focus(*tab.GetElementSelect());
    ASSERT_TRUE(user->Pick(kCylinder20));
    auto p = Parameters();
    EXPECT_NEAR(Effective(p.Geometry->Diameter), 20.0, 1e-9);
    for (const DoubleParameterAccessor* inherited : {&p.Geometry->Diameter, &p.Geometry->Axis, &p.Geometry->ThreadLength})
        EXPECT_TRUE(inherited->GetValue().IsFromSource()) << inherited->GetParameterDescriptor()->GetName().ToUtf8();
    EXPECT_NEAR(tab.GetDiameterInput()->GetAuxParameter().GetValueAs(Mm()), 20.0, 1e-9);
    // A cylinder carries no conical thread, and decides the inside/outside choice.
    EXPECT_FALSE(p.Geometry->UseConicalThread.GetValue());
    EXPECT_FALSE(tab.GetConicalToggle()->IsEnabled());
    EXPECT_FALSE(tab.GetConicalToggle()->IsVisible());
    EXPECT_FALSE(Strategy().GetStrategyTypeSelect()->IsEnabled());
    EXPECT_EQ(Strategy().GetStrategyTypeSelect()->GetHintText().ToUtf8(),
              MW::UI::TranslateKey(L"KavriCAM:MW.Turning.ThreadingGeometry.StrategyTypeTextUnavailable.Hint").ToUtf8());

    // Removing it frees the conical row again (which stays hidden).
    user->Remove("Geometry/Element", 0);
    EXPECT_TRUE(tab.GetConicalToggle()->IsEnabled());
    EXPECT_TRUE(tab.GetConicalSelect()->IsEnabled());
    EXPECT_FALSE(Parameters().Geometry->UseConicalThread.GetValue());
    EXPECT_FALSE(tab.GetConicalToggle()->IsVisible());
}

// The maximum is computed in millimetres whatever unit the cutter keeps its
// depth in, and a cutter that reaches no allowed pitch leaves the range as it was.
TEST_F(ThreadingPages, PitchMaximumIsMillimetresAndNeverBelowTheMinimum) {
    OpenThread();
    Cutter().Depth.SetValue(DoubleValue(0.001, KVUnits::Meter));
    Update();
    EXPECT_NEAR(PitchMaximum(), 1.15, 1e-12);
    EXPECT_NEAR(*Geometry().GetPitchInput()->GetRange().min, 0.01, 1e-12);

    for (const double depth : {0.0, 0.005}) {
        Cutter().Depth.SetValue(DoubleValue(depth, Mm()));
        Update();
        EXPECT_NEAR(PitchMaximum(), 1.15, 1e-12) << depth;
    }
    Cutter().Depth.SetValue(DoubleValue(1.0, Mm()));
    Cutter().ProfileAngle.SetValue(0);
    Update();
    EXPECT_NEAR(PitchMaximum(), 1.15, 1e-12) << "angle 0";

    Cutter().PitchRange.SetValue(true);
    Cutter().MinPitch.SetValue(DoubleValue(0.0005, KVUnits::Meter));
    Cutter().MaxPitch.SetValue(DoubleValue(2.0, Mm()));
    Update();
    EXPECT_NEAR(*Geometry().GetPitchInput()->GetRange().min, 0.5, 1e-12);
    EXPECT_NEAR(PitchMaximum(), 2.0, 1e-12);
}

TEST_F(ThreadingPages, CutterAcrossTheShankFixesTheCuttingDirection) {
    OpenThread();
    auto p = Parameters();
    p.Strategy->StrategyType.SetValue(kThreadOutside);
    p.Geometry->ThreadDirection.SetValue(0);
    p.Geometry->CuttingDirection.SetValue(1);
    Cutter().Angle.SetValue(DoubleValue(90.0, KVUnits::Degree));
    Cutter().Hand.SetValue(1);
    Update();
    kvpf::SelectControl* side = Geometry().GetCuttingDirectionSelect();
    EXPECT_EQ(p.Geometry->CuttingDirection.GetValue(), 0);
    EXPECT_EQ(side->GetCustomId(), 0);
    EXPECT_FALSE(side->IsEnabled());
    EXPECT_EQ(side->GetHintText().ToUtf8(),
              MW::UI::TranslateKey(L"KavriCAM:MW.Parameters.GeometryBase.FixValueFromTool.Hint").ToUtf8());

    Cutter().Hand.SetValue(-1);
    Update();
    EXPECT_EQ(p.Geometry->CuttingDirection.GetValue(), 1);

    Cutter().Angle.SetValue(DoubleValue(45.0, KVUnits::Degree));
    Update();
    EXPECT_TRUE(side->IsEnabled());
    EXPECT_EQ(side->GetHintText().ToUtf8(),
              MW::UI::TranslateKey(L"KavriCAM:MW.Turning.ThreadingGeometry.CuttingDirection.Hint").ToUtf8());
}

// Only a thread cutter has cutter data: another tool leaves the angle, the
// pitch range and the cutting direction alone and tilts nothing.
TEST_F(ThreadingPages, ATurningCutterIsReadAsNoCutter) {
    OpenThread();
    const kvpf::RangeWithUnit before = Geometry().GetPitchInput()->GetRange();
    const bool sideEnabled = Geometry().GetCuttingDirectionSelect()->IsEnabled();
    auto p = Parameters();
    p.Geometry->ThreadProfileAngle.SetValue(55);
    p.Strategy->StrategyType.SetValue(kThreadOutside);
    Mount("rhombic-80");
    Update();
    EXPECT_EQ(p.Geometry->ThreadProfileAngle.GetValue(), 55);
    EXPECT_EQ(Geometry().GetPitchInput()->GetRange(), before);
    EXPECT_EQ(Geometry().GetCuttingDirectionSelect()->IsEnabled(), sideEnabled);
    EXPECT_NEAR(p.Strategy->TurningParams->TiltAngle.GetValueAs(KVUnits::Degree), 0.0, 1e-12);
    ASSERT_TRUE(Geometry().GetSegmentDriver());
    EXPECT_EQ(Geometry().GetSegmentDriver()->GetManipulator()->GetSide(), 1);
}

TEST_F(ThreadingPages, APitchFollowsANewlyMountedToolUnlessTheUserTypedOne) {
    Named("thread").SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    OpenThread();
    EXPECT_FALSE(Parameters().Geometry->Pitch.GetValue().IsFromSource()) << "no tool: the pitch is the user's";
    Mount("thread-60");
    Update();
    EXPECT_TRUE(Parameters().Geometry->Pitch.GetValue().IsFromSource());

    Named("thread").SetToolReference(std::make_unique<DirectToolReference>(nullptr));
    OpenThread();
    user->Type(*Geometry().GetPitchInput(), "1.25");
    EXPECT_TRUE(Geometry().IsPitchEntered());
    Mount("thread-60");
    Update();
    EXPECT_FALSE(Parameters().Geometry->Pitch.GetValue().IsFromSource());
    EXPECT_NEAR(Parameters().Geometry->Pitch.GetValueAs(Mm()), 1.25, 1e-12);
}

TEST_F(ThreadingPages, FiltersOfTheElementByThreadSide) {
    OpenThread();
    const auto names = [this](int strategyType) {
        Parameters().Strategy->StrategyType.SetValue(strategyType);
        CFilterOrSet filters;
        Geometry().UpdateSelectionFilters(Geometry().GetElementSelect(), filters);
        std::vector<std::string> out;
        // The kinds of filter, their arguments left out.
        for (const auto& filter : filters.GetFilters()) {
            const std::string text = filter->Describe();
            out.push_back(text.substr(0, text.find('(')) + (text.find("Cone") != std::string::npos ? "/cone" : "") +
                          (text.find("ThreadHole") != std::string::npos ? "/hole" : ""));
        }
        return out;
    };
    const std::vector<std::string> inside = names(kThreadInside);
    const std::vector<std::string> outside = names(kThreadOutside);
    const std::vector<std::string> points = {"PointCheckFilter", "VertexCoordCheckFilter"};
    const std::vector<std::string> faces = {"CylinderFaceFilterWithAxisCheck", "ThreadWithParamsFilter",
                                            "CirclePlaneEdgeForThreadingFilter", "CirclePlaneEdgeForThreadingFilter/cone",
                                            "CirclePlaneEdgeForThreadingFilter"};
    const std::vector<std::string> holes = {"CirclePlaneEdgeForThreadingFilter/hole", "ThreadHoleWithParamsFilter/hole",
                                            "HoleFilterWithAxisCheck"};
    const std::vector<std::string> planar = {"PlanePathWithNormalCheckForThreadingFilter",
                                             "PlaneProfile3DWithNormalCheckForThreadingFilter",
                                             "PlaneLineEdgeWithNormalCheckFilter"};
    const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    EXPECT_EQ(inside, join({points, faces, holes, planar}));
    EXPECT_EQ(outside, join({points, faces, planar}));

    CFilterOrSet other;
    Geometry().UpdateSelectionFilters(nullptr, other);
    EXPECT_TRUE(other.IsEmpty());
}

TEST_F(ThreadingPages, ManipulatorsShowOnTheGeometryPageOnly) {
    OpenThread();
    ThreadingGeometryTab& tab = Geometry();
    ASSERT_TRUE(tab.GetConeDriver() && tab.GetSegmentDriver());
    ConeManipulator* cone = tab.GetConeDriver()->GetManipulator();
    LineSegmentManip* segment = tab.GetSegmentDriver()->GetManipulator();
    ASSERT_TRUE(cone && segment);
    EXPECT_TRUE(cone->IsVisible() && segment->IsVisible());
    for (const int page : {1, -1}) {
        tab.ReactToHeaderSelectIndexChanged(page, nullptr);
        EXPECT_FALSE(cone->IsVisible()) << page;
        EXPECT_FALSE(segment->IsVisible()) << page;
    }
    tab.ReactToHeaderSelectIndexChanged(0, nullptr);
    EXPECT_TRUE(cone->IsVisible() && segment->IsVisible());
}

// ---------------------------------------------------------------- strategy page

TEST_F(ThreadingPages, PassesAndStepoverDivideTheThreadDepth) {
    OpenThread();
    auto p = Parameters();
    p.Geometry->ThreadDepth.SetValue(DoubleValue(1.2, Mm()));
    ThreadingStrategyTab& tab = ShowStrategy();
    p.Strategy->ProcessingMethod.SetValue(0);
    tab.updateMethodVisibility();

    // The locked input follows; locking one unlocks the other.
    if (!tab.GetStepoverInput()->IsLocked()) user->Lock(*tab.GetStepoverInput());
    EXPECT_TRUE(tab.GetStepoverInput()->IsLocked());
    EXPECT_FALSE(tab.GetPassesInput()->IsLocked());
    EXPECT_TRUE(p.Strategy->UseMaxStepover.GetValue());
    EXPECT_FALSE(p.Strategy->UseMultiPassesNumber.GetValue());
    user->Type(*tab.GetPassesInput(), "4");
    EXPECT_NEAR(p.Strategy->MaxStepover.GetValueAs(Mm()), 0.3, 1e-12);

    user->Lock(*tab.GetPassesInput());
    EXPECT_TRUE(tab.GetPassesInput()->IsLocked());
    EXPECT_FALSE(tab.GetStepoverInput()->IsLocked());
    EXPECT_TRUE(p.Strategy->UseMultiPassesNumber.GetValue());
    EXPECT_FALSE(p.Strategy->UseMaxStepover.GetValue());
    user->Type(*tab.GetStepoverInput(), "0.25");
    EXPECT_EQ(p.Strategy->MultiPassesNumber.GetValue(), 5);
}

// A depth kept in metres is compared and halved as a length.
TEST_F(ThreadingPages, FirstCutNeverDeeperThanTheThread) {
    OpenThread();
    auto p = Parameters();
    struct Case {
        DoubleValue depth;
        double firstCut, expected;
    };
    const Case cases[] = {{DoubleValue(1.0, Mm()), 1.5, 0.5},
                          {DoubleValue(1.0, Mm()), 0.8, 0.8},
                          {DoubleValue(0.001, KVUnits::Meter), 1.5, 0.5},
                          {DoubleValue(0.001, KVUnits::Meter), 0.8, 0.8}};
    for (const Case& c : cases) {
        p.Geometry->ThreadDepth.SetValue(c.depth);
        p.Strategy->DepthOfFirstCut.SetValue(DoubleValue(c.firstCut, Mm()));
        Update();
        EXPECT_NEAR(p.Strategy->DepthOfFirstCut.GetValueAs(Mm()), c.expected, 1e-12) << c.depth.GetValue() << " " << c.firstCut;
    }
}

TEST_F(ThreadingPages, MethodSwapsTheInputGroups) {
    OpenThread();
    ThreadingStrategyTab& tab = ShowStrategy();
    const auto equalDepthShown = [&tab] {
        return std::vector<bool>{tab.GetPassesInput()->IsVisible(), tab.GetStepoverInput()->IsVisible(),
                                 !tab.GetDepthOfFirstCutInput()->IsVisible(), !tab.GetMinCuttingDepthInput()->IsVisible(),
                                 !tab.GetFinishingCutsInput()->IsVisible(), !tab.GetFinishingAllowanceInput()->IsVisible()};
    };
    user->SelectIndex(*tab.GetProcessingMethodSelect(), 1);
    EXPECT_EQ(equalDepthShown(), std::vector<bool>(6, false));
    user->SelectIndex(*tab.GetProcessingMethodSelect(), 0);
    EXPECT_EQ(equalDepthShown(), std::vector<bool>(6, true));
    Update();
    EXPECT_EQ(equalDepthShown(), std::vector<bool>(6, true)) << "a dialog update leaves the groups";
}

TEST_F(ThreadingPages, TiltFollowsAnOutsideCutterAlongItsShank) {
    OpenThread();
    auto p = Parameters();
    Cutter().Angle.SetValue(DoubleValue(0.0, KVUnits::Degree));
    Cutter().ToolSide.SetValue(1);
    p.Geometry->ThreadDirection.SetValue(0);
    struct Case {
        int strategyType, cuttingDirection;
        double tilt;
    };
    for (const Case c : {Case{kThreadOutside, 0, 90.0}, Case{kThreadOutside, 1, -90.0}, Case{kThreadInside, 0, 0.0}}) {
        p.Strategy->StrategyType.SetValue(c.strategyType);
        p.Geometry->CuttingDirection.SetValue(c.cuttingDirection);
        Update();
        EXPECT_NEAR(p.Strategy->TurningParams->TiltAngle.GetValueAs(KVUnits::Degree), c.tilt, 1e-12)
            << c.strategyType << " " << c.cuttingDirection;
        EXPECT_NEAR(Strategy().GetBaseControls().tilt->GetValue(), c.tilt, 1e-12);
    }
    // A cutter along its shank also fixes the inside/outside choice.
    EXPECT_FALSE(Strategy().GetStrategyTypeSelect()->IsEnabled());
}

// Counts and steps a parameter makes 0 divide nothing.
TEST_F(ThreadingPages, ZeroPassesOrStepoverWriteNothing) {
    OpenThread();
    auto p = Parameters();
    ThreadingStrategyTab& tab = ShowStrategy();
    user->SelectIndex(*tab.GetProcessingMethodSelect(), 0);
    p.Geometry->ThreadDepth.SetValue(DoubleValue(1.2, Mm()));
    if (!tab.GetStepoverInput()->IsLocked()) user->Lock(*tab.GetStepoverInput());
    p.Strategy->MaxStepover.SetValue(DoubleValue(0.4, Mm()));
    p.Strategy->MultiPassesNumber.SetValue(0);
    Update();
    EXPECT_NEAR(p.Strategy->MaxStepover.GetValueAs(Mm()), 0.4, 1e-12);

    user->Lock(*tab.GetPassesInput());
    p.Strategy->MultiPassesNumber.SetValue(7);
    p.Strategy->MaxStepover.SetValue(DoubleValue(0.0, Mm()));
    Update();
    EXPECT_EQ(p.Strategy->MultiPassesNumber.GetValue(), 7);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
